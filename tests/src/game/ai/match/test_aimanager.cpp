// The match object manager: creation in steps, the link wiring, the
// computer-against-computer ratio, pausing, the replay's skip rules and a
// replay shown with and without drawing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/contact/PlayerShove.h"
#include "src/game/ai/match/AIBase.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KXCamera.h"

namespace {

// What InitializeAIManagerByStep returns while steps are left; it returns 0 once the manager is
// complete. The literal does not fit a signed int, so the cast makes it negative, and a caller
// must compare with 0 rather than test for a positive value.
const int kStepsRemain = (int)0x80004005u;

// A headless host with a camera, scripted keys and a scripted touch.
class TestHost : public CHeadlessMatchHost {
public:
    // The camera belongs to the host and the manager only borrows it, so the host has to outlive
    // the manager.
    CKXCamera* GetKXCamera() override { return &camera; }
    // An overlap in a single bit is enough, so a test may hold several keys at once.
    bool IsKeyPressed(int mask) override { return (keys & mask) != 0; }
    // The coordinates are written only when a touch is reported. The flag is not cleared here, so
    // a scripted touch is reported again on each call until the test turns it off.
    bool IsTouchBegan(int& x, int& y) override
    {
        if (!touch)
            return false;
        x = touchX;
        y = touchY;
        return true;
    }
    CKXCamera camera;
    int keys = 0;
    bool touch = false;
    int touchX = 0, touchY = 0;
};

class AIManagerTest : public ::testing::Test {
protected:
    // The host is registered before a test creates its manager, because the creation steps take
    // the camera from it.
    void SetUp() override { SetMatchHost(&host); }
    // The manager goes first, while its host is still registered. Only then is the global host
    // pointer cleared, before the fixture's host is destroyed.
    void TearDown() override
    {
        ai.reset();
        SetMatchHost(nullptr);
    }
    void Build()
    {
        // A second Build in one test constructs the new manager before the assignment destroys the
        // old one, so for a moment both exist under the same host.
        ai = std::make_unique<CAIManager>();
        // Runs the creation steps until one answers 0. The loop has no limit, so a manager that
        // never finishes would hang the test instead of failing it.
        while (ai->InitializeAIManagerByStep(nullptr) != 0) {
        }
    }
    TestHost host;
    std::unique_ptr<CAIManager> ai;
};

// Compares one object's links with the manager's own getters. The trace text names the object,
// since the same checks run for eight of them and a failure would otherwise look alike for each.
void ExpectLinks(const CAIManager& ai, const CAIBase* block, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(ai.GetDevice(), block->m_pDevice);
    EXPECT_EQ(ai.GetInputManager(), block->m_pInputManager);
    EXPECT_EQ(ai.GetLinkRecord(), block->m_pLinkRecord);
    EXPECT_EQ(ai.GetFootBall(), block->m_pFootBall);
    EXPECT_EQ(ai.GetTeamManager(), block->m_pTeamManager);
    EXPECT_EQ(ai.GetAnimationManager(), block->m_pAnimationManager);
    EXPECT_EQ(ai.GetPlayerShove(), block->m_pPlayerShove);
    EXPECT_EQ(ai.GetKXCamera(), block->m_pKXCamera);
    EXPECT_EQ(&ai, block->m_pAIManager);
    // Two null pointers would pass the equality checks above, so each link is also required to be
    // set.
    EXPECT_NE(nullptr, block->m_pDevice);
    EXPECT_NE(nullptr, block->m_pInputManager);
    EXPECT_NE(nullptr, block->m_pLinkRecord);
    EXPECT_NE(nullptr, block->m_pFootBall);
    EXPECT_NE(nullptr, block->m_pTeamManager);
    EXPECT_NE(nullptr, block->m_pAnimationManager);
    EXPECT_NE(nullptr, block->m_pPlayerShove);
    EXPECT_NE(nullptr, block->m_pKXCamera);
}

}  // namespace

TEST_F(AIManagerTest, CreationRunsTenStepsThenKeepsAnsweringDone)
{
    ai = std::make_unique<CAIManager>();
    // Nine calls must report remaining work and leave the manager uninitialized; the tenth, below,
    // returns 0.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(kStepsRemain, ai->InitializeAIManagerByStep(nullptr)) << "step " << i;
        EXPECT_FALSE(ai->IsInitialized());
    }
    EXPECT_EQ(0, ai->InitializeAIManagerByStep(nullptr));
    EXPECT_TRUE(ai->IsInitialized());
    // Calls after completion must keep answering 0, so a caller may go on polling without starting
    // the creation again.
    EXPECT_EQ(0, ai->InitializeAIManagerByStep(nullptr));
    EXPECT_EQ(0, ai->InitializeAIManagerByStep(nullptr));
}

