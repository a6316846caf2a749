// What the sound director's output sounds like once mixed: the director over
// the real sound layer and engine, with the software mixer run by the test
// frame by frame. The crowd bed chains its segments without a hole, also when
// a segment follows a copy of itself. Over the generated sound archive: the
// commentary stands clear of the crowd in the speech band, the ball's thuds
// carry sound that a phone's small speaker reproduces, and the crowd is
// heard in stereo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/murv/src/MurvEngine.h"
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

// --- Levels in the mix of the generated archive ---------------------------------

// A second-order filter section (low- or high-pass, Butterworth Q).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    static Biquad Make(double hz, bool high)
    {
        const double w = 2.0 * M_PI * hz / 22050.0, c = std::cos(w), alpha = std::sin(w) / (2.0 * 0.7071);
        const double a0 = 1.0 + alpha;
        Biquad q;
        q.b0 = (high ? (1.0 + c) : (1.0 - c)) / 2.0 / a0;
        q.b1 = (high ? -(1.0 + c) : (1.0 - c)) / a0;
        q.b2 = q.b0;
        q.a1 = -2.0 * c / a0;
        q.a2 = (1.0 - alpha) / a0;
        return q;
    }
    double Run(double x)
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The signal between lo and hi Hz (two sections on each side, 24 dB an octave).
std::vector<double> Band(const std::vector<double>& x, double lo, double hi)
{
    Biquad h1 = Biquad::Make(lo, true), h2 = Biquad::Make(lo, true);
    Biquad l1 = Biquad::Make(hi, false), l2 = Biquad::Make(hi, false);
    std::vector<double> y(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        y[i] = l2.Run(l1.Run(h2.Run(h1.Run(x[i]))));
    return y;
}

// RMS in dB (full scale 32768) of each 50 ms window.
std::vector<double> WindowDb(const std::vector<double>& x)
{
    const size_t n = 22050 / 20;
    std::vector<double> out;
    for (size_t at = 0; at + n <= x.size(); at += n) {
        double e = 0.0;
        for (size_t i = at; i < at + n; ++i)
            e += x[i] * x[i];
        out.push_back(10.0 * std::log10(e / (double)n / (32768.0 * 32768.0) + 1e-12));
    }
    return out;
}

double Mean(const std::vector<double>& v)
{
    double s = 0.0;
    for (double x : v)
        s += x;
    return v.empty() ? -120.0 : s / (double)v.size();
}

double Max(const std::vector<double>& v)
{
    double m = -120.0;
    for (double x : v)
        m = std::max(m, x);
    return m;
}

// Active level of speech: the mean of the windows within 15 dB of the loudest.
double ActiveDb(const std::vector<double>& windows)
{
    const double top = Max(windows);
    std::vector<double> active;
    for (double w : windows)
        if (w > top - 15.0)
            active.push_back(w);
    return Mean(active);
}

// Mixed stereo output of the director over the generated archive, the
// volumes at the game's defaults.
class GeneratedMixTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* data = std::getenv("TOLVANE_DATA_DIR");
        if (!data || !*data)
            GTEST_SKIP() << "TOLVANE_DATA_DIR is not set";
        std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s", data);
        murv::SetDriverFactory(murvtest::CaptureDriverFactory);
        m_director.reset(new CSoundManager());
        m_director->SetContext(&m_match);
        m_director->Initialize(true);
        m_director->SetVolume(66);
        m_director->SetMusicVolume(66, -1);
        m_director->SetSfxVolume(66);
        m_director->SetVoiceVolume(66);
    }
    void TearDown() override
    {
        m_director.reset();
        murv::SetDriverFactory(nullptr);
        InitPathRoots();
    }
    // Starts what `start` plays on a quiet engine and mixes `seconds` of it;
    // the left and right channels.
    void Render(const std::function<void(CSoundManager&)>& start, double seconds, std::vector<double>& left,
                std::vector<double>& right)
    {
        m_director->StopAll();
        for (int i = 0; i < 4; ++i) {
            m_director->updateEngine(kFrameMs);
            Driver()->Mix(kFrameSamples);
        }
        start(*m_director);
        left.clear();
        right.clear();
        for (int frame = 0; frame < (int)(seconds * 1000.0) / kFrameMs; ++frame) {
            m_director->updateEngine(kFrameMs);
            const std::vector<int16_t> mix = Driver()->Mix(kFrameSamples);
            for (size_t i = 0; i + 1 < mix.size(); i += 2) {
                left.push_back(mix[i]);
                right.push_back(mix[i + 1]);
            }
        }
    }

    OpenPlay m_match;
    std::unique_ptr<CSoundManager> m_director;
};

