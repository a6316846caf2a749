// The standing tackle's step and turn: before its contact frame the tackler
// moves by the run-up he was given and turns by his turn steps, so that his
// foot arrives where the ball is; from the contact frame on he stands. A
// record whose contact frame is 0 leaves him no time for either: he stabs at
// the ball from where he stands, facing as he stood.
#include <gtest/gtest.h>

#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/game/ai/team/VectorHelper.h"
#include "tests/src/game/ai/player/ContactFixture.h"

namespace {

class StandingTackleTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        host.SetFrameTime(33);
        device->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;
        t0->m_bSide = 1;
        t1->m_bSide = 0;
        me = P(0, 5);
        dribbler = P(1, 7);
        for (CPlayer* p : {me, dribbler}) {
            p->SetAvailable(1);
            p->m_Move.m_nSpeedWalk = 100;
            p->m_Move.m_nSpeedRun = 250;
            p->m_Move.m_nSpeedFast = 320;
            p->m_pAbility = ability;
            p->SetAnimationLibrary(&lib);
        }
        for (int a = 0; a < 252; ++a)
            lib.GetAnimationSetInfo(a)->m_nFrames = kClipFrames;
        Stand(me, 0, 0, kFacing);
    }

    enum { kClipFrames = 20, kFacing = 4, kBallDir = 5, kBallDist = 3000, kRunUp = 2000 };
    uint8_t ability[32] = {};
    CPlayerAnimationLibrary lib;
    CPlayer* me = nullptr;
    CPlayer* dribbler = nullptr;
};

TEST_F(StandingTackleTest, TheTacklerStepsAndTurnsOntoTheBallBeforeHisContactFrameAndNotWithContactFrame0)
{
    // The ball lies 3,000 away one sixteenth off his facing, the dribbler
    // standing behind it out of body reach; the tackle was chosen with a
    // turn of one sixteenth and a run-up that brings his foot (1,000 ahead)
    // onto the ball.
    const struct {
        int8_t key, last, second;
        bool won, moved;
    } cases[] = {
        {5, 6, 5, true, true},    // steps and turns over five frames, the foot meets the ball
        {3, 8, 3, true, true},
        {0, 6, 0, false, false},  // stands where he is and misses
    };
    for (const auto& c : cases) {
        ClearKeyFrameInfo();
        LoadKeyFrames({{146, c.key, c.last, 10, 0, 10, 0, 20, 0, 0, c.second}});
        Stand(me, 0, 0, kFacing);
        const M3DXVector3 ballAt = CVectorHelper::Vec3FromDirAndLen(kBallDist, kBallDir);
        Stand(dribbler, ballAt.x, ballAt.z, (kBallDir + 8) & 15);
        dribbler->SetPosition(ballAt + CVectorHelper::Vec3FromDirAndLen(600, kBallDir));
        BallAt(ballAt);
        share->m_pBallOwner = dribbler;
        dribbler->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
        UpdateBallRelation(me);

        _State_Param_Tackle rec;
        rec.m_nBehavior = 146;
        rec.m_nDir = kFacing;
        rec.m_nTurn = 1;
        rec.m_vRunUp = CVectorHelper::Vec3FromDirAndLen(kRunUp, kBallDir);
        rec.m_nContactLow = 0;
        rec.m_nContactHigh = 2000;
        me->SetState(PLAYER_STATE_TACKLE, &rec);
        for (int i = 0; i < 40 && !me->m_StateTackle.IsComplete() && !me->m_StateTackle.m_bWon; ++i) {
            UpdateBallRelation(me);
            me->UpdateState();
            me->UpdatePosition();
        }
        const int moved = CVectorHelper::Distance(me->m_Move.m_vPos.x, me->m_Move.m_vPos.z);
        SCOPED_TRACE(testing::Message() << "contact frame " << (int)c.key << ", moved " << moved);
        EXPECT_EQ(c.won ? 1 : 0, me->m_StateTackle.m_bWon);
        EXPECT_EQ(0, me->m_StateTackle.m_bBodyHit);
        if (c.moved) {
            EXPECT_GT(moved, kRunUp / 2);
            EXPECT_EQ(kBallDir, me->m_Move.m_nDir);
        } else {
            EXPECT_EQ(0, moved);
            EXPECT_EQ(kFacing, me->m_Move.m_nDir);
        }
    }
}

}  // namespace