TEST_F(AIManagerTest, ObjectsAppearInTheirSteps)
{
    ai = std::make_unique<CAIManager>();
    // The first step makes the device and the second the presenter. Checking that the next object
    // is still null pins each one to its own step.
    ai->InitializeAIManagerByStep(nullptr);
    EXPECT_NE(nullptr, ai->GetDevice());
    EXPECT_EQ(nullptr, ai->GetAnimationManager());
    ai->InitializeAIManagerByStep(nullptr);
    EXPECT_NE(nullptr, ai->GetAnimationManager());
    EXPECT_EQ(nullptr, ai->GetInputManager());
    // Calls three to seven. The team manager exists after them, while the camera arrives only with
    // the eighth call.
    for (int i = 2; i < 7; ++i)
        ai->InitializeAIManagerByStep(nullptr);
    EXPECT_NE(nullptr, ai->GetTeamManager());
    EXPECT_EQ(nullptr, ai->GetKXCamera());
    ai->InitializeAIManagerByStep(nullptr);
    EXPECT_EQ(&host.camera, ai->GetKXCamera());
    // Not wired yet.
    EXPECT_EQ(nullptr, ai->GetFootBall()->m_pTeamManager);
    EXPECT_EQ(0, ai->GetLinkRecord()->m_nWord);
}

TEST_F(AIManagerTest, EveryObjectCarriesAllNineLinks)
{
    Build();
    ExpectLinks(*ai, ai->GetDevice(), "device");
    ExpectLinks(*ai, ai->GetInputManager(), "input manager");
    ExpectLinks(*ai, ai->GetLinkRecord(), "link record");
    ExpectLinks(*ai, ai->GetFootBall(), "ball");
    ExpectLinks(*ai, ai->GetAnimationManager(), "presenter");
    ExpectLinks(*ai, ai->GetPlayerShove(), "body contact");
    ExpectLinks(*ai, ai->GetKXCamera(), "camera");
    ExpectLinks(*ai, ai->GetTeamManager(), "team manager");
    // The manager's getter and the object's link to itself must agree; a copy or a second instance
    // would show up here.
    EXPECT_EQ(ai->GetTeamManager(), ai->GetTeamManager()->m_pTeamManager);
    // Each object's own link points at itself.
    EXPECT_EQ(ai->GetDevice(), ai->GetDevice()->m_pDevice);
    EXPECT_EQ(ai->GetFootBall(), ai->GetFootBall()->m_pFootBall);
    EXPECT_EQ(ai->GetLinkRecord(), ai->GetLinkRecord()->m_pLinkRecord);
    // Two different objects must reach the same team manager, not merely some team manager.
    EXPECT_EQ(ai->GetFootBall()->m_pTeamManager, ai->GetDevice()->m_pTeamManager);
    // Besides the shared links, the device keeps the registered host.
    EXPECT_EQ(&host, ai->GetDevice()->m_pGame);
}

TEST_F(AIManagerTest, CpuVsCpuRatioSteps)
{
    Build();
    // The ratio only takes effect in this control mode, so it is chosen before the first read.
    ai->GetDevice()->GetMatchInfo()->m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
    EXPECT_EQ(1, ai->GetCvCUpdateRatio());
    // The ratio doubles from 1 to 8 and stays there: the fourth increase still gives 8. Going
    // down, the fourth decrease likewise stays at 1.
    const int expected[] = {2, 4, 8, 8};
    for (int e : expected) {
        ai->IncreaseCvCUpdateRatio();
        EXPECT_EQ(e, ai->GetCvCUpdateRatio());
    }
    for (int e : {4, 2, 1, 1}) {
        ai->DecreaseCvCUpdateRatio();
        EXPECT_EQ(e, ai->GetCvCUpdateRatio());
    }
    struct Case {
        int set;
        int ratio;
    };
    // Only 1, 2, 4 and 8 are accepted; another value leaves the ratio as it was. Each case starts
    // from the result of the one before, so the order matters: 3 gives 8 because 8 was set first,
    // and 0 and 16 give 2 because of the 2 before them.
    const Case cases[] = {{8, 8}, {3, 8}, {2, 2}, {0, 2}, {16, 2}, {4, 4}, {1, 1}, {-1, 1}};
    for (const Case& c : cases) {
        ai->SetCvCUpdateRatio(c.set);
        EXPECT_EQ(c.ratio, ai->GetCvCUpdateRatio()) << "set " << c.set;
    }
    // Outside a computer-against-computer match: 1, and the step resets.
    ai->SetCvCUpdateRatio(8);
    ai->GetDevice()->GetMatchInfo()->m_nControlMode = CONTROL_MODE_SIDE;
    EXPECT_EQ(1, ai->GetCvCUpdateRatio());
    EXPECT_EQ(0, ai->GetCvCStep());
    // Returning to the mode gives 1 and not the 8 set earlier, because the step was lost on the
    // way out.
    ai->GetDevice()->GetMatchInfo()->m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
    EXPECT_EQ(1, ai->GetCvCUpdateRatio());
}

