// The one-player career's season on a small database: the five components a
// career starts with, which days the hero plays, the match days moving on,
// the settings each component takes, whole seasons played day by day, the
// season change and the kept window of 20 seasons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "src/game/modes/DataBase.h"
#include "src/game/modes/rulers/ChampionRuler.h"
#include "src/game/modes/rulers/CupRuler.h"
#include "src/game/modes/rulers/FriendlyRuler.h"
#include "src/game/modes/rulers/LeagueCupRuler.h"
#include "src/game/modes/rulers/LeagueRuler.h"
#include "tests/src/game/modes/career/LegendTestSupport.h"

namespace {

// A set drops repeats, so a list is free of duplicates exactly when this count equals its size.
// The tests check both numbers against the same figure, such as 20 and 20 for a league.
size_t Distinct(const std::vector<uint16_t>& v) { return std::set<uint16_t>(v.begin(), v.end()).size(); }

}  // namespace

// Runs one start per league, from a club of that league, and reads back what Start left in the
// career. The five components are checked in turn, then the squad figures, then the records of
// season 0.
TEST_F(LegendTest, InitBuildsTheFiveComponentsAroundClubAndNation)
{
    // Club 290 is one traced case: its league is type 11 and gradeBFill is 4, so 16 of the 20
    // clubs come from the first division's set and 4 from elsewhere.
    struct Case {
        uint16_t club;
        int league;
        int gradeBFill;  // league teams taken from the fill pool
    } cases[] = {{100, 6, 0}, {130, 7, 0}, {255, 10, 2}, {290, 11, 4}, {305, 12, 0},
                 {325, 13, 0}, {345, 14, 4}, {360, 15, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.club);
        TestLegend c;
        Start(c, k.club);
        EXPECT_EQ(k.league, c.GetLeagueCLType());
        EXPECT_FALSE(c.IsGradeB());
        EXPECT_EQ(k.club, c.GetMyClubTeamId());
        EXPECT_EQ(MatchDate(0, MATCH_DAY_FIRST), c.GetCurDate());
        EXPECT_EQ(0, c.GetSeasonIndex());

        // The league: 20 distinct clubs with the hero's, the first division
        // of his league and, where it is short, teams of its fill pool.
        const std::vector<uint16_t> league = Ids(c.GetLeagueRuler()->GetTeamSorted());
        // Fatal on purpose: a list of another size would make the counts below meaningless, so
        // this test stops here.
        ASSERT_EQ(20u, league.size());
        EXPECT_EQ(20u, Distinct(league));
        EXPECT_EQ(1, std::count(league.begin(), league.end(), k.club));
        const std::set<uint16_t> gradeA = GetCLTypeGradeATeamSet((CL_TYPE)k.league);
        int fill = 0;
        // A club outside the first division's set counts as one fill team. Club 255's league must
        // give 2 here, and club 100's must give 0.
        for (uint16_t id : league)
            fill += gradeA.count(id) ? 0 : 1;
        EXPECT_EQ(k.gradeBFill, fill);
        // For this league the origin of the fill teams is checked as well: a club must be in the
        // first division's set or in the league's second set.
        if (k.league == CL_GERMANY_LEAGUE) {
            const std::set<uint16_t> pool = GetCLTypeGradeBTeamSet(CL_GERMANY_LEAGUE);
            for (uint16_t id : league)
                EXPECT_TRUE(gradeA.count(id) || pool.count(id)) << id;
        }

        // The league cup: the league and 12 more, 32 distinct.
        const std::vector<uint16_t> cup = Ids(c.GetLeagueCup()->GetTeamSorted());
        ASSERT_EQ(32u, cup.size());
        EXPECT_EQ(32u, Distinct(cup));
        for (uint16_t id : league)
            EXPECT_EQ(1, std::count(cup.begin(), cup.end(), id)) << id;

        // The champions cup: 32 distinct clubs of eight leagues, the hero's
        // club among them.
        const std::vector<uint16_t> champions = Ids(c.GetChampionCup()->GetTeamSorted());
        ASSERT_EQ(32u, champions.size());
        EXPECT_EQ(32u, Distinct(champions));
        EXPECT_EQ(1, std::count(champions.begin(), champions.end(), k.club));
        // The set collects the league types of the 32 clubs, so its size is the number of leagues
        // represented. How many clubs a league sends is not checked here.
        std::set<int> leagues;
        for (uint16_t id : champions)
            leagues.insert(GetLeagueTypeFromeId(id));
        EXPECT_EQ(8u, leagues.size());

        // The friendlies: eight other national teams at the nation's home,
        // the nation last in the list.
        const std::vector<uint16_t> friendly = Ids(c.GetFriendly()->GetTeamSorted());
        ASSERT_EQ(9u, friendly.size());
        EXPECT_EQ(9u, Distinct(friendly));
        EXPECT_EQ(kNation, friendly.back());
        for (uint16_t id : friendly)
            EXPECT_LT(id, 74);
        // The nation is last of the nine, at index 8, so indices 0 to 7 line up with the eight
        // rounds: the opponent in round r is entry r. Team slot 0 of a result is the home side.
        for (int r = 0; r < 8; ++r) {
            const MatchResult m = c.GetFriendly()->GetMyMatchResult(r);
            EXPECT_EQ(kNation, m.m_nTeamID[0]);
            EXPECT_EQ(friendly[(size_t)r], m.m_nTeamID[1]);
        }

        // The national cup: a world cup of the nation.
        EXPECT_EQ(kNation, c.GetNationalCup()->GetMyTeamId());
        EXPECT_TRUE(c.GetNationalCup()->HasMatch());

        // The squads' figures: the club's, the nation's and the hero last.
        EXPECT_EQ((size_t)CDataBase::GetTeamPlayerCount(k.club), c.GetClubPlayers().size());
        // The extra one is the hero, who is appended after the nation's database squad. The check
        // is fatal because the next line reads the last entry.
        ASSERT_EQ((size_t)CDataBase::GetTeamPlayerCount(kNation) + 1, c.GetNationalPlayers().size());
        // The unary plus turns the field into a plain integer value. The test macro then binds no
        // reference to the field itself, and a byte-wide field prints as a number and not as a
        // character.
        EXPECT_EQ(9999, +c.GetNationalPlayers().back().playerId);
        for (const PlayerGoalAssist& p : c.GetNationalPlayers())
            EXPECT_EQ(550, +p.score);
        // The yearly archive has its 20 slots from the start. Slot 0 already mirrors the current
        // squads, and slots 1 to 19 stay empty until their seasons come.
        ASSERT_EQ(20u, c.GetClubPlayerYears().size());
        EXPECT_EQ(c.GetClubPlayers().size(), c.GetClubPlayerYears()[0].size());
        EXPECT_EQ(c.GetNationalPlayers().size(), c.GetNationalPlayerYears()[0].size());
        for (size_t s = 1; s < 20; ++s)
            EXPECT_TRUE(c.GetClubPlayerYears()[s].empty() && c.GetNationalPlayerYears()[s].empty());

        // The first season's records.
        ASSERT_EQ(1, c.GetYearCount());
        const TeamSortItemEx club = c.GetClubYears()[0];
        EXPECT_EQ(k.club, +club.teamId);
        EXPECT_EQ(k.league, +club.clType);
        EXPECT_EQ(0, +club.gradeB);
        // The expected ranking is cut to one byte, the same width as the comparison uses for the
        // record. A ranking of -1, for instance, would be compared as 255.
        EXPECT_EQ((uint8_t)c.GetLeagueRuler()->GetRankingRound(k.club), +club.leagueRank);
        EXPECT_EQ((uint8_t)c.GetChampionCup()->GetRankingRound(k.club), +club.championRound);
        ASSERT_EQ(1u, c.GetNationalYears().size());
        EXPECT_EQ(kNation, +c.GetNationalYears()[0].teamId);
        EXPECT_EQ(k.league, +c.GetNationalYears()[0].clType);
        ASSERT_EQ(1u, c.GetAllHeroRecrodsClub().size());
        EXPECT_EQ(k.club, +c.GetAllHeroRecrodsClub()[0].clubTeam);
        EXPECT_EQ(kNation, +c.GetAllHeroRecrodsNational()[0].nationalTeam);
    }
}

