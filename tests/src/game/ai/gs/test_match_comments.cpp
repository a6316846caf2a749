// Commentary of the match state: the time-and-score remarks, the full-time
// verdict and the comment banner (its table, slide, sounds and clearing).
#include <gtest/gtest.h>

#include <functional>

#include "engine/murv/src/MurvSound.h"
#include "engine/murv/src/SoundManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/gs/MatchOverlaysMath.h"
#include "tests/src/game/ai/gs/MatchOverlaysFixture.h"

using namespace overlaytest;
using namespace matchoverlay;

namespace {

using Said = std::vector<std::vector<int>>;

// Checks the spoken remarks and the banner of the match state by setting goals, period, clock and
// event code in the team manager, then comparing what the recording host and canvas received. The
// time remarks keep done flags in the state, so a remark already handled stays silent on later
// calls. The banner counts its own frames, so a test moves through time by calling it repeatedly.
// Where a random choice matters, the generator is seeded right before the call under test, since a
// draw in between would shift the sequence.
class CommentTest : public OverlayTest {
protected:
    void SetGoals(int a, int b)
    {
        tm.GetTeam(0)->m_iGoals = a;
        tm.GetTeam(1)->m_iGoals = b;
    }
    // Runs the remark rule over every frame of minutes [from, to] of a period.
    void PlayMinutes(int period, int from, int to)
    {
        status().m_nPeriod = period;
        for (int m = from; m <= to; ++m)
            for (int k = 0; k < 4; ++k) {
                // 12000 clock units make a minute, sampled at four points, so minute 47 is tried
                // at 564000, 567000, 570000 and 573000.
                status().m_uMatchTime = (uint32_t)(m * 12000 + k * 3000);
                state->SpeakCurTimeScoreComments(ctx);
            }
    }
    // Seeds the generator so that the first draws give the wanted values
    // (each as Math::PresentationRandom(bound) would draw it).
    void SeedFor(const std::vector<std::pair<int, std::function<bool(int)>>>& draws)
    {
        // The list must match the bounds and the order in which the tested code draws. The bound
        // itself can come up, as with a 2 from PresentationRandom(2).
        for (uint32_t seed = 1; seed < 100000; ++seed) {
            Math::SeedRandom(seed);
            bool ok = true;
            for (const auto& d : draws)
                ok = ok && d.second(Math::PresentationRandom(d.first));
            if (ok) {
                // Trying the seed has used up its first draws, so it is set again to rewind the
                // sequence for the code under test.
                Math::SeedRandom(seed);
                return;
            }
        }
        // FAIL returns from this helper but not from the test that called it, which goes on with
        // the generator as the last seed left it.
        FAIL() << "no seed gives these draws";
    }
};

// ---- time remarks -------------------------------------------------------------------

TEST_F(CommentTest, GoallessMatchHearsEachRemarkOnce)
{
    SetGoals(0, 0);
    PlayMinutes(1, 0, 47);  // into the first half's added time
    EXPECT_EQ(host.said, (Said{{4901}, {160}, {4749}}));
    host.said.clear();
    PlayMinutes(2, 45, 95);
    EXPECT_EQ(host.said, (Said{{5012, 380, 381}, {248}, {4913}}));
    host.said.clear();
    // The second half runs again with its flags still set, so the silence shows that the flags
    // stop a repeat.
    PlayMinutes(2, 0, 95);
    EXPECT_TRUE(host.said.empty());
}

// The first side's slot is 380 plus twice its goals and the second's is 381 plus twice its own:
// 2-1 gives 384 and 383, and the 0-0 above gives 380 and 381. Flag 3 belongs to this remark.
TEST_F(CommentTest, MinuteFortySevenSpeaksTheScoreInThreeSlots)
{
    SetGoals(2, 1);
    status().m_nPeriod = 2;
    status().m_uMatchTime = 47 * 12000;
    state->SpeakCurTimeScoreComments(ctx);
    EXPECT_EQ(host.said, (Said{{5012, 384, 383}}));
    EXPECT_EQ(state->m_timeCommentDone[3], 1);
}

// The clock passes the same value that brings the score remark in the second half, so the period
// has to be part of the condition.
TEST_F(CommentTest, FirstHalfAddedTimeIsNotMinuteFortySeven)
{
    SetGoals(1, 0);
    PlayMinutes(1, 45, 49);
    EXPECT_TRUE(host.said.empty());
}

TEST_F(CommentTest, ScoresBeyondNineAreNotSpoken)
{
    SetGoals(10, 1);
    status().m_nPeriod = 2;
    status().m_uMatchTime = 47 * 12000;
    state->SpeakCurTimeScoreComments(ctx);
    EXPECT_TRUE(host.said.empty());
    // The flag is set although nothing was said, so the remark is not tried again on the frames
    // that follow.
    EXPECT_EQ(state->m_timeCommentDone[3], 1);
}

TEST_F(CommentTest, GoalsSilenceTheGoallessRemarks)
{
    SetGoals(0, 1);
    PlayMinutes(1, 20, 25);
    PlayMinutes(2, 70, 72);
    EXPECT_TRUE(host.said.empty());
    EXPECT_EQ(state->m_timeCommentDone[0], 0);
    EXPECT_EQ(state->m_timeCommentDone[5], 0);
}

TEST_F(CommentTest, LeaderRemarkNamesTheLeaderWhenItsNameIsRecorded)
{
    SetGoals(0, 2);
    status().m_nPeriod = 1;
    status().m_uMatchTime = 26 * 12000;
    host.teamSound = 7;
    SeedFor({{100, [](int r) { return r > 50; }}});
    state->SpeakCurTimeScoreComments(ctx);
    // The host returns 7 for form 0, and the name's slot is 2919 + 7 = 2926.
    EXPECT_EQ(host.said, (Said{{4902, 160, 4903, 2926}}));

    // Without a recording of the name the phrase is left out.
    host.said.clear();
    host.teamSound = -1;
    state->m_timeCommentDone[4] = 0;
    status().m_nPeriod = 2;
    status().m_uMatchTime = 66 * 12000;
    // A high draw commits to the version with the name: when the name is missing the code does not
    // fall back to the plain 248, yet it still marks the remark done.
    SeedFor({{100, [](int r) { return r > 50; }}});
    state->SpeakCurTimeScoreComments(ctx);
    EXPECT_TRUE(host.said.empty());
    EXPECT_EQ(state->m_timeCommentDone[4], 1);

    // The plain remark on a low draw.
    state->m_timeCommentDone[4] = 0;
    SeedFor({{100, [](int r) { return r <= 50; }}});
    state->SpeakCurTimeScoreComments(ctx);
    EXPECT_EQ(host.said, (Said{{248}}));
}

// ---- full-time verdict ----------------------------------------------------------------

TEST_F(CommentTest, VerdictOfADrawWithoutDraws)
{
    SetGoals(1, 1);
    EXPECT_EQ(state->GetMatchResultComments(ctx), 4796);
    SetGoals(3, 3);
    EXPECT_EQ(state->GetMatchResultComments(ctx), 4796);
    SetGoals(2, 2);
    const int v = state->GetMatchResultComments(ctx);
    EXPECT_TRUE(v == 4813 || v == 4814) << v;
    EXPECT_EQ(host.said, (Said{{4796}, {4796}, {v}}));
}

// A draw above 14 followed by a 2 selects the verdict with the name. The return value is the
// verdict's first slot whether or not the name was found, so it is no proof that anything was
// spoken.
TEST_F(CommentTest, VerdictWithTheTeamNameIsReturnedEvenWhenUnsaid)
{
    SetGoals(4, 0);
    host.teamSound = -1;
    SeedFor({{100, [](int r) { return r > 14; }}, {2, [](int r) { return r == 2; }}});
    EXPECT_EQ(state->GetMatchResultComments(ctx), 4824);
    EXPECT_TRUE(host.said.empty());
    host.teamSound = 3;
    // The first verdict used up its draws, so the same sequence is set up again. Form 1 adds 100
    // in the host, and the slot is 2919 + 103 = 3022.
    SeedFor({{100, [](int r) { return r > 14; }}, {2, [](int r) { return r == 2; }}});
    EXPECT_EQ(state->GetMatchResultComments(ctx), 4824);
    EXPECT_EQ(host.said, (Said{{4824, 3022, 4825}}));  // form 1: index 103
}

// In these cases the first draw is compared with 39 when the home side has no goal and with 49
// when it has scored. Above that, the one-goal wins take a second draw: at 1-2 a 60 and then a 2
// give 4802, at 0-1 a 60 and then a 0 give 4799.
TEST_F(CommentTest, VerdictsOfAwayWins)
{
    struct Case {
        int a, b;
        std::vector<std::pair<int, std::function<bool(int)>>> draws;
        int first;
    } cases[] = {
        {1, 2, {{100, [](int r) { return r <= 49; }}}, 4806},
        {0, 1, {{100, [](int r) { return r <= 39; }}}, 4805},
        {0, 3, {{100, [](int r) { return r > 39; }}}, 4803},
        {2, 4, {{100, [](int r) { return r > 49; }}}, 4804},
        {1, 2, {{100, [](int r) { return r > 49; }}, {2, [](int r) { return r == 2; }}}, 4802},
        {0, 1, {{100, [](int r) { return r > 39; }}, {2, [](int r) { return r == 0; }}}, 4799},
    };
    host.teamSound = 1;
    for (const Case& c : cases) {
        SetGoals(c.a, c.b);
        SeedFor(c.draws);
        EXPECT_EQ(state->GetMatchResultComments(ctx), c.first) << c.a << "-" << c.b;
    }
    EXPECT_EQ(host.said.back(), (std::vector<int>{4799, 2920}));
}

// ---- comment banner -----------------------------------------------------------------------

TEST(CommentBanner, TableAndOffsets)
{
    // Indexed by event code: code 6 gives frame 7, code 9 gives frame 5. Code 31 has -1 here
    // because its card frame is chosen from the booked side instead.
    const int table[35] = {4, 0, 2, 8, 9, 6, 7, 3, 1, 5, 3, 6, 3, 6, -1, -1, -1, -1,
                           -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 12, 13, -1, 12, 13, 8};
    for (int code = 0; code < 35; ++code)
        EXPECT_EQ(CommentBannerFrame(code), table[code]) << code;
    for (int code : {-1, 35, 1000, -1000})
        EXPECT_EQ(CommentBannerFrame(code), -1) << code;
    // The slide covers about a fifteenth of the width, 57 pixels, in a frame, stands at 0 from
    // count 35 to 65, then leaves to the left. Rounding is not symmetric: 57 one frame before the
    // stop, -56 one frame after it.
    const int offsets[][2] = {{0, 1992}, {20, 854}, {34, 57}, {35, 0}, {65, 0}, {66, -56}, {79, -797}};
    for (const auto& o : offsets)
        EXPECT_EQ(CommentBannerOffset(o[0], 854), o[1]) << o[0];
}

// Set leaves the state's own copy of the code alone. A test that shows the same code again
// therefore puts m_commentCode back to -1, or the old frame count would carry on.
class BannerTest : public CommentTest {
protected:
    // One render frame of the banner with the event code set.
    void Frame() { state->RenderSpeakerComments(ctx); }
    void Set(int code, int matchState)
    {
        status().m_nCommentEvent = code;
        status().m_eMatchState = matchState;
    }
};

TEST_F(BannerTest, SlidesInStandsAndSlidesOutThenClears)
{
    Set(6, MATCH_STATE_OFFSIDE_FREE_KICK);
    std::vector<int> xs;
    for (int t = 0; t <= 100; ++t) {
        canvas.Clear();
        Frame();
        const Paint* p = canvas.Find(7);
        xs.push_back(p ? p->x : 99999);
        if (p) {
            EXPECT_EQ(p->y, 180);
            EXPECT_EQ(p->code, 0);
        }
    }
    EXPECT_EQ(xs[0], 427 + 1992);
    EXPECT_EQ(xs[34], 427 + 57);
    EXPECT_EQ(xs[35], 427);
    EXPECT_EQ(xs[66], 427 - 56);
    EXPECT_EQ(xs[79], 427 - 797);
    EXPECT_EQ(xs[80], 99999);
    // The banner is off the canvas from count 80 on, but the event code is held until the count
    // reaches 101.
    EXPECT_EQ(status().m_nCommentEvent, 6);
    canvas.Clear();
    Frame();  // the 102nd frame: t = 101
    EXPECT_EQ(status().m_nCommentEvent, -1);
    EXPECT_EQ(state->m_commentCode, -1);
    EXPECT_EQ(replay->GetCurrentAnimation(10), 17);
}

TEST_F(BannerTest, CodeShownOnlyInItsMatchStateIsStillCleared)
{
    Set(9, MATCH_STATE_THROW_IN);
    // These 102 calls reach the clearing count of 101. Code 9 has a frame in the table, but
    // outside its match state it neither paints nor sounds while the count still runs.
    for (int t = 0; t <= 101; ++t) {
        Frame();
        EXPECT_EQ(canvas.Find(5), nullptr);
    }
    EXPECT_TRUE(host.said.empty());
    EXPECT_TRUE(host.effects.empty());
    EXPECT_EQ(status().m_nCommentEvent, -1);
}

TEST_F(BannerTest, CodesWithoutBannerPlayNothing)
{
    for (int code : {14, 20, 28, 31, 35, 99}) {
        Set(code, MATCH_STATE_NORMAL);
        for (int t = 0; t <= 101; ++t)
            Frame();
        EXPECT_EQ(status().m_nCommentEvent, -1) << code;
    }
    EXPECT_TRUE(canvas.paints.empty());
    EXPECT_TRUE(host.said.empty());
    EXPECT_TRUE(host.effects.empty());
}

TEST_F(BannerTest, CardCodeTakesTheBookedSidesCard)
{
    for (int red = 0; red < 2; ++red) {
        // The awarded side is team 0, so the card is read from its opponent, team 1: a last card
        // of red gives frame 12, otherwise 13.
        status().m_pAwardedTeam = tm.GetTeam(0);
        tm.GetTeam(0)->m_pOpponent = tm.GetTeam(1);
        tm.GetTeam(1)->m_iLastCardRed = red;
        state->m_commentCode = -1;
        canvas.Clear();
        Set(31, MATCH_STATE_CARD);
        Frame();
        EXPECT_NE(canvas.Find(red ? 12 : 13), nullptr) << red;
        EXPECT_EQ(canvas.Find(red ? 13 : 12), nullptr) << red;
    }
}

TEST_F(BannerTest, NewCodeRestartsTheCount)
{
    Set(6, MATCH_STATE_OFFSIDE_FREE_KICK);
    for (int t = 0; t < 40; ++t)
        Frame();
    EXPECT_EQ(state->m_commentFrames, 40);
    Set(7, MATCH_STATE_FOUL_FREE_KICK);
    canvas.Clear();
    Frame();
    EXPECT_EQ(state->m_commentCode, 7);
    EXPECT_EQ(state->m_commentFrames, 1);
    EXPECT_EQ(canvas.Find(3)->x, 427 + 1992);
}

TEST_F(BannerTest, NothingWhileTheReplayModeRunsAndNoBannerDuringAReplay)
{
    Set(6, MATCH_STATE_OFFSIDE_FREE_KICK);
    ctx.replayMode = 1;
    Frame();
    // Replay mode holds the count, so the banner is not used up meanwhile. A running replay,
    // tested next, hides the paint but lets the count go on.
    EXPECT_EQ(state->m_commentFrames, 0);
    EXPECT_EQ(canvas.Find(7), nullptr);
    ctx.replayMode = 0;
    ctx.replayRunning = true;
    Frame();
    EXPECT_EQ(state->m_commentFrames, 1);
    EXPECT_EQ(canvas.Find(7), nullptr);
    ctx.replayRunning = false;
    ctx.shootOutGame = true;
    Frame();
    EXPECT_EQ(canvas.Find(7), nullptr);
}

TEST_F(BannerTest, MatchOverSoundsAtThirtyAndFortyFive)
{
    SetGoals(0, 2);
    Set(4, MATCH_STATE_HALF_END);
    for (int t = 0; t <= 45; ++t)
        Frame();
    EXPECT_EQ(host.effects, (std::vector<int>{48}));  // the home side lost
    ASSERT_EQ(host.said.size(), 1u);                   // the verdict
    EXPECT_GE(host.said[0][0], 4796);
    EXPECT_LE(host.said[0][0], 4825);
}

TEST_F(BannerTest, ThrowInAndCornerSoundsAtThirty)
{
    host.teamSound = 2;
    tm.GetTeam(0)->m_sTeamState = 1;
    tm.GetTeam(1)->m_sTeamState = -1;
    Set(9, MATCH_STATE_DECISION);
    // Effect 69 + 1, then a draw of 2 (a side is named), then 1.
    SeedFor({{2, [](int r) { return r == 1; }}, {3, [](int r) { return r == 2; }}, {1, [](int r) { return r == 1; }}});
    for (int t = 0; t <= 30; ++t)
        Frame();
    EXPECT_EQ(host.effects, (std::vector<int>{70}));
    EXPECT_EQ(host.said, (Said{{4767, 2921}}));

    host.said.clear();
    host.surname = 5;
    CPlayer* owner = tm.GetTeam(0)->GetPlayer(3);
    ASSERT_NE(owner, nullptr);
    owner->m_pDataBase = &tm.GetTeam(0)->m_SquadPlayers[3];
    status().m_pLastBallOwner = owner;
    state->m_commentCode = -1;
    Set(8, MATCH_STATE_CORNER);
    SeedFor({{100, [](int r) { return r > 39; }}, {100, [](int r) { return r <= 19; }}});
    for (int t = 0; t <= 30; ++t)
        Frame();
    // The host turns surname index 5 into offset 1005, and the spoken slot adds 463 to it, giving
    // 1468.
    EXPECT_EQ(host.said, (Said{{1005 + 463, 4775}}));
}

// A sound director whose layer reports what is started.

TEST_F(BannerTest, HalfTimeClosesTheMusicAndStartsTheQuietCrowd)
{
    RecordingSound sound;
    // The recording layer is created during Initialize and its pointer is null until then, so this
    // has to run before the layer is read below.
    sound.Initialize(false);
    ctx.sound = &sound;
    SetGoals(3, 1);
    Set(0, MATCH_STATE_HALF_END);
    SeedFor({{100, [](int r) { return r > 50; }}, {1, [](int r) { return r == 0; }}});
    for (int t = 0; t <= 45; ++t)
        Frame();
    EXPECT_EQ(sound.m_nCurCrowdSegment, -1);
    // The layer records a looped sound with a negative id, so -78 is sound 78 started as a loop.
    EXPECT_EQ(sound.layer->played, (std::vector<int>{-78}));
    EXPECT_EQ(host.said, (Said{{4798, 386, 383}}));
    EXPECT_EQ(host.effects, (std::vector<int>{80}));

    // Ten goals: the score is not spoken.
    host.said.clear();
    SetGoals(10, 0);
    state->m_commentCode = -1;
    Set(0, MATCH_STATE_HALF_END);
    SeedFor({{100, [](int r) { return r > 50; }}});
    for (int t = 0; t <= 45; ++t)
        Frame();
    EXPECT_TRUE(host.said.empty());
}

TEST_F(BannerTest, FoulCardUnderTheFreeKickBanner)
{
    CPlayer* fouler = tm.GetTeam(1)->GetPlayer(5);
    ASSERT_NE(fouler, nullptr);
    // pFoulPlayer is static and outlives this fixture's teams, so the old pointer is put back at
    // the end. The ASSERT comes before the change, so its early return leaves nothing to restore.
    CPlayer* saved = CPlayer::pFoulPlayer;
    CPlayer::pFoulPlayer = fouler;
    info().m_bStoppageScenes = 0;
    struct Case {
        int card, frame;
    } cases[] = {{2, 56}, {3, 55}, {1, -1}};
    for (const Case& c : cases) {
        info().m_nLastFoulCard = c.card;
        canvas.Clear();
        state->m_commentCode = -1;
        Set(7, MATCH_STATE_FOUL_FREE_KICK);
        Frame();
        const bool has56 = canvas.Find(56) != nullptr, has55 = canvas.Find(55) != nullptr;
        EXPECT_EQ(has56, c.frame == 56) << c.card;
        EXPECT_EQ(has55, c.frame == 55) << c.card;
        if (c.frame > 0) {
            EXPECT_EQ(canvas.Find(c.frame)->x, 640);
            EXPECT_EQ(canvas.Find(c.frame)->y, 480 - 77);
        }
    }
    // With the stoppage scenes on, no card.
    info().m_bStoppageScenes = 1;
    info().m_nLastFoulCard = 2;
    canvas.Clear();
    Frame();
    EXPECT_EQ(canvas.Find(56), nullptr);
    CPlayer::pFoulPlayer = saved;
}

TEST_F(BannerTest, NothingBreaksWithoutTheMatch)
{
    CGSMatchPlaying::OverlayContext none;
    // An empty context and the overloads without one must both return quietly, and the verdict
    // reports -1 when there is no match to judge.
    state->RenderSpeakerComments(none);
    state->DrawComments(none, 5);
    state->SpeakCurTimeScoreComments(none);
    EXPECT_EQ(state->GetMatchResultComments(none), -1);
    state->RenderSpeakerComments();
    state->SpeakCurTimeScoreComments();
    state->DrawComments(3);
    EXPECT_EQ(state->GetMatchResultComments(), -1);
}

}  // namespace
