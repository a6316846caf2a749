// The coaches' bodies: bench positions, file names of the looks, level of
// detail by distance, the one clip every request plays, set-up through the
// presenter, what a frame draws (both coaches or one, the switch), the
// walk-out shadow strokes, the expression textures (and a picture whose
// header is refused), and the sample coach drawn on the headless GL context.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "engine/m3d/MathRandom.h"
#include "engine/render/OpenGLES20Context.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/setpiece/PlacementReposition.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/Coach.h"
#include "src/game/scene/CoachAnimManager.h"
#include "src/system/ResFile.h"
#include "src/system/VarsManager.h"
#include "tests/engine/m3d/M3DTestUtil.h"
#include "tests/engine/render/EglFixture.h"
#include "tests/src/game/scene/PresenterTestUtil.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"
#include "tools/lib/ImageWriter.h"

namespace {

// Checks the coaches from plain lookups up to pixels. The first tests call static helpers for
// positions, file names and detail levels, with no match behind them. The CoachAnim fixture then
// builds a match whose presenter loads through a fake loader and draws into recorded GL calls, so
// its tests judge by names asked for and calls counted. The last fixture repeats the set-up with
// real files and a real context and reads the screen back. In both, the presenter needs its 3D
// device before it creates the coach manager, and the manager is released before the presenter
// goes.
TEST(CoachBench, HomePositionsByStadium)
{
    // The second column moves both coaches toward x = 0: in stadium 0, 669 - 2538 = -1869 and 2548
    // - 669 = 1879. Stadiums 3 and 4 start from 2558 on both sides, and stadium 6 has its bench
    // further back in z.
    struct Case {
        int stadium, b;
        int x0, x1, z;
    } cases[] = {
        {3, 669, 669 - 2558, 2558 - 669, -6135}, {4, 669, 669 - 2558, 2558 - 669, -6135},
        {6, 669, 669 - 2538, 2548 - 669, -6435}, {0, 669, 669 - 2538, 2548 - 669, -6135},
        {9, 669, 669 - 2538, 2548 - 669, -6135}, {2, 0, -2538, 2548, -6135},
        {3, 0, -2558, 2558, -6135},
    };
    for (const Case& c : cases) {
        M3DXVector3 p[2];
        CCoachAnimManager::HomePositions(c.stadium, c.b, p);
        EXPECT_EQ(c.x0, p[0].x) << c.stadium;
        EXPECT_EQ(c.x1, p[1].x) << c.stadium;
        EXPECT_EQ(10, p[0].y);
        EXPECT_EQ(c.z, p[0].z) << c.stadium;
        EXPECT_EQ(c.z, p[1].z) << c.stadium;
    }
}

TEST(CoachLooks, FileNames)
{
    char s[64];
    // Variants count from 0 but file names from 1, so variant 2 is Coach3. Level 0 adds _lower,
    // level 1 adds nothing and level 2 adds _high.
    struct {
        int variant, level;
        const char* name;
    } models[] = {{0, 0, "Coach1_lower.smesh"}, {1, 1, "Coach2.smesh"}, {2, 1, "Coach3.smesh"},
                  {2, 2, "Coach3_high.smesh"}};
    for (const auto& m : models) {
        CCoachAnimManager::ModelName(m.variant, m.level, s, sizeof s);
        EXPECT_STREQ(m.name, s);
    }
    CCoachAnimManager::BaseTextureName(2, 5, s, sizeof s);
    EXPECT_STREQ("Coach3_06.gtx", s);
    const char* overlays[3] = {"Coach2_Angry.gtx", "Coach2_Argue.gtx", "Coach2_Encourage.gtx"};
    // Expressions 2 to 4 have an overlay picture. Expression 1 has none, and the false result
    // tells the caller not to use the buffer as a name.
    for (int e = 2; e <= 4; ++e) {
        ASSERT_TRUE(CCoachAnimManager::OverlayTextureName(1, e, s, sizeof s));
        EXPECT_STREQ(overlays[e - 2], s);
    }
    EXPECT_FALSE(CCoachAnimManager::OverlayTextureName(1, 1, s, sizeof s));
    // These are the highest allowed index, not a count: variant 2 may use 0 to 5, and index 5
    // names the file ending in _06.
    EXPECT_EQ(2, CCoachAnimManager::TextureVariantRange(0));
    EXPECT_EQ(1, CCoachAnimManager::TextureVariantRange(1));
    EXPECT_EQ(5, CCoachAnimManager::TextureVariantRange(2));
    EXPECT_STREQ("stand_idle.anim", CCoachAnimManager::szCoachActName[COACH_ACT_STAND_IDLE]);
    EXPECT_STREQ("PV_27_coach_handclasp_02.anim", CCoachAnimManager::szCoachActName[26]);
}

TEST(CoachLooks, LevelOfDetailByDistance)
{
    // Both limits are pinned from each side: 10000 is still drawn and 10001 is not, even for a
    // featured coach, while 2500 is low detail and 2499 is normal. A featured coach in range gets
    // level 2.
    struct {
        int distance;
        bool featured;
        int level;
    } cases[] = {{10001, false, -1}, {10001, true, -1}, {10000, false, 0}, {2500, false, 0},
                 {2499, false, 1},   {0, false, 1},     {2500, true, 2},   {100, true, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(c.level, CCoachAnimManager::SelectLevel(c.distance, c.featured)) << c.distance;
}

// Makes bodies with one frame and a clip of 30 frames; records every name.
class FakeLoader : public presentertest::RecordingLoader {
public:
    // Counts clip loads, so a test can tell a clip that is shared from one that is loaded again
    // for each request.
    int clips = 0;
    // The single frame is named Bip01 like the track in LoadAnimation, which gives the clip a
    // frame to move without a real model file.
    std::unique_ptr<CM3DXSkinMesh> LoadSkinMesh(const char* name, CM3DDevice2* device, CM3DTextureManager*) override
    {
        names.push_back(name);
        auto body = std::make_unique<CM3DXSkinMesh>();
        body->m_pFrameRoot = new M3DXFrame();
        std::strcpy(body->m_pFrameRoot->Name, "Bip01");
        body->m_pDevice = device;
        return body;
    }
    std::unique_ptr<CM3DTexture2> LoadTexture(const char* name, int, int, MIPMAP_METHOD) override
    {
        names.push_back(name);
        return std::make_unique<CM3DTexture2>(nullptr, nullptr, 0, 0, 0, 0, 0, name);
    }
    // Registers the set with the controller itself before returning it, as the caller gets only a
    // plain pointer. Two identity keys, at 0 and 30 * 1024 = 30720, give the clip a length without
    // moving the body.
    CM3DXAnimationSet* LoadAnimation(CM3DXAnimationController* controller, const char* name) override
    {
        names.push_back(name);
        ++clips;
        auto* set = new CM3DXAnimationSet(name);
        auto* track = new CM3DXKeyFrameInterpolator_Matrix("Bip01", 2);
        M3DXMatrix m;
        m.LoadIdentity();
        track->AddMatrixKey(m, 0);
        track->AddMatrixKey(m, 30 * 1024);
        set->AddInterpolator(track);
        controller->RegisterAnimationSet(set);
        return set;
    }
    int Count(const std::string& n) const
    {
        int k = 0;
        for (const std::string& s : names)
            k += s == n;
        return k;
    }
};

class CoachAnim : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed seed makes the looks picked at set-up the same on every run.
        Math::SeedRandom(3);
        presentertest::MakeMatch(ball, device, tm, presenter, [](CDevice& d) {
            d.GetMatchInfo()->m_nAIType = 0;
            d.GetMatchInfo()->m_nStadium = 2;
        });
        device3D = std::make_unique<CM3DDevice2>(nullptr);
        M3DXMatrix identity;
        identity.LoadIdentity();
        // Under an identity view the depth of a point depends only on its own z, which lets a test
        // choose a coach's distance through its position.
        device3D->SetTransform(M3DTS_VIEW, &identity);
        presenter->m_pDevice3D = device3D.get();
        // The loader has to be in place before the next line, because creating the manager already
        // loads the models, textures and clip through it.
        presenter->SetAssetLoader(&loader);
        presenter->CreateCoachAnimManager(nullptr);
        manager = presenter->GetCoachAnimManager();
    }
    void TearDown() override
    {
        // The manager goes first, while the presenter and the coaches that point to it still
        // exist. The vars are reset last because one test turns the coach switch off.
        presenter->ReleaseCoachAnimManager();
        presenter.reset();
        VarsManager::resetAllVars();
    }
    // Empties the call log, draws once and counts Translatef, which stands for one drawn coach.
    // The log is left filled, so tests can go on to count other calls of the same frame.
    int DrawnCoaches()
    {
        gl.calls.clear();
        presenter->RenderCoaches();
        return gl.Count("Translatef");
    }

    // Members are destroyed in reverse order, so what the presenter points to, such as the loader
    // and the 3D device, is declared before it and outlives it.
    m3dtest::RecordingGL gl;
    FakeLoader loader;
    CFootBall ball;
    std::unique_ptr<CDevice> device;
    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CM3DDevice2> device3D;
    std::unique_ptr<CAnimationManager> presenter;
    CCoachAnimManager* manager = nullptr;
};

TEST_F(CoachAnim, SetUpPlacesBothCoachesSeatedWithTheirLooks)
{
    ASSERT_NE(nullptr, manager);
    for (int i = 0; i < 2; ++i) {
        CCoach* c = tm->GetTeam(i)->m_pCoach.get();
        ASSERT_EQ(c, manager->GetCoach(i));
        EXPECT_EQ(g_vecCoachPosList[i].x, c->GetOriginalPosition().x);
        EXPECT_EQ(g_vecCoachPosList[i].z, c->GetAinimPos().z);
        EXPECT_EQ(8, c->GetCurState());
        EXPECT_EQ(manager, c->m_pAnimManager);
        EXPECT_GE(manager->m_nModelVariant[i], 0);
        EXPECT_LE(manager->m_nModelVariant[i], 2);
        EXPECT_GE(manager->m_nTextureVariant[i], 0);
        EXPECT_LE(manager->m_nTextureVariant[i], CCoachAnimManager::TextureVariantRange(manager->m_nModelVariant[i]));
        // Both coaches may have picked the same variant, so a model name can be asked for more
        // than once; the check is for at least one load.
        for (int level = 0; level < 3; ++level) {
            char name[64];
            CCoachAnimManager::ModelName(manager->m_nModelVariant[i], level, name, sizeof name);
            EXPECT_GE(loader.Count(name), 1) << name;
            EXPECT_NE(nullptr, manager->GetMesh(i, level));
        }
        EXPECT_NE(nullptr, manager->GetTexture(i));
    }
    EXPECT_EQ(669 - 2538, g_vecCoachPosList[0].x);
    EXPECT_EQ(2548 - 669, g_vecCoachPosList[1].x);
}

TEST_F(CoachAnim, EveryRequestPlaysTheStandIdleClipLoadedOnce)
{
    CM3DXAnimationSet* idle = manager->GetAnimationSet(COACH_ACT_STAND_IDLE);
    ASSERT_NE(nullptr, idle);
    // An action without a clip of its own falls back to the idle one. The loop further down checks
    // that the fallback isn't stored in that action's slot, which stays null.
    for (int a = 0; a < COACH_ACT_COUNT; ++a)
        EXPECT_EQ(idle, manager->GetAnimationSet(a)) << a;
    EXPECT_EQ(1, loader.clips);
    EXPECT_EQ(1, loader.Count("coach_act\\stand_idle.anim"));
    for (int a = 0; a < COACH_ACT_COUNT; ++a) {
        if (a != COACH_ACT_STAND_IDLE) {
            EXPECT_EQ(nullptr, manager->m_pAnimSet[a]) << a;
        }
    }
    // The states time themselves by that clip.
    CCoach* c = manager->GetCoach(0);
    // A new command takes its length from the clip it is given, so the coach's period must equal
    // that of the idle clip.
    c->SetCommand(20);
    EXPECT_EQ(idle->GetPeriod(), c->m_nPeriod);
    EXPECT_EQ(idle, c->m_pAnimationSet);
}

TEST_F(CoachAnim, BothCoachesInAMatchOneInTrainingNoneWithTheSwitchOff)
{
    EXPECT_EQ(2, DrawnCoaches());
    device->GetMatchInfo()->m_nAIType = 7;
    EXPECT_EQ(1, DrawnCoaches());
    device->GetMatchInfo()->m_nAIType = 0;
    VarsManager::setVarClamped(CAnimationManager::kVarCoachAndBench, 0);
    EXPECT_EQ(0, DrawnCoaches());
    // The environment-map flag is static and shared by skinned meshes, so a frame that draws no
    // coach must still leave it off.
    EXPECT_FALSE(CM3DXSkinMesh::s_bEnvMapActive);
}

TEST_F(CoachAnim, DistanceChoosesTheModelAndTheLighting)
{
    // With the identity view a point's depth is its -z.
    device->GetMatchInfo()->m_nAIType = 7;  // team 0's coach only
    CCoach* c = manager->GetCoach(0);
    const std::string lightingOn = "Enable(" + m3dtest::Hex(m3dgl::LIGHTING) + ")";
    const std::string lightingOff = "Disable(" + m3dtest::Hex(m3dgl::LIGHTING) + ")";
    // Lighting follows the detail level: off for the low model from 2500 to 10000, on for the
    // normal one at 2499 and for the featured one at 2500. At 10001 nothing is drawn, so no
    // lighting call is checked.
    struct {
        int depth;
        bool featured;
        int drawn;
        const char* lighting;
    } cases[] = {{10001, false, 0, nullptr}, {10000, false, 1, "off"}, {2500, false, 1, "off"},
                 {2499, false, 1, "on"},     {2500, true, 1, "on"}};
    for (const auto& k : cases) {
        c->SetAnimPosition(M3DXVector3(-1000, 10, -k.depth));
        CPlacementReposition::s_pPVPlayer = k.featured ? c : nullptr;
        // Starting from 0 makes the later check for 2 meaningful: the draw must set the global
        // level to 2 again after using its own, even when the coach is too far away to be drawn.
        g_nCurrentLODLevel = 0;
        EXPECT_EQ(k.drawn, DrawnCoaches()) << k.depth;
        if (k.lighting) {
            EXPECT_EQ(1, gl.Count(std::string(k.lighting) == "on" ? lightingOn : lightingOff)) << k.depth;
        }
        EXPECT_FALSE(CM3DXSkinMesh::s_bEnvMapActive);
        EXPECT_EQ(2, g_nCurrentLODLevel);
    }
    // The pointer is static and would otherwise outlive the coach, which is destroyed with this
    // fixture.
    CPlacementReposition::s_pPVPlayer = nullptr;
}

TEST_F(CoachAnim, ATurnedCoachIsDrawnTurned)
{
    device->GetMatchInfo()->m_nAIType = 7;
    manager->GetCoach(0)->SetCommand(20);  // the handshake turn
    DrawnCoaches();
    EXPECT_EQ(1, gl.Count("Rotatef"));
}

TEST_F(CoachAnim, WalkOutShadowStrokesByDayAndNight)
{
    CM3DDevice2 builder(nullptr);
    // A flat quad at height 0 serves as the shadow stroke, since the shadow pass draws the
    // presenter's display list and none was made at set-up.
    struct V {
        float x, y, z, u, v;
    } quad[4] = {{-0.01f, 0, 0, 0, 0}, {0.01f, 0, 0, 1, 0}, {0.01f, 0, 0.02f, 1, 1}, {-0.01f, 0, 0.02f, 0, 1}};
    presenter->m_pPlayerShadowList = std::make_unique<CM3DXDisplayList>();
    builder.BuildPrimitive(presenter->m_pPlayerShadowList.get(), M3DPT_QUADLIST, 0, 1, M3DFVF_XYZT, quad);

    tm->GetShareStatus()->m_eMatchState = 1;
    presenter->DrawCoachShadows();
    EXPECT_EQ(0, manager->LastShadowStrokes());
    tm->GetShareStatus()->m_eMatchState = 15;
    device->GetMatchInfo()->m_nNight = 0;
    gl.calls.clear();
    presenter->DrawCoachShadows();
    // The stroke count covers the latest call only: 2 toes * 1 light * 2 coaches = 4 by day, each
    // with its own DrawElements, and 2 * 4 * 2 = 16 by night.
    EXPECT_EQ(2 * 2, manager->LastShadowStrokes());  // two toes, one light, two coaches
    EXPECT_EQ(4, gl.Count("DrawElements"));
    device->GetMatchInfo()->m_nNight = 1;
    presenter->DrawCoachShadows();
    EXPECT_EQ(2 * 8, manager->LastShadowStrokes());  // two toes, four lights
}

std::vector<uint8_t> Solid565(int w, int h, uint32_t argb)
{
    tools::RgbaImage img(w, h, argb);
    return tools::WriteGtx(img, tools::kGtxRgb565, false);
}

TEST_F(CoachAnim, ExpressionTexturesAreComposedOnlyFromGoodPictures)
{
    m3dtest::ScratchData data;
    data.Write("Coach1_01.gtx", Solid565(256, 256, 0xFF202040));
    data.Write("Coach1_Angry.gtx", Solid565(256, 256, 0xFFC02020));
    // The width is stored low byte first, so 0x00 and 0x10 read as 0x1000. The pixel data still
    // covers 256 by 256, which leaves the header at odds with the file.
    std::vector<uint8_t> huge = Solid565(256, 256, 0xFF202040);
    huge[4] = 0x00;
    huge[5] = 0x10;  // width 4096 in the header
    data.Write("Coach2_01.gtx", huge);
    data.Write("Coach2_Angry.gtx", Solid565(256, 256, 0xFFC02020));

    // Expression 1 has no overlay and variant 1 has the refused base, so both fall back to the
    // plain file. Expression 3 has an overlay name but no such picture is written here, and the
    // base is still built by the presenter at full size.
    struct {
        int variant;
        int expression;
        bool composed;
    } cases[] = {{0, 2, true}, {0, 1, false}, {1, 2, false}, {0, 3, true}};
    for (const auto& k : cases) {
        manager->m_nModelVariant[0] = k.variant;
        manager->m_nTextureVariant[0] = 0;
        CCoach* c = manager->GetCoach(0);
        c->m_nExpression = k.expression;
        // Forgets the names from set-up and earlier rows, so the count below covers this row's
        // render alone.
        loader.names.clear();
        presenter->RenderCoaches();
        // Rendering uses up the request, so the texture isn't rebuilt on each later frame.
        EXPECT_EQ(0, c->GetChangeExpression());
        const char* base = k.variant == 0 ? "Coach1_01.gtx" : "Coach2_01.gtx";
        ASSERT_NE(nullptr, manager->GetTexture(0));
        EXPECT_STREQ(base, manager->GetTexture(0)->GetName());
        // A composed texture is made here; otherwise the plain file is loaded.
        EXPECT_EQ(k.composed ? 0 : 1, loader.Count(base)) << k.variant << " " << k.expression;
        if (k.composed) {
            EXPECT_EQ(256, manager->GetTexture(0)->GetWidth());
        }
    }
}

// ------------------------------------------------------------- real GL

class CoachOnGl : public scenegltest::SampleGlTest {
protected:
    CoachOnGl() : SampleGlTest(kFailWithoutData) {}
    void SetUp() override
    {
        scenegltest::SampleGlTest::SetUp();
        // When the base has stopped the set-up there is no usable context, so nothing more is
        // prepared.
        if (SetUpStopped())
            return;
        VarsManager::createAllVars();
    }
    void TearDown() override
    {
        // Loaders may log a problem and carry on, so any logged error fails the test even if its
        // own checks passed.
        EXPECT_FALSE(log.Contains("ERROR:")) << log.Joined();
        SampleGlTest::TearDown();
        VarsManager::resetAllVars();
    }

