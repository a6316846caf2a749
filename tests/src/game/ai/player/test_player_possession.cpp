// Ball possession: taking and losing the ball with its bookkeeping,
// deflections, the receivers, the tackle permissions, and the ball sounds of
// a reception through a recording host.
#include <algorithm>
#include <cstring>

#include "ContactFixture.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/modes/Tournament.h"

namespace {

// Holds the common start for these tests: me is team 0's slot 5, standing at the origin and facing
// direction 4 (+x), with the ball 300 in front of him. Most tests then set single fields of the
// shared match state by hand and make one call on the player, so a test that loops over several
// situations has to restore whatever the previous round changed.
class PossessionTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        // Puts team 0 under control. The test on the keeper's long kick and the corner rows about
        // the computer's keeper depend on which side this is.
        SetCtrlTeamGameplay(0);
        me = P(0, 5);
        BallAt(M3DXVector3(300, 0, 0));
        Stand(me, 0, 0, 4);
    }
    // Gives the ball to p as a set piece would (outside open play).
    void Own(CPlayer* p)
    {
        // Writes the owner and both team states directly instead of calling GetBall, so the
        // controlled flag, the last owner and the offside list stay as the test left them. A team
        // state of 1 means in possession and -1 means out of it.
        share->m_pBallOwner = p;
        p->m_pTeam->m_sTeamState = 1;
        p->m_pOpTeam->m_sTeamState = -1;
    }
    bool HasCue(char kind, const std::vector<int>& slots) const
    {
        // The kind and the whole slot list must match, in order, but the cue may stand anywhere
        // among those recorded. A cue with one extra slot therefore does not count.
        return std::any_of(host.cues.begin(), host.cues.end(), [&](const RecordingMatchHost::Cue& c) {
            return c.kind == kind && c.slots == slots;
        });
    }
    void Name(CPlayer* p, const char* name)
    {
        // The player keeps a pointer to his record, so the records are static and outlive the
        // call. There is one for each of two teams of eleven: team 1, slot 3 uses 1 * 11 + 3 = 14.
        static _PlayerDataBase records[22];
        const int k = p->GetTeamID() * 11 + p->m_nSlot;
        // The records are shared by all tests, so the old content is wiped first. Otherwise a
        // short name would keep the tail of a longer one, because the copy below brings no
        // terminator and stops at 16 bytes.
        std::fill(std::begin(records[k].data), std::end(records[k].data), 0);
        std::copy(name, name + std::min<size_t>(std::strlen(name), 16), records[k].data + _PlayerDataBase::kName);
        p->m_pDataBase = &records[k];
    }
    CPlayer* me = nullptr;
};

TEST_F(PossessionTest, ControlledFlagOfAPossession)
{
    // In open play a new owner's flag is the argument; an owner keeps 1.
    const struct {
        bool arg;
        int flag;
    } sequence[] = {{false, 0}, {true, 1}, {false, 1}};
    // The rows run on one another's result. The first makes me the owner with flag 0, the second
    // raises the flag while he already owns the ball, and the third shows that a later false does
    // not lower it again.
    for (const auto& s : sequence) {
        me->GetBall(s.arg);
        EXPECT_EQ(me, share->m_pBallOwner);
        EXPECT_EQ(s.flag, me->m_bBallControlled) << s.arg;
    }
    // Outside open play a taking is always controlled, once the set piece
    // is being taken (placement 2 or more).
    CPlayer* taker = P(1, 6);
    share->m_eMatchState = MATCH_STATE_THROW_IN;
    share->m_ePlacementState = PLACEMENT_STATE_ENTERED;
    taker->GetBall(false);
    // The placement state was still too early, so the taker's call was ignored and the owner from
    // open play remains. The same call succeeds after the next state change.
    EXPECT_EQ(me, share->m_pBallOwner);
    share->m_ePlacementState = PLACEMENT_STATE_WAITING;
    taker->GetBall(false);
    EXPECT_EQ(taker, share->m_pBallOwner);
    EXPECT_EQ(1, taker->m_bBallControlled);
}

TEST_F(PossessionTest, NothingChangesWhileAKeeperHoldsTheBall)
{
    CPlayer* keeper = P(1, 0);
    ball.SetCapture(keeper);
    Own(keeper);
    // Cleared beforehand because the call passes true: if GetBall got past the held ball, the flag
    // would turn to 1 and show it.
    me->m_bBallControlled = 0;
    me->GetBall(true);
    EXPECT_EQ(keeper, share->m_pBallOwner);
    EXPECT_EQ(0, me->m_bBallControlled);
    EXPECT_EQ(1, t1->m_sTeamState);
}

