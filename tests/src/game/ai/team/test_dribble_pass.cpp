// The ball carrier's pass choices: offside judgement of a receiver, the lane
// of a pass point, the short-pass rating's distance window, backward passes
// only right after a kick-off, the through-pass interception search, and the
// selectors' behaviour with degenerate AI data.
#include <cstdlib>

#include "DribbleAttackFixture.h"
#include "engine/m3d/MathRandom.h"

namespace {

class DribblePassTest : public DribbleAttackTest {};

TEST_F(DribblePassTest, OffsideJudgementByDistanceBeyondTheLine)
{
    struct Case {
        int side;
        int line;      // the team's offside line (pitch x)
        int x;         // the mate's pitch x
        int draw;      // the doubt draw (0..100)
        int expected;
    };
    const int home = 0, away = 1;
    const Case cases[] = {
        {home, 50000, 49000, 100, 0},             // behind the line: onside whatever the draw
        {home, 50000, 50000, 100, 0},             // level
        {home, 50000, 50000 + 0x2401, 0, 1},      // clearly beyond: offside whatever the draw
        {home, 50000, 50000 + 0x2400, 15, 0},     // doubtful, draw 15: given onside
        {home, 50000, 50000 + 0x2400, 16, 1},     // doubtful, draw 16: offside
        {home, 50000, 50001, 16, 1},
        {away, -50000, -49000, 100, 0},           // team 1 attacks -x: mirrored
        {away, -50000, -50000 - 0x2401, 0, 1},
        {away, -50000, -50000 - 100, 15, 0},
        {away, -50000, -50000 - 100, 16, 1},
    };
    for (const Case& c : cases) {
        CTeam* t = tm->GetTeam(c.side);
        CDribblePool* p = static_cast<CDribblePool*>(t->GetPool(AI_POOL_DRIBBLE));
        p->m_pDraw = &draw;
        t->m_iOffsideLineX = c.line;
        CPlayer* mate = t->GetPlayer(9);
        Put(mate, c.x, 0);
        draw.values = {c.draw};
        draw.next = 0;
        EXPECT_EQ(c.expected, p->IsPlayerOffside(mate)) << "team " << t->m_iTeamIndex << " line " << c.line << " x "
                                                        << c.x << " draw " << c.draw;
        p->m_pDraw = nullptr;
    }
    pool->m_pDraw = &draw;
}

TEST_F(DribblePassTest, ADoubtfulMateIsOffsideInEightyFiveOfEveryHundredAndOneDraws)
{
    t0->m_iOffsideLineX = 50000;
    Put(M(9), 50000 + 0x1000, 0);
    draw.values.clear();
    draw.cycle = true;  // 0, 1, ..., 100, 0, ...
    int offside = 0;
    for (int i = 0; i < 101; ++i)
        offside += pool->IsPlayerOffside(M(9));
    EXPECT_EQ(85, offside);
}

TEST_F(DribblePassTest, PassPositionLanesAcrossThePitchInTheTeamsOrientation)
{
    CDribblePool* away = static_cast<CDribblePool*>(t1->GetPool(AI_POOL_DRIBBLE));
    struct Case {
        int z, home, away;
    };
    const Case cases[] = {
        {-80000, 0, 2}, {-36865, 0, 2}, {-36864, 1, 2}, {-36863, 1, 1}, {0, 1, 1}, {36863, 1, 1}, {36864, 2, 1}, {36865, 2, 0}, {80000, 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.home, pool->GetPassPosition(M3DXVector3(10000, 0, c.z))) << "z " << c.z;
        EXPECT_EQ(c.away, away->GetPassPosition(M3DXVector3(10000, 0, c.z))) << "z " << c.z;
    }
}

TEST_F(DribblePassTest, ShortPassRatingOnlyBetweenMinimumAndMaximumDistance)
{
    CPlayer* carrier = M(6);
    Put(carrier, 0, 0, 4);
    GiveBall(carrier);
    CPlayer* mate = M(9);
    struct Case {
        int dist;
        bool rated;
    };
    const Case cases[] = {{0x3FFF, false}, {0x4000, true}, {0x8000, true}, {0xF000, true}, {0xF001, false},
                          {0x20000, false}};
    for (const Case& c : cases) {
        Put(mate, c.dist, 0, 12);
        Relate();
        ASSERT_EQ(c.dist, mate->m_Move.m_nBallDist);
        const int score = pool->GetShortPassScore(mate, -1);
        if (c.rated)
            EXPECT_GE(score, 100) << "distance " << c.dist;
        else
            EXPECT_EQ(0, score) << "distance " << c.dist;
    }
}

TEST_F(DribblePassTest, ShortPassRatingRefusesTheHolderOffsideMatesAndBlockedLanes)
{
    CPlayer* carrier = M(6);
    Put(carrier, 0, 0, 4);
    GiveBall(carrier);
    CPlayer* mate = M(9);
    Put(mate, 30000, 0, 12);
    Relate();
    const int free = pool->GetShortPassScore(mate, -1);
    EXPECT_GE(free, 100);
    EXPECT_EQ(0, pool->GetShortPassScore(carrier, -1));
    // An opponent right in the lane, level with the receiver's angle.
    Put(O(5), 15000, 0, 12);
    Relate();
    EXPECT_EQ(0, pool->GetShortPassScore(mate, -1));
    // Beyond the offside line by more than 3.6 m.
    ClearPitch();
    Put(carrier, 0, 0, 4);
    Put(mate, 30000, 0, 12);
    GiveBall(carrier);
    t0->m_iOffsideLineX = 20000;
    EXPECT_EQ(0, pool->GetShortPassScore(mate, -1));
}

// The computer carrier never aims a pass at a mate the pass would find
// offside: one standing beyond the line (even a little), or one onside now
// whose run carries him beyond it before the ball is struck. An onside mate
// in the same lanes is chosen instead, on both sides of the pitch.
TEST_F(DribblePassTest, APasserLeavesOutMatesWhoWouldBeOffside)
{
    const struct {
        const char* what;
        int x;         // the forward's x, from the line (team orientation)
        int vx;        // his run along x (team orientation)
    } cases[] = {
        {"half a metre beyond", 1280, 0},
        {"two metres beyond", 5120, 0},
        {"level, running on", -200, 600},
    };
    for (CTeam* t : {t0, t1}) {
        pool = static_cast<CDribblePool*>(t->GetPool(AI_POOL_DRIBBLE));
        pool->m_pDraw = nullptr;
        t->m_sTeamState = 1;
        t->m_pOpponent->m_sTeamState = -1;
        // Line in the opponents' half; the carrier 25 m behind it.
        const int line = 40000;
        t->m_iOffsideLineX = t->ConvertPos(line);
        t->m_pOpponent->m_iOffsideLineX = t->m_pOpponent->ConvertPos(135168);
        const int fwd = t->m_bSide ? 4 : 12;
        for (const auto& c : cases) {
            for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
                Put(t->GetPlayer(s), t->ConvertPos(-100000 + 1000 * s), -80000, fwd);
                Put(t->m_pOpponent->GetPlayer(s), t->ConvertPos(-60000 - 1000 * s), 80000, fwd ^ 8);
                t->GetPlayer(s)->m_Move.m_vVelocity = M3DXVector3();
            }
            CPlayer* carrier = t->GetPlayer(6);
            CPlayer* forward = t->GetPlayer(9);
            CPlayer* onside = t->GetPlayer(10);
            Put(carrier, t->ConvertPos(line - 64000), 0, fwd);
            Put(forward, t->ConvertPos(line + c.x), -3000, fwd ^ 8);
            forward->m_Move.m_vVelocity = M3DXVector3(t->ConvertPos(c.vx), 0, 0);
            Put(onside, t->ConvertPos(line - 6000), 9000, fwd ^ 8);
            ball.PutDownFootball(carrier->m_Move.m_vPos.x, carrier->m_Move.m_vPos.z);
            share->m_pBallOwner = carrier;
            Relate();
            // The forward is the better target: more threatening.
            int toForward = 0, toOnside = 0;
            Math::SeedRandom(11);
            for (int i = 0; i < 60; ++i) {
                pool->InitDecide(carrier);
                forward->m_Move.m_nThreat = 900;
                onside->m_Move.m_nThreat = 100;
                pool->SelectPass(carrier);
                pool->SelectLongPass(carrier);
                for (int k : {CPU_DECIDE_SHORTPASS, CPU_DECIDE_LOBPASS, CPU_DECIDE_LONGPASS, CPU_DECIDE_THROUGHPASS,
                              CPU_DECIDE_FRONTPASS}) {
                    const _CPUDecision& d = pool->m_Candidates[k];
                    if (d.m_nScore < 1)
                        continue;
                    toForward += d.m_pTarget == forward;
                    toOnside += d.m_pTarget == onside;
                }
            }
            EXPECT_EQ(0, toForward) << "side " << (int)t->m_bSide << ": " << c.what;
            EXPECT_GT(toOnside, 0) << "side " << (int)t->m_bSide << ": " << c.what;
        }
    }
    pool = static_cast<CDribblePool*>(t0->GetPool(AI_POOL_DRIBBLE));
}

