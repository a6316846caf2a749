// Trophy tracker: award rules, the trophy record in the save file and its
// survival across a restart.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/TestSupport.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/MyAchievement.h"
#include "src/game/ShellGlobals.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Paths.h"

namespace {

// Drives the trophy tracker with match and tournament data that each test sets by hand, then
// checks awards, counters and the bytes of the save file. A test changes fields of the two fakes,
// raises an event such as Goal or EndMatch, and reads the owned or new masks, where bit n stands
// for trophy n. The second argument picks the tier: false is bronze, true is gold. The fixture
// builds the store before the tracker, because the tracker's record lives in a block of the store.
uint64_t Bit(int id) { return 1ULL << id; }
// The cast also lets a test pass ids that lie outside the valid range, such as 48 and -1.
AchievementType A(int id) { return (AchievementType)id; }

// Tournament data under the test's control: each override hands back a field, so a test changes
// the outcome by assigning to it between two calls.
class FakeRuler : public CTrophyRuler {
public:
    int difficulty = 0;
    bool win = false;
    bool gradeB = false;
    int myTeam = 1;
    std::vector<MatchResult> results;
    std::vector<CardsInfo> cards;
    // By default the season is still running; a test makes the two values equal to stand for the
    // last round.
    int curRound = 0, totalRound = 1;
    // Not owned. A career ruler points here to the rulers of its parts: the tests put the league
    // at 0 and the cup at 1, and null means there is no such part.
    CTrophyRuler* components[2] = {nullptr, nullptr};
    std::vector<int> seasonResults;
    bool manOfMatch = false;
    std::vector<int> best11;
    int bestPlayer = -1;
    std::vector<int> young;

    int GetDifficult() override { return difficulty; }
    bool IsWin() override { return win; }
    bool IsGradeB() override { return gradeB; }
    int GetMyTeamId() override { return myTeam; }
    std::vector<MatchResult> GetMyResults() override { return results; }
    std::vector<CardsInfo> GetMyPlayerCardsInjurInfo() override { return cards; }
    int GetCurRound() override { return curRound; }
    int GetTotalRound() override { return totalRound; }
    CTrophyRuler* GetTypeRuler(int t) override { return (t == 0 || t == 1) ? components[t] : nullptr; }
    std::vector<int> GetResultInfos() override { return seasonResults; }
    bool CheckManOfMatch() override { return manOfMatch; }
    std::vector<int> GetBest11() override { return best11; }
    int GetBestPlayer() override { return bestPlayer; }
    std::vector<int> GetPromisingYounger() override { return young; }
};

// Match state for the tracker. The fixture holds one instance for the whole test, so values set
// here stay in force after Start() and Fresh() until the test changes them.
class FakeHooks : public CTrophyHooks {
public:
    int aiType = 0, difficulty = 0, extraTimeRule = 0, stadium = 0;
    // Team 0 is the controlled side, so index 0 of the pairs below is the player's own. The tests
    // use periods 3 and 4 for extra time and 5 for a shoot-out.
    int team = 0, period = 2, kicks = 0;
    int possession[2] = {0, 0}, goals[2] = {0, 0}, secondGoals[2] = {-1, -1};
    // -1 is no squad slot, so goals passed with a scorer add to no member's match counter unless a
    // test sets this.
    int scorerSlot = -1;
    int tourType = -1;
    CTrophyRuler* ruler = nullptr;

