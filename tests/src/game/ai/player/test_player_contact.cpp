// Ball-contact prediction: the touch tests while a clip runs, the key-frame
// prediction with its reach and clearance rules, the tackle and interception
// searches, and the two shot helpers.
#include "ContactFixture.h"
#include "src/game/ai/team/PressPool.h"
#include "src/system/VarsManager.h"

namespace {

class PlayerContactTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        me = P(0, 5);
        BallAt(M3DXVector3(0, 0, 0));
        Stand(me, 0, 0, 4);
        me->m_Move.m_nSpeedWalk = 100;
        me->m_Move.m_nSpeedRun = 250;
    }
    // The speed factor of the records' clip (action 0) for this player.
    float ClipFactor() { return (float)VarsManager::getAnimSpeedCoef(0, me) / 100.0f; }
    // A record that plays the ball at the body's front at once.
    static _PlayerGetBallParam Param(int reach, int clearance, int dist = 0)
    {
        _PlayerGetBallParam p;
        p.m_KeyFrame.m_nBehavior = 40;
        p.m_KeyFrame.m_nReach = (int16_t)reach;
        p.m_KeyFrame.m_nClearance = (int16_t)clearance;
        p.m_KeyFrame.m_nContactDist = (int16_t)dist;
        p.m_KeyFrame.m_nLowHeight = 0;
        p.m_KeyFrame.m_nHighHeight = 1000;
        return p;
    }
    CPlayer* me = nullptr;
};

TEST_F(PlayerContactTest, NoTouchFromFartherThan19200)
{
    const struct {
        int ballDist;
        bool touch;
    } cases[] = {{19200, true}, {19201, false}, {0, true}};
    for (const auto& c : cases) {
        me->m_Move.m_nBallDist = c.ballDist;
        EXPECT_EQ(c.touch, me->CheckCanCollideBall(0, 4, 0, 2000, 0, -1, -1)) << c.ballDist;
    }
    // Nor while someone else holds the ball.
    ball.SetCapture(P(1, 0));
    me->m_Move.m_nBallDist = 0;
    EXPECT_FALSE(me->CheckCanCollideBall(0, 4, 0, 2000, 0, -1, -1));
}

TEST_F(PlayerContactTest, ReachDependsOnKeyFrameOwnerFrameTimeAndMatchState)
{
    // The ball lies d ahead of the contact point; the touch reaches R + 256
    // in open play, and half a segment more outside it.
    const struct {
        int frameMs, keyFrame;
        bool owner;
        int matchState, d;
        bool touch;
    } cases[] = {
        {33, 10, false, MATCH_STATE_NORMAL, 1456, true},   {33, 10, false, MATCH_STATE_NORMAL, 1457, false},
        {66, 10, false, MATCH_STATE_NORMAL, 2656, true},   {66, 10, false, MATCH_STATE_NORMAL, 2657, false},
        {33, -1, false, MATCH_STATE_NORMAL, 856, true},    {33, -1, false, MATCH_STATE_NORMAL, 857, false},
        {33, -1, true, MATCH_STATE_NORMAL, 1056, true},    {33, -1, true, MATCH_STATE_NORMAL, 1057, false},
        {33, 10, false, MATCH_STATE_THROW_IN, 1584, true}, {33, 10, false, MATCH_STATE_THROW_IN, 1585, false},
    };
    for (const auto& c : cases) {
        host.SetFrameTime(c.frameMs);
        share->m_eMatchState = c.matchState;
        share->m_pBallOwner = c.owner ? me : nullptr;
        BallAt(M3DXVector3(c.d, 0, 0));
        UpdateBallRelation(me);
        EXPECT_EQ(c.touch, me->CheckCanCollideBall(0, 4, 0, 2000, 0, c.keyFrame, c.keyFrame == -1 ? -1 : 0))
            << c.frameMs << " ms, key " << c.keyFrame << ", d " << c.d;
    }
}

