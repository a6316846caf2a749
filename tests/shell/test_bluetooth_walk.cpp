// Two game programs in Bluetooth mode, host and client, each on its own
// display, bus and save area, walked by injected taps only from the title
// through the multiplayer entry's Bluetooth pages into one two-phone lobby
// and on to the kick-off: the host advertises, the client's search lists it,
// the client joins it, both take their sides and teams, the host chooses the
// stadium, each side's leader its kit, both declare ready and load the match.
//
// Each program finds its adapter through a stand-in BlueZ 4 adapter service
// that this test serves on a private bus of its own (one per phone); the two
// stand-ins share one radio, so the client's discovery sees the host's
// adapter with its current name and visibility. The link is a Unix stream
// socket in a folder both programs name, in place of RFCOMM.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "src/game/menus/TouchLayoutFile.h"
#include "tests/shell/PrivateBus.h"
#include "tests/shell/Scenario.h"
#include "tests/shell/WalkLib.h"
#include "tests/src/Wireless/FakeBlueZAdapter.h"

namespace {

enum { kTouchItem = 0, kTouchUp = 3, kTouchDown = 4, kTouchNext = 5, kTouchSelect = 9 };
// The multiplayer entry's pages: play mode (Bluetooth offered), the
// Bluetooth notice, the Bluetooth role.
enum { kEntryScreen = 51, kPlayModeVariant = 0, kRoleVariant = 1, kNoticeVariant = 2 };
// The team grid's flag cells each phone takes (first page, seven a row).
enum { kTeamFlagsPerRow = 7, kHostCell = 2, kClientCell = 4 };
// A touch on the pitch that skips the walk-out.
enum { kSkipX = 427, kSkipY = 100 };

class Phone : public walk::Phone {
public:
    Phone(const TouchLayoutFile::Table& table, const std::string& name)
        : walk::Phone(table, std::string(TOLVANE_ARTIFACTS_DIR) + "/bluetooth_walk", name)
    {
    }

