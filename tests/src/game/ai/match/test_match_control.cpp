// The rules of the match as the team manager keeps them: the match-state
// machine's refusals and comment codes, the message a two-phone host sends,
// the dead-ball driver's shoot-out and injury wait, the referee pool of each
// situation, the penalty areas, the clock and its added time, the end of a
// match, offside, substitutions and the position flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/ai/officials/RefereePoolEntrance.h"
#include "src/game/ai/player/Player.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/VarsManager.h"

namespace {

// A host that records the two-phone messages and lets a test press keys
// and touch the screen.
class CRecordingHost : public CHeadlessMatchHost {
public:
    // The arguments of one EnterMPState call, kept in their order. In the tests below state 12
    // announces a change of match state and 13 a penalty; what a, b and c carry depends on that.
    struct Message {
        int state, a, b, c;
    };
    // One shared bit is enough, so pressedKeys = 7 answers yes to a mask that holds any of the
    // three lowest bits.
    bool IsKeyPressed(int mask) override { return (pressedKeys & mask) != 0; }
    bool IsTouchBegan(int& x, int& y) override
    {
        // The coordinates are written even when there is no touch; only the return value says
        // whether they count.
        x = touchX;
        y = touchY;
        return touch;
    }
    // This and IsMultiPlayerHost share one flag, so the fixture is either a match on a single
    // phone or the hosting phone of two, never the client.
    bool HasMultiPlayerManager() const override { return multiplayer; }
    bool IsMultiPlayerHost() const override { return multiplayer; }
    void EnterMPState(int state, int a, int b, int c) override { messages.push_back({state, a, b, c}); }
    void PlayMatchSFX(int id) override { effects.push_back(id); }
    void PushCrowdNoise(int id) override { noises.push_back(id); }
    // Copies the slots into a vector of its own, because the array belongs to the caller and may
    // be gone when the test looks at it.
    void PlayMatchConcat(const int* slots, int count) override { concats.emplace_back(slots, slots + count); }
    void PlayMatchStream(int slot) override { streams.push_back(slot); }
    int FindTeamNameSound(const char*, int form) override
    {
        // Keeps the form asked for, so that a test can check afterwards that it stayed in the
        // range the sounds have.
        teamSoundForms.push_back(form);
        return 0;  // every team has a recording
    }

    int pressedKeys = 0;
    bool touch = false;
    int touchX = 0, touchY = 0;
    bool multiplayer = false;
    // The records from here on only grow. Neither the host nor SetUp empties them, so a test
    // clears the ones it reads just before the step it wants to observe.
    std::vector<Message> messages;
    std::vector<int> effects;
    std::vector<int> noises;
    std::vector<std::vector<int>> concats;
    std::vector<int> streams;
    std::vector<int> teamSoundForms;
};

// A team manager wired to a device, a ball, a presenter and a camera, with
// both sides set up and the first half running.
class MatchControlTest : public ::testing::Test {
protected:
    // Many tests call this again to get a fresh match for each case. The manager, device, ball,
    // presenter and camera are then replaced, so a CTeam or CPlayer pointer taken before is dead.
    // The host object stays: only its m_flags are reset, while pressed keys, the multiplayer flag
    // and the recorded calls carry over.
    void SetUp() override
    {
        SetMatchHost(&host);
        MatchHost()->m_flags = IMatchHost::Flags();
        tm = std::make_unique<CTeamManager>();
        device = std::make_unique<CDevice>();
        ball = std::make_unique<CFootBall>();
        presenter = std::make_unique<CAnimationManager>();
        camera = std::make_unique<CKXCamera>();
        // Only a carrier for the pointers: CopyLinks takes them over into the manager and the
        // device, while the fixture's members go on owning the objects.
        CAIBase links;
        links.m_pDevice = device.get();
        links.m_pFootBall = ball.get();
        links.m_pTeamManager = tm.get();
        links.m_pAnimationManager = presenter.get();
        links.m_pKXCamera = camera.get();
        // The links go in before SetupStatusAndInfo, so the set-up already runs with its device,
        // ball and presenter in place.
        tm->CopyLinks(links);
        device->CopyLinks(links);
        tm->SetupStatusAndInfo();
        // The step of match length 0. The clock tests count on it: one frame of 33 ms adds 120
        // units, a hundredth of a match minute.
        device->m_nClockStep = 120;
        Info().m_nAIType = AI_TYPE_NORMAL;
        // A plain match without extra time or stoppage scenes is the base; a test that needs
        // another rule sets it after SetUp, or the next SetUp would overwrite it.
        Info().m_nExtraTimeRule = 0;
        Info().m_bStoppageScenes = 0;
        Status().m_nPeriod = MATCH_PERIOD_FIRST_HALF;
    }
    void TearDown() override
    {
        MatchHost()->m_flags = IMatchHost::Flags();
        // The match objects are still alive at this point and are destroyed later as members, so
        // their destructors run with no host set.
        SetMatchHost(nullptr);
    }

    // Goes through tm on each call, so it stays right after a second SetUp; a reference kept
    // across SetUp would not.
    _TeamShareStatus& Status() { return *tm->GetShareStatus(); }
    _NewMatchInfo& Info() { return *device->GetMatchInfo(); }
    CTeam* Team(int side) { return tm->GetTeam(side); }
    CPlayer* Player(int side, int slot) { return Team(side)->GetPlayer(slot); }
    void Place(CPlayer* p, int x, int z) { p->m_Move.m_vPos = M3DXVector3(x, 0, z); }

