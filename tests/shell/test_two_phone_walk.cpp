// Two game programs on loopback, host and client, each on its own display,
// bus, save area and ports, walked by injected taps only from the title
// through the multiplayer entry and the host list into one two-phone lobby:
// the host creates a game, the client finds it in its list and joins, both
// take their sides, both choose their teams, the host chooses the stadium,
// each side's leader its kit, and the session moves both on to the
// pre-match hub with the same choices; both declare ready and load the
// match together, the host's side played by the computer. The match runs at
// the shortest length and, on both phones, sixteen steps a drawn frame;
// both skip the walk-out with a touch, the client presses his pad now and
// then, both go on from the half-time statistics and reach full time with
// the same score and statistics, each printing its open-play traffic and
// the client its lag behind the host. Screenshots of both phones at each
// step, kick-off included, go side by side on one contact sheet. A second
// walk plays the same match, then the client's player leaves from the
// rematch screen after the host's count-down of that screen ran out.
#include <gtest/gtest.h>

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
// The team grid's flag cells each phone takes (first page, seven a row).
enum { kTeamFlagsPerRow = 7, kHostCell = 2, kClientCell = 4 };
// In the match: a touch that skips the walk-out, the statistics screen's
// go-on touch, and the pass and shoot buttons of the touch pad.
enum { kSkipX = 427, kSkipY = 100, kGoOnX = 427, kGoOnY = 300, kPassX = 770, kShootX = 590, kPadY = 424 };
// The screen that stays the menus' current one while the first half plays,
// and the statistics screen, which stays it from half-time on.
enum { kMatchScreen = 128, kStatisticsScreen = 26 };
// After the match: the rematch screen, the confirmation and the error screen.
enum { kRematchScreen = 50, kConfirmScreen = 109, kErrorScreen = 47, kLeaveItem = 1, kYesItem = 0 };

class Phone : public walk::Phone {
public:
    Phone(const TouchLayoutFile::Table& table, const std::string& name, const std::string& folder = "two_phone_walk")
        : walk::Phone(table, std::string(TOLVANE_ARTIFACTS_DIR) + "/" + folder, name)
    {
    }

    // The first steps of both phones: the splash, the title's multiplayer
    // item, the entry's local-network item.
    void ToHostList()
    {
        TapAt(88, 427, 240);
        Tap(130, 0, kTouchItem, 1);
        Tap(175, 51, kTouchItem, 0);
    }
};

// A program's log from the line that holds `from` to the one that holds
// `to`, without its frame-rate lines.
std::string Stretch(const std::string& log, const std::string& from, const std::string& to)
{
    const size_t begin = log.find(from);
    if (begin == std::string::npos)
        return "";
    const size_t end = log.find(to, begin);
    const size_t lineStart = log.rfind('\n', begin);
    const std::string part =
        log.substr(lineStart == std::string::npos ? 0 : lineStart + 1,
                   end == std::string::npos ? std::string::npos : end + to.size() - (lineStart + 1));
    std::string kept;
    size_t at = 0;
    while (at < part.size()) {
        size_t nl = part.find('\n', at);
        if (nl == std::string::npos)
            nl = part.size();
        const std::string line = part.substr(at, nl - at);
        if (line.compare(0, 7, "frames ") != 0)
            kept += line + "\n";
        at = nl + 1;
    }
    return kept;
}

// Reads the generated touch layout into `table` and empties the walk's
// artifacts folder.
void ReadLayout(TouchLayoutFile::Table& table, const std::string& folder)
{
    ASSERT_NO_FATAL_FAILURE(walk::ReadTouchLayout(TOLVANE_DATA_DIR, table));
    walk::EmptyShotsFolder(std::string(TOLVANE_ARTIFACTS_DIR) + "/" + folder);
}

