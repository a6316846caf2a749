// Drawing players and officials: body slot by level of detail, mirror,
// goalkeeper and team; the world transform and render states around the
// draw; hair patch and swing; kit texture and filters; the officials'
// bodies, card and detail.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/VarsManager.h"
#include "tests/engine/m3d/M3DTestUtil.h"
#include "tests/src/game/scene/PresenterTestUtil.h"

namespace {

using m3dtest::RecordingGL;

TEST(PlayerBody, SlotByLevelMirrorKeeperAndTeam)
{
    // The level is held within 0..4: 9 picks slot 4, and -1 for a keeper picks 12. Keepers use 12
    // plus the level. Mirrored outfield players have bodies of their own from level 2 up, with
    // levels 3 and 4 sharing slot 6. Teams 12, 169 and 170 get slot 9 at level 4 only, and
    // mirroring goes before that: team 169 mirrored is 6. Keepers have the team body (18) but no
    // swap for mirroring.
    struct Case {
        int lod;
        bool mirrored, keeper;
        int team, slot;
    } cases[] = {
        {0, false, false, 5, 0},   {1, false, false, 5, 1},   {2, false, false, 5, 2},
        {3, false, false, 5, 3},   {4, false, false, 5, 4},
        {1, true, false, 5, 1},    // mirrored far bodies are flipped, not swapped
        {2, true, false, 5, 5},    {3, true, false, 5, 6},    {4, true, false, 5, 6},
        {4, false, false, 12, 9},  {4, false, false, 169, 9}, {4, false, false, 170, 9},
        {3, false, false, 12, 3},  {4, true, false, 169, 6},
        {0, false, true, 5, 12},   {2, false, true, 5, 14},   {3, false, true, 5, 15},
        {4, false, true, 5, 16},   {4, false, true, 169, 18}, {4, true, true, 12, 18},
        {3, true, true, 169, 15},  {9, false, false, 5, 4},   {-1, false, true, 5, 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.slot, CAnimationManager::SelectPlayerBodySlot(c.lod, c.mirrored, c.keeper, c.team))
            << c.lod << " " << c.mirrored << " " << c.keeper << " " << c.team;
}

// Runs the swing from rest and returns the angle after each step, so element 0 is already one step
// on.
std::vector<int> Swing(int action, int frames)
{
    int32_t angle = 0, speed = 0;
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
        CAnimationManager::StepHairSwing(action, &angle, &speed);
        out.push_back(angle);
    }
    return out;
}

TEST(HairSwing, FastRunRunAndOtherActions)
{
    const std::vector<int> fast = Swing(3, 40);
    // From rest the angle climbs 800 a frame and reaches 8,800 on the eleventh step, i = 10.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(800 * (i + 1), fast[i]) << i;
    // Start values far outside the swing, so the first angle replaces both. The loop begins at
    // frame 11, after the climb, and its 29 frames hold more than two full swings of 12 frames
    // each (4,800 down and up at 800).
    int lo = 1 << 30, hi = -(1 << 30);
    for (int i = 11; i < 40; ++i) {
        lo = std::min(lo, fast[i]);
        hi = std::max(hi, fast[i]);
        EXPECT_EQ(800, std::abs(fast[i] - fast[i - 1])) << i;
    }
    EXPECT_EQ(4000, lo);
    EXPECT_EQ(8800, hi);

    // A plain run has half the step and half the limits of a fast one: 400 a frame, between 2,000
    // and 4,400.
    const std::vector<int> run = Swing(2, 40);
    EXPECT_EQ(400, run[0]);
    lo = 1 << 30;
    hi = -(1 << 30);
    for (int i = 11; i < 40; ++i) {
        lo = std::min(lo, run[i]);
        hi = std::max(hi, run[i]);
        EXPECT_EQ(400, std::abs(run[i] - run[i - 1])) << i;
    }
    EXPECT_EQ(2000, lo);
    EXPECT_EQ(4400, hi);

    // Starts in mid-swing to show that another action drops angle and speed to 0 in a single step
    // rather than letting the hair settle.
    int32_t angle = 5000, speed = 800;
    CAnimationManager::StepHairSwing(0, &angle, &speed);
    EXPECT_EQ(0, angle);
    EXPECT_EQ(0, speed);
}

TEST(KitFilters, SettingToGLFilterAndTheVersionTwoMinFilter)
{
    const int table[6] = {0x2600, 0x2601, 0x2700, 0x2701, 0x2702, 0x2703};
    for (int s = 0; s < 6; ++s)
        EXPECT_EQ(table[s], CAnimationManager::getFiltering_GL_ID(s)) << s;
    RecordingGL gl;
    // The first argument, 0x2700, is the requested min filter, yet 0x2601 is what gets recorded
    // for 0x2801. The mag filter 0x2600 passes through as given.
    CAnimationManager::setupFiltering(0x2700, 0x2600);
    // The GL layer of version 2 always minifies linearly.
    EXPECT_EQ("TexParameteri(0x2801,0x2601);TexParameteri(0x2800,0x2600);", gl.Joined());
}

// A body that records nothing but what it was last drawn with.
std::unique_ptr<CM3DXSkinMesh> MakeBody(CM3DDevice2* dev, bool skinned)
{
    auto body = std::make_unique<CM3DXSkinMesh>();
    body->m_pFrameRoot = new M3DXFrame();
    body->m_pDevice = dev;
    body->m_bHasSkin = skinned ? 1 : 0;
    return body;
}

class DrawPeopleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come first: it creates the device, team manager and presenter that everything
        // below fills in.
        presentertest::MakeMatch(ball, device, tm, presenter);
        presenter->m_pFootBall = &ball;
        presenter->m_pKXCamera = &kx;
        presenter->m_pDevice3D = &dev;
        presenter->m_pViewCamera = &camera;
        presenter->SetHost(&host);
        kx.SetCameraMode(1);
        tm->m_ShareStatus.m_eMatchState = MATCH_STATE_NORMAL;
        // The presenter gets plain pointers while the fixture keeps ownership; TearDown takes them
        // back.
        for (int k = 0; k < CAnimationManager::kPlayerMeshSlots; ++k) {
            bodies[k] = MakeBody(&dev, true);
            presenter->m_pPlayerMesh[k] = bodies[k].get();
        }
        for (int k = 0; k < 4; ++k) {
            refBodies[k] = MakeBody(&dev, true);
            presenter->m_pRefereeMesh[k] = refBodies[k].get();
        }
        const uint16_t pixels[4] = {};
        // One texture for each of the 22 players, in the same order as the player table: team * 11
        // + shirt slot. The pixels do not matter, only which texture object is used.
        for (int i = 0; i < 22; ++i) {
            kits[i] = std::make_unique<CM3DTexture2>(pixels, 2, 2, "kit", m3dgl::RGB, m3dgl::UNSIGNED_SHORT_5_6_5,
                                                     m3dgl::LINEAR, m3dgl::LINEAR, MIPMAP_NONE);
            presenter->m_pKitTextures[i] = kits[i].get();
        }
        for (int t = 0; t < 2; ++t)
            for (int s = 0; s < 11; ++s) {
                CPlayer* p = tm->GetTeam(t)->GetPlayer(s);
                // Control value 2 makes the player take part; with 0 he is drawn only when forced.
                // The visible flag is set by hand below, so no visibility pass is needed before a
                // draw.
                p->m_nControl = 2;
                p->m_Action.m_nAction = 0;
                p->m_Action.m_bActionMirror = 0;
                p->m_Action.m_nBlendFrames = 0;
                p->m_Action.m_pAnimSet = nullptr;
                p->m_Action.m_vRenderPos = M3DXVector3(0, 0, 0);
                p->m_pDataBase = &records[t * 11 + s];
                records[t * 11 + s].data[35] = 180;
                presenter->m_pPlayerTable[t * 11 + s] = p;
                presenter->m_PlayerView[t * 11 + s].m_bVisible = 1;
            }
        camera.Init((CGame*)nullptr, false);
        // The same eye point goes to both cameras in different scales: the view camera takes game
        // units times 16, the device's view matrix game units divided by 4,096. Change one and the
        // other must follow.
        camera.SetLookAt(GLTvec3D{0, 1500 * 16, 9000 * 16}, GLTvec3D{0, 0, 0});
        camera.ApplyTransform();
        M3DXMatrix view;
        view.CameraLookAtRH(M3DXVector3f(0, 1500 / 4096.0f, 9000 / 4096.0f), M3DXVector3f(0, 0, 0),
                            M3DXVector3f(0, 1, 0));
        dev.SetTransform(M3DTS_VIEW, &view);
    }
    void TearDown() override
    {
        // Bodies and textures are declared after the presenter and so are destroyed before it.
        // Clearing its pointers here leaves it none to freed objects. The referee textures, which
        // only the derived fixture sets, are cleared for the same reason.
        for (CM3DXSkinMesh*& m : presenter->m_pPlayerMesh)
            m = nullptr;
        for (CM3DXSkinMesh*& m : presenter->m_pRefereeMesh)
            m = nullptr;
        for (CM3DTexture2*& t : presenter->m_pKitTextures)
            t = nullptr;
        for (CM3DTexture2*& t : presenter->m_pRefereeTexture)
            t = nullptr;
        VarsManager::resetAllVars();
        // A global that drawing can change (an official drawn far away leaves it at 1), so it is
        // put back for the next test.
        g_nCurrentLODLevel = 2;
    }
    // Slots 0 to 10 are team 0 and 11 to 21 team 1; slot 0 is drawn with the goalkeeper bodies.
    CPlayer* P(int slot) { return presenter->m_pPlayerTable[slot]; }
    CAnimationManager::PersonView& View(int slot) { return presenter->m_PlayerView[slot]; }
    // The body a draw used: the one holding the given texture.
    int DrawnBody(const CM3DTexture2* kit) const
    {
        // Returns -1 if no body holds the texture and -2 if more than one does, so a draw that
        // touched two bodies fails the comparison as well. Passing null would match the bodies not
        // drawn.
        int found = -1;
        for (int k = 0; k < CAnimationManager::kPlayerMeshSlots; ++k)
            if (bodies[k]->m_pTexture == kit)
                found = found == -1 ? k : -2;
        return found;
    }
    void ClearDrawn()
    {
        for (auto& b : bodies)
            b->m_pTexture = nullptr;
        for (auto& b : refBodies)
            b->m_pTexture = nullptr;
    }
    // The calls from the draw's facing turn to the lighting switch just
    // before the body is drawn.
    static std::vector<std::string> AroundDraw(const RecordingGL& gl)
    {
        std::vector<std::string> out;
        bool in = false;
        for (const std::string& c : gl.calls) {
            if (c.compare(0, 8, "Rotatef(") == 0)
                in = true;
            else if (in && c == "Disable(0xb50)")
                break;
            if (in)
                out.push_back(c);
        }
        return out;
    }
    static std::string LastCull(const std::vector<std::string>& calls)
    {
        // Stays empty when the culling was not touched, which is what the tests expect for a
        // player who is not mirrored.
        std::string last;
        for (const std::string& c : calls)
            if (c.compare(0, 9, "CullFace(") == 0)
                last = c;
        return last;
    }
    // A clip without a mirrored file of its own: a mirrored request flips
    // the body.
    static int SelfMirroredAction()
    {
        for (int a = 0; a < kUnmirroredActionCount; ++a)
            if (GetMirroredAction(a) == a)
                return a;
        return -1;
    }
    static float RotationOf(const RecordingGL& gl)
    {
        for (const std::string& c : gl.calls) {
            float a, x, y, z;
            // Only the first rotation is used, which is the player's facing turn. All four numbers
            // must parse, so other calls are passed over.
            if (std::sscanf(c.c_str(), "Rotatef(%f,%f,%f,%f)", &a, &x, &y, &z) == 4)
                return a;
        }
        return -1.0f;
    }

    CFootBall ball;
    CKXCamera kx;
    CM3DDevice2 dev{nullptr};
    GL3DCamera camera;
    presentertest::RecordingHost host;
    std::unique_ptr<CDevice> device;
    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CAnimationManager> presenter;
    std::unique_ptr<CM3DXSkinMesh> bodies[CAnimationManager::kPlayerMeshSlots];
    std::unique_ptr<CM3DXSkinMesh> refBodies[4];
    std::unique_ptr<CM3DTexture2> kits[22];
    _PlayerDataBase records[22] = {};
};

