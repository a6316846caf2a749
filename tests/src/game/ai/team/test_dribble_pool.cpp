// The dribble pool: weighted draws, the decision rhythm (ball control, then
// a decision every few frames), the stand-point weights, the priority rules,
// the dribble selector and executor, membership, and an AI parameter file
// whose divisor words are 0.
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "src/game/ai/match/data/AIInfo.h"
#include "src/game/ai/team/DribblePool.h"
#include "src/game/ai/team/GoForBallPool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/system/Stream.h"
#include "tests/src/game/ai/team/DefenceFixture.h"
#include "tools/lib/MatchDataWriter.h"

namespace {

// Answers queued values (clamped into the asked range) and records every
// range asked; an empty queue answers the low bound.
struct ScriptedDraw : CDribblePool::CDecisionDraw {
    int Random(int a, int b) override
    {
        asked.emplace_back(a, b);
        int v = a;
        if (!answers.empty()) {
            v = answers.front();
            answers.pop_front();
        }
        return v < a ? a : (v > b ? b : v);
    }
    std::deque<int> answers;
    std::vector<std::pair<int, int>> asked;
};

_CPUDecision Scored(int score, int type = 0)
{
    _CPUDecision d;
    d.m_nType = type;
    d.m_nScore = score;
    return d;
}

// --- weighted draws ------------------------------------------------------------------

TEST(DribblePoolDraw, RotaryTablePicksTheEntryWhoseRunningSumReachesTheDraw)
{
    _CPUDecision list[5] = {Scored(0), Scored(10), Scored(-5), Scored(30), Scored(-1)};
    const struct {
        int draw, expected;
    } cases[] = {{1, 1}, {10, 1}, {11, 3}, {40, 3}};
    for (const auto& c : cases) {
        ScriptedDraw d;
        d.answers = {c.draw};
        EXPECT_EQ(c.expected, CDribblePool::ChooseRotarytable(list, 5, &d)) << c.draw;
        ASSERT_EQ(1u, d.asked.size());
        EXPECT_EQ(std::make_pair(1, 40), d.asked[0]);  // only positive scores count
    }
    // Nothing positive: -1 without a draw.
    _CPUDecision none[3] = {Scored(0), Scored(-1), Scored(0)};
    ScriptedDraw d;
    EXPECT_EQ(-1, CDribblePool::ChooseRotarytable(none, 3, &d));
    EXPECT_TRUE(d.asked.empty());
    EXPECT_EQ(-1, CDribblePool::ChooseRotarytable(nullptr, 3, &d));
}

TEST(DribblePoolDraw, ThreeListsAreOneListOfThreeTimesTheCount)
{
    _CPUDecision a[2] = {Scored(5), Scored(0)};
    _CPUDecision b[2] = {Scored(0), Scored(7)};
    _CPUDecision c[2] = {Scored(3), Scored(0)};
    const struct {
        int draw, expected;
    } cases[] = {{5, 0}, {6, 3}, {12, 3}, {13, 4}, {15, 4}};
    for (const auto& k : cases) {
        ScriptedDraw d;
        d.answers = {k.draw};
        EXPECT_EQ(k.expected, CDribblePool::ChooseRotarytable(a, b, c, 2, &d)) << k.draw;
        EXPECT_EQ(std::make_pair(1, 15), d.asked.at(0));
    }
}

TEST(DribblePoolDraw, SelectOneDecisionSkipsEntryZeroAndCanDrawPastTheEnd)
{
    // Entry 0 is never a candidate; entry 2 is below the minimum; entry 3 has
    // no type but still counts in the total (10 + 20 + 30 = 60).
    _CPUDecision list[5] = {Scored(500), Scored(10, 1), Scored(3, 2), Scored(20, -1), Scored(30, 4)};
    const struct {
        int first, second;
        int8_t force;
        int expected;
    } cases[] = {
        {0, 9, 0, 1},    // r 0 < 10: entry 1, second draw 9 > 5 accepts
        {9, 5, 0, -1},   // entry 1, second draw 5 not above the minimum
        {9, 5, 1, 1},    // ... unless forced
        {10, 0, 0, 4},   // r 10: entry 3 skipped, r stays 0 at entry 4 (the last: always taken)
        {40, 0, 0, -1},  // r 40 -> 30 at entry 4, which does not exceed it
        {60, 0, 0, -1},  // r = total: the walk ends without a pick
    };
    for (const auto& c : cases) {
        ScriptedDraw d;
        d.answers = {c.first, c.second};
        EXPECT_EQ(c.expected, CDribblePool::SelectOneDecision(list, 5, 5, c.force, &d)) << c.first;
        EXPECT_EQ(std::make_pair(0, 60), d.asked.at(0));
    }
    ScriptedDraw d;
    EXPECT_EQ(-1, CDribblePool::SelectOneDecision(list, 1, 0, 1, &d));
    _CPUDecision low[3] = {Scored(9), Scored(2, 1), Scored(3, 2)};
    EXPECT_EQ(-1, CDribblePool::SelectOneDecision(low, 3, 5, 1, &d));
    EXPECT_TRUE(d.asked.empty());
}

TEST(DribblePoolDraw, GetMaxIndexGivesTheLargestAndTheSmallest)
{
    const struct {
        int a, b, c, first, second;
    } cases[] = {
        {1, 2, 3, 2, 0}, {3, 2, 1, 0, 2}, {2, 3, 1, 1, 2}, {1, 3, 2, 1, 0},
        {5, 5, 1, 0, 2},   // tie of a and b for the largest: the earlier
        {1, 1, 5, 2, 1},   // tie of a and b for the smallest: 1
        {4, 2, 4, 0, 1},   // tie of a and c: the earlier (a) is the largest
        {2, 4, 2, 1, 0},   // a and c tie lowest: the earlier (a)
        {7, 7, 7, 0, 1},
    };
    for (const auto& k : cases) {
        int first = -9, second = -9;
        CDribblePool::GetMaxIndex(k.a, k.b, k.c, &first, &second);
        EXPECT_EQ(k.first, first) << k.a << "," << k.b << "," << k.c;
        EXPECT_EQ(k.second, second) << k.a << "," << k.b << "," << k.c;
    }
    CDribblePool::GetMaxIndex(1, 2, 3, nullptr, nullptr);  // no crash
}

// --- the pool in a match -------------------------------------------------------------

class DribblePoolTest : public DefenceTest {
protected:
    void SetUp() override
    {
        DefenceTest::SetUp();
        // Areas by grid column (team orientation): 2/0 from column 11, 3/1
        // from column 6, 6 below -8, 5 below -3, else 4.
        const int areas[6] = {11, 4, 6, 5, -8, -3};
        for (int w = 0; w < 6; ++w)
            SetAIParam(w, areas[w]);
        SetAIParam(9, 24);   // opponents within 24 x 256 count for freedom and danger
        SetAIParam(28, 500); // dribble limits near the lines
        SetAIParam(29, 300);
        pool0 = static_cast<CDribblePool*>(t0->GetPool(AI_POOL_DRIBBLE));
        pool1 = static_cast<CDribblePool*>(t1->GetPool(AI_POOL_DRIBBLE));
        pool0->m_pDraw = &draw;
        pool1->m_pDraw = &draw;
        saved[0] = VarsManager::getVar(415);
        saved[1] = VarsManager::getVar(416);
        saved[2] = VarsManager::getVar(417);
        saved[3] = VarsManager::getVar(413);
        saved[4] = VarsManager::getVar(78);
    }
    void TearDown() override
    {
        Var(415, saved[0]);
        Var(416, saved[1]);
        Var(417, saved[2]);
        Var(413, saved[3]);
        Var(78, saved[4]);
        DefenceTest::TearDown();
    }
    void Grids()
    {
        t0->CalGridCoordinates();
        t1->CalGridCoordinates();
    }
    // Candidate k feasible with a score, level, direction and forward class.
    void Cand(int k, int score, int level = 0, int forward = 0, CPlayer* target = nullptr, int dir = 4)
    {
        _CPUDecision& c = pool0->m_Candidates[k];
        c.m_nType = k;
        c.m_nScore = score;
        c.m_nLevel = level;
        c.m_nForward = forward;
        c.m_pTarget = target;
        c.m_nDirection = dir;
    }
    void ClearCandidates()
    {
        for (_CPUDecision& c : pool0->m_Candidates)
            c = _CPUDecision();
        for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
            pool0->m_iMateFreedom[i] = 5;
            pool0->m_iMateArea[i] = pool0->m_iMateFieldArea[i] = 4;
            pool0->m_iMateFormationArea[i] = 3;
        }
    }
    int Score(int k) const { return pool0->m_Candidates[k].m_nScore; }

