// The goal-kick pool: the kick spot at the corner of the goal area on the
// ball's side, the goalkeeper as taker, the far penalty box kept free, the
// defenders marking the attackers in range, the computer keeper's fallback
// pass, the stoppage scene's length, and the pool emptying itself once the
// match has moved on.
#include <cstdlib>

#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/ai/setpiece/PlacementGoalKick.h"
#include "tests/src/game/ai/setpiece/RestartPoolFixture.h"

namespace {

class GoalKickTest : public RestartPoolTest {
protected:
    CPlacementGoalKick* Pool(CTeam* t) { return static_cast<CPlacementGoalKick*>(t->GetPool(AI_POOL_GOALKICK)); }
};

TEST_F(GoalKickTest, TheKickIsTakenFromTheGoalAreaCornerOnTheBallsSideByTheKeeper)
{
    const struct {
        int team, x, z, spotZ;
    } cases[] = {
        {0, -120000, -3000, -22784}, {0, -120000, 3000, 22784}, {0, -120000, 0, -22784},
        {1, 120000, -3000, -22784},  {1, 120000, 3000, 22784},  {1, 121000, 86000, 22784},
    };
    for (const auto& c : cases) {
        CTeam* kicking = c.team == 0 ? t0 : t1;
        CTeam* other = kicking->m_pOpponent;
        Restart(MATCH_STATE_GOAL_KICK, kicking, c.x, c.z);
        Stage(AI_POOL_GOALKICK);
        const std::string what = std::to_string(c.team) + " " + std::to_string(c.z);
        EXPECT_EQ(c.x, share->m_nRestartX) << what;
        EXPECT_EQ(c.spotZ, share->m_nRestartZ) << what;
        CPlayer* keeper = kicking->GetPlayer(0);
        EXPECT_EQ(keeper, share->m_pSetPieceTaker) << what;
        EXPECT_EQ(keeper, CPlacementGoalKick::s_pKickPlayer) << what;
        EXPECT_EQ(M3DXVector3(c.x, 0, c.spotZ), ball.GetPosition()) << what;
        EXPECT_EQ(PLAYER_COMMAND_PLACEMENT, keeper->m_Move.m_nCommand) << what;
        EXPECT_EQ(M3DXVector3(c.x, 0, c.spotZ), keeper->m_CmdPlacement.m_vSpot) << what;
        EXPECT_EQ(0, keeper->m_CmdPlacement.m_nKind) << what;
        EXPECT_EQ(1, kicking->m_sTeamState) << what;
        EXPECT_EQ(-1, other->m_sTeamState) << what;
        // The defending keeper waits on the centre of his goal line.
        EXPECT_EQ(M3DXVector3(other->m_bSide ? -135168 : 135168, 0, 0), other->GetPlayer(0)->m_Move.m_vPos) << what;
        EXPECT_EQ(nullptr, Pool(other)->m_pTaker) << what;
    }
}

TEST_F(GoalKickTest, AnUnavailableKeeperIsReplacedByTheNearestAvailableSlot)
{
    t1->GetPlayer(0)->SetAvailable(0);
    t1->GetPlayer(1)->SetAvailable(0);
    Restart(MATCH_STATE_GOAL_KICK, t1, 120000, 5000);
    Stage(AI_POOL_GOALKICK);
    EXPECT_EQ(t1->GetPlayer(2), share->m_pSetPieceTaker);
    EXPECT_EQ(PLAYER_COMMAND_PLACEMENT, t1->GetPlayer(2)->m_Move.m_nCommand);
}

TEST_F(GoalKickTest, NobodyStandsInTheFarPenaltyBoxAfterStaging)
{
    // Formation places that would put the forwards and midfielders deep in
    // the far box.
    for (int f = 0; f < 2; ++f)
        device->GetMatchInfo()->m_nFormation[f] = 0;
    _TeamFormation* rec = device->m_FormationData.GetTeamFormationInfo(0);
    for (auto& situation : rec->m_Pos)
        for (auto& row : situation)
            for (auto& col : row)
                for (int i = 0; i < kFormationFieldSlots; ++i) {
                    col[i].m_nCol = (int8_t)(i >= 4 ? 12 + i % 3 : 1);
                    col[i].m_nRow = (int8_t)(i % 5 - 2);
                }
    for (CTeam* t : {t0, t1})
        t->SetTeamMentality(2);
    for (CTeam* kicking : {t0, t1}) {
        Restart(MATCH_STATE_GOAL_KICK, kicking, kicking->ConvertPos(-120000), 2000);
        Stage(AI_POOL_GOALKICK);
        for (CTeam* t : {t0, t1}) {
            const bool taking = t == kicking;
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                const M3DXVector3& at = t->GetPlayer(s)->m_Move.m_vPos;
                // A random point of a free cell may lie on its edge, which
                // the grid counts to the next cell: a point is in the box
                // only when it is so a unit either side of it.
                auto inBox = [&](int x) {
                    const int col = t->PosToGrid(x), row = t->PosToGrid(at.z);
                    return std::abs(row) <= 6 && (taking ? (col >= 10 && col <= 15) : (col >= -15 && col <= -10));
                };
                EXPECT_FALSE(inBox(at.x - 1) && inBox(at.x + 1))
                    << "team " << t->m_iTeamIndex << " slot " << s << " x " << at.x << " z " << at.z;
            }
        }
    }
}

