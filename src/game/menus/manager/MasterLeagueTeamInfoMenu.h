// Any club of a competition table of the season (screen 116): its table
// line and its players with their season's statistics and cards; left and
// right walk through the table.
#pragma once

#include <cstdint>
#include <vector>

#include "src/game/menus/MenuLists.h"
#include "src/game/menus/manager/ManagerCommon.h"
#include "src/game/modes/rulers/RulerRecords.h"

class IMatchRuler;

class CMasterLeagueTeamInfoMenu : public CMainMenu {
public:
    enum { kVisibleRows = 5 };
    // Centre x of column i (0-9) of the club's table line.
    static int LineColumnX(int i) { return 130 + 72 * i; }

    explicit CMasterLeagueTeamInfoMenu(CMenuFactory* factory);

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
    void UpdatePlayerInfo();

    IMatchRuler* m_pRuler;
    std::vector<TeamSortItem> m_table;
    std::vector<PlayerGoalAssist> m_players;
    int m_formation[11];
    int m_nPosition;
    uint16_t m_nClub;
    int m_nFirstRow;

private:
    ManagerScreens::CDragSteps m_drag;
};