TEST_F(DrawPeopleTest, WhoIsDrawn)
{
    RecordingGL gl;
    // The return value tells whether the player passed the checks: 1 for drawn, 0 for skipped.
    // Each check below changes one condition and, where needed, sets it back before the next.
    EXPECT_EQ(1, presenter->DrawPlayer(P(3), 0));
    VarsManager::setVarClamped(452, 0);  // "Players" off
    EXPECT_EQ(0, presenter->DrawPlayer(P(3), 0));
    VarsManager::setVarClamped(452, 1);
    // Not taking part: drawn only when forced (replays of a normal match).
    P(3)->m_nControl = 0;
    EXPECT_EQ(0, presenter->DrawPlayer(P(3), 0));
    EXPECT_EQ(1, presenter->DrawPlayer(P(3), 1));
    // Out of view: skipped in a live frame ...
    View(4).m_bVisible = 0;
    // Starts at 1 so that both outcomes show: a skipped player keeps his level, while the replay
    // overwrites it with 3.
    View(4).m_nLOD = 1;
    EXPECT_EQ(0, presenter->DrawPlayer(P(4), 0));
    EXPECT_EQ(1, View(4).m_nLOD);
    // ... drawn with LOD 3 in a replay.
    presenter->m_bReplayPlaying = 1;
    EXPECT_EQ(1, presenter->DrawPlayer(P(4), 0));
    EXPECT_EQ(3, View(4).m_nLOD);
    presenter->m_bReplayPlaying = 0;
    EXPECT_EQ(0, presenter->DrawPlayer(nullptr, 1));
    EXPECT_EQ(gl.Count("PushMatrix"), gl.Count("PopMatrix"));
}

