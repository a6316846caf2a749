// The dribble pool's touch-pass request (set by the team from the user's pad
// in touch control) and its direct decision path: the owner's score of
// keeping the ball, the long shot, the weighed choice against keeping the
// ball, and its execution (a kick or a dribble toward the goal).
#include <deque>
#include <utility>
#include <vector>

#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/team/DribblePool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/system/Keypad.h"
#include "tests/src/game/ai/team/DefenceFixture.h"

namespace {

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

// A host whose keypad 0 the test drives.
class KeypadHost : public CHeadlessMatchHost {
public:
    CKeypad* GetKeypad(int i) override { return i == 0 ? &pad : nullptr; }
    CKeypad pad{nullptr};
};

class DribbleDirectTest : public DefenceTest {
protected:
    void SetUp() override
    {
        SetMatchHost(&host);
        DefenceTest::SetUp();
        const int areas[6] = {11, 4, 6, 5, -8, -3};
        for (int w = 0; w < 6; ++w)
            SetAIParam(w, areas[w]);
        SetAIParam(9, 24);
        SetAIParam(28, 500);
        SetAIParam(29, 300);
        pool0 = static_cast<CDribblePool*>(t0->GetPool(AI_POOL_DRIBBLE));
        pool0->m_pDraw = &draw;
        for (int v : {380, 413, 415})
            saved.emplace_back(v, VarsManager::getVar(v));
        pad = std::make_unique<CInput>(nullptr, 0, 0, 0);
    }
    void TearDown() override
    {
        for (const auto& v : saved)
            Var(v.first, v.second);
        DefenceTest::TearDown();
        pad.reset();
        SetMatchHost(nullptr);
    }
    void Grids()
    {
        t0->CalGridCoordinates();
        t1->CalGridCoordinates();
    }
    // Touch control with D(slot) under the user's pad.
    void HeroControls(int slot)
    {
        Humans(t0, 1);
        D(slot)->SetInputHandle(pad.get());
        D(slot)->m_nControl = PLAYER_CONTROL_HUMAN;
        device->GetMatchInfo()->m_nControlMode = CONTROL_MODE_HERO;
    }
    // The carrier D(6) on the ball at (x, z), the rest of team 0 and all of
    // team 1 far from him.
    void Carrier(int x, int z)
    {
        ClearDefenders(-60000);
        for (int s = 1; s < CTeam::kFieldPlayers; ++s)
            Put(A(s), -100000 + 4000 * s, 60000);
        Put(D(6), x, z, 4);
        ball.PutDownFootball(x, z);
        Owner(D(6));
        D(6)->m_Move.m_nBallDist = 0;
        t0->m_sTeamState = 1;
        t1->m_sTeamState = -1;
        Grids();
    }

