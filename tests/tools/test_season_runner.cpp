// The headless season runner as a person uses it: a friendly series runs to
// its end and prints every round, the table, scorers, cards and bans and the
// final standing; the same seed prints the same season; saving and
// reloading the ruler after every round changes nothing; the user's matches
// can be played by the match engine instead; a league plays all its rounds
// and reloads its own record; every competition plays to its winner; bad
// arguments and
// competition types without a ruler are refused.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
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

int CountPrefix(const std::string& out, const std::string& prefix)
{
    int n = 0;
    for (const std::string& line : Lines(out))
        n += line.rfind(prefix, 0) == 0;
    return n;
}

TEST(SeasonRunner, FriendlyRunsToItsEndAndTheSeedRepeatsIt)
{
    const RunResult a = RunSeason("--type friendly --team 12 --seed 1");
    ASSERT_EQ(0, a.status) << a.out;
    EXPECT_EQ(8, CountPrefix(a.out, "round ")) << a.out;
    EXPECT_NE(std::string::npos, a.out.find("round 8 of 8:"));
    EXPECT_EQ(8, CountPrefix(a.out, "  * ")) << "one user's match a round";
    EXPECT_EQ(8, CountPrefix(a.out, "  table:"));
    EXPECT_EQ(8, CountPrefix(a.out, "  top scorers:"));
    EXPECT_EQ(8, CountPrefix(a.out, "  cards:"));
    EXPECT_EQ(8, CountPrefix(a.out, "  bans for the next match:"));
    EXPECT_EQ(1, CountPrefix(a.out, "final standing: "));
    EXPECT_EQ(1, CountPrefix(a.out, "awards:"));

    const RunResult again = RunSeason("--type friendly --team 12 --seed 1");
    EXPECT_EQ(a.out, again.out);
    const RunResult other = RunSeason("--type friendly --team 12 --seed 2");
    EXPECT_EQ(0, other.status);
    EXPECT_NE(a.out, other.out);
}

TEST(SeasonRunner, SavingAndReloadingEveryRoundPrintsTheSameSeason)
{
    const std::string dir = BuildDir() + "/testtmp/season-save-" + std::to_string(getpid());
    ::mkdir(dir.c_str(), 0755);
    const RunResult plain = RunSeason("--type friendly --team 12 --seed 3");
    const RunResult saved = RunSeason("--type friendly --team 12 --seed 3 --save " + dir);
    ASSERT_EQ(0, saved.status) << saved.out;
    EXPECT_EQ(plain.out, saved.out);
    struct stat st;
    EXPECT_EQ(0, ::stat((dir + "/ruler_friendly.rec").c_str(), &st));
    std::remove((dir + "/ruler_friendly.rec").c_str());
    ::rmdir(dir.c_str());
}

