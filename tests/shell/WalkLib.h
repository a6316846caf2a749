// What the program walks share: the generated touch layout and the taps on
// its rectangles, the taps and shots a walk hands the program (one program,
// or one phone of several), the screens the program's log reports, the
// checks of the shots and their contact sheet, and the game's store opened
// on a save area.
#pragma once

#include <sys/types.h>

#include <QImage>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "src/game/menus/TouchLayoutFile.h"
#include "src/system/ResFile.h"

namespace walk {

// Reads the generated touch layout of the data folder into `table`; a
// fatal failure when it is missing or unreadable (wrap the call in
// ASSERT_NO_FATAL_FAILURE).
void ReadTouchLayout(const std::string& dataDir, TouchLayoutFile::Table& table);

// Removes `removeFirst` (folders or files), then makes the folder `dir` and
// empties it of pictures.
void EmptyShotsFolder(const std::string& dir, const std::vector<std::string>& removeFirst = {});

// The centre of the first rectangle of `type` (and `value`, unless it is
// negative) in layout `variant` of the screen; false when there is none.
bool Centre(const TouchLayoutFile::Table& table, int screen, int type, int value, int variant, int& x, int& y);

// The screens the program's log reports ("... shows screen N"), in order,
// without repeats.
std::vector<int> ScreensShown(const std::string& log);
// The ids, each followed by a space.
std::string Join(const std::vector<int>& ids);
// The screens shown, joined.
std::string ScreensShownText(const std::string& log);

// The rest of the first line of the log that holds `key`, or "".
std::string LineAfter(const std::string& log, const std::string& key);

// One event line of the program's event log (TOLVANE_DEBUG_EVENTS): its
// kind and the words after it.
struct Event {
    std::string kind, rest;
};
// The event lines of the log at `path`, in order.
std::vector<Event> ReadEvents(const std::string& path);

// The ids, each followed by a space.
std::string Ids(const std::set<int>& ids);

// Runs a shell command line and returns what it printed on its output.
std::string RunCommand(const std::string& cmd);

// Starts `args` (the program, then its arguments, looked up on PATH) with
// its output, and unless `keepErrors` its errors, written to the file
// `log`, and the variables `env` set. The process leads a process group of
// its own (kill(-pid, ...) stops all of it) and gets SIGTERM from the kernel
// should the test program end first. Its id (-1 when it could not start).
pid_t Spawn(const std::vector<std::string>& args, const std::string& log, bool keepErrors = false,
            const std::vector<std::pair<std::string, std::string>>& env = {});

// The whole file, or "" when it cannot be read.
std::string ReadFile(const std::string& path);

// How many colours a grid of every fourth pixel holds.
int Colours(const QImage& img);

// The centre of cell `cell` of the team screen's flag page (rows of
// `perRow` flags under y 240, 61 pixels apart, the page 571 pixels wide).
void FlagCell(int cell, int perRow, int& x, int& y);

// What ExpectScreenShots checks of each shot besides that it can be read:
// that it is a whole screen (854 x 480); that it has more than 8 colours.
enum ShotChecks { kWholeScreen = 1, kColourful = 2 };
// Checks each shot; a fatal failure when one cannot be read.
void ExpectScreenShots(const std::vector<std::string>& files, int checks = kWholeScreen | kColourful);

// Puts the pictures on a contact sheet `sheet` made by the contact sheet
// tool, `columns` a row, and prints its path; a fatal failure when the tool
// fails.
void MakeContactSheet(const std::string& tool, const std::string& sheet, const std::vector<std::string>& files,
                      int columns);

// The game's resources opened from the data folder and its save files
// pointed into the folder `saves`, for the store's own code to read or
// write a save area; all undone when the object ends.
class SaveArea {
public:
    // A fatal failure when the data cannot be opened (wrap the call in
    // ASSERT_NO_FATAL_FAILURE, or check HasFatalFailure).
    void Open(const std::string& dataDir, const std::string& saves);
    ~SaveArea();

private:
    CResFile m_res, m_db;
    CResourceManager m_manager;
    bool m_set = false;
};

// The taps and shots of one program run, in the form the program reads
// them (TOLVANE_DEBUG_TAPS, TOLVANE_DEBUG_SHOTS). A step is placed at a
// frame of the program, or, after From(), at a number of frames after a
// moment ("kickoff", "screenN", ...). Every tap but the first waits a
// number of frames after the one before it.
class Walk {
public:
    // Stands for the walk's own number of frames.
    static constexpr int kDefault = -1;

    // The shots go to `shotsDir`; a tap waits `step` frames before the next
    // step unless it says otherwise. The walk starts with the splash's tap
    // at frame 88 and goes on at frame 130.
    Walk(const TouchLayoutFile::Table& table, const std::string& shotsDir, int step);

