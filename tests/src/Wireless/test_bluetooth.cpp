// The Bluetooth link: the Net_* handle table, the adapter control against a
// stand-in BlueZ 4 adapter on a private bus, and links over Unix stream
// sockets standing in for RFCOMM (the test plays the other phone with plain
// sockets).
#include <dirent.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "src/Wireless/BT_Function.h"
#include "src/Wireless/GameNetwork.h"
#include "src/Wireless/QBluetooth_Ctr.h"
#include "tests/shell/PrivateBus.h"
#include "tests/src/Wireless/FakeBlueZAdapter.h"

namespace {

// Drives the Bluetooth link from both ends: the code under test acts as one phone, while the test
// scripts the adapter and plays the other phone with plain sockets. RecordingTransport keeps what
// the link reports, and WaitFor runs the event loop and Update until the expected report is there.
// The fixture sets up one private bus and one socket directory for the suite and a fresh adapter
// for each test. Controllers have to be released before their transport or adapter goes away,
// which is why Net_Initialize and RealeaseBluetooth stand at the ends of tests.
class RecordingTransport : public CGameNetwork {
public:
    // Releases here, while this class still exists: a report that comes during the release still
    // finds these overrides and vectors, which are gone by the time the base destructor runs.
    ~RecordingTransport() override { RealeaseBluetooth(); }
    void OnDataReceived(int aid, void* data, int size) override
    {
        std::lock_guard<std::mutex> l(lock);
        received.emplace_back((const char*)data, (size_t)size);
        aids.push_back(aid);
    }
    void OnChildConnected(int, const char* name) override { children.push_back(name); }
    void OnDisconnected(int aid) override { disconnects.push_back(aid); }
    void BluetoochError(int code) override { errors.push_back(code); }
    void OnBluetoothConnected() override { ++connected; }
    int GetShownScreenForTransport() const override { return screen; }
    void EnterMenusForTransport() override { ++menus; }
    // Returns a copy made under the lock, so a test can compare it while further messages arrive.
    std::vector<std::string> Received()
    {
        std::lock_guard<std::mutex> l(lock);
        return received;
    }

    std::mutex lock;
    std::vector<std::string> received;
    std::vector<int> aids;
    std::vector<std::string> children;
    std::vector<int> disconnects;
    std::vector<int> errors;
    int connected = 0;
    int screen = 46;  // the screen the game shows
    int menus = 0;    // moves to the menus' game state
};

// Builds a message as it travels on the link: four little-endian 32-bit words, then the payload.
// Frame(3, "third") starts with 05 00 00 00 03 00 00 00, goes on with eight zero bytes and is 21
// bytes long.
std::string Frame(uint32_t index, const std::string& payload)
{
    std::string f(16, '\0');
    const uint32_t v[4] = {(uint32_t)payload.size(), index, 0, 0};
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            f[(size_t)(i * 4 + b)] = (char)(v[i] >> (8 * b));
    return f + payload;
}

// Tests the condition first, so one that already holds returns without running the loop. With a
// condition that is never true it serves as a fixed wait in which events still arrive; the tests
// use it that way to show that nothing further happens, and ignore the result.
bool WaitFor(const std::function<bool()>& done, CGameNetwork* pump = nullptr, int ms = 4000)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        // Signals and queued calls for this thread are delivered here; a bare sleep would leave
        // them waiting.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (pump)
            pump->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The count includes "." and ".." and the descriptor of the directory being read. These are the
// same in each call, so two counts can be compared, but one count alone is not the number of open
// files.
int OpenFds()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d))
            ++n;
        closedir(d);
    }
    return n;
}

void WriteAll(int s, const std::string& bytes)
{
    // MSG_NOSIGNAL turns a link closed by the other side into a failed check instead of a SIGPIPE
    // that ends the program. A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_EQ(send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL), (ssize_t)bytes.size());
}

// Reads exactly n bytes (or fewer when the link ends or nothing comes for 3 s).
std::string ReadBytes(int s, size_t n)
{
    std::string out;
    while (out.size() < n) {
        // The three seconds start anew with each chunk, so a slow sender can take longer in total.
        pollfd p{s, POLLIN, 0};
        if (poll(&p, 1, 3000) <= 0)
            break;
        char buf[2048];
        // Asks for no more than is still missing, so bytes of a following message stay in the
        // socket for the next read.
        const ssize_t r = recv(s, buf, std::min(sizeof(buf), n - out.size()), 0);
        if (r <= 0)
            break;
        out.append(buf, (size_t)r);
    }
    return out;
}