    ScriptedDraw draw;
    CDribblePool* pool0 = nullptr;
    CDribblePool* pool1 = nullptr;
    int saved[5] = {};
};

TEST_F(DribblePoolTest, AddRefusesHumansAndTheMemberAndRemoveOnlyTheMember)
{
    CPlayer* p7 = D(7);
    EXPECT_TRUE(pool0->Add(7));
    EXPECT_EQ(pool0, p7->m_Move.m_pPool);
    EXPECT_EQ(1, pool0->m_iCount);
    pool0->m_fControlTimer = 5.0f;
    EXPECT_FALSE(pool0->Add(7));
    EXPECT_EQ(5.0f, pool0->m_fControlTimer);  // unchanged
    CInput pad(nullptr, 0, 0, 0);
    D(4)->SetInputHandle(&pad);
    EXPECT_FALSE(pool0->Add(4));
    D(4)->SetInputHandle(nullptr);
    // A new carrier replaces the old one, who leaves the pool.
    EXPECT_TRUE(pool0->Add(9));
    EXPECT_EQ(nullptr, p7->m_Move.m_pPool);
    EXPECT_EQ(D(9), pool0->GetMember(0));
    EXPECT_EQ(0.0f, pool0->m_fControlTimer);
    EXPECT_EQ(-1, pool0->m_ChosenDecision.m_nType);
    EXPECT_EQ(-1, pool0->Remove(7));
    EXPECT_EQ(0, pool0->Remove(9));
    EXPECT_EQ(0, pool0->m_iCount);
    EXPECT_EQ(nullptr, D(9)->m_Move.m_pPool);
    EXPECT_FALSE(pool0->Add(11));
    EXPECT_FALSE(pool0->Add(-1));
}

TEST_F(DribblePoolTest, ASafeDribbleIsDrawnOnAdd)
{
    device->GetMatchInfo()->m_nControlMode = CONTROL_MODE_SIDE;
    Var(411, 40);
    const struct {
        int draw;
        int8_t safe;
    } cases[] = {{40, 1}, {41, 0}, {1, 1}};
    for (const auto& c : cases) {
        draw.answers = {c.draw};
        pool0->Remove(9);
        ASSERT_TRUE(pool0->Add(9));
        EXPECT_EQ(c.safe, pool0->m_bSafeDribble) << c.draw;
        EXPECT_EQ(std::make_pair(1, 100), draw.asked.back());
    }
}