    KeypadHost host;
    std::unique_ptr<CInput> pad;
    ScriptedDraw draw;
    CDribblePool* pool0 = nullptr;
    std::vector<std::pair<int, int>> saved;
};

// --- touch pass -----------------------------------------------------------------

TEST_F(DribbleDirectTest, TheTeamTurnsThePassKeyOfTheUsersPlayerIntoATouchPassRequest)
{
    HeroControls(8);
    Carrier(0, 0);
    enum { kMate, kHimself, kOpponent };
    const struct {
        int mode;
        unsigned keys;
        int owner;
        int slot, request;
    } cases[] = {
        {CONTROL_MODE_HERO, KEY_PASS, kMate, 8, 1},
        {CONTROL_MODE_HERO, 0, kMate, 8, 0},
        {CONTROL_MODE_HERO, KEY_SHOOT, kMate, 8, 0},
        {CONTROL_MODE_HERO, KEY_PASS, kHimself, 8, 0},
        {CONTROL_MODE_HERO, KEY_PASS, kOpponent, 8, 0},
        {CONTROL_MODE_SIDE, KEY_PASS, kMate, -1, 0},
    };
    for (const auto& c : cases) {
        device->GetMatchInfo()->m_nControlMode = c.mode;
        host.pad.UpdateKeyStatusRemote(c.keys);
        Owner(c.owner == kMate ? D(6) : c.owner == kHimself ? D(8) : A(5));
        t0->UpdateTouchPass();
        EXPECT_EQ(c.slot, pool0->m_iTouchPassSlot) << c.mode << " " << c.keys << " " << c.owner;
        EXPECT_EQ(c.request, pool0->m_bTouchPassRequest) << c.mode << " " << c.keys << " " << c.owner;
    }
    D(8)->SetInputHandle(nullptr);
}

TEST_F(DribbleDirectTest, OnlyTheRequestMakesTheTouchedPlayerTheCertainShortPass)
{
    HeroControls(8);
    Carrier(0, 0);
    Put(D(8), 30000, 0);
    D(8)->m_Move.m_nBallDist = 30000;
    Grids();
    const struct {
        int slot;
        int8_t request;
        bool certain;
    } cases[] = {{8, 1, true}, {8, 0, false}, {5, 1, false}, {-1, 1, false}};
    for (const auto& c : cases) {
        pool0->SetTouchPass(c.slot, c.request);
        const int score = pool0->GetShortPassScore(D(8), -1);
        EXPECT_EQ(c.certain, score == 80000) << c.slot << " " << int(c.request) << " " << score;
        // The priority rule: only the short pass to him stays.
        for (_CPUDecision& d : pool0->m_Candidates)
            d = _CPUDecision();
        pool0->m_Candidates[CPU_DECIDE_SHORTPASS].m_nScore = 390;
        pool0->m_Candidates[CPU_DECIDE_SHORTPASS].m_pTarget = D(8);
        pool0->m_Candidates[CPU_DECIDE_DRIBBLE].m_nScore = 300;
        pool0->m_fActionTimer = 100.0f;
        pool0->ComputePriority(D(6));
        EXPECT_EQ(c.certain, pool0->m_Candidates[CPU_DECIDE_DRIBBLE].m_nScore == 0) << c.slot << " " << int(c.request);
    }
    // The touched player without a request is still preferred over the same
    // receiver untouched.
    pool0->SetTouchPass(8, 0);
    const int touched = pool0->GetShortPassScore(D(8), -1);
    pool0->SetTouchPass(-1, 0);
    EXPECT_GT(touched, pool0->GetShortPassScore(D(8), -1));
    D(8)->SetInputHandle(nullptr);
}

// --- scores -----------------------------------------------------------------------

TEST_F(DribbleDirectTest, DelOtherDecideKeepsOneCandidate)
{
    for (int keep : {0, 4, 9, -1}) {
        for (_CPUDecision& d : pool0->m_Candidates)
            d.m_nScore = 100;
        pool0->DelOtherDecide(keep);
        for (int k = 0; k < CPU_DECIDE_COUNT; ++k)
            EXPECT_EQ(k == keep ? 100 : 0, pool0->m_Candidates[k].m_nScore) << keep << " " << k;
    }
}

TEST_F(DribbleDirectTest, TheOwnersScoreFallsWithTheOpponentsAroundHim)
{
    Carrier(0, 0);
    D(6)->m_Move.m_nDir = 12;  // facing his own goal: only the crowding counts
    const struct {
        int nearby;
        int expected;
    } cases[] = {{0, 500}, {1, 340}, {2, 180}, {3, 100}};
    for (const auto& c : cases) {
        for (int k = 1; k <= 3; ++k)
            Put(A(k), k <= c.nearby ? 200 * k : -100000 + 4000 * k, k <= c.nearby ? 0 : 60000);
        Grids();
        EXPECT_EQ(c.expected, pool0->GetBallOwnerScore(D(6))) << c.nearby;
    }
    EXPECT_EQ(0, pool0->GetBallOwnerScore(D(7)));  // not on the ball
}

TEST_F(DribbleDirectTest, ALongShotComesOnlyFromTheMiddleOfTheAttackingThird)
{
    const struct {
        int x, area, rate;
        bool shot;
    } cases[] = {
        {70000, 3, 100, true},
        {70000, 3, 0, false},   // "Long shoot Rate(%)" 0
        {110000, 2, 100, false},  // in front of goal: an ordinary shot
        {0, 4, 100, false},
    };
    for (const auto& c : cases) {
        Carrier(c.x, 0);
        ASSERT_EQ(c.area, t0->InFieldArea(D(6))) << c.x;
        Var(413, c.rate);
        draw.asked.clear();
        draw.answers = {77};
        M3DXVector3 aim(1, 1, 1);
        const int score = pool0->GetLongShootScore(D(6), &aim);
        EXPECT_EQ(c.shot, score > 0) << c.x << " " << c.rate << " " << score;
        if (c.shot) {
            EXPECT_EQ(0, score % 100);
            // The kick strength, drawn from 50 to 90.
            ASSERT_FALSE(draw.asked.empty());
            EXPECT_EQ(std::make_pair(50, 90), draw.asked.back());
            EXPECT_TRUE(aim.y >= 50 && aim.y <= 90) << aim.y;
            EXPECT_GT(aim.x, c.x);
            // No team-mate is better placed: the shot check takes it.
            EXPECT_EQ(1, pool0->CheckShoot(D(6)));
            EXPECT_EQ(CPU_DECIDE_SHOOT, pool0->m_DirectDecision.m_nType);
        }
    }
}

// --- choice and execution ---------------------------------------------------------

TEST_F(DribbleDirectTest, CheckPositionKeepsTheBallUnlessAnOptionBeatsTheOwnersScore)
{
    Var(415, 3);
    Carrier(0, 0);
    // Nobody to pass to: he keeps the ball, and keeps that choice while the
    // decision delay runs.
    EXPECT_EQ(CPU_DECIDE_DRIBBLE, pool0->CheckPosition(D(6)));
    EXPECT_EQ(0, pool0->m_nDirectAction);
    const int delay = pool0->m_nDecisionDelayFrames;
    EXPECT_GT(delay, 0);
    EXPECT_EQ(CPU_DECIDE_DRIBBLE, pool0->CheckPosition(D(6)));
    EXPECT_EQ(delay - 1, pool0->m_nDecisionDelayFrames);

    // The user's player asks for the ball: his short pass beats keeping it.
    HeroControls(8);
    Put(D(8), 30000, 0);
    D(8)->m_Move.m_nBallDist = 30000;
    Grids();
    pool0->SetTouchPass(8, 1);
    pool0->m_nDecisionDelayFrames = 0;
    draw.answers = {0, 80000};
    EXPECT_EQ(CPU_DECIDE_SHORTPASS, pool0->CheckPosition(D(6)));
    EXPECT_EQ(D(8), pool0->m_DirectDecision.m_pTarget);
    EXPECT_EQ(2, pool0->m_nDirectAction);
    // The draw weighs only options that reach the owner's score.
    ASSERT_FALSE(draw.asked.empty());
    EXPECT_EQ(std::make_pair(0, 80000), draw.asked[0]);
    // A second draw at or below the owner's score refuses the option.
    pool0->m_nDecisionDelayFrames = 0;
    draw.asked.clear();
    draw.answers = {0, 10};
    EXPECT_EQ(CPU_DECIDE_DRIBBLE, pool0->CheckPosition(D(6)));
    D(8)->SetInputHandle(nullptr);
}

TEST_F(DribbleDirectTest, DoDecisionDribblesTowardTheGoalAndHoldsTheDirectionForTheDelay)
{
    Var(380, 2);
    Carrier(0, 0);
    pool0->m_DirectDecision = _CPUDecision();
    pool0->m_DirectDecision.m_nType = CPU_DECIDE_DRIBBLE;
    pool0->m_nDirectAction = 0;
    EXPECT_EQ(0, pool0->DoDecision(D(6)));
    ASSERT_EQ(PLAYER_COMMAND_DRIBBLE, D(6)->m_Move.m_nCommand);
    const M3DXVector3 first = D(6)->m_CmdDribble.m_vDest;
    EXPECT_GT(first.x, 0);  // toward the goal at +x
    // A dribble candidate heading back is followed only once the direction
    // delay has run out.
    pool0->m_Candidates[CPU_DECIDE_DRIBBLE].m_nScore = 100;
    pool0->m_Candidates[CPU_DECIDE_DRIBBLE].m_nDirection = 12;
    const int delay = pool0->m_nDribbleDirChangeDelayFrames;
    EXPECT_GT(delay, 0);
    for (int f = 0; f < delay; ++f) {
        pool0->DoDecision(D(6));
        EXPECT_EQ(first.x, D(6)->m_CmdDribble.m_vDest.x) << f;
    }
    pool0->DoDecision(D(6));
    EXPECT_LT(D(6)->m_CmdDribble.m_vDest.x, 0);
}

TEST_F(DribbleDirectTest, BelowDifficultyOneAKickIsTriedOnlyEveryOtherTime)
{
    Carrier(0, 0);
    Put(D(8), 30000, 0);
    const struct {
        int difficulty, answer;
        size_t draws;
    } cases[] = {{0, 0, 1}, {0, 1, 1}, {1, 0, 0}, {3, 0, 0}};
    for (const auto& c : cases) {
        device->GetMatchInfo()->m_nDifficulty = c.difficulty;
        pool0->m_DirectDecision = _CPUDecision();
        pool0->m_DirectDecision.m_nType = CPU_DECIDE_SHORTPASS;
        pool0->m_DirectDecision.m_nScore = 500;
        pool0->m_DirectDecision.m_pTarget = D(8);
        pool0->m_DirectDecision.m_vTarget = D(8)->m_Move.m_vPos;
        pool0->m_nDirectAction = 2;
        draw.asked.clear();
        draw.answers = {c.answer};
        const int8_t started = pool0->DoDecision(D(6));
        EXPECT_EQ(c.draws, draw.asked.size()) << c.difficulty;
        if (c.draws) {
            EXPECT_EQ(std::make_pair(0, 1), draw.asked[0]);
        }
        if (c.difficulty == 0 && c.answer == 0) {
            EXPECT_EQ(0, started);  // no kick: he dribbles on, the decision kept
            EXPECT_EQ(CPU_DECIDE_SHORTPASS, pool0->m_DirectDecision.m_nType);
            EXPECT_EQ(PLAYER_COMMAND_DRIBBLE, D(6)->m_Move.m_nCommand);
        }
    }
}

}  // namespace