// Both phones' taps (and shots for the sheet) from the title through the
// lobby, the choices and the whole match up to its full-time statistics.
// The client's second-half presses are for `secondHalfScreen` only (-1: any
// screen), so that a walk going on after full time keeps them off the
// screens that follow.
void PlayToFullTime(Phone& host, Phone& client, std::vector<std::string>& sheet, int secondHalfScreen = -1)
{
    // The host creates a game from the create row and stands on the left.
    host.ToHostList();
    sheet.push_back(host.Shot(45, 30, "1_hosts"));
    host.Tap(240, 45, kTouchItem, 0);
    sheet.push_back(host.Shot(46, 20, "2_lobby"));
    // A side taken or confirmed again changes nothing, so the taps repeat
    // while the screen shows (until the client has joined and confirmed).
    for (long f = 300; f < 3000; f += 40) {
        host.Tap(f, 46, kTouchSelect, 0);
        host.Tap(f + 20, 46, kTouchNext, 0);
    }
    // The client (started once the host waits in its lobby) finds the host
    // under the create row, joins it and stands on the right.
    client.ToHostList();
    sheet.push_back(client.Shot(45, 90, "1_hosts"));
    client.Tap(300, 45, kTouchItem, 1);
    sheet.push_back(client.Shot(46, 30, "2_lobby"));
    walk::TwoPhonesFromTheLobbyThroughTheMatch(host, client, sheet, secondHalfScreen);
}

// The program's environment for a walk of both phones up to their last shots.
std::string WalkEnv(const Phone& host, const Phone& client, const std::string& hostLast,
                    const std::string& clientLast, int seconds)
{
    return "TOLVANE_TWOPHONE_RATIO=16 TOLVANE_TWOPHONE_SECONDS=" + std::to_string(seconds) +
           " TOLVANE_HOST_TAPS='" + host.m_taps + "' TOLVANE_HOST_SHOTS='" + host.m_shots +
           "' TOLVANE_CLIENT_TAPS='" + client.m_taps + "' TOLVANE_CLIENT_SHOTS='" + client.m_shots +
           "' TOLVANE_HOST_LAST_FILE='" + hostLast + "' TOLVANE_CLIENT_LAST_FILE='" + clientLast + "' ";
}

