// The formation pool: targets for a ball point, the pitch limits on both
// sides, and who stays in the pool.
#include <cstring>

#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/states/PlayerState_RunTo.h"
#include "src/game/ai/team/FormationPool.h"
#include "tests/src/game/ai/team/TeamTestFixture.h"

namespace {

class FormationPoolTest : public TeamMatchTest {
protected:
    void SetUp() override
    {
        TeamMatchTest::SetUp();
        share->m_eMatchState = MATCH_STATE_NORMAL;
        rec = device->m_FormationData.GetTeamFormationInfo(0);
        std::memset(rec, 0, sizeof *rec);
        rec->m_cDefenders = '4';
        rec->m_cMidfielders = '4';
        for (int h = 0; h < 2; ++h)
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < 5; ++c)
                    rec->m_Pos[h][r][c][5 - 1].m_nCol = 13;
        for (CTeam* t : {t0, t1}) {
            t->LoadFormationInfo(0);
            t->m_sTeamState = t->m_sTeamStateEx = 1;
            for (int s = 0; s < 11; ++s)
                t->GetPlayer(s)->SetAvailable(1);
        }
    }
    _TeamFormation* rec = nullptr;
};

TEST_F(FormationPoolTest, BothSidesStopShortOfTheirOffsideLineAndTheGoalLine)
{
    const struct {
        int strategyCol, offsideOwn, expectOwn;
    } cases[] = {
        {0, 60000, 59000},    // 1,000 short of the offside line
        {33, 140000, 130168}, // beyond the attacked goal line: 130,168
    };
    for (const auto& c : cases) {
        for (CTeam* t : {t0, t1}) {
            CFormationPool* pool = static_cast<CFormationPool*>(t->GetPool(AI_POOL_FORMATION));
            CPlayer* p = t->GetPlayer(5);
            p->m_nStrategyCol = c.strategyCol;
            t->m_iOffsideLineX = t->ConvertPos(c.offsideOwn);
            int x = 0, z = 0;
            ASSERT_NE(nullptr, pool->GetMyPosition(p, &x, &z, M3DXVector3(0, 0, 0)));
            EXPECT_EQ(c.expectOwn, t->ConvertPos(x)) << "side " << (int)t->m_bSide << " col " << c.strategyCol;
            EXPECT_LE(z, 76016);
            EXPECT_GE(z, -76016);
        }
    }
}

// The shift that keeps the team from standing too deep moves every place
// forward, but a place the shift would carry past the offside line still
// stops 1,000 short of it, on both sides.
TEST_F(FormationPoolTest, TheLineShiftDoesNotCarryAPlacePastTheOffsideLine)
{
    const struct {
        int shift, expectOwn;
    } cases[] = {
        {0, 59000},
        {6000, 59000},    // shifted past the line: back 1,000 short of it
        {-6000, 53000},   // shifted back: the shift counts in full
    };
    for (const auto& c : cases) {
        for (CTeam* t : {t0, t1}) {
            CFormationPool* pool = static_cast<CFormationPool*>(t->GetPool(AI_POOL_FORMATION));
            CPlayer* p = t->GetPlayer(5);
            p->m_nStrategyCol = 0;
            t->m_iOffsideLineX = t->ConvertPos(60000);
            pool->m_iLineShift = t->ConvertPos(c.shift);
            int x = 0, z = 0;
            ASSERT_NE(nullptr, pool->GetMyPosition(p, &x, &z, M3DXVector3(0, 0, 0)));
            EXPECT_EQ(c.expectOwn, t->ConvertPos(x)) << "side " << (int)t->m_bSide << " shift " << c.shift;
            pool->m_iLineShift = 0;
        }
    }
}

