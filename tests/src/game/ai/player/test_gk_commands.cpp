// The goalkeeper's two commands: GK_Wait keeps him guarding and decides
// on rushing out; GK_RushOut steers him toward the ball, the point where it
// comes down, where he can cut its path, where it stops, or its owner.
#include "tests/src/game/ai/player/KeeperFixture.h"

namespace {

enum {
    kRushKey = 0x400000,
};

class KeeperCommandTest : public KeeperTest {
protected:
    void SetUp() override
    {
        KeeperTest::SetUp();
        for (int i = 0; i < 3; ++i)
            host.Frame(0);  // past the keypad's grace frames
    }
    // Team 0's keeper (own goal at -x) under GK_Wait, guarding.
    CPlayer* WaitingKeeper(int x = -130000, int z = 0)
    {
        CPlayer* k = Keeper(0, x, z);
        k->SetState(PLAYER_STATE_WAIT, nullptr);
        k->m_pCurState->SetComplete(true);
        k->SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
        return k;
    }
    // A shot from the edge of team 0's area at its goal.
    void ShotAtGoal()
    {
        BallLine(FOOTBALL_STATE_SHOOT, M3DXVector3(-105000, 0, 0), M3DXVector3(-136000, 0, 0), 20, 1);
    }
    // A loose ball at rest in front of team 0's keeper that no team-mate
    // takes part in reaching: the rush-out test says 1 without a draw.
    void LooseBallInTheArea()
    {
        Unavailable(0);
        BallAt(-118000, 0, 0);
    }
    // Runs the player's command n times; the frame at which he got
    // GK_RushOut, or -1.
    int RunUntilRush(CPlayer* k, int n)
    {
        for (int i = 1; i <= n; ++i) {
            Relate(k);
            k->UpdateCommand();
            if (k->m_Move.m_nCommand == PLAYER_COMMAND_GK_RUSHOUT)
                return i;
        }
        return -1;
    }
    CPlayerCmd_GK_RushOut& Rush(CPlayer* k) { return k->m_CmdGKRushOut; }
};

TEST_F(KeeperCommandTest, GKWaitStartsGuardingOnceTheStateInHandHasEnded)
{
    CPlayer* k = Keeper(0, -130000, 0);
    k->SetState(PLAYER_STATE_WAIT, nullptr);
    k->m_pCurState->SetComplete(false);
    k->SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
    EXPECT_EQ(0, k->m_CmdGKWait.m_nPhase);
    k->m_CmdGKWait.UpdateCommand();
    EXPECT_EQ(PLAYER_STATE_WAIT, k->m_Move.m_nState);
    k->m_pCurState->SetComplete(true);
    k->m_CmdGKWait.UpdateCommand();
    EXPECT_EQ(1, k->m_CmdGKWait.m_nPhase);
    EXPECT_EQ(PLAYER_STATE_GK_GUARDMOVE, k->m_Move.m_nState);
    EXPECT_FALSE(k->m_CmdGKWait.IsComplete());
}

TEST_F(KeeperCommandTest, InAPenaltyOrTheShootOutGKWaitNeverRushes)
{
    const struct {
        const char* what;
        int stateAtStart, period;
        bool rushes;
    } cases[] = {
        {"open play", MATCH_STATE_NORMAL, MATCH_PERIOD_FIRST_HALF, true},
        {"penalty", MATCH_STATE_PENALTY, MATCH_PERIOD_SECOND_HALF, false},
        {"shoot-out", MATCH_STATE_NORMAL, MATCH_PERIOD_SHOOT_OUT, false},
    };
    for (const auto& c : cases) {
        Status().m_eMatchState = c.stateAtStart;
        Status().m_nPeriod = c.period;
        ShotAtGoal();
        CPlayer* k = WaitingKeeper();
        EXPECT_EQ(c.rushes ? 0 : 1, k->m_CmdGKWait.m_bNoRush) << c.what;
        // The shot would send him out of his goal in open play.
        Status().m_eMatchState = MATCH_STATE_NORMAL;
        ASSERT_EQ(1, k->IsGKNeedRushOut()) << c.what;
        const int at = RunUntilRush(k, 30);
        if (c.rushes)
            EXPECT_EQ(1, at) << c.what;
        else
            EXPECT_EQ(-1, at) << c.what;
        // Nor does a human's call move him.
        if (!c.rushes) {
            BallAt(-60000, 0, 0);
            for (int i = 0; i < 15; ++i) {
                host.Frame(kRushKey);
                EXPECT_EQ(-1, RunUntilRush(k, 1)) << c.what;
            }
            EXPECT_EQ(PLAYER_COMMAND_GK_WAIT, k->m_Move.m_nCommand);
        }
        host.Frame(0);
    }
}

TEST_F(KeeperCommandTest, AHumanCallSendsTheKeeperStraightForTheBall)
{
    BallAt(-60000, 0, 20000);
    CPlayer* k = WaitingKeeper();
    int at = -1;
    for (int i = 1; i <= 11 && at < 0; ++i) {
        host.Frame(kRushKey);
        if (RunUntilRush(k, 1) == 1)
            at = i;
    }
    EXPECT_EQ(11, at);
    EXPECT_TRUE(k->m_CmdGKWait.IsComplete());
    EXPECT_EQ(1, Rush(k).m_bGoToBall);
    EXPECT_EQ(CPlayerCmd_GK_RushOut::TOWARD_BALL, Rush(k).m_nTowardType);
}

TEST_F(KeeperCommandTest, TheRushRollFollowsAbilityFive)
{
    const struct {
        int ability, p;
    } table[] = {{0, 80}, {60, 80}, {61, 78}, {80, 39}, {99, 0}};
    for (const auto& c : table)
        EXPECT_EQ(c.p, CPlayerCmd_GK_Wait::RushRollChance(c.ability)) << c.ability;

    for (int ability : {40, 80, 99}) {
        abilities[5] = (uint8_t)ability;
        const int p = CPlayerCmd_GK_Wait::RushRollChance(ability);
        int rushes = 0, holds = 0;
        for (uint32_t seed = 1; seed <= 120; ++seed) {
            LooseBallInTheArea();
            CPlayer* k = WaitingKeeper();
            ASSERT_EQ(PLAYER_STATE_GK_GUARDMOVE, k->m_Move.m_nState);
            ASSERT_TRUE(k->IsBlockDoor());
            Math::SeedRandom(seed);
            const uint64_t state = Math::GetRandomState();
            const int x = Math::Random(100);
            Math::SetRandomState(state);
            const bool rushed = RunUntilRush(k, 1) == 1;
            ASSERT_EQ(p < x, rushed) << ability << " seed " << seed;
            if (rushed) {
                ++rushes;
                continue;
            }
            // Refused: he keeps to his guarding position for the next 6
            // frames without rolling again.
            ++holds;
            EXPECT_EQ(6, k->m_CmdGKWait.m_nHoldCounter);
            const uint64_t held = Math::GetRandomState();
            abilities[5] = 99;
            EXPECT_EQ(-1, RunUntilRush(k, 6)) << seed;
            EXPECT_EQ(held, Math::GetRandomState());
            EXPECT_EQ(k->GetGKNeedPosition(), k->m_Move.m_vDest);
            // Then he rolls again (and at 99 goes unless the draw is 0).
            Math::SeedRandom(5);
            EXPECT_NE(-1, RunUntilRush(k, 3)) << seed;
            abilities[5] = (uint8_t)ability;
        }
        if (ability == 99) {
            EXPECT_GE(rushes, 115);
        } else {
            EXPECT_GT(rushes, 0) << ability;
            EXPECT_GT(holds, 0) << ability;
        }
    }
}

TEST_F(KeeperCommandTest, AShotSendsEvenTheWeakestKeeperWithoutAHold)
{
    abilities[5] = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Math::SeedRandom(seed);
        ShotAtGoal();
        CPlayer* k = WaitingKeeper();
        ASSERT_EQ(1, RunUntilRush(k, 1)) << seed;
        EXPECT_EQ(0, Rush(k).m_bGoToBall);
    }
}

