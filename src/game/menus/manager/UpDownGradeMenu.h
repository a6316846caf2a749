// Promotion and relegation at the end of a season (screen 121): the two
// clubs going down from the first division and the two coming up from the
// second; next starts the next season by the user's verdict, or ends the
// career of a dismissed manager.
#pragma once

#include <cstdint>
#include <vector>

#include "src/game/menus/MenuLists.h"
#include "src/game/modes/career/CareerRecords.h"

class CUpDownGradeMenu : public CMainMenu {
public:
    enum { kVerdictPromoted = 0, kVerdictRelegated = 1, kVerdictStays = 2, kVerdictDismissed = 3 };

    explicit CUpDownGradeMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void UpdateTouchpad() override;
    void OnItemMoveLeft() override { --m_nCursor; }
    void OnItemMoveRight() override { ++m_nCursor; }
    void OnItemMoveUp() override {}
    void OnItemMoveDown() override {}
    void OnItemPressed() override { GoNext(); }
    void GoNext() override;
    void GoBack() override {}
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    std::vector<GradeItem> m_items;
    uint16_t m_nClub;
    int m_nSeason;

private:
    bool m_bDragging;
    int m_nDragY;
};
