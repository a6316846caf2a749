// The team manager as an object: what a fresh one holds, the links after
// set-up, the clear for a new match, the starting positions and the small
// operations on the shared status.
#include <gtest/gtest.h>

#include <string>

#include <cstring>
#include <memory>

#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerCommand.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/Stream.h"

namespace {

// A team manager wired to a ball, a presenter and a camera, as the match
// object manager leaves it.
class TeamManagerTest : public ::testing::Test {
protected:
    // Only the links are made here. The shared status, teams, officials and pools are not
    // connected until a test calls SetupStatusAndInfo itself, which most do first.
    void SetUp() override
    {
        // The host and its flags are shared by all tests in the program. They are reset here and
        // again in TearDown, so a continued match or a history challenge switched on by one test
        // cannot change the next.
        MatchHost()->m_flags = IMatchHost::Flags();
        tm = std::make_unique<CTeamManager>();
        ball = std::make_unique<CFootBall>();
        presenter = std::make_unique<CAnimationManager>();
        camera = std::make_unique<CKXCamera>();
        // A carrier for the four pointers; CopyLinks hands them to the manager. The fixture keeps
        // ownership of the objects, and they have to stay alive while the manager uses them.
        CAIBase links;
        links.m_pFootBall = ball.get();
        links.m_pTeamManager = tm.get();
        links.m_pAnimationManager = presenter.get();
        links.m_pKXCamera = camera.get();
        tm->CopyLinks(links);
    }
    void TearDown() override { MatchHost()->m_flags = IMatchHost::Flags(); }

