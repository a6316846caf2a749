// The composed career ruler: what goes to the component of the current match
// day (and changes with the day), what goes to the league whatever the day,
// the base's own fixed answers and settings, a day without a component, and
// the shared steps of moving to the next match day.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "src/game/modes/career/Calendar.h"
#include "src/game/modes/career/ComposeMatchRuler.h"
#include "src/game/modes/rulers/LeagueRuler.h"

namespace {

// Fills a team or goals field that holds nothing: a fixture with both scores at this value has not
// been played, and a record with both teams at it has no match.
const uint16_t kNone = 0xFFFF;

// Index 0 is the home side in both arrays and index 1 the away side, so the arguments run home,
// away, home goals, away goals.
MatchResult Result(uint16_t home, uint16_t away, uint16_t hg, uint16_t ag)
{
    MatchResult m;
    m.m_nTeamID[0] = home;
    m.m_nTeamID[1] = away;
    m.m_nGoals[0] = hg;
    m.m_nGoals[1] = ag;
    return m;
}

// A component whose every answer carries its tag and which records the
// arguments it was given. Its own lists and values are never empty or 0,
// so an answer the base gives itself is told apart from a forwarded one.
class TaggedRuler : public CLeagueRuler {
public:
    // The tag equals the match type the career files the ruler under, so a test can work out each
    // expected answer. With tag 2, GetMatchType gives 12, GetCLType 102, GroupEndRound 52 and
    // GetTeamRanking(12) 212.
    explicit TaggedRuler(int tag) : m_tag(tag)
    {
        m_results.push_back(Result((uint16_t)tag, 99, 1, 2));
        // The extra entry keeps the list non-empty for the league, whose tag is 0.
        m_cards.resize((size_t)tag + 1);
        m_row.teamId = (uint16_t)tag;
        TeamSortItem row;
        row.teamId = 77;
        m_table.push_back(row);
        // The same team that TestCareer::GetMyTeamId reports.
        m_nMyTeamId = 5;
        // An empty record does not count as a pending match, so a career made of these rulers
        // walks the calendar freely until a test puts a fixture into m_myResult.
        m_myResult = CMatchRuler::EmptyRecord();
    }

    // Returns the same vector whatever the round, which lets a test compare addresses; the round
    // itself is kept only as proof of the call.
    std::vector<MatchResult>& GetRoundMatchResults(int round) override { m_askedRound = round; return m_results; }
    std::vector<MatchResult>& GetCurRoundMatchResults() override { return m_results; }
    std::vector<MatchResult>& GetLastRoundMatchResults() override { return m_results; }
    std::vector<MatchResult> GetMyResults() override { return m_results; }
    // Only the size is kept. An empty report would give 0, so -1 still means that no report
    // arrived.
    void SetCurPlayerCardsInjurInfo(std::vector<PlayerCardsInjuryInfo>& report) override { m_cardsGiven = (int)report.size(); }
    std::vector<PlayerCardsInjuryInfo>& GetMyPlayerCardsInjurInfo() override { return m_cards; }
    // The numeric answers use different offsets (10 here, 100 for GetCLType, 50 for
    // GroupEndRound), so a call forwarded to the right component but the wrong method also shows
    // up.
    int GetMatchType() const override { return 10 + m_tag; }
    // Answers true for any score, the opposite of what the base says on a day without a component,
    // and keeps the home goals to show that the caller's record arrived.
    bool IsDraw(const MatchResult& result) override { m_drawAsked = result.m_nGoals[0]; return true; }
    std::vector<uint8_t> GetBanInfos() override { return {(uint8_t)m_tag}; }
    int GetCLType() override { return 100 + m_tag; }
    TeamSortItem* GetMyTeamItem() override { return &m_row; }
    void SetPlayerScore(const std::vector<uint16_t>& ratings, bool flag) override
    {
        m_ratingsGiven = (int)ratings.size();
        m_flagGiven = flag;
    }
    std::vector<PlayerGoalAssist> GetTeamPlayerInfo(uint16_t team) override
    {
        PlayerGoalAssist p;
        // Packs both the component and the argument into one id: tag 2 asked about team 12 gives
        // 2012.
        p.playerId = (uint16_t)(m_tag * 1000 + team);
        return {p};
    }
    int GetTeamRanking(uint16_t team) override { return m_tag * 100 + team; }
    int GroupEndRound() override { return 50 + m_tag; }
    int GetRankingRound(uint16_t team) override { return 200 + m_tag * 10 + team; }
    // The career's pending check ends up here, so m_askedResultRound shows which round it took
    // from the calendar.
    MatchResult GetMyMatchResult(int round) override { m_askedResultRound = round; return m_myResult; }
    // From here to GetEliminationTeams the answers are non-zero or true because the career must
    // not pass them on; the fixed-answer test would see 20 teams or 38 rounds if it did.
    int GetTeamCount() override { return 20; }
    uint16_t GetTotalRound() override { return 38; }
    bool IsGrouped() override { return true; }
    bool IsWin() const override { return true; }
    bool IsElimination() const override { return true; }
    int ChampionAward() override { return 7; }
    int GetWeather() override { return 3; }
    int GetDayNight() override { return 1; }
    uint16_t GetGoldenBootPlayer() override { return 9; }
    std::vector<uint16_t> GetEliminationTeams() const override { return {1, 2}; }

