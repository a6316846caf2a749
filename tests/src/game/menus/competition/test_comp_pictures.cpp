// Pictures of the competition screens drawn on the headless GL context
// through the menu factory (folder TOLVANE_ARTIFACTS, else
// TOLVANE_TEST_TMP/comp_pictures): a world cup's hub with its group table,
// the hub's info zone at the frame it opens, the question the hub's save
// button asks, the team picker on the page of a league's clubs, and the
// saved game's page over the save slots. Each picture must show more than a
// handful of colours.
#include "tests/src/game/menus/editor/EditorFixture.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/OpenGLES20Context.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/menus/competition/CupLeagueMainMenu.h"
#include "src/game/menus/competition/LoadArchiveMenu.h"
#include "src/game/menus/online/KXLeagueRankingMenu.h"
#include "src/game/modes/rulers/KXLeagueRuler.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"
#include "tests/PngWriter.h"
#include "tests/engine/render/EglContext.h"

namespace {

std::string PicturesDir()
{
    const char* art = std::getenv("TOLVANE_ARTIFACTS");
    const char* tmp = std::getenv("TOLVANE_TEST_TMP");
    const std::string dir =
        art && *art ? std::string(art) : std::string(tmp && *tmp ? tmp : "/tmp") + "/comp_pictures";
    mkdir(dir.c_str(), 0755);
    return dir;
}

class CompPictures : public editortest::EditorFixture {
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
        if (CTournament* t = CTournament::GetTournament())
            t->ExitTournament();
        EditorFixture::TearDown();
        g_pGL = m_savedGL;
        m_gl.reset();
    }
    // Paints one frame (without the game's update) and keeps it.
    int Picture(const std::string& name, bool update = true)
    {
        if (update)
            m_game->Update();
        m_game->Paint();
        const int w = gltest::EglContext::kWidth, h = gltest::EglContext::kHeight;
        std::vector<unsigned char> rgba((size_t)w * h * 4);
        m_gl->glFinish();
        m_gl->glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        EXPECT_TRUE(testpng::WritePng(PicturesDir() + "/" + name + ".png", rgba, w, h, 4, true)) << name;
        std::set<uint32_t> colours;
        for (int y = 0; y < h; y += 4)
            for (int x = 0; x < w; x += 4) {
                const unsigned char* p = &rgba[((size_t)y * w + x) * 4];
                colours.insert((uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2]);
            }
        return (int)colours.size();
    }
    IMatchRuler* Start(int type, int team)
    {
        CTournament* t = CTournament::GetTournament();
        t->EnterTournament(type);
        EXPECT_TRUE(t->NewTournament());
        IMatchRuler* r = CTournament::GetCurTournament();
        if (r)
            r->InitTeams((uint16_t)team, type);
        return r;
    }

    OpenGLES::OpenGLESContext* m_savedGL = nullptr;
    std::unique_ptr<OpenGLES::OpenGLES2::OpenGLES20Context> m_gl;
};

TEST_F(CompPictures, HubPickerAndSaveQuestion)
{
    // A world cup: the table panel scrolled into view, and the fixtures
    // panel at the frame the hub opens.
    ASSERT_NE(Start(CL_WORLD_CUP, 5), nullptr);
    Show(19);
    CCupLeagueMainMenu* hub = Current<CCupLeagueMainMenu>();
    ASSERT_NE(hub, nullptr);
    hub->m_nPanel = 0;
    hub->m_nScroll = 80;
    EXPECT_GT(Picture("hub_table", false), 8);
    hub->m_nPanel = 1;
    hub->OnEnter();
    EXPECT_GT(Picture("hub_fixtures_opening"), 8);
    // The question behind the hub's save button.
    hub->m_nCursor = 4;
    hub->GoNext();
    Settle();
    EXPECT_GT(Picture("hub_save_question"), 8);
    Show(0);
    CTournament::GetTournament()->ExitTournament();

    // The team picker paged on to the first league's first division (the
    // seventh row: two of European national teams, Asia, the Americas,
    // Africa and the legends before it).
    CTournament::GetTournament()->EnterTournament(CL_WORLD_CUP);
    Show(16);
    for (int page = 0; page < 6; ++page) {
        Touch(EngineObjects::TOUCH_BEGAN, 770, 322);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, 770, 322);
        for (int i = 0; i < 15; ++i)
            Frame();
    }
    EXPECT_GT(Picture("team_picker_league_page"), 8);
    Show(0);
    CTournament::GetTournament()->ExitTournament();

    // The saved game's page over the save slots.
    CTournament* t = CTournament::GetTournament();
    t->EnterTournament(CL_WORLD_CUP);
    ASSERT_TRUE(t->NewTournament());
    if (IMatchRuler* r = CTournament::GetCurTournament())
        r->InitTeams(5, CL_WORLD_CUP);
    ASSERT_TRUE(t->SaveTournament());
    Show(12);
    m_f->m_nFlow = 0;
    Show(13);
    CLoadArchiveMenu* slots = Current<CLoadArchiveMenu>();
    ASSERT_NE(slots, nullptr);
    slots->m_nCursor = 1;  // continue
    slots->GoNext();
    ASSERT_TRUE(slots->m_bInfoShown);
    EXPECT_GT(Picture("saved_game_page"), 8);
}

// The kit picker as the two-phone count-down runs on it, 37 seconds left.
TEST_F(CompPictures, CountDownInTheCorner)
{
    Show(2);
    CMenu* m = m_f->GetCurrentMenu();
    ASSERT_NE(m, nullptr);
    m->ResetCountDown();
    m->m_bCountDown = true;
    m->m_uiCountDownLimit = 60000;
    CMenu::m_uiCountDownMTime = 60000 - 37000;
    EXPECT_GT(Picture("count_down_kits", false), 8);
    CMenu::m_uiCountDownMTime = 0;
}

// The online league's ranking with a page of rows, and its club filter.
TEST_F(CompPictures, OnlineRankingAndClubFilter)
{
    CTournament* t = CTournament::GetTournament();
    t->EnterTournament(CL_ONLINE_LEAGUE);
    ASSERT_TRUE(t->NewTournament());
    t->SetInTournament(true);
    t->InitTournament(120);
    CKXLeagueRuler* r = CTournament::GetKXLeague();
    ASSERT_NE(r, nullptr);
    KXLeagueRankingTable& table = r->GetRankingTable();
    for (int i = 0; i < KXLeagueRankingTable::kEntries; ++i) {
        table.entries[i] = stKXRankingItem{};
        table.entries[i].rank = i + 1;
        std::snprintf(table.entries[i].name, sizeof table.entries[i].name, "Player%d", i);
        table.entries[i].score = 100 - i;
        table.entries[i].team = 83 + i;
    }
    Show(38);
    CKXLeagueRankingMenu* m = Current<CKXLeagueRankingMenu>();
    ASSERT_NE(m, nullptr);
    EXPECT_GT(Picture("online_ranking", false), 8);
    m->m_nCursor = 2;
    m->GoNext();
    m->m_nFilterStart = 0;
    EXPECT_GT(Picture("online_ranking_club_filter", false), 8);
}

}  // namespace