TEST_F(GoalKickTest, DefendersMarkTheAttackersWithinRangeOnTheGoalSide)
{
    // Team 1 defends the goal at +x; team 0's attackers stand near the ball.
    SetAIParam(CPlacementGoalKick::kMarkBoundLowWord, 40);    // 10,240
    SetAIParam(CPlacementGoalKick::kMarkBoundHighWord, 300);  // 76,800
    BallAt(M3DXVector3(-120000, 0, 22784));
    for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
        t0->GetPlayer(s)->SetPosition(M3DXVector3(100000, 0, 80000));  // far from everything
        t1->GetPlayer(s)->SetPosition(M3DXVector3(-20000, 0, -80000));
    }
    struct Case {
        int attacker, ax, az;
    };
    const Case attackers[] = {
        {9, -90000, 30000},   // in range; defenders 3 and 4 near, 3 nearer
        {10, -92000, 26000},  // in range; 3 is used, so 4
        {8, -121000, 20000},  // too near the ball: unmarked
        {7, -60000, -20000},  // in range, nobody within 40,960
    };
    for (const Case& c : attackers)
        t0->GetPlayer(c.attacker)->SetPosition(M3DXVector3(c.ax, 0, c.az));
    t1->GetPlayer(3)->SetPosition(M3DXVector3(-85000, 0, 33000));
    t1->GetPlayer(4)->SetPosition(M3DXVector3(-80000, 0, 40000));
    t1->GetPlayer(5)->SetPosition(M3DXVector3(-118000, 0, 18000));  // near attacker 8 only
    Pool(t1)->SetBetterPosition(t1);

    auto expectMarks = [&](int defender, const Case& c) {
        const M3DXVector3& d = t1->GetPlayer(defender)->m_Move.m_vPos;
        const int dist = CVectorHelper::Distance(d.x - c.ax, d.z - c.az);
        EXPECT_NEAR(8192, dist, 4) << defender;
        EXPECT_GT(d.x, c.ax) << defender;                       // toward the goal at +x
        EXPECT_LT(std::abs(d.z), std::abs(c.az)) << defender;   // toward the middle
    };
    expectMarks(3, attackers[0]);
    expectMarks(4, attackers[1]);
    // Nobody moved for the attacker too near the ball or out of reach.
    EXPECT_EQ(M3DXVector3(-118000, 0, 18000), t1->GetPlayer(5)->m_Move.m_vPos);
    EXPECT_EQ(M3DXVector3(-20000, 0, -80000), t1->GetPlayer(6)->m_Move.m_vPos);
}