TEST_F(AIManagerTest, PausedUpdateChangesNothingNotEvenTheClock)
{
    Build();
    // Starts the logic clock afresh, so that one update lands on exactly 33 and a second on 66.
    host.InitLogicMTime();
    ai->Update(1);
    EXPECT_EQ(33, host.GetCurLogicMTime());
    // The real clock has no fixed expected value, so it is remembered and compared after the
    // paused updates.
    const int realTime = host.GetCurMTime();
    ai->SetPaused(2, 5);
    EXPECT_EQ(2, ai->m_bPaused);
    EXPECT_EQ(5, ai->m_nPausingPhone);
    // Both argument values are tried, since neither kind of update may move a clock during a
    // pause.
    ai->Update(1);
    ai->Update(0);
    EXPECT_EQ(33, host.GetCurLogicMTime());
    EXPECT_EQ(realTime, host.GetCurMTime());
    ai->SetPaused(0, 0);
    ai->Update(1);
    // 66 is one frame past 33: the two paused updates were dropped, not saved up and run now.
    EXPECT_EQ(66, host.GetCurLogicMTime());
}

TEST_F(AIManagerTest, ReplayPushesAndPopsTheReplayCamera)
{
    Build();
    // Leaves mode 1 at the bottom of the stack, which gives the end of the replay a known mode to
    // return to.
    host.camera.ResetCameraModeStack(1);
    ai->StartReplay(0);
    EXPECT_EQ(1, ai->m_bReplayPlaying);
    EXPECT_EQ(11, host.camera.GetCameraMode());
    ai->EndReplay();
    EXPECT_EQ(0, ai->m_bReplayPlaying);
    EXPECT_EQ(1, host.camera.GetCameraMode());
}

namespace {

// One scripted input, held from the first frame of the replay to its end.
struct SkipCase {
    const char* what;
    signed char skippable;
    int keys;
    bool touch;
    int x, y;
    int endsAfter;  // frames drawn when the replay ends; 0: it does not end within 40
};

// A held key is ignored for 15 draws and ends the replay on the 16th; a tap is ignored for 2 and
// ends it on the 3rd. A tap counts as outside the corner once either coordinate reaches 75, so
// (75, 0) and (0, 75) skip but (74, -74) does not.
const SkipCase kSkipCases[] = {
    {"skip key counts after 15 frames", 1, 0x8000000, false, 0, 0, 16},
    {"key bit 1 skips too", 1, 0x1, false, 0, 0, 16},
    {"other keys do not skip", 1, 0x2, false, 0, 0, 0},
    {"tap outside counts after 2 frames", 1, 0, true, 200, 300, 3},
    {"tap right of the corner", 1, 0, true, 75, 0, 3},
    {"tap below the corner", 1, 0, true, 0, 75, 3},
    {"tap inside the corner never ends it", 1, 0, true, 74, -74, 0},
    {"not skippable ignores keys", 0, 0x8000000, false, 0, 0, 0},
    {"not skippable ignores taps", 0, 0, true, 300, 300, 0},
};

}  // namespace

TEST_F(AIManagerTest, ReplaySkipRules)
{
    Build();
    for (const SkipCase& c : kSkipCases) {
        SCOPED_TRACE(c.what);
        // Only the count is raised, to put the end of the recording far beyond the 40 frames drawn
        // here; otherwise it could end the replay before the input does.
        ai->GetAnimationManager()->m_nReplayCount = 1000;  // a long recording
        host.keys = c.keys;
        host.touch = c.touch;
        host.touchX = c.x;
        host.touchY = c.y;
        ai->StartReplay(c.skippable);
        int endedAt = 0;
        for (int frame = 1; frame <= 40 && !endedAt; ++frame) {
            ai->Render();
            if (!ai->m_bReplayPlaying)
                endedAt = frame;
        }
        EXPECT_EQ(c.endsAfter, endedAt);
        // The cases share one manager, so a replay that survived its 40 frames is closed before
        // the next one starts.
        if (ai->m_bReplayPlaying)
            ai->EndReplay();
    }
    // The end of the recording ends a skippable replay at once.
    host.keys = 0;
    // With no key and no touch, only the end of the recording can stop this replay.
    host.touch = false;
    ai->GetAnimationManager()->m_nReplayCount = 3;
    ai->StartReplay(1);
    int frames = 0;
    // The limit of 10 turns a replay that never ends into a failed count instead of an endless
    // loop.
    while (ai->m_bReplayPlaying && frames < 10) {
        ai->Render();
        ++frames;
    }
    // Steps 0 and 1 are drawn; the cursor then stands on the last sample.
    EXPECT_EQ(2, frames);
}