TEST_F(DribblePoolTest, OnlyFeasibleCandidatesTakeTheirStandPoints)
{
    ClearCandidates();
    pool0->m_bDirect = 0;
    // Rows whose feasible candidates no priority rule touches: a sideways
    // dribble (forward class 0) with a cross or a free backward long ball.
    const struct {
        int row, other, level, total;
    } cases[] = {
        {1, CPU_DECIDE_CROSS, 0, 250 + 400},
        {4, CPU_DECIDE_LONGPASS, 5, 300 + 80},
        {5, CPU_DECIDE_LONGPASS, 5, 75 + 200},
        {6, CPU_DECIDE_LONGPASS, 5, 10 + 150},
        {2, CPU_DECIDE_CROSS, 0, 100},  // the cross has no points in area 2
    };
    ball.PutDownFootball(0, 0);
    Put(D(6), 0, 0);
    Grids();
    for (const auto& c : cases) {
        ClearCandidates();
        pool0->m_iFieldArea = c.row;
        pool0->m_iArea = c.row;
        Cand(CPU_DECIDE_DRIBBLE, 1, 0, 0);
        Cand(c.other, 1, c.level, 0);
        pool0->m_Candidates[CPU_DECIDE_SHOOT].m_nScore = 0;     // not feasible
        pool0->m_Candidates[CPU_DECIDE_CONTROL].m_nScore = 50;  // never filled by a selector: no column read
        pool0->m_Candidates[CPU_DECIDE_RESERVED].m_nScore = 50;
        draw.asked.clear();
        draw.answers = {STAND_POINTS[c.row][0] + 1};
        pool0->SelectDecide(D(6));
        EXPECT_EQ(STAND_POINTS[c.row][0], Score(0)) << c.row;
        EXPECT_EQ(STAND_POINTS[c.row][c.other], Score(c.other)) << c.row;
        EXPECT_EQ(0, Score(CPU_DECIDE_SHOOT));
        EXPECT_EQ(0, Score(CPU_DECIDE_CONTROL));
        EXPECT_EQ(0, Score(CPU_DECIDE_RESERVED));
        ASSERT_FALSE(draw.asked.empty());
        EXPECT_EQ(std::make_pair(1, c.total), draw.asked.back()) << c.row;
        // The draw just past the dribble's weight picks the other candidate.
        const int expected = STAND_POINTS[c.row][c.other] > 0 ? c.other : CPU_DECIDE_DRIBBLE;
        EXPECT_EQ(expected, pool0->m_ChosenDecision.m_nType) << c.row;
    }
}

TEST_F(DribblePoolTest, APendingPassIsKeptWithoutANewDraw)
{
    ClearCandidates();
    Put(D(6), 0, 0);
    Grids();
    pool0->m_iFieldArea = pool0->m_iArea = 1;
    Cand(CPU_DECIDE_DRIBBLE, 1);
    Cand(CPU_DECIDE_CROSS, 1);
    pool0->m_Decision.m_nType = CPU_DECIDE_CROSS;
    pool0->m_bPending = 1;
    pool0->m_fControlTimer = 100.0f;  // past the ball-control phase
    draw.asked.clear();
    pool0->SelectDecide(D(6));
    EXPECT_EQ(CPU_DECIDE_CROSS, pool0->m_Decision.m_nType);
    EXPECT_TRUE(draw.asked.empty());
    // Nothing feasible: no decision (-1).
    ClearCandidates();
    pool0->m_bPending = 0;
    pool0->SelectDecide(D(6));
    EXPECT_EQ(-1, pool0->m_Decision.m_nType);
    EXPECT_EQ(-1, pool0->m_ChosenDecision.m_nType);
}

TEST_F(DribblePoolTest, APendingKickThatNeverStartsIsDrawnAnewAfterTheLimit)
{
    ClearCandidates();
    Put(D(6), 0, 0);
    Grids();
    pool0->m_iFieldArea = pool0->m_iArea = 1;
    pool0->m_fControlTimer = 100.0f;  // past the ball-control phase
    struct Case {
        float waited;
        bool drawn;
    };
    const Case cases[] = {
        {0.0f, false},
        {CDribblePool::kPendingLimitFrames - 1.0f, false},
        {CDribblePool::kPendingLimitFrames, true},
        {CDribblePool::kPendingLimitFrames * 100.0f, true},
    };
    for (const Case& c : cases) {
        Cand(CPU_DECIDE_DRIBBLE, 1);
        Cand(CPU_DECIDE_CROSS, 1);
        pool0->m_Decision.m_nType = CPU_DECIDE_CROSS;
        pool0->m_bPending = 1;
        pool0->m_fPendingFrames = c.waited;
        draw.asked.clear();
        draw.answers = {1};  // the first weight: the dribble
        pool0->SelectDecide(D(6));
        EXPECT_EQ(c.drawn, !draw.asked.empty()) << c.waited;
        EXPECT_EQ(c.drawn ? CPU_DECIDE_DRIBBLE : CPU_DECIDE_CROSS, pool0->m_Decision.m_nType) << c.waited;
        // A new draw starts the wait again.
        if (c.drawn) {
            EXPECT_EQ(0.0f, pool0->m_fPendingFrames) << c.waited;
        }
    }
}

TEST_F(DribblePoolTest, DoDecideCountsTheWaitOfAPendingKickAndClearsItOtherwise)
{
    ClearDefenders(-60000);
    Put(D(6), 0, 0, 4);
    ball.PutDownFootball(600, 0);
    Grids();
    Owner(D(6));
    share->m_ePrevMatchState = MATCH_STATE_NORMAL;
    share->m_nFramesSinceSetMatchState = 500;
    pool0->Add(6);
    EXPECT_EQ(0.0f, pool0->m_fPendingFrames);
    // A decision whose kick does not start stays pending; its wait grows
    // with every frame it is carried out.
    pool0->m_Decision = _CPUDecision();
    pool0->m_Decision.m_nType = CPU_DECIDE_RESERVED;
    pool0->DoDecide(D(6));
    const float once = pool0->m_fPendingFrames;
    pool0->DoDecide(D(6));
    EXPECT_EQ(1, pool0->m_bPending);
    EXPECT_GT(once, 0.0f);
    EXPECT_FLOAT_EQ(2.0f * once, pool0->m_fPendingFrames);
    // A dribble is never pending: the wait is cleared.
    pool0->m_Decision.m_nType = CPU_DECIDE_DRIBBLE;
    pool0->DoDecide(D(6));
    EXPECT_EQ(0, pool0->m_bPending);
    EXPECT_EQ(0.0f, pool0->m_fPendingFrames);
    // A new member starts without a wait.
    pool0->m_fPendingFrames = 7.0f;
    pool0->Remove(6);
    pool0->Add(6);
    EXPECT_EQ(0.0f, pool0->m_fPendingFrames);
}

