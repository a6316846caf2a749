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

std::string RunnerPath()
{
    if (const char* env = std::getenv("TOLVANE_MATCH_RUNNER"))
        return env;
    return BuildDir() + "/tools/tolvane_match";
}

std::string DataDir()
{
    if (const char* env = std::getenv("TOLVANE_DATA_DIR"))
        if (env[0])
            return env;
    return BuildDir() + "/data/";
}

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

struct RunResult {
    int status = -1;
    std::string out;
};

// Runs the runner; standard error is kept with the output.
RunResult RunRunner(const std::string& args)
{
    RunResult r;
    const std::string cmd = "TOLVANE_DATA_DIR='" + DataDir() + "' " + RunnerPath() + " " + args + " 2>&1";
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

std::map<std::string, std::string> Results(const std::string& out)
{
    std::map<std::string, std::string> r;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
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
    const RunResult r = RunRunner("--scenario pad --summary --pad '" + pad + "'");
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
    const RunResult a = RunRunner("--scenario pad --pad '" + pad + "'");
    const RunResult b = RunRunner("--scenario pad --pad '" + pad + "'");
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
        const RunResult r = RunRunner("--scenario pad --pad '" + path + "'");
        unlink(path.c_str());
        EXPECT_EQ(2, r.status) << c.text << r.out;
        EXPECT_NE(std::string::npos, r.out.find(c.where)) << c.text << r.out;
        EXPECT_EQ(std::string::npos, r.out.find("result: shots")) << c.text;
    }
    const RunResult missing = RunRunner("--scenario pad --pad /nonexistent/file.pad");
    EXPECT_EQ(2, missing.status);
    const RunResult none = RunRunner("--scenario pad");
    EXPECT_EQ(2, none.status);
}

}  // namespace