// Two mates ahead (forward class 2) and one behind (class 0), all in the
// short-pass band with clear lanes.
class KickOffPassTest : public DribblePassTest {
protected:
    void SetUp() override
    {
        DribblePassTest::SetUp();
        carrier = M(6);
        Put(carrier, 0, 0, 4);
        Put(M(9), 24000, -6000, 12);
        Put(M(10), 24000, 8000, 12);
        Put(M(4), -24000, 2000, 4);
        GiveBall(carrier);
        // Real draws: the choice among the survivors is spread over them.
        pool->m_pDraw = nullptr;
        Math::SeedRandom(7);
    }
    // Runs the pass selection n times; counts the candidates by forward class.
    void Select(int n, int* byClass)
    {
        for (int i = 0; i < n; ++i) {
            pool->InitDecide(carrier);
            pool->SelectPass(carrier);
            for (int k : {CPU_DECIDE_SHORTPASS, CPU_DECIDE_LOBPASS, CPU_DECIDE_THROUGHPASS, CPU_DECIDE_FRONTPASS}) {
                const _CPUDecision& c = pool->m_Candidates[k];
                if (c.m_nScore >= 1) {
                    ASSERT_NE(nullptr, c.m_pTarget);
                    ++byClass[c.m_nForward];
                }
            }
        }
    }
    CPlayer* carrier = nullptr;
};

