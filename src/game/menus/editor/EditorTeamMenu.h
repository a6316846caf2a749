// What to edit in a team (screen 112): formation and strategy, line-up,
// transfers, the team's name and its abbreviation. Each item records the
// task in the menu factory's flow value and opens the team picker.
#pragma once

#include "src/game/menus/MenuLists.h"

class CEditorTeamMenu : public CPagedMenu {
public:
    enum { kItemCount = 5 };
    // The page arrow (the framework's page-down action).
    enum { kPageArrowX = 734, kPageArrowY = 305, kPageArrowW = 100, kPageArrowH = 60 };
    static const int editorTeamMenuItem[kItemCount];

    explicit CEditorTeamMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void UpdateTouchpad() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void OnItemPageDown() override;
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void DrawItem(CGraphics* g, int* textId, int row, bool selected, int x, int y) override;

    // The item the cursor stands on: rows count from the current page.
    int CurrentItem() const { return m_nCursor < 0 ? -1 : m_nCursor + 4 * m_nPage; }
    bool IsSelecting() const { return m_bSelecting; }

private:
    int m_nItemTextIds[kItemCount];
    bool m_bSelecting;
};
