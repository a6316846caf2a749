// The game over screen's player: the model matrix and clip times, the
// composed kit texture of the shown player (pixel probes), the angry clip
// played once per visit before the looping losing pose, and the screen drawn
// on the headless GL context with the player standing over the texts.
#include <GLES2/gl2.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "engine/render/Image.h"
#include "engine/render/OpenGLES20Context.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/menus/match/GameOverMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "tests/PngWriter.h"
#include "tests/engine/render/EglContext.h"
#include "tests/src/game/menus/editor/EditorFixture.h"

namespace {

using Over = CGameOverMenu;

const int kUserTeam = 5;

// RGB565 of a picture's pixel (0 outside it).
uint16_t PictureAt(const char* name, int x, int y)
{
    CMemoryStream s(name);
    CRgbImage image(s, false);
    s.Close();
    if (x >= image.m_width || y >= image.m_height || !image.m_pixels || image.m_bpp != 16)
        return 0;
    const uint8_t* p = image.m_pixels + ((size_t)y * image.m_width + x) * 2;
    return (uint16_t)(p[0] | p[1] << 8);
}

// ---- numbers without a screen -------------------------------------------------------

TEST(GameOverNumbers, ModelMatrixScalesByHeightAndStandsByOrientation)
{
    struct Height {
        int cm, factor;
    };
    for (const Height& c : {Height{150, 3248}, Height{160, 3248}, Height{178, 3248 + 783 * 18 / 36},
                            Height{196, 4031}, Height{210, 4031}}) {
        const GLTmatrix m = Over::ModelMatrix(0, c.cm);
        // A half turn about the vertical axis: x and z change sign, y stays.
        const double scale = 30.0 * c.factor * 16;
        EXPECT_NEAR(m.m[0] / scale, -1.0, 0.01) << c.cm;
        EXPECT_NEAR(m.m[5] / scale, 1.0, 0.001) << c.cm;
        EXPECT_NEAR(m.m[10] / scale, -1.0, 0.01) << c.cm;
        EXPECT_LT(std::abs(m.m[2]), 0.01 * scale) << c.cm;
        EXPECT_LT(std::abs(m.m[8]), 0.01 * scale) << c.cm;
    }
    struct Stand {
        int orientation;
        double y;
    };
    for (const Stand& o : {Stand{0, -1.8}, Stand{1, -1.6}, Stand{2, -1.5}, Stand{3, -1.6}, Stand{7, -1.8}}) {
        const GLTmatrix m = Over::ModelMatrix(o.orientation, 180);
        EXPECT_EQ(m.m[12], 0) << o.orientation;
        EXPECT_NEAR(m.m[13] / 65536.0, o.y, 1e-4) << o.orientation;
        EXPECT_EQ(m.m[14], -4 * 65536) << o.orientation;
    }
}

TEST(GameOverNumbers, AngryClipRunsOnceFromZeroThenThePoseLoops)
{
    // An angry clip of 44 frames and a pose of 48: the counter starts at -44.
    const int angry = 44 * 1024, pose = 48 * 1024;
    struct Case {
        int counter, time;
    };
    for (const Case& c : {Case{-44, 0}, Case{-43, 1024}, Case{-1, 43 * 1024}, Case{0, 0}, Case{1, 1024},
                          Case{47, 47 * 1024}, Case{48, 0}, Case{50, 2048}, Case{3000000, 3000000 % 48 * 1024}})
        EXPECT_EQ(Over::ClipTime(c.counter, angry, pose), c.time) << c.counter;
    // A period that is not a whole number of frames plays its whole frames.
    EXPECT_EQ(Over::ClipTime(-2, 2500, pose), 0);
    EXPECT_EQ(Over::ClipTime(-1, 2500, pose), 1024);
    EXPECT_EQ(Over::ClipTime(5, angry, 0), 0);
}

// ---- the screen -------------------------------------------------------------------------

class GameOverModel : public editortest::EditorFixture {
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
        if (m_gl) {
            g_pGL = m_savedGL;
            m_gl.reset();
        }
    }
    // A world cup around the user's team, as the team picker leaves it.
    void StartCompetition()
    {
        CTournament* t = CTournament::GetTournament();
        ASSERT_NE(t, nullptr);
        t->EnterTournament(CL_WORLD_CUP);
        ASSERT_TRUE(t->NewTournament());
        IMatchRuler* r = CTournament::GetCurTournament();
        ASSERT_NE(r, nullptr);
        r->InitTeams(kUserTeam, CL_WORLD_CUP);
    }
    CGameOverMenu* Open()
    {
        Show(32);
        return Current<CGameOverMenu>();
    }
    // The id of the player the screen shows: the 11th of the user's team.
    unsigned short ShownId()
    {
        std::vector<unsigned short> ids;
        CDataBase::GetTeamPlayIDs(kUserTeam, ids);
        return ids.size() > 10 ? ids[10] : 0;
    }
    // Gives the shown player these looks in the database.
    void SetLooks(int skin, int hair, int hairKind, int height)
    {
        CPlayerInfo* info = CDataBase::GetPlayerInfo(ShownId());
        ASSERT_NE(info, nullptr);
        info->data[22] = (uint8_t)skin;
        info->data[CPlayerInfo::kLooks2] = (uint8_t)(hair << 4 | hairKind);
        info->data[CPlayerInfo::kHeight] = (uint8_t)height;
    }
    // Leaves the screen and enters it again, as a new visit does.
    static void Revisit(CGameOverMenu* g)
    {
        g->OnExit();
        g->OnEnter();
    }
    // The frame on the screen, bottom row first.
    std::vector<unsigned char> ReadFrame()
    {
        const int w = gltest::EglContext::kWidth, h = gltest::EglContext::kHeight;
        std::vector<unsigned char> rgba((size_t)w * h * 4);
        glFinish();
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
    // Coloured (not grey) pixels above the game-over text, and the rows
    // they span (screen rows, top 0).
    static int FigurePixels(const std::vector<unsigned char>& rgba, int* top = nullptr, int* bottom = nullptr)
    {
        const int w = gltest::EglContext::kWidth, h = gltest::EglContext::kHeight;
        int n = 0, first = h, last = -1;
        for (int row = 0; row < 370; ++row)
            for (int x = 0; x < w; ++x) {
                const unsigned char* q = &rgba[((size_t)(h - 1 - row) * w + x) * 4];
                if (q[0] == q[1] && q[1] == q[2])
                    continue;
                ++n;
                first = std::min(first, row);
                last = std::max(last, row);
            }
        if (top)
            *top = first;
        if (bottom)
            *bottom = last;
        return n;
    }

    OpenGLES::OpenGLESContext* m_savedGL = nullptr;
    std::unique_ptr<OpenGLES::OpenGLESContext> m_gl;
};

TEST_F(GameOverModel, TextureWearsTheKitShoesAndTheShownPlayersSkinAndHair)
{
    StartCompetition();
    struct Looks {
        int skin, hair, kind;
        bool skinDrawn, hairDrawn;
    };
    const Looks cases[] = {
        {2, 3, 0, true, true},   // skin tone 3, hair colour 3
        {0, 1, 2, true, false},  // hair kind 2 has no hair picture
        {7, 1, 1, false, true},  // no skin tone past 4
        {5, 6, 0, false, false}, // nor a hair colour past 4
    };
    CGameOverMenu* g = nullptr;
    for (const Looks& c : cases) {
        SetLooks(c.skin, c.hair, c.kind, 180);
        if (!g) {
            g = Open();
            ASSERT_NE(g, nullptr);
        } else {
            Revisit(g);
        }
        SCOPED_TRACE("skin " + std::to_string(c.skin) + " hair " + std::to_string(c.hair) + " kind " +
                     std::to_string(c.kind));
        ASSERT_EQ(g->m_pPlayer, &g->m_player);
        EXPECT_EQ((unsigned short)g->m_player.PlayerID(), ShownId());
        ASSERT_NE(g->m_pPixels, nullptr);
        ASSERT_NE(g->m_pTexture, nullptr);
        auto texel = [&](int x, int y) { return g->m_pPixels[y * 256 + x]; };
        // The user's team's first kit at the left, the shoes from x 180.
        const char* kit = "Texture\\Texture_006_A.gtx";
        EXPECT_EQ(texel(10, 10), PictureAt(kit, 10, 10));
        EXPECT_EQ(texel(70, 164), PictureAt(kit, 70, 164));
        EXPECT_EQ(texel(50, 220), PictureAt(kit, 50, 220));
        EXPECT_EQ(texel(190, 10), PictureAt("Texture\\Texture_Shoe1.gtx", 10, 10));
        EXPECT_EQ(texel(220, 50), PictureAt("Texture\\Texture_Shoe1.gtx", 40, 50));
        // The face under the hair shows the skin tone; the top of the head
        // shows it only without hair.
        const std::string skin = "Texture\\Texture_SkinHair" + std::to_string(c.skin + 1) + ".gtx";
        const uint16_t face = c.skinDrawn ? PictureAt(skin.c_str(), 15, 15) : 0;
        EXPECT_EQ(texel(195, 84), face);
        if (c.skinDrawn) {
            EXPECT_EQ(texel(220, 169), PictureAt(skin.c_str(), 40, 100));
        }
        const uint16_t scalp = c.skinDrawn ? PictureAt(skin.c_str(), 10, 45) : 0;
        if (c.hairDrawn)
            EXPECT_NE(texel(190, 114), scalp) << "hair over the head";
        else
            EXPECT_EQ(texel(190, 114), scalp) << "no hair over the head";
    }
    // The texture: 256 x 256 under the player's name, linear filters.
    CM3DTexture2* t = g->m_pTexture.get();
    EXPECT_EQ(t->GetWidth(), 256);
    EXPECT_EQ(t->GetHeight(), 256);
    EXPECT_STREQ(t->GetName(), "Player.gtx");
    glBindTexture(GL_TEXTURE_2D, t->GetGLName());
    GLint magFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(magFilter, GL_LINEAR);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(GameOverModel, AngryClipPlaysOncePerVisitThenTheLosingPoseLoops)
{
    StartCompetition();
    CGameOverMenu* g = Open();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->CanDraw());
    CM3DXAnimationSet* angry = g->m_pAngrySet;
    CM3DXAnimationSet* pose = g->m_pLoseSet;
    ASSERT_NE(angry, pose);
    const int angryFrames = angry->GetPeriod() / 1024, posePeriod = pose->GetPeriod();
    ASSERT_GT(angryFrames, 10);
    ASSERT_GT(posePeriod, 10 * 1024);
    auto poseBound = [&] { return pose->GetInterpolatorByIndex(0)->GetTargetMatrix() != nullptr; };
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        Revisit(g);
        EXPECT_EQ(g->m_nAnimCounter, -angryFrames);
        EXPECT_FALSE(poseBound());
        // Frame by frame: the angry clip once from 0, then the pose from 0,
        // stepping 1024 and wrapping at its period.
        int angryShown = 0;
        const int frames = angryFrames + posePeriod / 1024 + 5;
        for (int f = 0; f < frames; ++f) {
            Frame();
            ASSERT_NE(g->m_pShownSet, nullptr);
            if (f < angryFrames) {
                EXPECT_EQ(g->m_pShownSet, angry) << f;
                EXPECT_EQ(g->m_nShownTime, f * 1024) << f;
                angryShown += g->m_pShownSet == angry;
            } else {
                EXPECT_EQ(g->m_pShownSet, pose) << f;
                EXPECT_EQ(g->m_nShownTime, (f - angryFrames) * 1024 % posePeriod) << f;
                EXPECT_TRUE(poseBound()) << f;
            }
        }
        EXPECT_EQ(angryShown, angryFrames);
    }
}

