// The penalty game's question (35): play again or leave. No screen opens it;
// the first confirmation after entering only arms the second.
#pragma once

#include "src/game/menus/MenuLists.h"

class CPenaltyMenu : public CMainMenu {
public:
    enum { kItemCount = 2, kTitleText = 148, kMenuTitle = 0, kMenuStatistics = 26, kOwnId = 35, kParentNone = 136 };
    static const int kItemText[kItemCount];
    static const int kOffsetX[4];
    static const int kOffsetY[4];

    explicit CPenaltyMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void SetParentMenu(Menus parent) { m_nParentMenu = parent; }

    Menus m_nParentMenu;
};
