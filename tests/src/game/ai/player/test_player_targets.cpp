// Pass and shot targets: short, long, centre and through passes, crosses
// and the shot's aim.
#include <cstdlib>

#include "KickTestFixture.h"
#include "src/game/ai/player/PlayerSetPieceLinks.h"

namespace {

using Targets = KickMatchTest;

TEST_F(Targets, CentrePassLengthsFollowThePower)
{
    CPlayer* p = Passer(-5000, 3000);
    PlaceBall(1000, 2000);
    const struct {
        int power, length;
    } cases[] = {{-1, 113920}, {100, 163840}, {0, 53760}, {50, 99840}, {200, 192000}};
    for (const auto& c : cases) {
        for (SELECTPASSPOINT_TYPE type : {SELECTPASSPOINT_CENTERPASS, SELECTPASSPOINT_CORNERKICK}) {
            M3DXVector3 point;
            CPlayer* receiver = Player(0, 9);
            // Angle 16,384 points along +x.
            EXPECT_EQ(1, p->SelectPassPoint(16384, type, c.power, &point, &receiver)) << c.power;
            EXPECT_EQ(nullptr, receiver);
            EXPECT_EQ(M3DXVector3(1000 + c.length, 0, 2000), point) << c.power << " type " << type;
        }
    }
}

TEST_F(Targets, LongPassToANearReceiverIsAimedAtLeastDmin)
{
    // Receiver 10 m ahead is aimed at 140 % (14 m); 7 m ahead at the
    // 11 m floor; 20 m ahead at his own distance.
    const struct {
        int dist, aimed;
    } cases[] = {{25600, 35840}, {17920, 28160}, {51200, 51200}};
    for (const auto& c : cases) {
        CPlayer* p = Passer();
        Place(Player(0, 9), c.dist, 0);
        M3DXVector3 point;
        CPlayer* receiver = nullptr;
        EXPECT_EQ(1, p->SelectPassPoint(4, SELECTPASSPOINT_LONGPASS, 0, &point, &receiver));
        EXPECT_EQ(Player(0, 9), receiver);
        EXPECT_EQ(M3DXVector3(c.aimed, 0, 0), point) << c.dist;
    }
}

TEST_F(Targets, LongPassPowerPicksTheCandidateAndOvershootsForward)
{
    CPlayer* p = Passer();
    Place(Player(0, 7), 40000, 0);
    Place(Player(0, 8), 60000, 0);
    Place(Player(0, 9), 80000, 0);
    M3DXVector3 point;
    CPlayer* receiver = nullptr;
    p->SelectPassPoint(4, SELECTPASSPOINT_LONGPASS, 0, &point, &receiver);
    EXPECT_EQ(Player(0, 7), receiver);
    EXPECT_EQ(M3DXVector3(40000, 0, 0), point);
    // Power 100: index 100 / 25 = 4, the farthest, and 15,000 more toward goal.
    p->SelectPassPoint(4, SELECTPASSPOINT_LONGPASS, 100, &point, &receiver);
    EXPECT_EQ(Player(0, 9), receiver);
    EXPECT_EQ(M3DXVector3(95000, 0, 0), point);
    // Backwards there is no overshoot (the parked team-mates go ahead).
    Face(p, 12);
    for (int s : {0, 1, 2, 3, 4, 6, 10})
        Place(Player(0, s), 120000, -50000 + 10000 * s);
    for (int s : {7, 8, 9})
        Place(Player(0, s), -Player(0, s)->m_Move.m_vPos.x, 0);
    p->SelectPassPoint(12, SELECTPASSPOINT_LONGPASS, 100, &point, &receiver);
    EXPECT_EQ(M3DXVector3(-80000, 0, 0), point);
}

TEST_F(Targets, LongPassWithoutCandidateAimsByPower)
{
    CPlayer* p = Passer(0, 0, 8);
    M3DXVector3 point;
    CPlayer* receiver = nullptr;
    // Power 250: the short variant, DMIN + 25 % of (DMAX / 3 - DMIN).
    p->SelectPassPoint(8, SELECTPASSPOINT_LONGPASS, 250, &point, &receiver);
    EXPECT_EQ(M3DXVector3(0, 0, 35840 + 25 * (64000 - 35840) / 100), point);
    // The receiver is the team-mate nearest that point, whoever he is.
    EXPECT_NE(nullptr, receiver);
}

TEST_F(Targets, KickOffGivesThePartnerForEveryType)
{
    CPlayer* p = Passer(0, 0, 12);
    Place(Player(0, 10), 2000, 8000);
    Status().m_eMatchState = MATCH_STATE_KICK_OFF;
    for (int type = 0; type <= 6; ++type) {
        M3DXVector3 point;
        CPlayer* receiver = nullptr;
        EXPECT_EQ(1, p->SelectPassPoint(12, (SELECTPASSPOINT_TYPE)type, 100, &point, &receiver)) << type;
        EXPECT_EQ(Player(0, 10), receiver) << type;
        EXPECT_EQ(M3DXVector3(2000, 0, 8000), point) << type;
    }
    // Side 0 kicks off to slot 9.
    tm->GetTeam(0)->m_bSide = 0;
    CPlayer* receiver = nullptr;
    M3DXVector3 point;
    p->SelectPassPoint(4, SELECTPASSPOINT_SHORTPASS, 100, &point, &receiver);
    EXPECT_EQ(Player(0, 9), receiver);
    // Unknown types choose nothing in open play.
    Status().m_eMatchState = MATCH_STATE_NORMAL;
    EXPECT_EQ(0, p->SelectPassPoint(4, (SELECTPASSPOINT_TYPE)7, 100, &point, &receiver));
}

TEST_F(Targets, ShortPassSearchWidensThenFallsBackToTheSquare)
{
    CPlayer* p = Passer();
    // 60 degrees off the pass direction: found in the second round.
    Place(Player(0, 9), 10000, -17320);
    M3DXVector3 point;
    CPlayer* receiver = nullptr;
    EXPECT_EQ(1, p->SelectPassPoint(4, SELECTPASSPOINT_SHORTPASS, 100, &point, &receiver));
    EXPECT_EQ(Player(0, 9), receiver);
    EXPECT_EQ(M3DXVector3(10000, 0, -17320), point);

    // Only a team-mate 5 m behind: the 8 m square finds him; one 0.9 m away
    // never qualifies; one who does not take part is never chosen.
    Place(Player(0, 9), -12800, 0);
    Place(Player(0, 8), -2304, 0);
    Place(Player(0, 7), -3000, 1000);
    Player(0, 7)->SetAvailable(0);
    EXPECT_EQ(1, p->SelectPassPoint(4, SELECTPASSPOINT_SHORTPASS, 100, &point, &receiver));
    EXPECT_EQ(Player(0, 9), receiver);

    // The goalkeeper has no square: 8.7 m ahead, no receiver.
    CPlayer* keeper = Player(0, 0);
    Place(keeper, -130000, 0);
    Face(keeper, 12);
    EXPECT_EQ(0, keeper->SelectPassPoint(12, SELECTPASSPOINT_SHORTPASS, 100, &point, &receiver));
    EXPECT_EQ(nullptr, receiver);
    EXPECT_EQ(M3DXVector3(-130000 - 22272, 0, 0), point);
}

TEST_F(Targets, ShortPassMinimumDistanceOfZeroDoesNotDivideByZero)
{
    VarsManager::setVarClamped(104, 0);
    CPlayer* p = Passer();
    Place(Player(0, 9), 10000, 0);
    Place(Player(0, 8), 20000, 0);
    M3DXVector3 point;
    CPlayer* receiver = nullptr;
    EXPECT_EQ(1, p->SelectPassPoint(4, SELECTPASSPOINT_SHORTPASS, 100, &point, &receiver));
    EXPECT_EQ(Player(0, 9), receiver);
}

TEST_F(Targets, ShortPassStepsAroundABlockingOpponent)
{
    CPlayer* p = Passer();
    Place(Player(0, 9), 25600, 0);
    Place(Player(1, 4), 12800, -2000);  // 5 m along, 0.78 m to the -z side
    M3DXVector3 point;
    CPlayer* receiver = nullptr;
    EXPECT_EQ(1, p->SelectPassPoint_ShortPass(4, SELECTPASSPOINT_SHORTPASS, 100, &point, &receiver, true, nullptr));
    EXPECT_EQ(Player(0, 9), receiver);
    // Moved 2 m away from him, toward +z.
    EXPECT_EQ(M3DXVector3(25600, 0, 5120), point);
    // A forced receiver outside 0-10 gives the no-receiver point.
    CPlayer outsider;
    outsider.m_nSlot = 11;
    EXPECT_EQ(0, p->SelectPassPoint_ShortPass(4, SELECTPASSPOINT_SHORTPASS, 100, &point, &receiver, true, &outsider));
    EXPECT_EQ(nullptr, receiver);
}

TEST_F(Targets, CpuThroughPassLeadsTheReceiverByHisColumn)
{
    CPlayer* p = Passer();
    const struct {
        int rx, rz, ahead;
    } cases[] = {
        {20000, 20000, 16384},   // same column or ahead: mid
        {-20000, 20000, 4096},   // a column behind: near
    };
    for (const auto& c : cases) {
        Place(Player(0, 9), c.rx, c.rz);
        M3DXVector3 point;
        p->GetThroughPassDestination(Player(0, 9), p, 100, &point, 0);
        EXPECT_EQ(M3DXVector3(c.rx + c.ahead, 0, c.rz), point) << c.rx;
    }
}

TEST_F(Targets, HumanThroughPassLeadsFartherForADistantReceiver)
{
    CPlayer* p = Control(5);
    Place(p, 0, 0);
    Face(p, 4);
    const struct {
        int rx, rz, ahead;
    } cases[] = {{20000, 20000, 24576}, {60000, 25000, 36864}};
    for (const auto& c : cases) {
        Place(Player(0, 9), c.rx, c.rz);
        M3DXVector3 point;
        p->GetThroughPassDestination(Player(0, 9), p, 100, &point, 0);
        EXPECT_EQ(M3DXVector3(c.rx + c.ahead, 0, c.rz), point) << c.rx;
    }
}

TEST_F(Targets, ThroughPassIsPulledBackFromTheGoalLineAndTheTouchLine)
{
    CPlayer* p = Passer(60000, 0);
    // 16,384 ahead of 100,000 would pass 109,568: near (4,096) ahead instead.
    Place(Player(0, 9), 100000, 30000);
    M3DXVector3 point;
    p->GetThroughPassDestination(Player(0, 9), p, 100, &point, 0);
    EXPECT_EQ(M3DXVector3(104096, 0, 30000), point);
    // Already beyond: a third of his remaining room.
    Place(Player(0, 9), 107000, 30000);
    p->GetThroughPassDestination(Player(0, 9), p, 100, &point, 0);
    EXPECT_EQ(M3DXVector3(107000 + (109568 - 107000) / 3, 0, 30000), point);
}

TEST_F(Targets, ThroughPassBendsAroundOneDefender)
{
    CPlayer* p = Passer(0, 0);
    Place(Player(0, 9), 20000, 10000);
    Place(Player(1, 3), 30000, 12000);  // inside the windows, above the middle
    M3DXVector3 plain;
    Place(Player(1, 3), -100000, 0);
    p->GetThroughPassDestination(Player(0, 9), p, 100, &plain, 0);
    Place(Player(1, 3), 30000, 12000);
    M3DXVector3 bent;
    p->GetThroughPassDestination(Player(0, 9), p, 100, &bent, 0);
    EXPECT_NE(plain, bent);
    // Never behind the receiver and never longer than mid.
    EXPECT_GE(bent.x, 20000);
    EXPECT_LE((bent - Player(0, 9)->m_Move.m_vPos).Length(), 16384 + 2);
    EXPECT_EQ(0, bent.y);
}

TEST_F(Targets, ThroughPassStaysInsideTheDepthAndWidthLimits)
{
    // Random receivers, passers and defenders, both sides, CPU and human.
    for (int i = 0; i < 600; ++i) {
        const int side = i & 1;
        tm->GetTeam(0)->m_bSide = (int8_t)side;
        CPlayer* p = (i & 2) ? Control(5) : Player(0, 5);
        if (!(i & 2))
            p->SetInputHandle(nullptr);
        Place(p, Math::Random(-100000, 100000), Math::Random(-80000, 80000));
        CPlayer* r = Player(0, 9);
        Place(r, Math::Random(-100000, 100000), Math::Random(-80000, 80000));
        for (int s = 1; s < 11; ++s)
            Place(Player(1, s), r->m_Move.m_vPos.x + Math::Random(-30000, 30000),
                  r->m_Move.m_vPos.z + Math::Random(-12000, 12000));
        M3DXVector3 point;
        p->GetThroughPassDestination(r, p, 100, &point, (int8_t)((i >> 2) & 1));
        EXPECT_EQ(0, point.y) << i;
        if (side)
            EXPECT_LE(point.x, 109568) << i;
        else
            EXPECT_GE(point.x, -109568) << i;
        EXPECT_LE(std::abs(point.z), 81920) << i;
    }
}

TEST_F(Targets, LongThroughPassStretchesTheThroughPass)
{
    CPlayer* p = Passer();
    Place(Player(0, 9), 20000, 20000);
    M3DXVector3 point;
    CPlayer* receiver = nullptr;
    p->SelectPassPoint(4, SELECTPASSPOINT_THROUGHPASS, 100, &point, &receiver);
    EXPECT_EQ(M3DXVector3(36384, 0, 20000), point);
    p->SelectPassPoint(4, SELECTPASSPOINT_LONGTHROUGHPASS, 100, &point, &receiver);
    EXPECT_EQ(Player(0, 9), receiver);
    EXPECT_EQ(M3DXVector3(20000 + 20480, 0, 20000), point);
}

TEST_F(Targets, HumanCrossUsesTheHeldZoneThenNeighboursThenTheCentre)
{
    CPlayer* p = Control(5);
    Place(p, 70000, 60000);
    presenter->BuildCrossPassZones();
    for (int s = 0; s < 11; ++s) {
        presenter->m_pPlayerTable[s] = Player(0, s);
        presenter->m_pPlayerTable[11 + s] = Player(1, s);
    }
    M3DXVector3 point;
    CPlayer* receiver = nullptr;
    // Nobody in the box: no direction held is the middle zone 4, its centre.
    EXPECT_EQ(1, p->SelectPassPoint_Cross(&point, &receiver));
    EXPECT_EQ(4, presenter->m_nCrossZone);
    EXPECT_EQ(nullptr, receiver);
    EXPECT_EQ(presenter->GetZoneCenter(false, 4), point);
    // A team-mate in zone 5 (row 1, column 2) is found from zone 4.
    Place(Player(0, 9), 120000, 0);
    p->SelectPassPoint_Cross(&point, &receiver);
    EXPECT_EQ(Player(0, 9), receiver);
    EXPECT_EQ(Player(0, 9)->m_Move.m_vPos, point);
    // Holding up (direction 0) selects zone 1.
    host.Frame(KEY_UP);
    p->SelectPassPoint_Cross(&point, &receiver);
    EXPECT_EQ(1, presenter->m_nCrossZone);
    // Side 1 crosses into the mirrored zones in front of -x.
    host.Frame(0);
    tm->GetTeam(0)->m_bSide = 0;
    Place(Player(0, 9), -100000, 0);
    p->SelectPassPoint_Cross(&point, &receiver);
    EXPECT_EQ(Player(0, 9), receiver);
}

TEST_F(Targets, CpuCrossTargetsStayInFrontOfTheGoal)
{
    CPlayer* p = Passer(80000, 60000);
    for (int s : {7, 8, 9, 10}) {
        Place(Player(0, s), 90000 + 3000 * s, -20000 + 5000 * s);
        Player(0, s)->m_Move.m_nBallDist = 70000;
    }
    Player(0, 10)->m_Move.m_nBallDist = 10000;  // too near the ball: never chosen
    for (int i = 0; i < 200; ++i) {
        M3DXVector3 point;
        CPlayer* receiver = nullptr;
        EXPECT_EQ(1, p->SelectPassPoint_Cross(&point, &receiver));
        ASSERT_NE(nullptr, receiver);
        EXPECT_NE(Player(0, 10), receiver);
        EXPECT_GE(point.x, 108160);
        EXPECT_LE(point.x, 132668);
        EXPECT_GE(point.y, 45);
        EXPECT_EQ(receiver->m_Move.m_vPos.z, point.z);
    }
    // DMAX 0 must not divide by zero.
    VarsManager::setVarClamped(135, 0);
    M3DXVector3 point;
    CPlayer* receiver = nullptr;
    p->SelectPassPoint_Cross(&point, &receiver);
}

TEST_F(Targets, ShotAimOfComputerAndHuman)
{
    CPlayer* cpu = Player(0, 9);
    Place(cpu, 90000, 20000);
    M3DXVector3 point;
    EXPECT_EQ(1, cpu->SelectShootPoint(0, 0, &point));
    EXPECT_EQ(M3DXVector3(135168, 0, 0), point);
    tm->GetTeam(0)->m_bSide = 0;
    cpu->SelectShootPoint(0, 0, &point);
    EXPECT_EQ(M3DXVector3(-135168, 0, 0), point);
    tm->GetTeam(0)->m_bSide = 1;

    // A human aims 4,275 from the centre toward the side the pad is held.
    CPlayer* p = Control(5);
    Place(p, 90000, 0);
    const struct {
        int cache, z;
    } cases[] = {{-1, 0}, {4, 0}, {6, 4275}, {2, -4275}, {12, 4275}};
    for (const auto& c : cases) {
        host.m_pads[0].m_nDirection = c.cache;
        p->SelectShootPoint(0, 0, &point);
        EXPECT_EQ(M3DXVector3(135168, 0, c.z), point) << c.cache;
    }
    // With the fixed aim off the point is drawn but stays on the goal line.
    VarsManager::setVarClamped(147, 0);
    for (int i = 0; i < 50; ++i) {
        p->SelectShootPoint(0, 0, &point);
        EXPECT_EQ(135168, point.x);
        EXPECT_EQ(0, point.y);
    }
}

TEST_F(Targets, DrawnShotAimMostlyGoesTheWayThePadIsHeld)
{
    VarsManager::setVarClamped(147, 0);
    CPlayer* p = Control(5);
    Place(p, 90000, 0);
    Face(p, 4);
    for (int cache : {6, 2}) {
        host.m_pads[0].m_nDirection = cache;
        int towardHeldSide = 0;
        for (int i = 0; i < 600; ++i) {
            M3DXVector3 point;
            p->SelectShootPoint(0, 0, &point);
            ASSERT_EQ(135168, point.x);
            if ((cache == 6 && point.z > 0) || (cache == 2 && point.z < 0))
                ++towardHeldSide;
        }
        EXPECT_EQ(cache == 6 ? 1 : -1, p->m_nShootSide);
        // Five draws in six keep the spread on the held side.
        EXPECT_GT(towardHeldSide, 450) << cache;
    }
}

TEST_F(Targets, PenaltyAimFollowsTheDirectionAndThreatLevel)
{
    Status().m_eMatchState = MATCH_STATE_PENALTY;
    CPlayer* p = Player(0, 9);
    Place(p, 112000, 0);
    for (int threat = 0; threat <= 3; ++threat) {
        Status().m_nPenaltySetup[0] = threat;
        const int low = threat == 1 ? 6000 : threat == 2 ? 8000 : threat == 3 ? 12000 : 6000;
        const int high = threat == 1 ? 8000 : threat == 2 ? 12000 : threat == 3 ? 14000 : 7000;
        for (int i = 0; i < 300; ++i) {
            M3DXVector3 point;
            p->SelectShootPoint(0, 0, &point);
            const int dir = PlayerSetPiece::PenaltyAimDir(Status());
            EXPECT_EQ(135168, point.x);
            if (dir == 10 || dir == 12 || dir == 14) {
                EXPECT_GE(-point.z, low);
                EXPECT_LE(-point.z, high);
            } else if (dir == 2 || dir == 4 || dir == 6) {
                EXPECT_GE(point.z, low);
                EXPECT_LE(point.z, high);
            } else {
                EXPECT_TRUE(dir == -1 || dir == 0 || dir == 8) << dir;
                EXPECT_EQ(0, point.z);
            }
        }
    }
    // A human's aim is the gauge's stored direction; side 0 is mirrored.
    CPlayer* h = Control(5);
    tm->GetTeam(0)->m_bSide = 0;
    Pad()->GetPowerGuage()->m_nAimDir = 4;
    Status().m_nPenaltySetup[0] = 3;
    M3DXVector3 point;
    h->SelectShootPoint(0, 0, &point);
    EXPECT_EQ(4, PlayerSetPiece::PenaltyAimDir(Status()));
    EXPECT_EQ(-135168, point.x);
    EXPECT_LE(point.z, -12000);
    EXPECT_GE(point.z, -14000);
}

}  // namespace
