// Slide traces: which slides leave a mark, the keepers' fading and freeing,
// the bounded arrays (a seventeenth slider, no free keeper), the mark's
// length steps and what one mark draws.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/m3d/M3DDevice2.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/AnimationManager.h"
#include "src/system/VarsManager.h"
#include "tests/engine/m3d/M3DTestUtil.h"
#include "tests/src/game/scene/PresenterTestUtil.h"

namespace {

// Each test starts at frame 100 with every player idle. It poses sliders with Slide, moves the
// clock with SetNow, calls UpdateAllSlideTrace once per simulated frame and then reads the keeper
// array and counters straight from the animation manager.
class SlideTraces : public ::testing::Test {
protected:
    void SetUp() override
    {
        presentertest::MakeMatch(ball, device, tm, am);
        device->m_nClockStep = 10;
        for (int i = 0; i < CAnimationManager::kPlayers; ++i) {
            CPlayer* p = &tm->m_Team[i / 11].m_Players[i % 11];
            p->m_Action.m_nAction = 0;
            p->m_Action.m_nActionTime = 0;
            // Position and angle grow with the index, so a mark shows whose pose it copied: player
            // 3 stands at x 300 and faces 3000.
            p->m_Action.m_vRenderPos = M3DXVector3(100 * i, 0, 50 * i);
            p->m_Action.m_nRenderAngle = (uint16_t)(1000 * i);
            am->m_pPlayerTable[i] = p;
        }
        SetNow(100);
    }
    void TearDown() override { VarsManager::resetAllVars(); }
    // Match time is the frame times the clock step, so frame 100 at step 10 is stored as 1000 and
    // SlideTraceNow gives back 100.
    void SetNow(int frame) { tm->m_ShareStatus.m_uMatchTime = (uint32_t)(frame * device->m_nClockStep); }
    // Player i plays clip `action` at animation time t (1,024 a frame).
    void Slide(int i, int action, int t)
    {
        CPlayer* p = am->m_pPlayerTable[i];
        p->m_Action.m_nAction = action;
        // The stored time is half of t, so an odd t loses its last unit: 11265 would count as
        // 11264.
        p->m_Action.m_nActionTime = t / 2;
    }
    int FreeKeepers() const
    {
        int n = 0;
        for (const auto& k : am->m_SlideKeepers)
            n += k.m_nPlayerId == CAnimationManager::kSlideNoKeeper;
        return n;
    }

