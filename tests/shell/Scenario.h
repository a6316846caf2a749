// Runs one scenario of tests/shell/game_scenario.sh against the game program
// on a private session bus and returns everything it printed.
#pragma once

#include <cstdio>
#include <string>

inline std::string RunGameScenario(const std::string& scenario, const std::string& envPrefix = std::string())
{
    std::string cmd = envPrefix + "dbus-run-session -- bash '" + TOLVANE_SCENARIO_SCRIPT + "' '" + TOLVANE_GAME_BIN +
                      "' " + scenario + " 2>&1";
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