bool PeerClosed(int s)
{
    pollfd p{s, POLLIN, 0};
    if (poll(&p, 1, 3000) <= 0)
        return false;
    char c;
    // True for an orderly end of the stream, where recv gives 0. A waiting byte gives 1 and an
    // error -1, and both count as not closed.
    return recv(s, &c, 1, 0) == 0;
}

}  // namespace

class BluetoothTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Static because QCoreApplication keeps references to argc and argv for as long as it
        // exists.
        static int argc = 1;
        static char arg0[] = "test_bluetooth";
        static char* argv[] = {arg0, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        s_Bus = new PrivateBus;
        s_Address = QString::fromStdString(s_Bus->Start());
        BT_SetBusAddress(s_Address);
        // mkdtemp writes the final name into this array, so it cannot be a string literal. s_Dir
        // has to be set before NameFile() is used below.
        char tmpl[] = "/tmp/tolvane_bt_XXXXXX";
        s_Dir = mkdtemp(tmpl);
        s_Sockets = BT_UnixSockets(QString::fromStdString(s_Dir));
        BT_SetLinkSockets(s_Sockets);
        BT_SetNameFile(NameFile());
    }
    static QString NameFile() { return QString::fromStdString(s_Dir + "/BTNAME.SAV"); }
    static void TearDownTestSuite()
    {
        // The library is told to forget the sockets and the file before they go, so that it holds
        // no pointer to a deleted object.
        BT_SetLinkSockets(nullptr);
        BT_SetNameFile(QString());
        delete s_Sockets;
        // rmdir removes empty directories only, so the socket file and the name file have to go
        // first.
        unlink((s_Dir + "/rfcomm16").c_str());
        QFile::remove(NameFile());
        rmdir(s_Dir.c_str());
        delete s_Bus;
    }
    void SetUp() override
    {
        ASSERT_FALSE(s_Address.isEmpty()) << "no private bus";
        MakeAdapter("Phone A", true, false);
    }
    void TearDown() override
    {
        // Empties the handle table while the adapter still answers, so that a controller left by a
        // failed test can still reach it.
        Net_Initialize();
        adapter.reset();
    }
    void MakeAdapter(const char* name, bool powered, bool discoverable)
    {
        // The old controllers go first, then the old adapter, which frees the name "org.bluez" for
        // the new one to register.
        Net_Initialize();
        adapter.reset();
        adapter = std::make_unique<FakeBlueZAdapter>(QStringLiteral("00:11:22:33:44:55"), QString::fromLatin1(name),
                                                     powered, discoverable);
        // Qt keeps bus connections by name, so the running number gives each adapter a connection
        // of its own.
        ASSERT_TRUE(adapter->Start(s_Address, QStringLiteral("fake-bluez-%1").arg(++s_Count)));
    }
    // A client link to the listening host, as the other phone makes it.
    int RawConnect()
    {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof(a.sun_path), "%s/rfcomm16", s_Dir.c_str());
        // The host may not be listening yet when its start returns, so the connect is repeated for
        // about 2 s (400 times 5 ms), with a new socket for each attempt. The caller owns the
        // returned descriptor, or gets -1.
        for (int i = 0; i < 400; ++i) {
            const int s = socket(AF_UNIX, SOCK_STREAM, 0);
            if (connect(s, (const sockaddr*)&a, sizeof(a)) == 0)
                return s;
            close(s);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }
    // A listening host socket, as the other phone makes it.
    int RawListen()
    {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof(a.sun_path), "%s/rfcomm16", s_Dir.c_str());
        // bind fails when the path exists, even if the socket that made it is long closed.
        unlink(a.sun_path);
        const int s = socket(AF_UNIX, SOCK_STREAM, 0);
        // With a backlog the other side's connect completes before the test calls accept, so one
        // thread can play both ends.
        if (bind(s, (const sockaddr*)&a, sizeof(a)) != 0 || listen(s, 4) != 0) {
            close(s);
            return -1;
        }
        return s;
    }

    std::unique_ptr<FakeBlueZAdapter> adapter;
    static PrivateBus* s_Bus;
    static QString s_Address;
    static std::string s_Dir;
    static IBTLinkSockets* s_Sockets;
    // Runs on through the suite, since MakeAdapter uses it to name the connections.
    static int s_Count;
};

PrivateBus* BluetoothTest::s_Bus = nullptr;
QString BluetoothTest::s_Address;
std::string BluetoothTest::s_Dir;
IBTLinkSockets* BluetoothTest::s_Sockets = nullptr;
int BluetoothTest::s_Count = 0;

// --- The handle table -------------------------------------------------------------

