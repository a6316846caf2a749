// The socket layer's operations beyond the request path, over 127.0.0.1:
// the host record's layout, listening and accepting, binding from a taken
// port upward, datagrams with their sender, connections by address and by
// name with their time limits, and broadcasting (whose datagram is turned
// back to 127.0.0.1 here: nothing leaves the machine).
#include "src/Online/IPhoneSocket.h"
#include "src/Online/XPApi.h"
#include "tests/src/Online/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using onlinetest::FakeClock;
using onlinetest::StepUntil;

namespace {

class SocketOps : public ::testing::Test {
protected:
    void SetUp() override { CIPhoneSocket::Startup(); }
    void TearDown() override { CIPhoneSocket::Clearup(); }

    // A stream socket listening on 127.0.0.1 at a free port.
    static std::unique_ptr<CIPhoneSocket> Listener(int backlog, int* port)
    {
        auto s = std::make_unique<CIPhoneSocket>(nullptr, 0, nullptr);
        EXPECT_EQ(s->CreateTcpSocket(), 1);
        *port = s->Bind("127.0.0.1", 0);
        EXPECT_GT(*port, 0);
        EXPECT_EQ(s->Listen(backlog), 1);
        return s;
    }
    static std::unique_ptr<CIPhoneSocket> Udp(int* port)
    {
        auto s = std::make_unique<CIPhoneSocket>(nullptr, 0, nullptr);
        EXPECT_EQ(s->CreateUdpSocket(), 1);
        *port = s->Bind("127.0.0.1", 0);
        EXPECT_GT(*port, 0);
        return s;
    }
    // Waits (stepping) until the socket is readable.
    static bool Readable(TarnPlayerSocket& s)
    {
        return StepUntil([] {}, [&] { return s.Select(XSOCKET_SELECT_READ) == 1; });
    }
    static bool Connected(const std::function<int()>& step)
    {
        bool done = false;
        StepUntil([&] { done = step() == 1 || done; }, [&] { return done; });
        return done;
    }
};

TEST_F(SocketOps, HostRecordHasTheCLibraryHostEntryLayoutAndOwnsItsFields)
{
    const unsigned char address[4] = {127, 0, 0, 9};
    auto copy = std::make_unique<XHostEntry>();
    {
        XHostEntry original("game.example", address, 4);
        *copy = original;
        XHostEntry constructed(original);
        original = XHostEntry("other", "\x01\x02", 2);
        const hostent* h = constructed.Record();
        EXPECT_STREQ(h->h_name, "game.example");
    }
    const hostent* h = copy->Record();
    EXPECT_STREQ(h->h_name, "game.example");
    ASSERT_NE(h->h_aliases, nullptr);
    EXPECT_EQ(h->h_aliases[0], nullptr);
    EXPECT_EQ(h->h_addrtype, 0);
    EXPECT_EQ(h->h_length, 4);
    ASSERT_NE(h->h_addr_list, nullptr);
    ASSERT_NE(h->h_addr_list[0], nullptr);
    EXPECT_EQ(std::memcmp(h->h_addr_list[0], address, 4), 0);
    EXPECT_EQ(h->h_addr_list[1], nullptr);
    EXPECT_EQ((const void*)h->h_addr_list[0], (const void*)copy->Address());

    // An address longer than the record holds is not stored.
    const unsigned char big[XHostEntry::kMaxAddressLength + 1] = {};
    EXPECT_EQ(XHostEntry("x", big, (int)sizeof big).AddressLength(), 0);
    EXPECT_EQ(XHostEntry("x", nullptr, 4).AddressLength(), 0);

    // The look-ups hand out records of this layout.
    const XHostEntry* found = CIPhoneSocket::GetHostIP("127.0.0.1");
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->Record()->h_name, "127.0.0.1");
    ASSERT_EQ(found->Record()->h_length, 4);
    const unsigned char loop[4] = {127, 0, 0, 1};
    EXPECT_EQ(std::memcmp(found->Record()->h_addr_list[0], loop, 4), 0);
}