// A replay started inside a logic frame, shown by drawing it (the program)
// or by stepping the match without drawing (the match runner): each shown
// frame poses the players from the ring, and the end puts back the pose they
// had when the replay started, whatever the rest of that logic frame did.
TEST_F(AIManagerTest, AReplaySteppedWithoutDrawingPosesAndRestoresThePlayersAsADrawnOne)
{
    // Index 0 collects the positions shown by drawing and index 1 those shown by stepping; the two
    // lists are compared at the end.
    std::vector<int> shownBy[2];
    for (const bool drawn : {true, false}) {
        SCOPED_TRACE(drawn ? "drawn" : "stepped");
        // A new manager for each pass, so the second one does not start with the first one's
        // recording.
        Build();
        CAnimationManager* presenter = ai->GetAnimationManager();
        CTeamManager* tm = ai->GetTeamManager();
        presenter->BindPlayerTable();
        for (int i = 0; i < 22; ++i)
            ASSERT_EQ(&tm->GetTeam(i / 11)->m_Players[i % 11], presenter->GetTablePlayer(i)) << i;
        _TeamShareStatus* st = tm->GetShareStatus();
        st->m_eMatchState = MATCH_STATE_NORMAL;
        st->m_ePlacementState = PLACEMENT_STATE_ENTERED;
        // Entry 14 is slot 3 of the second team, as the table holds eleven players of each team in
        // turn.
        CPlayer* p = presenter->GetTablePlayer(14);
        // Five samples with x from 1000 to 1400. The values differ, so a shown frame can be
        // matched to its sample.
        for (int k = 0; k < 5; ++k) {
            p->m_Action.m_vRenderPos = M3DXVector3(1000 + 100 * k, 0, 0);
            p->m_Action.m_nAction = 1;
            presenter->StorageReplayInfo();
        }
        // The pose at the start of the replay matches none of the samples, nor the pose set after
        // StartReplay. Finding 3000, 2 and 777 at the end therefore proves where the restored pose
        // came from.
        p->m_Action.m_vRenderPos = M3DXVector3(3000, 0, 0);
        p->m_Action.m_nAction = 2;
        p->m_Action.m_nActionTime = 777;
        ai->StartReplay(1);
        // The rest of the logic frame that started the replay.
        p->m_Action.m_vRenderPos = M3DXVector3(4000, 0, 0);
        p->m_Action.m_nAction = 0;
        p->m_Action.m_nActionTime = 0;
        std::vector<int>& shown = shownBy[drawn ? 0 : 1];
        for (int frame = 0; frame < 10 && ai->m_bReplayPlaying; ++frame) {
            if (drawn)
                ai->Render();
            else
                EXPECT_FALSE(ai->StepFrame());
            // The frame that ends the replay has already put the old pose back, so its position is
            // not a shown sample and is left out.
            if (ai->m_bReplayPlaying)
                shown.push_back((int)p->m_Action.m_vRenderPos.x);
        }
        // Every sample but the last is shown; the frame showing the one
        // before the last moves onto the last and ends the replay.
        EXPECT_FALSE(ai->m_bReplayPlaying);
        const int samples = presenter->m_nReplayCount;
        // At least three samples are needed for one shown position, and this also keeps the
        // subtraction below from going negative before the cast to size_t.
        ASSERT_GE(samples, 3);
        ASSERT_EQ((size_t)(samples - 2), shown.size());
        for (int k = 0; k < samples - 2; ++k)
            EXPECT_EQ(presenter->m_ReplayRing[k].m_Players[14].m_nX, shown[k]) << k;
        EXPECT_EQ(3000, (int)p->m_Action.m_vRenderPos.x);
        EXPECT_EQ(2, p->m_Action.m_nAction);
        EXPECT_EQ(777, p->m_Action.m_nActionTime);
    }
    // Equal lists mean that stepping without drawing shows the same poses in the same order as
    // drawing.
    EXPECT_EQ(shownBy[0], shownBy[1]);
}

TEST_F(AIManagerTest, ReleaseDropsTheOwnedObjectsButNotTheCamera)
{
    Build();
    EXPECT_EQ(0, ai->ReleaseAIManager());
    EXPECT_EQ(nullptr, ai->GetDevice());
    EXPECT_EQ(nullptr, ai->GetInputManager());
    EXPECT_EQ(nullptr, ai->GetLinkRecord());
    EXPECT_EQ(nullptr, ai->GetFootBall());
    EXPECT_EQ(nullptr, ai->GetTeamManager());
    EXPECT_EQ(nullptr, ai->GetAnimationManager());
    EXPECT_EQ(nullptr, ai->GetPlayerShove());
    // The camera link survives because the host owns that object. TearDown still destroys the
    // manager afterwards, so destruction has to work on one that was already released.
    EXPECT_EQ(&host.camera, ai->GetKXCamera());
}