TEST_F(LegendTest, InitClearsTheFlagsAndCounters)
{
    TestLegend c;
    // The flags and the time counter are dirtied before Start, so the zeros below prove that
    // starting a career resets them and does not merely rely on a fresh object.
    c.m_bGrowFast = c.m_bGoalAssistKing = c.m_bManOfMatch = c.m_bSpare = c.m_bHeroUnavailable = 1;
    c.MatchTimeCount(12);
    Start(c, 100);
    // One sum covers the five flags: as they were set to 1, the total would tell how many were
    // left standing.
    EXPECT_EQ(0, c.m_bGrowFast + c.m_bGoalAssistKing + c.m_bManOfMatch + c.m_bSpare + c.m_bHeroUnavailable);
    EXPECT_EQ(0, c.MatchTimeCount());
}

TEST_F(LegendTest, HasMyMatchByTheTypeOfTheDay)
{
    // Club competitions are the hero's whether or not he is an international. Friendlies and the
    // national cup are his just when the international flag is set, so both are tried with the
    // flag off and on.
    struct Case {
        CCalendar::MATCH_TYPE type;
        bool international;
        bool mine;
    } cases[] = {
        {CCalendar::MATCH_LEAGUE, false, true},        {CCalendar::MATCH_LEAGUE_CUP, false, true},
        {CCalendar::MATCH_CHAMPION_CUP, false, true},  {CCalendar::MATCH_FRIENDLY, false, false},
        {CCalendar::MATCH_FRIENDLY, true, true},       {CCalendar::MATCH_NATIONAL_CUP, false, false},
        {CCalendar::MATCH_NATIONAL_CUP, true, true},
    };
    for (const Case& k : cases) {
        // Gives every case its own trace number: twice the type, plus one for an international. An
        // odd number in a failure therefore means the flag was set.
        SCOPED_TRACE((int)k.type * 2 + k.international);
        TestLegend c;
        Start(c, 100, kNation, k.international);
        // The date is set directly to the competition's first round, so no earlier day has to be
        // played. HasMatch must be true even where the day is not the hero's, since the match is
        // there without him.
        c.m_curDate = DateOf(c, k.type, 0);
        EXPECT_TRUE(c.HasMatch());
        EXPECT_EQ(k.type, c.GetCurMatchType());
        EXPECT_EQ(c.GetTypeRuler(k.type), c.GetCurTypeRuler());
        EXPECT_EQ(k.mine, c.HasMyMatch());
    }
}

