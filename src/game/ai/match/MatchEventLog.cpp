/*
 * Writes one line of text for each match event or sound request to a file named by the
 * environment. The logging calls test Enabled first, build the words of the line and hand them to
 * WriteLine, which puts the time and the frame number in front. The file and its lock sit in one
 * object that Log creates on first use, while the frame number moves only when NextFrame is
 * called.
 */
#include "src/game/ai/match/MatchEventLog.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "engine/murv/src/SoundTables.h"

namespace MatchEventLog {

namespace {

// Taken when the program's static data is set up, before main runs.
const std::chrono::steady_clock::time_point s_programStart = std::chrono::steady_clock::now();

int s_frame = 0;

struct LogFile {
    std::FILE* file = nullptr;
    std::mutex lock;
    LogFile()
    {
        const char* path = std::getenv("TOLVANE_DEBUG_EVENTS");
        // An empty value counts as unset. Mode "w" empties a file left by an earlier run.
        if (path && *path) {
            file = std::fopen(path, "w");
            if (!file)
                std::fprintf(stderr, "event log: cannot write %s\n", path);
        }
    }
    ~LogFile()
    {
        if (file)
            std::fclose(file);
    }
};

LogFile& Log()
{
    // Built on the first call, so setting the variable later in the run has no effect.
    static LogFile log;
    return log;
}

long long Milliseconds()
{
    return (long long)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                           s_programStart)
        .count();
}

void WriteLine(const std::string& text)
{
    LogFile& log = Log();
    if (!log.file)
        return;
    // One hold covers print and flush, so lines from two threads cannot mix; the flush keeps lines
    // from being lost in the buffer if the program crashes.
    std::lock_guard<std::mutex> hold(log.lock);
    std::fprintf(log.file, "%lld %d %s\n", Milliseconds(), s_frame, text.c_str());
    std::fflush(log.file);
}

const char* StateName(int state)
{
    // The index is the state number, so the order matters: state 4 gives "throw_in", and 21 is
    // past the end.
    static const char* const kNames[] = {
        "none",          "normal",      "goal",      "kick_off",     "throw_in",         "goal_kick",
        "corner",        "offside_free_kick",        "foul_free_kick", "penalty",      "half_end",
        "card",          "injury",      "between_periods",          "half_time_replay", "entrance",
        "state_16",      "interaction", "decision",  "reposition",   "substitution"};
    if (state < 0 || state >= (int)(sizeof kNames / sizeof kNames[0]))
        return "state_unknown";
    return kNames[state];
}

// What a played id is, by the fixed id ranges.
const char* PlayedKind(int id)
{
    if (id >= kSndMusicFirst && id <= kSndMusicLast)
        return "music";
    if (id >= kSndMatchFxFirst + 15 && id <= kSndMatchFxLast)
        return "whistle";
    if ((id >= kSndMinuteFirst && id <= kSndDistanceLast) || id >= kSndScoreFirst)
        return "commentary";
    return "effect";
}

}  // namespace

bool Enabled() { return Log().file != nullptr; }

void NextFrame() { ++s_frame; }

void Event(const char* kind, int side)
{
    if (!Enabled())
        return;
    std::string line = std::string("event ") + kind;
    if (side >= 0)
        line += " " + std::to_string(side);
    WriteLine(line);
}

void PlayerEvent(const char* kind, int side, int playerId)
{
    if (!Enabled())
        return;
    WriteLine(std::string("event ") + kind + " " + std::to_string(side) + " " + std::to_string(playerId));
}

void Text(const char* text)
{
    if (Enabled() && text)
        WriteLine(std::string("event ") + text);
}

void MatchState(int state, int side)
{
    if (Enabled())
        Event(StateName(state), side);
}

void Sound(const char* request, const int* ids, int count)
{
    if (!Enabled() || !ids || count <= 0)
        return;
    std::string line = std::string("sound ") + request;
    if (std::string(request) == "play")
        line += std::string("_") + PlayedKind(ids[0]);
    line += " ";
    for (int i = 0; i < count; ++i)
        line += (i ? "," : "") + std::to_string(ids[i]);
    line += " ";
    // A dash stands in for an empty name, so the last field is always present: ids 5 and 7 give
    // "5,7 -" then.
    line += SoundFileName(ids[0])[0] ? SoundFileName(ids[0]) : "-";
    WriteLine(line);
}

}  // namespace MatchEventLog
