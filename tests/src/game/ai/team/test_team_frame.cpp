// The team's pitch cells, placement, formation record, threat and sector
// tests, the offside line and the ball chaser.
#include <cstring>

#include "src/game/ai/team/DribblePool.h"
#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/ai/team/FormationPool.h"
#include "src/game/ai/team/GoForBallPool.h"
#include "tests/src/game/ai/team/TeamTestFixture.h"

namespace {

using Frame = TeamMatchTest;

// The two teams count cells in opposite directions, so the table gives each boundary for at least
// one side. A cell is 8192 wide and centred on its number: 4095 is still cell 0, while 4096
// belongs to cell 1. Team 1 negates the coordinate first, so -4096 is cell 1 for it.
TEST_F(Frame, PosToGridEdges)
{
    // Rounding goes towards the higher cell on both sides of zero: -4096 gives 0, and only -4097
    // gives -1. Plain integer division would round towards zero and fail the negative rows.
    const struct {
        int team, coordinate, cell;
    } cases[] = {
        {0, 4095, 0},    {0, 4096, 1},     {1, -4096, 1},    {0, 135167, 16}, {0, 135168, 17},
        {0, -135168, -16}, {1, 135168, -16}, {0, -4097, -1},  {0, -4096, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.cell, (c.team ? t1 : t0)->PosToGrid(c.coordinate)) << c.team << " " << c.coordinate;
    // The way back gives the centre of the cell, -16 * 8192 = -131072, with the sign turned for
    // team 1.
    EXPECT_EQ(131072, t1->GridToPos(-16));
    EXPECT_EQ(-131072, t0->GridToPos(-16));
    // The random variant must stay within half a cell of the centre. For team 1, cell 3 is centred
    // on -24576, so each draw has to lie between -28672 and -20480. Fifty draws make a stray value
    // likely to show.
    for (int i = 0; i < 50; ++i) {
        const int x = t1->GridToPosRandom(3);
        EXPECT_LE(-(3 * 32 + 16) * 256, x);
        EXPECT_GE(-(3 * 32 - 16) * 256, x);
    }
}

TEST_F(Frame, OccupancyGridStaysInside)
{
    // Index 0,0 is the corner of the array, so the part of the mark that would fall outside it has
    // to be dropped. Four cells are left, with the weight 3 at [1][1].
    t0->SetMyPosGrid(0, 0);
    int touched = 0;
    for (auto& row : t0->m_PosGrid)
        for (int8_t v : row)
            touched += v != 0;
    EXPECT_EQ(4, touched);
    EXPECT_EQ(3, t0->m_PosGrid[1][1]);
    // Column 33 must leave no mark. Removing the first mark then has to bring the whole grid back
    // to zero, which shows that setting and deleting use the same cells and weights.
    t0->SetMyPosGrid(33, 0);
    t0->DelMyPosGrid(0, 0);
    for (auto& row : t0->m_PosGrid)
        for (int8_t v : row)
            EXPECT_EQ(0, v);
    // The third argument changes where the weights of an opponent's mark land. With 1 the cell
    // [5][4] gets 3 and [4][5] gets 2; the second call, with 0, puts 3 on [6][6].
    t0->SetOpPosGrid(5, 5, 1);
    EXPECT_EQ(3, t0->m_PosGrid[5][4]);
    EXPECT_EQ(2, t0->m_PosGrid[4][5]);
    t0->SetOpPosGrid(5, 5, 0);
    EXPECT_EQ(3, t0->m_PosGrid[6][6]);
}

TEST_F(Frame, ZoneTests)
{
    // Both players stand exactly on the halfway line. The tie is settled differently for the two
    // teams: it is not the defensive side for team 0, but it is for team 1.
    Place(t0, 3, 0, 0);
    Place(t1, 3, 0, 0);
    EXPECT_FALSE(t0->IsPlayerInDefenceSide(t0->GetPlayer(3)));
    EXPECT_TRUE(t1->IsPlayerInDefenceSide(t1->GetPlayer(3)));
    // The side limit is exclusive: a z of 50431 is inside and 50432 is not. Team 1 has the same
    // zone at the other end, at positive x.
    EXPECT_FALSE(t0->IsPointInMyFBZ(-100000, 50432));
    EXPECT_TRUE(t0->IsPointInMyFBZ(-100000, 50431));
    EXPECT_TRUE(t1->IsPointInMyFBZ(100000, 0));
    EXPECT_EQ(4, CTeam::InArea(4, 2));
    EXPECT_EQ(2, CTeam::InArea(2, 0));
    EXPECT_EQ(3, CTeam::InArea(4, 1));
    EXPECT_EQ(5, CTeam::InArea(4, 3));
    // The playfield reaches 256 units beyond the goal line at 135168, and its limits count as
    // inside: 135424 passes and 135425 fails.
    EXPECT_TRUE(CTeam::IsInPlayfield(135424, -86528));
    EXPECT_FALSE(CTeam::IsInPlayfield(135425, 0));
}

TEST_F(Frame, SelectPositionReservesAndSearchesRings)
{
    CAIPool* pool = t0->GetPool(AI_POOL_KICKOFF);
    share->m_eMatchState = MATCH_STATE_KICK_OFF;
    share->m_ePlacementState = PLACEMENT_STATE_WAITING;
    t0->m_sTeamState = 1;
    // Reservations are kept in the team's grid and last from one call to the next. It starts empty
    // here so that only the players below can block each other.
    std::memset(t0->m_PositionGrid, 0, sizeof t0->m_PositionGrid);
    CPlayer* p = t0->GetPlayer(4);
    p->SetPosition(M3DXVector3(8192, 0, 0));
    pool->SelectPosition(p, 1, nullptr, nullptr);
    // A free cell is reserved in place (radius 2) and he stays.
    EXPECT_EQ(M3DXVector3(8192, 0, 0), p->m_Move.m_vPos);
    // x 8192 is column 1, stored at index 17, and z 0 is stored at index 10. With a radius of 2,
    // the reserved square reaches [19][12], so these two checks cover its centre and one corner.
    EXPECT_EQ(1, t0->m_PositionGrid[17][10]);
    EXPECT_EQ(1, t0->m_PositionGrid[19][12]);
    // A second player on the same cell goes to the first free ring cell.
    CPlayer* q = t0->GetPlayer(5);
    q->SetPosition(M3DXVector3(8192, 0, 0));
    pool->SelectPosition(q, 1, nullptr, nullptr);
    EXPECT_NE(M3DXVector3(8192, 0, 0), q->m_Move.m_vPos);
    // A player beyond the goal line is never read outside the grid.
    CPlayer* r = t0->GetPlayer(6);
    // Both coordinates lie outside the playfield, whose limits in ZoneTests are 135424 and 86528.
    // The chosen target must still come out inside it.
    r->SetPosition(M3DXVector3(140000, 0, 90000));
    pool->SelectPosition(r, 1, nullptr, nullptr);
    EXPECT_TRUE(CTeam::IsInPlayfield(r->m_Move.m_vPos.x, r->m_Move.m_vPos.z));
}

TEST_F(Frame, LoadFormationOfA44Record)
{
    // The record is shared device data, so it is cleared before it is filled in and no leftover
    // value can decide the result.
    _TeamFormation* rec = device->m_FormationData.GetTeamFormationInfo(7);
    std::memset(rec, 0, sizeof *rec);
    rec->m_cDefenders = '4';
    rec->m_cMidfielders = '4';
    const int rows[10] = {-7, -2, 2, 7, -7, 0, 0, 7, -2, 2};
    const int cols[10] = {-10, -11, -11, -10, -2, -5, 1, -2, 8, 8};
    for (int s = 1; s <= 10; ++s) {
        // The record holds only outfield players, so slot s is entry s - 1. The forward value is
        // set to the slot number to show that each player receives his own entry.
        rec->m_Base[s - 1].m_nCol = (signed char)cols[s - 1];
        rec->m_Base[s - 1].m_nRow = (signed char)rows[s - 1];
        rec->m_Base[s - 1].m_nForward = (signed char)s;
    }
    // The loader has to replace a stale strategy column that lies outside the pitch, so a bad one
    // is planted before the load.
    t0->GetPlayer(3)->m_nStrategyCol = 40;
    t0->LoadFormationInfo(7);
    EXPECT_EQ(7, t0->m_iFormation);
    // The post depends on the place within the line as well as on the line itself. Slots 6 and 7
    // both stand on row 0 of the midfield, but column -5 gives post 5 and column 1 gives post 8.
    // Slots 2 and 3, at rows -2 and 2, share post 2.
    const struct {
        int slot, line, post;
    } expect[] = {{1, 1, 1}, {2, 1, 2}, {3, 1, 2}, {4, 1, 3}, {5, 2, 4},
                  {6, 2, 5}, {7, 2, 8}, {8, 2, 7}, {9, 3, 9}, {10, 3, 9}};
    for (const auto& e : expect) {
        const CPlayer* p = t0->GetPlayer(e.slot);
        EXPECT_EQ(e.line, p->m_nFormationLine) << e.slot;
        EXPECT_EQ(e.post, p->m_nFormationPost) << e.slot;
        EXPECT_EQ(cols[e.slot - 1], p->m_nBaseCol) << e.slot;
        EXPECT_EQ(e.slot, p->m_nZoneForward) << e.slot;
    }
    EXPECT_EQ(0, t0->GetPlayer(0)->m_nFormationLine);
    EXPECT_EQ(-16, t0->GetPlayer(0)->m_nBaseCol);
    EXPECT_EQ(0, t0->GetPlayer(3)->m_nStrategyCol);  // 40 is out of range
    // A formation number outside the file gives formation 0.
    t0->LoadFormationInfo(99);
    EXPECT_EQ(0, t0->m_iFormation);
}

TEST_F(Frame, DeadBallZoneIsTheRecordsCell)
{
    const int f = 3;
    device->GetMatchInfo()->m_nFormation[0] = f;
    _TeamFormation* rec = device->m_FormationData.GetTeamFormationInfo(f);
    share->m_eMatchState = MATCH_STATE_THROW_IN;
    t0->m_sTeamState = 1;
    t0->SetTeamMentality(2);
    // Ball exactly on column line 2: column zone 3.
    const int x = device->GetColumnGridLine(2), z = 0;
    int r = 0;
    // Finds the row zone of the ball by the same rule as for columns: a position exactly on a grid
    // line belongs to the zone after it. The index stops at 4, the zone beyond the last line.
    while (r < 4 && z >= device->GetRowGridLine(r))
        ++r;
    // Only the entry for this ball zone and slot 5 is changed. If a different zone were looked up,
    // the values 6, -3 and 2 would not reach the player.
    _TeamFormation_PlayerInfo& e = rec->m_Pos[0][r][3][5 - 1];
    e.m_nCol = 6;
    e.m_nRow = -3;
    e.m_nBack = 2;
    t0->SetDefaultPosition(x, z);
    EXPECT_EQ(6, t0->GetPlayer(5)->m_Move.m_nTargetCol);
    EXPECT_EQ(-3, t0->GetPlayer(5)->m_Move.m_nTargetRow);
    EXPECT_EQ(2, t0->GetPlayer(5)->m_nZoneBack);
}

TEST_F(Frame, ThreatFromAPoint)
{
    // With step 4 the threat is 888 on the goal line and falls by 1 for each 256 units of
    // distance. 1024 units out gives 888 - 4 = 884, and 2048 to the side gives 888 - 8 = 880. At
    // 230000 units the sum would be negative, so it is held at 0.
    const struct {
        bool positiveEnd;
        int x, z, step, threat;
    } cases[] = {
        {true, 135168, 0, 4, 888},  {true, 135168, 0, 1, 1200}, {true, 135168 - 230000, 0, 4, 0},
        {true, 135168 - 1024, 0, 4, 884}, {false, -135168, 0, 4, 888}, {false, 135168, 0, 4, 0},
        {true, 135168, 2048, 4, 880},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.threat, t0->GetThreatenFromPoint(c.positiveEnd, M3DXVector3(c.x, 0, c.z), c.step))
            << c.x << " " << c.step;
    // The player version must pick the goal that his team attacks, which is the one at negative x
    // for team 1. On that line the result equals the step 4 value from the table.
    Place(t1, 9, -135168, 0);
    EXPECT_EQ(888, t1->GetPlayerThreaten(9));
}

TEST_F(Frame, SectorsAndBlocks)
{
    // Direction 15 with a sector that wraps past 0.
    CPlayer* o = t1->GetPlayer(4);
    M3DXVector3 origin(0, 0, 0);
    o->m_Move.m_vPos = M3DXVector3(1000, 0, -20000);  // seen at a small angle from -z
    int angle = 0, dist = 0;
    // Angles run to 65536 for a full turn, so 61440 is direction 15 at 4096 each. The player is
    // seen near angle 0, about 4096 away across the wrap and well within the half-width of 10923.
    // A plain subtraction would give about 61000 and reject him. The centre 32768 is half a turn
    // off and must fail.
    EXPECT_TRUE(t0->IsPlayerInSector(61440, 10923, 30000, o, &angle, &dist, 0, &origin));
    EXPECT_FALSE(t0->IsPlayerInSector(32768, 10923, 30000, o, &angle, &dist, 0, &origin));
    for (int s = 0; s < 11; ++s)
        Place(t1, s, 0, 100000);
    o->m_Move.m_vPos = M3DXVector3(0, 0, -2000);
    int count = 0;
    // An opponent 2000 away is counted but not named as the blocker, so a count of 1 can go with a
    // result of -1. Callers must not take one for the other. The man added at 9000 is both counted
    // and returned.
    EXPECT_EQ(-1, t0->GetBlockPlayerInSectorByDis(0, 8000, 30000, &count, 0, &origin));
    EXPECT_EQ(1, count);
    t1->GetPlayer(6)->m_Move.m_vPos = M3DXVector3(0, 0, -9000);
    EXPECT_EQ(6, t0->GetBlockPlayerInSectorByDis(0, 8000, 30000, &count, 0, &origin));
    EXPECT_EQ(2, count);
}

TEST_F(Frame, WidenedSectorNearTheBall)
{
    for (int s = 0; s < 11; ++s) {
        Place(t1, s, 0, 100000);
        t1->GetPlayer(s)->m_Move.m_nBallDist = 100000;
    }
    // Seen from the ball 15,000 off a centre line of 0, 5,000 away.
    CPlayer* o = t1->GetPlayer(3);
    // The stored angle points from the player to the ball. Adding half a turn, 32768, makes him
    // appear at 15000 when seen from the ball.
    o->m_Move.m_nBallAngle = (15000 + 32768) & 65535;
    o->m_Move.m_nBallDist = 5000;
    // The plain half-width of 3640 would miss a man 15000 off the line. This close to the ball it
    // widens up to the limit passed in, so 16000 catches him and 14000 does not.
    EXPECT_EQ(3, t0->GetBlockPlayerInSector(0, 3640, 6000, 16000, 1, nullptr));
    EXPECT_EQ(-1, t0->GetBlockPlayerInSector(0, 3640, 6000, 14000, 1, nullptr));
    // Further than 5,999 the half-width only doubles.
    o->m_Move.m_nBallDist = 8000;
    // Doubling gives 7280, still less than 15000. The range is raised to 9000 so that it is the
    // angle and not the distance that rules him out.
    EXPECT_EQ(-1, t0->GetBlockPlayerInSector(0, 3640, 9000, 16000, 1, nullptr));
}

TEST_F(Frame, CloseDirectionOfASector)
{
    // A direction inside the sector moves to the nearer edge, and one outside it is returned
    // unchanged. For centre 4 and half-width 2 the edges are 2 and 6: 3 goes to 2, 5 goes to 6,
    // and the centre itself goes to 6. Directions wrap at 16, so the lower edge around centre 0 is
    // 14.
    const struct {
        int centre, half, dir, result;
    } cases[] = {{4, 2, 3, 2}, {4, 2, 4, 6}, {4, 2, 5, 6}, {4, 2, 2, 2}, {4, 2, 7, 7}, {0, 2, 15, 14}, {0, 2, 1, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(c.result, CTeam::GetCloseDir(c.centre, c.half, c.dir)) << c.centre << " " << c.dir;
    EXPECT_EQ(-1, t0->CheckSector(t0->GetPlayer(3), M3DXVector3(), CPU_DECIDE_LONGPASS));
}

TEST_F(Frame, CrowdingInFrontOfAPlayer)
{
    // Everybody is moved out of the way first, because a player left at his fixture position could
    // add to the level measured below.
    for (int s = 0; s < 11; ++s) {
        Place(t1, s, -100000, 80000);
        Place(t0, s, 0, -80000);  // beside him, not behind
    }
    CPlayer* p = t0->GetPlayer(6);
    Place(t0, 6, 0, 0);
    EXPECT_EQ(0, t0->InFormationArea(p, false));
    Place(t1, 4, 20000, 0);  // straight ahead (+x)
    EXPECT_EQ(1, t0->InFormationArea(p, false));
    // The result is a level and not a head count: one opponent ahead gives 1, two give 3.
    Place(t1, 5, 30000, 2000);
    EXPECT_EQ(3, t0->InFormationArea(p, false));
    // A free team-mate behind lowers the level from 3 to 2. Passing true leaves that relief out,
    // so the answer is 3 again.
    Place(t0, 2, -20000, 0);  // a team-mate straight behind
    EXPECT_EQ(2, t0->InFormationArea(p, false));
    EXPECT_EQ(3, t0->InFormationArea(p, true));
}

TEST_F(Frame, NextActiveZone)
{
    _TeamFormation_PlayerInfo info = {4, 0, 1, 2, 1, 1};  // columns 3-6, rows -1 to 1
    // Both limits of the zone are inclusive and lie half a cell beyond its outer cells. The far
    // one is 6 * 8192 + 4096 = 53248, which still counts as inside, although PosToGrid would
    // already call it cell 7.
    const struct {
        int x, z;
        bool inside;
    } cases[] = {
        {4 * 8192, 0, true},     {(3 * 8192) - 4096, 0, true}, {(3 * 8192) - 4097, 0, false},
        {(6 * 8192) + 4096, 0, true}, {(6 * 8192) + 4097, 0, false}, {4 * 8192, 12288, true},
        {4 * 8192, 12289, false},
    };
    for (const auto& c : cases) {
        Place(t0, 5, c.x, c.z);
        const int r = t0->isPlayerInNextActiveZone(5, &info);
        EXPECT_EQ(c.inside, r == -1) << c.x << " " << c.z;
        // Inside is reported as -1. Outside must be a positive value, so 0 is excluded here as
        // well.
        if (!c.inside) {
            EXPECT_GT(r, 0);
        }
    }
    // The mirrored team: the same zone at -x.
    Place(t1, 5, -4 * 8192, 0);
    EXPECT_EQ(-1, t1->isPlayerInNextActiveZone(5, &info));
}

TEST_F(Frame, ShotBlockLevelsAreZeroOneOrFive)
{
    // With no opponent available there is nobody to block, and that case has its own level, 5.
    for (int s = 0; s < 11; ++s) {
        t1->GetPlayer(s)->SetAvailable(0);
        t0->GetPlayer(s)->SetAvailable(1);
    }
    const M3DXVector3 from(100000, 0, 0), to(135168, 0, 0);
    EXPECT_EQ(5, t0->HaveEnemyBlock(CPU_DECIDE_SHOOT, from, to, -1));
    t1->GetPlayer(0)->SetAvailable(1);
    // One available opponent far from the line of the shot is enough to leave level 5. The test
    // accepts either of the other two levels, since it fixes the range of results and not the
    // exact choice.
    Place(t1, 0, 130000, 60000);
    const int level = t0->HaveEnemyBlock(CPU_DECIDE_SHOOT, from, to, -1);
    EXPECT_TRUE(level == 0 || level == 1) << level;
}

TEST_F(Frame, TrainingMatchOffsideLineIsTheGoalLine)
{
    device->GetMatchInfo()->m_nAIType = AI_TYPE_TRAINING_MATCH;
    // The opponents stand at -30000, so a line taken from the players would differ clearly from
    // the goal line expected in this mode.
    for (int s = 0; s < 11; ++s) {
        Place(t1, s, -30000, 0);
        Place(t0, s, 30000, 0);
        t0->GetPlayer(s)->SetAvailable(1);
        t1->GetPlayer(s)->SetAvailable(1);
    }
    t0->ComputeOffsidePos();
    t1->ComputeOffsidePos();
    EXPECT_EQ(135168, t0->m_iOffsideLineX);
    EXPECT_EQ(-135168, t1->m_iOffsideLineX);
    // In a normal match it is the last outfield opponent (or the ball).
    device->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;
    Place(t1, 3, 60000, 0);
    Place(t1, 0, 130000, 0);  // the keeper does not count
    t0->ComputeOffsidePos();
    EXPECT_EQ(60000, t0->m_iOffsideLineX);
    for (int s = 1; s < 11; ++s)
        Place(t1, s, -30000, 0);
    // With all outfield opponents behind the ball, the ball sets the line, even though the keeper
    // still stands at 130000.
    ball.PutDownFootball(5000, 0);
    t0->ComputeOffsidePos();
    EXPECT_EQ(5000, t0->m_iOffsideLineX);
}

TEST_F(Frame, EqualMeasuresKeepTheCurrentChaser)
{
    share->m_eMatchState = MATCH_STATE_NORMAL;
    ball.PutDownFootball(0, 0);
    for (int s = 0; s < 11; ++s) {
        CPlayer* p = t0->GetPlayer(s);
        p->SetAvailable(1);
        p->m_Move.m_nBallDist = 50000;
    }
    // Slots 3 and 7 are equally near and 7 already has the job. Choosing the first nearest slot
    // would give 3, and the chase could then pass back and forth between equal players.
    t0->GetPlayer(3)->m_Move.m_nBallDist = 20000;
    t0->GetPlayer(7)->m_Move.m_nBallDist = 20000;
    CGoForBallPool* chase = static_cast<CGoForBallPool*>(t0->GetPool(AI_POOL_GOFORBALL));
    chase->Add(7);
    t0->AssignGetBallPlayerEX();
    EXPECT_EQ(7, chase->GetPlayerID());
    // Somebody clearly nearer takes over.
    t0->GetPlayer(3)->m_Move.m_nBallDist = 10000;
    t0->AssignGetBallPlayerEX();
    EXPECT_EQ(3, chase->GetPlayerID());
    // The keeper is a candidate only after his own outfield player had the ball.
    t0->GetPlayer(0)->m_Move.m_nBallDist = 0;
    t0->AssignGetBallPlayerEX();
    EXPECT_EQ(3, chase->GetPlayerID());
    share->m_pLastBallOwner = t0->GetPlayer(5);
    t0->AssignGetBallPlayerEX();
    EXPECT_EQ(0, chase->GetPlayerID());
}

TEST_F(Frame, OpenPlayAssignmentFillsTheFormationPool)
{
    share->m_eMatchState = MATCH_STATE_NORMAL;
    ball.PutDownFootball(0, 0);
    for (int s = 0; s < 11; ++s) {
        CPlayer* p = t0->GetPlayer(s);
        p->SetAvailable(1);
        p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
        // The distances grow with the slot number, which makes the order certain. The keeper is
        // nearest at 30000, yet slot 1 at 30001 has to get the chase.
        p->m_Move.m_nBallDist = 30000 + s;
    }
    t0->AssignPlayerToPool();
    CAIPool* formation = t0->GetPool(AI_POOL_FORMATION);
    EXPECT_EQ(nullptr, t0->GetPlayer(0)->m_Move.m_pPool);  // the keeper gets no job here
    // Slot 1 chases (nearest outfield player); the others keep the shape.
    EXPECT_EQ(t0->GetPool(AI_POOL_GOFORBALL), t0->GetPlayer(1)->m_Move.m_pPool);
    // Eleven players less the keeper and the chaser leave nine.
    EXPECT_EQ(9, formation->m_iCount);
    // Outside open play only the cover slots are cleared.
    share->m_eMatchState = MATCH_STATE_CORNER;
    // A stale cover slot is planted so that the reset to -1 can be seen.
    t0->GetPlayer(4)->m_nCoverSlot = 6;
    t0->AssignPlayerToPool();
    EXPECT_EQ(-1, t0->GetPlayer(4)->m_nCoverSlot);
}

}  // namespace