    CRecordingHost host;
    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CDevice> device;
    std::unique_ptr<CFootBall> ball;
    std::unique_ptr<CAnimationManager> presenter;
    std::unique_ptr<CKXCamera> camera;
};

// Puts squad records 0..size-1 into line-up entries in order.
void StartingOrder(CTeam* team, int size)
{
    // Tells the team how many of its line-up entries are real players. The tests use 16: eleven on
    // the pitch and entries 11 to 15 on the bench.
    team->m_TeamInfo.data[_TeamDataBase::kPlayerCount] = (uint8_t)size;
    for (int k = 0; k < CTeam::kSquadSize; ++k) {
        team->m_LineUp[k].chosen = 0;
        // Entries past the size repeat record 0, so a plan must use entries below the size to name
        // a real bench player.
        team->m_LineUp[k].squadRecord = (uint8_t)(k < size ? k : 0);
        // Equal squadRecord and member mean that nothing is planned for this entry; a planned
        // change is a difference between the two.
        team->m_LineUp[k].member = team->m_LineUp[k].squadRecord;
    }
}

// Plans bench entry j to come on for field slot k.
void Plan(CTeam* team, int k, int j)
{
    // Swaps only the planned members. squadRecord goes on naming who holds the place until the
    // change is made, which is how the manager can tell who goes off and who comes on.
    std::swap(team->m_LineUp[k].member, team->m_LineUp[j].member);
}

// ---- match-state machine ------------------------------------------------------

TEST_F(MatchControlTest, OpenPlayCannotResumeWhileADecisionIsPending)
{
    tm->SetMatchState(MATCH_STATE_DECISION, Team(0), 0, 0);
    Status().m_nFramesSinceSetMatchState = 37;
    // Asks for open play with another side and another spot, so a refusal that still let one of
    // the arguments through would show.
    tm->SetMatchState(MATCH_STATE_NORMAL, Team(1), 5, 5);
    EXPECT_EQ(MATCH_STATE_DECISION, Status().m_eMatchState);
    EXPECT_EQ(37, Status().m_nFramesSinceSetMatchState);  // not even the counter
    EXPECT_EQ(Team(0), Status().m_pAwardedTeam);
}

TEST_F(MatchControlTest, TheSameStateOnlyResetsTheFrameCounter)
{
    tm->SetMatchState(MATCH_STATE_THROW_IN, Team(0), 100, 200);
    Status().m_nFramesSinceSetMatchState = 12;
    // A value no stoppage sets, so that a comment raised a second time for the same state would be
    // noticed.
    Status().m_nCommentEvent = -1;
    // The repeated state comes with side 1 and spot 300, 400, and all of it is dropped: the first
    // award and its spot stand. Calls that want a real change must therefore pass through another
    // state first.
    tm->SetMatchState(MATCH_STATE_THROW_IN, Team(1), 300, 400);
    EXPECT_EQ(0, Status().m_nFramesSinceSetMatchState);
    EXPECT_EQ(Team(0), Status().m_pAwardedTeam);
    EXPECT_EQ(100, Status().m_nRestartX);
    EXPECT_EQ(-1, Status().m_nCommentEvent);
}

TEST_F(MatchControlTest, AShootOutIgnoresGoalsGoalKicksAndCorners)
{
    tm->SetMatchState(MATCH_STATE_NORMAL, Team(0), 0, 0);
    // Set after open play has begun, so the refusals below come from the period alone.
    Status().m_nPeriod = MATCH_PERIOD_SHOOT_OUT;
    for (MATCH_STATE s : {MATCH_STATE_GOAL, MATCH_STATE_GOAL_KICK, MATCH_STATE_CORNER}) {
        tm->SetMatchState(s, Team(1), 0, 0);
        EXPECT_EQ(MATCH_STATE_NORMAL, Status().m_eMatchState) << s;
    }
    // The penalty is the one restart a shoot-out needs, so it must still get through where goals
    // and corners are refused.
    tm->SetMatchState(MATCH_STATE_PENALTY, Team(1), -1, -1);
    EXPECT_EQ(MATCH_STATE_PENALTY, Status().m_eMatchState);
}

TEST_F(MatchControlTest, AGoalInExtraTimeUnderGoldenGoalEndsThePeriod)
{
    struct Case {
        int rule, period;
        int expected;
    } cases[] = {
        {2, 3, MATCH_STATE_HALF_END}, {2, 4, MATCH_STATE_HALF_END}, {2, 2, MATCH_STATE_GOAL},
        {0, 3, MATCH_STATE_GOAL},     {1, 3, MATCH_STATE_GOAL},     {3, 4, MATCH_STATE_GOAL},
    };
    // Only rule 2 in periods 3 and 4 turns the goal into a half end. The same rule in period 2,
    // and rules 0, 1 and 3 in extra time, leave it a goal.
    for (const Case& c : cases) {
        SetUp();
        Info().m_nExtraTimeRule = c.rule;
        Status().m_nPeriod = c.period;
        tm->SetMatchState(MATCH_STATE_NORMAL, Team(0), 0, 0);
        tm->SetMatchState(MATCH_STATE_GOAL, Team(1), 7, 8);
        EXPECT_EQ(c.expected, Status().m_eMatchState) << c.rule << " " << c.period;
        if (c.expected == MATCH_STATE_HALF_END) {
            // The half end does not inherit the goal's arguments: instead of side 1 and the spot
            // 7, 8 it carries side 0 and -1, -1, meaning no spot.
            EXPECT_EQ(Team(0), Status().m_pAwardedTeam);
            EXPECT_EQ(-1, Status().m_nRestartX);
            EXPECT_EQ(-1, Status().m_nRestartZ);
        }
    }
}

TEST_F(MatchControlTest, EachStoppageSetsItsCommentCode)
{
    struct Case {
        MATCH_STATE state;
        int period;
        int code;
    } cases[] = {
        {MATCH_STATE_THROW_IN, 1, 9},      {MATCH_STATE_GOAL_KICK, 1, 15}, {MATCH_STATE_CORNER, 1, 8},
        {MATCH_STATE_OFFSIDE_FREE_KICK, 1, 6}, {MATCH_STATE_PENALTY, 1, 5}, {MATCH_STATE_KICK_OFF, 1, 16},
        {MATCH_STATE_ENTRANCE, 1, 24},     {MATCH_STATE_HALF_END, 1, 0},   {MATCH_STATE_HALF_END, 3, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Status().m_nPeriod = c.period;
        // With extra time agreed, the end of period 3 is followed by another period, so it gets
        // code 0 like the end of the first half.
        Info().m_nExtraTimeRule = 1;
        tm->SetMatchState(MATCH_STATE_NORMAL, Team(0), 0, 0);
        // Cleared after open play is set, so the code read below can only come from the state
        // under test.
        Status().m_nCommentEvent = -1;
        tm->SetMatchState(c.state, Team(0), 1000, 1000);
        EXPECT_EQ(c.code, Status().m_nCommentEvent) << c.state;
    }
}

TEST_F(MatchControlTest, ThePeriodEndCodeSaysWhatFollows)
{
    // Code 0 is a break with more to play, 1 leads to extra time, 2 to penalties and 4 ends the
    // match. The third and fourth rows share rule 1 and differ only in the score: 1-1 gives 1, 2-1
    // gives 4.
    struct Case {
        int period, rule, shootOutRule, goals0, goals1;
        int code;
    } cases[] = {
        {2, 0, 0, 1, 1, 4},  // level, no extra time, no penalties: over
        {2, 0, 1, 1, 1, 2},  // straight to penalties
        {2, 1, 0, 1, 1, 1},  // extra time
        {2, 1, 0, 2, 1, 4},  // decided
        {4, 1, 1, 0, 0, 2},  // penalties after extra time
        {1, 0, 0, 3, 0, 0},  // half time
    };
    for (const Case& c : cases) {
        SetUp();
        Status().m_nPeriod = c.period;
        Info().m_nExtraTimeRule = c.rule;
        Status().m_bShootOutRule = (uint8_t)c.shootOutRule;
        // The score and the rules must be in place before the half end is set, because the code is
        // worked out inside that call.
        Team(0)->m_iGoals = c.goals0;
        Team(1)->m_iGoals = c.goals1;
        tm->SetMatchState(MATCH_STATE_NORMAL, Team(0), 0, 0);
        tm->SetMatchState(MATCH_STATE_HALF_END, Team(0), -1, -1);
        EXPECT_EQ(c.code, Status().m_nCommentEvent) << c.period << " " << c.rule << " " << c.shootOutRule;
    }
}

TEST_F(MatchControlTest, ASecondHalfKickOffStartsAtFortyFiveMinutes)
{
    Status().m_nPeriod = MATCH_PERIOD_SECOND_HALF;
    // 541,200 units are 45:06. The six seconds played over in the first half are taken back to
    // 540,000, which is 45 x 12,000, and the added time goes with them.
    Status().m_uMatchTime = 541200;
    Status().m_nAddedTime = 12000;
    tm->SetMatchState(MATCH_STATE_KICK_OFF, Team(1), 0, 0);
    EXPECT_EQ(540000u, Status().m_uMatchTime);
    EXPECT_EQ(0, Status().m_nAddedTime);

    SetUp();
    Status().m_uMatchTime = 541200;  // the first half is never capped
    tm->SetMatchState(MATCH_STATE_KICK_OFF, Team(0), 0, 0);
    EXPECT_EQ(541200u, Status().m_uMatchTime);
}

TEST_F(MatchControlTest, TheWalkOutClearsTheSidesFigures)
{
    Team(0)->m_iGoals = 3;
    tm->GetFigures(1).m_nCorners = 5;
    tm->SetMatchState(MATCH_STATE_ENTRANCE, Team(0), 0, 0);
    // Cleared does not mean zero everywhere: the possession time starts at 1 and the shoot-out
    // goals at -1, while goals and corners go to 0.
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(0, Team(side)->m_iGoals);
        EXPECT_EQ(1, tm->GetFigures(side).m_nPossessionTime);
        EXPECT_EQ(-1, tm->GetFigures(side).m_nShootOutGoals);
        EXPECT_EQ(0, tm->GetFigures(side).m_nCorners);
    }
}

// The walk-out's end moves the match on to the kick-off inside the referee's
// reaction; the kick-off's set-up whistles once and says one kick-off line
// ("vfx_kick_off" 4889, or the sequence that names the side, 4890 ...), not
// once more for every change of state that led there.
// When the walk-out ends on its last step, the closing phase of the change
// to the kick-off moves the walk-out on once more, which ends it and sets the
// kick-off from inside that change: the kick-off is set twice in one frame.
TEST_F(MatchControlTest, TheFirstKickOffBlowsOneWhistleAndSaysOneLine)
{
    // Seeds 1 to 4 only vary the random choices. Seeds 5 and 6 also put the walk-out on one of its
    // final steps, the two cases where ending it can set the kick-off twice.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        Math::SeedRandom(seed);
        tm->SetMatchState(MATCH_STATE_ENTRANCE, Team(0), 0, 0);
        if (seed > 4) {
            // The pool is fetched by its base type, so the cast is needed to reach the step. The
            // assertion stops the test if that place ever holds another kind of pool.
            auto* entrance = dynamic_cast<CRefereePoolEntrance*>(tm->GetRefereePool(REFEREE_POOL_ENTRANCE));
            ASSERT_NE(entrance, nullptr);
            entrance->m_nEntranceStep = seed == 5 ? ENTRANCE_STEP_FINAL_FIRST : ENTRANCE_STEP_FINAL_LAST;
        }
        Status().m_nPeriod = MATCH_PERIOD_FIRST_HALF;
        // The walk-out's own sounds are thrown away here, so the counts below cover just what
        // follows from its end.
        host.effects.clear();
        host.streams.clear();
        host.concats.clear();
        tm->SetPlacementState(PLACEMENT_STATE_FINISHED);
        // The change to the kick-off has to happen inside SetPlacementState. The loop after it
        // runs until the placement is pending, with 600 frames as a limit so that a stuck set-up
        // fails the counts instead of hanging.
        ASSERT_EQ(MATCH_STATE_KICK_OFF, Status().m_eMatchState);
        // Until the kick-off is set up.
        for (int frame = 0; frame < 600 && Status().m_ePlacementState != PLACEMENT_STATE_PENDING; ++frame)
            tm->UpdatePlacement();
        EXPECT_EQ(1, std::count(host.effects.begin(), host.effects.end(), 25)) << "kick-off whistles";
        // The line is spoken either as stream 4889 or as a sequence that begins with 4890. Both
        // are added up, so one of each would count as two and fail.
        int lines = (int)std::count(host.streams.begin(), host.streams.end(), 4889);
        for (const std::vector<int>& c : host.concats)
            lines += !c.empty() && c[0] == 4890;
        EXPECT_EQ(1, lines) << "kick-off lines";
    }
}

TEST(MatchControlMessages, TheDecisionMessagePacksStateSideAndSpot)
{
    // Read from the lowest byte up: state 7, side 1, then the spot's x and z in steps of 128. For
    // z, -5000 / 128 is -39.06, rounded down to -40, which is 0xD8 in the top byte.
    EXPECT_EQ(0xD80D0107u, CTeamManager::PackPendingDecision(7, 1, 100000, -5000));
    // Side -1, no team, becomes 0xFF in the second byte.
    EXPECT_EQ(0x0000FF02u, CTeamManager::PackPendingDecision(2, -1, 0, 0));
}

TEST_F(MatchControlTest, TheHostSendsThePendingDecisionToTheClient)
{
    host.multiplayer = true;
    // The pending decision has to be filled before the state changes, because the message is
    // packed and sent inside SetMatchState.
    tm->m_PendingDecision.m_eNextState = MATCH_STATE_OFFSIDE_FREE_KICK;
    tm->m_PendingDecision.m_pTeam = Team(1);
    tm->m_PendingDecision.m_nX = 100000;
    tm->m_PendingDecision.m_nZ = -5000;
    host.messages.clear();
    tm->SetMatchState(MATCH_STATE_DECISION, Team(0), 0, 0);
    ASSERT_EQ(1u, host.messages.size());
    EXPECT_EQ(12, host.messages[0].state);
    EXPECT_EQ(18, host.messages[0].a);
    EXPECT_EQ(0, host.messages[0].b);
    // The same word that PackPendingDecision gives for these values in the test above, passed as a
    // signed int.
    EXPECT_EQ((int)0xD80D0107u, host.messages[0].c);
}

