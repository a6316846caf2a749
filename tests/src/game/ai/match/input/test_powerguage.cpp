// The kick power gauge: charging by frame time, release, full power, feints,
// immediate kicks, clearances from the own half, set-piece and goal-kick
// rates, the short-pass decision and the hand-over to the player.
#include <gtest/gtest.h>

#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "tests/src/game/ai/match/input/PadTestHost.h"

namespace {

// Puts the kicker in a place where the usual limits do not interfere: his side attacks, he is in
// the far half, and no opponent is near the ball. A test then changes only the condition it is
// about. The gauge belongs to the pad, so Control must have bound the kicker before a key has an
// effect.
class Gauge : public PadMatchTest {
protected:
    void SetUp() override
    {
        PadMatchTest::SetUp();
        kicker = Control(9);
        // The pass keys ask for this state: with -1 instead of 1 the tap, the long pass and the
        // through pass are ignored in normal play.
        tm->GetTeam(0)->m_sTeamState = 1;  // side 0 attacks
        tm->GetTeam(1)->m_sTeamState = -1;
        // Side 0 attacks +x; the kicker stands in the attacking half with
        // the ball, every opponent far away.
        Place(kicker, 40000, 0);
        PlaceBall(40000, 0);
        for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot)
            Place(Player(1, slot), -100000, 20000 * (slot - 5));
        // The gain per frame is rate * milliseconds * 0.02, so a fixed 33 ms makes the powers
        // exact: 21 * 33 * 0.02 = 13.86.
        host.SetFrameTime(33);
    }
    CActionPowerGuage* G() { return Pad()->GetPowerGuage(); }
    // One frame: the keypad takes the word, then the gauge runs.
    void Step(unsigned keys)
    {
        host.Frame(keys);
        G()->Update();
    }
    // Reads the gauge as it stands, also during a charge. GetPowerGuageResult is the other way in:
    // it returns 0 and leaves its argument untouched until a result is ready.
    _PowerGuage Result()
    {
        _PowerGuage r;
        G()->GetSyncPowerGuageResult(&r);
        return r;
    }

    CPlayer* kicker = nullptr;
};

TEST_F(Gauge, HeldShotGains1386PerFrameAndIsReadyOnTheNinthFrameAtFullPower)
{
    // The first frame only starts the charge, at power 0; the gain begins with the second. A shot
    // also switches the aim mode on.
    Step(KEY_SHOOT);
    EXPECT_EQ(1, G()->m_bCharging);
    EXPECT_EQ(POWERGUAGE_SHOOT, Result().kind);
    EXPECT_EQ(21, G()->m_nChargeRate);
    EXPECT_EQ(1, G()->m_bAimMode);
    for (int frame = 1; frame <= 7; ++frame) {
        Step(KEY_SHOOT);
        EXPECT_NEAR(13.86f * frame, Result().power, 1e-3f) << frame;
        EXPECT_EQ(0, G()->m_bReady) << frame;
    }
    // Seven gains make 97.02, and the eighth would make 110.88 but is held at exactly 100.
    // Reaching full power does not finish the charge in the same frame: the result is ready one
    // frame later, and with release 0, as the key was never let go.
    Step(KEY_SHOOT);
    EXPECT_EQ(100.0f, Result().power);
    EXPECT_EQ(0, G()->m_bReady);
    EXPECT_EQ(1, G()->m_bCharging);
    Step(KEY_SHOOT);
    EXPECT_EQ(1, G()->m_bReady);
    EXPECT_EQ(0, G()->m_bCharging);
    EXPECT_EQ(100.0f, Result().power);
    EXPECT_EQ(0, Result().release);
    _PowerGuage out;
    ASSERT_EQ(1, G()->GetPowerGuageResult(&out));
    EXPECT_EQ(POWERGUAGE_SHOOT, out.kind);
}