TEST_F(BluetoothTest, HandleTableChecksItsArguments)
{
    RecordingTransport t;
    // A controller needs a transport, so null is refused with the same code as a bad handle.
    EXPECT_EQ(Net_CreateBluetoothController(2, 0, nullptr), -2);
    char name[256];
    const std::vector<std::function<int(int)>> calls = {
        [](int h) { return Net_MakeAvailable(h, 1); },
        [](int h) { return Net_ClientConnect(h, 1); },
        [](int h) { return Net_AcceptConnection(h, 1); },
        [](int h) { return Net_DenyConnection(h, 1); },
        [](int h) { return Net_SendData(h, "x", 1, 1); },
        [](int h) { return Net_GetOwnID(h); },
        [&](int h) { return Net_GetDisplayName(h, 1, name); },
        [&](int h) { return Net_SetCallback(h, &t); },
        [](int h) { return Net_Invalidate(h); },
        [](int h) { return Net_ReleaseObject(h); },
    };
    // Valid handles are 1 to 15, so 0 and 16 are the nearest values outside and -1 is what a full
    // table returns.
    for (int h : {0, 16, -1})
        for (size_t i = 0; i < calls.size(); ++i)
            EXPECT_EQ(calls[i](h), -2) << "handle " << h << " call " << i;
}

TEST_F(BluetoothTest, HandlesCycleThroughFifteenSlots)
{
    RecordingTransport t;
    // Controllers of no role start no thread and touch nothing but the table.
    for (int i = 1; i <= 15; ++i)
        EXPECT_EQ(Net_CreateBluetoothController(2, 0, &t), i);
    // All fifteen slots are taken, which gives -1 and not the -2 of a bad argument.
    EXPECT_EQ(Net_CreateBluetoothController(2, 0, &t), -1);
    Net_Initialize();
    EXPECT_EQ(Net_CreateBluetoothController(2, 0, &t), 1);
    EXPECT_EQ(Net_CreateBluetoothController(2, 0, &t), 2);
    // Slot 1 is free again, but the search goes on behind slot 2 and comes back to 1 only after
    // 15.
    EXPECT_EQ(Net_ReleaseObject(1), 0);
    EXPECT_EQ(Net_CreateBluetoothController(2, 0, &t), 3);  // the search starts after the last one
    Net_ShutDown();
    EXPECT_EQ(Net_CreateBluetoothController(2, 0, &t), 4);  // shutting down keeps the position
    for (int i = 5; i <= 15; ++i)
        EXPECT_EQ(Net_CreateBluetoothController(2, 0, &t), i);
    EXPECT_EQ(Net_CreateBluetoothController(2, 0, &t), 1);  // and wraps round
    // The controllers were given a pointer to t, so they go before t does.
    Net_Initialize();
}

TEST_F(BluetoothTest, SecondMakeAvailableDoesNothing)
{
    for (char role : {(char)NET_BT_SERVER, (char)NET_BT_CLIENT}) {
        RecordingTransport t;
        const int h = Net_CreateBluetoothController(2, role, &t);
        ASSERT_GT(h, 0);
        // Leaves out what creating the controller asked of the adapter, so the counts below belong
        // to the two MakeAvailable calls.
        adapter->ClearCalls();
        EXPECT_EQ(Net_MakeAvailable(h, 1), 0);
        EXPECT_EQ(Net_MakeAvailable(h, 1), 0);
        if (role == NET_BT_SERVER) {
            EXPECT_EQ(adapter->Count("SetProperty Name=" BT_SERVICE_TAG), 1);
        } else {
            EXPECT_EQ(adapter->Count("StartDiscovery"), 1);
        }
        Net_Initialize();
    }
}

// --- Adapter control --------------------------------------------------------------

TEST_F(BluetoothTest, HostRenamesTheAdapterAndPutsTheNameBack)
{
    // The name can come back at two moments: once a client is accepted, while the host is still
    // open, or when the host is closed without one.
    for (const bool clientComes : {true, false}) {
        SCOPED_TRACE(clientComes ? "a client is accepted" : "the host is closed");
        RecordingTransport t;
        t.StartBluetooth(true);
        EXPECT_EQ(adapter->Name(), QStringLiteral(BT_SERVICE_TAG));
        EXPECT_STREQ(t.GetLocalPlayerName(), "Phone A");  // the name from before
        if (clientComes) {
            const int c = RawConnect();
            ASSERT_GE(c, 0);
            // The client's first bytes are its bare name, without the header that Frame builds.
            WriteAll(c, "Phone B");
            ASSERT_TRUE(WaitFor([&] { return !t.children.empty(); }, &t));
            EXPECT_EQ(t.children[0], "Phone B");
            // Waited for, because the report of the child may come before the adapter has its name
            // again.
            EXPECT_TRUE(WaitFor([&] { return adapter->Name() == QStringLiteral("Phone A"); }, &t));
            close(c);
        }
        t.RealeaseBluetooth();
        EXPECT_EQ(adapter->Name(), QStringLiteral("Phone A"));
        // The saved name is cleared once it is back, so a later release has nothing to restore.
        EXPECT_TRUE(getDefaultName().isEmpty());
    }
}