TEST_F(GoalKickTest, AComputerKeeperWithoutAGoodTargetPassesShortToFormationPosition2)
{
    Restart(MATCH_STATE_GOAL_KICK, t0, -120000, -3000);
    Stage(AI_POOL_GOALKICK);
    // The goal-kick scene point is kept for the camera.
    EXPECT_EQ(1, share->m_bGoalKickScene);
    t0->GetPool(AI_POOL_GOALKICK)->Add(0);  // a pool with members decides
    CPlayer* keeper = t0->GetPlayer(0);
    keeper->m_Move.m_nCommand = PLAYER_COMMAND_PLACEMENT;  // still waiting to kick
    share->m_ePlacementState = PLACEMENT_STATE_FINISHED;
    // Nobody within the keeper's throw and kick bands (AI words are 0).
    Pool(t0)->Update();
    EXPECT_EQ(PLAYER_COMMAND_SHORTPASS, keeper->m_Move.m_nCommand);
    EXPECT_EQ(t0->GetPlayer(2), keeper->m_CmdShortPass.m_pReceiver);
    EXPECT_EQ(0, share->m_bGoalKickScene);

    // Without members the pool still ends the camera's scene at the kick.
    Pool(t0)->Clean();
    Restart(MATCH_STATE_GOAL_KICK, t0, -120000, -3000);
    Stage(AI_POOL_GOALKICK);
    ASSERT_EQ(0, Pool(t0)->m_iCount);
    ASSERT_EQ(1, share->m_bGoalKickScene);
    share->m_ePlacementState = PLACEMENT_STATE_FINISHED;
    Pool(t0)->Update();
    EXPECT_EQ(0, share->m_bGoalKickScene);

    // A human keeper is left to his own kick.
    Restart(MATCH_STATE_GOAL_KICK, t0, -120000, -3000);
    Stage(AI_POOL_GOALKICK);
    t0->GetPool(AI_POOL_GOALKICK)->Add(0);
    keeper->m_nControl = PLAYER_CONTROL_HUMAN;
    keeper->m_Move.m_nCommand = PLAYER_COMMAND_PLACEMENT;
    share->m_ePlacementState = PLACEMENT_STATE_FINISHED;
    Pool(t0)->Update();
    EXPECT_EQ(PLAYER_COMMAND_PLACEMENT, keeper->m_Move.m_nCommand);
}

class TwoPhoneHost : public RecordingMatchHost {
public:
    bool HasMultiPlayerManager() const override { return true; }
};

TEST_F(GoalKickTest, ATwoPhoneKickStartedWithoutAKickIsDecidedOnTheNextFrame)
{
    // Without a scene nobody joins the pool; the host's taker may hold the
    // other phone's pad, whose gauge can start the kick yet give no kick.
    TwoPhoneHost twoPhones;
    CPlayer* keeper = t0->GetPlayer(0);
    const struct {
        bool twoPhones;
        int placement;
        PLAYER_COMMAND before;
        bool decided;
    } cases[] = {
        {true, PLACEMENT_STATE_FINISHED, PLAYER_COMMAND_PLACEMENT, true},
        {true, PLACEMENT_STATE_FINISHED, PLAYER_COMMAND_INPUTHANDLE, false},  // his pad kicked
        {true, PLACEMENT_STATE_PENDING, PLAYER_COMMAND_PLACEMENT, false},     // not started yet
        {false, PLACEMENT_STATE_FINISHED, PLAYER_COMMAND_PLACEMENT, false},   // one phone: as before
    };
    for (const auto& c : cases) {
        SetMatchHost(c.twoPhones ? static_cast<IMatchHost*>(&twoPhones) : &host);
        Restart(MATCH_STATE_GOAL_KICK, t0, -120000, -3000);
        Stage(AI_POOL_GOALKICK);
        ASSERT_EQ(0, Pool(t0)->m_iCount);
        keeper->m_nControl = PLAYER_CONTROL_HUMAN_OTHER;
        keeper->m_Move.m_nCommand = c.before;
        share->m_ePlacementState = c.placement;
        Pool(t1)->Update();  // the other side never kicks
        Pool(t0)->Update();
        const int after = keeper->m_Move.m_nCommand;
        const bool passed = after == PLAYER_COMMAND_SHORTPASS || after == PLAYER_COMMAND_LONGPASS;
        EXPECT_EQ(c.decided, passed) << c.twoPhones << " " << c.placement << " " << c.before << " -> " << after;
        if (!c.decided) {
            EXPECT_EQ(c.before, after);
        }
    }
    SetMatchHost(&host);
}