    _TeamShareStatus& Status() { return *tm->GetShareStatus(); }
    CPlayer* Player(int side, int slot) { return tm->GetTeam(side)->GetPlayer(slot); }

    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CFootBall> ball;
    std::unique_ptr<CAnimationManager> presenter;
    std::unique_ptr<CKXCamera> camera;
};

// Grid column or row to a world coordinate on a side: side 0 plays toward
// +x, side 1 is mirrored.
int World(int side, int cell) { return side == 0 ? cell * 8192 : -cell * 8192; }

// Checks the state left by the constructor alone, before links or set-up. The forced replay camera
// is the one field of the status that does not start at zero.
TEST(TeamManagerFresh, HoldsAZeroStatusAndFourteenPoolsOfTheirTypes)
{
    CTeamManager tm;
    const _TeamShareStatus& s = *tm.GetShareStatus();
    EXPECT_EQ(-1, s.m_nForcedGoalReplayCamera);
    // Everything else of the status is zero: compare with a cleared record
    // through the stored block.
    _TeamShareStatus expected;
    expected.m_nForcedGoalReplayCamera = -1;
    // Both records are saved to byte blocks and compared as a whole, so a field that starts with a
    // stray value is caught without being listed here.
    uint8_t a[_TeamShareStatus::kBlockSize], b[_TeamShareStatus::kBlockSize];
    CMemoryStream sa(a, sizeof a), sb(b, sizeof b);
    ASSERT_EQ(_TeamShareStatus::kBlockSize, s.Save(sa));
    ASSERT_EQ(_TeamShareStatus::kBlockSize, expected.Save(sb));
    EXPECT_EQ(0, memcmp(a, b, sizeof a));
    EXPECT_EQ(nullptr, s.m_pTeamManager);
    EXPECT_EQ(nullptr, s.m_pBallOwner);
    EXPECT_EQ(nullptr, s.m_pAwardedTeam);

    // -1 stands for no active pool; UpdateRefereePool then does nothing.
    EXPECT_EQ(-1, tm.m_nActiveRefereePool);
    EXPECT_EQ(-1, tm.m_nFocusHoldMs);
    EXPECT_EQ(SUBSTITUTION_NONE, tm.m_nSubstitutionSummary);
    EXPECT_EQ(0, tm.m_nInjuryWait);
    // This link is made by the constructor already, while the pools below stay without a manager
    // until SetupStatusAndInfo.
    EXPECT_EQ(&tm, tm.GetPVManager()->m_pTeamManager);
    for (int t = 0; t < REFEREE_POOL_COUNT; ++t) {
        CRefereePool* pool = tm.GetRefereePool(t);
        ASSERT_NE(nullptr, pool) << t;
        EXPECT_EQ(t, pool->GetType()) << t;
        EXPECT_EQ(nullptr, pool->m_pTeamManager) << t;
    }
    // Numbers on either side of the valid range give null, the count itself being the first one
    // too high.
    EXPECT_EQ(nullptr, tm.GetRefereePool(-1));
    EXPECT_EQ(nullptr, tm.GetRefereePool(REFEREE_POOL_COUNT));
    // Officials are built switched off, beside the pitch.
    for (int t = 0; t < REFEREE_TYPE_COUNT; ++t) {
        const CReferee* r = tm.GetReferee((REFEREE_TYPE)t);
        ASSERT_EQ(&tm.m_Referee[t], r);
        EXPECT_EQ(REFEREE_OFF, r->m_nAvailable);
        EXPECT_EQ(nullptr, r->m_pCurCommand);
        // 19 grid cells of 8192 from the centre line: 19 x 8192 = 155648.
        EXPECT_EQ(-155648, r->m_Motion.m_vPos.z);
    }
    EXPECT_EQ(nullptr, tm.GetReferee((REFEREE_TYPE)4));
    EXPECT_EQ(nullptr, tm.GetTeam(2));
    EXPECT_EQ(nullptr, tm.GetTeam(-1));
}

// Fixes which pool sits in which slot. Slot 17 answers type 8 and slot 18 answers type 15, so a
// pool's slot cannot be worked out from its GetType.
TEST(TeamManagerFresh, EachSideHoldsThePlacementPoolsWithTheirTypesAndLevels)
{
    CTeamManager tm;
    // slot -> GetType, GetLevel; half time and walk-out answer the type of
    // another pool, the slot is what the side uses.
    const int table[][3] = {
        {8, 8, 2},    {9, 9, 10},   {10, 10, 10}, {11, 11, 10}, {12, 12, 10}, {13, 13, 8}, {14, 14, 8},
        {15, 15, 11}, {16, 16, 10}, {17, 8, 10},  {18, 15, 11}, {19, 19, 8},  {20, 20, 8},
    };
    for (int side = 0; side < 2; ++side)
        for (const auto& row : table) {
            // Looked up by slot, not by the type the pool reports.
            CAIPool* pool = tm.GetTeam(side)->GetPool(row[0]);
            ASSERT_NE(nullptr, pool) << side << " " << row[0];
            EXPECT_EQ(row[1], pool->GetType()) << side << " slot " << row[0];
            EXPECT_EQ(row[2], pool->GetLevel()) << side << " slot " << row[0];
        }
}

// One call has to connect everything: status to the linked objects, sides to the status and to
// each other, and officials to their commands, states and pools.
TEST_F(TeamManagerTest, SetupLinksSidesOfficialsAndPoolsToTheStatus)
{
    tm->SetupStatusAndInfo();
    _TeamShareStatus& s = Status();
    EXPECT_EQ(tm.get(), s.m_pTeamManager);
    EXPECT_EQ(ball.get(), s.m_pFootBall);
    EXPECT_EQ(presenter.get(), s.m_pAnimationManager);
    EXPECT_EQ(camera.get(), s.m_pKXCamera);
    // Side 0 is the awarded side until something else is decided, which also affects the starting
    // columns.
    EXPECT_EQ(tm->GetTeam(0), s.m_pAwardedTeam);

    for (int side = 0; side < 2; ++side) {
        CTeam* team = tm->GetTeam(side);
        EXPECT_EQ(&s, team->m_pShareStatus) << side;
        EXPECT_EQ(side, team->m_iTeamIndex) << side;
        // This flag runs opposite to the index: 1 for side 0 and 0 for side 1.
        EXPECT_EQ(side == 0 ? 1 : 0, team->m_bSide) << side;
        EXPECT_EQ(tm->GetTeam(1 - side), team->m_pOpponent) << side;
        for (int slot = 0; slot < 11; ++slot) {
            CPlayer* p = Player(side, slot);
            EXPECT_EQ(team, p->m_pTeam) << side << " " << slot;
            EXPECT_EQ(slot, p->m_nSlot) << side << " " << slot;
        }
    }

    // The pending decision has no restart and no spot.
    EXPECT_EQ(0, tm->m_PendingDecision.m_eNextState);
    EXPECT_EQ(nullptr, tm->m_PendingDecision.m_pTeam);
    // 0 is the middle of the pitch and so a real spot. 16777215 (2^24 - 1) lies far outside any
    // pitch position and can stand for none.
    EXPECT_EQ(16777215, tm->m_PendingDecision.m_nX);
    EXPECT_EQ(16777215, tm->m_PendingDecision.m_nZ);

    for (int t = 0; t < REFEREE_TYPE_COUNT; ++t) {
        CReferee& r = tm->m_Referee[t];
        EXPECT_EQ(t, r.m_eType) << t;
        // Officials are built switched off; set-up is what turns them on.
        EXPECT_EQ(REFEREE_ON, r.m_nAvailable) << t;
        EXPECT_EQ(&s, r.m_pShareStatus) << t;
        EXPECT_EQ(presenter.get(), r.m_pAnimationManager) << t;
        EXPECT_EQ(0, r.m_Motion.m_vPos.x) << t;
        EXPECT_EQ(0, r.m_Motion.m_vPos.y) << t;
        EXPECT_EQ(-155648, r.m_Motion.m_vPos.z) << t;
        EXPECT_EQ(705, r.m_Motion.m_nSpeedRun) << t;
        EXPECT_EQ(206, r.m_Motion.m_nSpeedWalk) << t;
        // Numbers 1 to 5 have an object for both commands and states. Each must point to its own
        // official and his motion or action, or one official's command would move another.
        for (int n = 1; n <= 5; ++n) {
            EXPECT_EQ(&r, r.GetCommandObject(n)->m_pReferee) << t << " " << n;
            EXPECT_EQ(ball.get(), r.GetCommandObject(n)->m_pBall) << t << " " << n;
            EXPECT_EQ(&r.m_Motion, r.GetCommandObject(n)->m_pMotion) << t << " " << n;
            EXPECT_EQ(&r, r.GetStateObject(n)->m_pReferee) << t << " " << n;
            EXPECT_EQ(&r.m_Action, r.GetStateObject(n)->m_pAction) << t << " " << n;
        }
    }
    // The pools do not have officials of their own: each one points at the same objects inside the
    // manager.
    for (int p = 0; p < REFEREE_POOL_COUNT; ++p) {
        CRefereePool* pool = tm->GetRefereePool(p);
        EXPECT_EQ(tm.get(), pool->m_pTeamManager) << p;
        for (int t = 0; t < REFEREE_TYPE_COUNT; ++t)
            EXPECT_EQ(&tm->m_Referee[t], pool->m_pReferee[t]) << p << " " << t;
    }
}

// Starting column of one player, by base column and row, whether his side
// is the awarded side, and for each side.
struct StartCase {
    int col;        // base column k
    int row;        // base row
    int awarded;    // 1 his side restarts, 0 the other side does, -1 no awarded side
    int expected;   // starting column
};

// With base column k, the depth k + 16 is scaled by 4/5 for the side that restarts and by 2/3
// otherwise, in whole numbers, and 16 is taken off again. For k = -4 that is 48 / 5 - 16 = -7
// against 24 / 3 - 16 = -8. The other side therefore starts deeper.
TEST_F(TeamManagerTest, StartingColumnFollowsTheDepthRules)
{
    // A limit follows the scaling when the result is not behind column -2. Rows -2 to 2 count as
    // central and go back to -3; rows further out only have to be at most -1. For k = 3, 76 / 5 -
    // 16 = -1 stays for row 7 but becomes -3 for row 1. A result already behind -2 is left alone.
    const StartCase cases[] = {
        {0, 5, 1, -4},     // (16 x 4) / 5 - 16
        {0, 5, 0, -6},     // (16 x 2) / 3 - 16
        {0, 5, -1, -6},    // no awarded side: two thirds for everybody
        {16, 0, 1, -3},    // 9 lies in front of -2: central players at -3
        {16, 0, 0, -3},    // 5
        {16, 2, 1, -3},
        {16, -2, 0, -3},
        {16, 5, 1, -1},    // wide players at most -1
        {16, -3, 0, -1},
        {-16, 0, 1, -16},
        {-16, 0, 0, -16},
        {-15, 0, 1, -16},  // 4 / 5 truncates to 0
        {-1, 7, 1, -4},    // 60 / 5 = 12
        {-1, 7, 0, -6},    // 30 / 3 = 10
        {3, 7, 0, -4},     // 38 / 3 = 12: stays behind -2
        {3, 7, 1, -1},     // 76 / 5 = 15 gives -1, already at most -1
        {3, 1, 1, -3},     // -1 for a central player becomes -3
        {5, 8, 0, -2},     // 42 / 3 = 14 gives -2, not behind -2: a wide player keeps min(-2, -1)
        {-4, 0, 0, -8},    // 24 / 3 = 8
        {-4, 0, 1, -7},    // 48 / 5 = 9
    };
    tm->SetupStatusAndInfo();
    for (const StartCase& c : cases) {
        for (int side = 0; side < 2; ++side) {
            CPlayer* p = Player(side, 4);
            p->m_nBaseCol = (int8_t)c.col;
            p->m_nBaseRow = (int8_t)c.row;
            // With no awarded side both teams use the two-thirds rule.
            if (c.awarded < 0)
                Status().m_pAwardedTeam = nullptr;
            else
                Status().m_pAwardedTeam = tm->GetTeam(c.awarded ? side : 1 - side);
            // The expected column is mirrored for side 1: column -4 is x = -32768 for side 0 and
            // +32768 for side 1. Both are in the team's own half.
            EXPECT_EQ(World(side, c.expected), tm->GetPlayerInitalPosX(p))
                << "k " << c.col << " row " << c.row << " awarded " << c.awarded << " side " << side;
        }
    }
    // A null player gives the centre line instead of a crash.
    EXPECT_EQ(0, tm->GetPlayerInitalPosX(nullptr));
}

// Spoils the status and the players first, then checks that ClearAll brings back the state of a
// new match. Status fields go to zero, links are made again and everybody is placed.
TEST_F(TeamManagerTest, ClearAllZeroesTheStatusAndPlacesEveryPlayer)
{
    tm->SetupStatusAndInfo();
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < 11; ++slot) {
            CPlayer* p = Player(side, slot);
            // Gives columns -16 to 14 and, below, rows -5 to 5, so deep, central and wide players
            // all occur. ClearAll must keep these two fields, since the positions are worked out
            // from them.
            p->m_nBaseCol = (int8_t)(slot * 3 - 16);
            p->m_nBaseRow = (int8_t)(slot - 5);
            p->m_nCoverSlot = 7;
        }
    _TeamShareStatus& s = Status();
    s.m_eMatchState = MATCH_STATE_CORNER;
    s.m_nPeriod = 2;
    s.m_uMatchTime = 700000;
    s.m_pBallOwner = Player(1, 3);
    s.m_nPossessionSide = 1;
    s.m_nFramesSinceSetMatchState = 44;
    s.m_nForcedGoalReplayCamera = -1;
    // Deliberately the wrong side. ClearAll has to set side 0 as awarded before it places the
    // players; placed earlier, side 1 would get the four-fifths columns.
    s.m_pAwardedTeam = tm->GetTeam(1);