TEST_F(DrawPeopleTest, IncomingSubstituteIsDrawnOutOfViewDuringTheSubstitution)
{
    RecordingGL gl;
    // This player is not in the presenter's table, so neither a table view nor a table kit applies
    // to him. He is recognised by being the host's incoming player, and the host supplies his kit.
    CPlayer sub;
    sub.m_nControl = 2;
    sub.m_nSlot = 5;
    _PlayerDataBase rec = {};
    rec.data[35] = 175;
    sub.m_pDataBase = &rec;
    host.incoming = &sub;
    host.incomingKit = kits[0].get();
    tm->m_ShareStatus.m_eMatchState = MATCH_STATE_SUBSTITUTION;
    presenter->GetPlayerView(&sub)->m_nLOD = 4;
    ClearDrawn();
    EXPECT_EQ(1, presenter->DrawPlayer(&sub, 0));
    EXPECT_EQ(4, DrawnBody(kits[0].get()));
    // Another state, or another player outside the table: not drawn.
    tm->m_ShareStatus.m_eMatchState = MATCH_STATE_NORMAL;
    EXPECT_EQ(0, presenter->DrawPlayer(&sub, 0));
    tm->m_ShareStatus.m_eMatchState = MATCH_STATE_SUBSTITUTION;
    // Besides testing the case, this drops the host's pointer to the local player before he goes
    // out of scope.
    host.incoming = nullptr;
    EXPECT_EQ(0, presenter->DrawPlayer(&sub, 0));
}

