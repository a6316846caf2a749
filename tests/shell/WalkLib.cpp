#include "tests/shell/WalkLib.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QSet>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "src/game/menus/MenuFactory.h"
#include "src/system/Paths.h"
#include "src/system/StringInGame.h"

namespace walk {

void ReadTouchLayout(const std::string& dataDir, TouchLayoutFile::Table& table)
{
    std::ifstream in(dataDir + "/touch_320_480.db", std::ios::binary);
    ASSERT_TRUE(in.good()) << "no generated touch layout under " << dataDir;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(TouchLayoutFile::Read(bytes.data(), bytes.size(), table));
}

void EmptyShotsFolder(const std::string& dir, const std::vector<std::string>& removeFirst)
{
    std::string cmd;
    for (const std::string& f : removeFirst)
        cmd += (cmd.empty() ? "rm -rf '" : " '") + f + "'";
    if (!cmd.empty())
        cmd += " && ";
    cmd += "mkdir -p '" + dir + "' && rm -f '" + dir + "/'*.png";
    std::system(cmd.c_str());
}

bool Centre(const TouchLayoutFile::Table& table, int screen, int type, int value, int variant, int& x, int& y)
{
    const size_t at = (size_t)(screen * TouchLayoutFile::kVariants + variant);
    if (at >= table.size())
        return false;
    for (const TouchLayoutFile::Rect& r : table[at])
        if (r.type == type && (value < 0 || r.value == value)) {
            x = r.x + r.width / 2;
            y = r.y + r.height / 2;
            return true;
        }
    return false;
}

std::vector<int> ScreensShown(const std::string& log)
{
    std::vector<int> shown;
    const std::string key = " shows screen ";
    for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1)) {
        const int id = std::atoi(log.c_str() + at + key.size());
        if (shown.empty() || shown.back() != id)
            shown.push_back(id);
    }
    return shown;
}

std::string Join(const std::vector<int>& ids)
{
    std::string s;
    for (int id : ids)
        s += std::to_string(id) + " ";
    return s;
}

std::string ScreensShownText(const std::string& log)
{
    return Join(ScreensShown(log));
}

std::string LineAfter(const std::string& log, const std::string& key)
{
    const size_t at = log.find(key);
    if (at == std::string::npos)
        return "";
    const size_t from = at + key.size();
    const size_t end = log.find('\n', from);
    return log.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

std::vector<Event> ReadEvents(const std::string& path)
{
    std::vector<Event> events;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string ms, frame, what;
        Event e;
        ls >> ms >> frame >> what >> e.kind;
        if (what != "event")
            continue;
        std::getline(ls, e.rest);
        events.push_back(e);
    }
    return events;
}

std::string Ids(const std::set<int>& ids)
{
    std::string out;
    for (int id : ids)
        out += std::to_string(id) + " ";
    return out;
}