    tm->ClearAll();

    EXPECT_EQ(0, s.m_eMatchState);
    EXPECT_EQ(0, s.m_nPeriod);
    EXPECT_EQ(0u, s.m_uMatchTime);
    EXPECT_EQ(nullptr, s.m_pBallOwner);
    EXPECT_EQ(0, s.m_nPossessionSide);
    EXPECT_EQ(0, s.m_nFramesSinceSetMatchState);
    // Zero after a clear, although a newly built manager holds -1 here.
    EXPECT_EQ(0, s.m_nForcedGoalReplayCamera);
    // Set-up ran again: the links and the awarded side 0.
    EXPECT_EQ(tm.get(), s.m_pTeamManager);
    EXPECT_EQ(ball.get(), s.m_pFootBall);
    EXPECT_EQ(tm->GetTeam(0), s.m_pAwardedTeam);
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < 11; ++slot) {
            CPlayer* p = Player(side, slot);
            // Compared with the position rule as it answers after the clear, so it is the new
            // awarded side that counts.
            EXPECT_EQ(tm->GetPlayerInitalPosX(p), p->m_Move.m_vPos.x) << side << " " << slot;
            EXPECT_EQ(0, p->m_Move.m_vPos.y) << side << " " << slot;
            // Rows are mirrored for side 1 just as columns are.
            EXPECT_EQ(World(side, slot - 5), p->m_Move.m_vPos.z) << side << " " << slot;
            EXPECT_EQ(-1, p->m_nCoverSlot) << side << " " << slot;
        }
    // Side 0 restarts: its centre-forward-like slot 10 (k = 14, row 5)
    // keeps four fifths, ((30 x 4) / 5 - 16 = 8 -> wide -1).
    EXPECT_EQ(World(0, -1), Player(0, 10)->m_Move.m_vPos.x);
    // Slot 5 (k = -1, row 0): side 0 -4, side 1 -6 mirrored.
    EXPECT_EQ(World(0, -4), Player(0, 5)->m_Move.m_vPos.x);
    // 30 / 3 - 16 = -6, which is +49152 for side 1; side 0 gets 60 / 5 - 16 = -4 from the same
    // base column.
    EXPECT_EQ(World(1, -6), Player(1, 5)->m_Move.m_vPos.x);
}