TEST_F(FormationPoolTest, BallOnAColumnLineStartsTheNextZone)
{
    CFormationPool* pool = static_cast<CFormationPool*>(t0->GetPool(AI_POOL_FORMATION));
    const int line1 = device->GetColumnGridLine(1) * 256;
    int xZone = -1, zZone = -1, x = 0, z = 0;
    pool->GetMyPosition(t0->GetPlayer(5), &x, &z, M3DXVector3(line1, 0, 0), nullptr, &xZone, &zZone);
    EXPECT_EQ(2, xZone);
    // The zone's entry is used: a distinctive cell for zone (2, zZone).
    rec->m_Pos[0][zZone][2][6 - 1].m_nCol = -9;
    t0->m_iOffsideLineX = 135168;
    pool->GetMyPosition(t0->GetPlayer(6), &x, &z, M3DXVector3(line1, 0, 0));
    // Cell -9 - 2 = -11, plus a fraction of 0 of the zone: exactly the cell.
    EXPECT_EQ(t0->GridToPos(-11), x);
    // One unit short of the line: the zone before, nearly all of its width.
    pool->GetMyPosition(t0->GetPlayer(5), &x, &z, M3DXVector3(line1 - 1, 0, 0), nullptr, &xZone, &zZone);
    EXPECT_EQ(1, xZone);
}

TEST_F(FormationPoolTest, KeeperAndChasersLeaveThePool)
{
    CFormationPool* pool = static_cast<CFormationPool*>(t0->GetPool(AI_POOL_FORMATION));
    EXPECT_TRUE(pool->Add(0));
    EXPECT_TRUE(pool->Add(4));
    EXPECT_TRUE(pool->Add(5));
    t0->GetPlayer(5)->m_Move.m_nCommand = PLAYER_COMMAND_GETBALL;
    pool->Update();
    EXPECT_EQ(1, pool->m_iCount);
    EXPECT_EQ(t0->GetPlayer(4), pool->GetMember(0));
    EXPECT_EQ(nullptr, t0->GetPlayer(0)->m_Move.m_pPool);
    EXPECT_EQ(-1, pool->GetFormationType(0));
}

TEST_F(FormationPoolTest, RefreshedMemberRunsToHisSpot)
{
    CFormationPool* pool = static_cast<CFormationPool*>(t0->GetPool(AI_POOL_FORMATION));
    CPlayer* p = t0->GetPlayer(7);
    p->SetPosition(M3DXVector3(-60000, 0, 0));
    p->m_Move.m_nTargetX = 20000;
    p->m_Move.m_nTargetZ = 8192;
    p->m_Move.m_nTargetCol = (int8_t)t0->PosToGrid(20000);
    p->m_Move.m_nTargetRow = 1;
    t0->m_sTeamState = 1;  // a team with the ball refreshes every frame
    pool->Add(7);
    pool->Update();
    EXPECT_EQ(PLAYER_COMMAND_RUNTO, p->m_Move.m_nCommand);
    EXPECT_EQ(M3DXVector3(20000, 0, 8192), p->m_CmdRunTo.m_vDest);
}

