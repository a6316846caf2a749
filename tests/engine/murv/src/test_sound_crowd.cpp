// The crowd of a match over a recording sound layer and a scripted match:
// the choice of crowd segments, their chaining half a second before the end,
// the chant table with scripted random numbers, the chant timer, the client
// phone, closing the crowd, and the chant across a pause.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/murv/src/MurvSound.h"
#include "engine/murv/src/SoundManager.h"

namespace {

// Records plays and stops; a started id plays until the test finishes it or
// a stop reaches it, with a remaining time the test can set.
class RecordingLayer : public ISoundLayer {
public:
    // The stubbed calls leave neither a log entry nor a change in `playing`, so a test that
    // compares the whole log does not see them.
    void SndInit() override {}
    void LoadSound(int) override {}
    // A non-zero `loop` shows in the log as " loop", and the fourth argument is dropped. Starting
    // an id that is already in `playing` raises its `instances` to 2 instead of replacing the
    // entry, which is how a doubled sound becomes visible. The fresh 10.0 seconds are far above
    // the half-second cut limit, so a new sound is not chained away at once.
    void SndPlay(int id, int group, int loop, int) override
    {
        log.push_back("play " + std::to_string(id) + (loop ? " loop" : "") + " g" + std::to_string(group));
        ++playing[id].instances;
        playing[id].remaining = 10.0;
    }
    // Goes through SndPlay with group 2 and no loop, so a crowd start reads "play 49 g2" in the
    // log.
    void PlayCrowd(int, int id) override { SndPlay(id, 2, 0, 0); }
    bool IsPlaying(int id) override { return playing.count(id) != 0; }
    bool IsDone(int id) override { return !IsPlaying(id); }
    // Not a pure query: it may end the segment it is asked about. An id out of range answers
    // false, an id that is not playing answers true, and a playing one answers true only with less
    // than 0.5 seconds left, after being logged as cut and removed. With 2.0 left it answers false
    // and changes nothing; with 0.3 it cuts.
    bool IsChangeCrowd(int id) override
    {
        // Counted before the range check, so a test can tell "not asked at all" from "asked and
        // answered false".
        ++changeQuestions;
        if (id < 0 || id > CSound::kMaxId)
            return false;
        auto it = playing.find(id);
        if (it == playing.end())
            return true;
        if (it->second.remaining < 0.5) {
            log.push_back("cut " + std::to_string(id));
            playing.erase(it);
            return true;
        }
        return false;
    }
    // Logs the stop even when the id is not playing, so an exact log comparison also exposes
    // needless stops.
    void SndStopEffect(int id, bool) override
    {
        log.push_back("stop " + std::to_string(id));
        playing.erase(id);
    }
    void SndStopExcept(int) override {}
    // Empties the map without a log entry, unlike SndStopEffect.
    void SndStopAll() override { playing.clear(); }
    void SndStop(int) override {}
    void SndUpdate(int) override {}
    // Pausing only writes to the log. Playing ids stay in the map, so after a pause the director
    // still finds its chant playing.
    void Pause() override { log.push_back("pause"); }
    void Resume() override { log.push_back("resume"); }
    void SetVolume(int) override {}
    void SetMusicVolume(int, int) override {}
    void SetSfxVolume(int) override {}
    void SetVoiceVolume(int) override {}
    void UnloadSoundEffect(int) override {}