// When a match is continued, match state, period and clock have to survive the clear because play
// resumes from them. The rest of the status is cleared as for a new match, the ball owner
// included.
TEST_F(TeamManagerTest, ClearAllOfAContinuedMatchKeepsStatePeriodAndClockOnly)
{
    tm->SetupStatusAndInfo();
    _TeamShareStatus& s = Status();
    s.m_eMatchState = MATCH_STATE_FOUL_FREE_KICK;
    s.m_nPeriod = 3;
    s.m_uMatchTime = 1100000;
    s.m_pBallOwner = Player(0, 9);
    s.m_nPossessionSide = 0;
    s.m_nPrevPossessionSide = 1;
    s.m_bPossessionSideChanged = 1;
    s.m_nAddedTime = 12000;
    s.m_bShootOutRule = 1;
    // ClearAll looks at this host flag, so it must be set before the call. The fixture resets it
    // afterwards.
    MatchHost()->m_flags.continuingMatch = 1;

    tm->ClearAll();

    EXPECT_EQ(MATCH_STATE_FOUL_FREE_KICK, s.m_eMatchState);
    EXPECT_EQ(3, s.m_nPeriod);
    EXPECT_EQ(1100000u, s.m_uMatchTime);
    EXPECT_EQ(nullptr, s.m_pBallOwner);
    EXPECT_EQ(0, s.m_nPrevPossessionSide);
    EXPECT_EQ(0, s.m_bPossessionSideChanged);
    EXPECT_EQ(0, s.m_nAddedTime);
    EXPECT_EQ(0, s.m_bShootOutRule);
    EXPECT_EQ(0, s.m_nForcedGoalReplayCamera);
    // Even a continued match falls back to side 0 as the awarded side.
    EXPECT_EQ(tm->GetTeam(0), s.m_pAwardedTeam);
}