// A free kick and a penalty after a foul tell the client which foul it was:
// (kind & 3) + 4 x the offender's side + 8 x his field slot. Without one the
// free kick carries -1; the penalty carries kind 1 (the client keeps its
// fouling player) or, without an offender, the kind with slot 31 (nobody).
// The penalty carries it above the taker's pad (none here: 0xFF).
TEST_F(MatchControlTest, FreeKickAndPenaltyMessagesDescribeTheFoul)
{
    host.multiplayer = true;
    // The first row: kind 2 by slot 5 of side 1 gives 2 + 4 x 1 + 8 x 5 = 46. The second: 3 + 0 +
    // 8 x 10 = 83. Nobody as offender in the last row gives 2 + 8 x 31 = 250, moved up by 256
    // above the pad.
    struct Case {
        MATCH_STATE state;
        int kind;
        int side, slot;  // the offender, side -1 none
        int expectA, expectC;
    } cases[] = {
        {MATCH_STATE_FOUL_FREE_KICK, 2, 1, 5, 8, 46},
        {MATCH_STATE_FOUL_FREE_KICK, 3, 0, 10, 8, 83},
        {MATCH_STATE_FOUL_FREE_KICK, 0, 0, 2, 8, 16},
        {MATCH_STATE_FOUL_FREE_KICK, 1, 1, 5, 8, -1},
        {MATCH_STATE_FOUL_FREE_KICK, 2, -1, 0, 8, -1},
        {MATCH_STATE_PENALTY, 2, 1, 5, 256 * 46 + 0xFF, 1},
        {MATCH_STATE_PENALTY, 3, 0, 4, 256 * 35 + 0xFF, 1},
        {MATCH_STATE_PENALTY, 1, 0, 4, 256 * 1 + 0xFF, 1},
        {MATCH_STATE_PENALTY, 2, -1, 0, 256 * (2 + 8 * 31) + 0xFF, 1},
    };
    for (const Case& c : cases) {
        // Going through open play makes each row a real change of state. Two free kicks in a row
        // would otherwise count as the same state, which only resets the frame counter.
        tm->SetMatchState(MATCH_STATE_NORMAL, Team(0), 0, 0);
        Info().m_nLastFoulCard = c.kind;
        // The offender and the kind are read while the message is built, so both are set before
        // the state changes.
        Status().m_pFoulOffender = c.side < 0 ? nullptr : Player(c.side, c.slot);
        host.messages.clear();
        tm->SetMatchState(c.state, Team(0), 40000, 1000);
        ASSERT_FALSE(host.messages.empty()) << c.state << " kind " << c.kind;
        // Takes the last message, since the change of state may have sent others before it.
        const CRecordingHost::Message& m = host.messages.back();
        EXPECT_EQ(c.state == MATCH_STATE_PENALTY ? 13 : 12, m.state);
        EXPECT_EQ(c.expectA, m.a) << c.state << " kind " << c.kind << " side " << c.side;
        if (c.state == MATCH_STATE_FOUL_FREE_KICK) {
            EXPECT_EQ(0, m.b);
        }
        EXPECT_EQ(c.expectC, m.c) << c.state << " kind " << c.kind << " side " << c.side;
    }
}

TEST_F(MatchControlTest, PeerStatesOutOfRangeAreDropped)
{
    tm->SetMatchState(MATCH_STATE_NORMAL, Team(0), 0, 0);
    // The last two pairs are refused for their side: 2 and -2 name no team, while -1 is accepted
    // further down as nobody's award. The others are refused for their state.
    const int bad[][2] = {{0, 0}, {21, 0}, {-3, 1}, {1000, 0}, {4, 2}, {4, -2}};
    for (const auto& b : bad) {
        EXPECT_FALSE(tm->SetMatchStateFromPeer(b[0], b[1], 0, 0)) << b[0] << " " << b[1];
        // A refused message must leave the match as it was, not merely return false.
        EXPECT_EQ(MATCH_STATE_NORMAL, Status().m_eMatchState);
    }
    EXPECT_TRUE(tm->SetMatchStateFromPeer(MATCH_STATE_THROW_IN, 1, 10, 20));
    EXPECT_EQ(MATCH_STATE_THROW_IN, Status().m_eMatchState);
    EXPECT_EQ(Team(1), Status().m_pAwardedTeam);
    EXPECT_TRUE(tm->SetMatchStateFromPeer(MATCH_STATE_BETWEEN_PERIODS, -1, -1, -1));
    EXPECT_EQ(nullptr, Status().m_pAwardedTeam);
    // A spot beyond the stadium is refused.
    EXPECT_FALSE(tm->SetMatchStateFromPeer(MATCH_STATE_INJURY, 0, 270337, 0));
    // 270,337 is one more than twice 135,168, the far edge of the penalty areas. The check covers
    // both axes and both signs.
    EXPECT_FALSE(tm->SetMatchStateFromPeer(MATCH_STATE_INJURY, 0, 0, -270337));
    EXPECT_EQ(MATCH_STATE_BETWEEN_PERIODS, Status().m_eMatchState);
    // A spot on the edge of the pitch is accepted and keeps its negative sign on the way in.
    EXPECT_TRUE(tm->SetMatchStateFromPeer(MATCH_STATE_INJURY, 0, -135168, 69632));
    EXPECT_EQ(-135168, Status().m_nRestartX);
}

TEST_F(MatchControlTest, PeerPlacementCommentAndPadsOutOfRangeAreDropped)
{
    EXPECT_TRUE(tm->SetClientPlacementFromPeer(12));
    EXPECT_EQ(12, Status().m_nClientPlacementValue);
    // 13 and -1 are the first values beyond each end of the range. The value accepted before them
    // has to survive both refusals.
    EXPECT_FALSE(tm->SetClientPlacementFromPeer(13));
    EXPECT_FALSE(tm->SetClientPlacementFromPeer(-1));
    EXPECT_EQ(12, Status().m_nClientPlacementValue);

    // The comment codes run from -1, no comment, to 34, so the values tried are the two ends and
    // the first one past each.
    EXPECT_TRUE(tm->SetCommentEventFromPeer(-1));
    EXPECT_TRUE(tm->SetCommentEventFromPeer(34));
    EXPECT_FALSE(tm->SetCommentEventFromPeer(35));
    EXPECT_FALSE(tm->SetCommentEventFromPeer(-2));
    EXPECT_EQ(34, Status().m_nCommentEvent);

    // No input manager: only "no pad" is a valid pad id.
    EXPECT_TRUE(tm->SetPenaltyPadsFromPeer(-1, -1));
    EXPECT_FALSE(tm->SetPenaltyPadsFromPeer(0, -1));
    EXPECT_FALSE(tm->SetPenaltyPadsFromPeer(-1, 4));
}

// ---- dead-ball driver ---------------------------------------------------------------