    void SetMyTeam(uint16_t team) { m_nMyTeamId = team; }

    int m_tag;
    std::vector<MatchResult> m_results;
    std::vector<PlayerCardsInjuryInfo> m_cards;
    TeamSortItem m_row;
    MatchResult m_myResult;
    // Lies outside the rounds the tests ask for, so it still reads as "not asked" where 0 or -1
    // could be a real argument.
    int m_askedRound = -1000;
    int m_askedResultRound = -1000;
    int m_cardsGiven = -1;
    int m_drawAsked = -1;
    int m_ratingsGiven = -1;
    bool m_flagGiven = false;
};

// A career in its smallest form: league, league cup and champions cup, and
// with national matches the friendlies and the national cup; the national
// days are reported as "no match" unless it plays them.
class TestCareer : public CComposeMatchRuler {
public:
    // The flag decides whether friendlies and the national cup count as matches of this career; by
    // default it is a club career without them.
    explicit TestCareer(bool national = false) : m_national(national)
    {
        m_pLeagueRuler = std::make_unique<TaggedRuler>(0);
        // Type t ends up at index t - 1, the offset Component relies on. All four are built even
        // for a club career, where Component hides types 3 and 4.
        for (int t = 1; t <= 4; ++t)
            m_others.push_back(std::make_unique<TaggedRuler>(t));
        m_calendar.SetGradeA();
    }
    // BareCareer has already reset its league by this point; resetting an empty pointer again does
    // nothing.
    ~TestCareer() override
    {
        m_others.clear();
        m_pLeagueRuler.reset();
    }

    void Save(CStream&, bool) override {}
    void Load(CStream&, bool, bool) override {}
    uint32_t GetCurMatch() override { return m_curMatch; }
    bool HasMatch() override { return m_calendar.HasMatch(m_curDate); }
    using CComposeMatchRuler::InitTeams;
    // The using declaration above keeps the base's other InitTeams overloads visible, since an
    // override declared here would otherwise hide every overload of that name.
    void InitTeams(uint16_t, int) override {}
    void GotoNextRound() override {}
    void IncRound() override {}
    void SetCurMatchRecord(const MatchResult&) override {}
    void SetCurMatchStatisticsInfo(const MatchStatisticsInfo&) override {}
    bool IsEnd() override { return false; }
    // Whether plain char is signed depends on the platform; the cast fixes it before the value
    // widens.
    void SetBallType(char ball) override { m_nBallType = (signed char)ball; }
    void SetAutoSave(bool on) override { m_bAutoSave = on; }
    uint16_t GetMyTeamId() const override { return 5; }
    uint16_t GetCurRound() override { return (uint16_t)GetMatchRound(m_curDate); }
    bool IsGameOver() const override { return false; }
    bool IsHomeTeam() override { return true; }
    // Both morale getters share one vector, so these tests cannot tell the two sides apart.
    std::vector<MoraleEnergy>& GetCpuMoraleEnergy() override { return m_morale; }
    std::vector<MoraleEnergy>& GetMyMoraleEnergy() override { return m_morale; }
    bool HasWinTrophy() override { return false; }
    std::vector<SeasonResultInfo> GetResultInfos() override { return {}; }
    void InitNextYear() override {}
    IMatchRuler* GetTypeRuler(CCalendar::MATCH_TYPE type) const override { return Component(type); }
    // A pending match holds the day yet still answers true, so true does not mean that the date
    // moved. False comes only from StepMatchDay, at the end of the season.
    bool GoToNextMatchDay() override
    {
        if (IsMyMatchPending())
            return true;
        return StepMatchDay();
    }
    bool HasMyMatch() override { return GetCurTypeRuler() && GetCurTypeRuler()->HasMatch(); }
    std::vector<CalendarItem> GetCalendarItems() override { return {}; }
    // Reads the shared table, then hides the two national types from a club career. Week 6 day 0
    // is a friendly in the table, so a club career gets MATCH_NONE and therefore no component,
    // while the round number of that day stays the table's.
    CCalendar::MATCH_TYPE GetCalendarType(MatchDate date) const override
    {
        const CCalendar::MATCH_TYPE t = m_calendar.GetMatch(date);
        if (!m_national && (t == CCalendar::MATCH_FRIENDLY || t == CCalendar::MATCH_NATIONAL_CUP))
            return CCalendar::MATCH_NONE;
        return t;
    }
    // The forwarded calls of the base depend on this lookup: date to type, type to component. It
    // gives null on a day whose type has no component, and callers must allow for that.
    IMatchRuler* GetCurTypeRuler() const override { return GetTypeRuler(GetCurMatchType()); }

