// The trap: the first touch by trap clip and technique, the stop-ball
// spread, the run-up of a trap with its key frame at 0, the reach of the
// take-in-front clip, the break-off when somebody else has the ball, and the
// end of the clip.
#include <set>

#include <gtest/gtest.h>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/VarsManager.h"
#include "tests/src/game/ai/player/ContactFixture.h"
#include "tests/src/game/ai/player/KickTestFixture.h"

namespace {

class TrapTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        VarsManager::createAllVars();
        host.SetFrameTime(33);
        p = P(0, 5);
        p->SetAvailable(1);
        p->m_Move.m_nSpeedWalk = 100;
        p->m_Move.m_nSpeedRun = 250;
        p->m_Move.m_nSpeedFast = 320;
        p->m_pAbility = ability;
        p->SetAnimationLibrary(&lib);
        for (int a = 0; a < 252; ++a)
            lib.GetAnimationSetInfo(a)->m_nFrames = kClipFrames;
        BallAt(M3DXVector3(500, 0, 0));
        Stand(p, 0, 0, 4);  // facing +x, the ball 500 ahead
    }

    // A trap clip whose key frame is `key` and whose contact lies 500 ahead.
    void KeyFrame(int behavior, int8_t key, int8_t dist = 5)
    {
        LoadKeyFrames({{behavior, key, key, dist, 0, 10, 0, 5, 0, 0, 0}});
    }
    void Trap(int behavior, const M3DXVector3& runUp = M3DXVector3(), int endDir = 4, int resume = 0)
    {
        _State_Param_Trap rec;
        rec.m_nBehavior = behavior;
        rec.m_nEndDir = endDir;
        rec.m_vRunUp = runUp;
        rec.m_nContactLow = 0;
        rec.m_nContactHigh = 500;
        rec.m_nResumeState = resume;
        p->SetState(PLAYER_STATE_TRAP, &rec);
    }
    // Runs the trap until the ball is touched (or the state ends); the
    // kick counter of the ball tells the touch.
    bool RunToTouch(int maxFrames = 12)
    {
        const int kicks = ball.m_Status.m_nKickCounter;
        for (int i = 0; i < maxFrames && p->m_pCurState == &p->m_StateTrap && !p->m_StateTrap.IsComplete(); ++i) {
            p->UpdateState();
            if (ball.m_Status.m_nKickCounter != kicks)
                return true;
        }
        return ball.m_Status.m_nKickCounter != kicks;
    }
    // Where the first touch sent the ball, measured from the player.
    int TouchLength() const { return ball.m_KickArgs[0] - p->m_Move.m_vPos.x; }

    enum { kClipFrames = 20 };
    uint8_t ability[32] = {};
    CPlayerAnimationLibrary lib;
    CPlayer* p = nullptr;
};

TEST_F(TrapTest, StopBallAtTechnique99PushesTheBall1600Or1632)
{
    ability[3] = 99;
    KeyFrame(33, 2);
    std::set<int> lengths;
    for (int seed = 1; seed <= 40; ++seed) {
        Math::SeedRandom(seed);
        BallAt(M3DXVector3(500, 0, 0));
        Stand(p, 0, 0, 4);
        Trap(33);
        ASSERT_TRUE(RunToTouch()) << "seed " << seed;
        EXPECT_EQ(FOOTBALL_STATE_REFLECT, ball.GetBallState());
        EXPECT_EQ(0, ball.m_KickArgs[1]);  // along the facing
        // Speed: at least 100 for a stop-ball, then halved; the spread adds
        // at most one fiftieth.
        EXPECT_TRUE(ball.m_KickArgs[2] == 50 || ball.m_KickArgs[2] == 51) << ball.m_KickArgs[2];
        lengths.insert(TouchLength());
    }
    EXPECT_EQ((std::set<int>{1600, 1632}), lengths);
}