TEST_F(KickOffPassTest, WithinThirtyFramesOfAKickOffOnlyBackwardPassesSurvive)
{
    for (int prev : {MATCH_STATE_KICK_OFF, MATCH_STATE_GOAL}) {
        share->m_ePrevMatchState = prev;
        share->m_nFramesSinceSetMatchState = 30;
        int byClass[3] = {0, 0, 0};
        Select(40, byClass);
        EXPECT_GT(byClass[0], 0) << "previous state " << prev;
        EXPECT_EQ(0, byClass[1]) << "previous state " << prev;
        EXPECT_EQ(0, byClass[2]) << "previous state " << prev;
    }
}

TEST_F(KickOffPassTest, AfterThirtyFramesTheBestForwardPassCompetes)
{
    share->m_ePrevMatchState = MATCH_STATE_KICK_OFF;
    share->m_nFramesSinceSetMatchState = 31;
    int byClass[3] = {0, 0, 0};
    Select(40, byClass);
    EXPECT_GT(byClass[2], 0);
    // Another previous state does not restrict anything either.
    share->m_ePrevMatchState = MATCH_STATE_THROW_IN;
    share->m_nFramesSinceSetMatchState = 5;
    int other[3] = {0, 0, 0};
    Select(40, other);
    EXPECT_GT(other[2], 0);
}

