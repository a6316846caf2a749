// One whole frame of the match scene drawn on the headless GL context: the
// game boots on the sample data straight into a CPU-versus-CPU friendly (the
// match state's own loading sets the presenter up and loads its bodies,
// kits and staff), both sides are lined up for the kick-off and the
// presenter draws them from the broadcast side. The picture is read back:
// every player must cover the pixels his projected position predicts, and
// each side's shirts must show its own kit colour. The pictures are kept
// under the test run's temporary area, folder scene_shots.
#include <gtest/gtest.h>

#include "tests/PngWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/render/OpenGLES20Context.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/AnimationManager.h"
#include "tests/TestSupport.h"
#include "tests/engine/render/EglFixture.h"
#include "tests/src/game/scene/KickOffScene.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"

namespace {

const int kW = gltest::EglContext::kWidth;
const int kH = gltest::EglContext::kHeight;
// The clear colour of the frame (no stadium is drawn): a grass green that
// no pixel of a lit body comes out as exactly.
const float kBackground[3] = {0.20f, 0.45f, 0.20f};
using kickoffscene::kFaceMinusZ;
using kickoffscene::kRenderPerMetre;

std::string ShotsDir()
{
    const char* tmp = std::getenv("TOLVANE_TEST_TMP");
    const std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/scene_shots";
    mkdir(dir.c_str(), 0755);
    return dir;
}

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// The colour's direction in the chroma plane, brightness removed, so a lit
// and a shaded pixel of one cloth compare equal.
Rgb Chroma(double r, double g, double b)
{
    const double sum = r + g + b + 1e-6;
    return Rgb{r / sum, g / sum, b / sum};
}

double Distance(const Rgb& a, const Rgb& b)
{
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

Rgb FromArgb(uint32_t c) { return Rgb{(double)((c >> 16) & 255), (double)((c >> 8) & 255), (double)(c & 255)}; }

// A game booted on the sample data into a running CPU-versus-CPU friendly,
// with the ES 2.0 layer on the headless context; shared by the tests of
// this file (booting a match takes a while).
class SceneFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::string data = scenegltest::SampleDataDir();
        if (data.empty() || !gltest::EglContext::Ready())
            return;
        s_scene = new kickoffscene::KickOffScene();
        s_scene->Boot(data, testsupport::MakeTempDir("scene_frame"));
    }
    static void TearDownTestSuite()
    {
        delete s_scene;
        s_scene = nullptr;
    }

    void SetUp() override
    {
        const std::string data = scenegltest::SampleDataDir();
        if (data.empty())
            GTEST_SKIP() << "TOLVANE_DATA_DIR is not set";
        ASSERT_TRUE(gltest::EglContext::Ready());
        ASSERT_TRUE(s_scene && s_scene->Running()) << "the match did not start";
        ai = s_scene->AI();
        tm = s_scene->Teams();
        presenter = s_scene->Presenter();
        ASSERT_NE(presenter, nullptr);
        ASSERT_NE(s_scene->Game()->GetGLCamera(), nullptr);
        s_scene->LineUpForKickOff();
    }
    static void Place(CPlayer* p, const M3DXVector3& logicPos, int facing)
    {
        kickoffscene::KickOffScene::Place(p, logicPos, facing);
    }

    // Films target (render units) from eye (render units) and draws one
    // live frame of the presenter alone over the plain background; returns
    // the pixels, bottom row first.
    std::vector<unsigned char> DrawFrom(const M3DXVector3& eye, const M3DXVector3& target)
    {
        OpenGLES::OpenGLES2::OpenGLES20Context* gl = s_scene->GL();
        s_scene->BeginFrame(eye, target, kBackground, kW, kH);
        // The matrices the frame is drawn with, for the projection below.
        std::copy_n(gl->getMatrixStack().getModelViewMatrix(), 16, view);
        std::copy_n(gl->getMatrixStack().getProjectionMatrix(), 16, projection);
        ai->Render();
        gl->glFinish();
        std::vector<unsigned char> rgba((size_t)kW * kH * 4);
        gl->glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    // Window position (x right, y up, pixels) of a render-unit point; false
    // behind the camera.
    bool Project(const M3DXVector3& renderPos, double* x, double* y) const
    {
        const double p[4] = {renderPos.x / 4096.0, renderPos.y / 4096.0, renderPos.z / 4096.0, 1.0};
        double e[4], c[4];
        for (int r = 0; r < 4; ++r)
            e[r] = view[r] * p[0] + view[4 + r] * p[1] + view[8 + r] * p[2] + view[12 + r] * p[3];
        for (int r = 0; r < 4; ++r)
            c[r] = projection[r] * e[0] + projection[4 + r] * e[1] + projection[8 + r] * e[2] +
                   projection[12 + r] * e[3];
        if (c[3] <= 1e-9)
            return false;
        *x = (c[0] / c[3] * 0.5 + 0.5) * kW;
        *y = (c[1] / c[3] * 0.5 + 0.5) * kH;
        return true;
    }

    static bool IsBackground(const unsigned char* px)
    {
        for (int k = 0; k < 3; ++k)
            if (std::abs((int)px[k] - (int)std::lround(kBackground[k] * 255)) > 2)
                return false;
        return true;
    }

    // What a player's part of the picture holds: the box from his feet to
    // the top of his head, as wide as a quarter of his height (a standing
    // body seen from any side fills much of it).
    struct Cover {
        bool inView = false;
        int pixels = 0;      // pixels of the box
        int covered = 0;     // non-background pixels of the box
        Rgb cloth;           // mean chroma of the saturated pixels of the torso
        int clothPixels = 0;
    };
    Cover Measure(const std::vector<unsigned char>& rgba, CPlayer* p) const
    {
        Cover c;
        const M3DXVector3& feet = p->m_Action.m_vRenderPos;
        const M3DXVector3 head(feet.x, feet.y + kRenderPerMetre * 18 / 10, feet.z);
        double fx, fy, hx, hy;
        if (!Project(feet, &fx, &fy) || !Project(head, &hx, &hy))
            return c;
        const double tall = hy - fy;
        if (tall < 4)
            return c;
        const int x0 = (int)std::floor(fx - tall / 8), x1 = (int)std::ceil(fx + tall / 8);
        const int y0 = (int)std::floor(fy), y1 = (int)std::ceil(hy);
        if (x0 < 0 || x1 >= kW || y0 < 0 || y1 >= kH)
            return c;
        c.inView = true;
        Rgb sum;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const unsigned char* px = &rgba[((size_t)y * kW + x) * 4];
                ++c.pixels;
                if (IsBackground(px))
                    continue;
                ++c.covered;
                // The torso: the upper half below the head.
                const double up = (y - fy) / tall;
                if (up < 0.45 || up > 0.8)
                    continue;
                const Rgb ch = Chroma(px[0], px[1], px[2]);
                sum.r += ch.r;
                sum.g += ch.g;
                sum.b += ch.b;
                ++c.clothPixels;
            }
        }
        if (c.clothPixels) {
            c.cloth = Rgb{sum.r / c.clothPixels, sum.g / c.clothPixels, sum.b / c.clothPixels};
        }
        return c;
    }

    static kickoffscene::KickOffScene* s_scene;

    CAIManager* ai = nullptr;
    CTeamManager* tm = nullptr;
    CAnimationManager* presenter = nullptr;
    float view[16] = {};
    float projection[16] = {};
};