    CFootBall ball;
    std::unique_ptr<CDevice> device;
    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CAnimationManager> am;
};

TEST_F(SlideTraces, OnlyTheSlideClipsWithinTheirWindowLeaveAMark)
{
    struct Case {
        int action, t;
        // Both ends of the window, 2048 and 11264, still leave a mark. The first miss above it is
        // 11266 because 11265 would halve to the same stored time as 11264.
        bool mark;
    } cases[] = {{87, 2048, true},  {88, 11264, true}, {87, 2047, false}, {88, 11266, false},
                 {86, 4096, false}, {89, 4096, false}, {87, 6000, true}};
    for (const Case& c : cases) {
        // Without the reset, the mark of the case before would still hold keeper 0, where the
        // checks below look.
        am->ResetSlideTraces();
        Slide(3, c.action, c.t);
        am->UpdateAllSlideTrace();
        EXPECT_EQ(c.mark ? 1 : 0, am->m_nSlideTraceCount) << c.action << " " << c.t;
        if (c.mark) {
            const auto& k = am->m_SlideKeepers[0];
            EXPECT_EQ(3, k.m_nPlayerId);
            EXPECT_EQ(100, k.m_nSavedFrame);
            // The player stands at y 0, so the 16 is a lift added to the mark.
            EXPECT_EQ(16, k.m_vPos.y);
            EXPECT_EQ(300, k.m_vPos.x);
            EXPECT_EQ(3000, k.m_nDirection);
            EXPECT_EQ(c.action, k.m_nAction);
        }
        Slide(3, 0, 0);
    }
}

TEST_F(SlideTraces, SecondTeamIdsAndTheFrameNumberFromTheClock)
{
    // Index 14 is 11 + 3, and the keeper's id is 65536 times the team plus the slot.
    Slide(14, 88, 4096);  // team 1, field slot 3
    am->UpdateAllSlideTrace();
    EXPECT_EQ(65536 + 3, am->m_SlideKeepers[0].m_nPlayerId);
    EXPECT_EQ(100, am->SlideTraceNow());
    device->m_nClockStep = 0;  // a device without a clock rate counts frame 0
    EXPECT_EQ(0, am->SlideTraceNow());
}

TEST_F(SlideTraces, AKeptMarkFadesAtAge200AndIsFreedAfter350Frames)
{
    // A slide seen over five frames, then over.
    for (int f = 0; f < 5; ++f) {
        SetNow(100 + f);
        // Animation time advances 1,024 with each frame, as in one continuous slide.
        Slide(5, 87, 3072 + 1024 * f);
        am->UpdateAllSlideTrace();
    }
    EXPECT_EQ(1, am->m_SlideKeepers[0].m_nPlayerId == 5);
    EXPECT_EQ(0, am->m_SlideKeepers[1].m_nPlayerId == 5) << "the same slide keeps its keeper";
    EXPECT_EQ(104, am->m_SlideKeepers[0].m_nSavedFrame);
    Slide(5, 0, 0);
    SetNow(105);
    am->UpdateAllSlideTrace();
    const auto& k = am->m_SlideKeepers[0];
    EXPECT_EQ(1, k.m_bShown);
    EXPECT_EQ(1, k.m_nAge);
    struct Step {
        // Age is the current frame minus saved frame 104, capped at 200: frame 304 reaches the
        // cap, frame 454 is 350 frames on and still held, and frame 455 frees the keeper.
        int now, age, id;
    } steps[] = {{106, 2, 5}, {250, 146, 5}, {303, 199, 5}, {304, 200, 5}, {305, 200, 5},
                 {454, 200, 5}, {455, -1, -1}};
    for (const Step& s : steps) {
        SetNow(s.now);
        am->UpdateAllSlideTrace();
        EXPECT_EQ(s.id, k.m_nPlayerId) << s.now;
        if (s.id >= 0) {
            EXPECT_EQ(s.age, k.m_nAge) << s.now;
        }
    }
    EXPECT_EQ(0, k.m_bShown);
    EXPECT_EQ(0, k.m_nAge);
    // A clock behind the saved frame makes a mark invisible at once.
    Slide(5, 87, 4096);
    am->UpdateAllSlideTrace();
    Slide(5, 0, 0);
    am->UpdateAllSlideTrace();
    // The mark was saved at frame 455, so the difference is -55, which must give the fully faded
    // age 200.
    SetNow(400);
    am->UpdateAllSlideTrace();
    EXPECT_EQ(200, am->m_SlideKeepers[0].m_nAge);
}

TEST_F(SlideTraces, SeventeenAndMoreSlidersAreRefusedCleanly)
{
    for (int i = 0; i < CAnimationManager::kPlayers; ++i)
        Slide(i, 87 + (i & 1), 4096);
    am->UpdateAllSlideTrace();
    EXPECT_EQ(16, am->m_nSlideTraceCount);
    // 22 sliders against 16 places leave 6 refused.
    EXPECT_EQ(6, am->m_nSlidesDropped);
    EXPECT_EQ(0, FreeKeepers());
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(k < 11 ? k : 65536 + k - 11, am->m_SlideKeepers[k].m_nPlayerId);
    // Next frame the first sixteen stop and the last six slide on: every
    // keeper still holds a fading mark, so the new slides find none free.
    SetNow(101);
    for (int i = 0; i < 16; ++i)
        Slide(i, 0, 0);
    for (int i = 16; i < 22; ++i)
        Slide(i, 87, 5120);
    am->UpdateAllSlideTrace();
    EXPECT_EQ(6, am->m_nSlideTraceCount);
    // The drop counter runs on across updates, 6 + 6, while the trace count starts afresh: the six
    // new slides fit that list but get no keeper.
    EXPECT_EQ(12, am->m_nSlidesDropped);
    for (const auto& k : am->m_SlideKeepers)
        EXPECT_EQ(1, k.m_bShown);
    // Drawing all of it stays within the arrays.
    m3dtest::RecordingGL gl;
    CM3DDevice2 device3D(nullptr);
    am->m_pDevice3D = &device3D;
    am->RenderAllSlideTrace();
    EXPECT_GT(gl.Count("Translatef"), 0);
    // The manager belongs to the fixture and outlives the local device, so the pointer must not
    // stay behind.
    am->m_pDevice3D = nullptr;
}

TEST_F(SlideTraces, ANewSlideAfterTheOldOneGetsItsOwnKeeper)
{
    Slide(2, 87, 4096);
    am->UpdateAllSlideTrace();
    Slide(2, 0, 0);
    SetNow(110);
    am->UpdateAllSlideTrace();
    // At age 40 the old mark still holds keeper 0, so the new slide has to take keeper 1 and leave
    // saved frame 100 alone.
    SetNow(140);
    Slide(2, 88, 2048);
    am->UpdateAllSlideTrace();
    EXPECT_EQ(2, am->m_SlideKeepers[0].m_nPlayerId);
    EXPECT_EQ(100, am->m_SlideKeepers[0].m_nSavedFrame);
    EXPECT_EQ(2, am->m_SlideKeepers[1].m_nPlayerId);
    EXPECT_EQ(140, am->m_SlideKeepers[1].m_nSavedFrame);
}

TEST(SlideTraceShape, LengthSteps)
{
    struct Case {
        // One step for each full 512 past 2048, at most 10: 7167 gives 5119 / 512, so 9, while
        // 11264 would give 18 and is capped.
        int t, steps;
    } cases[] = {{0, 0}, {2047, 0}, {2048, 0}, {2560, 1}, {7167, 9}, {7679, 10}, {7680, 10}, {11264, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(c.steps, CAnimationManager::SlideTraceLengthStep(c.t)) << c.t;
}

TEST(SlideTraceShape, OneMarkDrawsWithItsAgeAndNothingFromAge200)
{
    m3dtest::RecordingGL gl;
    CM3DDevice2 device3D(nullptr);
    CAnimationManager am;
    am.m_pDevice3D = &device3D;
    CAnimationManager::SSlideTrace t;
    t.m_vPos = M3DXVector3(4096, 16, 0);
    t.m_nAnimTime = 4096;
    t.m_nDirection = 16384;  // a quarter turn: the mark lies 80 units along +x
    t.m_nAction = 87;
    am.RenderOneSlideTrace(t, 0);
    EXPECT_TRUE(gl.Has("Color4f(1,1,1,1)")) << gl.Joined();
    // x is (4096 + 80) / 4096 and y is 16 / 4096.
    EXPECT_TRUE(gl.Has("Translatef(1.01953,0.00390625,0)")) << gl.Joined();
    EXPECT_TRUE(gl.Has("Rotatef(270,0,1,0)")) << gl.Joined();
    // Emptied so that the next checks see only the calls of the next draw.
    gl.calls.clear();
    am.RenderOneSlideTrace(t, 100);
    EXPECT_TRUE(gl.Has("Color4f(1,1,1,0.5)"));
    gl.calls.clear();
    // 200 is also the age cap of a kept mark, so a keeper held from then until it is freed draws
    // nothing.
    am.RenderOneSlideTrace(t, 200);
    EXPECT_TRUE(gl.calls.empty());
}

}  // namespace
