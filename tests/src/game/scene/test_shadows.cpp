// Batched foot shadows of the players and officials: who casts, how many
// quads by day and at night, the geometry of one quad, the opacity, and the
// single draw call of a frame (none when nobody casts).
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/DataBase.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/VarsManager.h"
#include "tests/engine/m3d/M3DTestUtil.h"

namespace {

// Five packed floats, 20 bytes, which is the stride the draw test expects for both the positions
// and the texture coordinates. Batch() casts the display list's raw vertices to this type, so the
// field order has to stay in step with what M3DFVF_XYZT lists hold.
struct Vertex {
    float x, y, z, u, v;
};

// The shadow quad of the asset loading: x across, z along the shadow, with
// its texture coordinates.
const Vertex kQuad[4] = {
    {0.029296875f, 0, 0, 1, 0.078125f},
    {-0.029296875f, 0, 0, 0, 0.078125f},
    {-0.029296875f, 0, 0.05859375f, 0, 1},
    {0.029296875f, 0, 0.05859375f, 1, 1},
};
// Both sizes are 240 render units (0.05859375 * 4096). They repeat the extents of kQuad, the width
// being twice 0.029296875, so a change to the quad has to be made here as well.
const float kQuadLength = 0.05859375f;
const float kQuadWidth = 0.05859375f;

// A body whose three tracked bones stand at fixed points (scene units).
CM3DXSkinMesh* MakeBody(M3DXVector3f leftToe, M3DXVector3f rightToe, M3DXVector3f head)
{
    // Builds the smallest skeleton the shadow code can work on: a root with the two toes and the
    // head as direct children, each carrying only a translation.
    auto* mesh = new CM3DXSkinMesh;
    M3DXFrame* root = new M3DXFrame;
    std::strcpy(root->Name, "Bip01");
    const M3DXVector3f at[3] = {leftToe, rightToe, head};
    const char* names[3] = {"Bip01_L_Toe0", "Bip01_R_Toe0", "Bip01_Head"};
    M3DXFrame* bones[3];
    for (int i = 0; i < 3; ++i) {
        bones[i] = new M3DXFrame;
        std::strcpy(bones[i]->Name, names[i]);
        bones[i]->TransformationMatrix.DefTranslate(at[i].x, at[i].y, at[i].z);
        bones[i]->pParent = root;
        // The sibling chain runs backwards, head to right toe to left toe to null. That is why the
        // root's first child below has to be bones[2]; starting from another bone would leave part
        // of the chain unreachable.
        bones[i]->pFrameSibling = i == 0 ? nullptr : bones[i - 1];
    }
    root->pFrameFirstChild = bones[2];
    mesh->m_pFrameRoot = root;
    // The patch table points at the same frames as the hierarchy. The animation test takes the
    // left toe from this table to bind its track, so the two must not diverge.
    mesh->m_pPatchFrames[BONE_PATCH_L_TOE] = bones[0];
    mesh->m_pPatchFrames[BONE_PATCH_R_TOE] = bones[1];
    mesh->m_pPatchFrames[BONE_PATCH_HEAD] = bones[2];
    return mesh;
}

// Wires a presenter by hand to 22 players and 4 officials, with no asset loading, so a frame's
// shadows can be counted and measured. By default every player is visible and takes part, no
// official is available, and it is a dry day with the live camera. Tests change one of these
// conditions, call Frame() and read the quads back from the batch list.
class ShadowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VarsManager::createAllVars();
        device = std::make_unique<CDevice>();
        device->GetMatchInfo()->m_nAIType = 0;
        device->GetMatchInfo()->m_nNight = 0;
        device->GetMatchInfo()->m_nWeather = 0;
        tm = std::make_unique<CTeamManager>();
        // The manager, and later the presenter, get plain pointers to fixture members. The ball
        // and device are declared before the manager, and the presenter last, so each user is
        // destroyed before what it points to.
        tm->m_pFootBall = &ball;
        tm->m_pDevice = device.get();
        tm->SetupStatusAndInfo();
        tm->GetShareStatus()->m_eMatchState = MATCH_STATE_NORMAL;
        camera.SetCameraMode(CKXCamera::kModeLive);

