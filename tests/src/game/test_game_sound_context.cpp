// What the sound director is told of the running match: a replay, and
// whether it is the replay of a goal (under which the crowd goes on).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "src/game/Game.h"
#include "src/game/GameSoundContext.h"
#include "src/game/ShellGlobals.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/system/Paths.h"
#include "tests/TestSupport.h"

namespace {

// Drives a whole game object up to a loaded match, then lets the test set the two values the sound
// context's answers depend on.
class GameSoundContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string dir = testsupport::MakeTempDir("game_sound_context");
        ASSERT_FALSE(dir.empty());
        // Both paths point into the temporary directory before Initialize runs. The save path is a
        // prefix, not a directory: file names follow directly after KX_.
        std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s", dir.c_str());
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%sKX_", dir.c_str());
        m_game.Initialize();
        m_factory = new CMenuFactory(&m_game, nullptr);
        m_game.SetMenuFactory(m_factory);
    }
    void TearDown() override { InitPathRoots(); }

    // Runs frames until the match state has loaded.
    void StartMatch()
    {
        m_game.SetGameState(CGameState::GS_MATCH);
        m_game.Update();
        CGameState* match = m_game.GetCurrenState();
        // The limit of 400 frames ends the wait if loading does not finish, so the test fails at
        // its assertions or goes on instead of hanging.
        for (int i = 0; i < 400 && match && match->GetPhase() == CGameState::PHASE_LOADING; ++i)
            m_game.Update();
    }

    CGame m_game;
    CMenuFactory* m_factory = nullptr;
};

TEST_F(GameSoundContextTest, ReplayOfAGoalIsReportedAsSuch)
{
    StartMatch();
    CAIManager* ai = m_game.GetAIManager();
    ASSERT_NE(ai, nullptr);
    CTeamManager* tm = ai->GetTeamManager();
    ASSERT_NE(tm, nullptr);
    // One context serves all the cases, so its answers must follow the current state and not the
    // state at construction.
    CGameSoundContext ctx(&m_game);
    struct Case {
        const char* what;
        signed char replay;
        MATCH_STATE state;
        bool replayRunning, goalReplay;
    } cases[] = {
        {"open play", 0, MATCH_STATE_NORMAL, false, false},
        {"goal celebration before its replay", 0, MATCH_STATE_GOAL, false, false},
        {"instant replay of a goal", 1, MATCH_STATE_GOAL, true, true},
        {"instant replay of a corner", 1, MATCH_STATE_CORNER, true, false},
        {"replay watched in open play", 1, MATCH_STATE_NORMAL, true, false},
    };
    for (const Case& c : cases) {
        // The values are written directly and no frame runs before the questions, so the match
        // logic cannot change them in between.
        ai->m_bReplayPlaying = c.replay;
        tm->GetShareStatus()->m_eMatchState = c.state;
        EXPECT_EQ(ctx.IsReplayRunning(), c.replayRunning) << c.what;
        EXPECT_EQ(ctx.IsGoalReplay(), c.goalReplay) << c.what;
    }
    // Clears the flag so that the game is not torn down in the middle of a pretended replay.
    ai->m_bReplayPlaying = 0;
}

}  // namespace
