// Harness of the scene tests that run on the sample data and the headless GL
// context: the data folder's archive as the game's resource manager, a GL ES
// 2.0 context as g_pGL, and the frame clear. Each piece puts back what it
// replaced when it is closed or destroyed, so fixtures keep it as a member.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/render/OpenGLES20Context.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "tests/engine/render/EglFixture.h"

namespace scenegltest {

// TOLVANE_DATA_DIR as a folder path ending in '/', or "" when it is not set.
inline std::string SampleDataDir()
{
    const char* data = std::getenv("TOLVANE_DATA_DIR");
    if (!data || !data[0])
        return std::string();
    std::string dir = data;
    if (dir.back() != '/')
        dir += '/';
    return dir;
}

// The sample data's "res.pak" as the game's resource manager, with the
// module path pointing at the data folder.
class SampleArchive {
public:
    SampleArchive() = default;
    SampleArchive(const SampleArchive&) = delete;
    SampleArchive& operator=(const SampleArchive&) = delete;
    ~SampleArchive() { Close(); }

    // Fails (with the reason) when the folder is not set, has no archive or
    // the archive does not open; callers skip or fail on it as they need.
    ::testing::AssertionResult Open()
    {
        const std::string dir = SampleDataDir();
        if (dir.empty())
            return ::testing::AssertionFailure() << "TOLVANE_DATA_DIR not set";
        if (::access((dir + "res.pak").c_str(), R_OK) != 0)
            return ::testing::AssertionFailure() << "sample data missing in " << dir;
        std::memcpy(m_savedPath, g_moudlePath, sizeof m_savedPath);
        m_pathSet = true;
        std::snprintf(g_moudlePath, sizeof g_moudlePath, "%s", dir.c_str());
        if (archive.Open("res.pak") != 1)
            return ::testing::AssertionFailure() << "no sample res.pak in " << dir;
        manager.AddResFile(&archive, 1);
        m_savedManager = GetGameResourceManager();
        SetGameResourceManager(&manager);
        m_open = true;
        return ::testing::AssertionSuccess();
    }

    // Puts back the resource manager and the module path; safe to repeat.
    void Close()
    {
        if (m_open) {
            SetGameResourceManager(m_savedManager);
            manager.RemoveResFile(&archive);
            m_open = false;
        }
        if (m_pathSet) {
            std::memcpy(g_moudlePath, m_savedPath, sizeof m_savedPath);
            m_pathSet = false;
        }
    }

    bool IsOpen() const { return m_open; }

    CResourceManager manager;
    CResFile archive;

private:
    char m_savedPath[sizeof g_moudlePath] = {};
    CResourceManager* m_savedManager = nullptr;
    bool m_pathSet = false;
    bool m_open = false;
};

// A fresh GL ES 2.0 context installed as g_pGL; the previous one comes back
// on Restore() or destruction.
class CurrentGl {
public:
    using Context = OpenGLES::OpenGLES2::OpenGLES20Context;

    CurrentGl() = default;
    CurrentGl(const CurrentGl&) = delete;
    CurrentGl& operator=(const CurrentGl&) = delete;
    ~CurrentGl() { Restore(); }

    Context* Make()
    {
        Restore();
        m_context = std::make_unique<Context>();
        m_saved = g_pGL;
        g_pGL = m_context.get();
        return m_context.get();
    }
    void Restore()
    {
        if (!m_context)
            return;
        g_pGL = m_saved;
        m_context.reset();
    }

    Context* get() const { return m_context.get(); }
    Context* operator->() const { return m_context.get(); }
    explicit operator bool() const { return m_context != nullptr; }

private:
    std::unique_ptr<Context> m_context;
    OpenGLES::OpenGLESContext* m_saved = nullptr;
};

// The whole headless surface as the viewport, cleared to opaque black.
inline void ClearFrame(OpenGLES::OpenGLESContext* gl)
{
    gl->glViewport(0, 0, gltest::EglContext::kWidth, gltest::EglContext::kHeight);
    gl->glClearColor(0, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Fixture of the tests on the sample data: the archive opened as the
// game's resource manager. Without sample data the test is skipped, or
// fails when the fixture is made with kFailWithoutData. Fixtures that add
// to SetUp call this one first and stop when SetUpStopped(); TearDown puts
// everything back.
class SampleDataTest : public ::testing::Test {
protected:
    enum WithoutData { kSkipWithoutData, kFailWithoutData };
    explicit SampleDataTest(WithoutData without = kSkipWithoutData) : m_without(without) {}

    void SetUp() override
    {
        const ::testing::AssertionResult opened = sample.Open();
        if (opened)
            return;
        if (m_without == kSkipWithoutData)
            GTEST_SKIP() << opened.message();
        FAIL() << opened.message();
    }
    void TearDown() override { sample.Close(); }
    // True when SetUp stopped early and the fixture's own set-up must not run.
    static bool SetUpStopped() { return ::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure(); }

public:
    SampleArchive sample;

private:
    WithoutData m_without;
};

// The drawing tests on the sample data: in addition, the headless context
// checked, the shaders taken from the source tree and a fresh context made
// g_pGL.
class SampleGlTest : public SampleDataTest {
protected:
    explicit SampleGlTest(WithoutData without = kSkipWithoutData) : SampleDataTest(without) {}

    void SetUp() override
    {
        SampleDataTest::SetUp();
        if (SetUpStopped())
            return;
        ASSERT_TRUE(gltest::EglContext::Ready());
        gltest::UseSourceShaders();
        gl.Make();
    }
    void TearDown() override
    {
        gl.Restore();
        SampleDataTest::TearDown();
    }

public:
    CurrentGl gl;
};

}  // namespace scenegltest