TEST_F(Gauge, ChargeFollowsTheFrameTimeAndTheRate)
{
    struct Case {
        int frameMs;
        int var;
        int rate;
        unsigned key;
        float perFrame;
    };
    // Each expected gain is rate * milliseconds * 0.02: 21 * 36 * 0.02 = 15.12, 30 * 50 * 0.02 =
    // 30 and 25 * 33 * 0.02 = 16.5. The shot, long pass and through pass each read their own rate
    // from the table.
    const Case cases[] = {
        {33, CActionPowerGuage::VAR_GAUGE_SHOOT, 21, KEY_SHOOT, 13.86f},
        {36, CActionPowerGuage::VAR_GAUGE_SHOOT, 21, KEY_SHOOT, 15.12f},
        {50, CActionPowerGuage::VAR_GAUGE_SHOOT, 30, KEY_SHOOT, 30.0f},
        {33, CActionPowerGuage::VAR_GAUGE_LPASS, 21, KEY_LONG_PASS, 13.86f},
        {33, CActionPowerGuage::VAR_GAUGE_TPASS, 25, KEY_THROUGH_CHARGE, 16.5f},
    };
    for (const Case& c : cases) {
        // Restores the whole table first, so that a rate changed by the previous row does not stay
        // in force.
        VarsManager::resetAllVars();
        VarsManager::m_Vars[c.var].value = c.rate;
        host.SetFrameTime(c.frameMs);
        G()->ClearPowerGuage();
        // The empty frame lets go of the key held at the end of the previous row; without it the
        // next word would not be a new press and no charge would start.
        Step(0);
        Step(c.key);
        ASSERT_EQ(1, G()->m_bCharging) << c.frameMs;
        EXPECT_EQ(c.rate, G()->m_nChargeRate);
        Step(c.key);
        EXPECT_NEAR(c.perFrame, Result().power, 1e-3f) << c.frameMs << " " << c.var;
        Step(c.key);
        EXPECT_NEAR(2 * c.perFrame, Result().power, 1e-3f) << c.frameMs << " " << c.var;
    }
}

TEST_F(Gauge, ReleasedShotCountsAsReleasedOnlyWithAnOpponentNearTheBall)
{
    struct Case {
        int dx, dz;
        bool available;
        int release;
    };
    // The limit is a true distance of 3600, itself included. The diagonal rows sit on either side
    // of it: 2545 and 2546 give a squared distance of 12959141, under 3600 * 3600 = 12960000,
    // while 2546 twice gives 12964232, just over. An unavailable opponent does not count even on
    // the ball.
    const Case cases[] = {
        {3600, 0, true, 1}, {0, -3600, true, 1}, {3601, 0, true, 0},
        {2546, 2546, true, 0}, {2545, 2546, true, 1}, {0, 0, false, 0},
    };
    for (const Case& c : cases) {
        CPlayer* op = Player(1, 4);
        Place(op, 40000 + c.dx, c.dz);
        op->SetAvailable(c.available ? 1 : 0);
        G()->ClearPowerGuage();
        Step(0);
        Step(KEY_SHOOT);
        Step(KEY_SHOOT);
        Step(0);
        // Letting go makes the shot ready in any case; the opponent decides only whether it is
        // marked as released.
        EXPECT_EQ(1, G()->m_bReady);
        EXPECT_EQ(c.release, Result().release) << c.dx << "," << c.dz;
        Place(op, -100000, 0);
        op->SetAvailable(1);
    }
}

TEST_F(Gauge, ReleasingAChargedPassHandsItOver)
{
    Step(KEY_LONG_PASS);
    EXPECT_EQ(POWERGUAGE_LONG_PASS, Result().kind);
    Step(KEY_LONG_PASS);
    Step(0);
    EXPECT_EQ(1, G()->m_bReady);
    // A pass is marked as released although no opponent is near, unlike a shot. Its power is one
    // gain, since the first of the two held frames only started the charge.
    EXPECT_EQ(1, Result().release);
    EXPECT_EQ(0, Result().feint);
    EXPECT_NEAR(13.86f, Result().power, 1e-3f);
    EXPECT_EQ(1, Result().age);
}

TEST_F(Gauge, LongPassInTheCrossingZoneIsACross)
{
    struct Case {
        int x;
        int matchState;
        uint16_t kind;
    };
    // The zone begins at 74752, itself included, and counts only in open play: a throw-in taken
    // deep inside it stays a long pass.
    const Case cases[] = {
        {74751, MATCH_STATE_NORMAL, POWERGUAGE_LONG_PASS},
        {74752, MATCH_STATE_NORMAL, POWERGUAGE_CROSS},
        {110000, MATCH_STATE_NORMAL, POWERGUAGE_CROSS},
        {110000, MATCH_STATE_THROW_IN, POWERGUAGE_LONG_PASS},
        {-20000, MATCH_STATE_NORMAL, POWERGUAGE_LONG_PASS},
    };
    for (const Case& c : cases) {
        Status().m_eMatchState = c.matchState;
        // Only the kicker is moved; the ball stays at 40000. The zone is thus judged by where he
        // stands.
        Place(kicker, c.x, 30000);
        G()->ClearPowerGuage();
        Step(0);
        Step(KEY_LONG_PASS);
        EXPECT_EQ(c.kind, Result().kind) << c.x;
        EXPECT_EQ(1, G()->m_bCharging);
        Step(KEY_LONG_PASS);
        Step(0);
        EXPECT_EQ(1, Result().release) << c.x;
    }
}

