// The club manager career on a small database: the start of a career, the
// season verdicts, the income of a match, bids and releases, the pending
// bids carried out on the way to the next match day, and the season change.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "src/game/modes/DataBase.h"
#include "src/game/modes/rulers/ChampionRuler.h"
#include "src/game/modes/rulers/LeagueCupRuler.h"
#include "src/game/modes/rulers/TeamGroup.h"
#include "tests/src/game/modes/career/MasterLeagueTestSupport.h"

namespace {

// Keeps the order of the table, so the result can serve both for membership checks and for
// questions of place.
std::vector<uint16_t> Ids(const std::vector<TeamSortItem>& table)
{
    std::vector<uint16_t> ids;
    for (const TeamSortItem& t : table)
        ids.push_back(t.teamId);
    return ids;
}

// The date of round r of a competition in the career's calendar.
MatchDate DateOf(CMasterLeague& c, CCalendar::MATCH_TYPE type, int r)
{
    // Goes through the weeks in order, two days each, and returns the first match. Type and round
    // are tested together because every competition counts its rounds from zero.
    for (int w = 0; w < CCalendar::kWeeks; ++w)
        for (int d = 0; d < 2; ++d) {
            const MatchDate date(w, (MATCH_DAY)d);
            if (c.GetCalendarType(date) == type && c.GetMatchRound(date) == r)
                return date;
        }
    // Marks the test as failed without leaving it. A fatal assertion needs a function returning
    // void, so this helper reports the failure and hands back a default date.
    ADD_FAILURE() << "no date for round " << r;
    return MatchDate();
}

// Twenty clubs of the first division with the user's club.
std::vector<uint16_t> GradeAList(uint16_t user)
{
    // The user's club goes in first and is skipped in the count from 83, so it cannot appear
    // twice. For user 100 the list is 100, then 83 to 99, then 101 and 102: 1 + 17 + 2 = 20.
    std::vector<uint16_t> list(1, user);
    for (uint16_t t = 83; list.size() < 20; ++t)
        if (t != user)
            list.push_back(t);
    return list;
}

}  // namespace

TEST_F(MasterLeagueTest, ACareerStartsInASecondDivisionOfTwelveWithThreeFullCompetitions)
{
    // One club for each of the seven leagues, with the league type the career must settle on.
    struct Case {
        uint16_t team;
        int league;
    } cases[] = {{100, 6}, {260, 10}, {290, 11}, {305, 12}, {325, 13}, {345, 14}, {365, 15}};
    for (const Case& k : cases) {
        TestCareer c;
        c.InitTeams(k.team, CL_MASTER_LEAGUE);
        SCOPED_TRACE(k.team);
        EXPECT_EQ(k.league, c.GetLeagueCLType());
        EXPECT_TRUE(c.IsGradeB());
        EXPECT_EQ(500, c.GetBudget());
        EXPECT_FALSE(c.IsGameOver());
        const std::vector<uint16_t> league = Ids(c.GetLeagueRuler()->GetTeamSorted());
        ASSERT_EQ(12u, league.size());
        EXPECT_EQ(12u, std::set<uint16_t>(league.begin(), league.end()).size());
        EXPECT_EQ(1, std::count(league.begin(), league.end(), k.team));

        // The league cup: 32 distinct clubs, the grade-B league among them,
        // the rest first-division clubs of the league, spare teams or other
        // clubs (never clubs of a foreign national league).
        const std::vector<uint16_t> cup = Ids(c.GetLeagueCup()->GetTeamSorted());
        ASSERT_EQ(32u, cup.size());
        EXPECT_EQ(32u, std::set<uint16_t>(cup.begin(), cup.end()).size());
        // The first division's set of the same league is one of the permitted sources for the 20
        // cup places left after the 12 league clubs.
        const std::set<uint16_t> gradeA = GetCLTypeGradeATeamSet((CL_TYPE)k.league);
        for (uint16_t id : cup) {
            const bool inLeague = std::count(league.begin(), league.end(), id) > 0;
            // A cup club must pass one of four tests: in the user's league, in the first
            // division's set, among the spare teams, or with an id from 377 up. A club of a
            // foreign league fails them all.
            const bool allowed = inLeague || gradeA.count(id) || c.GetSpareTeams().count(id) || id >= 377;
            EXPECT_TRUE(allowed) << "club " << id;
        }
        for (uint16_t id : league)
            EXPECT_EQ(1, std::count(cup.begin(), cup.end(), id)) << id;

        const std::vector<uint16_t> champions = Ids(c.GetChampionCup()->GetTeamSorted());
        EXPECT_EQ(32u, champions.size());
        EXPECT_EQ(32u, std::set<uint16_t>(champions.begin(), champions.end()).size());
        // A career starts in the second division without a place in the champions cup, so the
        // user's club is absent from its list and the career's own answer must agree.
        EXPECT_EQ(0, std::count(champions.begin(), champions.end(), k.team));
        EXPECT_FALSE(c.IsInChampionCup());

        // The squad's records and the first season's summary.
        EXPECT_EQ((size_t)CDataBase::GetTeamPlayerCount(k.team), c.GetLivePlayerRecords().size());
        for (const PlayerGoalAssist& p : c.GetLivePlayerRecords())
            EXPECT_EQ(550, +p.score);
        ASSERT_EQ(1, c.GetYearCount());
        // Year 0 is the season that has just begun, so a summary exists from the start and already
        // carries the club, its division and its league.
        const TeamSortItemEx y = c.GetYearRecrods(0);
        EXPECT_EQ(k.team, +y.teamId);
        EXPECT_EQ(1, y.gradeB);
        EXPECT_EQ(k.league, +y.clType);
    }
}

