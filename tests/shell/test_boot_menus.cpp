// The game program boots through its first state and the splash to the
// title screen, a tap on a screen button changes the screen six frames after
// the release, and screenshots of the splash and the title screen show
// drawn content. The screenshots are kept as build artifacts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/shell/Scenario.h"
#include "tests/shell/WalkLib.h"

namespace {

std::string RunMenusScenario()
{
    return RunGameScenario("menus", std::string("TOLVANE_ARTIFACTS='") + TOLVANE_ARTIFACTS_DIR + "' ");
}

size_t Find(const std::string& out, const std::string& s) { return out.find(s); }

TEST(BootMenus, BootsToTitleScreenTapsAnItemAndDraws)
{
    std::remove((std::string(TOLVANE_ARTIFACTS_DIR) + "/splash.png").c_str());
    std::remove((std::string(TOLVANE_ARTIFACTS_DIR) + "/screen0.png").c_str());
    const std::string out = RunMenusScenario();
    ASSERT_EQ(Find(out, "TIMEOUT"), std::string::npos) << out;

    // States 11, 5, 2 in that order, then the title screen.
    const size_t s11 = Find(out, "enters state 11");
    const size_t s5 = Find(out, "enters state 5");
    const size_t s2 = Find(out, "enters state 2");
    ASSERT_NE(s11, std::string::npos) << out;
    ASSERT_NE(s5, std::string::npos) << out;
    ASSERT_NE(s2, std::string::npos) << out;
    EXPECT_LT(s11, s5);
    EXPECT_LT(s5, s2);
    EXPECT_EQ(Find(out, "enters state 9"), std::string::npos) << out;
    EXPECT_NE(Find(out, "shows screen 0"), std::string::npos) << out;

    // The tap on the exit button released in frame N shows the quit
    // question (screen 109) in frame N + 6.
    const size_t up = Find(out, "debug tap up 784,400 in frame ");
    ASSERT_NE(up, std::string::npos) << out;
    const long release = std::atol(out.c_str() + up + std::string("debug tap up 784,400 in frame ").size());
    EXPECT_NE(Find(out, "frame " + std::to_string(release + 6) + " shows screen 109\n"), std::string::npos) << out;
    EXPECT_NE(Find(out, "first_rc=0"), std::string::npos) << out;

    walk::ExpectScreenShots(
        {std::string(TOLVANE_ARTIFACTS_DIR) + "/splash.png", std::string(TOLVANE_ARTIFACTS_DIR) + "/screen0.png"});
}

}  // namespace