TEST_F(PossessionTest, APresserSendsTheOldOwnerIntoInertia)
{
    const struct {
        int command;
        int ownerCommand;
    } cases[] = {{PLAYER_COMMAND_PRESS, PLAYER_COMMAND_LOSEBALLINERTIA}, {PLAYER_COMMAND_WAIT, PLAYER_COMMAND_WAIT}};
    for (const auto& c : cases) {
        // The first row ends with me owning the ball and the team states swapped, so the fixture
        // is set up again. The old owner is looked up only after that.
        SetUp();
        CPlayer* owner = P(1, 8);
        owner->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
        share->m_eMatchState = MATCH_STATE_NORMAL;
        Own(owner);
        // Only the command number is written. SetCommand would also record a previous command, and
        // GetBall is to be judged here on the current command alone.
        me->m_Move.m_nCommand = c.command;
        me->GetBall(false);
        // Only the presser's row changes the old owner's command. The bookkeeping checked below is
        // the same in both rows.
        EXPECT_EQ(c.ownerCommand, owner->m_Move.m_nCommand) << c.command;
        EXPECT_EQ(me, share->m_pBallOwner);
        EXPECT_EQ(owner, share->m_pLastBallOwner);
        EXPECT_EQ(1, t0->m_sTeamState);
        EXPECT_EQ(-1, t1->m_sTeamState);
        EXPECT_EQ(1, share->m_bPossessionChanged);
        EXPECT_EQ(0.0f, share->m_fOwnerPossessionTime);
    }
}

TEST_F(PossessionTest, AnOffsideListedTakerGivesTheFreeKick)
{
    share->m_pOffsidePlayers[5] = me;
    Stand(me, 140000, 2000, 4);
    BallAt(M3DXVector3(140000, 0, 2000));
    me->GetBall(false);
    EXPECT_EQ(MATCH_STATE_OFFSIDE_FREE_KICK, share->m_eMatchState);
    EXPECT_EQ(t1, share->m_pAwardedTeam);
    // The restart spot is limited along the length of the pitch: 140,000 comes back as 0x21000,
    // which is 135,168, while z = 2,000 is within range and is kept.
    EXPECT_EQ(0x21000, share->m_nRestartX);
    EXPECT_EQ(2000, share->m_nRestartZ);
    EXPECT_EQ(me, share->m_pOffsideCaught);
    // The offside is counted for the side that committed it, team 0, although the free kick goes
    // to team 1.
    EXPECT_EQ(1, tm->GetFigures(0).m_nOffsides);
    // The whole list is emptied, not just the entry of the player who was caught, so no one can be
    // caught on the old list after the restart.
    for (CPlayer* q : share->m_pOffsidePlayers)
        EXPECT_EQ(nullptr, q);
}

TEST_F(PossessionTest, WithTheDecisionSceneAnOffsideAwaitsTheReferee)
{
    // This test turns on both the stoppage scenes and the high-quality device flag. The match then
    // stops in the decision state, and the free kick is only stored as the pending next state.
    device->GetMatchInfo()->m_bStoppageScenes = 1;
    host.m_flags.highQualityDevice = 1;
    share->m_pOffsidePlayers[5] = me;
    Stand(me, -60000, 0, 4);
    me->GetBall(false);
    EXPECT_EQ(MATCH_STATE_DECISION, share->m_eMatchState);
    EXPECT_EQ(MATCH_STATE_OFFSIDE_FREE_KICK, tm->m_PendingDecision.m_eNextState);
    EXPECT_EQ(t1, tm->m_PendingDecision.m_pTeam);
    // The ball still lies at x = 300, so -60,000 shows that the spot is taken from the offside
    // player and not from the ball.
    EXPECT_EQ(-60000, tm->m_PendingDecision.m_nX);
}

TEST_F(PossessionTest, OwnerTakingAgainIsNotCaughtOffside)
{
    me->GetBall(false);
    // He is listed only after he has taken the ball. Listed before the first GetBall he would be
    // caught, as in the tests above; here the second call comes from the current owner and skips
    // that check.
    share->m_pOffsidePlayers[5] = me;
    me->GetBall(true);
    EXPECT_EQ(MATCH_STATE_NORMAL, share->m_eMatchState);
    EXPECT_EQ(0, tm->GetFigures(0).m_nOffsides);
}

TEST_F(PossessionTest, ReceivedPassesAndInterceptionsAreScored)
{
    // A completed pass: receiver, team-mate kicker, a pass in flight.
    share->m_pBallReceiver[0] = me;
    share->m_pLastKicker = P(0, 7);
    ball.m_Status.m_State = FOOTBALL_STATE_PASS;
    me->GetBall(false);
    EXPECT_EQ(1, t0->GetOnFieldPlyScoreInfo(5, PLY_SCORE_PASS_RECEIVED));
    EXPECT_EQ(0, t0->GetOnFieldPlyScoreInfo(5, PLY_SCORE_BALL_WON));

    // An interception: a defending outfield player and an opposing kicker.
    CPlayer* defender = P(1, 4);
    // The first half left me as the owner, so the ball is made loose again. Its flight is still
    // the pass, and the negative team state set next makes the new taker a defending player.
    share->m_pBallOwner = nullptr;
    t1->m_sTeamState = -1;
    share->m_pLastKicker = P(0, 7);
    defender->GetBall(false);
    EXPECT_EQ(1, t1->GetOnFieldPlyScoreInfo(4, PLY_SCORE_BALL_WON));
    EXPECT_EQ(0, t1->GetOnFieldPlyScoreInfo(4, PLY_SCORE_PASS_RECEIVED));
}

