// The ball's flight simulation: one float simulation that writes a full
// 300-entry path, and a whole physics shot (the elevation search runs the
// simulation a dozen times before the path is built).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/system/VarsManager.h"

namespace {

void BM_FlightSimulation300(benchmark::State& state)
{
    CHeadlessMatchHost host(33);
    SetMatchHost(&host);
    VarsManager::createAllVars();
    // Without ground friction a rolling ball never drops below 1 m/s: the
    // path runs to its 300th entry.
    VarsManager::setVarClamped(CFootBall::VAR_GROUND_FRICTION, 0);
    CFootBall ball;
    ball.PutDownFootball(-130000, 0);
    ball.m_Status.m_State = FOOTBALL_STATE_PASS;
    int entries = 0;
    for (auto _ : state) {
        ball.PhysicSimulation(M3DXVector3f(6.0f, 8.0f, 1.0f), 10.0f, nullptr, -1.0f, 1.0f, false);
        entries = ball.m_nFrameCount;
        benchmark::DoNotOptimize(ball.m_Trajectory[entries - 1]);
    }
    state.counters["entries"] = entries;
    VarsManager::createAllVars();
    SetMatchHost(nullptr);
}
BENCHMARK(BM_FlightSimulation300);

void BM_PhysicsShot(benchmark::State& state)
{
    CHeadlessMatchHost host(33);
    SetMatchHost(&host);
    VarsManager::createAllVars();
    CFootBall ball;
    for (auto _ : state) {
        ball.ResetStatus();
        ball.PutDownFootball(60000, 3000);
        ball.SetBallOutTo(FOOTBALL_STATE_SHOOT, 135168, 0, 50);
        benchmark::DoNotOptimize(ball.m_nFrameCount);
    }
    SetMatchHost(nullptr);
}
BENCHMARK(BM_PhysicsShot);

}  // namespace

BENCHMARK_MAIN();
