// The scene presenter as a whole: its set-up stages, the order in which a
// live and a replay frame are drawn (recorded through the host's step
// report and the GL seam), the frame-rate modifier, the conditions of the
// individual steps, and releases in any state.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DGL.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KineticGoal.h"
#include "src/system/VarsManager.h"
#include "tests/engine/m3d/M3DTestUtil.h"
#include "tests/src/game/scene/PresenterTestUtil.h"

namespace {

using presentertest::RecordingHost;
using presentertest::RecordingLoader;

// Builds a full two-team match around a presenter and plays single frames into recording doubles,
// so that what a frame does can be read back as text. SetUp hands the presenter its host and
// loader before set-up stage 3; from then on a frame appends its steps, profiler sections and
// frame-rate changes to the host and its GL calls to the recorder. The tests set the match state,
// clock or match info first, render, then compare the logs. The release test at the end works
// without the fixture, on presenters that have no match behind them.
class PresenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        presentertest::MakeMatch(ball, device, tm, presenter);
        presenter->SetHost(&host);
        presenter->SetAssetLoader(&loader);
        presenter->Initialize3(&device3D);
        presenter->m_pDevice3D = &device3D;
    }
    void TearDown() override
    {
        // Must come before the members go: they are destroyed in reverse order of declaration, so
        // the loader and the host, declared after the presenter, would otherwise be gone when its
        // destructor runs.
        presenter.reset();
        VarsManager::resetAllVars();
    }
    void SetMatchState(int state) { tm->GetShareStatus()->m_eMatchState = state; }
    // Position of the first occurrence of s in v at or after `from`; -1 when absent.
    static int Find(const std::vector<std::string>& v, const std::string& s, int from = 0)
    {
        // `from` is used as an index unchecked, so a -1 from an earlier search must not be passed
        // in; one past the end simply gives -1.
        for (int i = from; i < (int)v.size(); ++i)
            if (v[i] == s)
                return i;
        return -1;
    }

    // Declared first and so destroyed last: the recorder outlives the devices and the presenter
    // that draw through it.
    m3dtest::RecordingGL gl;
    CM3DDevice2 device3D{nullptr};
    CFootBall ball;
    std::unique_ptr<CDevice> device;
    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CAnimationManager> presenter;
    RecordingHost host;
    RecordingLoader loader;
};

// The opening of a live frame, up to the first lights; the order test appends the rest to a copy.
const std::vector<std::string> kShadowSteps = {
    "DebugCrossZonesDisplay", "SortAllPlayerWithDistance", "UpdateRefereeVisibleStatus", "DrawFootBallShadow",
    "DrawBatchPlayerShadow",
};

TEST_F(PresenterTest, PlayerTableHoldsTeamZeroThenTeamOneAtTheCentreSpot)
{
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < 11; ++slot) {
            CPlayer* p = tm->GetTeam(side)->GetPlayer(slot);
            // Side 1 follows side 0 without a gap: its slot 0 is entry 11 and its slot 10 is entry
            // 21, the last.
            EXPECT_EQ(presenter->GetTablePlayer(side * 11 + slot), p);
            EXPECT_EQ(p->m_Move.m_vPos.x, 0);
            EXPECT_EQ(p->m_Move.m_vPos.z, 0);
            EXPECT_EQ(p->m_Move.m_nAngle, 0);
            // The players play their clips from the presenter's library.
            EXPECT_EQ(p->m_pAnimLibrary, presenter->GetAnimationLibrary());
        }
}

