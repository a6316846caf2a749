// The foul state: the card chance, the foul judgement by tackle angle,
// reaction, slide and leniency, the injury chance, the fouler's own penalty
// area, and the victim's frames (fall sound, wall stances, waiting).
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "engine/m3d/MathRandom.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/VarsManager.h"
#include "tests/src/game/ai/player/ContactFixture.h"

namespace {

// Places a victim at the origin facing +x and a tackling opponent 2,000 ahead facing him. The
// judgement tests skip the state machine: they seed the shared random generator, call GetFoulType
// through Judge and compare the result with thresholds or outcome sets. The derived fixture enters
// the state through SetState and updates it frame by frame. Both ways rest on the state's fouler
// pointer, the fouler's own state and the foul count of his team, so a test that changes one of
// these has to set it before judging.
class FoulTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        host.SetFrameTime(33);
        t0->m_bSide = 1;  // side 0 attacks +x
        t1->m_bSide = 0;  // side 1 attacks -x: its own goal is at +x
        victim = P(0, 5);
        fouler = P(1, 5);
        for (CPlayer* p : {victim, fouler}) {
            p->SetAvailable(1);
            p->m_Move.m_nSpeedWalk = 100;
            p->m_Move.m_nSpeedRun = 250;
            p->m_Move.m_nSpeedRunLow = 60;
            // Both players point at the same array, so a test that writes an ability changes it
            // for the victim and the fouler alike.
            p->m_pAbility = ability;
            p->SetAnimationLibrary(&lib);
        }
        // Every animation set gets the same length, so the clip length is 30 frames whichever
        // behaviour a reaction picks.
        for (int a = 0; a < 252; ++a)
            lib.GetAnimationSetInfo(a)->m_nFrames = kClipFrames;
        // This is the c of the thresholds below: with 15, 20 - c is 5, 60 - c is 45 and 15 - c is
        // 0. Changing it shifts the expected outcomes of most judgement tests.
        device->GetMatchInfo()->m_nSetupValue = 15;
        device->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;
        // The centre spot lies outside both penalty areas, so the leniency for a fouler in his own
        // area stays out of play until a test moves the ball.
        BallAt(M3DXVector3(0, 0, 0));
        Stand(victim, 0, 0, 4);
        Stand(fouler, 2000, 0, 12);
        // Without the tackle state each judgement would come out as 0, whatever the angle or
        // reaction.
        fouler->m_Move.m_nState = PLAYER_STATE_TACKLE;
        // Judge calls GetFoulType without a state record, so the fouler that SetState would take
        // from the record is set by hand.
        state().m_pFouler = fouler;
    }
    CPlayerState_Foul& state() { return victim->m_StateFoul; }
    // The judgement of a contact whose tackle runs along tackleDir against
    // a victim facing +x (4): 12 is head-on, 4 from behind.
    int Judge(int tackleDir, bool slide, int behavior, bool mild)
    {
        // The call is not a pure query: it draws random numbers and adds one to a tackling
        // fouler's own count. Seed first when the result has to be repeatable.
        return state().GetFoulType(tackleDir, slide ? 1 : 0, behavior, mild ? 1 : 0);
    }
    // The outcomes over seeds 1..n, with the team's foul count reset before
    // each judgement.
    std::map<int, int> Outcomes(int tackleDir, bool slide, int behavior, bool mild, int n = 300, int teamFouls = 0)
    {
        std::map<int, int> out;
        for (int seed = 1; seed <= n; ++seed) {
            // Seeding on each pass makes a result depend on its seed alone, not on how many
            // numbers the judgement before it drew.
            Math::SeedRandom(seed);
            t1->m_iFoulCount = teamFouls;
            // An entry comes into being only when its outcome occurs, so the keys of the map are
            // exactly the outcomes seen.
            ++out[Judge(tackleDir, slide, behavior, mild)];
        }
        return out;
    }
    // Drops the counts, so that a test can state which outcomes are possible without fixing how
    // often each one comes up.
    static std::set<int> Keys(const std::map<int, int>& m)
    {
        std::set<int> s;
        for (const auto& kv : m)
            s.insert(kv.first);
        return s;
    }

    // Directions are sixteenths of a turn. Against a victim facing 4, a tackle along 12 is half a
    // turn off and meets him from the front, 4 runs the same way as he faces, and 8 is a quarter
    // turn off.
    enum { kClipFrames = 30, kHeadOn = 12, kFromBehind = 4, kAngled = 8 };
    uint8_t ability[32] = {};
    CPlayerAnimationLibrary lib;
    CPlayer* victim = nullptr;
    CPlayer* fouler = nullptr;
};

