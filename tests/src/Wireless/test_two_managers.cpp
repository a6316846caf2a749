// A host and a client manager in one program over loopback: search, hand-
// shake, the repeated state announcements and the lobby up to stadium choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>

#include "tests/src/Wireless/WirelessTestSupport.h"

namespace {

struct LinkedPair {
    TestManager host, client;
    explicit LinkedPair(int block)
    {
        const CNetworkSettings s = LoopbackSettings(block);
        host.SetSettings(s);
        client.SetSettings(s);
        host.SetupAIManager(nullptr);
        client.SetupAIManager(nullptr);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            host.UpdateMPManager();
            client.UpdateMPManager();
        }
    }
    // The client's connect waits for the host's answer, which the host
    // gives in its update: the host runs on a thread meanwhile.
    int Connect(int index)
    {
        std::atomic<bool> stop{false};
        std::thread hostThread([&] {
            while (!stop) {
                host.UpdateMPManager();
                std::this_thread::yield();
            }
        });
        // The host sends the client its AID after it took the name in, so
        // once the connect returns the host has the client's record.
        const int r = client.StartConnect(index);
        stop = true;
        hostThread.join();
        return r;
    }
};

}  // namespace

TEST(TwoManagers, TheClientFindsAndJoinsTheHostAndFollowsItsStates)
{
    LinkedPair p(5);
    ASSERT_EQ(p.host.StartHost(), 0);
    int updates = 0;
    while (p.client.GetParentCount() == 0 && updates < 20) {
        p.client.UpdateMPManager();
        p.host.UpdateMPManager();
        ++updates;
    }
    ASSERT_EQ(p.client.GetParentCount(), 1);
    EXPECT_LE(updates, 3);
    EXPECT_FALSE(p.client.enumerated.empty() && updates > 2);

    ASSERT_EQ(p.Connect(0), 0);
    EXPECT_EQ(p.host.m_nCurState, 2);
    EXPECT_EQ(p.client.m_nCurState, 2);
    EXPECT_EQ(p.client.GetAID(), 1);
    ASSERT_NE(p.host.GetPlayerInfoByAID(0), nullptr);
    ASSERT_NE(p.host.GetPlayerInfoByAID(1), nullptr);
    EXPECT_STREQ(p.host.GetPlayerInfoByAID(0)->name, "Device1");
    EXPECT_STREQ(p.host.GetPlayerInfoByAID(1)->name, "Device2");
    EXPECT_EQ(p.host.GetPlayerCount(), 2);

    // The lobby over the wire: sides, then teams.
    p.Frames(3);
    EXPECT_STREQ(p.client.GetPlayerRecord(0)->name, "Device1") << "the host's records reach the client";
    auto* hs = dynamic_cast<CMPM3State_SelectSide*>(p.host.m_pCurState);
    auto* cs = dynamic_cast<CMPM3State_SelectSide*>(p.client.m_pCurState);
    ASSERT_TRUE(hs && cs);
    hs->SetTeamID(0);
    hs->SetConfirmed(1);
    cs->SetTeamID(1);
    cs->SetConfirmed(1);
    for (int i = 0; i < 10 && p.host.m_nCurState == 2; ++i) {
        p.Frames(1);
        if (auto* s = dynamic_cast<CMPM3State_SelectSide*>(p.host.m_pCurState))
            s->SetConfirmed(1);
    }
    ASSERT_EQ(p.host.m_nCurState, 3);
    p.Frames(2);
    ASSERT_EQ(p.client.m_nCurState, 3);
    EXPECT_EQ(p.client.GetPlayerRecord(1)->team, 1);

    // State 4 announced six times: the client makes one stadium state.
    p.host.EnterMPState(MPM3_STATE_SELECT_STADIUM, 0, 0, 0);
    EXPECT_EQ(p.host.GetRepeatCount(), 6);
    p.Frames(10);
    EXPECT_EQ(p.host.GetRepeatCount(), 0);
    EXPECT_EQ(p.client.m_nCurState, 4);
    EXPECT_EQ(p.client.GetStateObjectsCreated(MPM3_STATE_SELECT_STADIUM), 1);
    EXPECT_EQ(p.host.GetStateObjectsCreated(MPM3_STATE_SELECT_STADIUM), 1);
    EXPECT_EQ(p.host.m_nCurState, 4);

    // Each copy of a placement announcement that arrives in a frame of its
    // own makes a new placement object.
    p.host.EnterMPState(MPM3_STATE_PLACEMENT, 4, 1, 0);
    p.Frames(10);
    EXPECT_EQ(p.client.m_nCurState, 12);
    EXPECT_EQ(p.client.GetStateObjectsCreated(MPM3_STATE_PLACEMENT), 6);
    p.host.EnterMPState(MPM3_STATE_PLACEMENT, 5, 0, 0);
    p.Frames(10);
    EXPECT_EQ(p.client.GetStateObjectsCreated(MPM3_STATE_PLACEMENT), 12);
    auto* placement = dynamic_cast<CMPM3State_Match*>(p.client.m_pCurState);
    ASSERT_NE(placement, nullptr);
    EXPECT_EQ(placement->m_nArg[0], 5);
}

