// One frame of the match scene drawn by the presenter on a headless EGL
// context (Mesa's software rasteriser) at 854x480: the game boots on the
// sample data (TOLVANE_DATA_DIR, else this build's data folder) into a
// CPU-versus-CPU friendly, both sides line up for the kick-off and every
// iteration draws the whole scene the presenter owns — 22 skinned players,
// the officials, the shadows, the bench and its staff — from the main stand,
// 45 m up and 110 m back from the centre spot, over a plain clear colour.
//
// The benchmark's time is the wall time of the whole frame (clear, camera,
// drawing, glFinish). Counters split it:
//   cpu_ms     the frame's drawing call (CAIManager::Render, the presenter's
//              RenderAll): skinning, batching and every GL call issued,
//              measured before the frame is finished;
//   finish_ms  glFinish after it: what Mesa still has to rasterise;
//   fps        frames per second of wall time;
//   covered    share of the picture's pixels the scene covers (read back
//              once, from the untimed first frame).
// BM_SceneInMotion (run first) plays the booted match on into open play and
// then advances the game by one logic frame (33 ms of match) between drawn
// frames, untimed, so the bodies blend and run as in play (a goal's replay
// is drawn as the game draws it); its counters "moving" (mean count of
// players that moved since the frame before) and "open_play" (share of
// frames in open play) tell what was drawn. BM_SceneKickOff then forces the
// kick-off line-up, which holds the logic still, and draws it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/render/EglContext.h"
#include "tests/src/game/scene/KickOffScene.h"

namespace {

const int kWidth = gltest::EglContext::kWidth;
const int kHeight = gltest::EglContext::kHeight;
const float kBackground[3] = {0.20f, 0.45f, 0.20f};

std::string DataDir()
{
    const char* env = std::getenv("TOLVANE_DATA_DIR");
    if (env && *env)
        return std::string(env) + "/";
#ifdef TOLVANE_BENCH_DATA_DIR
    return TOLVANE_BENCH_DATA_DIR;
#else
    return "./data/";
#endif
}

// The booted match, made on first use and kept for every benchmark of the
// program (booting takes seconds); released in main after the runs, its
// save folder removed.
std::unique_ptr<kickoffscene::KickOffScene> g_scene;
std::string g_saveDir;

kickoffscene::KickOffScene* Scene(benchmark::State& state)
{
    if (!gltest::EglContext::Ready()) {
        state.SkipWithError("no headless ES 2.0 context");
        return nullptr;
    }
    if (!g_scene) {
        char tmpl[] = "/tmp/bench_scene_XXXXXX";
        const char* dir = mkdtemp(tmpl);
        if (!dir) {
            state.SkipWithError("cannot make a folder for the saves");
            return nullptr;
        }
        g_saveDir = std::string(dir) + "/";
        g_scene.reset(new kickoffscene::KickOffScene());
        // The longest match, so long runs of the match in motion stay
        // within its first half.
        g_scene->Boot(DataDir(), g_saveDir, 0);
    }
    if (!g_scene->Running()) {
        state.SkipWithError("the match is not running (no sample data, or it left the match)");
        return nullptr;
    }
    return g_scene.get();
}

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Every player's render position, side 0 then side 1.
std::vector<M3DXVector3> RenderPositions(CTeamManager* tm)
{
    std::vector<M3DXVector3> out;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < CTeam::kFieldPlayers; ++i)
            out.push_back(tm->GetTeam(side)->GetPlayer(i)->m_Action.m_vRenderPos);
    return out;
}

// Share of the frame's pixels that differ from the clear colour: how much of
// the picture the scene covers.
double CoveredShare(OpenGLES::OpenGLES2::OpenGLES20Context* gl)
{
    std::vector<unsigned char> rgba((size_t)kWidth * kHeight * 4);
    gl->glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int64_t covered = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        for (int k = 0; k < 3; ++k) {
            if (std::abs((int)rgba[i + k] - (int)std::lround(kBackground[k] * 255)) > 2) {
                ++covered;
                break;
            }
        }
    }
    return (double)covered / (kWidth * kHeight);
}