std::string RunCommand(const std::string& cmd)
{
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

pid_t Spawn(const std::vector<std::string>& args, const std::string& log, bool keepErrors,
            const std::vector<std::pair<std::string, std::string>>& env)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        dup2(fd, 1);
        if (!keepErrors)
            dup2(fd, 2);
    }
    for (const auto& v : env)
        setenv(v.first.c_str(), v.second.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

int Colours(const QImage& img)
{
    QSet<QRgb> seen;
    for (int y = 0; y < img.height(); y += 4)
        for (int x = 0; x < img.width(); x += 4)
            seen.insert(img.pixel(x, y));
    return seen.size();
}

void FlagCell(int cell, int perRow, int& x, int& y)
{
    int gap = 0, spacing = 0;
    CMenuFactory::FlagRowSpacing(perRow, gap, spacing);
    x = (854 - 571) / 2 + (cell % perRow) * spacing + 33;
    y = 240 + (cell / perRow) * 61 + 24;
}

void ExpectScreenShots(const std::vector<std::string>& files, int checks)
{
    for (const std::string& f : files) {
        QImage img(QString::fromStdString(f));
        ASSERT_FALSE(img.isNull()) << f;
        if (checks & kWholeScreen) {
            EXPECT_EQ(img.width(), 854) << f;
            EXPECT_EQ(img.height(), 480) << f;
        }
        if (checks & kColourful) {
            EXPECT_GT(Colours(img), 8) << f;
        }
    }
}

void MakeContactSheet(const std::string& tool, const std::string& sheet, const std::vector<std::string>& files,
                      int columns)
{
    std::remove(sheet.c_str());
    std::string cmd = "'" + tool + "' --columns " + std::to_string(columns) + " -o '" + sheet + "'";
    for (const std::string& f : files)
        cmd += " '" + f + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::printf("contact sheet: %s\n", sheet.c_str());
}

void SaveArea::Open(const std::string& dataDir, const std::string& saves)
{
    setenv("TOLVANE_DATA_DIR", dataDir.c_str(), 1);
    InitPathRoots();
    ASSERT_EQ(1, m_res.Open("res.pak"));
    ASSERT_EQ(1, m_db.Open("res_db.pak"));
    m_manager.AddResFile(&m_res, 2);
    m_manager.AddResFile(&m_db, 2);
    SetGameResourceManager(&m_manager);
    m_set = true;
    std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%s/KX2011_", saves.c_str());
}

SaveArea::~SaveArea()
{
    if (!m_set)
        return;
    StringInGame::Free();
    SetGameResourceManager(nullptr);
    InitPathRoots();
}

Walk::Walk(const TouchLayoutFile::Table& table, const std::string& shotsDir, int step)
    : m_table(table), m_dir(shotsDir), m_step(step)
{
}

bool Walk::Rect(int screen, int type, int value, int variant, int& x, int& y)
{
    if (Centre(m_table, screen, type, value, variant, x, y))
        return true;
    m_missing += "screen " + std::to_string(screen) + " type " + std::to_string(type) + " value " +
                 std::to_string(value) + "; ";
    return false;
}

void Walk::Tap(int screen, int type, int value, int variant, int wait)
{
    int x = 0, y = 0;
    if (Rect(screen, type, value, variant, x, y))
        TapAt(x, y, wait, tapsOnlyOnTheirScreen ? screen : -1);
}

void Walk::TapOn(int screen, int type, int value, int variant, int wait)
{
    int x = 0, y = 0;
    if (Rect(screen, type, value, variant, x, y))
        TapAt(x, y, wait, screen);
}

void Walk::TapAt(int x, int y, int wait, int onlyOn)
{
    m_taps += When() + ":" + std::to_string(x) + "," + std::to_string(y) +
              (onlyOn >= 0 ? "@" + std::to_string(onlyOn) : std::string()) + ";";
    m_frame += Step(wait);
}

void Walk::From(const std::string& moment, long frame)
{
    m_moment = moment;
    m_frame = frame;
}

void Walk::Shot(const std::string& name, int wait)
{
    m_frame += wait == kDefault ? shotWait : wait;
    const size_t number = m_files.size() + (size_t)firstShot;
    const std::string path =
        m_dir + "/" + shotPrefix + (number < 10 ? "0" : "") + std::to_string(number) + "_" + name + ".png";
    m_shots += When() + "=" + path + ";";
    m_files.push_back(path);
    m_last = m_frame;
    m_frame += 5;
}

void Walk::MomentShot(const std::string& moment)
{
    const size_t number = m_files.size() + (size_t)firstShot;
    const std::string path =
        m_dir + "/" + shotPrefix + (number < 10 ? "0" : "") + std::to_string(number) + "_" + moment + ".png";
    m_shots += moment + "=" + path + ";";
    m_files.push_back(path);
}

void Walk::HubCode()
{
    for (int i = 0; i < 8; ++i)
        TapAt(i < 4 ? 20 : 460, 20, i < 7 ? 6 : m_step);
}

std::string Walk::Env() const
{
    return "TOLVANE_DEBUG_TAPS='" + m_taps + "' TOLVANE_DEBUG_SHOTS='" + m_shots + "' ";
}

std::string Walk::LastFile() const
{
    return m_files.empty() ? std::string() : m_files.back();
}

std::string Walk::When() const
{
    return m_moment.empty() ? std::to_string(m_frame) : m_moment + "+" + std::to_string(m_frame);
}

Phone::Phone(const TouchLayoutFile::Table& table, const std::string& shotsDir, const std::string& name)
    : m_table(table), m_dir(shotsDir), m_name(name)
{
}

void Phone::At(const std::string& when, int x, int y, int screen)
{
    m_taps += when + ":" + std::to_string(x) + "," + std::to_string(y) +
              (screen >= 0 ? "@" + std::to_string(screen) : std::string()) + ";";
}

void Phone::TapRect(const std::string& when, int screen, int type, int value, int variant)
{
    int x = 0, y = 0;
    if (Centre(m_table, screen, type, value, variant, x, y)) {
        At(when, x, y, screen);
        return;
    }
    m_missing += "screen " + std::to_string(screen) + " variant " + std::to_string(variant) + " type " +
                 std::to_string(type) + " value " + std::to_string(value) + "; ";
}

void Phone::Tap(long frame, int screen, int type, int value, int variant)
{
    TapRect(std::to_string(frame), screen, type, value, variant);
}

void Phone::TapAfter(int screen, long after, int type, int value, int variant)
{
    TapRect("screen" + std::to_string(screen) + "+" + std::to_string(after), screen, type, value, variant);
}

void Phone::TapAt(long frame, int x, int y, int screen)
{
    At(std::to_string(frame), x, y, screen);
}

void Phone::TapMoment(const std::string& moment, long after, int x, int y, int screen)
{
    At(moment + "+" + std::to_string(after), x, y, screen);
}

std::string Phone::Shot(const std::string& when, const std::string& what)
{
    const std::string path = m_dir + "/" + what + "_" + m_name + ".png";
    m_shots += when + "=" + path + ";";
    return path;
}

std::string Phone::Shot(int screen, int after, const std::string& what)
{
    return Shot("screen" + std::to_string(screen) + "+" + std::to_string(after), what);
}

std::string Phone::MomentShot(const std::string& moment, int after, const std::string& what)
{
    return Shot(moment + "+" + std::to_string(after), what);
}

void PhoneLogs(const std::string& out, std::string& hostLog, std::string& clientLog)
{
    const size_t hostAt = out.find("== host"), clientAt = out.find("== client");
    ASSERT_NE(hostAt, std::string::npos) << out;
    ASSERT_NE(clientAt, std::string::npos) << out;
    hostLog = out.substr(hostAt, clientAt - hostAt);
    clientLog = out.substr(clientAt);
}

void BothPhonesDone(const std::string& out, std::string& hostLog, std::string& clientLog)
{
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("host_done"), std::string::npos) << out;
    ASSERT_NE(out.find("client_done"), std::string::npos) << out;
    PhoneLogs(out, hostLog, clientLog);
}