TEST_F(LegendTest, ACupTheClubHasLeftIsNotItsMatch)
{
    TestLegend c;
    Start(c, 100);
    // The league cup's first round played and lost: the next round's day is
    // no longer the hero's.
    c.m_curDate = DateOf(c, CCalendar::MATCH_LEAGUE_CUP, 0);
    CLeagueCupRuler* cup = c.GetLeagueCup();
    // A match is packed in 32 bits: the home club in the low 16, the away club in the high 16.
    // Home club 100 against club 90 would be 90 * 65536 + 100 = 5898340, and the cast to 16 bits
    // gives back 100.
    const uint32_t m = cup->GetCurMatch();
    const bool home = (uint16_t)m == 100;
    // The goals are given home side first, so the score depends on where the hero's club plays:
    // 0-3 at home or 3-0 away. Either way club 100 loses and is out.
    cup->SetCurMatchRecord(Result((uint16_t)m, (uint16_t)(m >> 16), home ? 0 : 3, home ? 3 : 0));
    MatchStatisticsInfo info;
    cup->SetCurMatchStatisticsInfo(info);
    // The result and its statistics must be in place before the round moves on, and the current
    // date must still be the day of the played round. The date is changed to the next round's day
    // afterwards.
    c.IncRound();
    c.m_curDate = DateOf(c, CCalendar::MATCH_LEAGUE_CUP, 1);
    // The two answers part here: the cup still has matches for the clubs left in it, but none of
    // them is the hero's.
    EXPECT_FALSE(c.HasMyMatch());
    EXPECT_TRUE(c.HasMatch());
}

TEST_F(LegendTest, TheMatchDayMovesOnStaysForThePendingMatchAndStopsAtTheLastDay)
{
    TestLegend c;
    Start(c, 100);
    // The last day answers false and stays.
    c.m_curDate = MatchDate(51, MATCH_DAY_SECOND);
    EXPECT_FALSE(c.GoToNextMatchDay());
    EXPECT_EQ(MatchDate(51, MATCH_DAY_SECOND), c.GetCurDate());
    // A day that is not the hero's (a friendly before his call-up) moves on.
    const MatchDate friendly = DateOf(c, CCalendar::MATCH_FRIENDLY, 0);
    c.m_curDate = friendly;
    // The hero is not an international in this career, so the friendly does not hold him and the
    // date moves by exactly one match day.
    EXPECT_TRUE(c.GoToNextMatchDay());
    EXPECT_EQ(friendly.Index() + 1, c.GetCurDate().Index());
    // The hero's league match not yet played keeps the day.
    c.m_curDate = DateOf(c, CCalendar::MATCH_LEAGUE, 0);
    const MatchDate league = c.GetCurDate();
    // The answer is true although the date stays. A caller must not take true to mean that the day
    // changed: it means the season goes on, here with a match still to be played.
    EXPECT_TRUE(c.GoToNextMatchDay());
    EXPECT_EQ(league, c.GetCurDate());
}

TEST_F(LegendTest, AWeekTwentyDayOneWithoutAPendingMatchMovesToWeekTwentyOne)
{
    TestLegend c;
    Start(c, 100);
    // A whole season is played first because a match of the hero's that is still open would hold
    // the date. With the rounds behind him, setting the date back tests the plain step alone.
    PlaySeason(c);  // nothing is pending any more
    // The days count two to a week, so this is day 20 * 2 + 1 = 41 from zero, and the next one,
    // 42, is the first day of week 21.
    c.m_curDate = MatchDate(20, MATCH_DAY_SECOND);
    EXPECT_TRUE(c.GoToNextMatchDay());
    EXPECT_EQ(MatchDate(21, MATCH_DAY_FIRST), c.GetCurDate());
}