TEST_F(DribblePoolTest, ControlDelayFramesThenADecisionAfterEveryDribbleDelay)
{
    // Team 1 in possession with IDLE_CPU: decisions are made, nothing is
    // carried out, so the carrier keeps the ball.
    Var(78, 1);
    Var(416, 5);  // Control Delay
    Var(415, 4);  // Dribble Delay
    t1->m_sTeamState = 1;
    CPlayer* c = A(9);
    Put(c, 0, 20000);
    Grids();
    Owner(c);
    share->m_ePrevMatchState = MATCH_STATE_NORMAL;
    share->m_nFramesSinceSetMatchState = 500;
    ASSERT_TRUE(pool1->Add(9));
    std::string rhythm;
    for (int f = 1; f <= 17; ++f) {
        pool1->Update();
        if (pool1->m_Decision.m_nType == CPU_DECIDE_CONTROL)
            rhythm += 'c';
        else if (pool1->m_fDecisionDelay == 4.0f)
            rhythm += 'D';
        else
            rhythm += '.';
    }
    // Five frames of control, a decision, then four frames re-applying it.
    EXPECT_EQ("cccccD....D....D.", rhythm);
    EXPECT_EQ(c, pool1->GetMember(0));
    // IDLE_CPU: neither a kick nor a Dribble command was given.
    EXPECT_EQ(0, pool1->m_bActionStarted);
    EXPECT_NE(PLAYER_COMMAND_DRIBBLE, c->m_Move.m_nCommand);
    // The carrier loses the ball: he leaves the pool.
    Owner(A(4));
    pool1->Update();
    EXPECT_EQ(0, pool1->m_iCount);
}

TEST_F(DribblePoolTest, NoControlPhaseInTheOwnPenaltyAreaOrAfterALongBall)
{
    Var(416, 20);
    Owner(D(6));
    share->m_ePrevMatchState = MATCH_STATE_NORMAL;
    share->m_nFramesSinceSetMatchState = 500;
    const struct {
        int x;
        FOOTBALLSTATE state;
        int8_t control;
    } cases[] = {
        {0, FOOTBALL_STATE_NONE, 1},
        {-120000, FOOTBALL_STATE_NONE, 0},  // own penalty area
        {0, FOOTBALL_STATE_LONG_PASS, 0},
        {0, FOOTBALL_STATE_CROSS, 0},
    };
    for (const auto& k : cases) {
        Put(D(6), k.x, 0);
        ball.SetBallState(k.state);
        pool0->m_bDirect = 0;
        pool0->m_fControlTimer = 3.0f;
        EXPECT_EQ(k.control, pool0->SelectControl(D(6))) << k.x << " " << k.state;
    }
    ball.SetBallState(FOOTBALL_STATE_NONE);
    Put(D(6), 0, 0);
    // Past the delay, and right after a kick-off: no control.
    pool0->m_fControlTimer = 21.0f;
    EXPECT_EQ(0, pool0->SelectControl(D(6)));
    pool0->m_fControlTimer = 0.0f;
    share->m_ePrevMatchState = MATCH_STATE_KICK_OFF;
    share->m_nFramesSinceSetMatchState = 29;
    EXPECT_EQ(0, pool0->SelectControl(D(6)));
    share->m_nFramesSinceSetMatchState = 30;
    EXPECT_EQ(1, pool0->SelectControl(D(6)));
    // A first-time decision controls only when the delay is positive.
    pool0->m_bDirect = 1;
    pool0->m_fControlTimer = 100.0f;
    EXPECT_EQ(1, pool0->SelectControl(D(6)));
    Var(416, 0);
    EXPECT_EQ(0, pool0->SelectControl(D(6)));
}

// --- priority rules ------------------------------------------------------------------

TEST_F(DribblePoolTest, PassDelayBlocksThePassWhileTheCarrierCouldDribble)
{
    Put(D(6), 0, 0);
    Put(D(8), 10000, 0);
    Grids();
    const struct {
        int passDelay;
        float timer;
        bool passAlive;
    } cases[] = {{330, 9.0f, false}, {330, 9.9f, false}, {330, 10.0f, true}, {0, 0.0f, true}};
    for (const auto& c : cases) {
        ClearCandidates();
        Var(417, c.passDelay);
        pool0->m_bDirect = 0;
        pool0->m_iFieldArea = pool0->m_iArea = 4;
        Cand(CPU_DECIDE_DRIBBLE, 300, 3, 0);
        Cand(CPU_DECIDE_SHORTPASS, 390, 3, 2, D(8));
        pool0->m_fActionTimer = c.timer;
        pool0->ComputePriority(D(6));
        EXPECT_EQ(c.passAlive, Score(CPU_DECIDE_SHORTPASS) > 0) << c.passDelay << " " << c.timer;
    }
    // Without a dribble the delay does not apply.
    ClearCandidates();
    Var(417, 330);
    pool0->m_iFieldArea = pool0->m_iArea = 4;
    Cand(CPU_DECIDE_SHORTPASS, 390, 3, 2, D(8));
    pool0->m_fActionTimer = 0.0f;
    pool0->ComputePriority(D(6));
    EXPECT_GT(Score(CPU_DECIDE_SHORTPASS), 0);
}