    int GetAIType() override { return aiType; }
    int GetMatchDifficulty() override { return difficulty; }
    int GetExtraTimeRule() override { return extraTimeRule; }
    int GetStadium() override { return stadium; }
    int GetControlledTeam() override { return team; }
    int GetPeriod() override { return period; }
    int GetShootOutKickCount() override { return kicks; }
    // Indexes a pair without a range check, so t must be 0 or 1; the same holds for the two goal
    // getters below.
    int GetPossessionTally(int t) override { return possession[t]; }
    int GetTeamGoalCount(int t) override { return goals[t]; }
    int GetSecondGoalTally(int t) override { return secondGoals[t]; }
    // The scorer pointer is ignored and never read, which is why tests can pass null or a pointer
    // to some other object.
    int GetScorerSquadSlot(CPlayer*) override { return scorerSlot; }
    int GetCurTourType() override { return tourType; }
    CTrophyRuler* GetCurTournament() override { return ruler; }
};

// A save area of its own, the tournament store and the tracker as the game
// object sets them up at start-up.
class TrophyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("trophy");
        ASSERT_FALSE(m_dir.empty());
        // The save path is a name prefix, not a directory: "kxbsav" is appended directly, so the
        // file name ends in KX2011_kxbsav. It has to be set before Start(), which reads that file.
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%sKX2011_", m_dir.c_str());
        // A static that outlives the fixture. Left at 1 by an earlier test, it would stop goals
        // from being counted here.
        CGameNetwork::m_iNetworkMode = 0;
        Start();
    }
    // The tracker goes before the store whose block it uses. Paths and trophy mirrors are globals,
    // so they are put back for the next test.
    void TearDown() override
    {
        m_ach.reset();
        m_store.reset();
        InitPathRoots();
        g_trophyBronze = g_trophyGold = 0;
    }
    // A program start: new store and tracker reading the save file.
    void Start()
    {
        // Both old objects are released first, because reset(new ...) alone would construct the
        // new one while the old one still exists. That would not be a true restart.
        m_ach.reset();
        m_store.reset();
        m_store.reset(new CTournament());
        // 0 means there is a record to load and 3 fails the test; for other results the new
        // tracker's empty record is saved, so that a file exists afterwards.
        int check = m_store->SaveStartUpCheck();
        ASSERT_NE(check, 3);
        // No game object is attached, so only the hooks decide here whether a match is a training
        // match.
        m_ach.reset(new CMyAchievement(nullptr));
        m_ach->Initialize();
        m_ach->SetHooks(&m_hooks);
        if (check == 0)
            m_ach->Load();
        else
            m_ach->Save();
    }
    // A first start: no save file yet.
    void Fresh()
    {
        // Unlike Start(), this also deletes the file, so no trophy or counter carries over. The
        // objects go first so that neither is alive while its file is removed.
        m_ach.reset();
        m_store.reset();
        std::remove((std::string(g_saveDataPath) + "kxbsav").c_str());
        Start();
    }
    // Puts a record into the store's block and loads it.
    void LoadRecord(const CMyAchievement::Record& r)
    {
        // Passes through the same byte layout as a real save, so a test can begin from any counter
        // value without playing up to it.
        CMyAchievement::WriteBlock(r, m_store->GetAchievementBlock());
        m_ach->Load();
    }
    // All fields zero: nothing owned, nothing counted. Tests then fill in just the fields they
    // need.
    CMyAchievement::Record Blank() const
    {
        CMyAchievement::Record r;
        std::memset(&r, 0, sizeof(r));
        return r;
    }
    bool Has(int id, bool tier) const { return m_ach->GetAchievement(A(id), tier); }
    // Cuts the 278-byte trophy record out of the save file, where it starts at byte 66. A file
    // shorter than 344 bytes gives an empty vector, so check the size before indexing.
    std::vector<uint8_t> SaveFileBlock() const
    {
        std::vector<uint8_t> f = testsupport::ReadFile(std::string(g_saveDataPath) + "kxbsav");
        if (f.size() < 66 + 278)
            return {};
        return std::vector<uint8_t>(f.begin() + 66, f.begin() + 66 + 278);
    }

    std::string m_dir;
    FakeHooks m_hooks;
    std::unique_ptr<CTournament> m_store;
    // Declared last and therefore destroyed first, while the hooks and the store it refers to
    // still exist.
    std::unique_ptr<CMyAchievement> m_ach;
};

TEST_F(TrophyTest, PointsOfAllTrophiesAndMirrors)
{
    EXPECT_EQ(m_ach->CalcTotalPoint(false), 0);
    for (int id = 0; id < ACHIEVEMENT_COUNT; ++id) {
        m_ach->SetAchievement(A(id), false);
        m_ach->SetAchievement(A(id), true);
    }
    // Both tiers are complete at this point, so these are the totals for all 48 trophies.
    EXPECT_EQ(m_ach->CalcTotalPoint(false), 760);
    EXPECT_EQ(m_ach->CalcTotalPoint(true), 1240);
    // The global mirrors follow SetAchievement at once, with no Save in between.
    EXPECT_EQ(g_trophyBronze, (1ULL << 48) - 1);
    EXPECT_EQ(g_trophyGold, (1ULL << 48) - 1);
    // Ids outside 0-47 are ignored.
    m_ach->SetAchievement(A(48), false);
    // A negative id must be turned away before any shift, since shifting by a negative count is
    // undefined.
    m_ach->SetAchievement(A(-1), false);
    EXPECT_FALSE(m_ach->GetAchievement(A(48), false));
    EXPECT_EQ(g_trophyBronze, (1ULL << 48) - 1);
}

