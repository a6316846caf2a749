// The headless match runner as a person uses it: the same seed prints the
// same match byte for byte, 900 frames print 30 seconds of play with every
// player on the pitch, --summary prints only events and the end state, a
// match that should end and does not is a failure, --teams lists each team's
// strength as a match loads it, and bad arguments are refused.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The runner lies in the build tree's tools folder; this test in
// tests/tools of the same tree. TOLVANE_MATCH_RUNNER names it otherwise.
std::string RunnerPath()
{
    if (const char* env = std::getenv("TOLVANE_MATCH_RUNNER"))
        return env;
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return "tolvane_match";
    std::string dir(self, (size_t)n);
    for (int up = 0; up < 3; ++up)
        dir = dir.substr(0, dir.rfind('/'));
    return dir + "/tools/tolvane_match";
}

struct RunResult {
    int status = -1;
    std::string out;
};

// Runs the runner with args; prefix goes before it on the command line (for
// example an "env" with variables of its own); with keepErrors its standard
// error is read with its output.
RunResult RunRunner(const std::string& args, const std::string& prefix = std::string(), bool keepErrors = false)
{
    RunResult r;
    const std::string cmd = prefix + RunnerPath() + " " + args + (keepErrors ? " 2>&1" : " 2>/dev/null");
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, got);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::vector<std::string> Lines(const std::string& s)
{
    std::vector<std::string> lines;
    std::istringstream in(s);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

}  // namespace

TEST(MatchRunner, SameSeedPrintsTheSameMatchWithEveryPlayerOnThePitchOutsideTheWalkOut)
{
    const std::string args = "--home 3 --away 7 --seed 2 --frames 2400";
    const RunResult a = RunRunner(args);
    ASSERT_EQ(0, a.status) << "runner at " << RunnerPath();
    const RunResult b = RunRunner(args);
    ASSERT_EQ(0, b.status);
    EXPECT_EQ(a.out, b.out);

    int seconds = 0;
    int players = 0;
    int walkOut = 0;
    bool inWalkOut = false;
    // Corner takers and throwers of the second before: one who has just
    // kicked or thrown is still on his way back over the line.
    std::set<std::string> takers, takersBefore;
    for (const std::string& line : Lines(a.out)) {
        if (line.rfind("t=", 0) == 0) {
            ++seconds;
            inWalkOut = line.find(" state=15 ") != std::string::npos;
            walkOut += inWalkOut;
            takersBefore.swap(takers);
            takers.clear();
            continue;
        }
        const size_t pos = line.find(" pos=(");
        if (pos == std::string::npos)
            continue;
        int x = 0, z = 0;
        ASSERT_EQ(2, std::sscanf(line.c_str() + pos, " pos=(%d,%d)", &x, &z)) << line;
        ++players;
        // The walk-out brings the teams from the tunnel beyond the touch line.
        if (inWalkOut)
            continue;
        // A corner taker and a thrower stand just outside the lines.
        const std::string who = line.substr(0, pos);
        const bool takingNow = line.find(" state=21 ") != std::string::npos || line.find(" state=22 ") != std::string::npos;
        if (takingNow)
            takers.insert(who);
        const bool taker = takingNow || takersBefore.count(who) != 0;
        EXPECT_LE(std::abs(x), 135168 + (taker ? 8192 : 0)) << line;
        EXPECT_LE(std::abs(z), 86016 + (taker ? 8192 : 0)) << line;
    }
    // 2,400 frames of 33 ms: the first picture and seconds 1 to 79; the
    // walk-out takes about the first minute, then the kick-off and play.
    EXPECT_EQ(80, seconds);
    EXPECT_EQ(80 * 22, players);
    EXPECT_GT(walkOut, 30);
    EXPECT_LT(walkOut, 75);
    EXPECT_NE(std::string::npos, a.out.find("event match state 15 -> 3")) << a.out;
    EXPECT_NE(std::string::npos, a.out.find("frame hash "));
}

