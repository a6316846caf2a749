// The emotion state: behaviours by kind, poses that hold, lying injured,
// getting up, and walks that end at their target.
#include <gtest/gtest.h>

#include "../../scene/AnimTestSource.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/VarsManager.h"
#include "tests/src/game/ai/player/PlayerFixture.h"

namespace {

// Every clip of the library is 14 frames long.
constexpr int kClipFrames = 14;

class EmotionTest : public PlayerTest {
protected:
    void SetUp() override
    {
        SetMatchHost(&host);
        VarsManager::createAllVars();
        PlayerTest::SetUp();
        lib.Initialize(&clips);
        p->SetAnimationLibrary(&lib);
        p->m_StateEmotion.Initialize(p.get());
        p->m_Move.m_nDir = 4;
        p->m_Move.m_nAngle = 4 << 12;
    }
    void TearDown() override { SetMatchHost(nullptr); }

    void Emotion(int kind, int mode, int speed, int limit)
    {
        _State_Param_Emotion rec;
        rec.m_nKind = kind;
        rec.m_nMode = mode;
        rec.m_nSpeed = speed;
        rec.m_nFrameLimit = limit;
        p->SetState(PLAYER_STATE_EMOTION, &rec);
    }
    // Frames until the state completes (limit when it does not).
    int RunUntilComplete(int limit)
    {
        int frames = 0;
        while (!p->m_StateEmotion.IsComplete() && frames < limit) {
            p->UpdateState();
            p->UpdatePosition();
            ++frames;
        }
        return frames;
    }