TEST_F(PresenterTest, LiveFrameRunsItsStepsInOrder)
{
    // These settings bring out the conditional steps: the state together with the incoming player
    // gives the 23rd DrawPlayer, and clock 0 gives the clip clean-up at the end. The host's
    // default of no multiplayer gives RenderWorldCupFlag.
    SetMatchState(MATCH_STATE_SUBSTITUTION);
    CPlayer incoming;
    host.incoming = &incoming;
    host.clock = 0;
    presenter->RenderAll(1);

    std::vector<std::string> expected = kShadowSteps;
    for (const char* s : {"BeginLightsForOthers", "DrawFootball", "SetupMaterial", "RenderCameraman",
                          "RenderCameraBig", "RenderSecurity", "RenderBench", "RenderCoaches",
                          "EndLightsForOthers", "BeginLightsForPlayers", "RenderReferees"})
        expected.push_back(s);
    for (int i = 0; i < 22 + 1; ++i)  // the table, then the incoming substitute
        expected.push_back("DrawPlayer");
    for (const char* s : {"EndLightsForPlayers", "RenderGoalInMatch", "BeginLightsForPlayers", "DrawBenchPlayer",
                          "EndLightsForPlayers", "RenderCornerFlag", "DrawFootBallDest", "RenderFlashLight",
                          "RenderFreeKickCircle", "RenderWorldCupFlag", "RenderAllSlideTrace",
                          "UpdateAndClearAnimationSetArray"})
        expected.push_back(s);
    // The whole log is compared, so a step added, dropped or moved in the live frame fails here
    // and the list above must change with it.
    EXPECT_EQ(host.steps, expected);
    // The incoming substitute is drawn with the level of detail 4.
    ASSERT_NE(presenter->GetPlayerView(&incoming), nullptr);
    EXPECT_EQ(presenter->GetPlayerView(&incoming)->m_nLOD, 4);
    // Profiler sections around the three passes, in order.
    const std::vector<std::string> sections = {"+Render Player Shadows:", "-Render Player Shadows:",
                                               "+Render Players:", "-Render Players:", "+Render Others:",
                                               "-Render Others:"};
    // A plus opens a section and a minus closes it. The sections follow one another and do not
    // nest.
    EXPECT_EQ(host.sections, sections);
}

TEST_F(PresenterTest, LiveFrameSwitchesTheGlStateBetweenPasses)
{
    // The host now also writes its steps into the GL log, with "step " in front. Both kinds of
    // entry then share one sequence, and their indices can be compared to tell which came first.
    host.mirror = &gl.calls;
    presenter->RenderAll(1);
    const std::vector<std::string>& c = gl.calls;
    const int shadows = Find(c, "step DrawFootBallShadow");
    ASSERT_GE(shadows, 0);
    // Shadow pass: culling and depth test off, lighting off, texturing and
    // blending on, all before the first shadow.
    for (const char* call : {"Disable(0xb44)", "Disable(0xb71)", "Disable(0xb50)", "Enable(0xde1)", "Enable(0xbe2)",
                             "EnableClientState(0x8074)", "EnableClientState(0x8078)"}) {
        // Only the first occurrence counts here. The same call may come again later in the frame
        // for another pass.
        const int at = Find(c, call);
        EXPECT_GE(at, 0) << call;
        EXPECT_LT(at, shadows) << call;
    }
    // Players: back faces culled and blending off before the referees.
    const int referees = Find(c, "step RenderReferees");
    const int lit = Find(c, "step BeginLightsForOthers");
    ASSERT_GT(referees, lit);
    // The search starts at the ball's shadow, because blending has only just been enabled for it.
    // The pair of checks puts the switch-off between that shadow and the first lights, well ahead
    // of the referees; a missing call gives -1 and fails the first check.
    EXPECT_GT(Find(c, "Disable(0xbe2)", shadows), shadows);
    EXPECT_LT(Find(c, "Disable(0xbe2)", shadows), lit);
    const int cull = Find(c, "CullFace(0x405)", lit);
    EXPECT_GT(cull, lit);
    EXPECT_LT(cull, referees);
    // Blended effects: blending on and culling off before the nets.
    const int nets = Find(c, "step RenderGoalInMatch");
    // EndLightsForPlayers is reported twice in a live frame, after the players and after the bench
    // player. Find returns the first, which is the one right before the nets.
    const int players = Find(c, "step EndLightsForPlayers");
    const int blend = Find(c, "Enable(0xbe2)", players);
    EXPECT_GT(blend, players);
    EXPECT_LT(blend, nets);
    const int noCull = Find(c, "Disable(0xb44)", players);
    EXPECT_GT(noCull, players);
    EXPECT_LT(noCull, nets);
}