TEST(MatchControlShootOut, DecidesWhenTheOtherSideCannotCatchUp)
{
    // k is the index of the kick just taken, counted from 0, so even ones belong to side 0 and odd
    // ones to side 1. The decision is 0 to go on, or 1 or 2 for a win of side 0 or side 1. With k
    // = 7 and 0-2, side 0 has one kick left: 2 > 0 + 1, so side 1 has won.
    struct Case {
        int k, g0, g1;
        int decision;
    } cases[] = {
        {4, 3, 0, 0},   // 3 > 0 + 1 + 2 is false: side 1 still has kicks
        {5, 3, 0, 1},   // after kick 6: 3 > 0 + 2
        {0, 1, 0, 0},   {1, 0, 0, 0},   {7, 0, 2, 2},   {8, 2, 1, 0},   {8, 3, 1, 1},
        {9, 4, 4, 0},   // level after ten kicks: sudden death
        {9, 5, 4, 1},
        {10, 5, 4, 0},  // sudden death's first kick never decides
        {10, 9, 0, 0},  {11, 6, 5, 1},  {11, 5, 6, 2},  {11, 5, 5, 0},  {12, 7, 5, 0},  {13, 7, 6, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.decision, CTeamManager::ShootOutDecision(c.k, c.g0, c.g1)) << c.k << " " << c.g0 << "-" << c.g1;
}

TEST_F(MatchControlTest, TheShootOutStepWaitsSixtyFramesThenGoesOnOrEnds)
{
    Status().m_nPeriod = MATCH_PERIOD_SHOOT_OUT;
    // Kick index 4, the fifth kick, is under way at 3-0. That is one kick before the lead decides,
    // so the first pass must go on and the second must end it.
    Status().m_nShootOutKicks = 4;
    Team(0)->m_iGoals = 3;
    tm->SetMatchState(MATCH_STATE_NORMAL, Team(0), 0, 0);
    // Sixty updates must leave the state alone; the 61st books the kick and moves on.
    for (int i = 0; i < 60; ++i)
        tm->UpdatePlacement();
    EXPECT_EQ(MATCH_STATE_NORMAL, Status().m_eMatchState);
    tm->UpdatePlacement();
    // Kick 5 missed: the next kick is side 1's.
    EXPECT_EQ(MATCH_STATE_PENALTY, Status().m_eMatchState);
    EXPECT_EQ(Team(1), Status().m_pAwardedTeam);
    EXPECT_EQ(5, Status().m_nShootOutKicks);
    // A kick without a goal is booked as -1, and 0 marks one not taken yet. The booking has to use
    // the old index, 4, although the counter already stands at 5.
    EXPECT_EQ(-1, Status().m_nShootOutResults[4]);
    EXPECT_EQ(0, Status().m_nShootOutResults[5]);

    // Kick index 5 goes unscored as well. Side 1 now has two kicks left and trails by three, so
    // the match ends instead of awarding another penalty.
    tm->SetMatchState(MATCH_STATE_NORMAL, Team(1), 0, 0);
    for (int i = 0; i < 61; ++i)
        tm->UpdatePlacement();
    EXPECT_EQ(MATCH_STATE_HALF_END, Status().m_eMatchState);
}

TEST_F(MatchControlTest, AnInjuryStoppageMovesOnAfter181FramesOrAtAKey)
{
    // Mode 0 lets the wait run out, mode 1 presses one key and mode 2 holds three at once.
    for (int mode = 0; mode < 3; ++mode) {
        SetUp();
        tm->SetMatchState(MATCH_STATE_NORMAL, Team(0), 0, 0);
        tm->m_PendingDecision.m_eNextState = MATCH_STATE_INJURY;
        tm->m_PendingDecision.m_pTeam = Team(0);
        tm->m_PendingDecision.m_nX = 20000;
        tm->m_PendingDecision.m_nZ = 1000;
        tm->SetMatchState(MATCH_STATE_INJURY, Team(0), 20000, 1000);
        tm->SetPlacementState(PLACEMENT_STATE_WAITING);
        // Entering the waiting placement starts the count afresh, otherwise a second injury would
        // be cut short by the first.
        EXPECT_EQ(0, tm->m_nInjuryWait);
        if (mode == 0) {
            // The stoppage must still be waiting after each of 181 updates. The update after the
            // loop, the 182nd, is the one that moves it on, while with a key held the very first
            // one does.
            for (int i = 0; i < 181; ++i) {
                tm->UpdatePlacement();
                ASSERT_EQ(PLACEMENT_STATE_WAITING, Status().m_ePlacementState) << i;
            }
        } else {
            host.pressedKeys = mode == 1 ? 1 : 7;
        }
        tm->UpdatePlacement();
        EXPECT_EQ(PLACEMENT_STATE_REPLAY, Status().m_ePlacementState) << mode;
        // The key is released before the next step. The host also outlives SetUp, so a key left
        // down would spoil the following mode.
        host.pressedKeys = 0;
        tm->UpdatePlacement();
        EXPECT_EQ(PLACEMENT_STATE_FINISHED, Status().m_ePlacementState);
        tm->UpdatePlacement();
        // Outside the opponent's area the injury restarts with a free kick.
        EXPECT_EQ(MATCH_STATE_FOUL_FREE_KICK, Status().m_eMatchState);
    }
}

TEST_F(MatchControlTest, ACardRestartsWithAFreeKickAPenaltyOrTheWalkBack)
{
    // The area that counts is the one the awarded side attacks: at x = 100,000 side 0 gets a
    // penalty, at -100,000 only a free kick. With the scenes switched on, the card leads to the
    // walk back first, even for a foul in the area.
    struct Case {
        int option;
        int x, z;
        int next;
        int restartX;  // a penalty is taken from the penalty mark
    } cases[] = {
        {0, 20000, 0, MATCH_STATE_FOUL_FREE_KICK, 20000},
        {0, 100000, 0, MATCH_STATE_PENALTY, 104000},  // side 0 attacks +x: the opponent's area
        {0, -100000, 0, MATCH_STATE_FOUL_FREE_KICK, -100000},
        {1, 100000, 0, MATCH_STATE_REPOSITION, 100000},
    };
    for (const Case& c : cases) {
        SetUp();
        Info().m_bStoppageScenes = (uint8_t)c.option;
        tm->SetMatchState(MATCH_STATE_NORMAL, Team(0), 0, 0);
        tm->SetMatchState(MATCH_STATE_CARD, Team(0), c.x, c.z);
        // The finished placement by itself leaves the card in force; the next UpdatePlacement is
        // what picks the restart.
        tm->SetPlacementState(PLACEMENT_STATE_FINISHED);
        tm->UpdatePlacement();
        EXPECT_EQ(c.next, Status().m_eMatchState) << c.option << " " << c.x;
        EXPECT_EQ(Team(0), Status().m_pAwardedTeam);
        EXPECT_EQ(c.restartX, Status().m_nRestartX);
    }
}

TEST_F(MatchControlTest, AfterASubstitutionAPendingCardIsAPenaltyOnlyInTheArea)
{
    // The area begins at x = 92,160, so 100,000 lies inside and 80,000 outside. A card or an
    // injury is turned into a penalty or a free kick by its spot, while a throw-in stays one
    // wherever it is.
    struct Case {
        int pending;
        int x;
        int next;
    } cases[] = {
        {MATCH_STATE_CARD, 100000, MATCH_STATE_PENALTY},
        {MATCH_STATE_CARD, 80000, MATCH_STATE_FOUL_FREE_KICK},
        {MATCH_STATE_INJURY, 100000, MATCH_STATE_PENALTY},
        {MATCH_STATE_THROW_IN, 100000, MATCH_STATE_THROW_IN},
    };
    for (const Case& c : cases) {
        SetUp();
        tm->SetMatchState(MATCH_STATE_NORMAL, Team(0), 0, 0);
        // The substitution itself is set with no team and no spot, so the restart after it can
        // only come from this pending decision.
        tm->m_PendingDecision.m_eNextState = c.pending;
        tm->m_PendingDecision.m_pTeam = Team(0);
        tm->m_PendingDecision.m_nX = c.x;
        tm->m_PendingDecision.m_nZ = 0;
        Status().m_bSubstitutionPending = 1;
        tm->SetMatchState(MATCH_STATE_SUBSTITUTION, nullptr, 0, 0);
        // Unlike after a card, ending the placement is enough here: the next state is in force
        // when the call returns, without an update.
        tm->SetPlacementState(PLACEMENT_STATE_FINISHED);
        EXPECT_EQ(c.next, Status().m_eMatchState) << c.pending << " " << c.x;
        EXPECT_EQ(0, Status().m_bSubstitutionPending);
    }
}

TEST_F(MatchControlTest, AfterTheGoalReplayASubstitutionComesBeforeTheKickOffSetUp)
{
    // Both runs are the same up to the replay, and only the pending flag decides whether the match
    // goes to the substitution or on with the goal.
    for (int pending = 0; pending < 2; ++pending) {
        SetUp();
        tm->SetMatchState(MATCH_STATE_NORMAL, Team(0), 0, 0);
        tm->SetMatchState(MATCH_STATE_GOAL, Team(1), 0, 0);
        tm->SetPlacementState(PLACEMENT_STATE_ENTERED);  // the celebration starts
        EXPECT_EQ(3, Status().m_nCommentEvent);
        tm->SetPlacementState(PLACEMENT_STATE_REPLAY);
        EXPECT_EQ(26, Status().m_nCommentEvent);
        // Set after the replay has started and just before the update that ends it, which is the
        // point where the manager looks for waiting changes.
        Status().m_bSubstitutionPending = (uint8_t)pending;
        tm->UpdatePlacement();
        if (pending) {
            EXPECT_EQ(MATCH_STATE_SUBSTITUTION, Status().m_eMatchState);
        } else {
            EXPECT_EQ(MATCH_STATE_GOAL, Status().m_eMatchState);
            // The state stays a goal and only its placement goes back to pending, so the players
            // can be set up for the kick-off.
            EXPECT_EQ(PLACEMENT_STATE_PENDING, Status().m_ePlacementState);
        }
    }
}

TEST_F(MatchControlTest, TheFirstRedCardNeverAsksForATeamNameFormTheSoundsDoNotHave)
{
    Team(1)->m_iLastCardRed = 1;
    Team(1)->m_iRedCardCount = 1;
    Team(1)->m_iCardPlayer = 3;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        Math::SeedRandom(seed);
        SetUp();
        // The card has to be entered after SetUp, which builds new teams and so loses what was set
        // on the old ones.
        Team(1)->m_iLastCardRed = 1;
        Team(1)->m_iRedCardCount = 1;
        Team(1)->m_iCardPlayer = 3;
        host.teamSoundForms.clear();
        host.concats.clear();
        tm->SetMatchState(MATCH_STATE_NORMAL, Team(0), 0, 0);
        tm->SetMatchState(MATCH_STATE_CARD, Team(0), 20000, 0);
        tm->SetPlacementState(PLACEMENT_STATE_FINISHED);
        tm->UpdatePlacement();
        // The choice of line is random, which is why eight seeds are tried. Forms above 2 are the
        // ones the sounds do not have.
        for (int form : host.teamSoundForms)
            EXPECT_LE(form, 2) << seed;
        for (const std::vector<int>& c : host.concats)
            for (int slot : c)
                EXPECT_NE(2919, slot) << seed;  // no team-name line
    }
}

TEST_F(MatchControlTest, AHeroComingOnIsControlledInTheFieldSlotHeTakes)
{
    for (int side = 0; side < 2; ++side)
        StartingOrder(Team(side), 16);
    // The line-up is no longer in its starting order: field slot 7 holds
    // squad member 9 and slot 9 member 7.
    std::swap(Team(0)->m_LineUp[7].squadRecord, Team(0)->m_LineUp[9].squadRecord);
    // The planned members move together with the records, so the line-up has another order but no
    // change is waiting in it.
    std::swap(Team(0)->m_LineUp[7].member, Team(0)->m_LineUp[9].member);
    Info().m_nControlMode = CONTROL_MODE_CPU_VS_CPU;  // the hero sits on the bench
    // The hero is named by his squad number 14, which is also his bench entry here. No field slot
    // is controlled until he comes on.
    Info().m_nHeroSlot = 14;
    Info().m_nControlSlot = -1;
    // Member 9 in field slot 7 goes off for the hero. Because slot and member differ, a mix-up of
    // the two would give 9 instead of 7.
    Plan(Team(0), 7, 14);
    EXPECT_TRUE(tm->DoSubstitution(false));
    EXPECT_EQ(CONTROL_MODE_HERO, Info().m_nControlMode);
    EXPECT_EQ(7, Info().m_nControlSlot);  // the field slot, not squad member 9
}

