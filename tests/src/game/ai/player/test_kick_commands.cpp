// The kick, tackle and set-piece commands: ShortPass, LongPass, Shoot,
// AssistKick, SlideTackle, Tackle, ThrowIn and Placement.
#include "KickTestFixture.h"
#include "src/game/ai/player/PlayerSetPieceLinks.h"
#include "src/game/ai/setpiece/PlacementFreekick.h"
#include "src/game/modes/Tournament.h"

namespace {

// Checks the commands that carry a kick, tackle or set piece from its order to its end. SetCommand
// hands over a parameter record, UpdateCommand moves the command through its numbered steps, and
// the command starts player states and watches them finish. The tests mark those states complete
// by hand instead of playing them out. For set pieces a human taker is first put into the
// placement state; once a gauge result is ready and that state is complete, the next update
// replaces the placement with the matching kick command.
class KickCommands : public KickMatchTest {
protected:
    // A human taker whose Placement command has started the Placement state.
    CPlayer* HumanTaker(int x, int z, int kind)
    {
        CPlayer* p = Control(9);
        Place(p, x, z);
        // Points from the spot to the goal centre at (135168, 0). From (115168, 0) that is
        // straight along +x, direction 4. Tests that want another facing must turn him after this
        // helper returns.
        const int toGoal = CVectorHelper::DirFromCoordinate(135168 - x, -z);
        Face(p, toGoal);
        PlaceBall(x, z);
        _CmdParam_Placement rec;
        rec.m_vSpot = M3DXVector3(x, 0, z);
        rec.m_nKind = kind;
        p->SetCommand(PLAYER_COMMAND_PLACEMENT, &rec);
        return p;
    }
    // The gauge released with this kind and power; the Placement state done.
    void Release(CPlayer* p, int kind, float power, int aimDir = -1)
    {
        CActionPowerGuage* g = Pad()->GetPowerGuage();
        g->m_bReady = 1;
        g->m_Result.kind = (uint16_t)kind;
        g->m_Result.power = power;
        g->m_nAimDir = (int16_t)aimDir;
        p->m_StatePlacement.SetComplete(true);
        p->m_CmdPlacement.UpdateCommand();
    }
};

TEST_F(KickCommands, PenaltyPadTable)
{
    // Index 0 belongs to direction -2, hence the + 2 below. The values that stand out are 23 for
    // -1, 50 for 0, 2 and 14, and 0 for 6, 8 and 10; the other directions give 33.
    const int expected[18] = {33, 23, 50, 33, 50, 33, 33, 33, 0, 33, 0, 33, 0, 33, 33, 33, 50, 33};
    for (int dir = -2; dir <= 15; ++dir)
        EXPECT_EQ(expected[dir + 2], CPlayerCmd_Placement::PenaltyPadPower(dir)) << dir;
}

TEST_F(KickCommands, HumanPenaltyPowerFromGaugeAndPad)
{
    Status().m_eMatchState = MATCH_STATE_PENALTY;
    const struct {
        float power;
        int dir;
        int shot;
    } cases[] = {{30.0f, 0, 60}, {30.0f, 8, 10}, {30.0f, -1, 33}, {12.0f, 0, 51}, {30.9f, 14, 60}};
    // The expected shot is the pad's value plus a third of the gauge power in whole numbers: 30
    // with direction 0 gives 50 + 10 = 60, with 8 it gives 0 + 10, and with -1 it gives 23 + 10. A
    // power of 12 adds only 1, which fits the weak-kick cut to 4 being made before the third is
    // taken.
    for (const auto& c : cases) {
        // Cleared for each case, so that the 1 expected at the end can only come from this
        // penalty.
        PlayerSetPiece::HumanAimedPenalty(Status()) = 0;
        // 28,160 units from the goal line is 11 metres at 2,560 units a metre, the penalty spot.
        CPlayer* p = HumanTaker(135168 - 28160, 0, 2);
        ASSERT_EQ(PLAYER_STATE_PLACEMENT, p->m_Move.m_nState);
        // Starting the command already brings it to step 2, where it waits for the placement state
        // to finish.
        EXPECT_EQ(2, p->m_CmdPlacement.m_nStep);
        Release(p, POWERGUAGE_SHOOT, c.power, c.dir);
        EXPECT_TRUE(p->m_CmdPlacement.IsComplete());
        ASSERT_EQ(PLAYER_COMMAND_SHOOT, p->m_Move.m_nCommand);
        EXPECT_EQ(c.shot, p->m_CmdShoot.m_nPower) << c.power << " " << c.dir;
        EXPECT_EQ(nullptr, p->m_CmdShoot.m_pReceiver);
        EXPECT_EQ(135168, p->m_CmdShoot.m_vTarget.x);
        EXPECT_EQ(1, PlayerSetPiece::HumanAimedPenalty(Status()));
    }
}

TEST_F(KickCommands, FreeKickShotPowerGrowsWithTheDistance)
{
    Status().m_eMatchState = MATCH_STATE_FOUL_FREE_KICK;
    const struct {
        int x, z;
        float power;
        int shot;
    } cases[] = {
        {135168 - 40000, 60000, 60.0f, 74},   // outside the area: + 40,000 x 50 / 135,168
        {135168 - 40000, 60000, 99.0f, 100},  // capped
        {135168 - 20000, 0, 60.0f, 60},       // inside the area: as charged
        {135168 - 20000, 0, 14.0f, 4},        // a weak kick is cut to a third
    };
    // The distance bonus is cut to a whole number: 40,000 x 50 / 135,168 is 14.8, so 60 becomes
    // 74, and 99 would become 113 but stops at 100. At 20,000 the same sum would add 7, yet inside
    // the area nothing is added.
    for (const auto& c : cases) {
        CPlayer* p = HumanTaker(c.x, c.z, 0);
        Release(p, POWERGUAGE_SHOOT, c.power);
        ASSERT_EQ(PLAYER_COMMAND_SHOOT, p->m_Move.m_nCommand);
        EXPECT_EQ(c.shot, p->m_CmdShoot.m_nPower) << c.x << " " << c.power;
    }
    // Facing away from the goal halves the power first.
    CPlayer* p = HumanTaker(135168 - 20000, 0, 0);
    Face(p, 12);
    Release(p, POWERGUAGE_SHOOT, 60.0f);
    // The halved 30 is still no weak kick, so it is not cut to a third as well.
    EXPECT_EQ(30, p->m_CmdShoot.m_nPower);
}

TEST_F(KickCommands, CornerAndGoalKickLongPasses)
{
    Status().m_eMatchState = MATCH_STATE_CORNER;
    CPlayer* p = HumanTaker(135168, -86016, 1);
    // The angle must be set after the placement state has started and before the release that
    // reads it.
    p->m_StatePlacement.m_nAimAngle = 61440;
    Release(p, POWERGUAGE_LONG_PASS, 50.0f);
    ASSERT_EQ(PLAYER_COMMAND_LONGPASS, p->m_Move.m_nCommand);
    M3DXVector3 expected;
    CPlayer* receiver = nullptr;
    // The expected point comes from the same chooser, called directly with the same angle and
    // whole-number power. The receiver it returns is not compared, since a corner's long pass
    // carries none.
    p->SelectPassPoint_CornerKick(61440, 50, &expected, &receiver);
    EXPECT_EQ(expected, p->m_CmdLongPass.m_vTarget);
    EXPECT_EQ(nullptr, p->m_CmdLongPass.m_pReceiver);

    // A goal kick turns the aim angle into a sector: 20,000 -> 5.
    Status().m_eMatchState = MATCH_STATE_GOAL_KICK;
    p = HumanTaker(-120000, 0, 0);
    Place(Player(0, 6), -80000, 30000);
    p->m_StatePlacement.m_nAimAngle = 20000;
    Release(p, POWERGUAGE_LONG_THROUGH, 40.0f);
    ASSERT_EQ(PLAYER_COMMAND_LONGPASS, p->m_Move.m_nCommand);
    // One of 16 directions spans 4,096 units of angle, and 20,000 / 4,096 is 4.9. The sector is
    // therefore rounded to the nearest, 5; cutting off the fraction would give 4.
    p->SelectPassPoint(5, SELECTPASSPOINT_LONGPASS, 40, &expected, &receiver);
    EXPECT_EQ(expected, p->m_CmdLongPass.m_vTarget);
    EXPECT_EQ(receiver, p->m_CmdLongPass.m_pReceiver);
}

TEST_F(KickCommands, ShortPassGoesToTheDesignatedReceiver)
{
    Status().m_eMatchState = MATCH_STATE_FOUL_FREE_KICK;
    CPlayer* p = HumanTaker(0, 0, 0);
    Face(p, 4);
    Place(Player(0, 10), 20000, 3000);
    Status().m_pBallReceiver[0] = Player(0, 10);
    // A through pass from a set piece becomes a plain short-pass command, aimed at the spot where
    // the named receiver stands.
    Release(p, POWERGUAGE_THROUGH, 20.0f);
    ASSERT_EQ(PLAYER_COMMAND_SHORTPASS, p->m_Move.m_nCommand);
    EXPECT_EQ(Player(0, 10), p->m_CmdShortPass.m_pReceiver);
    EXPECT_EQ(M3DXVector3(20000, 0, 3000), p->m_CmdShortPass.m_vTarget);
    // Without one: 92,160 ahead along the facing, from where the taker
    // stands at his run-up.
    Status().m_pBallReceiver[0] = nullptr;
    p = HumanTaker(0, 0, 0);
    Face(p, 8);
    Release(p, POWERGUAGE_SHORT_PASS, 20.0f);
    EXPECT_EQ(nullptr, p->m_CmdShortPass.m_pReceiver);
    // Read after the release, because the taker stands at his run-up and not on the ball's spot.
    // Direction 8 is +z, so only z grows, by 92,160.
    const M3DXVector3 at = p->m_Move.m_vPos;
    EXPECT_EQ(M3DXVector3(at.x, 0, at.z + 92160), p->m_CmdShortPass.m_vTarget);
}

TEST_F(KickCommands, AssistedKickGoesToTheSecondTaker)
{
    Status().m_eMatchState = MATCH_STATE_FOUL_FREE_KICK;
    SetCtrlTeamGameplay(0);
    auto* pool = dynamic_cast<CPlacementFreekick*>(tm->GetTeam(0)->GetPool(AI_POOL_FREEKICK));
    ASSERT_NE(nullptr, pool);
    CPlayer* second = Player(0, 8);
    pool->m_pSecondTaker = second;
    Status().m_pBallReceiver[0] = Player(0, 10);
    // A zeroed record in which the test changes only the byte for the foot.
    _PlayerDataBase db{};
    second->m_pDataBase = &db;
    const struct {
        int kind;
        uint8_t foot;
        int spotZ;
        int offset;
    } cases[] = {
        {POWERGUAGE_FREEKICK_PASS_UP, 0, 1000, 2048},    {POWERGUAGE_FREEKICK_PASS_DOWN, 0, 1000, -2048},
        {POWERGUAGE_FREEKICK_PASS_UP, 1, 1000, -2048},   {POWERGUAGE_FREEKICK_PASS_UP, 2, -1000, 2048},
        {POWERGUAGE_FREEKICK_PASS_UP, 2, 1000, -2048},
    };
    // The target is the spot moved 2,048 sideways. With foot 0, up means +z and down means -z, and
    // foot 1 reverses this. With foot 2 the sign of the spot's z decides: -1,000 moves to 1,048
    // and 1,000 moves to -1,048, so the ball is played across the middle line.
    for (const auto& c : cases) {
        db.data[44] = c.foot;
        CPlayer* p = HumanTaker(60000, c.spotZ, 0);
        Release(p, c.kind, 50.0f);
        // The order goes to the second taker; the one who placed the ball must not receive it
        // himself.
        EXPECT_NE(PLAYER_COMMAND_ASSISTKICK, p->m_Move.m_nCommand);
        ASSERT_EQ(PLAYER_COMMAND_ASSISTKICK, second->m_Move.m_nCommand);
        EXPECT_EQ(Player(0, 10), second->m_CmdAssistKick.m_pReceiver);
        EXPECT_EQ(M3DXVector3(60000, 0, c.spotZ + c.offset), second->m_CmdAssistKick.m_vTarget)
            << c.kind << " foot " << (int)c.foot;
        // Put back to waiting, so that the next case cannot pass on the command left over from
        // this one.
        second->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    }
    // The record is local to this test, so the pointer must be dropped before it goes out of
    // scope.
    second->m_pDataBase = nullptr;
    // No second taker: nobody is told.
    pool->m_pSecondTaker = nullptr;
    CPlayer* p = HumanTaker(60000, 0, 0);
    Release(p, POWERGUAGE_FREEKICK_PASS_UP, 50.0f);
    EXPECT_NE(PLAYER_COMMAND_ASSISTKICK, second->m_Move.m_nCommand);
}

TEST_F(KickCommands, PlacementWithoutAReleasedGaugeOnlyCompletes)
{
    Status().m_eMatchState = MATCH_STATE_FOUL_FREE_KICK;
    CPlayer* p = HumanTaker(60000, 0, 0);
    p->m_StatePlacement.SetComplete(true);
    p->m_CmdPlacement.UpdateCommand();
    EXPECT_TRUE(p->m_CmdPlacement.IsComplete());
    EXPECT_EQ(3, p->m_CmdPlacement.m_nStep);
    // With no ready result there is no kick to hand over: the command reaches its last step, but
    // stays the current one.
    EXPECT_EQ(PLAYER_COMMAND_PLACEMENT, p->m_Move.m_nCommand);
    // A computer taker has no pad at all.
    CPlayer* cpu = Player(0, 4);
    _CmdParam_Placement rec;
    rec.m_vSpot = M3DXVector3(1000, 0, 2000);
    rec.m_nKind = 1;
    cpu->SetCommand(PLAYER_COMMAND_PLACEMENT, &rec);
    EXPECT_EQ(PLAYER_STATE_PLACEMENT, cpu->m_Move.m_nState);
    EXPECT_EQ(M3DXVector3(1000, 0, 2000), cpu->m_StatePlacement.m_vSpot);
    EXPECT_EQ(1, cpu->m_StatePlacement.m_nKind);
    cpu->m_StatePlacement.SetComplete(true);
    cpu->m_CmdPlacement.UpdateCommand();
    EXPECT_TRUE(cpu->m_CmdPlacement.IsComplete());
    EXPECT_EQ(PLAYER_COMMAND_PLACEMENT, cpu->m_Move.m_nCommand);
}

TEST_F(KickCommands, KickCommandsRunWithTheBallUntilTheKickCanStart)
{
    PlaceBall(30000, 5000);
    const struct {
        PLAYER_COMMAND cmd;
        int targetY;
        int code;
    } cases[] = {
        {PLAYER_COMMAND_SHORTPASS, 0, 2},
        {PLAYER_COMMAND_LONGPASS, 0, 1},
        {PLAYER_COMMAND_LONGPASS, 1, 0xC001},
    };
    for (const auto& c : cases) {
        CPlayer* p = Passer(0, 0);
        Status().m_pBallOwner = p;
        _CmdParam_Pass rec;
        rec.m_pReceiver = Player(0, 9);
        rec.m_vTarget = M3DXVector3(50000, c.targetY, 0);
        p->SetState(PLAYER_STATE_WAIT, nullptr);
        // The wait is marked finished so that the command is free to start a state of its own.
        p->m_StateWait.SetComplete(true);
        p->SetCommand(c.cmd, &rec);
        p->m_pCurCommand->UpdateCommand();
        ASSERT_EQ(PLAYER_STATE_RUNTOWITHBALL, p->m_Move.m_nState) << c.cmd;
        const CPlayerState_RunToWithBall& run = p->m_StateRunToWithBall;
        EXPECT_EQ(M3DXVector3(30000, 0, 5000), run.m_vDest);
        // Despite its name this field carries a code for the kick to come: 2 for a short pass, 1
        // for a long one and 4 for a shot.
        EXPECT_EQ(c.code, run.m_bNoInputAction);
        // Passes hand the run a fixed 100 here, while a shot hands over its own power, as the 66
        // further down shows.
        EXPECT_EQ(100, run.m_nRecordWord);
        EXPECT_EQ(rec.m_vTarget, run.m_vRecordVector);
        EXPECT_FALSE(p->m_pCurCommand->IsComplete());
    }
    // Shoot passes its own power.
    CPlayer* p = Passer(0, 0);
    Status().m_pBallOwner = p;
    _CmdParam_Shoot shot;
    shot.m_vTarget = M3DXVector3(135168, 0, 0);
    shot.m_nPower = 66;
    p->SetState(PLAYER_STATE_WAIT, nullptr);
    p->m_StateWait.SetComplete(true);
    p->SetCommand(PLAYER_COMMAND_SHOOT, &shot);
    p->m_CmdShoot.UpdateCommand();
    EXPECT_EQ(1, p->m_CmdShoot.m_nStep);
    EXPECT_EQ(4, p->m_StateRunToWithBall.m_bNoInputAction);
    EXPECT_EQ(66, p->m_StateRunToWithBall.m_nRecordWord);
}

// A free-kick taker whose run to the ball ends before the kick can start
// (the run stops when the ball lies behind him) runs again, in every kick
// command; left alone he kept his last velocity and the free kick was never
// taken.
TEST_F(KickCommands, KickCommandRunsAgainWhenTheRunEndsShortOfTheKick)
{
    Status().m_eMatchState = MATCH_STATE_FOUL_FREE_KICK;
    PlaceBall(30000, 5000);
    for (PLAYER_COMMAND cmd : {PLAYER_COMMAND_SHORTPASS, PLAYER_COMMAND_LONGPASS, PLAYER_COMMAND_SHOOT}) {
        CPlayer* p = Passer(0, 0);
        Status().m_pBallOwner = p;
        _CmdParam_Pass pass;
        pass.m_pReceiver = Player(0, 9);
        pass.m_vTarget = M3DXVector3(50000, 0, 0);
        _CmdParam_Shoot shot;
        shot.m_vTarget = M3DXVector3(135168, 0, 0);
        shot.m_nPower = 66;
        p->SetState(PLAYER_STATE_WAIT, nullptr);
        p->m_StateWait.SetComplete(true);
        // The two records have different types, so both are cast to void pointers to give the
        // conditional one common type.
        p->SetCommand(cmd, cmd == PLAYER_COMMAND_SHOOT ? static_cast<void*>(&shot) : static_cast<void*>(&pass));
        p->m_pCurCommand->UpdateCommand();
        ASSERT_EQ(PLAYER_STATE_RUNTOWITHBALL, p->m_Move.m_nState) << cmd;

        // The run ends far from the ball, heading away from it.
        p->m_StateRunToWithBall.SetComplete(true);
        // A destination that no run to this ball would choose. Finding the ball's position in it
        // afterwards proves that a new run was set up and the old one was not simply left
        // standing.
        p->m_StateRunToWithBall.m_vDest = M3DXVector3(-9999, 0, -9999);
        p->m_Move.m_vVelocity = M3DXVector3(600, 0, 0);
        p->m_pCurCommand->UpdateCommand();
        EXPECT_FALSE(p->m_pCurCommand->IsComplete()) << cmd;
        EXPECT_FALSE(p->IsStateFinished()) << cmd << ": no new run";
        // Both ways of carrying on are accepted, a fresh run or a turn toward the ball first. What
        // must not happen is that the command stays open while no state is at work.
        if (p->m_Move.m_nState == PLAYER_STATE_RUNTOWITHBALL)
            EXPECT_EQ(M3DXVector3(30000, 0, 5000), p->m_StateRunToWithBall.m_vDest) << cmd;
        else
            EXPECT_EQ(PLAYER_STATE_TURNON, p->m_Move.m_nState) << cmd << ": neither a run nor a turn to the ball";
    }
}

TEST_F(KickCommands, KickCommandCompletesWhenTheBallIsLost)
{
    CPlayer* p = Passer(0, 0);
    Status().m_pBallOwner = Player(1, 3);
    _CmdParam_Pass rec;
    rec.m_vTarget = M3DXVector3(50000, 0, 0);
    p->SetState(PLAYER_STATE_RUNTO, nullptr);
    p->SetCommand(PLAYER_COMMAND_SHORTPASS, &rec);
    p->m_CmdShortPass.UpdateCommand();
    EXPECT_TRUE(p->m_CmdShortPass.IsComplete());
    // An opponent has the ball, so the command jumps to its last step on the first update. The run
    // he was in goes on undisturbed.
    EXPECT_EQ(3, p->m_CmdShortPass.m_nStep);
    EXPECT_EQ(PLAYER_STATE_RUNTO, p->m_Move.m_nState);
}

TEST_F(KickCommands, ShortPassCompletesOnlyWithTheShortPassState)
{
    CPlayer* p = Passer(0, 0);
    Status().m_pBallOwner = p;
    _CmdParam_Pass rec;
    p->SetCommand(PLAYER_COMMAND_SHORTPASS, &rec);
    // Step 2 is the stage that waits for the kick to end; setting it directly skips the run to the
    // ball.
    p->m_CmdShortPass.m_nStep = 2;
    p->SetState(PLAYER_STATE_LONGPASS, nullptr);
    p->m_StateLongPass.SetComplete(true);
    p->m_CmdShortPass.UpdateCommand();
    // A finished long pass must not end a short-pass command, which waits for its own state. The
    // long-pass command below is less strict and ends even with a shot.
    EXPECT_FALSE(p->m_CmdShortPass.IsComplete());
    p->SetState(PLAYER_STATE_SHORTPASS, nullptr);
    p->m_StateShortPass.SetComplete(true);
    p->m_CmdShortPass.UpdateCommand();
    EXPECT_TRUE(p->m_CmdShortPass.IsComplete());
    EXPECT_EQ(3, p->m_CmdShortPass.m_nStep);

    // LongPass completes with whatever kick state completes.
    p->SetCommand(PLAYER_COMMAND_LONGPASS, &rec);
    p->m_CmdLongPass.m_nStep = 2;
    p->SetState(PLAYER_STATE_SHOOT, nullptr);
    p->m_StateShoot.SetComplete(true);
    p->m_CmdLongPass.UpdateCommand();
    EXPECT_TRUE(p->m_CmdLongPass.IsComplete());
}

TEST_F(KickCommands, AssistKickWalksUpToTheBall)
{
    PlaceBall(60000, 1000);
    CPlayer* p = Passer(55000, 4000);
    _CmdParam_Pass rec;
    rec.m_pReceiver = Player(0, 10);
    rec.m_vTarget = M3DXVector3(60000, 0, 3048);
    p->m_StateWait.SetComplete(true);
    p->SetCommand(PLAYER_COMMAND_ASSISTKICK, &rec);
    p->m_CmdAssistKick.UpdateCommand();
    ASSERT_EQ(PLAYER_STATE_RUNTO, p->m_Move.m_nState);
    EXPECT_EQ(1, p->m_CmdAssistKick.m_nStep);
    // He runs to the ball at z = 1,000, not to the record's target at 3,048, which is where the
    // kick is to go.
    EXPECT_EQ(M3DXVector3(60000, 0, 1000), p->m_StateRunTo.m_vDest);
    EXPECT_EQ(0, p->m_StateRunTo.m_bAutoTurn);
    EXPECT_FALSE(p->m_CmdAssistKick.IsComplete());
}

TEST_F(KickCommands, SlideTackleSlidesEvenWithoutABallToWin)
{
    CPlayer* p = Passer(0, 0);
    PlaceBall(60000, 0);
    // Nobody owns the ball: the command completes at once but the slide
    // still starts, without a contact record.
    p->SetState(PLAYER_STATE_RUNTO, nullptr);
    p->SetCommand(PLAYER_COMMAND_SLIDETACKLE, nullptr);
    p->m_CmdSlideTackle.UpdateCommand();
    EXPECT_TRUE(p->m_CmdSlideTackle.IsComplete());
    EXPECT_EQ(PLAYER_STATE_SLIDETACKLE, p->m_Move.m_nState);

    // Against an opposing owner he slides and completes when the slide ends.
    p->m_StateSlideTackle.SetComplete(true);
    Status().m_pBallOwner = Player(1, 3);
    p->SetCommand(PLAYER_COMMAND_SLIDETACKLE, nullptr);
    p->m_CmdSlideTackle.UpdateCommand();
    // This time there is an opposing owner, so the command stays open at step 1 for as long as the
    // slide lasts, and a further update changes nothing.
    EXPECT_FALSE(p->m_CmdSlideTackle.IsComplete());
    EXPECT_EQ(1, p->m_CmdSlideTackle.m_nStep);
    EXPECT_EQ(PLAYER_STATE_SLIDETACKLE, p->m_Move.m_nState);
    p->m_CmdSlideTackle.UpdateCommand();
    EXPECT_FALSE(p->m_CmdSlideTackle.IsComplete());
    p->m_StateSlideTackle.SetComplete(true);
    p->m_CmdSlideTackle.UpdateCommand();
    EXPECT_TRUE(p->m_CmdSlideTackle.IsComplete());
    EXPECT_EQ(2, p->m_CmdSlideTackle.m_nStep);
}

TEST_F(KickCommands, TackleRunLeadsTheDribbler)
{
    CPlayer* p = Passer(0, 0);
    CPlayer* owner = Player(1, 3);
    Status().m_pBallOwner = owner;
    PlaceBall(8000, 0);
    Place(owner, 8500, 0);
    p->m_Move.m_nBallDist = 8000;
    // Running away along +x at target speed 900: 6 + 6 - 4 = 8 frames of lead.
    owner->m_Move.m_nSpeed = 900;
    // The frames of lead follow from the target speed of 900, but the distance comes from the
    // present velocity: 8 x 300 = 2,400. It is counted from the ball at 8,000, not from the owner
    // at 8,500, so the lead point is 10,400.
    owner->m_Move.m_vVelocity = M3DXVector3(300, 0, 0);
    Face(owner, 4);
    Face(p, 4);
    // From behind and in line: beside him (1,000 toward +z as m = 0), on
    // his line of running, level with the lead point.
    EXPECT_EQ(M3DXVector3(8000 + 8 * 300, 0, 1000), p->m_CmdTackle.GetRuningDestination());
    // Facing across his run: ahead of the lead point along his facing.
    Face(p, 0);
    // The 1,200 is added along the owner's run to the lead point of 10,400, which gives 11,600
    // with no step to the side.
    EXPECT_EQ(M3DXVector3(8000 + 8 * 300 + 1200, 0, 0), p->m_CmdTackle.GetRuningDestination());
    // Close lead point: farther ahead.
    owner->m_Move.m_vVelocity = M3DXVector3();
    // Without velocity the lead point falls back onto the ball at 8,000, and the step ahead grows
    // from 1,200 to 2,400.
    EXPECT_EQ(M3DXVector3(8000 + 2400, 0, 0), p->m_CmdTackle.GetRuningDestination());
    // Nobody to tackle: the ball.
    Status().m_pBallOwner = nullptr;
    EXPECT_EQ(M3DXVector3(8000, 0, 0), p->m_CmdTackle.GetRuningDestination());
}

TEST_F(KickCommands, TackleKeyAndCompletion)
{
    CPlayer* cpu = Passer(0, 0);
    // A player without a pad counts as pressing the key, so the check does not hold a computer
    // player back.
    EXPECT_TRUE(cpu->m_CmdTackle.CheckWhetherPlayerPressKey());
    CPlayer* human = Control(7);
    EXPECT_FALSE(human->m_CmdTackle.CheckWhetherPlayerPressKey());
    host.Frame(0x10000);
    EXPECT_TRUE(human->m_CmdTackle.CheckWhetherPlayerPressKey());
    // Completing the command empties the pad's gauge.
    CActionPowerGuage* gauge = Pad()->GetPowerGuage();
    gauge->m_bReady = 1;
    human->m_CmdTackle.SetComplete(true);
    // Ending the command clears the ready flag, so no finished result is left over for a later
    // input check.
    EXPECT_EQ(0, gauge->m_bReady);
    // A team-mate owns the ball: nothing to do.
    Status().m_pBallOwner = Player(0, 2);
    cpu->SetCommand(PLAYER_COMMAND_TACKLE, nullptr);
    cpu->m_CmdTackle.UpdateCommand();
    EXPECT_TRUE(cpu->m_CmdTackle.IsComplete());
    // A team-mate's ball sends the command straight to its last step, as a lost ball does for the
    // kicks.
    EXPECT_EQ(3, cpu->m_CmdTackle.m_nStep);
    // An opponent far away: run at full speed toward him.
    Status().m_pBallOwner = Player(1, 3);
    Place(Player(1, 3), 60000, 0);
    PlaceBall(60000, 0);
    // The stored distance is set by hand to match the ball, since Place and PlaceBall are not
    // relied on to update it.
    cpu->m_Move.m_nBallDist = 60000;
    cpu->SetState(PLAYER_STATE_WAIT, nullptr);
    cpu->m_StateWait.SetComplete(true);
    cpu->SetCommand(PLAYER_COMMAND_TACKLE, nullptr);
    cpu->m_CmdTackle.UpdateCommand();
    EXPECT_FALSE(cpu->m_CmdTackle.IsComplete());
    EXPECT_EQ(1, cpu->m_CmdTackle.m_nStep);
    ASSERT_EQ(PLAYER_STATE_RUNTO, cpu->m_Move.m_nState);
    EXPECT_EQ(3, cpu->m_StateRunTo.m_nSpeedMode);
}

TEST_F(KickCommands, ThrowInStartsTheThrowAtOnce)
{
    CPlayer* p = Passer(20000, 86016);
    p->SetState(PLAYER_STATE_RUNTO, nullptr);
    _CmdParam_ThrowIn rec;
    rec.m_nReceiverSlot = 6;
    rec.m_vSpot = M3DXVector3(20000, 0, 86016);
    p->SetCommand(PLAYER_COMMAND_THROWIN, &rec);
    // The throw has begun before any update. The kick commands differ here: they first run to the
    // ball and start their kick in a later step.
    ASSERT_EQ(PLAYER_STATE_THROWIN, p->m_Move.m_nState);
    EXPECT_EQ(6, p->m_StateThrowIn.m_nReceiverIndex);
    EXPECT_EQ(rec.m_vSpot, p->m_StateThrowIn.m_vSpot);
    EXPECT_EQ(1, p->m_CmdThrowIn.m_nStep);
    p->m_CmdThrowIn.UpdateCommand();
    // An update during the throw must leave the command open; only the finished throw state moves
    // it from step 1 to step 2.
    EXPECT_FALSE(p->m_CmdThrowIn.IsComplete());
    p->m_StateThrowIn.SetComplete(true);
    p->m_CmdThrowIn.UpdateCommand();
    EXPECT_TRUE(p->m_CmdThrowIn.IsComplete());
    EXPECT_EQ(2, p->m_CmdThrowIn.m_nStep);
}

}  // namespace
