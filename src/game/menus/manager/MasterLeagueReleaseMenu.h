// The club manager career's release screen (screen 85): the user's squad in
// the order of his line-up, the starters named by their formation places.
// Next releases the selected player after a question; the club pays half his
// value and keeps at least 16 players.
#pragma once

#include "src/game/menus/manager/MLTransferBaseMenu.h"

class CMasterLeagueReleaseMenu : public CMLTransferBaseMenu {
public:
    enum { kTitle = 2128, kTextQuestion = 2099, kTextHeading = 1406, kStarters = 11, kFormations = 24 };

    explicit CMasterLeagueReleaseMenu(CMenuFactory* factory);

    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveUp() override { RowMoveUp(); }
    void OnItemMoveDown() override { RowMoveDown(); }
    void GoNext() override { MarketGoNext(); }
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    int SelectedIndex() const override;

    // Rebuilds the list from the squad and the line-up order.
    void BuildList();
    // The formation the starters' places come from.
    int FormationId() const;

    int m_aStarterFlags[kStarters];

protected:
    int CheckSelected() override;
    void CarryOut() override;
};
