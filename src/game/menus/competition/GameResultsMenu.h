// The competition results (screen 122): the closing page of a season or a
// cup run. It names the competition and how far the user's team came, the
// season's goals, assists and rating leaders when they play for the user's
// team, and the final table of a league or the user's own matches of a cup,
// in an area that creeps upward and follows a dragging finger. Next leads to
// the hub, the promotion and relegation screen or the game-over screen.
#pragma once

#include <cstdint>
#include <vector>

#include "src/game/menus/Menu.h"
#include "src/game/modes/rulers/RulerRecords.h"

class CGameResultsMenu : public CMenu {
public:
    enum {
        kTitleText = 1917,
        kWinText = 1618,
        kGroupExitText = 2106,
        kKnockoutExitText = 2107,
        kPositionText = 113,
        kTableText = 1566,
        kMyMatchesText = 1919,
        kKnockoutText = 2102,
        kSeparatorText = 1498,
        kLeaderLabel0 = 65,  // goals, then assists and rating
        kLineStep = 35,
        kMatchStep = 52,
        kRowStep = 50,
        kRestartBelow = -1280,
        kRestartAt = 140,
        kNewsReader = 110,
        kMenuHub = 19,
        kMenuMasterHub = 81,
        kMenuLegendHub = 95,
        kMenuGameOver = 32,
        kMenuUpDown = 121,
        kFlowDatabaseTeam = 30,
        kVerdictSize = 64,
    };
    static const int kColumnX[8];
    static const int kColumnText[8];

    explicit CGameResultsMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void UpdateTouchpad() override;
    void OnItemPressed() override {}
    void GoBack() override {}
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    bool IsWin();
    // One table row of m_vTeamTable, or the header row for index -1.
    void DrawTeamDetail(CGraphics* g, int index, int x, int y, int columnSet, int rank);
    // The verdict line (empty when the user's team is not in a league table).
    void BuildVerdict(char* out, size_t size);
    // The verdict line of the glyph-font languages, built in the format buffer.
    void DrawGlyphVerdict(CFont* f, CGraphics* g, int lang);
    // The lowest offset a drag may reach.
    int ComputeScrollMin();
    // The leader of a sorted player list when he plays for the user's team.
    int LeaderOfMyTeam(int sortType);

    uint8_t m_bWin;
    int m_nTopScorer;
    int m_nTopAssist;
    int m_nTopRated;
    int m_nScrollY;
    int m_nScrollMin;
    std::vector<TeamSortItem> m_vTeamTable;
    bool m_bDragging;
    int m_nDragY;
};
