// The two line-ups of the chosen history challenge (screen 135); its next
// button starts the match.
#pragma once

#include "src/game/menus/MenuLists.h"
#include "src/game/modes/DataBase.h"

class CHistoryChallengeLineupMenu : public CMainMenu {
public:
    enum { kPlayers = 11 };

    explicit CHistoryChallengeLineupMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The eleven players of the user's side (0) and of the other side (1).
    _PlayerDataBase m_players[2][kPlayers];
};
