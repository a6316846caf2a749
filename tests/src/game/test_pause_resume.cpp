// Pausing and resuming the game object: sound, match pause screen, replays,
// networked pause and a host lost while away.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/TestSupport.h"
#include "engine/murv/src/SoundManager.h"
#include "src/game/Game.h"
#include "src/game/ShellGlobals.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/system/Paths.h"

namespace {

// Runs a real CGame through Pause and Resume and checks what comes back in a menu, in a match,
// during a replay and in a networked session. The fixture points the global paths at a temporary
// directory, starts the game and hands it a menu factory; StartMatch then brings a test into open
// play where a match is needed. The outcome is read from the sound manager's pause depth and
// volume, the match phase, the current menu id and the factory's m_bPhoneEvent flag.
class PauseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string dir = testsupport::MakeTempDir("game_pause");
        ASSERT_FALSE(dir.empty());
        // Both path globals are set before Initialize, so that start-up already sees the temporary
        // directory.
        std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s", dir.c_str());
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%sKX_", dir.c_str());
        m_game.Initialize();
        m_factory = new CMenuFactory(&m_game, nullptr);
        m_game.SetMenuFactory(m_factory);
        m_inPauseMenuReplay = false;
    }
    void TearDown() override
    {
        // This flag is a global that one test sets to true; left set, it would change how Resume
        // behaves in later tests.
        m_inPauseMenuReplay = false;
        InitPathRoots();
    }
    // Runs frames until the match state is running.
    // Runs frames until the match state has loaded, and puts the match into
    // open play, where the pause may be shown.
    CGSMatchPlaying* StartMatch()
    {
        m_game.SetGameState(CGameState::GS_MATCH);
        m_game.Update();
        CGSMatchPlaying* match = static_cast<CGSMatchPlaying*>(m_game.GetCurrenState());
        // The wait is capped at 400 frames, so a match stuck in loading is still returned and the
        // caller has to check the phase.
        for (int i = 0; i < 400 && match && match->GetPhase() == CGameState::PHASE_LOADING; ++i)
            m_game.Update();
        if (CTeamManager* tm = m_game.GetAIManager()->GetTeamManager()) {
            tm->GetShareStatus()->m_eMatchState = MATCH_STATE_NORMAL;
            tm->GetShareStatus()->m_ePlacementState = (PLACEMENT_STATE)0;
        }
        return match;
    }
    CSoundManager* Sound() { return m_game.GetSoundManager(); }

    CGame m_game;
    CMenuFactory* m_factory = nullptr;
};

TEST_F(PauseTest, MenuPauseQuietsSoundAndResumeReappliesSettings)
{
    m_game.Pause(false);
    EXPECT_TRUE(m_game.IsPaused());
    EXPECT_EQ(Sound()->m_nPauseDepth, 1);
    // 5 is a marker: Resume has to replace it with the volume from the settings, so a 5 left
    // afterwards would mean they were not reapplied.
    Sound()->m_nSfxVolume = 5;
    m_game.Resume();
    EXPECT_FALSE(m_game.IsPaused());
    EXPECT_EQ(Sound()->m_nPauseDepth, 0);
    EXPECT_EQ(Sound()->m_nSfxVolume, 66);  // setting 2 x 33
    EXPECT_TRUE(m_factory->m_bPhoneEvent);
}

TEST_F(PauseTest, RunningMatchComesBackWithThePauseScreen)
{
    CGSMatchPlaying* match = StartMatch();
    ASSERT_NE(match, nullptr);
    ASSERT_EQ(match->GetPhase(), CGameState::PHASE_RUNNING);
    m_game.Pause(false);
    m_game.Resume();
    EXPECT_EQ(match->GetPhase(), CGameState::PHASE_PAUSED);
    // Menu id 1 is the pause screen; the replay test below checks that this id does not appear.
    EXPECT_EQ(m_factory->GetCurrentMenuId(), 1);
    EXPECT_EQ(m_game.GetAIManager()->m_bPaused, 1);
    // The match's own pause keeps the sound paused until the user goes on.
    EXPECT_EQ(Sound()->m_nPauseDepth, 1);

    m_game.ResumeMP();
    EXPECT_EQ(match->GetPhase(), CGameState::PHASE_RUNNING);
    EXPECT_EQ(m_game.GetAIManager()->m_bPaused, 0);
    EXPECT_EQ(Sound()->m_nPauseDepth, 0);
}

TEST_F(PauseTest, ReplayInTheMatchOpensNoPauseScreen)
{
    CGSMatchPlaying* match = StartMatch();
    // The AI manager and the match state hold separate replay flags, and both are set here.
    m_game.GetAIManager()->m_bReplayPlaying = 1;
    match->m_bReplay = true;
    m_game.Pause(false);
    m_game.Resume();
    EXPECT_EQ(match->GetPhase(), CGameState::PHASE_RUNNING);
    EXPECT_NE(m_factory->GetCurrentMenuId(), 1);
    EXPECT_TRUE(m_factory->m_bPhoneEvent);
}

TEST_F(PauseTest, ReplayOnThePauseScreenOnlyResumesTheSound)
{
    StartMatch();
    m_inPauseMenuReplay = true;
    m_game.Pause(false);
    Sound()->m_nSfxVolume = 5;
    m_game.Resume();
    EXPECT_EQ(Sound()->m_nPauseDepth, 0);
    EXPECT_FALSE(m_factory->m_bPhoneEvent);
    // The marker volume survives and m_bPhoneEvent stays false, so Resume took the sound out of
    // pause without reapplying settings or notifying the menus.
    EXPECT_EQ(Sound()->m_nSfxVolume, 5);
}

TEST_F(PauseTest, NetworkedPauseIsSentAtOnceAndLostHostSwitchesImmediately)
{
    CGSMatchPlaying* match = StartMatch();
    ASSERT_NE(match, nullptr);
    m_game.InitializeMultiPlayerManager();
    CMultiPlayerManager3* mp = m_game.GetMultiPlayerManager();
    ASSERT_NE(mp, nullptr);
    mp->m_bIsParent = 1;
    m_game.Pause(false);
    EXPECT_EQ(mp->m_nPauseRequest, 1);

    // The host went away while the window was away.
    m_game.OnMPM3Msg_ParentDisconnect();
    m_game.Resume();
    // No Update runs after Resume, so the switch to the menu state must be finished inside it,
    // with no state change left pending.
    EXPECT_EQ(m_game.GetCurrenGameState(), CGameState::GS_MENU);
    EXPECT_EQ(m_game.GetPendingGameState(), 0);
    EXPECT_EQ(m_factory->GetCurrentMenuId(), 47);
    EXPECT_TRUE(m_game.IsStateReady());
}

TEST_F(PauseTest, PauseWithCloseEndsTheSession)
{
    m_game.InitializeMultiPlayerManager();
    m_game.Pause(true);
    EXPECT_EQ(m_game.GetMultiPlayerManager(), nullptr);
    // Closing sets the host-lost flag too, although no disconnect message arrived.
    EXPECT_TRUE(m_game.m_bHostLost);
}

}  // namespace
