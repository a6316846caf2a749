// The runner's "duel" scenario: a scripted dribbler runs at the back line
// and the nearest defender tackles, standing or sliding. Over a table of
// seeds some tackles win the ball cleanly and some are fouls; every foul
// stops play with the restart it must set (free kick, or penalty in the
// fouler's area, to the fouled side); a defender already on a yellow card
// who fouls again is sent off and his side plays on with ten. The same seed
// prints the same account.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The build tree of this test (tests/tools/<exe> inside it).
std::string BuildDir()
{
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return ".";
    std::string dir(self, (size_t)n);
    for (int up = 0; up < 3; ++up)
        dir = dir.substr(0, dir.rfind('/'));
    return dir;
}

// The runner lies in the build tree's tools folder; TOLVANE_MATCH_RUNNER
// names it otherwise.
std::string RunnerPath()
{
    if (const char* env = std::getenv("TOLVANE_MATCH_RUNNER"))
        return env;
    return BuildDir() + "/tools/tolvane_match";
}

// The sample data: TOLVANE_DATA_DIR, else the build tree's data folder.
std::string DataDir()
{
    if (const char* env = std::getenv("TOLVANE_DATA_DIR"))
        if (env[0])
            return env;
    return BuildDir() + "/data/";
}

struct RunResult {
    int status = -1;
    std::string out;
};

RunResult RunRunner(const std::string& args)
{
    RunResult r;
    const std::string cmd = "TOLVANE_DATA_DIR='" + DataDir() + "' " + RunnerPath() + " " + args + " 2>/dev/null";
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

// "result: NAME yes|no" lines by name.
std::map<std::string, std::string> Results(const std::string& out)
{
    std::map<std::string, std::string> r;
    for (const std::string& line : Lines(out)) {
        if (line.rfind("result: ", 0) != 0)
            continue;
        const std::string rest = line.substr(8);
        const size_t sp = rest.find(' ');
        if (sp != std::string::npos)
            r[rest.substr(0, sp)] = rest.substr(sp + 1);
    }
    return r;
}

int Count(const std::map<std::string, std::string>& r, const char* key)
{
    auto it = r.find(key);
    return it == r.end() ? -1 : std::atoi(it->second.c_str());
}

class RunnerDuel : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_runs = new std::vector<RunResult>();
        for (int seed = 1; seed <= kSeeds; ++seed)
            s_runs->push_back(RunRunner("--scenario duel --summary --seed " + std::to_string(seed)));
    }
    static void TearDownTestSuite()
    {
        delete s_runs;
        s_runs = nullptr;
    }
    enum { kSeeds = 4 };
    static std::vector<RunResult>* s_runs;
};

std::vector<RunResult>* RunnerDuel::s_runs = nullptr;

TEST_F(RunnerDuel, OverTheSeedsSomeTacklesWinCleanlyAndSomeFoul)
{
    int clean = 0, fouls = 0, duels = 0;
    for (const RunResult& r : *s_runs) {
        ASSERT_EQ(0, r.status) << "runner at " << RunnerPath() << ", data " << DataDir();
        const auto res = Results(r.out);
        ASSERT_GE(Count(res, "clean-wins"), 0) << r.out;
        ASSERT_GE(Count(res, "fouls"), 0) << r.out;
        clean += Count(res, "clean-wins");
        fouls += Count(res, "fouls");
        duels += Count(res, "clean-wins") + Count(res, "fouls") + Count(res, "misses");
        // The dribbler is met: most duels come to a tackle that wins the ball.
        EXPECT_GT(Count(res, "clean-wins"), 0) << r.out;
    }
    EXPECT_GT(clean, duels / 4);
    EXPECT_GT(fouls, 0);
}

TEST_F(RunnerDuel, EveryFoulStopsPlayWithTheRightRestart)
{
    int penalties = 0, freeKicks = 0;
    for (const RunResult& r : *s_runs) {
        EXPECT_EQ("yes", Results(r.out).at("restarts-right")) << r.out;
        for (const std::string& line : Lines(r.out)) {
            if (line.find(": foul by ") == std::string::npos)
                continue;
            EXPECT_NE(std::string::npos, line.find(": right")) << line;
            EXPECT_NE(std::string::npos, line.find("for side 1")) << line;  // the fouled side kicks
            const bool inArea = line.find("in his own area") != std::string::npos;
            EXPECT_NE(std::string::npos, line.find(inArea ? "restart penalty" : "restart free kick")) << line;
            (inArea ? penalties : freeKicks)++;
        }
    }
    EXPECT_GT(freeKicks, 0);
}

TEST_F(RunnerDuel, ABookedDefenderWhoFoulsAgainIsSentOffAndHisSidePlaysOnWithTen)
{
    for (const RunResult& r : *s_runs) {
        const auto res = Results(r.out);
        EXPECT_EQ("yes", res.at("sent-off")) << r.out;
        EXPECT_EQ(10, Count(res, "players-left")) << r.out;
        EXPECT_EQ("yes", res.at("plays-on-with-ten")) << r.out;
        bool red = false;
        for (const std::string& line : Lines(r.out))
            red = red || (line.find("foul by #2") != std::string::npos && line.find("card red") != std::string::npos);
        EXPECT_TRUE(red) << r.out;
    }
}

TEST_F(RunnerDuel, TheSameSeedPrintsTheSameAccount)
{
    const RunResult again = RunRunner("--scenario duel --summary --seed 1");
    EXPECT_EQ(s_runs->at(0).out, again.out);
    const RunResult full = RunRunner("--scenario duel --seed 1");
    EXPECT_EQ(0, full.status);
    EXPECT_NE(std::string::npos, full.out.find("order: defender")) << full.out;
    EXPECT_NE(std::string::npos, full.out.find("key frames loaded")) << full.out;
}

}  // namespace
