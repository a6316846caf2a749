// The match game state's tick, render, pause and coach protest, a two-phone
// client's breaks, and the friendly started straight from the command line:
// the game boots, plays a CPU-versus-CPU match to full time and returns to the menus.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/TestSupport.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/EngineObjects.h"
#include "src/game/ai/net/MPMatchStates.h"
#include "src/game/menus/Menu.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/CoachInteraction.h"
#include "src/system/Keypad.h"
#include "src/system/Paths.h"
#include "src/system/TouchScreen.h"
#include "tests/src/game/ai/gs/MatchDrawRecorder.h"

namespace {

// --- Pure rules ----------------------------------------------------------------------------

TEST(MatchStateRules, SubstitutionBoardShowsOnlyInTheStoppageOrForTheComputersChange)
{
    struct Case {
        const char* what;
        int matchState;
        bool pending, cpu, replay, shown;
    } cases[] = {
        {"the substitution stoppage", MATCH_STATE_SUBSTITUTION, true, false, false, true},
        {"the computer's change during play", MATCH_STATE_NORMAL, true, true, false, true},
        {"a change planned at the final whistle", MATCH_STATE_HALF_END, true, false, false, false},
        {"nothing pending", MATCH_STATE_SUBSTITUTION, false, false, false, false},
        {"a replay runs", MATCH_STATE_SUBSTITUTION, true, true, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGSMatchPlaying::SubstitutionBoardShown(c.matchState, c.pending, c.cpu, c.replay), c.shown)
            << c.what;
}

TEST(MatchStateRules, PauseIsRefusedInStates10To18AndDuringReplayPhases)
{
    for (int state = 0; state <= 20; ++state) {
        const bool refused = state >= 10 && state <= 18 && state != 12;
        EXPECT_EQ(CGSMatchPlaying::PauseAllowed(state, 0, 1, false), !refused) << "match state " << state;
    }
    struct Case {
        int matchState, placement, camera;
        bool watching, allowed;
    } cases[] = {
        {2, 1, 1, false, false},   // the instant replay of a goal
        {5, 1, 1, false, false},   // the instant replay of a goal kick
        {2, 2, 1, false, true},    // the goal's kick-off staging
        {5, 0, 1, false, true},
        {1, 1, 1, false, true},    // placement 1 in open play is no replay
        {1, 0, 10, false, false},  // camera mode 10
        {1, 0, 1, true, false},    // a saved replay being watched
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGSMatchPlaying::PauseAllowed(c.matchState, c.placement, c.camera, c.watching), c.allowed)
            << c.matchState << "/" << c.placement << "/" << c.camera << "/" << c.watching;
}

// The other phone holds the pause: a dark veil over the whole screen, the
// pause mark blinking every 8 ticks.
TEST(MatchStateRules, OtherPhonesPauseDrawsAVeilAndABlinkingMark)
{
    std::unique_ptr<ASprite> sheet = matchtest::MakeSheet();
    for (int tick : {0, 7, 8, 15, 16}) {
        matchtest::RecordingCanvas g;
        CGSMatchPlaying::DrawOtherPhonePause(&g, sheet.get(), nullptr, 5000, tick);
        ASSERT_EQ(g.fills.size(), 1u);
        EXPECT_EQ(g.fills[0].w, 854);
        EXPECT_EQ(g.fills[0].h, 480);
        EXPECT_EQ(g.fills[0].colour >> 24, 0xA0u);
        EXPECT_EQ(g.Drew(17), (tick / 8) % 2 == 0) << "tick " << tick;
    }
    matchtest::RecordingCanvas g;
    CGSMatchPlaying::DrawOtherPhonePause(nullptr, sheet.get(), nullptr, 5000, 0);  // no canvas: nothing
    EXPECT_TRUE(g.fills.empty());
}

TEST(MatchStateRules, ScreensThatCoverTheMatchHideTheScene)
{
    for (int menu : {7, 34, 6, 9, 23, 29, 106, 50})
        EXPECT_FALSE(CGSMatchPlaying::SceneVisible(CGameState::PHASE_PAUSED, false, menu, 1, 0, false)) << menu;
    // The pause screen and the statistics screen show the match behind them.
    EXPECT_TRUE(CGSMatchPlaying::SceneVisible(CGameState::PHASE_PAUSED, false, 1, 1, 0, false));
    EXPECT_TRUE(CGSMatchPlaying::SceneVisible(CGameState::PHASE_PAUSED, false, 26, 13, 40, false));
    EXPECT_TRUE(CGSMatchPlaying::SceneVisible(CGameState::PHASE_RUNNING, false, 7, 1, 0, false));
    // Loading: only the two frames after the end of a period, the resume
    // flag, or the lost history challenge behind its message.
    EXPECT_FALSE(CGSMatchPlaying::SceneVisible(CGameState::PHASE_LOADING, false, 128, 1, 0, false));
    EXPECT_TRUE(CGSMatchPlaying::SceneVisible(CGameState::PHASE_LOADING, true, 128, 1, 0, false));
    EXPECT_TRUE(CGSMatchPlaying::SceneVisible(CGameState::PHASE_LOADING, false, 128, 13, 1, false));
    EXPECT_TRUE(CGSMatchPlaying::SceneVisible(CGameState::PHASE_LOADING, false, 128, 13, 2, false));
    EXPECT_FALSE(CGSMatchPlaying::SceneVisible(CGameState::PHASE_LOADING, false, 128, 13, 3, false));
    EXPECT_TRUE(CGSMatchPlaying::SceneVisible(3, false, 109, 1, 0, true));
    EXPECT_FALSE(CGSMatchPlaying::SceneVisible(3, false, 109, 1, 0, false));
}

TEST(MatchStateRules, ProtestGesturesPerMode)
{
    EXPECT_EQ(CGSMatchPlaying::AllowedProtestGestures(0), 12);
    EXPECT_EQ(CGSMatchPlaying::AllowedProtestGestures(1), 56);
    EXPECT_EQ(CGSMatchPlaying::AllowedProtestGestures(2), 12);
    EXPECT_EQ(CGSMatchPlaying::AllowedProtestGestures(3), 10);
    EXPECT_EQ(CGSMatchPlaying::AllowedProtestGestures(4), 0);
    EXPECT_EQ(CGSMatchPlaying::AllowedProtestGestures(-1), 0);
}

TEST(MatchStateRules, ProtestRaisesTheOutrageAndMaySoftenTheCard)
{
    struct Case {
        int kind, r, outrage, card;
        int wantOutrage, wantCard;
    } cases[] = {
        {2, 0, 10, 3, 30, 1}, {2, 1, 10, 3, 30, 1}, {2, 2, 10, 3, 30, 3}, {2, 4, 90, 2, 99, 2},
        {1, 0, 10, 3, 25, 1}, {1, 1, 10, 3, 25, 3}, {1, 0, 95, 2, 99, 1},
        {3, 0, 10, 3, 10, 3}, {0, 0, 10, 3, 10, 3},
    };
    for (const Case& c : cases) {
        uint8_t outrage = (uint8_t)c.outrage;
        int32_t card = c.card;
        EXPECT_EQ(CGSMatchPlaying::ApplyProtest(c.kind, c.r, outrage, card), c.wantCard) << c.kind << "/" << c.r;
        EXPECT_EQ(outrage, c.wantOutrage) << c.kind << "/" << c.r;
        EXPECT_EQ(card, c.wantCard);
    }
    // Two draws of five soften a kind 2 protest.
    int softened = 0;
    for (int r = 0; r <= 4; ++r) {
        uint8_t outrage = 0;
        int32_t card = 3;
        softened += CGSMatchPlaying::ApplyProtest(2, r, outrage, card) == 1;
    }
    EXPECT_EQ(softened, 2);
}

TEST(MatchStateRules, ParseMatchStartArguments)
{
    struct Case {
        std::vector<const char*> args;
        bool ok;
        bool requested;
        int home, away;
        bool cpu;
        int length, ratio;
    } cases[] = {
        {{"game"}, true, false, -1, -1, false, -1, 0},
        {{"game", "--match"}, true, true, -1, -1, false, -1, 0},
        {{"game", "--match", "3", "7"}, true, true, 3, 7, false, -1, 0},
        {{"game", "--match", "--cpu"}, true, true, -1, -1, true, -1, 0},
        {{"game", "--match", "0", "405", "--cpu", "--length", "4", "--ratio", "8"}, true, true, 0, 405, true, 4, 8},
        {{"game", "--match", "3"}, false, true, -1, -1, false, -1, 0},
        {{"game", "--match", "3", "--cpu"}, false, true, -1, -1, false, -1, 0},
        {{"game", "--match", "3", "406"}, false, true, -1, -1, false, -1, 0},
        {{"game", "--match", "-1", "2"}, false, true, -1, -1, false, -1, 0},
        {{"game", "--match", "--length", "5"}, false, true, -1, -1, false, -1, 0},
        {{"game", "--match", "--length"}, false, true, -1, -1, false, -1, 0},
        {{"game", "--match", "--ratio", "3"}, false, true, -1, -1, false, -1, 0},
        {{"game", "--match", "--ratio", "12"}, false, true, -1, -1, false, -1, 0},
        {{"game", "--match", "--ratio", "64"}, false, true, -1, -1, false, -1, 0},
        {{"game", "--cpu", "--ratio", "32"}, true, false, -1, -1, true, -1, 32},
        // Without --match, --cpu has the computer play every match; a length
        // or speed alone means nothing and is refused.
        {{"game", "--cpu"}, true, false, -1, -1, true, -1, 0},
        {{"game", "--cpu", "--length", "4", "--ratio", "8"}, true, false, -1, -1, true, 4, 8},
        {{"game", "--ratio", "2", "--cpu"}, true, false, -1, -1, true, -1, 2},
        {{"game", "--length", "4"}, false, false, -1, -1, false, 4, 0},
        {{"game", "--ratio", "8"}, false, false, -1, -1, false, -1, 8},
        {{"game", "--cpu", "--ratio", "3"}, false, false, -1, -1, true, -1, 0},
        {{"game", "--cpu", "--length", "5"}, false, false, -1, -1, true, -1, 0},
        {{"game", "--cpu", "3", "7"}, false, false, -1, -1, true, -1, 0},
        {{"game", "--match", "--cpux"}, false, true, -1, -1, false, -1, 0},
        {{"game", "--cpux"}, false, false, -1, -1, false, -1, 0},
        {{"game", "--match", "3", "7", "9"}, false, true, 3, 7, false, -1, 0},
        {{"game", "--match", "--length", "4", "2"}, false, true, -1, -1, false, 4, 0},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.args)
            argv.push_back(const_cast<char*>(a));
        CGame::MatchStart start;
        std::string error;
        const bool ok = CGame::ParseMatchStart((int)argv.size(), argv.data(), start, error);
        std::string line;
        for (const char* a : c.args)
            line += std::string(a) + " ";
        EXPECT_EQ(ok, c.ok) << line;
        if (!ok) {
            EXPECT_FALSE(error.empty()) << line;
            continue;
        }
        EXPECT_EQ(start.requested, c.requested) << line;
        EXPECT_EQ(start.home, c.home) << line;
        EXPECT_EQ(start.away, c.away) << line;
        EXPECT_EQ(start.cpu, c.cpu) << line;
        EXPECT_EQ(start.length, c.length) << line;
        EXPECT_EQ(start.ratio, c.ratio) << line;
    }
}

TEST(MatchStateRules, TeamPlayersAreBoundsChecked)
{
    CTeam team;
    EXPECT_NE(team.GetPlayer(0), nullptr);
    EXPECT_NE(team.GetPlayer(10), nullptr);
    for (int slot : {-1, 11, 0xFF, 1000})
        EXPECT_EQ(team.GetPlayer(slot), nullptr) << slot;
}

// --- The state on a booted game -----------------------------------------------------------

class MatchStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPathRoots();
        m_save = testsupport::MakeTempDir("match_state");
        ASSERT_FALSE(m_save.empty());
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%sKX2011_", m_save.c_str());
    }
    void TearDown() override
    {
        delete m_game;
        m_game = nullptr;
        CGame::SetStartRequest(CGame::MatchStart());
        InitPathRoots();
    }
    // Boots a game asked to start a CPU-versus-CPU friendly at the shortest
    // length; runs until the match is running.
    void BootIntoMatch(int ratio)
    {
        CGame::MatchStart start;
        start.requested = true;
        start.cpu = true;
        start.length = 4;
        start.ratio = ratio;
        CGame::SetStartRequest(start);
        m_game = new CGame();
        m_game->Initialize();
        ASSERT_TRUE(RunUntilState(CGameState::GS_MATCH, 60));
        for (int i = 0; i < 400 && Match() && Match()->GetPhase() != CGameState::PHASE_RUNNING; ++i)
            Frame();
        ASSERT_NE(Match(), nullptr);
        ASSERT_EQ(Match()->GetPhase(), CGameState::PHASE_RUNNING);
        // A match the loading left without a state of play starts here with
        // its kick-off, as the loading's last stage starts it.
        CTeamManager* tm = AI()->GetTeamManager();
        if (tm->GetShareStatus()->m_eMatchState == MATCH_STATE_NONE) {
            AI()->GetDevice()->NewMatch(AI_TYPE_NORMAL, 0);
            tm->SetMatchState(MATCH_STATE_KICK_OFF, tm->GetTeam(0), 0, 0);
        }
    }
    void Frame()
    {
        m_game->Update();
        m_game->Paint();
    }
    bool RunUntilState(int state, int limit)
    {
        for (int i = 0; i < limit && m_game->GetCurrenGameState() != state; ++i)
            Frame();
        return m_game->GetCurrenGameState() == state;
    }
    CGSMatchPlaying* Match()
    {
        return m_game->GetCurrenGameState() == CGameState::GS_MATCH
                   ? static_cast<CGSMatchPlaying*>(m_game->GetCurrenState())
                   : nullptr;
    }
    CAIManager* AI() { return m_game->GetAIManager(); }
    _TeamShareStatus* Status() { return AI()->GetTeamManager()->GetShareStatus(); }

    std::string m_save;
    CGame* m_game = nullptr;
};