TEST_F(PlayerContactTest, HeightWindowTakesTheCurrentAndPreviousHeights)
{
    const struct {
        int now, before;
        bool touch;
    } cases[] = {{1512, 1512, true}, {1513, 1513, false}, {1513, 900, true}, {-513, -513, false}};
    for (const auto& c : cases) {
        BallAt(M3DXVector3(0, c.now, 0));
        ball.m_Status.m_PrevPosition = M3DXVector3(0, c.before, 0);
        EXPECT_EQ(c.touch, me->CheckCanCollideBall(0, 4, 0, 1000, 0, -1, -1)) << c.now << " " << c.before;
    }
}

TEST_F(PlayerContactTest, LongBallAndShotAreSweptAlongTheirLastStep)
{
    // The ball crossed the contact point between two frames: the path of a
    // long ball or a shot is swept, a pass's is not.
    for (FOOTBALLSTATE s : {FOOTBALL_STATE_LONG_PASS, FOOTBALL_STATE_CROSS, FOOTBALL_STATE_SHOOT,
                            FOOTBALL_STATE_LOB_SHOOT, FOOTBALL_STATE_PASS}) {
        BallAt(M3DXVector3(3000, 0, 0));
        ball.m_Status.m_State = s;
        ball.m_Status.m_PrevPosition = M3DXVector3(-3000, 0, 100);
        ball.m_Status.m_Velocity = M3DXVector3(6000, 0, -100);
        UpdateBallRelation(me);
        EXPECT_EQ(s != FOOTBALL_STATE_PASS, me->CheckCanCollideBall(0, 4, 0, 2000, 0, -1, -1)) << s;
    }
}

TEST_F(PlayerContactTest, ClearanceDecidesFartherThan1200)
{
    const struct {
        int ballX, reach, clearance;
        bool ok;
    } cases[] = {
        {-1400, 2000, -500, true},   // behind, 1144 < 1200: always
        {-1500, 2000, -500, false},  // behind, 1244 > 500
        {-1500, 2000, -1300, true},  // behind within the negative clearance
        {-1500, 2000, 300, false},   // behind needs a negative clearance
        {1500, 2000, -500, true},    // ahead: a negative clearance allows it
        {1500, 2000, 1300, false},   // ahead but nearer than the clearance
        {1600, 2000, 1300, true},
        {2256, 2000, 0, true},       // the reach itself
        {2257, 2000, 0, false},
    };
    for (const auto& c : cases) {
        BallAt(M3DXVector3(c.ballX, 0, 0));
        ball.m_pBallChaser = nullptr;
        _PlayerGetBallParam p = Param(c.reach, c.clearance);
        p.m_bFake = 1;
        EXPECT_EQ(c.ok, me->CheckCanCollideBallInFuture(&p, 0)) << c.ballX << " " << c.clearance;
        EXPECT_EQ(0, p.m_bFake);
        if (c.ok) {
            EXPECT_EQ(M3DXVector3(c.ballX, 0, 0), p.m_vContactOffset);
            EXPECT_EQ(me, ball.m_pBallChaser);
        } else {
            EXPECT_EQ(M3DXVector3(), p.m_vContactOffset);
            EXPECT_EQ(nullptr, ball.m_pBallChaser);
        }
    }
}

TEST_F(PlayerContactTest, LookingAheadTestsTheBallLaterAndKeepsThePredictedTaker)
{
    std::vector<M3DXVector3> path;
    for (int i = 0; i < 10; ++i)
        path.push_back(M3DXVector3(4000 - 1000 * i, 0, 0));
    BallPath(FOOTBALL_STATE_PASS, path);
    UpdateBallRelation(me);
    // Frames ahead are clip frames: at the clip's speed they reach the
    // ball's third entry.
    const int ahead = (int)(3.0f * ClipFactor());
    ASSERT_FLOAT_EQ(3.0f, (float)ahead / ClipFactor());
    CPlayer* other = P(1, 3);
    ball.m_pBallChaser = other;
    _PlayerGetBallParam p = Param(300, 0, 1000);
    EXPECT_TRUE(me->CheckCanCollideBallInFuture(&p, ahead));
    EXPECT_EQ(other, ball.m_pBallChaser);
    EXPECT_FALSE(me->CheckCanCollideBallInFuture(&p, 0));
    EXPECT_EQ(nullptr, ball.m_pBallChaser);
    EXPECT_EQ(1, me->CheckCanCollideBallInFutureEX(&p, ahead));
}

