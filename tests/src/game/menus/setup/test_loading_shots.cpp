// The loading screen drawn on the headless GL context and kept as pictures
// (folder TOLVANE_ARTIFACTS, else TOLVANE_TEST_TMP/loading_shots): a
// friendly's match loading early and late in its load, and the tips pages
// opened from the title. Each picture must show more than a handful of
// colours.
#include "tests/src/game/menus/editor/EditorFixture.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/OpenGLES20Context.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/GameState.h"
#include "src/game/menus/setup/LoadingMenu.h"
#include "tests/PngWriter.h"
#include "tests/engine/render/EglContext.h"

namespace {

std::string ShotsDir()
{
    const char* art = std::getenv("TOLVANE_ARTIFACTS");
    const char* tmp = std::getenv("TOLVANE_TEST_TMP");
    const std::string dir =
        art && *art ? std::string(art) : std::string(tmp && *tmp ? tmp : "/tmp") + "/loading_shots";
    mkdir(dir.c_str(), 0755);
    return dir;
}

class LoadingShots : public editortest::EditorFixture {
protected:
    void SetUp() override
    {
        const char* data = std::getenv("TOLVANE_DATA_DIR");
        if (!data || !*data)
            GTEST_SKIP() << "TOLVANE_DATA_DIR is not set";
        ASSERT_TRUE(gltest::EglContext::Ready());
        m_savedGL = g_pGL;
        m_gl = std::make_unique<OpenGLES::OpenGLES2::OpenGLES20Context>();
        g_pGL = m_gl.get();
        EditorFixture::SetUp();
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        g_pGL = m_savedGL;
        m_gl.reset();
    }
    // The last drawn frame as a picture; the number of its colours.
    int Shot(const std::string& name)
    {
        const int w = gltest::EglContext::kWidth, h = gltest::EglContext::kHeight;
        std::vector<unsigned char> rgba((size_t)w * h * 4);
        m_gl->glFinish();
        m_gl->glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        EXPECT_TRUE(testpng::WritePng(ShotsDir() + "/" + name + ".png", rgba, w, h, 4, true)) << name;
        std::set<uint32_t> colours;
        for (int y = 0; y < h; y += 4)
            for (int x = 0; x < w; x += 4) {
                const unsigned char* p = &rgba[((size_t)y * w + x) * 4];
                colours.insert((uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2]);
            }
        return (int)colours.size();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    OpenGLES::OpenGLESContext* m_savedGL = nullptr;
    std::unique_ptr<OpenGLES::OpenGLES2::OpenGLES20Context> m_gl;
};

TEST_F(LoadingShots, MatchLoadingAndTipsPages)
{
    m_f->ResetMatchSetting();
    m_f->SetMatchInfo(5, 7);
    Show(5);
    ASSERT_EQ(5, m_f->GetCurrentMenuId());
    m_game->SetGameState(CGameState::GS_MATCH);
    Frames(2);
    ASSERT_EQ(CGameState::GS_MATCH, m_game->GetCurrenGameState());
    ASSERT_EQ(128, m_f->GetCurrentMenuId()) << "the loading screen shows while the match loads";
    const CGameState* state = m_game->GetCurrenState();
    ASSERT_NE(nullptr, state);
    // Early in the load (the fading veil over the background), then late
    // (the veil gone, most of the wait done).
    CLoadingMenu* loading = Current<CLoadingMenu>();
    ASSERT_NE(nullptr, loading);
    Frames(30);
    ASSERT_EQ(CGameState::PHASE_LOADING, state->GetPhase());
    EXPECT_GT(Shot("loading_early"), 8);
    const int early = loading->ProgressFillWidth();
    Frames(140);
    ASSERT_EQ(CGameState::PHASE_LOADING, state->GetPhase());
    EXPECT_GT(Shot("loading_late"), 8);
    EXPECT_GT(early, 0) << "the bar shows the load under way";
    EXPECT_GT(loading->ProgressFillWidth(), early) << "the bar grows as the load goes on";
    // A map of the second scheme whose situation has labels at both ends
    // of the middle callout, the lower one just over the tip.
    loading->m_nMapPage = 7;
    Frame();
    ASSERT_EQ(CGameState::PHASE_LOADING, state->GetPhase());
    EXPECT_GT(Shot("loading_map8"), 8);
    // Run the load out: the match starts.
    for (int i = 0; i < 400 && state->GetPhase() == CGameState::PHASE_LOADING; ++i)
        Frame();
    EXPECT_NE(CGameState::PHASE_LOADING, state->GetPhase()) << "the match never finished loading";
}

TEST_F(LoadingShots, TipsPagesFromTheTitle)
{
    Show(0);
    Show(128);
    CLoadingMenu* tips = Current<CLoadingMenu>();
    ASSERT_NE(nullptr, tips);
    ASSERT_TRUE(tips->IsTipsMode());
    Frames(3);
    EXPECT_GT(Shot("tips_page1"), 8);
    for (int i = 0; i < 6; ++i)
        tips->GoNext();
    Frames(3);
    EXPECT_GT(Shot("tips_page7"), 8);
}

}  // namespace
