// The throw-in pool: staging of the thrower, the near receiver and the
// keepers; the receiver kept clear of opponents while the throw waits; the
// second runner sent and taken back, and forgotten when the throw-in ends
// or a new match begins; the stoppage scene's countdown; the thrower's name
// call (and none for a name index outside the table); a computer throw to
// the team-mate.
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/murv/src/SoundNameTables.h"
#include "src/game/ai/setpiece/PlacementThrowIn.h"
#include "tests/src/game/ai/player/ContactFixture.h"

namespace {

class ThrowInPoolTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        host.SetFrameTime(33);
        ball.m_pTeamManager = tm.get();
        t0->m_bSide = 1;
        t1->m_bSide = 0;
        for (CTeam* t : {t0, t1})
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->SetAvailable(1);
                p->m_pDataBase = &t->m_SquadPlayers[s];
                Park(p);
            }
        share->m_eMatchState = MATCH_STATE_THROW_IN;
        share->m_ePlacementState = PLACEMENT_STATE_PENDING;
        share->m_pAwardedTeam = t0;
        share->m_nRestartX = 40000;
        share->m_nRestartZ = -86016;
        share->m_nPeriod = MATCH_PERIOD_FIRST_HALF;
        BallAt(M3DXVector3(40000, 0, -86016));
        CPlacementThrowIn::s_pPVPlayer = nullptr;
    }
    // Far from the throw-in, each player on his own spot.
    void Park(CPlayer* p)
    {
        const int side = p->m_pTeam == t0 ? 0 : 1;
        p->SetPosition(M3DXVector3(-110000 + 6000 * side, 0, -50000 + 9000 * p->m_nSlot));
    }
    CPlacementThrowIn* Pool(CTeam* t) { return static_cast<CPlacementThrowIn*>(t->GetPool(AI_POOL_THROWIN)); }
    // Slot 4 of side 0 is the nearest to the spot and throws; the receiver
    // is the team-mate nearest to the spot once the side stands at its
    // formation places.
    void Stage()
    {
        P(0, 4)->SetPosition(M3DXVector3(36000, 0, -80000));
        t0->AssignThrownInPlayer();
        Pool(t0)->InitializeAction();
    }
    CPlayer* Receiver() { return Pool(t0)->m_pReceiver; }
    void Name(CPlayer* p, const char* name)
    {
        std::memset(p->m_pDataBase->data + _PlayerDataBase::kName, 0, 16);
        std::strncpy(reinterpret_cast<char*>(p->m_pDataBase->data + _PlayerDataBase::kName), name, 15);
    }
};

TEST_F(ThrowInPoolTest, TheThrowerTakesTheBallAtTheSpotWithTheThrowInCommand)
{
    Stage();
    CPlacementThrowIn* pool = Pool(t0);
    CPlayer* thrower = P(0, 4);
    ASSERT_EQ(thrower, pool->m_pThrower);
    EXPECT_TRUE(pool->m_bKickTeam);
    EXPECT_EQ(1, t0->m_sTeamState);
    EXPECT_EQ(thrower, share->m_pSetPieceTaker);
    EXPECT_EQ(thrower, CPlacementThrowIn::s_pPVPlayer);
    EXPECT_EQ(thrower, share->m_pLastKicker);
    EXPECT_EQ(PLAYER_COMMAND_THROWIN, thrower->m_Move.m_nCommand);
    EXPECT_EQ(PLAYER_STATE_THROWIN, thrower->m_Move.m_nState);
    ASSERT_NE(nullptr, Receiver());
    EXPECT_NE(thrower, Receiver());
    EXPECT_EQ(Receiver()->m_nSlot, thrower->m_CmdThrowIn.m_nReceiverSlot);
    // The throw-in state puts him on the near touch line.
    EXPECT_EQ(M3DXVector3(40000, 0, -89344), thrower->m_Move.m_vPos);
    EXPECT_EQ(thrower, ball.GetCapture());
    // The keeper stands at the centre of his goal line (side 0 defends -x).
    EXPECT_EQ(M3DXVector3(-135168, 0, 0), P(0, 0)->m_Move.m_vPos);
    // The thrower and the receiver are the pool's members.
    EXPECT_EQ(2, pool->m_iCount);
    EXPECT_EQ(pool, Receiver()->m_Move.m_pPool);
    EXPECT_EQ(Receiver(), pool->GetMember(1));
}