TEST_F(Gauge, KeeperHoldingTheBallGetsALongPassAtOnce)
{
    // Control moves the pad from the kicker to the keeper. With the ball in his hands the press
    // itself makes the result, with power 0 and no charge to wait for.
    CPlayer* keeper = Control(0);
    ball->m_pHolder = keeper;
    Place(keeper, -120000, 0);
    Step(KEY_LONG_PASS);
    EXPECT_EQ(1, G()->m_bReady);
    EXPECT_EQ(0, G()->m_bCharging);
    EXPECT_EQ(POWERGUAGE_LONG_PASS, Result().kind);
    EXPECT_EQ(0.0f, Result().power);
    ball->m_pHolder = nullptr;
}

TEST_F(Gauge, PassKeysNeedTheSideToAttack)
{
    tm->GetTeam(0)->m_sTeamState = -1;
    Step(KEY_PASS);
    // The empty frames between the keys make each of them a new press, so a refusal comes from the
    // team state and not from a key that was still held.
    Step(0);
    Step(KEY_LONG_PASS);
    Step(0);
    Step(KEY_THROUGH_CHARGE);
    EXPECT_EQ(0, G()->m_bReady);
    EXPECT_EQ(0, G()->m_bCharging);
    // A long-pass flight lets the long pass and the tap through.
    ball->GetStatus().m_State = FOOTBALL_STATE_CROSS;
    Step(0);
    Step(KEY_LONG_PASS);
    EXPECT_EQ(1, G()->m_bCharging);
    // The long through pass needs nothing.
    G()->ClearPowerGuage();
    ball->GetStatus().m_State = FOOTBALL_STATE_NONE;
    Step(0);
    Step(KEY_LONG_THROUGH);
    EXPECT_EQ(1, G()->m_bReady);
    EXPECT_EQ(POWERGUAGE_LONG_THROUGH, Result().kind);
    // The long through pass is ready on the press at full power. It still records the through-pass
    // rate of 25, although it never charges.
    EXPECT_EQ(100.0f, Result().power);
    EXPECT_EQ(25, G()->m_nChargeRate);
}

TEST_F(Gauge, ThroughPassChargesOnTheHeldPassButton)
{
    Step(KEY_THROUGH_CHARGE);
    EXPECT_EQ(1, G()->m_bCharging);
    EXPECT_EQ(POWERGUAGE_THROUGH, Result().kind);
    EXPECT_EQ(25, G()->m_nChargeRate);
    Step(KEY_THROUGH_CHARGE);
    Step(0);
    EXPECT_EQ(1, G()->m_bReady);
    EXPECT_EQ(1, Result().release);
}

TEST_F(Gauge, TapGivesAFullPowerShortPass)
{
    Step(KEY_PASS);
    // The tap needs no release and no charge: it is ready in the frame of the press. The age
    // already reads 1, as the frame that made the result has also counted it.
    EXPECT_EQ(1, G()->m_bReady);
    EXPECT_EQ(POWERGUAGE_SHORT_PASS, Result().kind);
    EXPECT_EQ(100.0f, Result().power);
    EXPECT_EQ(1, Result().age);
    EXPECT_EQ(0, G()->m_bOneTwo);
}

