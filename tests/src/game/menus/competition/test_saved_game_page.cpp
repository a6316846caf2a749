// The saved game's page over the save slots (screen 13): drawn on a canvas
// that records the colour each piece is drawn in, the page hides the list
// behind it and shows the team's flag in its own colours. The flags are
// loaded on the headless GL context.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/OpenGLES20Context.h"
#include "engine/render/OpenGLESContext.h"

#include "src/game/menus/competition/LoadArchiveMenu.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"
#include "tests/engine/render/EglContext.h"
#include "tests/engine/render/NullCanvas.h"
#include "tests/src/game/menus/editor/EditorFixture.h"

namespace {

class ColourCanvas : public NullCanvas {
public:
    struct Fill {
        int x, y, w, h;
        uint32_t colour;
    };
    std::vector<Fill> fills;
    std::vector<uint32_t> flagColours;  // each flag-sized region's drawing colour
    void FillRect(int x, int y, int w, int h) override { fills.push_back({x, y, w, h, m_color}); }
    void DrawRegion(CImage*, int, int, int w, int h, int, int, int, unsigned) override
    {
        if (w == 70 && h == 48)
            flagColours.push_back(m_color);
    }
};

class SavedGamePage : public editortest::EditorFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gltest::EglContext::Ready());
        m_savedGL = g_pGL;
        m_gl = std::make_unique<OpenGLES::OpenGLES2::OpenGLES20Context>();
        g_pGL = m_gl.get();
        EditorFixture::SetUp();
    }
    void TearDown() override
    {
        if (CTournament* t = CTournament::GetTournament())
            t->ExitTournament();
        EditorFixture::TearDown();
        g_pGL = m_savedGL;
        m_gl.reset();
    }
    OpenGLES::OpenGLESContext* m_savedGL = nullptr;
    std::unique_ptr<OpenGLES::OpenGLES2::OpenGLES20Context> m_gl;
};

TEST_F(SavedGamePage, HidesTheListAndShowsTheFlagUntinted)
{
    CTournament* t = CTournament::GetTournament();
    t->EnterTournament(CL_WORLD_CUP);
    ASSERT_TRUE(t->NewTournament());
    IMatchRuler* r = CTournament::GetCurTournament();
    ASSERT_NE(r, nullptr);
    r->InitTeams(5, CL_WORLD_CUP);
    ASSERT_TRUE(t->SaveTournament());
    Show(12);
    m_f->m_nFlow = 0;
    Show(13);
    CLoadArchiveMenu* m = Current<CLoadArchiveMenu>();
    ASSERT_NE(m, nullptr);
    // Continue: the saved game's page.
    m->m_nCursor = 1;
    m->GoNext();
    ASSERT_TRUE(m->m_bInfoShown);
    Frame();
    ColourCanvas c;
    c.m_color = 0xFFFFFFFFu;
    m->DrawItems(&c);
    // The page's panel: the largest filled rectangle.
    const ColourCanvas::Fill* panel = nullptr;
    for (const ColourCanvas::Fill& f : c.fills)
        if (!panel || f.w * f.h > panel->w * panel->h)
            panel = &f;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->colour >> 24, 0xFFu) << "the page's panel is drawn with alpha " << (panel->colour >> 24)
                                          << ": the list's buttons show through it";
    ASSERT_EQ(c.flagColours.size(), 1u);
    EXPECT_EQ(c.flagColours[0], 0xFFFFFFFFu) << std::hex << "the flag is drawn tinted 0x" << c.flagColours[0];
}

}  // namespace
