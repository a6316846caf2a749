// The match settings and the pre-match hub drawn on the headless GL context
// through the menu factory and kept as pictures (folder TOLVANE_ARTIFACTS,
// else TOLVANE_TEST_TMP/settings_pictures): both pages of the settings, the
// open ball panel, the hub and its suspension popup, and the competition
// settings. Each picture must show
// more than a handful of colours.
#include "tests/src/game/menus/editor/EditorFixture.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/OpenGLES20Context.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/menus/setup/SettingMenu.h"
#include "src/game/menus/setup/StartMatchMenu.h"
#include "src/game/modes/Tournament.h"
#include "tests/PngWriter.h"
#include "tests/engine/render/EglContext.h"

namespace {

// The folder is worked out anew on each call. A variable that is set but empty counts as unset, so
// with neither one filled in the pictures go to /tmp/settings_pictures.
std::string PicturesDir()
{
    const char* art = std::getenv("TOLVANE_ARTIFACTS");
    const char* tmp = std::getenv("TOLVANE_TEST_TMP");
    const std::string dir =
        art && *art ? std::string(art) : std::string(tmp && *tmp ? tmp : "/tmp") + "/settings_pictures";
    // Creates one level only and ignores the result, so a folder that is already there is no
    // error; its parent has to exist beforehand.
    mkdir(dir.c_str(), 0755);
    return dir;
}

class SettingsPictures : public editortest::EditorFixture {
protected:
    void SetUp() override
    {
        const char* data = std::getenv("TOLVANE_DATA_DIR");
        if (!data || !*data)
            GTEST_SKIP() << "TOLVANE_DATA_DIR is not set";
        ASSERT_TRUE(gltest::EglContext::Ready());
        // The GL context goes into g_pGL before the base fixture's set-up, so code that reads
        // g_pGL from there on finds this one.
        m_savedGL = g_pGL;
        m_gl = std::make_unique<OpenGLES::OpenGLES2::OpenGLES20Context>();
        g_pGL = m_gl.get();
        EditorFixture::SetUp();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the base fixture goes down while its context is still alive, and
        // g_pGL is put back before the object is destroyed, so it is not left pointing at freed
        // memory.
        EditorFixture::TearDown();
        g_pGL = m_savedGL;
        m_gl.reset();
    }
    int Shot(const std::string& name)
    {
        // Draws one more frame, so member changes made just before the call are in the picture.
        Frame();
        const int w = gltest::EglContext::kWidth, h = gltest::EglContext::kHeight;
        std::vector<unsigned char> rgba((size_t)w * h * 4);
        m_gl->glFinish();
        m_gl->glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        EXPECT_TRUE(testpng::WritePng(PicturesDir() + "/" + name + ".png", rgba, w, h, 4, true)) << name;
        std::set<uint32_t> colours;
        // Samples every fourth pixel both ways, a sixteenth of the picture. Alpha is left out, so
        // a screen of one flat colour counts as 1 and fails the tests' "more than 8".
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

TEST_F(SettingsPictures, SettingsPagesBallPanelAndHub)
{
    m_f->ResetMatchSetting();
    m_f->SetMatchInfo(5, 7);
    Show(5);
    Frames(5);
    EXPECT_GT(Shot("settings_005_hub"), 8);
    if (CStartMatchMenu* hub = Current<CStartMatchMenu>()) {
        // The popup is opened by writing the members directly, and closed again before the next
        // screen is shown.
        hub->m_bSuspensionPopup = true;
        hub->m_nCursor = 0;
        EXPECT_GT(Shot("settings_005_hub_popup"), 8);
        hub->m_bSuspensionPopup = false;
    }

    Show(3);
    CSettingMenu* s = Current<CSettingMenu>();
    ASSERT_NE(s, nullptr);
    Frames(5);
    EXPECT_GT(Shot("settings_003_page1"), 8);
    s->OnItemPageDown();
    s->m_nCursor = 2;
    Frames(2);
    EXPECT_GT(Shot("settings_003_page2"), 8);
    // The ball row is reached from the first page, so the page is turned back before the cursor is
    // set.
    s->OnItemPageUp();
    s->m_nCursor = CSettingMenu::kRowBall;
    s->OnItemMoveRight();
    ASSERT_TRUE(s->m_bBallPanel);
    Frames(30);
    EXPECT_GT(Shot("settings_003_ball_panel"), 8);
}

TEST_F(SettingsPictures, CompetitionSettings)
{
    CTournament* store = CTournament::GetTournament();
    store->EnterTournament(0);
    ASSERT_TRUE(store->NewTournament());
    Show(13);
    // The flow changes between the two screens: 13 opens under the earlier flow and 125 under flow
    // 7.
    m_f->m_nFlow = 7;
    Show(125);
    Frames(5);
    EXPECT_GT(Shot("settings_125_competition"), 8);
    // The competition choice and the manual group draw that come around it.
    Show(11);
    m_f->m_nFlow = 0;
    Show(12);
    Frames(5);
    EXPECT_GT(Shot("settings_012_competition_choice"), 8);
    // A new tournament is begun before 125 and the group draw, so they do not depend on what the
    // screens above did to the first.
    store->EnterTournament(0);
    ASSERT_TRUE(store->NewTournament());
    Show(125);
    m_f->m_nFlow = 8;
    Show(17);
    Frames(5);
    EXPECT_GT(Shot("settings_017_group_draw"), 8);
    store->ExitTournament();
}

}  // namespace