TEST_F(TrophyTest, SetAchievementMarksNewOnce)
{
    m_ach->SetAchievement(A(12), true);
    EXPECT_TRUE(m_ach->m_bNewAchievement);
    EXPECT_EQ(m_ach->GetNewMask(true), Bit(12));
    EXPECT_EQ(m_ach->GetNewMask(false), 0u);
    m_ach->ResetNewAchievement();
    m_ach->SetAchievement(A(12), true);  // already owned: nothing new
    EXPECT_FALSE(m_ach->m_bNewAchievement);
    EXPECT_EQ(m_ach->GetNewMask(true), 0u);

    // ResetNewAchievement(id) clears bits 0 to id.
    m_ach->m_newMask[0] = Bit(3) | Bit(9) | Bit(20);
    m_ach->ResetNewAchievement(A(9), false);
    EXPECT_EQ(m_ach->GetNewMask(false), Bit(20));
}

TEST_F(TrophyTest, GoalThresholdsInEachTier)
{
    const int thresholds[] = {10, 50, 100, 250, 500, 1000};
    for (int tier = 0; tier < 2; ++tier) {
        for (int i = 0; i < 6; ++i) {
            CMyAchievement::Record r = Blank();
            // One goal short, so that the single Goal call below lands exactly on the threshold.
            r.goalCount[tier] = thresholds[i] - 1;
            // Trophy 0 is owned beforehand, otherwise the goal would award it too and it would
            // show up in the new mask.
            r.owned[0] = r.owned[1] = Bit(0);
            LoadRecord(r);
            m_ach->ResetNewAchievement();
            // 2 and 3 are the two sides of the tier border: up to 2 a match counts as bronze, from
            // 3 as gold.
            m_hooks.difficulty = tier ? 3 : 2;
            m_ach->Goal((CPlayer*)nullptr, 0);
            SCOPED_TRACE(testing::Message() << "tier " << tier << " count " << thresholds[i]);
            EXPECT_EQ(m_ach->GetRecord().goalCount[tier], thresholds[i]);
            // Thresholds map to trophies 3 to 8 in order. With i = 2 the count goes from 99 to 100
            // and trophy 5 is new.
            EXPECT_EQ(m_ach->GetNewMask(tier != 0), Bit(3 + i));
            EXPECT_EQ(m_ach->GetNewMask(tier == 0), 0u);
            // One goal past the threshold awards nothing more.
            m_ach->ResetNewAchievement();
            m_ach->Goal((CPlayer*)nullptr, 0);
            EXPECT_FALSE(m_ach->m_bNewAchievement);
        }
    }
}

// A tier resting on a threshold does not hide the other tier's threshold.
TEST_F(TrophyTest, GoldThresholdAwardedWhileBronzeRestsOnOne)
{
    CMyAchievement::Record r = Blank();
    r.goalCount[0] = 10;
    // Bronze sits at 10, a threshold whose trophy is already owned, while the next gold goal makes
    // 50. Both tiers have to be looked at separately for trophy 4 to be given.
    r.goalCount[1] = 49;
    r.owned[0] = Bit(0) | Bit(3);
    r.owned[1] = Bit(0) | Bit(3);
    LoadRecord(r);
    m_hooks.difficulty = 4;
    m_ach->Goal((CPlayer*)nullptr, 0);
    EXPECT_EQ(m_ach->GetRecord().goalCount[1], 50);
    EXPECT_TRUE(Has(4, true));
    EXPECT_FALSE(Has(4, false));

    // The same with the gold tier reaching its first threshold.
    r.goalCount[1] = 9;
    // Trophy 3 is taken out of the gold mask so that going from 9 to 10 can award it again.
    r.owned[1] = Bit(0);
    LoadRecord(r);
    m_ach->Goal((CPlayer*)nullptr, 0);
    EXPECT_TRUE(Has(3, true));
}

TEST_F(TrophyTest, FirstGoalTrophyAndTrainingMatch)
{
    m_hooks.difficulty = 3;
    m_ach->Goal((CPlayer*)nullptr, 0);
    EXPECT_TRUE(Has(0, true));
    EXPECT_FALSE(Has(0, false));  // no bronze goal yet

    // In a training match every goal is bronze and trophy 0 is not given.
    Start();
    m_hooks.aiType = 5;
    // Outside training this difficulty would count as gold, so the bronze count below shows that
    // training overrides it.
    m_hooks.difficulty = 5;
    for (int i = 0; i < 10; ++i)
        m_ach->Goal((CPlayer*)nullptr, 0);
    EXPECT_EQ(m_ach->GetRecord().goalCount[0], 10);
    // The gold goal scored before Start() was never written to the file, so the reloaded count is
    // 0.
    EXPECT_EQ(m_ach->GetRecord().goalCount[1], 0);
    EXPECT_FALSE(Has(0, false));
    EXPECT_TRUE(Has(3, false));

    // Nothing counts in a network session.
    CGameNetwork::m_iNetworkMode = 1;
    m_ach->Goal((CPlayer*)nullptr, 0);
    CGameNetwork::m_iNetworkMode = 0;
    EXPECT_EQ(m_ach->GetRecord().goalCount[0], 10);
}

