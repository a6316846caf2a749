// The club manager career's purchase screen (screen 102): the squad of the
// club picked in the club picker with each player's market value. Next puts
// the selected player on the career's list of bids after a question, when
// the money left covers him, his club keeps at least 16 players and the
// user's squad has room. Players already bid for are not offered again.
#pragma once

#include "src/game/menus/manager/MLTransferBaseMenu.h"

class CMasterLeagueTeamValueMenu : public CMLTransferBaseMenu {
public:
    enum { kTitle = 1695, kMenuPicker = 16, kMenuNews = 110 };

    explicit CMasterLeagueTeamValueMenu(CMenuFactory* factory);

    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveUp() override { RowMoveUp(); }
    void OnItemMoveDown() override { RowMoveDown(); }
    void GoNext() override { MarketGoNext(); }
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    int SelectedIndex() const override;

    // The club's players in squad order, without those already bid for.
    void BuildList();

protected:
    int CheckSelected() override;
    void CarryOut() override;
};