void ExpectPhonesPlayedOneMatch(const std::string& hostLog, const std::string& clientLog)
{
    // Both load the same match at the length asked for; the host's side is
    // the computer's, the client keeps his.
    const std::string hostSetUp = LineAfter(hostLog, "match set-up: ");
    const std::string clientSetUp = LineAfter(clientLog, "match set-up: ");
    EXPECT_NE(hostSetUp.find("length 4"), std::string::npos) << hostLog;
    EXPECT_EQ(hostSetUp, clientSetUp);
    EXPECT_NE(hostLog.find("the host's side is played by the computer"), std::string::npos);
    EXPECT_EQ(clientLog.find("played by the computer"), std::string::npos);
    // Both went through kick-off into open play.
    for (const std::string* log : {&hostLog, &clientLog})
        for (const char* m : {"match moment kickoff", "match moment openplay"})
            EXPECT_NE(log->find(m), std::string::npos) << m << *log;
    // Both reach full time with the same score and statistics.
    const std::string hostFull = LineAfter(hostLog, "full time: ");
    const std::string clientFull = LineAfter(clientLog, "full time: ");
    EXPECT_NE(hostFull, "") << hostLog;
    EXPECT_EQ(hostFull, clientFull) << hostLog << clientLog;
    std::printf("full time on both phones: %s\n", hostFull.c_str());
}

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

}  // namespace