TEST_F(TrapTest, StopBallAtTechnique0SpreadsUpToThreeTimesAsFar)
{
    ability[3] = 0;
    KeyFrame(33, 2);
    int longest = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        Math::SeedRandom(seed);
        BallAt(M3DXVector3(500, 0, 0));
        Stand(p, 0, 0, 4);
        Trap(33);
        ASSERT_TRUE(RunToTouch());
        const int len = TouchLength();
        EXPECT_GE(len, 1600);
        EXPECT_LE(len, 4800);
        longest = std::max(longest, len);
    }
    EXPECT_GT(longest, 3200);  // the spread really spreads
}

TEST_F(TrapTest, FirstTouchByClipAndTechnique)
{
    // Defaults: CTL 100, technique floor 65 and influence 30, so a technique
    // of 65 or less gives the factor 1.3 and 99 about 1.00857.
    const struct {
        int behavior, technique;
        std::set<int> lengths;
    } cases[] = {
        {28, 99, {1008}},         // control: 1,000 x factor
        {28, 40, {1300}},
        {29, 65, {3120}},         // low control: 2,400 x 1.3
        {30, 99, {1815}},         // high control: 1,800 x factor
        {214, 99, {1008}},        // far control
        {32, 99, {2400, 2448}},   // stop-ball clip 32: 2,400 spread by technique
        {72, 99, {6000, 6120}},   // dribble run
        {204, 99, {7200, 7344}},  // dribble from the side
        {35, 99, {4800, 4896}},
    };
    for (const auto& c : cases) {
        ability[3] = (uint8_t)c.technique;
        KeyFrame(c.behavior, 2);
        for (int seed = 1; seed <= 6; ++seed) {
            Math::SeedRandom(seed);
            BallAt(M3DXVector3(500, 0, 0));
            Stand(p, 0, 0, 4);
            Trap(c.behavior);
            ASSERT_TRUE(RunToTouch()) << c.behavior;
            EXPECT_TRUE(c.lengths.count(TouchLength())) << "behaviour " << c.behavior << " touched "
                                                         << TouchLength();
        }
    }
}

TEST_F(TrapTest, ATrappedPassOnTheHighControlClipsCallsWhatControl)
{
    // "vfx_what_control" (stream 5045) for clips 30, 31 and 35 when the ball
    // arrived as a pass or long pass; not for a ball at rest or another clip.
    const struct {
        int behavior;
        FOOTBALLSTATE arrived;
        bool line;
    } cases[] = {
        {30, FOOTBALL_STATE_PASS, true},       {35, FOOTBALL_STATE_LONG_PASS, true},
        {30, FOOTBALL_STATE_LONG_PASS_FIRST, true}, {30, FOOTBALL_STATE_CROSS, false},
        {28, FOOTBALL_STATE_PASS, false},      {30, FOOTBALL_STATE_NONE, false},
    };
    for (const auto& c : cases) {
        host.cues.clear();
        KeyFrame(c.behavior, 2);
        const M3DXVector3 at(500, 0, 0);
        if (c.arrived == FOOTBALL_STATE_NONE)
            BallAt(at);
        else
            BallPath(c.arrived, {at, at, at, at, at, at, at, at});
        Stand(p, 0, 0, 4);
        Trap(c.behavior);
        ASSERT_TRUE(RunToTouch()) << c.behavior;
        bool played = false;
        for (const auto& cue : host.cues)
            played |= cue.kind == 's' && cue.slots == std::vector<int>{5045};
        EXPECT_EQ(c.line, played) << c.behavior << " arrived " << (int)c.arrived;
    }
}

TEST_F(TrapTest, AKeyFrameAtZeroMovesTheWholeRunUpAndEndsAfterFrameOne)
{
    host.SetFrameTime(50);
    BallAt(M3DXVector3(40000, 0, 0));  // out of reach: no touch
    KeyFrame(2, 0);
    Trap(2, M3DXVector3(300, 0, 0), 4);
    EXPECT_EQ(M3DXVector3(300, 0, 0), p->m_Move.m_vVelocity);
    p->UpdatePosition();  // the frame the trap started in
    EXPECT_EQ(300, p->m_Move.m_vPos.x);
    p->UpdateState();
    EXPECT_TRUE(p->m_StateTrap.IsComplete());
    EXPECT_EQ(&p->m_StateWait, p->m_pCurState);
}

