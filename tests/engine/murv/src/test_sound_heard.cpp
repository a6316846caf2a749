// The game program heard through PulseAudio: it boots to its title screen on
// a private X server and session bus, playing into a null sink of its own,
// and the sink's monitor is recorded. While the title screen shows, the
// recording carries the title music (it is not silent).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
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
// that sink from before the start until a few seconds after the title screen
// appeared, and prints "title_at=<seconds into the recording>".
const char kScript[] = R"SH(
set -u
game=$1
work=$2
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
for _ in $(seq 1 600); do
  if grep -q "shows screen 0" "$work/game.log" 2>/dev/null; then found=1; break; fi
  sleep 0.05
done
t1=$(date +%s.%N)
if [ $found = 1 ]; then
  echo "title_at=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')"
  sleep 4
else
  echo "TIMEOUT waiting for the title screen"
fi
kill -TERM $pid 2>/dev/null; wait $pid
echo "game_rc=$?"
kill -INT $rec 2>/dev/null; wait $rec 2>/dev/null
kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null
pactl unload-module "$mod" 2>/dev/null
echo "== game"
cat "$work/game.log"
)SH";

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
    const std::string out = RunCommand("dbus-run-session -- bash '" + script + "' '" + game + "' '" + work + "' 2>&1");
    if (out.find("NOSINK") != std::string::npos)
        GTEST_SKIP() << "the PulseAudio server refused a null sink of our own";
    const size_t at = out.find("title_at=");
    ASSERT_NE(at, std::string::npos) << out;
    const double titleAt = std::atof(out.c_str() + at + 9);
    EXPECT_NE(out.find("Try open pack "), std::string::npos) << out;

    const std::vector<uint8_t> raw = testsupport::ReadFile(work + "rec.raw");
    const size_t frames = raw.size() / 4;
    const size_t from = (size_t)((titleAt + 0.5) * 22050);
    ASSERT_GT(frames, from + 22050) << "less than a second recorded after the title screen appeared\n" << out;
    // Loudness of the title screen's part, in 100 ms windows.
    size_t loudWindows = 0, windows = 0;
    // Two seconds of the title screen (the program is ended a little later).
    const size_t to = std::min(frames, from + 2 * 22050);
    for (size_t w = from; w + 2205 <= to; w += 2205) {
        double power = 0.0;
        for (size_t i = w; i < w + 2205; ++i) {
            const int16_t l = (int16_t)(raw[4 * i] | (raw[4 * i + 1] << 8));
            const int16_t r = (int16_t)(raw[4 * i + 2] | (raw[4 * i + 3] << 8));
            power += (double)l * l + (double)r * r;
        }
        const double rms = std::sqrt(power / (2.0 * 2205));
        ++windows;
        if (rms > 300.0)
            ++loudWindows;
    }
    std::printf("title screen from %.2f s: %zu of %zu windows with music\n", titleAt, loudWindows, windows);
    // Music plays all the time on the title screen (the loop may have a
    // short quiet spot at its end).
    EXPECT_GE(loudWindows * 10, windows * 8) << out;
}

}  // namespace
