// Human input actions: the gauge result taken and dispatched (and used up),
// the kick-off rules, the shot power of a human's shot, the through pass
// that may not chase, and the special dribbles from the pad's codes and a
// computer player's preset.
#include "KickTestFixture.h"

#include <vector>

#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/scene/KeyframeInfoDefine.h"

namespace {

// Checks how a human's power gauge and special-move codes become player states and commands. SetUp
// puts one player of team 0 on the pad with the input-handling command; a test then writes a
// finished gauge result or move code by hand and calls the input method directly. What comes back
// is read in several places: the returned kind, the started flag, the player's state or command,
// and whether the gauge is still ready. A result that stays ready can act on a later call, while a
// cleared one is used up.
class InputActionTest : public KickMatchTest {
protected:
    void SetUp() override
    {
        KickMatchTest::SetUp();
        human = Passer(0, 0, 4);
        human->SetInputHandle(Pad());
        human->SetState(PLAYER_STATE_WAIT, nullptr);
        human->SetCommand(PLAYER_COMMAND_INPUTHANDLE, nullptr);
        Status().m_ePlacementState = 3;
        host.Frame(0);
    }
    void TearDown() override
    {
        // The key-frame table and variable 147 do not belong to this fixture object, so both are
        // put back before the base teardown; otherwise the next test would inherit them.
        ClearKeyFrameInfo();
        VarsManager::setVarClamped(kVarActive, 1);
        KickMatchTest::TearDown();
    }
    CActionPowerGuage* Gauge() { return Pad()->GetPowerGuage(); }
    // Imitates a released gauge: charging off, result ready. The clearance field is not written
    // here, so a test that needs it sets it after this call.
    void Ready(uint16_t kind, float power)
    {
        Gauge()->m_Result.kind = kind;
        Gauge()->m_Result.power = power;
        Gauge()->m_bCharging = 0;
        Gauge()->m_bReady = 1;
    }
    // Puts the ball ballDist along +x from the player. The stored ball distance is set by hand to
    // agree with it, but the ball direction is not, so tests that depend on it set it themselves.
    // With a null player only the owner is cleared and the ball stays where it was.
    void Own(CPlayer* p, int ballDist)
    {
        Status().m_pBallOwner = p;
        if (p) {
            PlaceBall(p->m_Move.m_vPos.x + ballDist, p->m_Move.m_vPos.z);
            p->m_Move.m_nBallDist = ballDist;
        }
    }
    // Every behaviour meets a ball lying 500 ahead of the feet, at once.
    static void GenerousKeyFrames()
    {
        // The buffer is a 4-byte header followed by one fixed-size record per behaviour, and the
        // zero fill covers the bytes not set below. The count goes low byte first into the first
        // two header bytes.
        std::vector<uint8_t> buf(4 + (size_t)kBehaviorActionCount * kKeyFrameRecordSize, 0);
        buf[0] = (uint8_t)kBehaviorActionCount;
        buf[1] = (uint8_t)(kBehaviorActionCount >> 8);
        for (int b = 0; b < kBehaviorActionCount; ++b) {
            uint8_t* r = buf.data() + 4 + (size_t)b * kKeyFrameRecordSize;
            r[0] = 1;   // key frame
            r[1] = 6;   // last frame
            // Distances are stored in hundreds, so 5 means 500 and 10 means 1,000. A ball placed
            // by Own(human, 500) therefore lies exactly at the contact point.
            r[2] = 5;   // contact 500 ahead
            r[4] = 10;  // reach 1,000
            r[6] = 5;   // up to 500 high
        }
        // A failing ASSERT leaves only this helper: the test is marked as failed, but the calling
        // test body runs on.
        ASSERT_EQ(1, LoadKeyFrameInfoFromBuffer(buf.data(), buf.size()));
    }
    enum { kVarActive = 147 };
    CPlayer* human = nullptr;
};

TEST_F(InputActionTest, ShotPowerOfAHumansShot)
{
    struct Case {
        int active, x, z, dir, power, expected;
        const char* what;
    };
    // Facing away halves the power before the weak-shot cut, and the order matters: 20 alone is
    // not weak and would pass uncut, but the halved 10 is, and 10 / 3 gives 3. Likewise 14 / 3
    // gives 4, so the limit for a weak shot lies above 14 and not above 20.
    const Case cases[] = {
        {1, 0, 0, 4, 20, 20, "variable 147 set: the gauge power as it is"},
        // On the attacked goal line inside the area (the goal centre straight
        // toward -z), facing away: 20 -> 10 -> 3.
        {0, 135168, 20000, 8, 20, 3, "goal line, facing away"},
        {0, 135168, 20000, 0, 20, 20, "goal line, facing the goal"},
        {0, 135168, 20000, 0, 14, 4, "weak shot divided by 3"},
        // From the halfway line: +15 for the distance, then +10 outside the area.
        {0, 0, 0, 4, 50, 90, "halfway line, facing the goal"},
        {0, 0, 0, 4, 95, 100, "capped at 100"},
    };
    for (const Case& c : cases) {
        VarsManager::setVarClamped(kVarActive, c.active);
        Place(human, c.x, c.z);
        Face(human, c.dir);
        PlaceBall(c.x, c.z);
        EXPECT_EQ(c.expected, human->HumanShootPower(c.power)) << c.what;
    }
}

TEST_F(InputActionTest, NothingWithoutAPadOrResultAndTheChargingKindWhileCharging)
{
    // The flag starts at 1 so that the 0 below proves the method clears it even when it finds
    // nothing to do.
    int8_t started = 1;
    EXPECT_EQ(0, human->CheckForInputAction(&started));
    EXPECT_EQ(0, started);
    Gauge()->m_bCharging = 1;
    Gauge()->m_Result.kind = POWERGUAGE_SHOOT;
    // While charging, the kind is reported although no result is ready, and nothing is started.
    EXPECT_EQ(POWERGUAGE_SHOOT, human->CheckForInputAction(&started));
    EXPECT_EQ(0, started);

    // This player was never given a pad, so the answer is 0 and the flag is still cleared.
    CPlayer* cpu = Player(0, 6);
    started = 1;
    EXPECT_EQ(0, cpu->CheckForInputAction(&started));
    EXPECT_EQ(0, started);
}

TEST_F(InputActionTest, ResultIsLeftAloneWhilePressingAndWhileASubstitutionIsPending)
{
    Ready(POWERGUAGE_SHORT_PASS, 50);
    Status().m_bSubstitutionPending = 1;
    int8_t started = 0;
    EXPECT_EQ(0, human->CheckForInputAction(&started));
    // The result must survive the pending substitution, so that it can still be played afterwards.
    EXPECT_EQ(1, Gauge()->m_bReady);
    Status().m_bSubstitutionPending = 0;
    // Only the command id is overwritten, so no command start runs that could touch the gauge.
    human->m_Move.m_nCommand = PLAYER_COMMAND_PRESS;
    EXPECT_EQ(0, human->CheckForInputAction(&started));
    EXPECT_EQ(1, Gauge()->m_bReady);
}

TEST_F(InputActionTest, ResultIsUsedUpEvenWhenNothingHappens)
{
    // A short pass in the card state does nothing but is consumed.
    Status().m_eMatchState = MATCH_STATE_CARD;
    Ready(POWERGUAGE_SHORT_PASS, 40);
    int8_t started = 1;
    // The return value is the kind of the result taken, not a sign of success; only the started
    // flag tells whether an action began.
    EXPECT_EQ(POWERGUAGE_SHORT_PASS, human->CheckForInputAction(&started));
    EXPECT_EQ(0, started);
    EXPECT_EQ(0, Gauge()->m_bReady);
    EXPECT_EQ(0, human->CheckForInputAction(&started));
}

TEST_F(InputActionTest, OwnersShortPassGoesToTheTeamMateHeIsAimedAt)
{
    GenerousKeyFrames();
    CPlayer* mate = Player(0, 9);
    Place(mate, 20000, 0);
    Own(human, 500);
    // The pad is held toward +x, where the team-mate stands. The result is written after this
    // frame, so the frame itself cannot change it.
    host.Frame(KEY_RIGHT);
    Ready(POWERGUAGE_SHORT_PASS, 50);
    int8_t started = 0;
    EXPECT_EQ(POWERGUAGE_SHORT_PASS, human->CheckForInputAction(&started));
    EXPECT_EQ(1, started);
    EXPECT_EQ(PLAYER_STATE_SHORTPASS, human->m_Move.m_nState);
    EXPECT_EQ(0, Gauge()->m_bReady);
    EXPECT_EQ(mate, human->m_StateShortPass.m_Param.m_pReceiver);
}

TEST_F(InputActionTest, WeakShotFacingAwayOnTheGoalLineLeavesWithPowerThree)
{
    GenerousKeyFrames();
    VarsManager::setVarClamped(kVarActive, 0);
    Place(human, 135168, 20000);
    Face(human, 8);
    Status().m_pBallOwner = human;
    // Own would put the ball along +x, beyond the goal line. Here it must lie at the feet in the
    // facing direction, +z, so position, distance and direction are set by hand.
    PlaceBall(135168, 20500);
    human->m_Move.m_nBallDist = 500;
    human->m_Move.m_nBallDir = 8;
    Ready(POWERGUAGE_SHOOT, 20);
    int8_t started = 0;
    EXPECT_EQ(POWERGUAGE_SHOOT, human->CheckForInputAction(&started));
    ASSERT_EQ(1, started);
    ASSERT_EQ(PLAYER_STATE_SHOOT, human->m_Move.m_nState);
    // The same path as the facing-away case of the power table, 20 to 10 to 3, now followed
    // through to the power stored in the shoot state.
    EXPECT_EQ(3, human->m_StateShoot.m_Param.m_nPower);
}

TEST_F(InputActionTest, ClearanceShotIsPlayedAsALongPass)
{
    GenerousKeyFrames();
    Place(Player(0, 9), 40000, 0);
    Own(human, 500);
    human->m_Move.m_nBallDir = 4;
    Ready(POWERGUAGE_SHOOT, 100);
    // Set after Ready, which leaves this field alone. It turns even a full-power shot into a long
    // pass, and the returned kind changes with it.
    Gauge()->m_Result.clearance = POWERGUAGE_CLEARANCE_IMMEDIATE;
    int8_t started = 0;
    EXPECT_EQ(POWERGUAGE_LONG_PASS, human->CheckForInputAction(&started));
    EXPECT_EQ(1, started);
    EXPECT_EQ(PLAYER_STATE_LONGPASS, human->m_Move.m_nState);
}

TEST_F(InputActionTest, OwnersKickThatCannotBePlayedYetWaitsAFewFramesThenFallsBack)
{
    // The ball has run 5 m ahead of the owner: no pass can be played now.
    Place(Player(0, 9), 30000, 0);
    // 2,560 units make a metre, so this is 12,800, far beyond the 1,000 reach in the key frames of
    // the other kick tests.
    Own(human, 5 * 2560);
    human->m_Move.m_nBallDir = 4;
    human->SetState(PLAYER_STATE_RUNON, nullptr);
    Ready(POWERGUAGE_SHORT_PASS, 50);
    int8_t started = 1;
    // Ten calls report the kind without starting anything and keep the result ready; the eleventh
    // gives up waiting.
    for (int f = 0; f < 10; ++f) {
        EXPECT_EQ(POWERGUAGE_SHORT_PASS, human->CheckForInputAction(&started)) << f;
        EXPECT_EQ(0, started) << f;
        EXPECT_EQ(1, Gauge()->m_bReady) << "kept for the next frame " << f;
    }
    // Then the speed-up toward the ball applies and the kick is used up.
    EXPECT_EQ(POWERGUAGE_SHORT_PASS, human->CheckForInputAction(&started));
    EXPECT_EQ(1, started);
    EXPECT_EQ(0, Gauge()->m_bReady);
    EXPECT_EQ(human->m_Move.m_nSpeedFast, human->m_Move.m_nSpeed);
}

TEST_F(InputActionTest, KickOffShotClearsTheGaugeAndAnswersZero)
{
    Status().m_eMatchState = MATCH_STATE_KICK_OFF;
    Status().m_ePlacementState = 5;
    Ready(POWERGUAGE_SHOOT, 80);
    int8_t started = 1;
    // Unlike the card state, which also uses up the result but reports its kind, a kick-off shot
    // answers 0.
    EXPECT_EQ(0, human->CheckForInputAction(&started));
    EXPECT_EQ(0, started);
    EXPECT_EQ(0, Gauge()->m_bReady);
    EXPECT_EQ(PLAYER_STATE_WAIT, human->m_Move.m_nState);

    // Placement 4 of a kick-off: nothing happens at all.
    Status().m_ePlacementState = 4;
    Ready(POWERGUAGE_SHORT_PASS, 80);
    EXPECT_EQ(0, human->CheckForInputAction(&started));
}

TEST_F(InputActionTest, KickOffWaitingForTheWhistleIgnoresTheGauge)
{
    Status().m_eMatchState = MATCH_STATE_KICK_OFF;
    Status().m_ePlacementState = 11;
    Ready(POWERGUAGE_SHORT_PASS, 80);
    int8_t started = 1;
    EXPECT_EQ(0, human->CheckForInputAction(&started));
    // In this placement the result is kept, whereas placement 5 throws a shot away.
    EXPECT_EQ(1, Gauge()->m_bReady);
}

TEST_F(InputActionTest, LooseBallPassThatCannotBePlayedTurnsIntoAChase)
{
    // The ball lies loose 3 m ahead and nobody owns it: the long pass cannot
    // be played, so the human goes after the ball.
    Own(nullptr, 0);
    PlaceBall(3 * 2560, 0);
    // Own with a null player does not set the distance, so it is made to match the 7,680 by hand.
    human->m_Move.m_nBallDist = 3 * 2560;
    Ready(POWERGUAGE_LONG_PASS, 60);
    int8_t started = 0;
    EXPECT_EQ(POWERGUAGE_LONG_PASS, human->CheckForInputAction(&started));
    EXPECT_EQ(1, started);
    EXPECT_EQ(PLAYER_COMMAND_GETBALL, human->m_Move.m_nCommand);
}

TEST_F(InputActionTest, ThroughPassWhileAttackingStartsNothingForANonReceiver)
{
    Own(nullptr, 0);
    PlaceBall(3 * 2560, 0);
    human->m_Move.m_nBallDist = 3 * 2560;
    // The sign of the team state decides the outcome: 1 is attacking and -1 defending. The record
    // is passed straight to the method, so the gauge plays no part here.
    tm->GetTeam(0)->m_sTeamState = 1;
    _PowerGuage r;
    r.kind = POWERGUAGE_THROUGH;
    r.power = 50;
    int8_t started = 1;
    EXPECT_EQ(POWERGUAGE_THROUGH, human->DoInputAction_ThroughPass(&r, &started));
    EXPECT_EQ(0, started);
    EXPECT_EQ(PLAYER_COMMAND_INPUTHANDLE, human->m_Move.m_nCommand);

    // Defending, the same press chases the ball.
    tm->GetTeam(0)->m_sTeamState = -1;
    EXPECT_EQ(POWERGUAGE_THROUGH, human->DoInputAction_ThroughPass(&r, &started));
    EXPECT_EQ(1, started);
    EXPECT_EQ(PLAYER_COMMAND_GETBALL, human->m_Move.m_nCommand);
}

TEST_F(InputActionTest, CrossingDribbleStartsWithinReachAndRedirectsBeyond)
{
    struct Case {
        int dist, state, result, newState;
    };
    // Reach ends at 2,217: one unit more starts no dribble but sends a waiting player running to
    // the ball. Running on is refused even at 1,000, and the state stays as it was.
    const Case cases[] = {
        {2217, PLAYER_STATE_WAIT, 1, PLAYER_STATE_SPECIALDRIBBLE},
        {2218, PLAYER_STATE_WAIT, 0, PLAYER_STATE_RUNTOWITHBALL},
        {1000, PLAYER_STATE_INERTIA, 1, PLAYER_STATE_SPECIALDRIBBLE},
        {2218, PLAYER_STATE_RUNTOWITHBALL, 0, PLAYER_STATE_RUNTOWITHBALL},
        {1000, PLAYER_STATE_RUNON, 0, PLAYER_STATE_RUNON},
    };
    for (const Case& c : cases) {
        Own(human, c.dist);
        human->SetState((PLAYER_STATE)c.state, nullptr);
        // Set again for each case, because a dribble that starts uses the code up.
        Pad()->m_nSpecialMove = SPECIAL_MOVE_HOLD;
        EXPECT_EQ(c.result, human->CheckSpecialDribbleInput()) << c.dist << " in " << c.state;
        EXPECT_EQ(c.newState, human->m_Move.m_nState) << c.dist << " in " << c.state;
        if (c.result) {
            EXPECT_EQ(140, human->m_StateSpecialDribble.m_nBehavior);
            EXPECT_EQ(SPECIAL_MOVE_NONE, Pad()->m_nSpecialMove) << "the code is used up";
        }
    }
}

TEST_F(InputActionTest, RouletteSideFollowsTheAngleToTheGoalAndNeedsTheArmedPad)
{
    // Facing straight at the goal from the left or the right of it.
    struct Case {
        int z, behavior;
    };
    const Case cases[] = {{-20000, 144}, {20000, 143}};
    for (const Case& c : cases) {
        Place(human, 100000, c.z);
        Face(human, 4);
        Own(human, 1200);
        human->SetState(PLAYER_STATE_WAIT, nullptr);
        Pad()->m_nSpecialMove = SPECIAL_MOVE_SWIPE;
        Pad()->m_nSideChange = 1;
        EXPECT_EQ(1, human->CheckSpecialDribbleInput()) << c.z;
        EXPECT_EQ(c.behavior, human->m_StateSpecialDribble.m_nBehavior) << c.z;
    }
    // Back to waiting, so that the refusal below comes from the unarmed pad and not from the state
    // the loop left behind.
    human->SetState(PLAYER_STATE_WAIT, nullptr);
    Pad()->m_nSpecialMove = SPECIAL_MOVE_SWIPE;
    Pad()->m_nSideChange = 0;
    EXPECT_EQ(0, human->CheckSpecialDribbleInput());
    EXPECT_EQ(PLAYER_STATE_WAIT, human->m_Move.m_nState);
}

TEST_F(InputActionTest, ComputerPlayersPresetStandsInForThePad)
{
    CPlayer* cpu = Player(0, 8);
    Place(cpu, 20000, 0);
    Face(cpu, 4);
    Own(cpu, 1500);
    cpu->SetState(PLAYER_STATE_RUNTOWITHBALL, nullptr);
    cpu->SetCoachPresetSpecialDribble(SPECIAL_MOVE_HOLD, 4);
    EXPECT_EQ(1, cpu->CheckSpecialDribbleInput());
    EXPECT_EQ(140, cpu->m_StateSpecialDribble.m_nBehavior);
    // A preset is used up like a pad code, so the next check has to set it again.
    EXPECT_EQ(0, cpu->m_nPresetDribbleKind);

    // Not in a standing state for a computer player.
    cpu->SetState(PLAYER_STATE_WAIT, nullptr);
    cpu->SetCoachPresetSpecialDribble(SPECIAL_MOVE_HOLD, 4);
    // The ball is still 1,500 away, within reach; the waiting state alone causes the refusal,
    // though a human may start from it.
    EXPECT_EQ(0, cpu->CheckSpecialDribbleInput());
}

}  // namespace
