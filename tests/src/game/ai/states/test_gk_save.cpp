// The goalkeeper's save: which contacts hold the ball, a slow ball held
// whatever the keeper meant to do, the dives that never hold it, a fumble
// that drops behind him, a parry kept in front of the goal line, the keeper
// kept in front of his line when the save ends, and the attacker he dives
// into.
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "../../scene/AnimTestSource.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "tests/src/game/ai/player/GKPoserFixture.h"

namespace {

enum {
    kVarCatchSpeed = 425,
    kVarHandFaultMaxSpeed = 429,
    kKeeperX = -130000,
};

class GKSaveTest : public KeeperTest {
protected:
    void SetUp() override
    {
        KeeperTest::SetUp();
        lib.Initialize(&clips);  // every clip 14 frames long
        keeper->SetAnimationLibrary(&lib);
        // behaviour, key, last, reach min, -, reach max, height min, height max (hundreds), first, end, -
        std::vector<KeyRecord> keys;
        for (int b = 150; b <= 189; ++b)
            keys.push_back({b, 3, 6, 0, 0, 10, 0, 25, 0, 12, 0});
        LoadKeyFrames(keys);
        KeeperAt(kKeeperX, 0);
        BallAt(M3DXVector3(-110000, 0, 0));
    }
    CPlayerState_GK_Save& Save() { return keeper->m_StateGKSave; }

    // Starts a save with behaviour b and the ball already at his hands.
    void StartSave(int b, int catchType, int oneOnOne = 0)
    {
        _State_Param_GK_Save rec;
        GetPlayerKeyFrameInfo(b, &rec.m_KeyFrame);
        rec.m_nFrames = 3;
        rec.m_nCatchType = catchType;
        rec.m_bOneOnOne = (int8_t)oneOnOne;
        keeper->SetState(PLAYER_STATE_GK_SAVE, &rec);
        ASSERT_EQ(&Save(), keeper->m_pCurState);
    }
    // The ball sits at his hand point, having moved `speed` over the last update.
    void BallAtHands(int speed)
    {
        Save().CalculateHandPosition();
        const M3DXVector3 h = Save().m_vHandPoint;
        ball.m_Status.m_Position = h;
        ball.m_Status.m_PrevPosition = M3DXVector3(h.x + speed, h.y, h.z);
    }
    // Runs the save until it has touched the ball or ended (at most n
    // frames); the ball comes to his hands when the contact frame does and
    // is far in front of him before.
    void RunToContact(int speed, int n = 30)
    {
        const int contact = GKContactFrame(Save().m_Param.m_KeyFrame) * 50;
        for (int i = 0; i < n && !Save().m_bTouched && !Save().IsComplete(); ++i) {
            if (keeper->IsCanEnterKeyFrame(Save().m_nElapsedMs, contact, 2 * keeper->GetTickTimeOffset(true))) {
                BallAtHands(speed);
            } else {
                ball.m_Status.m_Position = M3DXVector3(kKeeperX + 20000, 0, 0);
                ball.m_Status.m_PrevPosition = M3DXVector3(kKeeperX + 20000 + speed, 0, 0);
            }
            keeper->UpdateState();
        }
    }
    int CatchSpeed() { return t0->getDifficultySetting(kVarCatchSpeed); }

