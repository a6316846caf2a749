// A match loads every file it asks for from the sample data: its load prints
// no line about a missing file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "src/game/Game.h"
#include "src/game/ShellGlobals.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Paths.h"
#include "tests/TestSupport.h"

namespace {

// Starts a match on the data directory named by an environment variable, captures what is printed
// while it loads and scans that text line by line. Without the variable the test is skipped.
// Requiring exactly one completion line keeps a load that stopped early from passing merely
// because it reported nothing missing.
TEST(MatchLoad, FindsEveryFileItAsksFor)
{
    const char* data = std::getenv("TOLVANE_DATA_DIR");
    if (!data || !*data)
        GTEST_SKIP() << "TOLVANE_DATA_DIR is not set";
    const std::string dir = testsupport::MakeTempDir("match_load_files");
    ASSERT_FALSE(dir.empty());
    InitPathRoots();
    // Written after InitPathRoots, which would otherwise replace the temporary save path.
    std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%sKX_", dir.c_str());
    std::string out;
    {
        CGame game;
        game.Initialize();
        CMenuFactory* factory = new CMenuFactory(&game, nullptr);
        game.SetMenuFactory(factory);
        SetCtrlTeamGameplay(0);
        testing::internal::CaptureStdout();
        game.SetGameState(CGameState::GS_MATCH);
        game.Update();
        auto* match = dynamic_cast<CGSMatchPlaying*>(game.GetCurrenState());
        int frames = 0;
        // The limit of 600 frames turns a load that never ends into a failure instead of a hang.
        for (; frames < 600 && match && match->GetPhase() == CGameState::PHASE_LOADING; ++frames)
            game.Update();
        // Pushes buffered output into the capture before it is read.
        std::fflush(stdout);
        out = testing::internal::GetCapturedStdout();
        ASSERT_NE(match, nullptr);
        ASSERT_NE(CGameState::PHASE_LOADING, match->GetPhase()) << "the match was still loading after 600 frames";
    }
    InitPathRoots();
    std::istringstream lines(out);
    int loaded = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(std::string::npos, line.find("missing")) << line;
        loaded += line.find("match moment loaded") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(1, loaded) << "the load ran to its end:\n" << out;
}

}  // namespace