TEST_F(MasterLeagueTest, TheFixedSecondDivisionsLeaveOnlyTheirTwelfthClubSpare)
{
    for (const auto& k : {std::make_pair(305, 12), std::make_pair(325, 13)}) {
        TestCareer c;
        c.InitTeams((uint16_t)k.first, CL_MASTER_LEAGUE);
        // The first 11 entries of the table join the user's club to make the 12 of the division.
        // Entry 11, the twelfth, has no place left and must be the one spare team.
        const uint16_t* table = k.second == 12 ? CMasterLeague::ArgentinaGradeBTeamSet : CMasterLeague::BrazilGradeBTeamSet;
        EXPECT_EQ(std::set<uint16_t>{table[11]}, c.GetSpareTeams());
        std::vector<uint16_t> league = Ids(c.GetLeagueRuler()->GetTeamSorted());
        // Both lists are sorted because the test is about which clubs take part, not about their
        // order.
        std::sort(league.begin(), league.end());
        std::vector<uint16_t> want(table, table + 11);
        want.push_back((uint16_t)k.first);
        std::sort(want.begin(), want.end());
        EXPECT_EQ(want, league);
    }
}

TEST_F(MasterLeagueTest, TheSeasonVerdictByPlaceAndDivision)
{
    // Both sides of each border are tried. Of 12 second-division places, 0 and 1 go up, 2 to 9
    // stay, and 10 and 11 end the career. Of 20 first-division places, 18 and 19 go down, and the
    // career goes on.
    struct Case {
        bool gradeB;
        int place;  // 0-based
        int verdict;
        bool over;
    } cases[] = {
        {true, 0, CMasterLeague::RANKED_PROMOTED, false}, {true, 1, CMasterLeague::RANKED_PROMOTED, false},
        {true, 2, CMasterLeague::RANKED_STAYS, false},    {true, 9, CMasterLeague::RANKED_STAYS, false},
        {true, 10, CMasterLeague::RANKED_SACKED, true},   {true, 11, CMasterLeague::RANKED_SACKED, true},
        {false, 0, CMasterLeague::RANKED_STAYS, false},   {false, 17, CMasterLeague::RANKED_STAYS, false},
        {false, 18, CMasterLeague::RANKED_RELEGATED, false}, {false, 19, CMasterLeague::RANKED_RELEGATED, false},
    };
    for (const Case& k : cases) {
        TestCareer c;
        c.InitTeams(kUser, CL_MASTER_LEAGUE);
        // A new career is in the second division, so for the first division the league is refilled
        // with 20 clubs and the flag changed by hand. Both are needed, as the verdict goes by
        // place and division together.
        if (!k.gradeB) {
            std::vector<uint16_t> list = GradeAList(kUser);
            c.m_pLeagueRuler->InitTeams(list, kUser, CL_ENGLAND_LEAGUE);
            c.SetGradeB(false);
        }
        // A reference to the league's own table, so the swap below changes what the verdict reads.
        // No match has been played: the club's place in the list alone decides.
        std::vector<TeamSortItem>& table = c.GetLeagueRuler()->GetTeamSorted();
        auto at = std::find_if(table.begin(), table.end(), [](const TeamSortItem& t) { return t.teamId == kUser; });
        // Must be fatal, as the next line dereferences the position and would otherwise do so at
        // the end of the table.
        ASSERT_NE(table.end(), at);
        std::swap(*at, table[(size_t)k.place]);
        EXPECT_EQ(k.verdict, c.GetGameRanked()) << k.gradeB << " " << k.place;
        EXPECT_EQ(k.over, c.IsGameOver()) << k.gradeB << " " << k.place;
    }
}