TEST_F(MatchStateTest, CommandLineStartSetsUpAFriendlyBetweenTheDefaultSides)
{
    BootIntoMatch(8);
    const _NewMatchInfo* info = AI()->GetDevice()->GetMatchInfo();
    EXPECT_EQ(info->m_nTeamID[0], CGame::kDefaultHome);
    EXPECT_EQ(info->m_nTeamID[1], CGame::kDefaultAway);
    EXPECT_EQ(info->m_nControlMode, CONTROL_MODE_CPU_VS_CPU);
    EXPECT_EQ(info->m_nMatchLength, 4);
    EXPECT_EQ(m_game->m_nAIType, AI_TYPE_NORMAL);
    EXPECT_EQ(AI()->GetCvCUpdateRatio(), 8);
    // The boot state's screens were skipped: no splash, no title screen.
    EXPECT_EQ(m_game->GetPreviousGameState(), CGameState::GS_BRENMOOR);
}

TEST_F(MatchStateTest, RatioEightRunsEightLogicFramesPerTickAndOneRender)
{
    BootIntoMatch(8);
    Status()->m_eMatchState = MATCH_STATE_NORMAL;
    for (int ratio : {8, 4, 1}) {
        AI()->SetCvCUpdateRatio(ratio);
        const int before = m_game->GetCurLogicMTime();
        const int renders = Match()->m_nRenderCount;
        const int frames = Match()->GetFrameCounter();
        m_game->Update();
        const int frameMs = m_game->GetTickTimeOffset(false);
        m_game->Paint();
        EXPECT_EQ(m_game->GetCurLogicMTime() - before, ratio * frameMs) << "ratio " << ratio;
        EXPECT_EQ(Match()->GetFrameCounter() - frames, ratio) << "ratio " << ratio;
        EXPECT_EQ(Match()->m_nRenderCount - renders, 1) << "ratio " << ratio;
    }
    // A replay runs one update per tick whatever the ratio.
    AI()->SetCvCUpdateRatio(8);
    AI()->m_bReplayPlaying = 1;
    const int frames = Match()->GetFrameCounter();
    m_game->Update();
    EXPECT_EQ(Match()->GetFrameCounter() - frames, 1);
    AI()->m_bReplayPlaying = 0;
}

