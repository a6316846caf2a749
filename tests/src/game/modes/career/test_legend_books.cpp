// The one-player career's books: the season records a match adds to, the
// goals and assists of the squads and the hero, the running ratings, the
// man of the match, the best eleven and player of the season, the promising
// youngsters, the leader lists, the season's awards, the calendar and the
// hub's comment on the last match.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/rulers/ChampionRuler.h"
#include "src/game/modes/rulers/CupRuler.h"
#include "src/game/modes/rulers/FriendlyRuler.h"
#include "src/game/modes/rulers/LeagueCupRuler.h"
#include "src/game/modes/rulers/LeagueRuler.h"
#include "tests/src/game/modes/rulers/RulerTestSupport.h"
#include "tools/lib/DatabaseWriter.h"

namespace {

const uint16_t kClub = 100;
const uint16_t kNation = 5;
// Also the team Load gives to players without an explicit one, so it must stay below the 406 teams
// laid out there.
const uint16_t kOther = 120;
const uint16_t kHero = 9999;

// A component whose answers the test sets: its table row of the user's
// team, its season account, whether it is over and won; and which counts
// the match report calls it receives.
template <class Ruler>
class Scripted : public Ruler {
public:
    TeamSortItem row;
    std::vector<SeasonResultInfo> lines;
    // The calendar reads these two together: over without win means the team is out, over with win
    // does not.
    bool over = false;
    bool win = false;
    uint16_t myTeam = 0;
    int records = 0, statistics = 0, scores = 0;

    using Ruler::SetCurMatchRecord;
    using Ruler::SetCurMatchStatisticsInfo;
    // Stays 0 until a test sets it; the man of the match trophy takes its team from here.
    uint16_t GetMyTeamId() const override { return myTeam; }

    TeamSortItem* GetMyTeamItem() override { return &row; }
    std::vector<SeasonResultInfo> GetResultInfos() override { return lines; }
    bool IsGameOver() const override { return over; }
    bool IsWin() const override { return win; }
    // The three report calls are counted and not passed to the real ruler, so the scripted row and
    // lines stay as the test left them.
    void SetCurMatchRecord(const MatchResult&) override { ++records; }
    void SetCurMatchStatisticsInfo(const MatchStatisticsInfo&) override { ++statistics; }
    void SetPlayerScore(const std::vector<uint16_t>&, bool) override { ++scores; }
};

// The career with the component of the day and the side of the hero's team
// chosen by the test.
class TestLegend : public CBecomeLegend {
public:
    // Borrowed, not owned: it points at one of the components the career holds. Null stands for a
    // day without a match.
    IMatchRuler* day = nullptr;
    bool home = true;
    IMatchRuler* GetCurTypeRuler() const override { return day; }
    bool IsHomeTeam() override { return home; }
    using CComposeMatchRuler::m_calendar;
    using CComposeMatchRuler::m_curDate;
    using CComposeMatchRuler::m_nSeasonIndex;
};

// Goals and assists stay at their defaults, so tests that count them start from zero.
PlayerGoalAssist Row(uint16_t id, uint16_t score = 550)
{
    PlayerGoalAssist p;
    p.playerId = id;
    p.score = score;
    return p;
}

// One line of a season's account. Titles won by the team carry 0xFFFF as the player, personal
// awards a player's id.
SeasonResultInfo Line(int kind, int competition, uint16_t player)
{
    SeasonResultInfo r;
    r.kind = kind;
    r.competition = competition;
    r.teamId = kClub;
    r.playerId = player;
    return r;
}

// Scripted numbers for Math::Random.
std::deque<int> g_draws;
// Both arguments are ignored, so a scripted number is returned as it is and must already lie in
// the range the caller expects. An exhausted script gives 0, so a draw too many is only noticed by
// looking at what is left in g_draws.
int NextDraw(void*, int)
{
    if (g_draws.empty())
        return 0;
    const int v = g_draws.front();
    g_draws.pop_front();
    return v;
}

}  // namespace

// Reaches the career's private state for the tests.
class LegendBooksAccess {
public:
    static void SetTeams(CBecomeLegend& c, uint16_t club, uint16_t nation)
    {
        c.m_nClubTeam = club;
        c.m_nNationalTeam = nation;
    }
    // This and the other getters returning references let a test set the state as well as read it.
    static uint16_t& ClubRatings(CBecomeLegend& c) { return c.m_nClubRatingCount; }
    static uint16_t& NationalRatings(CBecomeLegend& c) { return c.m_nNationalRatingCount; }
    static void SetCallUp(CBecomeLegend& c, MatchDate d) { c.m_callUpDate = d; }
    static std::vector<std::vector<PlayerGoalAssist>>& ClubPlayerYears(CBecomeLegend& c) { return c.m_clubPlayerYears; }
    static std::vector<TeamSortItemEx>& ClubYears(CBecomeLegend& c) { return c.m_clubYears; }
    static std::vector<BaLHeroStatistic>& HeroClub(CBecomeLegend& c) { return c.m_heroClubStats; }

    // Puts scripted components in place of the five.
    struct Parts {
        // These pointers do not own anything. They are valid while the career lives and keeps the
        // same components.
        Scripted<CLeagueRuler>* league;
        Scripted<CLeagueCupRuler>* leagueCup;
        Scripted<CChampionRuler>* champion;
        Scripted<CFriendlyRuler>* friendly;
        Scripted<CCupRuler>* nationalCup;
    };
    // Replaces all five components of the career, so pointers taken from an earlier call on the
    // same career must no longer be used.
    static Parts Script(CBecomeLegend& c)
    {
        Parts p;
        auto league = std::make_unique<Scripted<CLeagueRuler>>();
        auto leagueCup = std::make_unique<Scripted<CLeagueCupRuler>>();
        auto champion = std::make_unique<Scripted<CChampionRuler>>();
        auto friendly = std::make_unique<Scripted<CFriendlyRuler>>();
        auto nationalCup = std::make_unique<Scripted<CCupRuler>>();
        // The raw pointers have to be taken before the moves below, since a moved-from unique
        // pointer is null.
        p.league = league.get();
        p.leagueCup = leagueCup.get();
        p.champion = champion.get();
        p.friendly = friendly.get();
        p.nationalCup = nationalCup.get();
        c.m_pLeagueRuler = std::move(league);
        c.m_pLeagueCup = std::move(leagueCup);
        c.m_pChampion = std::move(champion);
        c.m_pFriendly = std::move(friendly);
        c.m_pNationalCup = std::move(nationalCup);
        return p;
    }
};

