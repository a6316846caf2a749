// The card pool: the length of the card phase, the booked player's
// condition, who is turned toward the chief, the spot marked on the grid
// (also at the corner of the pitch), and the pool emptying itself when the
// match state moves on.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/PlayerStatistic.h"
#include "src/game/ai/setpiece/PlacementCard.h"
#include "tests/src/game/ai/player/ContactFixture.h"

namespace {

// Checks the card phase of a placement: a pool books its player as it starts, then with each
// Update counts time and turns the bystanders until it moves the placement on. SetUp builds one
// foul, by team 1's slot 5 on team 0's slot 4, and the tests vary it. Pools, chief and tests meet
// in the shared match state, so a test prepares that state, calls Begin, and then drives Update by
// hand.
class CardPoolTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        // The length of the phase in updates depends on this frame time; another value would shift
        // the count of 181.
        host.SetFrameTime(33);
        t0->m_bSide = 1;
        t1->m_bSide = 0;
        for (CTeam* t : {t0, t1})
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->SetAvailable(1);  // computer-controlled
                p->SetPosition(M3DXVector3(-20000 + 3000 * s, 0, t == t0 ? 10000 : -10000));
            }
        // Side 1 fouled the player in side 0's slot 4; side 0 gets the kick.
        booked = P(1, 5);
        victim = P(0, 4);
        t1->m_iCardPlayer = 5;
        // The fixture owns the record and the player just points at it, so a test sets the
        // condition through stat and reads the result there.
        booked->m_pStatistic = &stat;
        share->m_pAwardedTeam = t0;
        share->m_pFouledPlayer = victim;
        share->m_nRestartX = 30000;
        share->m_nRestartZ = 20000;
        share->m_eMatchState = MATCH_STATE_CARD;
        share->m_ePlacementState = PLACEMENT_STATE_WAITING;
        chief = tm->GetReferee(REFEREE_TYPE_CHIEF);
        chief->m_Motion.m_vPos = M3DXVector3(30000, 0, 30000);
    }
    CPlacementCard* Pool(CTeam* t) { return static_cast<CPlacementCard*>(t->GetPool(AI_POOL_CARD)); }
    // Puts the team's card player into its pool and starts it.
    CPlacementCard* Begin(CTeam* t, int slot)
    {
        CPlacementCard* pool = Pool(t);
        pool->Add(slot);
        // Booking happens here and not in Update: the condition test reads the lowered value
        // straight after Begin. The slot is added first, so the pool has its member when it
        // starts.
        pool->InitializeAction();
        return pool;
    }

    _PlayerStatistic stat;
    CPlayer* booked = nullptr;
    CPlayer* victim = nullptr;
    CReferee* chief = nullptr;
};

TEST_F(CardPoolTest, TheCardPhaseEndsOnThe181stUpdateAt33Ms)
{
    CPlacementCard* pool = Begin(t1, 5);
    // 180 updates of 33 ms make 5940 ms and one more makes 5973 ms, so the phase must outlast the
    // first and be over by the second.
    for (int i = 1; i <= 180; ++i) {
        pool->Update();
        ASSERT_EQ(PLACEMENT_STATE_WAITING, share->m_ePlacementState) << "update " << i;
    }
    EXPECT_EQ(30000, chief->m_Motion.m_vPos.z);
    pool->Update();
    EXPECT_EQ(PLACEMENT_STATE_REPLAY, share->m_ePlacementState);
    // Ending the phase also sends the chief to another z while his x stays; until then he has not
    // moved.
    EXPECT_EQ(-50000, chief->m_Motion.m_vPos.z);
    EXPECT_EQ(30000, chief->m_Motion.m_vPos.x);
    // Placement state 1: the pool does nothing more.
    chief->m_Motion.m_vPos.z = 1;
    pool->Update();
    EXPECT_EQ(1, chief->m_Motion.m_vPos.z);
}

TEST_F(CardPoolTest, TheBookedPlayerLosesOneStepOfConditionButNeverGoesBelow0)
{
    const struct {
        int before, after;
    } cases[] = {{4, 3}, {2, 1}, {1, 0}, {0, 0}};
    for (const auto& c : cases) {
        stat.m_iCondition = c.before;
        uint8_t abilities[CTeam::kAbilityBytes];
        std::memcpy(abilities, t1->m_PlayerAbility, sizeof abilities);
        // The whole table is copied as flat bytes so that one comparison covers every player's
        // abilities.
        std::vector<uint8_t> all(&t1->m_PlayerAbility[0][0], &t1->m_PlayerAbility[0][0] + sizeof t1->m_PlayerAbility);
        Begin(t1, 5);
        EXPECT_EQ(c.after, stat.m_iCondition) << c.before;
        if (c.before == 0) {
            // Nothing re-applied.
            EXPECT_EQ(all, std::vector<uint8_t>(&t1->m_PlayerAbility[0][0],
                                                &t1->m_PlayerAbility[0][0] + sizeof t1->m_PlayerAbility));
        }
        Pool(t1)->Clean();
    }
}

