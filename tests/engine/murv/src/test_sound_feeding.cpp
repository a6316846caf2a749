// The sound layer on the output driver keeps its voices fed while the game
// thread is held up: a looping sound plays on through a stand-in stream that
// takes blocks at the device's pace, and the game thread makes no sound
// call at all for three seconds of output (a frame on a machine whose cores
// are all busy can take that long). The output must have no hole.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/murv/src/DriverPulse.h"
#include "engine/murv/src/MurvMemory.h"
#include "engine/murv/src/MurvSound.h"
#include "engine/murv/src/SoundManager.h"
#include "engine/murv/src/SoundTables.h"
#include "src/system/Paths.h"
#include "tests/TestSupport.h"
#include "tests/engine/murv/src/MurvTestUtil.h"
#include "tools/lib/SoundPackWriter.h"
#include "tools/lib/WavWriter.h"

namespace {

constexpr int kRate = 22050;
constexpr int kStallSamples = 3 * kRate;   // output heard while the game thread makes no call
constexpr int kGiveUpSeconds = 120;        // far above the three seconds; the test says so

// A stream that takes blocks at the pace of a device and keeps the left channel.
class PacedStream : public murv::PulseStreamOps {
public:
    void* Open(int*) override { return this; }
    int Write(void*, const void* data, size_t bytes, int*) override
    {
        const size_t frames = bytes / 4;
        std::this_thread::sleep_for(std::chrono::microseconds(frames * 1000000 / kRate));
        const int16_t* s = static_cast<const int16_t*>(data);
        std::lock_guard<std::mutex> hold(lock);
        for (size_t i = 0; i < frames; ++i)
            left.push_back(s[2 * i]);
        return 0;
    }
    void Flush(void*) override {}
    void Free(void*) override {}
    size_t Size()
    {
        std::lock_guard<std::mutex> hold(lock);
        return left.size();
    }
    std::vector<int16_t> Copy()
    {
        std::lock_guard<std::mutex> hold(lock);
        return left;
    }
    std::mutex lock;
    std::vector<int16_t> left;
};

PacedStream* g_stream = nullptr;

murv::DriverInterface* PacedDriver() { return murv::MurvNew<murv::DriverPulse>(g_stream); }

class SoundFeedingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("sound_feeding");
        ASSERT_FALSE(m_dir.empty());
        tools::SoundPackWriter pack;
        // Four seconds of a tone, never silent, looped.
        pack.AddStored(std::string(kcSFXFiles[CSoundManager::kCrowdBusyLoop]) + ".wav",
                       tools::MakePcm16Wav(murvtest::Tone(kRate, 4, 330.0), 1, kRate));
        ASSERT_TRUE(pack.Write(m_dir + "sound.pack"));
        std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s", m_dir.c_str());
        g_stream = &m_stream;
        murv::SetDriverFactory(PacedDriver);
    }
    void TearDown() override
    {
        murv::SetDriverFactory(nullptr);
        g_stream = nullptr;
        InitPathRoots();
    }
    std::string m_dir;
    PacedStream m_stream;
};

TEST_F(SoundFeedingTest, ALoopPlaysOnWhileTheGameThreadIsHeldUp)
{
    std::vector<int16_t> left;
    {
        CSound layer;
        layer.SndInit();
        layer.SetSfxVolume(99);
        layer.SndPlay(CSoundManager::kCrowdBusyLoop, 2, 1, 0);
        // A few game frames, then none: the game thread is held up.
        for (int frame = 0; frame < 4; ++frame) {
            layer.SndUpdate(33);
            std::this_thread::sleep_for(std::chrono::milliseconds(33));
        }
        const size_t start = m_stream.Size();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(kGiveUpSeconds);
        while (m_stream.Size() < start + kStallSamples) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp)
                << "the stream took only " << m_stream.Size() - start << " samples in " << kGiveUpSeconds << " s";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        left = m_stream.Copy();
    }
    size_t first = 0;
    while (first < left.size() && left[first] == 0)
        ++first;
    ASSERT_LT(first, left.size()) << "the loop was never heard";
    ASSERT_GT(left.size() - first, (size_t)kStallSamples) << "the loop was heard too late";
    // The tone crosses zero but never rests there; a run of eight zeros is
    // a hole in the output.
    size_t longest = 0, run = 0, holeAt = 0;
    for (size_t i = first; i < left.size(); ++i) {
        run = left[i] == 0 ? run + 1 : 0;
        if (run > longest) {
            longest = run;
            holeAt = i + 1 - run;
        }
    }
    EXPECT_LT(longest, 8u) << "a hole of " << longest * 1000.0 / kRate << " ms at "
                           << (holeAt - first) * 1000.0 / kRate << " ms after the loop started";
}

}  // namespace