TEST_F(ThrowInPoolTest, TheNearReceiverStands16384FromTheBallFacingTheThrower)
{
    Stage();
    CPlayer* r = Receiver();
    ASSERT_NE(nullptr, r);
    // The ball is in the thrower's hands, where the throw-in state put it.
    const M3DXVector3 b = ball.GetPosition();
    const M3DXVector3 at = r->m_Move.m_vPos;
    EXPECT_NEAR(16384, CVectorHelper::Distance(at.x - b.x, at.z - b.z), 2);
    EXPECT_EQ(at, r->m_Move.m_vDest);
    const M3DXVector3 t = P(0, 4)->m_Move.m_vPos;
    EXPECT_EQ(CVectorHelper::DirFromCoordinate(t.x - at.x, t.z - at.z), r->m_Move.m_nDir);
    // Within 45 degrees of the perpendicular to the touch line.
    const int a = CVectorHelper::DegreeFromCoordinate(b.x - at.x, b.z - at.z);
    EXPECT_LE(std::abs(CVectorHelper::DegreeDiff(a, 0)), 8192 + 16);
}

TEST_F(ThrowInPoolTest, AReceiverInLineWithTheBallKeepsHisDirectionAndBesideItTurnsTo45Degrees)
{
    const struct {
        int a, out;
    } cases[] = {
        {16384, 16384}, {16385, 24576}, {16383, 8192}, {24575, 24576}, {24576, 24576},
        {49152, 49152}, {49151, 40960}, {49153, 57344}, {8192, 8192}, {0, 0}, {32768, 32768},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, CPlacementThrowIn::ReceiverApproachAngle(c.a)) << c.a;
}

TEST_F(ThrowInPoolTest, TheWaitingReceiverShiftsAwayFromEachOpponentBetweenHimAndTheBall)
{
    Stage();
    CPlacementThrowIn* pool = Pool(t0);
    CPlayer* thrower = P(0, 4);
    CPlayer* r = Receiver();
    // Facing straight into the pitch: the wanted point is 17,920 ahead, in
    // cell (5, -8) of side 0, centred at (40960, -65536).
    thrower->m_Move.m_nAngle = 32768;
    thrower->m_Move.m_nDir = 8;
    const struct {
        int opponents;
        int x;
    } cases[] = {{0, 40960}, {1, 40960 + 8192}, {2, 40960 + 16384}};
    for (const auto& c : cases) {
        for (int s = 1; s < CTeam::kFieldPlayers; ++s)
            Park(P(1, s));
        if (c.opponents >= 1)
            P(1, 3)->SetPosition(M3DXVector3(40000, 0, -75000));
        if (c.opponents >= 2)
            P(1, 5)->SetPosition(M3DXVector3(39000, 0, -70000));
        r->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
        r->m_Move.m_vDest = M3DXVector3(0, 0, 0);
        pool->m_pRunner = P(0, 2);  // keep the second runner out of it
        pool->m_bRunnerSent = true;
        P(0, 2)->m_Move.m_nState = PLAYER_STATE_RUNTO;
        pool->Update();
        ASSERT_EQ(PLAYER_COMMAND_RUNTO, r->m_Move.m_nCommand) << c.opponents;
        EXPECT_EQ(c.x, r->m_CmdRunTo.m_vDest.x) << c.opponents;
        EXPECT_EQ(-65536, r->m_CmdRunTo.m_vDest.z) << c.opponents;
        EXPECT_LE(std::abs(r->m_CmdRunTo.m_vDest.z), 77824);
    }
}

TEST_F(ThrowInPoolTest, AReceiverAlreadyAtHisPointTurnsToTheBallAndAKeeperIsNeverMoved)
{
    Stage();
    CPlacementThrowIn* pool = Pool(t0);
    CPlayer* thrower = P(0, 4);
    CPlayer* r = Receiver();
    thrower->m_Move.m_nAngle = 32768;
    pool->m_pRunner = P(0, 2);
    pool->m_bRunnerSent = true;
    P(0, 2)->m_Move.m_nState = PLAYER_STATE_RUNTO;
    r->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    r->SetPosition(M3DXVector3(41000, 0, -66000));
    r->m_Move.m_vDest = r->m_Move.m_vPos;
    pool->Update();
    EXPECT_EQ(PLAYER_COMMAND_WAIT, r->m_Move.m_nCommand);
    const M3DXVector3 b = ball.GetPosition();
    EXPECT_EQ(CVectorHelper::DegreeFromCoordinate(b.x - 41000, b.z + 66000), r->m_Move.m_nAngle);

    // The goalkeeper as receiver stays where he is.
    pool->m_pReceiver = P(0, 0);
    const M3DXVector3 keeper = P(0, 0)->m_Move.m_vPos;
    P(0, 0)->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    pool->Update();
    EXPECT_EQ(keeper, P(0, 0)->m_Move.m_vPos);
    EXPECT_EQ(PLAYER_COMMAND_WAIT, P(0, 0)->m_Move.m_nCommand);
}