TEST_F(TrophyTest, GoalTypeBitsAwardTheirTrophies)
{
    // Indexed by bit number: bit 0 gives trophy 37, bit 10 gives trophy 1.
    const int trophyOfBit[11] = {37, 46, 38, 43, 39, 40, 47, 44, 41, 42, 1};
    for (int b = 0; b < 11; ++b) {
        // An owned trophy is not reported as new again, so each bit needs an empty record. That
        // also makes every goal a first goal, hence Bit(0) in the expected mask.
        Fresh();
        m_ach->ResetNewAchievement();
        m_hooks.difficulty = 3;
        m_ach->Goal((CPlayer*)nullptr, 1u << b);
        EXPECT_EQ(m_ach->GetNewMask(true), Bit(0) | Bit(trophyOfBit[b])) << "bit " << b;
    }
    // The slot form reads bits 0 to 9 only.
    Fresh();
    m_hooks.difficulty = 0;
    // The literal 0 is an int, so this selects the squad slot overload rather than the scorer
    // pointer one.
    m_ach->Goal(0, 1u << 10 | 1u << 9);
    EXPECT_TRUE(Has(42, false));
    EXPECT_FALSE(Has(1, false));
}

TEST_F(TrophyTest, ThirdGoalOfOneSquadMemberInAMatch)
{
    m_hooks.scorerSlot = 4;
    CPlayer* scorer = reinterpret_cast<CPlayer*>(&m_hooks);  // only passed through
    m_ach->Goal(scorer, 0);
    m_ach->Goal(scorer, 0);
    // The match now has three goals but slot 4 has only two, so trophy 2 must wait for the next
    // goal of slot 4.
    m_hooks.scorerSlot = 5;
    m_ach->Goal(scorer, 0);
    EXPECT_FALSE(Has(2, false));
    m_hooks.scorerSlot = 4;
    m_ach->Goal(scorer, 0);
    EXPECT_TRUE(Has(2, false));
    EXPECT_EQ(m_ach->GetMatchGoals(4), 3);

    // Counters belong to one match; slot numbers beyond the squad count nothing.
    m_ach->ResetMatchGoals();
    EXPECT_EQ(m_ach->GetMatchGoals(4), 0);
    m_ach->Goal(30, 0);
    m_ach->Goal(-1, 0);
    // 29 is the last slot that counts; 30 and -1 are dropped.
    m_ach->Goal(29, 0);
    EXPECT_EQ(m_ach->GetMatchGoals(29), 1);
}

// The slot form awards trophy 0 whenever the tier has goals, like the scorer form.
TEST_F(TrophyTest, SlotGoalAwardsFirstGoalTrophyOnAnyCount)
{
    CMyAchievement::Record r = Blank();
    // The next goal is the sixth, not the first, and trophy 0 is still given because the record
    // does not own it yet.
    r.goalCount[0] = 5;
    LoadRecord(r);
    m_ach->Goal(2, 0);
    EXPECT_TRUE(Has(0, false));

    // Not when the game asks for a training match, nor outside a normal match.
    CGame game;
    game.m_nAIType = 7;
    // A second tracker, tied to a game object and not loaded from the store, so its counts start
    // at 0.
    CMyAchievement ach(&game);
    ach.SetHooks(&m_hooks);
    ach.Goal(2, 0);
    EXPECT_EQ(ach.GetRecord().goalCount[0], 1);
    EXPECT_FALSE(ach.GetAchievement(A(0), false));
    m_hooks.aiType = 5;
    ach.Goal(2, 0);
    // With AI type 5 the slot form does not count the goal at all, whereas the scorer form counts
    // it as bronze.
    EXPECT_EQ(ach.GetRecord().goalCount[0], 1);
}

