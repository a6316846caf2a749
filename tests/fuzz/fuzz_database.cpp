// Database loading on hostile files: the input is split into the seven
// database files (team, rank, player, name, challenge team, challenge player,
// challenge name) by six little-endian 16-bit lengths at its start; the
// store loads them and every view and roster operation runs over the result.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enum { kFiles = 7, kLengths = kFiles - 1 };
    if (size < 2 * kLengths)
        return 0;
    std::vector<std::vector<uint8_t>> files(kFiles);
    size_t at = 2 * kLengths;
    for (int i = 0; i < kFiles; ++i) {
        size_t n = size - at;
        if (i < kLengths) {
            const size_t want = (size_t)(data[2 * i] | data[2 * i + 1] << 8);
            if (want < n)
                n = want;
        }
        files[i].assign(data + at, data + at + n);
        at += n;
    }
    // Streams over exact-size copies, so a read past a file's end is a
    // sanitizer report and not a read of the next file.
    std::vector<std::unique_ptr<CMemoryStream>> streams;
    for (std::vector<uint8_t>& f : files)
        streams.push_back(std::make_unique<CMemoryStream>(f.empty() ? nullptr : f.data(), (int)f.size()));

    // One store for every input: the load replaces all that the calls below
    // read or change (teams, rosters, players, challenge tables), and its
    // player table is allocated to the exact size each time, so a read past
    // it still shows. Building a fresh store per input costs far more (one
    // allocation per roster) than the load itself.
    static CTournament store;
    store.LoadDBFromStreams(*streams[0], *streams[1], *streams[2], *streams[3], streams[4].get(), streams[5].get(),
                            streams[6].get());

    const int players = store.GetPlayerCount();
    _TeamDataBase team;
    _PlayerDataBase player;
    std::vector<unsigned short> ids;
    for (int t = 0; t < 460; ++t) {
        store.LoadTeamInfo(t, &team);
        ids.clear();
        store.GetTeamPlayIDs(t, ids);
        for (unsigned short id : ids) {
            if (id >= players)
                __builtin_trap();
            store.LoadPlayerDataBase(id, &player, t);
        }
        store.GetTeamMemberIndex(t, 40);
        store.GetTeamMemberNumber(t, -3);
        store.CalcuatePlayerNumber(t);
        CDataBase::GetTeamStarRange((unsigned short)t);
        store.RenamePlayer(t, 0, "fuzz");
    }
    for (int id = 0; id < players; id += 7) {
        store.LoadPlayerDataBase(id, &player, -1);
        store.LoadPlayerDataBase(id, &player, -2);
        const CPlayerInfo* p = store.GetPlayerInfo((unsigned short)id);
        if (std::strlen(p->DbName()) > 16)
            __builtin_trap();
        store.PlayerNameComp((unsigned short)id, 0);
    }
    store.SetPlayingChallenge(0);
    for (int k = 0; k < 500; k += 3)
        store.LoadPlayerDataBase(k, &player, -1);
    store.SetPlayingChallenge(-1);
    return 0;
}
