// The kit screen (screen 2) names each side with its own team: on a canvas
// that records the flags (70 x 48 regions of the flag atlas, loaded on the
// headless GL context) and the texts, each side's flag and name are those
// of the team chosen for it, whatever teams the match set-up record still
// holds from an earlier match. A picture of the screen is kept (folder
// TOLVANE_ARTIFACTS, else TOLVANE_TEST_TMP/kit_picker).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/OpenGLES20Context.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/menus/setup/StripSelectionMenu.h"
#include "src/game/menus/setup/TeamSelectionMenu.h"
#include "src/game/modes/DataBase.h"
#include "tests/PngWriter.h"
#include "tests/engine/render/EglContext.h"
#include "tests/engine/render/NullCanvas.h"
#include "tests/src/game/menus/editor/EditorFixture.h"

namespace {

class SidesRecorder : public NullCanvas {
public:
    struct Flag {
        int sx, sy, x;
    };
    std::vector<Flag> flags;
    std::vector<std::pair<std::string, int>> texts;  // text, centre x
    bool WantsTextBoxes() const override { return true; }
    void NoteText(const void* text, bool wide, int x, int, int w, int, int) override
    {
        if (!wide && w > 0)
            texts.push_back({(const char*)text, x + m_transX + w / 2});
    }
    void DrawRegion(CImage*, int sx, int sy, int w, int h, int, int x, int, unsigned) override
    {
        if (w == 70 && h == 48)
            flags.push_back({sx, sy, x + m_transX});
    }
};

std::string PicturesDir()
{
    const char* art = std::getenv("TOLVANE_ARTIFACTS");
    const char* tmp = std::getenv("TOLVANE_TEST_TMP");
    const std::string dir = art && *art ? std::string(art) : std::string(tmp && *tmp ? tmp : "/tmp") + "/kit_picker";
    mkdir(dir.c_str(), 0755);
    return dir;
}

class KitPickerSides : public editortest::EditorFixture {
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
        EditorFixture::TearDown();
        g_pGL = m_savedGL;
        m_gl.reset();
    }
    _NewMatchInfo* Info() { return m_game->GetAIManager()->GetDevice()->GetMatchInfo(); }
    // The kit screen with `home` and `away` chosen, the set-up record still
    // holding `recordHome` and `recordAway`.
    CStripSelectionMenu* Open(int home, int away, int recordHome, int recordAway)
    {
        CTeamSelectionMenu::LoadTeamValue(m_f->GetTeamPanel(0), home);
        CTeamSelectionMenu::LoadTeamValue(m_f->GetTeamPanel(1), away);
        Info()->m_nTeamID[0] = (uint16_t)recordHome;
        Info()->m_nTeamID[1] = (uint16_t)recordAway;
        Show(2);
        return Current<CStripSelectionMenu>();
    }
    void Picture(const std::string& name)
    {
        m_game->Paint();
        const int w = gltest::EglContext::kWidth, h = gltest::EglContext::kHeight;
        std::vector<unsigned char> rgba((size_t)w * h * 4);
        m_gl->glFinish();
        m_gl->glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        EXPECT_TRUE(testpng::WritePng(PicturesDir() + "/" + name + ".png", rgba, w, h, 4, true)) << name;
    }
    OpenGLES::OpenGLESContext* m_savedGL = nullptr;
    std::unique_ptr<OpenGLES::OpenGLES2::OpenGLES20Context> m_gl;
};

TEST_F(KitPickerSides, EachSideShowsTheFlagAndNameOfTheTeamChosenForIt)
{
    struct Case {
        int home, away;              // the teams chosen
        int recordHome, recordAway;  // the set-up record's teams
    };
    const Case cases[] = {
        {5, 7, 0, 1},    // a record from before the choice
        {5, 7, 5, 7},    // a record that agrees
        {7, 5, 5, 7},    // the sides the other way round
        {12, 12, 3, 4},  // a team against itself
    };
    const int W = 854;
    for (const Case& c : cases) {
        SCOPED_TRACE("teams " + std::to_string(c.home) + " and " + std::to_string(c.away) + ", record " +
                     std::to_string(c.recordHome) + " and " + std::to_string(c.recordAway));
        CStripSelectionMenu* m = Open(c.home, c.away, c.recordHome, c.recordAway);
        ASSERT_NE(m, nullptr);
        SidesRecorder rec;
        m->DrawItems(&rec);
        const int teams[2] = {c.home, c.away};
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(side == 0 ? "home" : "away");
            int atlas = 0, sx = 0, sy = 0;
            CMenuFactory::GetFlagCell(teams[side], atlas, sx, sy);
            int shown = 0, own = 0;
            for (const SidesRecorder::Flag& f : rec.flags)
                if ((f.x < W / 2) == (side == 0)) {
                    ++shown;
                    own += f.sx == sx && f.sy == sy;
                }
            EXPECT_EQ(shown, 1);
            EXPECT_EQ(own, 1) << "the flag is not team " << teams[side] << "'s";
            const std::string name = CDataBase::GetTeamName((unsigned short)teams[side]);
            int named = 0;
            for (const auto& t : rec.texts)
                named += t.first == name && (t.second < W / 2) == (side == 0);
            EXPECT_EQ(named, 1) << "no \"" << name << "\" on its side";
        }
        if (c.recordHome == 0)
            Picture("kit_picker_sides");
        Show(0);
    }
}

}  // namespace
