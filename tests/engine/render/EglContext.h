// The headless GL ES 2.0 context (Mesa's surfaceless platform, an 854x480
// pbuffer with alpha and depth) that the drawing tests and benchmarks draw
// into.
#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

namespace gltest {

// ---------------------------------------------------------------- EGL

class EglContext {
public:
    static const int kWidth = 854;
    static const int kHeight = 480;

    // Makes the context on first use and keeps it current; false (with a
    // printed reason) when no headless ES 2.0 context can be had.
    static bool Ready()
    {
        static EglContext instance;
        return instance.m_ok;
    }

private:
    EglContext()
    {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            std::printf("EGL: no eglGetPlatformDisplayEXT\n");
            return;
        }
        m_display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, nullptr, nullptr)) {
            std::printf("EGL: cannot initialise the surfaceless display\n");
            return;
        }
        const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                        EGL_DEPTH_SIZE, 16, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(m_display, configAttribs, &config, 1, &count) || count < 1) {
            std::printf("EGL: no ES 2.0 pbuffer config\n");
            return;
        }
        const EGLint surfaceAttribs[] = {EGL_WIDTH, kWidth, EGL_HEIGHT, kHeight, EGL_NONE};
        m_surface = eglCreatePbufferSurface(m_display, config, surfaceAttribs);
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, contextAttribs);
        if (m_surface == EGL_NO_SURFACE || m_context == EGL_NO_CONTEXT ||
            !eglMakeCurrent(m_display, m_surface, m_surface, m_context)) {
            std::printf("EGL: cannot make the context current\n");
            return;
        }
        m_ok = true;
    }

    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLSurface m_surface = EGL_NO_SURFACE;
    EGLContext m_context = EGL_NO_CONTEXT;
    bool m_ok = false;
};

}  // namespace gltest
