// The tackles: the slide's own ball test and its reach off the facing, the
// slide chosen without a record, winning the ball with both tackles, the
// body contact with the dribbler, the stand after a missed standing tackle
// and the crowd on a team's second miss, and key-frame records whose
// frames are zero.
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/m3d/MathRandom.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/VarsManager.h"
#include "tests/src/game/ai/player/ContactFixture.h"

namespace {

class TackleTest : public ContactTest {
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
        for (CPlayer* p : {me, dribbler, P(0, 6)}) {
            p->SetAvailable(1);
            p->m_Move.m_nSpeedWalk = 100;
            p->m_Move.m_nSpeedRun = 250;
            p->m_Move.m_nSpeedFast = 320;
            p->m_pAbility = ability;
            p->SetAnimationLibrary(&lib);
        }
        for (int a = 0; a < 252; ++a)
            lib.GetAnimationSetInfo(a)->m_nFrames = kClipFrames;
        // Slides: contact at 3,000 from frame 2 to 8; standing tackles:
        // contact at 1,000 from frame 2 to 5.
        LoadKeyFrames({{147, 2, 8, 30, 0, 10, 0, 20, 0, 0, 2},
                       {148, 2, 8, 30, 0, 10, 0, 20, 0, 0, 2},
                       {149, 2, 8, 30, 0, 10, 0, 20, 0, 0, 2},
                       {146, 2, 5, 10, 0, 10, 0, 20, 0, 0, 2},
                       {220, 2, 5, 10, 0, 10, 0, 20, 0, 0, 2}});
        BallAt(M3DXVector3(0, 0, 0));
        Stand(me, 0, 0, 4);
    }
    // The dribbler owns the ball at his feet at (x, z), facing dir.
    void Dribbler(int x, int z, int dir = 12)
    {
        Stand(dribbler, x, z, dir);
        BallAt(M3DXVector3(x, 0, z));
        share->m_pBallOwner = dribbler;
        dribbler->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
        UpdateBallRelation(me);
    }
    void Slide(int behavior = 147, int dir = 4)
    {
        _State_Param_Tackle rec;
        rec.m_nBehavior = behavior;
        rec.m_nDir = dir;
        rec.m_nContactLow = 0;
        rec.m_nContactHigh = 2000;
        me->SetState(PLAYER_STATE_SLIDETACKLE, &rec);
    }
    void Tackle(int behavior = 146)
    {
        _State_Param_Tackle rec;
        rec.m_nBehavior = behavior;
        rec.m_nDir = me->m_Move.m_nDir;
        rec.m_nContactLow = 0;
        rec.m_nContactHigh = 2000;
        me->SetState(PLAYER_STATE_TACKLE, &rec);
    }
    // Runs the current state of `who` up to n updates or its end.
    int Run(CPlayer* who, int n = 200)
    {
        CPlayerState* s = who->m_pCurState;
        for (int i = 1; i <= n; ++i) {
            UpdateBallRelation(who);
            who->UpdateState();
            if (!s || s->IsComplete())
                return i;
        }
        return -1;
    }
    int CountEffect(int id) const
    {
        int n = 0;
        for (const auto& c : host.cues)
            if (c.kind == 'e' && c.slots[0] == id)
                ++n;
        return n;
    }

    enum { kClipFrames = 20 };
    uint8_t ability[32] = {};
    CPlayerAnimationLibrary lib;
    CPlayer* me = nullptr;
    CPlayer* dribbler = nullptr;
};

TEST_F(TackleTest, SlideBallTestReachesAbility5x4Plus2100AroundTheContactPoint)
{
    const struct {
        int ability, offset;
        bool hit;
    } cases[] = {
        {50, 2300, true}, {50, 2301, false}, {99, 2496, true}, {99, 2497, false}, {0, 2100, true}, {0, 2101, false},
    };
    CPlayerState_SlideTackle& s = me->m_StateSlideTackle;
    for (const auto& c : cases) {
        ability[5] = (uint8_t)c.ability;
        BallAt(M3DXVector3(3000 + c.offset, 0, 0));
        EXPECT_EQ(c.hit, s.CheckCanCollideBall(3000, 4, 0, 2000)) << c.ability << " " << c.offset;
        // Sideways from the contact point too.
        BallAt(M3DXVector3(3000, 0, c.offset));
        EXPECT_EQ(c.hit, s.CheckCanCollideBall(3000, 4, 0, 2000)) << c.ability << " side " << c.offset;
    }
}