    // Gives null for a type the career does not play: anything above 2 for a club career, anything
    // above 4 with national matches.
    TaggedRuler* Component(CCalendar::MATCH_TYPE type) const
    {
        // The cast holds because the constructor puts nothing but a TaggedRuler into the league
        // pointer. The league must also be handled before the lookup below, which subtracts 1 from
        // the type.
        if (type == CCalendar::MATCH_LEAGUE)
            return static_cast<TaggedRuler*>(m_pLeagueRuler.get());
        if (type >= 1 && type <= (m_national ? 4 : 2))
            return m_others[(size_t)type - 1].get();
        return nullptr;
    }
    // Day 0 is the first match day of the week and day 1 the second, with no range check here.
    void SetDate(int week, int day) { m_curDate = MatchDate(week, (MATCH_DAY)day); }
    // The flag and the calendar's table are separate state and have to change together, or
    // IsGradeB would disagree with the matches the dates give.
    void SetGrade(bool gradeB)
    {
        m_bGradeB = gradeB;
        gradeB ? m_calendar.SetGradeB() : m_calendar.SetGradeA();
    }
    // This is the value GetCLType falls back to on a day without a component.
    void SetLeagueType(int type) { m_nLeagueCLType = type; }

    uint32_t m_curMatch = 0xFFFFFFFFu;

private:
    bool m_national;
    std::vector<std::unique_ptr<TaggedRuler>> m_others;
    std::vector<MoraleEnergy> m_morale;
};

// The base as a freshly built career sees it, before any set-up.
class BareCareer : public TestCareer {
public:
    // The base part has already built a league by the time this body runs, so it is taken away
    // again to reach the null state.
    BareCareer() { m_pLeagueRuler.reset(); }
    const CCalendar& Calendar() const { return m_calendar; }
};

} // namespace

// Auto save is the one setting expected to start switched on; the others start at zero.
TEST(ComposeRuler, ConstructionDefaults)
{
    BareCareer c;
    EXPECT_EQ(c.GetTimeType(), 0);
    EXPECT_EQ(c.GetDifficult(), 0);
    EXPECT_EQ(c.GetLeagueRuler(), nullptr);
    EXPECT_EQ(c.GetCurDate(), MatchDate(0, MATCH_DAY_FIRST));
    EXPECT_EQ(c.GetSeasonIndex(), 0);
    EXPECT_EQ(c.GetBallType(), 0);
    EXPECT_TRUE(c.GetAutoSave());
    EXPECT_FALSE(c.IsGradeB());
    // No league: the ranking and the opponents have nothing to ask.
    EXPECT_EQ(c.GetRankingRound(3), -1);
    EXPECT_TRUE(c.GetMyOpponentList().empty());
}

