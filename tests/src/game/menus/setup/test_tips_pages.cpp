// The title's control tips (the loading screen in its tips mode): its pages
// turn forward and back with the drawn arrows, with swipes and with the
// next button, nothing else on the page turns them, and their texts name
// the buttons the match shows (P, S and >>). Pictures of the pages are kept
// (folder TOLVANE_ARTIFACTS, else TOLVANE_TEST_TMP/tips_pages).
#include "tests/src/game/menus/editor/EditorFixture.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/render/OpenGLES20Context.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/menus/setup/LoadingMenu.h"
#include "src/system/StringInGame.h"
#include "tests/PngWriter.h"
#include "tests/engine/render/EglContext.h"

namespace {

std::string PicturesDir()
{
    const char* art = std::getenv("TOLVANE_ARTIFACTS");
    const char* tmp = std::getenv("TOLVANE_TEST_TMP");
    const std::string dir = art && *art ? std::string(art) : std::string(tmp && *tmp ? tmp : "/tmp") + "/tips_pages";
    mkdir(dir.c_str(), 0755);
    return dir;
}

class TipsPages : public editortest::EditorFixture {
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
        if (HasFatalFailure())
            return;
        // The title's second page, TIPS.
        m_f->ChangeMenu(0);
        Settle();
        m_f->ChangeMenu(128);
        Settle();
        m = Current<CLoadingMenu>();
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(m->IsTipsMode());
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        g_pGL = m_savedGL;
        m_gl.reset();
    }
    void Shot(const std::string& name)
    {
        Frame();
        const int w = gltest::EglContext::kWidth, h = gltest::EglContext::kHeight;
        std::vector<unsigned char> rgba((size_t)w * h * 4);
        m_gl->glFinish();
        m_gl->glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        EXPECT_TRUE(testpng::WritePng(PicturesDir() + "/" + name + ".png", rgba, w, h, 4, true)) << name;
    }
    void Tap(int x, int y)
    {
        Touch(EngineObjects::TOUCH_BEGAN, x, y);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, x, y);
        for (int i = 0; i < 8; ++i)
            Frame();
    }
    void Swipe(int x0, int x1, int y)
    {
        Touch(EngineObjects::TOUCH_BEGAN, x0, y);
        Frame();
        for (int k = 1; k <= 4; ++k) {
            Touch(EngineObjects::TOUCH_MOVED, x0 + (x1 - x0) * k / 4, y);
            Frame();
        }
        Touch(EngineObjects::TOUCH_ENDED, x1, y);
        for (int i = 0; i < 8; ++i)
            Frame();
    }
    int Page() const { return m->m_nCursor; }

    CLoadingMenu* m = nullptr;
    OpenGLES::OpenGLESContext* m_savedGL = nullptr;
    std::unique_ptr<OpenGLES::OpenGLES2::OpenGLES20Context> m_gl;
};

TEST_F(TipsPages, ArrowsSwipesAndNextTurnThePagesBothWays)
{
    for (int i = 0; i < 5; ++i)
        Frame();
    Shot("tips_page1");
    struct Step {
        const char* what;
        int kind;  // 0 tap at (x, y), 1 swipe from x to x2 at y, 2 the next button
        int x, y, x2;
        int page;  // after the step
    };
    const Step steps[] = {
        {"the right arrow", 0, 827, 75, 0, 1},
        {"the right arrow again", 0, 827, 75, 0, 2},
        {"the left arrow", 0, 741, 75, 0, 1},
        {"a swipe to the left", 1, 600, 250, 350, 2},
        {"a swipe to the right", 1, 350, 250, 600, 1},
        {"the left arrow on page 2", 0, 741, 75, 0, 0},
        {"the left arrow on the first page", 0, 741, 75, 0, 9},
        {"the right arrow on the last page", 0, 827, 75, 0, 0},
        {"the spot under the map's middle", 0, 440, 280, 0, 0},
        {"the next button", 2, 0, 0, 0, 1},
    };
    for (const Step& s : steps) {
        if (s.kind == 0) {
            Tap(s.x, s.y);
        } else if (s.kind == 1) {
            Swipe(s.x, s.x2, s.y);
        } else {
            Tap(854 - 61, 480 - 23);  // the next button
        }
        EXPECT_EQ(s.page, Page()) << s.what;
    }
    Shot("tips_page2");
}

TEST_F(TipsPages, TheTextsNameTheMatchButtons)
{
    // Every label the ten pages draw: the match shows the buttons P, S and
    // >>, no A, B or C.
    const std::regex oldButtons("(^|[^A-Za-z])[ABC]([^A-Za-z']|$)");
    for (int page = 0; page < CLoadingMenu::kPages; ++page) {
        const CLoadingMenu::TipPage& t = CLoadingMenu::kTipPages[page];
        std::vector<int> texts(t.labels, t.labels + t.labelCount);
        texts.push_back(t.left);
        texts.push_back(t.right);
        for (const int text : texts) {
            const std::string s = StringInGame::GetText(text);
            EXPECT_FALSE(std::regex_search(s, oldButtons)) << "page " << page + 1 << " text " << text << ": " << s;
        }
    }
    EXPECT_NE(std::string::npos, std::string(StringInGame::GetText(1946)).find('P'));
    EXPECT_NE(std::string::npos, std::string(StringInGame::GetText(1944)).find(">>"));
}

}  // namespace
