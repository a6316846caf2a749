// Game-state machine and frame timing of the application object, on a fake
// clock with scripted states.
#include <gtest/gtest.h>

#include <vector>

#include "engine/murv/src/SoundManager.h"
#include "src/game/Game.h"
#include "src/game/ShellGlobals.h"
#include "src/system/VarsManager.h"

namespace {

// Time in milliseconds, moved by the tests alone. It is a global because the tick source is a
// plain function that carries no context.
int s_now = 0;
int FakeClock() { return s_now; }

// A state that records what the frame driver does with it. stageFalse[i]
// is how many times stage i answers "not finished" before it finishes.
struct Journal {
    std::vector<int> constructed;
    std::vector<int> destroyed;
    int stageCalls[6] = {};
    int updates = 0;
    int renders = 0;
    int stageFalse[6] = {};
};
// Fake states are built through a plain factory function and reach the fixture's journal through
// this pointer. It must be set whenever one is constructed or destroyed, so each CGame has to end
// before TearDown clears it; as locals of the test bodies they do.
Journal* s_journal = nullptr;

class FakeState : public CGameState {
public:
    FakeState(CGame* game, int id) : CGameState(game), m_id(id) { s_journal->constructed.push_back(id); }
    ~FakeState() override { s_journal->destroyed.push_back(m_id); }
    // Counts the call first, then uses up one scripted refusal if there is one. With stageFalse[3]
    // = 3, stage 3 answers false three times and true on the fourth call, giving stageCalls[3] =
    // 4.
    bool Stage(int i)
    {
        ++s_journal->stageCalls[i];
        if (s_journal->stageFalse[i] > 0) {
            --s_journal->stageFalse[i];
            return false;
        }
        return true;
    }
    bool InitiaState() override { return Stage(0); }
    bool InitiaTexture() override { return Stage(1); }
    bool InitiaMeshData() override { return Stage(2); }
    bool InitiaOthers() override { return Stage(3); }
    bool InitiaMatrix() override { return Stage(4); }
    bool InitiaSound() override { return Stage(5); }
    void Render() override { ++s_journal->renders; }
    void Update() override { ++s_journal->updates; }

private:
    int m_id;
};

// Returns null for ids that have no state here, which lets a test request id 6 and see how the
// game copes. A state it does return belongs to the game, which destroys it on the next switch.
CGameState* FakeFactory(CGame* game, int id)
{
    if (id == 0 || id == 6 || id == 12 || id >= 14)
        return nullptr;
    return new FakeState(game, id);
}

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock, the journal and the factory must be in place before a test constructs its
        // CGame, since the game starts using them from its first frame.
        s_now = 1000;
        OS_SetTickSource(FakeClock);
        s_journal = &m_journal;
        CGame::SetStateFactory(FakeFactory);
        // Matches the fake clock, so the first measured frame is exactly the time a test adds and
        // not the distance from some earlier test.
        g_uiLastTime = 1000;
        g_uiBufferIndex = 0;
        for (unsigned& t : g_uiPassTimeList)
            t = 33;
    }
    void TearDown() override
    {
        CGame::SetStateFactory(nullptr);
        OS_SetTickSource(nullptr);
        s_journal = nullptr;
    }
    // One turn of the main loop. The clock moves after Update and Paint, so the measured time is
    // the one the following frame works with.
    void Frame(CGame& game, int ms = 33)
    {
        game.Update();
        game.Paint();
        s_now += ms;
        game.UpdateLastFrameTime();
    }
    Journal m_journal;
};

