// The team core: side mirroring, linking into the match, the 21 pools and
// the pool base's member rules, availability and the per-match records.
#include <memory>

#include <gtest/gtest.h>

#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/team/MarkPool.h"
#include "src/game/ai/team/PressPool.h"
#include "src/game/scene/Coach.h"

namespace {

// Each test gets a fresh manager with both teams linked. The ball is declared before tm, so it is
// destroyed after the manager that holds its address.
class TeamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tm = std::make_unique<CTeamManager>();
        // The ball goes in before the linking call, since LinkingIntoTheMatch expects every
        // player's wait command to point at it afterwards.
        tm->m_pFootBall = &ball;
        tm->SetupStatusAndInfo();
        t0 = tm->GetTeam(0);
        t1 = tm->GetTeam(1);
    }
    CFootBall ball;
    std::unique_ptr<CTeamManager> tm;
    CTeam* t0 = nullptr;
    CTeam* t1 = nullptr;
};

TEST_F(TeamTest, SideMirroring)
{
    // For side 0 a direction turns by 8 of 16 steps and an angle by 0x8000 of 0x10000, both
    // wrapping: 12 + 8 = 20 gives 4, and 0xFFFF + 0x8000 = 0x17FFF gives 0x7FFF. Side 1 gets its
    // input back unchanged.
    const struct {
        int side;
        int dirIn, dirOut, degIn, degOut;
    } cases[] = {
        {0, 3, 11, 0x4000, 0xC000}, {0, 12, 4, 0xC000, 0x4000}, {0, 8, 0, 0, 0x8000}, {0, 0, 8, 0xFFFF, 0x7FFF},
        {1, 3, 3, 0x4000, 0x4000},  {1, 12, 12, 0xC000, 0xC000},
    };
    for (const auto& c : cases) {
        CTeam* t = c.side == 0 ? t1 : t0;  // team 1 has side flag 0
        ASSERT_EQ(c.side, t->m_bSide);
        EXPECT_EQ(c.dirOut, t->ConvertDir(c.dirIn)) << c.side << " " << c.dirIn;
        EXPECT_EQ(c.degOut, t->ConvertDegree(c.degIn)) << c.side << " " << c.degIn;
        // Two half turns cancel, so the same call converts in both directions, to team-relative
        // and back.
        EXPECT_EQ(c.dirIn, t->ConvertDir(t->ConvertDir(c.dirIn)));
        EXPECT_EQ(c.degIn, t->ConvertDegree(t->ConvertDegree(c.degIn)));
    }
    // Positions mirror by a change of sign, with zero and negative values included; team 0 has
    // side flag 1 and keeps them as they are.
    for (int x : {0, 1, -135168, 99999}) {
        EXPECT_EQ(x, t0->ConvertPos(x));
        EXPECT_EQ(-x, t1->ConvertPos(x));
        EXPECT_EQ(x, t1->ConvertPos(t1->ConvertPos(x)));
    }
    // The remainder keeps the sign of the dividend.
    EXPECT_EQ(-7232, t1->ConvertDegree(-40000));
}

TEST_F(TeamTest, LinkingIntoTheMatch)
{
    EXPECT_EQ(1, t0->m_bSide);
    EXPECT_EQ(0, t1->m_bSide);
    EXPECT_EQ(t1, t0->m_pOpponent);
    EXPECT_EQ(t0, t1->m_pOpponent);
    for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
        CPlayer* p = t1->GetPlayer(i);
        EXPECT_EQ(i, p->m_nSlot);
        EXPECT_EQ(t1, p->m_pTeam);
        EXPECT_EQ(t0, p->m_pOpTeam);
        EXPECT_EQ(tm->GetShareStatus(), p->m_pShare);
        EXPECT_EQ(&ball, p->m_CmdWait.m_pBall);
        EXPECT_EQ(1, p->GetTeamID());
    }
    // Slots run from 0 to 10; one step past either end yields null instead of a neighbouring
    // object.
    EXPECT_EQ(nullptr, t0->GetPlayer(11));
    EXPECT_EQ(nullptr, t0->GetPlayer(-1));
    ASSERT_NE(nullptr, t0->m_pCoach);
    // The raw pointer is kept to show after the second link that the coach is the same object, not
    // a new one.
    CCoach* coach = t0->m_pCoach.get();

    // Any index but 0 and 1 gives side 0 and team 0 as the opponent; a
    // second link keeps the coach.
    t0->SetupStatusAndInfo(tm->GetShareStatus(), 2);
    EXPECT_EQ(0, t0->m_bSide);
    // Team 0 was linked with index 2, so the fallback opponent is team 0 itself.
    EXPECT_EQ(t0, t0->m_pOpponent);
    EXPECT_EQ(coach, t0->m_pCoach.get());
}

