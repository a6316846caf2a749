// Two game programs on loopback play a direct-IP match, walked by injected
// taps only: the host chooses direct IP on the multiplayer entry, creates,
// types 127.0.0.1 and a port on the address screen's keypad and waits in
// the lobby; the client chooses direct IP, joins and types the same address
// and port. From the lobby on they go the local network's way: sides, teams,
// stadium, kits, the pre-match hub, the match at the shortest length (the
// host's side the computer's), the half-time statistics and full time with
// the same score on both phones. Screenshots of both phones at each step go
// side by side on one contact sheet.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "src/game/menus/TouchLayoutFile.h"
#include "tests/shell/Scenario.h"
#include "tests/shell/WalkLib.h"

namespace {

enum { kTouchItem = 0, kTouchUp = 3, kTouchDown = 4, kTouchNext = 5, kTouchSelect = 9 };
// The address screen's keypad: key k is item 10 + k; key 11 erases.
enum { kKeyBase = 10, kKeyErase = 11 };
// The team grid's flag cells each phone takes (first page, seven a row).
enum { kTeamFlagsPerRow = 7, kHostCell = 2, kClientCell = 4 };
// In the match: a touch that skips the walk-out, the statistics screen's
// go-on touch, and the pass and shoot buttons of the touch pad.
enum { kSkipX = 427, kSkipY = 100, kGoOnX = 427, kGoOnY = 300, kPassX = 770, kShootX = 590, kPadY = 424 };
// The screen that stays the menus' current one while the first half plays,
// and the statistics screen, which stays it from half-time on.
enum { kMatchScreen = 128, kStatisticsScreen = 26 };

class Phone : public walk::Phone {
public:
    Phone(const TouchLayoutFile::Table& table, const std::string& name)
        : walk::Phone(table, std::string(TOLVANE_ARTIFACTS_DIR) + "/direct_ip_walk", name)
    {
    }