    // The splash, the title's multiplayer item, and the entry's pages:
    // Bluetooth, past the notice, then the role (0 host, 1 client).
    void ToRole(int role)
    {
        At("88", 427, 240);
        Tap(130, 0, kTouchItem, 1);
        TapAfter(kEntryScreen, 25, kTouchItem, 1, kPlayModeVariant);
        TapAfter(kEntryScreen, 50, kTouchNext, 0, kNoticeVariant);
        TapAfter(kEntryScreen, 75, kTouchItem, role, kRoleVariant);
    }
};

TEST(BluetoothWalk, HostAndClientMeetOverBluetoothAndReachTheKickOff)
{
    TouchLayoutFile::Table table;
    ASSERT_NO_FATAL_FAILURE(walk::ReadTouchLayout(TOLVANE_DATA_DIR, table));
    walk::EmptyShotsFolder(std::string(TOLVANE_ARTIFACTS_DIR) + "/bluetooth_walk");

    // The stand-in adapters, one per phone on a bus of its own, on one radio.
    static int argc = 1;
    static char arg0[] = "test_bluetooth_walk";
    static char* argv[] = {arg0, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    PrivateBus hostBus, clientBus;
    const std::string hostAddress = hostBus.Start(), clientAddress = clientBus.Start();
    ASSERT_FALSE(hostAddress.empty());
    ASSERT_FALSE(clientAddress.empty());
    FakeRadio radio;
    FakeBlueZAdapter hostAdapter(QStringLiteral("00:1A:7D:00:00:01"), QStringLiteral("Host phone"), true, false,
                                 &radio);
    FakeBlueZAdapter clientAdapter(QStringLiteral("00:1A:7D:00:00:02"), QStringLiteral("Client phone"), true,
                                   false, &radio);
    ASSERT_TRUE(hostAdapter.Start(QString::fromStdString(hostAddress), QStringLiteral("bluez-standin-host")));
    ASSERT_TRUE(clientAdapter.Start(QString::fromStdString(clientAddress), QStringLiteral("bluez-standin-client")));
    char tmpl[] = "/tmp/tolvane_btwalk_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string linkDir = tmpl;

    Phone host(table, "host"), client(table, "client");
    std::vector<std::string> sheet;
    // The host chooses the host role, which advertises it and opens its
    // lobby; it stands on the left.
    host.ToRole(0);
    sheet.push_back(host.Shot("screen46+20", "1_lobby"));
    // A side taken or confirmed again changes nothing, so the taps repeat
    // while the screen shows (until the client has joined and confirmed).
    for (long after = 40; after < 3000; after += 40) {
        host.TapAfter(46, after, kTouchSelect, 0);
        host.TapAfter(46, after + 20, kTouchNext, 0);
    }
    // The client (started once the host waits in its lobby) chooses the
    // client role, which searches; the host its search lists takes the
    // first row, which the client taps (again, until the list gives way to
    // the lobby: a tap on an empty row does nothing) and stands on the right.
    client.ToRole(1);
    sheet.push_back(client.Shot("screen45+40", "0_hosts"));
    for (long after = 50; after < 1500; after += 50)
        client.TapAfter(45, after, kTouchItem, 0);
    sheet.push_back(client.Shot("screen46+20", "1_lobby"));
    for (long after = 40; after < 3000; after += 40) {
        client.TapAfter(46, after, kTouchSelect, 6);
        client.TapAfter(46, after + 20, kTouchNext, 0);
    }
    // Team choice: each side's leader takes a team and confirms, again until
    // the other has confirmed too.
    int hx = 0, hy = 0, cx = 0, cy = 0;
    walk::FlagCell(kHostCell, kTeamFlagsPerRow, hx, hy);
    walk::FlagCell(kClientCell, kTeamFlagsPerRow, cx, cy);
    for (long after = 10; after < 3000; after += 40) {
        host.At("screen48+" + std::to_string(after), hx, hy, 48);
        host.TapAfter(48, after + 20, kTouchNext, 0);
        client.At("screen48+" + std::to_string(after), cx, cy, 48);
        client.TapAfter(48, after + 20, kTouchNext, 0);
    }
    sheet.push_back(host.Shot("screen48+5", "2_teams"));
    sheet.push_back(client.Shot("screen48+5", "2_teams"));
    // Stadium: the host turns the carousel one on and confirms; the client
    // follows the host's choice.
    host.TapAfter(108, 10, kTouchDown, 0);
    for (long after = 40; after < 400; after += 30)
        host.TapAfter(108, after, kTouchNext, 0);
    // Kits: each leader flips its own shirt once, then confirms.
    host.TapAfter(2, 20, kTouchUp, 0);
    client.TapAfter(2, 20, kTouchDown, 0);
    for (long after = 60; after < 600; after += 30) {
        host.TapAfter(2, after, kTouchNext, 0);
        client.TapAfter(2, after, kTouchNext, 0);
    }
    // Hub: both declare ready; the match loads once both have.
    for (long after = 40; after < 600; after += 30) {
        host.TapAfter(5, after, kTouchItem, 0);
        client.TapAfter(5, after + 15, kTouchItem, 0);
    }
    // The walk-out: a touch skips it; then the kick-off on both.
    for (Phone* p : {&host, &client})
        for (long after = 5; after <= 65; after += 15)
            p->At("walkout+" + std::to_string(after), kSkipX, kSkipY);
    const std::string hostLast = host.Shot("kickoff+10", "3_kickoff");
    const std::string clientLast = client.Shot("kickoff+10", "3_kickoff");
    sheet.push_back(hostLast);
    sheet.push_back(clientLast);
    ASSERT_EQ(host.m_missing + client.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    const std::string env = "TOLVANE_TWOPHONE_SECONDS=400 TOLVANE_BT_SOCKET_DIR='" + linkDir +
                            "' TOLVANE_BT_HOST_BUS='" + hostAddress + "' TOLVANE_BT_CLIENT_BUS='" + clientAddress +
                            "' TOLVANE_HOST_TAPS='" + host.m_taps + "' TOLVANE_HOST_SHOTS='" + host.m_shots +
                            "' TOLVANE_CLIENT_TAPS='" + client.m_taps + "' TOLVANE_CLIENT_SHOTS='" + client.m_shots +
                            "' TOLVANE_HOST_LAST_FILE='" + hostLast + "' TOLVANE_CLIENT_LAST_FILE='" + clientLast +
                            "' ";
    const std::string out = RunGameScenario("twophone", env);
    std::system(("rm -rf '" + linkDir + "'").c_str());
    std::string hostLog, clientLog;
    ASSERT_NO_FATAL_FAILURE(walk::BothPhonesDone(out, hostLog, clientLog));
    // The host: title, entry (its Bluetooth pages), lobby; the client: title,
    // entry, the list of hosts its search found, lobby; then both: team
    // choice, stadium, kits, the pre-match hub and the match.
    const std::string hostRoad = walk::ScreensShownText(hostLog), clientRoad = walk::ScreensShownText(clientLog);
    const std::string hostWay = walk::Join({0, 51, 46, 48, 108, 2, 5, 128});
    const std::string clientWay = walk::Join({0, 51, 45, 46, 48, 108, 2, 5, 128});
    EXPECT_EQ(hostRoad.substr(0, hostWay.size()), hostWay) << hostLog;
    EXPECT_EQ(clientRoad.substr(0, clientWay.size()), clientWay) << clientLog;
    // They met over the Bluetooth link: the host took the client's link, the
    // client listed the host and linked to it.
    EXPECT_NE(hostLog.find("NET_STATE_CONNREQUEST"), std::string::npos) << hostLog;
    EXPECT_NE(clientLog.find("NET_STATE_SERVICE_FOUND"), std::string::npos) << clientLog;
    EXPECT_NE(clientLog.find("NET_STATE_CONNECTED"), std::string::npos) << clientLog;
    for (const std::string* log : {&hostLog, &clientLog})
        EXPECT_NE(log->find("match moment kickoff"), std::string::npos) << *log;
    // The host advertised under the tag and gave its adapter its own name
    // back; neither adapter was left visible to others.
    EXPECT_NE(hostAdapter.Count("SetProperty Name=VA11"), 0);
    EXPECT_EQ(hostAdapter.Name(), QStringLiteral("Host phone"));
    EXPECT_EQ(clientAdapter.Name(), QStringLiteral("Client phone"));
    EXPECT_FALSE(clientAdapter.Discovering());

    ASSERT_NO_FATAL_FAILURE(walk::ExpectScreenShots(sheet, walk::kWholeScreen));
    const std::string sheetPath = std::string(TOLVANE_ARTIFACTS_DIR) + "/bluetooth_walk_sheet.png";
    // Host on the left, client on the right, one step a row: the lobbies,
    // team choice, the kick-off, and last the client's list of hosts.
    const std::vector<std::string> order = {sheet[0], sheet[2], sheet[3], sheet[4], sheet[5], sheet[6], sheet[1]};
    ASSERT_NO_FATAL_FAILURE(walk::MakeContactSheet(TOLVANE_CONTACTSHEET_BIN, sheetPath, order, 2));
    hostAdapter.Stop();
    clientAdapter.Stop();
}

// A client program whose found host cannot be reached, started on an
// adapter that an earlier run of the program left under the tag (it
// crashed while it hosted and kept the adapter's own name in its save
// area): the program gives the adapter its name back as it starts, and the
// client's failed connection to the host its search found opens the
// multiplayer error screen with the host's peer number.
TEST(BluetoothWalk, AFailedJoinShowsTheErrorScreenAndACrashedHostsNameGoesBack)
{
    TouchLayoutFile::Table table;
    ASSERT_NO_FATAL_FAILURE(walk::ReadTouchLayout(TOLVANE_DATA_DIR, table));
    std::system((std::string("mkdir -p '") + TOLVANE_ARTIFACTS_DIR + "/bluetooth_walk'").c_str());

    static int argc = 1;
    static char arg0[] = "test_bluetooth_walk";
    static char* argv[] = {arg0, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    PrivateBus bus;
    const std::string address = bus.Start();
    ASSERT_FALSE(address.empty());
    FakeBlueZAdapter adapter(QStringLiteral("00:1A:7D:00:00:02"), QStringLiteral("VA11"), true, false);
    // A host in reach that nobody serves: the link to it fails.
    adapter.AddRemote(QStringLiteral("00:1A:7D:00:00:01"), QVariantMap{{QStringLiteral("Name"), "VA11"}});
    ASSERT_TRUE(adapter.Start(QString::fromStdString(address), QStringLiteral("bluez-standin")));
    char tmpl[] = "/tmp/tolvane_btfail_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    const std::string saves = dir + "/saves", links = dir + "/links";
    std::system(("mkdir -p '" + saves + "' '" + links + "'").c_str());
    {
        std::ofstream kept(saves + "/KX2011_BTNAME.SAV", std::ios::binary);
        kept << "Client phone";
    }

    Phone client(table, "failed_join");
    client.ToRole(1);
    for (long after = 50; after < 1500; after += 50)
        client.TapAfter(45, after, kTouchItem, 0);
    const std::string list = client.Shot("screen45+40", "4_hosts");
    // Some time after the first tap on the host's row, whatever shows.
    const std::string after = client.Shot("screen45+200", "5_after_join");
    const std::string last = client.Shot("screen47+20", "6_error");
    ASSERT_EQ(client.m_missing, "");
    const std::string env = "TOLVANE_BT_BUS_ADDRESS='" + address + "' TOLVANE_BT_SOCKET_DIR='" + links +
                            "' TOLVANE_WALK_SAVE_FILES='" + saves + "' TOLVANE_DEBUG_TAPS='" + client.m_taps +
                            "' TOLVANE_DEBUG_SHOTS='" + client.m_shots + "' TOLVANE_WALK_LAST_FILE='" + after + "' ";
    const std::string out = RunGameScenario("cpuwalk", env);
    std::system(("rm -rf '" + dir + "'").c_str());
    ASSERT_NE(out.find("walk_done"), std::string::npos) << out;
    const std::string log = out.substr(std::min(out.size(), out.find("== first")));
    // The adapter has its owner's name again, put back as the program started.
    EXPECT_EQ(adapter.Name(), QStringLiteral("Client phone"));
    EXPECT_NE(log.find("Restore Name left behind"), std::string::npos) << log;
    // Title, entry, the host list, and the error screen: the join's failure
    // comes in the frame of the tap, so the player list it opened is never
    // drawn.
    const std::string road = walk::ScreensShownText(log), way = walk::Join({0, 51, 45, 47});
    EXPECT_EQ(road.substr(0, way.size()), way) << log;
    EXPECT_NE(log.find("shows screen 47"), std::string::npos) << log;
    EXPECT_NE(log.find("NET_STATE_CONNECTFAILED"), std::string::npos) << log;
    for (const std::string& f : {list, after, last})
        EXPECT_FALSE(QImage(QString::fromStdString(f)).isNull()) << f;
    adapter.Stop();
}

}  // namespace