// Only the two receivers are dropped. The ball owner stays, even when he is the same player as one
// of the receivers.
TEST_F(TeamManagerTest, ClearBallReceiversEmptiesBothSides)
{
    tm->SetupStatusAndInfo();
    Status().m_pBallReceiver[0] = Player(0, 2);
    Status().m_pBallReceiver[1] = Player(1, 7);
    Status().m_pBallOwner = Player(1, 7);
    tm->ClearBallReceivers();
    EXPECT_EQ(nullptr, Status().m_pBallReceiver[0]);
    EXPECT_EQ(nullptr, Status().m_pBallReceiver[1]);
    EXPECT_EQ(Player(1, 7), Status().m_pBallOwner);
}

// A starter is kept only while his current command is the run; one with the Wait command or with
// none is dropped. Both wall players go in either case.
TEST_F(TeamManagerTest, ClearOneTwoPassKeepsAStarterStillRunningToHisSpot)
{
    tm->SetupStatusAndInfo();
    CInput pad0(nullptr, 0, 0, 0), pad1(nullptr, 0, 1, 1);
    pad0.GetPowerGuage()->m_bOneTwo = 1;
    pad1.GetPowerGuage()->m_bOneTwo = 1;
    CPlayer* running = Player(0, 8);
    CPlayer* waiting = Player(1, 6);
    // The commands must exist: a null one would quietly turn this into the case without a command,
    // which is tested separately at the end.
    ASSERT_NE(nullptr, running->m_pCommand[PLAYER_COMMAND_RUNTO]);
    ASSERT_NE(nullptr, waiting->m_pCommand[PLAYER_COMMAND_WAIT]);
    // The current command is set directly, because what matters is which command object it points
    // to.
    running->m_pCurCommand = running->m_pCommand[PLAYER_COMMAND_RUNTO];
    waiting->m_pCurCommand = waiting->m_pCommand[PLAYER_COMMAND_WAIT];
    _TeamShareStatus& s = Status();
    s.m_pOneTwoStarter[0] = running;
    s.m_pOneTwoStarter[1] = waiting;
    s.m_pOneTwoWall[0] = Player(0, 9);
    s.m_pOneTwoWall[1] = Player(1, 9);
    s.m_pOneTwoInput[0] = &pad0;
    s.m_pOneTwoInput[1] = &pad1;

    tm->ClearOneTwoPass();

    EXPECT_EQ(running, s.m_pOneTwoStarter[0]);
    EXPECT_EQ(nullptr, s.m_pOneTwoStarter[1]);
    EXPECT_EQ(nullptr, s.m_pOneTwoWall[0]);
    EXPECT_EQ(nullptr, s.m_pOneTwoWall[1]);
    // The pads stay linked although their one-two flags are cleared, for the kept starter and the
    // dropped one alike.
    EXPECT_EQ(&pad0, s.m_pOneTwoInput[0]);
    EXPECT_EQ(&pad1, s.m_pOneTwoInput[1]);
    EXPECT_EQ(0, pad0.GetPowerGuage()->m_bOneTwo);
    EXPECT_EQ(0, pad1.GetPowerGuage()->m_bOneTwo);

    // A starter without a command is dropped too.
    running->m_pCurCommand = nullptr;
    // Calling it again is harmless to what is already empty, and it now lets go of the starter
    // kept the first time.
    tm->ClearOneTwoPass();
    EXPECT_EQ(nullptr, s.m_pOneTwoStarter[0]);
}

