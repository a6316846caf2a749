// Runs one scenario of tests/shell/game_scenario.sh against the game program
// on a private session bus and returns everything it printed.
#pragma once

#include <cstdlib>
#include <string>

#include "tests/shell/WalkLib.h"

inline std::string RunGameScenario(const std::string& scenario, const std::string& envPrefix = std::string())
{
    // The bus session and the script get SIGTERM from the kernel when the test
    // program ends early (the script then stops its server and program).
    // TOLVANE_WALK_GAME_BIN runs another build of the program (to compare).
    const char* other = std::getenv("TOLVANE_WALK_GAME_BIN");
    const std::string game = other && *other ? other : TOLVANE_GAME_BIN;
    std::string cmd = envPrefix + "exec setpriv --pdeathsig TERM dbus-run-session -- setpriv --pdeathsig TERM bash '" +
                      TOLVANE_SCENARIO_SCRIPT + "' '" + game + "' " + scenario + " 2>&1";
    return walk::RunCommand(cmd);
}
