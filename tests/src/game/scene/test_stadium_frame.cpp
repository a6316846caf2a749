// One frame of stadium 3 by night in the rain on the generated sample data,
// drawn on the headless ES 2.0 context and read back: the sky above the
// stands, the stands behind the pitch, the lit grass and the markings where
// the camera puts them; and the white goal frames of new and old stadiums
// seen from in front of each goal. The pictures are kept as test artifacts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/m3d/MathRandom.h"
#include "engine/render/OpenGLES20Context.h"
#include "src/game/scene/KXCamera.h"
#include "src/game/scene/PlayGround.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/VarsManager.h"
#include "tests/PngWriter.h"
#include "tests/engine/render/EglFixture.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"

using OpenGLES::OpenGLES2::OpenGLES20Context;

namespace {

const int kW = gltest::EglContext::kWidth;
const int kH = gltest::EglContext::kHeight;
const float kToScene = 1.0f / 4096.0f;

struct Vec {
    float x, y, z;
};

Vec Sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Norm(Vec a)
{
    const float l = std::sqrt(Dot(a, a));
    return {a.x / l, a.y / l, a.z / l};
}

// Column-major view and projection matrices.
void LookAt(Vec eye, Vec at, float m[16])
{
    const Vec f = Norm(Sub(at, eye)), s = Norm(Cross(f, {0, 1, 0})), u = Cross(s, f);
    const float r[16] = {s.x, u.x, -f.x, 0, s.y, u.y, -f.y, 0, s.z, u.z, -f.z, 0, -Dot(s, eye), -Dot(u, eye), Dot(f, eye), 1};
    std::memcpy(m, r, sizeof r);
}

void Perspective(float fovY, float aspect, float n, float f, float m[16])
{
    const float t = 1.0f / std::tan(fovY * 0.5f);
    const float r[16] = {t / aspect, 0, 0, 0, 0, t, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0, 2 * f * n / (n - f), 0};
    std::memcpy(m, r, sizeof r);
}

void Mul(const float m[16], const float v[4], float out[4])
{
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
}

class StadiumFrame : public scenegltest::SampleGlTest {
public:
    void SetUp() override
    {
        scenegltest::SampleGlTest::SetUp();
        if (SetUpStopped())
            return;
        VarsManager::createAllVars();
    }
    void TearDown() override
    {
        if (gl)
            VarsManager::resetAllVars();
        SampleGlTest::TearDown();
    }

    // Pixel (x from the left, y from the bottom) of a point in render units.
    bool Project(Vec p, int* px, int* py) const
    {
        const float w[4] = {p.x * kToScene, p.y * kToScene, p.z * kToScene, 1.0f};
        float e[4], c[4];
        Mul(view, w, e);
        Mul(projection, e, c);
        if (c[3] <= 0.0f)
            return false;
        *px = (int)std::lround((c[0] / c[3] * 0.5f + 0.5f) * kW);
        *py = (int)std::lround((c[1] / c[3] * 0.5f + 0.5f) * kH);
        return *px >= 0 && *px < kW && *py >= 0 && *py < kH;
    }

