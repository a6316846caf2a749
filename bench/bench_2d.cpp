// 2D canvas hot paths: a pass of 2,000 batched sprite quads on the GL canvas
// (with the real GL layer on a headless Mesa context, and with GL calls that do
// nothing, which isolates the canvas's own work), and RGB565 software blits.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/render/GlFunctions.h"
#include "engine/render/GraphicsGL.h"
#include "engine/render/GraphicsT.h"
#include "engine/render/Image.h"
#include "engine/render/OpenGLES20Context.h"
#include "src/system/Paths.h"
#include "tools/lib/ImageWriter.h"

namespace {

// Tries to bring up the context once and remembers the outcome in state: -1 is untried, 0 failed,
// 1 ready. It is set to 0 before the first EGL call, so each early return leaves a failure that
// later benchmarks see at once instead of trying again.
bool MakeContext() {
    static int state = -1;
    if (state >= 0) return state == 1;
    state = 0;
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) return false;
    EGLDisplay d = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, nullptr, nullptr)) return false;
    // The pbuffer bit is needed because the surface made below is a pbuffer. The colour and depth
    // sizes are minimums, so the chosen config may have more bits.
    const EGLint cfg[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RED_SIZE, 8,
                          EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 16, EGL_NONE};
    EGLConfig c = nullptr;
    EGLint n = 0;
    // eglChooseConfig can succeed with no match, so the count is tested as well as the result.
    if (!eglChooseConfig(d, cfg, &c, 1, &n) || n < 1) return false;
    const EGLint surf[] = {EGL_WIDTH, 854, EGL_HEIGHT, 480, EGL_NONE};
    EGLSurface s = eglCreatePbufferSurface(d, c, surf);
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint ctxAttr[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext ctx = eglCreateContext(d, c, EGL_NO_CONTEXT, ctxAttr);
    if (s == EGL_NO_SURFACE || ctx == EGL_NO_CONTEXT || !eglMakeCurrent(d, s, s, ctx)) return false;
    // Shader sources from the source tree.
    std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%sengine/render/", TOLVANE_SOURCE_ROOT);
    // The layer object is made only once the context is current and the shader path is set; keep
    // it after both.
    g_pGL = new OpenGLES::OpenGLES2::OpenGLES20Context();
    state = 1;
    return true;
}

// Gives the no-op entry points their result: 0 for an integer type, null for a pointer. Returning
// R() is also valid when R is void, so one macro body serves each return type.
template <class R>
R Zero() {
    return R();
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
// Builds a function table in which each entry named by TOLVANE_GL_FUNCTIONS is a lambda that
// ignores its arguments and returns Zero. The lambdas capture nothing, so they convert to plain
// function pointers.
OpenGLES::OpenGLES2::GlFunctions NoGl() {
    OpenGLES::OpenGLES2::GlFunctions t;
#define TOLVANE_BENCH_NOOP(ret, name, params, args) \
    t.name = [] params -> ret { return Zero<ret>(); };
    TOLVANE_GL_FUNCTIONS(TOLVANE_BENCH_NOOP)
#undef TOLVANE_BENCH_NOOP
    return t;
}
#pragma GCC diagnostic pop

// 2,000 regions from four textures (sprite sheet, two icon sheets, a font) in
// one batched pass.
void SpritePass(benchmark::State& state, bool realGl) {
    if (!MakeContext()) {
        state.SkipWithError("no headless EGL context");
        return;
    }
    std::vector<CGLImage*> images;
    for (int i = 0; i < 4; ++i) {
        // Each texture gets its own flat colour. The step stays below the alpha byte: for i = 3,
        // 0x303030 is added and 0xFF204060 becomes 0xFF507090.
        const std::vector<uint8_t> gtx = tools::WriteGtx(tools::RgbaImage(256, 256, 0xFF204060u + (unsigned)i * 0x101010u),
                                                         tools::kGtxRgba8888, true);
        images.push_back(new CGLImage(gtx.data(), gtx.size(), false, kGL_LINEAR, kGL_LINEAR, MIPMAP_NONE, 1.0f, false));
    }
    CGraphicsGL* canvas = new CGraphicsGL();
    canvas->AddFontImages((int)images[3]->GetTexture());
    const OpenGLES::OpenGLES2::GlFunctions saved = OpenGLES::OpenGLES2::g_glFunctions;
    // The table is swapped only after the images and the canvas exist, so that their construction
    // still uses the real functions. Moving this up would build them on the no-op calls.
    if (!realGl) OpenGLES::OpenGLES2::g_glFunctions = NoGl();
    for (auto _ : state) {
        canvas->EnableBatch(true);
        canvas->BeginDraw2D(480, 854);
        for (int i = 0; i < 2000; ++i) {
            // Neighbouring regions use different textures, since i & 3 changes at each step.
            CGLImage* img = images[i & 3];
            // The masks and remainders keep each 24 x 24 region inside its 256 x 256 source and
            // the 854 x 480 surface: the largest destination is 829 + 24 = 853 by 455 + 24 = 479.
            // For i = 100 the source is (60, 20), the transform code 4 and the destination (380,
            // 284).
            canvas->DrawRegion(img, (i * 7) & 127, (i * 13) & 127, 24, 24, i & 7, (i * 37) % 830, (i * 53) % 456, 0);
        }
        canvas->EndDraw2D(false);
        // GL may queue work, so the wait puts the rendering of this pass inside its own iteration.
        if (realGl) glFinish();
    }
    // Restored before the deletes, so that the canvas and the images are destroyed with the table
    // they were built with.
    OpenGLES::OpenGLES2::g_glFunctions = saved;
    state.SetItemsProcessed(state.iterations() * 2000);
    delete canvas;
    for (CGLImage* i : images) delete i;
}

void BM_SpritePass2000_RealGL(benchmark::State& state) { SpritePass(state, true); }
void BM_SpritePass2000_CanvasOnly(benchmark::State& state) { SpritePass(state, false); }
// CPU of the drawing thread alone, and of the whole process (Mesa's llvmpipe
// rasterises on worker threads).
BENCHMARK(BM_SpritePass2000_RealGL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpritePass2000_RealGL)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_SpritePass2000_CanvasOnly)->Unit(benchmark::kMillisecond);