TEST_F(LegendTest, ADayWithoutAMatchHasNoComponent)
{
    TestLegend c;
    Start(c, 100);
    // A type without a component answers null, both for the named empty type and for a number
    // outside the types, so callers have to check before they use the ruler.
    EXPECT_EQ(nullptr, c.GetTypeRuler(CCalendar::MATCH_NONE));
    EXPECT_EQ(nullptr, c.GetTypeRuler((CCalendar::MATCH_TYPE)7));
    int empty = 0;
    for (int i = 0; i < CCalendar::kMatchDays; ++i) {
        // Turns a running day number into a date: i = 41 gives week 20 and the second day.
        c.m_curDate = MatchDate(i / 2, (MATCH_DAY)(i % 2));
        if (c.GetCurMatchType() != CCalendar::MATCH_NONE)
            continue;
        ++empty;
        EXPECT_FALSE(c.HasMatch());
        EXPECT_FALSE(c.HasMyMatch());
        EXPECT_EQ(nullptr, c.GetCurTypeRuler());
        // These are the answers given when there is no match: home side by default, a match value
        // with all bits set, which stands for no pair of clubs, and an empty result list. Code
        // that reads a match must first ask whether there is one.
        EXPECT_TRUE(c.IsHomeTeam());
        EXPECT_EQ(0xFFFFFFFFu, c.GetCurMatch());
        EXPECT_TRUE(c.GetCurRoundMatchResults().empty());
    }
    // The sum is the number of match days by competition: 38 league rounds, 5 league cup rounds
    // (32 clubs halved five times), 13 of the champions cup, 8 friendlies and 7 of the national
    // cup, 71 in all. The days left over must be the empty ones, so no two rounds share a day.
    EXPECT_EQ(CCalendar::kMatchDays - (38 + 5 + 13 + 8 + 7), empty);
}

TEST_F(LegendTest, EachSettingReachesTheComponentsItIsFor)
{
    TestLegend c;
    Start(c, 100);
    // The starting values are read from the components before any setter runs, because they are
    // what an untouched component must still hold at the end.
    const MATCH_DIFFICULTY d0 = c.GetFriendly()->GetDifficult();
    const MATCHLENGTH_TYPE t0 = c.GetFriendly()->GetTimeType();
    const int b0 = c.GetFriendly()->GetBallType();
    // The national cup keeps its own time and difficulty, which need not equal the friendlies', so
    // its starting values are remembered separately.
    const int cupT0 = c.GetNationalCup()->GetTimeType(), cupD0 = c.GetNationalCup()->GetDifficult();
    // The new values are offsets from the old ones, so a component that took a setting can be told
    // from one that did not, whatever the defaults are.
    c.SetDifficult(d0 + 2);
    c.SetTimeType(t0 + 1);
    c.SetBallType((char)(b0 + 3));
    c.SetAutoSave(!c.GetFriendly()->GetAutoSave());
    // The setting has just been flipped, so negating it again gives the starting value. Below, !a0
    // therefore means the component took the change and a0 that it did not.
    const bool a0 = !c.GetAutoSave();
    EXPECT_EQ(d0 + 2, c.GetDifficult());
    EXPECT_EQ(b0 + 3, c.GetBallType());
    // Says which pair of settings reaches which component: the three club competitions take
    // everything, the national cup takes ball and auto-save alone, and the friendlies take
    // nothing.
    struct Case {
        CCalendar::MATCH_TYPE type;
        bool timeAndDifficulty;
        bool ballAndAutoSave;
    } cases[] = {{CCalendar::MATCH_LEAGUE, true, true},     {CCalendar::MATCH_LEAGUE_CUP, true, true},
                 {CCalendar::MATCH_CHAMPION_CUP, true, true}, {CCalendar::MATCH_NATIONAL_CUP, false, true},
                 {CCalendar::MATCH_FRIENDLY, false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE((int)k.type);
        IMatchRuler* r = c.GetTypeRuler(k.type);
        ASSERT_NE(nullptr, r);
        if (k.timeAndDifficulty) {
            EXPECT_EQ(d0 + 2, r->GetDifficult());
            EXPECT_EQ(t0 + 1, r->GetTimeType());
        } else {
            // A component that does not take the setting is compared with its own starting value:
            // d0 and t0 for the friendlies, cupD0 and cupT0 for the national cup.
            EXPECT_EQ(k.type == CCalendar::MATCH_FRIENDLY ? d0 : cupD0, r->GetDifficult());
            EXPECT_EQ(k.type == CCalendar::MATCH_FRIENDLY ? t0 : cupT0, r->GetTimeType());
        }
        EXPECT_EQ(k.ballAndAutoSave ? b0 + 3 : b0, r->GetBallType());
        EXPECT_EQ(k.ballAndAutoSave ? !a0 : a0, r->GetAutoSave());
    }
}

TEST_F(LegendTest, TheCareerRosterServesAllFiveComponents)
{
    TestLegend c;
    Start(c, 100);
    ICareerRoster* roster = c.GetCareerRoster();
    // The career is its own roster: the interface pointer refers to the same object, so it lives
    // exactly as long as the career does.
    ASSERT_EQ(&c, roster);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        // The type lookup hands out the general ruler interface, while the morale and card data
        // are reached through CMatchRuler, hence the cast. The assertion also covers a null
        // component.
        CMatchRuler* r = dynamic_cast<CMatchRuler*>(c.GetTypeRuler((CCalendar::MATCH_TYPE)k));
        ASSERT_NE(nullptr, r);
        // Addresses are compared, not contents: a slot must give the component's own data, so that
        // a change made through the roster is seen by the component.
        EXPECT_EQ(&r->GetMyMoraleEnergy(), roster->GetSlotMorale(k));
        EXPECT_EQ(&r->GetMyPlayerCardsInjurInfo(), roster->GetSlotCards(k));
    }
    // Valid slots are 0 to 4, the same numbers as the match types. One step beyond either end
    // gives null and not a neighbour's data.
    EXPECT_EQ(nullptr, roster->GetSlotMorale(5));
    EXPECT_EQ(nullptr, roster->GetSlotCards(-1));
}