TEST_F(Gauge, AReadyResultBlocksNewKicksUntilClearedOrAOneTwoIsAsked)
{
    Step(KEY_PASS);
    ASSERT_EQ(1, G()->m_bReady);
    Step(0);
    Step(KEY_SHOOT);
    // The shoot key is ignored because the pass is still waiting to be taken. Without this rule a
    // late key press would replace a kick the player has not yet carried out.
    EXPECT_EQ(POWERGUAGE_SHORT_PASS, Result().kind);
    EXPECT_EQ(0, G()->m_bCharging);
    _PowerGuage out;
    EXPECT_EQ(1, G()->GetPowerGuageResult(&out));
    // Taking the result does not use it up: a second call returns it again. It stays until
    // ClearPowerGuage is called, and until then it also blocks new kicks.
    EXPECT_EQ(1, G()->GetPowerGuageResult(&out));

    G()->DoOneTwoPass();
    // The shoot key was down in the last frame, so an empty word is needed before it can count as
    // pressed again.
    Step(0);
    Step(KEY_SHOOT);
    EXPECT_EQ(1, G()->m_bCharging);
    EXPECT_EQ(POWERGUAGE_SHOOT, Result().kind);

    G()->ClearPowerGuage();
    EXPECT_EQ(0, G()->GetPowerGuageResult(&out));
    // Clearing drops the result but keeps the one-two request. Whoever wants that gone must reset
    // it separately, as Initialize does.
    EXPECT_EQ(1, G()->m_bOneTwo);
}

TEST_F(Gauge, DoublePressedTapAsksForAOneTwoInOpenPlay)
{
    // A quick release of the pass button sets 0x1 with 0x200000; twice in a
    // row is a double press.
    Step(0);
    host.Frame(KEY_PASS | KEY_PASS_TAP);
    host.Frame(0);
    Step(KEY_PASS | KEY_PASS_TAP);
    ASSERT_TRUE(Pad()->IsKeyDoublePressed(KEY_PASS_TAP));
    EXPECT_EQ(1, G()->m_bOneTwo);
    EXPECT_EQ(POWERGUAGE_SHORT_PASS, Result().kind);

    G()->ClearPowerGuage();
    // Set by hand, so that the 0 below must come from the tap: outside open play it withdraws a
    // one-two request.
    G()->m_bOneTwo = 1;
    Status().m_eMatchState = MATCH_STATE_THROW_IN;
    Step(0);
    Step(KEY_PASS);
    EXPECT_EQ(0, G()->m_bOneTwo);
}

TEST_F(Gauge, TapAfterAShotTurnsItIntoAFeint)
{
    Step(KEY_SHOOT);
    Step(KEY_SHOOT);
    Step(0);
    ASSERT_EQ(1, G()->m_bReady);
    const float power = Result().power;
    G()->DoOneTwoPass();  // lets the gauge look at the keys again
    Step(KEY_PASS);
    // The feint keeps the kind and power of the shot and only changes its marks. A further tap
    // finds the feint mark already set and replaces the shot with a short pass.
    EXPECT_EQ(1, Result().feint);
    EXPECT_EQ(0, Result().release);
    EXPECT_EQ(POWERGUAGE_SHOOT, Result().kind);
    EXPECT_EQ(power, Result().power);
    // A second tap, now that it is a feint: a short pass.
    Step(0);
    Step(KEY_PASS);
    EXPECT_EQ(POWERGUAGE_SHORT_PASS, Result().kind);
}

TEST_F(Gauge, FeintKeysWhileCharging)
{
    Step(KEY_SHOOT);
    // The curl key marks the shot while the charge goes on. The feint key in the next step ends
    // the charge at once, although the shoot key is still down.
    Step(KEY_SHOOT | KEY_CURL);
    EXPECT_EQ(1, Result().curl);
    Step(KEY_SHOOT | KEY_SHOOT_FEINT);
    EXPECT_EQ(1, G()->m_bReady);
    EXPECT_EQ(1, Result().feint);
    EXPECT_EQ(0, Result().release);
    EXPECT_EQ(0, G()->m_bCharging);

    G()->ClearPowerGuage();
    Step(0);
    Step(KEY_LONG_PASS);
    // The long pass has a feint key of its own; the kind stays a long pass and only the feint mark
    // is added.
    Step(KEY_LONG_PASS | KEY_LONG_FEINT);
    EXPECT_EQ(1, G()->m_bReady);
    EXPECT_EQ(1, Result().feint);
    EXPECT_EQ(POWERGUAGE_LONG_PASS, Result().kind);
}