TEST_F(MatchStateTest, PauseKeyOpensThePauseScreenInOpenPlayOnly)
{
    BootIntoMatch(1);
    CGSMatchPlaying* match = Match();
    CKeypad* keys = m_game->GetKeypad();
    // During the instant replay of a goal the key does nothing.
    Status()->m_eMatchState = MATCH_STATE_GOAL;
    Status()->m_ePlacementState = (PLACEMENT_STATE)1;
    Status()->m_nFramesSinceSetMatchState = 400;
    EXPECT_FALSE(match->CanPauseBeShown());
    keys->m_uiReleased = CGSMatchPlaying::kPauseKey;
    match->Update();
    EXPECT_EQ(match->GetPhase(), CGameState::PHASE_RUNNING);
    EXPECT_EQ(AI()->m_bPaused, 0);

    // In open play it opens screen 1 and stops the logic.
    Status()->m_eMatchState = MATCH_STATE_NORMAL;
    Status()->m_ePlacementState = (PLACEMENT_STATE)0;
    EXPECT_TRUE(match->CanPauseBeShown());
    keys->m_uiReleased = CGSMatchPlaying::kPauseKey;
    match->Update();
    keys->m_uiReleased = 0;
    EXPECT_EQ(match->GetPhase(), CGameState::PHASE_PAUSED);
    EXPECT_EQ(m_game->GetMenuFactory()->GetCurrentMenuId(), 1);
    EXPECT_EQ(AI()->m_bPaused, 1);
    // While paused no logic frame runs.
    const int before = m_game->GetCurLogicMTime();
    match->Update();
    EXPECT_EQ(m_game->GetCurLogicMTime(), before);
}