TEST_F(KickOffPassTest, OnlyTheBestOfEachForwardClassIsOffered)
{
    // One of the forward mates is threatened less (further from goal): his
    // score is lower and he is never the forward candidate.
    Put(M(10), 12000, 14000, 12);
    Relate();
    M(9)->m_Move.m_nThreat = 600;
    M(10)->m_Move.m_nThreat = 100;
    for (int i = 0; i < 30; ++i) {
        pool->InitDecide(carrier);
        M(9)->m_Move.m_nThreat = 600;
        M(10)->m_Move.m_nThreat = 100;
        pool->SelectPass(carrier);
        for (int k : {CPU_DECIDE_SHORTPASS, CPU_DECIDE_FRONTPASS, CPU_DECIDE_THROUGHPASS, CPU_DECIDE_LOBPASS}) {
            const _CPUDecision& c = pool->m_Candidates[k];
            if (c.m_nScore >= 1 && c.m_nForward == 2) {
                EXPECT_NE(M(10), c.m_pTarget);
            }
        }
    }
}

TEST_F(DribblePassTest, ThroughPassSearchFindsTheOpponentWhoGetsThereFirst)
{
    CPlayer* carrier = M(6);
    Put(carrier, 0, 0, 4);
    GiveBall(carrier);
    const M3DXVector3 point(40000, 0, 0);
    int frames = 0;
    // Somebody standing on the point: found at once.
    Put(O(3), 40000 + 0x1FFF, 0, 12);
    EXPECT_EQ(3, pool->FindNearOpPlayerInThroughPass(carrier, point, 10, &frames));
    EXPECT_EQ(0, frames);
    // 30,000 away at 300 a step: 100 frames plus his turn.
    Put(O(3), 70000, 0, 12);
    EXPECT_EQ(-1, pool->FindNearOpPlayerInThroughPass(carrier, point, 50, &frames));
    EXPECT_GE(frames, 100);
    EXPECT_EQ(3, pool->FindNearOpPlayerInThroughPass(carrier, point, frames + 1, &frames));
}

TEST_F(DribblePassTest, ZeroDivisorsInTheAIDataDoNotStopTheSelectors)
{
    // Equal band bounds and an empty reaction span.
    SetAIParam(157, 80);
    SetAIParam(156, 80);
    SetAIParam(153, 120);
    SetAIParam(158, 120);
    SetAIParam(322, 25);
    SetAIParam(323, 25);
    SetAIParam(99, 0);
    CPlayer* carrier = M(6);
    Put(carrier, 60000, 0, 4);
    Put(M(9), 90000, -10000, 12);
    Put(M(10), 80000, 20000, 12);
    Put(O(4), 70000, 3000, 12);
    Put(O(0), 133000, 0, 12);
    GiveBall(carrier);
    carrier->SetPlayerTactic(4, 2 + 1);
    for (int i = 0; i < 20; ++i) {
        pool->InitDecide(carrier);
        pool->SelectPass(carrier);
        pool->SelectLongPass(carrier);
        pool->SelectCross(carrier);
        pool->SelectShoot(carrier);
        int frames = 0;
        pool->FindNearOpPlayerInThroughPass(carrier, M3DXVector3(100000, 0, 0), 30, &frames);
    }
    SUCCEED();
}

TEST_F(DribblePassTest, ALongBallReceivedIsKnockedOnFarAhead)
{
    CPlayer* carrier = M(6);
    Put(carrier, 0, 0, 4);
    GiveBall(carrier);
    ball.SetBallState(FOOTBALL_STATE_LONG_PASS);
    for (int i = 0; i < 10; ++i) {
        pool->InitDecide(carrier);
        pool->SelectLongPass(carrier);
        const _CPUDecision& c = pool->m_Candidates[CPU_DECIDE_LONGPASS];
        ASSERT_EQ(100, c.m_nScore);
        EXPECT_EQ(5, c.m_nLevel);
        EXPECT_EQ(nullptr, c.m_pTarget);
        const int len = CVectorHelper::Distance(c.m_vTarget.x, c.m_vTarget.z);
        EXPECT_GE(len, 40960 - 8);
        EXPECT_LE(len, 49152 + 8);
        EXPECT_GE(c.m_nTeamDir, 2);
        EXPECT_LE(c.m_nTeamDir, 6);
    }
}