TEST_F(DribblePoolTest, AGoodShotLeavesPassAndDribbleAtZeroAndEndsTheRules)
{
    Put(D(6), 100000, 0);
    Put(D(8), 110000, 5000);
    Grids();
    SetAIParam(106, 4);
    ClearCandidates();
    pool0->m_iFieldArea = pool0->m_iArea = 3;
    Var(413, 0);  // no long-shot override
    Cand(CPU_DECIDE_DRIBBLE, 300, 2, 0);
    Cand(CPU_DECIDE_SHORTPASS, 125, 2, 1, D(8));
    Cand(CPU_DECIDE_SHOOT, 75, 4, 0);
    Cand(CPU_DECIDE_LONGPASS, 80, 1, 0);
    Cand(CPU_DECIDE_CROSS, 90, 1, 0);
    pool0->m_fActionTimer = 100.0f;
    pool0->ComputePriority(D(6));
    EXPECT_EQ(0, Score(CPU_DECIDE_DRIBBLE));
    EXPECT_EQ(0, Score(CPU_DECIDE_SHORTPASS));
    EXPECT_EQ(75, Score(CPU_DECIDE_SHOOT));
    EXPECT_EQ(80, Score(CPU_DECIDE_LONGPASS));  // base weights kept
    EXPECT_EQ(90, Score(CPU_DECIDE_CROSS));
}

TEST_F(DribblePoolTest, LongShootRateDecidesWhetherOnlyTheShotStays)
{
    Put(D(6), 100000, 0);
    Grids();
    SetAIParam(106, 9);
    const struct {
        int rate, draw;
        bool othersKilled;
    } cases[] = {{100, 100, true}, {30, 30, true}, {30, 31, false}, {0, 1, false}};
    for (const auto& c : cases) {
        ClearCandidates();
        Var(413, c.rate);
        pool0->m_iFieldArea = pool0->m_iArea = 3;
        Cand(CPU_DECIDE_SHOOT, 75, 5, 0);
        Cand(CPU_DECIDE_THROUGHPASS, 250, 3, 0);
        Cand(CPU_DECIDE_CONTROL, 40, 0, 0);
        draw.answers = {c.draw};
        pool0->ComputePriority(D(6));
        EXPECT_GT(Score(CPU_DECIDE_SHOOT), 0) << c.rate;
        EXPECT_EQ(c.othersKilled, Score(CPU_DECIDE_THROUGHPASS) == 0) << c.rate << " " << c.draw;
        EXPECT_EQ(c.othersKilled, Score(CPU_DECIDE_CONTROL) == 0) << c.rate << " " << c.draw;
    }
}

// A side that has gone forty-five minutes of the clock without a shot, from
// the kick-off or from its last shot, takes an open shot from the centre of
// the middle third at once, whatever the long-shot rate; a blocked one (level
// 0) and a side that shot within the time are left to the usual rules, and
// the long-shot draw is made as before, so the random sequence is the same.
TEST_F(DribblePoolTest, ASideLongWithoutAShotTakesAnOpenShotFromTheMiddleThirdAtOnce)
{
    enum { kMinute = 12000 };
    Put(D(6), 100000, 0);
    Grids();
    SetAIParam(106, 9);
    Var(413, 0);
    const struct {
        int area, level, shots, lastShot, clock;
        bool othersKilled;
    } cases[] = {
        {3, 2, 0, 0, 44, false}, {3, 2, 0, 0, 45, true},  {3, 2, 0, 0, 80, true},
        {3, 0, 0, 0, 80, false},  // the path is blocked
        {3, 2, 2, 20, 64, false}, {3, 2, 2, 20, 65, true},
        {2, 2, 0, 0, 80, false},  // in front of goal the shot's own rules hold
    };
    for (const auto& c : cases) {
        ClearCandidates();
        _MatchFigures& f = tm->GetFigures(0);
        f.m_nShots = (int16_t)c.shots;
        f.m_uLastShotClock = (uint32_t)(c.lastShot * kMinute);
        share->m_uMatchTime = (uint32_t)(c.clock * kMinute);
        pool0->m_iFieldArea = pool0->m_iArea = c.area;
        Cand(CPU_DECIDE_SHOOT, 75, c.level, 0);
        Cand(CPU_DECIDE_THROUGHPASS, 250, 3, 0);
        Cand(CPU_DECIDE_CONTROL, 40, 0, 0);
        draw = ScriptedDraw();
        draw.answers = {1, 50, 50, 50};
        pool0->ComputePriority(D(6));
        const std::string what = std::to_string(c.shots) + " shots, last at " + std::to_string(c.lastShot) +
                                 "', now " + std::to_string(c.clock) + "', area " + std::to_string(c.area) +
                                 ", level " + std::to_string(c.level);
        EXPECT_GT(Score(CPU_DECIDE_SHOOT), 0) << what;
        EXPECT_EQ(c.othersKilled, Score(CPU_DECIDE_THROUGHPASS) == 0) << what;
        EXPECT_EQ(c.othersKilled, Score(CPU_DECIDE_CONTROL) == 0) << what;
        if (c.area == 3) {
            ASSERT_FALSE(draw.asked.empty()) << what;
            EXPECT_EQ(std::make_pair(1, 100), draw.asked.front()) << what;
        }
    }
    // The other side's drought is its own.
    tm->GetFigures(1).m_nShots = 0;
    tm->GetFigures(0).m_nShots = 1;
    tm->GetFigures(0).m_uLastShotClock = 70 * kMinute;
    share->m_uMatchTime = 80 * kMinute;
    EXPECT_FALSE(pool0->IsLongShotDrought());
    EXPECT_TRUE(pool1->IsLongShotDrought());
}