TEST_F(DrawPeopleTest, BodyTextureAndWorldTransform)
{
    // Team -1 stands for a team without a body of its own. The rows go through
    // SelectPlayerBodySlot by way of a real draw: slot 3 at level 2 mirrored uses body 5, and
    // keeper slot 0 of team 169 at level 4 uses 18.
    struct Case {
        int slot, lod, team;
        int8_t mirror;
        int body;
    } cases[] = {
        {3, 1, -1, 0, 1},     {3, 2, -1, 0, 2},    {3, 4, -1, 0, 4},
        {3, 2, -1, 1, 5},     {3, 1, -1, 1, 1},    {3, 3, -1, 1, 6},
        {0, 4, 169, 0, 18},   {0, 4, 5, 0, 16},    {0, 2, -1, 1, 14},
        {5, 4, 12, 0, 9},
    };
    for (const Case& c : cases) {
        // A recorder for each case, so that the counts below cover exactly one draw.
        RecordingGL gl;
        ClearDrawn();
        tm->GetTeam(0)->m_iTeamID = c.team;
        View(c.slot).m_nLOD = (uint16_t)c.lod;
        P(c.slot)->m_Action.m_bActionMirror = c.mirror;
        // The mirror flag flips the body only if the clip has no mirrored file, so the clip is
        // chosen that way for the mirrored rows.
        P(c.slot)->m_Action.m_nAction = SelfMirroredAction();
        ASSERT_EQ(1, presenter->DrawPlayer(P(c.slot), 0));
        EXPECT_EQ(c.body, DrawnBody(kits[c.slot].get())) << c.slot << " " << c.lod;
        EXPECT_TRUE(gl.Has("BindTexture(" + std::to_string(kits[c.slot]->GetGLName()) + ")"));
        EXPECT_EQ(c.mirror ? 1 : 0, gl.Count("Scalef(-1,1,1)"));
        EXPECT_EQ(gl.Count("PushMatrix"), gl.Count("PopMatrix"));
        // Mirroring takes one more matrix level for the -1 scale. That scale also reverses the
        // winding of the triangles, so front faces (0x404) are culled in place of back faces;
        // otherwise the body would show its inside.
        EXPECT_EQ(c.mirror ? 3 : 2, gl.Count("PushMatrix"));
        EXPECT_EQ(c.mirror ? "CullFace(0x404)" : "", LastCull(AroundDraw(gl)));
        // Far bodies draw unlit in a fixed grey; near ones keep the colour.
        EXPECT_TRUE(gl.Has("Disable(0xb50)"));
        EXPECT_EQ(c.lod <= 1 ? 1 : 0, gl.Count("Color4f(0.9,0.9,0.9,1)"));
        EXPECT_EQ(2, g_nCurrentLODLevel);
        P(c.slot)->m_Action.m_bActionMirror = 0;
    }
}