TEST_F(Gauge, ShootKeyInTheOwnHalf)
{
    struct Case {
        int x;
        int command;
        int matchState;
        int charging, ready;
        uint16_t kind;
        int clearance;
        float power;
        int rate;
    };
    // The clearance value tells three cases apart: 1 for an immediate kick from deep, 2 for a
    // charged shot from the own half, 0 for neither. The borders are exact: -67585 is deep and
    // -67584 is not, while 0 itself no longer belongs to the own half.
    const Case cases[] = {
        // 30 m inside the own half outside a set piece: a clearance at once.
        {-76800, PLAYER_COMMAND_INPUTHANDLE, MATCH_STATE_NORMAL, 0, 1, POWERGUAGE_SHOOT, 1, 100.0f, 21},
        {-67585, PLAYER_COMMAND_INPUTHANDLE, MATCH_STATE_NORMAL, 0, 1, POWERGUAGE_SHOOT, 1, 100.0f, 21},
        // Not deep: a charged shot from the own half.
        {-67584, PLAYER_COMMAND_INPUTHANDLE, MATCH_STATE_NORMAL, 1, 0, POWERGUAGE_SHOOT, 2, 0.0f, 21},
        {-1, PLAYER_COMMAND_INPUTHANDLE, MATCH_STATE_NORMAL, 1, 0, POWERGUAGE_SHOOT, 2, 0.0f, 21},
        {0, PLAYER_COMMAND_INPUTHANDLE, MATCH_STATE_NORMAL, 1, 0, POWERGUAGE_SHOOT, 0, 0.0f, 21},
        // A goal kick with the shoot key: a charged long pass at the goal-kick rate.
        {-110000, PLAYER_COMMAND_PLACEMENT, MATCH_STATE_GOAL_KICK, 1, 0, POWERGUAGE_LONG_PASS, 0, 0.0f, 13},
        // Another set piece deep in the own half: nothing.
        {-110000, PLAYER_COMMAND_PLACEMENT, MATCH_STATE_FOUL_FREE_KICK, 0, 0, POWERGUAGE_NONE, 0, 0.0f, 21},
    };
    for (const Case& c : cases) {
        Status().m_eMatchState = c.matchState;
        // Starts from 5, a value the gauge does not write here, so that a status left untouched
        // would show. Even the last row, where no kick is made, sets it to 0.
        Status().m_nClearance = 5;
        kicker->m_Move.m_nCommand = c.command;
        Place(kicker, c.x, 0);
        G()->ClearPowerGuage();
        Step(0);
        Step(KEY_SHOOT);
        EXPECT_EQ(c.charging, G()->m_bCharging) << c.x;
        EXPECT_EQ(c.ready, G()->m_bReady) << c.x;
        EXPECT_EQ(c.kind, Result().kind) << c.x;
        EXPECT_EQ(c.clearance, Result().clearance) << c.x;
        EXPECT_EQ(c.power, Result().power) << c.x;
        EXPECT_EQ(c.rate, G()->m_nChargeRate) << c.x;
        // The shared status only says whether there is a clearance: both 1 and 2 in the result
        // become 1 here.
        EXPECT_EQ(c.clearance != 0 ? 1 : 0, Status().m_nClearance) << c.x;
    }
}

TEST_F(Gauge, GoalKickChargedPassEndsOnTheShootKey)
{
    Status().m_eMatchState = MATCH_STATE_GOAL_KICK;
    kicker->m_Move.m_nCommand = PLAYER_COMMAND_PLACEMENT;
    Place(kicker, -110000, 0);
    Step(KEY_SHOOT);
    Step(KEY_SHOOT);
    // The goal-kick rate of 13 over 33 ms gives 13 * 0.66 = 8.58 after one gain.
    EXPECT_NEAR(13 * 0.66f, Result().power, 1e-3f);
    // The charge is a long pass but was begun with the shoot key, so letting go of that key must
    // end it. Watching only the long-pass key would leave it charging to full power.
    Step(0);
    EXPECT_EQ(1, G()->m_bReady);
    EXPECT_EQ(1, Result().release);
    EXPECT_EQ(POWERGUAGE_LONG_PASS, Result().kind);
}

