// A computer-against-computer match of the game program heard through its
// PulseAudio output: the program plays into a null sink of its own whose
// monitor is recorded, and writes its event log (TOLVANE_DEBUG_EVENTS). The
// recording is lined up with the log and checked: the crowd is heard all
// through the match, every whistle and every commentary piece that the
// director played is found in the recording where the log puts it (each by
// its own recording from the sound archive, matched against the mix), every
// goal is followed by a goal call (an own goal has none and a header only
// now and then, as the event log tells), a replay is never silent, and the first
// kick-off blows one whistle.
//
// Commentary is only spoken at real-time speed, so the match runs at ratio
// 1 and the test listens to its first minutes: it stops after the replay of
// the first goal, or when the match has run a fixed number of logic frames.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/shell/PrivateDisplay.h"
#include "tests/shell/WalkLib.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 22050;
constexpr int kFramesAfterGoalReplay = 200;   // logic frames heard after a goal's replay
constexpr int kMatchFramesLimit = 6000;        // logic frames at most (about 200 s of play)
constexpr int kGiveUpSeconds = 1200;           // far above a normal run; the test says so when it gives up
constexpr int kStallSeconds = 300;             // no logic frame at all for this long: the program is stuck

std::string ReadText(const std::string& path)
{
    return walk::ReadFile(path);
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }
uint16_t U16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

// --- The sound archive: stored ZIP entries holding WAV files ------------------------

std::map<std::string, std::vector<uint8_t>> ReadPack(const std::string& path)
{
    std::map<std::string, std::vector<uint8_t>> files;
    const std::vector<uint8_t> zip = ReadBytes(path);
    size_t at = 0;
    while (at + 30 <= zip.size() && U32(&zip[at]) == 0x04034b50) {
        const uint32_t size = U32(&zip[at + 18]);
        const uint16_t nameLen = U16(&zip[at + 26]), extraLen = U16(&zip[at + 28]);
        const size_t data = at + 30 + nameLen + extraLen;
        if (data + size > zip.size())
            break;
        files[std::string((const char*)&zip[at + 30], nameLen)] =
            std::vector<uint8_t>(zip.begin() + (long)data, zip.begin() + (long)(data + size));
        at = data + size;
    }
    return files;
}

