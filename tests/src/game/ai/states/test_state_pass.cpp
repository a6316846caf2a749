// The pass states: the kick at the key frame, the receiver, the run-up limit
// of the fast kicks, the long pass's power, the human cross at his gauge
// power, the curl of a corner, the fake cross and a kick out of a turn.
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "src/game/ai/match/MatchHost.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/VarsManager.h"
#include "tests/src/game/ai/player/KickTestFixture.h"

namespace {

class PassStateTest : public KickMatchTest {
protected:
    void SetUp() override
    {
        KickMatchTest::SetUp();
        ClearKeyFrameInfo();
        for (int a = 0; a < 252; ++a)
            lib.GetAnimationSetInfo(a)->m_nFrames = kClipFrames;
    }
    void TearDown() override
    {
        ClearKeyFrameInfo();
        KickMatchTest::TearDown();
    }

    // Key frame `key` (entered at frame `lead`), contact `contact` x 100
    // ahead (500 by default), heights 0-500.
    void KeyFrame(int behavior, int8_t key, uint8_t lead = 0, uint8_t contact = 5)
    {
        std::vector<uint8_t> buf(4 + (size_t)kBehaviorActionCount * kKeyFrameRecordSize, 0);
        buf[0] = (uint8_t)kBehaviorActionCount;
        buf[1] = (uint8_t)(kBehaviorActionCount >> 8);
        uint8_t* r = buf.data() + 4 + (size_t)behavior * kKeyFrameRecordSize;
        r[0] = (uint8_t)key;
        r[1] = (uint8_t)key;
        r[2] = contact;
        r[4] = 10;  // reach 1,000
        r[6] = 5;   // up to 500 high
        r[7] = lead;
        ASSERT_EQ(1, LoadKeyFrameInfoFromBuffer(buf.data(), buf.size()));
    }
    // The kicker at (x, z) facing dir, holding the ball at his feet.
    CPlayer* Kicker(int x, int z, int dir)
    {
        CPlayer* p = Passer(x, z, dir);
        p->SetAnimationLibrary(&lib);
        PlaceBall(x + 500, z);
        p->m_Move.m_nBallDist = 500;
        p->GetBall(true);
        return p;
    }
    // Runs the current kick state until the ball leaves or the state ends;
    // the number of updates it took, -1 without a kick.
    int RunToKick(CPlayer* p, CPlayerState* st, int maxFrames = 15)
    {
        const int kicks = ball->m_Status.m_nKickCounter;
        for (int i = 1; i <= maxFrames && p->m_pCurState == st && !st->IsComplete(); ++i) {
            p->UpdateState();
            if (ball->m_Status.m_nKickCounter != kicks)
                return i;
        }
        return -1;
    }
    void LongPass(CPlayer* p, int behavior, int kind, int power, const M3DXVector3& target, CPlayer* receiver = nullptr)
    {
        _State_Param_LongPass rec;
        rec.m_nBehavior = behavior;
        rec.m_nKickDir = p->m_Move.m_nDir;
        rec.m_nContactHigh = 500;
        rec.m_vTarget = M3DXVector3(target.x, power, target.z);
        rec.m_pReceiver = receiver;
        rec.m_nKind = kind;
        p->SetState(PLAYER_STATE_LONGPASS, &rec);
    }
    void ShortPass(CPlayer* p, int behavior, const M3DXVector3& target, CPlayer* receiver,
                   const M3DXVector3& runUp = M3DXVector3())
    {
        _State_Param_ShortPass rec;
        rec.m_nBehavior = behavior;
        rec.m_nKickDir = p->m_Move.m_nDir;
        rec.m_vRunUp = runUp;
        rec.m_nContactHigh = 500;
        rec.m_vTarget = target;
        rec.m_pReceiver = receiver;
        p->SetState(PLAYER_STATE_SHORTPASS, &rec);
    }
    // The angle (16 bits) by which the kick's target was turned about the
    // ball's position, from the target the state was given.
    int TurnOfKick(const M3DXVector3& from, const M3DXVector3& given) const
    {
        const double a = std::atan2((double)(given.z - from.z), (double)(given.x - from.x));
        const double b =
            std::atan2((double)(ball->m_KickArgs[1] - from.z), (double)(ball->m_KickArgs[0] - from.x));
        double d = b - a;
        while (d > M_PI)
            d -= 2 * M_PI;
        while (d < -M_PI)
            d += 2 * M_PI;
        return (int)std::lround(d * 65536.0 / (2 * M_PI));
    }

