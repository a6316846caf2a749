// The career test screen: forced results on a real cup (the call order, the
// cards, ratings and scorers they carry), the items that advance the club
// manager's career, the one-player career's switches, the competition type
// each item needs, the hub each type returns to, and the grid's taps in the
// running game.
#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/EngineObjects.h"
#include "src/game/Game.h"
#include "src/game/GameState.h"
#include "src/game/MyAchievement.h"
#include "src/game/ShellGlobals.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/frontend/MLCheatMenu.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/career/BecomeLegendPlayer.h"
#include "src/game/modes/rulers/ChampionRuler.h"
#include "src/game/modes/rulers/CupRuler.h"
#include "src/game/modes/rulers/LeagueCupRuler.h"
#include "src/game/modes/rulers/LeagueRuler.h"
#include "src/system/Paths.h"
#include "tests/TestSupport.h"
#include "tests/src/game/ai/gs/MatchDrawRecorder.h"
#include "tests/src/game/modes/career/MasterLeagueTestSupport.h"

namespace {

// ---- a cup that records what a forced result hands it ----------------------

class RecordingCup : public CCupRuler {
public:
    using CCupRuler::SetCurMatchRecord;
    // Each override below logs a short tag, keeps a copy of its argument and then hands the call
    // on to the real cup, so rounds and results still advance as in play. The copy comes before
    // the hand-over because the report is a non-const reference that the callee is free to alter.
    void SetCurPlayerCardsInjurInfo(std::vector<PlayerCardsInjuryInfo>& report) override
    {
        calls.push_back("cards");
        cards = report;
        CCupRuler::SetCurPlayerCardsInjurInfo(report);
    }
    void SetCurMatchRecord(const MatchResult& r) override
    {
        calls.push_back("record");
        result = r;
        CCupRuler::SetCurMatchRecord(r);
    }
    void SetCurMatchStatisticsInfo(const MatchStatisticsInfo& i) override
    {
        calls.push_back("goals");
        info = i;
        CCupRuler::SetCurMatchStatisticsInfo(i);
    }
    void SetPlayerScore(const std::vector<uint16_t>& r, bool flag) override
    {
        // The flag is folded into the tag, so a test that expects plain "ratings" in the call list
        // also checks that the flag was false.
        calls.push_back(flag ? "ratings+" : "ratings");
        ratings = r;
        CCupRuler::SetPlayerScore(r, flag);
    }
    void IncRound() override
    {
        calls.push_back("next");
        CCupRuler::IncRound();
    }

