// Logic frames of a whole computer-against-computer match on one core: the
// match is set up as the runner sets it up (sample database teams, clips,
// tuning variables; TOLVANE_DATA_DIR, else this build's data folder) and
// every benchmark iteration is one logic frame of 33 ms of match time,
// played as the program plays it (PlayLogicFrame: recorded for the instant
// replays, a replay shown first when the logic has started one). Reported: µs per logic frame (the benchmark's time)
// and "realtime_x", how many times faster than real time the logic runs
// (33 ms of match per frame). A finished match is set up anew, so long runs
// measure whole matches, the walk-out and the breaks included.
//
// The runner's whole 20-seed table prints its own wall time:
//   tolvane_match --table --seeds 20 --pairs 5
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "src/game/ai/AIManager.h"
#include "src/game/ai/match/TeamManager.h"
#include "tools/match/MatchRunner.h"
#include "tools/match/Scenario.h"

namespace {

enum { kFrameMs = 33 };

void SetDataDir()
{
#ifdef TOLVANE_BENCH_DATA_DIR
    setenv("TOLVANE_DATA_DIR", TOLVANE_BENCH_DATA_DIR, 0);
#endif
}

// One whole match, frame after frame; a new one (next seed) after full time.
void BM_MatchLogicFrame(benchmark::State& state)
{
    SetDataDir();
    uint32_t seed = 1;
    auto match = std::make_unique<CScenarioMatch>(seed, kFrameMs, (int)state.range(0), (int)state.range(1));
    int64_t frames = 0;
    for (auto _ : state) {
        CAIManager* ai = match->AI();
        PlayLogicFrame(ai);
        ++frames;
        if (StepMatchBreak(ai->GetTeamManager(), true)) {
            state.PauseTiming();
            match.reset();
            match = std::make_unique<CScenarioMatch>(++seed, kFrameMs, (int)state.range(0), (int)state.range(1));
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(frames);
    // Match time over the measured time: the speed-up over real time.
    state.counters["realtime_x"] =
        benchmark::Counter((double)frames * kFrameMs / 1000.0, benchmark::Counter::kIsRate);
}
// The default friendly (12 v 1) and a pairing with a wide strength gap.
BENCHMARK(BM_MatchLogicFrame)->Args({12, 1})->Args({0, 35})->Unit(benchmark::kMicrosecond)->MinTime(5.0);

// A whole match at the default length, set-up included, as one iteration.
void BM_WholeMatch(benchmark::State& state)
{
    SetDataDir();
    uint32_t seed = 1;
    int64_t frames = 0;
    for (auto _ : state) {
        CScenarioMatch match(seed++, kFrameMs, 12, 1);
        CAIManager* ai = match.AI();
        for (int f = 0; f < kWholeMatchFrames; ++f) {
            PlayLogicFrame(ai);
            ++frames;
            if (StepMatchBreak(ai->GetTeamManager(), true))
                break;
        }
    }
    state.counters["frames"] = benchmark::Counter((double)frames, benchmark::Counter::kAvgIterations);
    state.counters["realtime_x"] =
        benchmark::Counter((double)frames * kFrameMs / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same four whole matches (seeds 1 to 4, the default friendly) every
// iteration, their set-up not timed: a fixed amount of logic work, so that
// two builds compare frame for frame. "us_per_frame" is the time per logic
// frame.
void BM_FixedMatches(benchmark::State& state)
{
    SetDataDir();
    int64_t frames = 0;
    for (auto _ : state) {
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            state.PauseTiming();
            auto match = std::make_unique<CScenarioMatch>(seed, kFrameMs, 12, 1);
            state.ResumeTiming();
            CAIManager* ai = match->AI();
            for (int f = 0; f < kWholeMatchFrames; ++f) {
                PlayLogicFrame(ai);
                ++frames;
                if (StepMatchBreak(ai->GetTeamManager(), true))
                    break;
            }
            state.PauseTiming();
            match.reset();
            state.ResumeTiming();
        }
    }
    state.counters["frames"] = benchmark::Counter((double)frames, benchmark::Counter::kAvgIterations);
    state.counters["us_per_frame"] =
        benchmark::Counter((double)frames / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FixedMatches)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