TEST_F(MatchStateTest, EndOfAPeriodOpensStatisticsAndTheShootOutTheRematchScreen)
{
    BootIntoMatch(1);
    CGSMatchPlaying* match = Match();
    Status()->m_eMatchState = MATCH_STATE_BETWEEN_PERIODS;
    Status()->m_nFramesSinceSetMatchState = 2;
    match->Update();
    EXPECT_EQ(match->GetPhase(), CGameState::PHASE_PAUSED);
    EXPECT_EQ(m_game->GetMenuFactory()->GetCurrentMenuId(), 26);
    EXPECT_EQ(m_game->GetPendingGameState(), 0);

    match->SetPhase(CGameState::PHASE_RUNNING);
    MatchHost()->m_flags.penaltyShootOutMode = 1;
    AI()->GetDevice()->GetMatchInfo()->m_SlotByte[1][29] = 7;
    match->Update();
    MatchHost()->m_flags.penaltyShootOutMode = 0;
    EXPECT_EQ(match->GetPhase(), CGameState::PHASE_PAUSED);
    EXPECT_EQ(m_game->GetMenuFactory()->GetCurrentMenuId(), 50);
    EXPECT_EQ(m_game->GetPendingGameState(), CGameState::GS_MENU);
    EXPECT_EQ(AI()->GetDevice()->GetMatchInfo()->m_SlotByte[1][29], 0);
}

