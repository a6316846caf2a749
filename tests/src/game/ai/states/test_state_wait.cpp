// Standing and waiting: Wait stops the player and is finished at once, the
// cover stance in body contact, and the warm-up clips of the walk-out.
#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/input/Input.h"
#include "src/system/Keypad.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "tests/src/game/ai/team/TeamTestFixture.h"

namespace {

class WaitTest : public TeamMatchTest {
protected:
    void SetUp() override
    {
        SetMatchHost(&host);
        TeamMatchTest::SetUp();
        share->m_eMatchState = MATCH_STATE_NORMAL;
        for (int s = 0; s < CTeam::kFieldPlayers; ++s)
            t0->GetPlayer(s)->SetAvailable(1);
        p = t0->GetPlayer(5);
    }
    void TearDown() override { SetMatchHost(nullptr); }

    CHeadlessMatchHost host{33};
    CPlayer* p = nullptr;
};

TEST_F(WaitTest, WaitStopsThePlayerAndIsFinishedAtOnce)
{
    p->m_Move.m_vPos = M3DXVector3(1000, 40, 2000);
    p->m_Move.m_vVelocity = M3DXVector3(200, 0, 50);
    p->m_Move.m_nSpeed = 250;
    p->m_Move.m_nDir = 6;
    p->m_Move.m_nAngle = 6 * 4096 + 700;
    p->m_Move.m_nBehavior = 2;
    p->SetState(PLAYER_STATE_WAIT, nullptr);
    EXPECT_TRUE(p->m_StateWait.IsComplete());
    EXPECT_EQ(0, p->m_Move.m_vPos.y);
    EXPECT_EQ(0, p->m_Move.m_nSpeed);
    EXPECT_EQ(M3DXVector3(0, 0, 0), p->m_Move.m_vVelocity);
    EXPECT_EQ(6 * 4096, p->m_Move.m_nAngle);
    EXPECT_EQ(0, p->GetBehavior());
    // A finished Wait is still run every frame and keeps the player still.
    for (int i = 0; i < 10; ++i) {
        p->UpdateState();
        p->UpdatePosition();
    }
    EXPECT_EQ(M3DXVector3(1000, 0, 2000), p->m_Move.m_vPos);
    EXPECT_EQ(&p->m_StateWait, p->m_pCurState);
}

TEST_F(WaitTest, ABallHolderAtAFreeKickStandsForIt)
{
    const struct {
        int matchState, placement;
        bool holder;
        int behavior;
    } cases[] = {
        {2, 2, true, 139}, {3, 5, true, 139}, {2, 1, true, 0}, {1, 2, true, 0}, {2, 2, false, 0},
    };
    for (const auto& c : cases) {
        share->m_eMatchState = c.matchState;
        share->m_ePlacementState = c.placement;
        share->m_pBallOwner = c.holder ? p : nullptr;
        p->SetState(PLAYER_STATE_WAIT, nullptr);
        EXPECT_EQ(c.behavior, p->GetBehavior()) << c.matchState << " " << c.placement << " " << c.holder;
    }
}

TEST_F(WaitTest, BodyContactShowsTheCoverStanceWhileItLasts)
{
    // The loose ball lies far off, out of his reach.
    ball.SetPosition(M3DXVector3(60000, 0, 40000));
    p->SetState(PLAYER_STATE_WAIT, nullptr);
    // Without a clip library the cover clip counts one frame: no hold.
    EXPECT_EQ(0, p->m_StateWait.m_nCoverFrameLimit);
    p->UpdateState();
    EXPECT_EQ(0, p->GetBehavior());
    p->m_Move.m_nShoveLock = 5;
    p->UpdateState();
    EXPECT_EQ(6, p->GetBehavior());
    // The stance goes on while the contact lasts.
    p->UpdateState();
    EXPECT_EQ(6, p->GetBehavior());
    p->m_Move.m_nShoveLock = 0;
    p->UpdateState();
    EXPECT_EQ(0, p->GetBehavior());
    // A ball holder covers in any contact while the ball is close.
    share->m_pBallOwner = p;
    p->m_Move.m_nShoveLock = 2;
    p->m_Move.m_nBallDist = 4000;
    p->UpdateState();
    EXPECT_EQ(6, p->GetBehavior());
    p->m_Move.m_nShoveLock = 0;
    p->UpdateState();
    EXPECT_EQ(0, p->GetBehavior());
    p->m_Move.m_nShoveLock = 2;
    p->m_Move.m_nBallDist = 6000;
    p->UpdateState();
    EXPECT_EQ(0, p->GetBehavior());
}

TEST_F(WaitTest, WarmUpPlaysTheSixClipsAndThePairNeverShowsTheSameOne)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        Math::SeedRandom(seed);
        CPlayer* a = t0->GetPlayer(9);
        CPlayer* b = t0->GetPlayer(10);
        CPlayer* c = t0->GetPlayer(4);
        a->SetState(PLAYER_STATE_WARMUP, nullptr);
        b->SetState(PLAYER_STATE_WARMUP, nullptr);
        c->SetState(PLAYER_STATE_WARMUP, nullptr);
        std::set<int> shown;
        int changes = 0;
        for (int f = 0; f < 400; ++f) {
            const int before = a->GetBehavior();
            a->UpdateState();
            b->UpdateState();
            c->UpdateState();
            if (a->GetBehavior() != before)
                ++changes;
            for (CPlayer* q : {a, b, c}) {
                EXPECT_GE(q->GetBehavior(), 239);
                EXPECT_LE(q->GetBehavior(), 244);
                EXPECT_FALSE(q->m_pCurState->IsComplete());
                shown.insert(q->GetBehavior());
            }
            ASSERT_NE(a->GetBehavior(), b->GetBehavior()) << "seed " << seed << " frame " << f;
        }
        // A new clip is drawn each (3 x frames + 15) / 2 frames, never the one just shown.
        EXPECT_GT(changes, 30) << seed;
        EXPECT_EQ(6u, shown.size()) << seed;
    }
}

}  // namespace

