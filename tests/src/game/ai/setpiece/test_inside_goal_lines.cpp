// Restarts place no outfield player beyond a goal line: the clamp itself,
// and the restarts that used to put players behind a line — a free kick
// near the box whose push forward took formation places at the line past
// it, a wall or a taker's run-up near a goal line, a throw-in receiver near
// the corner flag, a formation place shifted past the line (where players
// waited for a throw-in).
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "src/game/ai/setpiece/PlacementCommon.h"
#include "src/game/ai/setpiece/PlacementFreekick.h"
#include "src/game/ai/setpiece/PlacementThrowIn.h"
#include "src/game/ai/team/FormationPool.h"
#include "tests/src/game/ai/setpiece/RestartPoolFixture.h"

namespace {

enum { kLimit = placement::kPitchGoalLineX - placement::kInsideGoalLine };

TEST(InsideGoalLines, PlacesBeyondAGoalLineComeBackInsideIt)
{
    const struct {
        int x, expect;
    } cases[] = {
        // Places that matches gave players at restarts.
        {-144095, -kLimit},  // forwards pushed up at a free kick
        {139160, kLimit},    // a free-kick taker's run-up by his own goal line
        {138629, kLimit},
        {-137851, -kLimit},
        {-140387, -kLimit},  // a throw-in
        {135385, kLimit},
        // On the line and just inside it.
        {135168, kLimit},
        {-135168, -kLimit},
        {kLimit + 1, kLimit},
        // Inside: unchanged.
        {kLimit, kLimit},
        {-kLimit, -kLimit},
        {120064, 120064},
        {0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expect, placement::InsideGoalLines(c.x)) << c.x;
    const M3DXVector3 p = placement::InsideGoalLines(M3DXVector3(-144095, 7, 31048));
    EXPECT_EQ(M3DXVector3(-kLimit, 7, 31048), p);
}

class InsideGoalLinesTest : public RestartPoolTest {
protected:
    void SetUp() override
    {
        RestartPoolTest::SetUp();
        ball.m_pTeamManager = tm.get();
        // Every formation place deep in the attacked half: the formation
        // puts the players at the limit short of the attacked goal line.
        _TeamFormation* rec = device->m_FormationData.GetTeamFormationInfo(0);
        for (auto& situation : rec->m_Pos)
            for (auto& row : situation)
                for (auto& col : row)
                    for (int i = 0; i < kFormationFieldSlots; ++i) {
                        col[i].m_nCol = 13;
                        col[i].m_nRow = (int8_t)(i % 5 - 2);
                    }
        for (CTeam* t : {t0, t1}) {
            t->m_iOffsideLineX = t->ConvertPos(140000);
            for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->m_nStrategyCol = 8;
                p->m_nFormationLine = s <= 4 ? 1 : (s <= 8 ? 2 : 3);
                p->m_pDataBase = &records[(t == t0 ? 0 : 11) + s];
            }
        }
    }

    // Every available outfield player of both sides (but the one given)
    // stands inside the goal lines; returns how many stand at the limit.
    int ExpectInside(const std::string& what, const CPlayer* except = nullptr)
    {
        int atLimit = 0;
        for (CTeam* t : {t0, t1})
            for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
                const CPlayer* p = t->GetPlayer(s);
                if (p->m_nControl == PLAYER_CONTROL_NONE || p == except)
                    continue;
                const int x = p->m_Move.m_vPos.x;
                EXPECT_LE(std::abs(x), kLimit) << what << ": side " << (t == t0 ? 0 : 1) << " slot " << s;
                atLimit += std::abs(x) == kLimit;
            }
        return atLimit;
    }

    void FreeKick(CTeam* kicking, int x, int z)
    {
        Restart(MATCH_STATE_FOUL_FREE_KICK, kicking, x, z);
        share->m_nWallCount = 0;
        share->m_nFreeKickKind = 0;
        BallAt(M3DXVector3(x, 0, z));
        for (CTeam* t : {kicking, kicking->m_pOpponent}) {
            t->AssignFreeKickPlayer();
            t->GetPool(AI_POOL_FREEKICK)->InitializeAction();
        }
    }
};