TEST_F(BluetoothTest, DiscoveryListsTheFirstHostOnceAndIgnoresNearMisses)
{
    auto props = [](std::initializer_list<std::pair<const char*, QVariant>> l) {
        QVariantMap m;
        for (const auto& p : l)
            m.insert(QString::fromLatin1(p.first), p.second);
        return m;
    };
    // The filter wants "VA11" at the start of the name in this exact case: the first name is too
    // short and the second has small letters.
    adapter->AddRemote("AA:00:00:00:00:01", props({{"Name", "VA1"}}));
    adapter->AddRemote("AA:00:00:00:00:02", props({{"Name", "va11 lower"}}));
    // The tag in the second entry by key order, but not in the name.
    adapter->AddRemote("AA:00:00:00:00:03",
                       props({{"Address", "AA:00:00:00:00:03"}, {"Alias", "VA11 alias"}, {"Name", "Phone C"}}));
    adapter->AddRemote("AA:00:00:00:00:04", props({{"Alias", "VA11"}, {"RSSI", -40}}));  // no name
    adapter->AddRemote("AA:00:00:00:00:05", props({{"Alias", "Phone D"}, {"Name", "VA11"}}));
    // Would pass the filter as well, but the discovery ends with the first host.
    adapter->AddRemote("AA:00:00:00:00:06", props({{"Name", "VA11 second"}}));
    RecordingTransport t;
    t.StartBluetooth(false);
    ASSERT_TRUE(WaitFor([&] { return t.GetParentCount() > 0; }, &t));
    ASSERT_TRUE(WaitFor([&] { return !adapter->Discovering(); }, &t));
    WaitFor([] { return false; }, &t, 100);
    EXPECT_EQ(t.GetParentCount(), 1);
    EXPECT_STREQ(t.GetParentInfo(0).name, "VA11");
    EXPECT_EQ(t.GetParentInfo(0).port, 1);  // the peer id
    EXPECT_EQ(adapter->Count("StopDiscovery"), 1);
    QBluetooth_Ctr* c = Net_GetController(CGameNetwork::m_iBluetoochHandle);
    ASSERT_NE(c, nullptr);
    // The same device reported again is not listed again.
    c->onDeviceFound("AA:00:00:00:00:05", props({{"Name", "VA11"}}));
    EXPECT_EQ(c->GetPeerCount(), 1);
}

TEST_F(BluetoothTest, ReleasePutsPowerAndVisibilityBack)
{
    struct Case {
        char role;
        bool powered, discoverable;
    };
    const Case cases[] = {
        {NET_BT_SERVER, true, false}, {NET_BT_SERVER, true, true}, {NET_BT_SERVER, false, false},
        {NET_BT_CLIENT, true, false}, {NET_BT_CLIENT, true, true}, {NET_BT_CLIENT, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "role " << (int)k.role << " powered " << k.powered << " discoverable "
                                        << k.discoverable);
        MakeAdapter("Phone A", k.powered, k.discoverable);
        {
            // An inner scope, so that the transport is gone before the adapter is compared with
            // its starting state.
            RecordingTransport t;
            t.StartBluetooth(k.role == NET_BT_SERVER);
            // This holds for an adapter that began hidden too, so in that case the release has
            // something to undo.
            if (k.role == NET_BT_SERVER && k.powered) {
                EXPECT_TRUE(adapter->Discoverable());  // a waiting host can be seen
            }
            t.RealeaseBluetooth();
        }
        EXPECT_EQ(adapter->Powered(), k.powered);
        EXPECT_EQ(adapter->Discoverable(), k.discoverable);
        EXPECT_EQ(adapter->Name(), QStringLiteral("Phone A"));
        if (!k.powered) {
            // An adapter found off is never powered on or made visible.
            EXPECT_EQ(adapter->Count("SetProperty Powered=true"), 0);
            EXPECT_EQ(adapter->Count("SetProperty Discoverable=true"), 0);
        }
    }
}