    struct Instance {
        // Starts since the id was last removed from the map; removing the entry resets the count.
        int instances = 0;
        // Seconds left. Nothing counts this down, so a segment nears its end only when a test
        // lowers the value.
        double remaining = 0.0;
    };
    std::vector<std::string> log;
    std::map<int, Instance> playing;
    int changeQuestions = 0;
};

// A running match the test sets field by field; random numbers come from a
// script and the ranges asked for are recorded.
class ScriptedMatch : public ISoundContext {
public:
    int GetGameStateId() const override { return gameState; }
    bool IsGameStateRunning() const override { return running; }
    int GetTrainingMode() const override { return trainingMode; }
    bool IsPenaltyGame() const override { return penaltyGame; }
    bool IsHistoryChallenge() const override { return historyChallenge; }
    bool IsContinuedMatch() const override { return continuedMatch; }
    // Returns the scripted numbers in order and 0 once they run out. The value is not checked
    // against `n`, so a script has to stay within the range itself.
    int Random(int n) override
    {
        // Recorded before the script is looked at, so a draw beyond its end still shows up in
        // `asked`.
        asked.push_back(n);
        if (draws.empty())
            return 0;
        const int r = draws.front();
        draws.pop_front();
        return r;
    }
    int GetMatchState() const override { return matchState; }
    int GetPeriod() const override { return period; }
    int GetMatchClock() const override { return clock; }
    int GetBallX() const override { return ballX; }
    int GetEntranceStep() const override { return entranceStep; }
    // The number handed out is one above the id the tests set: `homeTeamId` 100 is reported as
    // 101.
    int GetHomeTeamNumber() const override { return homeTeamId + 1; }
    bool IsReplayRunning() const override { return replay; }
    bool IsGoalReplay() const override { return goalReplay; }
    bool HasMultiPlayerManager() const override { return multiplayer; }
    bool IsMultiPlayerHost() const override { return host; }

    int gameState = CSoundManager::kGameStateMatch;
    bool running = true;
    int trainingMode = 0;
    bool penaltyGame = false, historyChallenge = false, continuedMatch = false;
    std::deque<int> draws;
    std::vector<int> asked;
    int matchState = 1;
    int period = 1;
    // The clock runs 12000 units to the minute, so this is minute 20, well before the late-match
    // rule at 86 * 12000 = 1032000.
    int clock = 12000 * 20;
    // In the first half this position asks for the busy crowd, in the second half for the quiet
    // one, so changing `period` alone flips the mood.
    int ballX = 100;
    int entranceStep = 0;
    int homeTeamId = 400;
    bool replay = false, goalReplay = false;
    bool multiplayer = false, host = false;
};

class RecordingDirector : public CSoundManager {
public:
    // The cast holds because CreateSoundLayer below makes nothing but RecordingLayer. A null layer
    // stays null, which SetUp checks for.
    RecordingLayer* Layer() { return static_cast<RecordingLayer*>(GetSoundLayer()); }

protected:
    ISoundLayer* CreateSoundLayer(bool) override { return new RecordingLayer; }
};

class CrowdTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        director.SetContext(&match);
        director.SetSfxVolume(66);
        director.Initialize(true);
        // A fatal failure in SetUp keeps the test body from running, so Log() and Layer() can
        // dereference the pointer without checking.
        ASSERT_NE(director.Layer(), nullptr);
    }
    std::vector<std::string>& Log() { return director.Layer()->log; }
    RecordingLayer& Layer() { return *director.Layer(); }

    // Declared before `director` so that it is destroyed after it; the director is given a pointer
    // to this object.
    ScriptedMatch match;
    RecordingDirector director;
};

// --- Choosing the next segment ----------------------------------------------------

struct NoiseCase {
    const char* what;
    int matchState, period, clockMinutes, ballX;
    bool penaltyGame;
    // Segments pushed before the decision, in this order.
    std::vector<int> queue;
    // The segment before and after the decision. The rows use 78 for the quiet loop, 49 for busy,
    // 81 for quiet-to-busy and 29 for busy-to-quiet.
    int old, expected;
    // Shows how much of the queue one decision uses up: {81, 29} leaves one entry.
    size_t queueLeft;
};

