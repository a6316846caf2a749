// The stadium's own draw step (sky, ground, markings, crowd and structure,
// CPlayGround::DrawPlayGround) on a headless EGL context (Mesa's software
// rasteriser) at 854x480, on the sample data (TOLVANE_DATA_DIR, else this
// build's data folder), from a few cameras, with the sky drawn first or
// behind the structure (the argument: 0 first, 1 behind).
//
// Each iteration clears, draws the step and waits for glFinish. Counters:
//   process_cpu_ms  CPU time of the whole process per frame, the software
//                   rasteriser's threads included (the benchmark's own CPU
//                   time counts the calling thread only).
#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/m3d/MathRandom.h"
#include "engine/render/OpenGLES20Context.h"
#include "src/game/scene/KXCamera.h"
#include "src/game/scene/PlayGround.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/VarsManager.h"
#include "tests/engine/render/EglContext.h"

namespace {

const int kW = gltest::EglContext::kWidth;
const int kH = gltest::EglContext::kHeight;
const float kToScene = 1.0f / 4096.0f;

std::string DataDir()
{
    const char* env = std::getenv("TOLVANE_DATA_DIR");
    std::string dir = env && *env ? env :
#ifdef TOLVANE_BENCH_DATA_DIR
                                  TOLVANE_BENCH_DATA_DIR;
#else
                                  "./data/";
#endif
    if (dir.back() != '/')
        dir += '/';
    return dir;
}

// The sample archive as the game's resource manager and a GL ES 2.0 context
// as g_pGL, made once for the program.
struct World {
    CResourceManager manager;
    CResFile archive;
    std::unique_ptr<OpenGLES::OpenGLES2::OpenGLES20Context> gl;
    bool ok = false;
};

World* GetWorld()
{
    static World* world = [] {
        World* w = new World;
        if (!gltest::EglContext::Ready())
            return w;
        std::snprintf(g_moudlePath, sizeof g_moudlePath, "%s", DataDir().c_str());
        if (w->archive.Open("res.pak") != 1) {
            std::printf("bench_stadium: no res.pak in %s\n", DataDir().c_str());
            return w;
        }
        w->manager.AddResFile(&w->archive, 1);
        SetGameResourceManager(&w->manager);
        // The shaders come from the source tree.
        std::snprintf(g_moudlePath, sizeof g_moudlePath, "%sengine/render/", TOLVANE_SOURCE_ROOT);
        w->gl = std::make_unique<OpenGLES::OpenGLES2::OpenGLES20Context>();
        g_pGL = w->gl.get();
        VarsManager::createAllVars();
        w->ok = true;
        return w;
    }();
    return world;
}

struct Vec {
    float x, y, z;
};

Vec Sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Norm(Vec a)
{
    const float l = std::sqrt(Dot(a, a));
    return {a.x / l, a.y / l, a.z / l};
}

double ProcessCpuMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

struct View {
    int stadium, weather, night;
    Vec eye, at;
};

// 0: low beside the players facing the main stand (the walk-out's kind of
// camera), stadium 0 by night; 1: the same kind in stadium 3 by day;
// 2: high behind the touch line, stadium 0 (the sky and the roofs in view).
const View kViews[] = {
    {0, WEATHER_FINE, DAYNIGHT_NIGHT, {-2400, 300, 3000}, {-1200, 900, -9000}},
    {3, WEATHER_FINE, DAYNIGHT_DAY, {6000, 300, -2000}, {9000, 700, 6000}},
    {0, WEATHER_FINE, DAYNIGHT_DAY, {0, 6400, 14000}, {0, 0, -800}},
};

void BM_StadiumStep(benchmark::State& state)
{
    World* world = GetWorld();
    if (!world->ok) {
        state.SkipWithError("no headless ES 2.0 context or no sample data");
        return;
    }
    const View& v = kViews[state.range(0)];
    const bool behind = state.range(1) != 0;

    CM3DTextureManager textures;
    char name[64];
    const bool mea = v.stadium == 3 || v.stadium == 4;
    for (char l : std::string("ABFK")) {
        std::snprintf(name, sizeof name, "%sStadium_%02d%c.pvr", mea ? "mea\\" : "pvr\\", v.stadium, l);
        textures.AddTextureToManager(name);
    }
    if (mea)
        std::snprintf(name, sizeof name, "mea\\Stadium_%02dc.pvr", v.stadium);
    else
        std::snprintf(name, sizeof name, "mea\\Stadium_%02dC_noe.pvr", v.stadium);
    textures.AddTextureToManager(name);
    textures.LoadTextureManager();

    CM3DDevice2 device(nullptr);
    CKXCamera camera;
    camera.m_eCameraMode = CAMERAMODE_ENTRANCE;
    camera.m_vEye = M3DXVector3((int)v.eye.x, (int)v.eye.y, (int)v.eye.z);
    camera.m_vLookAt = M3DXVector3((int)v.at.x, (int)v.at.y, (int)v.at.z);
    CPlayGround pg;
    pg.Initialize(&device, &camera, &textures, v.stadium, (WEATHERPARTIAL_TYPE)v.weather, (DAYNIGHT_TYPE)v.night);
    pg.SetSkyBehindStructure(behind);

    // Column-major view and projection (50 degrees, near 0.05, far 20).
    const Vec eye = {v.eye.x * kToScene, v.eye.y * kToScene, v.eye.z * kToScene};
    const Vec at = {v.at.x * kToScene, v.at.y * kToScene, v.at.z * kToScene};
    const Vec f = Norm(Sub(at, eye)), s = Norm(Cross(f, {0, 1, 0})), u = Cross(s, f);
    const float view[16] = {s.x, u.x, -f.x, 0, s.y, u.y, -f.y, 0, s.z, u.z, -f.z, 0, -Dot(s, eye), -Dot(u, eye),
                            Dot(f, eye), 1};
    const float t = 1.0f / std::tan(50.0f * 3.14159265f / 360.0f), n = 0.05f, fa = 20.0f;
    const float projection[16] = {t * kH / kW, 0, 0, 0, 0, t, 0, 0, 0, 0, (fa + n) / (n - fa), -1, 0, 0,
                                  2 * fa * n / (n - fa), 0};
    OpenGLES::OpenGLES2::OpenGLES20Context* gl = world->gl.get();
    gl->glViewport(0, 0, kW, kH);
    gl->glClearColor(0, 0, 0, 1);
    gl->glMatrixMode(GL_PROJECTION);
    gl->glLoadMatrixf(projection);
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glLoadMatrixf(view);
    gl->glEnableClientState(GL_VERTEX_ARRAY);
    auto frame = [&] {
        gl->glDepthMask(1);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl->glDisable(GL_FOG);
        pg.DrawPlayGround(true);
        gl->glFinish();
    };
    frame();  // builds the shader variants, untimed
    double cpu = 0.0;
    for (auto _ : state) {
        const double start = ProcessCpuMs();
        frame();
        cpu += ProcessCpuMs() - start;
    }
    state.counters["process_cpu_ms"] = cpu / (double)state.iterations();
}
BENCHMARK(BM_StadiumStep)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"view", "sky_behind"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