// --- GK_RushOut ------------------------------------------------------------

TEST_F(KeeperCommandTest, TheTowardTypeFollowsTheBall)
{
    const M3DXVector3 keeper(-128000, 0, 0);
    struct Case {
        const char* what;
        int goToBall;
        FOOTBALLSTATE kind;
        M3DXVector3 from, to;
        int entries, at;
        int expect;
    };
    const Case cases[] = {
        {"called by a human", 1, FOOTBALL_STATE_PASS, {-110000, 0, -30000}, {-110000, 0, 30000}, 30, 0,
         CPlayerCmd_GK_RushOut::TOWARD_BALL},
        {"at rest", 0, FOOTBALL_STATE_NONE, {-110000, 0, 0}, {-110000, 0, 0}, 1, 0,
         CPlayerCmd_GK_RushOut::TOWARD_BALL},
        {"long ball in the air", 0, FOOTBALL_STATE_LONG_PASS, {-40000, 0, 0}, {-115000, 0, 10000}, 40, 3,
         CPlayerCmd_GK_RushOut::TOWARD_FALL_POINT},
        {"long ball arrived", 0, FOOTBALL_STATE_LONG_PASS, {-40000, 0, 0}, {-115000, 0, 10000}, 40, 39,
         CPlayerCmd_GK_RushOut::TOWARD_BALL},
        {"pass across the area", 0, FOOTBALL_STATE_PASS, {-110000, 0, -30000}, {-110000, 0, 30000}, 30, 0,
         CPlayerCmd_GK_RushOut::TOWARD_INTERSECT_POINT},
        {"fast pass stopping short", 0, FOOTBALL_STATE_PASS, {-60000, 0, 0}, {-100000, 0, 0}, 30, 0,
         CPlayerCmd_GK_RushOut::TOWARD_BALL_STOP_POINT},
        {"slow roll stopping short", 0, FOOTBALL_STATE_PASS, {-99000, 0, 0}, {-100000, 0, 0}, 30, 0,
         CPlayerCmd_GK_RushOut::TOWARD_BALL},
        {"ball going away", 0, FOOTBALL_STATE_PASS, {-100000, 0, 0}, {-60000, 0, 0}, 30, 0,
         CPlayerCmd_GK_RushOut::TOWARD_BALL},
    };
    for (const Case& c : cases) {
        if (c.kind == FOOTBALL_STATE_NONE)
            BallAt(c.from.x, 0, c.from.z);
        else
            BallLine(c.kind, c.from, c.to, c.entries, c.at);
        CPlayer* k = Keeper(0, keeper.x, keeper.z);
        CPlayerCmd_GK_RushOut& cmd = Rush(k);
        cmd.m_bGoToBall = (int8_t)c.goToBall;
        cmd.CheckTowardType();
        EXPECT_EQ(c.expect, cmd.m_nTowardType) << c.what;
        if (c.expect == CPlayerCmd_GK_RushOut::TOWARD_INTERSECT_POINT) {
            EXPECT_EQ(M3DXVector3(-110000, 0, 0), cmd.m_vIntercept);
        }
    }

    // With an owner: near him the ball, else the owner.
    CPlayer* attacker = Player(1, 9);
    for (int gap : {3000, 12000}) {
        Place(attacker, keeper.x + gap, 0);
        Own(attacker);
        CPlayer* k = Keeper(0, keeper.x, keeper.z);
        Rush(k).m_bGoToBall = 0;
        Rush(k).CheckTowardType();
        EXPECT_EQ(gap < 4000 ? CPlayerCmd_GK_RushOut::TOWARD_BALL : CPlayerCmd_GK_RushOut::TOWARD_BALL_OWNER,
                  Rush(k).m_nTowardType)
            << gap;
        EXPECT_EQ(attacker, Rush(k).m_pBallOwner);
    }
}