TEST_F(PlayerContactTest, SearchRecordsKeepTheNearestMissesAndTheEarliestContact)
{
    BallAt(M3DXVector3(3000, 0, 0));
    _GetBallSearch& s = me->m_GetBallSearch;
    s = _GetBallSearch();
    s.m_bRecordBest = 1;
    _PlayerGetBallParam low = Param(100, 0);
    low.m_KeyFrame.m_nBehavior = 41;
    low.m_KeyFrame.m_nKeyFrame = 4;
    _PlayerGetBallParam high = Param(100, 0, 1000);
    high.m_KeyFrame.m_nBehavior = 95;
    high.m_KeyFrame.m_nLowHeight = 2600;
    high.m_KeyFrame.m_nHighHeight = 3000;
    high.m_KeyFrame.m_nKeyFrame = 7;
    EXPECT_FALSE(me->CheckCanCollideBallInFuture(&low, 0));
    EXPECT_FALSE(me->CheckCanCollideBallInFuture(&high, 0));
    EXPECT_EQ(3000, s.m_nBestLowDist);
    EXPECT_EQ(41, s.m_nBestLowBehavior);
    EXPECT_EQ(2000, s.m_nBestHighDist);
    EXPECT_EQ(95, s.m_nBestHighBehavior);
    EXPECT_EQ(3000, s.m_nBestReachHeight);
    EXPECT_EQ(95, s.m_nBestReachBehavior);
    EXPECT_FLOAT_EQ(4.0f / ClipFactor(), s.m_fEarliestFrame);
}

TEST_F(PlayerContactTest, RefusalsBeforeAnyGeometry)
{
    _PlayerGetBallParam p = Param(2000, 0);
    // A player staggering after losing the ball plays nothing.
    me->m_Move.m_nCommand = PLAYER_COMMAND_LOSEBALLINERTIA;
    EXPECT_FALSE(me->CheckCanCollideBallInFuture(&p, 0));

    // Chasing the ball: an opponent receiver standing on the ball's line
    // to the player takes it first; one well aside does not.
    me->m_Move.m_nCommand = PLAYER_COMMAND_GETBALL;
    BallAt(M3DXVector3(20000, 0, 0));
    Stand(me, 0, 0, 4);
    CPlayer* rival = P(1, 7);
    share->m_pBallReceiver[1] = rival;
    p.m_KeyFrame.m_nReach = 30000;
    const struct {
        int rivalX, rivalZ;
        bool ok;
    } cases[] = {{10000, 3000, false}, {10000, 4100, true}, {-5000, 0, true}};
    for (const auto& c : cases) {
        rival->SetPosition(M3DXVector3(c.rivalX, 0, c.rivalZ));
        EXPECT_EQ(c.ok, me->CheckCanCollideBallInFuture(&p, 0)) << c.rivalX << " " << c.rivalZ;
    }
    // A rival trapping the ball has it.
    rival->m_Move.m_nState = PLAYER_STATE_TRAP;
    EXPECT_FALSE(me->CheckCanCollideBallInFuture(&p, 0));
}

TEST_F(PlayerContactTest, InterceptionWithKeyFrameTwoHasNoGrowth)
{
    // Behaviour 206's reach grows from the key frame 2 on; a key frame of
    // exactly 2 leaves nothing to grow over.
    std::vector<M3DXVector3> path;
    for (int i = 0; i < 8; ++i)
        path.push_back(M3DXVector3(3000 - 1000 * i, 0, 0));
    const struct {
        int8_t key;
        bool ok;
    } cases[] = {{2, true}, {1, false}};
    for (const auto& c : cases) {
        LoadKeyFrames({{206, c.key, 6, 20, 0, 5, 0, 10, 0, 0, 0}});
        BallPath(FOOTBALL_STATE_PASS, path);
        Stand(me, 0, 0, 4);
        _PlayerGetBallParam p;
        EXPECT_EQ(c.ok, me->CheckPlayerTackleTheShortPass(0, &p)) << (int)c.key;
        if (c.ok) {
            EXPECT_EQ(M3DXVector3(1000, 0, 0), p.m_vContactOffset);
            EXPECT_EQ(206, p.m_KeyFrame.m_nBehavior);
        }
    }
    // Too far from the ball for a player who is not the receiver.
    LoadKeyFrames({{206, 2, 6, 20, 0, 5, 0, 10, 0, 0, 0}});
    BallPath(FOOTBALL_STATE_PASS, path);
    Stand(me, -9000, 0, 4);
    _PlayerGetBallParam p;
    EXPECT_FALSE(me->CheckPlayerTackleTheShortPass(0, &p));
}

