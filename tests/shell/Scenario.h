// Runs one scenario of tests/shell/game_scenario.sh against the game program
// on a private session bus and returns everything it printed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

inline std::string RunGameScenario(const std::string& scenario, const std::string& envPrefix = std::string())
{
    // The bus session and the script get SIGTERM from the kernel when the test
    // program ends early (the script then stops its server and program).
    // TOLVANE_WALK_GAME_BIN runs another build of the program (to compare).
    const char* other = std::getenv("TOLVANE_WALK_GAME_BIN");
    const std::string game = other && *other ? other : TOLVANE_GAME_BIN;
    std::string cmd = envPrefix + "exec setpriv --pdeathsig TERM dbus-run-session -- setpriv --pdeathsig TERM bash '" +
                      TOLVANE_SCENARIO_SCRIPT + "' '" + game + "' " + scenario + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}
