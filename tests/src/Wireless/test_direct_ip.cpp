// Direct-IP play against a relay of our own on loopback: both phones join
// as clients, send framed datagrams, take their AIDs (1 and 2) from the
// relay's team-choice message and follow its state changes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/src/Wireless/WirelessTestSupport.h"
#include "tests/src/Wireless/relay/DirectRelay.h"

TEST(DirectIP, TwoPhonesJoinTheRelayTakeTheirNumbersAndFollowItsStates)
{
    DirectRelay relay;
    TestManager a, b;
    for (TestManager* m : {&a, &b}) {
        m->SetSettings(LoopbackSettings(8));
        m->SetupAIManager(nullptr);
    }
    EXPECT_EQ(a.StartClient(nullptr, relay.Port()), 0) << "no address";
    ASSERT_EQ(a.StartClient("127.0.0.1", relay.Port()), 1);
    ASSERT_EQ(b.StartClient("127.0.0.1", relay.Port()), 1);
    EXPECT_EQ(CGameNetwork::m_iNetworkMode, 3);
    EXPECT_EQ(a.m_nCurState, 3) << "a direct-IP phone starts in team choice";
    for (int i = 0; i < 3; ++i) {
        a.UpdateMPManager();
        b.UpdateMPManager();
        relay.Poll();
    }
    ASSERT_EQ(relay.Phones(), 2);
    EXPECT_TRUE(relay.formatErrors.empty()) << relay.formatErrors.front();
    // Phone k of the relay is told index k: its AID becomes k + 1.
    relay.SendTeamChoice(0);
    relay.SendTeamChoice(1);
    for (int i = 0; i < 3; ++i) {
        a.UpdateMPManager();
        b.UpdateMPManager();
    }
    EXPECT_EQ(a.GetAID(), 1);
    EXPECT_EQ(b.GetAID(), 2);
    EXPECT_EQ(a.GetOwnAID(), 1);
    EXPECT_EQ(b.GetOwnAID(), 2);
    EXPECT_STREQ(b.GetPlayerRecord(1)->name, "Phone2");
    EXPECT_EQ(b.GetAIDForAI(), 1) << "records are indexed by AID minus 1";

    // An index that would make any other AID is refused.
    relay.SendTeamChoice(0, 7);
    for (int i = 0; i < 2; ++i)
        a.UpdateMPManager();
    EXPECT_EQ(a.GetAID(), 1);

    relay.SendStateChange(0, 4);
    relay.SendStateChange(1, 4);
    for (int i = 0; i < 3; ++i) {
        a.UpdateMPManager();
        b.UpdateMPManager();
        relay.Poll();
    }
    EXPECT_EQ(a.m_nCurState, 4);
    EXPECT_EQ(b.m_nCurState, 4);
    EXPECT_TRUE(relay.formatErrors.empty());
    ASSERT_EQ(relay.lastType.size(), 2u);
    EXPECT_EQ(relay.lastType[0], 11) << "the stadium block goes to the relay";
    CGameNetwork::m_iNetworkMode = 1;
}

// Direct IP between two phones: one hosts at an address and port, the other
// joins by them, and the two play the local network's game (host AID 0,
// side lobby first, datagrams on the host's port).
TEST(DirectIP, APhoneHostsByAddressAndPortAndTheOtherJoinsIt)
{
    TestManager host, client;
    const CNetworkSettings s = LoopbackSettings(9);
    host.SetSettings(s);
    client.SetSettings(s);
    host.SetupAIManager(nullptr);
    client.SetupAIManager(nullptr);
    const int port = s.listenPort + 5;

    // Nobody listens there yet: the join fails and nothing starts.
    EXPECT_EQ(client.StartDirectConnect("127.0.0.1", port), 0);
    EXPECT_EQ(client.m_nCurState, 0);
    client.disconnected.clear();
    // An address that is not one, or no port: the host does not start.
    EXPECT_EQ(host.StartServer("not an address", port), 0);
    EXPECT_EQ(host.StartServer("127.0.0.1", 0), 0);
    EXPECT_EQ(host.m_nCurState, 0);

    ASSERT_EQ(host.StartServer("127.0.0.1", port), 1);
    EXPECT_EQ(host.m_nCurState, 2) << "the host waits in the side lobby";
    EXPECT_EQ(host.GetListenPort(), port);
    EXPECT_EQ(CGameNetwork::m_iNetworkMode, 1);
    // A second host on the same port cannot listen: failure, not success.
    TestManager other;
    other.SetSettings(s);
    EXPECT_EQ(other.StartServer("127.0.0.1", port), 0);

    std::atomic<bool> stop{false};
    std::thread hostThread([&] {
        while (!stop) {
            host.UpdateMPManager();
            std::this_thread::yield();
        }
    });
    const int joined = client.StartDirectConnect("127.0.0.1", port);
    stop = true;
    hostThread.join();
    ASSERT_EQ(joined, 1);
    EXPECT_EQ(client.m_nCurState, 2);
    EXPECT_EQ(client.GetAID(), 1);
    ASSERT_NE(host.GetPlayerInfoByAID(1), nullptr);
    EXPECT_STREQ(host.GetPlayerInfoByAID(1)->name, "Device2");

    // The lobby over the wire, as on the local network.
    for (int i = 0; i < 3; ++i) {
        host.UpdateMPManager();
        client.UpdateMPManager();
    }
    EXPECT_STREQ(client.GetPlayerRecord(0)->name, "Device1") << "the host's records reach the client";
    host.EnterMPState(MPM3_STATE_SELECT_STADIUM, 0, 0, 0);
    for (int i = 0; i < 8; ++i) {
        host.UpdateMPManager();
        client.UpdateMPManager();
    }
    EXPECT_EQ(client.m_nCurState, 4);
    EXPECT_EQ(client.GetStateObjectsCreated(MPM3_STATE_SELECT_STADIUM), 1);
    EXPECT_TRUE(host.disconnected.empty());
    EXPECT_TRUE(client.disconnected.empty());
}