TEST_F(TeamTest, PoolsByTypeAndLevel)
{
    // Slot and type agree except at 17 and 18, which report types 8 and 15. Type alone therefore
    // doesn't identify a pool: slots 8 and 17 share a type but have levels 2 and 10.
    const struct {
        int slot, type, level;
    } pools[] = {
        {0, 0, 5},   {1, 1, 0},   {2, 2, 0},   {3, 3, 0},   {4, 4, 0},   {5, 5, 0},   {6, 6, 0},
        {7, 7, 0},   {8, 8, 2},   {9, 9, 10},  {10, 10, 10}, {11, 11, 10}, {12, 12, 10}, {13, 13, 8},
        {14, 14, 8}, {15, 15, 11}, {16, 16, 10}, {17, 8, 10}, {18, 15, 11}, {19, 19, 8}, {20, 20, 8},
    };
    for (const auto& c : pools) {
        CAIPool* pool = t0->GetPool(c.slot);
        ASSERT_NE(nullptr, pool) << c.slot;
        EXPECT_EQ(c.type, pool->GetType()) << c.slot;
        EXPECT_EQ(c.level, pool->GetLevel()) << c.slot;
        EXPECT_EQ(t0, pool->m_pTeam) << c.slot;
        EXPECT_EQ(0, pool->m_iCount) << c.slot;
    }
    EXPECT_EQ(nullptr, t0->GetPool(21));
    EXPECT_EQ(1, t0->GetPool(AI_POOL_DRIBBLE)->m_iMaxCount);
    EXPECT_EQ(1, t0->GetPool(AI_POOL_GOFORBALL)->m_iMaxCount);
    EXPECT_EQ(2, t0->GetPool(AI_POOL_PRESS)->m_iMaxCount);
    EXPECT_EQ(11, t0->GetPool(AI_POOL_FORMATION)->m_iMaxCount);
    // Levels decide take-over.
    EXPECT_TRUE(t0->GetPool(AI_POOL_FREEKICK)->CanCover(10));
    EXPECT_FALSE(t0->GetPool(AI_POOL_KICKOFF)->CanCover(10));
    // The relation is one-way for this pair: formation may take over from mark, but not the
    // reverse.
    EXPECT_TRUE(t0->GetPool(AI_POOL_FORMATION)->CanCover(AI_POOL_MARK));
    EXPECT_FALSE(t0->GetPool(AI_POOL_MARK)->CanCover(AI_POOL_FORMATION));
}

TEST_F(TeamTest, PoolMembership)
{
    CAIPool* formation = t0->GetPool(AI_POOL_FORMATION);
    CAIPool* support = t0->GetPool(AI_POOL_SUPPORT);
    CPlayer* p3 = t0->GetPlayer(3);
    // Slots outside 0-10 and repeats are refused.
    const struct {
        int slot;
        bool added;
    } adds[] = {{3, true}, {5, true}, {7, true}, {3, false}, {11, false}, {-1, false}};
    // After the first three succeed, 3 is refused as already a member, and 11 and -1 as no valid
    // slots, so the count ends at 3.
    for (const auto& c : adds)
        EXPECT_EQ(c.added, formation->Add(c.slot)) << c.slot;
    EXPECT_EQ(3, formation->m_iCount);
    EXPECT_EQ(formation, p3->m_Move.m_pPool);

    // Joining another pool moves the player out of the first.
    EXPECT_TRUE(support->Add(3));
    // The list closes up when 3 leaves: 5 moves to index 0, 7 to index 1, and index 2 reads as
    // null. The player's own links change with it, the old pool being kept as the previous one.
    EXPECT_EQ(2, formation->m_iCount);
    EXPECT_EQ(support, p3->m_Move.m_pPool);
    EXPECT_EQ(formation, p3->m_Move.m_pPrevPool);
    EXPECT_EQ(t0->GetPlayer(5), formation->GetMember(0));
    EXPECT_EQ(t0->GetPlayer(7), formation->GetMember(1));
    EXPECT_EQ(nullptr, formation->GetMember(2));

    // Removing the first of three keeps the order of the others.
    formation->Add(9);
    EXPECT_EQ(0, formation->Remove(5));
    EXPECT_EQ(t0->GetPlayer(7), formation->GetMember(0));
    EXPECT_EQ(t0->GetPlayer(9), formation->GetMember(1));
    EXPECT_EQ(nullptr, formation->GetMember(2));
    EXPECT_EQ(nullptr, t0->GetPlayer(5)->m_Move.m_pPool);
    // Slot 5 has already left, so a second removal reports -1.
    EXPECT_EQ(-1, formation->Remove(5));

    // A full pool refuses (the press pool holds two).
    CAIPool* press = t0->GetPool(AI_POOL_PRESS);
    EXPECT_TRUE(press->Add(1));
    EXPECT_TRUE(press->Add(2));
    EXPECT_FALSE(press->Add(8));
    // The dribble pool holds one: a new ball holder takes the old one's place.
    CAIPool* dribble = t0->GetPool(AI_POOL_DRIBBLE);
    EXPECT_TRUE(dribble->Add(8));
    EXPECT_TRUE(dribble->Add(10));
    EXPECT_EQ(t0->GetPlayer(10), dribble->GetMember(0));
    // The displaced player's own link must go too, or he would still point at a pool that no
    // longer lists him.
    EXPECT_NE(dribble, t0->GetPlayer(8)->m_Move.m_pPool);

    // Clean detaches the players whose pool has the same type only.
    formation->Clean();
    EXPECT_EQ(0, formation->m_iCount);
    EXPECT_EQ(nullptr, t0->GetPlayer(7)->m_Move.m_pPool);
    EXPECT_EQ(support, p3->m_Move.m_pPool);
    EXPECT_EQ(dribble, t0->GetPlayer(10)->m_Move.m_pPool);
}