TEST_F(ThrowInPoolTest, TheSecondRunnerIsSentThenTakenBackIntoTheFormation)
{
    Stage();
    CPlacementThrowIn* pool = Pool(t0);
    CPlayer* runner = P(0, 9);
    runner->SetPosition(M3DXVector3(20000, 0, -50000));
    UpdateBallRelation(runner);
    // A runner already chosen waits in state Wait: his walk starts.
    pool->m_pRunner = runner;
    pool->m_bRunnerSent = false;
    pool->m_vRunnerDest = M3DXVector3(25000, 0, -50000);
    runner->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    runner->SetState(PLAYER_STATE_WAIT, nullptr);
    pool->Update();
    EXPECT_EQ(PLAYER_COMMAND_RUNTO, runner->m_Move.m_nCommand);
    EXPECT_TRUE(pool->m_bRunnerSent);
    EXPECT_EQ(M3DXVector3(25000, 0, -50000), runner->m_CmdRunTo.m_vDest);
    EXPECT_EQ(nullptr, runner->m_Move.m_pPool);
    // Arrived (back in Wait): command lock 6, formation pool, record free.
    runner->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    runner->SetState(PLAYER_STATE_WAIT, nullptr);
    pool->Update();
    EXPECT_EQ(nullptr, pool->m_pRunner);
    EXPECT_EQ(6, runner->m_nCommandLock);
    EXPECT_EQ(t0->GetPool(AI_POOL_FORMATION), runner->m_Move.m_pPool);
}

TEST_F(ThrowInPoolTest, AChosenSecondRunnerRunsBetween4000And6000)
{
    Stage();
    CPlacementThrowIn* pool = Pool(t0);
    // The thrower looks along the line, where one team-mate offers himself.
    CPlayer* thrower = P(0, 4);
    thrower->m_Move.m_nDir = 4;
    thrower->m_Move.m_nAngle = 16384;
    CPlayer* mate = P(0, 9);
    ASSERT_NE(Receiver(), mate);
    mate->SetPosition(M3DXVector3(46500, 0, -85000));
    UpdateBallRelation(mate);
    ASSERT_LT(mate->m_Move.m_nBallDist, 8000);
    mate->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    mate->SetState(PLAYER_STATE_WAIT, nullptr);
    pool->Update();
    ASSERT_EQ(mate, pool->m_pRunner);
    // His destination lies 4,000 to 6,000 from where he stood, along his
    // line to the ball (he is nearer than 8,000 to it, so turned away).
    const M3DXVector3 d = pool->m_vRunnerDest - M3DXVector3(46500, 0, -85000);
    const int len = CVectorHelper::Distance(d.x, d.z);
    EXPECT_GE(len, 3990);
    EXPECT_LE(len, 6010);
    const int away = (mate->m_Move.m_nBallDir + 8) & 15;
    EXPECT_EQ(away, CVectorHelper::DirFromCoordinate(d.x, d.z));
    // In state Wait he is sent at once: a computer side at difficulty above 0
    // runs (type 0), else he walks.
    EXPECT_TRUE(pool->m_bRunnerSent);
    EXPECT_EQ(PLAYER_COMMAND_RUNTO, mate->m_Move.m_nCommand);
    EXPECT_EQ(pool->m_vRunnerDest, mate->m_CmdRunTo.m_vDest);
}

TEST_F(ThrowInPoolTest, TheSecondRunnerIsForgottenWhenTheThrowInEndsOrANewMatchBegins)
{
    Stage();
    CPlacementThrowIn* pool = Pool(t0);
    // Chosen, his run not given: forgotten with the throw-in.
    pool->m_pRunner = P(0, 9);
    pool->m_bRunnerSent = false;
    share->m_eMatchState = MATCH_STATE_NORMAL;
    pool->Update();
    EXPECT_EQ(0, pool->m_iCount);
    EXPECT_EQ(nullptr, pool->m_pRunner);

    // On his way: kept for the next throw-in of the match ...
    share->m_eMatchState = MATCH_STATE_THROW_IN;
    share->m_uMatchTime = 50000;
    Stage();
    pool->m_pRunner = P(0, 9);
    pool->m_bRunnerSent = true;
    pool->m_uRunnerClock = 50000;
    pool->m_nRunnerPeriod = MATCH_PERIOD_FIRST_HALF;
    share->m_eMatchState = MATCH_STATE_NORMAL;
    pool->Update();
    EXPECT_EQ(P(0, 9), pool->m_pRunner);
    share->m_eMatchState = MATCH_STATE_THROW_IN;
    share->m_uMatchTime = 60000;
    Stage();
    EXPECT_EQ(P(0, 9), pool->m_pRunner);

    // ... but not into a new match, whose clock starts again.
    share->m_uMatchTime = 100;
    Stage();
    EXPECT_EQ(nullptr, pool->m_pRunner);
    EXPECT_FALSE(pool->m_bRunnerSent);

    // A team set up afresh starts without one.
    pool->m_pRunner = P(0, 9);
    pool->InitializePool(t0);
    EXPECT_EQ(nullptr, pool->m_pRunner);
}