TEST_F(TackleTest, SlideBallTestRefusesHeldFarAndOutOfBandBalls)
{
    ability[5] = 99;
    CPlayerState_SlideTackle& s = me->m_StateSlideTackle;
    BallAt(M3DXVector3(3000, 0, 0));
    EXPECT_TRUE(s.CheckCanCollideBall(3000, 4, 0, 2000));
    ball.m_pHolder = P(1, 0);  // a goalkeeper holds it
    EXPECT_FALSE(s.CheckCanCollideBall(3000, 4, 0, 2000));
    ball.m_pHolder = nullptr;
    BallAt(M3DXVector3(3000, 2513, 0));
    EXPECT_FALSE(s.CheckCanCollideBall(3000, 4, 0, 2000));
    BallAt(M3DXVector3(3000, 2512, 0));
    EXPECT_TRUE(s.CheckCanCollideBall(3000, 4, 0, 2000));
    BallAt(M3DXVector3(19201, 0, 0));
    EXPECT_FALSE(s.CheckCanCollideBall(18000, 4, 0, 2000));
    BallAt(M3DXVector3(19200, 0, 0));
    EXPECT_TRUE(s.CheckCanCollideBall(18000, 4, 0, 2000));
}

TEST_F(TackleTest, SlideReachesOnly900WhenTheBallIsMoreThanFourSixteenthsOffTheFacing)
{
    const struct {
        int x, z, reach;
    } cases[] = {
        {-1000, 3000, 900},  // direction 9: five off
        {-3000, 0, 900},     // behind him
        {0, 3000, 3000},     // direction 8: four off
        {3000, 0, 3000},     // straight ahead
    };
    for (const auto& c : cases) {
        Stand(me, 0, 0, 4);
        BallAt(M3DXVector3(c.x + 30000, 0, c.z));  // nobody near the ball
        BallAt(M3DXVector3(c.x, 0, c.z));
        share->m_pBallOwner = nullptr;
        Slide();
        // Past the key frame the reach is the record's.
        for (int i = 0; i < 4; ++i)
            me->UpdateState();
        EXPECT_EQ(c.reach, me->m_StateSlideTackle.m_nLastReach) << c.x << "," << c.z;
    }
}

TEST_F(TackleTest, ASlideWinsTheBallFromTheDribblerAndKnocksHimOver)
{
    ability[5] = 60;
    Dribbler(3000, 0);
    Slide();
    const int n = Run(me);
    EXPECT_GT(n, 0);
    CPlayerState_SlideTackle& s = me->m_StateSlideTackle;
    EXPECT_EQ(1, s.m_bWon);
    EXPECT_EQ(1, s.m_bBodyHit);
    EXPECT_EQ(nullptr, share->m_pBallOwner);
    EXPECT_EQ(FOOTBALL_STATE_REFLECT, ball.GetBallState());
    EXPECT_EQ(1, tm->m_bLooseBallAfterTackle);
    EXPECT_FLOAT_EQ(100.0f, me->m_fRecentTackleCountdown);
    EXPECT_EQ(PLAYER_COMMAND_LOSEBALLINERTIA, dribbler->m_Move.m_nCommand);
    EXPECT_EQ(1, CountEffect(22));  // the tackle sound
    // The slide ends facing the record's direction and nothing could stop it.
    EXPECT_EQ(4, me->m_Move.m_nDir);
    EXPECT_EQ(0, me->m_Move.m_nSpeed);
}

TEST_F(TackleTest, NoStateCanStartWhileTheSlideRuns)
{
    Dribbler(40000, 0);
    Slide();
    me->UpdateState();
    me->SetState(PLAYER_STATE_WAIT, nullptr);
    EXPECT_EQ(PLAYER_STATE_SLIDETACKLE, me->m_Move.m_nState);
    Run(me);
    me->SetState(PLAYER_STATE_WAIT, nullptr);
    EXPECT_EQ(PLAYER_STATE_WAIT, me->m_Move.m_nState);
}

TEST_F(TackleTest, ABodyHitKnocksAVictimInAFoulCommandOnlyOfKind8Or9)
{
    const struct {
        int kind;
        bool knocked;
    } cases[] = {{8, true}, {9, true}, {1, false}, {2, false}, {10, false}};
    for (const auto& c : cases) {
        Stand(dribbler, 2000, 0, 12);
        _CmdParam_Foul rec;
        rec.m_bReactionGiven = 1;
        rec.m_nReaction = c.kind;
        rec.m_pOther = me;
        dribbler->SetCommand(PLAYER_COMMAND_FOUL, &rec);
        ASSERT_EQ(PLAYER_COMMAND_FOUL, dribbler->m_Move.m_nCommand);
        CPlayerState_SlideTackle::HitBody(me, dribbler, 1, 0);
        EXPECT_EQ(c.knocked ? PLAYER_COMMAND_LOSEBALLINERTIA : PLAYER_COMMAND_FOUL, dribbler->m_Move.m_nCommand)
            << c.kind;
    }
}