TEST_F(PresenterTest, FrameRateModifierIsSixtyOnlyWithoutMultiplayer)
{
    presenter->RenderAll(1);
    EXPECT_EQ(host.fpsSet, std::vector<int>{60});
    EXPECT_EQ(host.Count("RenderWorldCupFlag"), 1);

    // Assigning a new host empties the logs and puts the settings back to their defaults. The
    // presenter holds the address of this member, so it needs no second SetHost.
    host = RecordingHost();
    host.multiplayer = true;
    presenter->RenderAll(1);
    presenter->RenderReplayAll();
    // The log covers the live and the replay frame together, so neither of them may touch the
    // frame rate in multiplayer.
    EXPECT_TRUE(host.fpsSet.empty());
    EXPECT_EQ(host.Count("RenderWorldCupFlag"), 0);
}

TEST_F(PresenterTest, IncomingSubstituteOnlyInASubstitutionWithAPlayer)
{
    // Both conditions are needed: the first case has both and draws 22 + 1 players, while the
    // other two lack one each and stay at 22.
    CPlayer incoming;
    struct Case {
        int state;
        bool withPlayer;
        int draws;
    } cases[] = {
        {MATCH_STATE_SUBSTITUTION, true, 23},
        {MATCH_STATE_SUBSTITUTION, false, 22},
        {MATCH_STATE_NORMAL, true, 22},
    };
    for (const Case& k : cases) {
        host = RecordingHost();
        host.incoming = k.withPlayer ? &incoming : nullptr;
        SetMatchState(k.state);
        presenter->RenderAll(1);
        EXPECT_EQ(host.Count("DrawPlayer"), k.draws) << k.state << " " << k.withPlayer;
    }
}

TEST_F(PresenterTest, ClipCleanUpRunsInEveryThirdSecondOfTheClock)
{
    // The counts fit clock / 1000 being divisible by 3, with the clock in milliseconds: 2999 gives
    // 2 and no run, 3999 gives 3 and a run. The largest value checks that the clock stays
    // unsigned: 4294967295 / 1000 is 4294967, which leaves 2, whereas read as -1 it would give 0
    // and a run.
    struct Case {
        unsigned clock;
        int runs;
    } cases[] = {{0, 1}, {999, 1}, {1000, 0}, {2999, 0}, {3000, 1}, {3999, 1}, {4000, 0}, {4294967295u, 0}};
    for (const Case& k : cases) {
        host = RecordingHost();
        host.clock = k.clock;
        presenter->RenderAll(1);
        EXPECT_EQ(host.Count("UpdateAndClearAnimationSetArray"), k.runs) << k.clock;
    }
}

TEST_F(PresenterTest, ReplayFrameDrawsNoMarkersFlashesCircleOrCleanUp)
{
    // At clock 0 a live frame would run the clean-up, so its absence below is due to the replay
    // and not to the time.
    host.clock = 0;
    presenter->RenderReplayAll();
    for (const char* absent : {"DrawFootBallDest", "RenderFlashLight", "RenderFreeKickCircle",
                               "UpdateAndClearAnimationSetArray", "DrawPlayerArrow", "RenderGoalInMatch"})
        EXPECT_EQ(host.Count(absent), 0) << absent;
    EXPECT_EQ(host.Count("RenderGoalInReplay"), 1);
    // The replay's sort is reported with the suffix ":1"; the live frame reports the same step
    // without one.
    EXPECT_EQ(host.Count("SortAllPlayerWithDistance:1"), 1);
    // Posing the people from the ring frame also takes the frame rate the
    // frame was recorded at.
    EXPECT_EQ(host.fpsSet.size(), 1u);
    EXPECT_TRUE(host.sections.empty());
}

TEST_F(PresenterTest, ReplayPassesTheDrawFlagByAiType)
{
    struct Case {
        int aiType;
        const char* step;
    } cases[] = {{0, "DrawPlayer:1"}, {1, "DrawPlayer"}};
    for (const Case& k : cases) {
        host = RecordingHost();
        // Changed between two frames of the same presenter, so the type has to be read while the
        // frame is drawn and not kept from set-up.
        device->GetMatchInfo()->m_nAIType = k.aiType;
        presenter->RenderReplayAll();
        EXPECT_EQ(host.Count(k.step), 22) << k.aiType;
    }
}