TEST_F(SocketOps, AcceptedConnectionCarriesThePeerAndTalksBothWays)
{
    int port = 0;
    auto server = Listener(4, &port);
    EXPECT_EQ(server->GetSocketType(), 1);
    EXPECT_EQ(server->GetSocketPort(), port);

    CIPhoneSocket client(nullptr, 0, nullptr);
    ASSERT_EQ(client.CreateTcpSocket(), 1);
    ASSERT_TRUE(Connected([&] { return client.ConnectTo("127.0.0.1", port); }));
    EXPECT_EQ(client.GetConnectPhase(), 2);
    EXPECT_FALSE(client.IsErrorOccurred());

    ASSERT_TRUE(Readable(*server)) << "no connection to accept";
    std::unique_ptr<TarnPlayerSocket> accepted = server->Accept();
    ASSERT_NE(accepted, nullptr);
    EXPECT_STREQ(accepted->GetAcceptIP(), "127.0.0.1");
    EXPECT_EQ(accepted->GetAcceptPort(), client.GetSocketPort());
    EXPECT_EQ(accepted->GetSocketType(), 1);
    EXPECT_EQ(accepted->GetHost(), nullptr);
    EXPECT_EQ(accepted->GetPort(), 0);
    EXPECT_GE(accepted->GetSocket(), 0);

    ASSERT_EQ(client.Send("ping", 4), 4);
    ASSERT_TRUE(Readable(*accepted));
    char buf[16] = {0};
    ASSERT_EQ(accepted->Recv(buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "ping");
    ASSERT_EQ(accepted->Send("pong!", 5), 5);
    ASSERT_TRUE(Readable(client));
    std::memset(buf, 0, sizeof buf);
    ASSERT_EQ(client.Recv(buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "pong!");

    // Closing the accepted end reads as the end of the stream.
    accepted.reset();
    ASSERT_TRUE(Readable(client));
    EXPECT_EQ(client.Recv(buf, sizeof buf), 0);

    // Nothing to accept without a listening descriptor.
    CIPhoneSocket none(nullptr, 0, nullptr);
    EXPECT_EQ(none.Accept(), nullptr);
    EXPECT_EQ(none.Listen(1), 0);
}

TEST_F(SocketOps, BindCountsUpFromATakenPortAndRefusesWhatIsNoAddress)
{
    int taken = 0;
    auto first = Listener(1, &taken);
    if (taken == 65535)
        GTEST_SKIP() << "the free port found is the last one";
    CIPhoneSocket second(nullptr, 0, nullptr);
    ASSERT_EQ(second.CreateTcpSocket(), 1);
    const int got = second.Bind("127.0.0.1", (unsigned short)taken);
    EXPECT_GT(got, taken);
    EXPECT_EQ(second.GetSocketPort(), got);
    int reuse = 0;
    socklen_t len = sizeof reuse;
    ASSERT_EQ(getsockopt(second.GetSocket(), SOL_SOCKET, SO_REUSEADDR, &reuse, &len), 0);
    EXPECT_EQ(reuse, 1);

    for (const char* bad : {"localhost", "127.0.0.256", "", "::1"}) {
        CIPhoneSocket s(nullptr, 0, nullptr);
        ASSERT_EQ(s.CreateUdpSocket(), 1);
        EXPECT_EQ(s.Bind(bad, 0), -1) << bad;
    }
    CIPhoneSocket closed(nullptr, 0, nullptr);
    EXPECT_EQ(closed.Bind("127.0.0.1", 0), -1);
    EXPECT_EQ(closed.GetSocketPort(), -1);
}

TEST_F(SocketOps, DatagramsArriveWithTheirSender)
{
    int pa = 0, pb = 0;
    auto a = Udp(&pa);
    auto b = Udp(&pb);
    EXPECT_EQ(a->GetSocketType(), 2);

    ASSERT_EQ(a->SendTo("hello", 5, "127.0.0.1", pb), 5);
    ASSERT_TRUE(Readable(*b)) << "the first datagram did not arrive";
    char buf[32] = {0};
    char* from = nullptr;
    int fromPort = 0;
    ASSERT_EQ(b->RecvFromUnkownIP(buf, sizeof buf, &from, &fromPort), 5);
    EXPECT_STREQ(buf, "hello");
    ASSERT_NE(from, nullptr);
    EXPECT_STREQ(from, "127.0.0.1");
    EXPECT_EQ(fromPort, pa);
    XP_API_FREE(from);

    // Each receive takes one datagram whole, in the order sent.
    ASSERT_EQ(b->SendTo("one", 3, "127.0.0.1", pa), 3);
    ASSERT_EQ(b->SendTo("two!", 4, "127.0.0.1", pa), 4);
    ASSERT_TRUE(Readable(*a));
    std::memset(buf, 0, sizeof buf);
    ASSERT_EQ(a->RecvFrom(buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "one");
    ASSERT_TRUE(Readable(*a));
    std::memset(buf, 0, sizeof buf);
    ASSERT_EQ(a->RecvFrom(buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "two!");

    // What is no address, port or data sends nothing.
    EXPECT_EQ(a->SendTo("x", 1, "not-an-address", pb), -1);
    EXPECT_EQ(a->SendTo("x", 1, nullptr, pb), -1);
    EXPECT_EQ(a->SendTo("x", 1, "127.0.0.1", 70000), -1);
    EXPECT_EQ(a->SendTo(nullptr, 1, "127.0.0.1", pb), -1);
    EXPECT_EQ(b->Select(XSOCKET_SELECT_READ), 0);

    // A failed receive hands back no address.
    CIPhoneSocket closed(nullptr, 0, nullptr);
    from = (char*)"left over";
    EXPECT_EQ(closed.RecvFromUnkownIP(buf, sizeof buf, &from, &fromPort), -1);
    EXPECT_EQ(from, nullptr);
}

TEST_F(SocketOps, CreatingGivesTheSocketTypeAndClosesTheOldDescriptor)
{
    CIPhoneSocket s(nullptr, 0, nullptr);
    ASSERT_EQ(s.CreateUdpSocket(), 1);
    const int udp = s.GetSocket();
    int type = 0;
    socklen_t len = sizeof type;
    ASSERT_EQ(getsockopt(udp, SOL_SOCKET, SO_TYPE, &type, &len), 0);
    EXPECT_EQ(type, SOCK_DGRAM);
    EXPECT_EQ(s.GetSocketType(), 2);

    ASSERT_EQ(s.CreateTcpSocket(), 1);
    len = sizeof type;
    ASSERT_EQ(getsockopt(s.GetSocket(), SOL_SOCKET, SO_TYPE, &type, &len), 0);
    EXPECT_EQ(type, SOCK_STREAM);
    EXPECT_EQ(s.GetSocketType(), 1);
    // The earlier descriptor was closed, not dropped (unless its number
    // came straight back for the new one).
    if (s.GetSocket() != udp) {
        pollfd p{udp, POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, 0), 1);
        EXPECT_TRUE(p.revents & POLLNVAL);
    }

    // An ICMP datagram socket needs the system's permission; either way the
    // answer matches the descriptor.
    const int icmp = s.CreateIcmpSocket();
    if (icmp == 1) {
        EXPECT_GE(s.GetSocket(), 0);
        EXPECT_EQ(s.GetSocketType(), 2);
    } else {
        EXPECT_EQ(icmp, 0);
        EXPECT_EQ(s.GetSocket(), -1);
    }
}

TEST_F(SocketOps, ConnectionsByAddressFailOnWhatCannotBeReached)
{
    // A port with nobody listening: the descriptor closes and the state is
    // the error state.
    int port = 0;
    {
        auto gone = Listener(1, &port);
    }
    CIPhoneSocket refused(nullptr, 0, nullptr);
    ASSERT_EQ(refused.CreateTcpSocket(), 1);
    ASSERT_TRUE(StepUntil([&] { refused.ConnectTo("127.0.0.1", port); }, [&] { return refused.IsErrorOccurred(); }));
    EXPECT_EQ(refused.GetSocket(), -1);
    EXPECT_EQ(refused.GetConnectPhase(), 3);
    // A failed connection stays failed until a new descriptor is made.
    EXPECT_EQ(refused.ConnectTo("127.0.0.1", port), 0);

    struct Case {
        const char* address;
        int port;
    };
    for (const Case& c : {Case{"127.0.0", port}, Case{nullptr, port}, Case{"127.0.0.1", -1}}) {
        CIPhoneSocket s(nullptr, 0, nullptr);
        ASSERT_EQ(s.CreateTcpSocket(), 1);
        EXPECT_EQ(s.ConnectTo(c.address, c.port), 0);
        EXPECT_TRUE(s.IsErrorOccurred()) << (c.address ? c.address : "null") << ":" << c.port;
        EXPECT_EQ(s.GetSocket(), -1);
    }
    // No descriptor: nothing to connect.
    CIPhoneSocket none(nullptr, 0, nullptr);
    EXPECT_EQ(none.ConnectTo("127.0.0.1", port), 0);
    EXPECT_TRUE(none.IsErrorOccurred());
}

TEST_F(SocketOps, ConnectByNameLooksTheNameUpAndPortZeroIsTheSocketsPort)
{
    int port = 0;
    auto server = Listener(8, &port);

    // "localhost" is looked up on the look-up thread first; the connection
    // follows once the name is known.
    CIPhoneSocket byName(nullptr, 0, nullptr);
    ASSERT_EQ(byName.CreateTcpSocket(), 1);
    ASSERT_TRUE(Connected([&] { return byName.ConnectByName("localhost", (unsigned short)port); }))
        << "state " << byName.GetState() << ", phase " << byName.GetConnectPhase();
    ASSERT_TRUE(Readable(*server));
    auto first = server->Accept();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetAcceptPort(), byName.GetSocketPort());

    // Port 0: the port the socket was made with.
    CIPhoneSocket ownPort("unused", port, nullptr);
    ASSERT_EQ(ownPort.CreateTcpSocket(), 1);
    ASSERT_TRUE(Connected([&] { return ownPort.ConnectByName("127.0.0.1", 0); }));
    ASSERT_TRUE(Readable(*server));
    auto second = server->Accept();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetAcceptPort(), ownPort.GetSocketPort());

    // No name or one too long to look up: failed at once.
    const std::string tooLong(TarnPlayerSocket::kMaxHostName + 1, 'a');
    for (const char* name : {(const char*)nullptr, tooLong.c_str()}) {
        CIPhoneSocket s(nullptr, port, nullptr);
        ASSERT_EQ(s.CreateTcpSocket(), 1);
        EXPECT_EQ(s.ConnectByName(name, 0), 0);
        EXPECT_TRUE(s.IsErrorOccurred());
        EXPECT_EQ(s.GetSocket(), -1);
    }
}

// A connection that the listener never takes (its queue is full, so the
// opening packets are dropped) waits on: by address for ever, by name for
// the connect limit only.
TEST_F(SocketOps, OnlyTheConnectionByNameHasATimeLimit)
{
    int port = 0;
    auto server = Listener(0, &port);
    std::vector<std::unique_ptr<CIPhoneSocket>> fillers;
    auto pending = [&](const std::function<int(CIPhoneSocket&)>& connect) -> std::unique_ptr<CIPhoneSocket> {
        for (int i = 0; i < 16; ++i) {
            auto c = std::make_unique<CIPhoneSocket>(nullptr, 0, nullptr);
            if (c->CreateTcpSocket() != 1)
                return nullptr;
            bool done = false;
            // The name look-up (when there is one) ends first.
            StepUntil([&] { done = connect(*c) == 1 || done; },
                      [&] { return done || c->GetConnectPhase() != 0 || c->IsErrorOccurred(); });
            if (c->GetConnectPhase() != 1)
                return nullptr;
            // Give a connection that the listener can take the time to
            // complete; one that stays open-ended is what the test needs.
            pollfd p{c->GetSocket(), POLLOUT, 0};
            if (poll(&p, 1, 200) == 0)
                return c;
            fillers.push_back(std::move(c));
        }
        return nullptr;
    };
    FakeClock clock;
    auto byAddress = pending([&](CIPhoneSocket& c) { return c.ConnectTo("127.0.0.1", port); });
    ASSERT_NE(byAddress, nullptr) << "no connection could be kept waiting";
    auto byName = pending([&](CIPhoneSocket& c) { return c.ConnectByName("127.0.0.1", (unsigned short)port); });
    ASSERT_NE(byName, nullptr) << "no connection could be kept waiting";

    clock.Advance(TarnPlayerSocket::kConnectLimitMs);
    EXPECT_EQ(byName->ConnectByName("127.0.0.1", (unsigned short)port), 0);
    EXPECT_FALSE(byName->IsErrorOccurred()) << "not before the limit has passed";
    clock.Advance(1);
    EXPECT_EQ(byName->ConnectByName("127.0.0.1", (unsigned short)port), 0);
    EXPECT_TRUE(byName->IsErrorOccurred());
    EXPECT_EQ(byName->GetSocket(), -1);

    clock.Advance(10 * TarnPlayerSocket::kConnectLimitMs);
    EXPECT_EQ(byAddress->ConnectTo("127.0.0.1", port), 0);
    EXPECT_FALSE(byAddress->IsErrorOccurred());
    EXPECT_EQ(byAddress->GetConnectPhase(), 1);
}

// Sends addressed to the limited broadcast are turned back to 127.0.0.1, so
// the test sees what would go out without anything leaving the machine.
class LoopbackBroadcastSocket : public CIPhoneSocket {
public:
    LoopbackBroadcastSocket() : CIPhoneSocket(nullptr, 0, nullptr) {}
    int SendTo(const char* data, int length, const char* address, int port) override
    {
        addresses.push_back(address ? address : "<null>");
        ports.push_back(port);
        return CIPhoneSocket::SendTo(data, length, "127.0.0.1", port);
    }
    std::vector<std::string> addresses;
    std::vector<int> ports;
};

TEST_F(SocketOps, BroadcastSwitchesTheOptionOnAndAddressesTheLimitedBroadcast)
{
    int port = 0;
    auto receiver = Udp(&port);

    LoopbackBroadcastSocket s;
    ASSERT_EQ(s.CreateUdpSocket(), 1);
    int on = -1;
    socklen_t len = sizeof on;
    ASSERT_EQ(getsockopt(s.GetSocket(), SOL_SOCKET, SO_BROADCAST, &on, &len), 0);
    EXPECT_EQ(on, 0);
    EXPECT_EQ(s.SetBroadcast(), 1);
    len = sizeof on;
    ASSERT_EQ(getsockopt(s.GetSocket(), SOL_SOCKET, SO_BROADCAST, &on, &len), 0);
    EXPECT_EQ(on, 1);

    // Belt and braces: the socket may send on the loopback device only, so
    // even a send that missed the turn-back above would stay on the machine.
    if (setsockopt(s.GetSocket(), SOL_SOCKET, SO_BINDTODEVICE, "lo", 3) != 0)
        GTEST_SKIP() << "the socket cannot be kept to the loopback device";
    EXPECT_EQ(s.SendBroadcast("hello all", 9, port), 9);
    ASSERT_EQ(s.addresses.size(), 1u);
    EXPECT_EQ(s.addresses[0], "255.255.255.255");
    EXPECT_EQ(s.ports[0], port);
    ASSERT_TRUE(Readable(*receiver));
    char buf[32] = {0};
    ASSERT_EQ(receiver->RecvFrom(buf, sizeof buf), 9);
    EXPECT_STREQ(buf, "hello all");

    CIPhoneSocket none(nullptr, 0, nullptr);
    EXPECT_EQ(none.SetBroadcast(), 0);
}

TEST_F(SocketOps, TheMachinesOwnAddressAndName)
{
    CIPhoneSocket s(nullptr, 0, nullptr);
    char* name = nullptr;
    EXPECT_EQ(s.GetHostName(&name), 0);
    ASSERT_NE(name, nullptr);
    char own[256] = {0};
    ASSERT_EQ(gethostname(own, sizeof own - 1), 0);
    EXPECT_STREQ(name, own);
    XP_API_FREE(name);

    // The machine's own name is looked up; the answer is an IPv4 address
    // in dotted text (or null when the name is not known).
    const char* address = s.GetSocketAddr();
    if (address) {
        in_addr a{};
        EXPECT_EQ(inet_pton(AF_INET, address, &a), 1) << address;
        const XHostEntry* direct = CIPhoneSocket::GetHostIP(own);
        ASSERT_NE(direct, nullptr);
        EXPECT_EQ(std::memcmp(direct->Address(), &a, 4), 0);
    }
    char out[64] = {0};
    EXPECT_EQ(s.GetLocalIP(out), 1);
}

}  // namespace