TEST_F(GameOverModel, ScreenWithoutABodyStaysUsable)
{
    // Without a device the body cannot load: nothing is drawn, the clip
    // counter stands still and going on still works.
    StartCompetition();
    CMenu* menu = m_f->m_pMenus[32];
    ASSERT_NE(menu, nullptr);
    CM3DDevice2* device = menu->m_pDevice;
    menu->m_pDevice = nullptr;
    CGameOverMenu* g = Open();
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->CanDraw());
    const int counter = g->m_nAnimCounter;
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(g->m_nAnimCounter, counter);
    EXPECT_EQ(g->m_pShownSet, nullptr);
    EXPECT_EQ(FigurePixels(ReadFrame()), 0);
    g->GoNext();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 19);
    menu->m_pDevice = device;
}

// The screen drawn whole and kept as pictures (build/artifacts/game_over):
// in the angry clip and in the losing pose.
TEST_F(GameOverModel, ScreenShowsThePlayerAndIsKept)
{
    StartCompetition();
    SetLooks(1, 0, 0, 185);
    CGameOverMenu* g = Open();
    ASSERT_NE(g, nullptr);
    const std::string dir = std::string(TOLVANE_ARTIFACTS_DIR) + "/game_over";
    mkdir(TOLVANE_ARTIFACTS_DIR, 0755);
    mkdir(dir.c_str(), 0755);
    auto shot = [&](const std::string& name) {
        const std::vector<unsigned char> rgba = ReadFrame();
        EXPECT_TRUE(testpng::WritePng(dir + "/" + name + ".png", rgba, gltest::EglContext::kWidth,
                                      gltest::EglContext::kHeight, 4, true));
        // A standing figure, taller than a third of the screen, above the
        // texts.
        int top = 0, bottom = 0;
        EXPECT_GT(FigurePixels(rgba, &top, &bottom), 3000) << name << ": no player drawn";
        EXPECT_GT(bottom - top, 160) << name << ": rows " << top << "-" << bottom;
        EXPECT_LT(bottom, 380) << name;
    };
    Revisit(g);
    for (int i = 0; i < 9; ++i)
        Frame();
    shot("32_game_over");
    for (int i = 0; i < 60 && g->m_pShownSet != g->m_pLoseSet; ++i)
        Frame();
    for (int i = 0; i < 12; ++i)
        Frame();
    EXPECT_EQ(g->m_pShownSet, g->m_pLoseSet) << "the losing pose never came";
    shot("32_game_over_pose");
}

}  // namespace
