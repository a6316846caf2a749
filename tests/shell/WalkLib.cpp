#include "tests/shell/WalkLib.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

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
    const size_t end = log.find('\n', at);
    return log.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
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

}  // namespace walk
