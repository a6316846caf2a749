#include "tools/match/Scenario.h"

#include <cstring>
#include <vector>

namespace {
struct Entry {
    const char* name;
    const char* help;
    MatchScenarioFn fn;
};
std::vector<Entry>& Scenarios()
{
    static std::vector<Entry> list;
    return list;
}
}  // namespace

MatchScenarioRegistrar::MatchScenarioRegistrar(const char* name, const char* help, MatchScenarioFn fn)
{
    Scenarios().push_back({name, help, fn});
}

int RunMatchScenario(const char* name, int argc, char** argv, FILE* out, FILE* err)
{
    for (const Entry& e : Scenarios())
        if (std::strcmp(e.name, name) == 0)
            return e.fn(argc, argv, out);
    std::fprintf(err, "unknown scenario \"%s\"; scenarios:\n", name);
    for (const Entry& e : Scenarios())
        std::fprintf(err, "  %-16s %s\n", e.name, e.help);
    return 2;
}
