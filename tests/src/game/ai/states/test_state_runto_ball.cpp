// Running to a destination meets the ball on the way: a chaser traps a loose
// ball that comes within his reach instead of running onto it and standing
// on it (a whole match once stood still with two chasers on top of a ball
// at rest), and a ball that is not his to take is left alone.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "tests/src/game/ai/team/TeamTestFixture.h"

namespace {

class RunToBallTest : public TeamMatchTest {
protected:
    void SetUp() override
    {
        SetMatchHost(&host);
        TeamMatchTest::SetUp();
        share->m_eMatchState = MATCH_STATE_NORMAL;
        for (CTeam* t : {t0, t1})
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* q = t->GetPlayer(s);
                q->SetAvailable(1);
                q->m_Move.m_nSpeedWalk = 100;
                q->m_Move.m_nSpeedRunLow = 60;
                q->m_Move.m_nSpeedStep = 80;
                q->m_Move.m_nSpeedRun = 250;
                q->m_Move.m_nSpeedFast = 320;
                Place(t, s, t == t0 ? -100000 : 100000, -40000 + 8000 * s);
            }
        LoadTrap(10);
    }
    // Only the ground control 28 touches the ball, at the body, at once
    // (reach in hundreds, heights 0-2,500).
    void LoadTrap(int reach)
    {
        std::vector<uint8_t> file(4 + kBehaviorCount * kKeyFrameRecordSize, 0);
        file[0] = (uint8_t)(kBehaviorCount & 0xFF);
        file[1] = (uint8_t)(kBehaviorCount >> 8);
        uint8_t* r = &file[4 + 28 * kKeyFrameRecordSize];
        r[1] = 6;   // last frame
        r[4] = (uint8_t)reach;
        r[6] = 25;  // highest 2,500
        ClearKeyFrameInfo();
        ASSERT_GT(LoadKeyFrameInfoFromBuffer(file.data(), file.size()), 0);
    }
    void TearDown() override
    {
        ClearKeyFrameInfo();
        SetMatchHost(nullptr);
    }
    // What the team manager refreshes before the players update.
    void Relate(CPlayer* q)
    {
        const M3DXVector3 d = ball.GetPosition() - q->m_Move.m_vPos;
        q->m_Move.m_nBallDist = CVectorHelper::Distance(d.x, d.z);
        q->m_Move.m_nBallAngle = (uint16_t)CVectorHelper::DegreeFromCoordinate(d.x, d.z);
        q->m_Move.m_nBallDir = (uint16_t)CVectorHelper::DirFromCoordinate(d.x, d.z);
    }
    void StandAt(CPlayer* q, int x, int z, int dir)
    {
        q->m_Move.m_vPos = q->m_Move.m_vPrevPos = M3DXVector3(x, 0, z);
        q->m_Move.m_nDir = (uint16_t)dir;
        q->m_Move.m_nAngle = (uint16_t)(dir * 4096);
        q->m_Move.m_vVelocity = M3DXVector3();
        Relate(q);
    }
    // A CPU player running toward (x, z) under the GetBall command's plain
    // run, without a pool.
    void RunTo(CPlayer* q, int x, int z)
    {
        q->m_Move.m_nCommand = PLAYER_COMMAND_GETBALL;
        _State_Param_RunTo rec;
        rec.m_nSpeedMode = 0;
        rec.m_nGait = 0;
        rec.m_bAutoTurn = 1;
        rec.m_vDest = M3DXVector3(x, 0, z);
        q->SetState(PLAYER_STATE_RUNTO, &rec);
    }

    CHeadlessMatchHost host{33};
};

TEST_F(RunToBallTest, TheRunMeetsTheBallOnlyWhenItIsHisToTake)
{
    enum { Nobody, Himself, Mate, Opponent };
    const struct {
        const char* what;
        int ballState, dist, step, owner;
        bool traps;
    } cases[] = {
        {"a loose ball at rest within reach", FOOTBALL_STATE_NONE, 800, 0, Nobody, true},
        {"a loose rolling ball within reach", FOOTBALL_STATE_REFLECT, 800, 100, Nobody, true},
        {"a pass two ball steps away", FOOTBALL_STATE_PASS, 800, 300, Nobody, true},
        {"a pass eight ball steps away", FOOTBALL_STATE_PASS, 800, 100, Nobody, false},
        {"a ball at rest out of reach", FOOTBALL_STATE_NONE, 20000, 0, Nobody, false},
        {"a team-mate's ball", FOOTBALL_STATE_NONE, 800, 0, Mate, false},
        {"an opponent's ball (not pressing)", FOOTBALL_STATE_NONE, 800, 0, Opponent, false},
    };
    CPlayer* p = t0->GetPlayer(6);
    for (const auto& c : cases) {
        CPlayer* owner = c.owner == Mate ? t0->GetPlayer(7) : c.owner == Opponent ? t1->GetPlayer(7) : nullptr;
        share->m_pBallOwner = owner;
        ball.ResetStatus();
        ball.SetBallState((FOOTBALLSTATE)c.ballState);
        _FootBallStatus& st = ball.GetStatus();
        // The ball lies (or comes) straight ahead of him along -z.
        st.m_Position = M3DXVector3(0, 0, -c.dist);
        st.m_PrevPosition = M3DXVector3(0, 0, -c.dist - c.step);
        st.m_Velocity = M3DXVector3(0, 0, c.step);
        ball.m_nCurFrame = 10;
        StandAt(p, 0, 0, 0);
        RunTo(p, 0, -c.dist - 30000);
        ASSERT_EQ(PLAYER_STATE_RUNTO, p->m_Move.m_nState) << c.what;
        p->UpdateState();
        EXPECT_EQ(c.traps ? PLAYER_STATE_TRAP : PLAYER_STATE_RUNTO, p->m_Move.m_nState) << c.what;
        if (c.traps) {
            EXPECT_EQ(28, p->m_StateTrap.m_Param.m_nBehavior) << c.what;
            EXPECT_TRUE(p->m_StateRunTo.IsComplete()) << c.what;
        }
    }
}

}  // namespace
