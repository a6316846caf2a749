// The game program heard through PulseAudio: it boots to its title screen on
// a private X server and session bus, playing into a null sink of its own,
// and the sink's monitor is recorded. While the title screen shows, the
// recording carries the title music (it is not silent).
//
// What is judged is the sound the program delivered, not how fast: when the
// program cannot keep its stream fed (a loaded machine), the server plays
// digital silence until the stream is filled again and then plays on with
// what the program wrote. Those gaps (windows of exact zeros) are left out;
// the recording runs until the program has delivered two seconds of sound
// after the title screen appeared, with a limit far above a normal run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/TestSupport.h"

namespace {

// The game program of this build tree: shell/Tolvane2011 next to tests/.
std::string GameBinary()
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0)
        return std::string();
    std::string path(self, (size_t)n);
    // <build>/tests/engine/murv/src/<test>
    for (int up = 0; up < 5; ++up) {
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos)
            return std::string();
        path.resize(slash);
    }
    return path + "/shell/Tolvane2011";
}

std::string RunCommand(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

// Boots the program with its sound going to a null sink of its own, records
// that sink from before the start, writes "<seconds into the recording>" to
// title_at once the title screen appeared, and records on until the file
// "enough" exists (or the limit).
const char kScript[] = R"SH(
set -u
game=$1
work=$2
limit=$3
sink="tolvane_heard_$$"
mod=$(pactl load-module module-null-sink sink_name="$sink" 2>/dev/null) || { echo "NOSINK"; exit 0; }
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 5>&-
for _ in $(seq 1 200); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
export PULSE_SINK="$sink"
export TOLVANE_SAVE_PREFIX="$work/KX2011_"
export TOLVANE_DEBUG_FRAMES=10
export TOLVANE_COMPANION="$work/no-companion"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
parec -d "$sink.monitor" --latency-msec=50 --format=s16le --rate=22050 --channels=2 >"$work/rec.raw" 2>/dev/null &
rec=$!
t0=$(date +%s.%N)
"$game" >"$work/game.log" 2>&1 &
pid=$!
found=0
for _ in $(seq 1 $((limit * 20))); do
  if grep -q "shows screen 0" "$work/game.log" 2>/dev/null; then found=1; break; fi
  kill -0 $pid 2>/dev/null || break
  sleep 0.05
done
t1=$(date +%s.%N)
if [ $found = 1 ]; then
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f\n", b - a }' >"$work/title_at.tmp"
  mv "$work/title_at.tmp" "$work/title_at"
  echo "title_at=$(cat "$work/title_at")"
  for _ in $(seq 1 $((limit * 20))); do
    [ -e "$work/enough" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.05
  done
  [ -e "$work/enough" ] || echo "GAVE UP: the program did not deliver two seconds of sound within $limit s of the title screen"
else
  echo "GAVE UP waiting $limit s for the title screen"
fi
kill -TERM $pid 2>/dev/null; wait $pid
echo "game_rc=$?"
kill -INT $rec 2>/dev/null; wait $rec 2>/dev/null
kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null
pactl unload-module "$mod" 2>/dev/null
echo "== game"
cat "$work/game.log"
)SH";

enum {
    kRate = 22050,
    kWindow = 2205,             // 100 ms
    kWantedWindows = 20,        // two seconds of sound delivered after the title screen
    kLimitSeconds = 300,        // a normal run needs a few seconds
};

struct Loudness {
    size_t delivered = 0;  // windows with sound from the program (not the server's gap filler)
    size_t loud = 0;       // of them, windows with music
};

// The 100 ms windows of the recording from frame `from` on.
Loudness Measure(const std::vector<uint8_t>& raw, size_t from)
{
    Loudness m;
    const size_t frames = raw.size() / 4;
    for (size_t w = from; w + kWindow <= frames; w += kWindow) {
        double power = 0.0;
        bool zero = true;
        for (size_t i = w; i < w + kWindow; ++i) {
            const int16_t l = (int16_t)(raw[4 * i] | (raw[4 * i + 1] << 8));
            const int16_t r = (int16_t)(raw[4 * i + 2] | (raw[4 * i + 3] << 8));
            zero = zero && l == 0 && r == 0;
            power += (double)l * l + (double)r * r;
        }
        if (zero)
            continue;
        ++m.delivered;
        if (std::sqrt(power / (2.0 * kWindow)) > 300.0)
            ++m.loud;
        if (m.delivered == kWantedWindows)
            break;
    }
    return m;
}

TEST(SoundHeard, TitleScreenHasMusic)
{
    if (std::system("pactl info >/dev/null 2>&1") != 0 || std::system("command -v parec >/dev/null 2>&1") != 0 ||
        std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no PulseAudio server reachable (run the test under scripts/with-services), or no parec/Xvfb";
    }
    const std::string game = GameBinary();
    ASSERT_EQ(access(game.c_str(), X_OK), 0) << "the game program " << game << " is not built";
    const std::string work = testsupport::MakeTempDir("sound_heard");
    ASSERT_FALSE(work.empty());
    const std::string script = work + "heard.sh";
    {
        FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(kScript, f);
        std::fclose(f);
    }
    // The recording is watched while the script runs: once the program has
    // delivered enough sound after the title screen, the script is told to end.
    std::atomic<bool> done{false};
    std::thread watcher([&] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            std::ifstream at(work + "title_at");
            double titleAt = 0.0;
            if (!(at >> titleAt))
                continue;
            const size_t from = (size_t)((titleAt + 0.5) * kRate);
            if (Measure(testsupport::ReadFile(work + "rec.raw"), from).delivered >= kWantedWindows) {
                std::ofstream(work + "enough") << "enough\n";
                return;
            }
        }
    });
    const std::string out = RunCommand("dbus-run-session -- bash '" + script + "' '" + game + "' '" + work + "' " +
                                       std::to_string(kLimitSeconds) + " 2>&1");
    done = true;
    watcher.join();
    if (out.find("NOSINK") != std::string::npos)
        GTEST_SKIP() << "the PulseAudio server refused a null sink of our own";
    const size_t at = out.find("title_at=");
    ASSERT_NE(at, std::string::npos) << out;
    const double titleAt = std::atof(out.c_str() + at + 9);
    EXPECT_NE(out.find("Try open pack "), std::string::npos) << out;

    const std::vector<uint8_t> raw = testsupport::ReadFile(work + "rec.raw");
    const Loudness m = Measure(raw, (size_t)((titleAt + 0.5) * kRate));
    std::printf("title screen from %.2f s: %zu of %zu windows of delivered sound with music\n", titleAt, m.loud,
                m.delivered);
    ASSERT_GE(m.delivered, (size_t)kWantedWindows) << "less than two seconds of sound after the title screen\n" << out;
    // Music plays all the time on the title screen (the loop may have a
    // short quiet spot at its end).
    EXPECT_GE(m.loud * 10, m.delivered * 8) << out;
}

}  // namespace