TEST_F(PossessionTest, LosingTheBallMovesTheOwners)
{
    CPlayer* mate = P(0, 7);
    me->GetBall(false);
    // Gives the last owner a known value so that the shift can be followed: on losing the ball me
    // moves from owner to last owner, and mate moves from last to previous owner.
    share->m_pLastBallOwner = mate;
    // A player who does not own the ball changes nothing.
    P(0, 3)->LoseBall();
    EXPECT_EQ(me, share->m_pBallOwner);
    me->m_Move.m_nBehavior = 95;  // a header
    me->LoseBall();
    EXPECT_EQ(nullptr, share->m_pBallOwner);
    EXPECT_EQ(me, share->m_pLastBallOwner);
    EXPECT_EQ(mate, share->m_pPrevBallOwner);
    EXPECT_EQ(me, share->m_pLostBallHeading);
    // Someone else taking the ball forgets the header.
    mate->GetBall(false);
    EXPECT_EQ(nullptr, share->m_pLostBallHeading);

    // The controlled side's keeper kicking long is remembered.
    CPlayer* keeper = P(0, 0);
    keeper->GetBall(false);
    // Set after the taking and before the losing, because LoseBall looks at the state the keeper
    // is in at the moment the ball leaves him.
    keeper->m_Move.m_nState = PLAYER_STATE_LONGPASS;
    keeper->LoseBall();
    EXPECT_EQ(1, share->m_bKeeperLostLongKick);
}

TEST_F(PossessionTest, CornerTakerIsFollowedByItsFirstControlledToucher)
{
    // Each row: who takes the ball next, and the corner taker and first
    // toucher recorded afterwards (-1 none; otherwise team * 100 + slot).
    const struct {
        int team, slot, matchState;
        int taker, toucher;
    } rows[] = {
        {0, 7, MATCH_STATE_CORNER, 7, -1},  {0, 8, MATCH_STATE_NORMAL, 7, 8},
        {1, 0, MATCH_STATE_NORMAL, 7, 8},   // the computer's keeper changes nothing
        {0, 8, MATCH_STATE_NORMAL, 7, 8},   {0, 9, MATCH_STATE_NORMAL, -1, -1},
        {0, 7, MATCH_STATE_CORNER, 7, -1},  {1, 3, MATCH_STATE_NORMAL, -1, -1},
    };
    auto id = [](CPlayer* p) { return p ? p->GetTeamID() * 100 + p->m_nSlot : -1; };
    // The rows form one story and must keep their order. Slot 7 takes a corner and slot 8 is
    // recorded as first toucher; neither the opposing keeper nor slot 8 again alters that. Slot 9,
    // a third player, clears both records. After a new corner, an opposing outfield player clears
    // them at once.
    for (const auto& r : rows) {
        share->m_eMatchState = r.matchState;
        // The corner rows are outside open play, where GetBall refuses a taking if the placement
        // has not got far enough. This state lets it through.
        share->m_ePlacementState = PLACEMENT_STATE_PENDING;
        // GetBall does nothing while a keeper holds the ball, so no hold may carry over from one
        // row to the next.
        ball.ReleaseCapture();
        P(r.team, r.slot)->GetBall(false);
        EXPECT_EQ(r.taker, id(share->m_pCornerFirstReceiver)) << r.team << "/" << r.slot;
        EXPECT_EQ(r.toucher, id(share->m_pCornerNextReceiver)) << r.team << "/" << r.slot;
    }
}

TEST_F(PossessionTest, DeflectionIsLockedForThirtyFrames)
{
    share->m_sDeflectionCountdown = 5;
    // A running countdown refuses the deflection before anything is changed: the result is 0 and
    // nobody has become the owner.
    EXPECT_EQ(0, me->CheckAndReflectBall(1000, -1));
    EXPECT_EQ(nullptr, share->m_pBallOwner);

    // Outside open play the ball goes 3,000 along the given direction.
    share->m_sDeflectionCountdown = 0;
    share->m_eMatchState = MATCH_STATE_THROW_IN;
    share->m_ePlacementState = PLACEMENT_STATE_PENDING;
    EXPECT_EQ(1, me->CheckAndReflectBall(1000, 4));
    EXPECT_EQ(FOOTBALL_STATE_REFLECT, ball.GetBallState());
    // The player stands at 0 and the ball at 300, so a target of 3,000 is counted from the
    // player's spot; from the ball it would be 3,300.
    EXPECT_EQ(3000, ball.m_KickArgs[0]);
    EXPECT_EQ(0, ball.m_KickArgs[1]);
    EXPECT_EQ(30, share->m_sDeflectionCountdown);
    EXPECT_EQ(me, share->m_pOwnerBeforeKick);
    // A deflection passes through ownership and out again: nobody owns the ball afterwards, but
    // the player is left as last owner and is also made his side's receiver.
    EXPECT_EQ(nullptr, share->m_pBallOwner);
    EXPECT_EQ(me, share->m_pLastBallOwner);
    EXPECT_EQ(me, share->m_pBallReceiver[0]);
    EXPECT_EQ(0, me->CheckAndReflectBall(1000, 4));
}

