// The PulseAudio output driver: its output cycles over a stand-in stream,
// its life without a server, and a tone played through the whole engine into
// a real PulseAudio server (the one scripts/with-services starts).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/murv/src/DriverPulse.h"
#include "tests/TestSupport.h"
#include "tests/engine/murv/src/MurvTestUtil.h"

using namespace murv;

namespace {

// A stream that takes every block (pacing like a device) and can fail a write.
class FakeStream : public PulseStreamOps {
public:
    // The other methods ignore the stream handle they are given, so the object's own address
    // serves as one.
    void* Open(int*) override
    {
        ++opens;
        return this;
    }
    int Write(void*, const void* data, size_t bytes, int* error) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // The exchange clears the request as it reads it, so one request fails exactly one write.
        // A failed write is not counted in writes.
        if (failNext.exchange(false)) {
            *error = 7;
            return -1;
        }
        const int16_t* s = static_cast<const int16_t*>(data);
        bool zero = true;
        for (size_t i = 0; i < bytes / 2; ++i) zero = zero && s[i] == 0;
        // Once a block with sound has been seen this stays false, so a later check covers every
        // block written so far.
        allZero = allZero && zero;
        lastBytes = (long)bytes;
        // Raised last, so a test that has seen the new count also sees the size and silence flag
        // of that block.
        ++writes;
        return 0;
    }
    void Flush(void*) override {}
    void Free(void*) override { ++frees; }
    // Written on the driver's output thread and read by the test, hence atomic.
    std::atomic<int> opens{0}, frees{0}, writes{0};
    std::atomic<long> lastBytes{0};
    std::atomic<bool> allZero{true}, failNext{false};
};