TEST_F(MatchControlTest, TheRefereePoolFollowsTheMatchAndPlacementState)
{
    // No pool is active before the first change of match state, so an update at this point must
    // cope with -1.
    EXPECT_EQ(-1, tm->m_nActiveRefereePool);
    tm->UpdateRefereePool();  // nothing active: nothing happens
    struct Case {
        MATCH_STATE state;
        int placement;  // -1: only the match state changes
        int pool;
    } cases[] = {
        {MATCH_STATE_NORMAL, -1, 13},  {MATCH_STATE_GOAL, -1, 2},      {MATCH_STATE_KICK_OFF, -1, 2},
        {MATCH_STATE_THROW_IN, 3, 5},  {MATCH_STATE_GOAL_KICK, 3, 3},  {MATCH_STATE_CORNER, 3, 4},
        {MATCH_STATE_OFFSIDE_FREE_KICK, 3, 7}, {MATCH_STATE_FOUL_FREE_KICK, 3, 7}, {MATCH_STATE_PENALTY, 3, 8},
        {MATCH_STATE_HALF_END, 3, 9},  {MATCH_STATE_CARD, -1, 6},      {MATCH_STATE_BETWEEN_PERIODS, -1, 2},
        {MATCH_STATE_INTERACTION, -1, 10}, {MATCH_STATE_DECISION, -1, 1}, {MATCH_STATE_REPOSITION, -1, 11},
        {MATCH_STATE_SUBSTITUTION, -1, 12},
    };
    // Each row starts from a new manager, so the pool read is the choice made for this state and
    // not one left over from the row before.
    for (const Case& c : cases) {
        SetUp();
        Status().m_nPeriod = MATCH_PERIOD_FIRST_HALF;
        Info().m_nExtraTimeRule = 1;
        tm->SetMatchState(c.state, Team(0), 1000, 1000);
        // Rows with a placement read the pool only after that change; for those with -1 the match
        // state alone must have chosen it.
        if (c.placement >= 0)
            tm->SetPlacementState((PLACEMENT_STATE)c.placement);
        EXPECT_EQ(c.pool, tm->m_nActiveRefereePool) << c.state;
    }
}

TEST_F(MatchControlTest, PlacementChangesDoNotReinitialiseTheDecisionPool)
{
    tm->SetMatchState(MATCH_STATE_DECISION, Team(0), 0, 0);
    CRefereePool* pool = tm->GetRefereePool(REFEREE_POOL_DECISION);
    // Stands for progress the referees have made. Were the pool started again on a placement
    // change, the step would be lost and they would begin the decision anew.
    pool->m_nStep = 5;
    tm->SetPlacementState(PLACEMENT_STATE_REPLAY);
    EXPECT_EQ(5, pool->m_nStep);
    EXPECT_EQ(REFEREE_POOL_DECISION, tm->m_nActiveRefereePool);
}

TEST_F(MatchControlTest, PeriodEndAtAHalfBreaksForStatisticsAndTheNextHalfKicksOff)
{
    Info().m_nExtraTimeRule = 0;
    tm->SetMatchState(MATCH_STATE_HALF_END, Team(0), -1, -1);
    // Ending the placement runs on through the half-time replay into the break within one call,
    // which is why the replay appears as the previous state.
    tm->SetPlacementState(PLACEMENT_STATE_FINISHED);
    EXPECT_EQ(MATCH_STATE_BETWEEN_PERIODS, Status().m_eMatchState);
    EXPECT_EQ(MATCH_STATE_HALF_TIME_REPLAY, Status().m_ePrevMatchState);
    // The match stays in the break until this call, which moves on to the next period, swaps the
    // ends and sets the kick-off.
    tm->ResumeAfterBreak();
    EXPECT_EQ(MATCH_PERIOD_SECOND_HALF, Status().m_nPeriod);
    EXPECT_EQ(MATCH_STATE_KICK_OFF, Status().m_eMatchState);
    EXPECT_EQ(0, Team(0)->m_bSide);
    EXPECT_EQ(1, Team(1)->m_bSide);
}

// ---- per-frame bookkeeping --------------------------------------------------------------

TEST_F(MatchControlTest, TheHalfwayNoiseNeedsTheBallToComeFromTheOtherHalf)
{
    tm->SetMatchState(MATCH_STATE_NORMAL, Team(0), 0, 0);
    // Crossing to plus x gives 81 and to minus x gives 29. A ball on the line belongs to neither
    // half: -10 after 0 is silent, and so is 3 after 0, although 500 after -10 is not.
    struct Step {
        int x;
        int noise;  // 0 none
    } steps[] = {{0, 0}, {-10, 0}, {500, 81}, {20000, 0}, {-1, 29}, {0, 0}, {3, 0}};
    for (const Step& st : steps) {
        host.noises.clear();
        ball->SetPosition(M3DXVector3(st.x, 0, 0));
        // The ball's own previous position is made equal to the new one, so the crossing can only
        // be found from what the manager remembered at its last update.
        ball->m_Status.m_PrevPosition = ball->GetPosition();
        tm->UpdateInfo();
        if (st.noise)
            EXPECT_EQ(std::vector<int>{st.noise}, host.noises) << st.x;
        else
            EXPECT_TRUE(host.noises.empty()) << st.x;
    }
    // One UpdateInfo counts one frame, whether or not there was a noise.
    EXPECT_EQ((int)(sizeof steps / sizeof steps[0]), Status().m_nFrameCounter);
}

// A winning tackle starts a player's recent-tackle countdown (60 or 100
// frames); the match runs it down by the frame step to 0 and drops a value
// past 200 at once.
TEST_F(MatchControlTest, TheRecentTackleCountdownRunsDownEachFrame)
{
    tm->SetMatchState(MATCH_STATE_NORMAL, Team(0), 0, 0);
    // 200.5 still loses its frame and becomes 199.5, while 201 is dropped to 0. At 16 ms a frame
    // counts 16 / 33, so 33 frames take off 16 and leave 44. Below zero the value is lifted to 0.
    struct Case {
        int frameMs;
        float start;
        int frames;
        float expect;
    } cases[] = {
        {33, 60.0f, 1, 59.0f},   {33, 100.0f, 1, 99.0f},  {33, 60.0f, 60, 0.0f},  {33, 60.0f, 75, 0.0f},
        {33, 0.5f, 1, 0.0f},     {33, 0.0f, 3, 0.0f},     {33, 200.0f, 1, 199.0f}, {33, 200.5f, 1, 199.5f},
        {33, 201.0f, 1, 0.0f},   {33, 1000.0f, 1, 0.0f},  {33, -3.0f, 1, 0.0f},    {16, 60.0f, 33, 44.0f},
    };
    for (const Case& c : cases) {
        // The countdown is kept in frames of 33 ms, so the frame time has to be set before the
        // updates are run.
        host.SetFrameTime(c.frameMs);
        for (int side = 0; side < 2; ++side)
            for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot)
                Player(side, slot)->m_fRecentTackleCountdown = (slot == 4) ? c.start : 0.0f;
        for (int f = 0; f < c.frames; ++f)
            tm->UpdateInfo();
        for (int side = 0; side < 2; ++side) {
            // A tolerance is needed because adding up 33 steps of 16 / 33 is not exact in floating
            // point.
            EXPECT_NEAR(c.expect, Player(side, 4)->m_fRecentTackleCountdown, 1e-3f)
                << c.frameMs << " ms, " << c.start << " after " << c.frames << ", side " << side;
            EXPECT_EQ(0.0f, Player(side, 3)->m_fRecentTackleCountdown);
        }
    }
    host.SetFrameTime(33);
}

TEST_F(MatchControlTest, PossessionChangesFollowSideZeroAndBookTheClock)
{
    tm->SetMatchState(MATCH_STATE_NORMAL, Team(0), 0, 0);
    Team(0)->m_sTeamState = 1;
    Team(1)->m_sTeamState = -1;
    Status().m_nPossessionSide = 0;
    Status().m_nPrevPossessionSide = 0;
    Status().m_uMatchTime = 1000;
    // The clock stands at 1,000 and the last booking at 400, so the first update credits 600 units
    // and moves the booking up to 1,000.
    tm->GetFigures(0).m_nPossessionBooking = 400;

    // Side 0 keeps the ball: its possession time grows by the clock since
    // its booking.
    Status().m_pBallOwner = Player(0, 6);
    tm->UpdateBallOwnerState();
    EXPECT_EQ(0, Status().m_bPossessionSideChanged);
    EXPECT_EQ(600, tm->GetFigures(0).m_nPossessionTime);
    EXPECT_EQ(1000, tm->GetFigures(0).m_nPossessionBooking);
    EXPECT_EQ(0, Status().m_bPossessionChanged);

    // Side 1 wins it: both bookings restart, the states swap and the
    // changed flag starts counting.
    Status().m_uMatchTime = 1500;
    Status().m_pBallOwner = Player(1, 4);
    tm->UpdateBallOwnerState();
    EXPECT_EQ(1, Status().m_nPossessionSide);
    EXPECT_EQ(1, Status().m_bPossessionSideChanged);
    EXPECT_EQ(1, Team(1)->m_sTeamState);
    EXPECT_EQ(-1, Team(0)->m_sTeamState);
    // Both sides restart from the clock of the change. If one kept its old booking, the time the
    // other side had the ball would be credited to it later.
    EXPECT_EQ(1500, tm->GetFigures(0).m_nPossessionBooking);
    EXPECT_EQ(1500, tm->GetFigures(1).m_nPossessionBooking);
    EXPECT_EQ(1, Status().m_bPossessionChanged);
    EXPECT_EQ(0, Status().m_nPossessionChangedFrames);
    // The same owner again: the side-changed flag lasts for one update only, while the frame count
    // of the change goes on from 0 to 1.
    tm->UpdateBallOwnerState();
    EXPECT_EQ(0, Status().m_bPossessionSideChanged);
    EXPECT_EQ(1, Status().m_nPossessionChangedFrames);

    // A loose ball: nobody has it.
    Status().m_pBallOwner = nullptr;
    tm->UpdateBallOwnerState();
    // 2 is the value for a ball that belongs to neither side.
    EXPECT_EQ(2, Status().m_nPossessionSide);
}