TEST_F(PlayerContactTest, StandingTackleStartsOnlyFromWaitOrRuns)
{
    // An opponent owner faces the tackler with the ball at his feet.
    LoadKeyFrames({{146, 4, 8, 12, 0, 5, 0, 10, 0, 0, 0}, {220, 4, 8, 12, 0, 5, 0, 10, 0, 0, 0}});
    CPlayer* owner = P(1, 9);
    BallAt(M3DXVector3(1200, 0, 0));
    Stand(owner, 1500, 0, 12);
    share->m_pBallOwner = owner;
    t1->m_sTeamState = 1;
    t0->m_sTeamState = -1;
    share->m_fOwnerDirDelayTimer = 100.0f;  // the owner's prediction is not used
    const struct {
        int state;
        int started;
    } cases[] = {{PLAYER_STATE_WAIT, 1}, {PLAYER_STATE_RUNTO, 1}, {PLAYER_STATE_TURNON, 0}};
    for (const auto& c : cases) {
        Stand(me, 0, 0, 4);
        me->m_Move.m_nState = c.state;
        me->m_pCurState = me->GetPlayerState(c.state);
        EXPECT_EQ(c.started, me->CheckForTackleAction()) << c.state;
        EXPECT_EQ(c.started ? PLAYER_STATE_TACKLE : c.state, me->m_Move.m_nState) << c.state;
    }
    _PlayerGetBallParam p;
    ASSERT_TRUE(me->CheckCanTackleBallInFuture(&p));
    EXPECT_EQ(220, p.m_KeyFrame.m_nBehavior);
    EXPECT_LE(p.m_vContactOffset.Length(), 2);
    EXPECT_EQ(0, p.m_nTurnSteps);
    // Out of the tackle range (tuning variable 372 in units of 256).
    Stand(me, 1200 - 90 * 256 - 1, 0, 4);
    EXPECT_FALSE(me->CheckCanTackleBallInFuture(&p));
}

TEST_F(PlayerContactTest, ShootingWindowBetweenThePosts)
{
    // Opponents stand far behind the shooters.
    for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
        P(1, s)->SetPosition(M3DXVector3(-20000, 0, 80000));
        P(0, s)->SetPosition(M3DXVector3(20000, 0, 80000));
    }
    const M3DXVector3 from(100000, 0, 0);
    int mid = -1;
    const int open = me->GetShootDegree(from, M3DXVector3(135168, 0, 0), &mid);
    EXPECT_GT(open, 0);
    EXPECT_NEAR(16384, mid, 2);
    EXPECT_EQ(-1, me->GetShootDegree(from, M3DXVector3(135168, 0, 20000), nullptr));

    // A defender just in front of the shooter covers the whole goal.
    P(1, 4)->SetPosition(M3DXVector3(100600, 0, 0));
    EXPECT_EQ(0, me->GetShootDegree(from, M3DXVector3(135168, 0, 0), nullptr));

    // One standing before one post narrows the window from that side.
    P(1, 4)->SetPosition(M3DXVector3(130000, 0, -8000));
    const int narrowed = me->GetShootDegree(from, M3DXVector3(135168, 0, 5000), &mid);
    EXPECT_GT(narrowed, 0);
    EXPECT_LT(narrowed, open);
    EXPECT_GT(mid, 16384);

    // The other side shoots at the goal at -x with the same rules.
    CPlayer* away = P(1, 9);
    P(1, 4)->SetPosition(M3DXVector3(-20000, 0, 80000));
    P(0, 4)->SetPosition(M3DXVector3(-130000, 0, 8000));
    const int awayWindow = away->GetShootDegree(M3DXVector3(-100000, 0, 0), M3DXVector3(-135168, 0, -5000), &mid);
    EXPECT_GT(awayWindow, 0);
    EXPECT_LT(awayWindow, open);
    EXPECT_GT(mid, 49152);
}