// The host program that dies while it advertises: it runs only as the
// program the next test starts (the test binary itself), renames the
// adapter and ends at once, as a crash would, without putting the name back.
TEST(BluetoothCrashingHost, AdvertisesAndDies)
{
    // A plain TEST, so the fixture does not start a second bus here: the bus, the name file and
    // the socket directory come from the environment. Without them, as in a normal run, the test
    // is skipped.
    const char* bus = std::getenv("TOLVANE_BT_CRASH_BUS");
    if (!bus)
        GTEST_SKIP() << "started by NameLeftOnTheAdapterByACrashGoesBackAtTheNextStart";
    int argc = 1;
    char arg0[] = "crashing_host";
    char* argv[] = {arg0, nullptr};
    QCoreApplication app(argc, argv);
    BT_SetBusAddress(QString::fromLocal8Bit(bus));
    BT_SetNameFile(QString::fromLocal8Bit(std::getenv("TOLVANE_BT_CRASH_NAME_FILE")));
    IBTLinkSockets* sockets = BT_UnixSockets(QString::fromLocal8Bit(std::getenv("TOLVANE_BT_CRASH_DIR")));
    BT_SetLinkSockets(sockets);
    RecordingTransport* t = new RecordingTransport;
    t->StartBluetooth(true);
    const bool advertised = getBluetoothName() == QStringLiteral(BT_SERVICE_TAG);
    // _exit runs no destructors and flushes nothing, which leaves the adapter renamed; buffered
    // output would be lost without this flush.
    std::fflush(nullptr);
    // 42 differs from the 0 and 1 with which a test program ends by itself, so the parent can tell
    // that this line was reached with the tag set.
    _exit(advertised ? 42 : 1);
}

TEST_F(BluetoothTest, NameLeftOnTheAdapterByACrashGoesBackAtTheNextStart)
{
    QFile::remove(NameFile());
    // A directory of its own keeps the dead host's socket file apart from the one that this test's
    // host will use.
    const std::string crashDir = s_Dir + "/crash";
    mkdir(crashDir.c_str(), 0700);
    // The shell starts this same binary through its process number; /proc/self would name the
    // shell or its child instead.
    const std::string cmd = "TOLVANE_BT_CRASH_BUS='" + s_Address.toStdString() + "' TOLVANE_BT_CRASH_NAME_FILE='" +
                            NameFile().toStdString() + "' TOLVANE_BT_CRASH_DIR='" + crashDir +
                            "' /proc/" + std::to_string(getpid()) +
                            "/exe --gtest_filter=BluetoothCrashingHost.AdvertisesAndDies >/dev/null 2>&1";
    // Blocks this thread until the child has ended. The adapter serves on its own thread, so it
    // can still answer the child.
    const int status = std::system(cmd.c_str());
    // The killed host left its socket file behind, and rmdir needs an empty directory.
    unlink((crashDir + "/rfcomm16").c_str());
    rmdir(crashDir.c_str());
    // The exit status has a meaning only when the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 42) << "the crashing host did not advertise";
    ASSERT_EQ(adapter->Name(), QStringLiteral(BT_SERVICE_TAG)) << "the crash left the tag on the adapter";

    // The next host start puts the owner's name back before it advertises,
    // so that the name it saves, shows as its own and restores is the
    // owner's and not the tag.
    RecordingTransport t;
    t.StartBluetooth(true);
    EXPECT_EQ(adapter->Name(), QStringLiteral(BT_SERVICE_TAG));
    EXPECT_STREQ(t.GetLocalPlayerName(), "Phone A");
    t.RealeaseBluetooth();
    EXPECT_EQ(adapter->Name(), QStringLiteral("Phone A"));
    EXPECT_FALSE(QFile::exists(NameFile())) << "a name put back is not kept";
}