TEST(FoulYellowChance, BaseAndTeamFoulsCappedAt70)
{
    // The fouls are added to the base and the sum stops at 70, but a base already above 70 is
    // kept: 20 + 60 gives 70, while base 80 with 10 fouls stays 80. A negative base is added as it
    // is, so -5 + 10 gives 5.
    const struct {
        int base, fouls, expected;
    } cases[] = {
        {20, 10, 30}, {20, 60, 70}, {80, 10, 80}, {0, 70, 70}, {0, 0, 0}, {50, 20, 70}, {70, 0, 70}, {-5, 10, 5},
        {10, 61, 70},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CPlayerState_Foul::GetYellowProbality(c.base, c.fouls)) << c.base << "," << c.fouls;
}

TEST_F(FoulTest, HeadOnStandingStumbleAtLeniency15IsAlwaysAYellowCardFoul)
{
    // One deviating seed among the 300 would add a second key and fail the comparison.
    const auto out = Outcomes(kHeadOn, false, CPlayerState_Foul::kBehaviorStumble, false);
    EXPECT_EQ((std::set<int>{FOUL_TYPE_YELLOW}), Keys(out));
}

TEST_F(FoulTest, MildHeadOnStandingStumbleIsYellowWhenTheDrawIsAtMost55)
{
    int yellow = 0, plain = 0;
    for (int seed = 1; seed <= 400; ++seed) {
        // The same seed is used twice: once to read the number the judgement is going to draw
        // first, then again to rewind the generator. This holds only while GetFoulType makes
        // Random(100) its first draw; an extra draw before it would break the pairing.
        Math::SeedRandom(seed);
        const int draw = Math::Random(100);
        Math::SeedRandom(seed);
        const int t = Judge(kHeadOn, false, CPlayerState_Foul::kBehaviorStumble, true);
        EXPECT_EQ(draw <= 55 ? FOUL_TYPE_YELLOW : FOUL_TYPE_CARD_IN_AREA, t) << "seed " << seed;
        (t == FOUL_TYPE_YELLOW ? yellow : plain)++;
    }
    // Both counters must move, otherwise the seeds would have tested only one side of the limit of
    // 55.
    EXPECT_GT(yellow, 0);
    EXPECT_GT(plain, 0);
}

TEST_F(FoulTest, AFoulerWhoIsNotTacklingNeverFoulsAndIsNotCounted)
{
    for (int s : {PLAYER_STATE_RUNTO, PLAYER_STATE_WAIT, PLAYER_STATE_SHOOT}) {
        fouler->m_Move.m_nState = s;
        t1->m_iFoulCount = 3;
        fouler->m_nFoulCount = 0;
        // The starting count of 3 has to be passed along, because Outcomes overwrites the team's
        // count on every pass; with the default of 0 the check for 3 below would fail. The
        // fouler's own count is not reset there, so its check covers all 50 judgements.
        const auto out = Outcomes(kHeadOn, true, CPlayerState_Foul::kBehaviorStumble, false, 50, 3);
        EXPECT_EQ((std::set<int>{0}), Keys(out));
        EXPECT_EQ(3, t1->m_iFoulCount);
        EXPECT_EQ(0, fouler->m_nFoulCount);
    }
}

TEST_F(FoulTest, ATacklerIsCountedEvenWhenNoFoulIsGivenButNotHisTeam)
{
    // A mild stagger from behind is never a foul: the tackler's own count
    // grows, his team's count of fouls given does not.
    t1->m_iFoulCount = 0;
    fouler->m_nFoulCount = 0;
    EXPECT_EQ(0, Judge(kFromBehind, false, CPlayerState_Foul::kBehaviorStagger, true));
    EXPECT_EQ(0, t1->m_iFoulCount);
    EXPECT_EQ(1, fouler->m_nFoulCount);
}