// One row per situation, each played as a single match on an empty record.
TEST_F(TrophyTest, EndMatchSituationTrophies)
{
    struct Case {
        const char* name;
        int own, conceded;
        int possession0, possession1;
        int rule, period, goals, second, kicks;
        bool comeback;
        uint64_t expected;  // new trophies besides streak/stadium ones
    };
    // Possession is a share of both tallies: 66 of 100 awards, 65 does not, and 0 of 0 must not
    // lead to a division by zero. Extra time needs a win, a rule other than 0 and a late period.
    // For the shoot-out, goals minus second must equal kicks / 2 + 1 in whole numbers: 5 - 2 = 3
    // fits 4 and 5 kicks, while 5 - 1 = 4 does not fit 4 kicks.
    const Case cases[] = {
        {"possession 66%", 1, 1, 66, 34, 0, 2, 0, -1, 0, false, Bit(12)},
        {"possession 65%", 1, 1, 65, 35, 0, 2, 0, -1, 0, false, 0},
        {"no possession counted", 1, 1, 0, 0, 0, 2, 0, -1, 0, false, 0},
        {"won in extra time", 2, 1, 0, 0, 2, 4, 0, -1, 0, false, Bit(13)},
        {"extra time without the rule", 2, 1, 0, 0, 0, 3, 0, -1, 0, false, 0},
        {"drawn in extra time", 1, 1, 0, 0, 1, 3, 0, -1, 0, false, 0},
        {"shoot-out 3 = 4/2+1", 2, 1, 0, 0, 1, 5, 5, 2, 4, false, Bit(11)},
        {"shoot-out 3 = 5/2+1", 2, 1, 0, 0, 1, 5, 5, 2, 5, false, Bit(11)},
        {"shoot-out 4 != 4/2+1", 2, 1, 0, 0, 1, 5, 5, 1, 4, false, 0},
        {"comeback won", 3, 2, 0, 0, 0, 2, 0, -1, 0, true, Bit(45)},
        {"comeback lost", 2, 3, 0, 0, 0, 2, 0, -1, 0, true, 0},
    };
    // Trophies for wins in a row, clean sheets and stadiums have tests of their own and are masked
    // out here.
    const uint64_t streakAndStadium = Bit(9) | Bit(10) | Bit(31);
    for (const Case& c : cases) {
        Fresh();
        // The hooks survive Fresh(), so every field a row uses is written again, or the previous
        // row's values would leak in.
        m_hooks.possession[0] = c.possession0;
        m_hooks.possession[1] = c.possession1;
        m_hooks.extraTimeRule = c.rule;
        m_hooks.period = c.period;
        m_hooks.goals[0] = c.goals;
        m_hooks.secondGoals[0] = c.second;
        m_hooks.kicks = c.kicks;
        // Set after Fresh(), which replaced the tracker and its flag.
        m_ach->m_bComeback = c.comeback;
        m_ach->EndMatch(c.own, c.conceded);
        EXPECT_EQ(m_ach->GetNewMask(false) & ~streakAndStadium, c.expected) << c.name;
        // The flag is cleared whether the match was won or lost, so a comeback cannot count for
        // the next match.
        EXPECT_FALSE(m_ach->m_bComeback) << c.name;
    }
}

TEST_F(TrophyTest, StreaksStopOnceReached)
{
    for (int i = 0; i < 4; ++i)
        m_ach->EndMatch(1, 0);
    m_ach->EndMatch(0, 0);  // a draw: win streak back to 0, clean sheets go on
    EXPECT_EQ(m_ach->GetRecord().winStreak[0], 0);
    EXPECT_EQ(m_ach->GetRecord().cleanSheetStreak[0], 5);
    // Four 1:0 wins and the 0:0 draw make five matches without conceding.
    EXPECT_TRUE(Has(10, false));
    for (int i = 0; i < 10; ++i)
        m_ach->EndMatch(2, 1);
    // The draw had reset the count, so these ten wins alone reach 10.
    EXPECT_EQ(m_ach->GetRecord().winStreak[0], 10);
    EXPECT_TRUE(Has(9, false));
    EXPECT_FALSE(Has(9, true));
    // Reached streaks no longer change.
    m_ach->EndMatch(0, 4);
    EXPECT_EQ(m_ach->GetRecord().winStreak[0], 10);
    EXPECT_EQ(m_ach->GetRecord().cleanSheetStreak[0], 5);
    // Training and network matches leave the record alone.
    m_hooks.aiType = 5;
    // Would select the gold tier, whose win streak is still 0 and would become 1 if the training
    // match counted.
    m_hooks.difficulty = 4;
    m_ach->EndMatch(3, 0);
    EXPECT_EQ(m_ach->GetRecord().winStreak[1], 0);
}

TEST_F(TrophyTest, FifteenStadiumsOfATier)
{
    m_hooks.difficulty = 4;
    for (int s = 0; s < 14; ++s) {
        m_hooks.stadium = s;
        // A 0:1 defeat avoids win and clean sheet awards, and shows that a stadium counts whatever
        // the result.
        m_ach->EndMatch(0, 1);
    }
    EXPECT_FALSE(Has(31, true));
    m_hooks.stadium = 14;
    m_ach->EndMatch(0, 1);
    EXPECT_TRUE(Has(31, true));
    EXPECT_FALSE(Has(31, false));
    m_ach->ResetNewAchievement();
    for (int s = 15; s < 17; ++s) {
        m_hooks.stadium = s;
        m_ach->EndMatch(0, 1);
    }
    // Stadiums 16 and 17 are still recorded, but the trophy is already owned and is not announced
    // again.
    EXPECT_EQ(m_ach->GetNewMask(true), 0u);
    EXPECT_EQ(m_ach->GetRecord().stadiums[1], (1u << 17) - 1);
    // Numbers beyond the mask set nothing.
    m_ach->SetStadiumPlayed(32, false);
    m_ach->SetStadiumPlayed(-3, false);
    m_ach->SetFootballPlayed(40);
    m_ach->SetFootballPlayed(31);
    EXPECT_EQ(m_ach->GetRecord().stadiums[0], 0u);
    EXPECT_EQ(m_ach->GetRecord().footballs, 1u << 31);

    // The training path checks the bronze mask on its own.
    for (int s = 2; s < 17; ++s)
        m_ach->SetStadiumPlayed(s, false);
    // Stadiums 2 to 16 are exactly 15, the number needed. This tier had none before, as the
    // matches above were all gold.
    m_ach->CheckStadiumPlayed();
    EXPECT_TRUE(Has(31, false));
}

