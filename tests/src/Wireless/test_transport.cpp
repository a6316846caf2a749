// The LAN transport over loopback: the listen port fallback and its
// announcement, search answers, host-table ageing, datagram checks and the
// receive time-out driven by a test clock.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>

#include <random>
#include <thread>

#include "tests/src/Wireless/WirelessTestSupport.h"

namespace {

// Tests the manager's network side over loopback sockets and with packets handed straight to its
// handlers. SearchAnswer and Addr build the input for HandleSearchAnswer, which fills the host
// table that UpdateDiscover ages; HandleDatagram gets datagrams with chosen senders and sizes. The
// connection tests open raw sockets to play the other phone, and the host or client under test
// moves on only when UpdateMPManager is called. Time-outs run on a FakeClock that the test
// advances itself, so many seconds pass without waiting.
std::vector<uint8_t> SearchAnswer(const char* name, int port, int size = 336, uint32_t magic = 0x00910E04)
{
    std::vector<uint8_t> a((size_t)size, 0);
    if (size >= 8) {
        PutU32(a.data(), 0, magic);
        PutU32(a.data(), 4, (uint32_t)port);
    }
    // The name field covers bytes 8 to 263, so it is written only when all 264 bytes exist.
    // snprintf ends the text with a zero even when it cuts it, so a test that needs an
    // unterminated name must overwrite the field itself.
    if (size >= 264)
        std::snprintf((char*)a.data() + 8, 256, "%s", name);
    return a;
}

sockaddr_in Addr(const char* dotted, int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons((uint16_t)port);
    inet_pton(AF_INET, dotted, &a.sin_addr);
    return a;
}

}  // namespace

TEST(Transport, AnOccupiedHandShakePortMakesTheHostListenOnTheNextLowerAndAnnounceIt)
{
    const CNetworkSettings s = LoopbackSettings(2);
    int blocker = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons((uint16_t)s.listenPort);
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(bind(blocker, (sockaddr*)&a, sizeof(a)), 0);
    // Listening matters as well as binding: on Linux a listening socket keeps the port taken even
    // from a bind that uses SO_REUSEADDR.
    ASSERT_EQ(listen(blocker, 1), 0);

    TestManager host, client;
    host.SetSettings(s);
    client.SetSettings(s);
    host.SetupAIManager(nullptr);
    client.SetupAIManager(nullptr);
    ASSERT_EQ(host.StartHost(), 0);
    EXPECT_EQ(host.GetListenPort(), s.listenPort - 1);
    int updates = 0;
    // The limit of 20 turns a host that is never found into a failed check instead of an endless
    // loop.
    while (client.GetParentCount() == 0 && updates < 20) {
        client.UpdateMPManager();
        host.UpdateMPManager();
        ++updates;
    }
    ASSERT_EQ(client.GetParentCount(), 1);
    EXPECT_LE(updates, 3) << "listed within a few updates of the first probe";
    const auto& e = client.GetParentInfo(0);
    // Both managers have the same settings, so the client can know the lower port only from the
    // host's answer.
    EXPECT_EQ(e.port, s.listenPort - 1);
    EXPECT_STREQ(e.name, "Device1");
    EXPECT_STREQ(e.address, "127.0.0.1");
    EXPECT_EQ(e.playerCount, 1);
    EXPECT_EQ(e.lobbyClosed, 0);
    close(blocker);
}