// The occupancy grid is in world orientation on both sides (the support
// assignment builds it so): a crowded target cell sends the member to the
// first free cell behind it toward his own goal, and the same world cells
// are read and marked for the mirrored team.
TEST_F(FormationPoolTest, ACrowdedSpotMovesBackTowardTheOwnGoalOnBothSides)
{
    for (CTeam* t : {t0, t1}) {
        const int sg = t->m_bSide ? 1 : -1;
        CFormationPool* pool = static_cast<CFormationPool*>(t->GetPool(AI_POOL_FORMATION));
        CPlayer* p = t->GetPlayer(7);
        // His spot: team-view cell (3, 1), and he stands on it.
        p->SetPosition(M3DXVector3(t->GridToPos(3), 0, t->GridToPos(1)));
        t->CalGridCoordinates();
        p->m_Move.m_nTargetCol = 3;
        p->m_Move.m_nTargetRow = 1;
        p->m_Move.m_nTargetX = t->GridToPos(3);
        p->m_Move.m_nTargetZ = t->GridToPos(1);
        t->m_sTeamState = 1;
        std::memset(t->m_PosGrid, 0, sizeof t->m_PosGrid);
        // World grid cell of the spot, the cell one column back (toward
        // the own goal) and its neighbour rows are crowded.
        const int col = sg * 3 + 16, row = sg * 1 + 10;
        t->m_PosGrid[row][col] = 6;  // his own mark (3 around the cell he stands in) comes off first
        for (int r : {row - 1, row, row + 1})
            t->m_PosGrid[r][col - sg] = 6;
        // A free cell just ahead must not be taken: "back" is toward the own goal.
        t->m_PosGrid[row][col + sg] = 0;
        pool->Add(7);
        pool->Update();
        EXPECT_EQ(1, p->m_Move.m_nTargetCol) << "side " << (int)t->m_bSide;
        EXPECT_EQ(1, p->m_Move.m_nTargetRow) << "side " << (int)t->m_bSide;
        EXPECT_EQ(t->GridToPos(1), p->m_Move.m_nTargetX);
        EXPECT_EQ(t->GridToPos(1), p->m_Move.m_nTargetZ);
        EXPECT_EQ(t->GridToPos(1), p->m_CmdRunTo.m_vDest.x);
        // His mark is on the new world cell (3 over 0) and off the one he stands in.
        EXPECT_EQ(3, t->m_PosGrid[row][col - 2 * sg]) << "side " << (int)t->m_bSide;
        EXPECT_EQ(3, t->m_PosGrid[row][col]) << "side " << (int)t->m_bSide;
        // A spot that is free stays where it is, again on both sides; his
        // own mark alone does not crowd it.
        std::memset(t->m_PosGrid, 0, sizeof t->m_PosGrid);
        t->SetMyPosGrid(col, row);
        p->m_Move.m_nTargetCol = 3;
        p->m_Move.m_nTargetX = t->GridToPos(3);
        t->m_PosGrid[10 - sg * 1][16 - sg * 3] = 9;  // the point-mirrored cell is crowded: not his
        pool->Update();
        EXPECT_EQ(3, p->m_Move.m_nTargetCol) << "side " << (int)t->m_bSide;
        pool->Remove(7);
    }
}

TEST_F(FormationPoolTest, MidfieldCentres)
{
    CFormationPool* pool = static_cast<CFormationPool*>(t0->GetPool(AI_POOL_FORMATION));
    for (int s = 1; s < 11; ++s)
        t0->GetPlayer(s)->m_nFormationPost = 2;
    t0->GetPlayer(6)->m_nFormationPost = 8;
    t0->GetPlayer(8)->m_nFormationPost = 8;
    int mid = -1, def = -1;
    pool->SetupMidAndDefCenterInformation(mid, def);
    EXPECT_EQ(8, mid);
    EXPECT_EQ(0, def);
    EXPECT_TRUE(pool->IsThePlayerThatNeedMoveBack(mid, def, t0->GetPlayer(8)));
    EXPECT_FALSE(pool->IsThePlayerThatNeedMoveBack(mid, def, t0->GetPlayer(6)));
    t0->GetPlayer(3)->m_nFormationPost = 5;
    pool->SetupMidAndDefCenterInformation(mid, def);
    EXPECT_EQ(3, def);
    EXPECT_FALSE(pool->IsThePlayerThatNeedMoveBack(mid, def, t0->GetPlayer(8)));
    EXPECT_TRUE(pool->IsThePlayerThatNeedMoveBack(mid, def, t0->GetPlayer(3)));
}

