// Helpers of the multiplayer tests: a manager that records what it sends,
// a clock the test advances, loopback ports of this test program, and
// datagram builders.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "src/Wireless/MultiPlayerManager3.h"

class FakeClock : public IMPClock {
public:
    unsigned NowMs() override { return now; }
    unsigned now = 1000000;
};

// Ports for this program: every test program (and every call) takes its own
// block of eight, so programs running side by side do not meet.
inline CNetworkSettings LoopbackSettings(int block = 0)
{
    CNetworkSettings s;
    s.broadcastAddr = "127.0.0.1";
    const int base = 21000 + (int)((getpid() * 7 + block * 13) % 4000) * 8;
    s.listenPort = base;
    s.searchPort = base + 1;
    s.hostDataPort = base + 2;
    s.childDataPort = base + 3;
    return s;
}

// A manager whose sends can be recorded (and kept off the wire).
class TestManager : public CMultiPlayerManager3 {
public:
    using CGameNetwork::m_PeerAddr;
    using CGameNetwork::m_uPrvReceiveIndex;
    void SetAcceptLateForTest(bool v) { m_bAcceptLate = v ? 1 : 0; }

    int SendData(const char* data, int size, int aid) override
    {
        sent.emplace_back(data, data + size);
        if (!wire)
            return 0;
        return CMultiPlayerManager3::SendData(data, size, aid);
    }
    // Queues a message under a package index, as the transport does.
    void Deliver(uint32_t index, const void* data, int size, int aid = 1)
    {
        m_uPrvReceiveIndex.store(index);
        OnDataReceived(aid, const_cast<void*>(data), size);
    }
    void OnDisconnected(int aid) override
    {
        disconnected.push_back(aid);
        CMultiPlayerManager3::OnDisconnected(aid);
    }
    void OnHostsInfoEnum(_Network_Discover_ParentInfo, int index) override { enumerated.push_back(index); }
    // Messages of one type sent since the last clear.
    std::vector<std::vector<uint8_t>> SentOfType(int type) const
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& m : sent)
            if (m.size() >= 2 && (m[0] | (m[1] << 8)) == type)
                out.push_back(m);
        return out;
    }

    bool wire = true;
    std::vector<std::vector<uint8_t>> sent;
    std::vector<int> disconnected;
    std::vector<int> enumerated;
};

// A state that records what reaches it.
class RecordingState : public CMPM3State {
public:
    void OnReceivedData(int aid, void* data, int size) override
    {
        const uint8_t* b = (const uint8_t*)data;
        got.emplace_back(b, b + size);
        aids.push_back(aid);
    }
    std::vector<std::vector<uint8_t>> got;
    std::vector<int> aids;
};

// A LAN datagram: the 16-byte header and the payload.
inline std::vector<uint8_t> Datagram(uint32_t index, const std::vector<uint8_t>& payload, int declared = -1)
{
    std::vector<uint8_t> d(16 + payload.size());
    PutU32(d.data(), 0, (uint32_t)(declared < 0 ? (int)payload.size() : declared));
    PutU32(d.data(), 4, index);
    std::memcpy(d.data() + 16, payload.data(), payload.size());
    return d;
}

inline sockaddr_in LoopbackAddr(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons((uint16_t)port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}