// A season killed with SIGKILL after it has saved at least one round, and
// started again with the same arguments, goes on from its last saved round
// and prints exactly the rest of the season that was never stopped; no
// temporary file of the runner's survives the restart.
TEST(SeasonRunner, ASeasonKilledWhileSavingGoesOnAsTheOneNeverStopped)
{
    const std::string dir = BuildDir() + "/testtmp/season-kill-" + std::to_string(getpid());
    ::mkdir((BuildDir() + "/testtmp").c_str(), 0755);
    ::mkdir(dir.c_str(), 0755);
    const std::string args = "--type friendly --team 12 --seed 6 --play --length 4";
    const RunResult whole = RunSeason(args);
    ASSERT_EQ(0, whole.status) << whole.out;

    const std::string resume = dir + "/season_friendly.resume";
    const std::string exe = BuildDir() + "/tools/tolvane_season";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("TOLVANE_DATA_DIR", DataDir().c_str(), 1);
        if (!std::freopen("/dev/null", "w", stdout))
            ::_exit(127);
        ::execl(exe.c_str(), exe.c_str(), "--type", "friendly", "--team", "12", "--seed", "6", "--play",
                "--length", "4", "--save", dir.c_str(), (char*)nullptr);
        ::_exit(127);
    }
    // Kill it as soon as one round is kept (polled, with a generous bound).
    struct stat st;
    int status = 0;
    bool exited = false;
    for (int polls = 0; polls < 200000 && ::stat(resume.c_str(), &st) != 0; ++polls) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        ::usleep(500);
    }
    ASSERT_FALSE(exited) << "the season ended before it saved a round";
    ASSERT_EQ(0, ::stat(resume.c_str(), &st)) << "no round saved after 200000 polls";
    ::kill(pid, SIGKILL);
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status)) << "the season ended before the kill";
    // A write cut short leaves its temporary file behind.
    std::ofstream(dir + "/ruler_friendly.rec.tmp") << "cut short";
    std::ofstream(dir + "/season_friendly.resume.tmp") << "cut short";

    const RunResult rest = RunSeason(args + " --save " + dir);
    ASSERT_EQ(0, rest.status) << rest.out;
    const std::vector<std::string> lines = Lines(rest.out);
    ASSERT_FALSE(lines.empty());
    const std::string mark = ", resumed after round ";
    const size_t at = lines[0].find(mark);
    ASSERT_NE(std::string::npos, at) << rest.out;
    const int done = std::atoi(lines[0].c_str() + at + mark.size());
    ASSERT_GE(done, 1);
    ASSERT_LT(done, 8) << "the kill came after the season ended";
    const size_t from = whole.out.find("round " + std::to_string(done + 1) + " of 8:");
    ASSERT_NE(std::string::npos, from);
    EXPECT_EQ(whole.out.substr(from), rest.out.substr(rest.out.find('\n') + 1));

    EXPECT_NE(0, ::stat((dir + "/ruler_friendly.rec.tmp").c_str(), &st));
    EXPECT_NE(0, ::stat((dir + "/season_friendly.resume.tmp").c_str(), &st));
    EXPECT_NE(0, ::stat(resume.c_str(), &st)) << "an ended season keeps no resume file";
    // The same arguments once more start a new season from its first round.
    const RunResult again = RunSeason(args + " --save " + dir);
    EXPECT_EQ(whole.out, again.out);
    std::remove((dir + "/ruler_friendly.rec").c_str());
    ::rmdir(dir.c_str());
}

TEST(SeasonRunner, MatchesPlayedByTheEngineFeedTheRulerAndRepeat)
{
    const std::string dir = BuildDir() + "/testtmp/season-play-" + std::to_string(getpid());
    ::mkdir(dir.c_str(), 0755);
    const RunResult a = RunSeason("--type friendly --team 12 --seed 4 --play --length 4");
    ASSERT_EQ(0, a.status) << a.out;
    EXPECT_NE(std::string::npos, a.out.find("matches played by the engine"));
    EXPECT_EQ(8, CountPrefix(a.out, "  * ")) << a.out;
    EXPECT_EQ(1, CountPrefix(a.out, "final standing: "));
    EXPECT_NE(a.out, RunSeason("--type friendly --team 12 --seed 4").out) << "the engine, not the simulation";
    const RunResult saved = RunSeason("--type friendly --team 12 --seed 4 --play --length 4 --save " + dir);
    EXPECT_EQ(0, saved.status);
    EXPECT_EQ(a.out, saved.out);
    std::remove((dir + "/ruler_friendly.rec").c_str());
    ::rmdir(dir.c_str());
}

TEST(SeasonRunner, LeaguesPlayEveryRoundAndReloadTheirRecord)
{
    struct Case {
        const char* args;
        int type, rounds;
        int gradeB;  // the record's first byte
    } cases[] = {
        {"--type 11 --team 290 --seed 5", 11, 30, 0},  // grade A: the real-season list
        {"--type 10 --team 275 --seed 5", 10, 34, 1},  // grade B of 18 teams
        {"--type 16 --team 5 --seed 5", 16, 38, 0},    // 20 national teams
        {"--type 17 --team 120 --seed 5", 17, 323, 17}, // the online league's cycle (first byte: its type)
    };
    const std::string dir = BuildDir() + "/testtmp/season-league-" + std::to_string(getpid());
    ::mkdir(dir.c_str(), 0755);
    for (const Case& c : cases) {
        const RunResult plain = RunSeason(c.args);
        ASSERT_EQ(0, plain.status) << c.args << "\n" << plain.out;
        const std::string last = "round " + std::to_string(c.rounds) + " of " + std::to_string(c.rounds) + ":";
        EXPECT_EQ(c.rounds, CountPrefix(plain.out, "round ")) << c.args;
        EXPECT_NE(std::string::npos, plain.out.find(last)) << c.args;
        EXPECT_EQ(1, CountPrefix(plain.out, "final standing: ")) << c.args;
        const RunResult saved = RunSeason(std::string(c.args) + " --save " + dir);
        ASSERT_EQ(0, saved.status) << c.args << "\n" << saved.out;
        EXPECT_EQ(plain.out, saved.out) << c.args;
        const std::string path = dir + "/ruler_" + std::to_string(c.type) + ".rec";
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(nullptr, f) << path;
        EXPECT_EQ(c.gradeB, std::fgetc(f)) << c.args;
        std::fclose(f);
        std::remove(path.c_str());
    }
    ::rmdir(dir.c_str());
}