TEST(TwoManagers, TwoPlacementAnnouncementsInTwoFramesMakeTwoPlacementObjects)
{
    TestManager client;
    client.wire = false;
    client.StartBluetoothConnect();
    CGameNetwork::m_iNetworkMode = 1;
    uint8_t msg[10] = {1, 0, 12, 0, 4, 0, 1, 0, 0, 0};
    client.HandleReceivedData(0, msg, 10);
    client.HandleReceivedData(0, msg, 10);  // two copies in one frame: one entry
    client.UpdateMPManager();
    EXPECT_EQ(client.GetStateObjectsCreated(MPM3_STATE_PLACEMENT), 1);
    client.HandleReceivedData(0, msg, 10);
    client.UpdateMPManager();
    EXPECT_EQ(client.GetStateObjectsCreated(MPM3_STATE_PLACEMENT), 2);
    // Any other state announced again is absorbed.
    uint8_t side[10] = {1, 0, 4, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        client.HandleReceivedData(0, side, 10);
        client.UpdateMPManager();
    }
    EXPECT_EQ(client.GetStateObjectsCreated(MPM3_STATE_SELECT_STADIUM), 1);
}

TEST(TwoManagers, ASecondClientIsClosedWhileTheFirstIsLinked)
{
    LinkedPair p(6);
    ASSERT_EQ(p.host.StartHost(), 0);
    while (p.client.GetParentCount() == 0) {
        p.client.UpdateMPManager();
        p.host.UpdateMPManager();
    }
    ASSERT_EQ(p.Connect(0), 0);
    // A raw second connection: the host closes it on its next update.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in to = LoopbackAddr(p.host.GetListenPort());
    ASSERT_EQ(connect(s, (const sockaddr*)&to, sizeof(to)), 0);
    char name[256] = "Intruder";
    ASSERT_EQ(send(s, name, sizeof(name), MSG_NOSIGNAL), 256);
    p.Frames(3);
    char buf[4];
    const ssize_t n = recv(s, buf, 4, 0);
    EXPECT_TRUE(n == 0 || (n < 0 && errno == ECONNRESET)) << "closed without an answer: " << n;
    close(s);
    EXPECT_STREQ(p.host.GetPlayerInfoByAID(1)->name, "Device2");
}

namespace {

class StepClock : public IMPClock {
public:
    unsigned now = 1000;
    unsigned NowMs() override { return now; }
};

}  // namespace

