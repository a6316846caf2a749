// The user's club, season by season (screen 80): every player with his
// position, shirt number, goals, assists and rating; six rows at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "src/game/menus/MenuLists.h"
#include "src/game/menus/manager/ManagerCommon.h"
#include "src/game/modes/rulers/RulerRecords.h"

class CMasterLeagueMyTeamInfoMenu : public CMainMenu {
public:
    enum { kVisibleRows = 6, kBarTravel = 125 };

    explicit CMasterLeagueMyTeamInfoMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void UpdateTouchpad() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPressed() override { GoNext(); }
    void GoNext() override {}
    void GoBack() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void DrawBestPlayerLine(int row, CGraphics* g, int x, int y, PlayerGoalAssist& p);
    // Entries up to the last one that names a player.
    int ListLength() const;
    int ThumbOffset() const;

    std::vector<PlayerGoalAssist> m_players;
    int m_formation[11];
    uint16_t m_nClub;
    int m_nCurSeason;
    int m_nSeason;
    int m_nFirstRow;
    int m_nFlow;

private:
    void LoadSeason();
    ManagerScreens::CDragSteps m_drag;
};
