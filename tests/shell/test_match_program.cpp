// The game program started with "--match --cpu" goes from the start straight
// into a CPU-versus-CPU friendly, plays it to full time and returns to the
// menus. Screenshots of the kick-off, the first shot, the first goal (when
// one comes) and full time are kept under the test run's temporary area,
// folder match_shots.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/shell/Scenario.h"

namespace {

bool Has(const std::string& out, const std::string& s) { return out.find(s) != std::string::npos; }

std::string ShotsDir()
{
    const char* tmp = std::getenv("TOLVANE_TEST_TMP");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/match_shots";
}

TEST(MatchProgramTest, CpuMatchPlaysToFullTimeAndReturnsToTheMenus)
{
    const std::string dir = ShotsDir();
    for (const char* name : {"match_kickoff.png", "match_shot.png", "match_goal.png", "match_fulltime.png"})
        std::remove((dir + "/" + name).c_str());
    const std::string out = RunGameScenario("match", "TOLVANE_ARTIFACTS='" + dir + "' ");
    ASSERT_FALSE(Has(out, "TIMEOUT")) << out;

    // Boot, then the match state straight away, then the menus.
    const size_t boot = out.find("enters state 11");
    const size_t match = out.find("enters state 3");
    const size_t menus = out.find("enters state 2");
    ASSERT_NE(boot, std::string::npos) << out;
    ASSERT_NE(match, std::string::npos) << out;
    ASSERT_NE(menus, std::string::npos) << out;
    EXPECT_LT(boot, match);
    EXPECT_LT(match, menus);
    EXPECT_FALSE(Has(out, "enters state 5")) << "the title splash was shown\n" << out;
    EXPECT_TRUE(Has(out, "friendly match 12 - 1 (CPU against CPU)")) << out;

    // Kick-off before full time, full time before the menus.
    const size_t kickoff = out.find("match moment kickoff");
    const size_t fulltime = out.find("match moment fulltime");
    ASSERT_NE(kickoff, std::string::npos) << out;
    ASSERT_NE(fulltime, std::string::npos) << out;
    EXPECT_LT(kickoff, fulltime);
    EXPECT_LT(fulltime, menus);
    EXPECT_TRUE(Has(out, "first_rc=0")) << out;

    // The screenshots: kick-off and full time always, the goal when one was
    // scored, else the first shot.
    const bool goal = Has(out, "match moment goal");
    const bool shot = Has(out, "match moment shot");
    std::vector<std::string> shots = {"match_kickoff.png", "match_fulltime.png"};
    if (goal)
        shots.push_back("match_goal.png");
    else if (shot)
        shots.push_back("match_shot.png");
    for (const std::string& name : shots) {
        QImage img(QString::fromStdString(dir + "/" + name));
        ASSERT_FALSE(img.isNull()) << name << "\n" << out;
        EXPECT_EQ(img.width(), 854) << name;
        EXPECT_EQ(img.height(), 480) << name;
    }
    std::printf("match screenshots in %s (goal %s, shot %s)\n", dir.c_str(), goal ? "yes" : "no",
                shot ? "yes" : "no");
}

}  // namespace
