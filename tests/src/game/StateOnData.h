// A game initialised on the generated sample data, with a GL context from the
// headless EGL helper, and one game state of type State on it: for tests that
// run and draw a whole state. Skips when TOLVANE_DATA_DIR is not set.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/OpenGLES20Context.h"
#include "src/game/Game.h"
#include "src/system/Paths.h"
#include "tests/TestSupport.h"
#include "tests/engine/render/EglFixture.h"

template <class State>
class StateOnData : public ::testing::Test {
protected:
    // `scratch` names the save-area folder made under the test run's
    // temporary area.
    explicit StateOnData(const char* scratch) : m_scratch(scratch) {}

    void SetUp() override
    {
        const char* data = std::getenv("TOLVANE_DATA_DIR");
        if (!data || !*data)
            GTEST_SKIP() << "TOLVANE_DATA_DIR is not set";
        ASSERT_TRUE(gltest::EglContext::Ready());
        std::string save = testsupport::MakeTempDir(m_scratch);
        ASSERT_FALSE(save.empty());
        std::snprintf(g_moudlePath, sizeof g_moudlePath, "%s/", data);
        std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%sKX2011_", save.c_str());
        savedGL = g_pGL;
        gl = new OpenGLES::OpenGLES2::OpenGLES20Context();
        g_pGL = gl;
        game = new CGame();
        game->Initialize();
        state = new State(game);
    }
    void TearDown() override
    {
        delete state;
        delete game;
        if (gl) {
            g_pGL = savedGL;
            delete gl;
        }
        InitPathRoots();
    }

    // Draws one frame; the pixels of the pbuffer, bottom row first.
    std::vector<unsigned char> Draw()
    {
        state->Render();
        gl->glFinish();
        std::vector<unsigned char> rgba((size_t)gltest::EglContext::kWidth * gltest::EglContext::kHeight * 4);
        gl->glReadPixels(0, 0, gltest::EglContext::kWidth, gltest::EglContext::kHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                         rgba.data());
        return rgba;
    }

    OpenGLES::OpenGLES2::OpenGLES20Context* gl = nullptr;
    OpenGLES::OpenGLESContext* savedGL = nullptr;
    CGame* game = nullptr;
    State* state = nullptr;

private:
    const char* m_scratch;
};