// The challenge is lost once the opponent's goals reach the limit: with a limit of 4, three goals
// are fine while four or nine lose. The first team's own goals do not count, as 7:0 under a limit
// of 1 shows.
TEST_F(TeamManagerTest, HistoryChallengeIsLostWhenTheOtherSideReachesTheLimit)
{
    tm->SetupStatusAndInfo();
    // challenge, goals of side 0, goals of side 1, lost
    const int rows[][4] = {
        {7, 9, 3, 0},    // limit 4 on side 1 (the first team plays side 0)
        {7, 0, 4, 1},
        {7, 0, 9, 1},
        {0, 1, 9, 0},    // limit 2 on side 0 (the first team plays side 1)
        {0, 2, 0, 1},
        {2, 0, 1, 1},    // limit 1
        {2, 7, 0, 0},
        {13, 30, 30, 0}, // limit byte 254: negative, never lost
        {14, 30, 30, 0}, // 255
        {19, 1, 0, 0},   // limit 1 on side 1
        {19, 0, 1, 1},
        {-1, 30, 30, 0}, // no such challenge
        {22, 30, 30, 0},
    };
    // The limit byte is read as signed, so 254 is -2 and 255 is -1. A negative limit has to be
    // sorted out before the comparison, because 30 >= -2 would otherwise report a loss. Challenge
    // numbers outside the table, -1 and 22, must not be looked up at all.
    for (const auto& r : rows) {
        MatchHost()->m_flags.historyChallenge = 1;
        MatchHost()->m_flags.challengeIndex = r[0];
        tm->GetTeam(0)->m_iGoals = r[1];
        tm->GetTeam(1)->m_iGoals = r[2];
        EXPECT_EQ(r[3] != 0, tm->IsHistoryChallengeLose()) << r[0] << " " << r[1] << ":" << r[2];
    }
}

TEST(TeamManagerPools, DeadBallPoolOfEveryMatchState)
{
    // Match state -> the sides' dead-ball pool (-1 none).
    const int table[][2] = {
        {-1, -1}, {0, -1}, {1, -1}, {2, 9}, {3, 9}, {4, 12}, {5, 10}, {6, 11}, {7, 15}, {8, 15},
        {9, 16}, {10, 17}, {11, 13}, {12, -1}, {13, -1}, {14, -1}, {15, 18}, {16, -1}, {17, 14},
        {18, -1}, {19, 19}, {20, 20}, {21, -1}, {1000, -1},
    };
    // Called on the class without a manager. Numbers that are no match state, such as -1 and 1000,
    // must fall through to -1 and not index anything.
    for (const auto& row : table)
        EXPECT_EQ(row[1], CTeamManager::GetPoolTypeByMatchState((MATCH_STATE)row[0])) << row[0];
}

// A referee pool that records its initialisations and updates.
class RecordingPool : public CRefereePool {
public:
    explicit RecordingPool(REFEREE_POOL_TYPE type) : m_type(type) {}
    // Replaces the real start and update with counters, so the test sees how often the manager
    // calls them and no pool logic moves the officials meanwhile.
    void OnInitializeAction() override { ++inits; }
    void Update() override { ++updates; }
    REFEREE_POOL_TYPE GetType() override { return m_type; }
    int inits = 0;
    int updates = 0;

private:
    REFEREE_POOL_TYPE m_type;
};