TEST_F(BluetoothTest, NameLeftBehindGoesBackOnlyOverTheTag)
{
    struct Case {
        const char* what;
        const char* adapterName;  // when the run starts
        const char* kept;         // the file's content, null for no file
        bool reachable;           // the adapter service answers
        const char* expectName;
        bool fileStays;
    };
    // The kept name goes back only over the tag, so a name the owner chose since then wins and the
    // kept one is dropped. The file goes in each case where the adapter could be looked at, and
    // stays when it could not, for a later try.
    const Case cases[] = {
        {"the tag left behind", BT_SERVICE_TAG, "Phone A", true, "Phone A", false},
        {"renamed by its owner since", "New name", "Phone A", true, "New name", false},
        {"nothing kept", BT_SERVICE_TAG, nullptr, true, BT_SERVICE_TAG, false},
        {"an empty file", BT_SERVICE_TAG, "", true, BT_SERVICE_TAG, false},
        {"no adapter to look at", BT_SERVICE_TAG, "Phone A", false, nullptr, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        MakeAdapter(k.adapterName, true, false);
        QFile::remove(NameFile());
        if (k.kept) {
            QFile f(NameFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(k.kept);
        }
        // Without the adapter nobody owns "org.bluez" on the private bus. In the other cases the
        // record is cleared, so that it holds only what the restore asks for.
        if (!k.reachable)
            adapter.reset();
        else
            adapter->ClearCalls();
        restoreNameLeftBehind();
        if (adapter) {
            EXPECT_EQ(adapter->Name(), QString::fromLatin1(k.expectName));
            if (!k.kept) {
                EXPECT_TRUE(adapter->Calls().empty()) << "without a kept name the adapter is not asked";
            }
        }
        EXPECT_EQ(QFile::exists(NameFile()), k.fileStays);
    }
    // The last case leaves its file, which a later test would take for a name left behind.
    QFile::remove(NameFile());
}

TEST_F(BluetoothTest, AnAdvertisingHostKeepsTheNameOnDiskUntilItIsBack)
{
    for (const bool clientComes : {true, false}) {
        SCOPED_TRACE(clientComes ? "a client is accepted" : "the host is closed");
        QFile::remove(NameFile());
        RecordingTransport t;
        t.StartBluetooth(true);
        // Read straight after the start, so the file has to be written by the time StartBluetooth
        // returns; a crash from then on can be undone.
        QFile f(NameFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("Phone A"));
        f.close();
        if (clientComes) {
            const int c = RawConnect();
            ASSERT_GE(c, 0);
            WriteAll(c, "Phone B");
            ASSERT_TRUE(WaitFor([&] { return !QFile::exists(NameFile()); }, &t));
            // Checked without waiting: the file goes only after the name is back, so its absence
            // already shows that the rename is done.
            EXPECT_EQ(adapter->Name(), QStringLiteral("Phone A"));
            close(c);
        }
        t.RealeaseBluetooth();
        EXPECT_FALSE(QFile::exists(NameFile()));
    }
}

// A listed host that goes out of reach, or every listed host when the
// adapter is switched off, is reported unavailable once: the host list
// drops it, anywhere else the session ends with the error screen.
TEST_F(BluetoothTest, HostsOutOfReachAreReportedUnavailableOnce)
{
    struct Case {
        const char* what;
        bool switchOff;
        int screen;
    };
    const Case cases[] = {
        {"out of reach on the host list", false, 45},
        {"out of reach in the lobby", false, 46},
        {"adapter off on the host list", true, 45},
        {"adapter off in the lobby", true, 46},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new adapter also drops the remote scripted in the round before.
        MakeAdapter("Phone A", true, false);
        adapter->AddRemote("AA:00:00:00:00:05", QVariantMap{{"Name", "VA11"}});
        RecordingTransport t;
        t.screen = k.screen;
        t.StartBluetooth(false);
        ASSERT_TRUE(WaitFor([&] { return t.GetParentCount() > 0; }, &t));
        const bool onList = k.screen == 45;
        // The second round sends the same signal again, and the counts below would show a second
        // report.
        for (int round = 0; round < 2; ++round) {
            if (k.switchOff)
                adapter->SwitchOff();
            else
                adapter->Disappear("AA:00:00:00:00:05");
            // The first report is waited for by its effect. The second must have none, so a fixed
            // 200 ms is given for one to show up.
            if (round == 0)
                ASSERT_TRUE(WaitFor([&] { return onList ? t.GetParentCount() == 0 : !t.errors.empty(); }, &t));
            else
                WaitFor([] { return false; }, &t, 200);
        }
        // On screen 45, the host list, the entry goes without any error. On another screen the
        // entry stays, and the peer 0 is reported as disconnected with error 30400 and one move to
        // the menus.
        EXPECT_EQ(t.GetParentCount(), onList ? 0 : 1);
        EXPECT_EQ(t.menus, onList ? 0 : 1);
        EXPECT_EQ(t.disconnects, onList ? std::vector<int>{} : std::vector<int>{0});
        EXPECT_EQ(t.errors, onList ? std::vector<int>{} : std::vector<int>{30400});
    }
}

// A device that disappears while it is not listed, and a listed host whose
// link is up, are not reported.
TEST_F(BluetoothTest, OnlyListedHostsWithoutALinkBecomeUnavailable)
{
    adapter->AddRemote("AA:00:00:00:00:05", QVariantMap{{"Name", "VA11"}});
    const int l = RawListen();
    ASSERT_GE(l, 0);
    RecordingTransport t;
    t.screen = 45;
    t.StartBluetooth(false);
    ASSERT_TRUE(WaitFor([&] { return t.GetParentCount() > 0; }, &t));
    // This address was not reported by the discovery, so there is no entry that could be dropped.
    adapter->Disappear("AA:00:00:00:00:99");
    WaitFor([] { return false; }, &t, 200);
    EXPECT_EQ(t.GetParentCount(), 1);
    EXPECT_EQ(t.StartConnectBT(0), 0);
    // The connect has already completed against the backlog, so accept returns at once.
    const int c = accept(l, nullptr, nullptr);
    ASSERT_GE(c, 0);
    // This one is listed and was dropped in the test before, but now it has a link, and the end of
    // a link is reported by the link itself.
    adapter->Disappear("AA:00:00:00:00:05");
    WaitFor([] { return false; }, &t, 200);
    EXPECT_EQ(t.GetParentCount(), 1);
    EXPECT_TRUE(t.errors.empty());
    EXPECT_TRUE(t.disconnects.empty());
    close(c);
    close(l);
}

TEST_F(BluetoothTest, WithoutAdapterServiceReadsGiveNothing)
{
    // Takes the service off the bus. The reads then have to come back with "off" and an empty name
    // instead of failing.
    adapter.reset();
    EXPECT_EQ(isBluetoothEnable(), 0);
    EXPECT_TRUE(getBluetoothName().isEmpty());
}

TEST_F(BluetoothTest, NameFilter)
{
    // A prefix test that minds the case: "XVA11" contains the tag but does not start with it.
    const std::pair<const char*, int> cases[] = {
        {"VA11", 1}, {"VA11 Phone", 1}, {"VA1", 0}, {"va11", 0}, {"", 0}, {"XVA11", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(explore_SDP(c.first), c.second) << c.first;
}

// --- Links --------------------------------------------------------------------------

TEST_F(BluetoothTest, HostLinkCarriesNameAndMessages)
{
    RecordingTransport t;
    t.StartBluetooth(true);
    const int c = RawConnect();
    ASSERT_GE(c, 0);
    WriteAll(c, "Phone B");
    // The name carries no length, so the test waits until it has been taken before it sends
    // messages; bytes sent right behind it could be read as part of the name.
    ASSERT_TRUE(WaitFor([&] { return !t.children.empty(); }, &t));
    EXPECT_EQ(t.children[0], "Phone B");
    char name[256] = {};
    Net_GetDisplayName(CGameNetwork::m_iBluetoochHandle, 1, name);
    EXPECT_STREQ(name, "Phone B");

    // Two messages in one chunk, then one message split inside its header.
    WriteAll(c, Frame(1, "first") + Frame(2, "second"));
    ASSERT_TRUE(WaitFor([&] { return t.Received().size() >= 2; }, &t));
    const std::string split = Frame(3, "third");
    // Seven bytes end inside the index word, after the whole size word. The pause gives the host
    // time to read this piece alone, so it has to keep the piece until the rest comes.
    WriteAll(c, split.substr(0, 7));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    WriteAll(c, split.substr(7));
    ASSERT_TRUE(WaitFor([&] { return t.Received().size() >= 3; }, &t));
    EXPECT_EQ(t.Received(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(t.aids[0], 1);
    // The index comes from the header of the last message.
    EXPECT_EQ(t.GetPrvReceiveIndex(), 3u);

    // The host's message reaches the client whole, behind its header.
    EXPECT_EQ(t.SendData("hello", 5, 1), 0);
    // 16 bytes of header and 5 of payload; the first byte is the low byte of the size.
    const std::string got = ReadBytes(c, 21);
    ASSERT_EQ(got.size(), 21u);
    EXPECT_EQ(got[0], 5);
    EXPECT_EQ(got.substr(16), "hello");

    // A second link while the first is linked (the listen thread has ended,
    // so it is handed over directly) is refused: it closes and nothing sent
    // over it arrives.
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    WriteAll(pair[1], Frame(9, "intruder"));
    char intruder[] = "Intruder";
    QBluetooth_Ctr* ctr = Net_GetController(CGameNetwork::m_iBluetoochHandle);
    ASSERT_NE(ctr, nullptr);
    // Hands over pair[0], which the test does not close itself: the end seen at pair[1] comes from
    // the controller.
    ctr->acceptConnection(pair[0], intruder);
    EXPECT_TRUE(PeerClosed(pair[1]));
    close(pair[1]);
    // Leaves time for a message, a child or a disconnect of the refused link to appear.
    WaitFor([] { return false; }, &t, 100);
    EXPECT_EQ(t.Received().size(), 3u);
    EXPECT_EQ(t.children.size(), 1u);
    EXPECT_TRUE(t.disconnects.empty());

    // The client ends the stream: the link ends (no spinning on empty reads).
    close(c);
    ASSERT_TRUE(WaitFor([&] { return !t.disconnects.empty(); }, &t));
    EXPECT_EQ(t.disconnects[0], 1);
    EXPECT_EQ(t.menus, 1);  // the refused link's end moved nothing
}

TEST_F(BluetoothTest, HostTakesAtMost1023BytesOfName)
{
    RecordingTransport t;
    t.StartBluetooth(true);
    const int c = RawConnect();
    ASSERT_GE(c, 0);
    WriteAll(c, std::string(1500, 'n'));
    ASSERT_TRUE(WaitFor([&] { return !t.children.empty(); }, &t));
    QBluetooth_Ctr* ctr = Net_GetController(CGameNetwork::m_iBluetoochHandle);
    ASSERT_NE(ctr, nullptr);
    // The 1500 bytes sent are cut at 1023 in the stored name, and the 256-byte display buffer
    // leaves 255 characters and the terminator.
    EXPECT_EQ(ctr->getData(0).name.size(), 1023u);
    EXPECT_EQ(t.children[0].size(), 255u);  // the display name is cut to its buffer
    close(c);
}

TEST_F(BluetoothTest, ClientConnectsSendsItsNameAndReceives)
{
    adapter->AddRemote("AA:00:00:00:00:05", QVariantMap{{"Name", "VA11"}});
    const int l = RawListen();
    ASSERT_GE(l, 0);
    RecordingTransport t;
    t.StartBluetooth(false);
    ASSERT_TRUE(WaitFor([&] { return t.GetParentCount() > 0; }, &t));
    EXPECT_EQ(t.StartConnectBT(0), 0);  // returns once the link is up
    EXPECT_EQ(t.connected, 1);
    const int c = accept(l, nullptr, nullptr);
    ASSERT_GE(c, 0);
    // The client sends its adapter's name first, without a header, just as RawConnect's users do
    // towards a host.
    EXPECT_EQ(ReadBytes(c, 7), "Phone A");
    WriteAll(c, Frame(7, "from host") + Frame(8, "again"));
    ASSERT_TRUE(WaitFor([&] { return t.Received().size() >= 2; }, &t));
    EXPECT_EQ(t.Received()[1], "again");
    // A client knows its host as 0, while a host knows its first client as 1.
    EXPECT_EQ(t.aids[0], 0);
    close(c);
    ASSERT_TRUE(WaitFor([&] { return !t.disconnects.empty(); }, &t));
    EXPECT_EQ(t.disconnects[0], 0);
    // A lost host ends the client's session with an error and a move to the menus.
    EXPECT_EQ(t.errors, std::vector<int>{30400});
    EXPECT_EQ(t.menus, 1);
    close(l);
}

TEST_F(BluetoothTest, FailedConnectIsReportedAndLeavesNoSocket)
{
    adapter->AddRemote("AA:00:00:00:00:05", QVariantMap{{"Name", "VA11"}});
    // Removes a socket file left by an earlier test; without it nothing listens and the connect
    // fails.
    unlink((s_Dir + "/rfcomm16").c_str());
    RecordingTransport t;
    t.StartBluetooth(false);
    ASSERT_TRUE(WaitFor([&] { return t.GetParentCount() > 0; }, &t));
    // Counted after the discovery, when the bus connection is open, so the difference is due to
    // the connect attempt alone.
    const int before = OpenFds();
    t.StartConnectBT(0);
    EXPECT_EQ(OpenFds(), before);
    EXPECT_EQ(t.errors, std::vector<int>{1});  // the failed attempt's peer id
    EXPECT_EQ(t.menus, 1);
    EXPECT_EQ(t.connected, 0);
    // -1 stands for no link here; a handle outside the table would give -2.
    EXPECT_EQ(Net_GetOwnID(CGameNetwork::m_iBluetoochHandle), -1);
}

TEST_F(BluetoothTest, CreateAndReleaseManyTimes)
{
    int before = 0;
    // Round 0 opens what stays open for good and is left out of the baseline. One descriptor lost
    // in each of the other 100 rounds would raise the final count by 100.
    for (int i = 0; i <= 100; ++i) {
        if (i == 1)
            before = OpenFds();  // after the first round has opened the bus connection
        RecordingTransport t;
        t.StartBluetooth(true);
        const int c = RawConnect();
        ASSERT_GE(c, 0);
        WriteAll(c, "Phone B");
        ASSERT_TRUE(WaitFor([&] { return !t.children.empty(); }, &t));
        WriteAll(c, Frame((uint32_t)i, "ping"));
        ASSERT_TRUE(WaitFor([&] { return !t.Received().empty(); }, &t));
        t.SendData("pong", 4, 1);
        // Odd rounds let the host release a link whose other end is closed, even rounds one that
        // is still open, so both ways of ending are counted.
        if (i % 2)
            close(c);  // every other time the client leaves first
        t.RealeaseBluetooth();
        if (!(i % 2))
            close(c);
    }
    EXPECT_EQ(OpenFds(), before);
    EXPECT_EQ(adapter->Name(), QStringLiteral("Phone A"));
}