// Every competition with a ruler, started for a team that takes part in
// it, plays all its rounds to one winner from among its teams; saving and
// reloading the ruler after every round prints the same season.
struct CompetitionCase {
    int type, team;
};

class SeasonEveryCompetition : public ::testing::TestWithParam<CompetitionCase> {};

TEST_P(SeasonEveryCompetition, PlaysToItsWinnerAndReloadsEveryRound)
{
    const CompetitionCase c = GetParam();
    const std::string args = "--type " + std::to_string(c.type) + " --team " + std::to_string(c.team) + " --seed 7";
    const RunResult plain = RunSeason(args);
    ASSERT_EQ(0, plain.status) << args << "\n" << plain.out;
    std::string teams, winner;
    for (const std::string& line : Lines(plain.out)) {
        if (line.rfind("teams:", 0) == 0)
            teams = line.substr(6) + " ";
        if (line.rfind("winner: ", 0) == 0)
            winner = line.substr(8, line.find(' ', 8) - 8);
    }
    ASSERT_FALSE(winner.empty()) << args << ": no winner line\n" << plain.out;
    ASSERT_NE("none", winner) << args << ": the competition ended without a winner";
    EXPECT_NE(std::string::npos, teams.find(" " + winner + " ")) << args << ": winner " << winner
                                                                 << " is not one of the teams" << teams;
    // The user's team played.
    EXPECT_EQ(std::string::npos, plain.out.find("user's matches: 0 won, 0 drawn, 0 lost")) << args;

    const std::string dir = BuildDir() + "/testtmp/season-every-" + std::to_string(c.type) + "-" +
                            std::to_string(getpid());
    ::mkdir(dir.c_str(), 0755);
    const RunResult saved = RunSeason(args + " --save " + dir);
    EXPECT_EQ(0, saved.status) << args << "\n" << saved.out;
    EXPECT_EQ(plain.out, saved.out) << args;
    std::remove((dir + "/ruler_" + std::to_string(c.type) + ".rec").c_str());
    ::rmdir(dir.c_str());
}

// One team of each competition: national teams for the national cups and
// the league of national teams, a club of the league's own block (grade B
// for Italy and Germany), any club for the careers' league cup (27).
INSTANTIATE_TEST_SUITE_P(SeasonRunner, SeasonEveryCompetition,
                         ::testing::Values(CompetitionCase{0, 5}, CompetitionCase{1, 169}, CompetitionCase{2, 5},
                                           CompetitionCase{3, 40}, CompetitionCase{4, 50}, CompetitionCase{5, 66},
                                           CompetitionCase{6, 83}, CompetitionCase{7, 147}, CompetitionCase{8, 169},
                                           CompetitionCase{9, 211}, CompetitionCase{10, 275},
                                           CompetitionCase{11, 290}, CompetitionCase{12, 303},
                                           CompetitionCase{13, 323}, CompetitionCase{14, 343},
                                           CompetitionCase{15, 363}, CompetitionCase{16, 5},
                                           CompetitionCase{27, 100}),
                         [](const ::testing::TestParamInfo<CompetitionCase>& info) {
                             return "Type" + std::to_string(info.param.type);
                         });

