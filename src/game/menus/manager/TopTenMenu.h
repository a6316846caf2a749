// The best players of a competition (screen 30) in three categories, goals,
// assists and match rating, one at a time; the list follows the finger,
// coasts after a flick and comes to rest on whole rows.
#pragma once

#include <vector>

#include "src/game/menus/Menu.h"
#include "src/game/modes/rulers/RulerRecords.h"

class CTopTenMenu : public CMenu {
public:
    enum { kCategories = 3, kRowStep = 35, kMaxListed = 100, kUnrated = 55, kStillRows = 8 };
    static const int kTopTenMenuText[9];
    static const int kClip[4];

    explicit CTopTenMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void UpdateTouchpad() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPressed() override { GoBack(); }
    void GoNext() override;
    void GoBack() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void OnListScroll(int pixels);
    void DrawBestPlayerLine(CGraphics* g, int x, int y, _OnePlayerScore* entry);
    // The vertical shift of the rows: none for a short list, the offset while
    // coasting, else the offset on whole rows.
    int RowShift() const;
    // The entries of the shown category.
    const std::vector<_OnePlayerScore>& Shown() const { return m_shown[Category()]; }
    int Category() const { return m_nCursor >= 0 && m_nCursor < kCategories ? m_nCursor : 0; }

    std::vector<_OnePlayerScore> m_lists[kCategories];
    // What each category shows: the players with a goal, an assist or a
    // rating of their own, in the sorted order.
    std::vector<_OnePlayerScore> m_shown[kCategories];
    int m_nSelected;
    int m_nOffset;
    int m_nDirection;
    float m_fSpeed;
    bool m_bCoasting;
    bool m_bFingerDown;
    int m_nFlow;

private:
    void ResetList();
};