TEST_F(MasterLeagueTest, AMatchPaysItsAwardsAndTheHomeGoals)
{
    // A win pays 50, a draw 30 and a defeat nothing. A goal of the user's adds 100 at home and 20
    // away, and goals against cost nothing. An away 2-2 gives 30 + 40 = 70, and an away 1-2 still
    // gives 20.
    struct Case {
        bool home;
        int mine, theirs;
        int income;
        int wins, draws, losses;
    } cases[] = {
        {true, 3, 0, 50 + 300, 1, 0, 0},   // a home win in the first division
        {false, 3, 0, 50 + 3 * 20, 1, 0, 0},
        {false, 1, 2, 20, 0, 0, 1},
        {true, 0, 2, 0, 0, 0, 1},
        {true, 1, 1, 30 + 100, 0, 1, 0},
        {false, 2, 2, 30 + 2 * 20, 0, 1, 0},
    };
    for (const Case& k : cases) {
        TestCareer c;
        c.InitTeams(kUser, CL_MASTER_LEAGUE);
        std::vector<uint16_t> list = GradeAList(kUser);
        c.m_pLeagueRuler->InitTeams(list, kUser, CL_ENGLAND_LEAGUE);
        c.SetGradeB(false);
        // Rounds the user plays on the other ground are played past on the
        // component alone.
        CLeagueRuler* league = c.GetLeagueRuler();
        int r = 0;
        // Goes forward to the first round on the wanted ground. The results are recorded on the
        // league component and not through the career, so neither the budget nor the year's
        // summary sees them, and r keeps pace with the component's round.
        while (league->IsHomeTeam() != k.home) {
            const uint32_t m = league->GetMyMatch();
            league->SetCurMatchRecord(Result((uint16_t)m, (uint16_t)(m >> 16), 0, 0));
            league->IncRound();
            ++r;
        }
        // The date has to be that of round r, the round the component has now reached, or the
        // career would look at a different day from its league.
        c.m_curDate = DateOf(c, CCalendar::MATCH_LEAGUE, r);
        ASSERT_TRUE(c.HasMyMatch());
        ASSERT_EQ(k.home, c.IsHomeTeam());
        const uint32_t m = c.GetCurMatch();
        const int before = c.GetBudget();
        // A result lists the home side's goals first, so an away game swaps them: a 3-0 win on the
        // other ground is recorded as 0-3.
        c.SetCurMatchRecord(Result((uint16_t)m, (uint16_t)(m >> 16), k.home ? k.mine : k.theirs,
                                   k.home ? k.theirs : k.mine));
        EXPECT_EQ(k.income, c.GetBudget() - before) << k.home << " " << k.mine << "-" << k.theirs;
        const TeamSortItemEx y = c.GetYearRecrods(0);
        EXPECT_EQ(k.wins, y.wins);
        EXPECT_EQ(k.draws, y.draws);
        EXPECT_EQ(k.losses, y.losses);
        EXPECT_EQ(k.mine, +y.goalsFor);
        EXPECT_EQ(k.theirs, +y.goalsAgainst);
        // The win rate is in hundredths of a percent: one win out of one match is 10000, and a
        // draw or a defeat leaves 0.
        EXPECT_EQ(k.wins * 10000, +y.winRate);
    }
}