kickoffscene::KickOffScene* SceneFrame::s_scene = nullptr;

TEST_F(SceneFrame, KickOffLineUpCoversItsPlacesInEachSidesKitColour)
{
    // From the main stand (+z), 45 m up and 110 m back from the centre spot.
    const std::vector<unsigned char> rgba =
        DrawFrom(M3DXVector3(0, 45 * kRenderPerMetre, 110 * kRenderPerMetre), M3DXVector3(0, 0, 0));
    EXPECT_TRUE(testpng::WritePng(ShotsDir() + "/kickoff.png", rgba, kW, kH, 4, true));

    int inView = 0, drawn = 0;
    Rgb sideCloth[2];
    int sideCount[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
            CPlayer* p = tm->GetTeam(side)->GetPlayer(i);
            const Cover c = Measure(rgba, p);
            if (!c.inView)
                continue;
            ++inView;
            // A drawn body fills a good part of its box.
            if (c.covered * 5 >= c.pixels)
                ++drawn;
            else
                ADD_FAILURE() << "side " << side << " player " << i << " covers " << c.covered << " of "
                              << c.pixels << " pixels";
            if (i == 0 || c.clothPixels < 4)
                continue;  // the goalkeepers wear kits of their own
            sideCloth[side].r += c.cloth.r;
            sideCloth[side].g += c.cloth.g;
            sideCloth[side].b += c.cloth.b;
            ++sideCount[side];
        }
    }
    // The view holds most of the line-up, and every player in it is drawn.
    EXPECT_GE(inView, 14);
    EXPECT_EQ(inView, drawn);
    // Each side's shirts take its own kit colour, nearer to it than to the
    // other side's.
    ASSERT_GT(sideCount[0], 0);
    ASSERT_GT(sideCount[1], 0);
    Rgb kit[2];
    for (int side = 0; side < 2; ++side) {
        sideCloth[side] = Rgb{sideCloth[side].r / sideCount[side], sideCloth[side].g / sideCount[side],
                              sideCloth[side].b / sideCount[side]};
        const Rgb c = FromArgb(CAnimationManager::GetPlayerColor(side));
        kit[side] = Chroma(c.r, c.g, c.b);
    }
    ASSERT_GT(Distance(kit[0], kit[1]), 0.05) << "the two sides' kits have one colour";
    for (int side = 0; side < 2; ++side)
        EXPECT_LT(Distance(sideCloth[side], kit[side]), Distance(sideCloth[side], kit[1 - side]))
            << "side " << side << " shirt chroma " << sideCloth[side].r << " " << sideCloth[side].g << " "
            << sideCloth[side].b;
    EXPECT_GT(Distance(sideCloth[0], sideCloth[1]), 0.03);
}

TEST_F(SceneFrame, CloseUpFromBehindShowsTheShirtBacks)
{
    // Three outfield players of side 0 side by side 3 m in front of the
    // centre spot, their backs to a camera 8 m behind them at head height.
    CTeam* team = tm->GetTeam(0);
    const int z = 3 * kRenderPerMetre;
    for (int k = 0; k < 3; ++k)
        Place(team->GetPlayer(8 + k), M3DXVector3((k - 1) * 2 * kRenderPerMetre * 16, 0, z * 16), kFaceMinusZ);
    const std::vector<unsigned char> rgba =
        DrawFrom(M3DXVector3(0, 17 * kRenderPerMetre / 10, z + 8 * kRenderPerMetre),
                 M3DXVector3(0, 10 * kRenderPerMetre / 10, z));
    EXPECT_TRUE(testpng::WritePng(ShotsDir() + "/closeup.png", rgba, kW, kH, 4, true));
    for (int k = 0; k < 3; ++k) {
        const Cover c = Measure(rgba, team->GetPlayer(8 + k));
        ASSERT_TRUE(c.inView) << k;
        EXPECT_GE(c.covered * 3, c.pixels) << k;
    }
}

}  // namespace