TEST(TwoPhoneWalk, HostAndClientAgreeOnTheMatchAndPlayItTogether)
{
    TouchLayoutFile::Table table;
    ReadLayout(table, "two_phone_walk");
    if (HasFatalFailure())
        return;

    Phone host(table, "host"), client(table, "client");
    std::vector<std::string> sheet;
    PlayToFullTime(host, client, sheet);
    // Full time: the statistics screen on both.
    const std::string hostLast = host.MomentShot("fulltime", 15, "9_fulltime");
    const std::string clientLast = client.MomentShot("fulltime", 15, "9_fulltime");
    sheet.push_back(hostLast);
    sheet.push_back(clientLast);
    ASSERT_EQ(host.m_missing + client.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    const std::string env = WalkEnv(host, client, hostLast, clientLast, 420);
    const std::string out = RunGameScenario("twophone", env);
    std::string hostLog, clientLog;
    ASSERT_NO_FATAL_FAILURE(walk::BothPhonesDone(out, hostLog, clientLog));
    // Both phones: title, entry, host list, lobby, team choice (opened only
    // once the session holds both and both took a side), stadium (only once
    // both confirmed their teams), kits (once the host confirmed the
    // stadium), the pre-match hub (once both leaders confirmed their kits),
    // and the loading screen once both declared ready.
    // After the match come the same statistics screens on both.
    const std::string road = walk::Join({0, 51, 45, 46, 48, 108, 2, 5, 128});
    const std::string hostRoad = walk::ScreensShownText(hostLog), clientRoad = walk::ScreensShownText(clientLog);
    EXPECT_EQ(hostRoad.substr(0, road.size()), road) << hostLog;
    // Each phone's run ends 15 frames after its full time, and a tap of the
    // half-time series may by then have taken one phone on from the
    // full-time statistics: the roads are compared up to those statistics.
    auto toStatistics = [](const std::string& r) {
        const std::string key = std::to_string(kStatisticsScreen) + " ";
        const std::string s = " " + r;
        const size_t at = s.rfind(" " + key);
        return at == std::string::npos ? r : s.substr(1, at + key.size());
    };
    EXPECT_NE(hostRoad.find(" " + std::to_string(kStatisticsScreen) + " ", road.size() - 1), std::string::npos)
        << hostLog;
    EXPECT_EQ(toStatistics(clientRoad), toStatistics(hostRoad)) << clientLog;
    // Both phones agreed on the stadium, the teams and the kits: the stadium
    // the host turned to, two different teams, and each leader's flipped kit.
    const std::string hostMatch = walk::LineAfter(hostLog, " session match ");
    const std::string clientMatch = walk::LineAfter(clientLog, " session match ");
    EXPECT_NE(hostMatch, "") << hostLog;
    EXPECT_EQ(hostMatch, clientMatch) << hostLog << clientLog;
    int stadium = -1, team0 = -1, team1 = -1, kit0 = -1, kit1 = -1;
    ASSERT_EQ(std::sscanf(hostMatch.c_str(), "stadium %d teams %d %d kits %d %d", &stadium, &team0, &team1, &kit0,
                          &kit1),
              5)
        << hostMatch;
    EXPECT_NE(team0, team1);
    // On a miss, each phone's lines from the kits screen to the hub (its
    // taps and session states) say whose flip was lost and where.
    EXPECT_EQ(kit0, 1) << Stretch(hostLog, "shows screen 2\n", "shows screen 5\n")
                       << Stretch(clientLog, "shows screen 2\n", "shows screen 5\n");
    EXPECT_EQ(kit1, 1) << Stretch(hostLog, "shows screen 2\n", "shows screen 5\n")
                       << Stretch(clientLog, "shows screen 2\n", "shows screen 5\n");
    std::printf("both phones: %s\n", hostMatch.c_str());
    walk::ExpectPhonesPlayedOneMatch(hostLog, clientLog);
    // How the client left its half-time break, and what its receive queue dropped.
    size_t drops = 0;
    for (size_t at = clientLog.find("mp client drops"); at != std::string::npos;
         at = clientLog.find("mp client drops", at + 1))
        ++drops;
    std::printf("client's break: goes on%s; messages its queue dropped: %zu\n",
                walk::LineAfter(clientLog, "statistics: goes on").c_str(), drops);
    // The traffic each way in open play, and how far the client trailed.
    const std::string hostTraffic = walk::LineAfter(hostLog, "open play on the host: ");
    const std::string clientTraffic = walk::LineAfter(clientLog, "open play on the client: ");
    const std::string lag = walk::LineAfter(clientLog, "client lag behind the host: ");
    double sent[2] = {0, 0}, received[2] = {0, 0};
    EXPECT_EQ(std::sscanf(hostTraffic.c_str(), "sent %lf B/s received %lf", &sent[0], &received[0]), 2) << hostLog;
    EXPECT_EQ(std::sscanf(clientTraffic.c_str(), "sent %lf B/s received %lf", &sent[1], &received[1]), 2)
        << clientLog;
    EXPECT_GT(sent[0], sent[1]);  // the host's frames outweigh the client's keys
    EXPECT_GT(sent[1], 0);
    EXPECT_NE(lag, "") << clientLog;
    std::printf("open play host->client: %s\nopen play client->host: %s\nclient lag: %s\n", hostTraffic.c_str(),
                clientTraffic.c_str(), lag.c_str());

    ASSERT_NO_FATAL_FAILURE(walk::ExpectScreenShots(sheet));
    const std::string sheetPath = std::string(TOLVANE_ARTIFACTS_DIR) + "/two_phone_walk_sheet.png";
    // Host on the left, client on the right, one step a row.
    std::vector<std::string> order = {sheet[0], sheet[2], sheet[1], sheet[3]};
    order.insert(order.end(), sheet.begin() + 4, sheet.end());
    ASSERT_NO_FATAL_FAILURE(walk::MakeContactSheet(TOLVANE_CONTACTSHEET_BIN, sheetPath, order, 2));
    EXPECT_FALSE(QImage(QString::fromStdString(sheetPath)).isNull());
}

// The client's player leaves from the rematch screen, but takes his time:
// he presses LEAVE only after the host's count-down of that screen has run
// out (2000 frames: at least 66 s at the program's 30 frames a second at
// most; the count-down is 60 s), and answers his own ARE YOU SURE? a while
// later. The host, whose player chose nothing, asks no question of its own
// and, once the client's leave arrives, says that the player left (not that
// the connection was lost).
TEST(TwoPhoneWalk, ClientLeavesTheRematchAfterTheHostsCountDownRanOut)
{
    const std::string folder = "two_phone_leave";
    TouchLayoutFile::Table table;
    ReadLayout(table, folder);
    if (HasFatalFailure())
        return;

    Phone host(table, "host", folder), client(table, "client", folder);
    std::vector<std::string> sheet;
    PlayToFullTime(host, client, sheet, kStatisticsScreen);
    // Full time: each phone goes on from the statistics and the ratings;
    // both leave them together for the rematch screen.
    for (Phone* p : {&host, &client})
        for (long after = 25; after <= 1500; after += 30)
            p->TapMoment("fulltime", after, kGoOnX, kGoOnY, kStatisticsScreen);
    const std::string hostRematch = host.Shot(kRematchScreen, 20, "10_rematch");
    const std::string clientRematch = client.Shot(kRematchScreen, 20, "10_rematch");
    client.TapAfter(kRematchScreen, 2000, kTouchItem, kLeaveItem);
    const std::string clientLast = client.Shot(kConfirmScreen, 440, "11_leave");
    client.TapAfter(kConfirmScreen, 450, kTouchItem, kYesItem, 1);
    const std::string hostLast = host.Shot(kErrorScreen, 30, "11_left");
    ASSERT_EQ(host.m_missing + client.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    const std::string out = RunGameScenario("twophone", WalkEnv(host, client, hostLast, clientLast, 900));
    std::string hostLog, clientLog;
    ASSERT_NO_FATAL_FAILURE(walk::PhoneLogs(out, hostLog, clientLog));
    const std::string hostRoad = walk::ScreensShownText(hostLog), clientRoad = walk::ScreensShownText(clientLog);
    std::printf("host's screens: %s\nclient's screens: %s\n", hostRoad.c_str(), clientRoad.c_str());
    // Whatever became of the run, the host never asked its player anything.
    EXPECT_EQ(hostRoad.find(" 109 "), std::string::npos) << "the host asked a question nobody asked for\n"
                                                         << hostLog;
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out.substr(0, out.find("== host"));
    ASSERT_NE(out.find("host_done"), std::string::npos);
    ASSERT_NE(out.find("client_done"), std::string::npos);

    // Both played the match to full time alike.
    const std::string hostFull = walk::LineAfter(hostLog, "full time: ");
    const std::string clientFull = walk::LineAfter(clientLog, "full time: ");
    EXPECT_NE(hostFull, "") << hostLog;
    EXPECT_EQ(hostFull, clientFull);
    // The host's count-down ran out on the rematch screen before the
    // client's leave came, which the host tells as the player's leave.
    const size_t ranOut = hostLog.find("rematch: the count-down ran out");
    const size_t left = hostLog.find("The other player left the game");
    EXPECT_NE(ranOut, std::string::npos) << hostLog;
    ASSERT_NE(left, std::string::npos) << hostLog;
    EXPECT_LT(ranOut, left);
    EXPECT_EQ(walk::LineAfter(hostLog, "mp error screen: text "), "2056") << hostLog;
    // The host went from the rematch screen straight to saying so; the
    // client asked its own question and went to the title.
    const size_t rematchAt = hostRoad.find(" 26 50 ");
    ASSERT_NE(rematchAt, std::string::npos) << hostRoad;
    EXPECT_EQ(hostRoad.substr(rematchAt), " 26 50 47 ");
    EXPECT_NE(clientRoad.find(" 26 50 109 0 "), std::string::npos) << clientRoad;

    const std::vector<std::string> shots = {hostRematch, clientRematch, hostLast, clientLast};
    ASSERT_NO_FATAL_FAILURE(walk::ExpectScreenShots(shots, walk::kColourful));
    const std::string sheetPath = std::string(TOLVANE_ARTIFACTS_DIR) + "/two_phone_leave_sheet.png";
    ASSERT_NO_FATAL_FAILURE(walk::MakeContactSheet(TOLVANE_CONTACTSHEET_BIN, sheetPath, shots, 2));
}

}  // namespace