TEST(MatchRunner, SummaryPrintsOnlyEventsAndTheEndState)
{
    const RunResult r = RunRunner("--home 3 --away 7 --seed 5 --frames 300 --summary");
    ASSERT_EQ(0, r.status);
    EXPECT_EQ(std::string::npos, r.out.find("\nt="));
    EXPECT_EQ(std::string::npos, r.out.find(" pos=("));
    EXPECT_NE(std::string::npos, r.out.find("end state:"));
}

TEST(MatchRunner, RefusesBadArguments)
{
    const char* const bad[] = {"--frames",        "--frames -1",       "--frames 12x",         "--seed abc",
                               "--home",          "--colour red",      "--ai-type 10",         "--away 70000",
                               "--home 406",      "--away 65535",      "--stall-after 999",    "--stall-after 300001",
                               "--table --set x", "--table --set",     "--length several",     "--home-formation 24",
                               "--away-formation -1", "--home-formation"};
    for (const char* args : bad)
        EXPECT_EQ(2, RunRunner(args).status) << args;
    // The last team of the table is a team.
    EXPECT_EQ(0, RunRunner("--home 405 --away 0 --frames 10").status);
}

// A side told to play another formation plays it, with that formation's
// tactic; the other keeps the database's.
TEST(MatchRunner, ASideCanBeGivenAFormationOtherThanItsOwn)
{
    const RunResult own = RunRunner("--home 3 --away 7 --seed 5 --frames 10 --summary");
    const RunResult other = RunRunner("--home 3 --away 7 --home-formation 19 --seed 5 --frames 10 --summary");
    ASSERT_EQ(0, own.status);
    ASSERT_EQ(0, other.status);
    const auto formations = [](const std::string& out) {
        int home = -1, away = -1;
        const size_t at = out.find("match: home 3");
        if (at != std::string::npos) {
            const std::string line = out.substr(at, out.find('\n', at) - at);
            std::sscanf(line.c_str() + line.find("(formation "), "(formation %d)", &home);
            std::sscanf(line.c_str() + line.rfind("(formation "), "(formation %d)", &away);
        }
        return std::make_pair(home, away);
    };
    const auto a = formations(own.out), b = formations(other.out);
    ASSERT_NE(-1, a.first) << own.out.substr(0, 400);
    EXPECT_NE(19, a.first);
    EXPECT_EQ(19, b.first);
    EXPECT_EQ(a.second, b.second);
}

TEST(MatchRunner, AMatchRunToItsEndThatDoesNotFinishIsAFailure)
{
    struct Case {
        const char* args;
        int status;
        const char* line;
    };
    // The score at the cut is whatever the first 3,000 frames gave.
    const Case cases[] = {
        // The frame limit comes before full time.
        {"--seed 1 --summary --to-end --frames 3000", 1, "\nnot finished: [0-9]+-[0-9]+ in period 1\n"},
        // A match cut short on purpose is no failure.
        {"--seed 1 --summary --frames 3000", 0, "\nnot finished: [0-9]+-[0-9]+ in period 1\n"},
        // The ball out of play longer than the stall limit: the kick-off
        // after the walk-out alone takes longer than a second to set up.
        {"--seed 1 --summary --stall-after 1000", 1, ", stalled: the ball out of play for 00:01\\.0\n"},
    };
    for (const Case& c : cases) {
        const RunResult r = RunRunner(c.args);
        EXPECT_EQ(c.status, r.status) << c.args;
        EXPECT_TRUE(std::regex_search(r.out, std::regex(c.line))) << c.args << "\n" << r.out.substr(0, 2000);
        EXPECT_EQ(std::string::npos, r.out.find("full time: ")) << c.args;
    }
}