TEST_F(TeamManagerTest, SelectingARefereePoolCleansTheOldAndStartsTheNew)
{
    auto* throwIn = new RecordingPool(REFEREE_POOL_THROWIN);
    auto* normal = new RecordingPool(REFEREE_POOL_NORMAL);
    // The manager takes ownership of both pools; the raw pointers are kept only to read the
    // counters. The swap comes before set-up, so that set-up links the new pools like the built-in
    // ones.
    tm->m_pRefereePool[REFEREE_POOL_THROWIN].reset(throwIn);
    tm->m_pRefereePool[REFEREE_POOL_NORMAL].reset(normal);
    tm->SetupStatusAndInfo();

    // No pool yet: the frame update does nothing.
    tm->UpdateRefereePool();
    EXPECT_EQ(0, throwIn->updates + normal->updates);

    tm->SetRefereePool(REFEREE_POOL_THROWIN);
    EXPECT_EQ(REFEREE_POOL_THROWIN, tm->m_nActiveRefereePool);
    // Selecting a pool starts it at once, without waiting for the next frame update.
    EXPECT_EQ(1, throwIn->inits);
    throwIn->m_nStep = 9;
    tm->UpdateRefereePool();
    EXPECT_EQ(1, throwIn->updates);

    // Cleaning the old pool gives every official the Wait command.
    for (CReferee& r : tm->m_Referee)
        r.SetCommand(REFEREE_COMMAND_RUNTO, nullptr);
    // Changing pools sends every official back to Wait, with the run left as his previous command.
    // No order from the old pool may carry on under the new one.
    tm->SetRefereePool(REFEREE_POOL_NORMAL);
    EXPECT_EQ(REFEREE_POOL_NORMAL, tm->m_nActiveRefereePool);
    EXPECT_EQ(1, normal->inits);
    EXPECT_EQ(0, normal->m_nStep);
    for (CReferee& r : tm->m_Referee) {
        EXPECT_EQ(REFEREE_COMMAND_WAIT, r.m_nCurCommand);
        EXPECT_EQ(REFEREE_COMMAND_RUNTO, r.m_nPrevCommand);
        EXPECT_TRUE(r.m_CmdRunTo.IsComplete()) << "the run was cancelled";
    }
    tm->UpdateRefereePool();
    // The old pool stays at its single update: only the active pool is run each frame.
    EXPECT_EQ(1, throwIn->updates);
    EXPECT_EQ(1, normal->updates);

    // Selecting the same pool again starts it again.
    tm->SetRefereePool(REFEREE_POOL_NORMAL);
    EXPECT_EQ(2, normal->inits);
    // An unknown pool number changes nothing.
    tm->SetRefereePool((REFEREE_POOL_TYPE)14);
    // 14 is one past the last pool. It must be turned down before the running pool is cleaned or
    // replaced.
    EXPECT_EQ(REFEREE_POOL_NORMAL, tm->m_nActiveRefereePool);
}

// Many states leave the running pool in place, and few touch whether the officials are on. States
// 2, 3 and 13 share pool 2, but 2 and 3 switch the officials on while 13 switches them off.
TEST_F(TeamManagerTest, MatchStateChoosesTheRefereePool)
{
    tm->SetupStatusAndInfo();
    // -2 and not -1, since -1 already means that no pool is active.
    enum { kKeep = -2 };
    // match state -> referee pool afterwards (kKeep: the one before stays
    // active), officials afterwards (1 on, 0 off, -1 as before)
    struct Row {
        int state;
        int pool;
        int officials;
    };
    const Row rows[] = {
        {0, kKeep, -1},  {1, 13, -1}, {2, 2, 1},      {3, 2, 1},      {4, kKeep, -1}, {5, kKeep, -1},
        {6, kKeep, -1},  {7, kKeep, -1}, {8, kKeep, -1}, {9, kKeep, -1}, {10, kKeep, -1}, {11, 6, -1},
        {12, kKeep, -1}, {13, 2, 0},  {14, kKeep, -1}, {15, 0, -1},   {16, kKeep, -1}, {17, 10, -1},
        {18, 1, -1},     {19, 11, -1}, {20, 12, -1},  {21, kKeep, -1},
    };
    for (const Row& r : rows) {
        // Start from open play with the officials in the opposite state.
        tm->SetRefereePool(REFEREE_POOL_NORMAL);
        // Rows that switch officials on start with them off, and the other way round, so a call
        // that did nothing would fail. Rows marked -1 start off and must stay off.
        const int before = r.officials == 0 ? 1 : 0;
        tm->EnableAllReferee((signed char)before);
        // The state is written straight into the status; RefereeOnMatchStateChange reads it from
        // there.
        Status().m_eMatchState = r.state;
        tm->RefereeOnMatchStateChange();
        EXPECT_EQ(r.pool == kKeep ? REFEREE_POOL_NORMAL : r.pool, tm->m_nActiveRefereePool) << r.state;
        const int expected = r.officials < 0 ? before : r.officials;
        for (const CReferee& ref : tm->m_Referee)
            EXPECT_EQ(expected ? REFEREE_ON : REFEREE_OFF, ref.m_nAvailable) << r.state;
    }
}