namespace {

TEST_F(WaitTest, AThroughPassPastAWaitingAttackerTurnsHimWithIt)
{
    t0->m_sTeamState = 1;
    p->m_Move.m_vPos = M3DXVector3(0, 0, 0);
    const struct {
        int facing, ballX, ballZ, vx, vz;
        bool turns;
    } cases[] = {
        {12, -5000, 0, 300, 0, true},     // from behind along +x, he faces -x
        {4, -5000, 0, 300, 0, false},     // he already faces the ball's way
        {12, 5000, 0, 300, 0, false},     // the ball has gone past: it is not coming
        {12, -30000, 0, 300, 0, false},   // too far
        {10, -4000, 4000, 300, -300, true},  // diagonal, he faces the other way
    };
    for (const auto& c : cases) {
        share->m_pBallOwner = nullptr;
        p->m_Move.m_nDir = (uint16_t)c.facing;
        p->SetState(PLAYER_STATE_WAIT, nullptr);
        ball.SetPosition(M3DXVector3(c.ballX, 0, c.ballZ));
        ball.SetBallState(FOOTBALL_STATE_THROUGH_PASS);
        ball.GetStatus().m_Velocity = M3DXVector3(c.vx, 0, c.vz);
        p->UpdateState();
        EXPECT_EQ(c.turns ? PLAYER_STATE_TURNON : PLAYER_STATE_WAIT, p->m_Move.m_nState) << c.facing << " " << c.ballX;
        if (c.turns) {
            EXPECT_EQ(CVectorHelper::DirFromCoordinate(c.vx, c.vz), p->m_StateTurnOn.m_nTargetDir);
            EXPECT_EQ(0, p->m_StateTurnOn.m_nResumeState);
        }
    }
    // The defending side lets it go.
    t0->m_sTeamState = -1;
    p->m_Move.m_nDir = 12;
    p->SetState(PLAYER_STATE_WAIT, nullptr);
    ball.SetPosition(M3DXVector3(-5000, 0, 0));
    ball.SetBallState(FOOTBALL_STATE_THROUGH_PASS);
    ball.GetStatus().m_Velocity = M3DXVector3(300, 0, 0);
    p->UpdateState();
    EXPECT_EQ(PLAYER_STATE_WAIT, p->m_Move.m_nState);
}

TEST_F(WaitTest, AComingBallNearAWaitingPlayerIsTrappedAndAFarOneIsNot)
{
    // A key-frame table where only the ground control 28 touches the ball
    // at the body at once (reach 1,000, heights 0-2,500).
    std::vector<uint8_t> file(4 + kBehaviorCount * kKeyFrameRecordSize, 0);
    file[0] = (uint8_t)(kBehaviorCount & 0xFF);
    file[1] = (uint8_t)(kBehaviorCount >> 8);
    uint8_t* r = &file[4 + 28 * kKeyFrameRecordSize];
    r[1] = 6;   // last frame
    r[4] = 10;  // reach 1,000
    r[6] = 25;  // highest 2,500
    ASSERT_GT(LoadKeyFrameInfoFromBuffer(file.data(), file.size()), 0);
    const struct {
        int ballState, dist, step;
        bool traps;
    } cases[] = {
        {FOOTBALL_STATE_PASS, 800, 300, true},           // two ball steps away
        {FOOTBALL_STATE_PASS, 800, 200, true},           // four steps
        {FOOTBALL_STATE_PASS, 800, 100, false},          // eight steps: the pass is not there yet
        {FOOTBALL_STATE_THROUGH_PASS, 800, 100, false},  // the same for a through pass
        {FOOTBALL_STATE_REFLECT, 800, 100, true},        // a loose ball is met at once
        {FOOTBALL_STATE_PASS, 20000, 300, false},        // far away
        {FOOTBALL_STATE_REFLECT, 20000, 300, false},
    };
    for (const auto& c : cases) {
        share->m_pBallOwner = nullptr;
        share->m_pBallReceiver[0] = p;
        t0->m_sTeamState = 0;
        p->m_Move.m_vPos = M3DXVector3(0, 0, 0);
        p->m_Move.m_nDir = 0;
        p->SetState(PLAYER_STATE_WAIT, nullptr);
        // The ball comes straight at him along -z.
        ball.SetBallState((FOOTBALLSTATE)c.ballState);
        _FootBallStatus& st = ball.GetStatus();
        st.m_Position = M3DXVector3(0, 0, c.dist);
        st.m_PrevPosition = M3DXVector3(0, 0, c.dist + c.step);
        st.m_Velocity = M3DXVector3(0, 0, -c.step);
        ball.m_nCurFrame = 10;  // well after the kick
        p->m_Move.m_nBallDist = c.dist;
        p->m_Move.m_nBallDir = 0;
        p->UpdateState();
        EXPECT_EQ(c.traps ? PLAYER_STATE_TRAP : PLAYER_STATE_WAIT, p->m_Move.m_nState)
            << c.ballState << " " << c.dist << " " << c.step;
        if (c.traps) {
            EXPECT_EQ(28, p->m_StateTrap.m_Param.m_nBehavior);
            EXPECT_EQ(0, p->m_StateTrap.m_Param.m_nEndDir);
        }
    }
    // A team-mate holding the ball: nobody tries a reception.
    share->m_pBallOwner = t0->GetPlayer(6);
    p->SetState(PLAYER_STATE_WAIT, nullptr);
    ball.SetBallState(FOOTBALL_STATE_PASS);
    p->UpdateState();
    EXPECT_EQ(PLAYER_STATE_WAIT, p->m_Move.m_nState);
    ClearKeyFrameInfo();
}

// A match host whose first keypad the test holds keys on.
class PadHost : public CHeadlessMatchHost {
public:
    PadHost() : CHeadlessMatchHost(33) {}
    CKeypad* GetKeypad(int i) override { return i == 0 ? &m_pad : nullptr; }
    CKeypad m_pad{nullptr};
};

TEST_F(WaitTest, AHumanHoldingADirectionTakesTheComingBallWithATurnTowardIt)
{
    PadHost padHost;
    SetMatchHost(&padHost);
    // Only the run-on reception 72 touches the ball at once, at the body.
    std::vector<uint8_t> file(4 + kBehaviorCount * kKeyFrameRecordSize, 0);
    file[0] = (uint8_t)(kBehaviorCount & 0xFF);
    file[1] = (uint8_t)(kBehaviorCount >> 8);
    uint8_t* r = &file[4 + 72 * kKeyFrameRecordSize];
    r[1] = 6;   // last frame
    r[4] = 10;  // reach 1,000
    r[6] = 25;  // highest 2,500
    ASSERT_GT(LoadKeyFrameInfoFromBuffer(file.data(), file.size()), 0);
    CInput pad(nullptr, 0, 0, 0);
    padHost.m_pad.UpdateKeyStatusRemote(KEY_RIGHT);  // held: direction 4
    ASSERT_EQ(4, pad.GetHoldDirection());
    p->m_pInput = &pad;
    p->m_nControl = PLAYER_CONTROL_HUMAN;
    const struct {
        int dist;
        int state;  // where he is after the frame
    } cases[] = {
        {800, PLAYER_STATE_TURNONWITHBALL},  // the ball at his feet: taken with 72 toward the held direction
        {20000, PLAYER_STATE_WAIT},          // far off: he keeps waiting
    };
    for (const auto& c : cases) {
        share->m_pBallOwner = nullptr;
        share->m_pBallReceiver[0] = p;
        t0->m_sTeamState = 0;
        p->m_Move.m_vPos = M3DXVector3(0, 0, 0);
        p->m_Move.m_nDir = 4;
        p->m_Move.m_nAngle = 4 << 12;
        p->SetState(PLAYER_STATE_WAIT, nullptr);
        // A pass comes at him along -x.
        ball.SetBallState(FOOTBALL_STATE_PASS);
        _FootBallStatus& st = ball.GetStatus();
        st.m_Position = M3DXVector3(c.dist, 0, 0);
        st.m_PrevPosition = M3DXVector3(c.dist + 300, 0, 0);
        st.m_Velocity = M3DXVector3(-300, 0, 0);
        ball.m_nCurFrame = 10;
        p->m_Move.m_nBallDist = c.dist;
        p->m_Move.m_nBallDir = 4;
        p->UpdateState();
        EXPECT_EQ(c.state, p->m_Move.m_nState) << c.dist;
        if (c.state == PLAYER_STATE_TURNONWITHBALL) {
            EXPECT_EQ(72, p->m_StateTurnOnWithBall.m_nBehavior);
            EXPECT_TRUE(p->m_StateWait.IsComplete());
        }
    }
    p->m_pInput = nullptr;
    p->m_nControl = PLAYER_CONTROL_CPU;
    ClearKeyFrameInfo();
    SetMatchHost(&host);
}

TEST_F(WaitTest, InertiaWithoutTheBallDoesNothingAndThenWaits)
{
    share->m_pBallOwner = nullptr;
    p->m_Move.m_vPos = M3DXVector3(100, 0, 200);
    p->m_Move.m_vVelocity = M3DXVector3(150, 0, 0);
    p->m_Move.m_nSpeed = 150;
    p->m_Move.m_nBehavior = 2;
    p->SetState(PLAYER_STATE_INERTIA, nullptr);
    EXPECT_EQ(FOOTBALL_STATE_NONE, ball.GetBallState());
    EXPECT_EQ(150, p->m_Move.m_nSpeed);
    EXPECT_EQ(2, p->GetBehavior());
    EXPECT_FALSE(p->m_StateInertia.IsComplete());
    p->UpdateState();
    EXPECT_TRUE(p->m_StateInertia.IsComplete());
    EXPECT_EQ(PLAYER_STATE_WAIT, p->m_Move.m_nState);
    EXPECT_EQ(M3DXVector3(0, 0, 0), p->m_Move.m_vVelocity);
}

TEST_F(WaitTest, InertiaPushesTheBallAheadAndFollowsIt)
{
    p->m_Move.m_nSpeedWalk = 100;
    p->m_Move.m_nSpeedRun = 250;
    p->m_Move.m_nSpeedFast = 320;
    p->m_Move.m_nSpeedFastBall = 300;
    p->m_Move.m_vPos = M3DXVector3(0, 0, 0);
    p->m_Move.m_nDir = 4;
    p->m_Move.m_nAngle = 4 << 12;
    p->m_Move.m_nSpeed = 0;
    ball.PutDownFootball(600, 0);
    share->m_pBallOwner = p;
    p->SetState(PLAYER_STATE_INERTIA, nullptr);
    EXPECT_EQ(FOOTBALL_STATE_REFLECT, ball.GetBallState());
    M3DXVector3 dest;
    int frame = 0;
    ball.GetBallCurrentDest(&dest, &frame);
    // Pushed toward the point 5,500 ahead of him (the roll decides the rest).
    EXPECT_NEAR(5500, dest.x, 600);
    EXPECT_NEAR(0, dest.z, 100);
    EXPECT_EQ(2, p->GetBehavior());
    EXPECT_EQ(175, p->m_Move.m_nSpeed);  // (walk + run) / 2
    EXPECT_GT(p->m_Move.m_vVelocity.x, 0);
    // He follows the ball and never runs into it.
    for (int i = 0; i < 60; ++i) {
        ball.UpdateBallInfo();
        p->UpdateState();
        p->UpdatePosition();
        ASSERT_EQ(PLAYER_STATE_INERTIA, p->m_Move.m_nState) << i;
        EXPECT_LE(p->m_Move.m_vPos.x, ball.GetPosition().x) << i;
    }
    EXPECT_GT(p->m_Move.m_vPos.x, 2000);
}

}  // namespace