// Each case builds a new career, so the recorders start from their "not asked" values. The day is
// first shown to lead to the expected component, and only then is each forwarded operation called
// once.
TEST(ComposeRuler, ForwardsToTheComponentOfTheDay)
{
    struct Case {
        int week, day;
        int tag;  // the component that answers
    };
    // Grade A: week 3 has the league cup then the league; weeks 8 and 44
    // the champions cup; week 26 two league rounds.
    const Case cases[] = {{3, 0, 1}, {3, 1, 0}, {8, 0, 2}, {8, 1, 0}, {26, 0, 0}, {43, 0, 1}, {44, 1, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "week " << k.week << " day " << k.day);
        TestCareer c;
        c.SetDate(k.week, k.day);
        // Fatal checks, because the reference taken next and the calls after it need the component
        // to exist.
        ASSERT_NE(c.GetCurTypeRuler(), nullptr);
        TaggedRuler& r = *c.Component((CCalendar::MATCH_TYPE)k.tag);
        ASSERT_EQ(c.GetCurTypeRuler(), &r);

        std::vector<MatchResult>& round = c.GetRoundMatchResults(6);
        // Comparing addresses shows that the component's own list is handed through rather than a
        // copy.
        EXPECT_EQ(&round, &r.m_results);
        EXPECT_EQ(r.m_askedRound, 6);
        std::vector<PlayerCardsInjuryInfo> report(60);
        c.SetCurPlayerCardsInjurInfo(report);
        EXPECT_EQ(r.m_cardsGiven, 60);
        EXPECT_EQ(&c.GetMyPlayerCardsInjurInfo(), &r.m_cards);
        EXPECT_EQ(c.GetMatchType(), 10 + k.tag);
        // A 4-4 score leaves a 4 in m_drawAsked, which cannot be mistaken for the starting -1.
        EXPECT_TRUE(c.IsDraw(Result(1, 2, 4, 4)));
        EXPECT_EQ(r.m_drawAsked, 4);
        EXPECT_EQ(c.GetBanInfos(), std::vector<uint8_t>{(uint8_t)k.tag});
        EXPECT_EQ(c.GetCLType(), 100 + k.tag);
        EXPECT_EQ(c.GetMyTeamItem(), &r.m_row);
        c.SetPlayerScore(std::vector<uint16_t>(22, 600), true);
        EXPECT_EQ(r.m_ratingsGiven, 22);
        EXPECT_TRUE(r.m_flagGiven);
        const std::vector<PlayerGoalAssist> players = c.GetTeamPlayerInfo(12);
        ASSERT_EQ(players.size(), 1u);
        EXPECT_EQ(players[0].playerId, k.tag * 1000 + 12);
        EXPECT_EQ(c.GetTeamRanking(12), k.tag * 100 + 12);
        EXPECT_EQ(c.GroupEndRound(), 50 + k.tag);
        // No other component was asked.
        for (int t = 0; t <= 2; ++t) {
            if (t != k.tag) {
                // GetRoundMatchResults is the only call that writes m_askedRound, so an untouched
                // value proves this for that call.
                EXPECT_EQ(c.Component((CCalendar::MATCH_TYPE)t)->m_askedRound, -1000) << "component " << t;
            }
        }
    }
}

// The rulers hold empty records, so nothing keeps the day and each GoToNextMatchDay moves one
// match day: week 2 day 1 is a league day (100), week 3 day 0 the league cup (101), week 3 day 1
// the league again (100).
TEST(ComposeRuler, AnsweringComponentChangesWithTheDay)
{
    TestCareer c;
    c.SetDate(2, 1);
    EXPECT_EQ(c.GetCLType(), 100);
    ASSERT_TRUE(c.GoToNextMatchDay());
    EXPECT_EQ(c.GetCurDate(), MatchDate(3, MATCH_DAY_FIRST));
    EXPECT_EQ(c.GetCLType(), 101);
    EXPECT_EQ(c.GetCurMatchType(), CCalendar::MATCH_LEAGUE_CUP);
    ASSERT_TRUE(c.GoToNextMatchDay());
    EXPECT_EQ(c.GetCLType(), 100);
    EXPECT_EQ(c.GetCurMatchType(), CCalendar::MATCH_LEAGUE);
    // The same day in grade B has no league match.
    c.SetGrade(true);
    EXPECT_EQ(c.GetCurTypeRuler(), nullptr);
    EXPECT_TRUE(c.IsGradeB());
}