TEST(Transport, SearchAnswersOfTheWrongSizeOrMagicAreIgnoredAndEntriesAgeOut)
{
    TestManager m;
    m.SetSettings(LoopbackSettings(3));
    m.SetupAIManager(nullptr);
    const sockaddr_in from = Addr("127.0.0.1", 4000);
    struct Case {
        std::vector<uint8_t> answer;
        int entries;
    };
    // The cases share one manager and their order matters: the count must still be 0 after the
    // three bad answers, and the good one comes last to make it 1. The checks below reuse that
    // last answer.
    const Case cases[] = {
        {SearchAnswer("A", 7890, 335), 0},
        {SearchAnswer("A", 7890, 337), 0},
        {SearchAnswer("A", 7890, 336, 0x00910E05), 0},
        {SearchAnswer("A", 7890), 1},
    };
    for (const Case& c : cases) {
        m.HandleSearchAnswer(c.answer.data(), (int)c.answer.size(), from);
        EXPECT_EQ(m.GetParentCount(), c.entries);
    }
    // The same host again refreshes its entry; the same name from another
    // address is a second host.
    m.HandleSearchAnswer(cases[3].answer.data(), 336, from);
    EXPECT_EQ(m.GetParentCount(), 1);
    m.HandleSearchAnswer(cases[3].answer.data(), 336, Addr("127.0.0.2", 4000));
    EXPECT_EQ(m.GetParentCount(), 2);
    // An unterminated name is cut to 255 characters.
    std::vector<uint8_t> longName = SearchAnswer("", 7890);
    // Fills all 256 bytes of the name, terminator included, so the reader has to end the text
    // itself and 255 characters remain.
    std::memset(longName.data() + 8, 'x', 256);
    m.HandleSearchAnswer(longName.data(), 336, Addr("127.0.0.3", 4000));
    EXPECT_EQ(std::strlen(m.GetParentInfo(2).name), 255u);

    // No update ran between the answers above, so the three entries age together: all are still
    // listed after 59 updates and gone after the 60th.
    for (int i = 0; i < 59; ++i)
        m.UpdateDiscover();
    EXPECT_EQ(m.GetParentCount(), 3) << "heard 59 updates ago";
    m.UpdateDiscover();
    EXPECT_EQ(m.GetParentCount(), 0) << "not heard for 60 search updates";
}

TEST(Transport, DatagramsAreCheckedForSenderAndDeclaredSize)
{
    TestManager m;
    m.wire = false;
    m.SetupAIManager(nullptr);
    RecordingState rec;
    m.m_pCurState = &rec;
    m.m_PeerAddr = LoopbackAddr(5555);
    // Takes the datagram by value and overwrites the size in its first four bytes, leaving the
    // bytes really carried as they were.
    auto withSize = [](std::vector<uint8_t> d, uint32_t declared) {
        PutU32(d.data(), 0, declared);
        return d;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> datagram;
        sockaddr_in from;
        bool delivered;
    };
    std::vector<uint8_t> payload(2032, 0x11);
    payload[0] = 0x30;
    payload[1] = 0;
    std::vector<uint8_t> small{0x30, 0, 1, 2};
    // The small payload has 4 bytes, so a declared 5 is one too many. 0xFFFFFFF9 is -7 as a signed
    // 32-bit number, which a test for "not more than carried" alone would let through.
    const Case cases[] = {
        {"2,032 bytes whole", Datagram(1, payload), LoopbackAddr(5555), true},
        {"more declared than carried", Datagram(2, small, 5), LoopbackAddr(5555), false},
        {"a negative size", withSize(Datagram(3, small), 0xFFFFFFF9u), LoopbackAddr(5555), false},
        {"shorter than the header", std::vector<uint8_t>(15, 0), LoopbackAddr(5555), false},
        {"a third address", Datagram(4, small), LoopbackAddr(5556), false},
        {"the peer", Datagram(5, small), LoopbackAddr(5555), true},
    };
    // Deliveries off the game thread: nothing is handled at once.
    for (const Case& c : cases) {
        std::thread t([&] { m.HandleDatagram(c.datagram.data(), (int)c.datagram.size(), c.from, 1); });
        t.join();
        // Taken after the datagram was handled but before the update, so the difference counts
        // only what came through the queue.
        const size_t before = rec.got.size();
        m.UpdateMPManager();
        EXPECT_EQ(rec.got.size() - before, c.delivered ? 1u : 0u) << c.name;
    }
    EXPECT_EQ(rec.got.at(0), payload);
    m.m_pCurState = nullptr;
}