TEST_F(LegendTest, AWholeSeasonPlaysDayByDayAndTheNextOneStarts)
{
    TestLegend c;
    // The hero is an international here, so the friendlies and the national cup are his matches
    // too, and one season takes him through the five components.
    Start(c, 100, kNation, true);
    EXPECT_EQ(CCalendar::kMatchDays, PlaySeason(c));
    EXPECT_EQ(MatchDate(51, MATCH_DAY_SECOND), c.GetCurDate());

    // Every round of every component was played: the club's 38 league
    // matches, the nation's eight friendlies, all won 2-1.
    int played = 0;
    // The club is searched for by id, since its place in the sorted table depends on the results.
    // If it were not found, played would stay 0 and the check after the loop would fail. 38 wins
    // out of 38 played leaves no draws or losses.
    for (const TeamSortItem& t : c.GetLeagueRuler()->GetTeamSorted())
        if (t.teamId == 100) {
            played = t.wins + t.draws + t.losses;
            EXPECT_EQ(38, +t.wins);
        }
    EXPECT_EQ(38, played);
    for (int r = 0; r < 8; ++r) {
        // The nation is the home side of every friendly, so goal slot 0 is its own and must hold
        // the 2 of a 2-1 win.
        const MatchResult m = c.GetFriendly()->GetMyMatchResult(r);
        EXPECT_EQ(2, m.m_nGoals[0]) << r;
    }
    EXPECT_TRUE(c.GetLeagueCup()->IsWin());
    EXPECT_TRUE(c.GetChampionCup()->IsWin());
    EXPECT_TRUE(c.GetNationalCup()->IsWin());
    // The club's and the nation's progress recorded round by round.
    const TeamSortItemEx club = c.GetClubYears()[0];
    EXPECT_EQ((uint8_t)c.GetLeagueRuler()->GetRankingRound(100), +club.leagueRank);
    EXPECT_EQ((uint8_t)c.GetLeagueCup()->GetRankingRound(100), +club.leagueCupRound);
    EXPECT_EQ((uint8_t)c.GetChampionCup()->GetRankingRound(100), +club.championRound);
    // In the nation's yearly record the national cup's progress is kept in leagueCupRound, the
    // field that holds the league cup's progress in the club's record.
    EXPECT_EQ((uint8_t)c.GetNationalCup()->GetRankingRound(kNation), +c.GetNationalYears()[0].leagueCupRound);

    // The next season: a new date, index, records and squads; the league of
    // the same clubs; the hero a year older and still called up.
    const std::vector<uint16_t> before = Ids(c.GetLeagueRuler()->GetTeamSorted());
    const std::vector<PlayerGoalAssist> squad = c.GetClubPlayers();
    c.InitNextYear();
    EXPECT_EQ(MatchDate(0, MATCH_DAY_FIRST), c.GetCurDate());
    // The call-up date on the first day means an international is available to the nation for the
    // whole of the new season.
    EXPECT_EQ(MatchDate(0, MATCH_DAY_FIRST), c.GetCallUpDate());
    EXPECT_EQ(1, c.GetSeasonIndex());
    EXPECT_EQ(1, c.GetCurYearSlot());
    EXPECT_EQ(17, +c.GetHero().m_nAge);
    EXPECT_EQ(2, c.GetYearCount());
    EXPECT_EQ(2u, c.GetNationalYears().size());
    EXPECT_EQ(2u, c.GetAllHeroRecrodsClub().size());
    EXPECT_EQ(2u, c.GetAllHeroRecrodsNational().size());
    // The closed season's squad stays in archive slot 0 and the new squad goes to slot 1, the
    // current year slot.
    EXPECT_EQ(squad.size(), c.GetClubPlayerYears()[0].size());
    EXPECT_EQ(c.GetClubPlayers().size(), c.GetClubPlayerYears()[1].size());
    // The nation's list now has the size of its database squad, one entry fewer than the list the
    // career started with.
    EXPECT_EQ((size_t)CDataBase::GetTeamPlayerCount(kNation), c.GetNationalPlayers().size());
    std::vector<uint16_t> after = Ids(c.GetLeagueRuler()->GetTeamSorted());
    // The order of the table is no part of the promise, so both lists are sorted and compared as
    // plain sets of clubs.
    std::vector<uint16_t> sortedBefore = before;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(sortedBefore, after);
    // The hero's chosen league is one below the league type: England is type 6 and gives 5 here,
    // and Italy, type 7, gives 6 in the transfer test below.
    EXPECT_EQ(5, c.GetHero().m_nChosenLeague);
    // Playing the second season to its last day shows that the change left calendar, rounds and
    // components fit to run, beyond the fields checked above.
    EXPECT_EQ(CCalendar::kMatchDays, PlaySeason(c));
}