TEST(ComposeRuler, RankingAndOpponentsComeFromTheLeagueWhateverTheDay)
{
    TestCareer c;
    TaggedRuler& league = *c.Component(CCalendar::MATCH_LEAGUE);
    league.SetMyTeam(5);
    // Team 5 meets 8 at home, then 9 away in the second fixture of its round, then 1 at home. The
    // expected list 8, 9, 1 keeps the round order and takes the other side wherever team 5 stands.
    league.GetRounds() = {{Result(5, 8, kNone, kNone), Result(1, 2, kNone, kNone)},
                          {Result(3, 4, kNone, kNone), Result(9, 5, kNone, kNone)},
                          {Result(5, 1, kNone, kNone)}};
    for (int week : {3, 8, 0, 6}) {  // league cup, champions cup, empty, friendly days
        SCOPED_TRACE(week);
        c.SetDate(week, 0);
        // The league's tag is 0, so 200 + 0 * 10 + 4; the league cup would have said 214 and the
        // champions cup 224.
        EXPECT_EQ(c.GetRankingRound(4), 204);
        EXPECT_EQ(c.GetMyOpponentList(), (std::vector<uint16_t>{8, 9, 1}));
        EXPECT_EQ(&c.GetMyOpponentList(), &league.GetMyOpponentList());
    }
}

TEST(ComposeRuler, FixedAnswersWhateverTheComponentSays)
{
    TestCareer c;
    c.SetDate(1, 1);  // a league day: the component would answer otherwise
    ASSERT_EQ(c.GetCurTypeRuler(), c.Component(CCalendar::MATCH_LEAGUE));
    EXPECT_FALSE(c.IsGrouped());
    EXPECT_FALSE(c.IsWin());
    EXPECT_FALSE(c.IsElimination());
    EXPECT_EQ(c.GetTeamCount(), 0);
    EXPECT_EQ(c.GetTotalRound(), 0);
    // The component says 7 for the champion's award, so a forwarded call would break the zero.
    for (int award : {c.ChampionAward(), c.WinAward(), c.DrawAward(), c.LoseAward(), c.GoalAward(),
                      c.GoldenBootAward(), c.AssistLeaderAward(), c.MVPAward()})
        EXPECT_EQ(award, 0);
    EXPECT_EQ(c.GetGoldenBootPlayer(), 0);
    EXPECT_EQ(c.GetAssistLeaderPlayer(), 0);
    EXPECT_EQ(c.GetMVPPlayer(), 0);
    EXPECT_EQ(c.GetWeather(), 0);
    EXPECT_EQ(c.GetDayNight(), 0);
    EXPECT_EQ(c.GetStrateygItemForSingleRule(), nullptr);
    EXPECT_TRUE(c.GetMyResults().empty());
    EXPECT_TRUE(c.GetEliminationTeams().empty());
    EXPECT_TRUE(c.GetEliminationTree().empty());
    EXPECT_TRUE(c.GetCurRoundMatchResults().empty());
    EXPECT_TRUE(c.GetLastRoundMatchResults().empty());
    EXPECT_TRUE(c.GetTeamSorted().empty());
    EXPECT_TRUE(c.GetPlayerSorted(SORT_GOALS).empty());
    // A list handed out empty stays empty whatever a caller did to it.
    c.GetTeamSorted().push_back(TeamSortItem());
    // The getter returns a reference the caller may write to, so the appended record must not show
    // up in the next answer.
    c.GetCurRoundMatchResults().push_back(MatchResult());
    EXPECT_TRUE(c.GetTeamSorted().empty());
    EXPECT_TRUE(c.GetCurRoundMatchResults().empty());

    // The overload that takes a list must neither clear, reorder nor extend what the caller passed
    // in; the same is asked of InitTeams below.
    std::vector<_OnePlayerScore> scores(3, _OnePlayerScore{4, 5});
    c.GetPlayerSorted(scores, SORT_SCORE);
    EXPECT_EQ(scores.size(), 3u);
    EXPECT_EQ(scores[2].playerId, 4);
    std::vector<uint16_t> teams{1, 2, 3};
    static_cast<IMatchRuler&>(c).InitTeams(teams, 2, 6);
    EXPECT_EQ(teams, (std::vector<uint16_t>{1, 2, 3}));
    c.ResetForTransfer();

    // The range reaches from -1 to 1000 because the answer must not depend on the round or use it
    // as an index.
    for (int round : {-1, 0, 1, 12, 37, 103, 1000}) {
        const MatchResult m = c.GetMyMatchResult(round);
        EXPECT_EQ(m.m_nTeamID[0], kNone) << round;
        EXPECT_EQ(m.m_nTeamID[1], kNone) << round;
        EXPECT_EQ(m.m_nGoals[0], kNone) << round;
        EXPECT_EQ(m.m_nGoals[1], kNone) << round;
    }
}