TEST_F(DrawPeopleTest, MirrorOfAClipWithoutItsOwnMirroredFile)
{
    // A clip with a mirrored file of its own (the map sends it elsewhere):
    // a mirrored request plays that file unmirrored.
    int action = -1;
    for (int a = 0; a < kUnmirroredActionCount && action < 0; ++a)
        if (GetMirroredAction(a) != a)
            action = a;
    ASSERT_GE(action, 0);
    P(2)->m_Action.m_nAction = action;
    P(2)->m_Action.m_bActionMirror = 1;
    // At level 3 the plain body is 3 and the mirrored one 6, so the body drawn also tells which
    // way the request was understood.
    View(2).m_nLOD = 3;
    {
        RecordingGL gl;
        ClearDrawn();
        presenter->DrawPlayer(P(2), 0);
        EXPECT_EQ(0, gl.Count("Scalef(-1,1,1)"));
        EXPECT_EQ(3, DrawnBody(kits[2].get()));
    }
    // A multiplayer client flips it anyway.
    host.multiplayer = true;
    {
        RecordingGL gl;
        ClearDrawn();
        presenter->DrawPlayer(P(2), 0);
        EXPECT_EQ(1, gl.Count("Scalef(-1,1,1)"));
        EXPECT_EQ(6, DrawnBody(kits[2].get()));
    }
}

TEST_F(DrawPeopleTest, WalkOutCameraCullsBackFacesOfMirroredPlayers)
{
    // In camera mode 2 the body is still flipped, but back faces (0x405) are culled, unlike the
    // 0x404 that mode 1 gives for the same mirrored draw.
    kx.SetCameraMode(2);
    P(1)->m_Action.m_nAction = SelfMirroredAction();
    P(1)->m_Action.m_bActionMirror = 1;
    View(1).m_nLOD = 3;
    RecordingGL gl;
    presenter->DrawPlayer(P(1), 0);
    EXPECT_EQ("CullFace(0x405)", LastCull(AroundDraw(gl)));
    EXPECT_EQ(1, gl.Count("Scalef(-1,1,1)"));
}

TEST_F(DrawPeopleTest, FacingOverrideAndBlendTurn)
{
    CPlayer* p = P(6);
    // A full turn is 65,536, so this is a quarter. The drawn rotation runs the other way, 360 * (1
    // - angle / 65,536).
    p->m_Action.m_nRenderAngle = 16384;
    {
        RecordingGL gl;
        presenter->DrawPlayer(p, 0);
        EXPECT_FLOAT_EQ(270.0f, RotationOf(gl));  // (1 - 1/4) turn
    }
    // A finished turn of the same clip holds its saved facing for one frame.
    p->m_nTurnSavedAngle = 32768;
    p->m_nTurnSavedAction = p->m_Action.m_nAction;
    p->m_bTurnFinished = 1;
    {
        RecordingGL gl;
        presenter->DrawPlayer(p, 0);
        EXPECT_FLOAT_EQ(180.0f, RotationOf(gl));
        EXPECT_FALSE(p->IsTurnFinished());
    }
    // ... but not for another clip.
    p->m_nTurnSavedAction = p->m_Action.m_nAction + 1;
    // The flag is used up by the draw even when the clip does not match; otherwise an old facing
    // could appear later, once that clip played again.
    p->m_bTurnFinished = 1;
    {
        RecordingGL gl;
        presenter->DrawPlayer(p, 0);
        EXPECT_FLOAT_EQ(270.0f, RotationOf(gl));
        EXPECT_FALSE(p->IsTurnFinished());
    }
    // Blend turn: 2 of 3 frames left of a 90 degree turn adds
    // (2 x 90 x 65,536 / 360) / 3 = 10,922.
    p->m_Action.m_nBlendFrames = 2;
    p->m_Action.m_nBlendFromRotation = 90;
    {
        RecordingGL gl;
        presenter->DrawPlayer(p, 0);
        EXPECT_NEAR(360.0f * (1.0f - (16384.0f + 10922.0f) / 65536.0f), RotationOf(gl), 1e-3f);
    }
    // A half turn is not turned; neither when blending is switched off.
    p->m_Action.m_nBlendFromRotation = 180;
    {
        RecordingGL gl;
        presenter->DrawPlayer(p, 0);
        EXPECT_FLOAT_EQ(270.0f, RotationOf(gl));
    }
    // Back to a turn that would be blended, with two frames still left, so that only the setting
    // below can be what stops it.
    p->m_Action.m_nBlendFromRotation = 90;
    VarsManager::setVarClamped(215, 0);  // a blend of no frames: nothing to blend, no division by 0
    {
        RecordingGL gl;
        EXPECT_EQ(1, presenter->DrawPlayer(p, 0));
        EXPECT_FLOAT_EQ(270.0f, RotationOf(gl));
    }
}