        presenter = std::make_unique<CAnimationManager>();
        presenter->m_pDevice = device.get();
        presenter->m_pTeamManager = tm.get();
        presenter->m_pKXCamera = &camera;
        presenter->m_pAIManager = &ai;
        CM3DDevice2 builder(nullptr);
        presenter->m_pPlayerShadowList = std::make_unique<CM3DXDisplayList>();
        // The single quad is the pattern; the batch below has to repeat its texture coordinates
        // and its index order.
        builder.BuildPrimitive(presenter->m_pPlayerShadowList.get(), M3DPT_QUADLIST, 0, 1, M3DFVF_XYZT,
                               (void*)kQuad);
        std::vector<Vertex> copies;
        // The batch list is built at full capacity from copies of the quad, so its vertex and
        // index arrays already exist when a frame writes its shadows into them.
        for (int i = 0; i < CAnimationManager::kShadowBatchQuads; ++i)
            copies.insert(copies.end(), kQuad, kQuad + 4);
        presenter->m_pShadowBatchList = std::make_unique<CM3DXDisplayList>();
        builder.BuildPrimitive(presenter->m_pShadowBatchList.get(), M3DPT_QUADLIST, 0,
                               CAnimationManager::kShadowBatchQuads, M3DFVF_XYZT, copies.data());

        // Toes 0.005 to either side of the head and a little ahead of it.
        presenter->m_pPlayerMesh[2] = MakeBody({0.005f, 0, 0.002f}, {-0.005f, 0, 0.002f}, {0, 0.044f, 0});
        // The two officials' bodies differ on purpose in how far apart the toes stand, 0.004
        // against 0.01 from the middle, so a test can tell from the shadows alone which body was
        // posed.
        presenter->m_pRefereeMesh[0] = MakeBody({0.004f, 0, 0}, {-0.004f, 0, 0}, {0, 0.044f, 0});
        presenter->m_pRefereeMesh[2] = MakeBody({0.01f, 0, 0}, {-0.01f, 0, 0}, {0, 0.044f, 0});

        // All players share this one record, so one height gives one scale, which the animation
        // test recomputes from the same 181.
        db.data[_PlayerDataBase::kHeight] = 181;
        for (int t = 0; t < 2; ++t)
            for (int s = 0; s < 11; ++s) {
                CPlayer* p = tm->GetTeam(t)->GetPlayer(s);
                const int i = t * 11 + s;
                p->m_pDataBase = &db;
                // Non-zero means the player takes part. The replay tests clear it on one player to
                // have his shadow forced.
                p->m_nControl = 1;
                // Players stand 450 units apart in x, from -5000 for index 0 to 4450 for index 21,
                // so the x of a shadow is enough to identify its owner.
                p->m_Action.m_vRenderPos = M3DXVector3(-5000 + 450 * i, 0, 300 * t);
                p->m_Action.m_nRenderAngle = 0;
                presenter->m_pPlayerTable[i] = p;
                Show(presenter->m_PlayerView[i]);
            }
        for (int r = 0; r < 4; ++r)
            tm->GetReferee((REFEREE_TYPE)r)->m_nAvailable = 0;
    }
    void TearDown() override { VarsManager::resetAllVars(); }

    // Puts a person in the plain casting state: visible, no off-screen bits, level of detail 1,
    // and a depth of 3000, below the 7500 at which officials stop casting outside live play.
    static void Show(CAnimationManager::PersonView& v)
    {
        v.m_bVisible = 1;
        v.m_uVisibilityBits = 0;
        v.m_nLOD = 1;
        v.m_vProjected = M3DXVector3(0, 0, 3000);
    }
    // Clears only the visible flag. Visibility bits and level of detail keep their last values, so
    // a test that loops over cases has to set those again itself.
    void HideAllPlayers()
    {
        for (auto& v : presenter->m_PlayerView)
            v.m_bVisible = 0;
    }
    CReferee* Official(int type) { return tm->GetReferee((REFEREE_TYPE)type); }
    void ShowOfficial(int type, int depth)
    {
        Official(type)->m_nAvailable = REFEREE_ON;
        Show(presenter->m_RefereeView[type]);
        // Has to follow Show(), which writes its own depth of 3000.
        presenter->m_RefereeView[type].m_vProjected.z = depth;
    }
    const Vertex* Batch() const { return reinterpret_cast<const Vertex*>(presenter->m_pShadowBatchList->m_pVertices); }
    // Quads written by one frame of the batch draw.
    int Frame()
    {
        // Without this the recorded calls of earlier frames would stay in the log, and comparisons
        // with the whole joined string would fail from the second frame on.
        gl.calls.clear();
        presenter->DrawBatchPlayerShadow();
        // The counter is static and shared by all presenters. After the draw it holds the number
        // of quads written, not of people or indices.
        return CAnimationManager::nBatchTick;
    }

    m3dtest::RecordingGL gl;
    CFootBall ball;
    std::unique_ptr<CDevice> device;
    std::unique_ptr<CTeamManager> tm;
    CKXCamera camera;
    CAIManager ai;
    _PlayerDataBase db{};
    std::unique_ptr<CAnimationManager> presenter;
};

