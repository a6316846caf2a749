// The game program as a whole, each test on a private session bus: the
// frame loop runs, a second start hands over to the first, SIGTERM ends it
// cleanly, bus commands are answered as the protocol says, and missing or
// broken core data ends the program with one line saying what and where.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/shell/Scenario.h"

namespace {

std::string RunScenario(const char* scenario) { return RunGameScenario(scenario); }

bool Has(const std::string& out, const std::string& s) { return out.find(s) != std::string::npos; }

// Each scenario brings its own session bus and X server.
class ProgramTest : public ::testing::Test {};

TEST_F(ProgramTest, FrameLoopRunsAndSigtermEndsWithZero)
{
    std::string out = RunScenario("frames");
    EXPECT_TRUE(Has(out, "-------------------Register OK")) << out;
    EXPECT_TRUE(Has(out, "frames 20 state 11")) << out;
    EXPECT_TRUE(Has(out, "\nRecive SIGTERM 15\n")) << out;
    EXPECT_TRUE(Has(out, "first_rc=0")) << out;
    EXPECT_FALSE(Has(out, "TIMEOUT")) << out;
    // A normal start says nothing that reads like an error: no handler
    // refused for a signal that cannot be caught, no failed check for a
    // second instance when there is none.
    const size_t log = out.find("== first\n");
    ASSERT_NE(log, std::string::npos) << out;
    const std::string game = out.substr(log);
    for (const char* word : {"Handler SIGKILL", "Error ---", "FAIL", "IsRunning", "Another instance"})
        EXPECT_FALSE(Has(game, word)) << word << " in\n" << game;
}

TEST_F(ProgramTest, SecondStartSendsMaximizeAndExits)
{
    std::string out = RunScenario("second");
    EXPECT_TRUE(Has(out, "second_rc=0")) << out;
    size_t second = out.find("== second");
    size_t first = out.find("== first");
    ASSERT_NE(second, std::string::npos) << out;
    ASSERT_NE(first, std::string::npos) << out;
    std::string secondLog = out.substr(second, first - second);
    EXPECT_TRUE(Has(secondLog, "Another instance of the game is running: it is brought to the front")) << secondLog;
    EXPECT_TRUE(Has(secondLog, "call ok")) << secondLog;
    EXPECT_FALSE(Has(secondLog, "Register OK")) << secondLog;
    std::string firstLog = out.substr(first);
    EXPECT_TRUE(Has(firstLog, "MAXIMIZE")) << firstLog;
    EXPECT_TRUE(Has(out, "first_rc=0")) << out;
}

// "QUIT" and "RESUMEGAME" from any process but the companion the game
// started change nothing: the game keeps running its frames. (The companion
// walk shows the companion's own "RESUMEGAME" handing the screen back.)
TEST_F(ProgramTest, QuitAndResumeGameFromAStrangerAreIgnored)
{
    std::string out = RunScenario("quit");
    EXPECT_TRUE(Has(out, "sent QUIT rc=0")) << out;
    EXPECT_TRUE(Has(out, "alive_after_quit")) << out;
    EXPECT_TRUE(Has(out, "QUIT ignored")) << out;
    EXPECT_TRUE(Has(out, "RESUMEGAME ignored")) << out;
    EXPECT_FALSE(Has(out, "game resumed")) << out;
    EXPECT_TRUE(Has(out, "frames_after_stranger")) << out;
    EXPECT_TRUE(Has(out, "first_rc=0")) << out;
    EXPECT_FALSE(Has(out, "TIMEOUT")) << out;
}

// A misspelt option, a number that belongs to no option, a value out of
// range or a length or speed that goes with no match: the program says what
// is wrong and how it is used, and ends with the usage status 2 instead of
// starting a match nobody asked for.
TEST_F(ProgramTest, BadCommandLineIsRefusedWithUsageAndStatusTwo)
{
    const std::string out = RunScenario("badargs");
    const char* lines[] = {"--cpux",         "--match --cpux",    "--match 3 7 9",  "--match 3 406",
                           "--match -1 2",   "--match --length 9", "--match --ratio 3", "--length 4",
                           "--ratio 8",      "--cpu --ratio 3",   "extra"};
    for (const char* line : lines) {
        const std::string head = std::string("args [") + line + "] rc=";
        const size_t at = out.find(head);
        ASSERT_NE(at, std::string::npos) << line << "\n" << out;
        const size_t next = out.find("args [", at + 1);
        const std::string block = out.substr(at, next == std::string::npos ? std::string::npos : next - at);
        EXPECT_TRUE(Has(block, head + "2 ")) << block;
        EXPECT_TRUE(Has(block, "| usage: Tolvane2011 [--match [HOME AWAY]] [--cpu]")) << block;
        EXPECT_FALSE(Has(block, "frames ")) << block;
        EXPECT_FALSE(Has(block, "Register")) << block;
    }
    EXPECT_TRUE(Has(out, "| unknown option --cpux")) << out;
    EXPECT_TRUE(Has(out, "| unexpected number 9")) << out;
    EXPECT_TRUE(Has(out, "| unknown option extra")) << out;
    EXPECT_TRUE(Has(out, "| --length and --ratio go with --match or --cpu")) << out;
}

// Each damaged copy of the sample data: the status, and what the one line
// must name.
TEST_F(ProgramTest, MissingOrBrokenCoreDataEndsWithOneLine)
{
    struct Case {
        const char* scenario;
        int status;
        const char* names;
    } cases[] = {
        {"nodata", 2, "the data directory "},
        {"emptypak", 2, "res.pak in the data directory "},
        {"corruptpak", 2, "res.pak in the data directory "},
        {"cutpak", 2, "res.pak in the data directory "},
        {"noshaders", 2, "shaders/main.vert in the data directory "},
        {"badshader", 3, "the shader files shaders/ in the data directory "},
    };
    const char* detail[] = {"/data/ is missing", "is empty", "is damaged", "is damaged", "is missing",
                            "do not compile: "};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        std::string out = RunScenario(c.scenario);
        EXPECT_TRUE(Has(out, "data_rc=" + std::to_string(c.status) + "\n")) << out;
        size_t log = out.find("== first\n");
        ASSERT_NE(log, std::string::npos) << out;
        std::string first = out.substr(log);
        // Exactly one line tells the problem, naming the file, the data
        // directory the program looked in and how to set it.
        size_t at = first.find("Tolvane2011 cannot start: ");
        ASSERT_NE(at, std::string::npos) << out;
        EXPECT_EQ(first.find("Tolvane2011 cannot start: ", at + 1), std::string::npos) << out;
        std::string line = first.substr(at, first.find('\n', at) - at);
        EXPECT_TRUE(Has(line, c.names)) << line;
        EXPECT_TRUE(Has(line, detail[i])) << line;
        EXPECT_TRUE(Has(line, "/data/")) << line;
        EXPECT_TRUE(Has(line, "(TOLVANE_DATA_DIR sets the data directory)")) << line;
        // No frame was drawn.
        EXPECT_FALSE(Has(first, "frames ")) << out;
        ++i;
    }
}

}  // namespace