TEST(ComposeRuler, HomeSwapMatchIsTheCurrentMatchUnswapped)
{
    TestCareer c;
    // The first two values are each other with the 16-bit halves exchanged, so a swap would turn
    // one into the other and fail. The third looks the same swapped or not and covers the empty
    // case.
    for (uint32_t match : {0x00050009u, 0x00090005u, 0xFFFFFFFFu}) {
        c.m_curMatch = match;
        EXPECT_EQ(c.GetCurHomeSwapMatch(), c.GetCurMatch());
        EXPECT_EQ(c.GetCurHomeSwapMatch(), match);
    }
}

TEST(ComposeRuler, SettingsAreKeptInTheBase)
{
    TestCareer c, other;
    c.SetTimeType(2);
    c.SetDifficult(3);
    c.SetBallType(4);
    c.SetAutoSave(false);
    EXPECT_EQ(c.GetTimeType(), 2);
    EXPECT_EQ(c.GetDifficult(), 3);
    EXPECT_EQ(c.GetBallType(), 4);
    EXPECT_FALSE(c.GetAutoSave());
    // The base only stores them: passing them on is the career's.
    EXPECT_EQ(c.Component(CCalendar::MATCH_LEAGUE)->GetTimeType(), 0);
    EXPECT_EQ(c.Component(CCalendar::MATCH_LEAGUE)->GetDifficult(), 0);

    SingleRuleStrategyItem* item = c.GetStrateygItemForComposeRule();
    ASSERT_NE(item, nullptr);
    // Repeated calls must return the same item of this career, while another career has its own,
    // so changes made through the pointer persist and are not shared.
    EXPECT_EQ(c.GetStrateygItemForComposeRule(), item);
    EXPECT_NE(other.GetStrateygItemForComposeRule(), item);
    // Pins the size in bytes, so a change that makes the structure larger or smaller fails here.
    EXPECT_EQ(sizeof(*item), 296u);
}

TEST(ComposeRuler, CareerViewOfTheCalendarPicksTheComponent)
{
    struct Case {
        bool national;
        int week, day;
        CCalendar::MATCH_TYPE type;
        int round;
    };
    // The first two pairs repeat a date and change only the national flag. Week 51 day 1 stays
    // round 6 in both, although the club career sees no match there.
    const Case cases[] = {
        {false, 6, 0, CCalendar::MATCH_NONE, 0},  {true, 6, 0, CCalendar::MATCH_FRIENDLY, 0},
        {false, 51, 1, CCalendar::MATCH_NONE, 6}, {true, 51, 1, CCalendar::MATCH_NATIONAL_CUP, 6},
        {false, 44, 1, CCalendar::MATCH_CHAMPION_CUP, 12}, {true, 27, 1, CCalendar::MATCH_LEAGUE, 23},
        {false, 0, 0, CCalendar::MATCH_NONE, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.national << " week " << k.week << " day " << k.day);
        TestCareer c(k.national);
        c.SetDate(k.week, k.day);
        EXPECT_EQ(c.GetCurMatchType(), k.type);
        // For MATCH_NONE both sides are null, so the line also covers the days without a match.
        EXPECT_EQ(c.GetCurTypeRuler(), c.Component(k.type));
        // The round is the table's whatever the career plays.
        EXPECT_EQ(c.GetMatchRound(c.GetCurDate()), k.round);
    }
}