TEST_F(ShadowTest, TwoQuadsPerPersonByDayInOneDrawCall)
{
    ShowOfficial(0, 3000);
    ShowOfficial(1, 3000);
    // 22 players and 2 officials make 24 people, with one quad for each foot. At six indices a
    // quad that gives 288 indices, the count in the draw call below.
    EXPECT_EQ(2 * 24, Frame());
    EXPECT_EQ(6 * 48, presenter->m_pShadowBatchList->m_nIndexCount);
    EXPECT_EQ("BindTexture(0);EnableClientState(0x8074);VertexPointer(3,0x1406,20);DisableClientState(0x8075);"
              "DisableClientState(0x8076);"
              "EnableClientState(0x8078);TexCoordPointer(2,0x1406,20);Color4f(1,1,1,1);DrawElements(4,288);",
              gl.Joined());
    // The indices must come from the batch's own array, not from the single-quad list it was
    // patterned on.
    EXPECT_EQ(presenter->m_pShadowBatchList->m_pIndices, gl.lastIndices);
}

TEST_F(ShadowTest, EightQuadsPerPersonAtNightWithTheNightOpacity)
{
    device->GetMatchInfo()->m_nNight = 1;
    ShowOfficial(0, 3000);
    // At night each foot gets four quads, one for each light point, so a person needs eight: 23
    // people give 184 quads and 1,104 indices. The opacity of 0.501961 is 128/255.
    EXPECT_EQ(8 * 23, Frame());
    EXPECT_TRUE(gl.Has("Color4f(1,1,1,0.501961)"));
    EXPECT_TRUE(gl.Has("DrawElements(4,1104)"));
    EXPECT_NEAR(128.0f / 255.0f, presenter->GetShadowsAlphaCoef(), 1e-6);
}

TEST_F(ShadowTest, TheFullestFrameFitsTheBatch)
{
    device->GetMatchInfo()->m_nNight = 1;
    for (int r = 0; r < 4; ++r)
        ShowOfficial(r, 3000);
    // The worst case is 22 players and all 4 officials at night: 26 * 8 = 208 quads, or 1,248
    // indices. The batch capacity must not drop below this, or the last people would lose shadows.
    EXPECT_EQ(208, Frame());
    EXPECT_TRUE(gl.Has("DrawElements(4,1248)"));
}