TEST_F(MasterLeagueTest, ReleasingAPlayerCostsHalfHisValue)
{
    TestCareer c;
    c.InitTeams(kUser, CL_MASTER_LEAGUE);
    const uint16_t priced = (uint16_t)PlayerId(kUser, kPricedSlot);
    ASSERT_EQ(75, CMasterLeague::GetPlayerValue(priced));
    EXPECT_TRUE(c.ReleasePlayer(priced));
    // Half of 75 is rounded down to 37, so 463 of the 500 are left.
    EXPECT_EQ(500 - 37, c.GetBudget());
    EXPECT_EQ(kSquad - 1, CDataBase::GetTeamPlayerCount(kUser));
    // The release has to reach both the database squad and the career's own player records. If
    // just one of them shrank, the two would no longer agree.
    ASSERT_EQ((size_t)kSquad - 1, c.GetLivePlayerRecords().size());
    for (const PlayerGoalAssist& p : c.GetLivePlayerRecords())
        EXPECT_NE(priced, +p.playerId);
    // A player who is not in the squad is refused and costs nothing.
    EXPECT_FALSE(c.ReleasePlayer((uint16_t)PlayerId(150, 3)));
    EXPECT_EQ(500 - 37, c.GetBudget());
}

TEST_F(MasterLeagueTest, WithAbilityHundredEveryBidSucceedsOnTheWayToTheNextDay)
{
    TestCareer c;
    c.InitTeams(kUser, CL_MASTER_LEAGUE);
    const uint16_t bids[] = {(uint16_t)PlayerId(150, 12), (uint16_t)PlayerId(151, 13), (uint16_t)PlayerId(152, 14)};
    for (uint16_t id : bids)
        ASSERT_TRUE(c.AddTodoTransfer(id));
    // A bid reserves its price of 30 without spending it: 90 counts as used and 410 as left, and
    // the budget itself drops when the bids are carried out.
    EXPECT_EQ(3 * 30, c.GetUsedMoney());
    EXPECT_EQ(500 - 90, c.GetLeftMoney());
    // Week 1, day 1 holds the user's first league match: the day stays, the
    // bids are carried out all the same.
    c.m_curDate = DateOf(c, CCalendar::MATCH_LEAGUE, 0);
    const MatchDate day = c.m_curDate;
    ASSERT_TRUE(c.HasMyMatch());
    // Carrying out the bids does not depend on the date moving. The user's open match holds the
    // day, yet the budget, the squad and both bid lists have changed when the call returns.
    EXPECT_TRUE(c.GoToNextMatchDay());
    EXPECT_EQ(day, c.GetCurDate());
    EXPECT_EQ(500 - 90, c.GetBudget());
    ASSERT_EQ(3u, c.GetTransferResults().size());
    EXPECT_TRUE(c.GetTodoTransfers().empty());
    EXPECT_EQ(kSquad + 3, CDataBase::GetTeamPlayerCount(kUser));
    ASSERT_EQ((size_t)kSquad + 3, c.GetLivePlayerRecords().size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(bids[i], +c.GetTransferResults()[i].playerId);
        // New players are added behind the existing squad in the order of the bids, so bid i
        // stands at kSquad + i, with the starting score of 550.
        EXPECT_EQ(bids[i], +c.GetLivePlayerRecords()[(size_t)kSquad + i].playerId);
        EXPECT_EQ(550, +c.GetLivePlayerRecords()[(size_t)kSquad + i].score);
    }
}

TEST_F(MasterLeagueTest, WithAbilityZeroABidFailsUnlessTheDrawIsZero)
{
    // The database is rebuilt with ability 0 before the career is created, because InitTeams sets
    // the career up from the squads it finds there.
    BuildDatabase(0, kSquad);
    TestCareer c;
    c.InitTeams(kUser, CL_MASTER_LEAGUE);
    ASSERT_TRUE(c.AddTodoTransfer((uint16_t)PlayerId(150, 12)));
    // Answers each draw with the very number passed in, so the draw is not the zero that would let
    // the bid through.
    Math::SetRandomSource([](void*, int n) { return n; }, nullptr);
    c.GoToNextMatchDay();
    Math::SetRandomSource(nullptr, nullptr);
    EXPECT_TRUE(c.GetTransferResults().empty());
    // A failed bid leaves the list as well. It is not tried again on the next day, and the money
    // it had reserved is free once more.
    EXPECT_TRUE(c.GetTodoTransfers().empty());
    EXPECT_EQ(500, c.GetBudget());
    EXPECT_EQ(kSquad, CDataBase::GetTeamPlayerCount(kUser));
}