TEST_F(MatchStateTest, ProtestSwipeNeedsThirtyPixelsSideways)
{
    BootIntoMatch(1);
    CGSMatchPlaying* match = Match();
    struct Point {
        bool touching;
        int x, y;
    };
    struct Case {
        std::vector<Point> points;
        int gesture;
    } cases[] = {
        {{{true, 100, 100}, {true, 120, 102}, {true, 140, 104}, {false, 0, 0}}, 5},  // right, 40 px
        {{{true, 200, 100}, {true, 180, 100}, {true, 150, 101}, {false, 0, 0}}, 4},  // left, 50 px
        {{{true, 100, 100}, {true, 115, 100}, {true, 129, 100}, {false, 0, 0}}, 0},  // 29 px
        {{{true, 100, 100}, {true, 140, 100}, {true, 145, 160}, {false, 0, 0}}, 0},  // ends mostly vertical
        {{{true, 100, 100}, {false, 0, 0}}, 0},                                     // a tap
    };
    for (const Case& c : cases) {
        int result = -1;
        for (const Point& p : c.points)
            result = match->StepCoachDrag(p.touching, p.x, p.y);
        EXPECT_EQ(result, c.gesture);
    }
}

TEST_F(MatchStateTest, AJoltOfThePhoneIsTheCoachsProtestWhenNoSwipeIs)
{
    BootIntoMatch(1);
    CGSMatchPlaying* match = Match();
    CCoachInteractionManager* coach = CCoachInteractionManager::GetInstance();
    ASSERT_NE(coach, nullptr);
    CTouchScreen* ts = m_game->GetTouchScreen();
    ASSERT_NE(ts, nullptr);
    _NewMatchInfo* info = AI()->GetDevice()->GetMatchInfo();
    ASSERT_NE(info, nullptr);
    // Readings as the GL widget hands them over (m/s^2); the touch controls
    // smooth them first, so a jolt counts with 0.4 of its size.
    struct Case {
        int mode;
        double x, y, z;
        int protest;  // the action taken, 0 none
    } cases[] = {
        {3, 0.0, 0.0, 17.8, 2},   // up and down (gesture 1) in mode 3
        {0, 8.0, 0.0, 9.8, 1},    // sideways (gesture 2) in mode 0
        {3, 8.0, 0.0, 9.8, 0},    // sideways is not a protest of mode 3
        {1, 8.0, 8.0, 17.8, 3},   // every way at once (gesture 3) in mode 1
        {0, 0.0, 0.0, 9.8, 0},    // the phone at rest
        {0, 0.0, 0.0, 10.8, 0},   // a jolt too small
    };
    for (const Case& c : cases) {
        coach->SetInteractionMode(static_cast<INTERACTION_MODE>(c.mode));
        coach->ExitInteractionUI();
        match->m_bInteractionDone = 0;
        info->m_nCoachProtest = 0;
        ts->UpdateAccelerometer(0.0, 0.0, 9.8, 0.0);
        ts->ClearAll();
        ts->UpdateAccelerometer(c.x, c.y, c.z, 0.0);
        match->UpdateInteraction();
        EXPECT_EQ(info->m_nCoachProtest, c.protest) << c.mode << ": " << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(match->m_bInteractionDone != 0, c.protest != 0) << c.mode;
    }
    coach->ExitInteractionMode();
}