// A shape worked out once for a ball point places every player as a fresh
// lookup does, also after the line shift moved (the team's placing reads the
// shift, not the shape), in open play and at a dead ball, attacking and
// defending.
TEST_F(FormationPoolTest, OneShapePlacesTheTeamAsFreshLookupsDo)
{
    for (int s = 1; s < 11; ++s)
        rec->m_Pos[0][2][2][s - 1].m_nCol = (int8_t)(s - 6);
    const struct {
        int matchState, teamState;
    } states[] = {{MATCH_STATE_NORMAL, 1}, {MATCH_STATE_NORMAL, -1}, {MATCH_STATE_THROW_IN, 1}, {MATCH_STATE_THROW_IN, -1}};
    const int shifts[] = {0, 7000, -12000};
    int placed = 0;
    for (const auto& st : states) {
        share->m_eMatchState = st.matchState;
        for (CTeam* t : {t0, t1}) {
            t->m_sTeamState = t->m_sTeamStateEx = (int16_t)st.teamState;
            t->m_iOffsideLineX = t->ConvertPos(90000);
            CFormationPool* pool = static_cast<CFormationPool*>(t->GetPool(AI_POOL_FORMATION));
            for (int bx = -120000; bx <= 120000; bx += 40000) {
                for (int bz = -60000; bz <= 60000; bz += 30000) {
                    const M3DXVector3 ball(bx, 0, bz);
                    CFormationPool::BallShape shape;
                    ASSERT_TRUE(pool->ShapeForBall(ball, shape));
                    for (int shift : shifts) {
                        pool->m_iLineShift = shift;
                        for (int s = 1; s < 11; ++s) {
                            CPlayer* p = t->GetPlayer(s);
                            int x1 = 0, z1 = 0, x2 = 0, z2 = 0;
                            const auto* e1 = pool->PlaceInShape(shape, p, &x1, &z1);
                            const auto* e2 = pool->GetMyPosition(p, &x2, &z2, ball);
                            ASSERT_NE(nullptr, e1);
                            EXPECT_EQ(e2, e1);
                            EXPECT_EQ(x2, x1) << "ball " << bx << "," << bz << " shift " << shift << " slot " << s;
                            EXPECT_EQ(z2, z1) << "ball " << bx << "," << bz << " shift " << shift << " slot " << s;
                            ++placed;
                        }
                    }
                }
            }
            pool->m_iLineShift = 0;
        }
    }
    EXPECT_EQ(4 * 2 * 7 * 5 * 3 * 10, placed);
}

// How a member of the pool moves to his place: a computer player keeping
// his place walks or jogs while the play is away from him and runs when it
// needs him; one standing offside while his side has the ball runs back.
class FormationPaceTest : public FormationPoolTest {
protected:
    void SetUp() override
    {
        SetMatchHost(&host);
        FormationPoolTest::SetUp();
        for (CTeam* t : {t0, t1})
            for (int s = 0; s < 11; ++s) {
                _PlayerMove& m = t->GetPlayer(s)->m_Move;
                m.m_nSpeedRunLow = 150;
                m.m_nSpeedWalk = 300;
                m.m_nSpeedStep = 400;
                m.m_nSpeedRun = 620;
                m.m_nSpeedFast = 800;
                m.m_nBackPercent = 60;
                t->GetPlayer(s)->m_Move.m_vPos = M3DXVector3(t->ConvertPos(-100000), 0, -70000 + 7000 * s);
            }
        share->m_bPossessionChanged = 1;
        share->m_nPossessionChangedFrames = 1000;
        t0->m_iOffsideLineX = 135168;
        t1->m_iOffsideLineX = -135168;
    }
    void TearDown() override { SetMatchHost(nullptr); }
    // The member in slot 7 of team t, at (x, z) facing dir, runs to (tx, z)
    // under the formation pool's RunTo.
    CPlayer* Run(CTeam* t, int x, int tx, int z, int dir, int memberState = CFormationPool::kMemberMoving)
    {
        CFormationPool* pool = static_cast<CFormationPool*>(t->GetPool(AI_POOL_FORMATION));
        CPlayer* p = t->GetPlayer(7);
        pool->Remove(7);
        EXPECT_TRUE(pool->Add(7));
        pool->m_iMemberState[0] = memberState;
        _PlayerMove& m = p->m_Move;
        m.m_vPos = m.m_vPrevPos = M3DXVector3(x, 0, z);
        m.m_vVelocity = M3DXVector3();
        m.m_nSpeed = 0;
        m.m_fSpeed = 0.0f;
        m.m_nDir = (uint16_t)dir;
        m.m_nAngle = (uint16_t)(dir * 4096);
        m.m_nCommand = PLAYER_COMMAND_RUNTO;
        _State_Param_RunTo rec;
        rec.m_nSpeedMode = 0;
        rec.m_nGait = 0;
        rec.m_bAutoTurn = 0;
        rec.m_vDest = M3DXVector3(tx, 0, z);
        p->SetState(PLAYER_STATE_RUNTO, &rec);
        return p;
    }
    CHeadlessMatchHost host{33};
};