TEST_F(DrawPeopleTest, HairPatchByStyleAndItsSwing)
{
    auto hair0 = std::make_unique<CM3DXMesh>(), hair1 = std::make_unique<CM3DXMesh>();
    // The presenter takes over both meshes, and the table below reads their addresses back from
    // it. They have to be in place before that table is built.
    presenter->m_pHairMesh[0].reset(hair0.release());
    presenter->m_pHairMesh[1].reset(hair1.release());
    CPlayer* p = P(7);
    View(7).m_nLOD = 3;
    // The patch belongs to the body, not the player, so it must be the one on body 3, which the
    // level set above selects.
    CM3DXSkinMesh::_M3DXSkinMeshPatch& patch = bodies[3]->m_patches[MESH_PATCH_0];
    struct Case {
        int style;
        const CM3DXMesh* mesh;
        int variant;
    } cases[] = {
        {1, presenter->m_pHairMesh[1].get(), 1},
        {3, presenter->m_pHairMesh[0].get(), 0},
        {0, nullptr, 0},
        {2, nullptr, 0},
    };
    for (const Case& c : cases) {
        records[7].data[34] = (uint8_t)c.style;
        // A marker that is never followed: it proves that styles 0 and 2 write null into the patch
        // instead of leaving it alone. All four styles in the table replace it before the body
        // could use it.
        patch.pMesh = (CM3DXMesh*)0x1;
        presenter->DrawPlayer(p, 0);
        EXPECT_EQ(c.mesh, patch.pMesh) << c.style;
        EXPECT_EQ(c.variant, patch.nVariant) << c.style;
    }
    // Other styles leave the patch as it is.
    records[7].data[34] = 7;
    patch.pMesh = presenter->m_pHairMesh[1].get();
    presenter->DrawPlayer(p, 0);
    EXPECT_EQ(presenter->m_pHairMesh[1].get(), patch.pMesh);

    // A running player's hair swings: the patch gets the angle before this
    // frame's step.
    records[7].data[34] = 3;
    p->m_Action.m_nAction = 2;
    // Three steps of 400 leave the angle at 1,200, while the patch of the third draw got the 800
    // from before its step. The earlier draws used action 0, which kept the swing at rest until
    // here.
    for (int i = 0; i < 3; ++i)
        presenter->DrawPlayer(p, 0);
    EXPECT_EQ(1200, View(7).m_nHairAngle);
    EXPECT_EQ(400, View(7).m_nHairSpeed);
    EXPECT_FLOAT_EQ(800.0f / 65536.0f, patch.fAngle);
    EXPECT_EQ(1, patch.nRotate);
    // No swing on the lightest body.
    View(7).m_nLOD = 0;
    presenter->DrawPlayer(p, 0);
    EXPECT_EQ(0, bodies[0]->m_patches[MESH_PATCH_0].nRotate);
    // Not drawn, not swung.
    View(7).m_bVisible = 0;
    presenter->DrawPlayer(p, 0);
    EXPECT_EQ(1600, View(7).m_nHairAngle);
}

TEST_F(DrawPeopleTest, TextureSwitchAndBodiesWithoutSkin)
{
    View(8).m_nLOD = 2;
    VarsManager::setVarClamped(16, 0);  // "TEXTURE" off
    ClearDrawn();
    presenter->DrawPlayer(P(8), 0);
    EXPECT_EQ(nullptr, bodies[2]->m_pTexture);
    // A body without skin data is drawn by its key frames, with the kit.
    bodies[2]->m_bHasSkin = 0;
    presenter->DrawPlayer(P(8), 0);
    EXPECT_EQ(kits[8].get(), bodies[2]->m_pTexture);
    // A missing body draws nothing and keeps the matrix stack balanced.
    presenter->m_pPlayerMesh[2] = nullptr;
    RecordingGL gl;
    // The result is still 1: it says the player was due to be drawn, not that a mesh was found.
    EXPECT_EQ(1, presenter->DrawPlayer(P(8), 0));
    EXPECT_EQ(gl.Count("PushMatrix"), gl.Count("PopMatrix"));
}

// --- Officials ----------------------------------------------------------------------------

