// How soon an effect is heard after the game asks for it, through the real
// PulseAudio output: the sound layer plays into a null sink of the test's
// own, and the test records that sink's monitor in the same process in
// blocks of 10 ms. A sample is dated by when the block that holds it was
// read, which is never before it left the sink: the latencies measured are
// upper bounds, late by at most the recording's own delay.
// A short loud click is asked for again and again; the time from the request
// to its first sample heard is the effect's latency, and each must stay
// within 150 ms.
//
// TOLVANE_SOUND_LOAD_CPUS=N keeps N cores busy (stress-ng) while it runs:
// that run reports the latencies and judges only that every click is heard,
// since how late a loaded machine lets anything run is not the program's.
#include <gtest/gtest.h>

#include <pulse/error.h>
#include <pulse/simple.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/murv/src/MurvSound.h"
#include "engine/murv/src/SoundTables.h"
#include "src/system/Paths.h"
#include "tests/TestSupport.h"
#include "tools/lib/SoundPackWriter.h"
#include "tools/lib/WavWriter.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRate = 22050;
constexpr int kClickId = 374;          // the menus' confirm click
constexpr int kRequests = 12;
constexpr int kQuietBetweenMs = 700;   // the click has ended long before the next request
constexpr double kBoundMs = 150.0;
constexpr int kHeardLevel = 2000;      // the click's samples reach 16,000; the sink's silence is 0

std::string RunCommand(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

// 60 ms of a loud 1 kHz tone: its first sample is already far above silence.
std::vector<int16_t> Click()
{
    std::vector<int16_t> s((size_t)(kRate * 60 / 1000));
    for (size_t i = 0; i < s.size(); ++i) {
        const double phase = 2.0 * M_PI * 1000.0 * (double)i / kRate + M_PI / 2.0;
        s[i] = (int16_t)(16000.0 * std::sin(phase));
    }
    return s;
}

// The monitor's samples, each block dated by when its last sample left the sink.
class Recorder {
public:
    bool Start(const std::string& source, std::string& why)
    {
        pa_sample_spec samples;
        samples.format = PA_SAMPLE_S16LE;
        samples.rate = kRate;
        samples.channels = 1;
        pa_buffer_attr attr;
        attr.maxlength = (uint32_t)-1;
        attr.tlength = (uint32_t)-1;
        attr.prebuf = (uint32_t)-1;
        attr.minreq = (uint32_t)-1;
        attr.fragsize = (uint32_t)(kRate / 100 * 2);  // 10 ms blocks
        int error = 0;
        m_stream = pa_simple_new(nullptr, "latency-test", PA_STREAM_RECORD, source.c_str(), "monitor", &samples, nullptr,
                                 &attr, &error);
        if (!m_stream) {
            why = pa_strerror(error);
            return false;
        }
        m_thread = std::thread([this] { Run(); });
        return true;
    }
    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_stream)
            pa_simple_free(m_stream);
        m_stream = nullptr;
    }
    ~Recorder() { Stop(); }

    // The moment sample i was recorded, at the latest. A block is read some
    // time after its last sample left the sink, so each read gives a start
    // of the recording no earlier than the true one; the earliest of them,
    // on the sink's steady clock, dates every sample.
    bool TimeOf(size_t i, Clock::time_point& at)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_marks.empty())
            return false;
        at = Zero() + std::chrono::microseconds((long long)i * 1000000 / kRate);
        return true;
    }
    // The first sample at or after `from` louder than the level, or npos.
    size_t FirstHeard(size_t from)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (size_t i = from; i < m_samples.size(); ++i)
            if (std::abs((int)m_samples[i]) >= kHeardLevel)
                return i;
        return std::string::npos;
    }
    // The sample that left the sink at the moment t (the recording's size
    // when that lies beyond what was recorded).
    size_t SampleAt(Clock::time_point t)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_marks.empty())
            return m_samples.size();
        const long long us = std::chrono::duration_cast<std::chrono::microseconds>(t - Zero()).count();
        if (us <= 0)
            return 0;
        return std::min(m_samples.size(), (size_t)(us * kRate / 1000000));
    }
    size_t Size()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_samples.size();
    }

private:
    // When sample 0 was recorded, at the latest (m_lock held).
    Clock::time_point Zero() const
    {
        long long earliest = 0;
        for (size_t k = 0; k < m_marks.size(); ++k) {
            const long long zero =
                std::chrono::duration_cast<std::chrono::microseconds>(m_marks[k].endTime.time_since_epoch()).count() -
                (long long)m_marks[k].endSample * 1000000 / kRate;
            earliest = k == 0 ? zero : std::min(earliest, zero);
        }
        return Clock::time_point(std::chrono::microseconds(earliest));
    }
    struct Mark {
        size_t endSample;
        Clock::time_point endTime;
    };
    void Run()
    {
        int16_t block[kRate / 100];
        while (!m_stop) {
            int error = 0;
            if (pa_simple_read(m_stream, block, sizeof block, &error) < 0)
                return;
            const Clock::time_point now = Clock::now();
            std::lock_guard<std::mutex> hold(m_lock);
            m_samples.insert(m_samples.end(), block, block + kRate / 100);
            m_marks.push_back({m_samples.size(), now});
        }
    }
    pa_simple* m_stream = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::vector<int16_t> m_samples;
    std::vector<Mark> m_marks;
};

