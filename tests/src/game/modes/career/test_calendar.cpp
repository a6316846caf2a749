// The season calendar: both division tables cell by cell against the
// competitions' round lists, the empty weeks, the cells the careers lean on,
// dates and calendar entries, and a calendar read without a table or with a
// date outside the season.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "src/game/modes/career/Calendar.h"

namespace {

// One competition's round list: round r plays on (week, day) of entry r.
struct Rounds {
    CCalendar::MATCH_TYPE type;
    std::vector<std::pair<int, int>> dates;
};

const Rounds kLeagueA = {CCalendar::MATCH_LEAGUE,
                         {{1, 1},  {2, 1},  {3, 1},  {4, 1},  {7, 1},  {8, 1},  {9, 1},  {12, 1}, {13, 1}, {14, 1},
                          {15, 1}, {16, 1}, {17, 1}, {18, 1}, {19, 1}, {20, 1}, {21, 1}, {22, 1}, {23, 1}, {25, 1},
                          {26, 0}, {26, 1}, {27, 0}, {27, 1}, {28, 1}, {29, 1}, {32, 1}, {33, 1}, {34, 1}, {35, 1},
                          {36, 1}, {37, 1}, {38, 1}, {39, 1}, {40, 1}, {41, 1}, {42, 1}, {43, 1}}};
const Rounds kLeagueB = {CCalendar::MATCH_LEAGUE,
                         {{1, 1},  {2, 1},  {4, 1},  {7, 1},  {9, 1},  {12, 1}, {13, 1}, {15, 1}, {16, 1}, {18, 1}, {19, 1},
                          {21, 1}, {23, 1}, {25, 1}, {26, 1}, {28, 1}, {29, 1}, {33, 1}, {35, 1}, {36, 1}, {38, 1}, {41, 1}}};
const Rounds kLeagueCup = {CCalendar::MATCH_LEAGUE_CUP, {{3, 0}, {29, 0}, {36, 0}, {40, 0}, {43, 0}}};
const Rounds kChampionCup = {CCalendar::MATCH_CHAMPION_CUP,
                             {{8, 0}, {9, 0}, {13, 0}, {15, 0}, {17, 0}, {18, 0}, {33, 0}, {34, 0}, {38, 0}, {39, 0},
                              {41, 0}, {42, 0}, {44, 1}}};
const Rounds kFriendly = {CCalendar::MATCH_FRIENDLY,
                          {{6, 0}, {6, 1}, {11, 0}, {11, 1}, {31, 0}, {31, 1}, {45, 1}, {46, 1}}};
const Rounds kNationalCup = {CCalendar::MATCH_NATIONAL_CUP,
                             {{48, 0}, {48, 1}, {49, 0}, {49, 1}, {50, 0}, {50, 1}, {51, 1}}};

// The expected cell (type, round) of every match day, from the round lists.
std::map<std::pair<int, int>, std::pair<int, int>> ExpectedCells(const Rounds& league)
{
    std::map<std::pair<int, int>, std::pair<int, int>> cells;
    for (const Rounds* list : {&league, &kLeagueCup, &kChampionCup, &kFriendly, &kNationalCup})
        for (size_t r = 0; r < list->dates.size(); ++r) {
            const bool fresh = cells.emplace(list->dates[r], std::make_pair((int)list->type, (int)r)).second;
            EXPECT_TRUE(fresh) << "two competitions on one day in the expectation";
        }
    return cells;
}

struct GradeCase {
    const char* name;
    bool gradeA;
    const Rounds* league;
    const uint8_t* table;
    std::set<int> emptyWeeks;
};

const GradeCase kGrades[] = {
    {"A", true, &kLeagueA, CCalendar::s_ClendarTableA, {0, 5, 10, 24, 30, 47}},
    {"B", false, &kLeagueB, CCalendar::s_ClendarTableB, {0, 5, 10, 14, 20, 22, 24, 27, 30, 32, 37, 47}},
};

CCalendar CalendarOf(const GradeCase& g)
{
    CCalendar c;
    if (g.gradeA)
        c.SetGradeA();
    else
        c.SetGradeB();
    return c;
}

const CCalendar::MATCH_TYPE kAllTypes[] = {CCalendar::MATCH_LEAGUE,      CCalendar::MATCH_LEAGUE_CUP,
                                           CCalendar::MATCH_CHAMPION_CUP, CCalendar::MATCH_FRIENDLY,
                                           CCalendar::MATCH_NATIONAL_CUP, CCalendar::MATCH_NONE};

} // namespace