    CHeadlessMatchHost host{33};
    RecordingClipSource clips;
    CPlayerAnimationLibrary lib;
};

TEST_F(EmotionTest, TheKindsOfTheCelebrationScenesPickTheirBehaviours)
{
    const struct {
        int kind, behavior;
    } cases[] = {{23, 254}, {40, 271}, {66, 297}, {67, 306}, {90, 329}, {106, 345}};
    for (const auto& c : cases) {
        p->m_Move.m_nBehavior = 0;
        Emotion(c.kind, 2, 0, 0);
        EXPECT_EQ(c.behavior, p->GetBehavior()) << c.kind;
        EXPECT_EQ(kClipFrames - 1, p->m_StateEmotion.m_nAnimFrames) << c.kind;
    }
}

TEST_F(EmotionTest, KindNineHoldsItsPoseUntilCancelled)
{
    Emotion(9, 2, 0, 20);
    EXPECT_EQ(195, p->GetBehavior());
    EXPECT_EQ(kClipFrames, RunUntilComplete(kClipFrames));  // not within the clip
    EXPECT_EQ(2000, RunUntilComplete(2000));                // nor ever after it
    EXPECT_FALSE(p->m_StateEmotion.IsComplete());
    EXPECT_EQ(195, p->GetBehavior());

    // The same pose under kind 10 ends with its clip.
    Emotion(10, 2, 0, 0);
    const int frames = RunUntilComplete(2000);
    EXPECT_TRUE(p->m_StateEmotion.IsComplete());
    EXPECT_NEAR((kClipFrames - 1) * 50 / 33, frames, 2);
}

TEST_F(EmotionTest, AnInPlaceEmotionGivesUpItsSpeedOverTheClip)
{
    Emotion(1, 2, 300, 0);
    EXPECT_EQ(199, p->GetBehavior());
    EXPECT_EQ(300, p->m_Move.m_nSpeed);
    EXPECT_EQ(M3DXVector3(300, 0, 0), p->m_Move.m_vVelocity);
    EXPECT_EQ(M3DXVector3(300 / (kClipFrames - 1), 0, 0), p->m_StateEmotion.m_vStep);
    int last = p->m_Move.m_vVelocity.x;
    for (int i = 0; i < 5; ++i) {
        p->UpdateState();
        EXPECT_LT(p->m_Move.m_vVelocity.x, last);
        last = p->m_Move.m_vVelocity.x;
    }
    RunUntilComplete(200);
    EXPECT_TRUE(p->m_StateEmotion.IsComplete());
    EXPECT_EQ(0, p->m_Move.m_nSpeed);
    EXPECT_EQ(M3DXVector3(0, 0, 0), p->m_Move.m_vVelocity);
}

TEST_F(EmotionTest, AnInjuredPlayerLiesOnUntilTheStoppage)
{
    p->m_Move.m_nBehavior = 213;  // already lying
    Emotion(11, 2, 0, 0);
    EXPECT_EQ(213, p->GetBehavior());
    for (int ms : {1, 2, 4, 6, 7, 12}) {
        share.m_eMatchState = ms;
        RunUntilComplete(100);
        EXPECT_FALSE(p->m_StateEmotion.IsComplete()) << ms;
    }
    share.m_eMatchState = 8;
    EXPECT_LE(RunUntilComplete(100), 1);
    EXPECT_TRUE(p->m_StateEmotion.IsComplete());
}

TEST_F(EmotionTest, AFallenPlayerGetsUpFifteenFramesAfterTheClip)
{
    p->m_Move.m_nBehavior = 0;
    Emotion(6, 2, 0, 0);
    EXPECT_EQ(0, p->GetBehavior());
    int frames = 0;
    while (p->GetBehavior() != 138 && frames < 200) {
        p->UpdateState();
        ++frames;
        ASSERT_FALSE(p->m_StateEmotion.IsComplete()) << frames;
    }
    // The clip (13 frames of 50 ms) and 15 more: 28 x 50 ms.
    EXPECT_NEAR(28 * 50 / 33, frames, 2);
    EXPECT_EQ(1, p->m_StateEmotion.m_bGotUp);
    EXPECT_EQ(kClipFrames - 5, p->m_StateEmotion.m_nAnimFrames);
    RunUntilComplete(200);
    EXPECT_TRUE(p->m_StateEmotion.IsComplete());
}

TEST_F(EmotionTest, AWalkEndsAtItsTarget)
{
    // A walk to where he stands ends at once.
    p->SetPosition(M3DXVector3(5000, 0, 5000));
    p->m_Move.m_vDest = M3DXVector3(5000, 0, 5000);
    Emotion(0, 0, 150, 0);
    EXPECT_TRUE(p->m_StateEmotion.IsComplete());

    // A walk to a point ends once he reaches or passes it.
    p->m_Move.m_vDest = M3DXVector3(5000 + 3000, 0, 5000 - 4000);
    p->m_Move.m_nSpeed = 0;
    Emotion(0, 0, 150, 0);
    EXPECT_FALSE(p->m_StateEmotion.IsComplete());
    EXPECT_EQ(150, p->m_Move.m_nSpeed);
    const int frames = RunUntilComplete(500);
    EXPECT_TRUE(p->m_StateEmotion.IsComplete());
    // 5,000 at 150 per 50 ms is about 50 logic frames of 33 ms.
    EXPECT_NEAR(5000 * 50 / (150 * 33), frames, 3);
    const M3DXVector3& at = p->m_Move.m_vPos;
    EXPECT_LE(CVectorHelper::Distance(at.x - 8000, at.z - 1000), 250);  // at most about one step past
}

TEST_F(EmotionTest, AFastPlayerSlowsDownBeforeTheWalk)
{
    p->SetPosition(M3DXVector3(0, 0, 0));
    p->m_Move.m_vDest = M3DXVector3(40000, 0, 0);
    p->m_Move.m_nSpeed = 300;
    p->m_Move.m_vVelocity = M3DXVector3(300, 0, 0);
    Emotion(14, 0, 120, 0);
    EXPECT_EQ(17, p->GetBehavior());
    EXPECT_EQ(300, p->m_Move.m_nSpeed);  // he keeps running into the slow-down
    EXPECT_EQ((300 - 120) / (kClipFrames - 1), p->m_StateEmotion.m_vStep.x);
    int frames = 0;
    while (p->GetBehavior() == 17 && frames < 100) {
        p->UpdateState();
        ++frames;
    }
    EXPECT_EQ(1, p->GetBehavior());
    EXPECT_EQ(120, p->m_Move.m_nSpeed);
    EXPECT_EQ(M3DXVector3(120, 0, 0), p->m_Move.m_vVelocity);
    EXPECT_FALSE(p->m_StateEmotion.IsComplete());
}

}  // namespace