TEST_F(TrophyTest, OnlineLeagueAndTraining)
{
    // The league gives its trophies in both tiers at once, although the hooks still report a
    // bronze difficulty.
    m_ach->SubmitKXLeagueScore(60);
    for (int tier = 0; tier < 2; ++tier)
        EXPECT_EQ(m_ach->GetNewMask(tier != 0), Bit(32) | Bit(33)) << tier;
    m_ach->SubmitKXLeagueScore(140);
    EXPECT_TRUE(Has(34, false));
    EXPECT_TRUE(Has(35, true));
    // Scores add up: 60 + 140 = 200.
    EXPECT_EQ(m_ach->GetRecord().leagueScore, 200);

    m_ach->SetTrainingFinished(0, true);
    m_ach->UpdateTraining();
    // One finished course is not enough; courses 0 and 1 are both required, and then both tiers
    // get the trophy.
    EXPECT_FALSE(Has(30, false));
    m_ach->SetTrainingFinished(1, true);
    m_ach->SetTrainingFinished(2, true);  // no such course
    m_ach->UpdateTraining();
    EXPECT_TRUE(Has(30, false));
    EXPECT_TRUE(Has(30, true));
}

TEST_F(TrophyTest, AllOtherTrophiesGiveTheKingTrophy)
{
    CMyAchievement::Record r = Blank();
    r.owned[1] = ((1ULL << 48) - 1) & ~Bit(36);
    // Bronze lacks trophy 5 as well as 36, so it holds 46 where 47 are needed; gold lacks only 36.
    r.owned[0] = ((1ULL << 48) - 1) & ~Bit(36) & ~Bit(5);
    LoadRecord(r);
    m_ach->EndMatch(0, 1);  // bronze match: 46 owned, nothing
    EXPECT_FALSE(Has(36, false));
    // EndMatch checks just the tier of the match played, so gold is not awarded until a gold match
    // ends.
    m_hooks.difficulty = 3;
    m_ach->EndMatch(0, 1);
    EXPECT_TRUE(Has(36, true));
}

TEST_F(TrophyTest, CupWinsAndFairPlay)
{
    FakeRuler cup;
    cup.win = true;
    // In cup mode the tier comes from the tournament, not from the match hooks, which stay at 0
    // here.
    cup.difficulty = 3;
    cup.cards = {{false, 0}, {false, 1}};  // one yellow card
    m_hooks.ruler = &cup;
    m_hooks.tourType = 0;
    m_ach->UpdateAchievementInCupMode();
    EXPECT_TRUE(Has(14, true));
    EXPECT_FALSE(Has(21, true));

    // Without the yellow card the same cup win also earns the fair play trophy 21.
    cup.cards = {{false, 0}};
    m_hooks.tourType = 3;
    m_ach->UpdateAchievementInCupMode();
    EXPECT_TRUE(Has(15, true));
    EXPECT_TRUE(Has(21, true));

    // Not won: nothing.
    Start();
    cup.win = false;
    m_ach->UpdateAchievementInCupMode();
    EXPECT_EQ(m_ach->GetNewMask(true), 0u);
}

TEST_F(TrophyTest, LeagueChampionAndUnbeaten)
{
    FakeRuler league;
    league.win = true;
    league.myTeam = 7;
    // Each row reads home team, away team, home goals, away goals. Team 7 wins 2:0, draws 1:1 away
    // and loses 0:1 at home, so its side has to be worked out row by row.
    league.results = {{7, 3, 2, 0}, {4, 7, 1, 1}, {7, 9, 0, 1}};  // lost the third
    m_hooks.ruler = &league;
    m_hooks.tourType = 8;
    m_ach->UpdateAchievementInCupMode();
    EXPECT_TRUE(Has(17, false));
    EXPECT_FALSE(Has(20, false));
    EXPECT_FALSE(Has(21, false));  // fair play is for cups

    // The second division gives nothing at all.
    Start();
    league.gradeB = true;
    // With the defeat gone, the second division is the one thing left that withholds the trophies.
    league.results.pop_back();
    m_ach->UpdateAchievementInCupMode();
    EXPECT_EQ(m_ach->GetNewMask(false), 0u);

    // Type 16 has its own trophy; without a defeat the unbeaten one too.
    m_hooks.tourType = 16;
    // The second division flag is still set, yet type 16 awards its trophies regardless.
    m_ach->UpdateAchievementInCupMode();
    EXPECT_EQ(m_ach->GetNewMask(false), Bit(18) | Bit(20));
}

