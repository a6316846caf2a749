// Replay store readers on a hostile "REPLAY.REC": start-up check, slot map,
// count, level bytes and the list's read of each used slot's first bytes.
// The save area lies in memory (/dev/shm) where there is one: every save
// writes a whole copy and syncs it, which on a disk costs far more than the
// readers under test. It is emptied after each input, so that every input
// meets the same area (no damaged copies kept by earlier inputs).
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "src/game/ReplaySave.h"
#include "src/system/Paths.h"

namespace {

std::string g_dir;

// Leaves no scratch files behind when the fuzzer exits (the store, the
// upload file, a damaged store kept aside, a temporary copy).
void RemoveSaveArea()
{
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
}

// Empties the save area, keeping the folder.
void ClearSaveArea()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(g_dir, ec))
        std::filesystem::remove_all(entry.path(), ec);
}

bool SetUpSaveArea()
{
    const char* base = std::getenv("TOLVANE_TEST_TMP");
    std::string root = base && *base ? base : "/tmp";
    if (access("/dev/shm", W_OK | X_OK) == 0)
        root = "/dev/shm";
    std::string tmpl = root + "/fuzz_replay_XXXXXX";
    char* dir = mkdtemp(&tmpl[0]);
    if (!dir)
        return false;
    g_dir = dir;
    std::atexit(RemoveSaveArea);
    std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%s/KX2011_", dir);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = SetUpSaveArea();
    if (!ready)
        return 0;
    std::string path = std::string(g_saveDataPath) + "REPLAY.REC";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);

    CReplaySave store("REPLAY.REC");
    store.Initialize();
    store.SaveStartUpCheck();
    unsigned map = store.GetSaveMap();
    (void)store.GetReplayCount();
    static unsigned char entry[861];
    // As the game's list does: the level and the first bytes of each used
    // slot (the map comes from the input, so any slot may be used), and the
    // two numbers just outside the slots. Every read opens the file again, so
    // reading the unused slots too cost a third of each input.
    for (int slot = -1; slot <= 32; ++slot) {
        const bool used = slot >= 0 && slot < 32 && (map & (1u << slot));
        if (!used && slot != -1 && slot != 32)
            continue;
        (void)store.GetReplayLevel(slot);
        (void)store.GetReplay(slot, entry, sizeof(entry));
    }
    if (size)
        store.DeleteReplay(data[0] & 31);
    ClearSaveArea();
    return 0;
}