TEST_F(PossessionTest, ReceiverRunningGetBallIsNotRestarted)
{
    me->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    me->SetBallReceiver();
    EXPECT_EQ(me, share->m_pBallReceiver[0]);
    EXPECT_EQ(PLAYER_COMMAND_GETBALL, me->m_Move.m_nCommand);
    EXPECT_EQ(PLAYER_COMMAND_WAIT, me->m_Move.m_nPrevCommand);
    // If this second call issued the command again, GETBALL itself would become the previous
    // command and the WAIT he came from would be lost.
    me->SetBallReceiver();
    EXPECT_EQ(PLAYER_COMMAND_WAIT, me->m_Move.m_nPrevCommand);

    // A staggering player is not made the receiver.
    CPlayer* other = P(0, 6);
    other->m_Move.m_nCommand = PLAYER_COMMAND_LOSEBALLINERTIA;
    other->SetBallReceiver();
    EXPECT_EQ(me, share->m_pBallReceiver[0]);

    // A keeper in the shoot-out becomes the receiver without the command.
    CPlayer* keeper = P(1, 0);
    keeper->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    share->m_nPeriod = MATCH_PERIOD_SHOOT_OUT;
    keeper->SetBallReceiver();
    // Receivers are stored by team, so this one does not displace me in entry 0. The two getters
    // below read the same pair from the keeper's side, and clearing through any one player empties
    // both entries.
    EXPECT_EQ(keeper, share->m_pBallReceiver[1]);
    EXPECT_EQ(PLAYER_COMMAND_WAIT, keeper->m_Move.m_nCommand);
    EXPECT_EQ(keeper, keeper->GetMyTeamReceiver());
    EXPECT_EQ(me, keeper->GetOpTeamReceiver());
    keeper->ClearBallReceivers();
    EXPECT_EQ(nullptr, share->m_pBallReceiver[0]);
    EXPECT_EQ(nullptr, share->m_pBallReceiver[1]);
}

TEST_F(PossessionTest, ReactionToANewFlight)
{
    const struct {
        FOOTBALLSTATE state;
        int steps, prevMatchState, frames;
        bool react;
    } cases[] = {
        {FOOTBALL_STATE_NONE, 0, MATCH_STATE_NORMAL, 100, true},
        {FOOTBALL_STATE_REFLECT, 0, MATCH_STATE_NORMAL, 100, true},
        {FOOTBALL_STATE_PASS, 0, MATCH_STATE_NORMAL, 100, false},
        {FOOTBALL_STATE_PASS, 3, MATCH_STATE_NORMAL, 100, false},
        {FOOTBALL_STATE_PASS, 4, MATCH_STATE_NORMAL, 100, true},
        {FOOTBALL_STATE_PASS, 0, MATCH_STATE_KICK_OFF, 29, true},
        {FOOTBALL_STATE_PASS, 0, MATCH_STATE_KICK_OFF, 30, false},
        {FOOTBALL_STATE_LONG_PASS, 0, MATCH_STATE_KICK_OFF, 10, false},
    };
    // The rows sit on the limits. A pass is reacted to from its step 4 on, not at 3. After a
    // kick-off a fresh pass is reacted to at 29 frames but no longer at 30, and a long pass does
    // not get this exception even at 10 frames.
    for (const auto& c : cases) {
        ball.m_Status.m_State = c.state;
        ball.m_nCurFrame = c.steps;
        share->m_ePrevMatchState = c.prevMatchState;
        share->m_nFramesSinceSetMatchState = c.frames;
        EXPECT_EQ(c.react, me->CanReactionByBallStateChange()) << c.state << " " << c.steps << " " << c.frames;
    }
}

TEST_F(PossessionTest, TackleAndSlideTacklePermissions)
{
    const struct {
        int ownerTeam, ownerSlot, matchState;
        bool held;
        bool slide, tackle;
    } cases[] = {
        {1, 8, MATCH_STATE_NORMAL, false, true, true},  {0, 8, MATCH_STATE_NORMAL, false, false, false},
        {-1, 0, MATCH_STATE_NORMAL, false, false, false}, {1, 8, MATCH_STATE_THROW_IN, false, false, false},
        {1, 0, MATCH_STATE_NORMAL, true, true, false},  {1, 8, MATCH_STATE_NORMAL, true, true, true},
    };
    for (const auto& c : cases) {
        share->m_eMatchState = c.matchState;
        // A negative team stands for a loose ball, and P must not be asked for such a player.
        share->m_pBallOwner = c.ownerTeam < 0 ? nullptr : P(c.ownerTeam, c.ownerSlot);
        // Only the flag is set, without naming a holder. With it, a keeper who owns the ball can
        // still be slide tackled but not tackled standing, while an outfield owner allows both, so
        // the flag alone does not forbid the tackle.
        ball.m_Status.m_bCaptured = c.held ? 1 : 0;
        EXPECT_EQ(c.slide, me->CanSlideTackle()) << c.ownerTeam << "/" << c.ownerSlot;
        EXPECT_EQ(c.tackle, me->CanTackle()) << c.ownerTeam << "/" << c.ownerSlot;
    }
}