TEST_F(LegendTest, AHeroWhoIsNoInternationalIsCalledUpNoMoreAfterTheSeason)
{
    TestLegend c;
    Start(c, 100);
    PlaySeason(c);
    c.InitNextYear();
    // For a hero outside the national team the call-up moves to the season's last day, whereas an
    // international's is put on the first.
    EXPECT_EQ(MatchDate(51, MATCH_DAY_SECOND), c.GetCallUpDate());
}

TEST_F(LegendTest, ATransferIntoAnotherLeagueClosesTheOldSeasonWithTheOldClub)
{
    TestLegend c;
    Start(c, 100);
    PlaySeason(c);
    // Both rankings must be read before InitNextYear, which rebuilds the league and the league cup
    // for the new club. Afterwards the old table could not be asked any more.
    const int oldRank = c.GetLeagueRuler()->GetRankingRound(100);
    const int oldCup = c.GetLeagueCup()->GetRankingRound(100);
    // The window opened with the club of the season; the hero moved to Italy.
    c.m_nWindowClub = 100;
    c.GetHero().m_nClubTeam = 130;
    c.InitNextYear();
    ASSERT_EQ(2, c.GetYearCount());
    const TeamSortItemEx closed = c.GetClubYears()[0];
    EXPECT_EQ(100, +closed.teamId);
    EXPECT_EQ((uint8_t)oldRank, +closed.leagueRank);
    EXPECT_EQ((uint8_t)oldCup, +closed.leagueCupRound);
    const TeamSortItemEx next = c.GetClubYears()[1];
    EXPECT_EQ(130, +next.teamId);
    EXPECT_EQ(CL_ITALY_LEAGUE, +next.clType);
    EXPECT_EQ(130, c.GetMyClubTeamId());
    EXPECT_EQ(CL_ITALY_LEAGUE, c.GetLeagueCLType());
    EXPECT_EQ(6, c.GetHero().m_nChosenLeague);
    const std::vector<uint16_t> league = Ids(c.GetLeagueRuler()->GetTeamSorted());
    ASSERT_EQ(20u, league.size());
    // Italy needs no fill teams, as the first test's case for club 130 shows, so each of the 20
    // clubs must be in the first division's set.
    const std::set<uint16_t> italy = GetCLTypeGradeATeamSet(CL_ITALY_LEAGUE);
    for (uint16_t id : league)
        EXPECT_EQ(1u, italy.count(id)) << id;
    const std::vector<uint16_t> cup = Ids(c.GetLeagueCup()->GetTeamSorted());
    EXPECT_EQ(32u, Distinct(cup));
    const std::vector<uint16_t> champions = Ids(c.GetChampionCup()->GetTeamSorted());
    EXPECT_EQ(32u, Distinct(champions));
    EXPECT_EQ(1, std::count(champions.begin(), champions.end(), 130));
    EXPECT_EQ((size_t)CDataBase::GetTeamPlayerCount(130), c.GetClubPlayers().size());
}

TEST_F(LegendTest, NextSeasonsChampionsCupTakesTheTopFourOfTheHerosLeague)
{
    TestLegend c;
    Start(c, 100);
    PlaySeason(c);
    // The first four of the final table are noted before the season change, since the new league
    // starts with a table of its own.
    std::vector<uint16_t> top;
    for (size_t i = 0; i < 4; ++i)
        top.push_back(c.GetLeagueRuler()->GetTeamSorted()[i].teamId);
    ASSERT_EQ(100, top[0]);  // every match won
    c.InitNextYear();
    const std::vector<uint16_t> champions = Ids(c.GetChampionCup()->GetTeamSorted());
    ASSERT_EQ(32u, Distinct(champions));
    for (uint16_t id : top)
        EXPECT_EQ(1, std::count(champions.begin(), champions.end(), id)) << id;
    // With the four top clubs found above and exactly four English clubs counted, no other club of
    // the league can have got in.
    int english = 0;
    for (uint16_t id : champions)
        english += GetLeagueTypeFromeId(id) == CL_ENGLAND_LEAGUE;
    EXPECT_EQ(4, english);
}