    enum { kClipFrames = 20 };
    CPlayerAnimationLibrary lib;
};

TEST_F(PassStateTest, TheShortPassLeavesTheFootAtTheKeyFrameAndNamesTheReceiver)
{
    KeyFrame(82, 4);
    CPlayer* p = Kicker(0, 0, 4);
    CPlayer* mate = Player(0, 8);
    Place(mate, 20000, 0);
    ShortPass(p, 82, M3DXVector3(20000, 0, 0), mate);
    // Key frame 4 = 200 ms; the window opens 16 ms before: clock 33, 66, ...
    const int at = RunToKick(p, &p->m_StateShortPass);
    ASSERT_GT(at, 0);
    EXPECT_GE(p->m_StateShortPass.m_nElapsedMs, 200 - 33 / 2);
    EXPECT_LE(p->m_StateShortPass.m_nElapsedMs, 200 + 50);
    EXPECT_EQ(FOOTBALL_STATE_PASS, ball->GetBallState());
    EXPECT_EQ(nullptr, ball->GetCapture());
    EXPECT_EQ(mate, Status().m_pBallReceiver[0]);
    EXPECT_EQ(p, Status().m_pLastKicker);
    // The kick is played once; the clip runs on to its end.
    const int kicks = ball->m_Status.m_nKickCounter;
    for (int i = 0; i < 40 && !p->m_StateShortPass.IsComplete(); ++i)
        p->UpdateState();
    EXPECT_TRUE(p->m_StateShortPass.IsComplete());
    EXPECT_EQ(kicks, ball->m_Status.m_nKickCounter);
    EXPECT_EQ(0, p->m_Move.m_nSpeed);
}

TEST_F(PassStateTest, AClipShortForItsEntryAndKeyFramesStillKicksOnTheKeyFrame)
{
    // Entered at frame 12 with the key frame at 20 in a clip of 28 frames:
    // 28 - 12 - 2 would end the kick at frame 14, before its key frame.
    lib.GetAnimationSetInfo(GetPlayerActionFromBehavior(88))->m_nFrames = 28;
    KeyFrame(88, 20, 12);
    CPlayer* p = Kicker(0, 0, 4);
    ShortPass(p, 88, M3DXVector3(20000, 0, 0), nullptr);
    EXPECT_EQ(21, p->m_StateShortPass.m_nEndFrame);
    ASSERT_GT(RunToKick(p, &p->m_StateShortPass), 0);
    // The clock had reached the key frame's 1,000 ms when the ball left
    // (the update then moved it on by one frame time).
    const int atKick = p->m_StateShortPass.m_nElapsedMs - p->GetTickTimeOffset(true);
    EXPECT_NEAR(1000, atKick, p->GetTickTimeOffset(true));
    EXPECT_EQ(FOOTBALL_STATE_PASS, ball->GetBallState());
}

TEST_F(PassStateTest, AShortPassWithoutReceiverNamesTheTeamMateNearestTheTarget)
{
    KeyFrame(82, 2);
    CPlayer* p = Kicker(0, 0, 4);
    CPlayer* near = Player(0, 9);
    Place(near, 30000, 2000);
    ShortPass(p, 82, M3DXVector3(30000, 0, 0), nullptr);
    ASSERT_GT(RunToKick(p, &p->m_StateShortPass), 0);
    EXPECT_EQ(near, Status().m_pBallReceiver[0]);
    EXPECT_EQ(30000, ball->m_KickArgs[0]);
    EXPECT_EQ(0, ball->m_KickArgs[1]);
}

TEST_F(PassStateTest, TheFastKickRunUpIsLimitedTo550)
{
    const struct {
        int behavior, x, z, length;
    } cases[] = {
        {218, 551, 0, 550}, {219, 0, -900, 550}, {218, 550, 0, 550}, {218, 300, 400, 500}, {88, 900, 0, 900},
    };
    for (const auto& c : cases) {
        KeyFrame(c.behavior, 4);
        CPlayer* p = Kicker(0, 0, 4);
        ShortPass(p, c.behavior, M3DXVector3(20000, 0, 0), nullptr, M3DXVector3(c.x, 0, c.z));
        const M3DXVector3& r = p->m_StateShortPass.m_Param.m_vRunUp;
        EXPECT_EQ(c.length, CVectorHelper::Distance(r.x, r.z)) << c.behavior << " " << c.x << "," << c.z;
        EXPECT_EQ(0, r.y);
    }
}

TEST_F(PassStateTest, LongPassPowerFromTheRecord)
{
    // The target's height carries the power; kind 2 with power 0 and every
    // kind 8 play at 100. The height never reaches the ball.
    const struct {
        int kind, power, expected;
    } cases[] = {
        {2, 0, 100}, {2, 40, 40}, {8, 0, 100}, {8, 35, 100}, {0, 0, 0}, {1, 60, 60},
    };
    for (const auto& c : cases) {
        KeyFrame(104, 3);
        CPlayer* p = Kicker(0, 0, 4);
        LongPass(p, 104, c.kind, c.power, M3DXVector3(40000, 0, 0));
        EXPECT_EQ(c.expected, p->m_StateLongPass.m_nPower) << c.kind << "/" << c.power;
        EXPECT_EQ(0, p->m_StateLongPass.m_Param.m_vTarget.y);
    }
}

TEST_F(PassStateTest, AKindTwoPassWithPowerZeroCurlsAtACornerAsAFullPowerPass)
{
    // At a corner the curl is power x 13 / 100: a kind-2 pass recorded with
    // power 0 curls (it plays at 100) while a power of 7 gives no curl.
    const struct {
        int kind, power;
        bool curls;
    } cases[] = {{2, 0, true}, {2, 7, false}, {2, 8, true}, {8, 7, true}};
    for (const auto& c : cases) {
        std::set<int> turns;
        for (int seed = 1; seed <= 30; ++seed) {
            Math::SeedRandom(seed);
            Status().m_eMatchState = MATCH_STATE_CORNER;
            KeyFrame(104, 3);
            CPlayer* p = Kicker(100000, 60000, 4);
            const M3DXVector3 target(120000, 0, 0);
            LongPass(p, 104, c.kind, c.power, target);
            ASSERT_GT(RunToKick(p, &p->m_StateLongPass), 0);
            const int t = TurnOfKick(Status().m_vLastKickBallPos, target);
            turns.insert(t > 20 ? 1 : (t < -20 ? -1 : 0));
        }
        if (c.curls)
            EXPECT_EQ(3u, turns.size()) << c.kind << "/" << c.power;
        else
            EXPECT_EQ((std::set<int>{0}), turns) << c.kind << "/" << c.power;
    }
}

TEST_F(PassStateTest, TheComputersCornerCurlsLeftRightOrNotAtAll)
{
    // 13 x 65,535 / 660 = 1,290 sixteen-bit units either way, or none.
    std::set<int> turns;
    for (int seed = 1; seed <= 40; ++seed) {
        Math::SeedRandom(seed);
        Status().m_eMatchState = MATCH_STATE_CORNER;
        KeyFrame(104, 3);
        CPlayer* p = Kicker(100000, 60000, 4);
        const M3DXVector3 target(120000, 0, 0);
        LongPass(p, 104, 8, 100, target);
        ASSERT_GT(RunToKick(p, &p->m_StateLongPass), 0);
        const int t = TurnOfKick(Status().m_vLastKickBallPos, target);
        EXPECT_TRUE(std::abs(t) <= 4 || std::abs(std::abs(t) - 1290) <= 4) << t;
        turns.insert(t > 645 ? 1 : (t < -645 ? -1 : 0));
    }
    EXPECT_EQ((std::set<int>{-1, 0, 1}), turns);
    // Out of a corner the same pass is not curled.
    Status().m_eMatchState = MATCH_STATE_NORMAL;
    KeyFrame(104, 3);
    CPlayer* p = Kicker(100000, 60000, 4);
    LongPass(p, 104, 8, 100, M3DXVector3(120000, 0, 0));
    ASSERT_GT(RunToKick(p, &p->m_StateLongPass), 0);
    EXPECT_EQ(0, TurnOfKick(Status().m_vLastKickBallPos, M3DXVector3(120000, 0, 0)));
    EXPECT_EQ(120000, ball->m_KickArgs[0]);
}

TEST_F(PassStateTest, AHumansCrossPlaysAtHisGaugePowerAndOver100At50)
{
    const struct {
        bool human;
        float gauge;
        int kind, x, expectedState, expectedPower;
    } cases[] = {
        {true, 101.0f, 2, 100000, FOOTBALL_STATE_CROSS, 50},
        {true, 130.0f, 8, 100000, FOOTBALL_STATE_CROSS, 50},
        {true, 80.0f, 2, 100000, FOOTBALL_STATE_CROSS, 80},
        {true, 100.0f, 2, 100000, FOOTBALL_STATE_CROSS, 100},
        {false, 101.0f, 2, 100000, FOOTBALL_STATE_CROSS, -1},  // the computer: the ball's own power
        {true, 101.0f, 2, 0, FOOTBALL_STATE_LONG_PASS, -1},     // not in the attack area: a lofted pass
        {true, 101.0f, 0, 100000, FOOTBALL_STATE_LONG_PASS, -1},
        {true, 101.0f, 1, 100000, FOOTBALL_STATE_LONG_PASS_FIRST, -1},
    };
    for (const auto& c : cases) {
        KeyFrame(104, 3);
        CPlayer* p = Kicker(c.x, 40000, 4);
        p->SetInputHandle(c.human ? Pad() : nullptr);
        if (c.human)
            Pad()->GetPowerGuage()->SetPower(c.gauge);
        LongPass(p, 104, c.kind, 100, M3DXVector3(c.x + 20000, 0, 0));
        ASSERT_GT(RunToKick(p, &p->m_StateLongPass), 0);
        EXPECT_EQ(c.expectedState, (int)p->m_StateLongPass.m_nBallState) << c.gauge << " kind " << c.kind;
        EXPECT_EQ(c.expectedPower, ball->m_KickArgs[2]) << c.gauge << " kind " << c.kind;
        p->SetInputHandle(nullptr);
    }
}

TEST_F(PassStateTest, TheFakeCrossPushesTheBallToTheSideAndRunsAfterIt)
{
    const struct {
        int behavior, side;
    } cases[] = {{100, -2}, {238, -2}, {101, 2}, {237, 2}};
    for (const auto& c : cases) {
        KeyFrame(c.behavior, 3);
        CPlayer* p = Kicker(0, 0, 4);
        LongPass(p, c.behavior, 2, 100, M3DXVector3(40000, 0, 0));
        const int dir = (4 + c.side) & 15;
        EXPECT_EQ(dir, p->m_StateLongPass.m_Param.m_nKickDir);
        ASSERT_GT(RunToKick(p, &p->m_StateLongPass), 0);
        EXPECT_EQ(FOOTBALL_STATE_REFLECT, ball->GetBallState());
        const M3DXVector3 push = p->m_Move.m_vPos + CVectorHelper::Vec3FromDirAndLen(p->m_Move.m_nSpeedRun * 25, dir);
        EXPECT_NEAR(push.x, ball->m_KickArgs[0], 600);
        EXPECT_NEAR(push.z, ball->m_KickArgs[1], 600);
        EXPECT_EQ(20, ball->m_KickArgs[3]);  // arriving softly
        for (int i = 0; i < 60 && p->m_pCurState == &p->m_StateLongPass; ++i)
            p->UpdateState();
        EXPECT_EQ(&p->m_StateRunToWithBall, p->m_pCurState) << c.behavior;
        EXPECT_EQ(ball->m_KickArgs[0], p->m_StateRunToWithBall.m_vDest.x);
    }
}

TEST_F(PassStateTest, AKickOutOfATurnAcrossAngleZeroStartsTheShortWayRound)
{
    KeyFrame(82, 4);
    CPlayer* p = Kicker(0, 0, 15);
    // A turn from direction 15 to direction 1, half done.
    CPlayerState_TurnOn& turn = p->m_StateTurnOn;
    turn.m_nStartDegree = 15 * 4096;
    turn.m_nTargetDir = 1;
    turn.m_nTurnFrames = 4;
    turn.m_nElapsedFrames = 2;
    p->m_Move.m_nState = PLAYER_STATE_TURNON;
    ShortPass(p, 82, M3DXVector3(20000, 0, 2000), nullptr);
    EXPECT_EQ(0, p->m_Move.m_nAngle);
    EXPECT_EQ(0, p->m_Move.m_nDir);
    EXPECT_EQ(0, ball->m_nKickerFacing);
}

TEST_F(PassStateTest, ALongBallIsPlayedWhereTheRunUpsTurnLeavesTheFoot)
{
    // Contact 2,500 ahead, far enough that the contact's reach and width
    // tell one direction from the next; a quarter turn during the run-up.
    // The ball rests where the foot ends up, or where it started out.
    const struct {
        int turn, ballDir;
        bool kicks;
    } cases[] = {
        {4, 8, true},    // a quarter turn to the left: met
        {-4, 0, true},   // to the right: met
        {0, 4, true},    // no turn: met straight ahead
        {4, 4, false},   // the foot has turned away from a ball left ahead
    };
    for (const auto& c : cases) {
        KeyFrame(110, 4, 0, 25);
        CPlayer* p = Passer(0, 0, 4);
        p->SetAnimationLibrary(&lib);
        p->LoseBall();
        ball->ReleaseCapture();
        const M3DXVector3 at = CVectorHelper::Vec3FromDirAndLen(2500, c.ballDir);
        PlaceBall(at.x, at.z);
        p->m_Move.m_nBallDist = 2500;
        _State_Param_LongPass rec;
        rec.m_nBehavior = 110;
        rec.m_nKickDir = (4 + c.turn) & 15;
        rec.m_nTurn = c.turn;
        rec.m_nContactHigh = 500;
        rec.m_vTarget = CVectorHelper::Vec3FromDirAndLen(40000, rec.m_nKickDir);
        rec.m_vTarget.y = 60;
        p->SetState(PLAYER_STATE_LONGPASS, &rec);
        const int kickedAt = RunToKick(p, &p->m_StateLongPass, 20);
        EXPECT_EQ(c.kicks, kickedAt > 0) << "turn " << c.turn << " ball along " << c.ballDir;
    }
}

TEST_F(PassStateTest, AKickOutOfAFastClipMeetsTheBallWhenAKickOutOfANormalOneDoes)
{
    // A standing player's clip plays at up to twice the normal speed; the
    // kick's own clip at the normal speed. The key frame must not come
    // sooner because the clip the kick replaces was a fast one: the search
    // that chose the kick timed the ball for the kick's own clip.
    const bool ownTables = gAnimSpeedFactors == nullptr;
    if (ownTables) {
        VarsManager::initAnimSpeeds();
        VarsManager::initAnimLinkedStat();
    }
    const AnimSpeedFactor keep0 = gAnimSpeedFactors[0];
    const int kickAction = GetPlayerActionFromBehavior(82);
    const AnimSpeedFactor keepKick = gAnimSpeedFactors[kickAction];
    VarsManager::setupAnimScale((unsigned)kickAction, 0, 50, 100, 100);
    int updates[2] = {0, 0};
    for (int fast = 0; fast < 2; ++fast) {
        VarsManager::setupAnimScale(0, 0, 50, fast ? 200 : 100, fast ? 200 : 100);
        KeyFrame(82, 4);
        CPlayer* p = Kicker(0, 0, 4);
        p->m_Action.m_nAction = 0;  // standing
        ShortPass(p, 82, M3DXVector3(20000, 0, 0), nullptr);
        EXPECT_EQ(p->GetTickTimeOffset(false), p->m_StateShortPass.m_nElapsedMs) << "fast " << fast;
        updates[fast] = RunToKick(p, &p->m_StateShortPass);
        EXPECT_GT(updates[fast], 0) << "fast " << fast;
    }
    EXPECT_EQ(updates[0], updates[1]);
    gAnimSpeedFactors[0] = keep0;
    gAnimSpeedFactors[kickAction] = keepKick;
    if (ownTables)
        VarsManager::freeAnimTables();
}

TEST_F(PassStateTest, NoKickWhenTheBallIsOutOfReach)
{
    KeyFrame(82, 3);
    CPlayer* p = Kicker(0, 0, 4);
    p->LoseBall();
    ball->ReleaseCapture();
    PlaceBall(-30000, 0);
    p->m_Move.m_nBallDist = 30000;
    ShortPass(p, 82, M3DXVector3(20000, 0, 0), nullptr);
    EXPECT_EQ(-1, RunToKick(p, &p->m_StateShortPass, 60));
    EXPECT_TRUE(p->m_StateShortPass.IsComplete());
    EXPECT_FALSE(p->m_StateShortPass.m_bKicked);
}

// Keeps the commentary the match asks for: single lines and sequences.
class CommentaryHost : public CHeadlessMatchHost {
public:
    void PlayMatchStream(int slot) override { lines.push_back({slot}); }
    void PlayMatchConcat(const int* slots, int count) override { lines.emplace_back(slots, slots + count); }
    std::vector<std::vector<int>> lines;
};

enum {
    kCleared = 4773,         // "vfx_cleared_it"
    kCross = 4778,           // "vfx_cross"
    kDangerousCross = 4779,  // "vfx_dangerous_cross"
    kLongPassLine = 4892,    // "vfx_long_pass"
    kNearPost = 4928,        // "vfx_pass_near_post"
    kWonderful = 5047,       // "vfx_wonderful"
};

// The line after a long ball, by what the ball does (no player of these
// matches has a recorded name, so the lines that need one fall back or
// are left out): a clearance under pressure from the own box, a switch of
// play, a cross, an ordinary long ball, and silence just after a goal kick.
TEST_F(PassStateTest, ALongBallIsCommentedByWhatItDoes)
{
    CommentaryHost rec;
    SetMatchHost(&rec);
    const struct {
        const char* what;
        int x, z, kind;
        M3DXVector3 target;
        int prevMatchState, framesSince;
        std::set<int> allowed;  // the single lines it may say; 0: no line
        std::set<int> heard;    // the lines that must be heard over the kicks
    } cases[] = {
        // In the own box with an opponent (parked at x -118,000) close by.
        {"clearance", -110000, 0, 0, M3DXVector3(0, 60, 0), MATCH_STATE_NONE, 0, {kCleared}, {kCleared}},
        {"switch of play", 0, 45000, 0, M3DXVector3(40000, 60, -45000), MATCH_STATE_NONE, 0, {kWonderful}, {kWonderful}},
        {"switch just after a goal kick", 0, 45000, 0, M3DXVector3(40000, 60, -45000), MATCH_STATE_GOAL_KICK, 20,
         {0}, {0}},
        {"switch 31 frames after a goal kick", 0, 45000, 0, M3DXVector3(40000, 60, -45000), MATCH_STATE_GOAL_KICK, 31,
         {kWonderful}, {kWonderful}},
        {"long ball", 0, 0, 0, M3DXVector3(60000, 60, 10000), MATCH_STATE_NONE, 0, {0, kLongPassLine},
         {0, kLongPassLine}},
        // Wide in the attack area, aimed beyond the near post's side.
        {"cross", 80000, 40000, 2, M3DXVector3(128000, 60, 8000), MATCH_STATE_NONE, 0, {kCross, kNearPost},
         {kCross, kNearPost}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<int> heard;
        for (int kick = 0; kick < 40; ++kick) {
            KeyFrame(104, 3);
            CPlayer* p = Kicker(c.x, c.z, 4);
            Status().m_eMatchState = MATCH_STATE_NORMAL;
            Status().m_ePrevMatchState = c.prevMatchState;
            Status().m_nFramesSinceSetMatchState = c.framesSince;
            rec.lines.clear();
            LongPass(p, 104, c.kind, 60, c.target);
            ASSERT_GT(RunToKick(p, &p->m_StateLongPass), 0);
            ASSERT_LE(rec.lines.size(), 1u);
            const int line = rec.lines.empty() ? 0 : (rec.lines[0].size() == 1 ? rec.lines[0][0] : -1);
            EXPECT_EQ(1u, c.allowed.count(line)) << "line " << line;
            heard.insert(line);
        }
        for (int line : c.heard)
            EXPECT_EQ(1u, heard.count(line)) << "never heard " << line;
    }
    SetMatchHost(&host);
}

enum {
    kSmartPass = 5010,      // "vfx_smart_pass"
    kAmbitiousPass = 4754,  // "vfx_ambitious_pass"
    kGoodSolution = 4874,   // "vfx_good_solution"
    kOneTwo = 4923,         // "vfx_one_two"
};

// The line after a pass along the ground (no player has a recorded name
// here): into the box, a through ball into it, wide of the box to a man in
// it, the wall's return of a one-two, and nothing in midfield.
TEST_F(PassStateTest, AShortPassIntoTheBoxOrAOneTwoIsCommented)
{
    CommentaryHost rec;
    SetMatchHost(&rec);
    const struct {
        const char* what;
        int x;
        M3DXVector3 target;
        bool through, wall;
        std::set<int> allowed, heard;
    } cases[] = {
        {"into the box", 80000, M3DXVector3(100000, 0, 10000), false, false, {0, kSmartPass}, {0, kSmartPass}},
        {"through ball into the box", 80000, M3DXVector3(100000, 0, 10000), true, false, {kAmbitiousPass},
         {kAmbitiousPass}},
        {"through ball wide of the box to a man in it", 80000, M3DXVector3(100000, 0, 60000), true, false,
         {kGoodSolution}, {kGoodSolution}},
        {"the wall's return", 80000, M3DXVector3(100000, 0, 10000), false, true, {kOneTwo}, {kOneTwo}},
        {"midfield", 0, M3DXVector3(20000, 0, 10000), false, false, {0}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<int> heard;
        for (int kick = 0; kick < 40; ++kick) {
            KeyFrame(82, 3);
            CPlayer* p = Kicker(c.x, 0, 4);
            CPlayer* receiver = Player(0, 8);
            // The receiver stands in the attacked box, or near the target
            // of a pass in midfield.
            if (c.x > 0)
                Place(receiver, 110000, 20000);
            else
                Place(receiver, c.target.x, c.target.z);
            Status().m_eMatchState = MATCH_STATE_NORMAL;
            Status().m_pOneTwoWall[0] = c.wall ? p : nullptr;
            rec.lines.clear();
            _State_Param_ShortPass sp;
            sp.m_nBehavior = 82;
            sp.m_nKickDir = p->m_Move.m_nDir;
            sp.m_nContactHigh = 500;
            sp.m_vTarget = c.target;
            sp.m_pReceiver = receiver;
            sp.m_bThrough = c.through ? 1 : 0;
            p->SetState(PLAYER_STATE_SHORTPASS, &sp);
            ASSERT_GT(RunToKick(p, &p->m_StateShortPass), 0);
            ASSERT_LE(rec.lines.size(), 1u);
            const int line = rec.lines.empty() ? 0 : (rec.lines[0].size() == 1 ? rec.lines[0][0] : -1);
            EXPECT_EQ(1u, c.allowed.count(line)) << "line " << line;
            heard.insert(line);
        }
        Status().m_pOneTwoWall[0] = nullptr;
        for (int line : c.heard)
            EXPECT_EQ(1u, heard.count(line)) << "never heard " << line;
    }
    SetMatchHost(&host);
}

}  // namespace