TEST_F(CrowdTest, DecideNoiseFollowsTheSituationAndAlwaysPassesThroughATransition)
{
    // Each row is a single step, not the whole way to the wanted mood. From 78 to busy the first
    // decision gives 81 and the next 49; from 49 to quiet it is 29, then 78. Kick-off skips the
    // transition and goes from 78 straight to 49. A pushed id is also bent to fit the old segment:
    // 81 after 49 turns into 29. From minute 86 a pushed 29 is used up without being played.
    const NoiseCase cases[] = {
        {"kick-off after the quiet loop: busy at once", 3, 1, 10, -100, false, {}, 78, 49, 0},
        {"entrance after busy-to-quiet", 15, 1, 0, -100, false, {}, 29, 49, 0},
        {"1st half, ball in the far half, after quiet", 1, 1, 10, 100, false, {}, 78, 81, 0},
        {"1st half, ball in the far half, after quiet-to-busy", 1, 1, 10, 100, false, {}, 81, 49, 0},
        {"1st half, ball at 0, after busy", 1, 1, 10, 0, false, {}, 49, 29, 0},
        {"1st half, ball in the own half, after busy-to-quiet", 1, 1, 10, -5, false, {}, 29, 78, 0},
        {"2nd half, ball at +100, after busy", 1, 2, 50, 100, false, {}, 49, 29, 0},
        {"2nd half, ball at +100, after busy-to-quiet", 1, 2, 50, 100, false, {}, 29, 78, 0},
        {"2nd half, ball at 0, after quiet", 1, 2, 50, 0, false, {}, 78, 81, 0},
        {"extra time 1st half like the 1st half", 1, 3, 80, 100, false, {}, 49, 49, 0},
        {"extra time 2nd half like the 2nd half", 1, 4, 80, -1, false, {}, 81, 49, 0},
        {"shoot-out is busy", 1, 5, 80, -100, false, {}, 78, 81, 0},
        {"penalty game is busy", 1, 1, 10, -100, true, {}, 49, 49, 0},
        {"penalty state is busy", 9, 2, 50, 100, false, {}, 49, 49, 0},
        {"another period keeps the old segment", 1, 0, 10, 100, false, {}, 78, 78, 0},
        {"another period without a segment", 1, 0, 10, 100, false, {}, -1, -1, 0},
        {"minute 86 after the quiet loop", 1, 2, 86, 100, false, {29}, 78, 81, 0},
        {"minute 86 after quiet-to-busy", 1, 2, 86, 100, false, {29}, 81, 49, 0},
        {"minute 86 after busy-to-quiet", 1, 2, 90, 100, false, {}, 29, 81, 0},
        {"pushed 81 after busy becomes 29", 1, 1, 10, 100, false, {81}, 49, 29, 0},
        {"pushed 29 after quiet becomes 81", 1, 1, 10, -100, false, {29}, 78, 81, 0},
        {"pushed 81 after quiet stays", 1, 1, 10, 100, false, {81, 29}, 78, 81, 1},
    };
    for (const NoiseCase& c : cases) {
        SCOPED_TRACE(c.what);
        match.matchState = c.matchState;
        match.period = c.period;
        match.clock = c.clockMinutes * 12000;
        match.ballX = c.ballX;
        match.penaltyGame = c.penaltyGame;
        // The last row leaves an entry behind and earlier rows could too if the rules changed, so
        // each row starts from an empty queue.
        director.m_vCrowdQueue.clear();
        for (int id : c.queue)
            director.pushNoise(id);
        // Set directly because DecideNoise picks the next segment relative to the current one.
        director.m_nCurCrowdSegment = c.old;
        director.DecideNoise();
        EXPECT_EQ(director.m_nCurCrowdSegment, c.expected);
        EXPECT_EQ(director.m_vCrowdQueue.size(), c.queueLeft);
    }
}

TEST_F(CrowdTest, TheClockThresholdIsMinute86)
{
    match.period = 2;
    match.ballX = 100;  // quiet in the second half
    director.m_nCurCrowdSegment = 49;
    // One unit short of minute 86, the ball still decides: quiet is wanted, so 49 leads to 29.
    match.clock = 1032000 - 1;
    director.DecideNoise();
    EXPECT_EQ(director.m_nCurCrowdSegment, 29);
    // The first decision left 29 here, and from 29 the late rule would give 81 instead of keeping
    // 49.
    director.m_nCurCrowdSegment = 49;
    match.clock = 1032000;
    director.DecideNoise();
    EXPECT_EQ(director.m_nCurCrowdSegment, 49);
}