TEST_F(DribblePassTest, LongPassRatingForAFreeMateNearTheBoxOnly)
{
    CPlayer* carrier = M(6);
    Put(carrier, -40000, 0, 4);
    GiveBall(carrier);
    Put(M(9), 95000, 0, 12);
    Relate();
    EXPECT_GT(pool->GetLongPassScore(M(9), -1), 0);
    EXPECT_EQ(0, pool->GetLongPassScore(carrier, -1));
    EXPECT_EQ(0, pool->GetLongPassScore(M(0), -1));
    // Far behind the carrier: refused.
    Put(M(9), -80000, 0, 4);
    Relate();
    EXPECT_EQ(0, pool->GetLongPassScore(M(9), -1));
    // A crowded carrier (given) refuses any long pass in open play.
    Put(M(9), 95000, 0, 12);
    Relate();
    EXPECT_EQ(0, pool->GetLongPassScore(M(9), 3));
}

TEST_F(DribblePassTest, CrossFromTheWingToAMateInFrontOfGoal)
{
    CPlayer* carrier = M(7);
    Put(carrier, 110000, -60000, 4);
    Put(M(9), 115000, 5000, 12);
    GiveBall(carrier);
    M(9)->m_Move.m_nThreat = 700;
    carrier->SetPlayerTactic(7, 1 + 1);  // overrides hold the value plus one
    ASSERT_EQ(1, carrier->GetPlayerTactic(7));
    pool->InitDecide(carrier);
    ASSERT_EQ(0, pool->m_iFieldArea);
    pool->SelectCross(carrier);
    const _CPUDecision& c = pool->m_Candidates[CPU_DECIDE_CROSS];
    ASSERT_EQ(M(9), c.m_pTarget);
    EXPECT_EQ(5, c.m_nLevel);
    EXPECT_EQ(40 * 5 + 700 + 100, c.m_nScore);
    EXPECT_EQ(115000 + 0x4000, c.m_vTarget.x);
    EXPECT_EQ(5000, c.m_vTarget.z);
    // A winger told to cross to the far side gets a quarter more for it.
    carrier->SetPlayerTactic(7, 0 + 1);
    ASSERT_EQ(0, carrier->GetPlayerTactic(7));
    pool->InitDecide(carrier);
    pool->SelectCross(carrier);
    EXPECT_EQ(1000 + 1000 * 25 / 100, pool->m_Candidates[CPU_DECIDE_CROSS].m_nScore);
    // Facing back toward his own goal he does not cross.
    pool->InitDecide(carrier);
    carrier->m_Move.m_nDir = 14;
    pool->SelectCross(carrier);
    EXPECT_EQ(-1, pool->m_Candidates[CPU_DECIDE_CROSS].m_nScore);
}

TEST_F(DribblePassTest, ThroughPassRatingRefusals)
{
    CPlayer* carrier = M(6);
    Put(carrier, 40000, 0, 4);
    GiveBall(carrier);
    Put(M(9), 70000, 8000, 4);
    Relate();
    carrier->m_Move.m_nBallDir = 4;  // the ball just ahead of his feet
    device->GetMatchInfo()->m_nDifficulty = 0;
    M3DXVector3 dest;
    EXPECT_EQ(0, pool->GetThroughPassScore(M(9), &dest));  // the lowest difficulty plays none
    device->GetMatchInfo()->m_nDifficulty = 3;
    const int free = pool->GetThroughPassScore(M(9), &dest);
    EXPECT_GE(free, 100);
    EXPECT_GT(dest.x, 0);
    EXPECT_EQ(0, pool->GetThroughPassScore(carrier, &dest));
    EXPECT_EQ(0, pool->GetThroughPassScore(M(0), &dest));
    M(9)->m_Move.m_nState = PLAYER_STATE_TURNON;
    EXPECT_EQ(0, pool->GetThroughPassScore(M(9), &dest));
    M(9)->m_Move.m_nState = PLAYER_STATE_WAIT;
    // Too far for a through ball.
    Put(M(9), 40000 + 0xA800 + 2000, 0, 4);
    Relate();
    carrier->m_Move.m_nBallDir = 4;
    EXPECT_EQ(0, pool->GetThroughPassScore(M(9), &dest));
    Put(M(9), 40000 + 0xA800 - 2000, 0, 4);
    Relate();
    carrier->m_Move.m_nBallDir = 4;
    EXPECT_GE(pool->GetThroughPassScore(M(9), &dest), 100);
}

}  // namespace