TEST_F(PlayerContactTest, ShotDirectionMeetsTheAttackedGoalLine)
{
    Stand(me, 100000, 0, 4);
    M3DXVector3 dir(1000, 0, 1000);
    const M3DXVector3 dest = me->CovertShootDirToDest(&dir);
    EXPECT_EQ(0x21000, dest.x);
    EXPECT_EQ(0, dest.y);
    EXPECT_NEAR(35168, dest.z, 300);

    CPlayer* away = P(1, 9);
    away->SetPosition(M3DXVector3(-100000, 0, 0));
    M3DXVector3 back(-2000, 0, 0);
    const M3DXVector3 awayDest = away->CovertShootDirToDest(&back);
    EXPECT_EQ(-0x21000, awayDest.x);
    EXPECT_NEAR(0, awayDest.z, 256);
}

TEST_F(PlayerContactTest, PointAndNextFrameContacts)
{
    // The contact point lies 1,000 ahead of the player (facing +x).
    const struct {
        M3DXVector3 point;
        bool hit;
    } points[] = {
        {M3DXVector3(1500, 0, 0), true},   {M3DXVector3(1501, 0, 0), false},
        {M3DXVector3(1000, 0, 500), true}, {M3DXVector3(1000, 2512, 0), true},
        {M3DXVector3(1000, 2513, 0), false}, {M3DXVector3(1000, -513, 0), false},
    };
    for (const auto& c : points)
        EXPECT_EQ(c.hit, me->CheckCanCollidePoint(c.point, 500, 1000, 0, 0, 2000)) << c.point.x << "," << c.point.y;

    // Next frames: frames + 1 entries on at 33 ms, the player moved on by his
    // velocity, a radius of 1,200.
    std::vector<M3DXVector3> path;
    for (int i = 0; i < 10; ++i)
        path.push_back(M3DXVector3(10000 - 1000 * i, 0, 0));
    BallPath(FOOTBALL_STATE_PASS, path);
    me->m_Move.m_vVelocity = M3DXVector3(500, 0, 0);
    const struct {
        int frames;
        bool hit;
    } next[] = {{3, false}, {4, false}, {5, true}, {6, false}, {-2, false}};
    for (const auto& c : next)
        EXPECT_EQ(c.hit, me->CheckCanCollideBallInNextFrames(1000, 4, 0, 2000, c.frames)) << c.frames;
}

TEST_F(PlayerContactTest, PressedOwnerCannotPlayPastThePresser)
{
    // The owner faces +x; an opponent presser stands between him and the
    // ball, facing the same way.
    share->m_pBallOwner = me;
    CPlayer* presser = P(1, 6);
    Stand(presser, 300, 0, 4);
    CPressPool* press = static_cast<CPressPool*>(t1->GetPool(AI_POOL_PRESS));
    ASSERT_NE(nullptr, press);
    ASSERT_TRUE(press->Add(6, 0));
    BallAt(M3DXVector3(800, 0, 0));
    _PlayerGetBallParam p = Param(2000, 0);
    EXPECT_FALSE(me->CheckCanCollideBallInFuture(&p, 0));
    // A presser facing another way does not stop him.
    presser->SetRotation(8 * 4096);
    EXPECT_TRUE(me->CheckCanCollideBallInFuture(&p, 0));
}

