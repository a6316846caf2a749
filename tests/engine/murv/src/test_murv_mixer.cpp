// The software mixer: voices, fixed-point gains and pitch, ramps, the direct
// and resampling paths and the final saturation, driven through FillBuffer.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/murv/src/DriverCallback.h"
#include "tests/engine/murv/src/MurvTestUtil.h"

using namespace murv;
using murvtest::CaptureDriver;

namespace {

// Drives the software mixer by hand and compares its output sample by sample. A test creates a
// voice in the capture driver, uploads 16-bit samples, calls Play and then pulls a number of
// interleaved stereo frames with Mix. Gains and pitches are fixed-point numbers in which 16384
// stands for 1.0, and a gain change is reached over a ramp, so tests that need the full level
// first mix at least 128 frames. The last two tests mix on a second thread while voices or
// emitters are changed on the first.
class MixerTest : public ::testing::Test {
protected:
    // The declared length is one second, whatever is uploaded later. The cast gives the tests the
    // fixed-point getters of the concrete voice type.
    DriverCallbackSourceInterface* Voice(int channels, int rate, int buffers = 3)
    {
        TrackParams p;
        p.channels = channels;
        p.sampleRate = rate;
        p.bitsPerSample = 16;
        p.samples = rate;
        return static_cast<DriverCallbackSourceInterface*>(driver.CreateDriverSource(&p, &buffers, 0));
    }
    // UploadData takes a plain pointer and a size in bytes, hence the const_cast and the two bytes
    // per sample.
    void Upload(DriverSourceInterface* v, const std::vector<int16_t>& samples)
    {
        v->UploadData(const_cast<int16_t*>(samples.data()), (int)(samples.size() * 2));
    }
    CaptureDriver driver;
};

TEST_F(MixerTest, GainAndPitchAreStoredInFixedPoint)
{
    DriverSourceInterface* v = Voice(1, 22050);
    ASSERT_NE(v, nullptr);
    struct Case {
        float gain;
        int32_t q14;
    };
    // Gains are held within 0 to 1: 1.5 is stored as 16384 and -0.2 as 0.
    const Case gains[] = {{1.5f, 16384}, {1.0f, 16384}, {0.5f, 8192}, {-0.2f, 0}, {0.0f, 0}};
    for (const Case& c : gains) {
        v->SetGain(c.gain);
        EXPECT_EQ(static_cast<DriverCallbackSourceInterface*>(v)->GetGainQ14(), c.q14) << c.gain;
    }
    // Here the field named gain holds a pitch. The upper limit is 2.0, or 32768, and zero or
    // negative values become 1, so the stored pitch never reaches 0.
    const Case pitches[] = {{3.0f, 32768}, {2.0f, 32768}, {1.0f, 16384}, {0.0f, 1}, {-1.0f, 1}, {0.5f, 8192}};
    for (const Case& c : pitches) {
        v->SetPitch(c.gain);
        EXPECT_EQ(static_cast<DriverCallbackSourceInterface*>(v)->GetPitchQ14(), c.q14) << c.gain;
    }
    EXPECT_FLOAT_EQ(v->GetPitch(), 0.5f);
}

TEST_F(MixerTest, BuffersHoldAQuarterSecondAndTheEngineCanQueueTwo)
{
    struct Case {
        int channels, rate, capacity;
    };
    // A quarter second is cut down to whole frames: 22050 / 4 gives 5512 frames, which is 11024
    // bytes in mono and 22048 in stereo.
    const Case cases[] = {{1, 22050, 11024}, {2, 22050, 22048}, {2, 44100, 44100}, {1, 11025, 5512}};
    for (const Case& c : cases) {
        auto* v = Voice(c.channels, c.rate);
        EXPECT_EQ(v->GetBufferCapacity(), c.capacity) << c.channels << "x" << c.rate;
        EXPECT_EQ(v->GetBufferCount(), 3);
    }
    // The voice has three buffers, yet NeedData turns false once two are filled. Uploading alone
    // does not start it, so the state stays initial until Play.
    auto* v = Voice(1, 22050);
    std::vector<int16_t> block(100, 1000);
    EXPECT_TRUE(v->NeedData());
    Upload(v, block);
    EXPECT_TRUE(v->NeedData());
    Upload(v, block);
    EXPECT_FALSE(v->NeedData());
    EXPECT_EQ(v->GetState(), DRIVER_SOURCE_INITIAL);
    v->Play();
    // The output runs at 22050 Hz, the same as this voice, so 100 output frames use up exactly the
    // 100 samples of the first block.
    driver.Mix(100);  // frees the first buffer
    EXPECT_TRUE(v->NeedData());
}

TEST_F(MixerTest, ARampRisesIn128FramesAndDropsTheRemainder)
{
    // A stereo voice takes its gain as the target of both channels.
    struct Case {
        float gain;
        int32_t step, settled;
    };
    // The step is the target divided by 128 and rounded down: 10000 / 128 gives 78, and 78 x 128
    // settles at 9984, with 16 left over.
    const Case cases[] = {{1.0f, 128, 16384}, {10000.0f / 16384.0f, 78, 9984}};
    for (const Case& c : cases) {
        auto* v = Voice(2, 22050);
        // A sample of 16384 is 1.0 in the same fixed-point scale, so each output sample equals the
        // gain it was mixed with and the ramp can be read straight from the output.
        Upload(v, std::vector<int16_t>(2 * 1000, 16384));
        v->SetGain(c.gain);
        v->Play();
        std::vector<int16_t> out = driver.Mix(300);
        // Frame k is mixed with the gain reached after k ramp steps.
        for (int k = 0; k <= 128; ++k) ASSERT_EQ(out[2 * k], c.step * k) << c.gain << " frame " << k;
        EXPECT_EQ(out[2 * 200], c.settled);
        EXPECT_EQ(v->GetCurrentGainLeft(), c.settled);
        driver.Mix(100);
        EXPECT_EQ(v->GetCurrentGainLeft(), c.settled) << "the remainder is never applied";
        // Voices are summed in the output, so this one has to go before the next case is measured.
        driver.DestroyDriverSource(v);
    }
}

TEST_F(MixerTest, DirectAndResampledPaths)
{
    auto* direct = Voice(1, 22050);
    auto* twice = Voice(2, 44100);
    // The base step is the voice's rate over the output rate: 22050 Hz gives 1.0 and 44100 Hz
    // gives 2.0, or 32768.
    EXPECT_EQ(direct->GetBaseStep(), 16384);
    EXPECT_EQ(twice->GetBaseStep(), 32768);
    // Silence, so that the direct voice adds nothing to the sums and the output shows the
    // resampled voice alone.
    Upload(direct, std::vector<int16_t>(1000, 0));
    Upload(twice, murvtest::Ramp(5000, 2));
    direct->Play();
    twice->Play();
    driver.Mix(128);  // both ramps finish
    EXPECT_EQ(direct->GetByteOffset(), 128 * 2);
    // The resampling copy takes (needed + 3) frames per pass.
    EXPECT_EQ(twice->GetByteOffset(), (256 + 3) * 4);
    std::vector<int16_t> out = driver.Mix(100);
    // The stereo ramp holds 2 x frame + channel; every second frame is played.
    for (int k = 0; k < 100; ++k) {
        // Playback goes on at source frame 256 although 259 frames were already taken from the
        // buffer. The three extra frames were read ahead and must not be skipped.
        ASSERT_EQ(out[2 * k], 2 * (256 + 2 * k)) << k;
        ASSERT_EQ(out[2 * k + 1], 2 * (256 + 2 * k) + 1) << k;
    }
    // A half-speed voice interpolates between neighbouring frames.
    twice->SetPitch(0.25f);  // step 8192: half a source frame per output frame
    out = driver.Mix(4);
    // The last pass played 100 x 2 source frames, from 256 up to 456, where this one begins.
    EXPECT_EQ(out[0], 2 * 456);
    EXPECT_EQ(out[2], 2 * 456 + 1);  // halfway between 912 and 914
}

TEST_F(MixerTest, FullScaleVoicesSaturate)
{
    auto* a = Voice(2, 22050);
    auto* b = Voice(2, 22050);
    std::vector<int16_t> loud;
    for (int i = 0; i < 500; ++i) {
        loud.push_back(32767);
        loud.push_back(-32768);
    }
    Upload(a, loud);
    Upload(b, loud);
    a->Play();
    b->Play();
    // Runs both ramps to their end, so the voices are at full gain for the frames checked next.
    driver.Mix(200);
    std::vector<int16_t> out = driver.Mix(10);
    // The left sum is 65534 and the right one -65536. Cut to 16 bits without the clamp they would
    // come out as -2 and 0.
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);
}