TEST_F(CardPoolTest, TheTeamGivenTheRestartBooksNobody)
{
    stat.m_iCondition = 3;
    t0->m_iCardPlayer = 5;
    P(0, 5)->m_pStatistic = &stat;
    Begin(t0, 0);
    // Read before team 1's pool starts below, because both slot 5 players share stat and that
    // booking would lower it.
    EXPECT_EQ(3, stat.m_iCondition);
    EXPECT_EQ(nullptr, Pool(t0)->BookedPlayer());
    EXPECT_EQ(booked, Begin(t1, 5)->BookedPlayer());
}

TEST_F(CardPoolTest, ComputerPlayersButTheBookedOneAndTheVictimTurnTowardTheChiefEveryFrame)
{
    P(1, 3)->m_nControl = PLAYER_CONTROL_HUMAN;
    P(1, 4)->m_nControl = PLAYER_CONTROL_NONE;
    CPlacementCard* pool = Begin(t1, 5);
    for (int frame = 0; frame < 3; ++frame) {
        // A fresh wait each frame makes a turn command proof that this very update gave it, not an
        // earlier one.
        for (int s = 0; s < CTeam::kFieldPlayers; ++s)
            P(1, s)->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
        pool->Update();
        for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
            CPlayer* p = P(1, s);
            // Slot 3 is human, slot 4 has no control and slot 5 is the booked player.
            const bool turned = s != 3 && s != 4 && s != 5;
            ASSERT_EQ(turned ? PLAYER_COMMAND_TURNON : PLAYER_COMMAND_WAIT, p->m_Move.m_nCommand) << s;
            if (turned) {
                const M3DXVector3 d = chief->m_Motion.m_vPos - p->m_Move.m_vPos;
                EXPECT_EQ(CVectorHelper::DirFromDegree(CVectorHelper::DegreeFromCoordinate(d.x, d.z)),
                          p->m_CmdTurnOn.m_nDir);
            }
        }
    }
    // The victim's team: he is left to his own reaction.
    CPlacementCard* other = Begin(t0, 0);
    victim->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    other->Update();
    EXPECT_EQ(PLAYER_COMMAND_WAIT, victim->m_Move.m_nCommand);
    // A turning team-mate shows that the pool did run, so the victim's wait is a choice.
    EXPECT_EQ(PLAYER_COMMAND_TURNON, P(0, 5)->m_Move.m_nCommand);
}

TEST_F(CardPoolTest, TheSpotIsMarkedInsideTheGridEvenAtTheCornerFlag)
{
    const struct {
        int x, z;
    } spots[] = {{30000, 20000}, {135168, 86016}, {-135168, -86016}, {140000, -90000}};
    for (const auto& s : spots) {
        share->m_nRestartX = s.x;
        share->m_nRestartZ = s.z;
        Begin(t1, 5);
        const int col = t1->PosToGrid(s.x), row = t1->PosToGrid(s.z);
        int marked = 0;
        for (int c = 0; c < CTeam::kGridColumns; ++c)
            for (int r = 0; r < CTeam::kGridRows; ++r)
                if (t1->m_PositionGrid[c][r] & (t1->m_iTeamIndex + 1)) {
                    // Array indexes start at 0 while grid cells count from the middle: index 16 is
                    // column 0 and index 10 is row 0.
                    const int gc = c - 16, gr = r - 10;
                    if (std::abs(gc - col) <= 3 && std::abs(gr - row) <= 3)
                        ++marked;
                }
        EXPECT_GT(marked, 0) << s.x << "," << s.z;
        Pool(t1)->Clean();
    }
}

TEST_F(CardPoolTest, ThePoolEmptiesItselfOnceTheMatchStateMovesOn)
{
    CPlacementCard* pool = Begin(t1, 5);
    EXPECT_EQ(1, pool->m_iCount);
    // The pool notices the new state in its own next Update; nobody has to tell it.
    share->m_eMatchState = MATCH_STATE_FOUL_FREE_KICK;
    pool->Update();
    EXPECT_EQ(0, pool->m_iCount);
    pool->Update();  // nothing left to do
    EXPECT_EQ(0, pool->m_iCount);
}

}  // namespace