// On a day without a component the forwarded operations answer like the
// base's fixed answers instead of reaching through a null component.
TEST(ComposeRuler, DayWithoutComponentAnswersEmpty)
{
    for (int week : {0, 6, 48}) {  // empty, friendly and national cup days of a club career
        SCOPED_TRACE(week);
        TestCareer c;
        // A value other than a default, to show that GetCLType falls back to the stored league
        // type and not to 0.
        c.SetLeagueType(7);
        c.SetDate(week, 0);
        ASSERT_EQ(c.GetCurTypeRuler(), nullptr);
        EXPECT_TRUE(c.GetRoundMatchResults(0).empty());
        std::vector<PlayerCardsInjuryInfo> report(60);
        c.SetCurPlayerCardsInjurInfo(report);
        EXPECT_TRUE(c.GetMyPlayerCardsInjurInfo().empty());
        EXPECT_EQ(c.GetMatchType(), 0);
        EXPECT_FALSE(c.IsDraw(Result(1, 2, 0, 0)));
        EXPECT_TRUE(c.GetBanInfos().empty());
        EXPECT_EQ(c.GetCLType(), 7);
        EXPECT_EQ(c.GetMyTeamItem(), nullptr);
        c.SetPlayerScore(std::vector<uint16_t>(22, 600), true);
        EXPECT_TRUE(c.GetTeamPlayerInfo(3).empty());
        EXPECT_EQ(c.GetTeamRanking(3), 0);
        EXPECT_EQ(c.GroupEndRound(), 0);
        // With nothing pending, GoToNextMatchDay can step over an empty day.
        EXPECT_FALSE(c.IsMyMatchPending());
        for (int t = 0; t <= 2; ++t) {
            // The sentinels show that the two reports were dropped and not handed to some other
            // component.
            EXPECT_EQ(c.Component((CCalendar::MATCH_TYPE)t)->m_cardsGiven, -1) << "component " << t;
            EXPECT_EQ(c.Component((CCalendar::MATCH_TYPE)t)->m_ratingsGiven, -1) << "component " << t;
        }
    }
}

TEST(ComposeRuler, NextMatchDayWalksTheSeasonAndStopsAtItsLastDay)
{
    struct Case {
        int week, day;
        bool answer;
        int toWeek, toDay;
    };
    // Covers a step within a week, a step over the end of a week, and the last day, where the
    // answer is false and the date stays put.
    const Case cases[] = {
        {0, 0, true, 0, 1}, {0, 1, true, 1, 0}, {25, 1, true, 26, 0}, {50, 1, true, 51, 0},
        {51, 0, true, 51, 1}, {51, 1, false, 51, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "week " << k.week << " day " << k.day);
        TestCareer c;
        c.SetDate(k.week, k.day);
        EXPECT_EQ(c.GoToNextMatchDay(), k.answer);
        EXPECT_EQ(c.GetCurDate(), MatchDate(k.toWeek, (MATCH_DAY)k.toDay));
    }
    // From the first day: 103 steps through every match day in order.
    TestCareer c;
    int steps = 0;
    // The limit of 200 lies well above the 103 real steps and only ends the loop if the date
    // should stop moving while the answer stays true.
    while (c.GoToNextMatchDay() && steps < 200) {
        ++steps;
        // The index counts two days to a week, so week 51 day 1 is 51 * 2 + 1 = 103.
        EXPECT_EQ(c.GetCurDate().Index(), steps);
    }
    EXPECT_EQ(steps, CCalendar::kMatchDays - 1);
    EXPECT_FALSE(c.GoToNextMatchDay());
    EXPECT_EQ(c.GetCurDate(), MatchDate(51, MATCH_DAY_SECOND));
}

// A match holds the day only when both teams are set and both scores are still missing. One score
// alone, or one team alone, does not make it pending.
TEST(ComposeRuler, ScheduledUnplayedMatchHoldsTheDay)
{
    struct Case {
        const char* name;
        MatchResult mine;
        bool pending;
    };
    const Case cases[] = {
        {"scheduled, not played", Result(5, 8, kNone, kNone), true},
        {"played", Result(5, 8, 2, 1), false},
        {"played goalless", Result(8, 5, 0, 0), false},
        {"one score missing", Result(5, 8, 1, kNone), false},
        {"no match of mine", Result(kNone, kNone, kNone, kNone), false},
        {"one side missing", Result(5, kNone, kNone, kNone), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestCareer c;
        c.SetDate(33, 0);  // champions cup round 6
        TaggedRuler& cup = *c.Component(CCalendar::MATCH_CHAMPION_CUP);
        cup.m_myResult = k.mine;
        EXPECT_EQ(c.IsMyMatchPending(), k.pending);
        // The round passed to the component comes from the calendar's table for week 33, not from
        // the week number.
        EXPECT_EQ(cup.m_askedResultRound, 6);
        // True in the pending cases as well; only the date checked next tells holding from
        // stepping.
        EXPECT_TRUE(c.GoToNextMatchDay());
        EXPECT_EQ(c.GetCurDate(), k.pending ? MatchDate(33, MATCH_DAY_FIRST) : MatchDate(33, MATCH_DAY_SECOND));
    }
}
