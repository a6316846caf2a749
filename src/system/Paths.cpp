#include "src/system/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

char g_moudlePath[512] = "/opt/Tolvane2011/data/";
char g_saveDataPath[512] = "/home/user/KX2011_";

namespace {

// Copies `src` into a 512-byte root, optionally ending it with '/'. A value
// that does not fit is refused: the root takes its default (so no path is
// ever built from a silently shortened root) and the answer says which
// variable was too long, for the program to refuse to run on.
std::string SetRoot(char* root, const char* src, const char* fallback, bool wantSlash, const char* variable)
{
    const size_t cap = 512;
    size_t len = std::strlen(src);
    bool addSlash = wantSlash && (len == 0 || src[len - 1] != '/');
    if (len + (addSlash ? 1 : 0) + 1 > cap) {
        std::snprintf(root, cap, "%s", fallback);
        return std::string(variable) + " is " + std::to_string(len) + " characters long; at most " +
               std::to_string(cap - 1 - (wantSlash ? 1 : 0)) + " are allowed";
    }
    std::memcpy(root, src, len);
    if (addSlash)
        root[len++] = '/';
    root[len] = '\0';
    return std::string();
}

}  // namespace

std::string InitPathRoots()
{
    static const char kDataDefault[] = "/opt/Tolvane2011/data/";
    static const char kSaveDefault[] = "/home/user/KX2011_";

    const char* data = std::getenv("TOLVANE_DATA_DIR");
    std::string problem =
        SetRoot(g_moudlePath, data && data[0] ? data : kDataDefault, kDataDefault, true, "TOLVANE_DATA_DIR");

    const char* save = std::getenv("TOLVANE_SAVE_PREFIX");
    const std::string saveProblem =
        SetRoot(g_saveDataPath, save && save[0] ? save : kSaveDefault, kSaveDefault, false, "TOLVANE_SAVE_PREFIX");
    if (problem.empty())
        problem = saveProblem;
    return problem;
}
