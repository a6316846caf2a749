// The save file on hostile bytes: the input becomes "kxbsav" (as it is, or
// laid over a file of the current or the older length so that the image
// readers are reached) or the journal beside a fresh file, and the store
// starts on it; the database image readers also run on the input directly.
// Nothing may crash, and a start always leaves a file of the right length.
//
// A damaged file is kept aside and a fresh 16.9 MB file written in its
// place. Writing that file costs about fifty times more than all the
// reading and checking before it, and it is the same file for every input. So for
// most inputs the damaged file cannot be kept: the store then starts without
// saving (its own path for that case). One input in kFreshEvery (chosen by a
// hash of its bytes, so a run repeats) is kept and a fresh file written.
//
// The file that cannot be kept lies in a folder of its own under a name of
// 252 characters: its journal and temporary names ("kxbsavjnl",
// "kxbsavtmp") still fit the file system's 255, but the kept name
// ("kxbsav.bad") does not, so keeping it fails at once (as a refused rename
// does). Earlier, every one of the 100 kept names was taken, and the store
// looked at all of them on every input: that cost more than the rest of the
// start.
//
// The store runs on the sample team database (the build's data folder), so
// that a whole image is taken and the start reaches the checks behind it.
// Inputs of mode 4 are changes to a whole save made once at the first input:
// a club manager career, a league and a cup, each saved with its database
// copy. The input picks one part of the file (the header's settings, an
// image, a copy, a ruler slot), bytes laid over it at an offset, and whether
// the checksums stay beside the file. The store then starts and loads every
// saved competition: with the checksums, a changed copy or slot must be
// refused, never loaded.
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
#include "src/system/ResFile.h"
#include "src/game/modes/store/SaveFileIO.h"
#include "src/system/Paths.h"
#include "src/system/SafeFile.h"
#include "src/system/Stream.h"

namespace {

std::string g_dir;

// The scratch folder goes when the fuzzer ends (it holds 16 MB files).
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
        // The sample database of the build, unless the run names another.
        setenv("TOLVANE_DATA_DIR", TOLVANE_FUZZ_DATA_DIR, 0);
        InitPathRoots();
        static CResFile res, db;
        static CResourceManager manager;
        if (res.Open("res.pak") == 1)
            manager.AddResFile(&res, 2);
        if (db.Open("res_db.pak") == 1)
            manager.AddResFile(&db, 2);
        SetGameResourceManager(&manager);
    }
    return dir;
}

// The save-area prefix of an input: "KX_" for one whose damaged file is kept,
// else one that makes "kxbsav" a name of 252 characters.
std::string Prefix(bool keep)
{
    enum { kLongName = 252 };
    static const std::string kLong = std::string(kLongName - 7, 'K') + "_";
    return Dir() + (keep ? std::string("KX_") : kLong);
}

// The fresh file is the same for every input; one input in 256 still writes
// it tens of thousands of times in a long run.
enum { kFreshEvery = 256 };

// FNV-1a of the input.
uint64_t Hash(const uint8_t* data, size_t size)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 1099511628211ull;
    return h;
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

// The whole save of mode 4: its file and checksums, and the saved types.
struct WholeSave {
    std::string prefix;
    std::vector<uint8_t> file, sums;
    std::vector<int> types;
};

const int kSavedTypes[] = {CL_MASTER_LEAGUE, CL_ENGLAND_LEAGUE, CL_EUROPE_CUP};

const WholeSave& Whole()
{
    static WholeSave w;
    if (!w.prefix.empty())
        return w;
    w.prefix = Dir() + "KXW_";
    std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%s", w.prefix.c_str());
    {
        CTournament store;
        store.SaveStartUpCheck();
        for (int t : kSavedTypes) {
            store.EnterTournament(t);
            if (store.NewTournament()) {
                store.InitTournament(t == CL_EUROPE_CUP ? 30 : t == CL_MASTER_LEAGUE ? 100 : 3);
                if (store.SaveTournament())
                    w.types.push_back(t);
            }
            store.ExitTournament();
        }
    }
    const std::string path = w.prefix + "kxbsav";
    w.file.resize(CTournament::kSaveFileLength);
    if (w.types.empty() || !SaveFileIO::ReadAt(path, 0, w.file.data(), w.file.size()))
        std::abort();  // the sample database is missing: nothing here would be reached
    const long n = SaveFileIO::FileLength(path + "sum");
    w.sums.resize(n > 0 ? (size_t)n : 0);
    if (n <= 0 || !SaveFileIO::ReadAt(path + "sum", 0, w.sums.data(), w.sums.size()))
        std::abort();
    return w;
}