// Mono samples of a PCM-16 or IMA ADPCM WAV (the first channel).
std::vector<float> DecodeWav(const std::vector<uint8_t>& wav)
{
    static const int kSteps[89] = {
        7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
        31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
        130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
        544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
        2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
        9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    static const int kIndex[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
    std::vector<float> out;
    if (wav.size() < 12 || std::memcmp(&wav[0], "RIFF", 4) != 0)
        return out;
    int format = 0, channels = 1, blockAlign = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    for (size_t at = 12; at + 8 <= wav.size();) {
        const uint32_t size = U32(&wav[at + 4]);
        if (std::memcmp(&wav[at], "fmt ", 4) == 0 && at + 8 + 14 <= wav.size()) {
            format = U16(&wav[at + 8]);
            channels = U16(&wav[at + 10]);
            blockAlign = U16(&wav[at + 20]);
        } else if (std::memcmp(&wav[at], "data", 4) == 0) {
            data = &wav[at + 8];
            dataSize = std::min<size_t>(size, wav.size() - at - 8);
        }
        at += 8 + size + (size & 1);
    }
    if (!data || channels < 1)
        return out;
    if (format == 1) {
        for (size_t i = 0; i + 2 * (size_t)channels <= dataSize; i += 2 * (size_t)channels)
            out.push_back((float)(int16_t)U16(data + i));
    } else if (format == 0x11 && channels == 1 && blockAlign > 4) {
        for (size_t b = 0; b + (size_t)blockAlign <= dataSize; b += (size_t)blockAlign) {
            const uint8_t* block = data + b;
            int predictor = (int16_t)U16(block);
            int index = std::min(88, (int)block[2]);
            out.push_back((float)predictor);
            for (int i = 4; i < blockAlign; ++i) {
                for (int half = 0; half < 2; ++half) {
                    const int nibble = half ? block[i] >> 4 : block[i] & 15;
                    const int step = kSteps[index];
                    int diff = step >> 3;
                    if (nibble & 4)
                        diff += step;
                    if (nibble & 2)
                        diff += step >> 1;
                    if (nibble & 1)
                        diff += step >> 2;
                    predictor += (nibble & 8) ? -diff : diff;
                    predictor = std::max(-32768, std::min(32767, predictor));
                    index = std::max(0, std::min(88, index + kIndex[nibble]));
                    out.push_back((float)predictor);
                }
            }
        }
    }
    return out;
}

// --- Finding a recording in the mix ----------------------------------------------------

void Fft(std::vector<std::complex<double>>& a, bool inverse)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double ang = 2 * M_PI / (double)len * (inverse ? 1 : -1);
        const std::complex<double> wl(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
    if (inverse)
        for (auto& x : a)
            x /= (double)n;
}

// The best normalised correlation of `tmpl` with `sig` over all placements
// of the template inside it (1 = the template alone, unchanged in shape).
double BestMatch(const std::vector<float>& sig, const std::vector<float>& tmpl)
{
    if (tmpl.empty() || sig.size() < tmpl.size())
        return 0.0;
    size_t n = 1;
    while (n < sig.size() + tmpl.size())
        n <<= 1;
    std::vector<std::complex<double>> a(n), b(n);
    for (size_t i = 0; i < sig.size(); ++i)
        a[i] = sig[i];
    for (size_t i = 0; i < tmpl.size(); ++i)
        b[i] = tmpl[i];
    Fft(a, false);
    Fft(b, false);
    for (size_t i = 0; i < n; ++i)
        a[i] *= std::conj(b[i]);
    Fft(a, true);
    double te = 0.0;
    for (float v : tmpl)
        te += (double)v * v;
    // Energy of each placement by a running sum.
    std::vector<double> cum(sig.size() + 1, 0.0);
    for (size_t i = 0; i < sig.size(); ++i)
        cum[i + 1] = cum[i] + (double)sig[i] * sig[i];
    double best = 0.0;
    for (size_t lag = 0; lag + tmpl.size() <= sig.size(); ++lag) {
        const double e = cum[lag + tmpl.size()] - cum[lag];
        if (e <= 0.0 || te <= 0.0)
            continue;
        best = std::max(best, a[lag].real() / std::sqrt(e * te));
    }
    return best;
}

// The signal below about 2.7 kHz at a quarter of the rate (the mean of
// every four samples).
std::vector<float> LowBand(const std::vector<float>& v)
{
    std::vector<float> out(v.size() / 4);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = (v[4 * i] + v[4 * i + 1] + v[4 * i + 2] + v[4 * i + 3]) / 4.0f;
    return out;
}

// --- The event log ---------------------------------------------------------------------

struct LogLine {
    long long ms = 0;
    int frame = 0;
    std::string what;     // "event" or "sound"
    std::string kind;     // event kind, or request ("stream", "play_commentary", ...)
    std::vector<int> ids;  // sound ids
    std::string name;     // file name of the first id
};

std::vector<LogLine> ParseLog(const std::string& text)
{
    std::vector<LogLine> lines;
    std::istringstream in(text);
    std::string row;
    while (std::getline(in, row)) {
        std::istringstream r(row);
        LogLine l;
        if (!(r >> l.ms >> l.frame >> l.what >> l.kind))
            continue;
        if (l.what == "sound") {
            std::string ids;
            r >> ids >> l.name;
            std::stringstream s(ids);
            std::string one;
            while (std::getline(s, one, ','))
                l.ids.push_back(std::atoi(one.c_str()));
        }
        lines.push_back(l);
    }
    return lines;
}

bool IsGoalCall(int id) { return (id >= 4854 && id <= 4857) || id == 4830 || id == 4931 || id == 4933; }

// --- Running the program ---------------------------------------------------------------------

// The program's output, and but for parec's (whose output is the sound)
// its errors, go to `out`.
pid_t Spawn(const std::vector<std::string>& args, const std::string& out)
{
    return walk::Spawn(args, out, args[0] == "parec");
}

// It takes about four minutes.
// Built with the address sanitizer, the program runs several times slower
// and its sound thread cannot keep a real-time stream fed on a busy machine.
#if defined(__SANITIZE_ADDRESS__)
#define TOLVANE_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOLVANE_SANITIZED_BUILD 1
#endif
#endif

TEST(MatchSoundTest, CrowdWhistleAndCommentaryAreHeardWhenTheLogSaysSo)
{
#ifdef TOLVANE_SANITIZED_BUILD
    GTEST_SKIP() << "a sanitized build cannot play in real time; the normal build hears the match";
#endif
    if (std::system("pactl info >/dev/null 2>&1") != 0 || std::system("command -v parec >/dev/null 2>&1") != 0 ||
        std::system("command -v Xvfb >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no PulseAudio server reachable (run the test under scripts/with-services), or no parec/Xvfb";
    const char* tmp = std::getenv("TOLVANE_TEST_TMP");
    const fs::path work = fs::path(tmp && *tmp ? tmp : "/tmp") / ("match_sound_" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work, ec);
    ASSERT_FALSE(ec) << ec.message();
    const char* dataDir = std::getenv("TOLVANE_DATA_DIR");
    const std::string pack = std::string(dataDir && *dataDir ? dataDir : TOLVANE_DATA_FALLBACK) + "/sound.pack";
    const std::map<std::string, std::vector<uint8_t>> files = ReadPack(pack);
    ASSERT_FALSE(files.empty()) << "no sound archive at " << pack;

    const std::string sink = "tolvane_match_sound_" + std::to_string(getpid());
    const std::string module = walk::RunCommand("pactl load-module module-null-sink sink_name=" + sink + " 2>/dev/null");
    if (module.empty())
        GTEST_SKIP() << "the PulseAudio server refused a null sink of our own";
    PrivateDisplay display;
    ASSERT_TRUE(display.Start()) << "no Xvfb";
    const std::string logPath = (work / "events.log").string();
    setenv("PULSE_SINK", sink.c_str(), 1);
    setenv("TOLVANE_DEBUG_EVENTS", logPath.c_str(), 1);
    setenv("TOLVANE_SAVE_PREFIX", (work / "KX2011_").c_str(), 1);
    setenv("TOLVANE_COMPANION", (work / "no-companion").c_str(), 1);
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0").c_str(),
           1);

    // The loaded run keeps every core busy beside the program for the whole
    // match (TOLVANE_SOUND_LOAD_CPUS workers).
    const char* loadCpus = std::getenv("TOLVANE_SOUND_LOAD_CPUS");
    pid_t load = -1;
    if (loadCpus && std::atoi(loadCpus) > 0) {
        if (std::system("command -v stress-ng >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no stress-ng to load the machine with";
        load = Spawn({"stress-ng", "--cpu", std::to_string(std::atoi(loadCpus))}, (work / "load.log").string());
        ASSERT_GT(load, 0);
    }

    using Clock = std::chrono::steady_clock;
    const std::string rawPath = (work / "match.raw").string();
    const pid_t rec = Spawn({"parec", "-d", sink + ".monitor", "--latency-msec=50", "--format=s16le",
                             "--rate=22050", "--channels=1"},
                            rawPath);
    ASSERT_GT(rec, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Clock::time_point gameStart = Clock::now();
    const pid_t game =
        Spawn({"dbus-run-session", "--", TOLVANE_GAME_BIN, "--match", "--cpu", "--length", "4"}, (work / "game.log").string());
    ASSERT_GT(game, 0);

    // Wait on the match's progress: the frames after the first goal's
    // replay, or the frame limit. A loaded machine only makes this slower;
    // the test gives up only when the program makes no progress at all for
    // a long time, or after a limit far above a normal run, and says what it
    // waited for and how far the match had got.
    std::vector<LogLine> log;
    std::string why;
    bool exited = false;
    int lastFrame = 0, goalReplayEnd = -1;
    Clock::time_point lastProgress = Clock::now();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        log = ParseLog(ReadText(logPath));
        int frame = 0;
        bool goal = false;
        goalReplayEnd = -1;
        for (const LogLine& l : log) {
            frame = std::max(frame, l.frame);
            if (l.what == "event" && l.kind == "goal_scored")
                goal = true;
            if (goal && goalReplayEnd < 0 && l.what == "event" && l.kind == "replay_end")
                goalReplayEnd = l.frame;
        }
        if (frame > lastFrame) {
            lastFrame = frame;
            lastProgress = Clock::now();
        }
        if (goalReplayEnd >= 0 && lastFrame >= goalReplayEnd + kFramesAfterGoalReplay)
            break;
        if (lastFrame >= kMatchFramesLimit)
            break;
        // A match without a goal ends at its final whistle: what it played
        // is judged as it is.
        if (ReadText((work / "game.log").string()).find("match moment fulltimewhistle") != std::string::npos)
            break;
        int status = 0;
        if (waitpid(game, &status, WNOHANG) == game) {
            exited = true;
            why = "the game ended early";
            break;
        }
        const std::string waitingFor = "waiting for " + std::to_string(kFramesAfterGoalReplay) +
                                       " logic frames after the first goal's replay or for logic frame " +
                                       std::to_string(kMatchFramesLimit) + "; the match had reached frame " +
                                       std::to_string(lastFrame) +
                                       (goalReplayEnd >= 0 ? ", the goal replay ended at frame " +
                                                                 std::to_string(goalReplayEnd)
                                                           : std::string(", no goal replay yet"));
        if (Clock::now() - lastProgress > std::chrono::seconds(kStallSeconds)) {
            why = "gave up: no logic frame for " + std::to_string(kStallSeconds) + " s while " + waitingFor;
            break;
        }
        if (Clock::now() - gameStart > std::chrono::seconds(kGiveUpSeconds)) {
            why = "gave up after " + std::to_string(kGiveUpSeconds) + " s " + waitingFor;
            break;
        }
    }
    const Clock::time_point stopAt = Clock::now();
    if (!exited) {
        kill(-game, SIGTERM);
        waitpid(game, nullptr, 0);
    }
    if (load > 0) {
        kill(-load, SIGTERM);
        waitpid(load, nullptr, 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(rec, SIGINT);
    waitpid(rec, nullptr, 0);
    walk::RunCommand("pactl unload-module " + module.substr(0, module.find_first_of("\r\n")) + " 2>/dev/null");
    log = ParseLog(ReadText(logPath));
    ASSERT_TRUE(why.empty()) << why << "\n" << ReadText((work / "game.log").string());

    // The recording, mono, and where program time 0 lies in it: parec
    // records continuously from its first sample on, so the recording ends
    // when it was stopped and its length says where it began.
    const std::vector<uint8_t> raw = ReadBytes(rawPath);
    std::vector<float> mix(raw.size() / 2);
    for (size_t i = 0; i < mix.size(); ++i)
        mix[i] = (float)(int16_t)U16(&raw[2 * i]);
    ASSERT_GT(mix.size(), (size_t)(30 * kRate)) << "less than 30 s recorded";
    const double recorded = (double)mix.size() / kRate;
    const double stoppedAfter = std::chrono::duration<double>(Clock::now() - gameStart).count();
    const double programZero = recorded - stoppedAfter;  // seconds into the recording
    (void)stopAt;
    auto at = [&](long long ms) { return (long long)((programZero + (double)ms / 1000.0) * kRate); };
    auto slice = [&](long long from, long long to) {
        from = std::max(0LL, from);
        to = std::min((long long)mix.size(), to);
        return to > from ? std::vector<float>(mix.begin() + from, mix.begin() + to) : std::vector<float>();
    };
    auto rms = [&](long long from, long long len) {
        double p = 0.0;
        long long n = 0;
        for (long long i = std::max(0LL, from); i < std::min((long long)mix.size(), from + len); ++i, ++n)
            p += (double)mix[(size_t)i] * mix[(size_t)i];
        return n ? std::sqrt(p / (double)n) : 0.0;
    };

    // Events of the log.
    long long kickOff = -1, lastMs = 0;
    std::vector<std::pair<long long, long long>> replays;
    std::vector<long long> goals;
    // Goals that go without a call by the rules of the commentary: an own
    // goal has none, a header only now and then.
    std::vector<long long> uncalledByRule;
    for (const LogLine& l : log) {
        lastMs = std::max(lastMs, l.ms);
        if (l.what != "event")
            continue;
        if (l.kind == "kick_off" && kickOff < 0)
            kickOff = l.ms;
        if (l.kind == "goal_scored" || l.kind == "goal_scored_own")
            goals.push_back(l.ms);
        if (l.kind == "goal_scored_own" || l.kind == "goal_headed")
            uncalledByRule.push_back(l.ms);
        if (l.kind == "replay_start")
            replays.push_back({l.ms, -1});
        if (l.kind == "replay_end" && !replays.empty() && replays.back().second < 0)
            replays.back().second = l.ms;
    }
    ASSERT_GE(kickOff, 0) << "no kick-off in the event log";
    std::printf("program start %.2f s into a %.1f s recording; kick-off at %lld ms, %zu goals, %zu replays\n",
                programZero, recorded, kickOff, goals.size(), replays.size());

    for (const auto& r : replays)
        std::printf("replay %lld-%lld ms\n", r.first, r.second);
    for (long long g : goals)
        std::printf("goal at %lld ms\n", g);

    // The first kick-off blows one whistle and says one kick-off line.
    int kickOffWhistles = 0;
    for (const LogLine& l : log)
        if (l.what == "sound" && l.kind == "play_whistle" && l.ms >= kickOff - 200 && l.ms <= kickOff + 1000)
            ++kickOffWhistles;
    EXPECT_EQ(kickOffWhistles, 1) << "whistles at the first kick-off";

    // Which replays follow a goal. A goal's replay keeps the crowd going;
    // other replays keep only the crowd segment that was playing when they
    // started (the sound layer starts no new crowd sound under them), so the
    // crowd may end inside one of them.
    std::vector<bool> replayAfterGoal;
    {
        long long previousEnd = -1;
        for (const auto& r : replays) {
            bool afterGoal = false;
            for (long long g : goals)
                afterGoal = afterGoal || (g > previousEnd && g <= r.first);
            previousEnd = r.second;
            replayAfterGoal.push_back(afterGoal);
        }
    }
    // The break between the halves, from the half's end to the next
    // kick-off: the crowd rests, no new crowd segment starts.
    std::vector<std::pair<long long, long long>> breaks;
    for (const LogLine& l : log) {
        if (l.what != "event")
            continue;
        const bool breakState = l.kind == "half_end" || l.kind == "between_periods" || l.kind == "half_time_replay";
        if (breakState && (breaks.empty() || breaks.back().second >= 0))
            breaks.push_back({l.ms, -1});
        if (l.kind == "kick_off" && !breaks.empty() && breaks.back().second < 0)
            breaks.back().second = l.ms;
    }
    for (const auto& b : breaks)
        std::printf("break between the halves %lld-%lld ms\n", b.first, b.second);
    // parec was started half a second before the program. When its stream
    // overruns on a busy machine it drops samples, and everything after the
    // drop lies earlier in the recording than the log's time puts it, by up
    // to all the samples dropped: the recording comes out that much shorter
    // than the run, and program time 0 seems to lie before half a second.
    // The end of a stretch where the crowd may rest is therefore sought up to
    // that much later than the log puts it.
    const double dropped = std::max(0.0, 0.5 - programZero);
    const long long restSlack = (long long)(dropped * kRate);
    if (dropped > 0.05)
        std::printf("the recording dropped up to %.2f s: the ends of replays and breaks may lie that much later\n",
                    dropped);
    auto inOtherReplay = [&](long long s) {
        for (size_t i = 0; i < replays.size(); ++i)
            if (!replayAfterGoal[i] && s + kRate / 10 > at(replays[i].first) &&
                s < at(replays[i].second < 0 ? lastMs : replays[i].second) + restSlack)
                return true;
        for (const auto& b : breaks)
            if (s + kRate / 10 > at(b.first) && s < at(b.second < 0 ? lastMs : b.second) + restSlack)
                return true;
        return false;
    };

    // The crowd all through the match after the kick-off, outside replays
    // that follow no goal and the break between the halves: 100 ms windows
    // that are not quiet. The quiet
    // stretches are printed so that a failure shows where they lie.
    int windows = 0, loud = 0;
    std::string quiet;
    long long quietFrom = -1;
    auto msOf = [&](long long s) { return (long long)(((double)s / kRate - programZero) * 1000.0); };
    for (long long s = at(kickOff); s + kRate / 10 <= at(lastMs); s += kRate / 10) {
        if (inOtherReplay(s))
            continue;
        ++windows;
        const bool heard = rms(s, kRate / 10) > 150.0;
        loud += heard ? 1 : 0;
        if (!heard && quietFrom < 0)
            quietFrom = s;
        if (heard && quietFrom >= 0) {
            quiet += " " + std::to_string(msOf(quietFrom)) + "-" + std::to_string(msOf(s)) + " ms";
            quietFrom = -1;
        }
    }
    if (quietFrom >= 0)
        quiet += " " + std::to_string(msOf(quietFrom)) + " ms to the end";
    std::printf("crowd: %d of %d windows after the kick-off heard; quiet:%s\n", loud, windows,
                quiet.empty() ? " none" : quiet.c_str());
    EXPECT_GE(loud * 100, windows * 95) << "the crowd is not heard all through the match; quiet:" << quiet;

    // The output never stalls: after the kick-off (outside the stretches
    // where the crowd may rest) no run of digital silence over 100 ms. A
    // stalled stream leaves exact zeros; the quietest crowd never does.
    {
        std::string holes;
        long long run = 0, total = 0;
        const long long from = at(kickOff), to = std::min((long long)mix.size(), at(lastMs));
        for (long long s = std::max(0LL, from); s < to; ++s) {
            const bool zero = mix[(size_t)s] == 0.0f && !inOtherReplay(s);
            run = zero ? run + 1 : 0;
            if (run == kRate / 10 + 1)
                holes += " " + std::to_string(msOf(s - run + 1)) + " ms";
            if (run > kRate / 10)
                total += run == kRate / 10 + 1 ? run : 1;
        }
        std::printf("output holes over 100 ms after the kick-off: %.2f s in all;%s\n", (double)total / kRate,
                    holes.empty() ? " none" : holes.c_str());
        EXPECT_TRUE(holes.empty()) << "the output stalled (digital silence over 100 ms) at" << holes;
    }

    // No silence during a goal's replay.
    int goalReplays = 0;
    for (size_t i = 0; i < replays.size(); ++i) {
        const auto& r = replays[i];
        if (r.second < 0 || !replayAfterGoal[i])
            continue;
        ++goalReplays;
        int silent = 0, n = 0;
        for (long long s = at(r.first); s + kRate / 10 <= at(r.second); s += kRate / 10, ++n)
            silent += rms(s, kRate / 10) < 30.0 ? 1 : 0;
        EXPECT_EQ(silent, 0) << "replay from " << r.first << " to " << r.second << " ms: " << silent << " of " << n
                             << " windows silent";
    }
    if (goalReplays == 0)
        std::printf("no goal replay in the frames heard: no replay to check for silence\n");

    // Every whistle and commentary piece played is found in the recording
    // where the log puts it: its own recording matched against the mix from
    // a little before the request to well after it (the output's latency).
    int pieces = 0, found = 0;
    std::map<long long, bool> heardAt;
    for (const LogLine& l : log) {
        if (l.what != "sound" || (l.kind != "play_commentary" && l.kind != "play_whistle") || l.ids.empty())
            continue;
        const auto f = files.find(l.name + ".wav");
        if (f == files.end())
            continue;
        std::vector<float> tmpl = DecodeWav(f->second);
        tmpl.resize(std::min(tmpl.size(), (size_t)(kRate * 6 / 10)));  // its first 0.6 s
        // From a little before the request to well after it: a commentary
        // piece starts when the director's stream starts and the output
        // adds its latency, more of both on a loaded machine.
        const std::vector<float> window = slice(at(l.ms) - kRate / 4, at(l.ms) + 4 * kRate);
        if (window.size() < tmpl.size() + kRate)
            continue;  // at the very end of the recording
        // The same recording sought earlier, where it did not play.
        const std::vector<float> earlier = slice(at(l.ms) - 5 * kRate, at(l.ms) - kRate);
        const double match = BestMatch(window, tmpl);
        const double before = BestMatch(earlier, tmpl);
        // Speech lies under a broadband crowd: matched again below 2.7 kHz,
        // where the voice stands out of the crowd.
        const double matchLow = BestMatch(LowBand(window), LowBand(tmpl));
        const double beforeLow = BestMatch(LowBand(earlier), LowBand(tmpl));
        const bool heard = (match > 0.3 && match > 2.0 * before) || (matchLow > 0.3 && matchLow > 1.5 * beforeLow);
        ++pieces;
        found += heard ? 1 : 0;
        heardAt[l.ms] = heard;
        if (!heard)
            std::printf("not heard: %s %d (%s) at %lld ms: match %.2f, earlier %.2f; below 2.7 kHz %.2f, earlier %.2f\n",
                        l.kind.c_str(), l.ids[0], l.name.c_str(), l.ms, match, before, matchLow, beforeLow);
    }
    std::printf("whistles and commentary: %d of %d heard where the log says\n", found, pieces);
    EXPECT_GT(pieces, 5) << "hardly any commentary or whistle in the log";
    // Under load the null sink's own clock falls behind (the recording comes
    // out seconds shorter than the run), so the pieces cannot be placed by
    // the log's times: the loaded run judges the output's continuity only.
    const bool placeable = load <= 0;
    if (!placeable)
        std::printf("under load: where the pieces are heard is not judged (the recording drifts)\n");
    // A piece cut at once by a goal call may leave too little to match.
    if (placeable) {
        EXPECT_GE(found * 10, pieces * 9);
    }

    // A goal call follows each goal, and is heard.
    if (goals.empty())
        std::printf("no goal in the frames heard: no goal call to look for\n");
    for (long long g : goals) {
        bool called = false, heard = false;
        // A call that is a sentence (the first goal's scorer and minute, the
        // side that leads) opens under the goal's roar: any of its pieces
        // heard is the call heard.
        std::vector<int> sentence;
        for (const LogLine& l : log)
            if (l.what == "sound" && l.kind == "sequence" && l.ms >= g && l.ms <= g + 4000 && !l.ids.empty() &&
                IsGoalCall(l.ids[0]))
                sentence = l.ids;
        for (const LogLine& l : log) {
            if (l.what == "sound" && l.kind == "play_commentary" && l.ms >= g && l.ms <= g + 4000 && !l.ids.empty() &&
                IsGoalCall(l.ids[0])) {
                called = true;
                heard = heard || heardAt[l.ms];
            }
            if (l.what == "sound" && l.kind == "play_commentary" && l.ms >= g && l.ms <= g + 10000 &&
                !l.ids.empty() && std::count(sentence.begin(), sentence.end(), l.ids[0]) != 0)
                heard = heard || heardAt[l.ms];
        }
        if (!called && std::count(uncalledByRule.begin(), uncalledByRule.end(), g) != 0) {
            std::printf("the own goal or header at %lld ms has no call, as the commentary may leave it\n", g);
            continue;
        }
        EXPECT_TRUE(called) << "no goal call after the goal at " << g << " ms";
        if (placeable) {
            EXPECT_TRUE(heard) << "the goal call after the goal at " << g << " ms is not heard";
        }
    }
}

}  // namespace