TEST(Calendar, EveryCellOfBothTablesHoldsItsCompetitionAndRound)
{
    for (const GradeCase& g : kGrades) {
        SCOPED_TRACE(g.name);
        const CCalendar c = CalendarOf(g);
        ASSERT_EQ(c.GetTable(), g.table);
        const auto cells = ExpectedCells(*g.league);
        for (int w = 0; w < 52; ++w)
            for (int d = 0; d < 2; ++d) {
                SCOPED_TRACE(testing::Message() << "week " << w << " day " << d);
                const auto it = cells.find({w, d});
                const int type = it == cells.end() ? CCalendar::MATCH_NONE : it->second.first;
                const int round = it == cells.end() ? 0 : it->second.second;
                const MatchDate date(w, (MATCH_DAY)d);
                // The stored layout: type at 4w + 2d, round right after it.
                EXPECT_EQ(g.table[4 * w + 2 * d], type);
                EXPECT_EQ(g.table[4 * w + 2 * d + 1], round);
                EXPECT_EQ(c.GetMatch(date), type);
                EXPECT_EQ(c.GetLeagueRound(date), round);
                EXPECT_EQ(c.HasMatch(date), type != CCalendar::MATCH_NONE);
                EXPECT_EQ(c.HasMatch(w, (MATCH_DAY)d), type != CCalendar::MATCH_NONE);
                for (CCalendar::MATCH_TYPE t : kAllTypes)
                    EXPECT_EQ(c.HasMatch(date, t), t == type) << "type " << t;
            }
    }
}

TEST(Calendar, WeeksWithoutAnyMatchAreTheGivenOnes)
{
    for (const GradeCase& g : kGrades) {
        SCOPED_TRACE(g.name);
        const CCalendar c = CalendarOf(g);
        std::set<int> empty;
        for (int w = 0; w < 52; ++w)
            if (!c.HasMatch(w, MATCH_DAY_FIRST) && !c.HasMatch(w, MATCH_DAY_SECOND))
                empty.insert(w);
        EXPECT_EQ(empty, g.emptyWeeks);
    }
}