// --- Chaining --------------------------------------------------------------------------

TEST_F(CrowdTest, ASegmentIsReplacedHalfASecondBeforeItsEnd)
{
    director.StartBankBGM();
    EXPECT_EQ(Log(), std::vector<std::string>{"play 49 g2"});
    match.period = 2;  // ball at +100: quiet from now on
    Layer().playing[49].remaining = 2.0;
    director.UpdateBGSFX(33);
    EXPECT_EQ(Log().size(), 1u) << "two seconds left: nothing happens";
    // Below the 0.5 limit, so the layer cuts 49 itself and the director then starts 29. The cut
    // has to come before the play in the log.
    Layer().playing[49].remaining = 0.3;
    director.UpdateBGSFX(33);
    EXPECT_EQ(Log(), (std::vector<std::string>{"play 49 g2", "cut 49", "play 29 g2"}));
    EXPECT_EQ(director.m_nCurCrowdSegment, 29);
    // Removed without a log entry. IsChangeCrowd answers true for an id that is no longer playing,
    // so the next update moves on from 29 to 78.
    Layer().playing.erase(29);  // the transition ends by itself
    director.UpdateBGSFX(33);
    EXPECT_EQ(Log().back(), "play 78 g2");
}

TEST_F(CrowdTest, StartBankBGMLoopsOnlyForAResumedMatchAndWaitsForTheMatchToRun)
{
    match.running = false;
    director.StartBankBGM();
    EXPECT_TRUE(Log().empty()) << "a loading match starts no crowd";
    // The ambience is switched on and 49 stays current although nothing was played, so the crowd
    // can begin later.
    EXPECT_TRUE(director.m_bAmbienceOn);
    EXPECT_EQ(director.m_nCurCrowdSegment, 49);

    // `running` is still false here: a history challenge starts its looping crowd without waiting
    // for the match.
    match.historyChallenge = true;
    director.StartBankBGM();
    EXPECT_EQ(Log(), std::vector<std::string>{"play 49 loop g2"});
    EXPECT_EQ(director.m_nCrowdTarget, 49);
    EXPECT_EQ(director.m_nChantTimer, 0);
    EXPECT_FALSE(director.m_bAmbienceSuspended);

    // Started again while the loop plays: the loop is stopped first.
    match.historyChallenge = false;
    match.running = true;
    // Starting the bank drops what was queued, so 49 is played and not this 81.
    director.pushNoise(81);
    director.StartBankBGM();
    EXPECT_EQ(Log(), (std::vector<std::string>{"play 49 loop g2", "stop 49", "play 49 g2"}));
    EXPECT_TRUE(director.m_vCrowdQueue.empty());
}

TEST_F(CrowdTest, CloseBGMStopsEverySegmentAndChainsNothingAfterwards)
{
    director.StartBankBGM();
    // Puts a second segment into play beside 49, so that closing has two to stop.
    director.PlaySFX(29, 0, 0);
    Log().clear();
    director.CloseBGM();
    // Segments 78 and 81 are not playing and must not appear; the layer would log a stop for them
    // as well.
    EXPECT_EQ(Log(), (std::vector<std::string>{"stop 29", "stop 49"}));
    EXPECT_EQ(director.m_nCurCrowdSegment, -1);
    EXPECT_FALSE(director.m_bAmbienceOn);
    // After closing, neither resuming nor updating may start a segment, so the log stays at the
    // two stops.
    director.ResumeBankBGM();
    director.UpdateBGSFX(33);
    EXPECT_EQ(Log().size(), 2u);
}