TEST_F(TeamTest, PressAndMarkPoolsKeepTheirRecordsWithTheMembers)
{
    // The cast is needed for the press type given to Add and for the lookup of the member whose
    // type is 1; with no such member the lookup gives -1.
    CPressPool* press = static_cast<CPressPool*>(t0->GetPool(AI_POOL_PRESS));
    EXPECT_EQ(-1, press->GetAsistPlayerID());
    press->Add(4, 0);
    press->Add(6, 1);
    EXPECT_EQ(6, press->GetAsistPlayerID());
    press->Remove(4);
    // The types start as 0 for slot 4 and 1 for slot 6. When 4 leaves, 6 moves to index 0 and his
    // type must move along, with the freed entry set to -1; otherwise the lookup would no longer
    // find 6.
    EXPECT_EQ(1, press->m_iPressType[0]);
    EXPECT_EQ(-1, press->m_iPressType[1]);
    EXPECT_EQ(6, press->GetAsistPlayerID());

    // A computer team marks only opponents in its own penalty area.
    CMarkPool* mark = static_cast<CMarkPool*>(t0->GetPool(AI_POOL_MARK));
    // Team 0 has side flag 1, so its own end is at negative x. The three opponents stand at x
    // -100000 with z -4000, 0 and 4000, where the pairs below are accepted.
    for (int slot = 7; slot <= 9; ++slot) {
        M3DXVector3& pos = t1->GetPlayer(slot)->m_Move.m_vPos;
        pos.x = t0->m_bSide ? -100000 : 100000;
        pos.z = (slot - 8) * 4000;
    }
    mark->Add(2, 9);
    mark->Add(3, 8);
    mark->Add(4, 7);
    mark->Remove(2);
    // The pairs were 2-9, 3-8 and 4-7. Removing 2 shifts the other two up, so opponents 8 and 7
    // now come first.
    EXPECT_EQ(8, mark->m_Pairs[0].opponentSlot);
    EXPECT_EQ(7, mark->m_Pairs[1].opponentSlot);
}

TEST_F(TeamTest, RedCardKeepsAPlayerOut)
{
    // Cards are looked up by squad record, not by field slot. The offset of 2 keeps the two
    // numberings apart: slot 3 has record 5, so a lookup by slot would bar the wrong player.
    for (int i = 0; i < CTeam::kFieldPlayers; ++i)
        t0->m_LineUp[i].squadRecord = (uint8_t)(i + 2);
    t0->m_CardInfo[5].m_bRedCard = 1;  // squad record of field slot 3
    // Slot 4 gets a running command so that the check for a null command below has something to
    // clear.
    t0->GetPlayer(4)->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    t0->EnableAllPlayersStatus(1);
    for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
        CPlayer* p = t0->GetPlayer(i);
        EXPECT_EQ(i == 3 ? PLAYER_CONTROL_NONE : PLAYER_CONTROL_CPU, p->m_nControl) << i;
        // The command and state are reset for all eleven, the sent-off player included; only his
        // control differs.
        EXPECT_EQ(nullptr, p->m_pCurCommand) << i;
        EXPECT_EQ(PLAYER_STATE_WAIT, p->m_Move.m_nState) << i;
    }
}