TEST_F(TrophyTest, CareerSeasonAndPlayerAwards)
{
    FakeRuler league, career;
    // Round 38 of 38: the season results count only once the league component has reached its last
    // round.
    league.curRound = league.totalRound = 38;
    career.components[0] = &league;
    // The career's own difficulty decides the tier; the league component is still at 0.
    career.difficulty = 4;
    career.seasonResults = {0, 20, 27, 12, 99};
    career.manOfMatch = true;
    career.best11 = {1, 2, 9999};
    career.bestPlayer = 2;
    career.young = {9999, 5};
    m_hooks.ruler = &career;
    m_hooks.tourType = 19;
    m_ach->UpdateAchievementInCupMode();
    EXPECT_EQ(m_ach->GetNewMask(true),
              Bit(14) | Bit(22) | Bit(19) | Bit(17) | Bit(26) | Bit(27) | Bit(28) | Bit(29));

    // Before the last round only the player awards count; a bad best-player
    // index awards nothing.
    Start();
    league.curRound = 10;
    // Lies past the three entries of best11, where 2 was the position of the last one.
    career.bestPlayer = 7;
    m_ach->UpdateAchievementInCupMode();
    EXPECT_EQ(m_ach->GetNewMask(true), Bit(26) | Bit(27) | Bit(29));
}

TEST_F(TrophyTest, VoruriVuziveSeason)
{
    FakeRuler league, cup, career;
    league.curRound = league.totalRound = 30;
    league.myTeam = 2;
    // A single win and no defeat is enough for the unbeaten trophy 20.
    league.results = {{2, 3, 1, 0}};
    // No card entries at all counts as fair play.
    cup.cards = {};
    career.components[0] = &league;
    career.components[1] = &cup;
    career.seasonResults = {1, 6};
    m_hooks.ruler = &career;
    m_hooks.tourType = 18;
    m_ach->UpdateAchievementInCupMode();
    EXPECT_EQ(m_ach->GetNewMask(false), Bit(16) | Bit(17) | Bit(20) | Bit(21));

    Start();
    // The flag alone, with a yellow count of 0, is enough to lose fair play.
    cup.cards = {{true, 0}};
    m_ach->UpdateAchievementInCupMode();
    EXPECT_FALSE(Has(21, false));
}

TEST_F(TrophyTest, RecordLayoutInTheSaveFile)
{
    m_hooks.difficulty = 3;
    m_hooks.stadium = 5;
    m_ach->SetAchievement(A(40), false);
    m_ach->SetAchievement(A(47), true);
    m_ach->SetFootballPlayed(2);
    // Checks that the score is stored with its sign. Submitting any score, even a negative one,
    // also awards trophy 32 in both tiers, which explains Bit(32) in the masks below.
    m_ach->SubmitKXLeagueScore(-7);
    m_ach->SetTrainingFinished(1, true);
    m_ach->Goal((CPlayer*)nullptr, 0);
    m_ach->Save();
    std::vector<uint8_t> b = SaveFileBlock();
    ASSERT_EQ(b.size(), 278u);
    // Builds the value from the highest byte down, as the record is little-endian.
    auto u64 = [&](int o) {
        uint64_t v = 0;
        for (int i = 7; i >= 0; --i)
            v = v << 8 | b[o + i];
        return v;
    };
    // Reads eight bytes and keeps the low four, so an offset must leave eight bytes before the end
    // of the block.
    auto u32 = [&](int o) { return (uint32_t)u64(o) & 0xFFFFFFFFu; };
    EXPECT_EQ(u64(0), Bit(32) | Bit(40));
    EXPECT_EQ(u64(8), Bit(0) | Bit(32) | Bit(47));
    EXPECT_EQ(u32(20), 0u);
    EXPECT_EQ(u32(24), 1u);
    EXPECT_EQ(u32(48), 0u);  // stadiums only through EndMatch
    // Football 2 is stored as bit 2, which is 4.
    EXPECT_EQ(u32(60), 4u);
    EXPECT_EQ((int32_t)u32(64), -7);
    EXPECT_EQ(b[276], 0);
    EXPECT_EQ(b[277], 1);
    // Not yet shown: kept at 68 (bronze) and 76 (gold).
    EXPECT_EQ(u64(68), Bit(32) | Bit(40));
    EXPECT_EQ(u64(76), Bit(0) | Bit(32) | Bit(47));
}