// Uses a plain CSoundManager that is never initialized, so it has no layer. Closing then leaves
// the segment at 49 instead of -1, and updates do not advance it even though the match is running.
TEST(CrowdWithoutLayer, CloseBGMDoesNothingAndNothingIsChained)
{
    ScriptedMatch match;
    CSoundManager director;
    director.SetContext(&match);
    director.CloseBGM();
    EXPECT_EQ(director.m_nCurCrowdSegment, 49);
    director.StartBankBGM();
    for (int i = 0; i < 5; ++i)
        director.UpdateBGSFX(33);
    EXPECT_EQ(director.m_nCurCrowdSegment, 49);
}

TEST_F(CrowdTest, StopBankSoundSuspendsUntilResumeBankBGM)
{
    director.StartBankBGM();
    director.StopBankSound(0);
    // With 49 gone the layer would answer that a change is due, so only the suspension can keep
    // the log at one entry.
    Layer().playing.erase(49);
    director.UpdateBGSFX(33);
    EXPECT_EQ(Log().size(), 1u);
    // Starts the segment itself: "play 49 g2" is expected with no update in between.
    director.ResumeBankBGM();
    EXPECT_FALSE(director.m_bAmbienceSuspended);
    EXPECT_EQ(Log().back(), "play 49 g2");
}

TEST_F(CrowdTest, StoppedMatchStatesAndReplaysRunNoCrowd)
{
    director.StartBankBGM();
    Layer().playing.erase(49);
    struct Case {
        int matchState;
        bool replay, goalReplay;
        // Whether one update is expected to start a segment. A replay silences the chaining unless
        // it is a goal replay.
        bool runs;
    } cases[] = {{13, false, false, false}, {14, false, false, false}, {10, false, false, false},
                 {1, true, false, false},   {1, true, true, true},    {5, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.matchState);
        match.matchState = c.matchState;
        match.replay = c.replay;
        match.goalReplay = c.goalReplay;
        // Any new log entry counts as a running crowd, since which segment comes next depends on
        // the rows before.
        const size_t before = Log().size();
        director.UpdateBGSFX(33);
        EXPECT_EQ(Log().size() > before, c.runs);
        // A segment started by this row would have 10 seconds left and keep the next row from
        // chaining.
        Layer().playing.clear();
    }
}

TEST_F(CrowdTest, AClientPhoneRunsItsOwnCrowdOnlyOutsideOpenPlay)
{
    match.multiplayer = true;
    match.host = false;
    director.StartBankBGM();
    // With nothing playing, a single question to the layer would lead to a new segment, so silence
    // in open play means the director did not chain.
    Layer().playing.clear();
    Log().clear();
    const int questions = Layer().changeQuestions;
    match.matchState = 1;
    director.UpdateBGSFX(33);
    EXPECT_TRUE(Log().empty());
    // The director must not even ask, because asking can cut a segment.
    EXPECT_EQ(Layer().changeQuestions, questions);
    match.matchState = 4;  // a set piece
    director.UpdateBGSFX(33);
    EXPECT_FALSE(Log().empty());
}

TEST_F(CrowdTest, MoodRequestsCountOnlyWhileACrowdSegmentIsCurrent)
{
    director.m_nCurCrowdSegment = 78;
    director.SetBusyNoiseFlag(true);
    EXPECT_EQ(director.m_nCrowdTarget, 49);
    director.SetBusyNoiseFlag(false);
    EXPECT_EQ(director.m_nCrowdTarget, 78);
    // With no current segment the busy request is dropped: the target stays 78 from the previous
    // request instead of becoming 49.
    director.m_nCurCrowdSegment = -1;
    director.SetBusyNoiseFlag(true);
    EXPECT_EQ(director.m_nCrowdTarget, 78);
}

TEST_F(CrowdTest, BankSoundsCutEachOtherButNeverACrowdSegment)
{
    director.PlayBankSound(49);
    director.PlayBankSound(49);  // already playing: nothing
    director.PlayBankSound(72);  // the segment goes on
    director.PlayBankSound(73);  // one excitement cuts the other
    EXPECT_EQ(Log(), (std::vector<std::string>{"play 49 g2", "play 72 g2", "stop 72", "play 73 g2"}));
    // Bank sounds also need a running match, so 70 adds nothing to the four entries.
    match.running = false;
    director.PlayBankSound(70);
    EXPECT_EQ(Log().size(), 4u);
}