TEST_F(FoulTest, AFoulJudgedAndGivenCountsOnceForTheTeam)
{
    // The judgement of a contact and the foul it gives (DoFoul) together
    // add one to the team's count, foul after foul; each judgement sees
    // the fouls given so far plus the one it judges.
    device->GetMatchInfo()->m_bStoppageScenes = 1;
    t1->m_iFoulCount = 0;
    for (int n = 1; n <= 3; ++n) {
        Math::SeedRandom(n);
        victim->m_Move.m_nState = PLAYER_STATE_FOUL;
        // Giving a foul takes the match out of open play, so each round puts it back before the
        // next contact is judged.
        share->m_eMatchState = MATCH_STATE_NORMAL;
        const int t = Judge(kHeadOn, false, CPlayerState_Foul::kBehaviorStumble, false);
        ASSERT_EQ(FOUL_TYPE_YELLOW, t) << "foul " << n;
        // The judgement reckons with the foul at hand but does not store it. In round 2 the count
        // is still 1 here and becomes 2 only through DoFoul.
        EXPECT_EQ(n - 1, t1->m_iFoulCount) << "judged, not yet given: foul " << n;
        fouler->DoFoul((FOUL_TYPE)t, victim);
        EXPECT_EQ(n, t1->m_iFoulCount) << "given: foul " << n;
    }
}

TEST_F(FoulTest, AGoalkeeperIsJudgedOnlyWhenHisFirstDrawIs90OrMore)
{
    CPlayer* keeper = P(1, 0);
    // The keeper is put in the tackle state so that a result of 0 can come only from his extra
    // draw, not from the rule about foulers who are not tackling.
    keeper->m_Move.m_nState = PLAYER_STATE_TACKLE;
    state().m_pFouler = keeper;
    for (int seed = 1; seed <= 300; ++seed) {
        // Reads the keeper's first draw ahead of the judgement, then rewinds. From 90 up he is
        // judged like any other player, and this contact then gives a yellow card.
        Math::SeedRandom(seed);
        const int first = Math::Random(100);
        Math::SeedRandom(seed);
        const int t = Judge(kHeadOn, false, CPlayerState_Foul::kBehaviorStumble, false);
        EXPECT_EQ(first >= 90 ? FOUL_TYPE_YELLOW : 0, t) << "seed " << seed;
    }
}

TEST_F(FoulTest, OnlyStumblesAndStaggersCanBeFouls)
{
    // The cast gives the braced list a single element type, which the range-based loop needs to
    // deduce it.
    for (int b : {(int)CPlayerState_Foul::kBehaviorDodge, 0, 17, 191, 211})
        for (bool slide : {false, true})
            EXPECT_EQ((std::set<int>{0}), Keys(Outcomes(kHeadOn, slide, b, false, 40))) << b;
}

TEST_F(FoulTest, HeadOnSlideWithAStaggerIsRedWhenTheFirstDrawIsAtMost5)
{
    // c = 15: 20 - c = 5. Fewer than 35 team fouls keep the yellow chance
    // at 60 - c + 2F.
    for (int seed = 1; seed <= 300; ++seed) {
        Math::SeedRandom(seed);
        const int g = Math::Random(100);
        Math::SeedRandom(seed);
        t1->m_iFoulCount = 0;  // F = 1 after the count: y = 2
        const int t = Judge(kHeadOn, true, CPlayerState_Foul::kBehaviorStagger, false);
        // Red is tested first because its range lies inside the yellow one. With y = 2 the yellow
        // limit is 45 + 2 = 47: g = 5 is red, 6 to 47 yellow, and 48 falls through to the last
        // outcome.
        const int expected = g <= 5 ? FOUL_TYPE_RED : (g <= 45 + 2 ? FOUL_TYPE_YELLOW : FOUL_TYPE_CARD_IN_AREA);
        EXPECT_EQ(expected, t) << "seed " << seed << " g " << g;
    }
}