TEST_F(PresenterTest, CheckStadiumFlagTable)
{
    // The range goes past both ends of the flagged ids, so -1, 0 and 15 to 20 must give 0 as well
    // as the gaps 4, 5, 9, 11 and 13.
    for (int id = -1; id <= 20; ++id) {
        const bool flagged = id == 1 || id == 2 || id == 3 || id == 6 || id == 7 || id == 8 || id == 10 ||
                             id == 12 || id == 14;
        EXPECT_EQ(CAnimationManager::CheckStadiumFlag(id), flagged ? 1 : 0) << id;
    }
}

TEST_F(PresenterTest, GoalNetVectorOfStadiumSixteen)
{
    // In units of 1/4096 this is 8668, and the y below is 50. The neighbours 15 and 17 show that
    // 16 alone, among the stadiums tried, has the wider x.
    EXPECT_FLOAT_EQ(CAnimationManager::GoalNetVector(16).x, 2.1162109375f);
    for (int s : {0, 1, 15, 17})
        EXPECT_FLOAT_EQ(CAnimationManager::GoalNetVector(s).x, 2.1131110f) << s;
    EXPECT_FLOAT_EQ(CAnimationManager::GoalNetVector(3).y, 0.01220703125f);
    EXPECT_FLOAT_EQ(CAnimationManager::GoalNetVector(3).z, 0.0f);
}

TEST_F(PresenterTest, Stage4BuildsTwoSettledNets)
{
    device->GetMatchInfo()->m_nStadium = 16;
    presenter->Initialize4(&device3D);
    ASSERT_NE(presenter->m_pGoalNet[0], nullptr);
    ASSERT_NE(presenter->m_pGoalNet[1], nullptr);
    EXPECT_EQ(presenter->m_pGoalNet[0]->m_nSide, 0);
    EXPECT_EQ(presenter->m_pGoalNet[1]->m_nSide, 1);
    // New nets start at rest, so they ask for no stepping until something sets them moving.
    EXPECT_FALSE(presenter->m_pGoalNet[0]->NeedUpdate());
    EXPECT_FALSE(presenter->m_pGoalNet[1]->NeedUpdate());
    // A second match replaces the nets.
    presenter->Initialize4(&device3D);
    presenter->ReleaseAnimationInfo();
    // The release has to clear the two pointers as well as give up the nets.
    EXPECT_EQ(presenter->m_pGoalNet[0], nullptr);
    EXPECT_EQ(presenter->m_pGoalNet[1], nullptr);
}

TEST(PresenterReleaseTest, ReleasesTolerateAnyState)
{
    m3dtest::RecordingGL gl;
    RecordingHost host;
    RecordingLoader loader;
    {
        // No stage has run, so there is nothing to free; the second call of each release and the
        // destructor at the end of the block must cope with that too.
        CAnimationManager fresh;
        fresh.ReleaseMeshAndTex();
        fresh.ReleaseMeshAndTex();
        fresh.ReleaseAnimationInfo();
        fresh.ReleaseAnimationInfo();
    }
    {
        // Declared before the presenter in this block, so it is still there when the presenter is
        // destroyed.
        CM3DDevice2 device3D(nullptr);
        auto p = std::make_unique<CAnimationManager>();
        p->SetHost(&host);
        p->SetAssetLoader(&loader);
        p->Initialize2(&device3D);
        p->Initialize4(&device3D);
        p->m_pDevice3D = &device3D;
        for (int i = 0; i < 3; ++i)
            p->LoadMeshAndTexture(nullptr);
        p->ReleaseAnimationInfo();
        p->ReleaseMeshAndTex();
        p->ReleaseMeshAndTex();
        // Whatever step the three load calls reached, the release puts the counter back to 0.
        EXPECT_EQ(p->m_nLoadStep, 0);
        p.reset();  // the destructor after a release
    }
    {
        auto p = std::make_unique<CAnimationManager>();
        // Stages 2 and 4 must also accept a null device, here without a host or loader having been
        // set.
        p->Initialize2(nullptr);
        p->Initialize4(nullptr);
        p.reset();  // the destructor with everything still held
    }
}

}  // namespace