TEST_F(TeamManagerTest, SwitchingAnOfficialOffCompletesHisCommand)
{
    tm->SetupStatusAndInfo();
    // Turning officials on also gives each of them the Wait command and the Wait state, so they
    // are never on without one.
    tm->EnableAllReferee(1);
    for (CReferee& r : tm->m_Referee) {
        EXPECT_EQ(REFEREE_ON, r.m_nAvailable);
        EXPECT_EQ(&r.m_CmdWait, r.m_pCurCommand);
        EXPECT_EQ(&r.m_StateWait, r.m_pCurState);
    }
    CReferee* chief = tm->GetReferee(REFEREE_TYPE_CHIEF);
    chief->SetCommand(REFEREE_COMMAND_RUNTO, nullptr);
    chief->SetState(REFEREE_STATE_RUNTO, nullptr);
    // The switch comes first and the official second: 0 turns the chief off.
    tm->EnableReferee(0, REFEREE_TYPE_CHIEF);
    EXPECT_EQ(REFEREE_OFF, chief->m_nAvailable);
    EXPECT_EQ(nullptr, chief->m_pCurCommand);
    EXPECT_EQ(nullptr, chief->m_pCurState);
    // His current pointers are null by now, so the run objects are asked directly. They must be
    // marked complete, not merely dropped.
    EXPECT_TRUE(chief->m_CmdRunTo.IsComplete());
    EXPECT_TRUE(chief->m_StateRunTo.IsComplete());
    // The others stay on.
    EXPECT_EQ(REFEREE_ON, tm->GetReferee(REFEREE_TYPE_FOURTH)->m_nAvailable);
    tm->EnableAllReferee(0);
    for (CReferee& r : tm->m_Referee)
        EXPECT_EQ(REFEREE_OFF, r.m_nAvailable);
}

}  // namespace

// A number without an object must leave the current command and state as they are, both pointer
// and number, and be reported in the log. Following it would leave the official with a null
// command.
TEST_F(TeamManagerTest, OfficialsIgnoreCommandAndStateNumbersWithoutAnObject)
{
    CReferee& r = tm->m_Referee[0];
    // Puts a known command and state in place first, so that unchanged can be told from never set.
    // Set-up has not been run here.
    r.SetCommand(REFEREE_COMMAND_WAIT, nullptr);
    r.SetState(REFEREE_STATE_WAIT, nullptr);
    CRefereeCommand* const cmd = r.m_pCurCommand;
    CRefereeState* const st = r.m_pCurState;
    ASSERT_NE(nullptr, cmd);
    ASSERT_NE(nullptr, st);
    // Covers below the range, the first two numbers past the last object (5), and one far outside.
    for (int n : {-1, 6, 7, 1000}) {
        // Output is captured anew on each pass, as reading it ends the capture. Each log therefore
        // holds the messages for one number only.
        testing::internal::CaptureStdout();
        r.SetCommand((REFEREE_COMMAND)n, nullptr);
        r.SetState((REFEREE_STATE)n, nullptr);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(cmd, r.m_pCurCommand) << n;
        EXPECT_EQ(st, r.m_pCurState) << n;
        EXPECT_EQ(REFEREE_COMMAND_WAIT, r.m_nCurCommand) << n;
        EXPECT_EQ(REFEREE_STATE_WAIT, r.m_nCurState) << n;
        EXPECT_NE(std::string::npos, log.find("referee: command " + std::to_string(n) + " ignored")) << log;
        EXPECT_NE(std::string::npos, log.find("referee: state " + std::to_string(n) + " ignored")) << log;
    }
}