TEST_F(StateMachineTest, RequestTakesEffectAtNextUpdateAndOnlyTheLastRequestIsBuilt)
{
    CGame game;
    game.SetGameState(CGameState::GS_BRENMOOR);
    game.SetGameState(CGameState::GS_SPLASH);
    EXPECT_TRUE(m_journal.constructed.empty());
    EXPECT_EQ(game.GetCurrenState(), nullptr);
    EXPECT_FALSE(game.IsStateReady());

    game.Update();
    // Id 5 is the splash: the earlier request for Brenmoor was replaced before any Update and
    // never constructed.
    ASSERT_EQ(m_journal.constructed, std::vector<int>({5}));
    EXPECT_EQ(game.GetCurrenGameState(), 5);
    EXPECT_EQ(game.GetPreviousGameState(), 0);
    EXPECT_EQ(game.GetPendingGameState(), 0);
    EXPECT_TRUE(game.IsStateReady());

    // A request in the middle of a frame: the old state is not drawn, the
    // switch happens at the start of the next frame.
    game.SetGameState(CGameState::GS_MENU);
    // The splash is still the current state here, but a pending request keeps Paint from rendering
    // it.
    game.Paint();
    EXPECT_EQ(m_journal.renders, 0);
    game.Update();
    // The old state is destroyed during the switch, and its id moves on to become the previous
    // one.
    EXPECT_EQ(m_journal.destroyed, std::vector<int>({5}));
    EXPECT_EQ(game.GetCurrenGameState(), 2);
    EXPECT_EQ(game.GetPreviousGameState(), 5);
    game.Paint();
    EXPECT_EQ(m_journal.renders, 1);
}

TEST_F(StateMachineTest, StatesThatAllFinishLoadAndUpdateInTheSameFrame)
{
    CGame game;
    game.SetGameState(CGameState::GS_BRENMOOR);
    Frame(game);
    CGameState* state = game.GetCurrenState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetPhase(), CGameState::PHASE_RUNNING);
    // The load stage counts finished stages, so 6 means that all six have answered true.
    EXPECT_EQ(state->GetLoadStage(), 6);
    EXPECT_EQ(m_journal.updates, 1);
    // The update of the loading frame is not counted.
    EXPECT_EQ(state->GetFrameCounter(), 0);
    Frame(game);
    EXPECT_EQ(m_journal.updates, 2);
    EXPECT_EQ(state->GetFrameCounter(), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m_journal.stageCalls[i], 1) << "stage " << i;
}

TEST_F(StateMachineTest, SlowStageKeepsLoadingWithoutRerunningEarlierStages)
{
    m_journal.stageFalse[3] = 3;  // InitiaOthers needs four calls
    CGame game;
    game.SetGameState(CGameState::GS_BRENMOOR);
    int loadingFrames = 0;
    // There is no state before the first Update, hence the null test; phase 0 is loading. The
    // limit of 10 ends the loop if loading never finishes.
    for (int i = 0; i < 10 && (!game.GetCurrenState() || game.GetCurrenState()->GetPhase() == 0); ++i) {
        Frame(game);
        ++loadingFrames;
    }
    // Stages 0 to 2 pass in the first frame and stage 3 refuses in frames one to three. In the
    // fourth it passes, stages 4 and 5 follow, and the first update still fits in that frame.
    EXPECT_EQ(loadingFrames, 4);
    EXPECT_EQ(m_journal.stageCalls[0], 1);
    EXPECT_EQ(m_journal.stageCalls[1], 1);
    EXPECT_EQ(m_journal.stageCalls[2], 1);
    EXPECT_EQ(m_journal.stageCalls[3], 4);
    EXPECT_EQ(m_journal.stageCalls[4], 1);
    EXPECT_EQ(m_journal.stageCalls[5], 1);
    // Render runs every frame from creation on, also while loading.
    EXPECT_EQ(m_journal.renders, 4);
    EXPECT_EQ(m_journal.updates, 1);
}

TEST_F(StateMachineTest, FrozenStateNeitherLoadsNorUpdates)
{
    CGame game;
    game.SetGameState(CGameState::GS_BRENMOOR);
    Frame(game);
    game.GetCurrenState()->SetPhase(CGameState::PHASE_FROZEN);
    Frame(game);
    Frame(game);
    // The single update comes from the frame before freezing; the two frozen frames add none.
    EXPECT_EQ(m_journal.updates, 1);
    // An unknown phase loads again (all stages already done: runs at once).
    game.GetCurrenState()->SetPhase(7);
    Frame(game);
    EXPECT_EQ(game.GetCurrenState()->GetPhase(), CGameState::PHASE_RUNNING);
    EXPECT_EQ(m_journal.updates, 2);
}