TEST_F(MixerTest, AVoiceRunDryLeavesSilenceAndReportsStopped)
{
    auto* v = Voice(2, 22050);
    // 150 frames outlast the 128-frame ramp but not the 200 frames mixed, so the voice runs out in
    // the middle of a pass.
    Upload(v, std::vector<int16_t>(2 * 150, 16384));
    v->Play();
    EXPECT_EQ(v->GetState(), DRIVER_SOURCE_PLAYING);
    std::vector<int16_t> out = driver.Mix(200);
    EXPECT_NE(out[2 * 149], 0);
    for (int k = 150; k < 200; ++k) ASSERT_EQ(out[2 * k], 0) << k;
    EXPECT_EQ(v->GetState(), DRIVER_SOURCE_STOPPED);
    // New data plays on.
    Upload(v, std::vector<int16_t>(2 * 150, 16384));
    // No second Play is needed: a voice that ran dry goes on as soon as it has data, unlike one
    // that was never started.
    EXPECT_EQ(v->GetState(), DRIVER_SOURCE_PLAYING);
}

TEST_F(MixerTest, PauseDropsTheGainSoPlayRampsUpAgain)
{
    auto* v = Voice(2, 22050);
    Upload(v, std::vector<int16_t>(2 * 1000, 16384));
    v->Play();
    driver.Mix(200);
    EXPECT_EQ(v->GetCurrentGainLeft(), 16384);
    // Pause sets the current gain to 0 at once, without a ramp. After Play, frame 0 is therefore
    // silent and frame 1 has one ramp step, 128.
    v->Pause();
    EXPECT_EQ(v->GetState(), DRIVER_SOURCE_PAUSED);
    EXPECT_EQ(v->GetCurrentGainLeft(), 0);
    std::vector<int16_t> paused = driver.Mix(10);
    EXPECT_EQ(paused[0], 0);
    v->Play();
    std::vector<int16_t> out = driver.Mix(10);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 128);
    // Stop empties the queue; Reset goes back to the initial state.
    v->Stop();
    EXPECT_EQ(v->GetState(), DRIVER_SOURCE_STOPPED);
    EXPECT_EQ(v->GetByteOffset(), 0);
    EXPECT_TRUE(v->NeedData());
    v->Reset();
    EXPECT_EQ(v->GetState(), DRIVER_SOURCE_INITIAL);
}