// RGB565 canvas: a 256 x 256 region per call into a 512 x 512 target.
void BM_Soft565Blit(benchmark::State& state) {
    const int code = (int)state.range(0);
    std::vector<uint16_t> src(256 * 256);
    // Scatters the pixel values by keeping bits 16 to 31 of the product: i = 1 gives 0x9E37 and i
    // = 2 gives 0x3C6E.
    for (size_t i = 0; i < src.size(); ++i) src[i] = (uint16_t)(i * 2654435761u >> 16);
    // The 512 is the length of a row in bytes, 256 pixels of two bytes.
    CMutableImage srcImg(256, 256, 512, 16, src.data());
    CMutableImage dst(512, 512, 16);
    CGraphics565 g;
    g.SetImage(&dst);
    g.m_color = 0xFFFFFFFF;
    for (auto _ : state) {
        g.DrawRegion(&srcImg, 0, 0, 256, 256, code, 100, 100, 0);
        // Makes the compiler treat the written pixels as observed, so it cannot drop the stores.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_Soft565Blit)->Arg(0)->Arg(2)->Arg(5);

// Keyed 8-bit palette source (the kit and number composition path).
void BM_Soft565KeyedPalette(benchmark::State& state) {
    CIndexedImage img;
    img.m_paletteCount = 1;
    img.m_palettes = new uint16_t[256];
    // Repeats the index in both bytes, so 0x12 gives 0x1212. No such value equals 0xF81F, whose
    // bytes differ, which leaves entry 0, set next, as the one keyed colour.
    for (int i = 0; i < 256; ++i) img.m_palettes[i] = (uint16_t)(i * 257);
    img.m_palettes[0] = 0xF81F;
    img.m_pixels = new uint8_t[256 * 256];
    // 31 is odd, so each row of 256 pixels holds each index once. Index 0 falls in column 0, so
    // one pixel per row has the key colour.
    for (int i = 0; i < 256 * 256; ++i) img.m_pixels[i] = (uint8_t)(i * 31);
    img.SetSize(256, 256, 256);
    img.m_flags = 2;
    img.m_colorKey = 0xF81F;
    CMutableImage dst(512, 512, 16);
    CGraphics565 g;
    g.SetImage(&dst);
    g.m_color = 0xFFFFFFFF;
    g.m_tint = (uint32_t)state.range(0);
    for (auto _ : state) {
        g.DrawRegion(&img, 0, 0, 256, 256, 0, 100, 100, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_Soft565KeyedPalette)->Arg(0)->Arg(0x10101010);

}  // namespace

BENCHMARK_MAIN();
