// The goalkeeper's save choice: no save for a far ball, the hand point of
// each save behaviour, the clip time a pose is taken at, the choice of a
// side for a ball passing beside him, a keeper whose pose is the same
// after every query as before it, and the built-in hand table (no mesh)
// agreeing with the save clips.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/src/game/ai/player/GKPoserFixture.h"

namespace {

class SaveChoiceTest : public KeeperTest {
protected:
    void SetUp() override
    {
        KeeperTest::SetUp();
        // behaviour, key, last, reach min, -, reach max, height min, height max (hundreds), first, end, -
        LoadKeyFrames({
            {154, 4, 6, 0, 0, 10, 0, 10, 0, 12, 0},
            {165, 4, 6, 0, 0, 30, 0, 25, 0, 12, 0},
            {159, 4, 6, 0, 0, 10, 0, 15, 0, 12, 0},
            {160, 4, 6, 0, 0, 10, 0, 15, 0, 12, 0},
            {153, 16, 18, 0, 0, 10, 0, 15, 0, 30, 0},
            {155, 6, 8, 0, 0, 10, 0, 15, 0, 12, 0},
            {156, 6, 8, 0, 0, 10, 0, 15, 0, 12, 0},
            {184, 6, 8, 0, 0, 10, 0, 15, 0, 12, 0},
            {185, 6, 8, 0, 0, 10, 0, 15, 0, 12, 0},
        });
        KeeperAt(-130000, 0);
    }
    // The hand point the keeper's model gives for a dive to one side (model
    // units of the clip as stored: a mirrored clip is stored for the other side).
    void DiveHands(int behavior, int side)
    {
        const int x = keeper->IsModelFlipByBehavior(behavior) ? -side * 300 : side * 300;
        poser.poses[behavior] = {M3DXVector3(x, 30, -20), M3DXVector3(x, 30, -20), M3DXVector3()};
    }
};

TEST_F(SaveChoiceTest, AKeeperFartherThan38400FromTheBallFindsNoSave)
{
    // The same shot at his chest, started 38,000 and 38,500 away; looking
    // 15 frames ahead the ball meets his hands at 165's contact frame.
    const struct {
        int distance;
        int found;
    } cases[] = {{38000, 1}, {38500, 0}};
    for (const auto& c : cases) {
        const M3DXVector3 from(-130000 + c.distance, 1760, 160);
        StraightShot(from, M3DXVector3(from.x - 2000 * 24, 1760, 160), 25);
        _PlayerGetBallParam param;
        EXPECT_EQ(c.found, keeper->GetGKSaveBallAction(0, &param, 15, GK_CATCH_CATCH)) << c.distance;
        if (c.found) {
            EXPECT_EQ(165, param.m_KeyFrame.m_nBehavior);
        }
    }
}

TEST_F(SaveChoiceTest, OnlyGoalkeeperBehavioursHaveAHandPoint)
{
    const struct {
        int behavior;
        int answer;
    } cases[] = {{149, 0}, {190, 0}, {0, 0}, {-1, 0}, {345, 0}, {150, 1}, {189, 1}};
    for (const auto& c : cases) {
        poser.calls.clear();
        M3DXVector3 out(7, 7, 7);
        EXPECT_EQ(c.answer, keeper->GetGKHandPosByBehavior(&out, c.behavior, 5, 1)) << c.behavior;
        if (!c.answer) {
            EXPECT_EQ(0, out.x) << c.behavior;
            EXPECT_EQ(0, out.y) << c.behavior;
            EXPECT_EQ(0, out.z) << c.behavior;
            EXPECT_TRUE(poser.calls.empty()) << c.behavior;
        }
    }
}

TEST_F(SaveChoiceTest, TheHandPointFollowsTheBehaviour)
{
    // Left finger (-10, 100, -20), right finger (30, 120, -40) in model units.
    const struct {
        int behavior, frame;
        M3DXVector3 model;
    } cases[] = {
        {165, 5, M3DXVector3(10, 110, -30)},  // between the hands
        {185, 5, M3DXVector3(45, 120, -55)},  // right hand, reaching further
        {181, 5, M3DXVector3(30, 120, -40)},  {183, 5, M3DXVector3(30, 120, -40)},
        {172, 5, M3DXVector3(30, 120, -40)},  {170, 9, M3DXVector3(10, 110, -30)},
        {170, 10, M3DXVector3(30, 135, -40)}, {176, 5, M3DXVector3(-2, 110, 20)},
        {175, 20, M3DXVector3(30, 136, -40)}, {175, 21, M3DXVector3(10, 110, -30)},
    };
    for (const auto& c : cases) {
        if (keeper->IsModelFlipByBehavior(c.behavior))
            continue;  // the table above is for clips played as stored
        M3DXVector3 out;
        ASSERT_EQ(1, keeper->GetGKHandPosByBehavior(&out, c.behavior, c.frame, 1)) << c.behavior;
        EXPECT_EQ(c.model.x * 16, out.x) << c.behavior << " frame " << c.frame;
        EXPECT_EQ(c.model.y * 16, out.y) << c.behavior << " frame " << c.frame;
        EXPECT_EQ(c.model.z * 16, out.z) << c.behavior << " frame " << c.frame;
    }
    // A mirrored clip: the hands swap sides.
    for (int b : {180, 182, 171}) {
        if (!keeper->IsModelFlipByBehavior(b))
            continue;
        M3DXVector3 out;
        keeper->GetGKHandPosByBehavior(&out, b, 5, 1);
        EXPECT_EQ(-30 * 16, out.x) << b;
        EXPECT_EQ(120 * 16, out.y) << b;
    }
}

TEST_F(SaveChoiceTest, TheLateKickCarriesTheBallFromTheHandsToTheFoot)
{
    // 153's contact frame 16 is animation frame 24; the toe is at (5, 3, -50).
    const struct {
        int frame;
        M3DXVector3 model;
    } cases[] = {
        {16, M3DXVector3(10, 110, -30)},  // still the hand point
        {17, M3DXVector3(10, 113, -30)},  // rising: + 3 x 17 - 48
        {23, M3DXVector3(5, 3, -50)},     // at the foot from K - 1 on
        {40, M3DXVector3(5, 3, -50)},
    };
    if (keeper->IsModelFlipByBehavior(153))
        GTEST_SKIP();
    for (const auto& c : cases) {
        M3DXVector3 out;
        keeper->GetGKHandPosByBehavior(&out, 153, c.frame, 1);
        EXPECT_EQ(c.model.y * 16, out.y) << c.frame;
        if (c.frame != 17) {
            EXPECT_EQ(c.model.x * 16, out.x) << c.frame;
            EXPECT_EQ(c.model.z * 16, out.z) << c.frame;
        }
    }
}

TEST_F(SaveChoiceTest, WithoutAPosedModelTheDivesStillReachToTheirSide)
{
    keeper->m_pGKBonePoser = nullptr;  // no presenter: the built-in hand table
    const struct {
        int behavior, side;
    } cases[] = {{155, -1}, {156, +1}, {159, -1}, {160, +1}, {184, -1}, {185, +1}};
    for (const auto& c : cases) {
        M3DXVector3 early, atContact;
        ASSERT_EQ(1, keeper->GetGKHandPosByBehavior(&early, c.behavior, 0, 0));
        ASSERT_EQ(1, keeper->GetGKHandPosByBehavior(&atContact, c.behavior, 6, 0));
        // Reaching out to the side over the dive, a metre or more at contact.
        EXPECT_GT(c.side * atContact.x, 2560) << c.behavior;
        EXPECT_GT(c.side * atContact.x, c.side * early.x) << c.behavior;
        EXPECT_GE(atContact.y, 0) << c.behavior;
    }
}

TEST_F(SaveChoiceTest, ThePoseIsTakenAtTheBehavioursClipTime)
{
    const struct {
        int behavior, frame;
        int8_t raw;
        int time;  // interpolator time: twice the action time
    } cases[] = {
        {165, 4, 1, 2 * 4 * 512},         {155, 4, 1, 2 * (4 * 512 + 512)}, {151, 4, 1, 2 * (4 * 512 + 1024)},
        {165, 4, 0, 2 * 6 * 512},          // ball frames: x 3 / 2
        {187, 0, 1, 2 * 1024},
    };
    for (const auto& c : cases) {
        poser.calls.clear();
        M3DXVector3 out;
        keeper->GetGKHandPosByBehavior(&out, c.behavior, c.frame, c.raw);
        ASSERT_FALSE(poser.calls.empty());
        EXPECT_EQ(c.behavior, poser.calls.back().behavior);
        EXPECT_EQ(c.time, poser.calls.back().time) << c.behavior << " frame " << c.frame;
    }
}

TEST_F(SaveChoiceTest, AQueryLeavesTheKeepersPoseAsItWas)
{
    keeper->SetBehavior(2, 0);
    keeper->m_Move.m_nPrevBehavior = 1;
    keeper->m_Action.m_nActionTime = 777;
    keeper->m_Action.m_nActionLength = 5000;
    keeper->m_Action.m_bActionMirror = 1;
    keeper->m_Action.m_nBlendFrames = 3;
    const _PlayerAction before = keeper->m_Action;
    const M3DXVector3 pos = keeper->m_Move.m_vPos;

    StraightShot(M3DXVector3(-110000, 1760, 160), M3DXVector3(-158000, 1760, 160), 25);
    for (int b : {160, 2, 184, 153}) {
        poser.calls.clear();
        M3DXVector3 out;
        keeper->GetGKHandPosByBehavior(&out, b, 20, 0);
        if (b != 2) {
            ASSERT_FALSE(poser.calls.empty());
            EXPECT_EQ(b, poser.calls.front().behavior);  // posed in the asked behaviour
        }
        _PlayerGetBallParam param;
        keeper->GetGKSaveBallAction(0, &param, 2, GK_CATCH_CATCH);
        EXPECT_EQ(2, keeper->GetBehavior()) << b;
        EXPECT_EQ(1, keeper->m_Move.m_nPrevBehavior) << b;
        EXPECT_EQ(before.m_nAction, keeper->m_Action.m_nAction) << b;
        EXPECT_EQ(before.m_nActionTime, keeper->m_Action.m_nActionTime) << b;
        EXPECT_EQ(before.m_nActionLength, keeper->m_Action.m_nActionLength) << b;
        EXPECT_EQ(before.m_bActionMirror, keeper->m_Action.m_bActionMirror) << b;
        EXPECT_EQ(before.m_nBlendFrames, keeper->m_Action.m_nBlendFrames) << b;
        EXPECT_EQ(pos.x, keeper->m_Move.m_vPos.x) << b;
        EXPECT_EQ(pos.z, keeper->m_Move.m_vPos.z) << b;
    }
}

TEST_F(SaveChoiceTest, ABallPassingBesideHimIsMetByADiveToThatSide)
{
    const struct {
        int side;  // -1 left of his facing (-z), +1 right
        int wanted;
        int found;
        int behavior;  // found, or the last one loaded
    } cases[] = {
        {-1, GK_CATCH_CATCH, 1, 159},
        {+1, GK_CATCH_CATCH, 1, 160},
        {-1, GK_CATCH_DEFLECT, 0, 184},  // the catching dives are not tried
        {+1, GK_CATCH_FUMBLE, 0, 185},
    };
    DiveHands(159, -1);
    DiveHands(160, +1);
    for (const auto& c : cases) {
        // Level with his hands 4,800 to the side, at 1,000 a frame.
        // At the dive's contact frame the ball is level with his hands.
        const int z = c.side * 6000;
        StraightShot(M3DXVector3(-125680, 500, z), M3DXVector3(-140680, 500, z), 16);
        _PlayerKeyFrameInfo key;
        GetPlayerKeyFrameInfo(159, &key);
        M3DXVector3 atContact;
        ball.GetFutureFramePos(keeper->GetAnimRealFrame(key.m_nAction, 4.0f), &atContact);
        const int shift = -129680 - atContact.x;
        StraightShot(M3DXVector3(-125680 + shift, 500, z), M3DXVector3(-140680 + shift, 500, z), 16);
        _PlayerGetBallParam param;
        EXPECT_EQ(c.found, keeper->GetGKSaveBallAction(0, &param, 0, c.wanted)) << c.side << " " << c.wanted;
        EXPECT_EQ(c.behavior, param.m_KeyFrame.m_nBehavior) << c.side << " " << c.wanted;
        if (c.found) {
            EXPECT_LE(std::abs(param.m_vContactOffset.z), 2500);
            EXPECT_LE(std::abs(param.m_vContactOffset.x), 2500);
        }
    }
}

// Without a skinned mesh the hands come from the keeper's built-in table:
// at the contact frame they are where the save clips put them, on the side
// the save is named for, scaled with the keeper's height.
class BuiltInHandsTest : public KeeperTest {
protected:
    void SetUp() override
    {
        KeeperTest::SetUp();
        keeper->m_pGKBonePoser = nullptr;
        savedDb = keeper->m_pDataBase;
        std::fill(db.data, db.data + _PlayerDataBase::kSize, 0);
        keeper->m_pDataBase = &db;
        LoadKeyFrames({
            {155, 8, 12, 0, 0, 14, 0, 40, 0, 13, 0},
            {156, 8, 12, 0, 0, 14, 0, 40, 0, 13, 0},
            {166, 6, 10, 0, 0, 9, 0, 60, 0, 13, 0},
            {182, 8, 12, 0, 0, 11, 0, 20, 0, 13, 0},
            {183, 8, 12, 0, 0, 11, 0, 20, 0, 13, 0},
            {184, 8, 12, 0, 0, 13, 0, 60, 0, 13, 0},
            {185, 8, 12, 0, 0, 13, 0, 60, 0, 13, 0},
        });
        KeeperAt(-130000, 0);  // facing +x: his right is +z
    }
    void TearDown() override
    {
        keeper->m_pDataBase = savedDb;
        KeeperTest::TearDown();
    }
    // The hand point of b at its contact frame, relative to the keeper on
    // the pitch.
    M3DXVector3 WorldHands(int b)
    {
        _PlayerKeyFrameInfo key;
        GetPlayerKeyFrameInfo(b, &key);
        M3DXVector3 hand;
        EXPECT_EQ(1, keeper->GetGKHandPosByBehavior(&hand, b, key.m_nKeyFrame, 0)) << b;
        return RotateGKHandToWorld(hand, keeper->m_Move.m_nAngle);
    }
    _PlayerDataBase db;
    _PlayerDataBase* savedDb = nullptr;
};

TEST_F(BuiltInHandsTest, AtContactTheHandsAreWhereTheSaveClipsPutThem)
{
    // Keeper of the designed 1.86 m: a designed metre is 2,560 units.
    // ahead: +x (in front of him); side: +z his right, -z his left.
    const struct {
        int behavior, height, ahead, up, side;
    } cases[] = {
        {156, 186, 384, 4736, 4864},    // diving high to his right: 1.9 m out, 1.85 m up
        {155, 186, 384, 4736, -4864},   // the same to his left
        {166, 186, 384, 6528, 0},       // straight up, 2.55 m
        {183, 186, 384, 768, 5632},     // low losing dive, one hand 2.2 m out
        {182, 186, 384, 768, -5632},
        {185, 186, 624, 5248, 5744},    // high losing dive: the leading hand, reaching further
        {184, 186, 624, 5248, -5744},
        {156, 167, 345, 4252, 4367},    // a smaller keeper reaches less far
        {156, 205, 423, 5220, 5361},    // a taller one further
    };
    for (const auto& c : cases) {
        db.data[_PlayerDataBase::kHeight] = (uint8_t)c.height;
        const M3DXVector3 w = WorldHands(c.behavior);
        EXPECT_NEAR(c.ahead, w.x, 60) << c.behavior << " height " << c.height;
        EXPECT_NEAR(c.up, w.y, 60) << c.behavior << " height " << c.height;
        EXPECT_NEAR(c.side, w.z, 60) << c.behavior << " height " << c.height;
    }
}

TEST_F(BuiltInHandsTest, TheHandsReachOutOverTheFramesBeforeContact)
{
    db.data[_PlayerDataBase::kHeight] = 186;
    // 156's contact is ball frame 8 (clip frame 12): the reach grows frame
    // by frame and is full from the contact frame on.
    int last = -1;
    for (int frame = 0; frame <= 10; ++frame) {
        M3DXVector3 hand;
        keeper->GetGKHandPosByBehavior(&hand, 156, frame, 0);
        const int side = RotateGKHandToWorld(hand, keeper->m_Move.m_nAngle).z;
        EXPECT_GE(side, last) << frame;
        if (frame >= 8) {
            EXPECT_NEAR(4864, side, 60) << frame;
        } else {
            EXPECT_LT(side, 4864 - 200) << frame;
        }
        last = side;
    }
}

}  // namespace