TEST_F(ShadowTest, RainByDayKeepsPeopleShadowsOpaque)
{
    device->GetMatchInfo()->m_nWeather = 1;
    // In weather 1 the coefficient falls to 128/255, yet the people's quads are still drawn at
    // full opacity. The coefficient and the colour of this draw are therefore separate results,
    // and both are checked.
    EXPECT_EQ(44, Frame());
    EXPECT_TRUE(gl.Has("Color4f(1,1,1,1)"));
    EXPECT_NEAR(128.0f / 255.0f, presenter->GetShadowsAlphaCoef(), 1e-6);
    device->GetMatchInfo()->m_nWeather = 2;
    EXPECT_EQ(1.0f, presenter->GetShadowsAlphaCoef());
    // At night the coefficient follows this variable: 255 gives 1 where the night test, which
    // leaves it alone, gets 128/255. The variables are global, hence the reset in TearDown.
    VarsManager::setVarClamped(27, 255);
    device->GetMatchInfo()->m_nNight = 1;
    EXPECT_EQ(1.0f, presenter->GetShadowsAlphaCoef());
}

TEST_F(ShadowTest, NothingIsDrawnWhenNobodyCasts)
{
    HideAllPlayers();
    EXPECT_EQ(0, Frame());
    EXPECT_EQ(0, presenter->m_pShadowBatchList->m_nIndexCount);
    // The texture is still bound, but no array is set up and nothing is drawn. The index count
    // must also return to zero, so that no earlier frame's indices remain counted.
    EXPECT_EQ("BindTexture(0);", gl.Joined());
}

TEST_F(ShadowTest, WithoutTheLoadedBatchNothingIsWritten)
{
    presenter->m_pShadowBatchList.reset();
    EXPECT_EQ(0, Frame());
    EXPECT_EQ("BindTexture(0);", gl.Joined());
    // Second half of the check: a batch list exists again, though an empty one, while the single
    // quad is gone. Either list missing is enough to stop the writing.
    presenter->m_pShadowBatchList = std::make_unique<CM3DXDisplayList>();
    presenter->m_pPlayerShadowList.reset();
    EXPECT_EQ(0, Frame());
    EXPECT_EQ(0, gl.Count("DrawElements"));
}

TEST_F(ShadowTest, WhoCastsAShadow)
{
    struct Case {
        const char* what;
        int visible;
        unsigned bits;
        int lod;
        int matchState;
        int quads;
    };
    // In normal play a person needs the visible flag, clear visibility bits and a level of detail
    // other than 0. The walk-out ignores the first two but not the third, so level 0 casts nothing
    // in either state.
    const Case cases[] = {
        {"on screen", 1, 0, 1, MATCH_STATE_NORMAL, 2},
        {"just off the left edge", 1, 1, 1, MATCH_STATE_NORMAL, 0},
        {"beyond the far limit", 1, 32, 1, MATCH_STATE_NORMAL, 0},
        {"off screen in the walk-out", 1, 4, 1, MATCH_STATE_ENTRANCE, 2},
        {"out of view in the walk-out", 0, 16, 1, MATCH_STATE_ENTRANCE, 2},
        {"out of view", 0, 0, 1, MATCH_STATE_NORMAL, 0},
        {"lightest body", 1, 0, 0, MATCH_STATE_NORMAL, 0},
        {"lightest body in the walk-out", 1, 0, 0, MATCH_STATE_ENTRANCE, 0},
        {"close-up body", 1, 0, 4, MATCH_STATE_NORMAL, 2},
    };
    for (const Case& c : cases) {
        HideAllPlayers();
        // Player 5 is the one under test. All three of his view fields are written for each case
        // because HideAllPlayers() resets only one of them.
        auto& v = presenter->m_PlayerView[5];
        v.m_bVisible = (int8_t)c.visible;
        v.m_uVisibilityBits = c.bits;
        v.m_nLOD = (uint16_t)c.lod;
        tm->GetShareStatus()->m_eMatchState = c.matchState;
        // Everybody else is out of view; in the walk-out they cast too.
        const int others = c.matchState == MATCH_STATE_ENTRANCE ? 2 * 21 : 0;
        // In the walk-out the 21 hidden players add 42 quads, so the off-screen case expects 44
        // and the lightest body 42.
        EXPECT_EQ(c.quads + others, Frame()) << c.what;
    }
}