TEST_F(KeeperCommandTest, TheRushEndsWhenTheTestSaysNoAndNeverLeavesThePitch)
{
    // A loose ball just behind the keeper's goal line.
    BallAt(-140000, 0, 2000);
    CPlayer* k = Keeper(0, -131000, 0);
    k->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
    _CmdParam_GK_RushOut rec;
    rec.m_bGoToBall = 1;
    k->SetCommand(PLAYER_COMMAND_GK_RUSHOUT, &rec);
    ASSERT_EQ(CPlayerCmd_GK_RushOut::TOWARD_BALL, Rush(k).m_nTowardType);
    Rush(k).UpdateGuardDest_TowardBall();
    EXPECT_EQ(-140000, k->m_Move.m_vDest.x);
    k->UpdateCommand();
    EXPECT_TRUE(Rush(k).IsComplete());
    EXPECT_EQ(-kGoalLineX, k->m_Move.m_vDest.x);
    EXPECT_EQ(0, k->m_Move.m_vDest.y);
    // The player falls back to his default command.
    k->UpdateCommand();
    EXPECT_EQ(PLAYER_COMMAND_GK_WAIT, k->m_Move.m_nCommand);
}

TEST_F(KeeperCommandTest, TowardTheBallHeMeetsAPassingBallWhereHeCanReachItAndFacesIt)
{
    // A ball crossing far in front of him, 402 units per entry.
    BallLine(FOOTBALL_STATE_PASS, M3DXVector3(-60000, 0, -40000), M3DXVector3(-60000, 0, 40000), 200, 0);
    CPlayer* k = Keeper(0, -70000, 0);
    k->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
    CPlayerCmd_GK_RushOut& cmd = Rush(k);
    cmd.UpdateGuardDest_TowardBall();
    const M3DXVector3 d = k->m_Move.m_vDest;
    EXPECT_EQ(-60000, d.x);
    EXPECT_GT(d.z, -40000);
    EXPECT_LT(d.z, 40000);
    // He gets there no later than the ball.
    const int frames = CVectorHelper::Distance(d.x - k->m_Move.m_vPos.x, d.z - k->m_Move.m_vPos.z) / 320;
    EXPECT_LE(frames, (d.z + 40000) / 402 + 1);
    EXPECT_EQ(CVectorHelper::DegreeFromCoordinate(d.x + 70000, d.z), (int)k->m_Move.m_nAngle);

    // A keeper who cannot run at all: no division, a point on the path.
    k->m_Move.m_nSpeedFast = 0;
    cmd.UpdateGuardDest_TowardBall();
    EXPECT_EQ(-60000, k->m_Move.m_vDest.x);

    // Near the ball he goes for the ball itself.
    BallAt(-66000, 0, 1000);
    k = Keeper(0, -70000, 0);
    Rush(k).UpdateGuardDest_TowardBall();
    EXPECT_EQ(M3DXVector3(-66000, 0, 1000), k->m_Move.m_vDest);
}

}  // namespace