TEST_F(FormationPaceTest, KeepingHisPlaceAwayFromThePlayHeWalksOrJogsAndNearItHeRuns)
{
    enum { Walk, Jog, RunOn };
    const struct {
        const char* what;
        int toSpot;        // metres ahead of him, in 2,560 units a metre
        int ballAway;      // the ball's distance behind him
        int changedFrames; // frames since the ball changed sides
        int pace;
    } cases[] = {
        {"3 m from his spot, the ball 30 m away", 7680, 76800, 1000, Walk},
        {"1.5 m from his spot", 3840, 76800, 1000, Walk},
        {"7 m from his spot", 17920, 76800, 1000, Jog},
        {"15 m from his spot", 38400, 76800, 1000, RunOn},
        {"3 m from his spot, the ball 3 m away", 7680, 7680, 1000, RunOn},
        {"3 m from his spot, the ball just changed sides", 7680, 76800, 5, RunOn},
    };
    for (CTeam* t : {t0, t1}) {
        for (int state : {1, -1}) {
            t->m_sTeamState = t->m_sTeamStateEx = (int16_t)state;
            t->m_pOpponent->m_sTeamState = t->m_pOpponent->m_sTeamStateEx = (int16_t)-state;
            // Nobody holds the ball: the attacking side's short-way settling
            // (a walk the pool asks for itself) stays out of the way.
            share->m_pBallOwner = nullptr;
            for (const auto& c : cases) {
                share->m_nPossessionChangedFrames = c.changedFrames;
                const int x = t->ConvertPos(-20000);
                // He runs forward, across the pitch from the ball.
                ball.SetPosition(M3DXVector3(t->ConvertPos(-20000 - c.ballAway), 0, 0));
                const int fwd = t->m_bSide ? 4 : 12;
                CPlayer* p = Run(t, x, x + t->ConvertPos(c.toSpot), 0, fwd);
                ASSERT_EQ(PLAYER_STATE_RUNTO, p->m_Move.m_nState) << c.what;
                const int v = p->m_Move.m_nSpeed;
                const char* side = t->m_bSide ? "+x side" : "-x side";
                if (c.pace == Walk)
                    EXPECT_LE(v, 300) << side << " state " << state << ": " << c.what;
                else if (c.pace == Jog)
                    EXPECT_TRUE(v > 300 && v < 620) << side << " state " << state << ": " << c.what << " speed " << v;
                else
                    EXPECT_GE(v, 620) << side << " state " << state << ": " << c.what;
            }
        }
    }
}

TEST_F(FormationPaceTest, AForwardBeyondTheLineRunsBackOnside)
{
    for (CTeam* t : {t0, t1}) {
        t->m_sTeamState = t->m_sTeamStateEx = 1;
        t->m_pOpponent->m_sTeamState = t->m_pOpponent->m_sTeamStateEx = -1;
        share->m_pBallOwner = t->GetPlayer(4);
        const int line = 60000;
        t->m_iOffsideLineX = t->ConvertPos(line);
        // The ball behind him, where he turns to go back.
        ball.SetPosition(M3DXVector3(t->ConvertPos(20000), 0, 0));
        const int back = t->m_bSide ? 12 : 4;
        // 3 m offside, his place 1,000 short of the line; near his place the
        // pool counts him settled.
        CPlayer* p = Run(t, t->ConvertPos(line + 7680), t->ConvertPos(line - 1000), 0, back,
                         CFormationPool::kMemberSettled);
        EXPECT_GE(p->m_Move.m_nSpeed, 620) << "side " << (int)t->m_bSide;
        int frames = 0;
        while (frames < 40 && t->ConvertPos(p->m_Move.m_vPos.x) > line) {
            p->UpdateState();
            p->UpdatePosition();
            ++frames;
        }
        // 7,680 at 620 a 50 ms step is 19 frames of 33 ms; walking would
        // take 39.
        EXPECT_LE(frames, 22) << "side " << (int)t->m_bSide;
        EXPECT_LE(t->ConvertPos(p->m_Move.m_vPos.x), line) << "side " << (int)t->m_bSide;
    }
}

}  // namespace