// A career of club kClub and nation kNation with scripted components and a
// database of 406 teams. Players 0-39 exist in the database; the test lays
// out their positions, teams and birth dates.
class LegendBooksTest : public ::testing::Test, protected RulerTestDatabase {
protected:
    enum { kPlayers = 40 };

    TestLegend career;
    LegendBooksAccess::Parts parts{};

    // The database is not loaded here, because tests first set positions and birth dates in
    // players and then call Load themselves.
    void SetUp() override
    {
        players.resize(kPlayers);
        for (int i = 0; i < kPlayers; ++i)
            players[(size_t)i].name = "P" + std::to_string(i);
        LegendBooksAccess::SetTeams(career, kClub, kNation);
        parts = LegendBooksAccess::Script(career);
        // The queue is global, so draws left over by an earlier test would otherwise be used by
        // this one.
        g_draws.clear();
    }
    // The random source is global too; without this the next test would go on drawing from
    // NextDraw.
    void TearDown() override { Math::SetRandomSource(nullptr, nullptr); }

    // Loads the database; player i belongs to team teamOf[i] (default kOther).
    void Load(const std::vector<uint16_t>& teamOf = {})
    {
        std::vector<tools::DbTeam> teams(406);
        for (int i = 0; i < kPlayers; ++i) {
            // Players beyond the end of teamOf fall back to kOther, so a short or empty list is
            // enough for tests that do not care about teams.
            const uint16_t t = i < (int)teamOf.size() ? teamOf[(size_t)i] : kOther;
            teams[t].ids.push_back((int16_t)i);
            // The id is already in the list, so size() counts this player and the first shirt is
            // 1.
            teams[t].shirts.push_back((uint16_t)(teams[t].ids.size()));
        }
        // A fatal check inside a helper leaves only the helper; the calling test carries on after
        // Load returns.
        ASSERT_TRUE(LoadDatabase(teams, players));
    }

    // Replaces what was left of an earlier script, so the new numbers come next.
    void Script(const std::vector<int>& draws)
    {
        g_draws.assign(draws.begin(), draws.end());
        Math::SetRandomSource(NextDraw, nullptr);
    }

    // The scripted league's own list by reference, so what a test adds is what the best eleven and
    // the youngsters are picked from.
    std::vector<PlayerGoalAssist>& League() { return parts.league->GetPlayerList(); }

    // Load passes these rows to the database; a later change to them needs another Load.
    std::vector<tools::DbPlayer> players;
};

// ---- the match report ----

