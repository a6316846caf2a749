/*
 * Prints a load problem once per name: printed names stay in a set, and one lock covers both the
 * set and the output.
 */
#include "src/system/AssetReport.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace {

std::mutex g_lock;
std::set<std::string> g_reported;

}  // namespace

void ReportAssetProblem(const char* kind, const char* name, const char* problem)
{
    const std::string key = name ? name : "";
    std::lock_guard<std::mutex> hold(g_lock);
    // The insert both tests and records the name. Kind and problem are not in the key, so a
    // different problem with the same name stays silent.
    if (!g_reported.insert(key).second)
        return;
    std::printf("%s \"%s\": %s\n", kind ? kind : "asset", key.c_str(), problem ? problem : "cannot be loaded");
    std::fflush(stdout);
}

void ResetAssetReports()
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_reported.clear();
}
