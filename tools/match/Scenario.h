// Scripted scenarios of the match runner: small set-ups that drive one part
// of the match (the ball from a table of kicks, a scripted ball sent out of
// play, a scripted order to one player ...) and print what happens, so that a
// person can watch that part without a screen.
//   tolvane_match --scenario NAME [--seed N] [args...]
// Each scenario registers itself from its own source file:
//   static MatchScenarioRegistrar reg("ball-test", "kicks from a table", RunBallTest);
#pragma once

#include <cstdio>
#include <memory>

#include "src/system/ResFile.h"

// Runs the scenario with the arguments that follow its name; returns the exit code.
using MatchScenarioFn = int (*)(int argc, char** argv, FILE* out);

struct MatchScenarioRegistrar {
    MatchScenarioRegistrar(const char* name, const char* help, MatchScenarioFn fn);
};

// Finds and runs scenario name; returns 2 (with the list on err) when unknown.
int RunMatchScenario(const char* name, int argc, char** argv, FILE* out, FILE* err);

// The sample data's "res.pak" (form.bin, ai.bin, formationtactic.bin ...),
// opened from the data folder (TOLVANE_DATA_DIR) and installed as the game's
// archives for the lifetime of the object; without it the match data stay empty.
class CScenarioArchives {
public:
    CScenarioArchives();
    ~CScenarioArchives();
    CScenarioArchives(const CScenarioArchives&) = delete;
    CScenarioArchives& operator=(const CScenarioArchives&) = delete;
    bool IsOpen() const { return m_main != nullptr; }

private:
    CResourceManager m_manager;
    std::unique_ptr<CResFile> m_main;
};