TEST_F(Gauge, SetPieceKicksChargeAtTheirOwnRate)
{
    struct Case {
        int kind;
        int rate;
    };
    // The rate is read from the tuning table at every kick.
    VarsManager::m_Vars[CActionPowerGuage::VAR_GAUGE_CORNER].value = 8;
    const Case cases[] = {{0, 7}, {1, 8}, {2, 11}, {3, 21}};
    for (const Case& c : cases) {
        Status().m_eMatchState = MATCH_STATE_CORNER;
        // The rate is chosen by the kind stored in the placement state, so the player must be in
        // that state and the match in a set piece. Kind 1 reads the table value changed above and
        // gives 8.
        kicker->m_Move.m_nState = PLAYER_STATE_PLACEMENT;
        kicker->m_StatePlacement.m_nKind = c.kind;
        G()->ClearPowerGuage();
        Step(0);
        Step(KEY_SHOOT);
        EXPECT_EQ(c.rate, G()->m_nChargeRate) << c.kind;
    }
    // A goal kick is not such a set piece: the shot rate.
    Status().m_eMatchState = MATCH_STATE_GOAL_KICK;
    G()->ClearPowerGuage();
    Step(0);
    Step(KEY_SHOOT);
    EXPECT_EQ(21, G()->m_nChargeRate);
}

TEST_F(Gauge, AimDirectionOfPenaltiesAndFreeKicks)
{
    Status().m_eMatchState = MATCH_STATE_PENALTY;
    Step(KEY_UP_LEFT);
    EXPECT_EQ(14, G()->m_nAimDir);
    // Letting go of the direction keeps the aim, so the player can aim first and shoot afterwards.
    Step(0);
    EXPECT_EQ(14, G()->m_nAimDir);
    // A shot charge in a penalty keeps the aim.
    Step(KEY_SHOOT);
    EXPECT_EQ(14, G()->m_nAimDir);
    EXPECT_EQ(1, G()->m_bCharging);

    // Direct free kick: only with the aim mode on and the placement camera.
    G()->ClearPowerGuage();
    Status().m_eMatchState = MATCH_STATE_FOUL_FREE_KICK;
    // The mode is set by hand here, where a shot charge would otherwise have done it. The aim of
    // 14 has survived the clearing above and serves as the old value that camera mode 1 must leave
    // alone.
    G()->m_bAimMode = 1;
    camera->SetCameraMode(1);
    Step(KEY_LEFT);
    EXPECT_EQ(14, G()->m_nAimDir);
    camera->SetCameraMode(4);
    // With left and right together left wins and gives 12, whereas CInput::GetDirection would give
    // 4 for the same keys. The aim has its own order of precedence.
    Step(KEY_LEFT | KEY_RIGHT);
    EXPECT_EQ(12, G()->m_nAimDir);
    Step(KEY_RIGHT);
    EXPECT_EQ(4, G()->m_nAimDir);
    // A shot charge outside a penalty clears the aim.
    Step(KEY_SHOOT);
    EXPECT_EQ(-1, G()->m_nAimDir);
}

TEST_F(Gauge, PenaltyIgnoresThePassKeys)
{
    Status().m_eMatchState = MATCH_STATE_PENALTY;
    Step(KEY_PASS);
    Step(0);
    // Even the long through pass, which elsewhere needs neither attack nor a ball state, is
    // refused in a penalty.
    Step(KEY_LONG_THROUGH);
    EXPECT_EQ(0, G()->m_bReady);
    EXPECT_EQ(POWERGUAGE_NONE, Result().kind);
}

TEST_F(Gauge, TapNearTheOwnGoalAfterTheKeepersLongKickIsAClearance)
{
    tm->GetTeam(0)->m_sTeamState = -1;
    Status().m_pLastBallOwner = Player(1, 0);
    // The long-pass flight lets the tap through although the side is not attacking. Together with
    // a last owner in the opposing goal and a kicker deep in his own half, it turns the tap into a
    // full-power clearance.
    ball->GetStatus().m_State = FOOTBALL_STATE_LONG_PASS;
    Place(kicker, -80000, 0);
    Step(KEY_PASS);
    EXPECT_EQ(1, G()->m_bReady);
    EXPECT_EQ(POWERGUAGE_SHOOT, Result().kind);
    EXPECT_EQ(POWERGUAGE_CLEARANCE_IMMEDIATE, Result().clearance);
    EXPECT_EQ(100.0f, Result().power);
    EXPECT_EQ(1, Status().m_nClearance);

    // The same from an outfield opponent's kick: a short pass.
    G()->ClearPowerGuage();
    // Only the last owner changes, from slot 0 to slot 6, so the different kick below depends on
    // him alone.
    Status().m_pLastBallOwner = Player(1, 6);
    Step(0);
    Step(KEY_PASS);
    EXPECT_EQ(POWERGUAGE_SHORT_PASS, Result().kind);
}