TEST_F(TrapTest, TakeInFrontWithAnEarlyKeyFrameUsesItsFullReach)
{
    // The reach of clip 206 grows from 1,200 over the window; with the key
    // frame at 2 or earlier the window has no length and the full reach
    // counts at once.
    for (int8_t key : {int8_t(1), int8_t(2)}) {
        ability[3] = 99;
        KeyFrame(206, key, 30);  // reach 3,000
        BallAt(M3DXVector3(3000, 0, 0));
        Stand(p, 0, 0, 4);
        Trap(206);
        EXPECT_TRUE(RunToTouch()) << "key " << int(key);
        EXPECT_TRUE(p->m_StateTrap.m_bTouched);
    }
}

TEST_F(TrapTest, SomebodyHoldingTheBallEndsTheTrapAtOnce)
{
    KeyFrame(28, 6);
    Trap(28, M3DXVector3(400, 0, 0));
    ball.SetCapture(P(1, 7));
    p->UpdateState();
    EXPECT_TRUE(p->m_StateTrap.IsComplete());
    EXPECT_EQ(&p->m_StateWait, p->m_pCurState);
    EXPECT_EQ(0, p->GetBehavior());
    EXPECT_EQ(0, p->m_Move.m_nSpeed);
}

TEST_F(TrapTest, WithoutContactTheClipRunsOutFacingTheEndDirection)
{
    BallAt(M3DXVector3(-40000, 0, 0));
    KeyFrame(28, 4);
    Trap(28, M3DXVector3(), 9);
    // The clip's clock runs at the clip's speed.
    const int t = p->GetTickTimeOffset(true);
    int frames = 0;
    while (p->m_pCurState == &p->m_StateTrap && frames < 100) {
        p->UpdateState();
        ++frames;
    }
    EXPECT_FALSE(p->m_StateTrap.m_bTouched);
    EXPECT_EQ(&p->m_StateWait, p->m_pCurState);
    EXPECT_EQ(9, p->m_Move.m_nDir);
    EXPECT_EQ(9 * 4096, p->m_Move.m_nAngle);
    // The clip of 20 frames ends at frame 18: the clock starts at one frame
    // time and must reach 900 ms.
    EXPECT_EQ((900 - t + t - 1) / t, frames);
}

TEST_F(TrapTest, ABadKeyFrameOrClipSpeedNeverDividesByZero)
{
    // A negative key frame from the file and a clip of no frames: the trap
    // still runs and ends.
    lib.GetAnimationSetInfo(GetPlayerActionFromBehavior(207))->m_nFrames = 0;
    LoadKeyFrames({{207, -3, 0, 5, 0, 10, 0, 5, 0, 0, -1}});
    Trap(207, M3DXVector3(900, 0, 0));
    for (int i = 0; i < 5 && p->m_pCurState == &p->m_StateTrap; ++i)
        p->UpdateState();
    EXPECT_NE(&p->m_StateTrap, p->m_pCurState);
}

}  // namespace

namespace {

TEST_F(TrapTest, WithoutARecordTheTrapTouchesNothingAndEndsAtOnce)
{
    const int kicks = ball.m_Status.m_nKickCounter;
    Stand(p, 0, 0, 6);
    p->SetState(PLAYER_STATE_TRAP, nullptr);
    EXPECT_FALSE(p->m_StateTrap.IsComplete());
    p->UpdateState();
    EXPECT_EQ(&p->m_StateWait, p->m_pCurState);
    EXPECT_EQ(kicks, ball.m_Status.m_nKickCounter);
    EXPECT_EQ(6, p->m_Move.m_nDir);
}

}  // namespace

