// The club manager career's bid list (screen 103): the players the user has
// asked to buy in this transfer window, in pages of 11 rows, with the panel
// of the selected one. Next and Back return to the career hub.
#pragma once

#include "src/game/menus/manager/MLTransferBaseMenu.h"

class CMasterLeagueTransferInfoMenu : public CMLTransferBaseMenu {
public:
    enum { kTitle = 1638 };

    explicit CMasterLeagueTransferInfoMenu(CMenuFactory* factory);

    void UpdateTouchpad() override;
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    int SelectedIndex() const override;
};