TEST_F(DribblePoolTest, TheTouchedTeamMateGetsTheShortPassInTouchControl)
{
    Humans(t0, 1);
    CInput pad(nullptr, 0, 0, 0);
    D(8)->SetInputHandle(&pad);
    D(8)->m_nControl = PLAYER_CONTROL_HUMAN;
    device->GetMatchInfo()->m_nControlMode = CONTROL_MODE_HERO;
    Put(D(6), 0, 0);
    Put(D(8), 10000, 0);
    Grids();
    for (int touched : {8, -1, 5}) {
        ClearCandidates();
        pool0->m_iFieldArea = pool0->m_iArea = 4;
        pool0->SetTouchPass(touched, 1);
        Cand(CPU_DECIDE_DRIBBLE, 300, 3, 0);
        Cand(CPU_DECIDE_SHORTPASS, 390, 3, 2, D(8));
        Cand(CPU_DECIDE_LONGPASS, 80, 5, 0);
        pool0->m_fActionTimer = 100.0f;
        pool0->ComputePriority(D(6));
        if (touched == 8) {
            EXPECT_EQ(390, Score(CPU_DECIDE_SHORTPASS));
            EXPECT_EQ(0, Score(CPU_DECIDE_DRIBBLE));
            EXPECT_EQ(0, Score(CPU_DECIDE_LONGPASS));
        } else {
            EXPECT_NE(0, Score(CPU_DECIDE_DRIBBLE) + Score(CPU_DECIDE_LONGPASS)) << touched;
        }
    }
    pool0->SetTouchPass(-1, 0);
}

TEST_F(DribblePoolTest, TheLongBallIsScaledByItsLevelAndDirection)
{
    Put(D(6), 0, 0);
    Put(D(8), 10000, 0);
    Put(D(10), 60000, 0);
    Grids();
    t0->SetTeamTactic(18, 0);
    enum { kNoPass = 0, kPass = 1 };
    const struct {
        int8_t direct;
        int forward, targetSlot, dribbleScore, dribbleForward, pass, expected;
    } cases[] = {
        {0, 2, 10, 0, 0, kNoPass, 80 << 3},         // to the striker: shifted left by its level
        {0, 2, 8, 300, 2, kNoPass, 80 >> 2},        // a forward dribble competes: shifted right
        {0, 2, 8, 0, 0, kNoPass, 80 + 3 * 100},     // otherwise its level x 100 is added
        {0, 0, 8, 0, 0, kPass, 0},                  // backward while a pass exists: killed
        {0, 0, 8, 0, 0, kNoPass, 80 >> 2},          // backward alone: shifted right
        {1, 0, 8, 300, 0, kNoPass, 0},              // first-time with a dribble: only forward ones
    };
    for (const auto& c : cases) {
        ClearCandidates();
        pool0->m_bDirect = c.direct;
        pool0->m_iFieldArea = pool0->m_iArea = 4;
        pool0->m_iMateFormationArea[10] = 1;
        pool0->m_fActionTimer = 100.0f;
        Cand(CPU_DECIDE_DRIBBLE, c.dribbleScore, 1, c.dribbleForward);
        Cand(CPU_DECIDE_LONGPASS, 80, 3, c.forward, D(c.targetSlot));
        if (c.pass == kPass)
            Cand(CPU_DECIDE_FRONTPASS, 230, 3, 1, D(8));
        pool0->ComputePriority(D(6));
        EXPECT_EQ(c.expected, Score(CPU_DECIDE_LONGPASS))
            << c.forward << " " << c.targetSlot << " " << c.dribbleScore << " " << c.pass;
    }
}

TEST_F(DribblePoolTest, DoDecideWithoutAKickDribblesOrStops)
{
    ClearDefenders(-60000);
    Put(D(6), 0, 0, 4);
    ball.PutDownFootball(600, 0);
    Grids();
    Owner(D(6));
    share->m_ePrevMatchState = MATCH_STATE_NORMAL;
    share->m_nFramesSinceSetMatchState = 500;
    device->GetMatchInfo()->m_nDifficulty = 3;
    pool0->Add(6);
    D(6)->m_Move.m_nState = PLAYER_STATE_RUNTOWITHBALL;
    ClearCandidates();
    const struct {
        int type;
        int8_t pending;
        int command;
    } cases[] = {
        {-1, 0, PLAYER_COMMAND_DRIBBLE},
        {CPU_DECIDE_CONTROL, 0, PLAYER_COMMAND_WAIT},
        {CPU_DECIDE_RESERVED, 1, PLAYER_COMMAND_DRIBBLE},
    };
    for (const auto& c : cases) {
        D(6)->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
        D(6)->m_Move.m_nState = PLAYER_STATE_RUNTOWITHBALL;
        pool0->m_bPending = 1 - c.pending;
        pool0->m_Decision = _CPUDecision();
        pool0->m_Decision.m_nType = c.type;
        EXPECT_EQ(0, pool0->DoDecide(D(6))) << c.type;
        EXPECT_EQ(c.pending, pool0->m_bPending) << c.type;
        EXPECT_EQ(c.command, D(6)->m_Move.m_nCommand) << c.type;
        EXPECT_EQ(0, pool0->m_bActionStarted);
    }
    // Not the ball holder: nothing is given.
    Owner(nullptr);
    D(6)->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    pool0->m_Decision.m_nType = -1;
    pool0->DoDecide(D(6));
    EXPECT_EQ(PLAYER_COMMAND_WAIT, D(6)->m_Move.m_nCommand);
}

TEST_F(DribblePoolTest, TheComputerChaserDecidesFirstTimeThroughTheDribblePool)
{
    auto* chase = static_cast<CGoForBallPool*>(t0->GetPool(AI_POOL_GOFORBALL));
    ClearDefenders(-60000);
    Put(D(7), 0, 0, 4);
    ball.PutDownFootball(4000, 0);
    Grids();
    Owner(nullptr);
    pool0->m_bPending = 1;
    pool0->m_bDirect = 0;
    ASSERT_TRUE(chase->Add(7));
    chase->Update();
    EXPECT_EQ(1, pool0->m_bDirect);   // Decide ran with the first-time flag
    EXPECT_EQ(0, pool0->m_bPending);  // no kick was left pending
    // With a human pad on the team nothing is decided for him.
    chase->Remove(7);
    pool0->m_bDirect = 0;
    Humans(t0, 1);
    ASSERT_TRUE(chase->Add(7));
    chase->Update();
    EXPECT_EQ(0, pool0->m_bDirect);
}