TEST_F(MasterLeagueTest, TheBidListRefusesRepeatsAnEleventhBidAndBidsAboveTheMoneyLeft)
{
    TestCareer c;
    c.InitTeams(kUser, CL_MASTER_LEAGUE);
    // Ten bids at 30 use 300 of the 500. An eleventh would come to 330 and could still be paid, so
    // its refusal below is due to the limit of ten and not to money.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(c.AddTodoTransfer((uint16_t)PlayerId(200 + i, 12))) << i;
    EXPECT_FALSE(c.AddTodoTransfer((uint16_t)PlayerId(200, 12))) << "a repeat";
    EXPECT_FALSE(c.AddTodoTransfer((uint16_t)PlayerId(220, 12))) << "an eleventh bid";
    EXPECT_EQ(10u, c.GetTodoTransfers().size());

    TestCareer poor;
    poor.InitTeams(kUser, CL_MASTER_LEAGUE);
    // With 50 to spend, the first bid leaves 50 - 30 = 20, too little for the next 30. A bid is
    // measured against what is left after the reserved money, not against the whole budget.
    poor.SetBudget(50);
    EXPECT_TRUE(poor.AddTodoTransfer((uint16_t)PlayerId(200, 12)));
    EXPECT_FALSE(poor.AddTodoTransfer((uint16_t)PlayerId(201, 12))) << "30 with 20 left";
    EXPECT_EQ(1u, poor.GetTodoTransfers().size());
    EXPECT_TRUE(poor.IsInTodoTransfer((uint16_t)PlayerId(200, 12)));
    EXPECT_FALSE(poor.IsInTodoTransfer((uint16_t)PlayerId(201, 12)));
}

TEST_F(MasterLeagueTest, TheSquadIsFullFromThirtyPlayersAndBids)
{
    // Players and open bids count together: 25 + 4 = 29 still has room, 25 + 5 = 30 is full, and
    // so is 28 + 3 = 31.
    struct Case {
        int squad, bids;
        bool full;
    } cases[] = {{25, 4, false}, {25, 5, true}, {29, 0, false}, {30, 0, true}, {30, 1, true}, {28, 3, true}};
    for (const Case& k : cases) {
        BuildDatabase(kUserRank, k.squad);
        TestCareer c;
        c.InitTeams(kUser, CL_MASTER_LEAGUE);
        // The bids must be accepted even with 30 players in the squad. Being full is something the
        // caller has to ask about; adding a bid does not refuse on that ground.
        for (int i = 0; i < k.bids; ++i)
            ASSERT_TRUE(c.AddTodoTransfer((uint16_t)PlayerId(200 + i, 12)));
        EXPECT_EQ(k.full, c.IsTodoTransferTeamFull()) << k.squad << " + " << k.bids;
    }
}