    gltest::LogCollector log;
};

TEST_F(CoachOnGl, TheSampleCoachesLoadAndDrawWithoutAGlError)
{
    Math::SeedRandom(8);
    CFootBall ball;
    auto device = std::make_unique<CDevice>();
    device->GetMatchInfo()->m_nAIType = 0;
    auto tm = std::make_unique<CTeamManager>();
    tm->m_pFootBall = &ball;
    tm->m_pDevice = device.get();
    tm->SetupStatusAndInfo();
    CM3DDevice2 device3D(nullptr);
    M3DXMatrix identity;
    identity.LoadIdentity();
    device3D.SetTransform(M3DTS_VIEW, &identity);
    auto presenter = std::make_unique<CAnimationManager>();
    presenter->m_pDevice = device.get();
    presenter->m_pTeamManager = tm.get();
    presenter->m_pDevice3D = &device3D;

    // No loader is set on this presenter, unlike in the fixture above, so its own loading reads
    // the sample files.
    presenter->CreateCoachAnimManager(nullptr);
    CCoachAnimManager* manager = presenter->GetCoachAnimManager();
    ASSERT_NE(nullptr, manager);
    for (int i = 0; i < 2; ++i) {
        for (int level = 0; level < 3; ++level)
            ASSERT_NE(nullptr, manager->GetMesh(i, level)) << i << " " << level;
        ASSERT_NE(nullptr, manager->GetTexture(i)) << i;
        EXPECT_NE(0u, manager->GetTexture(i)->GetGLName());
    }
    CM3DXAnimationSet* idle = manager->GetAnimationSet(COACH_ACT_CLAP);
    ASSERT_NE(nullptr, idle);
    EXPECT_GT(idle->GetPeriod(), 0);

    const int kWid = gltest::EglContext::kWidth, kHei = gltest::EglContext::kHeight;
    gl->glViewport(0, 0, kWid, kHei);
    gl->glClearColor(0, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The camera at the origin looking down -z: both benches lie ahead.
    M3DXMatrix projection;
    // At 4096 units to 1.0, a bench z of -6135 lies about 1.5 ahead, well inside the 0.01 to 10
    // range. The GL view is identity to agree with the device's view transform, from which the
    // coach's distance is taken.
    projection.PerspectiveFovRH(0.9f, (float)kWid / (float)kHei, 0.01f, 10.0f);
    gl->glMatrixMode(GL_PROJECTION);
    gl->glLoadMatrixf(projection.m);
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glLoadIdentity();
    // An angry face is composed, then both coaches are drawn for a few
    // frames of their clip.
    manager->GetCoach(0)->m_nExpression = 2;
    for (int f = 0; f < 3; ++f) {
        for (int i = 0; i < 2; ++i) {
            manager->GetCoach(i)->AdvanceFrame();
            manager->GetCoach(i)->Update();
        }
        presenter->RenderCoaches();
    }
    EXPECT_EQ(0u, (unsigned)gl->glGetError());
    std::vector<unsigned char> rgba((size_t)kWid * kHei * 4);
    gl->glReadPixels(0, 0, kWid, kHei, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int left = 0, right = 0;
    for (int y = 0; y < kHei; ++y)
        for (int x = 0; x < kWid; ++x) {
            const unsigned char* p = &rgba[((size_t)y * kWid + x) * 4];
            // The clear colour is black, so a pixel with a channel above 8 counts as drawn, and
            // its half of the screen tells which coach it belongs to.
            if (p[0] > 8 || p[1] > 8 || p[2] > 8)
                ++(x < kWid / 2 ? left : right);
        }
    EXPECT_GT(left, 20);   // team 0's coach at x < 0
    EXPECT_GT(right, 20);  // team 1's coach
    // The meshes and textures are released while the context is still current. Releasing the
    // manager must then clear the pointer held by the team's coach, which lives on after it.
    presenter->ReleaseCoachMeshAndTex();
    presenter->ReleaseCoachAnimManager();
    EXPECT_EQ(nullptr, presenter->GetCoachAnimManager());
    EXPECT_EQ(nullptr, tm->GetTeam(0)->m_pCoach->m_pAnimManager);
}

}  // namespace