int MatchState(kickoffscene::KickOffScene* scene)
{
    return scene->Teams()->GetShareStatus()->m_eMatchState;
}

// Plays the match on, a game logic frame (33 ms of match) and a drawn frame
// at a time as the game does (a replay after a goal moves on only as it is
// drawn), until open play; false when it does not come within kMaxLeadIn
// frames.
bool PlayIntoOpenPlay(kickoffscene::KickOffScene* scene)
{
    enum { kMaxLeadIn = 20000 };
    for (int i = 0; i < kMaxLeadIn && MatchState(scene) != MATCH_STATE_NORMAL; ++i) {
        scene->Game()->Update();
        scene->AI()->Render();
        scene->GL()->glFinish();
    }
    return MatchState(scene) == MATCH_STATE_NORMAL;
}

void DrawFrames(benchmark::State& state, bool inMotion)
{
    kickoffscene::KickOffScene* scene = Scene(state);
    if (!scene)
        return;
    using kickoffscene::kRenderPerMetre;
    const M3DXVector3 eye(0, 45 * kRenderPerMetre, 110 * kRenderPerMetre);
    const M3DXVector3 target(0, 0, 0);
    OpenGLES::OpenGLES2::OpenGLES20Context* gl = scene->GL();
    CAIManager* ai = scene->AI();
    if (!inMotion) {
        scene->LineUpForKickOff();
    } else if (!PlayIntoOpenPlay(scene)) {
        // A line-up forced by BM_SceneKickOff holds the logic at the
        // kick-off: run this one first (or alone).
        state.SkipWithError("the match does not reach open play");
        return;
    }
    // One untimed frame first: the first draw of the scene builds shader
    // variants and uploads what the presenter has not uploaded yet.
    scene->BeginFrame(eye, target, kBackground, kWidth, kHeight);
    ai->Render();
    gl->glFinish();
    const double covered = CoveredShare(gl);

    double cpuMs = 0, finishMs = 0;
    int64_t moving = 0, openPlay = 0;
    std::vector<M3DXVector3> before = RenderPositions(scene->Teams());
    for (auto _ : state) {
        if (inMotion) {
            state.PauseTiming();
            scene->Game()->Update();
            const std::vector<M3DXVector3> now = RenderPositions(scene->Teams());
            for (size_t i = 0; i < now.size(); ++i)
                moving += now[i].x != before[i].x || now[i].z != before[i].z;
            before = now;
            openPlay += MatchState(scene) == MATCH_STATE_NORMAL;
            state.ResumeTiming();
        }
        scene->BeginFrame(eye, target, kBackground, kWidth, kHeight);
        const Clock::time_point t0 = Clock::now();
        ai->Render();
        const Clock::time_point t1 = Clock::now();
        gl->glFinish();
        const Clock::time_point t2 = Clock::now();
        cpuMs += Ms(t1 - t0);
        finishMs += Ms(t2 - t1);
    }
    const double frames = (double)state.iterations();
    if (frames <= 0)
        return;
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs / frames);
    state.counters["finish_ms"] = benchmark::Counter(finishMs / frames);
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["covered"] = benchmark::Counter(covered);
    if (inMotion) {
        state.counters["moving"] = benchmark::Counter((double)moving / frames);
        state.counters["open_play"] = benchmark::Counter((double)openPlay / frames);
    }
}

// The match played on between frames, from its first open play after the
// boot; runs first, as the forced line-up below holds the logic still.
void BM_SceneInMotion(benchmark::State& state) { DrawFrames(state, true); }
BENCHMARK(BM_SceneInMotion)->Unit(benchmark::kMillisecond)->UseRealTime();

// The kick-off line-up standing still.
void BM_SceneKickOff(benchmark::State& state) { DrawFrames(state, false); }
BENCHMARK(BM_SceneKickOff)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_scene.reset();
    if (!g_saveDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(g_saveDir, ignored);
    }
    return 0;
}
