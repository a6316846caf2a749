// A running host on loopback takes a flood of random and mutated datagrams
// from its client's address: it neither crashes nor leaves its state, and
// the linked client is still its client afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "tests/src/Wireless/WirelessTestSupport.h"

TEST(DatagramFlood, AHostTakesRandomAndMutatedDatagramsAndStaysInItsLobby)
{
    // 50,000 by default; the slow run sets TOLVANE_MP_FLOOD_COUNT to a million.
    long total = 50000;
    if (const char* n = std::getenv("TOLVANE_MP_FLOOD_COUNT"))
        total = std::strtol(n, nullptr, 10);
    const CNetworkSettings s = LoopbackSettings(7);
    TestManager host;
    host.wire = true;
    host.SetSettings(s);
    host.SetupAIManager(nullptr);
    ASSERT_EQ(host.StartHost(), 0);

    // The client, by hand: the hand-shake on TCP, then a datagram socket on
    // the client's port from which the flood comes.
    int link = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in to = LoopbackAddr(host.GetListenPort());
    ASSERT_EQ(connect(link, (const sockaddr*)&to, sizeof(to)), 0);
    char name[256] = "Flood";
    ASSERT_EQ(send(link, name, sizeof(name), MSG_NOSIGNAL), 256);
    for (int i = 0; i < 100 && host.GetValidPlayerCount() < 2; ++i)
        host.UpdateMPManager();
    ASSERT_EQ(host.GetValidPlayerCount(), 2);
    int data = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in me = LoopbackAddr(s.childDataPort);
    ASSERT_EQ(bind(data, (const sockaddr*)&me, sizeof(me)), 0);
    int big = 1 << 20;
    setsockopt(data, SOL_SOCKET, SO_RCVBUF, &big, sizeof(big));
    const sockaddr_in hostData = LoopbackAddr(s.hostDataPort);

    // Valid messages of a client in the lobby, to mutate.
    std::vector<std::vector<uint8_t>> valid;
    valid.push_back({9, 0, 1, 0, 1, 0, 0, 0, 4, 3, 2, 1});   // side choice
    valid.push_back({6, 0, 2, 0});                          // pause request
    valid.push_back({2, 0, 3, 4});                          // player switch
    valid.push_back({1, 0, 9, 0, 0, 0, 0, 0, 0, 0});        // a state change (host only)
    valid.push_back(std::vector<uint8_t>(268, 0));          // team choice
    valid.back()[0] = 10;
    valid.push_back(std::vector<uint8_t>(138, 0));          // line-up record
    valid.back()[0] = 14;

    std::mt19937 rng(20111);
    std::vector<uint8_t> d;
    uint8_t drain[8192];
    long sent = 0;
    uint32_t index = 0;
    while (sent < total) {
        for (int b = 0; b < 128 && sent < total; ++b, ++sent) {
            if (rng() % 2) {
                // Random bytes, 1 to 700 of them.
                d.resize(1 + rng() % 700);
                for (auto& x : d)
                    x = (uint8_t)rng();
                if (rng() % 2 && d.size() >= 16)  // a believable size field
                    PutU32(d.data(), 0, (uint32_t)(d.size() - 16 + (int)(rng() % 5) - 2));
            } else {
                d = Datagram(index++, valid[rng() % valid.size()]);
                const int flips = 1 + rng() % 4;
                for (int f = 0; f < flips; ++f)
                    d[rng() % d.size()] ^= (uint8_t)(1u << (rng() % 8));
                if (rng() % 8 == 0)
                    d.resize(1 + rng() % d.size());
            }
            sendto(data, d.data(), d.size(), 0, (const sockaddr*)&hostData, sizeof(hostData));
        }
        host.UpdateMPManager();
        // What the host sends back is read and thrown away.
        while (recv(data, drain, sizeof(drain), MSG_DONTWAIT) > 0) {
        }
        ASSERT_EQ(host.m_nCurState, 2) << "after " << sent;
        ASSERT_TRUE(host.IsDataSocketOpen()) << "after " << sent;
    }
    EXPECT_EQ(host.m_nCurState, 2);
    EXPECT_EQ(host.GetValidPlayerCount(), 2);
    EXPECT_STREQ(host.GetPlayerInfoByAID(1)->name, "Flood");
    EXPECT_TRUE(host.IsChildLinkOpen());
    EXPECT_TRUE(host.disconnected.empty());
    close(data);
    close(link);
}
