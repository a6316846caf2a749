// The manager career's hub (screen 81): the season advances a match day at a
// time from its first button; the others open the calendar, the sub-lists of
// the own club, the competitions and the transfers, the settings and the save
// question. The right panel shows the league position, the budget, the week
// and the info zone's panels (table, round fixtures, last results, scorers,
// assistants).
#pragma once

#include <cstdint>
#include <vector>

#include "src/game/menus/competition/ComposeMainMenu.h"
#include "src/game/modes/rulers/RulerRecords.h"

class CMasterLeague;

class CMasterLeagueMenu : public CComposeMainMenu {
public:
    enum {
        kItems = 7,
        kTransferItem = 4,
        kTransferText = 1632,
        kNoGreyText = -1,
        kNoGreyItem = -2,
        kRowStep = 50,
        kMaxPlayerRows = 20,
    };
    static const int kMasterLeagueMenuTextID[kItems];

    explicit CMasterLeagueMenu(CMenuFactory* factory);

    // Whether the transfer market is open in a week (0-51).
    static bool IsTransferWeek(int week);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void OnItemMoveLeft() override;
    void OnItemPressed() override { DoGoNext(); }
    void GoBack() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;

    void DoGoNext() override;
    void DoDrawItems(CGraphics* g) override;
    void DrawScoreInfo(CGraphics* g) override;
    void DrawNextMatchInfo(CGraphics* g) override;
    void DrawStrikersInfo(CGraphics* g) override;
    void DrawAssistsInfo(CGraphics* g) override;
    void DrawBestplayersInfo(CGraphics*) override {}
    void DrawCoachComment(CGraphics*) override {}

    CMasterLeague* m_pCareer;
    int m_nSavedFlow;
    int m_nRanking;
    char m_szSeason[16];
    int8_t m_nWeek;
    std::vector<_OnePlayerScore> m_scorers, m_assists;

private:
    void AdvanceSeason();
    void DrawPlayerPanel(CGraphics* g, const std::vector<_OnePlayerScore>& list, int titleText);
    void SkipPanel();
};