TEST_F(PossessionTest, DirectFakeOnlyOnALooseLongBallWhileChasing)
{
    const struct {
        FOOTBALLSTATE state;
        bool owned;
        int command;
        bool fake;
    } cases[] = {
        {FOOTBALL_STATE_LONG_PASS, false, PLAYER_COMMAND_GETBALL, true},
        {FOOTBALL_STATE_CROSS, false, PLAYER_COMMAND_GETBALL, true},
        {FOOTBALL_STATE_PASS, false, PLAYER_COMMAND_GETBALL, false},
        {FOOTBALL_STATE_CROSS, true, PLAYER_COMMAND_GETBALL, false},
        {FOOTBALL_STATE_CROSS, false, PLAYER_COMMAND_WAIT, false},
    };
    // The first two rows are the cases that allow the fake. Each of the others breaks one
    // condition: the kind of flight, the ball being loose, or the player's command to get it.
    for (const auto& c : cases) {
        ball.m_Status.m_State = c.state;
        share->m_pBallOwner = c.owned ? P(1, 2) : nullptr;
        me->m_Move.m_nCommand = c.command;
        EXPECT_EQ(c.fake, me->IsDirectFakeAtCrossLongPass()) << c.state;
    }
}

TEST_F(PossessionTest, SpecialDribbleAndGaugeClears)
{
    me->SetCoachPresetSpecialDribble(3, 70000);
    EXPECT_EQ(3, me->m_nPresetDribbleKind);
    // The parameter is stored in 16 bits, so 70,000 wraps to 70,000 - 65,536 = 4,464.
    EXPECT_EQ((int16_t)70000, me->m_nPresetDribbleParam);
    me->ClearSpecialDribble();
    EXPECT_EQ(0, me->m_nPresetDribbleKind);

    CInput pad(nullptr, 0, 0, 0);
    // The pad is a local object, so the pointer has to be taken back at the end of the test; the
    // player outlives it and would be left pointing at a dead object.
    me->m_pInput = &pad;
    pad.m_nSpecialMove = SPECIAL_MOVE_SWIPE;
    me->m_nPresetDribbleKind = 2;
    // With an input attached the clearing acts on the pad's special move and leaves the preset at
    // 2. The call before the pad was attached cleared the preset instead.
    me->ClearSpecialDribble();
    EXPECT_EQ(SPECIAL_MOVE_NONE, pad.m_nSpecialMove);
    EXPECT_EQ(2, me->m_nPresetDribbleKind);

    me->SetAfterFastDribbled();
    EXPECT_TRUE(me->IsAfterFastDribbled());
    me->ClearAfterFastDribbled();
    EXPECT_FALSE(me->IsAfterFastDribbled());
    me->ClearPowerGuage();
    me->ClearInputCache(1, 1);
    EXPECT_EQ(-1, pad.GetActionCache());
    me->m_pInput = nullptr;
}

// --- Sounds of taking the ball ---------------------------------------------------

TEST_F(PossessionTest, TouchEffectNeedsAKickInFlight)
{
    const struct {
        FOOTBALLSTATE flight;
        int behavior;
        int lo, hi;  // the effect slots that may play; lo -1 for none
    } cases[] = {
        {FOOTBALL_STATE_NONE, 41, -1, -1},      {FOOTBALL_STATE_DRIBBLE, 41, -1, -1},
        {FOOTBALL_STATE_PASS, 41, 8, 10},       {FOOTBALL_STATE_CROSS, 77, 8, 10},
        {FOOTBALL_STATE_THROUGH_PASS, 50, 11, 12},
    };
    for (const auto& c : cases) {
        // The slot is drawn at random within the range, so each case is tried with twenty fixed
        // seeds and every result has to stay inside its limits.
        for (int seed = 1; seed <= 20; ++seed) {
            Math::SeedRandom((uint32_t)seed);
            host.cues.clear();
            ball.m_Status.m_State = c.flight;
            me->m_Move.m_nState = PLAYER_STATE_RUNTO;
            me->m_Move.m_nBehavior = c.behavior;
            const int played = me->PlayerGetBallSfx();
            if (c.lo < 0) {
                EXPECT_EQ(0, played);
                EXPECT_TRUE(host.cues.empty());
                continue;
            }
            // Stops the test here if nothing was played, since the lines below read the first cue.
            ASSERT_EQ(1u, host.cues.size());
            EXPECT_EQ('e', host.cues[0].kind);
            EXPECT_GE(host.cues[0].slots[0], c.lo);
            EXPECT_LE(host.cues[0].slots[0], c.hi);
        }
    }
    // The goal kick's taker gets his kick effect whatever the ball does.
    host.cues.clear();
    // The first case above showed that this ball state gives no sound, so the effect must come
    // from his being the taker of the goal kick.
    ball.m_Status.m_State = FOOTBALL_STATE_NONE;
    share->m_eMatchState = MATCH_STATE_GOAL_KICK;
    share->m_pSetPieceTaker = me;
    me->m_Move.m_nState = PLAYER_STATE_LONGPASS;
    EXPECT_EQ(1, me->PlayerGetBallSfx());
    ASSERT_EQ(1u, host.cues.size());
    EXPECT_EQ(17, host.cues[0].slots[0]);
}