// --- Chants ------------------------------------------------------------------------------

struct ChantCase {
    int team;
    // The script for Random; at least one number per row, since the trace message reads the first.
    std::vector<int> draws;
    int expected;
    // The upper bounds passed to Random, in order. This pins both the number and the order of
    // draws.
    std::vector<int> asked;
};

TEST_F(CrowdTest, DecideChantsMapsTheHomeTeamAndDrawsGenericChants)
{
    // The bounds are inclusive, so Random(100) has 101 results. Below 60 a mapped team gets its
    // own chant, and an unmapped one draws Random(1) for 74 or 75; 60 to 79 gives 74, and 80 to
    // 100 gives 75. Team 83 first draws 1 from Random(1), which selects 60, and then 10 from
    // Random(100), which keeps it. Team 169 draws 59, then 1, and ends at 75.
    const ChantCase cases[] = {
        // A team without a mapping: 60 of 101 draws pick 74 or 75 at random.
        {169, {0, 0}, 74, {100, 1}},
        {169, {59, 1}, 75, {100, 1}},
        {169, {60}, 74, {100}},
        {169, {79}, 74, {100}},
        {169, {80}, 75, {100}},
        {169, {100}, 75, {100}},
        // An English club.
        {100, {30}, 33, {100}},
        {100, {70}, 74, {100}},
        {100, {90}, 75, {100}},
        // The random rows draw before the generic draw.
        {83, {1, 10}, 60, {1, 100}},
        {83, {0, 10}, 59, {1, 100}},
        {211, {2, 0}, 36, {2, 100}},
        {54, {1, 0}, 32, {1, 100}},
        {49, {0, 0}, 44, {1, 100}},
        // Club chants come before their country.
        {85, {0}, 54, {100}},
        {213, {0}, 57, {100}},
        {322, {0}, 50, {100}},
        {391, {0}, 64, {100}},
        {170, {5, 0}, 74, {100, 1}},
        // Nations and countries.
        {0, {0}, 37, {100}},
        {260, {0}, 37, {100}},
        {51, {0}, 30, {100}},
        {310, {0}, 30, {100}},
        {330, {0, 0}, 31, {1, 100}},
        {130, {0}, 39, {100}},
        {5, {0}, 41, {100}},
        {78, {0}, 41, {100}},
        {12, {0}, 46, {100}},
        {200, {0}, 46, {100}},
        {11, {0}, 47, {100}},
        {23, {0}, 43, {100}},
        {61, {1, 0}, 45, {1, 100}},
        {400, {0, 1}, 75, {100, 1}},
    };
    for (const ChantCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "team " << c.team << " first draw " << c.draws[0]);
        match.homeTeamId = c.team;
        // Replaces the whole script, so numbers a row left unused cannot reach the next one.
        match.draws.assign(c.draws.begin(), c.draws.end());
        match.asked.clear();
        EXPECT_EQ(director.DecideChants(), c.expected);
        EXPECT_EQ(director.m_nChosenChant, c.expected);
        EXPECT_EQ(match.asked, c.asked);
    }
}

TEST_F(CrowdTest, SomeTrainingModesChooseNoChant)
{
    // A marker value: the excluded modes must return -1 without overwriting the earlier choice and
    // without drawing a number.
    director.m_nChosenChant = 33;
    for (int mode : {5, 7, 8}) {
        match.trainingMode = mode;
        EXPECT_EQ(director.DecideChants(), -1);
        EXPECT_EQ(director.m_nChosenChant, 33);
        EXPECT_TRUE(match.asked.empty());
    }
    match.trainingMode = 3;
    EXPECT_NE(director.DecideChants(), -1);
}