// --- dribbling ---------------------------------------------------------------------

TEST_F(DribblePoolTest, TheEntryTowardTheGoalNeedsACarrierOffTheLongAxis)
{
    // An open field: every entry is free (level 5), so the first forward
    // entry is taken: the one toward the goal when it is offered, else
    // straight ahead (team direction 4).
    ClearDefenders(-60000);
    for (int s = 0; s < CTeam::kFieldPlayers; ++s)
        Put(A(s), -120000, -60000 + 10000 * s);
    share->m_ePrevMatchState = MATCH_STATE_NORMAL;
    share->m_nFramesSinceSetMatchState = 500;
    const struct {
        int z, dir;
    } cases[] = {{0xF00, 4}, {-0xF00, 4}, {20000, 2}, {-20000, 6}};
    for (const auto& c : cases) {
        Put(D(6), 110000, c.z, 4);
        ball.PutDownFootball(110000, c.z);
        Grids();
        pool0->InitDecide(D(6));
        ASSERT_LE(pool0->m_iFieldArea, 3) << c.z;
        pool0->SelectDribble(D(6));
        const _CPUDecision& d = pool0->m_Candidates[0];
        ASSERT_EQ(100, d.m_nScore) << c.z;
        EXPECT_EQ(c.dir, d.m_nDirection) << c.z;
        EXPECT_EQ(2, d.m_nForward);
        if (c.z == 20000) {
            EXPECT_EQ(CVectorHelper::DirFromDegree(t0->DegreeToGoal(D(6)->m_Move.m_vPos)) & 14, d.m_nDirection);
        }
    }
}

TEST_F(DribblePoolTest, DangerFromNearOpponentsLowersTheLevelsButNotBelowZero)
{
    ClearDefenders(-60000);
    for (int s = 0; s < CTeam::kFieldPlayers; ++s)
        Put(A(s), -120000, -60000 + 10000 * s);
    share->m_ePrevMatchState = MATCH_STATE_NORMAL;
    share->m_nFramesSinceSetMatchState = 500;
    SetAIParam(8, -100);  // the block test itself sees nobody
    Put(D(6), 0, 0, 4);
    ball.PutDownFootball(0, 0);
    // Three opponents straight ahead (+x, direction 4), within 24 x 256:
    // danger 6 toward directions 2-6, 3 toward 1, 7, 0 and 8. Every forward
    // entry falls to level 0 (not below), so the first backward entry with
    // the best level (direction 12, untouched at 5) is taken.
    Put(A(2), 3000, 0);
    Put(A(3), 4000, 0);
    Put(A(4), 5000, 0);
    Grids();
    pool0->InitDecide(D(6));
    pool0->SelectDribble(D(6));
    const _CPUDecision& d = pool0->m_Candidates[0];
    ASSERT_EQ(100, d.m_nScore);
    EXPECT_EQ(5, d.m_nLevel);
    EXPECT_EQ(0, d.m_nForward);
    EXPECT_EQ(12, d.m_nDirection);
}

TEST_F(DribblePoolTest, ARetreatTowardTheOwnGoalEndsInFrontOfTheNearLine)
{
    // Opponents straight ahead leave only the backward entries free, as
    // above. The straight retreat (direction 12) is offered while its 8 m
    // run ends in front of the near line (500 x 256 from the middle); once
    // it would end beyond it, a diagonal retreat that stays in front is taken.
    ClearDefenders(-60000);
    for (int s = 0; s < CTeam::kFieldPlayers; ++s)
        Put(A(s), 120000, -60000 + 10000 * s);
    share->m_ePrevMatchState = MATCH_STATE_NORMAL;
    share->m_nFramesSinceSetMatchState = 500;
    SetAIParam(8, -100);
    const struct {
        int x;
        bool straightBack;
    } cases[] = {{0, true}, {-100000, true}, {-110000, false}, {-120000, false}};
    for (const auto& c : cases) {
        Put(D(6), c.x, 0, 4);
        ball.PutDownFootball(c.x, 0);
        Put(A(2), c.x + 3000, 0);
        Put(A(3), c.x + 4000, 0);
        Put(A(4), c.x + 5000, 0);
        Grids();
        pool0->InitDecide(D(6));
        pool0->SelectDribble(D(6));
        const _CPUDecision& d = pool0->m_Candidates[0];
        ASSERT_EQ(100, d.m_nScore) << c.x;
        EXPECT_EQ(c.straightBack, d.m_nDirection == 12) << c.x << " direction " << d.m_nDirection;
        EXPECT_GE(d.m_vTarget.x, -500 * 256) << c.x;
    }
}

TEST_F(DribblePoolTest, NoDribbleRightAfterAKickOffAndTheKeeperNeverDribbles)
{
    ClearDefenders(-60000);
    Put(D(6), 0, 0, 4);
    ball.PutDownFootball(0, 0);
    Grids();
    share->m_ePrevMatchState = MATCH_STATE_KICK_OFF;
    share->m_nFramesSinceSetMatchState = 29;
    pool0->InitDecide(D(6));
    pool0->SelectDribble(D(6));
    EXPECT_EQ(-1, pool0->m_Candidates[0].m_nScore);
    EXPECT_EQ(0, pool0->m_bFastDribbleFlag);
    // No Dribble command either.
    D(6)->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    pool0->m_Decision.m_nType = CPU_DECIDE_DRIBBLE;
    pool0->DoDribbleEX(D(6));
    EXPECT_EQ(PLAYER_COMMAND_WAIT, D(6)->m_Move.m_nCommand);
    share->m_nFramesSinceSetMatchState = 30;
    pool0->InitDecide(D(6));
    pool0->SelectDribble(D(6));
    EXPECT_EQ(100, pool0->m_Candidates[0].m_nScore);
    // The goalkeeper.
    Put(D(0), -60000, 0, 4);
    Grids();
    pool0->InitDecide(D(0));
    pool0->SelectDribble(D(0));
    EXPECT_EQ(-1, pool0->m_Candidates[0].m_nScore);
}