TEST_F(ShadowTest, ReplayForcesTheShadowOfPlayersWhoTakeNoPart)
{
    HideAllPlayers();
    ai.m_bReplayPlaying = 1;
    CPlayer* off = presenter->m_pPlayerTable[3];
    off->m_nControl = 0;
    // Nobody is visible, so the two quads can only belong to the player whose control flag is 0;
    // the other 21 take part and are not forced.
    EXPECT_EQ(2, Frame());
    // Everybody out of view was set to level of detail 3.
    for (const auto& v : presenter->m_PlayerView)
        EXPECT_EQ(3, v.m_nLOD);
    // The forced shadow stands at the player who takes no part.
    const float x = (Batch()[0].x + Batch()[1].x) / 2 * 4096.0f;
    // Player 3 stands at x = -5000 + 3 * 450 = -3650. The measured point is his left toe, about 20
    // units to the side before scaling, so 40 units of tolerance covers it and still excludes
    // neighbours 450 units away.
    EXPECT_NEAR(off->m_Action.m_vRenderPos.x, x, 40.0f);
}

TEST_F(ShadowTest, ReplayForcingDependsOnTheSituation)
{
    struct Case {
        const char* what;
        int replay;
        int matchState;
        int aiType;
        int cameraMode;
        int quads;
        int lod;
    };
    // The forced shadow and the level of detail are decided separately. Training types 5, 7 and 8
    // and the walk-out camera suppress the shadow but still set level 3, while a live frame, the
    // half-end and the break between periods change neither.
    const Case cases[] = {
        {"replay of a normal match", 1, MATCH_STATE_NORMAL, 0, 11, 2, 3},
        {"live frame", 0, MATCH_STATE_NORMAL, 0, 1, 0, 1},
        {"half-end replay", 1, MATCH_STATE_HALF_END, 0, 11, 0, 1},
        {"between periods", 1, MATCH_STATE_BETWEEN_PERIODS, 0, 11, 0, 1},
        {"training 5", 1, MATCH_STATE_NORMAL, 5, 11, 0, 3},
        {"training 7", 1, MATCH_STATE_NORMAL, 7, 11, 0, 3},
        {"training 8", 1, MATCH_STATE_NORMAL, 8, 11, 0, 3},
        {"walk-out camera", 1, MATCH_STATE_NORMAL, 0, 2, 0, 3},
    };
    for (const Case& c : cases) {
        HideAllPlayers();
        // The frame writes level 3 back into the views, so without this reset a case expecting 1
        // would see the value left by the case before it.
        for (auto& v : presenter->m_PlayerView)
            v.m_nLOD = 1;
        presenter->m_pPlayerTable[3]->m_nControl = 0;
        ai.m_bReplayPlaying = (signed char)c.replay;
        tm->GetShareStatus()->m_eMatchState = c.matchState;
        device->GetMatchInfo()->m_nAIType = c.aiType;
        camera.SetCameraMode(c.cameraMode);
        EXPECT_EQ(c.quads, Frame()) << c.what;
        EXPECT_EQ(c.lod, presenter->m_PlayerView[3].m_nLOD) << c.what;
        // Player 4 takes part and is never forced, yet his level changes along with player 3's:
        // the level goes by being out of view, not by the control flag.
        EXPECT_EQ(c.lod, presenter->m_PlayerView[4].m_nLOD) << c.what;
    }
}