// The club manager's career: seasons of a 52-week calendar, each closing
// with its standing, money, transfers and verdict; the same seed plays the
// same career; saving and reloading the career after every match day and
// season change prints the same.
TEST(SeasonRunner, TheManagerCareerPlaysItsSeasonsAndReloadsEveryDay)
{
    const std::string args = "--career manager --team 100 --seed 3 --seasons 3";
    const RunResult plain = RunSeason(args);
    ASSERT_EQ(0, plain.status) << plain.out;
    const int seasons = CountPrefix(plain.out, "season ");
    EXPECT_GE(seasons, 1);
    EXPECT_LE(seasons, 3);
    EXPECT_EQ(1, CountPrefix(plain.out, "season 1: grade B, 12 clubs, budget 500, squad ")) << plain.out;
    for (const char* line : {"  standing: ", "  money: ", "  transfers in:", "  released:", "  verdict: "})
        EXPECT_EQ(seasons, CountPrefix(plain.out, line)) << line;
    EXPECT_EQ(1, CountPrefix(plain.out, "career end: "));
    if (seasons < 3) {
        EXPECT_NE(std::string::npos, plain.out.find("verdict: sacked")) << "only a sacking ends a career early";
    }
    EXPECT_EQ(plain.out, RunSeason(args).out);

    const std::string dir = BuildDir() + "/testtmp/season-career-" + std::to_string(getpid());
    ::mkdir(dir.c_str(), 0755);
    const RunResult saved = RunSeason(args + " --save " + dir);
    EXPECT_EQ(0, saved.status) << saved.out;
    EXPECT_EQ(plain.out, saved.out);
    std::remove((dir + "/ruler_18.rec").c_str());
    ::rmdir(dir.c_str());
}

// The one-player career: a hero drawn by the seed signs for one of his
// first offers and plays his seasons; each season closes with his club's and
// his own figures, the awards, the best eleven and a transfer window; the
// same seed plays the same career, and saving and reloading it after every
// match day and season change prints the same.
TEST(SeasonRunner, TheHeroCareerPlaysItsSeasonsAndReloadsEveryDay)
{
    const std::string args = "--career hero --seed 3 --seasons 2";
    const RunResult plain = RunSeason(args);
    ASSERT_EQ(0, plain.status) << plain.out;
    EXPECT_EQ(1, CountPrefix(plain.out, "offers: ")) << plain.out;
    EXPECT_EQ(1, CountPrefix(plain.out, "career: hero, nation "));
    for (const char* line : {"season ", "  club: league place ", "  national team: ", "  hero: ", "  growth: ",
                             "  awards:", "  best eleven: ", "  offer: "})
        EXPECT_EQ(2, CountPrefix(plain.out, line)) << line << "\n" << plain.out;
    EXPECT_EQ(1, CountPrefix(plain.out, "season 2: ")) << plain.out;
    EXPECT_EQ(1, CountPrefix(plain.out, "career end: season 3, "));
    EXPECT_EQ(plain.out, RunSeason(args).out);

    const std::string dir = BuildDir() + "/testtmp/season-hero-" + std::to_string(getpid());
    ::mkdir(dir.c_str(), 0755);
    const RunResult saved = RunSeason(args + " --save " + dir);
    EXPECT_EQ(0, saved.status) << saved.out;
    EXPECT_EQ(plain.out, saved.out);
    std::remove((dir + "/ruler_19.rec").c_str());
    ::rmdir(dir.c_str());

    // A club named on the command line takes him instead of the offers.
    const RunResult named = RunSeason("--career hero --team 100 --seed 4 --seasons 1");
    ASSERT_EQ(0, named.status) << named.out;
    EXPECT_EQ(0, CountPrefix(named.out, "offers: "));
    EXPECT_NE(std::string::npos, named.out.find(", club 100 ")) << named.out;
}

TEST(SeasonRunner, RefusesBadArgumentsAndTypesWithoutARuler)
{
    const char* cases[] = {
        "--type 20 --team 12 --seed 1",        // not a competition type
        "--type cup --team 12 --seed 1",
        "--type friendly --seed 1",            // no team
        "--type friendly --team 406 --seed 1", // no such team
        "--type friendly --team 12",           // no seed
        "--type friendly --team 12 --seed 1 --save /nonexistent/dir",
        "--type friendly --team 12 --seed x",
        "--type friendly --team 12 --seed 1 --length 5",
        "--type 18 --team 100 --seed 1",       // the career plays only as one
        "--career coach --team 100 --seed 1",
        "--career manager --team 5 --seed 1",  // a national team has no club league
        "--career manager --team 100 --seed 1 --seasons 0",
        "--career manager --type 6 --team 100 --seed 1",
        "--career hero --team 5 --seed 1",     // the hero's club must play in a club league
        "--career hero --seed 1 --play",
    };
    for (const char* args : cases) {
        const RunResult r = RunSeason(args);
        EXPECT_EQ(2, r.status) << args << "\n" << r.out;
        EXPECT_EQ(std::string::npos, r.out.find("round 1")) << args;
    }
}

}  // namespace