TEST(Transport, TenSecondsWithoutADatagramDropTheHost)
{
    // Declared before the manager that is given its address, so it outlives that manager.
    FakeClock clock;
    TestManager client;
    client.SetSettings(LoopbackSettings(4));
    client.SetClock(&clock);
    client.SetupAIManager(nullptr);
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(s, 0);
    client.StartChild_OL(s, LoopbackAddr(client.GetSettings().hostDataPort));
    ASSERT_EQ(client.GetReceiveTimeOut(), 10000);
    client.UpdateMPManager();  // the clock's first reading
    for (int i = 0; i < 100; ++i) {
        clock.now += 100;
        client.UpdateMPManager();
    }
    // 100 steps of 100 ms make exactly 10,000, and the comparison is strict; the next step, to
    // 10,100, drops the host.
    EXPECT_TRUE(client.disconnected.empty()) << "10,000 ms is not above the time-out";
    EXPECT_EQ(client.GetIdleTime(), 10000);
    clock.now += 100;
    client.UpdateMPManager();
    EXPECT_EQ(client.disconnected, std::vector<int>{0});
    EXPECT_FALSE(client.IsDataSocketOpen());
}

TEST(Transport, ASilentClientDoesNotHoldUpTheHostAndIsClosedAfterItsWait)
{
    FakeClock clock;
    const CNetworkSettings s = LoopbackSettings(9);
    TestManager host;
    host.SetSettings(s);
    host.SetClock(&clock);
    host.SetupAIManager(nullptr);
    ASSERT_EQ(host.StartHost(), 0);
    int silent = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in to = LoopbackAddr(host.GetListenPort());
    // The connect succeeds before the host has run an update, because the system completes it for
    // a listening socket.
    ASSERT_EQ(connect(silent, (const sockaddr*)&to, sizeof(to)), 0);
    // Each update returns although the client sends no name.
    for (int i = 0; i < 10; ++i) {
        host.UpdateMPManager();
        clock.now += 100;
    }
    EXPECT_EQ(host.GetValidPlayerCount(), 1);
    EXPECT_NE(host.GetEmptyChildInfo(), 0) << "the seat is held while the name may come";
    // The seat was still held at the last update, 900 ms after the first; this step puts the next
    // update 6,000 ms after it.
    clock.now += 5000;
    host.UpdateMPManager();
    EXPECT_EQ(host.GetEmptyChildInfo(), 0) << "closed after its wait";
    char buf[4];
    // A close reads as 0 and a reset as a negative result; a positive count would mean the host
    // had answered. The call blocks, so it would hang if the connection were still open.
    const ssize_t n = recv(silent, buf, 4, 0);
    EXPECT_TRUE(n == 0 || n < 0) << n;
    close(silent);

    // A client that sends its name in the next update is taken.
    int late = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(connect(late, (const sockaddr*)&to, sizeof(to)), 0);
    // Lets the host take the connection before the name is sent, so that the name arrives in a
    // later update.
    host.UpdateMPManager();
    char name[256] = "Late";
    // The whole 256-byte field is sent, zeros included, not just the four letters.
    ASSERT_EQ(send(late, name, sizeof(name), MSG_NOSIGNAL), 256);
    for (int i = 0; i < 10 && host.GetValidPlayerCount() < 2; ++i)
        host.UpdateMPManager();
    EXPECT_EQ(host.GetValidPlayerCount(), 2);
    EXPECT_STREQ(host.GetPlayerInfoByAID(1)->name, "Late");
    uint8_t aid[4] = {};
    EXPECT_EQ(recv(late, aid, 4, 0), 4);
    EXPECT_EQ(MsgU32(aid, 0), 1u);
    close(late);
}