    // The first steps of a phone: the splash, the title's multiplayer item,
    // the entry's direct-IP item, then create (role 0) or join (role 1);
    // on the address screen the address box and the port box are emptied
    // and typed on the keypad, then next.
    void ToDirectIp(int role, const std::string& address, const std::string& port)
    {
        TapAt(88, 427, 240);
        Tap(130, 0, kTouchItem, 1);
        Tap(175, 51, kTouchItem, 2);
        Tap(215, 51, kTouchItem, role);
        long after = 20;
        for (int box = 0; box < 2; ++box) {
            TapAfter(57, after, kTouchSelect, box);
            after += 6;
            for (int i = 0; i < 16; ++i, after += 6)
                TapAfter(57, after, kTouchSelect, kKeyBase + kKeyErase);
            for (char c : box == 0 ? address : port) {
                const int k = c == '.' ? 9 : c == '0' ? 10 : c - '1';
                TapAfter(57, after, kTouchSelect, kKeyBase + k);
                after += 6;
            }
        }
        TapAfter(57, after + 10, kTouchNext, 0);
    }
};

TEST(DirectIpWalk, AHostAndAClientByAddressAndPortPlayAMatchToFullTime)
{
    TouchLayoutFile::Table table;
    ASSERT_NO_FATAL_FAILURE(walk::ReadTouchLayout(TOLVANE_DATA_DIR, table));
    walk::EmptyShotsFolder(std::string(TOLVANE_ARTIFACTS_DIR) + "/direct_ip_walk");

    Phone host(table, "host"), client(table, "client");
    std::vector<std::string> sheet;
    // The ports of this walk: the programs' own block (the client's
    // datagrams), and the host's address port above it.
    const int base = 30000 + (int)(getpid() % 2000) * 8;
    const std::string port = std::to_string(base + 5);
    // The host hosts at 127.0.0.1 and that port and waits in its lobby.
    host.ToDirectIp(0, "127.0.0.1", port);
    sheet.push_back(host.Shot(57, 300, "1_address"));
    sheet.push_back(host.Shot(46, 20, "2_lobby"));
    for (long f = 300; f < 3000; f += 40) {
        host.Tap(f, 46, kTouchSelect, 0);
        host.Tap(f + 20, 46, kTouchNext, 0);
    }
    // The client (started once the host waits in its lobby) joins by the
    // same address and port.
    client.ToDirectIp(1, "127.0.0.1", port);
    sheet.push_back(client.Shot(57, 300, "1_address"));
    sheet.push_back(client.Shot(46, 30, "2_lobby"));
    walk::TwoPhonesFromTheLobbyThroughTheMatch(host, client, sheet);
    // Full time: the statistics screen on both.
    const std::string hostLast = host.MomentShot("fulltime", 15, "9_fulltime");
    const std::string clientLast = client.MomentShot("fulltime", 15, "9_fulltime");
    sheet.push_back(hostLast);
    sheet.push_back(clientLast);
    ASSERT_EQ(host.m_missing + client.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    const std::string env = "TOLVANE_MP_PORT_BASE=" + std::to_string(base) + " TOLVANE_TWOPHONE_RATIO=16 TOLVANE_TWOPHONE_SECONDS=420 TOLVANE_HOST_TAPS='" + host.m_taps + "' TOLVANE_HOST_SHOTS='" + host.m_shots +
                            "' TOLVANE_CLIENT_TAPS='" + client.m_taps + "' TOLVANE_CLIENT_SHOTS='" + client.m_shots +
                            "' TOLVANE_HOST_LAST_FILE='" + hostLast + "' TOLVANE_CLIENT_LAST_FILE='" + clientLast +
                            "' ";
    const std::string out = RunGameScenario("twophone", env);
    std::string hostLog, clientLog;
    ASSERT_NO_FATAL_FAILURE(walk::BothPhonesDone(out, hostLog, clientLog));
    // Both phones: title, entry, host list, lobby, team choice (opened only
    // once the session holds both and both took a side), stadium (only once
    // both confirmed their teams), kits (once the host confirmed the
    // stadium), the pre-match hub (once both leaders confirmed their kits),
    // and the loading screen once both declared ready.
    // After the match come the same statistics screens on both.
    const std::string road = walk::Join({0, 51, 57, 46, 48, 108, 2, 5, 128});
    const std::string hostRoad = walk::ScreensShownText(hostLog), clientRoad = walk::ScreensShownText(clientLog);
    EXPECT_EQ(hostRoad.substr(0, road.size()), road) << hostLog;
    EXPECT_EQ(clientRoad, hostRoad) << clientLog;
    // Both phones agreed on the stadium, the teams and the kits.
    const std::string hostMatch = walk::LineAfter(hostLog, " session match ");
    const std::string clientMatch = walk::LineAfter(clientLog, " session match ");
    EXPECT_NE(hostMatch, "") << hostLog;
    EXPECT_EQ(hostMatch, clientMatch) << hostLog << clientLog;
    std::printf("both phones: %s\n", hostMatch.c_str());
    walk::ExpectPhonesPlayedOneMatch(hostLog, clientLog);
    ASSERT_NO_FATAL_FAILURE(walk::ExpectScreenShots(sheet));
    const std::string sheetPath = std::string(TOLVANE_ARTIFACTS_DIR) + "/direct_ip_walk_sheet.png";
    // Host on the left, client on the right, one step a row.
    std::vector<std::string> order = {sheet[0], sheet[2], sheet[1], sheet[3]};
    order.insert(order.end(), sheet.begin() + 4, sheet.end());
    ASSERT_NO_FATAL_FAILURE(walk::MakeContactSheet(TOLVANE_CONTACTSHEET_BIN, sheetPath, order, 2));
    EXPECT_FALSE(QImage(QString::fromStdString(sheetPath)).isNull());
}

}  // namespace