// Over Bluetooth the manager itself watches the link: a phone that hears
// nothing from the other one for longer than the receive time-out gives the
// session up with error 30400; a message now and then keeps it; the host's
// lobby waits for a client as long as it takes.
TEST(TwoManagers, ASilentBluetoothLinkIsGivenUpAfterTheReceiveTimeOut)
{
    struct Case {
        const char* what;
        bool host;
        int state;
        int messageEveryMs;  // 0: none
        bool givenUp;
        bool forged = false;  // the messages are none of a phone's
    };
    const Case cases[] = {
        {"client, silent", false, MPM3_STATE_CHOOSE_SIDE, 0, true},
        {"client, a message a second", false, MPM3_STATE_CHOOSE_SIDE, 1000, false},
        {"client, a forged message every frame", false, MPM3_STATE_CHOOSE_SIDE, 100, true, true},
        {"host in the lobby, silent", true, MPM3_STATE_CHOOSE_SIDE, 0, false},
        {"host past the lobby, silent", true, MPM3_STATE_TEAM_SELECT, 0, true},
        {"host past the lobby, a message a second", true, MPM3_STATE_TEAM_SELECT, 1000, false},
        {"host past the lobby, a forged message every frame", true, MPM3_STATE_TEAM_SELECT, 100, true, true},
    };
    const int saved = CGameNetwork::m_iNetworkMode;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestManager m;
        m.wire = false;
        StepClock clock;
        m.SetClock(&clock);
        if (c.host)
            m.StartBluetoothHost();
        else
            m.StartBluetoothConnect();
        CGameNetwork::m_iNetworkMode = 2;
        if (c.state != MPM3_STATE_CHOOSE_SIDE)
            m.EnterMPState(c.state, 0, 0, 0);
        const int timeOut = m.GetReceiveTimeOut();
        const uint8_t keepAlive[2] = {};
        const uint8_t forged[4] = {0x5A, 0xA5, 1, 2};
        int givenUpAt = -1;
        // 30 s of 100-ms frames.
        for (int t = 100; t <= 30000 && givenUpAt < 0; t += 100) {
            clock.now += 100;
            if (c.messageEveryMs && t % c.messageEveryMs == 0)
                m.Deliver((uint32_t)t, c.forged ? forged : keepAlive, c.forged ? 4 : 2, c.host ? 1 : 0);
            m.UpdateMPManager();
            if (m.GetFlowErrorCode() == 30400)
                givenUpAt = t;
        }
        if (c.givenUp) {
            // Given up in the frame after the receive time-out.
            EXPECT_GT(givenUpAt, timeOut);
            EXPECT_LE(givenUpAt, timeOut + 200);
            EXPECT_NE(std::find(m.disconnected.begin(), m.disconnected.end(), 0), m.disconnected.end());
            EXPECT_NE(std::find(m.disconnected.begin(), m.disconnected.end(), 1), m.disconnected.end());
        } else {
            EXPECT_EQ(givenUpAt, -1);
        }
        m.SetClock(nullptr);
    }
    CGameNetwork::m_iNetworkMode = saved;
}

// A player who leaves on purpose says so: the other phone ends the link at
// once, knows that the player left and does not wait for the time-out. The
// leave counts only from the phone the session is linked with.
TEST(TwoManagers, APhoneThatLeavesSaysSoAndTheOtherEndsTheLinkAtOnce)
{
    for (bool hostLeaves : {false, true}) {
        SCOPED_TRACE(hostLeaves ? "the host leaves" : "the client leaves");
        LinkedPair p(hostLeaves ? 12 : 13);
        ASSERT_EQ(p.host.StartHost(), 0);
        while (p.client.GetParentCount() == 0) {
            p.client.UpdateMPManager();
            p.host.UpdateMPManager();
        }
        ASSERT_EQ(p.Connect(0), 0);
        p.host.EnterMPState(MPM3_STATE_RESULT, 0, 0, 0);
        p.Frames(3);
        ASSERT_EQ(p.client.m_nCurState, MPM3_STATE_RESULT);
        TestManager& leaver = hostLeaves ? p.host : p.client;
        TestManager& other = hostLeaves ? p.client : p.host;
        EXPECT_FALSE(other.PeerLeft());
        leaver.SendLeave();
        for (int i = 0; i < 5 && other.disconnected.empty(); ++i)
            other.UpdateMPManager();
        EXPECT_TRUE(other.PeerLeft());
        EXPECT_EQ(other.disconnected, std::vector<int>{hostLeaves ? 0 : 1});
        if (!hostLeaves) {
            EXPECT_EQ(other.GetValidPlayerCount(), 1);
        }
        // Reported once.
        for (int i = 0; i < 5; ++i)
            other.UpdateMPManager();
        EXPECT_EQ(other.disconnected.size(), 1u);
    }
}