TEST_F(PossessionTest, RequestsOfKindBOrCOnlyClearAllRequests)
{
    Name(me, "Name7");
    for (int kind : {1, 2}) {
        // A seed whose first draw lets the commentary through (<= 40).
        for (uint32_t seed = 1;; ++seed) {
            // The draw made to test the seed uses up a number. Seeding again with the same value
            // makes the commentary's own first draw repeat the one that was just accepted.
            Math::SeedRandom(seed);
            if (Math::PresentationRandom(100) <= 40) {
                Math::SeedRandom(seed);
                break;
            }
        }
        host.cues.clear();
        for (auto& r : share->m_bGetBallComment)
            r[0] = r[1] = 0;
        share->m_bGetBallComment[kind][0] = 1;
        // A second request of another kind shows that the whole table is cleared and not just the
        // row that was handled.
        share->m_bGetBallComment[3][1] = 1;
        t0->m_sTeamState = -1;
        // The call reports 1 although nothing is heard, so the result does not prove that a phrase
        // was played.
        EXPECT_EQ(1, me->PlayerGetBallSound()) << kind;
        EXPECT_TRUE(host.cues.empty());
        for (auto& r : share->m_bGetBallComment)
            EXPECT_TRUE(r[0] == 0 && r[1] == 0);
    }
    // Kind A plays its phrase and clears the rest too.
    for (uint32_t seed = 1;; ++seed) {
        Math::SeedRandom(seed);
        if (Math::PresentationRandom(100) <= 40) {
            Math::SeedRandom(seed);
            break;
        }
    }
    host.cues.clear();
    share->m_bGetBallComment[0][0] = 1;
    EXPECT_EQ(1, me->PlayerGetBallSound());
    EXPECT_TRUE(HasCue('s', {4897}));
    EXPECT_EQ(0, share->m_bGetBallComment[0][0]);
}

TEST_F(PossessionTest, WinningTheBallFromTheOtherSideCallsTheName)
{
    // Over many draws: the name call is marked only when an opponent owned
    // the ball, and the only phrases for a team out of possession come from
    // the reception commentary (none here: nobody passed to him).
    Name(me, "Name3");
    int calls = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Math::SeedRandom(seed);
        host.cues.clear();
        share->m_pNameCallPlayer = nullptr;
        // Odd seeds have an opponent as last owner and even seeds a team-mate. A marked name call
        // on an even seed is therefore an error, while an odd seed may still draw no call.
        share->m_pLastBallOwner = (seed % 2) ? P(1, 4) : P(0, 4);
        t0->m_sTeamState = -1;
        const int r = me->PlayerGetBallSound();
        EXPECT_TRUE(host.cues.empty()) << seed;
        EXPECT_EQ(0, r);
        if (share->m_pNameCallPlayer) {
            EXPECT_EQ(1u, seed % 2) << seed;
            ++calls;
        }
    }
    EXPECT_GT(calls, 0);
}

TEST_F(PossessionTest, KeeperCuttingOutAPassNamesThreePlayers)
{
    CPlayer* keeper = P(0, 0);
    CPlayer* passer = P(1, 9);
    CPlayer* target = P(1, 10);
    Name(keeper, "Name1");
    Name(passer, "Name2");
    Name(target, "Name4");
    share->m_pLastBallOwner = passer;
    share->m_pBallReceiver[1] = target;
    ball.m_Status.m_State = FOOTBALL_STATE_PASS;
    bool heard = false;
    // Whether the phrase comes is left to chance, so seeds are tried until it is heard once. Until
    // then each refusal must also be silent, and sixty refusals in a row fail the test.
    for (uint32_t seed = 1; seed <= 60 && !heard; ++seed) {
        Math::SeedRandom(seed);
        host.cues.clear();
        if (keeper->PlayerInterceptionSound() == 1) {
            ASSERT_EQ(1u, host.cues.size());
            // The names and linking phrases go out as one cue of six slots, so their order is part
            // of what is checked.
            EXPECT_EQ((std::vector<int>{1020 + 463, 4864, 1040 + 462, 4865, 1010 + 464, 4866}), host.cues[0].slots);
            heard = true;
        } else {
            EXPECT_TRUE(host.cues.empty());
        }
    }
    EXPECT_TRUE(heard);
}

TEST_F(PossessionTest, DeepInterceptionAgainstACommittedSideMarksTheCounterAttack)
{
    // Nine of the ten opposing outfield players in this team's half.
    for (int s = 1; s <= 10; ++s)
        Stand(P(1, s), s == 1 ? 20000 : -40000, 0, 12);
    Stand(me, -70000, 0, 4);
    me->PlayerInterceptionSound();
    EXPECT_EQ(me, share->m_pDeepInterceptor);
    EXPECT_EQ(0, share->m_nDeepInterceptFrames);

    // Emptied so that the second call has to leave it empty by itself. From -60,000, 10,000
    // further from his own goal line, the same interception no longer counts as deep.
    share->m_pDeepInterceptor = nullptr;
    Stand(me, -60000, 0, 4);
    me->PlayerInterceptionSound();
    EXPECT_EQ(nullptr, share->m_pDeepInterceptor);
}