TEST_F(MatchStateTest, BreakAfterTheFirstHalfGoesOnAndFullTimeReturnsToTheMenus)
{
    BootIntoMatch(8);
    CGSMatchPlaying* match = Match();
    CTeamManager* tm = AI()->GetTeamManager();
    // Half time: the match goes on with the second half.
    Status()->m_nPeriod = MATCH_PERIOD_FIRST_HALF;
    Status()->m_uMatchTime = 45u * 12000u;
    tm->SetMatchState(MATCH_STATE_BETWEEN_PERIODS, nullptr, -1, -1);
    ASSERT_FALSE(tm->CanEndMatch());
    match->SetPhase(CGameState::PHASE_PAUSED);
    match->EndPeriodBreak();
    EXPECT_EQ(match->GetPhase(), CGameState::PHASE_RUNNING);
    EXPECT_NE(Status()->m_eMatchState, MATCH_STATE_BETWEEN_PERIODS);
    EXPECT_EQ(m_game->GetPendingGameState(), 0);
}

// A league match of the user's team started from the screens a person
// passes (the hub's next match, the fixtures, the kits, the pre-match hub's
// start), with or without "--cpu --length 4 --ratio 8" and no "--match".
class CompetitionMatchStart : public MatchStateTest {
protected:
    void TearDown() override
    {
        if (CTournament* store = CTournament::GetTournament())
            store->ExitTournament();
        MatchStateTest::TearDown();
    }
    void StartLeagueMatch(bool cpuAid, int team = CGame::kDefaultHome)
    {
        CGame::MatchStart start;
        start.cpu = cpuAid;
        start.length = cpuAid ? 4 : -1;
        start.ratio = cpuAid ? 8 : 0;
        CGame::SetStartRequest(start);
        m_game = new CGame();
        m_game->Initialize();
        ASSERT_TRUE(RunUntilState(CGameState::GS_SPLASH, 40));
        for (int i = 0; i < 70; ++i)
            Frame();
        EngineObjects::Touch(EngineObjects::TOUCH_BEGAN, 320 - 240, 427, 1);
        Frame();
        EngineObjects::Touch(EngineObjects::TOUCH_ENDED, 320 - 240, 427, 1);
        ASSERT_TRUE(RunUntilState(CGameState::GS_MENU, 5));
        m_lengthBefore = AI()->GetDevice()->GetMatchInfo()->m_nMatchLength;

        CTournament* store = CTournament::GetTournament();
        ASSERT_NE(store, nullptr);
        store->EnterTournament(6);
        ASSERT_TRUE(store->NewTournament());
        store->InitTournament((unsigned short)team);
        CMenuFactory* f = m_game->GetMenuFactory();
        f->ChangeMenu(19, 0);
        for (int screen : {19, 18, 2, 5}) {
            SCOPED_TRACE(screen);
            for (int i = 0; i < 40 && f->GetMenuShadingCount() != 0; ++i)
                Frame();
            ASSERT_EQ(f->GetCurrentMenuId(), screen);
            CMenu* m = f->GetCurrentMenu();
            ASSERT_NE(m, nullptr);
            m->m_nCursor = 0;
            m->GoNext();
            Frame();
        }
        ASSERT_TRUE(RunUntilState(CGameState::GS_MATCH, 60));
        for (int i = 0; i < 400 && Match() && Match()->GetPhase() != CGameState::PHASE_RUNNING; ++i)
            Frame();
        ASSERT_NE(Match(), nullptr);
        ASSERT_EQ(Match()->GetPhase(), CGameState::PHASE_RUNNING);
    }
    int m_lengthBefore = -1;
};

TEST_F(CompetitionMatchStart, CpuAidHasTheComputerPlayTheUsersSideAtTheLengthAndSpeedAskedFor)
{
    StartLeagueMatch(true);
    const _NewMatchInfo* info = AI()->GetDevice()->GetMatchInfo();
    EXPECT_TRUE(m_game->CpuPlaysEveryMatch());
    EXPECT_TRUE(CTournament::GetTournament()->IsInTournament());
    EXPECT_TRUE(info->m_nTeamID[0] == CGame::kDefaultHome || info->m_nTeamID[1] == CGame::kDefaultHome);
    EXPECT_EQ(info->m_nControlMode, CONTROL_MODE_CPU_VS_CPU);
    EXPECT_EQ(info->m_nMatchLength, 4);
    EXPECT_TRUE(AI()->IsCpuVsCpuMatch());
    EXPECT_EQ(AI()->GetCvCUpdateRatio(), 8);
}

