// The club manager career's transfer screens drawn on the headless GL
// context through the menu factory and kept as pictures (folder
// TOLVANE_ARTIFACTS, else TOLVANE_TEST_TMP/vv_transfer_shots): release with
// each panel page and both popups, a club's market values, the bids and the
// results. Each picture must show more than a handful of colours.
#include "tests/src/game/menus/editor/EditorFixture.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/OpenGLES20Context.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/menus/manager/MasterLeagueReleaseMenu.h"
#include "src/game/menus/manager/MasterLeagueTeamValueMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/MasterLeague.h"
#include "tests/PngWriter.h"
#include "tests/engine/render/EglContext.h"

namespace {

// An empty variable counts as unset, so TOLVANE_ARTIFACTS="" falls through to the temporary folder
// and an empty TOLVANE_TEST_TMP to /tmp. The mkdir creates just the last path component and its
// result is ignored, which lets a folder left from an earlier run be reused.
std::string ShotsDir()
{
    const char* art = std::getenv("TOLVANE_ARTIFACTS");
    const char* tmp = std::getenv("TOLVANE_TEST_TMP");
    const std::string dir =
        art && *art ? std::string(art) : std::string(tmp && *tmp ? tmp : "/tmp") + "/vv_transfer_shots";
    mkdir(dir.c_str(), 0755);
    return dir;
}

class TransferShots : public editortest::EditorFixture {
protected:
    void SetUp() override
    {
        const char* data = std::getenv("TOLVANE_DATA_DIR");
        if (!data || !*data)
            GTEST_SKIP() << "TOLVANE_DATA_DIR is not set";
        ASSERT_TRUE(gltest::EglContext::Ready());
        // The context is swapped in before the base SetUp, so whatever the base fixture builds
        // already goes through it.
        m_savedGL = g_pGL;
        m_gl = std::make_unique<OpenGLES::OpenGLES2::OpenGLES20Context>();
        g_pGL = m_gl.get();
        EditorFixture::SetUp();
    }
    void TearDown() override
    {
        // The career is left while the game still exists. The global GL pointer is put back before
        // m_gl is reset, so it does not point at a destroyed context.
        if (CTournament* t = CTournament::GetTournament())
            t->ExitTournament();
        EditorFixture::TearDown();
        g_pGL = m_savedGL;
        m_gl.reset();
    }
    // Draws one frame, reads it back as RGBA, writes the PNG and returns the number of distinct
    // colours on a grid of every fourth pixel both ways. Alpha is left out: bytes 255, 0, 16 count
    // as 0xFF0010. A failed write is reported but the count is still returned.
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

    OpenGLES::OpenGLESContext* m_savedGL = nullptr;
    std::unique_ptr<OpenGLES::OpenGLES2::OpenGLES20Context> m_gl;
};

TEST_F(TransferShots, TransferScreens)
{
    CTournament* t = CTournament::GetTournament();
    t->EnterTournament(CL_MASTER_LEAGUE);
    ASSERT_TRUE(t->NewTournament());
    t->InitTournament(100);
    auto* c = dynamic_cast<CMasterLeague*>(CTournament::GetCurTournament());
    ASSERT_NE(c, nullptr);
    c->SetBudget(20000);

    Show(85);
    auto* release = Current<CMasterLeagueReleaseMenu>();
    ASSERT_NE(release, nullptr);
    for (int page = 0; page < 3; ++page) {
        release->m_nPage = page;
        EXPECT_GT(Shot("vv_085_release_page" + std::to_string(page)), 8);
    }
    release->m_nPage = 0;
    release->GoNext();
    EXPECT_GT(Shot("vv_085_release_question"), 8);
    release->GoBack();
    // The screen holds its own reading of the money, so ReadMoney must follow the budget change.
    // The same GoNext that led to the question then leads to the notice.
    c->SetBudget(0);
    release->ReadMoney();
    release->GoNext();
    EXPECT_GT(Shot("vv_085_release_notice"), 8);
    release->GoNext();
    c->SetBudget(20000);

    m_f->GetTeamPanel(0).team = 101;
    Show(102);
    auto* market = Current<CMasterLeagueTeamValueMenu>();
    ASSERT_NE(market, nullptr);
    EXPECT_GT(Shot("vv_102_market"), 8);
    // One pass chooses at the cursor and then confirms, which leaves one pending transfer; the
    // assertion below expects three.
    for (int i = 0; i < 3; ++i) {
        market->GoNext();
        market->m_nCursor = CMLTransferBaseMenu::kConfirmItem;
        market->GoNext();
    }
    ASSERT_EQ(3u, c->GetTodoTransfers().size());

    Show(103);
    EXPECT_GT(Shot("vv_103_bids"), 8);
    // The calendar runs until the pending list is empty or no match day follows. The list is
    // tested first, so no further day is taken once it is empty. The club's own match days are
    // passed by moving to the next round.
    while (!c->GetTodoTransfers().empty() && c->GoToNextMatchDay())
        if (c->HasMyMatch())
            c->GotoNextRound();
    Show(104);
    EXPECT_GT(Shot("vv_104_results"), 8);
}

}  // namespace
