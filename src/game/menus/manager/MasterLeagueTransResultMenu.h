// The club manager career's transfer results (screen 104), shown after a
// match day with bids: the players bought, in pages of 11 rows, with the
// panel of the selected one. Next continues the season: the user's match
// (to the kit selection), or the day's round played without him, or the hub.
#pragma once

#include "src/game/menus/manager/MLTransferBaseMenu.h"

class CMasterLeagueTransResultMenu : public CMLTransferBaseMenu {
public:
    enum { kTitle = 1638, kMenuKits = 2 };

    explicit CMasterLeagueTransResultMenu(CMenuFactory* factory);

    void UpdateTouchpad() override;
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveUp() override { IndexMove(-1); }
    void OnItemMoveDown() override { IndexMove(1); }
    void GoNext() override;
    void GoBack() override {}
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    int SelectedIndex() const override;

    // Prepares the career's current match: both clubs, their records and
    // formations, and the line-up bytes.
    void InitNewMatchInfo();
};