TEST_F(MixerTest, UploadsThatDoNotFitAreReported)
{
    auto* v = Voice(1, 22050);
    // 6000 samples are 12000 bytes, more than the 11024 a buffer holds. The first three uploads
    // are cut short and fill the three buffers, and the fourth finds none free. NeedData is
    // deliberately not asked.
    std::vector<int16_t> big(6000, 1);
    testing::internal::CaptureStdout();
    Upload(v, big);
    Upload(v, big);
    Upload(v, big);
    Upload(v, big);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[MURV W3] Trying to upload more data than expected to source 1, some data will be lost\n"),
              std::string::npos);
    EXPECT_NE(out.find("[MURV W3] Trying to upload to source 1, but no buffer free\n"), std::string::npos);
    testing::internal::CaptureStdout();
    float f = 1.0f;
    v->Set3DParameter(7, &f);
    driver.Set3DParameter(6, &f);
    // Compares the whole text, so an unsupported property must print its one line and nothing
    // else.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[MURV W4] Remote IO source doesn't support property 7\n"
              "[MURV W4] Driver doesn't support property 6\n");
}

TEST_F(MixerTest, UnplayableFormatsGetNoBuffersOrStaySilent)
{
    TrackParams p;
    p.channels = 1;
    p.sampleRate = 2000000000;  // far beyond any real rate
    p.bitsPerSample = 16;
    p.samples = 10;
    testing::internal::CaptureStdout();
    // At 2 bytes a frame this rate needs 4,000,000,000 bytes a second, more than a 32-bit int can
    // hold. The voice is still returned, but in an error state that Play does not clear.
    auto* huge = static_cast<DriverCallbackSourceInterface*>(driver.CreateDriverSource(&p, nullptr, 0));
    testing::internal::GetCapturedStdout();
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->GetState(), DRIVER_SOURCE_ERROR);
    EXPECT_FALSE(huge->NeedData());
    huge->Play();
    EXPECT_EQ(huge->GetState(), DRIVER_SOURCE_ERROR);
    // An 8-bit voice plays nothing.
    p.sampleRate = 22050;
    p.bitsPerSample = 8;
    auto* narrow = static_cast<DriverCallbackSourceInterface*>(driver.CreateDriverSource(&p, nullptr, 0));
    // The value is not zero, so any byte that reached the mix would show up in the output.
    std::vector<uint8_t> bytes(1000, 200);
    narrow->UploadData(bytes.data(), 1000);
    narrow->Play();
    std::vector<int16_t> out = driver.Mix(100);
    for (int16_t s : out) ASSERT_EQ(s, 0);
}

TEST_F(MixerTest, NoVoiceBeforeTheDriverIsInitialised)
{
    class Uninitialised : public DriverCallbackInterface {
    public:
        // Runs the base class's Init and nothing more, after which the driver still hands out no
        // voices.
        Uninitialised() { DriverCallbackInterface::Init(nullptr); }
    } raw;
    TrackParams p{1, 22050, 16, 100};
    EXPECT_EQ(raw.CreateDriverSource(&p, nullptr, 0), nullptr);
}

}  // namespace

