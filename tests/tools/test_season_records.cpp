// What a season keeps, read from the season runner: every user's match
// checked against its line-ups (each side's scorers add up to its goals,
// scorers and assisting players were on the pitch, banned players stay
// off it) when the engine plays it and when it is simulated; the goals of
// the user's team go to its players, not to its keeper; cup and league
// matches give three or four yellow cards and a red every five to ten
// matches; a keeper hero does not score and the hero is seldom the man of
// the match; a team outside the competition is refused; the online league
// counts every match it played.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "tests/tools/RunnerHarness.h"

namespace {

using runner_harness::BuildDir;
using runner_harness::DataDir;
using runner_harness::Lines;
using runner_harness::RunResult;

RunResult RunSeason(const std::string& args)
{
    return runner_harness::RunCommandLine("TOLVANE_DATA_DIR='" + DataDir() + "' " + BuildDir() +
                                          "/tools/tolvane_season " + args + " 2>&1");
}

// The first line starting with prefix, or "".
std::string LineOf(const std::string& out, const std::string& prefix)
{
    for (const std::string& line : Lines(out))
        if (line.rfind(prefix, 0) == 0)
            return line;
    return "";
}

// The user's goals from the final standing, the goals the ruler names for
// the user's players (and how many of them a keeper's), and the opponents'
// own goals, which no player of the user's is credited with.
struct UserGoals {
    int scored = -1, named = -1, keepers = -1, own = -1;
};

UserGoals GoalsOf(const std::string& out)
{
    UserGoals g;
    std::smatch m;
    const std::string standing = LineOf(out, "final standing: ");
    if (std::regex_search(standing, m, std::regex("goals (\\d+)-(\\d+)")))
        g.scored = std::stoi(m[1]);
    for (const std::string& line : Lines(out))
        if (std::regex_search(line, m,
                              std::regex("^  (\\d+) goals named, (\\d+) of them a keeper's; (\\d+) own goals by the "
                                         "opponents"))) {
            g.named = std::stoi(m[1]);
            g.keepers = std::stoi(m[2]);
            g.own = std::stoi(m[3]);
        }
    return g;
}

TEST(SeasonRecords, EngineMatchesCreditTheirGoalsToThePlayersOnThePitch)
{
    // The friendly series: eight matches played by the engine, each checked.
    const RunResult r = RunSeason("--type friendly --team 290 --seed 1 --play --check");
    ASSERT_EQ(0, r.status) << r.out;
    const UserGoals g = GoalsOf(r.out);
    ASSERT_GT(g.scored, 0) << r.out;
    ASSERT_GE(g.own, 0) << r.out;
    EXPECT_EQ(g.scored, g.named + g.own) << LineOf(r.out, "user's scorers:");
    EXPECT_LE(g.own * 4, g.scored) << "own goals";
    EXPECT_LE(g.keepers * 10, g.named) << LineOf(r.out, "user's scorers:");
    // More than one scorer: the goals are not all one player's; and the
    // passes that made goals are credited to their passers.
    const std::string scorers = LineOf(r.out, "user's scorers:");
    EXPECT_GE(std::count(scorers.begin(), scorers.end(), ';'), 3) << scorers;
    int assists = 0;
    const std::regex entry("(\\d+)/(\\d+)( \\(keeper\\))?;");
    for (std::sregex_iterator it(scorers.begin(), scorers.end(), entry), end; it != end; ++it)
        assists += std::stoi((*it)[2]);
    EXPECT_GT(assists, 0) << scorers;
    EXPECT_LE(assists, g.scored) << scorers;
}

TEST(SeasonRecords, SimulatedMatchesKeepBannedPlayersOffThePitch)
{
    // Seasons with bans: the check fails the run at the first banned player
    // who plays or scores, and at the first scorer who was not on the pitch.
    for (const char* args : {"--type 6 --team 100 --seed 1 --check", "--type 0 --team 5 --seed 3 --check",
                             "--type 27 --team 100 --seed 2 --check"}) {
        const RunResult r = RunSeason(args);
        EXPECT_EQ(0, r.status) << args << "\n" << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
        EXPECT_EQ(std::string::npos, r.out.find("records: ")) << args;
        const UserGoals g = GoalsOf(r.out);
        EXPECT_EQ(0, g.keepers) << args;
    }
}

TEST(SeasonRecords, CupAndLeagueMatchesGiveRealisticCards)
{
    for (const char* args : {"--type 0 --team 0 --seed 1", "--type 2 --team 5 --seed 2", "--type 6 --team 100 --seed 1",
                             "--type 16 --team 5 --seed 4"}) {
        const RunResult r = RunSeason(args);
        ASSERT_EQ(0, r.status) << args;
        std::smatch m;
        const std::string cards = LineOf(r.out, "cards: ");
        ASSERT_TRUE(std::regex_search(cards, m, std::regex("^cards: (\\d+) yellow, (\\d+) red in (\\d+) matches")))
            << args << ": " << cards;
        const double yellow = std::stod(m[1]), red = std::stod(m[2]), matches = std::stod(m[3]);
        ASSERT_GT(matches, 0) << args;
        EXPECT_GE(yellow / matches, 3.3) << args << ": " << cards;
        EXPECT_LE(yellow / matches, 4.2) << args << ": " << cards;
        EXPECT_GE(red / matches, 0.05) << args << ": " << cards;
        EXPECT_LE(red / matches, 0.25) << args << ": " << cards;
        EXPECT_LT(red, yellow / 10) << args << ": " << cards;
    }
}

// The hero's club seasons: appearances, goals and men of the match summed.
struct HeroTotals {
    int apps = 0, goals = 0, mom = 0;
    std::string position;
};

HeroTotals HeroOf(const std::string& out)
{
    HeroTotals t;
    std::smatch m;
    for (const std::string& line : Lines(out)) {
        if (std::regex_search(line, m, std::regex("position (0x[0-9a-f]+)")) && t.position.empty())
            t.position = m[1];
        if (std::regex_search(line, m,
                              std::regex("club (\\d+) apps, (\\d+) goals, \\d+ assists, rating \\d+, man of the "
                                         "match (\\d+)"))) {
            t.apps += std::stoi(m[1]);
            t.goals += std::stoi(m[2]);
            t.mom += std::stoi(m[3]);
        }
    }
    return t;
}

TEST(SeasonRecords, AKeeperHeroDoesNotScoreAndNoHeroIsAlwaysTheManOfTheMatch)
{
    // Seed 2 makes a keeper; seeds 3 and 4 forwards.
    struct Case {
        int seed;
        bool keeper;
    } cases[] = {{2, true}, {3, false}, {4, false}};
    for (const Case& c : cases) {
        const std::string args = "--career hero --seed " + std::to_string(c.seed) + " --seasons 4";
        const RunResult r = RunSeason(args);
        ASSERT_EQ(0, r.status) << args;
        const HeroTotals t = HeroOf(r.out);
        ASSERT_GT(t.apps, 100) << args;
        EXPECT_EQ(c.keeper, t.position == "0x1") << args << " " << t.position;
        if (c.keeper)
            EXPECT_EQ(0, t.goals) << args;
        else
            EXPECT_GT(t.goals, 0) << args;
        // One of 22 on the pitch: the best of them now and then, not in a
        // third of his matches.
        EXPECT_LT(t.mom * 5, t.apps) << args << ": " << t.mom << " of " << t.apps;
    }
}

TEST(SeasonRecords, ATeamOutsideTheCompetitionIsRefused)
{
    for (const char* args : {"--type 0 --team 100 --seed 1",  // a club in the world cup
                             "--type 6 --team 0 --seed 1",    // a national team in a club league
                             "--type 6 --team 290 --seed 1",  // a club of another league
                             "--type 16 --team 100 --seed 1", // a club in the league of national teams
                             "--type 17 --team 5 --seed 1",   // a national team in the online league
                             "--type 27 --team 5 --seed 1"}) {
        const RunResult r = RunSeason(args);
        EXPECT_EQ(2, r.status) << args << "\n" << r.out.substr(0, 500);
        EXPECT_NE(std::string::npos, r.out.find("does not play in competition type")) << args;
        EXPECT_EQ(std::string::npos, r.out.find("round 1")) << args;
    }
}

TEST(SeasonRecords, TheOnlineLeagueCountsEveryMatchAndNamesNoWinner)
{
    const RunResult r = RunSeason("--type 17 --team 100 --seed 1");
    ASSERT_EQ(0, r.status);
    std::smatch m;
    const std::string standing = LineOf(r.out, "final standing: ");
    ASSERT_TRUE(std::regex_search(standing, m, std::regex("(\\d+) won, (\\d+) drawn, (\\d+) lost"))) << standing;
    EXPECT_EQ(323, std::stoi(m[1]) + std::stoi(m[2]) + std::stoi(m[3])) << standing;
    EXPECT_EQ("winner: none (the online league has no end)", LineOf(r.out, "winner: "));
    // Every round tells the user's played match.
    EXPECT_EQ(std::string::npos, r.out.find("-:-"));
}

}  // namespace
