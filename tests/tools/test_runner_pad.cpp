// The runner's "pad" scenario: a file of timed key presses drives a human's
// pad in open play. The sample script moves the controlled player, passes
// to a team-mate and shoots; a malformed script is refused with the number
// of its bad line.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/RunnerHarness.h"

namespace {

using namespace runner_harness;

// The pad tests read the runner's errors with its output.
RunResult RunWithErrors(const std::string& args) { return RunRunner(args, true); }

// The source tree, as the build tree's cache names it.
std::string SourceDir()
{
    std::ifstream cache(BuildDir() + "/CMakeCache.txt");
    std::string line;
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    while (std::getline(cache, line))
        if (line.rfind(key, 0) == 0)
            return line.substr(key.size());
    return ".";
}

std::string WriteTemp(const std::string& text)
{
    char path[] = "/tmp/tolvane_pad_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return "";
    const ssize_t w = write(fd, text.data(), text.size());
    close(fd);
    return w == (ssize_t)text.size() ? path : "";
}

TEST(RunnerPad, SampleScriptMovesPassesToATeamMateAndShoots)
{
    const std::string pad = SourceDir() + "/tools/match/pads/pass-and-shoot.pad";
    const RunResult r = RunWithErrors("--scenario pad --summary --pad '" + pad + "'");
    ASSERT_EQ(0, r.status) << "runner at " << RunnerPath() << ", data " << DataDir() << "\n" << r.out;
    const auto res = Results(r.out);
    EXPECT_EQ("yes", res.count("moved") ? res.at("moved") : "") << r.out;
    EXPECT_GE(Count(res, "passes-to-team-mate"), 1) << r.out;
    EXPECT_GE(Count(res, "shots"), 1) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("pass completed: #")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("shot: #")) << r.out;
}

TEST(RunnerPad, SameScriptSameAccount)
{
    const std::string pad = SourceDir() + "/tools/match/pads/pass-and-shoot.pad";
    const RunResult a = RunWithErrors("--scenario pad --pad '" + pad + "'");
    const RunResult b = RunWithErrors("--scenario pad --pad '" + pad + "'");
    EXPECT_EQ(0, a.status);
    EXPECT_EQ(a.out, b.out);
}

TEST(RunnerPad, MalformedScriptIsRefusedWithItsLineNumber)
{
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"# header\n500 dir 4\n1200 pass sideways\n", ":3:"},
        {"500 dir 4\n\n400 pass down\n", ":3:"},
        {"500 dir 5\n", ":1:"},
        {"abc dir 4\n", ":1:"},
        {"500 kick down\n", ":1:"},
        {"500 dir\n", ":1:"},
        {"100 dir 4\n200 dir none\n-5 pass up\n", ":3:"},
        {"# only a comment\n", "no events"},
    };
    for (const Case& c : cases) {
        const std::string path = WriteTemp(c.text);
        ASSERT_FALSE(path.empty());
        const RunResult r = RunWithErrors("--scenario pad --pad '" + path + "'");
        unlink(path.c_str());
        EXPECT_EQ(2, r.status) << c.text << r.out;
        EXPECT_NE(std::string::npos, r.out.find(c.where)) << c.text << r.out;
        EXPECT_EQ(std::string::npos, r.out.find("result: shots")) << c.text;
    }
    const RunResult missing = RunWithErrors("--scenario pad --pad /nonexistent/file.pad");
    EXPECT_EQ(2, missing.status);
    const RunResult none = RunWithErrors("--scenario pad");
    EXPECT_EQ(2, none.status);
}

}  // namespace