TEST_F(GoalKickTest, TheSceneRunsItsCountdownThenStagesTheKick)
{
    Restart(MATCH_STATE_GOAL_KICK, t0, -120000, 5000, PLACEMENT_STATE_STOPPAGE_SCENE);
    t0->AssignAllPlayerToPool(AI_POOL_GOALKICK, 1, 0);
    t1->AssignAllPlayerToPool(AI_POOL_GOALKICK, 1, 0);
    Stage(AI_POOL_GOALKICK);
    // The scene's arrangement: the keeper near his goal line, the ball
    // beside the goal area, on the ball's side.
    EXPECT_EQ(M3DXVector3(-133120, 0, 24320), t0->GetPlayer(0)->m_Move.m_vPos);
    EXPECT_EQ(M3DXVector3(-120064, 0, 19200), ball.GetPosition());
    // The camera's scene point is the ball holder's (the keeper's).
    EXPECT_EQ(M3DXVector3(-133120 / 16, 0, 24320 / 16), share->m_vGoalKickScenePoint[1]);
    int frames = 0;
    while (share->m_ePlacementState == PLACEMENT_STATE_STOPPAGE_SCENE && frames < 100) {
        Pool(t1)->Update();  // the defending side counts nothing
        Pool(t0)->Update();
        ++frames;
    }
    EXPECT_EQ(46, frames);
    EXPECT_EQ(PLACEMENT_STATE_PENDING, share->m_ePlacementState);
    // The kick is given back at the spot.
    EXPECT_EQ(PLAYER_COMMAND_PLACEMENT, t0->GetPlayer(0)->m_Move.m_nCommand);
    EXPECT_EQ(M3DXVector3(-120000, 0, 22784), t0->GetPlayer(0)->m_CmdPlacement.m_vSpot);
}

TEST_F(GoalKickTest, PlayersTurnToTheBallAndThePoolEmptiesItselfOnceTheKickIsTaken)
{
    Restart(MATCH_STATE_GOAL_KICK, t0, -120000, 5000);
    Stage(AI_POOL_GOALKICK);
    CPlacementGoalKick* pool = Pool(t1);
    // Staged at placement 3 without members: the update does nothing.
    CPlayer* p = t1->GetPlayer(7);
    p->SetRotation(0);
    RefreshBallRelations();
    pool->Update();
    EXPECT_EQ(0, p->m_Move.m_nAngle);
    // With members every available player turns to the ball at once.
    t1->AssignAllPlayerToPool(AI_POOL_GOALKICK, 1, 0);
    pool->Update();
    EXPECT_EQ((uint16_t)p->m_Move.m_nBallAngle, p->m_Move.m_nAngle);
    EXPECT_EQ(p->m_Move.m_nBallDir, p->m_Move.m_nDir);
    EXPECT_EQ(CTeam::kFieldPlayers, pool->m_iCount);
    // The kick has put the ball in play.
    share->m_eMatchState = MATCH_STATE_NORMAL;
    pool->Update();
    EXPECT_EQ(0, pool->m_iCount);
    EXPECT_EQ(nullptr, p->m_Move.m_pPool);
}

}  // namespace