    // This list grows over the cup's whole life, while the fields after it hold just the last
    // value handed over. A test comparing the full list therefore needs a fresh cup for each
    // forced result.
    std::vector<std::string> calls;
    std::vector<PlayerCardsInjuryInfo> cards;
    MatchResult result;
    MatchStatisticsInfo info;
    std::vector<uint16_t> ratings;
};

// Scripted random numbers: answers `value` (reduced to the range) and keeps
// the width n of every range asked for.
struct Script {
    int value = 0;
    std::vector<int> widths;
    // Static, with the script passed through ctx, so that it fits the plain function pointer
    // SetRandomSource takes. The Script must outlive its installation, since the random source
    // keeps only its address.
    static int Draw(void* ctx, int n)
    {
        Script* s = static_cast<Script*>(ctx);
        s->widths.push_back(n);
        return s->value;
    }
};

// The national teams of the cup database below: eleven players each.
class CheatCupTest : public ::testing::Test, protected RulerTestDatabase {
protected:
    // 74 teams of 11 make 814 players. Player k of team t gets id t * 11 + k, so team 2 owns ids
    // 22 to 32; the other entries of the 406-team table have no players.
    enum { kNationalTeams = 74, kSquad = 11 };
    void SetUp() override
    {
        std::vector<tools::DbTeam> teams(406);
        std::vector<tools::DbPlayer> players;
        for (int t = 0; t < kNationalTeams; ++t)
            for (int k = 0; k < kSquad; ++k) {
                tools::DbPlayer p;
                p.name = "P" + std::to_string(t * kSquad + k);
                // The position masks split each squad by index into groups of one, four, three and
                // three players: k = 0, 1-4, 5-7 and 8-10.
                p.positions = k == 0 ? 0x1 : k < 5 ? 0x2 : k < 8 ? 0x40 : 0x400;
                players.push_back(p);
                teams[(size_t)t].ids.push_back((int16_t)(t * kSquad + k));
                teams[(size_t)t].shirts.push_back((uint16_t)(k + 1));
            }
        // Every team gets a rank, including those without players. The ranks cycle through 55 to
        // 79, so team 30 has 55 + 5 = 60.
        for (int t = 0; t < 406; ++t)
            teams[(size_t)t].rank = (uint8_t)(55 + t % 25);
        ASSERT_TRUE(LoadDatabase(teams, players));
        // A fixed seed makes the random draws the same on every run, so a failure can be repeated.
        Math::SeedRandom(11);
    }
    // The random source is global, so any scripted one is removed here before the next test
    // starts.
    void TearDown() override { Math::SetRandomSource(nullptr, nullptr); }
};

TEST_F(CheatCupTest, AForcedResultPutsTheGoalsOnTheUsersSideWithCardsRatingsAndScorers)
{
    struct Case {
        int item;
        int mine, theirs;
    };
    const Case cases[] = {{CMLCheatMenu::kWinOneMatch, 4, 0},
                          {CMLCheatMenu::kLoseOneMatch, 0, 4},
                          {CMLCheatMenu::kDrawOneMatch, 4, 4}};
    for (const Case& c : cases)
        for (bool wantHome : {true, false}) {
            SCOPED_TRACE(std::to_string(c.item) + (wantHome ? " home" : " away"));
            // Find a user whose first match is at home / away.
            std::unique_ptr<RecordingCup> cup;
            uint16_t user = 0;
            // Each try builds a new cup because the user is fixed when the teams are set up. The
            // loop leaves the matching cup in place for the checks below; if no user fits, user
            // ends at 32 and the assertion after the loop stops the test.
            for (; user < 32; ++user) {
                cup = std::make_unique<RecordingCup>();
                cup->InitTeams(user, CL_WORLD_CUP);
                if (cup->HasMatch() && cup->IsHomeTeam() == wantHome)
                    break;
            }
            ASSERT_LT(user, 32);
            // Read before the item runs, because the forced result moves the cup on to the next
            // round. The low 16 bits are the home team's id and the high 16 bits the away team's.
            const uint32_t match = cup->GetCurMatch();
            CMLCheatMenu menu(nullptr);
            menu.Attach(cup.get(), CL_WORLD_CUP);
            Script script;
            // 5 lies inside every range expected here (10, 11 and 449), so each card, rating and
            // goal draw gives 5 and the results below can be worked out by hand.
            script.value = 5;
            // Installed only after the cup is set up, so the recorded widths start with the first
            // draw of the forced result and hold none from the cup's own draw. It is removed right
            // after, before script goes out of scope.
            Math::SetRandomSource(Script::Draw, &script);
            menu.Perform(c.item);
            Math::SetRandomSource(nullptr, nullptr);

            // Comparing the whole list checks the order and also that each step happens exactly
            // once. The round must come last: the cards, result, goals and ratings all belong to
            // the match that is still current.
            EXPECT_EQ((std::vector<std::string>{"cards", "record", "goals", "ratings", "next"}), cup->calls);
            EXPECT_EQ(1, cup->GetCurRound());
            EXPECT_EQ((uint16_t)match, cup->result.m_nTeamID[0]);
            EXPECT_EQ((uint16_t)(match >> 16), cup->result.m_nTeamID[1]);
            const int side = wantHome ? 0 : 1;
            EXPECT_EQ(c.mine, cup->result.m_nGoals[side]);
            EXPECT_EQ(c.theirs, cup->result.m_nGoals[1 - side]);

            // Draws: red, yellow, thirty ratings, then two a goal.
            std::vector<int> widths = {10, wantHome ? 10 : 11};
            widths.insert(widths.end(), 30, 449);
            // Every goal draws once for the scorer and once for the assistant. A 4-0 win thus
            // needs 2 + 30 + 8 = 40 draws and a 4-4 draw 2 + 30 + 16 = 48.
            widths.insert(widths.end(), 2 * (c.mine + c.theirs), 10);
            // Only the leading draws are compared. Further ones may follow, since the real cup
            // runs behind the recorder and may draw for itself.
            ASSERT_GE(script.widths.size(), widths.size());
            EXPECT_EQ(widths, std::vector<int>(script.widths.begin(), script.widths.begin() + (long)widths.size()));

            // One red and one yellow card, both on the user's side.
            ASSERT_EQ(60u, cup->cards.size());
            int reds = 0, yellows = 0;
            for (size_t i = 0; i < 60; ++i) {
                EXPECT_EQ(-1, cup->cards[i].m_nReserved);
                EXPECT_EQ(0, cup->cards[i].m_bInjured);
                reds += cup->cards[i].m_bRedCard;
                yellows += cup->cards[i].m_nYellowCards;
            }
            EXPECT_EQ(1, reds);
            EXPECT_EQ(1, yellows);
            // The 60 entries are 30 for the home side, then 30 for the away side. With a draw of 5
            // the red card goes to place 5 + 1, index 6 at home and 30 + 6 = 36 away. The yellow
            // card does the same at home, but away it uses the draw as it is: 30 + 5 = 35, which
            // is why its range is 11 wide there.
            EXPECT_EQ(1, cup->cards[wantHome ? 6u : 36u].m_bRedCard);
            EXPECT_EQ(1, cup->cards[wantHome ? 6u : 35u].m_nYellowCards);

            // Ratings: the user's thirty drawn, the rest 550.
            ASSERT_EQ(60u, cup->ratings.size());
            // i / 30 gives the side an entry belongs to. The user's entries are the base of 550
            // plus the drawn 5; the opponent's stay at the base.
            for (size_t i = 0; i < 60; ++i)
                EXPECT_EQ((i / 30 == (size_t)side) ? 555 : 550, cup->ratings[i]) << i;

            // Scorers and assistants: team x 21 + place 1-11.
            for (int s = 0; s < 2; ++s) {
                EXPECT_EQ(cup->result.m_nTeamID[s], cup->info.m_nTeamID[s]);
                ASSERT_EQ((size_t)cup->result.m_nGoals[s], cup->info.m_Goals[s].size());
                for (const TeamGoalInfo& g : cup->info.m_Goals[s]) {
                    // The draw of 5 becomes place 6, so a goal of team 5 carries 5 * 21 + 6 = 111.
                    // This numbering allows 21 places a team, unlike the test database, which
                    // numbers its players 11 to a team.
                    EXPECT_EQ(cup->result.m_nTeamID[s] * 21 + 6, g.m_nScorer);
                    EXPECT_EQ(cup->result.m_nTeamID[s] * 21 + 6, g.m_nAssist);
                }
            }
        }
}

// Uses the real generator instead of the script, so the places vary and only their bounds can be
// checked. Thirty seeds cover users 0 to 19.
TEST_F(CheatCupTest, EveryForcedWinGivesTheUserARedAndAYellowCard)
{
    for (unsigned seed = 1; seed <= 30; ++seed) {
        Math::SeedRandom(seed);
        RecordingCup cup;
        cup.InitTeams((uint16_t)(seed % 20), CL_WORLD_CUP);
        const int side = cup.IsHomeTeam() ? 0 : 1;
        CMLCheatMenu::MakeMyTeamWin(&cup);
        // -1 marks a card that was not found. Integer division turns -1 / 30 into 0, which would
        // pass as the home side, but -1 % 30 stays -1 and fails the lower bound below, so a
        // missing card is still caught at home.
        int red = -1, yellow = -1;
        for (int i = 0; i < 60; ++i) {
            if (cup.cards[(size_t)i].m_bRedCard)
                red = i;
            if (cup.cards[(size_t)i].m_nYellowCards)
                yellow = i;
        }
        EXPECT_EQ(side, red / 30) << seed;
        EXPECT_EQ(side, yellow / 30) << seed;
        EXPECT_GE(red % 30, 1) << seed;
        EXPECT_LE(red % 30, 11) << seed;
        // The lower bound differs because an away yellow card can fall on index 30, the first
        // entry of its side, while at home the first entry is never drawn.
        EXPECT_GE(yellow % 30, side ? 0 : 1) << seed;
        EXPECT_LE(yellow % 30, 11) << seed;
    }
}

TEST_F(CheatCupTest, CupItemsWinTheGroupsOrToTheFinalAndActOnlyInTheirCompetition)
{
    struct Case {
        int item, type;
        int round;  // the cup's round afterwards
    };
    const Case cases[] = {
        {CMLCheatMenu::kWinGroupMatch, CL_WORLD_CUP, 3},   // the knock-out stage starts at round 3
        {CMLCheatMenu::kWinToFinal, CL_WORLD_CUP, 6},      // seven rounds: the final is left
        {CMLCheatMenu::kWinOneMatch, CL_WORLD_CUP, 1},
        {CMLCheatMenu::kWinToFinal, CL_ENGLAND_LEAGUE, 6},  // any type
        // The wrong type does nothing.
        {CMLCheatMenu::kWinGroupMatch, CL_ENGLAND_LEAGUE, 0},
        {CMLCheatMenu::kWinGroupMatch, CL_MASTER_LEAGUE, 0},
        {CMLCheatMenu::kWinOneMatch, CL_MASTER_LEAGUE, 0},
        {CMLCheatMenu::kLoseOneMatch, CL_BECOME_LEGEND, 0},
        {CMLCheatMenu::kDrawOneMatch, CL_BECOME_LEGEND, 0},
        {CMLCheatMenu::kEmpty, CL_WORLD_CUP, 0},
        {CMLCheatMenu::kExit, CL_WORLD_CUP, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " in " + std::to_string(c.type));
        RecordingCup cup;
        cup.InitTeams(5, CL_WORLD_CUP);
        ASSERT_EQ(7, cup.GetTotalRound());
        CMLCheatMenu menu(nullptr);
        // The cup is always a world cup; only the type given to the menu varies. This shows that
        // the items go by the attached type and not by what kind of ruler they are given.
        menu.Attach(&cup, c.type);
        menu.Perform(c.item);
        EXPECT_EQ(c.round, cup.GetCurRound());
        if (c.item == CMLCheatMenu::kWinGroupMatch && c.round > 0) {
            EXPECT_TRUE(cup.IsElimination());
        }
        for (const MatchResult& m : cup.GetMyResults()) {
            // Level scores are skipped, so this loop checks only that any decided match was won
            // with four goals by team 5, on whichever side it played. Rows where nothing was won
            // rely on the round check above.
            if (m.m_nGoals[0] != m.m_nGoals[1]) {
                EXPECT_EQ(4, m.m_nTeamID[0] == 5 ? m.m_nGoals[0] : m.m_nGoals[1]);
            }
        }
    }
    // The group item in a cup without groups wins nothing.
    RecordingCup asia;
    asia.InitTeams(40, CL_ASIA_CUP);
    CMLCheatMenu menu(nullptr);
    menu.Attach(&asia, CL_ASIA_CUP);
    menu.Perform(CMLCheatMenu::kWinGroupMatch);
    EXPECT_EQ(0, asia.GetCurRound());
}

// ---- the club manager's career ---------------------------------------------

class CheatCareerTest : public MasterLeagueTest {
protected:
    // Performs item on a fresh career attached with type.
    void Run(TestCareer& c, int item, int type)
    {
        // The type is passed apart from the career so that a test can pair a club career with
        // another competition's type, both to see items refused and to run the one-player career's
        // season end on it.
        CMLCheatMenu menu(nullptr);
        menu.Attach(&c, type);
        menu.Perform(item);
    }
};

TEST_F(CheatCareerTest, AdvancingItemsStopAtTheirDates)
{
    // The stop dates are the ones in this table, with weeks counted from 0. From beyond its target
    // kBalToWeek6 stays where it is, as the row starting in week 6 shows, while kBalToWeek8
    // started in week 9 runs on to week 51.
    struct Case {
        int item;
        MatchDate start, end;
    };
    const Case cases[] = {
        {CMLCheatMenu::kBalToWeek6, MatchDate(0, MATCH_DAY_FIRST), MatchDate(5, MATCH_DAY_FIRST)},
        {CMLCheatMenu::kBalToWeek6, MatchDate(6, MATCH_DAY_FIRST), MatchDate(6, MATCH_DAY_FIRST)},  // past week 4
        {CMLCheatMenu::kBalToWeek8, MatchDate(0, MATCH_DAY_FIRST), MatchDate(7, MATCH_DAY_SECOND)},
        {CMLCheatMenu::kGotoWeek22, MatchDate(0, MATCH_DAY_FIRST), MatchDate(48, MATCH_DAY_FIRST)},
        // Past the target the items run to the season's last day.
        {CMLCheatMenu::kBalToWeek8, MatchDate(9, MATCH_DAY_FIRST), MatchDate(51, MATCH_DAY_SECOND)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " from week " + std::to_string(c.start.week));
        TestCareer career;
        career.InitTeams(kUser, CL_MASTER_LEAGUE);
        // Written after InitTeams, which leaves the career on the first day of week 0. Only the
        // date jumps; no matches are played for the weeks skipped.
        career.m_curDate = c.start;
        Run(career, c.item, CL_MASTER_LEAGUE);
        EXPECT_EQ(c.end.week, career.GetCurDate().week);
        EXPECT_EQ(c.end.day, career.GetCurDate().day);
        // Item 12 loses, the others win, every league match of the user.
        const bool lose = c.item == CMLCheatMenu::kGotoWeek22;
        int played = 0;
        for (const MatchResult& m : career.GetLeagueRuler()->GetMyResults()) {
            const int side = m.m_nTeamID[0] == kUser ? 0 : 1;
            EXPECT_EQ(lose ? 0 : 4, m.m_nGoals[side]);
            EXPECT_EQ(lose ? 4 : 0, m.m_nGoals[1 - side]);
            ++played;
        }
        // Guards against an empty result list, on which the loop above would pass without checking
        // anything. It is asked only of starts in week 0, because a later start may advance past
        // no match at all.
        if (c.start.week == 0) {
            EXPECT_GT(played, 0);
        }
    }
}

TEST_F(CheatCareerTest, LeagueCupItemStopsOnTheNextLeagueCupDay)
{
    TestCareer career;
    career.InitTeams(kUser, CL_MASTER_LEAGUE);
    MatchDate first;
    bool found = false;
    // The search starts at 1 to leave out the day the career already stands on. There are two
    // match days a week, so i = 5 is the second day of week 2.
    for (int i = 1; i < CCalendar::kMatchDays && !found; ++i) {
        first = MatchDate(i / 2, (MATCH_DAY)(i % 2));
        found = career.GetCalendarType(first) == CCalendar::MATCH_LEAGUE_CUP;
    }
    // Without this, a calendar with no league cup day would leave first on the last day searched
    // and the comparison below would mean nothing.
    ASSERT_TRUE(found);
    Run(career, CMLCheatMenu::kGotoLeagueCup, CL_MASTER_LEAGUE);
    EXPECT_EQ(first, career.GetCurDate());
}

// The user's goals, then the opponent's, of each played match of a ruler.
std::vector<std::pair<int, int>> MyScores(IMatchRuler* r, uint16_t user)
{
    std::vector<std::pair<int, int>> out;
    for (const MatchResult& m : r->GetMyResults()) {
        // Turns each score to the user's view, so an away win stored as 0-4 comes out as (4, 0). A
        // match without the user would be read as if the user were the second team.
        const int side = m.m_nTeamID[0] == user ? 0 : 1;
        out.push_back({m.m_nGoals[side], m.m_nGoals[1 - side]});
    }
    return out;
}

TEST_F(CheatCareerTest, SeasonEndItemsWinTheLeagueAndLoseTheChampionsCupWhereTheyShould)
{
    const std::pair<int, int> win(4, 0), lose(0, 4);
    struct Case {
        int item, type;
        std::vector<std::pair<int, int>> champions;  // the user's champions cup matches
        bool lastDay;                                // else a champions cup day
    };
    // Twelve wins are the six group matches plus two legs in each of the three rounds before the
    // final. The lost final is then added as the thirteenth match.
    const std::vector<std::pair<int, int>> twelveWins(12, win);
    std::vector<std::pair<int, int>> finalLost = twelveWins;
    finalLost.push_back(lose);
    const Case cases[] = {
        // Six group wins, then the two legs of the last sixteen lost.
        {CMLCheatMenu::kMLSeasonEnd, CL_MASTER_LEAGUE, {win, win, win, win, win, win, lose, lose}, true},
        // The one-player career's rule on a club career: every round won
        // but the final.
        {CMLCheatMenu::kBaLSeasonEnd, CL_BECOME_LEGEND, finalLost, true},
        // Every champions cup match lost: out after the groups.
        {CMLCheatMenu::kLoseEuroCup, CL_MASTER_LEAGUE, {lose, lose, lose, lose, lose, lose}, true},
        // Up to and including the first champions cup match.
        {CMLCheatMenu::kLoseToGroup, CL_MASTER_LEAGUE, {win}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        TestCareer career;
        career.InitTeams(kUser, CL_MASTER_LEAGUE);
        // The user's club joins the champions cup in place of its first club.
        std::vector<uint16_t> clubs;
        for (const TeamSortItem& t : career.GetChampionCup()->GetTeamSorted())
            clubs.push_back(t.teamId);
        ASSERT_EQ(32u, clubs.size());
        clubs[0] = kUser;
        // The cup is drawn again with the same 32 places, the user now in the first. This has to
        // precede the item, because the expected lists consist of the user's own matches in this
        // cup.
        career.GetChampionCup()->InitTeams(clubs, kUser, CL_CHAMPIONS_CUP);
        Run(career, c.item, c.type);
        if (c.lastDay) {
            EXPECT_EQ(MatchDate(51, MATCH_DAY_SECOND), career.GetCurDate());
        } else {
            EXPECT_EQ(CCalendar::MATCH_CHAMPION_CUP, career.GetCurMatchType());
        }
        // The comparison covers number and order as well as scores. A list ending in two defeats
        // therefore also shows that the user played no further round after going out.
        EXPECT_EQ(c.champions, MyScores(career.GetChampionCup(), kUser));
        const std::vector<std::pair<int, int>> league = MyScores(career.GetLeagueRuler(), kUser);
        const std::vector<std::pair<int, int>> allWon(league.size(), win);
        EXPECT_EQ(allWon, league);
        // The all-won check above would also pass for an empty list. After a full season the
        // number of results must equal the league's rounds; an item that stops early has played
        // only some of them.
        if (c.lastDay) {
            EXPECT_EQ(career.GetLeagueRuler()->GetTotalRound(), (int)league.size());
        }
    }
}

TEST_F(CheatCareerTest, ItemsOutsideTheirCareerDoNothing)
{
    struct Case {
        int item, type;
    };
    const Case cases[] = {
        {CMLCheatMenu::kMLSeasonEnd, CL_BECOME_LEGEND}, {CMLCheatMenu::kMLSeasonEnd, CL_WORLD_CUP},
        {CMLCheatMenu::kBaLSeasonEnd, CL_MASTER_LEAGUE}, {CMLCheatMenu::kBalToWeek6, CL_ENGLAND_LEAGUE},
        {CMLCheatMenu::kBalToWeek8, CL_WORLD_CUP},       {CMLCheatMenu::kGotoWeek22, CL_NONE},
        {CMLCheatMenu::kGotoLeagueCup, CL_EUROPE_CUP},   {CMLCheatMenu::kLoseEuroCup, CL_ITALY_LEAGUE},
        {CMLCheatMenu::kLoseToGroup, CL_CHAMPIONS_CUP},  {CMLCheatMenu::kShowMeTheMoney, CL_BECOME_LEGEND},
        {CMLCheatMenu::kShowMeTheMoney, CL_WORLD_CUP},
        // A career's total round is 0: nothing to win up to the final.
        {CMLCheatMenu::kWinToFinal, CL_MASTER_LEAGUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " in " + std::to_string(c.type));
        TestCareer career;
        career.InitTeams(kUser, CL_MASTER_LEAGUE);
        Run(career, c.item, c.type);
        // Date, league round and budget together show that nothing happened: an advancing item
        // would move the first two, the money item the last. 500 is the budget of a fresh career.
        EXPECT_EQ(MatchDate(0, MATCH_DAY_FIRST), career.GetCurDate());
        EXPECT_EQ(0, career.GetLeagueRuler()->GetCurRound());
        EXPECT_EQ(500, career.GetBudget());
    }
    // The counterpart to the refusals: with the matching type the same item adds 1000 to the 500,
    // so the unchanged budgets above are due to the type and not to an item that never works.
    TestCareer career;
    career.InitTeams(kUser, CL_MASTER_LEAGUE);
    Run(career, CMLCheatMenu::kShowMeTheMoney, CL_MASTER_LEAGUE);
    EXPECT_EQ(1500, career.GetBudget());
}

// ---- the one-player career's switches ----------------------------------------

TEST(CheatLegend, SwitchesAndPointsOnlyInTheOnePlayerCareer)
{
    struct Case {
        int item, type;
        int points;
        int growFast, king;
    };
    const Case cases[] = {
        {CMLCheatMenu::kBalAdd1000, CL_BECOME_LEGEND, 1000, 0, 0},
        {CMLCheatMenu::kBalGrowFast, CL_BECOME_LEGEND, 0, 1, 0},
        {CMLCheatMenu::kBalGoalAssistKing, CL_BECOME_LEGEND, 0, 0, 1},
        {CMLCheatMenu::kShowMeTheMoney, CL_BECOME_LEGEND, 0, 0, 0},
        {CMLCheatMenu::kBalAdd1000, CL_MASTER_LEAGUE, 0, 0, 0},
        {CMLCheatMenu::kBalGrowFast, CL_MASTER_LEAGUE, 0, 0, 0},
        {CMLCheatMenu::kBalGoalAssistKing, CL_WORLD_CUP, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " in " + std::to_string(c.type));
        CBecomeLegend career;
        // Starting from 25 instead of 0 tells adding from overwriting: the points item must end at
        // 1025, and the others must leave 25.
        career.GetHero().m_nGrowthPoints = 25;
        CMLCheatMenu menu(nullptr);
        menu.Attach(&career, c.type);
        menu.Perform(c.item);
        EXPECT_EQ(25 + c.points, career.GetHero().m_nGrowthPoints);
        // Both switches are checked in every row, so an item that sets the other one as well would
        // fail.
        EXPECT_EQ(c.growFast, career.m_bGrowFast);
        EXPECT_EQ(c.king, career.m_bGoalAssistKing);
    }
}

TEST(CheatHub, EachTypeReturnsToItsHub)
{
    struct Case {
        int type, hub;
    };
    const Case cases[] = {{CL_MASTER_LEAGUE, 81}, {CL_BECOME_LEGEND, 95}, {CL_WORLD_CUP, 19},
                          {CL_AFRICA_CUP, 19},    {CL_ENGLAND_LEAGUE, 19}, {CL_NONE, 19}};
    for (const Case& c : cases)
        EXPECT_EQ(c.hub, CMLCheatMenu::HubOf(c.type)) << c.type;
}

TEST(CheatDraw, TwentyBoxesThreeToARowTheChosenOneRedAndPerformedOnce)
{
    CMLCheatMenu menu(nullptr);
    menu.OnEnter();
    // Three passes on one menu: nothing chosen, item 7 newly chosen, and item 7 drawn a second
    // time. Drawing is what performs the chosen item, so the last pass shows that a repeated frame
    // does not perform it again.
    for (int chosen : {-1, 7, 7}) {
        SCOPED_TRACE(chosen);
        // The cursor is set only until the item has been performed. In the third pass it is
        // whatever the second draw left, so the red box there also shows that performing does not
        // clear the choice.
        if (chosen >= 0 && menu.GetPerformCount() == 0)
            menu.m_nCursor = chosen;
        matchtest::RecordingCanvas canvas;
        menu.DrawItems(&canvas);
        ASSERT_EQ(20u, canvas.fills.size());
        for (int i = 0; i < 20; ++i) {
            const matchtest::FillCall& f = canvas.fills[(size_t)i];
            // Column i % 3 and row i / 3: item 7 is in column 1, row 2, at x = 60 + 245 = 305 and
            // y = 55 + 90 = 145.
            EXPECT_EQ(60 + 245 * (i % 3), f.x) << i;
            EXPECT_EQ(55 + 45 * (i / 3), f.y) << i;
            EXPECT_EQ(220, f.w);
            EXPECT_EQ(30, f.h);
            EXPECT_EQ(i == chosen ? 0xC0FF0000u : 0xC0FFFF00u, f.colour) << i;
        }
        EXPECT_EQ(chosen < 0 ? 0 : 1, menu.GetPerformCount());
        EXPECT_EQ(chosen, menu.GetLastItem());
    }
}

// ---- the screen in the running game ------------------------------------------

class CheatScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPathRoots();
        m_save = testsupport::MakeTempDir("cheat");
        ASSERT_FALSE(m_save.empty());
        // The save path is replaced after InitPathRoots and before the game is created, so the
        // game runs with its saves in the temporary folder.
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%sKX2011_", m_save.c_str());
        m_game = new CGame();
        m_game->Initialize();
        ASSERT_TRUE(RunUntilState(CGameState::GS_SPLASH, 40));
        for (int i = 0; i < 70; ++i)
            Frame();
        Touch(EngineObjects::TOUCH_BEGAN, 427, 240);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, 427, 240);
        ASSERT_TRUE(RunUntilState(CGameState::GS_MENU, 5));
        m_f = m_game->GetMenuFactory();
        ASSERT_NE(m_f, nullptr);
        Settle();
    }
    // gtest calls this even when an assertion stopped SetUp. m_game starts as null, so the delete
    // is harmless if the game was never created. The menu creator and the paths are global and
    // would otherwise carry over to the next test.
    void TearDown() override
    {
        delete m_game;
        CMenuFactory::SetMenuCreator(nullptr);
        InitPathRoots();
    }
    void Frame()
    {
        m_game->Update();
        m_game->Paint();
    }
    void Touch(EngineObjects::TouchPhase phase, int x, int y)
    {
        // Turns landscape screen coordinates into the portrait ones the engine takes: the first is
        // 320 - y and the second x, so (427, 240) is sent as (80, 427).
        EngineObjects::Touch(phase, (short)(320 - y), (short)x, 1);
    }
    bool RunUntilState(int state, int limit)
    {
        // The state is checked before each frame, so no frame runs if it is already reached. After
        // limit frames the loop gives up and the result is false.
        for (int i = 0; i < limit && m_game->GetCurrenGameState() != state; ++i)
            Frame();
        return m_game->GetCurrenGameState() == state;
    }
    void Settle()
    {
        // Waits for the menu fade to finish, for at most 40 frames, then runs one more so that the
        // screen has had a full frame without it.
        for (int i = 0; i < 40 && m_f->GetMenuShadingCount() != 0; ++i)
            Frame();
        Frame();
    }
    int TapAndWait(int x, int y)
    {
        const int before = m_f->GetCurrentMenuId();
        Touch(EngineObjects::TOUCH_BEGAN, x, y);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, x, y);
        // Press and release fall in separate frames so that the game sees both. The wait ends when
        // the menu changes, when a game state is pending or after 60 frames; a tap without effect
        // thus returns the id it started from.
        for (int i = 0; i < 60 && m_f->GetCurrentMenuId() == before && m_game->GetPendingGameState() == 0; ++i)
            Frame();
        if (m_f->GetCurrentMenuId() != before)
            Settle();
        return m_f->GetCurrentMenuId();
    }

    std::string m_save;
    CGame* m_game = nullptr;
    CMenuFactory* m_f = nullptr;
};