TEST_F(MatchControlTest, ThreatRanksAreSharedByTiesAndApproximate)
{
    // The highest threat, 9, gets rank 1, the two fives share rank 2, and 1 follows with rank 3,
    // not 4, since a tie uses up one rank only. A threat of 0 gets no rank.
    const int threat[5] = {0, 5, 9, 5, 1};
    for (int slot = 0; slot < 11; ++slot) {
        // The players from slot 5 on have the highest threat but nobody in control of them. If
        // they were counted, they would take rank 1 from slot 2.
        Player(0, slot)->m_nControl = slot <= 4 ? PLAYER_CONTROL_CPU : PLAYER_CONTROL_NONE;
        Player(0, slot)->m_Move.m_nThreat = slot <= 4 ? threat[slot] : 100;
        Player(1, slot)->m_nControl = PLAYER_CONTROL_NONE;
    }
    tm->ComputeThreaten();
    const int rank[5] = {0, 2, 1, 2, 3};
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(rank[slot], Player(0, slot)->m_nThreatLine) << slot;
    for (int slot = 5; slot < 11; ++slot)
        EXPECT_EQ(0, Player(0, slot)->m_nThreatLine) << slot;
}

TEST_F(MatchControlTest, AStandingBallOwnerEndsThePeriodAfterThreeSeconds)
{
    tm->SetMatchState(MATCH_STATE_NORMAL, Team(0), 0, 0);
    Status().m_uMatchTime = 540000;
    // Far from the middle, so the period cannot end by the ordinary rule; only the wait for the
    // standing owner is left to end it.
    ball->SetPosition(M3DXVector3(110000, 0, 0));
    ball->m_Status.m_PrevPosition = ball->GetPosition();
    CPlayer* owner = Player(0, 9);
    // The owner has to be standing for the wait to count, which is what this state provides.
    owner->m_Move.m_nState = PLAYER_STATE_WAIT;
    Status().m_pBallOwner = owner;
    // Ninety frames of 33 ms are 2,970 ms, just short of three seconds. Meanwhile the clock stays
    // pinned at 540,000, the end of the half.
    for (int frame = 1; frame <= 90; ++frame) {
        tm->UpdateMatchTime();
        ASSERT_EQ(MATCH_STATE_NORMAL, Status().m_eMatchState) << frame;
        EXPECT_EQ(540000u, Status().m_uMatchTime);
    }
    tm->UpdateMatchTime();  // 91 x 33 ms = 3,003 ms
    EXPECT_EQ(MATCH_STATE_HALF_END, Status().m_eMatchState);
    // The wait is cleared when it ends the period, so the next period starts counting from
    // nothing.
    EXPECT_EQ(0, tm->m_PeriodEndWait.m_nStandingMs);
}

// ---- penalty areas, clock, end of match -----------------------------------------------------

TEST_F(MatchControlTest, PenaltyAreas)
{
    // side true is the area at minus x and false the one at plus x. The lower bound belongs to the
    // area and the upper does not: 92,160 is in and 135,168 out, -135,168 in and -92,160 out, and
    // z runs from -50,432 to 50,431.
    struct Case {
        bool side;
        int x, z;
        bool in;
    } cases[] = {
        {false, 92160, 0, true},          {false, 135168, 0, false},     {false, 100000, 50432, false},
        {true, -92160, 0, false},         {true, -92161, -50432, true},  {false, 92159, 0, false},
        {false, 135167, 50431, true},     {true, -135168, 0, true},      {true, 100000, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.in, tm->bInForbiddenZone(c.side, c.x, c.z)) << c.side << " " << c.x << " " << c.z;
}

TEST(MatchControlClock, GainAndAddedTimeRounding)
{
    EXPECT_EQ(120u, CTeamManager::ClockGain(120, 33));
    // 120 x 36 / 33 is 130.9, and the fraction is cut off. The step is meant for 33 ms, so a
    // longer frame gains more.
    EXPECT_EQ(130u, CTeamManager::ClockGain(120, 36));
    EXPECT_EQ(300u, CTeamManager::ClockGain(300, 33));
    // Added time is rounded to whole minutes of 12,000 units, with a half going up: 6,000 gives
    // one minute, 5,999 none, and 18,000, a minute and a half, gives two.
    EXPECT_EQ(12000, CTeamManager::RoundAddedTime(6000));
    EXPECT_EQ(0, CTeamManager::RoundAddedTime(5999));
    EXPECT_EQ(24000, CTeamManager::RoundAddedTime(18000));
    EXPECT_EQ(0, CTeamManager::RoundAddedTime(0));
}

TEST_F(MatchControlTest, TheClockRunsOnlyInOpenPlayWithTheFrameTime)
{
    tm->SetMatchState(MATCH_STATE_NORMAL, Team(0), 0, 0);
    tm->UpdateMatchTime();
    EXPECT_EQ(120u, Status().m_uMatchTime);
    host.SetFrameTime(36);
    tm->UpdateMatchTime();
    // 120 from the first frame and 130 from the one of 36 ms.
    EXPECT_EQ(250u, Status().m_uMatchTime);
    tm->SetMatchState(MATCH_STATE_THROW_IN, Team(0), 0, 0);
    // The throw-in stops the clock, so this update must add nothing.
    tm->UpdateMatchTime();
    EXPECT_EQ(250u, Status().m_uMatchTime);
}

TEST_F(MatchControlTest, RegularTimeOverWaitsForTheBallInTheMiddle)
{
    tm->SetMatchState(MATCH_STATE_NORMAL, Team(0), 0, 0);
    // Sixty units short of 45 minutes, so the next step of 120 crosses the end of regular time,
    // and that crossing is what rounds the added time.
    Status().m_uMatchTime = 540000 - 60;
    Status().m_nAddedTime = 6000;
    ball->SetPosition(M3DXVector3(100000, 0, 0));
    ball->m_Status.m_PrevPosition = ball->GetPosition();  // the ball stands still
    tm->UpdateMatchTime();
    EXPECT_EQ(12000, Status().m_nAddedTime);  // rounded up to a minute
    EXPECT_EQ(MATCH_STATE_NORMAL, Status().m_eMatchState);
    // Ten units before the end of the half plus its added minute, 540,000 + 12,000. The step would
    // overshoot by 110, which the pin has to cut off.
    Status().m_uMatchTime = 552000 - 10;
    tm->UpdateMatchTime();
    EXPECT_EQ(552000u, Status().m_uMatchTime);  // pinned at E + added
    EXPECT_EQ(MATCH_STATE_NORMAL, Status().m_eMatchState);  // the ball is deep in a half
    // Close enough to the middle for the period to end. The clock does not move any more, so the
    // place of the ball alone makes the difference.
    ball->SetPosition(M3DXVector3(58368, 0, 0));
    tm->UpdateMatchTime();
    EXPECT_EQ(MATCH_STATE_HALF_END, Status().m_eMatchState);
    EXPECT_EQ(552000u, Status().m_uMatchTime);
}

TEST_F(MatchControlTest, CanEndMatchByPeriodInAndOutOfCompetitions)
{
    // A competition differs from a friendly when the score is level: after period 4 without the
    // shoot-out rule the friendly ends and the competition goes on. A lead in period 3 ends the
    // match under rules 2 and 3 but not under rule 1.
    struct Case {
        bool competition;
        int period, rule, shootOut;
        bool level;
        bool end;
    } cases[] = {
        {false, 1, 0, 0, false, false}, {true, 1, 0, 0, false, false},
        {false, 2, 0, 0, true, true},   {false, 2, 0, 1, true, false}, {false, 2, 0, 1, false, true},
        {false, 2, 1, 0, true, false},  {false, 2, 1, 0, false, true},
        {true, 2, 0, 1, true, true},    {true, 2, 1, 0, true, false},  {true, 2, 1, 0, false, true},
        {false, 3, 1, 0, false, false}, {false, 3, 2, 0, false, true}, {false, 3, 3, 0, true, false},
        {true, 3, 3, 0, false, true},
        {false, 4, 1, 0, true, true},   {false, 4, 1, 1, true, false}, {false, 4, 1, 1, false, true},
        {true, 4, 1, 0, true, false},   {true, 4, 1, 0, false, true},
        {false, 5, 0, 0, true, true},   {true, 5, 0, 0, true, true},
    };
    // The manager is not given this object; it finds the competition flag through the store, so
    // one must be alive while the cases run.
    CTournament store;
    for (const Case& c : cases) {
        store.SetInTournament(c.competition);
        Status().m_nPeriod = c.period;
        Info().m_nExtraTimeRule = c.rule;
        Status().m_bShootOutRule = (uint8_t)c.shootOut;
        Team(0)->m_iGoals = 2;
        // Level is 2-2, otherwise side 0 leads 2-1.
        Team(1)->m_iGoals = c.level ? 2 : 1;
        EXPECT_EQ(c.end, tm->CanEndMatch() != 0)
            << c.competition << " period " << c.period << " rule " << c.rule << " S " << c.shootOut << " L "
            << c.level;
    }
    store.SetInTournament(false);
}

TEST_F(MatchControlTest, SubstitutionsAddThirtySecondsOnlyBeforeMinute42And87)
{
    // 504,000 is minute 42 and 1,044,000 minute 87, both at 12,000 units a minute. The minute
    // itself no longer adds, the unit before it still does, and extra time adds nothing.
    struct Case {
        int period;
        uint32_t clock;
        bool adds;
    } cases[] = {
        {1, 503999, true}, {1, 504000, false}, {2, 1043999, true}, {2, 1044000, false}, {3, 1100000, false},
        {4, 1300000, false},
    };
    for (const Case& c : cases) {
        Status().m_nPeriod = c.period;
        Status().m_uMatchTime = c.clock;
        EXPECT_EQ(c.adds, tm->CheckExtraTime()) << c.period << " " << c.clock;
    }
}

// ---- offside ----------------------------------------------------------------------------

TEST_F(MatchControlTest, OffsideAtTheHalfwayLineNeedsMoreThanHalfAMetre)
{
    tm->SetMatchState(MATCH_STATE_NORMAL, Team(0), 0, 0);
    // Side 0 attacks +x; every defender of side 1 is in his own half.
    for (int slot = 0; slot < 11; ++slot) {
        // The keeper stays deep at 130,000, while the other ten stand between -6,000 and -15,000,
        // behind the runner. With no field player ahead of halfway, the line falls back to x = 0.
        Place(Player(1, slot), slot == 0 ? 130000 : -5000 - slot * 1000, 0);
        Player(1, slot)->m_nControl = PLAYER_CONTROL_CPU;
        Player(0, slot)->m_nControl = PLAYER_CONTROL_CPU;
        Place(Player(0, slot), -20000, 0);
    }
    CPlayer* passer = Player(0, 5);
    CPlayer* runner = Player(0, 9);
    Status().m_pBallOwner = passer;
    Status().m_pLastBallOwner = passer;
    // The runner may be 1,280 units past the line; the next unit makes him offside.
    Place(runner, 1280, 0);
    EXPECT_FALSE(tm->IsPlayerOffside(runner, 0));
    Place(runner, 1281, 0);
    EXPECT_TRUE(tm->IsPlayerOffside(runner, 1));
    EXPECT_EQ(0, Status().m_nOffsideLineX);

    // Level with the passer counts; one unit behind him does not.
    Place(passer, 30000, 0);
    // The passer at 30,000 now sets the limit in place of the halfway line, and here no margin is
    // allowed: the same x is already offside.
    Place(runner, 30000, 0);
    EXPECT_TRUE(tm->IsPlayerOffside(runner, 0));
    Place(runner, 29999, 0);
    EXPECT_FALSE(tm->IsPlayerOffside(runner, 0));

    // Neither a ball owner nor a last ball owner: nobody is offside.
    Place(runner, 60000, 0);
    Status().m_pBallOwner = nullptr;
    Status().m_pLastBallOwner = nullptr;
    EXPECT_FALSE(tm->IsPlayerOffside(runner, 1));

    // The list after a pass names the runner, never the passer.
    Status().m_pLastBallOwner = passer;
    // With no owner the last one counts as the passer. He stands at 50,000 and the runner still at
    // 60,000, ahead of him.
    Place(passer, 50000, 0);
    tm->FindAllOffsidePlayer(Team(0));
    EXPECT_TRUE(tm->IsInOffsidePlayerList(runner));
    EXPECT_FALSE(tm->IsInOffsidePlayerList(passer));
    // The list is indexed by field slot, so the runner from slot 9 is found at entry 9.
    EXPECT_EQ(runner, Status().m_pOffsidePlayers[9]);
    tm->ClearPotentialOffsidePlayerList();
    EXPECT_FALSE(tm->IsInOffsidePlayerList(runner));

    // Corners and throw-ins are never offside.
    for (MATCH_STATE st : {MATCH_STATE_CORNER, MATCH_STATE_THROW_IN}) {
        // Written straight into the status, so that nothing else changes and only the match state
        // can make the difference.
        Status().m_eMatchState = st;
        EXPECT_FALSE(tm->IsPlayerOffside(runner, 0)) << st;
    }
}

TEST_F(MatchControlTest, TheMirroredSideAttacksMinusXForOffside)
{
    tm->SetMatchState(MATCH_STATE_NORMAL, Team(0), 0, 0);
    for (int slot = 0; slot < 11; ++slot) {
        Player(0, slot)->m_nControl = PLAYER_CONTROL_CPU;
        Player(1, slot)->m_nControl = PLAYER_CONTROL_CPU;
        // Side 0 stands well up the pitch, so that the single player moved back below is the one
        // to set the line for side 1.
        Place(Player(0, slot), 20000, 0);
        Place(Player(1, slot), 40000, 0);
    }
    Place(Player(0, 3), -30000, 0);  // the deepest defender of side 0 sets the line
    Place(Player(0, 0), -130000, 0); // the keeper does not
    CPlayer* runner = Player(1, 9);
    Status().m_pBallOwner = Player(1, 4);
    // The margin is the same 1,280 units as at halfway, counted the other way: -30,000 - 1,280 =
    // -31,280 is still allowed and one unit further is not.
    Place(runner, -31281, 0);
    EXPECT_TRUE(tm->IsPlayerOffside(runner, 1));
    EXPECT_EQ(-30000, Status().m_nOffsideLineX);
    Place(runner, -31280, 0);
    EXPECT_FALSE(tm->IsPlayerOffside(runner, 0));
}

// ---- substitutions ------------------------------------------------------------------------

TEST_F(MatchControlTest, SubstitutionSummaries)
{
    // The summary is 3 for exactly one change, 2 for several by one side, 1 when both sides change
    // and 0 for none.
    struct Case {
        int changes0, changes1;
        int summary;
    } cases[] = {{1, 0, 3}, {0, 1, 3}, {2, 0, 2}, {0, 3, 2}, {1, 1, 1}, {0, 0, 0}};
    for (const Case& c : cases) {
        SetUp();
        for (int side = 0; side < 2; ++side)
            StartingOrder(Team(side), 16);
        // The plans pair slot 10 with entry 11, slot 9 with 12 and slot 8 with 13, so no two of
        // them touch the same entry.
        const int n[2] = {c.changes0, c.changes1};
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < n[side]; ++i)
                Plan(Team(side), 10 - i, 11 + i);
        tm->RealDoSubstitution(false);
        EXPECT_EQ(c.summary, tm->m_nSubstitutionSummary) << c.changes0 << " " << c.changes1;
        if (c.changes0 + c.changes1 == 1) {
            const int side = c.changes0 ? 0 : 1;
            EXPECT_EQ(side, tm->m_Substitution.m_nLastSide);
            EXPECT_EQ(11, tm->m_Substitution.m_nLastIn);
            EXPECT_EQ(10, tm->m_Substitution.m_nLastOut);
            // The pair is filed under the field slot, with the player going off first and the one
            // coming on second.
            EXPECT_EQ(10, tm->m_Substitution.m_nPairs[side][10][0]);
            EXPECT_EQ(11, tm->m_Substitution.m_nPairs[side][10][1]);
            // The bench entry is marked as used, so that the same place on the bench is not
            // offered again.
            EXPECT_EQ(1, Team(side)->m_LineUp[11].chosen);
        }
    }
}