TEST(MatchRunner, TeamsListsEachTeamsStrengthAsAMatchLoadsIt)
{
    const RunResult r = RunRunner("--teams");
    ASSERT_EQ(0, r.status);
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("  id rank strength place formation players name", lines[0]);
    struct Team {
        int rank = 0, place = 0, formation = 0, players = 0;
        double strength = 0;
    };
    std::vector<Team> teams(406);
    int rows = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        int id = -1;
        Team t;
        char name[64] = {};
        ASSERT_EQ(7, std::sscanf(lines[i].c_str(), "%d %d %lf %d %d %d %63s", &id, &t.rank, &t.strength, &t.place,
                                 &t.formation, &t.players, name))
            << lines[i];
        ASSERT_TRUE(id >= 0 && id < 406) << lines[i];
        teams[(size_t)id] = t;
        ++rows;
        EXPECT_GE(t.place, 1) << lines[i];
        EXPECT_LE(t.place, 406) << lines[i];
    }
    EXPECT_EQ(406, rows);
    // The place follows the strength: a stronger team never stands lower.
    for (const Team& a : teams)
        for (const Team& b : teams) {
            if (a.strength > b.strength) {
                ASSERT_LT(a.place, b.place);
            }
        }
    // The strength is the one a match of the team prints.
    const int pairs[][2] = {{0, 35}, {12, 1}};
    for (const auto& p : pairs) {
        const std::string args = "--home " + std::to_string(p[0]) + " --away " + std::to_string(p[1]) + " --frames 0";
        const RunResult m = RunRunner(args);
        ASSERT_EQ(0, m.status) << args;
        const size_t at = m.out.find("strength (mean ability of the eleven): ");
        ASSERT_NE(std::string::npos, at) << m.out;
        double home = 0, away = 0;
        ASSERT_EQ(2, std::sscanf(m.out.c_str() + at, "strength (mean ability of the eleven): home %lf away %lf", &home,
                                 &away));
        EXPECT_DOUBLE_EQ(home, teams[(size_t)p[0]].strength) << args;
        EXPECT_DOUBLE_EQ(away, teams[(size_t)p[1]].strength) << args;
    }
}

TEST(MatchRunner, RefusesToPlayWithoutItsData)
{
    const char* data = std::getenv("TOLVANE_DATA_DIR");
    const std::string empty = testing::TempDir() + "runner-nodata";
    const std::string cases[] = {
        "TOLVANE_DATA_DIR=/nonexistent/tolvane-data/",
        "TOLVANE_DATA_DIR='" + empty + "'",
        "TOLVANE_DATA_DIR=/" + std::string(600, 'd'),
        "TOLVANE_SAVE_PREFIX=/tmp/" + std::string(600, 's') + " TOLVANE_DATA_DIR='" + (data ? data : "") + "'",
    };
    ASSERT_EQ(0, std::system(("mkdir -p '" + empty + "'").c_str()));
    for (const std::string& env : cases) {
        const RunResult r = RunRunner("--frames 10", "env " + env + " ", true);
        EXPECT_EQ(2, r.status) << env.substr(0, 60);
        EXPECT_NE(r.out.find("tolvane_match: "), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("seed"), std::string::npos) << "a match was started: " << r.out.substr(0, 200);
    }
}

TEST(MatchRunner, ControlScenarioRestartsPlayAndRunsAWholeMatch)
{
    const RunResult r = RunRunner("--scenario control --summary");
    ASSERT_EQ(0, r.status) << r.out;
    EXPECT_NE(std::string::npos,
              r.out.find("checks: throw-in yes, goal kick yes, corner yes, goal and kick-off yes, full time yes"))
        << r.out;
    // Every state change carries the match clock; placement steps are left out.
    int changes = 0;
    for (const std::string& line : Lines(r.out)) {
        EXPECT_EQ(std::string::npos, line.find("    placement ")) << line;
        unsigned mm = 0, ss = 0;
        if (std::sscanf(line.c_str(), "[%u:%u]", &mm, &ss) == 2 && line.find("match state") != std::string::npos) {
            EXPECT_LT(ss, 60u) << line;
            ++changes;
        }
    }
    EXPECT_GT(changes, 8);
    EXPECT_NE(std::string::npos, r.out.find("full time after"));
}