TEST_F(CheatScreen, ATapOnAGridCellPerformsThatItemOnceAndReturnsToTheHub)
{
    CMLCheatMenu* screen = dynamic_cast<CMLCheatMenu*>(m_f->GetMenu(120));
    ASSERT_NE(screen, nullptr);
    for (int item : {0, 4, 8, 11, 13, 17, 19}) {
        SCOPED_TRACE(item);
        m_f->ChangeMenu(120);
        Settle();
        ASSERT_EQ(120, m_f->GetCurrentMenuId());
        EXPECT_EQ(20, screen->m_nItemCount);
        // The same screen object is used for every item, so this also shows that entering it again
        // clears the choice of the round before.
        EXPECT_EQ(-1, screen->m_nCursor);
        EXPECT_FALSE(screen->m_bShowNext);
        EXPECT_FALSE(screen->m_bShowBack);
        // The touch layout's rectangle of the item is the drawn box.
        stMenuTouchList* list = m_game->GetTouchList(0);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(20, list->count);
        const stMenuTouchRect& r = list->rects[item];
        EXPECT_EQ(item, r.value);
        // The touch rectangles lie 48 pixels right of and 30 below the drawn boxes' coordinates.
        // Item 4 is drawn at (305, 100) and touched at (353, 130).
        EXPECT_EQ(48 + 60 + 245 * (item % 3), r.x);
        EXPECT_EQ(30 + 55 + 45 * (item / 3), r.y);
        const int calls = screen->GetPerformCount();
        EXPECT_EQ(19, TapAndWait(r.x + 5, r.y + 5)) << "no competition: the competition hub";
        EXPECT_EQ(item, screen->GetLastItem());
        // Compared with the count taken before the tap, since it adds up over the visits. The
        // screen is drawn for several frames on its way out, and none of them may run the item
        // again.
        EXPECT_EQ(calls + 1, screen->GetPerformCount()) << "the item runs once";
    }
}