TEST_F(DribblePoolTest, TheExecutorGivesADribbleAndStopsTheControllingCarrier)
{
    ClearDefenders(-60000);
    Put(D(6), 0, 0, 4);
    ball.PutDownFootball(0, 0);
    Grids();
    Owner(D(6));
    share->m_ePrevMatchState = MATCH_STATE_NORMAL;
    share->m_nFramesSinceSetMatchState = 500;
    device->GetMatchInfo()->m_nDifficulty = 3;
    pool0->Add(6);
    D(6)->m_Move.m_nState = PLAYER_STATE_RUNTOWITHBALL;
    pool0->InitDecide(D(6));
    pool0->SelectDribble(D(6));
    ASSERT_EQ(100, pool0->m_Candidates[0].m_nScore);
    pool0->m_Decision = pool0->m_Candidates[0];
    pool0->m_Decision.m_nType = CPU_DECIDE_DRIBBLE;
    pool0->DoDribbleEX(D(6));
    EXPECT_EQ(PLAYER_COMMAND_DRIBBLE, D(6)->m_Move.m_nCommand);
    const M3DXVector3 dest = pool0->m_Candidates[0].m_vTarget;
    EXPECT_EQ(dest.x, D(6)->m_CmdDribble.m_vDest.x);
    EXPECT_EQ(dest.z, D(6)->m_CmdDribble.m_vDest.z);
    EXPECT_EQ(dest.x, pool0->m_vDribbleDest.x);
    EXPECT_EQ(CPU_DECIDE_DRIBBLE, pool0->m_ChosenDecision.m_nType);
    // A ball that rolled away: he runs fast after it.
    D(6)->m_Move.m_nBallDist = 7000;
    pool0->DoDribbleEX(D(6));
    EXPECT_EQ(1, pool0->m_bFastRun);
    D(6)->m_Move.m_nBallDist = 100;
    // Controlling the ball: he stops.
    pool0->m_Decision.m_nType = CPU_DECIDE_CONTROL;
    pool0->DoDribbleEX(D(6));
    EXPECT_EQ(PLAYER_COMMAND_WAIT, D(6)->m_Move.m_nCommand);
}

TEST_F(DribblePoolTest, CrowdingCountsOpponentsInTheNearAndTheWiderSquare)
{
    Put(D(6), 0, 0);
    for (int s = 0; s < CTeam::kFieldPlayers; ++s)
        Put(A(s), 120000, 60000);
    Put(A(2), 8192, 0);         // one cell away: 2
    Put(A(3), 0, -8192 * 2);    // two cells: 1 with radius 1
    Put(A(4), 8192 * 3, 0);     // three cells: nothing with radius 1
    Grids();
    EXPECT_EQ(3, pool0->GetOpPlayerAroundMe(D(6), 1));
    EXPECT_EQ(3, pool0->GetOpPlayerAroundMe(D(6), 0));  // below 1 counts as 1
    EXPECT_EQ(2 + 2 + 1, pool0->GetOpPlayerAroundMe(D(6), 2));
}

TEST_F(DribblePoolTest, NeedTurnFrameByTurnAndRunSpeed)
{
    CPlayer* p = D(6);
    p->m_Move.m_nDir = 4;
    p->m_Move.m_nSpeedRun = 100;
    p->m_Move.m_nSpeedFast = 200;
    const struct {
        int dir, state;
        float speed;
        int expected;
    } cases[] = {
        {8, PLAYER_STATE_RUNTO, 0.0f, 9}, {0, PLAYER_STATE_WAIT, 0.0f, 9},
        {5, PLAYER_STATE_RUNTO, 160.0f, -8}, {5, PLAYER_STATE_RUNON, 120.0f, -4},
        {4, PLAYER_STATE_RUNTO, 100.0f, 0}, {3, PLAYER_STATE_WAIT, 300.0f, 5},
    };
    for (const auto& c : cases) {
        p->m_Move.m_nState = c.state;
        p->m_Move.m_fSpeed = c.speed;
        EXPECT_EQ(c.expected, pool0->NeedTurnFrame(p, c.dir)) << c.dir << " " << c.speed;
    }
}

// --- AI parameter divisors -----------------------------------------------------------

TEST(DribblePoolAIData, DivisorWordsAtZeroAreMendedOnLoad)
{
    tools::AiWords words{};
    for (int w = 0; w < tools::kAiWords; ++w)
        words[static_cast<size_t>(w)] = 3;
    words[99] = 0;
    words[157] = words[156] = 7;
    words[153] = words[158] = 2;
    words[323] = words[322] = 5;
    std::vector<uint8_t> img;
    ASSERT_TRUE(tools::BuildAiBin(words, &img));
    CMemoryStream s(img.data(), static_cast<int>(img.size()));
    CAIInfo info;
    ASSERT_TRUE(info.Read(s));
    EXPECT_EQ(1, info.GetAIParam(99));
    EXPECT_NE(0, info.GetAIParam(157) - info.GetAIParam(156));
    EXPECT_NE(0, info.GetAIParam(153) - info.GetAIParam(158));
    EXPECT_NE(0, info.GetAIParam(155) - info.GetAIParam(152));
    const int d = info.GetAIParam(323) - info.GetAIParam(322);
    EXPECT_TRUE(d >= 1 && d <= 40) << d;
    EXPECT_EQ(3, info.GetAIParam(100));  // other words untouched
}

}  // namespace
