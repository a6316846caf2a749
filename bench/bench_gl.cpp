// Draw path of the GL layer against a direct OpenGL ES 2.0 draw of the same
// small vertex array, on a headless EGL context (Mesa surfaceless display).
// The layer's draw runs with unchanged state, as most draws of a frame do.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "QuadProgram.h"
#include "engine/render/OpenGLES20Context.h"
#include "src/system/Paths.h"

namespace {

// The lambda initialises a static, so it runs on the first call only and both benchmarks share its
// result, including a failure. The context stays current for the rest of the process.
bool MakeContext()
{
    static bool ready = [] {
        auto getDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getDisplay)
            return false;
        EGLDisplay display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
            return false;
        const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
        EGLConfig config;
        EGLint count = 0;
        // A successful call may still find no config, so the count is checked before config is
        // used.
        if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1)
            return false;
        const EGLint surfaceAttribs[] = {EGL_WIDTH, 854, EGL_HEIGHT, 480, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttribs);
        // eglCreateContext makes a context for the bound API, so this has to come before it.
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
        // The order matters: the context is made current only when both handles are valid.
        return surface != EGL_NO_SURFACE && context != EGL_NO_CONTEXT &&
               eglMakeCurrent(display, surface, surface, context);
    }();
    return ready;
}

// A small quad of a few pixels, so the figures measure the draw path rather
// than the rasteriser.
const float kQuad[12] = {0, 0, 0, 0.01f, 0, 0, 0, 0.01f, 0, 0.01f, 0.01f, 0};
// Both loops flush at this interval, so queued commands are submitted regularly and at equal cost
// on each side.
const int kFlushEvery = 256;

// Derives the source root from this file's own path by cutting at the last "bench/":
// "/x/bench/bench_gl.cpp" gives "/x/", and the module path becomes "/x/engine/render/". Without a
// match the current directory is used. It has to run before the layer's context object is made.
void UseShaderSources()
{
    std::string file = __FILE__;  // .../bench/bench_gl.cpp
    size_t pos = file.rfind("bench/");
    std::string root = pos == std::string::npos ? std::string("./") : file.substr(0, pos);
    std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%sengine/render/", root.c_str());
}

// Times a pointer call and a draw through the layer. The state is set and one draw is made before
// the loop, so the set-up cost stays out of the figure.
void BM_LayerDraw(benchmark::State& state)
{
    if (!MakeContext()) {
        state.SkipWithError("no headless ES 2.0 context");
        return;
    }
    UseShaderSources();
    OpenGLES::OpenGLES2::OpenGLES20Context gl;
    gl.glViewport(0, 0, 854, 480);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glColor4f(1.0f, 0.5f, 0.25f, 1.0f);
    gl.glMatrixMode(GL_PROJECTION);
    // This projection keeps x and y and negates z, the same matrix that BM_DirectDraw writes out
    // by hand. Change both together.
    gl.glOrthof(-1, 1, -1, 1, -1, 1);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glVertexPointer(3, GL_FLOAT, 0, kQuad);
    gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);  // builds the variant
    // Waits for the first draw to complete, so that its work does not run into the timed loop.
    gl.glFinish();
    int n = 0;
    for (auto _ : state) {
        // Set again before each draw although it does not change, to match the pair of calls in
        // the direct loop.
        gl.glVertexPointer(3, GL_FLOAT, 0, kQuad);
        gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        if (++n % kFlushEvery == 0)
            gl.glFlush();
    }
    gl.glFinish();
}
BENCHMARK(BM_LayerDraw);

// The shader calls of the shared program builder, straight to the library.
struct GlesEntryPoints {
    // The leading :: in these members reaches the library's function. Without it each member would
    // call itself without end.
    GLuint glCreateProgram() { return ::glCreateProgram(); }
    GLuint glCreateShader(GLenum kind) { return ::glCreateShader(kind); }
    void glShaderSource(GLuint s, GLsizei n, const char* const* src, const GLint* len) { ::glShaderSource(s, n, src, len); }
    void glCompileShader(GLuint s) { ::glCompileShader(s); }
    void glAttachShader(GLuint p, GLuint s) { ::glAttachShader(p, s); }
    void glDeleteShader(GLuint s) { ::glDeleteShader(s); }
    void glBindAttribLocation(GLuint p, GLuint i, const char* name) { ::glBindAttribLocation(p, i, name); }
    void glLinkProgram(GLuint p) { ::glLinkProgram(p); }
};

// The baseline for BM_LayerDraw: the same vertices, colour, viewport and flush interval, with
// plain library calls. A change to one loop has to be made in the other or the figures no longer
// compare.
void BM_DirectDraw(benchmark::State& state)
{
    if (!MakeContext()) {
        state.SkipWithError("no headless ES 2.0 context");
        return;
    }
    const char* vs =
        "attribute vec4 a_position;\nuniform mat4 u_mvp;\n"
        "void main() { gl_Position = u_mvp * a_position; }\n";
    const char* fs = "precision mediump float;\nuniform vec4 u_color;\nvoid main() { gl_FragColor = u_color; }\n";
    GlesEntryPoints es;
    // Binds a_position to attribute 0, the index that the calls below use directly.
    const GLuint program = quad::BuildProgram(es, vs, fs, "a_position");
    // The glUniform calls act on the program in use, so this has to precede them.
    glUseProgram(program);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "u_mvp"), 1, GL_FALSE, identity);
    glUniform4f(glGetUniformLocation(program, "u_color"), 1.0f, 0.5f, 0.25f, 1.0f);
    glViewport(0, 0, 854, 480);
    glEnableVertexAttribArray(0);
    glFinish();
    int n = 0;
    for (auto _ : state) {
        // No buffer object is bound, so the last argument is the address of the array in client
        // memory. The stride of 0 means tightly packed, three floats to a vertex.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, kQuad);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        if (++n % kFlushEvery == 0)
            glFlush();
    }
    glFinish();
    // A program still in use is only marked for deletion, so it is released first.
    glUseProgram(0);
    glDeleteProgram(program);
}
BENCHMARK(BM_DirectDraw);

}  // namespace

BENCHMARK_MAIN();