TEST_F(ShadowTest, OfficialsCastOnlyInOrdinaryMatchesAndNearOutsideLivePlay)
{
    HideAllPlayers();
    struct Case {
        const char* what;
        int aiType;
        int cameraMode;
        int depth;
        int available;
        int quads;
    };
    // The depth limit applies with camera mode 6 but not in live play, where an official at 50000
    // still casts. It is exclusive: 7499 casts and 7500 does not.
    const Case cases[] = {
        {"live play, far", 0, 1, 50000, 1, 2},
        {"close-up camera, near", 0, 6, 7499, 1, 2},
        {"close-up camera, far", 0, 6, 7500, 1, 0},
        {"training match", 1, 1, 3000, 1, 0},
        {"not on the pitch", 0, 1, 3000, 0, 0},
    };
    for (const Case& c : cases) {
        ShowOfficial(1, c.depth);
        // Has to come after ShowOfficial(), which always switches the official on.
        Official(1)->m_nAvailable = c.available ? REFEREE_ON : REFEREE_OFF;
        device->GetMatchInfo()->m_nAIType = c.aiType;
        camera.SetCameraMode(c.cameraMode);
        EXPECT_EQ(c.quads, Frame()) << c.what;
    }
    // An official out of view or partly off screen casts none.
    device->GetMatchInfo()->m_nAIType = 0;
    // Match type, camera and depth are put back to values that cast, so the two zero counts below
    // can come only from the visibility bits and the visible flag.
    camera.SetCameraMode(1);
    ShowOfficial(1, 3000);
    presenter->m_RefereeView[1].m_uVisibilityBits = 2;
    EXPECT_EQ(0, Frame());
    // Cleared again so that the last check depends on the visible flag alone.
    presenter->m_RefereeView[1].m_uVisibilityBits = 0;
    presenter->m_RefereeView[1].m_bVisible = 0;
    EXPECT_EQ(0, Frame());
}

TEST_F(ShadowTest, LinesmenUseTheLinesmanBody)
{
    HideAllPlayers();
    const int types[] = {0, 1, 2, 3};
    // Types 0 and 3 are expected to use body slot 0, and types 1 and 2 slot 2. Before scaling the
    // feet are about 33 or 82 render units apart, so the tolerance of 2 units cannot confuse the
    // two bodies.
    const float halfStance[] = {0.004f, 0.01f, 0.01f, 0.004f};  // chief's body slot, linesman body
    for (int t : types) {
        for (int r = 0; r < 4; ++r)
            Official(r)->m_nAvailable = REFEREE_OFF;
        ShowOfficial(t, 3000);
        Official(t)->m_Action.m_vRenderPos = M3DXVector3(0, 0, 0);
        Official(t)->m_Action.m_nRenderAngle = 0;
        ASSERT_EQ(2, Frame());
        // Near-edge midpoints of the two quads: the two feet.
        const float scale = CAnimationManager::GetPlayerScaleFromHeight(177);
        const float left = (Batch()[0].x + Batch()[1].x) / 2;
        // By day each foot has one quad, so vertex 4 begins the right foot's. At night it would
        // still be the left foot, under the second light.
        const float right = (Batch()[4].x + Batch()[5].x) / 2;
        EXPECT_NEAR(2 * halfStance[t] * scale, left - right, 2.0f / 4096) << t;
    }
}

TEST_F(ShadowTest, BonesArePosedAtTwiceTheAnimationTime)
{
    HideAllPlayers();
    CPlayer* p = presenter->m_pPlayerTable[0];
    Show(presenter->m_PlayerView[0]);
    // At the origin and facing 0, the x of the shadow's near edge is just the toe's own offset
    // times the player's scale.
    p->m_Action.m_vRenderPos = M3DXVector3(0, 0, 0);
    // A clip moving the left toe along x: 0.01 at clock 0, 0.03 at 1,024,
    // 0.05 at 2,048 (scene units).
    CM3DXAnimationSet clip("walk");
    auto* track = new CM3DXKeyFrameInterpolator_Matrix("Bip01_L_Toe0", 3);
    for (int k = 0; k < 3; ++k) {
        M3DXMatrix m;
        m.DefTranslate(0.01f + 0.02f * k, 0, 0);
        track->AddMatrixKey(m, 1024 * k);
    }
    // Binds the track to the toe of player body 2, the frame whose position the shadow code must
    // read after posing.
    track->SetupFrame(presenter->m_pPlayerMesh[2]->m_pPatchFrames[BONE_PATCH_L_TOE], 0);
    clip.AddInterpolator(track);
    p->m_Action.m_pAnimSet = &clip;
    // Twice 512 is 1,024, exactly on the middle key, so the toe must be at 0.03 whatever the
    // interpolation between keys. An undoubled time would fall between the first two keys instead.
    p->m_Action.m_nActionTime = 512;
    ASSERT_EQ(2, Frame());
    const float scale = CAnimationManager::GetPlayerScaleFromHeight(181);
    const float x = (Batch()[0].x + Batch()[1].x) / 2;
    EXPECT_NEAR(0.03f * scale, x, 1.0f / 4096);
    // The clip lives on this test's stack while the player belongs to the fixture, so the pointer
    // is dropped before the clip goes away.
    p->m_Action.m_pAnimSet = nullptr;
}