TEST_F(LegendTest, TwentyOneSeasonsKeepTheLastTwenty)
{
    // The hero changes club within his league every season: season s is
    // played for club 83 + s % 20, so each kept record tells its season.
    TestLegend c;
    Start(c, 83);
    // One season more than the 20 the archive can hold, so the window has to drop old seasons and
    // not merely fill up.
    const int kPlayed = 21;
    for (int s = 0; s < kPlayed; ++s) {
        SCOPED_TRACE(s);
        ASSERT_EQ(CCalendar::kMatchDays, PlaySeason(c));
        // Checked before the change: the current slot must show the club of the season just
        // played. Season 0 has club 83, season 19 has club 102, and season 20 is back at 83.
        EXPECT_EQ(83 + s % 20, +c.GetClubYears()[(size_t)c.GetCurYearSlot()].teamId);
        // The new club must be set before InitNextYear, which builds the next season around the
        // hero's club. After s = 20 it is 83 + 21 % 20 = 84.
        c.GetHero().m_nClubTeam = 83 + (s + 1) % 20;
        c.InitNextYear();
    }
    // The season index goes on counting past the window, while the current slot stops at 19. From
    // here on the two differ, and records must be reached by the slot.
    EXPECT_EQ(kPlayed, c.GetSeasonIndex());
    ASSERT_EQ(20, c.GetYearCount());
    EXPECT_EQ(19, c.GetCurYearSlot());
    EXPECT_EQ(20u, c.GetNationalYears().size());
    EXPECT_EQ(20u, c.GetAllHeroRecrodsClub().size());
    EXPECT_EQ(20u, c.GetAllHeroRecrodsNational().size());
    ASSERT_EQ(20u, c.GetClubPlayerYears().size());
    ASSERT_EQ(20u, c.GetNationalPlayerYears().size());
    // Kept: seasons 2 to 21, oldest first; each squad list of its club.
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        // Slot k holds season k + 2 counted from zero, as seasons 0 and 1 have dropped out. Slot 0
        // gives club 85, slot 17 gives 102, slot 18 gives 83 and slot 19 gives 84.
        const uint16_t club = (uint16_t)(83 + (k + 2) % 20);
        EXPECT_EQ(club, +c.GetClubYears()[(size_t)k].teamId);
        EXPECT_EQ(club, +c.GetAllHeroRecrodsClub()[(size_t)k].clubTeam);
        ASSERT_FALSE(c.GetClubPlayerYears()[(size_t)k].empty());
        // The first player's id tells which club's squad was archived, so a window that shifted
        // the club records but not the squad lists would be caught here.
        EXPECT_EQ(PlayerId(club, 0), +c.GetClubPlayerYears()[(size_t)k][0].playerId);
    }
    // The current season's records are the last ones.
    EXPECT_EQ(&c.GetClubYears().back(), &c.GetClubYears()[(size_t)c.GetCurYearSlot()]);
    EXPECT_EQ(CCalendar::kMatchDays, PlaySeason(c));
    const TeamSortItemEx last = c.GetClubYears().back();
    // One more season was played after the shift, and its progress must land in the last record:
    // the club is 83 + 1 = 84.
    EXPECT_EQ((uint8_t)c.GetLeagueRuler()->GetRankingRound(83 + 21 % 20), +last.leagueRank);
}

TEST_F(LegendTest, TheStoreKeepsTheCareerAsItsRulerAndAnswersItsHeroForPlayer9999)
{
    EXPECT_EQ(nullptr, store.GetBecomeLegend());
    // Keeps what the store answers for 9999 without a career, so that the end of the career can be
    // checked against the same answer.
    const CPlayerInfo* before = store.GetPlayerInfo(9999);
    store.EnterTournament(CL_BECOME_LEGEND);
    store.CreateTypeTournament(CL_BECOME_LEGEND);
    CBecomeLegend* c = store.GetBecomeLegend();
    ASSERT_NE(nullptr, c);
    // The career is compared as an IMatchRuler because that is the type the current tournament is
    // held by. With several base classes the address may differ between views, and the cast
    // settles it.
    EXPECT_EQ(static_cast<IMatchRuler*>(c), CTournament::GetCurTournament());

    // Player 9999 is the hero's own record, wherever it is asked for.
    SetHero(*c, 100, kNation, false);
    c->GetHero().m_info.SetId(9999);
    c->GetHero().m_info.data[CPlayerInfo::kNation] = kNation;
    // The three lookups must lead to the hero's own record in the career, not to a copy, so that a
    // change to the hero shows at once wherever player 9999 is read.
    EXPECT_EQ(&c->GetHero().m_info, store.GetPlayerInfo(9999));
    EXPECT_EQ(&c->GetHero().m_info, store.GetPlayer(9999));
    EXPECT_EQ(&c->GetHero().m_info, CDataBase::GetPlayerInfo(9999));
    _PlayerDataBase rec;
    // The buffer is cleared first, so the values read below can only come from the load. Unlike
    // the lookups above, this call fills the caller's record.
    std::memset(&rec, 0, sizeof rec);
    store.LoadPlayerDataBase(9999, &rec, -1);
    EXPECT_EQ(100, rec.TeamID());
    EXPECT_EQ(9999, rec.PlayerID());
    EXPECT_EQ(kNation, rec.data[_PlayerDataBase::kNation]);

    // Another ruler replaces it, and with it the hero's record.
    store.CreateTypeTournament(CL_MASTER_LEAGUE);
    EXPECT_EQ(nullptr, store.GetBecomeLegend());
    EXPECT_EQ(before, store.GetPlayerInfo(9999));

    // A career set by hand answers without being the ruler.
    TestLegend own;
    // The store now refers to a local object. It has to be reset to null before the test ends, or
    // it would be left pointing at a destroyed career.
    store.SetBecomeLegend(&own);
    EXPECT_EQ(&own, store.GetBecomeLegend());
    EXPECT_EQ(&own.GetHero().m_info, store.GetPlayerInfo(9999));
    store.SetBecomeLegend(nullptr);
}