// The pairs name who went off and who came on, however the plan reached
// its line-up: one change, two at once, one bench entry planned twice (the
// first player planned off moves to the second one's slot instead), a
// bench entry's plan passed on to another bench entry, and a second change
// after a first was made.
TEST_F(MatchControlTest, SubstitutionPairsNameWhoWentOffAndWhoCameOn)
{
    struct Swap {
        int a, b;
    };
    struct Pair {
        int slot, off, on;
    };
    // Planned twice: swapping 3 with 12 and then 5 with 12 leaves 12 for slot 3, 3 for slot 5 and
    // 5 on the bench. So 5 goes off and 12 comes on, filed under slot 5. In the passed-on plan 5
    // ends at entry 13, which is therefore the one marked used.
    const struct Case {
        const char* name;
        std::vector<Swap> first;  // applied before the change looked at, if any
        std::vector<Swap> plan;
        std::vector<Pair> pairs;
        std::vector<int> used;  // bench entries marked used by the change looked at
    } cases[] = {
        {"one change", {}, {{10, 11}}, {{10, 10, 11}}, {11}},
        {"two at once", {}, {{4, 12}, {9, 13}}, {{4, 4, 12}, {9, 9, 13}}, {12, 13}},
        {"one bench entry planned twice", {}, {{3, 12}, {5, 12}}, {{5, 5, 12}}, {12}},
        {"a bench plan passed on", {}, {{5, 12}, {12, 13}}, {{5, 5, 12}}, {13}},
        {"the substitute taken off again", {{10, 11}}, {{10, 12}}, {{10, 11, 12}}, {11, 12}},
        {"a second change after the first", {{10, 11}}, {{6, 12}}, {{6, 6, 12}}, {11, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        StartingOrder(Team(0), 16);
        StartingOrder(Team(1), 16);
        if (!c.first.empty()) {
            for (const Swap& w : c.first)
                Plan(Team(0), w.a, w.b);
            // Once the first change is made, record 11 really holds slot 10, so the next plan
            // starts from that line-up and 11 can be the one to go off.
            tm->RealDoSubstitution(true);  // shown, then made
        }
        for (const Swap& w : c.plan)
            Plan(Team(0), w.a, w.b);
        tm->RealDoSubstitution(false);
        // All pairs go into one string, so a failure shows the whole set and an unexpected extra
        // pair is caught as well as a missing one.
        std::string want, got;
        for (const Pair& p : c.pairs)
            want += std::to_string(p.slot) + ":" + std::to_string(p.off) + ">" + std::to_string(p.on) + " ";
        for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
            const int32_t* pair = tm->m_Substitution.m_nPairs[0][k];
            // Two equal entries mean that this slot keeps its player.
            if (pair[0] != pair[1])
                got += std::to_string(k) + ":" + std::to_string(pair[0]) + ">" + std::to_string(pair[1]) + " ";
        }
        EXPECT_EQ(want, got);
        // The rows list their pairs in slot order, and the manager's last change is the one in the
        // highest slot.
        EXPECT_EQ(c.pairs.back().on, tm->m_Substitution.m_nLastIn);
        EXPECT_EQ(c.pairs.back().off, tm->m_Substitution.m_nLastOut);
        std::string used;
        for (int j = CTeam::kFieldPlayers; j < 16; ++j)
            if (Team(0)->m_LineUp[j].chosen)
                used += std::to_string(j) + " ";
        std::string wantUsed;
        for (int j : c.used)
            wantUsed += std::to_string(j) + " ";
        // The marks are kept from change to change, so entry 11, used by the first change, is
        // still expected in the last two rows.
        EXPECT_EQ(wantUsed, used);
    }
}

TEST_F(MatchControlTest, SubstitutionsBeforeMinute42AddHalfAMinuteEach)
{
    for (int side = 0; side < 2; ++side)
        StartingOrder(Team(side), 16);
    Status().m_uMatchTime = 503880;  // 41:59
    for (int i = 0; i < 3; ++i)
        Plan(Team(0), 10 - i, 11 + i);
    // Each change adds 6,000 units, half a minute, so three give 18,000. Rounded to whole minutes
    // that becomes two, 24,000.
    tm->RealDoSubstitution(false);
    EXPECT_EQ(18000, Status().m_nAddedTime);
    EXPECT_EQ(24000, CTeamManager::RoundAddedTime(Status().m_nAddedTime));
}

TEST_F(MatchControlTest, AFieldSwapNeedsNoSceneAndABenchPlayerDoes)
{
    for (int side = 0; side < 2; ++side)
        StartingOrder(Team(side), 16);
    for (int slot = 0; slot < 11; ++slot)
        for (int side = 0; side < 2; ++side)
            Player(side, slot)->m_nControl = PLAYER_CONTROL_CPU;
    // Two players on the pitch change places.
    Plan(Team(0), 3, 4);
    // A swap on the pitch is made at once: it counts as a substitution made but leaves nothing
    // pending that would need a stoppage.
    EXPECT_TRUE(tm->DoSubstitution(false));
    EXPECT_EQ(0, Status().m_bSubstitutionPending);
    EXPECT_EQ(1, Status().m_bSubstitutionsMade);
    EXPECT_EQ(1, Status().m_nSubstitutionSides);
    EXPECT_EQ(-1, tm->FindPlayerByTeamIDAndStIndex(0, 12));  // a bench player

    // Puts the line-up back in order, so the second plan is looked at without the traces of the
    // first.
    StartingOrder(Team(0), 16);
    Plan(Team(0), 7, 12);
    EXPECT_TRUE(tm->DoSubstitution(false));
    // A change with the bench is accepted but only marked as pending, since the players still have
    // to walk off and on.
    EXPECT_EQ(1, Status().m_bSubstitutionPending);
}

TEST_F(MatchControlTest, ASentOffPlayerCannotBeSwappedToTheBench)
{
    StartingOrder(Team(0), 16);
    Team(0)->m_CardInfo[6].m_bRedCard = 1;
    Plan(Team(0), 6, 13);
    // The refusal also takes the plan back. If the members stayed swapped, the next call would
    // find the same change waiting again.
    EXPECT_FALSE(tm->DoSubstitution(false));
    EXPECT_EQ(6, Team(0)->m_LineUp[6].member);
    EXPECT_EQ(13, Team(0)->m_LineUp[13].member);
}

// ---- positions ------------------------------------------------------------------------------

TEST_F(MatchControlTest, PositionFlagsFromAFormation)
{
    _TeamFormation f = {};
    // The counts are stored as digit characters, not as numbers.
    f.m_cDefenders = '4';
    f.m_cMidfielders = '4';
    f.m_cForwards = '2';
    // Column and row of the ten field players. The goalkeeper is not part of the table, so player
    // i is found at out[i + 1] and out[0] has the flag 0x1.
    const int base[10][2] = {{-4, 6}, {-10, -6}, {10, 0}, {9, 0}, {0, 0}, {-12, 0}, {-12, 8}, {2, -8}, {6, 7}, {-3, 3}};
    const int detail[10] = {0x10, 0x4, 0x2000, 0x1000, 0x200, 0x8, 0x2, 0x100, 0x400, 0x200};
    for (int i = 0; i < 10; ++i) {
        f.m_Base[i].m_nCol = (signed char)base[i][0];
        f.m_Base[i].m_nRow = (signed char)base[i][1];
    }
    int out[11] = {};
    tm->GetPlyDetailPosFlagFromTeamFormation(out, &f);
    EXPECT_EQ(0x1, out[0]);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(detail[i], out[i + 1]) << i;

    tm->GetPlyBasePosFlagFromTeamFormation(out, &f);
    // The groups follow the digits 4-4-2 in order, not the places on the pitch: the third player's
    // detail flag is 0x2000, which is not in 0x403E, yet as one of the first four he gets that
    // group.
    const int groups[11] = {0x1, 0x403E, 0x403E, 0x403E, 0x403E, 0x3C0, 0x3C0, 0x3C0, 0x3C0, 0xBC00, 0xBC00};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(groups[i], out[i]) << i;

    // Digits from a data file that do not fit are not followed past slot 10.
    f.m_cDefenders = '9';
    f.m_cMidfielders = '9';
    int guarded[12] = {};
    // A marker behind the eleven entries that shows whether the digits have made the method write
    // too far.
    guarded[11] = 0x5A5A;
    tm->GetPlyBasePosFlagFromTeamFormation(guarded, &f);
    EXPECT_EQ(0x5A5A, guarded[11]);
    // Nine defenders fill slots 1 to 9, so only slot 10 is left for the nine midfielders, and the
    // filling stops there.
    EXPECT_EQ(0x3C0, guarded[10]);
    // A character that is no digit leaves slot 1 without a group; the midfielders do not move up
    // into it.
    f.m_cDefenders = 'x';
    tm->GetPlyBasePosFlagFromTeamFormation(out, &f);
    EXPECT_EQ(0, out[1]);
}

TEST_F(MatchControlTest, BaseGroupsTextIndexesAndRoles)
{
    EXPECT_EQ(0x403E, tm->GetBasePosFlagFromDetailPos(0x10));
    EXPECT_EQ(0x3C0, tm->GetBasePosFlagFromDetailPos(0x40));
    // Several detail flags give the groups of all of them together; the goalkeeper's 0x1 is a
    // group of its own.
    EXPECT_EQ(0x1 | 0xBC00, tm->GetBasePosFlagFromDetailPos(0x1 | 0x2000));

    // Without detail the names are coarser and 0x2000 has none, so it gives -1. With several flags
    // one is chosen: 0x1 wins over 0x2000, and 0x6 gets the same short name as 0x4 alone.
    struct Text {
        int flags, detailed, index;
    } texts[] = {
        {0x2000, 1, 19}, {0x2000, 0, -1}, {0x4, 0, 5}, {0x2, 0, 4}, {0x1, 0, 3},   {0x1 | 0x2000, 1, 3},
        {0x8000, 1, 21}, {0x2, 1, 7},     {0x0, 1, -1}, {0x6, 1, 8}, {0x6, 0, 5},
    };
    for (const Text& t : texts)
        EXPECT_EQ(t.index, CTeamManager::GetPosTextIndex(t.flags, (signed char)t.detailed)) << t.flags;

    // The flags compared here share no bit, so a role is matched through related positions and not
    // by equality.
    EXPECT_TRUE(tm->CheckPlyPositionRole(0x4, 0x20));
    EXPECT_FALSE(tm->CheckPlyPositionRole(0x4, 0x10));
    EXPECT_TRUE(tm->CheckPlyPositionRole(0x800, 0x100));
    EXPECT_TRUE(tm->CheckPlyPositionRole(0x80, 0x400));

    int out[16] = {};
    // 0x2201 has three bits set. They are written out from the lowest up, one flag to an entry,
    // and without an array the method only counts them.
    EXPECT_EQ(3, tm->GetPosNumberFromDetailPos(0x2201, out));
    EXPECT_EQ(0x1, out[0]);
    EXPECT_EQ(0x200, out[1]);
    EXPECT_EQ(0x2000, out[2]);
    EXPECT_EQ(3, tm->GetPosNumberFromDetailPos(0x2201, nullptr));
}

TEST_F(MatchControlTest, ResultsAndTheGoalListsForTheScreens)
{
    Team(0)->m_iTeamID = 12;
    Team(1)->m_iTeamID = 34;
    tm->RecordGoal(1, 501, 0xFFFF);
    // The result takes the goals from the teams' own counts, so the score is set here beside the
    // recorded goal.
    Team(1)->m_iGoals = 1;
    Team(0)->m_iGoals = 0;
    MatchResult r;
    tm->GetMatchResult(r);
    EXPECT_EQ(12, r.m_nTeamID[0]);
    EXPECT_EQ(34, r.m_nTeamID[1]);
    EXPECT_EQ(0, r.m_nGoals[0]);
    EXPECT_EQ(1, r.m_nGoals[1]);
    MatchStatisticsInfo m;
    m.m_Goals[0].push_back(TeamGoalInfo());  // the caller's list is appended to
    tm->GetMatchStatisticsInfo(m);
    // Side 0 has scored nothing, so its list keeps the one entry it came with and gets no other.
    EXPECT_EQ(1u, m.m_Goals[0].size());
    ASSERT_EQ(1u, m.m_Goals[1].size());
    EXPECT_EQ(501, m.m_Goals[1][0].m_nScorer);
    EXPECT_EQ(0xFFFF, m.m_Goals[1][0].m_nAssist);

    Team(1)->m_CardInfo[3].m_bRedCard = 1;
    Team(1)->m_CardInfo[3].m_iYellowCards = 1;
    std::vector<PlayerCardsInjuryInfo> cards;
    tm->GetPlayerCardsInjuryInfo(cards);
    // Thirty records for each of two sides, side 0 first, so record 3 of side 1 is found at 30 + 3
    // = 33 and entry 3 belongs to side 0.
    ASSERT_EQ(60u, cards.size());
    EXPECT_EQ(-1, cards[33].m_nReserved);
    EXPECT_EQ(1, cards[33].m_bRedCard);
    EXPECT_EQ(1, cards[33].m_nYellowCards);
    EXPECT_EQ(0, cards[3].m_bRedCard);
}

}  // namespace
