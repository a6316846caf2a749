// The game program as a whole, each test on a private session bus: the
// frame loop runs, a second start hands over to the first, SIGTERM ends it
// cleanly, and bus commands are answered as the protocol says.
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
    EXPECT_TRUE(Has(secondLog, "-------------------IsRunning OK")) << secondLog;
    EXPECT_TRUE(Has(secondLog, "call ok")) << secondLog;
    EXPECT_FALSE(Has(secondLog, "Register OK")) << secondLog;
    std::string firstLog = out.substr(first);
    EXPECT_TRUE(Has(firstLog, "MAXIMIZE")) << firstLog;
    EXPECT_TRUE(Has(out, "first_rc=0")) << out;
}

TEST_F(ProgramTest, QuitFromAStrangerIsIgnoredAndResumeGameResumes)
{
    std::string out = RunScenario("quit");
    EXPECT_TRUE(Has(out, "sent QUIT rc=0")) << out;
    EXPECT_TRUE(Has(out, "alive_after_quit")) << out;
    EXPECT_TRUE(Has(out, "QUIT ignored")) << out;
    EXPECT_TRUE(Has(out, "game resumed")) << out;
    EXPECT_TRUE(Has(out, "frames_after_resume")) << out;
    EXPECT_TRUE(Has(out, "first_rc=0")) << out;
    EXPECT_FALSE(Has(out, "TIMEOUT")) << out;
}

}  // namespace