TEST(Calendar, RoundCountsAndLeagueWeeksPerGrade)
{
    struct Case {
        const char* name;
        bool gradeA;
        std::map<int, int> roundsOfType;  // type -> number of days
        int weeksWithTwoLeagueRounds;
    };
    const Case cases[] = {
        {"A", true, {{0, 38}, {1, 5}, {2, 13}, {3, 8}, {4, 7}}, 2},
        {"B", false, {{0, 22}, {1, 5}, {2, 13}, {3, 8}, {4, 7}}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CCalendar c;
        k.gradeA ? c.SetGradeA() : c.SetGradeB();
        std::map<int, int> count;
        std::map<int, int> lastRound;
        int twoLeague = 0;
        for (int w = 0; w < 52; ++w) {
            int league = 0;
            for (int d = 0; d < 2; ++d) {
                const MatchDate date(w, (MATCH_DAY)d);
                if (!c.HasMatch(date))
                    continue;
                const int t = c.GetMatch(date);
                // Rounds of each competition come in date order, one by one.
                EXPECT_EQ(c.GetLeagueRound(date), count[t]) << "week " << w << " day " << d;
                ++count[t];
                league += t == CCalendar::MATCH_LEAGUE;
            }
            twoLeague += league == 2;
        }
        EXPECT_EQ(count, k.roundsOfType);
        EXPECT_EQ(twoLeague, k.weeksWithTwoLeagueRounds);
    }
}

TEST(Calendar, CellsTheCareersLeanOn)
{
    CCalendar a, b;
    a.SetGradeA();
    b.SetGradeB();
    // Week 3: both the league cup's first round and league round 2 in grade
    // A; only the cup in grade B, whose round 2 waits for week 4.
    EXPECT_TRUE(a.HasMatch({3, MATCH_DAY_FIRST}, CCalendar::MATCH_LEAGUE_CUP));
    EXPECT_TRUE(a.HasMatch({3, MATCH_DAY_SECOND}, CCalendar::MATCH_LEAGUE));
    EXPECT_EQ(a.GetLeagueRound({3, MATCH_DAY_SECOND}), 2);
    EXPECT_TRUE(b.HasMatch({3, MATCH_DAY_FIRST}, CCalendar::MATCH_LEAGUE_CUP));
    EXPECT_FALSE(b.HasMatch({3, MATCH_DAY_SECOND}));
    EXPECT_TRUE(b.HasMatch({4, MATCH_DAY_SECOND}, CCalendar::MATCH_LEAGUE));
    EXPECT_EQ(b.GetLeagueRound({4, MATCH_DAY_SECOND}), 2);
    // Weeks 26 and 27 of grade A: league rounds 20 to 23.
    EXPECT_EQ(a.GetLeagueRound({26, MATCH_DAY_FIRST}), 20);
    EXPECT_EQ(a.GetLeagueRound({26, MATCH_DAY_SECOND}), 21);
    EXPECT_EQ(a.GetLeagueRound({27, MATCH_DAY_FIRST}), 22);
    EXPECT_EQ(a.GetLeagueRound({27, MATCH_DAY_SECOND}), 23);
    // The round byte is the round of whatever plays: the champions cup's
    // final on week 44, day 1, in both grades.
    for (const CCalendar* c : {&a, &b}) {
        EXPECT_EQ(c->GetMatch({44, MATCH_DAY_SECOND}), CCalendar::MATCH_CHAMPION_CUP);
        EXPECT_EQ(c->GetLeagueRound({44, MATCH_DAY_SECOND}), 12);
        // An empty day holds "no match", which is not a match.
        EXPECT_TRUE(c->HasMatch({0, MATCH_DAY_FIRST}, CCalendar::MATCH_NONE));
        EXPECT_FALSE(c->HasMatch({0, MATCH_DAY_FIRST}));
    }
}

// The careers restore the current date from the save file: without a table
// or outside the season the calendar reads an empty day instead of memory
// beyond its table.
TEST(Calendar, NoTableOrDateOutsideTheSeasonReadsAsEmptyDay)
{
    CCalendar none;
    EXPECT_EQ(none.GetTable(), nullptr);
    CCalendar a;
    a.SetGradeA();
    struct Case {
        const CCalendar* calendar;
        MatchDate date;
    };
    const Case cases[] = {
        {&none, {1, MATCH_DAY_SECOND}}, {&a, {52, MATCH_DAY_FIRST}}, {&a, {-1, MATCH_DAY_SECOND}},
        {&a, {1000000, MATCH_DAY_SECOND}}, {&a, {1, (MATCH_DAY)2}}, {&a, {1, (MATCH_DAY)-1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.date.week << "/" << (int)k.date.day);
        EXPECT_FALSE(CCalendar::IsValidDate(k.date) && k.calendar->GetTable());
        EXPECT_FALSE(k.calendar->HasMatch(k.date));
        EXPECT_FALSE(k.calendar->HasMatch(k.date.week, k.date.day));
        EXPECT_TRUE(k.calendar->HasMatch(k.date, CCalendar::MATCH_NONE));
        EXPECT_EQ(k.calendar->GetMatch(k.date), CCalendar::MATCH_NONE);
        EXPECT_EQ(k.calendar->GetLeagueRound(k.date), 0);
    }
}

TEST(Calendar, DatesCountAndOrderMatchDays)
{
    const MatchDate first;
    EXPECT_EQ(first.week, 0);
    EXPECT_EQ(first.day, MATCH_DAY_FIRST);
    EXPECT_EQ(first.Index(), 0);
    EXPECT_EQ(MatchDate(51, MATCH_DAY_SECOND).Index(), CCalendar::kMatchDays - 1);
    EXPECT_TRUE(MatchDate(3, MATCH_DAY_SECOND) < MatchDate(4, MATCH_DAY_FIRST));
    EXPECT_TRUE(MatchDate(4, MATCH_DAY_FIRST) < MatchDate(4, MATCH_DAY_SECOND));
    EXPECT_FALSE(MatchDate(4, MATCH_DAY_FIRST) < MatchDate(4, MATCH_DAY_FIRST));
    EXPECT_EQ(MatchDate(7, MATCH_DAY_SECOND), MatchDate(7, MATCH_DAY_SECOND));
    EXPECT_NE(MatchDate(7, MATCH_DAY_SECOND), MatchDate(7, MATCH_DAY_FIRST));
    EXPECT_EQ(sizeof(MatchDate), 8u);
}

TEST(Calendar, NewEntryIsUnplayedWithoutOpponentOrFlags)
{
    const CalendarItem item;
    EXPECT_EQ(item.m_nType, CCalendar::MATCH_NONE);
    EXPECT_EQ(item.m_result.m_nTeamID[0], 0xFFFF);
    EXPECT_EQ(item.m_result.m_nTeamID[1], 0xFFFF);
    EXPECT_EQ(item.m_result.m_nGoals[0], 0xFFFF);
    EXPECT_EQ(item.m_result.m_nGoals[1], 0xFFFF);
    EXPECT_EQ(item.m_nOpponent, 0xFFFF);
    EXPECT_EQ(item.m_bTakePart, 0);
    EXPECT_EQ(item.m_bOut, 0);
    EXPECT_EQ(sizeof(item.m_nType), 4u);
}