TEST_F(CheatScreen, TheTrophyItemOpensTheTrophyStateOnlyInTheOnePlayerCareer)
{
    CMLCheatMenu* screen = dynamic_cast<CMLCheatMenu*>(m_f->GetMenu(120));
    ASSERT_NE(screen, nullptr);
    CMyAchievement* trophies = m_game->GetMyAchievement();
    ASSERT_NE(trophies, nullptr);
    // The refused case has to come first: once the item has worked, the view flag and the pending
    // state stay set and would spoil these checks. No ruler is attached because the item depends
    // on the type alone.
    screen->Attach(nullptr, CL_MASTER_LEAGUE);
    screen->Perform(CMLCheatMenu::kUnlockTrophy);
    EXPECT_FALSE(trophies->m_bViewAll);
    EXPECT_EQ(0, m_game->GetPendingGameState());
    screen->Attach(nullptr, CL_BECOME_LEGEND);
    screen->Perform(CMLCheatMenu::kUnlockTrophy);
    EXPECT_TRUE(trophies->m_bViewAll);
    EXPECT_EQ(120, trophies->m_nReturnScreen);
    // No frame runs after the item, so the trophy state is only pending here, with 120, this
    // screen's own id, noted as the place to return to.
    EXPECT_EQ(CGameState::GS_TROPHY, m_game->GetPendingGameState());
}

}  // namespace