TEST(CrowdChants, SouthAmericanTeams)
{
    std::vector<int> found;
    // Scans the ids from -1 to 405, so an id wrongly added fails as well as one that is missing;
    // 52, 53 and 58 are gaps in the list.
    for (int t = -1; t < 406; ++t)
        if (CSoundManager::isSouthAmericanTeam(t))
            found.push_back(t);
    EXPECT_EQ(found, (std::vector<int>{49, 50, 51, 54, 55, 56, 57, 59, 60, 61}));
}

TEST_F(CrowdTest, TheChantTimerCountsOnlyFramesWithoutAPlayingChant)
{
    match.homeTeamId = 100;
    director.StartBankBGM();
    Layer().playing[49].remaining = 1000.0;  // no chaining in this test
    // 1200 counted frames are not yet enough; the chant starts when the count goes past 1200.
    for (int i = 0; i < 1200; ++i)
        director.UpdateBGSFX(33);
    EXPECT_EQ(director.m_nChantTimer, 1200);
    EXPECT_EQ(director.m_nCurChant, -1);
    // 30 is below 60, so team 100 gets its own chant, 33.
    match.draws = {30};
    director.UpdateBGSFX(33);  // the 1,201st counted frame
    EXPECT_EQ(Log().back(), "play 33 g2");
    EXPECT_EQ(director.m_nCurChant, 33);
    EXPECT_EQ(director.m_nChantTimer, 0);

    for (int i = 0; i < 50; ++i)
        director.UpdateBGSFX(33);
    EXPECT_EQ(director.m_nChantTimer, 0) << "no counting while the chant plays";
    // Once the layer no longer reports the chant as playing, the next update counts again, from 0
    // to 1.
    Layer().playing.erase(33);
    director.UpdateBGSFX(33);
    EXPECT_EQ(director.m_nChantTimer, 1);

    // In training the timer runs on, and no chant is chosen.
    match.trainingMode = 2;
    // Moves the timer to 1200, so a single update reaches the chant limit without running 1200
    // frames.
    director.SetBeginBGSFX();
    director.UpdateBGSFX(33);
    EXPECT_EQ(director.m_nChantTimer, 1201);
    // Still the entry of the first chant, so nothing was started after it.
    EXPECT_EQ(Log().back(), "play 33 g2");
}

TEST_F(CrowdTest, APausedChantSoundsOnceAfterResume)
{
    match.homeTeamId = 100;
    director.StartBankBGM();
    Layer().playing[49].remaining = 1000.0;
    match.draws = {30};
    // Brings the chant due on the next update, where the scripted 30 selects 33.
    director.SetBeginBGSFX();
    director.UpdateBGSFX(33);
    ASSERT_EQ(director.m_nCurChant, 33);
    for (int i = 0; i < 10; ++i)
        director.UpdateBGSFX(33);
    Log().clear();

    // The layer keeps 33 in its map across the pause, so Resume has to stop it before playing it
    // again. Without the stop, the second start would raise `instances` to 2.
    director.Pause(0);
    director.Resume(0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"pause", "resume", "stop 33", "play 33 g2"}));
    EXPECT_EQ(Layer().playing[33].instances, 1);
}

TEST_F(CrowdTest, ResumeDuringTheEntranceSetsTheMoodAndBetweenPeriodsChainsNothing)
{
    director.StartBankBGM();
    match.matchState = 15;
    // Step 3 of the entrance gives the quiet target on resume, and step 2 below gives the busy
    // one.
    match.entranceStep = 3;
    director.Pause(0);
    director.Resume(0);
    EXPECT_EQ(director.m_nCrowdTarget, 78);
    match.entranceStep = 2;
    director.Pause(0);
    director.Resume(0);
    EXPECT_EQ(director.m_nCrowdTarget, 49);

    match.matchState = 13;
    // An empty layer would let a segment start at once, so a log of just "pause" and "resume"
    // shows that state 13 blocks chaining on resume too.
    Layer().playing.clear();
    Log().clear();
    director.Pause(0);
    director.Resume(0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"pause", "resume"}));
}

}  // namespace
