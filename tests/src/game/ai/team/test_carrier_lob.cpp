// The carrier's lob over a goalkeeper who has left his line: chosen only
// while the keeper still stands in the goal's angle from the ball, far
// enough from the ball and off the line from the ball to the goal.
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/player/PlayerCmd_GetBall.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/DataBase.h"
#include "tests/src/game/ai/team/TeamTestFixture.h"

namespace {

class CarrierLobTest : public TeamMatchTest {
protected:
    void SetUp() override
    {
        TeamMatchTest::SetUp();
        share->m_eMatchState = MATCH_STATE_NORMAL;
        shooter = t0->GetPlayer(9);  // team 0 attacks +x
        keeper = t1->GetPlayer(0);
        shooter->m_pDataBase = &rec;
        share->m_pBallOwner = shooter;
    }
    void TearDown() override { shooter->m_pDataBase = nullptr; }
    // Puts the ball and the keeper and gives him his angle to the ball, as
    // the team manager does every frame.
    void Stage(const M3DXVector3& b, const M3DXVector3& k)
    {
        ball.ResetStatus();
        ball.PutDownFootball(b.x, b.z);
        shooter->m_Move.m_vPos = M3DXVector3(b.x - 600, 0, b.z);
        keeper->m_Move.m_vPos = k;
        keeper->m_Move.m_nBallAngle = CVectorHelper::DegreeFromCoordinate(b.x - k.x, b.z - k.z);
        keeper->m_Move.m_nBallDist = CVectorHelper::Distance(b.x - k.x, b.z - k.z);
    }
    // How many of n seeded draws choose the lob.
    int Lobs(int n)
    {
        int lobs = 0;
        for (int seed = 1; seed <= n; ++seed) {
            Math::SeedRandom((uint32_t)seed);
            _GetBallKick kick;
            M3DXVector3 target(133120, 0, 0);
            shooter->ChooseLobShot(&kick, &target);
            lobs += kick.m_bLob;
        }
        return lobs;
    }

    _PlayerDataBase rec = {};
    CPlayer* shooter = nullptr;
    CPlayer* keeper = nullptr;
};

TEST_F(CarrierLobTest, OnlyAKeeperWhoBlocksTheGoalIsLobbed)
{
    rec.data[47] = 1;  // a lobbing shooter
    const struct {
        M3DXVector3 ball, keeper;
        bool blocks;  // the keeper in the goal's angle from the ball
    } cases[] = {
        {M3DXVector3(105000, 0, 0), M3DXVector3(120000, 0, 2000), true},
        {M3DXVector3(105000, 0, 0), M3DXVector3(120000, 0, 14000), false},   // off to the side
        {M3DXVector3(112000, 0, 20000), M3DXVector3(124000, 0, 12000), true},
        {M3DXVector3(112000, 0, 20000), M3DXVector3(124000, 0, 36000), false},
    };
    for (const auto& c : cases) {
        Stage(c.ball, c.keeper);
        ASSERT_EQ(c.blocks, keeper->IsBlockDoor() != 0) << c.keeper.z;
        const int lobs = Lobs(40);
        if (c.blocks) {
            // About half of the draws (a draw below 50 of 0-100).
            EXPECT_GT(lobs, 8) << c.keeper.z;
            EXPECT_LT(lobs, 32) << c.keeper.z;
        } else {
            EXPECT_EQ(0, lobs) << c.keeper.z;
        }
    }
}

TEST_F(CarrierLobTest, NoLobWithoutTheSkillOrTooCloseToTheKeeper)
{
    // The keeper blocks, but the shooter has none of the lob bytes.
    Stage(M3DXVector3(105000, 0, 0), M3DXVector3(120000, 0, 2000));
    EXPECT_EQ(0, Lobs(20));
    // With the skill, a keeper 10,000 or nearer to the ball is not lobbed.
    rec.data[52] = 1;
    Stage(M3DXVector3(110000, 0, 0), M3DXVector3(120000, 0, 0));
    ASSERT_TRUE(keeper->IsBlockDoor() != 0);
    EXPECT_EQ(0, Lobs(20));
    // Nor is a ball at 100,160 or nearer to the halfway line.
    Stage(M3DXVector3(100000, 0, 0), M3DXVector3(116000, 0, 1000));
    ASSERT_TRUE(keeper->IsBlockDoor() != 0);
    EXPECT_EQ(0, Lobs(20));
}

}  // namespace
