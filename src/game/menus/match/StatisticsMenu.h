// The statistics screen (26) shown at the end of every period of a match:
// page 0 the team statistics (or the list of shoot-out kicks in the penalty
// game), page 1 the player ratings with the man of the match. Going on from
// it resumes the match for the next period, or ends the match: the result
// goes to the current competition's ruler and the next screen follows the
// game mode.
#pragma once

#include <cstdint>
#include <vector>

#include "src/game/menus/Menu.h"

class CTeamManager;
class CTeam;

// A rating of 550-1000 as shown: whole and tenth (655 shows as 6.6).
void splitPlayerScore(int score, int& whole, int& tenth);

class CStatisticsMenu : public CMenu {
public:
    enum {
        kWindowRows = 11,
        kCounters = 7,
        kHeroPlayerId = 9999,
        kFlowOnlineLeague = 10,
        kFlowPenaltyGame = 2,
        kFlowChallengeInfo = 70,
        kFlowChallengeWon = 71,
        kFlowChallengeLost = 72,
        kMenuRatingsOnly = 26,
        kMenuMatchDayResults = 49,
        kMenuRematch = 50,
        kMenuOnlineLeague = 36,
        kMenuConfirm = 109,
        kMenuChallengeList = 133,
        kMenuNews = 110,
        kSfxPage = 373,
        kSfxLeave = 374,
        kPeriodShootOut = 5,
        kMatchStateBetweenPeriods = 13,
        // A CPU-versus-CPU match has nobody to tap: each page goes on by
        // itself after this many frames without a touch.
        kSpectatorHoldFrames = 150,
    };

    // One side's statistics block: the seven counters (shots, shots on
    // target, corners, free kicks, penalties, fouls, offsides), the cards
    // and the possession clock.
    struct TeamBlock {
        int16_t counters[kCounters] = {};
        int16_t yellow = 0;
        int32_t red = 0;
        int32_t possession = 0;
    };

    // One rating row as the man-of-the-match choice reads it.
    struct RatingRow {
        int value = 0;   // whole x 10 + tenth
        int team = 0;
        int item5 = 0;   // goals
        int item3 = 0;   // assists
        int yellow = 0;
        int red = 0;
        int item0 = 0;   // time on the pitch
    };

    explicit CStatisticsMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void Update() override;
    void OnEnter() override;
    void OnExit() override;
    void UpdateTouchpad() override;
    void OnItemMoveUp() override { DownScoreIndex(m_nCursor); }
    void OnItemMoveDown() override { UpScoreIndex(m_nCursor); }
    void OnItemMoveLeft() override {}
    void OnItemMoveRight() override {}
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void initializeScoreIndex();
    // Scroll a rating column (0 left, 1 right): down brings the next member
    // who played in at the bottom, up the previous one at the top.
    void UpScoreIndex(int team);
    void DownScoreIndex(int team);
    void drawPlayerScore(CGraphics* g, int team0Id, int team1Id);
    // The rating shown for squad record rec of a side, in tenths: on the
    // client of a two-phone match the one the host sent, else the team's own.
    int RatingTenths(int side, int rec);
    void UpdateDataFromMPManager();
    // Hands the finished match to the current ruler: cards and injuries,
    // the result, the goal list, then the ratings.
    void SetMyMatchValue(bool national);
    bool AchievedChallengeGoal();
    void ClearCardAndInjuryInfo();

    // The rules behind the screen, as pure functions.
    // Possession shown for team 0 and team 1 from the two clocks.
    static void PossessionPercent(int p0, int p1, int& team0, int& team1);
    // Whether kick j of the shoot-out is listed after kick `counter` (the
    // index of the latest): only kicks the ring of ten still holds, in the
    // five rows of pairs that end with the latest kick.
    static bool PenaltyKickShown(int j, int counter);
    // The first kick of the list's top row (even) for the latest kick.
    static int PenaltyListFirstKick(int counter);
    // Indexes into `rows` of the man of the match (every remaining
    // candidate); none when there are no rows. `winner` is the winning
    // side (-1 draw), `human` the human side.
    static std::vector<int> ChooseManOfMatch(const std::vector<RatingRow>& rows, int winner, int human);
    // A side's statistics block from the match.
    static TeamBlock ReadTeamBlock(CTeamManager* tm, int side);
    // The figures drawn: the online league's last match when opened from its
    // hub, else the match's own.
    TeamBlock ShownTeamBlock(CTeamManager* tm, int side);
    // Whether squad record r of the team took part in this match.
    static bool MemberPlayed(CTeam* team, int r);

    int m_nPage;
    int m_nScoreIndex[2][kWindowRows];
    int m_nSavedCvCRatio;
    int m_nHeroScore;
    bool m_bWaiting;
    bool m_bGoOn;
    // Times this opening of the screen handed the match back for the next
    // period.
    int m_nBreakEnds = 0;
    int m_nIdleFrames;  // frames of the current page without a touch

private:
    CTeamManager* TeamManager() const;
    void StopSounds();
    void DrawTeamStatistics(CGraphics* g, int r, const TeamBlock& b0, const TeamBlock& b1);
    void DrawPenaltyList(CGraphics* g, int r);
    void DrawHeader(CGraphics* g, int t);
    bool SpectatorMatch() const;
    // Writes the figures the screen shows to the match's event log (when it
    // is written): goals, shots and cards of each side, and at full time the
    // players the ratings page lists.
    void LogShownFigures(CTeamManager* tm);
};
