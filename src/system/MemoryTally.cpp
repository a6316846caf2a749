/*
 * Keeps held and peak byte counts per kind in atomics, which Add updates without a lock and Remove
 * reaches through Add. Textures take a detour: a map under a mutex remembers the size of each
 * level, so that a new size or a dropped texture becomes a difference for the same totals. Report
 * reads the totals, and a static object can print it at program end.
 */
#include "src/system/MemoryTally.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace memtally {

namespace {

struct Totals {
    std::atomic<int64_t> held[kKindCount];
    std::atomic<int64_t> peak[kKindCount];
};

Totals& Get()
{
    static Totals* totals = [] {
        Totals* t = new Totals();  // kept to the end: sound threads may count late
        for (int i = 0; i < kKindCount; ++i) {
            t->held[i] = 0;
            t->peak[i] = 0;
        }
        return t;
    }();
    return *totals;
}

std::mutex& TextureLock()
{
    // The lock and the map below are allocated and not freed, so both still work while static
    // objects are being destroyed, when the exit report counts textures.
    static std::mutex* m = new std::mutex();
    return *m;
}

// Texture name -> bytes of each level counted for it.
std::map<unsigned, std::map<int, int64_t>>& Textures()
{
    static auto* t = new std::map<unsigned, std::map<int, int64_t>>();
    return *t;
}

// Prints the report at the end of a run that asked for it.
struct ReportAtExit {
    bool wanted = false;
    ReportAtExit()
    {
        // The variable is read once at start-up, and only its first character counts.
        const char* env = std::getenv("TOLVANE_MEMORY_REPORT");
        wanted = env && env[0] == '1';
    }
    ~ReportAtExit()
    {
        if (wanted)
            std::printf("%s\n", Report().c_str());
    }
};
ReportAtExit g_reportAtExit;

}  // namespace

const char* KindName(Kind kind)
{
    switch (kind) {
    case kTextures:
        return "textures";
    case kSounds:
        return "sounds";
    case kArchiveRecords:
        return "archive records";
    default:
        return "?";
    }
}

void Add(Kind kind, int64_t bytes)
{
    if (kind < 0 || kind >= kKindCount || bytes == 0)
        return;
    Totals& t = Get();
    // fetch_add returns the value before the addition, so adding the bytes gives the total right
    // after this call, whatever other threads do.
    const int64_t now = t.held[kind].fetch_add(bytes) + bytes;
    int64_t peak = t.peak[kind].load();
    // A failed exchange loads the current peak into the local value. If this thread has 70 against
    // a peak of 50 and another thread stores 80 first, the retry sees 80 and stops.
    while (now > peak && !t.peak[kind].compare_exchange_weak(peak, now)) {
    }
}

void Remove(Kind kind, int64_t bytes)
{
    Add(kind, -bytes);
}

int64_t Held(Kind kind)
{
    return kind >= 0 && kind < kKindCount ? Get().held[kind].load() : 0;
}

int64_t Peak(Kind kind)
{
    return kind >= 0 && kind < kKindCount ? Get().peak[kind].load() : 0;
}

void SetTextureLevel(unsigned name, int level, int64_t bytes)
{
    if (name == 0 || bytes < 0)
        return;
    int64_t change;
    {
        std::lock_guard<std::mutex> lock(TextureLock());
        // A level not seen before starts at 0, so its full size counts. Going from 4096 to 1024
        // bytes gives a change of -3072.
        int64_t& slot = Textures()[name][level];
        change = bytes - slot;
        slot = bytes;
    }
    Add(kTextures, change);
}

void DropTexture(unsigned name)
{
    int64_t bytes = 0;
    {
        std::lock_guard<std::mutex> lock(TextureLock());
        auto it = Textures().find(name);
        // A name that was not counted, or was dropped before, takes nothing off the total.
        if (it == Textures().end())
            return;
        for (const auto& level : it->second)
            bytes += level.second;
        Textures().erase(it);
    }
    Remove(kTextures, bytes);
}

int TextureCount()
{
    std::lock_guard<std::mutex> lock(TextureLock());
    return (int)Textures().size();
}

std::string Report()
{
    std::string out = "memory held (peak):";
    for (int i = 0; i < kKindCount; ++i) {
        char part[96];
        // Sizes are divided by 1048576, so 1572864 bytes print as 1.5 MB.
        std::snprintf(part, sizeof(part), "%s %s %.1f MB (%.1f MB)", i ? "," : "", KindName((Kind)i),
                      Held((Kind)i) / 1048576.0, Peak((Kind)i) / 1048576.0);
        out += part;
    }
    char count[48];
    std::snprintf(count, sizeof(count), "; %d textures", TextureCount());
    return out + count;
}

void Reset()
{
    {
        std::lock_guard<std::mutex> lock(TextureLock());
        Textures().clear();
    }
    for (int i = 0; i < kKindCount; ++i) {
        Get().held[i] = 0;
        Get().peak[i] = 0;
    }
}

}  // namespace memtally