TEST_F(FoulTest, ThirtyFiveTeamFoulsMakeEveryYellowChanceBelow70Equal70)
{
    // Head-on slide, stagger, not mild: 2 when g <= Y(60 - c) = 70 (with
    // F >= 35), 3 when g <= 5, else 1.
    for (int seed = 1; seed <= 300; ++seed) {
        Math::SeedRandom(seed);
        const int g = Math::Random(100);
        Math::SeedRandom(seed);
        t1->m_iFoulCount = 34;  // 35 after the count
        const int t = Judge(kHeadOn, true, CPlayerState_Foul::kBehaviorStagger, false);
        // 45 + 2 x 35 = 115 is capped at 70, so yellow now reaches from 6 to 70. The limit for red
        // stays at 5, since team fouls raise only the yellow chance.
        const int expected = g <= 5 ? FOUL_TYPE_RED : (g <= 70 ? FOUL_TYPE_YELLOW : FOUL_TYPE_CARD_IN_AREA);
        EXPECT_EQ(expected, t) << "seed " << seed;
    }
}

TEST_F(FoulTest, OutcomeSetsByAngleReactionSlideAndMildness)
{
    using F = CPlayerState_Foul;
    const struct {
        int dir;
        bool slide;
        int behavior;
        bool mild;
        // The numbers are the values of FOUL_TYPE: 0 is no foul, 1 FOUL_TYPE_CARD_IN_AREA, 2
        // yellow and 3 red.
        std::set<int> outcomes;
    } cases[] = {
        {kFromBehind, false, F::kBehaviorStagger, false, {0, 1}},
        {kFromBehind, false, F::kBehaviorStagger, true, {0}},
        {kFromBehind, false, F::kBehaviorStumble, false, {1, 2}},
        {kFromBehind, true, F::kBehaviorStumble, true, {0}},
        {kAngled, false, F::kBehaviorStagger, true, {0}},
        {kAngled, false, F::kBehaviorStumble, true, {0, 1}},
        {kAngled, true, F::kBehaviorStumble, false, {1, 2}},  // 15 - c = 0: a red only at h = 0
        {kHeadOn, false, F::kBehaviorStagger, true, {0, 1}},
        {kHeadOn, true, F::kBehaviorStumble, false, {2, 3}},
        {kHeadOn, true, F::kBehaviorStumble, true, {1, 2}},
    };
    for (const auto& c : cases) {
        // The comparison works both ways: each listed outcome has to turn up at least once in 400
        // seeds, and no unlisted one may.
        const auto out = Outcomes(c.dir, c.slide, c.behavior, c.mild, 400);
        std::set<int> keys = Keys(out);
        // A red card in this row hangs on a single draw value, so whether it shows up depends on
        // the seeds. It is removed to keep the row independent of that.
        if (c.dir == kAngled && c.slide && c.behavior == F::kBehaviorStumble)
            keys.erase(FOUL_TYPE_RED);
        EXPECT_EQ(c.outcomes, keys) << "dir " << c.dir << " slide " << c.slide << " b " << c.behavior
                                    << " mild " << c.mild;
    }
}

TEST_F(FoulTest, AStandingTackleInTheFoulersOwnAreaIsUsuallyNoFoul)
{
    // Side 1 defends the +x goal: the ball inside its penalty area.
    BallAt(M3DXVector3(110000, 0, 0));
    const auto out = Outcomes(kHeadOn, false, CPlayerState_Foul::kBehaviorStumble, false, 400);
    // The same contact with the ball at the centre gives a yellow card at every seed tried. Here
    // more than 300 of 400 judgements must give no foul, yet a yellow card has to remain possible.
    // A missing 0 entry makes at() throw, which also fails the test.
    EXPECT_GT(out.at(0), 300);
    EXPECT_GT(out.count(FOUL_TYPE_YELLOW), 0u);
}