    RecordingClipSource clips;
    CPlayerAnimationLibrary lib;
};

TEST_F(GKSaveTest, WhetherTheKeeperHoldsTheBall)
{
    ASSERT_EQ(800, CatchSpeed());
    const struct {
        int behavior, catchType, speed;
        int outOfHand;  // 0 held, 2 out of his hands
    } cases[] = {
        // Slower than "GK Can Catch Ballspeed": held whatever he meant to do.
        {155, GK_CATCH_FUMBLE, 799, 0},
        {155, GK_CATCH_DEFLECT, 799, 0},
        {155, GK_CATCH_CATCH, 799, 0},
        {178, GK_CATCH_FUMBLE, 100, 0},
        // Faster: as he meant to.
        {155, GK_CATCH_FUMBLE, 800, 2},
        {155, GK_CATCH_DEFLECT, 2000, 2},
        {155, GK_CATCH_CATCH, 2000, 0},
        // The catches hold even a fast ball.
        {154, GK_CATCH_FUMBLE, 3000, 0},
        {165, GK_CATCH_DEFLECT, 3000, 0},
        {166, GK_CATCH_FUMBLE, 3000, 0},
        // These never hold it, however slow.
        {176, GK_CATCH_CATCH, 0, 2},
        {177, GK_CATCH_CATCH, 0, 2},
        {182, GK_CATCH_CATCH, 0, 2},
        {183, GK_CATCH_CATCH, 100, 2},
        {184, GK_CATCH_CATCH, 100, 2},
        {185, GK_CATCH_FUMBLE, 100, 2},
        // The blocks hold only when a fumble was meant.
        {179, GK_CATCH_DEFLECT, 100, 2},
        {180, GK_CATCH_CATCH, 100, 2},
        {181, GK_CATCH_CATCH, 100, 2},
        // A catch type outside 0-2 is taken as a catch.
        {155, 7, 2000, 0},
        {155, -1, 2000, 0},
    };
    for (const auto& c : cases) {
        keeper->m_Move.m_nBehavior = c.behavior;
        Save().m_Param.m_nCatchType = c.catchType;
        EXPECT_EQ(c.outOfHand, Save().IsOutOfHandNeeded(c.speed))
            << c.behavior << " type " << c.catchType << " speed " << c.speed;
    }
}

TEST_F(GKSaveTest, AStrayCatchTypeStartsASaveThatCatches)
{
    StartSave(155, 9);
    EXPECT_EQ(GK_CATCH_CATCH, Save().m_Param.m_nCatchType);
    RunToContact(2000);
    ASSERT_TRUE(Save().m_bTouched);
    EXPECT_EQ(keeper, ball.GetCapture());
}

TEST_F(GKSaveTest, ContactAtTheKeyFrameHoldsOrLosesTheBall)
{
    const struct {
        int behavior, catchType, speed;
        bool held;
        FOOTBALLSTATE spilled;  // the ball's movement when not held
    } cases[] = {
        {155, GK_CATCH_FUMBLE, 300, true, FOOTBALL_STATE_NONE},
        {157, GK_CATCH_DEFLECT, 600, true, FOOTBALL_STATE_NONE},
        {155, GK_CATCH_FUMBLE, 2000, false, FOOTBALL_STATE_OVERHEAD},
        {158, GK_CATCH_DEFLECT, 2000, false, FOOTBALL_STATE_REFLECT},
        {160, GK_CATCH_CATCH, 2000, true, FOOTBALL_STATE_NONE},
        {184, GK_CATCH_CATCH, 300, false, FOOTBALL_STATE_REFLECT},
        {185, GK_CATCH_CATCH, 300, false, FOOTBALL_STATE_REFLECT},
        {182, GK_CATCH_CATCH, 300, false, FOOTBALL_STATE_REFLECT},
        {176, GK_CATCH_CATCH, 300, false, FOOTBALL_STATE_OVERHEAD},
    };
    for (const auto& c : cases) {
        SetUp();
        StartSave(c.behavior, c.catchType);
        RunToContact(c.speed);
        ASSERT_TRUE(Save().m_bTouched) << c.behavior;
        EXPECT_EQ(c.held, ball.GetCapture() == keeper) << c.behavior << " type " << c.catchType;
        EXPECT_EQ(c.held, share->m_pBallOwner == keeper) << c.behavior;
        if (!c.held) {
            EXPECT_EQ(c.spilled, ball.GetBallState()) << c.behavior;
        }
        TearDown();
    }
    SetUp();
}

TEST_F(GKSaveTest, AFumbleDropsBehindTheKeeperWithinTwiceHandFaultMaxSpeed)
{
    const int maxSpeed = t0->getDifficultySetting(kVarHandFaultMaxSpeed);
    ASSERT_GT(maxSpeed, 0);
    // The keeper of the goal at -x faces +x, the one at +x faces -x.
    const struct {
        int x, dir;
    } keepers[] = {{kKeeperX, 4}, {-kKeeperX, 12}, {kKeeperX, 3}};
    for (const auto& k : keepers) {
        for (int speed : {0, 500, 1000, 3000, 4200, 9000}) {
            Stand(keeper, k.x, 0, k.dir);
            const M3DXVector3 at(k.x + (k.x < 0 ? 600 : -600), 1200, 300);
            BallAt(at);
            share->m_pBallOwner = nullptr;
            keeper->m_Move.m_nBehavior = 155;
            Save().m_bTouched = 0;
            Save().m_Param.m_nCatchType = GK_CATCH_FUMBLE;
            Save().ProcessReflectBall(speed, 0);
            EXPECT_EQ(FOOTBALL_STATE_OVERHEAD, ball.GetBallState());
            const int tx = ball.m_KickArgs[0], tz = ball.m_KickArgs[1];
            const int dist = CVectorHelper::Distance(tx - at.x, tz - at.z);
            EXPECT_LE(dist, 2 * maxSpeed + 1) << k.x << " speed " << speed;
            EXPECT_GT(dist, 0);
            // Behind him: toward his own goal.
            if (k.x < 0) {
                EXPECT_LT(tx, at.x) << speed;
            } else {
                EXPECT_GT(tx, at.x) << speed;
            }
            EXPECT_EQ(nullptr, ball.GetCapture());
        }
    }
}

TEST_F(GKSaveTest, AParryNearTheLineKeepsTheBallInFrontOfIt)
{
    // A body parry along the goal line (direction 0 or 8) or back across it.
    const struct {
        int behavior, dir;
        bool clamped;
    } cases[] = {{167, 3, true}, {168, 5, true}, {178, 3, true}, {167, 4, false}, {168, 4, false}};
    for (const auto& c : cases) {
        Stand(keeper, -134000, 0, c.dir);
        BallAt(M3DXVector3(-134900, 800, 2000));
        ball.m_Status.m_PrevPosition = M3DXVector3(-132900, 800, 2000);
        share->m_pBallOwner = nullptr;
        keeper->m_Move.m_nBehavior = c.behavior;
        Save().m_bTouched = 0;
        Save().m_Param.m_nCatchType = GK_CATCH_DEFLECT;
        Save().ProcessReflectBall(2000, 1);
        const M3DXVector3 from = ball.m_Trajectory[0];
        if (c.clamped) {
            EXPECT_GE(from.x, -133668) << c.behavior << " dir " << c.dir;
        } else {
            EXPECT_EQ(-134900, from.x) << c.behavior << " dir " << c.dir;
        }
        if (c.behavior == 178) {
            EXPECT_EQ(0, from.y);
        }
    }
}

TEST_F(GKSaveTest, AfterACatchingDiveHeGetsUpWithTheBallAndDistributesIt)
{
    const struct {
        int behavior;
        int turn;  // how he lies after the dive
    } cases[] = {{155, -16384}, {156, 16384}, {151, 0}};
    for (const auto& c : cases) {
        SetUp();
        StartSave(c.behavior, GK_CATCH_CATCH);
        RunToContact(2000);
        ASSERT_EQ(keeper, ball.GetCapture()) << c.behavior;
        const int angle = keeper->m_Move.m_nAngle;
        int frames = 0;
        while (keeper->GetBehavior() == c.behavior && frames++ < 40)
            keeper->UpdateState();
        EXPECT_EQ(164, keeper->GetBehavior()) << c.behavior;  // getting up with the ball
        EXPECT_EQ((angle + c.turn) & 0xFFFF, keeper->m_Move.m_nAngle) << c.behavior;
        EXPECT_EQ(&Save(), keeper->m_pCurState);
        while (keeper->m_pCurState == &Save() && frames++ < 80)
            keeper->UpdateState();
        EXPECT_EQ(PLAYER_STATE_GK_RUNWITHBALL, keeper->m_Move.m_nState) << c.behavior;
        EXPECT_EQ(keeper, ball.GetCapture()) << c.behavior;
        TearDown();
    }
    SetUp();
}

// A keeper who caught the ball at full stretch gets up where his hand meets
// it: he is carried there over the first frames of getting up, never more
// than half a metre in a frame, while the ball rests where he caught it.
TEST_F(GKSaveTest, GettingUpWithTheBallHeIsCarriedToItAtMostHalfAMetreAFrame)
{
    const int kHalfMetre = 1280;
    const struct {
        int behavior;
        M3DXVector3 hands;  // model points (x 16 on the pitch) of his hands as he lies, about 2.4 m out
    } cases[] = {
        {155, M3DXVector3(-382, 38, -24)},
        {156, M3DXVector3(386, 38, -25)},
        {154, M3DXVector3(0, 260, -151)},  // a low catch on his feet, 1 m from them
    };
    for (const auto& c : cases) {
        SetUp();
        poser.poses[c.behavior] = {c.hands, c.hands, M3DXVector3()};
        const M3DXVector3 up(0, 138, 144);  // his hands as he gets up, 0.9 m before him
        poser.poses[164] = {up, up, M3DXVector3()};
        StartSave(c.behavior, GK_CATCH_CATCH);
        RunToContact(2000);
        ASSERT_EQ(keeper, ball.GetCapture()) << c.behavior;
        int frames = 0;
        bool rose = false;
        M3DXVector3 caught;
        while (keeper->m_pCurState == &Save() && frames++ < 120) {
            const M3DXVector3 before = keeper->m_Move.m_vPos;
            const M3DXVector3 ballBefore = ball.GetPosition();
            keeper->UpdateState();
            ball.UpdateBallInfo();
            const M3DXVector3 step = keeper->m_Move.m_vPos - before;
            EXPECT_LE(CVectorHelper::Distance(step.x, step.z), kHalfMetre) << c.behavior << " frame " << frames;
            if (keeper->GetBehavior() != 164) {
                caught = ball.GetPosition();
                continue;
            }
            rose = true;
            const M3DXVector3 moved = ball.GetPosition() - ballBefore;
            EXPECT_LE(CVectorHelper::Distance(moved.x, moved.z), kHalfMetre) << c.behavior << " frame " << frames;
        }
        ASSERT_TRUE(rose) << c.behavior;
        EXPECT_EQ(PLAYER_STATE_GK_RUNWITHBALL, keeper->m_Move.m_nState) << c.behavior;
        EXPECT_EQ(keeper, ball.GetCapture()) << c.behavior;
        // He stood up with his hands at the ball, where he had caught it.
        const M3DXVector3 hand = keeper->m_Move.m_vPos + RotateGKHandToWorld(up * 16, keeper->m_Move.m_nAngle);
        EXPECT_LE(CVectorHelper::Distance(hand.x - caught.x, hand.z - caught.z), 100) << c.behavior;
        TearDown();
    }
    SetUp();
}

TEST_F(GKSaveTest, AfterADiveWithoutTheBallHeGetsUpFacingIt)
{
    StartSave(156, GK_CATCH_DEFLECT);
    RunToContact(2000);
    ASSERT_TRUE(Save().m_bTouched);
    ASSERT_NE(keeper, ball.GetCapture());
    BallAt(M3DXVector3(-100000, 0, 20000));
    int frames = 0;
    while (keeper->GetBehavior() == 156 && frames++ < 40)
        keeper->UpdateState();
    ASSERT_EQ(138, keeper->GetBehavior());
    while (keeper->m_pCurState == &Save() && !Save().IsComplete() && frames++ < 80)
        keeper->UpdateState();
    EXPECT_TRUE(Save().IsComplete() || keeper->m_pCurState != &Save());
    // He has turned toward the ball while getting up.
    const M3DXVector3 d = ball.GetPosition() - keeper->m_Move.m_vPos;
    const int toBall = CVectorHelper::DegreeFromCoordinate(d.x, d.z);
    EXPECT_LE(std::abs(CVectorHelper::DegreeDiff(keeper->m_Move.m_nAngle, toBall)), 4096);
}

TEST_F(GKSaveTest, ASideDiveStartsAtItsMovementFrameAndSlidesOnAfterTheContact)
{
    // 155 (to his left, -z while he faces +x) moves from clip frame 2.
    _State_Param_GK_Save rec;
    GetPlayerKeyFrameInfo(155, &rec.m_KeyFrame);
    rec.m_vContact = M3DXVector3(0, 0, -3000);
    rec.m_nFrames = 3;
    rec.m_nCatchType = GK_CATCH_DEFLECT;
    keeper->SetState(PLAYER_STATE_GK_SAVE, &rec);
    EXPECT_EQ(0, keeper->m_Move.m_vVelocity.Length());
    bool moved = false, slid = false;
    for (int i = 0; i < 12 && keeper->GetBehavior() == 155; ++i) {
        const int frame = Save().m_nFrame;  // the clip frame this update plays
        keeper->UpdateState();
        const M3DXVector3 v = keeper->m_Move.m_vVelocity;
        if (frame < 2) {
            EXPECT_EQ(0, v.Length()) << "frame " << frame;
        } else if (frame < 3) {
            moved = v.Length() > 0;
            EXPECT_LT(v.z, 0);
            EXPECT_LE(v.Length(), keeper->m_Move.m_nSpeedRun + 1);
        } else if (v.Length() > 0) {
            slid = true;
            EXPECT_LT(v.z, 0);  // on along his left side
        }
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(slid);
}

TEST_F(GKSaveTest, TheKeeperRisesTowardAHighBallAndLandsAtTheEnd)
{
    _State_Param_GK_Save rec;
    GetPlayerKeyFrameInfo(166, &rec.m_KeyFrame);
    rec.m_vContact = M3DXVector3(0, 9000, 0);  // higher than the record allows
    rec.m_nFrames = 3;
    rec.m_nCatchType = GK_CATCH_CATCH;
    keeper->SetState(PLAYER_STATE_GK_SAVE, &rec);
    EXPECT_EQ(2500, Save().m_Param.m_vContact.y);  // the record's height max
    int highest = 0;
    for (int i = 0; i < 60 && !Save().IsComplete(); ++i) {
        keeper->UpdateState();
        highest = std::max(highest, keeper->m_Move.m_vPos.y);
        EXPECT_LE(keeper->m_Move.m_vPos.y, 2500);
        EXPECT_GE(keeper->m_Move.m_vPos.y, 0);
    }
    EXPECT_GT(highest, 1000);
    EXPECT_TRUE(Save().IsComplete());
    EXPECT_EQ(0, keeper->m_Move.m_vPos.y);
}

TEST_F(GKSaveTest, ABlockThatLeavesTheBallInTheAreaIsFollowedByAnotherSave)
{
    RecordingClipSource longClips(40 * 1024);  // 28-frame clips
    CPlayerAnimationLibrary longLib;
    longLib.Initialize(&longClips);
    keeper->SetAnimationLibrary(&longLib);
    // The ball rolls toward him at chest height, within reach of a catch.
    StraightShot(M3DXVector3(-127000, 1760, 160), M3DXVector3(-146500, 1760, 160), 40, FOOTBALL_STATE_REFLECT);
    StartSave(178, GK_CATCH_CATCH);
    int frames = 0, lastBlockFrame = 0;
    while (keeper->GetBehavior() == 178 && frames++ < 40) {
        lastBlockFrame = Save().m_nFrame;
        keeper->UpdateState();
    }
    EXPECT_GT(lastBlockFrame, 13);  // not before the block's frame 13
    EXPECT_EQ(&Save(), keeper->m_pCurState);
    EXPECT_EQ(PLAYER_STATE_GK_SAVE, keeper->m_Move.m_nPrevState);
    EXPECT_EQ(165, keeper->GetBehavior());
    EXPECT_EQ(165, Save().m_Param.m_KeyFrame.m_nBehavior);
    keeper->SetAnimationLibrary(&lib);
}

TEST_F(GKSaveTest, TheKeeperEndsHisSaveInFrontOfHisGoalLine)
{
    const struct {
        int x, prevState;
    } cases[] = {{-135000, PLAYER_STATE_GK_GUARDMOVE},
                 {135000, PLAYER_STATE_GK_GUARDMOVE},
                 {-135000, PLAYER_STATE_GK_SAVE},
                 {135000, PLAYER_STATE_GK_SAVE},
                 {-100000, PLAYER_STATE_GK_SAVE}};
    for (const auto& c : cases) {
        SetUp();
        Stand(keeper, c.x, 0, 4);
        BallAt(M3DXVector3(0, 0, 40000));
        keeper->m_Move.m_nState = c.prevState;
        StartSave(165, GK_CATCH_CATCH);  // a standing catch: no lying down
        for (int i = 0; i < 40 && !Save().IsComplete(); ++i) {
            keeper->m_Move.m_vPos.x = c.x;  // where he stands when it ends
            keeper->UpdateState();
        }
        ASSERT_TRUE(Save().IsComplete()) << c.x;
        EXPECT_EQ(c.x < 0 ? std::max(c.x, -134368) : std::min(c.x, 134368), keeper->m_Move.m_vPos.x)
            << c.x << " after state " << c.prevState;
        TearDown();
    }
    SetUp();
}

// A keeper who ends his save well behind his goal line is set back toward
// it by at most 0.4 m in that frame, not onto it at once; his guard takes
// him on from there.
TEST_F(GKSaveTest, EndingASaveFarBehindTheLineHeIsSetBackAtMostFourTenthsOfAMetre)
{
    const int kCarry = 1024;
    const int kLine = 134368;
    const int xs[] = {-135910, 135910, -137000, 136000};
    for (const int x : xs) {
        SetUp();
        Stand(keeper, x, 0, 4);
        BallAt(M3DXVector3(0, 0, 40000));
        keeper->m_Move.m_nState = PLAYER_STATE_GK_GUARDMOVE;
        StartSave(165, GK_CATCH_CATCH);
        for (int i = 0; i < 40 && !Save().IsComplete(); ++i) {
            keeper->m_Move.m_vPos.x = x;
            keeper->UpdateState();
        }
        ASSERT_TRUE(Save().IsComplete()) << x;
        const int now = keeper->m_Move.m_vPos.x;
        const int over = std::abs(x) - kLine;
        // Toward the line by a step, never past where the line would put him.
        EXPECT_EQ(x < 0 ? x + std::min(over, kCarry) : x - std::min(over, kCarry), now) << x;
        EXPECT_LE(std::abs(now - x), kCarry) << x;
        TearDown();
    }
    SetUp();
}

TEST_F(GKSaveTest, AKeeperWhoMeetsTheAttackerFoulsHimAndTheBallIsLost)
{
    const struct {
        int behavior, slide;
    } cases[] = {{165, 0}, {157, 0}, {159, 1}};
    for (const auto& c : cases) {
        SetUp();
        CPlayer* attacker = P(1, 9);
        Stand(attacker, kKeeperX + 1500, 0, 12);
        BallAt(M3DXVector3(kKeeperX + 2200, 0, 0));
        attacker->GetBall(true);
        ASSERT_EQ(attacker, share->m_pBallOwner);
        StartSave(c.behavior, GK_CATCH_CATCH);
        EXPECT_EQ(attacker, Save().m_pTarget);
        keeper->UpdateState();
        EXPECT_TRUE(Save().m_bOwnerCollision) << c.behavior;
        EXPECT_NE(attacker, share->m_pBallOwner) << c.behavior;
        EXPECT_EQ(PLAYER_COMMAND_FOUL, attacker->m_Move.m_nCommand) << c.behavior;
        EXPECT_EQ(keeper, attacker->m_CmdFoul.m_FoulParam.m_pOther);
        EXPECT_EQ(c.slide, attacker->m_CmdFoul.m_FoulParam.m_bSlide) << c.behavior;
        // Once only.
        attacker->m_Move.m_nCommand = PLAYER_COMMAND_WAIT;
        keeper->UpdateState();
        EXPECT_EQ(PLAYER_COMMAND_WAIT, attacker->m_Move.m_nCommand);
        TearDown();
    }
    SetUp();
}

TEST_F(GKSaveTest, ATeamMateOnTheBallIsNotRunInto)
{
    CPlayer* mate = P(0, 4);
    Stand(mate, kKeeperX + 1500, 0, 12);
    BallAt(M3DXVector3(kKeeperX + 2200, 0, 0));
    mate->GetBall(true);
    StartSave(165, GK_CATCH_CATCH);
    keeper->UpdateState();
    EXPECT_FALSE(Save().m_bOwnerCollision);
    EXPECT_EQ(mate, share->m_pBallOwner);
    EXPECT_NE(PLAYER_COMMAND_FOUL, mate->m_Move.m_nCommand);
}

TEST_F(GKSaveTest, ASaveStartedWithoutARecordEndsAtOnceWithoutTouchingTheBall)
{
    keeper->SetState(PLAYER_STATE_GK_SAVE, nullptr);
    ASSERT_EQ(&Save(), keeper->m_pCurState);
    BallAt(M3DXVector3(kKeeperX + 300, 500, 0));
    keeper->UpdateState();
    EXPECT_TRUE(Save().IsComplete() || keeper->m_pCurState != &Save());
    EXPECT_EQ(nullptr, ball.GetCapture());
    EXPECT_FALSE(ball.IsBallMoving());
}

}  // namespace
