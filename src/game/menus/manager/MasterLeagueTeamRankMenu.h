// The standings of a competition with a table (screen 84): a league's table
// five rows at a time, a cup's group stage group by group, or the three
// tables of the conference league; the user's club blinks.
#pragma once

#include <cstdint>
#include <vector>

#include "src/game/menus/Menu.h"
#include "src/game/menus/manager/ManagerCommon.h"
#include "src/game/modes/rulers/RulerRecords.h"

class CMasterLeagueTeamRankMenu : public CMenu {
public:
    enum { kVisibleRows = 5, kConferenceLeague = 14, kBarTravel = 125 };
    static const int VA11_TOURNAMENT_NAME[28];

    explicit CMasterLeagueTeamRankMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void UpdateTouchpad() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoNext() override {}
    void GoBack() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void DrawTeamDetail(CGraphics* g, int row, int x, int y, int position);
    // Position of the scroll bar's thumb over its travel; 0 when the table
    // does not scroll.
    int ThumbOffset() const;
    bool Conference() const;

    std::vector<TeamSortItem> m_table;
    int m_nClubs;
    bool m_bGrouped;
    int m_nGroups;
    int m_nGroup;
    int m_nTitle;
    int m_nHighlight;
    int m_nLeagueType;
    int m_nPage;
    int m_nFrame;
    ManagerScreens::CDragSteps m_drag;

private:
    void SetConferencePage(int page);
};