// Polls every 5 ms and returns as soon as the condition holds; the default allows about 1000
// polls. The final call gives the condition one more chance after the last sleep.
template <class F>
bool WaitFor(F done, int ms = 5000)
{
    for (int i = 0; i < ms / 5; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

TEST(PulseDriverTest, InterruptionGivesTheStreamUpAndBack)
{
    m_isInterrupt = 0;
    // Declared outside the inner block, because the driver uses it until its destructor has ended
    // the output thread.
    FakeStream fake;
    testing::internal::CaptureStdout();
    {
        DriverPulse driver(&fake);
        EXPECT_TRUE(driver.IsInitialised());
        // The output thread opens the stream (never the caller's thread).
        ASSERT_TRUE(WaitFor([&] { return fake.opens == 1; }));
        ASSERT_TRUE(WaitFor([&] { return fake.writes > 3; }));
        // Nothing plays: blocks of 551 frames of silence.
        EXPECT_EQ(fake.lastBytes.load(), 2204);
        EXPECT_TRUE(fake.allZero.load());
        m_isInterrupt = 1;
        ASSERT_TRUE(WaitFor([&] { return fake.frees == 1; }));
        EXPECT_FALSE(driver.HasStream());
        // Taken once the stream has been freed, so the count should stand still from here on.
        const int writes = fake.writes;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(fake.writes.load(), writes) << "nothing is written while interrupted";
        m_isInterrupt = 0;
        // Waiting for a write as well as the second open makes sure the new stream is in use
        // before a failure is requested.
        ASSERT_TRUE(WaitFor([&] { return fake.opens == 2 && fake.writes > writes; }));
        // A failed write gives the stream up; the next cycle opens a new one.
        fake.failNext = true;
        ASSERT_TRUE(WaitFor([&] { return fake.opens == 3; }));
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Pulse audio: init driver \n"), std::string::npos);
    EXPECT_NE(out.find("delete sound\n"), std::string::npos);
    EXPECT_NE(out.find("recreate sound\n"), std::string::npos);
    EXPECT_NE(out.find("Pulse audio error playback 7\n"), std::string::npos);
    // One for the interruption, one for the failed write and one for the driver's destructor.
    EXPECT_EQ(fake.frees.load(), 3) << "the stream is closed on shutdown";
    EXPECT_EQ(g_pSoundThread, nullptr);
}

TEST(PulseDriverTest, WithoutAServerCreatedAndDestroyedAHundredTimes)
{
    const char* saved = std::getenv("PULSE_SERVER");
    // Copied, because changing the environment may invalidate the pointer getenv returned. After
    // that, the pointer only tells whether the variable was set.
    const std::string keep = saved ? saved : "";
    // Points the client library at a socket that does not exist. This has to happen before the
    // first driver is created.
    setenv("PULSE_SERVER", "unix:/nonexistent-tolvane-pulse/native", 1);
    const auto start = std::chrono::steady_clock::now();
    testing::internal::CaptureStdout();
    for (int i = 0; i < 100; ++i) {
        DriverInterface* driver = CreateDriver();
        ASSERT_NE(driver, nullptr);
        TrackParams p{1, 22050, 16, 100};
        // Voices can be created without a server, since they belong to the mixer and not to the
        // output stream.
        DriverSourceInterface* voice = driver->CreateDriverSource(&p, nullptr, 0);
        EXPECT_NE(voice, nullptr);
        driver->DestroyDriverSource(voice);
        // Every tenth driver lives long enough for its output thread to try the server. The others
        // are destroyed at once, which tests shutdown during startup.
        if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        MurvDelete(driver);
        EXPECT_EQ(g_pSoundThread, nullptr) << "the output thread was joined";
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 30.0);
    // Each driver reports the missing server once, not once per retry.
    size_t lines = 0;
    for (size_t at = out.find("Pulse audio is not init"); at != std::string::npos;
         at = out.find("Pulse audio is not init", at + 1)) {
        ++lines;
    }
    // An upper limit and not an exact count, because a driver destroyed right away may end before
    // it reports anything.
    EXPECT_LE(lines, 100u);
    if (saved) setenv("PULSE_SERVER", keep.c_str(), 1);
    else unsetenv("PULSE_SERVER");
}

TEST(PulseDriverTest, ATonePlaysThroughTheEngineIntoTheServer)
{
    // A command that fails or is missing gives a non-zero status, and the test is then skipped
    // rather than failed.
    if (std::system("pactl info >/dev/null 2>&1") != 0 || std::system("command -v parec >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no PulseAudio server reachable (run the test under scripts/with-services) or no parec";
    }
    const std::string dir = testsupport::MakeTempDir("murv_pulse");
    ASSERT_FALSE(dir.empty());
    const std::string recording = dir + "null-monitor.raw";
    m_isInterrupt = 0;
    // Clears any factory set by other tests, so the tone has to leave through the engine's own
    // output driver.
    SetDriverFactory(nullptr);
    MurvEngine* engine = MurvEngine::GetMurvEngine();
    engine->Initialize();
    // One second of a 1 kHz tone at half scale, mono 22,050 Hz, looped.
    std::vector<int16_t> tone(22050);
    // 1000 Hz over one second is a whole number of periods, so the loop joins without a jump that
    // would disturb the measurement.
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = (int16_t)std::lround(16384 * std::sin(2 * M_PI * 1000.0 * i / 22050));
    std::vector<uint8_t> bytes(tone.size() * 2);
    // Writes each sample low byte first, whatever the host's byte order: -2 becomes FE FF.
    for (size_t i = 0; i < tone.size(); ++i) {
        bytes[2 * i] = (uint8_t)(tone[i] & 0xFF);
        bytes[2 * i + 1] = (uint8_t)((uint16_t)tone[i] >> 8);
    }
    TrackParams params{1, 22050, 16, (int)tone.size()};
    StreamMemoryBufferParams memory{bytes.data(), (int)bytes.size(), true};
    DataHandle data = engine->LoadDataSource(STREAM_TYPE_MEMORY_BUFFER, &memory, DECODER_TYPE_RAW, &params, 0);
    EmitterHandle emitter = engine->CreateEmitter(data);
    ASSERT_TRUE(engine->IsValid(emitter));
    engine->Play(emitter, true, 0.0f);
    std::atomic<bool> recorded{false};
    std::thread recorder;
    const auto start = std::chrono::steady_clock::now();
    // This thread has to keep updating the engine while the tone plays, so the recording, which
    // blocks for its whole length, runs on another. It starts after half a second, when playback
    // has settled. The recorder stays joinable after it finishes, so it is started only once, and
    // the loop gives up after 10 seconds.
    for (;;) {
        engine->Update(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (t > 0.5 && !recorder.joinable()) {
            recorder = std::thread([&] {
                const std::string cmd = "timeout 2.5 parec -d null.monitor --format=s16le --rate=22050 --channels=2 > '" +
                                        recording + "' 2>/dev/null";
                (void)std::system(cmd.c_str());
                recorded = true;
            });
        }
        if (recorded || t > 10.0) break;
    }
    // Joined before the engine is destroyed, so the tone sounds through the whole recording, and
    // before the locals the thread uses disappear.
    if (recorder.joinable()) recorder.join();
    MurvEngine::DestroyMurvEngine();
    const std::vector<uint8_t> raw = testsupport::ReadFile(recording);
    const std::vector<int16_t> all = murvtest::AsSamples(raw, (int)raw.size());
    // Stereo has 2 x 22050 samples a second. With fewer, the start index computed below would wrap
    // around.
    ASSERT_GT(all.size(), (size_t)2 * 22050) << "less than a second was recorded";
    // The left channel of the last second.
    std::vector<double> left;
    for (size_t i = all.size() - 2 * 22050; i + 1 < all.size(); i += 2) left.push_back(all[i]);
    int crossings = 0;
    double power = 0;
    for (size_t i = 1; i < left.size(); ++i) {
        // A sine changes sign twice per period, so 1000 Hz gives about 2000 crossings in the
        // second measured.
        if ((left[i - 1] < 0) != (left[i] < 0)) ++crossings;
        power += left[i] * left[i];
    }
    const double seconds = left.size() / 22050.0;
    const double frequency = crossings / 2.0 / seconds;
    // The mean square of a sine is half its squared amplitude, so doubling it before the root
    // gives back the peak value, about 11585 here.
    const double amplitude = std::sqrt(2.0 * power / left.size());
    std::printf("recorded %.2f s: %.1f Hz, amplitude %.0f\n", all.size() / 2 / 22050.0, frequency, amplitude);
    EXPECT_NEAR(frequency, 1000.0, 10.0);
    // Half scale, centred: the constant-power pan gives each side 0.7071.
    EXPECT_NEAR(amplitude, 16384 * 0.7071, 16384 * 0.7071 * 0.1);
}

}  // namespace