namespace {

// The game thread's voice operations while the output thread mixes: every
// operation takes the driver's mutex, so a ThreadSanitizer build reports no
// race here.
TEST_F(MixerTest, VoiceOperationsRunWhileTheOutputThreadMixes)
{
    // The flags shared with the output thread are atomic, so the test adds no data race of its own
    // to what a sanitizer would report.
    std::atomic<bool> stop{false};
    std::atomic<long> passes{0};
    std::thread output([&] {
        std::vector<int16_t> out(2 * 551);
        while (!stop) {
            driver.FillBuffer(out.data(), 551);
            ++passes;
        }
    });
    while (passes == 0) std::this_thread::yield();
    // 4000 samples are 8000 bytes, which fits the smallest buffer used below, 11024 bytes for mono
    // at 22050 Hz.
    std::vector<int16_t> pcm(2 * 2000, 3000);
    float position[3] = {1, 0, -2};
    for (int round = 0; round < 300; ++round) {
        // Mono and stereo alternate and every third round uses 44100 Hz, so both the direct and
        // the resampling path run.
        auto* v = Voice(1 + round % 2, round % 3 ? 22050 : 44100);
        for (int i = 0; i < 20; ++i) {
            if (v->NeedData()) Upload(v, pcm);
            v->SetGain(0.1f * (i % 10));
            v->SetPitch(0.5f + 0.1f * (i % 10));
            v->Set3DParameter(SOURCE_3D_POSITION, position);
            if (i % 7 == 0) v->Pause();
            else v->Play();
            (void)v->GetState();
            (void)v->GetByteOffset();
            if (i % 11 == 0) v->Stop();
            if (i % 13 == 0) v->Reset();
        }
        // The voice is destroyed while the other thread keeps mixing, so it has to leave the
        // mixer's reach before its memory goes.
        driver.DestroyDriverSource(v);
    }
    stop = true;
    // The thread uses this function's locals by reference and must be joined before they go out of
    // scope.
    output.join();
    EXPECT_GT(passes.load(), 0);
}

// Uses the full engine in place of the bare driver, so voices are changed through emitters and
// Update.
class EngineMixingTest : public murvtest::EngineTest {};

// Emitter updates on the game thread against mixing passes on another.
TEST_F(EngineMixingTest, EmitterUpdatesRunWhileTheOutputThreadMixes)
{
    std::vector<int16_t> tone = murvtest::Tone(22050, 1);
    std::vector<uint8_t> bytes(tone.size() * 2);
    std::memcpy(bytes.data(), tone.data(), bytes.size());
    TrackParams params{1, 22050, 16, (int)tone.size()};
    DataHandle data = LoadMemory(bytes, DECODER_TYPE_RAW, &params);
    std::atomic<bool> stop{false};
    std::atomic<long> passes{0};
    std::thread output([&] {
        std::vector<int16_t> out(2 * 551);
        while (!stop) {
            Driver()->FillBuffer(out.data(), 551);
            ++passes;
        }
    });
    while (passes == 0) std::this_thread::yield();
    std::vector<EmitterHandle> emitters;
    for (int frame = 0; frame < 400; ++frame) {
        if (frame % 10 == 0) {
            emitters.push_back(engine->CreateEmitter(data));
            engine->Play(emitters.back(), frame % 20 == 0, 0.05f);
            engine->Set3DEmitterPosition(emitters.back(), (float)(frame % 5), 0, -1);
        }
        // Frame 0 creates one emitter and removes it again here, which leaves the list empty until
        // frame 10. That is why back() is guarded below.
        if (frame % 25 == 0 && !emitters.empty()) {
            engine->Stop(emitters.front(), 0.1f);
            emitters.erase(emitters.begin());
        }
        // Pauses come at frames 0, 40, 80 and so on, each followed by a resume 20 frames later.
        // The last pair is 360 and 380, so the run ends resumed.
        if (frame % 40 == 0) engine->PauseAllEmitters(0xFFFFFFFFu, 0.02f);
        if (frame % 40 == 20) engine->ResumeAllEmitters(0xFFFFFFFFu, 0.02f);
        if (!emitters.empty()) engine->SetPitch(emitters.back(), 1.0f + 0.01f * (frame % 10), 0.1f);
        engine->Update(0.01f);
    }
    stop = true;
    output.join();
    EXPECT_GT(passes.load(), 0);
    emitters.clear();
    // This flag is global and outlives the test, so it is left at 0 for whatever runs next.
    m_isInterrupt = 0;
}

}  // namespace
