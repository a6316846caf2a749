// Database loading on hostile files: the input is split into the seven
// database files (team, rank, player, name, challenge team, challenge player,
// challenge name) by six little-endian 16-bit lengths at its start; the
// store loads them and every view and roster operation runs over the result.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <sanitizer/asan_interface.h>

#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Stream.h"

// Freed blocks wait in the sanitizer's quarantine (256 MB by default) before
// they are used again, so that a use after free is caught. The store's player
// table is rebuilt at each input's size, so with the default nearly every
// input took memory untouched for many inputs (page and cache misses). 32 MB
// still holds what many whole inputs free. ASAN_OPTIONS given to a run
// override this.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=32"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enum { kFiles = 7, kLengths = kFiles - 1 };
    if (size < 2 * kLengths)
        return 0;
    size_t offset[kFiles], length[kFiles];
    size_t at = 2 * kLengths;
    for (int i = 0; i < kFiles; ++i) {
        size_t n = size - at;
        if (i < kLengths) {
            const size_t want = (size_t)(data[2 * i] | data[2 * i + 1] << 8);
            if (want < n)
                n = want;
        }
        offset[i] = at;
        length[i] = n;
        at += n;
    }
    // The files are copied into one buffer kept for the whole run, each at
    // an 8-byte boundary and followed by a poisoned gap (the tail of the
    // buffer too), so a read past a file's end is a sanitizer report and not
    // a read of the next file, as with a separate allocation per file.
    enum { kGap = 64 };
    static std::vector<uint8_t> arena;
    size_t need = 0;
    for (int i = 0; i < kFiles; ++i)
        need += (length[i] + 7) / 8 * 8 + kGap;
    if (arena.size() < need) {
        ASAN_UNPOISON_MEMORY_REGION(arena.data(), arena.size());
        std::vector<uint8_t>(need).swap(arena);
    }
    ASAN_UNPOISON_MEMORY_REGION(arena.data(), arena.size());
    uint8_t* place[kFiles];
    size_t put = 0;
    for (int i = 0; i < kFiles; ++i) {
        place[i] = arena.data() + put;
        if (length[i] > 0)
            std::memcpy(place[i], data + offset[i], length[i]);
        put += length[i];
        const size_t next = (put + kGap + 7) / 8 * 8;
        ASAN_POISON_MEMORY_REGION(arena.data() + put, next - put);
        put = next;
    }
    ASAN_POISON_MEMORY_REGION(arena.data() + put, arena.size() - put);
    const auto file = [&](int i) { return length[i] == 0 ? nullptr : place[i]; };
    CMemoryStream team(file(0), (int)length[0]), rank(file(1), (int)length[1]), player(file(2), (int)length[2]),
        name(file(3), (int)length[3]), cTeam(file(4), (int)length[4]), cPlayer(file(5), (int)length[5]),
        cName(file(6), (int)length[6]);

    // One store for every input: the load replaces all that the calls below
    // read or change (teams, rosters, players, challenge tables), and its
    // player table is always exactly as large as the records loaded, so a
    // read past it still shows. Building a fresh store per input costs far more (one
    // allocation per roster) than the load itself.
    static CTournament store;
    store.LoadDBFromStreams(team, rank, player, name, &cTeam, &cPlayer, &cName);

    const int players = store.GetPlayerCount();
    _TeamDataBase teamView;
    _PlayerDataBase playerView;
    static std::vector<unsigned short> ids;
    for (int t = 0; t < 460; ++t) {
        store.LoadTeamInfo(t, &teamView);
        ids.clear();
        store.GetTeamPlayIDs(t, ids);
        for (unsigned short id : ids) {
            if (id >= players)
                __builtin_trap();
            store.LoadPlayerDataBase(id, &playerView, t);
        }
        store.GetTeamMemberIndex(t, 40);
        store.GetTeamMemberNumber(t, -3);
        store.CalcuatePlayerNumber(t);
        CDataBase::GetTeamStarRange((unsigned short)t);
        store.RenamePlayer(t, 0, "fuzz");
    }
    for (int id = 0; id < players; id += 7) {
        store.LoadPlayerDataBase(id, &playerView, -1);
        store.LoadPlayerDataBase(id, &playerView, -2);
        const CPlayerInfo* p = store.GetPlayerInfo((unsigned short)id);
        if (std::strlen(p->DbName()) > 16)
            __builtin_trap();
        store.PlayerNameComp((unsigned short)id, 0);
    }
    store.SetPlayingChallenge(0);
    for (int k = 0; k < 500; k += 3)
        store.LoadPlayerDataBase(k, &playerView, -1);
    store.SetPlayingChallenge(-1);
    return 0;
}