TEST_F(PossessionTest, OpenPlayDeflectionTargets)
{
    // Each case: the pressing flag, the facing, the ball's flight; where the
    // ball is sent (and where it is put first).
    const struct {
        bool pressing;
        int dir;
        FOOTBALLSTATE flight;
        int targetX, putX;
    } cases[] = {
        {false, 4, FOOTBALL_STATE_NONE, 7000, 1800},  // put 1,800 away, sent 7,000 on
        {true, 12, FOOTBALL_STATE_PASS, 2300, 300},   // a presser facing away: against the ball's travel
    };
    for (const auto& c : cases) {
        // A deflection leaves the ball reflected and its countdown running, which would refuse the
        // next case.
        SetUp();
        if (c.flight == FOOTBALL_STATE_NONE) {
            BallAt(M3DXVector3(300, 0, 0));
        } else {
            BallPath(c.flight, {M3DXVector3(300, 0, 0), M3DXVector3(-200, 0, 0), M3DXVector3(-700, 0, 0)});
        }
        Stand(me, 0, 0, c.dir);
        me->m_Move.m_nSpeed = 0;
        me->m_Move.m_nCommand = c.pressing ? PLAYER_COMMAND_PRESS : PLAYER_COMMAND_WAIT;
        // A direction of -1 gives none, so the method chooses it. The first case goes along the
        // player's facing to 7,000. In the second the ball travels towards -x, so it is sent back
        // towards +x, 2,000 on from where it lies: 300 + 2,000 = 2,300.
        ASSERT_EQ(1, me->CheckAndReflectBall(1000, -1)) << c.pressing;
        EXPECT_EQ(FOOTBALL_STATE_REFLECT, ball.GetBallState());
        EXPECT_EQ(c.targetX, ball.m_KickArgs[0]) << c.pressing;
        EXPECT_EQ(0, ball.m_KickArgs[1]) << c.pressing;
        EXPECT_EQ(c.putX, ball.m_Status.m_Position.x) << c.pressing;
    }
}

TEST_F(PossessionTest, EarlyTouchOnAShotIsCommentedAndKnocksThePlayer)
{
    Name(me, "Name2");
    CPlayer* shooter = P(1, 9);
    share->m_pLastBallOwner = shooter;
    BallPath(FOOTBALL_STATE_SHOOT, {M3DXVector3(300, 0, 0), M3DXVector3(-200, 0, 0), M3DXVector3(-700, 0, 0)});
    // Starts from a neutral command so that the change to the foul command and state below can
    // only come from the deflection.
    me->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    ASSERT_EQ(1, me->CheckAndReflectBall(1000, 4));
    EXPECT_TRUE(HasCue('c', {4756, 1020 + 462}));
    EXPECT_EQ(12000, ball.m_KickArgs[0]);  // a slow ball still flies 12,000
    EXPECT_EQ(PLAYER_COMMAND_FOUL, me->m_Move.m_nCommand);
    EXPECT_EQ(PLAYER_STATE_FOUL, me->m_Move.m_nState);
}

TEST_F(PossessionTest, AShotByTheOtherSideIsBlockedByAnOutfielderInItsPath)
{
    // The shot comes by 1,000 to his side, 1,800 from him: a defender who is
    // running to his place gets a leg to it; his own side's shot, the
    // keeper, a pass, a held ball and a ball outside open play are left
    // alone.
    const struct {
        int shooterTeam, blockerSlot;
        FOOTBALLSTATE flight;
        MATCH_STATE matchState;
        bool captured;
        int blocked;
    } cases[] = {
        {1, 5, FOOTBALL_STATE_SHOOT, MATCH_STATE_NORMAL, false, 1},
        {1, 5, FOOTBALL_STATE_LOB_SHOOT, MATCH_STATE_NORMAL, false, 1},
        {0, 5, FOOTBALL_STATE_SHOOT, MATCH_STATE_NORMAL, false, 0},
        {1, 0, FOOTBALL_STATE_SHOOT, MATCH_STATE_NORMAL, false, 0},
        {1, 5, FOOTBALL_STATE_PASS, MATCH_STATE_NORMAL, false, 0},
        {1, 5, FOOTBALL_STATE_SHOOT, MATCH_STATE_CORNER, false, 0},
        {1, 5, FOOTBALL_STATE_SHOOT, MATCH_STATE_NORMAL, true, 0},
    };
    // The first two rows are the shots that are blocked. Each later row differs from the first in
    // one value only, so a wrong result points to the condition that failed.
    for (const auto& c : cases) {
        SetUp();
        share->m_eMatchState = c.matchState;
        CPlayer* blocker = P(0, c.blockerSlot);
        Stand(blocker, 0, 0, 4);
        blocker->m_Move.m_nState = PLAYER_STATE_RUNTO;
        share->m_pLastKicker = P(c.shooterTeam, 9);
        // At the first point the ball is about 1,803 away (1,500 along and 1,000 across), and it
        // passes 1,000 to his side one step later.
        BallPath(c.flight, {M3DXVector3(1500, 0, 1000), M3DXVector3(0, 0, 1000), M3DXVector3(-1500, 0, 1000)});
        if (c.captured)
            ball.SetCapture(P(1, 0));
        // Comes after the player, the path and any hold are in place, so that the block is judged
        // on this layout and not on the one from SetUp.
        UpdateBallRelation(blocker);
        EXPECT_EQ(c.blocked, blocker->CheckBlockShot()) << c.shooterTeam << " " << c.blockerSlot << " " << c.flight;
        // Ties the two effects together: the flight must turn into a reflection when a block is
        // reported, and must not when none is.
        EXPECT_EQ(c.blocked == 1, ball.GetBallState() == FOOTBALL_STATE_REFLECT) << c.flight;
    }
    // Beyond his reach the shot goes by.
    SetUp();
    share->m_pLastKicker = P(1, 9);
    BallPath(FOOTBALL_STATE_SHOOT, {M3DXVector3(1500, 0, 3000), M3DXVector3(0, 0, 3000), M3DXVector3(-1500, 0, 3000)});
    UpdateBallRelation(me);
    EXPECT_EQ(0, me->CheckBlockShot());
    EXPECT_EQ(FOOTBALL_STATE_SHOOT, ball.GetBallState());
}