void TwoPhonesFromTheLobbyThroughTheMatch(Phone& host, Phone& client, std::vector<std::string>& sheet,
                                          int secondHalfScreen)
{
    for (long f = 360; f < 3000; f += 40) {
        client.Tap(f, 46, kTouchSelect, 6);
        client.Tap(f + 20, 46, kTouchNext, 0);
    }
    // Team choice: each side's leader takes a team and confirms; the taps
    // repeat until the other phone has confirmed too and the session moves
    // on (a confirmed phone takes no more input).
    sheet.push_back(host.Shot(48, 10, "3_teams"));
    sheet.push_back(client.Shot(48, 10, "3_teams"));
    int hx = 0, hy = 0, cx = 0, cy = 0;
    FlagCell(kHostCell, kTeamFlagsPerRow, hx, hy);
    FlagCell(kClientCell, kTeamFlagsPerRow, cx, cy);
    for (long f = 430; f < 3000; f += 40) {
        host.TapAt(f, hx, hy, 48);
        host.Tap(f + 20, 48, kTouchNext, 0);
        client.TapAt(f, cx, cy, 48);
        client.Tap(f + 20, 48, kTouchNext, 0);
    }
    sheet.push_back(host.Shot(108, 30, "4_stadium"));
    sheet.push_back(client.Shot(108, 30, "4_stadium"));
    // Stadium: the host turns the carousel one stadium on and confirms; the
    // client follows the host's choice and has no buttons.
    host.TapAfter(108, 10, kTouchDown, 0);
    for (long after = 40; after < 400; after += 30)
        host.TapAfter(108, after, kTouchNext, 0);
    // Kits: each side's leader flips its own shirt once, then confirms
    // (again while the screen shows, until the other phone has confirmed).
    host.TapAfter(2, 20, kTouchUp, 0);
    client.TapAfter(2, 20, kTouchDown, 0);
    sheet.push_back(host.Shot(2, 50, "5_kits"));
    sheet.push_back(client.Shot(2, 50, "5_kits"));
    for (long after = 60; after < 600; after += 30) {
        host.TapAfter(2, after, kTouchNext, 0);
        client.TapAfter(2, after, kTouchNext, 0);
    }
    sheet.push_back(host.Shot(5, 20, "6_hub"));
    sheet.push_back(client.Shot(5, 20, "6_hub"));
    // Hub: both declare ready; the match starts once both have.
    for (long after = 40; after < 600; after += 30) {
        host.TapAfter(5, after, kTouchItem, 0);
        client.TapAfter(5, after + 15, kTouchItem, 0);
    }
    // The match: each phone loads it and waits for the other before play.
    sheet.push_back(host.MomentShot("loaded", 20, "7_match"));
    sheet.push_back(client.MomentShot("loaded", 20, "7_match"));
    // The walk-out: a touch on either phone skips it (the host takes the
    // client's touch from its messages).
    for (Phone* p : {&host, &client})
        for (long after = 5; after <= 65; after += 15)
            p->TapMoment("walkout", after, kSkipX, kSkipY);
    sheet.push_back(host.MomentShot("kickoff", 10, "8_kickoff"));
    sheet.push_back(client.MomentShot("kickoff", 10, "8_kickoff"));
    // Play: the client presses his pass button every few frames through
    // both halves, and his shoot button now and then in the first: a
    // restart his side takes waits for his kick. The host's side is the
    // computer's. The first half's presses are for the match screen only;
    // after the break the menus stay on the statistics screen while the
    // match plays, so the second half's presses, from its first frame,
    // are the pass button's only, which lies outside every touch of that
    // screen (the shoot button would scroll its list).
    for (long after = 0; after < 3000; after += 12)
        client.TapMoment("kickoff", after, after % 96 == 48 ? kShootX : kPassX, kPadY, kMatchScreen);
    for (long after = 0; after < 3000; after += 12)
        client.TapMoment("secondhalf", after, kPassX, kPadY, secondHalfScreen);
    // The half-time statistics: each phone goes on from the statistics and
    // from the ratings. A press on the ratings counts only once the session
    // has moved on to the second half's kick-off, which on a loaded machine
    // can take a while, so the presses go on (on the statistics screen
    // only) until well after that; those that land in the second half's
    // play are taps on the pitch's blank area.
    for (Phone* p : {&host, &client})
        for (long after = 25; after <= 1200; after += 30)
            p->TapMoment("halftimestats", after, kGoOnX, kGoOnY, kStatisticsScreen);
}

}  // namespace walk