TEST_F(PlayerContactTest, FrameRangeAndCurrentSpeedSearches)
{
    std::vector<M3DXVector3> path;
    for (int i = 0; i < 12; ++i)
        path.push_back(M3DXVector3(5000 - 500 * i, 0, 0));
    BallPath(FOOTBALL_STATE_PASS, path);
    // A window of one frame (last = key) uses the whole contact distance.
    _PlayerGetBallParam p = Param(500, 0, 1000);
    p.m_KeyFrame.m_nKeyFrame = 8;
    p.m_KeyFrame.m_nLastFrame = 8;
    EXPECT_TRUE(me->CheckCanCollideBallInFuture_FrameRange(&p, 0));  // entry 8 at 1,000
    EXPECT_EQ(8, p.m_KeyFrame.m_nKeyFrame);
    EXPECT_EQ(1000, p.m_KeyFrame.m_nContactDist);
    EXPECT_EQ(M3DXVector3(), p.m_vContactOffset);
    // A window running from frame 2 to 6 takes the first entry within 600
    // of its share of the contact distance plus the run.
    p = Param(500, 0, 1000);
    p.m_KeyFrame.m_nKeyFrame = 2;
    p.m_KeyFrame.m_nLastFrame = 6;
    EXPECT_TRUE(me->CheckCanCollideBallInFuture_FrameRange(&p, 500));
    EXPECT_EQ(4, p.m_KeyFrame.m_nKeyFrame);  // entry 4 at 3,000 = 4 x 1,000 / 4 + 4 x 500
    EXPECT_EQ(1000, p.m_KeyFrame.m_nContactDist);
    p.m_KeyFrame.m_nLastFrame = 1;
    EXPECT_FALSE(me->CheckCanCollideBallInFuture_FrameRange(&p, 0));

    // The current speed: contact distance + key frame x speed, within 600.
    BallAt(M3DXVector3(3000, 0, 0));
    me->m_Move.m_nSpeed = 500;
    p = Param(500, 0, 1000);
    p.m_KeyFrame.m_nKeyFrame = 4;
    EXPECT_TRUE(me->CheckCanCollideBallInFuture_WithCurrentSpeed(&p));
    EXPECT_EQ(M3DXVector3(2000, 0, 0), p.m_vContactOffset);
    me->m_Move.m_nSpeed = 700;
    EXPECT_FALSE(me->CheckCanCollideBallInFuture_WithCurrentSpeed(&p));
    // Behind the player only for the records that allow it.
    // (its distance then counts negative).
    BallAt(M3DXVector3(-3000, 0, 0));
    me->m_Move.m_nSpeed = 0;
    p.m_KeyFrame.m_nContactDist = -3000;
    EXPECT_FALSE(me->CheckCanCollideBallInFuture_WithCurrentSpeed(&p));
    p.m_KeyFrame.m_nClearance = -100;
    EXPECT_TRUE(me->CheckCanCollideBallInFuture_WithCurrentSpeed(&p));
    EXPECT_EQ(M3DXVector3(), p.m_vContactOffset);
}

TEST_F(PlayerContactTest, KeyFrameOfTheCurrentBehaviour)
{
    LoadKeyFrames({{41, 5, 9, 10, 0, 5, 0, 10, 0, 0, 0}});
    me->m_Move.m_nBehavior = 41;
    me->m_Action.m_nActionTime = 4 * 512 + 511;
    EXPECT_TRUE(me->IsCurrentFrameBeforeKeyFrame());
    me->m_Action.m_nActionTime = 5 * 512;
    EXPECT_FALSE(me->IsCurrentFrameBeforeKeyFrame());

    std::vector<M3DXVector3> path;
    for (int i = 0; i < 20; ++i)
        path.push_back(M3DXVector3(100 * i, 0, 0));
    BallPath(FOOTBALL_STATE_PASS, path);
    _PlayerKeyFrameInfo rec;
    M3DXVector3 at;
    me->GetBallPosAtKeyFrame(41, &at, rec);
    EXPECT_EQ(5, rec.m_nKeyFrame);
    EXPECT_EQ(1000, rec.m_nContactDist);
    M3DXVector3 expected;
    ball.GetFutureFramePos((float)rec.m_nKeyFrame / ((float)VarsManager::getAnimSpeedCoef((unsigned)rec.m_nAction, me) / 100.0f),
                           &expected);
    EXPECT_EQ(expected, at);
}

}  // namespace
