#include "tools/match/Scenario.h"

#include <cstring>
#include <vector>

#include "src/system/Paths.h"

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

CScenarioArchives::CScenarioArchives()
{
    InitPathRoots();
    m_main = std::make_unique<CResFile>();
    if (m_main->Open("res.pak"))
        m_manager.AddResFile(m_main.get(), 1);
    else
        m_main.reset();
    SetGameResourceManager(&m_manager);
}

CScenarioArchives::~CScenarioArchives()
{
    SetGameResourceManager(nullptr);
    if (m_main)
        m_manager.RemoveResFile(m_main.get());
}