    // The centre of a rectangle of the layout (see Centre); a rectangle not
    // found is noted in m_missing.
    bool Rect(int screen, int type, int value, int variant, int& x, int& y);
    // A tap on the centre of a rectangle.
    void Tap(int screen, int type, int value, int variant = 0, int wait = kDefault);
    // The same tap, which the program leaves out unless `screen` shows.
    void TapOn(int screen, int type, int value, int variant = 0, int wait = kDefault);
    // A tap at a point, for screen `onlyOn` only unless that is negative.
    void TapAt(int x, int y, int wait = kDefault, int onlyOn = -1);
    // From here on, taps and shots count from `moment`, `frame` frames on.
    void From(const std::string& moment, long frame = 0);
    // A shot `wait` frames on; the next step comes 5 frames after it.
    void Shot(const std::string& name, int wait = kDefault);
    // A shot when the match reports `moment`, named after it.
    void MomentShot(const std::string& moment);
    // The hub's hidden code: four taps in the top-left corner, four at the
    // top middle; it opens the career test screen behind the developer door.
    void HubCode();

    // TOLVANE_DEBUG_TAPS and TOLVANE_DEBUG_SHOTS set to the walk's, followed
    // by a space.
    std::string Env() const;
    // The last shot's file, or "".
    std::string LastFile() const;

    // Frames Shot() waits unless told; the number of the first shot's file
    // (numbers under 10 get a leading 0); what the shots' file names start
    // with; whether Tap() leaves a tap out unless its screen shows.
    int shotWait = 0;
    int firstShot = 1;
    std::string shotPrefix;
    bool tapsOnlyOnTheirScreen = false;

    std::string m_taps = "88:427,240;", m_shots, m_missing;
    std::vector<std::string> m_files;
    long m_frame = 130;
    // The frame of the last shot counted from the start.
    long m_last = 0;

protected:
    std::string When() const;
    int Step(int wait) const { return wait == kDefault ? m_step : wait; }

    const TouchLayoutFile::Table& m_table;
    std::string m_dir, m_moment;
    int m_step;
};

// The taps and shots of one phone of several programs, each placed at a
// moment written out: a frame ("130"), "screenN+after" (after a screen
// first shows) or "moment+after" (after the match reports a moment).
class Phone {
public:
    // The shots go to `shotsDir`, their names end with "_" + `name`.
    Phone(const TouchLayoutFile::Table& table, const std::string& shotsDir, const std::string& name);

    // A tap at a point, for `screen` only unless that is negative.
    void At(const std::string& when, int x, int y, int screen = -1);
    // A tap on the centre of the rectangle of `type` and `value` of layout
    // `variant` of `screen`, for that screen only; one not found is noted in
    // m_missing.
    void TapRect(const std::string& when, int screen, int type, int value, int variant = 0);
    // The same at a frame of the program.
    void Tap(long frame, int screen, int type, int value, int variant = 0);
    // The same `after` frames after `screen` first shows.
    void TapAfter(int screen, long after, int type, int value, int variant = 0);
    // A tap at a point at a frame of the program.
    void TapAt(long frame, int x, int y, int screen = -1);
    // A tap at a point `after` frames after the match reports `moment`.
    void TapMoment(const std::string& moment, long after, int x, int y, int screen = -1);
    // A shot at `when`; its file.
    std::string Shot(const std::string& when, const std::string& what);
    // A shot `after` frames after the screen first shows.
    std::string Shot(int screen, int after, const std::string& what);
    // A shot `after` frames after the match reports `moment`.
    std::string MomentShot(const std::string& moment, int after, const std::string& what);

    std::string m_taps, m_shots, m_missing;

protected:
    const TouchLayoutFile::Table& m_table;
    std::string m_dir, m_name;
};

// The host's and the client's parts of a two-phone run's output (from
// "== host" and from "== client"); a fatal failure when either is missing.
void PhoneLogs(const std::string& out, std::string& hostLog, std::string& clientLog);
// The same of a run whose phones both finished their walks in time; a fatal
// failure when it timed out or either phone did not finish.
void BothPhonesDone(const std::string& out, std::string& hostLog, std::string& clientLog);

// Both phones of a two-phone run loaded the same match at length 4, the
// host's side the computer's and the client's his own, went through the
// kick-off into open play and reached full time with the same score and
// statistics.
void ExpectPhonesPlayedOneMatch(const std::string& hostLog, const std::string& clientLog);

// Both phones of a two-phone match, from the client standing in the lobby
// the host waits in: each takes its side, its team (the third and the fifth
// flag of the grid's first page), the host a stadium, each its other kit;
// both declare ready, skip the walk-out, and play: the client presses his
// pass and shoot buttons, the host's side is the computer's; both go on
// from the half-time statistics. The shots of each step go on `sheet`, the
// host's before the client's. The client's second-half presses are for
// `secondHalfScreen` only (-1: any screen).
void TwoPhonesFromTheLobbyThroughTheMatch(Phone& host, Phone& client, std::vector<std::string>& sheet,
                                          int secondHalfScreen = -1);

}  // namespace walk
