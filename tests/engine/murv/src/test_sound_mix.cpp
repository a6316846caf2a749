// What the sound director's output sounds like once mixed: the director over
// the real sound layer and engine, with the software mixer run by the test
// frame by frame. The crowd bed chains its segments without a hole, also when
// a segment follows a copy of itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/murv/src/MurvSound.h"
#include "engine/murv/src/SoundManager.h"
#include "engine/murv/src/SoundTables.h"
#include "src/system/Paths.h"
#include "tests/TestSupport.h"
#include "tests/engine/murv/src/MurvTestUtil.h"
#include "tools/lib/SoundPackWriter.h"
#include "tools/lib/WavWriter.h"

namespace {

using murvtest::CaptureDriver;

constexpr int kFrameMs = 25;
constexpr int kFrameSamples = 551;  // 25 ms at 22,050 Hz

// A running match in open play, first half, the ball in the attacking half:
// the crowd stays busy, so the busy segment follows itself.
class OpenPlay : public ISoundContext {
public:
    int GetGameStateId() const override { return CSoundManager::kGameStateMatch; }
    bool IsGameStateRunning() const override { return true; }
    int Random(int) override { return 0; }
    bool HasAIManager() const override { return true; }
    int GetMatchState() const override { return CSoundManager::kMatchStateOpenPlay; }
    int GetPeriod() const override { return 1; }
    int GetMatchClock() const override { return 12000 * 20; }
    int GetBallX() const override { return 100; }
};

CaptureDriver* Driver()
{
    return murv::s_murvEngineInternal ? static_cast<CaptureDriver*>(murv::s_murvEngineInternal->GetDriver())
                                      : nullptr;
}

// The director with its layer over a sound archive written for the test.
class CrowdMixTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("sound_mix");
        ASSERT_FALSE(m_dir.empty());
        tools::SoundPackWriter pack;
        // The busy crowd segment: one second of a tone, never silent.
        pack.AddStored(std::string(kcSFXFiles[CSoundManager::kCrowdBusyLoop]) + ".wav",
                       tools::MakePcm16Wav(murvtest::Tone(22050, 1, 330.0), 1, 22050));
        ASSERT_TRUE(pack.Write(m_dir + "sound.pack"));
        std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s", m_dir.c_str());
        murv::SetDriverFactory(murvtest::CaptureDriverFactory);
    }
    void TearDown() override
    {
        murv::SetDriverFactory(nullptr);
        InitPathRoots();
    }
    std::string m_dir;
};

TEST_F(CrowdMixTest, SegmentFollowingACopyOfItselfLeavesNoHole)
{
    OpenPlay match;
    std::vector<int16_t> left;
    {
        CSoundManager director;
        director.SetContext(&match);
        director.Initialize(true);
        ASSERT_NE(Driver(), nullptr);
        director.SetSfxVolume(99);
        director.StartBankBGM();
        // Eight seconds of frames: the one-second segment is chained about
        // every half second, each time to another copy of itself.
        for (int frame = 0; frame < 8000 / kFrameMs; ++frame) {
            director.Update(kFrameMs);
            const std::vector<int16_t> mix = Driver()->Mix(kFrameSamples);
            for (size_t i = 0; i < mix.size(); i += 2)
                left.push_back(mix[i]);
        }
    }
    // From the first sound on, no run of digital silence longer than a
    // couple of samples (the tone crosses zero, it never rests there).
    size_t first = 0;
    while (first < left.size() && left[first] == 0)
        ++first;
    ASSERT_LT(first, left.size()) << "the crowd was never heard";
    // Eight seconds of a one-second segment cut half a second before its
    // end: about fifteen joins, each one to a copy of the same segment.
    int holes = 0;
    size_t longest = 0, run = 0;
    for (size_t i = first; i < left.size(); ++i) {
        run = left[i] == 0 ? run + 1 : 0;
        if (run == 8)
            ++holes;
        longest = std::max(longest, run);
    }
    EXPECT_EQ(holes, 0) << "longest silence " << longest << " samples (" << longest * 1000.0 / 22050 << " ms)";
}

}  // namespace