TEST_F(InsideGoalLinesTest, AFreeKickNearTheBoxPushesNoAttackerBeyondTheGoalLine)
{
    for (CTeam* kicking : {t0, t1})
        for (int z : {-30000, 0, 24000}) {
            const int x = kicking->ConvertPos(100000);
            FreeKick(kicking, x, z);
            // The formation alone puts the attack at the goal line.
            auto* formation = static_cast<CFormationPool*>(kicking->GetPool(AI_POOL_FORMATION));
            int fx = 0, fz = 0;
            formation->GetMyPosition(kicking->GetPlayer(9), &fx, &fz,
                                     CPlacementFreekick::FormationBallPoint(x, z, kicking->m_bSide, false));
            EXPECT_GT(kicking->ConvertPos(fx), 120000);
            const int atLimit = ExpectInside("free kick at z " + std::to_string(z));
            EXPECT_GT(atLimit, 0) << "the push forward reaches the line";
        }
}

TEST_F(InsideGoalLinesTest, TheWallAndTheTakersRunUpNearAGoalLineStayInsideIt)
{
    const struct {
        int kicking;  // side
        int x, z;
    } cases[] = {
        {1, 132968, 51664},   // by the own goal line: the run-up lay behind it
        {0, 128000, 40000},   // near the attacked goal line: the wall stepped past it
        {0, 130000, -45000},
        {1, -128000, 40000},
        {0, -132000, -60000},
    };
    for (const auto& c : cases) {
        CTeam* kicking = c.kicking == 0 ? t0 : t1;
        FreeKick(kicking, c.x, c.z);
        ExpectInside("free kick at " + std::to_string(c.x) + "," + std::to_string(c.z));
        const CPlayer* taker = share->m_pSetPieceTaker;
        ASSERT_NE(nullptr, taker);
        if (taker->m_nSlot != 0) {
            EXPECT_LE(std::abs(taker->m_Move.m_vPos.x), kLimit);
        }
    }
}

TEST_F(InsideGoalLinesTest, AThrowInReceiverNearTheCornerFlagStandsInsideTheGoalLine)
{
    for (CTeam* kicking : {t0, t1})
        for (int x : {125000, -125000, 134000}) {
            Restart(MATCH_STATE_THROW_IN, kicking, x, 86016);
            BallAt(M3DXVector3(x, 0, 86016));
            kicking->GetPlayer(4)->SetPosition(M3DXVector3(x, 0, 80000));
            for (CTeam* t : {t0, t1})
                t->AssignThrownInPlayer();
            Stage(AI_POOL_THROWIN);
            auto* pool = static_cast<CPlacementThrowIn*>(kicking->GetPool(AI_POOL_THROWIN));
            ASSERT_NE(nullptr, pool->m_pReceiver);
            // The thrower stands where the ball left the pitch.
            ExpectInside("throw-in at " + std::to_string(x), pool->m_pThrower);
            // While the throw waits the receiver runs only to points inside.
            RefreshBallRelations();
            pool->Update();
            if (pool->m_pReceiver->m_Move.m_nCommand == PLAYER_COMMAND_RUNTO) {
                EXPECT_LE(std::abs(pool->m_pReceiver->m_CmdRunTo.m_vDest.x), kLimit);
            }
        }
}

TEST_F(InsideGoalLinesTest, AFormationPlaceShiftedPastAGoalLineStaysInsideIt)
{
    for (CTeam* t : {t0, t1}) {
        auto* formation = static_cast<CFormationPool*>(t->GetPool(AI_POOL_FORMATION));
        const M3DXVector3 ballPoint(t->ConvertPos(60000), 0, 0);
        for (int shift : {0, 20000, -300000}) {
            formation->m_iLineShift = t->ConvertPos(shift);
            for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
                int x = 0, z = 0;
                formation->GetMyPosition(t->GetPlayer(s), &x, &z, ballPoint);
                EXPECT_LE(std::abs(x), kLimit) << "shift " << shift << " slot " << s;
                if (shift == 20000) {
                    EXPECT_EQ(t->ConvertPos(kLimit), x) << "slot " << s;
                }
            }
        }
        formation->m_iLineShift = 0;
    }
}

}  // namespace