TEST_F(ThrowInPoolTest, TheSceneCountdownStartsAt660AndLeadsToPlacementState3)
{
    share->m_ePlacementState = PLACEMENT_STATE_STOPPAGE_SCENE;
    Stage();
    CPlacementThrowIn* pool = Pool(t0);
    EXPECT_EQ(660, pool->m_nSceneCountdown);
    EXPECT_EQ(P(0, 4), CPlacementThrowIn::s_pPVPlayer);
    for (int u = 1; u <= 20; ++u) {
        pool->Update();
        ASSERT_EQ(PLACEMENT_STATE_STOPPAGE_SCENE, share->m_ePlacementState) << u;
    }
    EXPECT_EQ(0, pool->m_nSceneCountdown);
    pool->Update();
    EXPECT_EQ(PLACEMENT_STATE_PENDING, share->m_ePlacementState);
    EXPECT_EQ(nullptr, CPlacementThrowIn::s_pPVPlayer);
}

TEST_F(ThrowInPoolTest, TheOtherSideDefendsWithoutAThrower)
{
    t1->AssignThrownInPlayer();
    Pool(t1)->InitializeAction();
    EXPECT_FALSE(Pool(t1)->m_bKickTeam);
    EXPECT_EQ(-1, t1->m_sTeamState);
    EXPECT_EQ(nullptr, Pool(t1)->m_pThrower);
    EXPECT_EQ(M3DXVector3(135168, 0, 0), P(1, 0)->m_Move.m_vPos);
    EXPECT_EQ(PLAYER_COMMAND_WAIT, P(1, 1)->m_Move.m_nCommand);
}

TEST_F(ThrowInPoolTest, TheThrowerIsAnnouncedOnlyWhenHisNameIndexIsInTheTable)
{
    const struct {
        const char* name;
        bool announced;
    } cases[] = {{"Name5", true}, {"Name0", true}, {"Name99999", false}, {"Smith", false}};
    for (const auto& c : cases) {
        Name(P(0, 4), c.name);
        host.cues.clear();
        Stage();
        int calls = 0;
        for (const auto& cue : host.cues) {
            if (cue.kind != 'c')
                continue;
            ++calls;
            const int n = 1000 + 10 * std::atoi(c.name + 4);
            const bool first = cue.slots == std::vector<int>({4936, n + 462});
            const bool second = cue.slots == std::vector<int>({n + 464, 5040});
            EXPECT_TRUE(first || second) << c.name;
        }
        EXPECT_EQ(c.announced ? 1 : 0, calls) << c.name;
        Pool(t0)->Clean();
    }
}

TEST_F(ThrowInPoolTest, AComputerThrowGoesToTheTeamMate)
{
    Stage();
    CPlayer* thrower = P(0, 4);
    CPlayer* r = Receiver();
    int released = -1;
    for (int u = 1; u <= 200 && released < 0; ++u) {
        Pool(t0)->Update();
        thrower->UpdateState();
        if (!ball.GetCapture()) {
            released = u;
            break;
        }
        r->UpdateState();
        r->UpdateCommand();
        r->UpdatePosition();
    }
    ASSERT_GT(released, 0);
    EXPECT_EQ(FOOTBALL_STATE_PASS, ball.GetBallState());
    EXPECT_EQ(MATCH_STATE_NORMAL, share->m_eMatchState);
    EXPECT_EQ(PLAYER_COMMAND_GETBALL, r->m_Move.m_nCommand);
    const M3DXVector3 from = thrower->m_Move.m_vPos;
    const M3DXVector3 to = r->m_Move.m_vPos;
    const M3DXVector3 dest = ball.m_DestPos;
    EXPECT_LT(std::abs(CVectorHelper::DegreeDiff(CVectorHelper::DegreeFromCoordinate(to.x - from.x, to.z - from.z),
                                                 CVectorHelper::DegreeFromCoordinate(dest.x - from.x, dest.z - from.z))),
              2048);
}

}  // namespace
