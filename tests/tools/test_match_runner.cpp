// The headless match runner as a person uses it: the same seed prints the
// same match byte for byte, 900 frames print 30 seconds of play with every
// player on the pitch, --summary prints only events and the end state, and
// bad arguments are refused.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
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

RunResult RunRunner(const std::string& args)
{
    RunResult r;
    const std::string cmd = RunnerPath() + " " + args + " 2>/dev/null";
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

TEST(MatchRunner, SameSeedPrintsTheSameMatchWithEveryPlayerOnThePitch)
{
    const std::string args = "--home 3 --away 7 --seed 1 --frames 900";
    const RunResult a = RunRunner(args);
    ASSERT_EQ(0, a.status) << "runner at " << RunnerPath();
    const RunResult b = RunRunner(args);
    ASSERT_EQ(0, b.status);
    EXPECT_EQ(a.out, b.out);

    int seconds = 0;
    int players = 0;
    for (const std::string& line : Lines(a.out)) {
        if (line.rfind("t=", 0) == 0) {
            ++seconds;
            continue;
        }
        const size_t pos = line.find(" pos=(");
        if (pos == std::string::npos)
            continue;
        int x = 0, z = 0;
        ASSERT_EQ(2, std::sscanf(line.c_str() + pos, " pos=(%d,%d)", &x, &z)) << line;
        EXPECT_LE(std::abs(x), 135168) << line;
        EXPECT_LE(std::abs(z), 86016) << line;
        ++players;
    }
    // 900 frames of 33 ms: the kick-off picture and seconds 1 to 29.
    EXPECT_EQ(30, seconds);
    EXPECT_EQ(30 * 22, players);
    EXPECT_NE(std::string::npos, a.out.find("players off the pitch: 0"));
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
    const char* const bad[] = {"--frames", "--frames -1", "--frames 12x", "--seed abc", "--home", "--colour red",
                               "--ai-type 10", "--away 70000"};
    for (const char* args : bad)
        EXPECT_EQ(2, RunRunner(args).status) << args;
}