class DrawRefereeTest : public DrawPeopleTest {
protected:
    // Builds on the match of the base fixture and adds the officials, each with his own texture so
    // that DrawnRefereeBody can find the body he used.
    void SetUp() override
    {
        DrawPeopleTest::SetUp();
        const uint16_t pixels[4] = {};
        for (int t = 0; t < 4; ++t) {
            refKits[t] = std::make_unique<CM3DTexture2>(pixels, 2, 2, "ref", m3dgl::RGB,
                                                        m3dgl::UNSIGNED_SHORT_5_6_5, m3dgl::LINEAR, m3dgl::LINEAR,
                                                        MIPMAP_NONE);
            presenter->m_pRefereeTexture[t] = refKits[t].get();
            CReferee* r = Ref(t);
            r->m_nAvailable = REFEREE_ON;
            r->m_Action.m_eAction = REFEREE_ACTION_STAND;
            r->m_Action.m_nTime = 0;
            r->m_Action.m_pAnimationSet = nullptr;
            r->m_Action.m_bMirror = 0;
            r->m_Action.m_vRenderPos = M3DXVector3(200 * t, 0, 0);
        }
        // Works out who is in view from the positions just set, so it has to follow the loop.
        // Moving an official later needs another call.
        presenter->UpdateRefereeVisibleStatus();
        card = std::make_unique<CM3DXDisplayList>();
        // The presenter owns the card list from here on and the fixture's own pointer is left
        // empty, so tests must reach the card through the presenter.
        presenter->m_pRefereeCardList.reset(card.release());
    }
    CReferee* Ref(int t) { return tm->GetReferee((REFEREE_TYPE)t); }
    // Searches the fixture's bodies rather than the presenter's slots, so the answer names the
    // same body even when a test puts another one into slot 0.
    int DrawnRefereeBody(int t) const
    {
        int found = -1;
        for (int k = 0; k < 4; ++k)
            if (refBodies[k]->m_pTexture == refKits[t].get())
                found = found == -1 ? k : -2;
        return found;
    }
    std::unique_ptr<CM3DTexture2> refKits[4];
    std::unique_ptr<CM3DXDisplayList> card;
};

TEST_F(DrawRefereeTest, BodiesByTypeCameraAndState)
{
    // Types 0 and 3 share body 0, and types 1 and 2 use body 2, or 3 in cameras such as 6 and 29.
    // Only type 0 changes to body 1, in cameras 29 and 30 or during a decision; type 3 stays on 0
    // in camera 29. With the linesman body in slot 0, types 0 and 3 follow the linesman's choice,
    // except that a decision still gives type 0 body 1.
    struct Case {
        int type, camera, state;
        bool chiefSlotHoldsLinesman;
        int body;
    } cases[] = {
        {0, 1, MATCH_STATE_NORMAL, false, 0},
        {3, 6, MATCH_STATE_NORMAL, false, 0},
        {1, 1, MATCH_STATE_NORMAL, false, 2},   {2, 11, MATCH_STATE_NORMAL, false, 2},
        {1, 6, MATCH_STATE_NORMAL, false, 3},   {2, 29, MATCH_STATE_NORMAL, false, 3},
        {0, 29, MATCH_STATE_NORMAL, false, 1},  {0, 30, MATCH_STATE_NORMAL, false, 1},
        {0, 1, MATCH_STATE_DECISION, false, 1}, {3, 29, MATCH_STATE_NORMAL, false, 0},
        {0, 1, MATCH_STATE_NORMAL, true, 2},    {3, 6, MATCH_STATE_NORMAL, true, 3},
        {0, 6, MATCH_STATE_DECISION, true, 1},
    };
    for (const Case& c : cases) {
        RecordingGL gl;
        ClearDrawn();
        kx.SetCameraMode(c.camera);
        tm->m_ShareStatus.m_eMatchState = c.state;
        presenter->m_pRefereeMesh[0] = c.chiefSlotHoldsLinesman ? refBodies[2].get() : refBodies[0].get();
        presenter->DrawReferee(Ref(c.type), 0);
        const int drawn = DrawnRefereeBody(c.type);
        // With the linesman body in the chief's slot, slots 0 and 2 are one body.
        EXPECT_EQ(c.body, drawn == 0 && c.chiefSlotHoldsLinesman ? 2 : drawn)
            << c.type << " " << c.camera << " " << c.state;
        EXPECT_EQ(gl.Count("PushMatrix"), gl.Count("PopMatrix"));
        // Both flags are global and would affect whatever is drawn next, so the draw has to leave
        // them off.
        EXPECT_FALSE(g_bDrawReferee);
        EXPECT_FALSE(CM3DXSkinMesh::s_bEnvMapActive);
    }
}