TEST_F(PossessionTest, ReceptionPhrasesOfTheTeamInPossession)
{
    Name(me, "Name2");
    CPlayer* passer = P(0, 7);
    Name(passer, "Name3");
    int named = 0, passTo = 0, inArea = 0, longBall = 0;
    const std::vector<std::vector<int>> allowed = {
        {4937, 1020 + 464}, {4762, 1020 + 462}, {4938, 1020 + 464}, {4939, 1030 + 463, 4940, 1020 + 462}};
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        Math::SeedRandom(seed);
        host.cues.clear();
        // The seeds are shared out in threes: remainder 0 puts the receiver in the area, 1 makes
        // it a long pass, and 2 is an ordinary pass in midfield. Each situation gets 100 of the
        // 300 seeds.
        const bool area = seed % 3 == 0;
        const bool lng = seed % 3 == 1;
        Stand(me, area ? 100000 : 0, 0, 4);
        t0->m_sTeamState = 1;
        share->m_pLastBallOwner = passer;
        ball.m_Status.m_State = lng ? FOOTBALL_STATE_LONG_PASS : FOOTBALL_STATE_PASS;
        me->PlayerGetBallSound();
        for (const auto& c : host.cues) {
            ASSERT_EQ('c', c.kind);
            ASSERT_TRUE(std::find(allowed.begin(), allowed.end(), c.slots) != allowed.end()) << c.slots[0];
            named += c.slots == allowed[0];
            passTo += c.slots == allowed[1];
            inArea += c.slots == allowed[2];
            longBall += c.slots == allowed[3];
            // Reads as "this phrase only in the area", and the next line as "that phrase only
            // after a long pass". The other two phrases may come in any situation.
            EXPECT_TRUE(c.slots != allowed[2] || area);
            EXPECT_TRUE(c.slots != allowed[3] || lng);
        }
    }
    EXPECT_GT(named, 0);
    EXPECT_GT(passTo, 0);
    EXPECT_GT(inArea, 0);
    EXPECT_GT(longBall, 0);
}

TEST_F(PossessionTest, LateInterceptionCommentOncePerMatchAndDeepTackles)
{
    Name(me, "Name2");
    share->m_uMatchTime = 40 * 12000;
    share->m_pLastBallOwner = P(1, 7);
    int late = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        Math::SeedRandom(seed);
        host.cues.clear();
        t0->m_sTeamState = -1;
        me->m_Move.m_nState = PLAYER_STATE_RUNTO;
        ball.m_Status.m_State = FOOTBALL_STATE_LONG_PASS;
        me->PlayerInterceptionSound();
        for (const auto& c : host.cues)
            if (c.kind == 'c' && c.slots == std::vector<int>{1020 + 464, 4787})
                ++late;
    }
    // The conditions are renewed for all 400 seeds, yet the phrase is heard once, because the
    // played flag is set the first time and nothing in the loop resets it.
    EXPECT_EQ(1, late);
    EXPECT_EQ(1, share->m_bInterceptCommentPlayed);

    // A tackle on an opponent deep in this team's half.
    share->m_uMatchTime = 0;
    // The opponent is the last owner set at the top of the test. Only his place changes between
    // the two loops: at -50,000 the tackle gets its phrase within ten seeds, and at -40,000 it
    // gets none with any of them.
    Stand(P(1, 7), -50000, 0, 12);
    bool deep = false;
    for (uint32_t seed = 1; seed <= 10 && !deep; ++seed) {
        Math::SeedRandom(seed);
        host.cues.clear();
        me->m_Move.m_nState = PLAYER_STATE_TACKLE;
        deep = me->PlayerInterceptionSound() == 1 && HasCue('s', {4781});
    }
    EXPECT_TRUE(deep);
    Stand(P(1, 7), -40000, 0, 12);
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        Math::SeedRandom(seed);
        host.cues.clear();
        EXPECT_EQ(0, me->PlayerInterceptionSound());
    }
}

}  // namespace