TEST(SoundLatency, AnEffectIsHeardWithin150msOfItsRequest)
{
    if (std::system("pactl info >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no PulseAudio server reachable (run the test under scripts/with-services)";
    const std::string dir = testsupport::MakeTempDir("sound_latency");
    ASSERT_FALSE(dir.empty());
    tools::SoundPackWriter pack;
    pack.AddStored(std::string(kcSFXFiles[kClickId]) + ".wav", tools::MakePcm16Wav(Click(), 1, kRate));
    ASSERT_TRUE(pack.Write(dir + "sound.pack"));
    std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s", dir.c_str());

    const std::string sink = "tolvane_latency_" + std::to_string(getpid());
    const std::string module = RunCommand("pactl load-module module-null-sink sink_name=" + sink + " 2>/dev/null");
    if (module.empty())
        GTEST_SKIP() << "the PulseAudio server refused a null sink of our own";
    setenv("PULSE_SINK", sink.c_str(), 1);

    pid_t load = -1;
    const char* loadCpus = std::getenv("TOLVANE_SOUND_LOAD_CPUS");
    if (loadCpus && std::atoi(loadCpus) > 0) {
        load = fork();
        if (load == 0) {
            setpgid(0, 0);
            execlp("stress-ng", "stress-ng", "--cpu", loadCpus, "--quiet", (char*)nullptr);
            _exit(127);
        }
    }

    std::vector<double> latencies;
    std::string notHeard;
    {
        Recorder rec;
        std::string why;
        ASSERT_TRUE(rec.Start(sink + ".monitor", why)) << "cannot record the sink's monitor: " << why;
        CSound layer;
        layer.SndInit();
        layer.SetSfxVolume(99);
        // The output opens its stream on its own thread, and the recording
        // takes a moment to start: a second of both before the first request,
        // as the game's boot gives its output.
        const Clock::time_point started = Clock::now() + std::chrono::seconds(30);
        while (rec.Size() < (size_t)kRate && Clock::now() < started) {
            layer.SndUpdate(33);
            std::this_thread::sleep_for(std::chrono::milliseconds(33));
        }
        ASSERT_GE(rec.Size(), (size_t)kRate) << "the recording did not start within 30 s";
        for (int r = 0; r < kRequests; ++r) {
            const Clock::time_point asked = Clock::now();
            layer.SndPlay(kClickId, 2, 0, 0);
            // Game frames go on as the game makes them.
            for (int ms = 0; ms < kQuietBetweenMs; ms += 33) {
                layer.SndUpdate(33);
                std::this_thread::sleep_for(std::chrono::milliseconds(33));
            }
            // Wait until the recording has passed the click's whole window.
            const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(30);
            while (rec.SampleAt(asked + std::chrono::milliseconds(kQuietBetweenMs - 100)) >= rec.Size() &&
                   Clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const size_t from = rec.SampleAt(asked);
            const size_t heard = rec.FirstHeard(from);
            Clock::time_point at;
            if (heard == std::string::npos || !rec.TimeOf(heard, at)) {
                notHeard += " " + std::to_string(r);
                continue;
            }
            latencies.push_back(std::chrono::duration<double, std::milli>(at - asked).count());
        }
        rec.Stop();
    }
    if (load > 0) {
        kill(-load, SIGTERM);
        waitpid(load, nullptr, 0);
    }
    RunCommand("pactl unload-module " + module.substr(0, module.find_first_of("\r\n")) + " 2>/dev/null");
    InitPathRoots();

    EXPECT_TRUE(notHeard.empty()) << "requests never heard:" << notHeard;
    ASSERT_FALSE(latencies.empty());
    std::vector<double> sorted = latencies;
    std::sort(sorted.begin(), sorted.end());
    std::string all;
    for (double l : latencies)
        all += " " + std::to_string((int)std::lround(l));
    std::printf("effect latency over %zu requests: median %.0f ms, longest %.0f ms (ms:%s)\n", sorted.size(),
                sorted[sorted.size() / 2], sorted.back(), all.c_str());
    if (load <= 0) {
        EXPECT_LE(sorted.back(), kBoundMs) << "an effect was heard later than " << kBoundMs << " ms after its request:"
                                       << all;
    }
}

}  // namespace
