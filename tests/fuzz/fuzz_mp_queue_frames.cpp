// Multiplayer datagrams on hostile data: each input is cut into datagrams
// (a length byte, then that many bytes) that reach a host's transport from
// its client's address, are framed, queued in package order and drained
// into the lobby state. The queue never holds more than its 256 records.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "src/Wireless/MultiPlayerManager3.h"

namespace {

class FuzzHost : public CMultiPlayerManager3 {
public:
    FuzzHost()
    {
        // The search probe of the lobby stays on loopback.
        CNetworkSettings s;
        s.broadcastAddr = "127.0.0.1";
        SetSettings(s);
        m_PeerAddr.sin_family = AF_INET;
        m_PeerAddr.sin_port = htons(34921);
        m_PeerAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        SetPlayerInfo("Device1", 0);
        SetPlayerInfo("Device2", 1);
        StartBluetoothHost();
        m_iNetworkMode = 1;
    }
    int SendData(const char*, int, int) override { return 0; }
    const sockaddr_in& Peer() const { return m_PeerAddr; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<FuzzHost> host;
    if (!host) {
        host = std::make_unique<FuzzHost>();
        host->SetupAIManager(nullptr);
    }
    // A client linking again is heard from package index 0 on.
    host->OnChildConnected(1, "Device2");
    std::vector<uint8_t> buf;
    size_t at = 0;
    while (at < size) {
        // Lengths up to 255 x 16 bytes, so that big frames occur too.
        const size_t n = (size_t)data[at] * 16 + (at + 1 < size ? data[at + 1] % 16 : 0);
        ++at;
        const size_t take = n < size - at ? n : size - at;
        buf.assign(data + at, data + at + take);
        at += take;
        host->HandleDatagram(buf.data(), (int)buf.size(), host->Peer(), 1);
        if (host->GetQueuedCount() > 256)
            __builtin_trap();
    }
    host->UpdateMPManager();
    if (host->GetQueuedCount() > 1 || host->m_nCurState != 2)
        __builtin_trap();  // a drain leaves at most the one a frame keeps; the lobby stays
    return 0;
}