namespace {

// Stands in for the random source: it returns the number its pointer leads to and ignores the
// range asked for, so every draw made while it is installed has the same value.
int Scripted(void* value, int) { return *static_cast<int*>(value); }

}  // namespace

TEST_F(LegendTest, WeatherAndLightFollowTheDaysCompetitionLeagueAndWeek)
{
    // Each case: the day's type, the league, the week, and the fine and
    // rain percentages that must apply; the draw is scripted at each edge.
    struct Case {
        CCalendar::MATCH_TYPE type;
        uint16_t club;
        int week;
        int fine, rain;
        int light;  // day percentage
    } cases[] = {
        {CCalendar::MATCH_LEAGUE, 100, 16, 70, 25, 40},       {CCalendar::MATCH_LEAGUE, 100, 17, 50, 40, 40},
        {CCalendar::MATCH_LEAGUE, 100, 30, 60, 35, 40},       {CCalendar::MATCH_LEAGUE_CUP, 130, 20, 50, 45, 5},
        {CCalendar::MATCH_LEAGUE, 305, 20, 80, 20, 40},       {CCalendar::MATCH_LEAGUE, 360, 5, 60, 40, 40},
        {CCalendar::MATCH_LEAGUE, 360, 40, 60, 40, 40},       {CCalendar::MATCH_LEAGUE, 290, 40, 60, 35, 40},
        {CCalendar::MATCH_CHAMPION_CUP, 305, 10, 70, 25, 5},  {CCalendar::MATCH_FRIENDLY, 100, 40, 50, 30, 50},
        {CCalendar::MATCH_NATIONAL_CUP, 100, 20, 80, 20, 65}, {CCalendar::MATCH_NONE, 100, 20, 80, 20, 65},
    };
    // The cases sit on the borders of the season's parts: for club 100, week 16 still has 70 and
    // 25 percent, week 17 has 50 and 40, and week 30 has 60 and 35. Club 360's row is the same in
    // weeks 5 and 40.
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.type << " " << k.club << " " << k.week);
        TestLegend c;
        Start(c, k.club);
        // A day of the type in the same part of the season (any day for
        // the national team's matches, whose row does not change).
        c.m_curDate = MatchDate(k.week, MATCH_DAY_FIRST);
        // The week asked for may hold another competition on its first day. Then the calendar is
        // searched for a day of the right type that falls under the same percentages.
        if (c.GetCurMatchType() != k.type) {
            bool found = false;
            for (int i = 0; i < CCalendar::kMatchDays && !found; ++i) {
                const MatchDate d(i / 2, (MATCH_DAY)(i % 2));
                // Weeks 0 to 16, 17 to 29 and 30 onwards are the three parts. A day found in
                // another part would be judged by other percentages and make the expected figures
                // wrong.
                const int part = k.week < 17 ? 0 : k.week < 30 ? 1 : 2;
                const int dPart = d.week < 17 ? 0 : d.week < 30 ? 1 : 2;
                if (c.GetCalendarType(d) == k.type && (part == dPart || k.type >= CCalendar::MATCH_FRIENDLY)) {
                    c.m_curDate = d;
                    found = true;
                }
            }
            ASSERT_TRUE(found);
        }
        struct Edge {
            int draw, want;
        } edges[] = {{k.fine - 1, 0}, {k.fine, 1}, {k.fine + k.rain - 1, 1}, {k.fine + k.rain, 2}};
        for (const Edge& e : edges) {
            if (e.draw > 99)
                continue;  // no snow when fine and rain make 100
            int value = e.draw;
            // The source reads value through a pointer, and value lives for one pass of the loop,
            // so it is installed anew on each pass.
            Math::SetRandomSource(Scripted, &value);
            EXPECT_EQ(e.want, c.GetWeather()) << "draw " << e.draw;
        }
        // The same test on both sides of one border: with a day percentage of 40, draw 39 gives 0
        // and draw 40 gives 1.
        for (const Edge& e : {Edge{k.light - 1, 0}, Edge{k.light, 1}}) {
            int value = e.draw;
            Math::SetRandomSource(Scripted, &value);
            EXPECT_EQ(e.want, c.GetDayNight()) << "light draw " << e.draw;
        }
        // Takes the scripted source out again. Its pointer leads to a local variable that no
        // longer exists, and the next case starts a new career that must not draw from it.
        Math::SetRandomSource(nullptr, nullptr);
    }
}
