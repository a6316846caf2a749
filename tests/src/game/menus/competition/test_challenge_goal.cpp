// Whether a finished history challenge reached its goal, judged by the
// statistics screen when the match ends: the goals the user's side must have
// scored at least, the goal limit that loses it, the challenges where a draw
// is enough, and the first success recorded in the store.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/m3d/MathRandom.h"
#include "src/game/Game.h"
#include "src/game/GameMatchHost.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/HistoryChallengeMenu.h"
#include "src/game/menus/match/StatisticsMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Paths.h"
#include "tests/TestSupport.h"

namespace {

class ChallengeGoal : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPathRoots();
        const std::string save = testsupport::MakeTempDir("challengegoal");
        ASSERT_FALSE(save.empty());
        std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%sKX2011_", save.c_str());
        game = std::make_unique<CGame>();
        game->Initialize();
        factory = std::make_unique<CMenuFactory>(game.get(), game->GetM3DDevice2());
        ai = game->GetAIManager();
        ASSERT_NE(nullptr, ai);
        CDataBase::ResetTeamInfo();
        Math::SeedRandom(7);
        factory->ResetMatchSetting();
        factory->SetMatchInfo(5, 7);
    }
    void TearDown() override
    {
        if (CTournament* t = CTournament::GetTournament()) {
            for (int c = 0; c < DataBaseLayout::kChallengeCount; ++c)
                t->SetChallengeResult(c, -1);
            t->SetPlayingChallenge(-1);
        }
        if (game && game->GetMatchHost())
            game->GetMatchHost()->m_flags = IMatchHost::Flags();
        factory.reset();
        game.reset();
        CDataBase::ResetTeamInfo();
        InitPathRoots();
    }
    CTeamManager* TM() { return ai->GetTeamManager(); }
    // Challenge c over at the final whistle with `own` goals for the user's
    // side and `other` for the other side.
    void FinalWhistle(int c, int own, int other)
    {
        CTournament* t = CTournament::GetTournament();
        for (int k = 0; k < DataBaseLayout::kChallengeCount; ++k)
            t->SetChallengeResult(k, -1);
        t->SetPlayingChallenge(c);
        game->m_bHistoryChallenge = true;
        game->GetMatchHost()->m_flags.historyChallenge = 1;
        game->GetMatchHost()->m_flags.challengeIndex = c;
        _TeamShareStatus* s = TM()->GetShareStatus();
        s->m_eMatchState = MATCH_STATE_BETWEEN_PERIODS;
        s->m_nPeriod = MATCH_PERIOD_SECOND_HALF;
        ai->GetDevice()->GetMatchInfo()->m_nExtraTimeRule = 0;
        const int user = kHumanHomeAway[c];
        TM()->GetTeam(user)->m_iGoals = own;
        TM()->GetTeam(1 - user)->m_iGoals = other;
    }

    std::unique_ptr<CGame> game;
    std::unique_ptr<CMenuFactory> factory;
    CAIManager* ai = nullptr;
};

TEST(ChallengeMinimumGoals, TheColumnGivesEachChallengesMinimum)
{
    // -1 where the challenge asks for no number of goals.
    const int minimum[DataBaseLayout::kChallengeCount] = {1, 1, 0, 1, 6, 0, 1, 3, 2, 0, 2,
                                                          2, 3, -1, -1, -1, 2, -1, -1, 7, 3, -1};
    for (int c = 0; c < DataBaseLayout::kChallengeCount; ++c)
        EXPECT_EQ(minimum[c], CHistoryChallengeMenu::MinimumGoals(c)) << c;
    EXPECT_EQ(-1, CHistoryChallengeMenu::MinimumGoals(-1));
    EXPECT_EQ(-1, CHistoryChallengeMenu::MinimumGoals(DataBaseLayout::kChallengeCount));
}

TEST_F(ChallengeGoal, AWinBelowTheMinimumOfGoalsDoesNotCount)
{
    // challenge, the user's goals, the other side's goals, goal reached
    const int rows[][4] = {
        {4, 5, 0, 0},   // six goals asked: a 5-0 win is not enough
        {4, 6, 0, 1},
        {4, 9, 1, 1},
        {19, 6, 0, 0},  // seven asked
        {19, 7, 0, 1},
        {20, 2, 1, 0},  // three asked
        {20, 3, 2, 1},
        {8, 1, 0, 0},   // two asked
        {8, 2, 1, 1},
        {0, 1, 0, 1},   // one asked, and the user's side starts with it
        {10, 1, 0, 0},  // two asked
        {10, 2, 0, 1},
        {13, 0, 0, 1},  // no minimum, a draw is enough
        {14, 1, 0, 1},  // no minimum
        {9, 0, 0, 1},   // none asked beyond the draw
        {9, 0, 1, 0},
        {2, 1, 0, 1},
        {2, 0, 0, 0},   // a draw is not a win
        {7, 3, 2, 1},   // three asked
        {7, 3, 4, 0},   // the other side reached the limit of four
    };
    for (const auto& r : rows) {
        FinalWhistle(r[0], r[1], r[2]);
        factory->ChangeMenu(26, 0);
        CStatisticsMenu* s = dynamic_cast<CStatisticsMenu*>(factory->GetCurrentMenu());
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(r[3] != 0, s->AchievedChallengeGoal()) << "challenge " << r[0] << " " << r[1] << ":" << r[2];
        // The first success is kept as the challenge's result.
        EXPECT_EQ(r[3] != 0 ? 0 : -1, CTournament::GetTournament()->GetChallengeResult(r[0])) << r[0];
    }
}

TEST_F(ChallengeGoal, TheEndOfTheMatchTellsTheOutcome)
{
    // Challenge 5 (index 4): won 5-0 but six goals were asked, then 6-0.
    const int kWon = 71, kLost = 72;
    const int cases[][3] = {{5, 0, kLost}, {6, 0, kWon}};
    for (const auto& r : cases) {
        FinalWhistle(4, r[0], r[1]);
        factory->ChangeMenu(26, 0);
        CStatisticsMenu* s = dynamic_cast<CStatisticsMenu*>(factory->GetCurrentMenu());
        ASSERT_NE(nullptr, s);
        factory->m_nFlow = -1;
        s->GoNext();
        s->GoNext();
        EXPECT_EQ(r[2], factory->m_nFlow) << r[0] << ":" << r[1];
        EXPECT_EQ(109, factory->GetCurrentMenuId());
    }
}

}  // namespace