TEST_F(DrawRefereeTest, DetailLightingAndWhoIsSkipped)
{
    {
        // A far official in the live camera: unlit, level 1.
        RecordingGL gl;
        presenter->DrawReferee(Ref(0), 0);
        EXPECT_TRUE(gl.Has("Disable(0xb50)"));
        EXPECT_EQ(1, g_nCurrentLODLevel);
    }
    {
        // The close linesman body is always lit in detail.
        kx.SetCameraMode(6);
        RecordingGL gl;
        presenter->DrawReferee(Ref(1), 0);
        EXPECT_TRUE(gl.Has("Enable(0xb50)"));
        EXPECT_EQ(2, g_nCurrentLODLevel);
        kx.SetCameraMode(1);
    }
    // Off the pitch, behind the camera or too far: not drawn.
    ClearDrawn();
    Ref(0)->m_nAvailable = REFEREE_OFF;
    presenter->DrawReferee(Ref(0), 0);
    // The camera stands at z = 9,000 and looks towards the origin, so 20,000 is behind it. The
    // update that follows is what notices this.
    Ref(1)->m_Action.m_vRenderPos = M3DXVector3(0, 0, 20000);
    presenter->UpdateRefereeVisibleStatus();
    RecordingGL gl;
    presenter->DrawReferee(Ref(1), 0);
    // Written straight into the view after the last visibility update, so the draw sees this depth
    // and not one computed from the position.
    presenter->m_RefereeView[2].m_vProjected.z = 15001;
    presenter->DrawReferee(Ref(2), 0);
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(-1, DrawnRefereeBody(t)) << t;
    EXPECT_EQ(gl.Count("PushMatrix"), gl.Count("PopMatrix"));
    // The frame's pass draws officials only in a normal match with "Referees" on.
    device->m_NewMatchInfo.m_nAIType = 0;
    // Wipes the earlier results and brings the chief back, so that the passes below differ only in
    // the match type and the setting.
    ClearDrawn();
    Ref(0)->m_nAvailable = REFEREE_ON;
    Ref(3)->m_nAvailable = REFEREE_OFF;  // would share the chief's body
    presenter->RenderReferees();
    EXPECT_EQ(0, DrawnRefereeBody(0));
    ClearDrawn();
    device->m_NewMatchInfo.m_nAIType = 1;
    presenter->RenderReferees();
    EXPECT_EQ(-1, DrawnRefereeBody(0));
    device->m_NewMatchInfo.m_nAIType = 0;
    VarsManager::setVarClamped(453, 0);
    presenter->RenderReferees();
    EXPECT_EQ(-1, DrawnRefereeBody(0));
}

TEST_F(DrawRefereeTest, CardInTheChiefsHand)
{
    CReferee* r = Ref(0);
    // The card hangs on body 0, the one a type 0 official uses in camera mode 1 during normal
    // play.
    CM3DXSkinMesh::_M3DXSkinMeshPatch& cardPatch = refBodies[0]->m_patches[MESH_PATCH_CARD];
    r->m_Action.m_eAction = REFEREE_ACTION_SHOW_CARD;
    // One unit before the card appears: at 8,703 the hand is still empty, at 8,704 the card list
    // is attached.
    r->m_Action.m_nTime = 8703;
    presenter->DrawReferee(r, 0);
    EXPECT_EQ(nullptr, cardPatch.pDisplayList);
    r->m_Action.m_nTime = 8704;
    // The foul word 2 gives card variant 0 and 3 gives variant 1.
    device->m_NewMatchInfo.m_nLastFoulCard = 2;
    presenter->DrawReferee(r, 0);
    EXPECT_EQ(presenter->m_pRefereeCardList.get(), cardPatch.pDisplayList);
    EXPECT_EQ(0, cardPatch.nVariant);  // yellow
    device->m_NewMatchInfo.m_nLastFoulCard = 3;
    presenter->DrawReferee(r, 0);
    EXPECT_EQ(1, cardPatch.nVariant);  // red
    // Another clip puts the card away and keeps the card word.
    r->m_Action.m_eAction = REFEREE_ACTION_STAND;
    // Set to 1 so that keeping the word can be told from clearing it: the list goes, the variant
    // stays.
    presenter->m_nRefereeCard = 1;
    presenter->DrawReferee(r, 0);
    EXPECT_EQ(nullptr, cardPatch.pDisplayList);
    EXPECT_EQ(1, cardPatch.nVariant);
    // The official's one-frame facing override is cleared by the draw.
    r->m_Action.m_bTurnEnded = 1;
    presenter->DrawReferee(r, 0);
    EXPECT_EQ(0, r->m_Action.m_bTurnEnded);
}

}  // namespace