TEST_F(TackleTest, ASlideWithoutARecordAimsStraightOnlyAtANearTarget)
{
    // The dribbler one sixteenth to the right of the facing: the side slide
    // 149, unless he is within 18,432.
    int near = 0, far = 0;
    for (int dz = 7000; dz < 7300 && (!near || !far); ++dz) {
        const int d = CVectorHelper::Distance(17000, dz);
        if (d == 18432 && !near)
            near = dz;
        if (d == 18433 && !far)
            far = dz;
    }
    ASSERT_TRUE(near && far);
    Dribbler(17000, far);
    me->SetState(PLAYER_STATE_SLIDETACKLE, nullptr);
    EXPECT_EQ(149, me->m_StateSlideTackle.m_Param.m_nBehavior);
    EXPECT_EQ(16384, me->m_Move.m_nAngle);  // facing +x as before

    Run(me);
    Stand(me, 0, 0, 4);
    Dribbler(17000, near);
    me->SetState(PLAYER_STATE_SLIDETACKLE, nullptr);
    EXPECT_EQ(147, me->m_StateSlideTackle.m_Param.m_nBehavior);
    EXPECT_EQ(CVectorHelper::DegreeFromCoordinate(17000, near), me->m_Move.m_nAngle);
    EXPECT_EQ(0, me->m_StateSlideTackle.m_Param.m_nContactLow);
    EXPECT_EQ(2000, me->m_StateSlideTackle.m_Param.m_nContactHigh);
    // Speed: the run speed x 4 / 5 along the new facing.
    EXPECT_NEAR(200, me->m_Move.m_nSpeed, 1);
}

TEST_F(TackleTest, AStandingTackleWinsTheBallAndKnocksIt7200AlongTheFacing)
{
    Dribbler(1000, 0);
    Tackle();
    int kicks = ball.m_Status.m_nKickCounter;
    bool knocked = false;
    for (int i = 0; i < 40 && !me->m_StateTackle.IsComplete(); ++i) {
        UpdateBallRelation(me);
        me->UpdateState();
        if (!knocked && ball.m_Status.m_nKickCounter != kicks) {
            knocked = true;
            EXPECT_EQ(1000 + 7200, ball.m_KickArgs[0]);
            EXPECT_EQ(0, ball.m_KickArgs[1]);
        }
    }
    EXPECT_TRUE(knocked);
    EXPECT_EQ(1, me->m_StateTackle.m_bWon);
    EXPECT_EQ(me, share->m_pBallReceiver[0]);
    EXPECT_FLOAT_EQ(60.0f, me->m_fRecentTackleCountdown);
    EXPECT_EQ(PLAYER_COMMAND_LOSEBALLINERTIA, dribbler->m_Move.m_nCommand);
}

TEST_F(TackleTest, AMissedStandingTackleStandsTenFramesOrFiveForASkilledPlayer)
{
    for (int skilled : {0, 1}) {
        Stand(me, 0, 0, 4);
        Dribbler(9000, 0);  // out of reach
        _PlayerDataBase db = {};
        db.data[53] = (uint8_t)skilled;
        me->m_pDataBase = &db;
        Tackle();
        // The clip: 18 frames; then the stand.
        int n = 0;
        while (n < 200 && me->m_StateTackle.m_nPhase == 0) {
            me->UpdateState();
            ++n;
        }
        EXPECT_EQ(1, me->m_StateTackle.m_nPhase);
        EXPECT_EQ(0, me->GetBehavior());
        EXPECT_EQ(0, me->m_StateTackle.m_bWon);
        const int stand = Run(me);
        const int tick = me->GetTickTimeOffset(true);
        const int frames = skilled ? 5 : 10;
        EXPECT_NEAR((frames * 50 + tick - 1) / tick, stand, 1) << skilled;
        me->m_pDataBase = nullptr;
    }
}

TEST_F(TackleTest, ATeamsSecondMissWithin180UpdatesMakesTheCrowdCheerOnce)
{
    auto miss = [&](CPlayer* tackler) {
        me = tackler;
        Stand(me, 0, 0, 4);
        Dribbler(9000, 0);
        Tackle();
        while (me->m_StateTackle.m_nPhase == 0)
            me->UpdateState();
    };
    auto cheers = [&]() { return CountEffect(72) + CountEffect(73); };
    CPlayer* first = P(0, 5);
    CPlayer* second = P(0, 6);
    miss(first);
    EXPECT_EQ(first, share->m_pTackleCommentPlayer);
    EXPECT_EQ(0, cheers());
    share->m_nTackleCommentFrames = 179;
    miss(second);
    EXPECT_EQ(1, cheers());
    EXPECT_EQ(nullptr, share->m_pTackleCommentPlayer);
    miss(first);  // a third miss starts a new record
    EXPECT_EQ(first, share->m_pTackleCommentPlayer);
    EXPECT_EQ(1, cheers());
    share->m_nTackleCommentFrames = 180;  // too late for the next one
    miss(second);
    EXPECT_EQ(1, cheers());
}