TEST_F(LegendBooksTest, AMatchRecordAddsItsResultFromTheHeroTeamsSideToThatTeamsSeason)
{
    // The goals of the score are in home and away order, while the expected goalsFor and
    // goalsAgainst are seen from the hero's team. The 3-1 win away is therefore entered as 1 and 3
    // and must be booked as 3 for and 1 against.
    struct Case {
        const char* name;
        bool national;
        bool home;
        uint16_t homeGoals, awayGoals;
        int wins, draws, losses, goalsFor, goalsAgainst;
    } cases[] = {
        {"2-2 at home", false, true, 2, 2, 0, 1, 0, 2, 2},
        {"2-2 away", false, false, 2, 2, 0, 1, 0, 2, 2},
        {"3-1 win away", false, false, 1, 3, 1, 0, 0, 3, 1},
        {"3-1 loss away", false, false, 3, 1, 0, 0, 1, 1, 3},
        {"1-0 win at home", false, true, 1, 0, 1, 0, 0, 1, 0},
        {"0-2 loss at home", true, true, 0, 2, 0, 0, 1, 0, 2},
        {"national 4-0 away loss", true, false, 4, 0, 0, 0, 1, 0, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A career of its own for each case, because a season's counts would add up across cases.
        TestLegend c;
        LegendBooksAccess::SetTeams(c, kClub, kNation);
        LegendBooksAccess::Parts p = LegendBooksAccess::Script(c);
        // The two scripted classes are unrelated pointer types, so both are cast to the common
        // interface for the conditional operator.
        c.day = k.national ? (IMatchRuler*)p.friendly : (IMatchRuler*)p.league;
        c.home = k.home;
        const uint16_t mine = k.national ? kNation : kClub;
        c.SetCurMatchRecord(k.home ? Result(mine, kOther, k.homeGoals, k.awayGoals)
                                   : Result(kOther, mine, k.homeGoals, k.awayGoals));
        // The career must also pass the record to the component of the day, and just once.
        EXPECT_EQ(1, k.national ? p.friendly->records : p.league->records);
        const TeamSortItemEx r = k.national ? c.GetYearRecrodsNational(0) : c.GetYearRecrods(0);
        // Unary plus turns the field into a plain value, so the macro compares a temporary, and
        // even a byte-sized field is printed as a number.
        EXPECT_EQ(k.wins, +r.wins);
        EXPECT_EQ(k.draws, +r.draws);
        EXPECT_EQ(k.losses, +r.losses);
        EXPECT_EQ(k.goalsFor, +r.goalsFor);
        EXPECT_EQ(k.goalsAgainst, +r.goalsAgainst);
        // The rate is in hundredths of a percent: one win in one match gives 10000, a draw or a
        // loss 0.
        EXPECT_EQ(k.wins * 10000, +r.winRate);
        // The other team's books are untouched.
        const TeamSortItemEx other = k.national ? c.GetYearRecrods(0) : c.GetYearRecrodsNational(0);
        EXPECT_EQ(0, other.wins + other.draws + other.losses);
    }
}

// The cards are a sum over the components' rows and not a running total: after three records the
// yellow cards are still 3 + 2 = 5 and the red ones 1 + 2 = 3, not three times as many.
TEST_F(LegendBooksTest, AMatchRecordKeepsTheWinRateAndTheCardsOfTheTeamsComponents)
{
    career.day = parts.league;
    parts.league->row.yellowCards = 3;
    parts.league->row.redCards = 1;
    parts.leagueCup->row.yellowCards = 2;
    parts.champion->row.redCards = 2;
    parts.friendly->row.yellowCards = 50;  // national cards stay out of the club's books
    parts.nationalCup->row.redCards = 40;
    career.SetCurMatchRecord(Result(kClub, kOther, 2, 0));
    career.SetCurMatchRecord(Result(kClub, kOther, 1, 1));
    career.SetCurMatchRecord(Result(kClub, kOther, 0, 1));
    TeamSortItemEx r = career.GetYearRecrods(0);
    // One win in three matches: 10000 / 3, rounded down.
    EXPECT_EQ(3333, +r.winRate);
    EXPECT_EQ(5, +r.yellowCards);
    EXPECT_EQ(3, +r.redCards);

    career.day = parts.nationalCup;
    career.SetCurMatchRecord(Result(kNation, 7, 1, 0));
    r = career.GetYearRecrodsNational(0);
    // Friendly and national cup together: 50 + 0 yellow cards here and 0 + 40 red ones below.
    EXPECT_EQ(50, +r.yellowCards);
    EXPECT_EQ(40, +r.redCards);
}

// Two ways for a record to miss the books: the teams are strangers but the component still gets
// the record, or the club won 3-0 but the day has no component.
TEST_F(LegendBooksTest, AMatchOfNeitherTeamOrOnADayWithoutMatchLeavesTheBooksAlone)
{
    career.day = parts.league;
    career.SetCurMatchRecord(Result(kOther, 121, 3, 0));
    EXPECT_EQ(1, parts.league->records);
    career.day = nullptr;
    career.SetCurMatchRecord(Result(kClub, kOther, 3, 0));
    for (const TeamSortItemEx& r : {career.GetYearRecrods(0), career.GetYearRecrodsNational(0)})
        EXPECT_EQ(0, r.wins + r.draws + r.losses + r.goalsFor);
}

TEST_F(LegendBooksTest, GoalsAndAssistsOfTheHeroTeamsSideGoToItsListAndTheHerosRecords)
{
    career.GetClubPlayers() = {Row(kHero), Row(11), Row(12)};
    career.GetNationalPlayers() = {Row(kHero), Row(11)};
    career.day = parts.league;
    MatchStatisticsInfo info;
    info.m_nTeamID[0] = kOther;
    // The career's home flag is still true here, so the club's goals are found through the team
    // ids of the report and not through IsHomeTeam.
    info.m_nTeamID[1] = kClub;  // the club is the away side
    TeamGoalInfo g;
    g.m_nScorer = kHero, g.m_nAssist = 11;
    info.m_Goals[1].push_back(g);
    g.m_nScorer = 12, g.m_nAssist = kHero;
    info.m_Goals[1].push_back(g);
    // 0xFFFF as the assist means that nobody set the goal up, so only the scorer is credited.
    g.m_nScorer = 11, g.m_nAssist = 0xFFFF;
    info.m_Goals[1].push_back(g);
    g.m_nScorer = kHero, g.m_nAssist = 12;  // the other side's list: not the club's goals
    info.m_Goals[0].push_back(g);
    career.SetCurMatchStatisticsInfo(info);
    EXPECT_EQ(1, parts.league->statistics);

    struct Want {
        uint16_t id;
        int goals, assists;
    } want[] = {{kHero, 1, 1}, {11, 1, 1}, {12, 1, 0}};
    // The hero and player 11 each have one goal and one assist from the club's list. Player 12 has
    // only the goal, as his assist stands in the other side's list.
    for (size_t i = 0; i < 3; ++i) {
        const PlayerGoalAssist p = career.GetClubPlayers()[i];
        SCOPED_TRACE(want[i].id);
        EXPECT_EQ(want[i].id, +p.playerId);
        EXPECT_EQ(want[i].goals, +p.goals);
        EXPECT_EQ(want[i].assists, +p.assists);
    }
    ASSERT_NE(nullptr, career.GetYearHeroRecrodsClub(0));
    const BaLHeroStatistic hero = *career.GetYearHeroRecrodsClub(0);
    EXPECT_EQ(1, +hero.goals);
    EXPECT_EQ(1, +hero.assists);
    // The data for the hub's comment counts along with the season's books.
    EXPECT_EQ(1, career.GetMatchCommentData()->goals);
    EXPECT_EQ(1, career.GetMatchCommentData()->assists);
    for (const PlayerGoalAssist& p : career.GetNationalPlayers())
        EXPECT_EQ(0, p.goals + p.assists);

    // A national match at home: the home list, the national books.
    MatchStatisticsInfo n;
    n.m_nTeamID[0] = kNation;
    n.m_nTeamID[1] = 7;
    g.m_nScorer = kHero, g.m_nAssist = 11;
    n.m_Goals[0].push_back(g);
    // The same goal is entered twice, giving the hero two goals and player 11 two assists.
    n.m_Goals[0].push_back(g);
    career.day = parts.friendly;
    career.SetCurMatchStatisticsInfo(n);
    EXPECT_EQ(2, +career.GetNationalPlayers()[0].goals);
    EXPECT_EQ(2, +career.GetNationalPlayers()[1].assists);
    ASSERT_NE(nullptr, career.GetYearHeroRecrodsNational(0));
    EXPECT_EQ(2, +career.GetYearHeroRecrodsNational(0)->goals);
    EXPECT_EQ(1, +career.GetYearHeroRecrodsClub(0)->goals);
    // The comment data is shared by club and country: one goal for the club plus two for the
    // nation, while the club's record above stays at one.
    EXPECT_EQ(3, career.GetMatchCommentData()->goals);
}

TEST_F(LegendBooksTest, PlayerScoresAreARunningAverageFromTheHeroTeamsHalfOfTheReport)
{
    // The report has two halves of 30 entries, the home side first and the away side from index
    // 30. Row i of the squad list takes entry i of its half, so the squad's order must match the
    // report's.
    std::vector<uint16_t> report(60, 0);
    for (int i = 0; i < 30; ++i) {
        report[(size_t)i] = (uint16_t)(600 + i);
        report[(size_t)(30 + i)] = (uint16_t)(700 + i);
    }
    career.day = parts.league;
    career.GetClubPlayers() = {Row(1, 550), Row(2, 550)};
    // Count 0: the new scores replace the old.
    career.SetPlayerScore(report, false);
    EXPECT_EQ(1, parts.league->scores);
    EXPECT_EQ(600, +career.GetClubPlayers()[0].score);
    EXPECT_EQ(601, +career.GetClubPlayers()[1].score);
    // The count is the weight of the old score: new average = (old * count + new) / (count + 1).
    // With count 0 the starting 550 drops out, and each report raises the count by one.
    EXPECT_EQ(1, LegendBooksAccess::ClubRatings(career));
    // Count 1, away: 600 and 700 average to 650.
    career.home = false;
    career.SetPlayerScore(report, false);
    EXPECT_EQ(650, +career.GetClubPlayers()[0].score);
    EXPECT_EQ(651, +career.GetClubPlayers()[1].score);
    EXPECT_EQ(2, LegendBooksAccess::ClubRatings(career));
    EXPECT_EQ(0, LegendBooksAccess::NationalRatings(career));

    // The national list and count with the flag; a list of 31 away keeps the
    // row past the report's end as it was.
    std::vector<PlayerGoalAssist> national;
    for (int i = 0; i < 31; ++i)
        national.push_back(Row((uint16_t)(200 + i), 500));
    career.GetNationalPlayers() = national;
    // Set by hand to 1, so the starting 500 weighs as much as one earlier report: (500 + 700) / 2
    // = 600.
    LegendBooksAccess::NationalRatings(career) = 1;
    career.day = parts.friendly;
    career.SetPlayerScore(report, true);
    EXPECT_EQ(600, +career.GetNationalPlayers()[0].score);
    // (500 + 729) / 2 is 614.5, and the fraction is cut off.
    EXPECT_EQ(614, +career.GetNationalPlayers()[29].score);
    // Row 30 of the away half would be entry 60, one past the end of the report, so it must be
    // skipped.
    EXPECT_EQ(500, +career.GetNationalPlayers()[30].score);
    EXPECT_EQ(2, LegendBooksAccess::NationalRatings(career));
    EXPECT_EQ(650, +career.GetClubPlayers()[0].score);
}

// ---- seasons ----

TEST_F(LegendBooksTest, ThePlayerListOfTheCurrentSeasonIsTheLiveOneAndOthersTheKeptCopies)
{
    // One yearly record makes the current season place 0; the checks below depend on it.
    LegendBooksAccess::ClubYears(career).push_back(TeamSortItemEx::New(kClub));
    LegendBooksAccess::HeroClub(career).push_back(BaLHeroStatistic::New(kClub, kNation));
    // Every place gets an empty list, the current one included, so the next check can tell the
    // live list from the kept copy at place 0.
    LegendBooksAccess::ClubPlayerYears(career).assign(CBecomeLegend::kSeasonPlaces, {});
    const int cur = career.GetCurYearSlot();
    ASSERT_EQ(0, cur);
    EXPECT_EQ(&career.GetClubPlayers(), career.GetPlayerYearRecordClub(cur));
    EXPECT_EQ(&LegendBooksAccess::ClubPlayerYears(career)[1], career.GetPlayerYearRecordClub(1));
    // Places outside 0 to kSeasonPlaces - 1 give null on both sides instead of an index past the
    // list.
    EXPECT_EQ(nullptr, career.GetPlayerYearRecordClub(CBecomeLegend::kSeasonPlaces));
    EXPECT_EQ(nullptr, career.GetPlayerYearRecordClub(-1));
    // Only one hero record was added, so place 1 has none. Callers must test the pointer before
    // they read through it.
    EXPECT_EQ(nullptr, career.GetYearHeroRecrodsClub(1));
    EXPECT_NE(nullptr, career.GetYearHeroRecrodsClub(0));
    EXPECT_EQ(kClub, career.GetYearRecrods(0).teamId);
    // The team record comes back by value, so a missing season is told by the team id 0xFFFF
    // instead of a null pointer.
    EXPECT_EQ(0xFFFF, career.GetYearRecrods(1).teamId);
}

// ---- man of the match ----

TEST_F(LegendBooksTest, TheFirstManOfTheMatchAwardsTrophy24WithTheDaysComponent)
{
    // Set on the component and not on the career, to show where the trophy's match length,
    // difficulty and team are taken from.
    parts.league->SetTimeType(2);
    parts.league->SetDifficult(3);
    parts.league->myTeam = kClub;
    career.day = parts.league;
    career.SetManOfMatch(false);
    EXPECT_FALSE(career.CheckManOfMatch());
    EXPECT_FALSE(store.HasTrophy(24));
    career.SetManOfMatch(true);
    EXPECT_TRUE(career.CheckManOfMatch());
    STrophyInfo t = store.GetTrophyInfo(24);
    EXPECT_EQ(1, +t.won);
    EXPECT_EQ(kClub, +t.teamId);
    EXPECT_EQ(2, +t.matchLength);
    EXPECT_EQ(3, +t.difficulty);
    // Won once: a later award leaves it as it was.
    STrophyInfo mark{1, 77, 0, 0};
    // Team 77 is a marker: a second award would overwrite it with kClub.
    store.SetTrophy(24, mark);
    career.SetManOfMatch(true);
    t = store.GetTrophyInfo(24);
    EXPECT_EQ(77, +t.teamId);
}

// ---- best eleven ----

TEST_F(LegendBooksTest, TheBestElevenTakesTheBestRatedPlayersIntoAFourThreeThree)
{
    // Positions by player id; ids in the league list in rating order.
    struct Case {
        // The eleven has fixed slots: 0 is the goalkeeper, 1 to 4 the defenders, 5 to 7 the
        // midfielders and 8 to 10 the forwards. Players are taken in rating order and dropped when
        // their line is full. Flags 0x0404 fit both defence and attack: the first three places up
        // front go to players 0, 1 and 2, so player 3 falls back to slot 1 and player 4 to slot 2.
        const char* name;
        std::vector<uint16_t> flags;  // player i's flags, best rated first
        std::vector<int> slots;       // slot of player i, -1 not in the eleven
    } cases[] = {
        {"four goalkeepers on top", {0x1, 0x1, 0x1, 0x1, 0x2, 0x40, 0x400}, {0, -1, -1, -1, 1, 5, 8}},
        {"a forward and defender goes up front while there is room",
         {0x0404, 0x0400, 0x0404, 0x0404, 0x0404},
         {8, 9, 10, 1, 2}},
        {"each line in its slots",
         {0x4000, 0x0002, 0x0004, 0x0020, 0x0008, 0x0040, 0x0080, 0x0100, 0x0200, 0x8000, 0x2000, 0x0800, 0x1000,
          0x0001},
         {1, 2, 3, 4, -1, 5, 6, 7, -1, 8, 9, 10, -1, 0}},
        {"a player of no line is skipped", {0x0000, 0x0001}, {-1, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (size_t i = 0; i < k.flags.size(); ++i)
            players[i].positions = k.flags[i];
        std::vector<uint16_t> teamOf(k.flags.size(), 0);
        // A different team for each player, so the team id in the eleven can be traced to the
        // right database entry.
        for (size_t i = 0; i < k.flags.size(); ++i)
            teamOf[i] = (uint16_t)(150 + i);
        // Positions and teams are read from the database, so it has to be loaded again after each
        // case changes them.
        Load(teamOf);
        // The career is shared by all cases, so the previous case's players must go before the new
        // ones are added.
        League().clear();
        for (size_t i = 0; i < k.flags.size(); ++i)
            League().push_back(Row((uint16_t)i, (uint16_t)(900 - 10 * i)));
        career.GenBest11();
        const std::vector<Best11Info>& eleven = career.GetBest11();
        // There are eleven entries even when fewer players qualify; this must hold before the
        // slots are indexed below.
        ASSERT_EQ(11u, eleven.size());
        std::vector<int> filled(11, 0);
        for (size_t i = 0; i < k.flags.size(); ++i) {
            // A player marked -1 must not turn up in any slot, not even in another line's.
            if (k.slots[i] < 0) {
                for (const Best11Info& b : eleven)
                    EXPECT_NE((int)i, b.playerId) << "player " << i;
                continue;
            }
            const Best11Info& b = eleven[(size_t)k.slots[i]];
            EXPECT_EQ((int)i, b.playerId) << "player " << i;
            EXPECT_EQ(150 + (int)i, b.teamId);
            EXPECT_EQ(k.flags[i], b.positions);
            filled[(size_t)k.slots[i]] = 1;
        }
        for (size_t s = 0; s < 11; ++s) {
            if (!filled[s]) {
                // An unfilled slot holds player -1, which also shows that nobody from the previous
                // case was left behind.
                EXPECT_EQ(-1, eleven[s].playerId) << "slot " << s;
            }
        }
    }
}

TEST_F(LegendBooksTest, ThePlayerOfTheSeasonIsDrawnOnlyWhenTheElevenChanged)
{
    // One goalkeeper, four defenders, three midfielders and three forwards: the eleven is full and
    // each player's id equals his slot, so the index drawn can be read as a player.
    for (size_t i = 0; i < 11; ++i)
        players[i].positions = i == 0 ? 0x1 : i < 5 ? 0x2 : i < 8 ? 0x40 : 0x400;
    Load();
    for (size_t i = 0; i < 11; ++i)
        League().push_back(Row((uint16_t)i, (uint16_t)(900 - 10 * i)));
    // A draw of 40 falls in the range of slot 5, the first midfielder.
    Script({40});
    EXPECT_EQ(5, career.GetBestPlayer());  // builds the eleven first
    EXPECT_EQ(11u, career.GetBest11().size());
    // Either number would lead to another answer (slot 0 or slot 10), so the 5 below must be the
    // choice already made.
    Script({0, 99});
    EXPECT_EQ(5, career.GetBestPlayer());
    career.GenBest11();  // the same eleven
    EXPECT_EQ(5, career.GetBestPlayer());
    // Both numbers are still there, so neither asking again nor rebuilding an equal eleven used a
    // draw.
    EXPECT_EQ(2u, g_draws.size());

    // Another eleven: a new draw.
    League()[0].score = 100;
    players[11].positions = 0x1;
    Load();
    League().push_back(Row(11, 950));
    career.GenBest11();
    Script({99});
    EXPECT_EQ(10, career.GetBestPlayer());
}

TEST_F(LegendBooksTest, ThePlayerOfTheSeasonDrawFavoursTheForwardsAndTheHeroInTheEleven)
{
    for (size_t i = 0; i < 11; ++i)
        players[i].positions = i == 0 ? 0x1 : i < 5 ? 0x2 : i < 8 ? 0x40 : 0x400;
    Load();
    // The draws fit a split of 0 to 99 into 3 values for the goalkeeper, 7 for each defender, 10
    // for each midfielder and 13 for each forward: 3 + 28 + 30 + 39 = 100. The cases sit mostly on
    // the edges, for example 2 is still slot 0 and 3 is slot 1, 73 is slot 8 and 74 is slot 9.
    struct Case {
        int draw;
        int index;
    } plain[] = {{0, 0}, {2, 0}, {3, 1}, {9, 1}, {10, 2}, {23, 3}, {30, 4}, {31, 5},
                 {41, 6}, {51, 7}, {61, 8}, {73, 8}, {74, 9}, {86, 9}, {87, 10}, {99, 10}};
    for (const Case& k : plain) {
        SCOPED_TRACE(k.draw);
        // A new career for each draw, since a career keeps its choice as long as the eleven does
        // not change.
        TestLegend c;
        LegendBooksAccess::SetTeams(c, kClub, kNation);
        LegendBooksAccess::Parts p = LegendBooksAccess::Script(c);
        for (size_t i = 0; i < 11; ++i)
            p.league->GetPlayerList().push_back(Row((uint16_t)i, (uint16_t)(900 - 10 * i)));
        Script({k.draw});
        EXPECT_EQ(k.index, c.GetBestPlayer());
    }

    // The hero as the best-rated midfielder: slot 5, unless the 40 % draw
    // picks one of slots 0-9.
    struct HeroCase {
        // The first number decides about the hero: 0 to 59 choose him, 60 to 99 call for a second
        // number, which is the slot itself. So {60, 7} gives slot 7 and {99, 0} slot 0.
        std::vector<int> draws;
        int index;
    } hero[] = {{{59}, 5}, {{0}, 5}, {{60, 7}, 7}, {{99, 0}, 0}};
    for (const HeroCase& k : hero) {
        TestLegend c;
        LegendBooksAccess::SetTeams(c, kClub, kNation);
        LegendBooksAccess::Parts p = LegendBooksAccess::Script(c);
        // The hero's positions are written straight into his own record, not into the players Load
        // hands to the database. This must happen before GetBestPlayer builds the eleven.
        DataBaseLayout::PutU16(c.GetHero().GetPlayerInfo()->data + CPlayerInfo::kPositionFlags, 0x40);
        // At 990 he is rated above everyone else, so he takes the first midfield slot and player 7
        // no longer fits in.
        p.league->GetPlayerList().push_back(Row(kHero, 990));
        for (size_t i = 0; i < 11; ++i)
            p.league->GetPlayerList().push_back(Row((uint16_t)i, (uint16_t)(900 - 10 * i)));
        Script(k.draws);
        EXPECT_EQ(k.index, c.GetBestPlayer());
        ASSERT_EQ(11u, c.GetBest11().size());
        EXPECT_EQ(kHero, c.GetBest11()[5].playerId);
    }
}

// ---- promising youngsters ----

TEST_F(LegendBooksTest, PromisingYoungstersAreTheBestRatedUnder23ByTheAgeThePlayerScreensShow)
{
    // (birth year, month): ages in 2010 as the player view states them.
    struct Born {
        // The year alone does not settle it. Born in September 1987 a player counts as 23 and is
        // left out, born in October 1987 he is still 22. December 1986 gives 23, so he is out as
        // well.
        int year, month;
        bool young;
    } born[] = {{1988, 1, true},   {1987, 9, false},  {1987, 10, true}, {1987, 11, true}, {1987, 12, true},
                {1986, 12, false}, {1992, 3, true},   {1980, 5, false}, {1989, 6, true},  {1990, 6, true},
                {1991, 6, true},   {1992, 6, true},   {1993, 6, true},  {1994, 6, true},  {1995, 6, true}};
    const size_t n = sizeof born / sizeof born[0];
    for (size_t i = 0; i < n; ++i) {
        players[i].birthYear = born[i].year;
        players[i].birthMonth = born[i].month;
    }
    std::vector<uint16_t> teamOf(n);
    for (size_t i = 0; i < n; ++i)
        teamOf[i] = (uint16_t)(200 + i);
    // Comes after the birth dates are set, because both the list and the check below read them
    // from the database.
    Load(teamOf);
    // Rating falls with the id, so the expected list is simply the young players in id order.
    for (size_t i = 0; i < n; ++i)
        League().push_back(Row((uint16_t)i, (uint16_t)(900 - 10 * i)));
    career.InitPromisingYounger();
    const std::vector<PromisingYoungerInfo>& list = career.GetPromisingYounger();
    // Twelve of the fifteen players are young enough, so the list is cut at eleven and the lowest
    // rated, player 14, is left out.
    ASSERT_EQ(11u, list.size());
    size_t k = 0;
    for (size_t i = 0; i < n && k < list.size(); ++i) {
        _PlayerDataBase view;
        CDataBase::LoadPlayerDataBase((int)i, &view, -1);
        SCOPED_TRACE(i);
        // Checks the table's expectation against the age the player view gives, so the list and
        // the screens cannot drift apart unnoticed.
        EXPECT_EQ(born[i].young, view.data[_PlayerDataBase::kAge] < 23);
        if (!born[i].young)
            continue;
        EXPECT_EQ((int)i, list[k].playerId);
        EXPECT_EQ(200 + (int)i, list[k].teamId);
        // The rating is the score in tenths, rounded to the nearest: 900 gives (900 + 5) / 10 =
        // 90.
        EXPECT_EQ((900 - 10 * (int)i + 5) / 10, list[k].rating);
        ++k;
    }
    // Shows that the loop matched all eleven entries and did not run out of players first.
    EXPECT_EQ(11u, k);
    // Rebuilt, not added to.
    career.InitPromisingYounger();
    EXPECT_EQ(11u, career.GetPromisingYounger().size());
}

// ---- leader lists ----

TEST_F(LegendBooksTest, LeaderListsTakeTheFirstNOfTheComponentsListAndNeverRunPastIt)
{
    std::vector<PlayerGoalAssist>& cup = parts.leagueCup->GetPlayerList();
    // Goals and scores rise with the id while assists fall, so sorting by the wrong column gives a
    // different order.
    for (uint16_t i = 0; i < 4; ++i) {
        PlayerGoalAssist p = Row(i, (uint16_t)(600 + 10 * i));
        p.goals = (uint16_t)(i + 1);
        p.assists = (uint16_t)(10 - i);
        cup.push_back(p);
    }
    struct Case {
        SORT_TYPE sort;
        // How many leaders are wanted: -1 takes the whole list, 0 takes none, and a number above
        // the list's length, such as 10 for four players, stops at its end.
        int n;
        std::vector<std::pair<uint16_t, uint16_t>> want;
    } cases[] = {
        {SORT_GOALS, 2, {{3, 4}, {2, 3}}},
        {SORT_ASSISTS, -1, {{0, 10}, {1, 9}, {2, 8}, {3, 7}}},
        {SORT_SCORE, 10, {{3, 63}, {2, 62}, {1, 61}, {0, 60}}},
        {SORT_GOALS, 0, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.n);
        std::vector<_OnePlayerScore> out(1, _OnePlayerScore{77, 7});  // appended to
        career.GetPlayerSorted(out, CCalendar::MATCH_LEAGUE_CUP, k.sort, k.n);
        // One more than wanted, because the entry for player 77 put in beforehand must still be
        // there; the comparison therefore starts at i + 1.
        ASSERT_EQ(k.want.size() + 1, out.size());
        for (size_t i = 0; i < k.want.size(); ++i) {
            EXPECT_EQ(k.want[i].first, out[i + 1].playerId);
            // Goals and assists appear as they are, scores in tenths: 630 becomes 63.
            EXPECT_EQ(k.want[i].second, out[i + 1].value);
        }
    }
    std::vector<_OnePlayerScore> none;
    // MATCH_NONE has no component, so nothing is appended and nothing is read.
    career.GetPlayerSorted(none, CCalendar::MATCH_NONE, SORT_GOALS, 5);
    EXPECT_TRUE(none.empty());
}

// ---- the season's awards ----

TEST_F(LegendBooksTest, TheSeasonsAccountKeepsTitlesAndOnlyTheHerosPersonalAwards)
{
    career.m_nSeasonIndex = 4;
    // The title has no player and is kept, the award of player 1234 is dropped, and the hero's own
    // is kept. With the cup's award to player 77 dropped as well, two lines remain.
    parts.league->lines = {Line(CL_SPAIN_LEAGUE, CL_SPAIN_LEAGUE, 0xFFFF), Line(21, CL_SPAIN_LEAGUE, 1234),
                           Line(23, CL_SPAIN_LEAGUE, kHero)};
    parts.leagueCup->lines = {Line(22, CL_LEAGUE_CUP, 77)};
    parts.nationalCup->lines = {Line(0, 0, 0xFFFF)};  // not counted: the hero is not an international
    std::vector<SeasonResultInfo> all = career.GetResultInfos();
    ASSERT_EQ(2u, all.size());
    EXPECT_EQ(CL_SPAIN_LEAGUE, all[0].kind);
    EXPECT_EQ(23, all[1].kind);
    // Each line returned carries the season index, 4 here, in the field called unused.
    for (const SeasonResultInfo& r : all)
        EXPECT_EQ(4, r.unused);
    EXPECT_TRUE(career.CheckGoldenGlobe());
    EXPECT_FALSE(career.CheckWorldPlayer());
    EXPECT_FALSE(store.HasTrophy(20));

    // From now on the national cup's line counts too, and it comes after the club's lines.
    career.GetHero().m_bNationalPlayer = 1;
    all = career.GetResultInfos();
    ASSERT_EQ(3u, all.size());
    EXPECT_EQ(0, all[2].kind);

    // The same award in another player's hands: the golden globe goes by the player as well as the
    // kind of line.
    parts.league->lines = {Line(23, CL_SPAIN_LEAGUE, 1234)};
    parts.nationalCup->lines.clear();
    EXPECT_FALSE(career.CheckGoldenGlobe());
}

// Needs two things in one season: the champions cup title and a golden boot or assist title won by
// the hero himself. The best player award does not replace a scoring title, but the title may come
// from the champions cup itself.
TEST_F(LegendBooksTest, TheChampionsCupAndAScoringTitleMakeTheWorldPlayerAwardAndTrophy20Once)
{
    career.SetTimeType(1);
    career.SetDifficult(2);
    struct Case {
        const char* name;
        std::vector<SeasonResultInfo> league, champion;
        bool award;
    } cases[] = {
        {"cup and another player's golden boot", {Line(21, CL_SPAIN_LEAGUE, 1234)}, {Line(1, 1, 0xFFFF)}, false},
        {"golden boot without the cup", {Line(21, CL_SPAIN_LEAGUE, kHero), Line(8, 8, 0xFFFF)}, {}, false},
        {"cup and best player only", {Line(23, CL_SPAIN_LEAGUE, kHero)}, {Line(1, 1, 0xFFFF)}, false},
        {"cup and golden boot", {Line(21, CL_SPAIN_LEAGUE, kHero)}, {Line(1, 1, 0xFFFF)}, true},
        {"cup and assist title of the cup", {}, {Line(1, 1, 0xFFFF), Line(22, 1, kHero)}, true},
        {"cup alone", {}, {Line(1, 1, 0xFFFF)}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        parts.league->lines = k.league;
        parts.champion->lines = k.champion;
        // The trophy outlives the case that won it, so the later cases start with it already in
        // the store, and a case without the award must leave it there.
        const bool had = store.HasTrophy(20);
        EXPECT_EQ(k.award, career.CheckWorldPlayer());
        EXPECT_EQ(k.award || had, store.HasTrophy(20));
        if (!k.award)
            continue;
        const std::vector<SeasonResultInfo> all = career.GetResultInfos();
        ASSERT_FALSE(all.empty());
        // The award is not in any component's lines; the career adds it itself, at the end of the
        // account.
        const SeasonResultInfo a = all.back();
        EXPECT_EQ(20, a.kind);
        EXPECT_EQ(20, a.competition);
        EXPECT_EQ(kClub, a.teamId);
        EXPECT_EQ(kHero, a.playerId);
        int count = 0;
        for (const SeasonResultInfo& r : all)
            count += r.kind == 20;
        // CheckWorldPlayer has already run by now, so asking for the account afterwards must not
        // add the award a second time.
        EXPECT_EQ(1, count);
        const STrophyInfo t = store.GetTrophyInfo(20);
        if (!had) {
            EXPECT_EQ(kClub, +t.teamId);
            // The values set on the career at the start of the test, match length 1 and difficulty
            // 2.
            EXPECT_EQ(1, +t.matchLength);
            EXPECT_EQ(2, +t.difficulty);
        } else {
            // Awarded once: a later season leaves the trophy as it was.
            EXPECT_EQ(77, +t.teamId);
        }
        // Reached only when the award was given. The marker team 77 lets the next winning case
        // show that the trophy was not written again.
        store.SetTrophy(20, STrophyInfo{1, 77, 0, 0});
    }
}

// ---- calendar ----

TEST_F(LegendBooksTest, TheCalendarMarksTheHerosNationalMatchesFromTheDayAfterTheCallUp)
{
    // The table must be chosen before the friendlies are looked up, as it decides which days have
    // them.
    career.m_calendar.SetGradeA();
    std::vector<int> friendlies;
    for (int i = 0; i < CCalendar::kMatchDays; ++i)
        if (career.GetCalendarType(MatchDate(i / 2, (MATCH_DAY)(i % 2))) == CCalendar::MATCH_FRIENDLY)
            friendlies.push_back(i);
    // Three are needed: the second is the day of the call-up and the third the first friendly
    // after it.
    ASSERT_GE(friendlies.size(), 3u);
    const int callUp = friendlies[1];
    LegendBooksAccess::SetCallUp(career, MatchDate(callUp / 2, (MATCH_DAY)(callUp % 2)));
    // Sets up the ways a competition can stand: the national and champions cups are over without a
    // win, the league cup is over and won, the league and the friendlies are still running. Only
    // the first two may show as out.
    parts.nationalCup->over = true;
    parts.leagueCup->over = true;
    parts.leagueCup->win = true;
    parts.champion->over = true;
    const std::vector<CalendarItem> items = career.GetCalendarItems();
    // One item for each match day, so item i belongs to week i / 2 and day i % 2.
    ASSERT_EQ((size_t)CCalendar::kMatchDays, items.size());
    int seen[6] = {};
    for (int i = 0; i < CCalendar::kMatchDays; ++i) {
        const CalendarItem& it = items[(size_t)i];
        const MatchDate date(i / 2, (MATCH_DAY)(i % 2));
        SCOPED_TRACE(i);
        ASSERT_EQ(career.GetCalendarType(date), it.m_nType);
        ++seen[it.m_nType];
        switch (it.m_nType) {
        case CCalendar::MATCH_LEAGUE:
            EXPECT_EQ(1, it.m_bTakePart);
            EXPECT_EQ(0, it.m_bOut);
            break;
        case CCalendar::MATCH_LEAGUE_CUP:
            EXPECT_EQ(1, it.m_bTakePart);
            EXPECT_EQ(0, it.m_bOut);  // over, and won
            break;
        case CCalendar::MATCH_CHAMPION_CUP:
            EXPECT_EQ(1, it.m_bTakePart);
            EXPECT_EQ(1, it.m_bOut);
            break;
        case CCalendar::MATCH_FRIENDLY:
            // Strictly later than the call-up: the friendly on that very day does not count yet.
            EXPECT_EQ(i > callUp ? 1 : 0, it.m_bTakePart);
            EXPECT_EQ(0, it.m_bOut);
            break;
        case CCalendar::MATCH_NATIONAL_CUP:
            EXPECT_EQ(i > callUp ? 1 : 0, it.m_bTakePart);
            // Being out depends on the competition alone, so it shows on the days before the
            // call-up as well.
            EXPECT_EQ(1, it.m_bOut);
            break;
        default:
            EXPECT_EQ(0, it.m_bTakePart);
            // A day without a match names no opponent.
            EXPECT_EQ(0xFFFF, it.m_nOpponent);
            break;
        }
    }
    EXPECT_EQ(0, items[(size_t)callUp].m_bTakePart);
    EXPECT_EQ(1, items[(size_t)friendlies[2]].m_bTakePart);
    // Each of the five competitions must have occurred at least once; otherwise its checks in the
    // switch above would have passed without running.
    for (int t = 0; t < 5; ++t)
        EXPECT_GT(seen[t], 0) << "type " << t;
}

// ---- the hub's comment ----

TEST_F(LegendBooksTest, TheCommentOfTheLastMatchComesFromGoalsSittingOutAndTheResult)
{
    // The cases follow index = goals * 6 + satOut * 2 + notWon, with goals capped at 3. Five goals
    // give 3 * 6 = 18, and four goals after sitting out a match not won give 18 + 2 + 1 = 21.
    // Assists do not change the index in these cases.
    struct Case {
        int goals, assists, satOut, notWon;
        int index;
    } cases[] = {
        {5, 7, 0, 0, 18}, {0, 0, 0, 0, 0}, {0, 0, 0, 1, 1}, {0, 0, 1, 0, 2}, {0, 0, 1, 1, 3},
        {1, 0, 0, 1, 7},  {2, 1, 0, 0, 12}, {3, 3, 0, 1, 19}, {4, 0, 1, 1, 21},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.goals * 100 + k.satOut * 10 + k.notWon);
        // Points at the career's live data, so all four values must be set again for each case.
        CBecomeLegend::MatchComment* m = career.GetMatchCommentData();
        m->goals = k.goals;
        m->assists = k.assists;
        m->satOut = k.satOut;
        m->notWon = k.notWon;
        // Must run before the next two checks: asking for the index also cuts the stored goals and
        // assists down to 3.
        EXPECT_EQ(k.index, career.GetMatchCommentIndex());
        EXPECT_EQ(std::min(k.goals, 3), m->goals);
        EXPECT_EQ(std::min(k.assists, 3), m->assists);
    }
}
