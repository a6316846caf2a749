// The save file on hostile bytes: the input becomes "kxbsav" (as it is, or
// laid over a file of the current or the older length so that the image
// readers are reached) or the journal beside a fresh file, and the store
// starts on it; the database image readers also run on the input directly.
// Nothing may crash, and a start always leaves a file of the right length.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "src/game/modes/Tournament.h"
#include "src/game/modes/store/SaveFileIO.h"
#include "src/system/Paths.h"
#include "src/system/Stream.h"

namespace {

std::string g_dir;

// The scratch folder goes when the fuzzer ends (it holds a 16 MB file).
void RemoveDir()
{
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
}

std::string Dir()
{
    static std::string dir;
    if (dir.empty()) {
        // Every input writes a whole save file: in memory (/dev/shm) where
        // there is such a folder.
        std::string tmpl = access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm/fuzz_savefile_XXXXXX"
                                                                 : "/tmp/fuzz_savefile_XXXXXX";
        const char* d = mkdtemp(&tmpl[0]);
        if (!d)
            std::abort();
        g_dir = d;
        std::atexit(RemoveDir);
        dir = std::string(d) + "/";
        InitPathRoots();
        std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%sKX_", dir.c_str());
    }
    return dir;
}

void Put(const std::string& path, const std::vector<uint8_t>& bytes, long length)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (length > (long)bytes.size() && truncate(path.c_str(), length) != 0)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string path = Dir() + "KX_kxbsav";
    const std::vector<uint8_t> body(data + 1, data + size);
    std::remove((path + ".bad").c_str());
    std::remove((path + "jnl").c_str());
    {
        CTournament store;
        // The readers on the bytes themselves.
        std::vector<uint8_t> copy = body;
        CMemoryStream a(copy.empty() ? nullptr : copy.data(), (int)copy.size());
        store.LoadDataBase(a);
        CMemoryStream b(copy.empty() ? nullptr : copy.data(), (int)copy.size());
        store.LoadDataBase100(b);
        CMemoryStream c(copy.empty() ? nullptr : copy.data(), (int)copy.size());
        store.LoadChallengeDataBase(c);
    }
    switch (data[0] % 4) {
    case 0:
        Put(path, body, 0);
        break;
    case 1: {
        std::vector<uint8_t> f = body;
        if (f.size() >= 4)
            f[0] = 2, f[1] = 0, f[2] = 0, f[3] = 2;
        Put(path, f, CTournament::kSaveFileLength);
        break;
    }
    case 2: {
        std::vector<uint8_t> f = body;
        if (f.size() >= 4)
            f[0] = 2, f[1] = 0, f[2] = 0, f[3] = 1;
        Put(path, f, CTournament::kOlderFileLength);
        break;
    }
    default:
        Put(path, {}, CTournament::kSaveFileLength);
        Put(path + "jnl", body, 0);
        break;
    }
    CTournament store;
    const int result = store.SaveStartUpCheck();
    if (result != CTournament::kStartFailed && !store.IsSaveDisabled() &&
        SaveFileIO::FileLength(path) != CTournament::kSaveFileLength)
        __builtin_trap();
    return 0;
}