// Mode 4: [part] [offset, 3 bytes] [flags] then the bytes laid over the part.
void RunWholeSave(const std::vector<uint8_t>& body)
{
    const WholeSave& w = Whole();
    std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%s", w.prefix.c_str());
    const std::string path = w.prefix + "kxbsav";
    if (body.size() < 5)
        return;
    const int part = body[0] % CTournament::kPartCount;
    long offset, length;
    CTournament::GetPart(part, offset, length);
    long at = (long)((uint32_t)body[1] << 16 | (uint32_t)body[2] << 8 | body[3]) % length;
    if (part == CTournament::kPartHeader)
        at = CTournament::kSettingOffset + at % (CTournament::kTrophyOffset - CTournament::kSettingOffset);
    const bool keepSums = (body[4] & 1) == 0;
    std::vector<uint8_t> bytes(w.file.begin() + offset, w.file.begin() + offset + length);
    // In the header only the settings are laid over: the words after them
    // (the trophy and saved-type counts) mark a whole header, and a file
    // without them is damaged as a whole, checksums or not.
    const long end = part == CTournament::kPartHeader ? (long)CTournament::kTrophyOffset : length;
    const size_t n = std::min(body.size() - 5, (size_t)(end - at));
    std::copy(body.begin() + 5, body.begin() + 5 + (long)n, bytes.begin() + at);
    const bool changed = !std::equal(bytes.begin(), bytes.end(), w.file.begin() + offset);

    // The file is the whole save with only this part changed.
    FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f)
        std::abort();
    std::fseek(f, offset, SEEK_SET);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (keepSums)
        Put(path + "sum", w.sums, 0);
    else
        std::remove((path + "sum").c_str());
    bool replaced = false;
    {
        CTournament store;
        // Only a part changed: with the checksums the file is never
        // replaced (a damaged image is made afresh). Without them an image
        // with impossible counts still makes the whole file damaged.
        replaced = store.SaveStartUpCheck() != CTournament::kStartLoaded;
        if (replaced && keepSums)
            __builtin_trap();
        for (int t : replaced ? std::vector<int>() : w.types) {
            store.EnterTournament(t);
            const bool loaded = store.LoadTournament();
            // A changed copy or slot of a saved type, with its checksum.
            const bool hit = part == CTournament::kPartCopy + t || part == CTournament::kPartSlot + t;
            if (keepSums && changed && hit && loaded)
                __builtin_trap();
            if (!loaded && !store.LastLoadDamaged())
                __builtin_trap();  // a saved game either loads or is reported damaged
            store.ExitTournament();
        }
    }
    // Back to the whole save: every part a start may have made afresh, or
    // the whole file when a fresh one took its place.
    if (replaced)
        Put(path, w.file, 0);
    f = std::fopen(path.c_str(), "r+b");
    if (!f)
        std::abort();
    for (int p : {(int)CTournament::kPartHeader, (int)CTournament::kPartChallenge, (int)CTournament::kPartBase, part}) {
        CTournament::GetPart(p, offset, length);
        std::fseek(f, offset, SEEK_SET);
        std::fwrite(w.file.data() + offset, 1, (size_t)length, f);
    }
    std::fclose(f);
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(Dir(), ec))
        if (e.path().filename().string().rfind("KXW_kxbsav.", 0) == 0)
            std::filesystem::remove(e.path(), ec);
}

}  // namespace

// Freed blocks wait in the sanitizer's quarantine (256 MB by default) before
// they are used again, so that a use after free is caught. Each input here
// builds and frees a whole store, a few MB in a thousand blocks: with the
// default, every allocation took memory not touched for a hundred inputs,
// and the cache and page misses cost more than the rest of the input. 32 MB
// still holds what several whole inputs free (a use after free inside an
// input, or of the previous input's store, is still caught). ASAN_OPTIONS
// given to a run override this.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=32"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] % 5 == 4) {
        RunWholeSave(std::vector<uint8_t>(data + 1, data + size));
        return 0;
    }
    const bool keep = Hash(data, size) % kFreshEvery == 0;
    const std::string prefix = Prefix(keep);
    std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%s", prefix.c_str());
    const std::string path = prefix + "kxbsav";
    const std::vector<uint8_t> body(data + 1, data + size);
    // The name the damaged file is kept under is free again.
    if (keep)
        std::remove(SafeFile::KeptName(path.c_str(), 0).c_str());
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
    switch (data[0] % 5) {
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