TEST_F(FoulTest, TheFoulersOwnPenaltyArea)
{
    // The rows sit on the edges of the area. The lower bound belongs to it and the upper one does
    // not: for side 0, x runs from 92160 to 136191 and z from -50432 to 50431; for side 1, x runs
    // from -136192 to -92161.
    const struct {
        int side, x, z;
        bool inside;
    } cases[] = {
        {0, 92160, 0, true},    {0, 136191, 50431, true}, {0, 92159, 0, false},  {0, 136192, 0, false},
        {0, 100000, -50432, true}, {0, 100000, 50432, false}, {0, -100000, 0, false},
        {1, -92161, 0, true},   {1, -136192, 0, true},    {1, -92160, 0, false}, {1, -136193, 0, false},
        {1, 100000, 0, false},
    };
    for (const auto& c : cases) {
        // The area follows the side of the fouler's team, so the same ball at x = 100000 is inside
        // for side 0 and outside for side 1.
        t1->m_bSide = (int8_t)c.side;
        BallAt(M3DXVector3(c.x, 0, c.z));
        EXPECT_EQ(c.inside, state().IsBallInMyForbiddenZone()) << c.side << " " << c.x << " " << c.z;
    }
}

TEST_F(FoulTest, InjuryChanceByAngleSlideAndMildness)
{
    using F = CPlayerState_Foul;
    // No seed is set because the chance itself is returned, without a draw. Mildness lowers it for
    // slides, such as 15 to 5 from head-on, but leaves the standing angled tackle at 2.
    const struct {
        int dir, slide, mild, expected;
    } cases[] = {
        {kFromBehind, 1, 0, 5}, {kFromBehind, 1, 1, 0}, {kFromBehind, 0, 0, 0}, {kAngled, 0, 0, 2},
        {kAngled, 0, 1, 2},     {kAngled, 1, 0, 10},    {kAngled, 1, 1, 5},    {kHeadOn, 1, 0, 15},
        {kHeadOn, 1, 1, 5},     {kHeadOn, 0, 0, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, state().GetInjuryPossibility(c.dir, c.slide, F::kBehaviorStumble, c.mild)) << c.dir;
    // A stagger never reaches the angle table's values: the same head-on slide gives 15 for a
    // stumble.
    EXPECT_EQ(0, state().GetInjuryPossibility(kHeadOn, 1, F::kBehaviorStagger, 0));
}

// --- the state frame by frame -------------------------------------------------------

class FoulStateTest : public FoulTest {
protected:
    // Enters the state as a contact would. The no-call flag is on by default, so that tests of
    // frames and timing run without a foul stopping play.
    void Start(int reaction, bool noCall = true, bool slide = false, int dir = kHeadOn)
    {
        _State_Param_Foul rec;
        rec.m_nReaction = reaction;
        rec.m_pFouler = fouler;
        rec.m_bSlide = slide ? 1 : 0;
        rec.m_nDir = (int16_t)dir;
        rec.m_bNoCall = noCall ? 1 : 0;
        victim->SetState(PLAYER_STATE_FOUL, &rec);
    }
    // Updates until the state completes; the number of updates, or -1.
    int RunToEnd(int maxUpdates = 2000)
    {
        for (int i = 1; i <= maxUpdates; ++i) {
            victim->UpdateState();
            // The state can end in two ways, by completing or by handing the victim over to
            // another state, and either one stops the count.
            if (victim->m_pCurState != &victim->m_StateFoul || state().IsComplete())
                return i;
        }
        return -1;
    }
    int FallSounds() const
    {
        int n = 0;
        // A fall sound is a cue of kind 'e' with 19 in its first slot. The host keeps the cues it
        // receives, so the count covers the whole test so far.
        for (const auto& c : host.cues)
            if (c.kind == 'e' && c.slots[0] == 19)
                ++n;
        return n;
    }
};

TEST_F(FoulStateTest, AStumblePlaysTheFallSoundOnceAndGetsUp)
{
    Start(FOOLACTION_STUMBLE);
    EXPECT_EQ(CPlayerState_Foul::kBehaviorStumble, victim->GetBehavior());
    bool gotUp = false;
    for (int i = 0; i < 2000 && !state().IsComplete(); ++i) {
        victim->UpdateState();
        // The get-up behaviour is remembered once seen, since it need not be the current one when
        // the state completes. RunToEnd would not show the behaviours in between.
        gotUp = gotUp || victim->GetBehavior() == CPlayerState_Foul::kBehaviorGetUp;
    }
    EXPECT_TRUE(state().IsComplete());
    EXPECT_TRUE(gotUp);
    EXPECT_EQ(1, FallSounds());
}

TEST_F(FoulStateTest, WallStancesStandUntilReplacedAndReactionsEndAfterFrame18)
{
    Start(FOOLACTION_WALL);
    EXPECT_EQ(CPlayerState_Foul::kBehaviorWall, victim->GetBehavior());
    // Here -1 is the wanted result: 600 updates of 33 ms, nearly 20 seconds, pass and the stance
    // still holds.
    EXPECT_EQ(-1, RunToEnd(600));
    EXPECT_EQ(0, victim->m_Move.m_nSpeed);

    // Frame 18 ends them, then the wait of "Fool Dely".
    const int waitMs = 50 * victim->m_pTeam->getDifficultySetting(396);
    for (int reaction : {FOOLACTION_WALL_REACT, FOOLACTION_WALL_REACT_MIRRORED}) {
        Start(reaction);
        const int tick = victim->GetTickTimeOffset(true);
        // Both parts are rounded up to whole updates. With a tick of 33 ms, 18 x 50 = 900 ms takes
        // 28 updates; the wait is then counted in 33 ms steps. The tolerance of 1 absorbs the
        // change from one part to the other.
        const int expected = (18 * 50 + tick - 1) / tick + (waitMs + 32) / 33;
        EXPECT_NEAR(expected, RunToEnd(), 1) << reaction;
    }
}

TEST_F(FoulStateTest, StandingReactionEndsByAbility)
{
    // Reaction 8: end frame (100 - ability 4) / 2 + 10, then the wait of
    // "Fool Dely" frames of 50 ms.
    const int waitMs = 50 * victim->m_pTeam->getDifficultySetting(396);
    for (int a : {0, 50, 100}) {
        ability[4] = (uint8_t)a;
        Start(FOOLACTION_STAND);
        const int tick = victim->GetTickTimeOffset(true);
        // Abilities 0, 50 and 100 give end frames 60, 35 and 10. Frame 60 lies beyond the 30-frame
        // clip, so the end does not depend on the clip's length.
        const int frames = (100 - a) / 2 + 10;
        const int expected = (frames * 50 + tick - 1) / tick + (waitMs + 32) / 33;
        EXPECT_NEAR(expected, RunToEnd(), 1) << a;
    }
}

TEST_F(FoulStateTest, AJudgedStumbleReportsTheCardAndStopsPlay)
{
    // Head-on standing stumble at c = 15: a yellow card.
    Start(FOOLACTION_STUMBLE, /*noCall=*/false);
    // No seed is needed, as this contact gave a yellow card at every seed tried above. The card is
    // booked under 5, the fouler's index in his team.
    EXPECT_EQ(FOUL_TYPE_YELLOW, state().m_nLastFoulType);
    EXPECT_EQ(1, t1->GetYellowCard(5));
    EXPECT_EQ(victim, share->m_pFouledPlayer);
    EXPECT_NE(MATCH_STATE_NORMAL, share->m_eMatchState);
}

TEST_F(FoulStateTest, TheNoCallFlagSuppressesTheReport)
{
    Start(FOOLACTION_STUMBLE, /*noCall=*/true);
    EXPECT_EQ(0, t1->GetYellowCard(5));
    EXPECT_EQ(MATCH_STATE_NORMAL, share->m_eMatchState);
}

TEST_F(FoulStateTest, TheSendingOffFlagReportsARedCardOnce)
{
    _State_Param_Foul rec;
    rec.m_nReaction = FOOLACTION_STUMBLE;
    rec.m_pFouler = fouler;
    rec.m_nDir = kHeadOn;
    rec.m_bSendingOff = 1;
    // The count is read before SetState, because entering the state already judges and reports the
    // foul.
    const int fouls = t1->m_iFoulCount;
    victim->SetState(PLAYER_STATE_FOUL, &rec);
    EXPECT_EQ(FOUL_TYPE_RED, state().m_nLastFoulType);
    EXPECT_EQ(1, t1->GetRedCard(5));
    EXPECT_EQ(0, t1->GetYellowCard(5));
    // Judged once: only the referee's side counted the foul.
    EXPECT_EQ(fouls + 1, t1->m_iFoulCount);
}

TEST_F(FoulStateTest, TurnedStaggerTurnsOneSixteenthToTheShoveSide)
{
    // The shove side has to be set before the state starts: 1 turns the victim from 4 to 5, 0 from
    // 4 to 3.
    victim->m_Move.m_nShoveWork = 1;
    Start(FOOLACTION_STAGGER_TURNED);
    EXPECT_EQ(5, victim->m_Move.m_nDir);
    // Puts him back to facing 4; starting from the 5 left by the first turn, the second would end
    // at 4 instead of 3.
    Stand(victim, 0, 0, 4);
    victim->m_Move.m_nShoveWork = 0;
    Start(FOOLACTION_STAGGER_FAST_TURNED);
    EXPECT_EQ(3, victim->m_Move.m_nDir);
    EXPECT_EQ(250 * 7 / 10, victim->m_Move.m_nSpeed);
}

TEST_F(FoulStateTest, AStaggerBackVictimGivesUpWhenTheFoulerIsFarOrOffHisFacingAndThenWaits)
{
    const int waitMs = 50 * victim->m_pTeam->getDifficultySetting(396);
    const struct {
        int x, z;
        bool givesUp;
    } cases[] = {
        {2000, 0, false},   // close, straight ahead: he stands facing him
        {3500, 0, true},    // 3,500 away
        {0, 2000, true},    // close but a quarter turn off his facing
    };
    for (const auto& c : cases) {
        Stand(victim, 0, 0, 4);
        Stand(fouler, c.x, c.z, 12);
        _State_Param_Foul rec;
        rec.m_nReaction = FOOLACTION_STAGGER_BACK;
        rec.m_pFouler = fouler;
        rec.m_nDir = 600;  // moves at 100
        rec.m_bNoCall = 1;
        victim->SetState(PLAYER_STATE_FOUL, &rec);
        EXPECT_EQ(100, victim->m_Move.m_nSpeed);
        EXPECT_EQ(CPlayerState_Foul::kBehaviorStaggerBack, victim->GetBehavior());
        const int n = RunToEnd(200);
        if (!c.givesUp) {
            // A victim who does not give up is still in the state after all 200 updates, standing
            // still.
            EXPECT_EQ(-1, n) << c.x << "," << c.z;
            EXPECT_EQ(0, victim->m_Move.m_nSpeed);
            continue;
        }
        EXPECT_GT(n, 0) << c.x << "," << c.z;
        EXPECT_EQ(PLAYER_STATE_WAIT, victim->m_Move.m_nState);
        const int tick = victim->GetTickTimeOffset(true);
        // Only a lower bound: he must not leave before seven frames of 50 ms plus the wait have
        // passed, less one update for rounding.
        EXPECT_GE(n, 7 * 50 / tick + waitMs / 33 - 1);
    }
}

TEST_F(FoulStateTest, WallStancesStartTheirClipAtARandomWholeFrameUpTo16)
{
    std::set<int> frames;
    for (int seed = 1; seed <= 60; ++seed) {
        Math::SeedRandom(seed);
        // Odd seeds take the plain stance and even ones the mirrored, so both have to obey the
        // same limits.
        Start(seed % 2 ? FOOLACTION_WALL : FOOLACTION_WALL_MIRRORED);
        const int t = victim->m_Action.m_nActionTime;
        // One clip frame is 512 units of action time, so a remainder would mean a start between
        // two frames. The highest start allowed is 16 x 512 = 8192.
        EXPECT_EQ(0, t % 512) << t;
        EXPECT_GE(t, 0);
        EXPECT_LE(t, 16 * 512);
        frames.insert(t / 512);
    }
    // Of the 17 possible start frames, 0 to 16, at least nine must occur; a fixed or barely
    // varying start would fail.
    EXPECT_GT(frames.size(), 8u);
}

}  // namespace
