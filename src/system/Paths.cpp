#include "src/system/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

char g_moudlePath[512] = "/opt/Tolvane2011/data/";
char g_saveDataPath[512] = "/home/user/KX2011_";

namespace {

// Copies `src` into a 512-byte root, optionally ending it with '/'. A value
// that does not fit is refused (the root keeps its default) so that no path
// is ever built from a silently shortened root.
void SetRoot(char* root, const char* src, const char* fallback, bool wantSlash)
{
    const size_t cap = 512;
    size_t len = std::strlen(src);
    bool addSlash = wantSlash && (len == 0 || src[len - 1] != '/');
    if (len + (addSlash ? 1 : 0) + 1 > cap) {
        std::printf("path root too long, using %s\n", fallback);
        std::snprintf(root, cap, "%s", fallback);
        return;
    }
    std::memcpy(root, src, len);
    if (addSlash)
        root[len++] = '/';
    root[len] = '\0';
}

}  // namespace

void InitPathRoots()
{
    static const char kDataDefault[] = "/opt/Tolvane2011/data/";
    static const char kSaveDefault[] = "/home/user/KX2011_";

    const char* data = std::getenv("TOLVANE_DATA_DIR");
    SetRoot(g_moudlePath, data && data[0] ? data : kDataDefault, kDataDefault, true);

    const char* save = std::getenv("TOLVANE_SAVE_PREFIX");
    SetRoot(g_saveDataPath, save && save[0] ? save : kSaveDefault, kSaveDefault, false);
}
