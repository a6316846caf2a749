// Test support for the GL layer: one headless EGL context (surfaceless Mesa
// display, 854x480 pbuffer, OpenGL ES 2.0) per test binary, the shader root,
// a recorder for the GL entry table, and a collector for layer messages.
#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/GlFunctions.h"
#include "engine/render/OpenGLESString.h"
#include "src/system/Paths.h"
#include "tests/engine/render/EglContext.h"

namespace gltest {

// ---------------------------------------------------------------- shader root

// Points the data root at the repository's engine/render/ so the layer reads
// the shader sources under test from engine/render/shaders/.
inline void UseSourceShaders()
{
    std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%sengine/render/", TOLVANE_SOURCE_ROOT);
}

// ---------------------------------------------------------------- GL recorder

template <typename R>
R Zero()
{
    return R();
}
template <typename... A>
void Ignore(A&&...)
{
}

// Every state of the recorder lives here, so the entries need no captures.
struct RecorderState {
    OpenGLES::OpenGLES2::GlFunctions target;  // where recorded calls go
    std::vector<std::string> calls;
    unsigned int handles = 0;
    int fakeStatus = 1;
};

inline RecorderState& Recording()
{
    static RecorderState state;
    return state;
}

inline void FakeGetiv(GLenum pname, GLint* out)
{
    if (!out)
        return;
    *out = (pname == GL_COMPILE_STATUS || pname == GL_LINK_STATUS || pname == GL_VALIDATE_STATUS)
               ? Recording().fakeStatus
               : 0;
}

// A GL that does nothing: statuses report success (see SetFakeStatus),
// created objects get increasing handles, everything else is 0.
inline OpenGLES::OpenGLES2::GlFunctions FakeGl()
{
    OpenGLES::OpenGLES2::GlFunctions t;
#define TOLVANE_FAKE_ENTRY(ret, name, params, args) \
    t.name = [] params -> ret {                    \
        Ignore args;                               \
        return Zero<ret>();                        \
    };
    TOLVANE_GL_FUNCTIONS(TOLVANE_FAKE_ENTRY)
#undef TOLVANE_FAKE_ENTRY
    t.CreateShader = [](GLenum) -> GLuint { return ++Recording().handles; };
    t.CreateProgram = []() -> GLuint { return ++Recording().handles; };
    t.GetShaderiv = [](GLuint, GLenum pname, GLint* out) { FakeGetiv(pname, out); };
    t.GetProgramiv = [](GLuint, GLenum pname, GLint* out) { FakeGetiv(pname, out); };
    t.CheckFramebufferStatus = [](GLenum) -> GLenum { return GL_FRAMEBUFFER_COMPLETE; };
    t.GetUniformLocation = [](GLuint, const GLchar*) -> GLint { return -1; };
    t.GetAttribLocation = [](GLuint, const GLchar*) -> GLint { return -1; };
    return t;
}

// Replaces the layer's GL table by one that records every call by name and
// then forwards it to the real GL (Forward) or to FakeGl() (Fake). Restores
// the table when destroyed. One recorder at a time.
class GlRecorder {
public:
    enum Mode { Forward, Fake };

    explicit GlRecorder(Mode mode) : m_saved(OpenGLES::OpenGLES2::g_glFunctions)
    {
        RecorderState& r = Recording();
        r.target = mode == Forward ? m_saved : FakeGl();
        r.calls.clear();
        r.handles = 0;
        r.fakeStatus = 1;
        OpenGLES::OpenGLES2::GlFunctions t;
#define TOLVANE_RECORD_ENTRY(ret, name, params, args) \
    t.name = [] params -> ret {                      \
        Recording().calls.push_back(#name);          \
        return Recording().target.name args;         \
    };
        TOLVANE_GL_FUNCTIONS(TOLVANE_RECORD_ENTRY)
#undef TOLVANE_RECORD_ENTRY
        OpenGLES::OpenGLES2::g_glFunctions = t;
    }
    ~GlRecorder() { OpenGLES::OpenGLES2::g_glFunctions = m_saved; }
    GlRecorder(const GlRecorder&) = delete;
    GlRecorder& operator=(const GlRecorder&) = delete;

    const std::vector<std::string>& Calls() const { return Recording().calls; }
    void Clear() { Recording().calls.clear(); }
    int Count(const char* name) const
    {
        int n = 0;
        for (const std::string& c : Calls())
            n += c == name;
        return n;
    }
    // Calls whose name starts with prefix ("Uniform" counts every upload).
    int CountPrefix(const char* prefix) const
    {
        int n = 0;
        for (const std::string& c : Calls())
            n += c.compare(0, std::strlen(prefix), prefix) == 0;
        return n;
    }
    // Status that fake compile, link and validate queries report.
    void SetFakeStatus(int status) { Recording().fakeStatus = status; }

private:
    OpenGLES::OpenGLES2::GlFunctions m_saved;
};

// ---------------------------------------------------------------- layer messages

// Collects every message the layer passes to its log while alive.
class LogCollector {
public:
    LogCollector()
    {
        Messages().clear();
        OpenGLES::OpenGLESString::setLogObserver(&Observe);
    }
    ~LogCollector() { OpenGLES::OpenGLESString::setLogObserver(nullptr); }
    LogCollector(const LogCollector&) = delete;
    LogCollector& operator=(const LogCollector&) = delete;

    const std::vector<std::string>& All() const { return Messages(); }
    void Clear() { Messages().clear(); }
    bool Contains(const std::string& text) const
    {
        for (const std::string& m : Messages())
            if (m.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::string Joined() const
    {
        std::string all;
        for (const std::string& m : Messages())
            all += m + "\n";
        return all;
    }

private:
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }
    static void Observe(const std::string& message) { Messages().push_back(message); }
};

}  // namespace gltest