// One person at the origin facing 0 with his left toe at (160, 66) render
// units from the head: the light point (160, -160) is 226 units away.
class FootShadowTest : public ShadowTest {
protected:
    // Calls the quad writer directly, past the rules on who casts. Toe and head positions are
    // relative to the person, who stands at (800, -400); scale sizes the shadow but does not move
    // the feet.
    void Cast(int facing, int copies, M3DXVector3 leftToe, float scale = 1.25f)
    {
        // AddFootShadows() appends at the counter, so it must start at zero for the quads to land
        // at the front of the batch, where Batch() and Edges() look.
        CAnimationManager::nBatchTick = 0;
        presenter->AddFootShadows(800, -400, scale, facing, copies, leftToe, M3DXVector3(-160, 0, 66),
                                  M3DXVector3(0, 280, 0));
    }
    // Midpoints of the near edge (at the foot) and of the far edge of quad q,
    // in render units.
    void Edges(int q, float near[2], float far[2]) const
    {
        // Vertices 0 and 1 are the quad's edge at z = 0, which is placed at the foot, and 2 and 3
        // the edge at full length. Averaging each pair cancels the width and leaves the centre
        // line.
        const Vertex* v = Batch() + 4 * q;
        near[0] = (v[0].x + v[1].x) / 2 * 4096;
        near[1] = (v[0].z + v[1].z) / 2 * 4096;
        far[0] = (v[2].x + v[3].x) / 2 * 4096;
        far[1] = (v[2].z + v[3].z) / 2 * 4096;
    }
};

TEST_F(FootShadowTest, StretchedOneAndAHalfTimesAtTheStretchDistance)
{
    Cast(0, 1, M3DXVector3(160, 0, 66));
    ASSERT_EQ(2, CAnimationManager::nBatchTick);
    float near[2], far[2];
    Edges(0, near, far);
    EXPECT_NEAR(800 + 160, near[0], 0.05f);
    EXPECT_NEAR(-400 + 66, near[1], 0.05f);
    const float length = std::hypot(far[0] - near[0], far[1] - near[1]);
    // At a distance of 226 units the stretch is 1.5, so the length is 240 * 1.5 * 1.25 = 450
    // render units.
    EXPECT_NEAR(kQuadLength * 4096 * 1.5f * 1.25f, length, 0.05f);
    const Vertex* v = Batch();
    const float width = std::hypot(v[0].x - v[1].x, v[0].z - v[1].z) * 4096;
    // The expected width is 240 * 0.755859375, about 181.4 render units.
    EXPECT_NEAR(kQuadWidth * 4096 * 0.755859375f, width, 0.05f);
    // Flat on the grass.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(0.0f, v[i].y);
}