TEST_F(Gauge, RealTimeFreeKickShortPassVariants)
{
    struct Case {
        unsigned hold;
        int freeKickKind, realtime;
        uint16_t kind;
    };
    // Both the free-kick kind and the real-time type must be 1 for the up and down variants; with
    // either at 0 the tap stays a short pass. Up and down together count as down.
    const Case cases[] = {
        {0, 1, 1, POWERGUAGE_SHORT_PASS},
        {KEY_UP, 1, 1, POWERGUAGE_FREEKICK_PASS_UP},
        {KEY_DOWN, 1, 1, POWERGUAGE_FREEKICK_PASS_DOWN},
        {KEY_UP | KEY_DOWN, 1, 1, POWERGUAGE_FREEKICK_PASS_DOWN},
        {KEY_UP, 0, 1, POWERGUAGE_SHORT_PASS},
        {KEY_UP, 1, 0, POWERGUAGE_SHORT_PASS},
    };
    Status().m_eMatchState = MATCH_STATE_FOUL_FREE_KICK;
    for (const Case& c : cases) {
        Status().m_nFreeKickKind = c.freeKickKind;
        Status().m_nRealtimeFreeKickType = c.realtime;
        G()->ClearPowerGuage();
        Step(0);
        Step(KEY_PASS | c.hold);
        EXPECT_EQ(c.kind, Result().kind) << std::hex << c.hold << " " << c.freeKickKind << c.realtime;
    }
}

TEST_F(Gauge, JustShootTakesOnlyARealPower)
{
    G()->JustShoot(-1);
    EXPECT_EQ(0, G()->m_bReady);
    EXPECT_EQ(POWERGUAGE_NONE, Result().kind);
    // Values outside the power range leave the gauge idle instead of being cut to the nearest
    // limit, so 101 does not become a full shot.
    for (int bad : {101, -2, 100000, -100000}) {
        G()->JustShoot(bad);
        EXPECT_EQ(0, G()->m_bReady) << bad;
    }
    G()->JustShoot(80);
    EXPECT_EQ(1, G()->m_bReady);
    EXPECT_EQ(POWERGUAGE_SHOOT, Result().kind);
    EXPECT_EQ(80.0f, Result().power);
    // The result was made by a direct call and no frame has run since, so its age is still 0. A
    // kick made inside Update shows 1 at the end of the same frame.
    EXPECT_EQ(0, Result().age);
}

TEST_F(Gauge, NoPlayerClearsTheGaugeButKeepsAimAndRate)
{
    Step(KEY_SHOOT);
    Step(KEY_SHOOT);
    // Set after the charge has begun, because starting a shot outside a penalty resets the aim to
    // -1.
    G()->m_nAimDir = 6;
    G()->DoOneTwoPass();
    Pad()->SetAssociatePlayer(nullptr);
    // With no player bound the update empties the gauge and ignores the key. The aim, the rate and
    // the one-two request are not part of that clearing and keep their values.
    Step(KEY_SHOOT);
    EXPECT_EQ(0, G()->m_bCharging);
    EXPECT_EQ(0, G()->m_bReady);
    EXPECT_EQ(0.0f, Result().power);
    EXPECT_EQ(POWERGUAGE_NONE, Result().kind);
    EXPECT_EQ(6, G()->m_nAimDir);
    EXPECT_EQ(21, G()->m_nChargeRate);
    EXPECT_EQ(1, G()->m_bOneTwo);
}

// Uses a gauge with no pad and no player, as it is before the input manager sets it up. A rate and
// aim of -1 mean that none has been chosen yet, since 0 is the aim code for up.
TEST(GaugeFresh, StartsIdleWithoutRateOrAim)
{
    CActionPowerGuage g;
    EXPECT_EQ(0, g.m_bCharging);
    EXPECT_EQ(0, g.m_bReady);
    EXPECT_EQ(-1, g.m_nChargeRate);
    EXPECT_EQ(-1, g.m_nAimDir);
    g.m_bOneTwo = 1;
    g.Initialize(nullptr);
    EXPECT_EQ(0, g.m_bOneTwo);
    _PowerGuage out;
    // A marker value: with nothing ready the call must return 0 and leave the caller's record as
    // it was.
    out.kind = 77;
    EXPECT_EQ(0, g.GetPowerGuageResult(&out));
    EXPECT_EQ(77, out.kind);
    g.FreekickSingleShoot();
    EXPECT_EQ(0, g.m_bReady);
}

}  // namespace