// A trophy won in a match and the program ended before the trophy display:
// the trophy is still owned and still shown as new at the next start.
TEST_F(TrophyTest, TrophyWonSurvivesRestartBeforeTheDisplay)
{
    for (int i = 0; i < 10; ++i)
        m_ach->Goal((CPlayer*)nullptr, 0);
    // Ten 1:0 wins complete both the win streak and the clean sheets.
    for (int i = 0; i < 10; ++i)
        m_ach->EndMatch(1, 0);  // EndMatch saves the last record
    ASSERT_TRUE(Has(3, false));
    ASSERT_TRUE(Has(9, false));
    ASSERT_TRUE(Has(10, false));
    const uint64_t won = m_ach->GetRecord().owned[0];

    Start();
    EXPECT_EQ(m_ach->GetRecord().owned[0], won);
    EXPECT_EQ(g_trophyBronze, won);
    EXPECT_EQ(m_ach->GetRecord().goalCount[0], 10);
    EXPECT_EQ(m_ach->GetRecord().winStreak[0], 10);
    // The masks of trophies not yet shown are part of the record, so the announcement is still due
    // after the restart.
    EXPECT_TRUE(m_ach->m_bNewAchievement);
    EXPECT_EQ(m_ach->GetNewMask(false), won);

    // The display shows them and saves: nothing pending at the next start.
    m_ach->ResetNewAchievement();
    // Saving after the reset is what removes the pending masks from the file; without it the next
    // start would announce the trophies again.
    m_ach->Save();
    Start();
    EXPECT_EQ(m_ach->GetRecord().owned[0], won);
    EXPECT_FALSE(m_ach->m_bNewAchievement);
    EXPECT_EQ(m_ach->GetNewMask(false), 0u);
}

TEST_F(TrophyTest, ViewAllChangesNothingSaved)
{
    m_ach->SetAchievement(A(4), false);
    m_ach->ResetNewAchievement();
    m_ach->Save();
    const std::vector<uint8_t> before = SaveFileBlock();
    EXPECT_EQ(m_ach->CheatViewTrophies(), 1);
    EXPECT_TRUE(m_ach->m_bViewAll);
    EXPECT_TRUE(m_ach->m_bNewAchievement);
    EXPECT_EQ(m_ach->GetNewMask(false), (1ULL << 48) - 1);
    EXPECT_EQ(m_ach->GetNewMask(true), (1ULL << 48) - 1);
    // The view changes only the new masks; the owned trophies stay as they were.
    EXPECT_EQ(m_ach->GetRecord().owned[0], Bit(4));
    // A record written meanwhile does not carry the view's fake new trophies.
    m_ach->SaveLastRecord();
    EXPECT_EQ(SaveFileBlock(), before);
}

TEST_F(TrophyTest, DamagedRecordIsReadSafely)
{
    unsigned char* block = m_store->GetAchievementBlock();
    std::memset(block, 0xFF, CMyAchievement::kBlockSize);
    // Little-endian FF FF FF 7F is the largest int. Left at all 0xFF the bronze goal count would
    // read as -1.
    block[20] = 0xFF, block[21] = 0xFF, block[22] = 0xFF, block[23] = 0x7F;  // INT_MAX goals
    m_ach->Load();
    // Bits 48 to 63 are dropped on loading, since no trophy has those ids.
    EXPECT_EQ(m_ach->GetRecord().owned[0], (1ULL << 48) - 1);
    EXPECT_EQ(g_trophyGold, (1ULL << 48) - 1);
    m_ach->Goal((CPlayer*)nullptr, 0);
    // The count stays at its maximum, because adding one would overflow a signed int.
    EXPECT_EQ(m_ach->GetRecord().goalCount[0], INT_MAX);
    // The stored score bytes are all 0xFF, which is -1 as an int, and -1 + INT_MIN does not fit an
    // int, so the sum has to be limited.
    m_ach->SubmitKXLeagueScore(INT_MIN);
    m_ach->EndMatch(5, 0);
    // Reserved bytes come back as they were.
    m_ach->Save();
    std::vector<uint8_t> b = SaveFileBlock();
    ASSERT_EQ(b.size(), 278u);
    // These offsets fall in the gaps between known fields: 16 to 19, 52 to 59, and 84 to 275
    // between the pending masks and the training bytes.
    for (int o : {16, 19, 52, 59, 84, 200, 275})
        EXPECT_EQ(b[o], 0xFF) << o;
}

}  // namespace