TEST_F(FootShadowTest, ShadowPointsAwayFromTheLightPoint)
{
    // The light points are the corners of a square around the head, listed in the order the quads
    // are written; with a single copy only the first is used.
    const int lights[4][2] = {{160, -160}, {160, 160}, {-160, 160}, {-160, -160}};
    Cast(0, 4, M3DXVector3(40, 0, 30));
    ASSERT_EQ(8, CAnimationManager::nBatchTick);
    const float feet[2][2] = {{40, 30}, {-160, 66}};
    for (int q = 0; q < 8; ++q) {
        // Quads are grouped by foot, then by light: 0 to 3 belong to the left foot and 4 to 7 to
        // the right, so quad 5 is the right foot under light 1.
        const int foot = q / 4, k = q % 4;
        float near[2], far[2];
        Edges(q, near, far);
        EXPECT_NEAR(800 + feet[foot][0], near[0], 0.05f) << q;
        EXPECT_NEAR(-400 + feet[foot][1], near[1], 0.05f) << q;
        // Along the line from the light point through the foot, beyond it.
        const float lx = feet[foot][0] - lights[k][0], lz = feet[foot][1] - lights[k][1];
        const float sx = far[0] - near[0], sz = far[1] - near[1];
        // A value near 1 demands the same direction, not just the same line: a shadow falling
        // towards the light would give -1. The tolerance allows an angle error of about 2.5
        // degrees.
        const float cosine = (lx * sx + lz * sz) / std::hypot(lx, lz) / std::hypot(sx, sz);
        EXPECT_NEAR(1.0f, cosine, 1e-3f) << q;
        // Longer the farther the foot is from the light point.
        const float d2 = lx * lx + lz * lz;
        // The stretch grows with the squared distance, and 51076 is 226 squared. For quad 0 the
        // offset (-120, 190) gives 50500, a factor of 1.494 and about 448 units. It is not capped
        // at 1.5: quad 4, at 153476, reaches about 2.5.
        EXPECT_NEAR(kQuadLength * 4096 * 1.25f * (1 + d2 / 51076.0f * 0.5f), std::hypot(sx, sz), 0.1f) << q;
    }
}

TEST_F(FootShadowTest, FeetTurnWithTheFacing)
{
    // A quarter turn: an offset (x, z) from the head goes to (-z, x).
    Cast(16384, 1, M3DXVector3(40, 0, 30));
    // A full turn is 65536 angle units. The left toe (40, 30) becomes (-30, 40) and the right toe
    // (-160, 66) becomes (-66, -160), both then added to the person's position.
    float near[2], far[2];
    Edges(0, near, far);
    EXPECT_NEAR(800 - 30, near[0], 0.05f);
    EXPECT_NEAR(-400 + 40, near[1], 0.05f);
    Edges(1, near, far);
    EXPECT_NEAR(800 - 66, near[0], 0.05f);
    EXPECT_NEAR(-400 - 160, near[1], 0.05f);
}

TEST_F(FootShadowTest, TextureCoordinatesAndIndicesFollowTheShadowQuad)
{
    Cast(0, 4, M3DXVector3(40, 0, 30));
    const uint16_t* idx = presenter->m_pShadowBatchList->m_pIndices;
    const uint16_t* quad = presenter->m_pPlayerShadowList->m_pIndices;
    for (int q = 0; q < 8; ++q) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(kQuad[i].u, Batch()[4 * q + i].u);
            EXPECT_EQ(kQuad[i].v, Batch()[4 * q + i].v);
        }
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(quad[i] + 4 * q, idx[6 * q + i]);
    }
}

TEST_F(FootShadowTest, TheBatchNeverOverflows)
{
    CAnimationManager::nBatchTick = 0;
    // Asks for 40 * 8 = 320 quads without resetting the counter. Writing must stop exactly at the
    // capacity, because the arrays were allocated for that many and no more.
    for (int i = 0; i < 40; ++i)
        presenter->AddFootShadows(0, 0, 1.0f, 0, 4, M3DXVector3(10, 0, 0), M3DXVector3(-10, 0, 0),
                                  M3DXVector3(0, 280, 0));
    EXPECT_EQ(CAnimationManager::kShadowBatchQuads, CAnimationManager::nBatchTick);
}

TEST(ShadowAngle, MatchesTheMatchLogicsDirections)
{
    // Every ordered pair is compared, 81 in all, which covers both signs, the axes where one
    // offset is zero, and the (0, 0) case where no direction exists but the two functions must
    // still agree.
    const int values[] = {-300, -160, -1, 0, 1, 7, 160, 226, 5000};
    for (int a : values)
        for (int b : values)
            EXPECT_EQ(CVectorHelper::DegreeFromCoordinate(a, b), CAnimationManager::ShadowAngleFromOffset(a, b))
                << a << " " << b;
}

}  // namespace