// Datagrams from the client's address with a right header but no message of
// the client's in them (forged, or garbled on the way) do not keep the link:
// the host gives the client up after the receive time-out as if it were
// silent. A real message now and then keeps it, whatever else arrives.
TEST(Transport, OnlyTheClientsOwnMessagesHoldOffTheReceiveTimeOut)
{
    struct Case {
        const char* what;
        int block;
        bool keepAlive;  // a keep-alive of the client's every second
        bool givenUp;
    };
    const Case cases[] = {
        {"forged datagrams every frame", 10, false, true},
        {"forged datagrams and a keep-alive every second", 11, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeClock clock;
        const CNetworkSettings s = LoopbackSettings(c.block);
        TestManager host;
        host.wire = true;
        host.SetSettings(s);
        host.SetClock(&clock);
        host.SetupAIManager(nullptr);
        ASSERT_EQ(host.StartHost(), 0);
        // The client, by hand: the hand-shake, then its datagram socket.
        int link = socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in to = LoopbackAddr(host.GetListenPort());
        ASSERT_EQ(connect(link, (const sockaddr*)&to, sizeof(to)), 0);
        char name[256] = "Device2";
        ASSERT_EQ(send(link, name, sizeof(name), MSG_NOSIGNAL), 256);
        for (int i = 0; i < 100 && host.GetValidPlayerCount() < 2; ++i)
            host.UpdateMPManager();
        ASSERT_EQ(host.GetValidPlayerCount(), 2);
        // Bound to the client's data port below, so forged datagrams and keep-alives have the same
        // source address and differ only in their content.
        int data = socket(AF_INET, SOCK_DGRAM, 0);
        const sockaddr_in me = LoopbackAddr(s.childDataPort);
        ASSERT_EQ(bind(data, (const sockaddr*)&me, sizeof(me)), 0);
        const sockaddr_in hostData = LoopbackAddr(s.hostDataPort);
        host.EnterMPState(MPM3_STATE_TEAM_SELECT, 0, 0, 0);
        const int timeOut = host.GetReceiveTimeOut();

        // The fixed seed gives the same sizes and bytes in each run, so a failure can be repeated.
        std::mt19937 rng(7);
        uint32_t index = 0;
        int givenUpAt = -1;
        uint8_t drain[8192];
        // 30 s of 100-ms frames.
        for (int t = 100; t <= 30000 && givenUpAt < 0; t += 100) {
            clock.now += 100;
            // A forged datagram: a type no phone sends, random bytes behind.
            std::vector<uint8_t> forged(2 + rng() % 300);
            for (auto& x : forged)
                x = (uint8_t)rng();
            // Overwrites the first two random bytes with a type from 25 to 60024. The message is
            // at least 2 bytes long, so there is room for it.
            PutU16(forged.data(), 0, 25 + rng() % 60000);
            // Both kinds of datagram draw on one index, so a keep-alive is never late or repeated
            // after the forged ones before it.
            std::vector<uint8_t> d = Datagram(index++, forged);
            sendto(data, d.data(), d.size(), 0, (const sockaddr*)&hostData, sizeof(hostData));
            if (c.keepAlive && t % 1000 == 0) {
                d = Datagram(index++, {0, 0});
                sendto(data, d.data(), d.size(), 0, (const sockaddr*)&hostData, sizeof(hostData));
            }
            host.UpdateMPManager();
            // Empties what the host sent so that it does not pile up in the socket; MSG_DONTWAIT
            // ends the loop once nothing is left.
            while (recv(data, drain, sizeof(drain), MSG_DONTWAIT) > 0) {
            }
            if (!host.disconnected.empty())
                givenUpAt = t;
        }
        if (c.givenUp) {
            // The time-out must be exceeded, and the check runs once per 100-ms frame: for 10,000
            // ms, giving up at 10,100 or 10,200 passes.
            EXPECT_GT(givenUpAt, timeOut);
            EXPECT_LE(givenUpAt, timeOut + 200);
            EXPECT_EQ(host.disconnected, std::vector<int>{1});
            EXPECT_EQ(host.GetValidPlayerCount(), 1);
        } else {
            // Still -1 means the loop ran its full 30 seconds without a disconnect.
            EXPECT_EQ(givenUpAt, -1);
        }
        close(data);
        close(link);
        host.SetClock(nullptr);
    }
}
