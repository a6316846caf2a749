// Lobby, line-up and manager messages on hostile data: the first byte picks
// the state (side, team, stadium, setting, kit, line-up or loading), the
// role (host or client) and the mode (LAN or direct IP); the rest is cut into
// messages (a length byte, then the bytes) that the manager handles as from
// its peer. Every size and index is checked before use.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "src/Wireless/MultiPlayerManager3.h"

namespace {

class FuzzManager : public CMultiPlayerManager3 {
public:
    int SendData(const char*, int, int) override { return 0; }
    bool GetSetPieceTaker(int* side, int* index) override
    {
        *side = 0;
        *index = 3;
        return true;
    }
    void ChangeSetPieceTaker(int side, int index) override
    {
        if ((side != 0 && side != 1) || index < 0 || index > 10)
            __builtin_trap();
    }
    void ApplySubInfo(int side, const _MPM3Struct_SubInfo& r) override
    {
        if ((side != 0 && side != 1) || r.Formation() > 23)
            __builtin_trap();
    }
};

const int kStates[] = {2, 3, 4, 5, 6, 7, 8};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int state = kStates[data[0] % 7];
    const bool host = (data[0] >> 3) & 1;
    const bool direct = (data[0] >> 4) & 1;
    const int sides = data[1];
    FuzzManager m;  // not bound to the AI manager: no search socket
    m.SetPlayerInfo("Device1", 0);
    m.SetPlayerInfo("Device2", 1);
    m.GetPlayerRecord(0)->team = (int8_t)((sides & 3) == 3 ? -1 : (sides & 1));
    m.GetPlayerRecord(1)->team = (int8_t)(((sides >> 2) & 3) == 3 ? -1 : ((sides >> 2) & 1));
    if (host)
        m.StartBluetoothHost();
    else
        m.StartBluetoothConnect();
    CGameNetwork::m_iNetworkMode = direct ? 3 : 1;
    m.EnterMPState(state, 0, 0, 0);
    std::vector<uint8_t> msg;
    size_t at = 2;
    while (at < size) {
        const size_t n = (size_t)data[at++] * 4;
        const size_t take = n < size - at ? n : size - at;
        msg.assign(data + at, data + at + take);
        at += take;
        m.HandleReceivedData(host ? 1 : 0, msg.empty() ? nullptr : msg.data(), (int)msg.size());
        m.UpdateMPManager();
        for (int k = 0; k < 2; ++k) {
            const _MPM3PlayerInfo* r = m.GetPlayerRecord(k);
            if (r->team < -1 || r->team > 1 || r->name[255] != '\0')
                __builtin_trap();
        }
        if (m.GetAID() < 0 || m.GetAID() > 2)
            __builtin_trap();
    }
    CGameNetwork::m_iNetworkMode = 1;
    return 0;
}