TEST_F(StateMachineTest, UnknownIdLeavesTheGameWithoutState)
{
    CGame game;
    game.SetGameState(CGameState::GS_BRENMOOR);
    Frame(game);
    // The factory answers null for 6. The old state, Brenmoor with id 11, is destroyed all the
    // same, and 6 becomes the current id although no object stands behind it.
    game.SetGameState((CGameState::GameState)6);
    Frame(game);
    EXPECT_EQ(game.GetCurrenState(), nullptr);
    EXPECT_EQ(game.GetCurrenGameState(), 6);
    EXPECT_EQ(m_journal.destroyed, std::vector<int>({11}));
    Frame(game);
    // The one render belongs to the first frame. Paint must cope with having no state at all.
    EXPECT_EQ(m_journal.renders, 1);
}

TEST_F(StateMachineTest, LeavingTheSplashKeepsTheMusic)
{
    CGame game;
    CSoundManager* sound = new CSoundManager();
    game.SetSoundManager(sound);
    sound->SetVolume(66);
    game.SetGameState(CGameState::GS_SPLASH);
    game.Update();
    sound->PlayMusic(4, true);
    game.SetGameState(CGameState::GS_MENU);
    // Leaving the splash for the menu lets track 4 play on.
    EXPECT_EQ(sound->m_nCurMusicId, 4);
    game.Update();
    sound->PlayMusic(3, true);
    game.SetGameState(CGameState::GS_MATCH);
    // Leaving the menu does stop the music, and at the request itself: no Update has run since,
    // yet the current id is already -1.
    EXPECT_EQ(sound->m_nCurMusicId, -1);
}

TEST_F(StateMachineTest, FrameTimeRingAveragesSixFrames)
{
    CGame game;
    struct Case {
        std::vector<int> frames;
        unsigned lastRaw;
        int smoothed;
    };
    // The smoothed time is the sum of the six slots divided by 6. One frame of 40 ms gives (40 +
    // 165) / 6 = 34. In the last case 70 replaces the 10, so 270 / 6 = 45.
    const Case cases[] = {
        {{40}, 40, (40 + 5 * 33) / 6},
        {{0, 0, 0, 0, 0, 0}, 0, 1},  // six frames of 0 ms give 1
        {{10, 20, 30, 40, 50, 60}, 60, 35},
        {{10, 20, 30, 40, 50, 60, 70}, 70, 45},  // the oldest slot is overwritten
    };
    for (const Case& c : cases) {
        g_uiBufferIndex = 0;
        for (unsigned& t : g_uiPassTimeList)
            t = 33;
        // The fake clock runs on from case to case, so the last time must be brought level with it
        // or the first frame would be measured wrongly.
        g_uiLastTime = (unsigned)s_now;
        for (int ms : c.frames) {
            s_now += ms;
            game.UpdateLastFrameTime();
        }
        // The raw time is the last frame alone, while the other getter returns the average.
        EXPECT_EQ(game.GetTickTimeOffsetReal(), c.lastRaw);
        EXPECT_EQ(game.GetTickTimeOffset(false), c.smoothed);
    }
}

TEST_F(StateMachineTest, GlobalSpeedScalesTheRawFrameTime)
{
    CGame game;
    VarsManager vars;  // the tuning table exists while a match runs
    const struct {
        int speed;
        unsigned raw;
    } cases[] = {{50, 20}, {100, 40}, {200, 80}, {25, 10}};
    // The speed is a percentage of the measured time: 40 ms at 50 gives 20, at 200 gives 80.
    for (const auto& c : cases) {
        VarsManager::m_Vars[VAR_GLOBAL_SPEED].value = c.speed;
        g_uiLastTime = (unsigned)s_now;
        s_now += 40;
        game.UpdateLastFrameTime();
        EXPECT_EQ(game.GetTickTimeOffsetReal(), c.raw) << "speed " << c.speed;
    }
    // Back to 100, at which a frame counts for its true length.
    VarsManager::m_Vars[VAR_GLOBAL_SPEED].value = 100;
}