TEST_F(TackleTest, KeyFrameRecordsWithZeroFramesNeitherDivideByZeroNorHang)
{
    ClearKeyFrameInfo();
    LoadKeyFrames({{146, 0, 0, 10, 0, 10, 0, 20, 0, 0, 0}, {147, 0, 0, 30, 0, 10, 0, 20, 0, 0, 0}});
    for (int a = 0; a < 252; ++a)
        lib.GetAnimationSetInfo(a)->m_nFrames = 0;
    Dribbler(1000, 0);
    _State_Param_Tackle rec;
    rec.m_nBehavior = 146;
    rec.m_vRunUp = M3DXVector3(5000, 0, 0);
    rec.m_nTurn = 3;
    me->SetState(PLAYER_STATE_TACKLE, &rec);
    EXPECT_GT(Run(me), 0);
    Stand(me, 0, 0, 4);
    Dribbler(1000, 0);
    rec.m_nBehavior = 147;
    me->SetState(PLAYER_STATE_SLIDETACKLE, &rec);
    EXPECT_GT(Run(me), 0);
}

TEST_F(TackleTest, AStandingTackleWithItsContactFrameAt0KnocksTheDribblerOnItsFirstUpdate)
{
    // Contact frame 0: the body test of the first update; the ball lies off
    // to the side, so the tackle takes the man and not the ball.
    ClearKeyFrameInfo();
    LoadKeyFrames({{146, 0, 5, 10, 0, 10, 0, 20, 0, 0, 2}});
    Stand(dribbler, 1000, 0, 12);
    BallAt(M3DXVector3(1000, 0, 5000));
    share->m_pBallOwner = dribbler;
    dribbler->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    UpdateBallRelation(me);
    Tackle();
    me->UpdateState();
    EXPECT_EQ(1, me->m_StateTackle.m_bBodyHit);
    EXPECT_EQ(0, me->m_StateTackle.m_bWon);
    EXPECT_EQ(nullptr, share->m_pBallOwner);  // the dribbler lost the ball
    // Taking the man is a foul: play stops for the free kick, and the
    // stoppage's emotion pool holds every player, the dribbler too, after
    // his lose-the-ball command was given.
    EXPECT_EQ(MATCH_STATE_FOUL_FREE_KICK, share->m_eMatchState);
    EXPECT_EQ(PLAYER_COMMAND_EMOTION, dribbler->m_Move.m_nCommand);
    EXPECT_EQ(me, dribbler->m_CmdLoseBallInertia.m_pOther);
    EXPECT_EQ(0, dribbler->m_CmdLoseBallInertia.m_bSlide);
}

TEST_F(TackleTest, AStandingTackleNearTheHalfwayLineNamesTheVictimAndTheStolenBall)
{
    _PlayerDataBase db = {};
    std::memcpy(db.data + _PlayerDataBase::kName, "Name3", 5);
    dribbler->m_pDataBase = &db;
    Dribbler(1000, 0);
    Tackle();
    Run(me);
    ASSERT_EQ(1, me->m_StateTackle.m_bWon);
    bool said = false;
    for (const auto& c : host.cues)
        if (c.kind == 'c' && c.slots == std::vector<int>{1000 + 30 + TACKLE_NAME_FLAT, TACKLE_VFX_BALL_STOLEN})
            said = true;
    EXPECT_TRUE(said);
    dribbler->m_pDataBase = nullptr;
}

TEST_F(TackleTest, AStandingTackleFarFromTheHalfwayLineIsCommentedByTheDraw)
{
    // Beyond |x| 40,960 the draw chooses "nice tackle" (below 50) or a named
    // line; the stolen-ball line belongs to the middle of the pitch.
    int nice = 0, stolen = 0, wins = 0;
    for (int seed = 1; seed <= 30; ++seed) {
        Math::SeedRandom(seed);
        host.cues.clear();
        Stand(me, 60000, 0, 4);
        Dribbler(61000, 0);
        Tackle();
        Run(me);
        wins += me->m_StateTackle.m_bWon;
        for (const auto& c : host.cues) {
            nice += c.kind == 's' && c.slots[0] == TACKLE_VFX_NICE_TACKLE;
            for (int slot : c.slots)
                stolen += slot == TACKLE_VFX_BALL_STOLEN;
        }
    }
    EXPECT_EQ(30, wins);
    EXPECT_GT(nice, 5);
    EXPECT_LT(nice, 25);
    EXPECT_EQ(0, stolen);
}

}  // namespace
