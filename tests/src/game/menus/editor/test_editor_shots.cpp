// The editor's screens drawn on the headless GL context through the menu
// factory and kept as pictures (folder TOLVANE_ARTIFACTS, else
// TOLVANE_TEST_TMP/editor_shots): the entry lists, and the line-up editor
// with its board, a marked row, the three card pages and the keep-changes
// popup, and the empty-team squad screen. Each picture must show more than a handful of colours.
#include "tests/src/game/menus/editor/EditorFixture.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/OpenGLES20Context.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/menus/editor/TransferLineupMenu.h"
#include "src/game/modes/DataBase.h"
#include "tests/PngWriter.h"
#include "tests/engine/render/EglContext.h"

namespace {

std::string ShotsDir()
{
    const char* art = std::getenv("TOLVANE_ARTIFACTS");
    const char* tmp = std::getenv("TOLVANE_TEST_TMP");
    const std::string dir = art && *art ? std::string(art) : std::string(tmp && *tmp ? tmp : "/tmp") + "/editor_shots";
    mkdir(dir.c_str(), 0755);
    return dir;
}

class EditorShots : public editortest::EditorFixture {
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
    // Draws a frame and keeps it; the number of colours seen.
    int Shot(const std::string& name)
    {
        Frame();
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

TEST_F(EditorShots, EntryListsAndLineupEditor)
{
    struct List {
        int screen;
        const char* name;
    };
    for (const List& l : {List{111, "editor_111_main"}, List{112, "editor_112_team"}, List{69, "editor_069_combined"},
                          List{113, "editor_113_player"}, List{114, "editor_114_team_edit"}}) {
        Show(l.screen);
        Frames(10);
        EXPECT_GT(Shot(l.name), 8) << l.name;
    }
    // The club with the longest list.
    int team = 74;
    for (int t = 74; t < CMenuFactory::kTeamCount; ++t)
        if (CDataBase::GetTeamPlayerCount(t) > CDataBase::GetTeamPlayerCount(team))
            team = t;
    m_f->m_nLineupTeamId = team;
    Show(71);
    CTransferLineupMenu* m = Current<CTransferLineupMenu>();
    ASSERT_NE(m, nullptr);
    EXPECT_GT(Shot("editor_071_lineup_board"), 8);
    m->SetListPosition(0, 2);
    m->GoNext();
    for (int i = 0; i < 12; ++i)
        m->OnItemMoveDown();
    Frames(3);
    EXPECT_GT(Shot("editor_071_lineup_marked"), 8);
    m->GoBack();
    m->OnItemPageDown();
    Frames(12);
    ASSERT_FALSE(m->IsBoardShown());
    EXPECT_GT(Shot("editor_071_lineup_card_profile"), 8);
    m->OnItemMoveRight();
    EXPECT_GT(Shot("editor_071_lineup_card_abilities"), 8);
    m->OnItemMoveRight();
    EXPECT_GT(Shot("editor_071_lineup_card_skills"), 8);
    m->SetListPosition(0, 0);
    m->GoNext();
    m->GoNext();
    m->GoBack();
    ASSERT_EQ(m->GetPopup(), (int)CTransferLineupMenu::kPopupOpen);
    EXPECT_GT(Shot("editor_071_lineup_popup"), 8);
    // The empty-team squad screen, which no screen opens, in transfer mode 1.
    m_f->m_nTransferMode = 1;
    Show(77);
    EXPECT_GT(Shot("editor_077_empty_team"), 8);
}

}  // namespace