TEST_F(StateMachineTest, AStalledProcessFeedsTheMatchOneBoundedStep)
{
    CGame game;
    VarsManager vars;
    const struct {
        int speed;
        unsigned stall, raw;
    } cases[] = {{100, 60000, CGame::kMaxFrameMs}, {100, 100, 100}, {200, 5000, 2 * CGame::kMaxFrameMs}, {100, 99, 99}};
    // The limit applies before the speed: 5000 ms at 200 percent is first cut to kMaxFrameMs and
    // then doubled. Frames of 99 and 100 ms pass unchanged, so the limit must not fall below 100.
    for (const auto& c : cases) {
        VarsManager::m_Vars[VAR_GLOBAL_SPEED].value = c.speed;
        g_uiLastTime = (unsigned)s_now;
        s_now += c.stall;
        game.UpdateLastFrameTime();
        EXPECT_EQ(game.GetTickTimeOffsetReal(), c.raw) << c.stall;
    }
    VarsManager::m_Vars[VAR_GLOBAL_SPEED].value = 100;
}

TEST_F(StateMachineTest, FramesPerSecondIsNeverZero)
{
    CGame game;
    game.Paint();  // t = 1000: first sample, nothing counted yet
    EXPECT_EQ(game.GetFps(), 1);
    for (int i = 0; i < 30; ++i) {
        s_now += 33;
        game.Paint();
    }
    s_now += 100;
    game.Paint();
    // The loop ends at t = 1990, and this paint comes at 2090, 1090 ms after the first. The rate
    // is then 30, the number of paints in the loop.
    EXPECT_EQ(game.GetFps(), 30);
    s_now += 5000;
    game.Paint();
    // One paint in five seconds would round down to 0; the reported rate stays at 1, so it can be
    // used as a divisor.
    EXPECT_EQ(game.GetFps(), 1);
}

TEST_F(StateMachineTest, LogicClockAdvancesOnlyWhileRunning)
{
    CGame game;
    game.InitLogicMTime();
    s_now += 33;
    game.UpdateLastFrameTime();
    // All six slots hold 33, so the step is 33 ms.
    int step = game.GetTickTimeOffset(false);
    game.UpdateLogicMTime();
    EXPECT_EQ(game.GetCurLogicMTime(), step);
    EXPECT_EQ(game.GetLogicTickMTimeOffset(), step);
    game.PauseLogicMTime();
    game.UpdateLogicMTime();
    EXPECT_EQ(game.GetCurLogicMTime(), step);
    game.ResumeLogicMTime();
    game.UpdateLogicMTime();
    // The clock adds one tick offset per update and does not read the time itself: the fake clock
    // has stood still since the first step. The update made during the pause is not caught up, so
    // the result is 66 and not 99.
    EXPECT_EQ(game.GetCurLogicMTime(), 2 * step);
}

TEST(GameAccessors, ViewportPlayerSwitchAndRandom)
{
    CGame game;
    EXPECT_EQ(game.GetViewportWidth(), 854);
    EXPECT_EQ(game.GetViewportHeight(), 480);
    EXPECT_EQ(game.ScreenWidth(), 854);
    EXPECT_EQ(game.ScreenHeight(), 480);
    game.SetMatchPlayerSwitch(2);
    // 2 is out of range and is refused, leaving the old value of 0 in place.
    EXPECT_EQ(game.GetMatchPlayerSwitch(), 0);
    game.SetMatchPlayerSwitch(1);
    EXPECT_EQ(game.GetMatchPlayerSwitch(), 1);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(game.Random(0), 0);
        // The upper bound is included, so Random(3) may return any of 0, 1, 2 and 3, and Random(0)
        // can only return 0.
        int r = game.Random(3);
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 3);
    }
    game.SetFpsModify(0);
    // A modifier of 0 is raised to 1.
    EXPECT_EQ(game.GetFpsModify(), 1);
}

}  // namespace
