// The software mixer: 32 voices mixed into one second of 44.1 kHz stereo
// output (80 blocks of 551 frames at a 44,100 Hz driver rate), direct path
// (44.1 kHz voices) and resampling path (22,050 Hz voices, half of them
// positioned mono).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/murv/src/DriverCallback.h"

using namespace murv;

namespace {

const int kBlockFrames = 551;

class BenchDriver : public DriverCallbackInterface {
public:
    BenchDriver()
    {
        DriverCallbackInterface::Init(nullptr);
        SetDefaultParameter();
        m_initialised = true;
    }
};

void MixOneSecond(benchmark::State& state, int voiceRate)
{
    const int outputRate = 44100;
    DriverCallbackSourceInterface::SetDriverSampleRate(outputRate);
    BenchDriver driver;
    std::vector<DriverSourceInterface*> voices;
    std::vector<int16_t> pcm((size_t)voiceRate);  // a quarter second of stereo, or half of mono
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = (int16_t)(8000 * std::sin(i * 0.05));
    for (int v = 0; v < 32; ++v) {
        TrackParams p{v % 2 ? 1 : 2, voiceRate, 16, voiceRate * 10};
        DriverSourceInterface* voice = driver.CreateDriverSource(&p, nullptr, 0);
        if (p.channels == 1) {
            float position[3] = {(float)(v % 7) - 3.0f, 0.0f, -2.0f};
            voice->Set3DParameter(SOURCE_3D_POSITION, position);
        }
        voice->SetGain(0.8f);
        voice->Play();
        voices.push_back(voice);
    }
    std::vector<short> out(2 * kBlockFrames);
    for (auto _ : state) {
        for (int block = 0; block < outputRate / kBlockFrames + 1; ++block) {
            // Keep every voice fed, as the engine does between blocks.
            for (size_t v = 0; v < voices.size(); ++v) {
                const int channels = v % 2 ? 1 : 2;
                while (voices[v]->NeedData()) voices[v]->UploadData(pcm.data(), voiceRate / 4 * 2 * channels);
            }
            driver.FillBuffer(out.data(), kBlockFrames);
        }
        benchmark::DoNotOptimize(out.data());
    }
    // One iteration is one second of output: its time over one second is
    // the share of one core that real-time mixing costs.
    for (DriverSourceInterface* voice : voices) driver.DestroyDriverSource(voice);
}

void BM_Mix32VoicesDirect(benchmark::State& state)
{
    MixOneSecond(state, 44100);
}

void BM_Mix32VoicesResampled(benchmark::State& state)
{
    MixOneSecond(state, 22050);
}

}  // namespace

BENCHMARK(BM_Mix32VoicesDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix32VoicesResampled)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