TEST_F(TeamTest, NewMatchStartsWithoutLastMatchsCards)
{
    // Every field checked below is first given a value other than its reset value, so a field the
    // load skips would show up.
    t0->m_CardInfo[4].m_iYellowCards = 1;
    t0->m_CardInfo[6].m_bRedCard = 1;
    t0->m_bInjured[2] = 1;
    t0->m_bSentOff[6] = 1;
    t0->m_iOneMatchScore[1][3] = 12;
    t0->m_sYellowCardCount = 3;
    t0->m_iRedCardCount = 1;
    t0->m_iSubstitutions = 2;
    t0->m_iGoals = 4;
    t0->m_iCardPlayer = 5;
    t0->m_bControlledSentOff = 1;
    t0->LoadTeamAndPlayerStatisticInfo(70000);
    EXPECT_EQ(0, t0->m_bControlledSentOff);
    EXPECT_EQ(0, t0->m_CardInfo[4].m_iYellowCards);
    EXPECT_EQ(0, t0->m_CardInfo[6].m_bRedCard);
    EXPECT_EQ(0, t0->m_bInjured[2]);
    EXPECT_EQ(0, t0->m_bSentOff[6]);
    EXPECT_EQ(0, t0->m_iOneMatchScore[1][3]);
    EXPECT_EQ(0, t0->m_sYellowCardCount);
    EXPECT_EQ(0, t0->m_iRedCardCount);
    EXPECT_EQ(0, t0->m_iSubstitutions);
    EXPECT_EQ(0, t0->m_iGoals);
    // The card player resets to -1 rather than 0, unlike the counters.
    EXPECT_EQ(-1, t0->m_iCardPlayer);
    // An id past the special teams is replaced by one of the table.
    EXPECT_GE(t0->m_iTeamID, 0);
    EXPECT_LE(t0->m_iTeamID, 405);
}

TEST_F(TeamTest, TrainingSetUpsPlaceTheirPlayers)
{
    // Only slot 10 takes part here; the other ten lose their control.
    t0->SetupPlayersAvailableStatus(AI_TYPE_4, 1);
    for (int i = 0; i < CTeam::kFieldPlayers; ++i)
        EXPECT_EQ(i == 10 ? PLAYER_CONTROL_CPU : PLAYER_CONTROL_NONE, t0->GetPlayer(i)->m_nControl) << i;
    EXPECT_EQ(M3DXVector3(67584, 0, 0), t0->GetPlayer(10)->m_Move.m_vPos);

    // Team 1 has side flag 0, so its keeper stands at the positive x end.
    t1->SetupPlayersAvailableStatus(AI_TYPE_1, 1);
    EXPECT_EQ(PLAYER_CONTROL_CPU, t1->GetPlayer(0)->m_nControl);
    EXPECT_EQ(M3DXVector3(134000, 0, 0), t1->GetPlayer(0)->m_Move.m_vPos);
    EXPECT_EQ(0x4000, t1->GetPlayer(0)->m_Move.m_nAngle);
    EXPECT_EQ(PLAYER_CONTROL_NONE, t1->GetPlayer(10)->m_nControl);

    // This runs on the team as the previous set-up left it, so each set-up has to replace the
    // earlier one's result.
    t1->SetupPlayersAvailableStatus(AI_TYPE_TRAINING_MATCH, 1);
    EXPECT_EQ(PLAYER_COMMAND_GK_WAIT, t1->GetPlayer(0)->m_Move.m_nCommand);
    EXPECT_EQ(PLAYER_CONTROL_NONE, t1->GetPlayer(4)->m_nControl);

    // Ten of these players were out after the first set-up, so the normal type must bring them
    // back and not just leave the active ones alone.
    t0->SetupPlayersAvailableStatus(AI_TYPE_NORMAL, 1);
    for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
        EXPECT_EQ(PLAYER_CONTROL_CPU, t0->GetPlayer(i)->m_nControl) << i;
        EXPECT_EQ(PLAYER_STATE_WAIT, t0->GetPlayer(i)->m_Move.m_nState) << i;
    }
}

TEST_F(TeamTest, TacticWords)
{
    t0->SetTeamMentality(3);
    EXPECT_EQ(3, t0->GetTeamMentality());
    // Mentality is stored as tactic word 0, so both getters read the same value.
    EXPECT_EQ(3, t0->GetTeamTactic(0));
    t0->SetTeamTactic(19, 1);
    EXPECT_EQ(1, t0->GetTeamTactic(19));
    // Index 19 is the last that holds a value. The 9 written to 20 is dropped, and reading 20
    // gives 0.
    t0->SetTeamTactic(20, 9);
    EXPECT_EQ(0, t0->GetTeamTactic(20));
}

}  // namespace