TEST(MatchRunner, FormationScenarioBringsEveryPlayerToRestOnHisSpot)
{
    const RunResult r = RunRunner("--scenario formation");
    ASSERT_EQ(0, r.status);
    // Both sides: every outfield player on a formation job (all but at most
    // the ball chaser, and the forwards of the side with the ball on the
    // offside line) still after the ball stops, none ever faster than his
    // fast speed allows.
    for (int side = 0; side < 2; ++side) {
        const std::string head = "  team" + std::to_string(side) + ": ";
        size_t at = r.out.find("summary (after");
        ASSERT_NE(std::string::npos, at);
        at = r.out.find(head, at);
        ASSERT_NE(std::string::npos, at);
        int resting = -1, moving = -1, others = -1;
        ASSERT_EQ(3, std::sscanf(r.out.c_str() + at + head.size(),
                                 "%d formation players at rest, %d still moving, %d on other jobs", &resting, &moving,
                                 &others));
        // The other jobs: the ball chaser, and on the defending side the
        // markers of the opponents standing in its penalty area (job M in
        // the last table).
        int markers = 0;
        const size_t table = r.out.rfind("  team" + std::to_string(side) + "  slot job");
        ASSERT_NE(std::string::npos, table);
        for (const std::string& l : Lines(r.out.substr(table, at - table))) {
            char job = 0;
            int slot = -1, team = -1;
            if (std::sscanf(l.c_str(), "  team%d %d %c", &team, &slot, &job) == 3 && team == side && job == 'M')
                ++markers;
        }
        // Side 0 has the ball: its supporters' cells along side 1's offside
        // line are reserved, so its two forwards there may keep stepping
        // between their spot and the cell behind it as side 1's markers
        // follow them; everybody else comes to rest.
        const int mayMove = side == 0 ? 2 : 0;
        EXPECT_LE(moving, mayMove);
        EXPECT_LE(others, 1 + markers);
        EXPECT_EQ(10, resting + moving + others);
        ASSERT_NE(std::string::npos, at) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
        const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_NE(std::string::npos, line.find("frames above a player's fast speed: 0")) << line;
        int off = -1;
        const size_t o = line.find("largest distance from a spot ");
        ASSERT_NE(std::string::npos, o);
        std::sscanf(line.c_str() + o, "largest distance from a spot %d", &off);
        EXPECT_GE(off, 0);
        // Within the formation job's arrival distance; a forward still
        // stepping along the offside line within a cell of his spot.
        EXPECT_LE(off, side == 0 ? 40 : 12) << line;
    }
}

TEST(MatchRunner, BallTestKicksGiveGoalsRestartsAndFrameHits)
{
    const RunResult r = RunRunner("--ball-test");
    ASSERT_EQ(0, r.status);
    int kicks = 0, goals = 0;
    for (const std::string& line : Lines(r.out)) {
        if (line.find(" entries, highest ") != std::string::npos)
            ++kicks;
        if (line.find("GOAL at ") != std::string::npos)
            ++goals;
    }
    EXPECT_EQ(16, kicks);
    EXPECT_GE(goals, 4);
    for (const char* result : {"post", "bar", "throw-in", "corner", "goal kick"})
        EXPECT_NE(std::string::npos, r.out.find(result)) << result;
}

TEST(MatchRunner, LooseBallsAreWonByThePredictedChaser)
{
    const RunResult a = RunRunner("--scenario loose-ball --summary");
    ASSERT_EQ(0, a.status);
    EXPECT_EQ(a.out, RunRunner("--scenario loose-ball --summary").out);
    int won = -1, total = -1, predicted = -1;
    const size_t at = a.out.find("summary: ");
    ASSERT_NE(std::string::npos, at) << a.out;
    ASSERT_EQ(3, std::sscanf(a.out.c_str() + at, "summary: %d of %d loose balls won; the predicted player won %d",
                             &won, &total, &predicted));
    EXPECT_EQ(total, won);
    // The prediction races the two chasers the teams sent; a player of either
    // side standing in the ball's path may still take it before them.
    EXPECT_GE(predicted * 2, total) << a.out;
    // Each chase says who won and with which get-ball action.
    int lines = 0;
    for (const std::string& line : Lines(a.out))
        if (line.find("  won by team") == 0 && line.find(" with behaviour ") != std::string::npos)
            ++lines;
    EXPECT_EQ(total, lines);
}
