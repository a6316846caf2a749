// Developer screen 120: a grid of twenty buttons that play the user's coming
// matches with forced results, run a career to a given week or to the end of
// its season, and set a few career values. The hubs of the club manager
// career (81), the one-player career (95) and the competitions (19) open it;
// every item returns to the hub it came from.
#pragma once

#include <cstdint>
#include <vector>

#include "src/game/menus/Menu.h"

class IMatchRuler;
class CComposeMatchRuler;
struct MatchResult;
struct MatchStatisticsInfo;

class CMLCheatMenu : public CMenu {
public:
    enum {
        kItemCount = 20,
        kLabelSize = 20,
        // The grid: three columns of 220 x 30 boxes inside a (48, 30) shift.
        kColumns = 3,
        kOriginX = 48,
        kOriginY = 30,
        kBoxX = 60,
        kBoxY = 55,
        kStepX = 245,
        kStepY = 45,
        kBoxW = 220,
        kBoxH = 30,
        // Squad entries of a match report: 30 a side, home first.
        kReportEntries = 60,
        kBaseRating = 550,
        kUserGoals = 4,
        // A career season has 104 match days; a day with the user's match
        // takes at most one more step. No loop of the screen runs longer.
        kMaxSteps = 4 * 104,
    };
    enum Item {
        kMLSeasonEnd = 0,
        kBaLSeasonEnd = 1,
        kWinGroupMatch = 2,
        kWinToFinal = 3,
        kBalToWeek6 = 4,
        kBalToWeek8 = 5,
        kWinOneMatch = 6,
        kLoseOneMatch = 7,
        kDrawOneMatch = 8,
        kBalAdd1000 = 9,
        kBalGrowFast = 10,
        kUnlockTrophy = 11,
        kGotoWeek22 = 12,
        kGotoLeagueCup = 13,
        kLoseEuroCup = 14,
        kBalGoalAssistKing = 15,
        kLoseToGroup = 16,
        kShowMeTheMoney = 17,
        kEmpty = 18,
        kExit = 19,
    };
    static const char kLabels[kItemCount][kLabelSize];

    explicit CMLCheatMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override;
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;

    // Takes the competition the items act on (OnEnter takes the store's).
    void Attach(IMatchRuler* ruler, int type);
    IMatchRuler* GetRuler() const { return m_pRuler; }
    int GetType() const { return m_nType; }
    // The hub a competition type returns to: 81, 95 or 19.
    static int HubOf(int type);
    // Whether item may act in a competition of the type.
    static bool ItemActs(int item, int type);
    // Performs item on the attached competition; nothing when its type
    // condition does not hold. Does not leave the screen.
    void Perform(int item);
    // The item the screen last chose (-1 none) and how many it has chosen.
    int GetLastItem() const { return m_nLastItem; }
    int GetPerformCount() const { return m_nPerformCount; }

    // A forced result of the user's current match: the user's goals, then the
    // opponent's.
    static void SetMatchScore(IMatchRuler* ruler, int mine, int theirs);
    static void MakeMyTeamWin(IMatchRuler* ruler) { SetMatchScore(ruler, kUserGoals, 0); }
    static void MakeMyTeamLose(IMatchRuler* ruler) { SetMatchScore(ruler, 0, kUserGoals); }
    static void MakeMyTeamDraw(IMatchRuler* ruler) { SetMatchScore(ruler, kUserGoals, kUserGoals); }
    // The goal list of a result: each goal's scorer and assistant are
    // team id x 21 + a squad place 1-11.
    static MatchStatisticsInfo GetMsiInfo(const MatchResult& result);

    // One operation per item.
    void GotoSeasonEnd();
    void BaLSeasonEnd();
    void WinGroupMatch();
    void WinToFinal();
    void BalToWeek6();
    void BalToWeek8();
    void BalAdd1000();
    void BalGrowFast();
    void UnlockTrophy();
    void GotoWeek22();
    void GotoLeagueCup();
    void LoseEuroCup();
    void BalGoalAssistKing();
    void LoseToGroup();
    void ShowMeTheMoney();

private:
    // How a career plays the user's match of a day.
    enum Force { kForceWin, kForceLose };
    // What a season-end rule does with the user's match of a day.
    enum SeasonRule { kLoseChampionsSixSeven, kLoseChampionsTwelve, kLoseChampions, kWinToChampions };

    CComposeMatchRuler* Career() const;
    // Plays the career's current day: the user's match with the forced
    // result, or the component's round without the user.
    void PlayCareerDay(CComposeMatchRuler* c, Force force);
    void PlayToSeasonEnd(SeasonRule rule);
    void LeaveToHub();

    IMatchRuler* m_pRuler;  // not owned
    int m_nType;
    bool m_bLeft;  // the screen has asked for the hub
    int m_nLastItem;
    int m_nPerformCount;
};
