// Multiplayer pictures on hostile data: a picture is checked as received,
// then its people are read the way the client poses them: a person whose
// record passes indexes the clip tables, from exactly sized copies.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "src/game/scene/ReplayRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    const bool whole = ValidateRemoteFrame(bytes.empty() ? nullptr : bytes.data(), bytes.size(), nullptr);
    if (size < sizeof(_ReplayInfo_Remote))
        return 0;
    _ReplayInfo_Remote r;
    std::memcpy(&r, bytes.data(), sizeof r);
    std::vector<int> players(replayrec::kPlayerActions, 1), referees(replayrec::kRefereeActions, 1);
    int sum = 0;
    for (const _ReplayPersonRecord& p : r.m_Players)
        if (RemotePersonValid(p, false))
            sum += players.at((size_t)p.m_nAction);
        else if (whole)
            __builtin_trap();  // a picture that passed must have only sound records
    for (const _ReplayPersonRecord& p : r.m_Referees)
        if (RemotePersonValid(p, true))
            sum += referees.at((size_t)p.m_nAction);
        else if (whole)
            __builtin_trap();
    return sum == -1 ? 1 : 0;
}