// The competition's set-up gives the user's pad to a player of his side; the
// aid takes it back, so no player waits for a person: every kick of a
// shoot-out (the home side's slot-10 player, once the pad's holder, takes
// the first) is taken.
TEST_F(CompetitionMatchStart, CpuAidTakesTheUsersPadBackSoAShootOutGoesOnWithoutAPerson)
{
    StartLeagueMatch(true);
    CTeamManager* tm = AI()->GetTeamManager();
    CInputManager* inputs = AI()->GetInputManager();
    ASSERT_NE(inputs, nullptr);
    ASSERT_GT(inputs->GetInputCount(), 0);
    for (int i = 0; i < inputs->GetInputCount(); ++i)
        EXPECT_EQ(inputs->GetInput(i)->GetAssociatePlayer(), nullptr) << "pad " << i;
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot)
            EXPECT_EQ(tm->GetTeam(side)->GetPlayer(slot)->m_pInput, nullptr) << side << "/" << slot;

    Status()->m_nPeriod = MATCH_PERIOD_SHOOT_OUT;
    Status()->m_nShootOutKicks = 0;
    tm->SetMatchState(MATCH_STATE_PENALTY, tm->GetTeam(0), -1, -1);
    int ticks = 0;
    for (; ticks < 1500 && Status()->m_nShootOutKicks < 4; ++ticks)
        Frame();
    EXPECT_GE(Status()->m_nShootOutKicks, 4) << "match state " << Status()->m_eMatchState << " placement "
                                             << Status()->m_ePlacementState << " after " << ticks << " ticks";
}

TEST_F(CompetitionMatchStart, WithoutTheAidTheUserPlaysHisSideAtTheSettingsLength)
{
    StartLeagueMatch(false);
    const _NewMatchInfo* info = AI()->GetDevice()->GetMatchInfo();
    EXPECT_FALSE(m_game->CpuPlaysEveryMatch());
    EXPECT_EQ(info->m_nControlMode, CONTROL_MODE_SIDE);
    EXPECT_EQ(info->m_nMatchLength, m_lengthBefore);
    EXPECT_FALSE(AI()->IsCpuVsCpuMatch());
    EXPECT_EQ(AI()->GetCvCUpdateRatio(), 1);
    // The user's pad is his: a player of his side (home or away, as the
    // league's fixture puts his club) holds it.
    const int user = CTRL_TEAM_GAMEPLAY();
    EXPECT_EQ(CGame::kDefaultHome, info->m_nTeamID[user]);
    CInput* pad = AI()->GetInputManager() ? AI()->GetInputManager()->GetInput(0) : nullptr;
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(pad->GetAssociatePlayer(), nullptr);
    EXPECT_EQ(pad->GetAssociatePlayer()->m_pTeam, AI()->GetTeamManager()->GetTeam(user));
}

// A club the league sends away in round 1: the user's pad goes to a player
// of the away side, the side the game takes for the user's.
TEST_F(CompetitionMatchStart, AUserWhoseClubPlaysAwayHoldsAPlayerOfTheAwaySide)
{
    StartLeagueMatch(false, 86);
    IMatchRuler* ruler = CTournament::GetCurTournament();
    ASSERT_NE(ruler, nullptr);
    ASSERT_FALSE(ruler->IsHomeTeam()) << "club 86 is at home in round 1";
    EXPECT_EQ(1, CTRL_TEAM_GAMEPLAY());
    EXPECT_EQ(86, AI()->GetDevice()->GetMatchInfo()->m_nTeamID[1]);
    CInput* pad = AI()->GetInputManager() ? AI()->GetInputManager()->GetInput(0) : nullptr;
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(1, pad->GetTeamID());
    ASSERT_NE(pad->GetAssociatePlayer(), nullptr);
    EXPECT_EQ(pad->GetAssociatePlayer()->m_pTeam, AI()->GetTeamManager()->GetTeam(1));
}

// The whole friendly at ratio 8: kick-off, full time and the rematch screen.
TEST_F(MatchStateTest, CpuMatchPlaysToFullTimeAndReturnsToTheMenus)
{
    BootIntoMatch(8);
    m_game->TakeMatchMoments();
    std::vector<std::string> moments;
    int ticks = 0;
    for (; ticks < 6000 && m_game->GetCurrenGameState() == CGameState::GS_MATCH; ++ticks) {
        Frame();
        for (const std::string& m : m_game->TakeMatchMoments())
            moments.push_back(m);
    }
    Frame();
    if (Match())
        std::printf("state %d phase %d match state %d placement %d period %d clock %u paused %d menu %d\n",
                    m_game->GetCurrenGameState(), Match()->GetPhase(), Status()->m_eMatchState,
                    Status()->m_ePlacementState, Status()->m_nPeriod, Status()->m_uMatchTime, AI()->m_bPaused,
                    m_game->GetMenuFactory()->GetCurrentMenuId());
    EXPECT_EQ(m_game->GetCurrenGameState(), CGameState::GS_MENU) << ticks << " ticks";
    // The statistics screen goes on by itself in a CPU-versus-CPU match and
    // ends a friendly on the rematch screen.
    EXPECT_EQ(m_game->GetMenuFactory()->GetCurrentMenuId(), 50);
    ASSERT_FALSE(moments.empty());
    // The walk-out comes first, then the home line-up sheet of the intro and
    // the kick-off; full time is the last.
    EXPECT_EQ(moments.front(), "walkout");
    ASSERT_GE(moments.size(), 3u);
    EXPECT_EQ(moments[1], "lineup");
    EXPECT_EQ(moments[2], "kickoff");
    EXPECT_EQ(moments.back(), "fulltime");
    EXPECT_EQ(AI()->m_bPaused, 0);
}