TEST_F(GeneratedMixTest, CommentaryAndBallStandClearOfTheCrowd)
{
    std::vector<double> l, r;
    // The busy crowd bed, looped for three seconds.
    Render([](CSoundManager& d) { d.PlaySFX(CSoundManager::kCrowdBusyLoop, 1, 0); }, 3.0, l, r);
    // Levels are taken on one side (the left), as one speaker plays them.
    const std::vector<double> crowd = l;
    const double crowdSpeech = Mean(WindowDb(Band(crowd, 300.0, 3400.0)));
    const double crowdPhone = Mean(WindowDb(Band(crowd, 600.0, 5000.0)));
    ASSERT_GT(crowdSpeech, -60.0) << "the crowd bed is not heard";

    // Commentary phrases spread over the phrase range: their active level in
    // the speech band, the median of them.
    std::vector<double> phrases;
    for (int id = kSndPhraseFirst; id <= kSndPhraseLast; id += 23) {
        if (IsBlockedSoundId(id))
            continue;
        Render([id](CSoundManager& d) { d.PlaySFX((unsigned)id, 0, 0); }, 2.5, l, r);
        const std::vector<double> w = WindowDb(Band(l, 300.0, 3400.0));
        if (Max(w) > -70.0)
            phrases.push_back(ActiveDb(w));
    }
    ASSERT_GE(phrases.size(), 8u);
    std::sort(phrases.begin(), phrases.end());
    const double speech = phrases[phrases.size() / 2];
    std::printf("speech band: crowd %.1f dB, commentary %.1f dB (median of %zu phrases)\n", crowdSpeech, speech,
                phrases.size());
    EXPECT_GE(speech - crowdSpeech, 6.0) << "the commentary does not stand clear of the crowd";

    // The ball: receptions, header, passes. A phone's speaker gives little
    // below some 500 Hz, so the loudest 50 ms of each thud between 600 Hz
    // and 5 kHz must stand clear of the crowd in that band.
    for (int id : {8, 9, 10, 11, 12, 14, 17, 18}) {
        Render([id](CSoundManager& d) { d.PlaySFX((unsigned)id, 0, 0); }, 0.6, l, r);
        const double phone = Max(WindowDb(Band(l, 600.0, 5000.0)));
        std::printf("sound %d: phone band %.1f dB (crowd %.1f dB)\n", id, phone, crowdPhone);
        EXPECT_GE(phone - crowdPhone, 6.0) << "sound " << id << " is not heard on a phone speaker";
    }
}

TEST_F(GeneratedMixTest, CrowdIsHeardInStereo)
{
    std::vector<double> l, r;
    for (int id : {CSoundManager::kCrowdBusyLoop, CSoundManager::kCrowdQuietLoop}) {
        Render([id](CSoundManager& d) { d.PlaySFX((unsigned)id, 1, 0); }, 2.0, l, r);
        double sum = 0.0, diff = 0.0;
        for (size_t i = 0; i < l.size(); ++i) {
            sum += (l[i] + r[i]) * (l[i] + r[i]);
            diff += (l[i] - r[i]) * (l[i] - r[i]);
        }
        ASSERT_GT(sum, 0.0) << id;
        // Left and right differ: their difference carries a good part of the
        // energy (identical channels give none).
        EXPECT_GT(10.0 * std::log10(diff / sum + 1e-12), -12.0) << "sound " << id << " is mono";
    }
}

// A mono sound placed to one side of the listener is panned there in the mix
// (the layer's sounds keep the default position, straight ahead).
TEST_F(GeneratedMixTest, EmitterToTheRightIsLouderOnTheRight)
{
    std::vector<double> l, r;
    Render(
        [](CSoundManager& d) {
            d.PlaySFX(16, 0, 0);  // the net, a mono effect
            CSound* layer = static_cast<CSound*>(d.GetSoundLayer());
            murv::MurvEngine* engine = murv::MurvEngine::GetMurvEngine();
            murv::DataHandle* source = layer->GetDataSource(16);
            ASSERT_NE(source, nullptr);
            murv::EmitterHandle e[1];
            ASSERT_EQ(engine->GetEmitterHandles(*source, e, 1), 1);
            engine->Set3DEmitterPosition(e[0], 10.0f, 0.0f, 0.0f);
        },
        0.5, l, r);
    double el = 0.0, er = 0.0;
    for (size_t i = 0; i < l.size(); ++i) {
        el += l[i] * l[i];
        er += r[i] * r[i];
    }
    EXPECT_GT(er, 0.0);
    EXPECT_GT(er, 100.0 * el) << "left " << el << " right " << er;
}

}  // namespace