namespace {

// The stop-ball trap under a human's pad.
class StopBallPadTest : public KickMatchTest {
protected:
    void SetUp() override
    {
        KickMatchTest::SetUp();
        ClearKeyFrameInfo();
        for (int a = 0; a < 252; ++a)
            lib.GetAnimationSetInfo(a)->m_nFrames = 20;
        // The stop-ball clip: key frame 6, contact 500 ahead.
        std::vector<uint8_t> buf(4 + (size_t)kBehaviorActionCount * kKeyFrameRecordSize, 0);
        buf[0] = (uint8_t)kBehaviorActionCount;
        buf[1] = (uint8_t)(kBehaviorActionCount >> 8);
        uint8_t* r = buf.data() + 4 + 33 * kKeyFrameRecordSize;
        r[0] = r[1] = 6;
        r[2] = 5;
        r[6] = 5;
        ASSERT_EQ(1, LoadKeyFrameInfoFromBuffer(buf.data(), buf.size()));
        p = Control(5);
        Place(p, 0, 0);
        Face(p, 4);
        p->SetAnimationLibrary(&lib);
        for (int i = 0; i < 3; ++i)
            host.Frame(0);  // past the keypad's grace frames
    }
    void TearDown() override
    {
        ClearKeyFrameInfo();
        KickMatchTest::TearDown();
    }
    void StartTrap(int ballX)
    {
        PlaceBall(ballX, 0);
        p->m_Move.m_nBallDist = ballX;
        _State_Param_Trap rec;
        rec.m_nBehavior = 33;
        rec.m_nEndDir = 4;
        rec.m_nContactHigh = 500;
        p->SetState(PLAYER_STATE_TRAP, &rec);
    }

    CPlayerAnimationLibrary lib;
    CPlayer* p = nullptr;
};

TEST_F(StopBallPadTest, ThePadHeldStraightOnWithTheBallCloseTurnsIntoADribble)
{
    StartTrap(1500);
    host.Frame(KEY_RIGHT);  // direction 4, the facing
    p->UpdateState();
    EXPECT_TRUE(p->m_StateTrap.IsComplete());
    EXPECT_EQ(&p->m_StateRunToWithBall, p->m_pCurState);
}

TEST_F(StopBallPadTest, NoBreakOffWithoutThePad)
{
    StartTrap(1500);
    host.Frame(0);
    p->UpdateState();
    EXPECT_EQ(&p->m_StateTrap, p->m_pCurState);
    EXPECT_FALSE(p->m_StateTrap.IsComplete());
}

// While the human charges a kick the trap does not break off toward the
// pad: the pending input (the kind being charged) holds the direction test
// back until the kick is released.
TEST_F(StopBallPadTest, AKickBeingChargedHoldsTheBreakOffBack)
{
    for (const bool charging : {true, false}) {
        StartTrap(1500);
        CActionPowerGuage* gauge = p->m_pInput->GetPowerGuage();
        ASSERT_NE(nullptr, gauge);
        gauge->m_bCharging = charging ? 1 : 0;
        gauge->m_Result.kind = charging ? POWERGUAGE_SHORT_PASS : POWERGUAGE_NONE;
        host.Frame(KEY_RIGHT);  // direction 4, the facing, the ball close
        p->UpdateState();
        if (charging) {
            EXPECT_EQ(&p->m_StateTrap, p->m_pCurState);
            EXPECT_FALSE(p->m_StateTrap.IsComplete());
        } else {
            EXPECT_EQ(&p->m_StateRunToWithBall, p->m_pCurState);
        }
        gauge->m_bCharging = 0;
        gauge->m_Result.kind = POWERGUAGE_NONE;
    }
}

TEST_F(StopBallPadTest, WithTheBallFartherThan1799ThePadDoesNotStartAStraightDribble)
{
    StartTrap(1800);
    host.Frame(KEY_RIGHT);
    p->UpdateState();
    EXPECT_NE(&p->m_StateRunToWithBall, p->m_pCurState);
}

}  // namespace