TEST_F(MasterLeagueTest, SeasonChangesFollowTheVerdictAndKeepTheClubsOfTheCareer)
{
    TestCareer c;
    c.InitTeams(kUser, CL_MASTER_LEAGUE);
    // The 32 cup clubs of the first season are the closed circle of the career. Promotion and
    // relegation may move them between divisions, but the set must stay the same.
    const std::vector<uint16_t> cup0 = Ids(c.GetLeagueCup()->GetTeamSorted());
    const std::set<uint16_t> world(cup0.begin(), cup0.end());
    for (int season = 1; season <= 4; ++season) {
        // Division, verdict and the four grade items describe the season that is ending, so they
        // are read before the change replaces the league they come from.
        const bool wasB = c.IsGradeB();
        const int verdict = c.GetGameRanked();
        const std::vector<GradeItem> items = c.GetUpDownGradeItems();
        ASSERT_EQ(4u, items.size());
        // The verdict picks one of three season changes, and calling the matching one is the
        // caller's task. Staying in the division is the remaining case.
        if (verdict == CMasterLeague::RANKED_PROMOTED)
            c.Upgrade();
        else if (verdict == CMasterLeague::RANKED_RELEGATED)
            c.Degrade();
        else
            c.SameGrade();
        SCOPED_TRACE(season);
        EXPECT_EQ(season, c.GetSeasonIndex());
        EXPECT_EQ(MatchDate(0, MATCH_DAY_FIRST), c.GetCurDate());
        const std::vector<uint16_t> league = Ids(c.GetLeagueRuler()->GetTeamSorted());
        EXPECT_EQ(c.IsGradeB() ? 12u : 20u, league.size());
        EXPECT_EQ(1, std::count(league.begin(), league.end(), kUser));
        if (verdict == CMasterLeague::RANKED_PROMOTED) {
            EXPECT_TRUE(wasB && !c.IsGradeB());
            // Items 2 and 3 are the two promoted clubs, one of them the user's. Adding both ids
            // and subtracting the user's gives the other without knowing the order: with 100 and
            // 260, 360 - 100 = 260.
            EXPECT_EQ(1, std::count(league.begin(), league.end(), items[3].teamId + items[2].teamId - kUser));
        }
        const std::vector<uint16_t> cup = Ids(c.GetLeagueCup()->GetTeamSorted());
        EXPECT_EQ(world, std::set<uint16_t>(cup.begin(), cup.end())) << "the league cup keeps the career's 32 clubs";
        EXPECT_EQ(32u, c.GetChampionCup()->GetTeamSorted().size());
        // The new season's summary is opened by the change itself, so after n changes there are n
        // + 1, and entry n already shows the new division.
        EXPECT_EQ(season + 1, c.GetYearCount());
        EXPECT_EQ(c.IsGradeB() ? 1 : 0, c.GetYearRecrods(season).gradeB);
        EXPECT_EQ(500, c.GetBudget()) << "a season change leaves the budget";
    }
}

TEST_F(MasterLeagueTest, ALongCareerKeepsARollingWindowOfTwentySeasons)
{
    TestCareer c;
    c.InitTeams(kUser, CL_MASTER_LEAGUE);
    for (int season = 1; season <= 23; ++season) {
        const int verdict = c.GetGameRanked();
        c.GetUpDownGradeItems();
        if (verdict == CMasterLeague::RANKED_PROMOTED)
            c.Upgrade();
        else if (verdict == CMasterLeague::RANKED_RELEGATED)
            c.Degrade();
        else
            c.SameGrade();
        // Checked after every change, since a career that had ended would make the figures below
        // pointless.
        ASSERT_FALSE(c.IsGameOver());
        SCOPED_TRACE(season);
        EXPECT_EQ(season, c.GetSeasonIndex());
        // The count grows to 20 and stays there: season 18 gives 19, seasons 19 and 20 both give
        // 20. The slot is one behind and stays at 19, while the season index runs on to 23.
        EXPECT_EQ(std::min(season + 1, 20), c.GetYearCount());
        EXPECT_EQ(std::min(season, 19), c.GetCurYearSlot());
        EXPECT_EQ(kUser, c.GetYearRecrods(c.GetCurYearSlot()).teamId);
        EXPECT_EQ(c.IsGradeB() ? 1 : 0, c.GetYearRecrods(c.GetCurYearSlot()).gradeB);
        // The closing season's figures are the archive just before.
        EXPECT_EQ((size_t)kSquad, c.GetPlayerYearRecord(c.GetCurYearSlot() - 1).size());
    }
    // The long career's record still reads back to the same state.
    const std::vector<uint8_t> bytes = CareerBytes(c);
    // The record is measured after the window has filled up, and must fit the space set aside for
    // this kind of career.
    EXPECT_LE(bytes.size(), (size_t)CTournament::GetRulerSlotCapacity(CL_MASTER_LEAGUE));
    TestCareer back;
    // The stream takes a pointer to non-const data, hence the cast. It reads from the vector's own
    // memory, so bytes must outlive the load.
    CMemoryStream in(const_cast<uint8_t*>(bytes.data()), (int)bytes.size());
    ASSERT_TRUE(back.LoadRecord(in, false, false));
    // The loaded career is written out again and compared byte for byte, which covers whatever the
    // record holds without naming the fields one by one.
    EXPECT_EQ(bytes, CareerBytes(back));
    EXPECT_EQ(19, back.GetCurYearSlot());
}
