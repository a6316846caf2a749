// The competition hub and the history challenges drawn on the headless GL
// context through the menu factory and kept as pictures (folder
// TOLVANE_ARTIFACTS, else TOLVANE_TEST_TMP/competition_shots): the hub of a
// cup in its group stage on the table and the fixtures, the hub of a won
// cup, and the chosen challenge's situation and line-ups. Each picture must
// show more than a handful of colours.
#include "tests/src/game/menus/editor/EditorFixture.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/OpenGLES20Context.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/menus/competition/CupLeagueMainMenu.h"
#include "src/game/menus/frontend/MLCheatMenu.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"
#include "tests/PngWriter.h"
#include "tests/engine/render/EglContext.h"

namespace {

std::string ShotsDir()
{
    const char* art = std::getenv("TOLVANE_ARTIFACTS");
    const char* tmp = std::getenv("TOLVANE_TEST_TMP");
    const std::string dir =
        art && *art ? std::string(art) : std::string(tmp && *tmp ? tmp : "/tmp") + "/competition_shots";
    mkdir(dir.c_str(), 0755);
    return dir;
}

class CompetitionShots : public editortest::EditorFixture {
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
    IMatchRuler* StartCup()
    {
        CTournament* t = CTournament::GetTournament();
        t->EnterTournament(CL_WORLD_CUP);
        EXPECT_TRUE(t->NewTournament());
        IMatchRuler* r = CTournament::GetCurTournament();
        if (r)
            r->InitTeams(5, CL_WORLD_CUP);
        return r;
    }

    OpenGLES::OpenGLESContext* m_savedGL = nullptr;
    std::unique_ptr<OpenGLES::OpenGLES2::OpenGLES20Context> m_gl;
};

TEST_F(CompetitionShots, HubAndChallenges)
{
    IMatchRuler* r = StartCup();
    ASSERT_NE(r, nullptr);
    CMLCheatMenu::MakeMyTeamWin(r);
    Show(19);
    CCupLeagueMainMenu* hub = Current<CCupLeagueMainMenu>();
    ASSERT_NE(hub, nullptr);
    // Each panel once its content has scrolled into the zone.
    const char* const kPanels[] = {"table", "fixtures", "last_results"};
    for (int panel = 0; panel < 3; ++panel) {
        hub->m_nPanel = panel;
        hub->m_nScroll = 70;
        EXPECT_GT(Shot(std::string("competition_019_hub_") + kPanels[panel]), 8);
    }
    for (int i = 0; i < 20 && !r->IsWin() && !r->IsGameOver(); ++i)
        r->HasMatch() ? CMLCheatMenu::MakeMyTeamWin(r) : r->GotoNextRound();
    Show(30);
    Show(19);
    Frames(5);
    EXPECT_GT(Shot("competition_019_hub_won"), 8);
    CTournament::GetTournament()->ExitTournament();

    Show(133);
    Frames(5);
    EXPECT_GT(Shot("competition_133_challenges"), 8);
    CTournament::GetTournament()->SetPlayingChallenge(6);
    Show(134);
    Frames(5);
    EXPECT_GT(Shot("competition_134_challenge_situation"), 8);
    Show(135);
    Frames(5);
    EXPECT_GT(Shot("competition_135_challenge_lineups"), 8);
    // The first challenge: the user's side a goal behind.
    CTournament::GetTournament()->SetPlayingChallenge(0);
    Show(134);
    Frames(5);
    EXPECT_GT(Shot("competition_134_first_challenge"), 8);
    Show(135);
    Frames(5);
    EXPECT_GT(Shot("competition_135_first_challenge_lineups"), 8);
    // Challenge 5 asks for six goals.
    CTournament::GetTournament()->SetPlayingChallenge(4);
    Show(134);
    Frames(5);
    EXPECT_GT(Shot("competition_134_six_goals"), 8);
    // Challenge 2 asks for a goal of one player.
    CTournament::GetTournament()->SetPlayingChallenge(1);
    Show(134);
    Frames(5);
    EXPECT_GT(Shot("competition_134_one_scorer"), 8);
}

}  // namespace