// The result state waits for the client with no end of its own: the host
// announces it six times and then again every so often, so that a client
// that lost all six (a slow phone whose queue was full) still gets there.
// Other states are announced six times only.
TEST(TwoManagers, TheHostRepeatsTheResultStateUntilItLeavesIt)
{
    const int saved = CGameNetwork::m_iNetworkMode;
    auto announcements = [](const TestManager& m, int state) {
        int n = 0;
        for (const auto& msg : m.SentOfType(MPM3_MSG_STATE))
            n += msg.size() >= 4 && (msg[2] | (msg[3] << 8)) == state;
        return n;
    };
    TestManager host;
    host.wire = false;
    host.StartBluetoothHost();
    CGameNetwork::m_iNetworkMode = 1;
    host.EnterMPState(MPM3_STATE_PLAYING, 0, 0, 0);
    for (int i = 0; i < 6 + 3 * kResultAnnounceEvery; ++i)
        host.UpdateMPManager();
    EXPECT_EQ(announcements(host, MPM3_STATE_PLAYING), 6);
    host.EnterMPState(MPM3_STATE_RESULT, 0, 0, 0);
    for (int i = 0; i < 6 + 3 * kResultAnnounceEvery; ++i)
        host.UpdateMPManager();
    EXPECT_EQ(announcements(host, MPM3_STATE_RESULT), 6 + 3);

    // A client still in open play takes a late announcement.
    TestManager client;
    client.wire = false;
    client.StartBluetoothConnect();
    client.EnterMPState(MPM3_STATE_PLAYING, 0, 0, 0);
    const auto copies = host.SentOfType(MPM3_MSG_STATE);
    std::vector<uint8_t> last = copies.back();
    client.HandleReceivedData(0, last.data(), (int)last.size());
    client.UpdateMPManager();
    EXPECT_EQ(client.m_nCurState, MPM3_STATE_RESULT);
    CGameNetwork::m_iNetworkMode = saved;
}

// A slow client reads in one frame what the host sent over many: the
// announcement of stadium choice, the host's stadium blocks, and the
// announcement of kit choice. The client passes through stadium choice, so
// that the blocks reach the stadium state, not team choice, and the last one
// stays with the manager for the screens, which never saw that state.
TEST(TwoManagers, ASlowClientPassesThroughAStateWhoseMessagesCameInTheSameFrame)
{
    const int saved = CGameNetwork::m_iNetworkMode;
    TestManager client;
    client.wire = false;
    client.StartBluetoothConnect();
    CGameNetwork::m_iNetworkMode = 1;
    client.EnterMPState(MPM3_STATE_TEAM_SELECT, 0, 0, 0);
    client.UpdateMPManager();
    auto announce = [&](int state) {
        uint8_t msg[10] = {MPM3_MSG_STATE, 0, (uint8_t)state, 0, 0, 0, 0, 0, 0, 0};
        client.HandleReceivedData(0, msg, 10);
    };
    uint8_t block[kMsgSelectStadium] = {};
    PutU16(block, 0, MPM3_STATE_SELECT_STADIUM + 7);
    PutU16(block, 6, 7);  // the host's stadium
    for (int copy = 0; copy < 3; ++copy)
        announce(MPM3_STATE_SELECT_STADIUM);
    for (int frame = 0; frame < 5; ++frame)
        client.HandleReceivedData(0, block, sizeof(block));
    announce(MPM3_STATE_SELECT_STRIP);
    client.UpdateMPManager();
    EXPECT_EQ(client.m_nCurState, MPM3_STATE_SELECT_STRIP);
    EXPECT_EQ(client.GetStateObjectsCreated(MPM3_STATE_SELECT_STADIUM), 1) << "the client passed through stadium choice";
    ASSERT_NE(client.GetHostStadiumBlock(), nullptr) << "the host's block reached the stadium state";
    EXPECT_EQ(MsgU16(client.GetHostStadiumBlock(), 6), 7);
    CGameNetwork::m_iNetworkMode = saved;
}