    float view[16] = {};
    float projection[16] = {};
};

bool IsClear(const unsigned char* p) { return p[0] > 240 && p[1] < 15 && p[2] > 240; }
bool IsGrass(const unsigned char* p) { return p[1] > p[0] + 20 && p[1] > p[2] + 20; }
bool IsLine(const unsigned char* p) { return p[0] > 120 && p[1] > 150 && p[2] > 120; }

// Draws one frame of a stadium from behind the +z touch line, 40 m up, off
// live play (so the sky, roofs and spots are drawn), and keeps the picture.
// What a frame draws after the clear; by default the stadium's steps.
using FrameDraw = std::function<void(CPlayGround&, OpenGLES20Context*)>;
// Whether the stadiums the next frames set up draw their sky behind the
// structure (the default) or first.
bool g_skyBehind = true;

std::vector<unsigned char> RenderStadium(StadiumFrame& f, int stadium, int weather, int night, const char* file,
                                         bool checkLoaded, Vec eye = {0, 6400, 14000}, Vec at = {0, 0, -800},
                                         const FrameDraw& draw = nullptr)
{
    // The textures the match registers for the stadium's parts.
    CM3DTextureManager textures;
    char name[64];
    const bool mea = stadium == 3 || stadium == 4;
    if (gStadiumIsNew(stadium)) {
        for (char l : std::string("ABFK")) {
            std::snprintf(name, sizeof name, "%sStadium_%02d%c.pvr", mea ? "mea\\" : "pvr\\", stadium, l);
            textures.AddTextureToManager(name);
        }
        if (mea)
            std::snprintf(name, sizeof name, "mea\\Stadium_%02dc.pvr", stadium);
        else
            std::snprintf(name, sizeof name, "mea\\Stadium_%02dC_noe.pvr", stadium);
        textures.AddTextureToManager(name);
        if (stadium == 16)
            textures.AddTextureToManager("pvr\\Stadium_16D.pvr");
    } else {
        const char* suffix = night ? "_night" : weather ? "_Dark" : "";
        for (char l : std::string("AB")) {
            std::snprintf(name, sizeof name, "stadiumold\\stadium_%02d%c%s.gtx", stadium, l, suffix);
            textures.AddTextureToManager(name);
        }
    }
    textures.LoadTextureManager();

    CM3DDevice2 device(nullptr);
    CKXCamera camera;
    camera.m_eCameraMode = CAMERAMODE_ENTRANCE;
    camera.m_vEye = M3DXVector3((int)eye.x, (int)eye.y, (int)eye.z);
    camera.m_vLookAt = M3DXVector3((int)at.x, (int)at.y, (int)at.z);

    CPlayGround pg;
    pg.Initialize(&device, &camera, &textures, stadium, (WEATHERPARTIAL_TYPE)weather, (DAYNIGHT_TYPE)night);
    pg.SetStadium16Texture(textures.GetTextureFromName("Stadium_16D.pvr"));
    EXPECT_TRUE(pg.IsSkyBehindStructure()) << "the default";
    pg.SetSkyBehindStructure(g_skyBehind);
    if (checkLoaded) {
        EXPECT_NE(nullptr, pg.GetLightMapTexture());
        EXPECT_NE(nullptr, pg.GetGrassTexture());
        EXPECT_GT(pg.GetPartMesh('A')->m_nVertexCount, 0);
        EXPECT_GT(pg.GetPartMesh('B')->m_nVertexCount, 0);
        EXPECT_NE(nullptr, pg.GetLightMapUVs('B'));
        EXPECT_GT(pg.GetPartMesh('L')->m_nVertexCount, 0) << "markings mesh";
        EXPECT_GT(pg.GetPartMesh('S')->m_nVertexCount, 0) << "sky box";
    }

    LookAt({eye.x * kToScene, eye.y * kToScene, eye.z * kToScene}, {at.x * kToScene, at.y * kToScene, at.z * kToScene},
           f.view);
    Perspective(50.0f * 3.14159265f / 180.0f, (float)kW / (float)kH, 0.05f, 20.0f, f.projection);
    OpenGLES20Context* gl = f.gl.get();
    gl->glViewport(0, 0, kW, kH);
    gl->glClearColor(1, 0, 1, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->glMatrixMode(GL_PROJECTION);
    gl->glLoadMatrixf(f.projection);
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glLoadMatrixf(f.view);
    gl->glEnableClientState(GL_VERTEX_ARRAY);

    if (draw) {
        draw(pg, gl);
    } else {
        pg.DrawPlayGround(true);
        pg.DrawPlayGround_Step3(true);
    }
    gl->glDisable(GL_FOG);
    gl->glFinish();

    std::vector<unsigned char> rgba((size_t)kW * kH * 4);
    gl->glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const char* tmp = std::getenv("TOLVANE_TEST_TMP");
    const std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/scene_shots";
    mkdir(dir.c_str(), 0755);
    EXPECT_TRUE(testpng::WritePng(dir + "/" + file, rgba, kW, kH, 4, true));
    return rgba;
}

TEST_F(StadiumFrame, Stadium3AtNightInTheRain)
{
    const std::vector<unsigned char> rgba = RenderStadium(*this, 3, WEATHER_RAIN, DAYNIGHT_NIGHT,
                                                          "stadium03_night_rain.png", true);
    auto px = [&](int x, int y) { return &rgba[((size_t)y * kW + x) * 4]; };

    // Nothing of the clear colour is left: the sky box closes the picture.
    int clear = 0;
    for (int y = 0; y < kH; y += 4)
        for (int x = 0; x < kW; x += 4)
            clear += IsClear(px(x, y));
    EXPECT_EQ(0, clear);
    // The top rows are night sky: dark, blue above red.
    const unsigned char* sky = px(kW / 2, kH - 3);
    EXPECT_LT(sky[0], 80);
    EXPECT_GE(sky[2], sky[0]);
    // Grass where the pitch is, away from the lines.
    int x, y;
    ASSERT_TRUE(Project({4000, 0, 2000}, &x, &y));
    EXPECT_TRUE(IsGrass(px(x, y))) << (int)px(x, y)[0] << "," << (int)px(x, y)[1] << "," << (int)px(x, y)[2];
    // The far stand behind the pitch: neither sky nor grass.
    ASSERT_TRUE(Project({0, 1800, -9200}, &x, &y));
    const unsigned char* stand = px(x, y);
    EXPECT_FALSE(IsGrass(stand));
    EXPECT_FALSE(IsClear(stand));
    EXPECT_NE(std::memcmp(stand, sky, 3), 0);
    // The centre circle and the halfway line are line-coloured where they project.
    struct Mark {
        Vec p;
        const char* what;
    };
    const Mark marks[] = {{{1500, 0, 0}, "circle east"}, {{-1500, 0, 0}, "circle west"},
                          {{0, 0, 1500}, "circle near"}, {{0, 0, 4000}, "halfway line"},
                          {{-5760, 0, 0}, "left penalty area"}};
    for (const Mark& m : marks) {
        ASSERT_TRUE(Project(m.p, &x, &y)) << m.what;
        bool line = false;
        for (int dy = -2; dy <= 2 && !line; ++dy)
            for (int dx = -2; dx <= 2 && !line; ++dx)
                if (x + dx >= 0 && x + dx < kW && y + dy >= 0 && y + dy < kH)
                    line = IsLine(px(x + dx, y + dy));
        EXPECT_TRUE(line) << m.what << " at " << x << "," << y;
    }
}


TEST_F(StadiumFrame, OtherStadiumsShowGrassUnderASkyOrTheirStands)
{
    struct Case {
        int stadium, weather, night;
        const char* file;
    };
    const Case cases[] = {{0, WEATHER_FINE, DAYNIGHT_DAY, "stadium00_day.png"},
                          {8, WEATHER_FINE, DAYNIGHT_NIGHT, "stadium08_old_night.png"},
                          {16, WEATHER_SNOW, DAYNIGHT_DAY, "stadium16_day_snow.png"}};
    for (const Case& c : cases) {
        // From the top of the near stand, under its roof.
        const std::vector<unsigned char> rgba =
            RenderStadium(*this, c.stadium, c.weather, c.night, c.file, false, Vec{0, 2600, 7600});
        int clear = 0, grass = 0;
        for (size_t i = 0; i < rgba.size(); i += 16) {
            const unsigned char* p = &rgba[i];
            clear += IsClear(p);
            const bool snow = p[0] > 140 && p[1] > 140 && p[2] > 140 && std::abs(p[0] - p[2]) < 40;
            grass += IsGrass(p) || (c.weather == WEATHER_SNOW && snow);
        }
        EXPECT_EQ(0, clear) << c.file;
        EXPECT_GT(grass, (int)(rgba.size() / 16 / 5)) << c.file;
    }
}

// The posts and the crossbar of both goals, seen from the pitch 18 m in
// front of each goal: white where the match puts them (post axes at
// z = +-633.75 render units on the goal line, crossbar axis 400 up). A new
// stadium carries them in its structure, an old one draws its cages.
TEST_F(StadiumFrame, BothGoalsShowTheirWhitePostsAndCrossbar)
{
    struct Case {
        int stadium, weather, night;
    };
    const Case cases[] = {{0, WEATHER_FINE, DAYNIGHT_DAY},
                          {3, WEATHER_RAIN, DAYNIGHT_NIGHT},
                          {8, WEATHER_FINE, DAYNIGHT_DAY},
                          {16, WEATHER_FINE, DAYNIGHT_DAY}};
    const float kPostZ = 633.75f, kBarY = 400.0f, kGoalX = 8448.0f;
    auto white = [](const unsigned char* p) {
        const int lo = std::min(p[0], std::min(p[1], p[2])), hi = std::max(p[0], std::max(p[1], p[2]));
        return lo > 170 && hi - lo < 60;
    };
    for (const Case& c : cases) {
        for (int sign = -1; sign <= 1; sign += 2) {
            char file[48];
            std::snprintf(file, sizeof file, "goal_frame_%02d_%s.png", c.stadium, sign < 0 ? "west" : "east");
            const Vec eye = {(float)sign * 5600.0f, 320.0f, 0.0f};
            const Vec at = {(float)sign * kGoalX, 200.0f, 0.0f};
            const std::vector<unsigned char> rgba =
                RenderStadium(*this, c.stadium, c.weather, c.night, file, false, eye, at);
            auto px = [&](int x, int y) { return &rgba[((size_t)y * kW + x) * 4]; };
            struct Point {
                Vec p;
                const char* what;
            };
            const Point points[] = {
                {{sign * kGoalX, 80, -kPostZ}, "left post low"},   {{sign * kGoalX, 200, -kPostZ}, "left post"},
                {{sign * kGoalX, 330, -kPostZ}, "left post high"}, {{sign * kGoalX, 80, kPostZ}, "right post low"},
                {{sign * kGoalX, 200, kPostZ}, "right post"},      {{sign * kGoalX, 330, kPostZ}, "right post high"},
                {{sign * kGoalX, kBarY, -350}, "bar left"},        {{sign * kGoalX, kBarY, 0}, "bar middle"},
                {{sign * kGoalX, kBarY, 350}, "bar right"},
            };
            for (const Point& pt : points) {
                int x, y;
                ASSERT_TRUE(Project(pt.p, &x, &y)) << pt.what;
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx)
                        if (x + dx >= 0 && x + dx < kW && y + dy >= 0 && y + dy < kH)
                            found = white(px(x + dx, y + dy));
                const unsigned char* p = px(x, y);
                EXPECT_TRUE(found) << file << ": " << pt.what << " at " << x << "," << y << " is " << (int)p[0]
                                   << "," << (int)p[1] << "," << (int)p[2];
            }
        }
    }
}

// The sky drawn behind the structure leaves the picture as the sky drawn
// first: every pixel the same, from the cameras of the walk-out (low, close
// to the stands), the live view and the goals, by day and night, in new
// stadiums (which draw it behind), stadium 16 and an old one (which keep
// it first).
TEST_F(StadiumFrame, SkyBehindTheStructureLeavesThePictureAsTheSkyFirst)
{
    struct Case {
        int stadium, weather, night;
        Vec eye, at;
        const char* name;
    };
    const Case cases[] = {
        {3, WEATHER_RAIN, DAYNIGHT_NIGHT, {0, 6400, 14000}, {0, 0, -800}, "03_high"},
        {0, WEATHER_FINE, DAYNIGHT_DAY, {0, 2600, 7600}, {0, 0, -800}, "00_stand"},
        {0, WEATHER_FINE, DAYNIGHT_DAY, {-2400, 300, 3000}, {-1200, 900, -9000}, "00_walkout"},
        {3, WEATHER_FINE, DAYNIGHT_DAY, {6000, 300, -2000}, {9000, 700, 6000}, "03_walkout"},
        {0, WEATHER_FINE, DAYNIGHT_DAY, {5600, 320, 0}, {8448, 200, 0}, "00_goal"},
        {16, WEATHER_SNOW, DAYNIGHT_DAY, {0, 2600, 7600}, {0, 0, -800}, "16_stand"},
        {8, WEATHER_FINE, DAYNIGHT_NIGHT, {0, 2600, 7600}, {0, 0, -800}, "08_stand"},
    };
    const uint64_t seed = Math::GetPresentationRandomState();
    for (const Case& c : cases) {
        char first[64], behind[64];
        std::snprintf(first, sizeof first, "sky_first_%s.png", c.name);
        std::snprintf(behind, sizeof behind, "sky_behind_%s.png", c.name);
        // The crowd's wave phases are drawn at random: the same for both.
        Math::SetPresentationRandomState(seed);
        g_skyBehind = false;
        const std::vector<unsigned char> a = RenderStadium(*this, c.stadium, c.weather, c.night, first, false, c.eye, c.at);
        Math::SetPresentationRandomState(seed);
        g_skyBehind = true;
        const std::vector<unsigned char> b = RenderStadium(*this, c.stadium, c.weather, c.night, behind, false, c.eye, c.at);
        ASSERT_EQ(a.size(), b.size());
        int differ = 0, firstAt = -1;
        for (size_t i = 0; i < a.size(); i += 4) {
            if (std::memcmp(&a[i], &b[i], 3) != 0) {
                if (firstAt < 0)
                    firstAt = (int)(i / 4);
                ++differ;
            }
        }
        EXPECT_EQ(0, differ) << c.name << ": first at " << firstAt % kW << "," << firstAt / kW;
    }
    g_skyBehind = true;
}

// Drawn behind, the sky fills only what is still at the cleared depth: a
// square drawn before it keeps its colour, and the picture is the one of the
// sky drawn first and the square over it.
TEST_F(StadiumFrame, SkyBehindFillsOnlyWhatNothingCovers)
{
    // A red square over the left half of the screen at mid depth.
    auto square = [](OpenGLES20Context* gl, float depth) {
        float projection[16], view[16];
        gl->glGetFloatv(GL_PROJECTION_MATRIX, projection);
        gl->glGetFloatv(GL_MODELVIEW_MATRIX, view);
        gl->glMatrixMode(GL_PROJECTION);
        gl->glLoadIdentity();
        gl->glMatrixMode(GL_MODELVIEW);
        gl->glLoadIdentity();
        const float quad[] = {-1, -1, depth, 0, -1, depth, -1, 1, depth, 0, 1, depth};
        gl->glDisable(GL_TEXTURE_2D);
        gl->glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        gl->glDisableClientState(GL_COLOR_ARRAY);
        gl->glEnableClientState(GL_VERTEX_ARRAY);
        gl->glVertexPointer(3, GL_FLOAT, 0, quad);
        gl->glColor4f(1, 0, 0, 1);
        gl->glEnable(GL_DEPTH_TEST);
        gl->glDepthFunc(GL_LESS);
        gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        gl->glColor4f(1, 1, 1, 1);
        gl->glEnable(GL_TEXTURE_2D);
        gl->glMatrixMode(GL_PROJECTION);
        gl->glLoadMatrixf(projection);
        gl->glMatrixMode(GL_MODELVIEW);
        gl->glLoadMatrixf(view);
    };
    const uint64_t seed = Math::GetPresentationRandomState();
    const std::vector<unsigned char> behind =
        RenderStadium(*this, 0, WEATHER_FINE, DAYNIGHT_DAY, "sky_behind_square.png", false, {0, 2600, 7600},
                      {0, 0, -800}, [&](CPlayGround& pg, OpenGLES20Context* gl) {
                          square(gl, 0.0f);
                          pg.DrawSkyBoxBehind();
                      });
    Math::SetPresentationRandomState(seed);
    const std::vector<unsigned char> after =
        RenderStadium(*this, 0, WEATHER_FINE, DAYNIGHT_DAY, "sky_then_square.png", false, {0, 2600, 7600},
                      {0, 0, -800}, [&](CPlayGround& pg, OpenGLES20Context* gl) {
                          gl->glDisable(GL_DEPTH_TEST);
                          pg.DrawSkyBox();
                          square(gl, 0.0f);
                      });
    auto px = [&](const std::vector<unsigned char>& rgba, int x, int y) { return &rgba[((size_t)y * kW + x) * 4]; };
    int red = 0, sky = 0;
    for (int y = 2; y < kH; y += 8) {
        for (int x = 2; x < kW; x += 8) {
            const unsigned char* p = px(behind, x, y);
            const bool isRed = p[0] == 255 && p[1] == 0 && p[2] == 0;
            if (x < kW / 2 - 2) {
                red += isRed;
            } else if (x > kW / 2 + 2) {
                sky += !isRed && !IsClear(p);
            }
        }
    }
    const int columns = (kW / 2 - 4) / 8, rows = kH / 8;
    EXPECT_GE(red, columns * rows) << "the square kept its colour";
    EXPECT_GE(sky, columns * rows / 4) << "the sky box fills the top of the rest";
    EXPECT_TRUE(after == behind) << "as the sky first and the square over it";
}

}  // namespace