// A session's client leaves a break as soon as both phones went on, which
// can be before the host's kick-off reaches it: its match state and the
// session's result state still read as the break just left. The statistics
// screen opens again (and full time is reported) only with the host's next
// result, with the host's figures.
TEST_F(MatchStateTest, ASessionsClientOpensOneBreakForEachOfTheHostsResults)
{
    BootIntoMatch(1);
    CGSMatchPlaying* match = Match();
    CTeamManager* tm = AI()->GetTeamManager();
    m_game->InitializeMultiPlayerManager();
    CMultiPlayerManager3* mp = m_game->GetMultiPlayerManager();
    ASSERT_NE(mp, nullptr);
    mp->StartBluetoothConnect();
    ASSERT_FALSE(mp->m_bIsParent);
    // The host's result state: its figures reach the client's match.
    auto hostResult = [&](int shots) {
        mp->EnterMPState(MPM3_STATE_RESULT, 0, 0, 0);
        auto* state = dynamic_cast<CMPM3State_Result*>(mp->m_pCurState);
        ASSERT_NE(state, nullptr);
        MPResultMessage m;
        m.statistics[1][10] = (uint8_t)shots;
        uint8_t msg[kMsgResultBytes];
        BuildResultMessage(m, msg);
        state->OnReceivedData(0, msg, kMsgResultBytes);
        state->UpdateMPMState();
        ASSERT_EQ(tm->GetFigures(1).m_nShots, shots);
    };
    // Frames of the client's match until the statistics screen opens.
    auto framesToBreak = [&](int limit) {
        int n = 0;
        for (; n < limit && match->GetPhase() == CGameState::PHASE_RUNNING; ++n)
            match->Update();
        return n;
    };
    m_game->TakeMatchMoments();
    Status()->m_nPeriod = MATCH_PERIOD_FIRST_HALF;
    hostResult(2);
    EXPECT_LT(framesToBreak(10), 10);
    EXPECT_EQ(match->GetPhase(), CGameState::PHASE_PAUSED);
    EXPECT_EQ(m_game->GetMenuFactory()->GetCurrentMenuId(), 26);
    EXPECT_EQ(m_game->TakeMatchMoments(), std::vector<std::string>{"halftimestats"});

    // Both went on; the host's kick-off has not arrived yet.
    match->EndPeriodBreak();
    ASSERT_EQ(Status()->m_nPeriod, MATCH_PERIOD_SECOND_HALF);
    ASSERT_EQ(Status()->m_eMatchState, MATCH_STATE_BETWEEN_PERIODS);
    ASSERT_TRUE(mp->IsCurrentMPState(MPM3_STATE_RESULT));
    EXPECT_EQ(framesToBreak(10), 10) << "the break just left opened again";
    EXPECT_EQ(match->GetPhase(), CGameState::PHASE_RUNNING);
    for (const std::string& m : m_game->TakeMatchMoments())
        EXPECT_TRUE(m != "fulltime" && m != "halftimestats") << m;

    // The host's kick-off, its half end and its full-time result.
    mp->EnterMPState(MPM3_STATE_KICK_OFF, 256, 0, 0);
    mp->EnterMPState(MPM3_STATE_HALF_END, 0, MATCH_PERIOD_SECOND_HALF, 0);
    hostResult(3);
    EXPECT_LT(framesToBreak(10), 10);
    EXPECT_EQ(match->GetPhase(), CGameState::PHASE_PAUSED);
    EXPECT_EQ(m_game->GetMenuFactory()->GetCurrentMenuId(), 26);
    EXPECT_EQ(m_game->TakeMatchMoments(), std::vector<std::string>{"fulltime"});
    EXPECT_EQ(tm->GetFigures(1).m_nShots, 3);
    m_game->CloseAllConnections();
}

}  // namespace
