// The goal nets: where impacts land on each panel, the smoothing and the
// relaxation steps worked by hand, when panels and nets go idle, the drawn
// geometry and GL calls (recording GL), and one headless picture of a net.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXMatrix.h"
#include "engine/render/OpenGLES20Context.h"
#include "engine/render/PvrtcCodec.h"
#include "src/game/scene/KineticGoal.h"
#include "src/system/ResFile.h"
#include "src/system/Stream.h"
#include "src/system/VarsManager.h"
#include "tests/engine/m3d/M3DTestUtil.h"
#include "tests/engine/render/EglFixture.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"

namespace {

const int kW = 740;       // position units per cell for impacts
const int kLine = 135168; // goal line
const float kS = 11.0f / 1024.0f;
const M3DXVector3f kOrigin(2.1131110191345215f, 0.01220703125f, 0.0f);

using Grid = std::vector<std::vector<KGVertices>>;

bool SameGrid(const Grid& a, const Grid& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < a[i].size(); ++j)
            if (a[i][j].m_fVelocity != b[i][j].m_fVelocity || a[i][j].m_fDisplacement != b[i][j].m_fDisplacement)
                return false;
    return true;
}

bool AllZero(const Grid& g)
{
    for (const auto& row : g)
        for (const KGVertices& k : row)
            if (k.m_fDisplacement != 0.0f || k.m_fVelocity != 0.0f || k.m_fAcceleration != 0.0f)
                return false;
    return true;
}

class Nets : public ::testing::Test {
protected:
    void SetUp() override
    {
        VarsManager::createAllVars();
        CKineticGoal::SetStadium(0, false);
        net = std::make_unique<CKineticGoal>(0, kOrigin);
    }
    void TearDown() override { net.reset(); }

    std::unique_ptr<CKineticGoal> net;
};

TEST_F(Nets, ConstructionSetsDimensionsOriginsAndRest)
{
    EXPECT_EQ(740, GOAL_NET_SIZE_WORLD);
    EXPECT_FLOAT_EQ(kS, GOAL_NET_SIZE);
    EXPECT_EQ(30, net->m_pTop->Rows());
    EXPECT_EQ(10, net->m_pTop->Columns());
    EXPECT_EQ(30, net->m_pBack->Rows());
    EXPECT_EQ(10, net->m_pBack->Columns());
    EXPECT_EQ(10, net->m_pLeft->Rows());
    EXPECT_EQ(10, net->m_pLeft->Columns());
    // Panel corners from the goal origin: the roof and the sides begin at
    // the goal line, the back 9 cells behind it; the left side at -z.
    const float front = kOrigin.x - 4.5f * kS, rear = kOrigin.x + 4.5f * kS;
    EXPECT_FLOAT_EQ(front, net->m_pTop->m_vOrigin.x);
    EXPECT_FLOAT_EQ(kOrigin.y + 8 * kS, net->m_pTop->m_vOrigin.y);
    EXPECT_FLOAT_EQ(-14.5f * kS, net->m_pTop->m_vOrigin.z);
    EXPECT_FLOAT_EQ(rear, net->m_pBack->m_vOrigin.x);
    EXPECT_FLOAT_EQ(kOrigin.y - kS, net->m_pBack->m_vOrigin.y);
    EXPECT_FLOAT_EQ(-14.5f * kS, net->m_pLeft->m_vOrigin.z);
    EXPECT_FLOAT_EQ(14.5f * kS, net->m_pRight->m_vOrigin.z);
    // One texture repeat per cell; every panel at rest and idle.
    const M3DXVertex_XYZT& v = net->m_pTop->m_Vertices[3 * 10 + 7];
    EXPECT_EQ(3.0f, v.u);
    EXPECT_EQ(7.0f, v.v);
    EXPECT_FALSE(net->NeedUpdate());
    EXPECT_TRUE(AllZero(net->m_pBack->m_Grid));
    // The presenter settles a new net at once.
    EXPECT_EQ(1, net->m_bActive);
    EXPECT_EQ(0, net->Update());
    EXPECT_EQ(0, net->m_bActive);
}

TEST_F(Nets, RoofImpactsOnlyInsideTheInnerCells)
{
    CKineticGoal_Top& roof = *net->m_pTop;
    // The rear edge (j = 9) and the front edge (j = 0) are ignored.
    roof.SetHitPos(kLine + kW * 9, 0, 300);
    roof.SetHitPos(kLine + kW * 9 + 500, 0, 300);
    roof.SetHitPos(kLine + 100, 0, 300);
    roof.SetHitPos(kLine + kW, -15 * kW, 300);  // row 0
    EXPECT_FALSE(roof.NeedUpdate());
    EXPECT_EQ(0, net->Update());
    EXPECT_TRUE(AllZero(roof.m_Grid));
    // j = 1 is accepted: the panel moves and the net is active again.
    roof.SetHitPos(kLine + kW, 0, 300);
    EXPECT_TRUE(roof.NeedUpdate());
    EXPECT_EQ(1, net->m_bActive);
    EXPECT_GT(roof.At(15, 1).m_fVelocity, 0.0f);
    EXPECT_EQ(0.0f, roof.At(10, 5).m_fVelocity);  // rows before the hit see it one pass later
}

TEST_F(Nets, ImpactStrengthScalesAndClampsTheForce)
{
    CKineticGoal other(1, kOrigin);
    // NET_STRENGTH(%) scales the velocity linearly.
    VarsManager::setVarClamped(448, 100);
    net->m_pTop->SetHitPos(kLine + kW * 4, 2 * kW, 400);
    VarsManager::setVarClamped(448, 50);
    other.m_pTop->SetHitPos(kLine + kW * 4, 2 * kW, 400);
    for (int i = 0; i < 30; ++i)
        for (int j = 0; j < 10; ++j)
            EXPECT_FLOAT_EQ(net->m_pTop->At(i, j).m_fVelocity * 0.5f, other.m_pTop->At(i, j).m_fVelocity);
    VarsManager::setVarClamped(448, 90);

    // Forces above the clamp act as the clamp: 512 (roof), 2,560 (back),
    // 2,048 (sides).
    const struct {
        int panel, big, clampValue;
    } rows[] = {{0, 5000, 512}, {1, 10000, 2560}, {2, 9000, 2048}};
    for (const auto& r : rows) {
        CKineticGoal a(0, kOrigin), b(0, kOrigin), c(0, kOrigin);
        CKineticGoalPanel* pa[] = {a.m_pTop.get(), a.m_pBack.get(), a.m_pLeft.get()};
        CKineticGoalPanel* pb[] = {b.m_pTop.get(), b.m_pBack.get(), b.m_pLeft.get()};
        CKineticGoalPanel* pc[] = {c.m_pTop.get(), c.m_pBack.get(), c.m_pLeft.get()};
        const int p = r.panel == 1 ? 3 * kW : kLine + 4 * kW;
        const int q = r.panel == 2 ? 2 * kW : 0;
        pa[r.panel]->SetHitPos(p, q, r.big);
        pb[r.panel]->SetHitPos(p, q, r.clampValue);
        pc[r.panel]->SetHitPos(p, q, r.clampValue - 10);
        EXPECT_TRUE(SameGrid(pa[r.panel]->m_Grid, pb[r.panel]->m_Grid)) << r.panel;
        EXPECT_FALSE(SameGrid(pa[r.panel]->m_Grid, pc[r.panel]->m_Grid)) << r.panel;
        // And the same for the negative clamp.
        pa[r.panel]->ZeroAll();
        pb[r.panel]->ZeroAll();
        pa[r.panel]->SetHitPos(p, q, -r.big);
        pb[r.panel]->SetHitPos(p, q, -r.clampValue);
        EXPECT_TRUE(SameGrid(pa[r.panel]->m_Grid, pb[r.panel]->m_Grid)) << r.panel;
    }
}

TEST_F(Nets, BackBorderImpactLandsOneVertexInwardWithTwoThirds)
{
    // (height, z): row 0 (z = -15 cells) and column 0 (height -1 cell).
    const struct {
        int p, q;       // border impact
        int pin, qin;   // the same vertex one step inward
    } rows[] = {
        {3 * kW, -15 * kW, 3 * kW, -14 * kW},   // row 0 -> row 1
        {3 * kW, 14 * kW + 10, 3 * kW, 13 * kW}, // row 29 -> row 28
        {-kW + 5, 2 * kW, 0, 2 * kW},           // column 0 -> column 1
        {8 * kW, -15 * kW, 7 * kW, -14 * kW},   // corner: both inward
    };
    for (const auto& r : rows) {
        CKineticGoal a(0, kOrigin), b(0, kOrigin);
        a.m_pBack->SetHitPos(r.p, r.q, 1500);
        b.m_pBack->SetHitPos(r.pin, r.qin, 1000);
        EXPECT_TRUE(SameGrid(a.m_pBack->m_Grid, b.m_pBack->m_Grid)) << r.p << " " << r.q;
        EXPECT_TRUE(a.m_pBack->NeedUpdate());
    }
    // Outside the panel: ignored.
    CKineticGoal c(0, kOrigin);
    c.m_pBack->SetHitPos(-2 * kW, 0, 1000);
    c.m_pBack->SetHitPos(3 * kW, 16 * kW, 1000);
    EXPECT_FALSE(c.m_pBack->NeedUpdate());
    // Two thirds are taken before the inner clamp: 4,096 at the border
    // gives 2,730, clamped to 2,560 like a direct 2,560.
    CKineticGoal d(0, kOrigin), e(0, kOrigin);
    d.m_pBack->SetHitPos(3 * kW, -15 * kW, 4096);
    e.m_pBack->SetHitPos(3 * kW, -14 * kW, 2560);
    EXPECT_TRUE(SameGrid(d.m_pBack->m_Grid, e.m_pBack->m_Grid));
}

TEST_F(Nets, SideImpactRange)
{
    CKineticGoal_LeftRight& side = *net->m_pRight;
    side.SetHitPos(kLine + kW, -2 * kW, 500);   // i = 0: bottom edge
    side.SetHitPos(kLine + kW, 7 * kW, 500);    // i = 9: top edge
    side.SetHitPos(kLine + 9 * kW, 2 * kW, 500); // j = 9: rear edge
    EXPECT_FALSE(side.NeedUpdate());
    side.SetHitPos(kLine + 8 * kW, 6 * kW, 500); // i = 8, j = 8
    EXPECT_TRUE(side.NeedUpdate());
    EXPECT_NE(0.0f, side.At(8, 8).m_fVelocity);
    EXPECT_FALSE(net->m_pLeft->NeedUpdate());
}

TEST_F(Nets, SmoothingAveragesInPlaceRowByRow)
{
    CKineticGoal_Top& roof = *net->m_pTop;
    roof.At(1, 1).m_fVelocity = 125.0f;
    roof.Smooth();
    EXPECT_FLOAT_EQ(25.0f, roof.At(1, 1).m_fVelocity);
    EXPECT_FLOAT_EQ(5.0f, roof.At(1, 2).m_fVelocity);  // sees the new (1, 1)
    EXPECT_FLOAT_EQ(1.0f, roof.At(1, 3).m_fVelocity);
    EXPECT_FLOAT_EQ(5.0f, roof.At(2, 1).m_fVelocity);
    EXPECT_FLOAT_EQ(2.0f, roof.At(2, 2).m_fVelocity);  // (5 + 5) / 5
    EXPECT_EQ(0.0f, roof.At(0, 1).m_fVelocity);        // borders are not smoothed
    EXPECT_EQ(0.0f, roof.At(1, 0).m_fVelocity);
}

TEST_F(Nets, OneRoofStepByHand)
{
    // One raised vertex, no velocity, NET_ATTENUATION_SCALE 100 %; the goal
    // at +x has beta -0.1.
    CKineticGoal_Top& roof = *net->m_pTop;
    roof.At(5, 5).m_fDisplacement = 10.0f;
    roof.SetUpdate();
    roof.m_nPrevMotion = 7;
    EXPECT_EQ(1, roof.Update());
    EXPECT_FLOAT_EQ(-7.9f, roof.At(5, 5).m_fAcceleration);   // (10/5 - 10) + 0.1
    EXPECT_FLOAT_EQ(0.75f * -7.9f, roof.At(5, 5).m_fVelocity);
    EXPECT_FLOAT_EQ(2.1f, roof.At(5, 6).m_fAcceleration);    // 10/5 + 0.1
    EXPECT_FLOAT_EQ(0.75f * 0.1f, roof.At(1, 1).m_fVelocity);
    // motion = -5 + 4 x 1 (the neighbours' 1.575 truncate to 1) = -1.
    EXPECT_EQ(-1, roof.m_nPrevMotion);
    // The rear edge rows are free, the anchored ones stay still.
    EXPECT_FLOAT_EQ(0.75f * 0.1f, roof.At(3, 9).m_fVelocity);
    EXPECT_EQ(0.0f, roof.At(15, 9).m_fVelocity);
    EXPECT_EQ(0.0f, roof.At(7, 9).m_fVelocity);
    EXPECT_EQ(0.0f, roof.At(22, 9).m_fVelocity);
    // Little motion after a frame without: the roof stops.
    roof.m_nPrevMotion = 0;
    roof.At(5, 5).m_fVelocity = 0.0f;
    EXPECT_EQ(0, roof.Update());
    EXPECT_FALSE(roof.NeedUpdate());

    // The other goal pulls the other way.
    CKineticGoal other(1, kOrigin);
    other.m_pTop->SetUpdate();
    other.m_pTop->m_nPrevMotion = 9;
    other.m_pTop->Update();
    EXPECT_FLOAT_EQ(-0.1f, other.m_pTop->At(4, 4).m_fAcceleration);
}

TEST_F(Nets, SidePanelGoesIdleWhenCalmAndIsResetWhenNot)
{
    CKineticGoal_LeftRight& side = *net->m_pLeft;
    // Calm (all within 2) with motion at most 2 for two frames running.
    side.At(4, 4).m_fDisplacement = 0.5f;
    side.SetUpdate();
    side.m_nPrevMotion = 3;  // the frame before still moved
    EXPECT_EQ(1, side.Update());
    EXPECT_EQ(0, side.m_nPrevMotion);
    EXPECT_EQ(0, side.Update());
    EXPECT_FALSE(side.NeedUpdate());
    EXPECT_NE(0.0f, side.At(4, 4).m_fDisplacement);  // idle keeps the shape

    // Not calm but without motion (no attenuation): reset to zero, still
    // updating; idle on the next frame.
    VarsManager::setVarClamped(451, 0);
    CKineticGoal_LeftRight& right = *net->m_pRight;
    for (int i = 1; i < 9; ++i)
        for (int j = 1; j < 9; ++j)
            right.At(i, j).m_fDisplacement = 50.0f;
    right.SetUpdate();
    EXPECT_EQ(1, right.Update());
    EXPECT_TRUE(AllZero(right.m_Grid));
    EXPECT_EQ(0, right.Update());
    VarsManager::setVarClamped(451, 240);
}

TEST_F(Nets, EachNetStopsIndependentlyAndAReplayRestartsAPanel)
{
    CKineticGoal other(1, kOrigin);
    net->m_pBack->SetHitPos(4 * kW, 3 * kW, 2500);
    other.m_pTop->SetHitPos(kLine + 4 * kW, -3 * kW, -500);
    other.m_pRight->SetHitPos(kLine + 5 * kW, 3 * kW, 1200);
    EXPECT_EQ(1, net->m_bActive);
    EXPECT_EQ(1, other.m_bActive);
    int stopped[2] = {-1, -1};
    for (int frame = 1; frame <= 3000 && (stopped[0] < 0 || stopped[1] < 0); ++frame) {
        const int a = net->Update(), b = other.Update();
        EXPECT_LE(a, 4);
        if (a == 0 && stopped[0] < 0)
            stopped[0] = frame;
        if (b == 0 && stopped[1] < 0)
            stopped[1] = frame;
        if (stopped[0] > 0) {
            EXPECT_EQ(0, net->m_bActive);
            EXPECT_EQ(0, a);
        }
    }
    ASSERT_GT(stopped[0], 1) << "the struck back panel moved for a while";
    ASSERT_GT(stopped[1], 1);
    std::printf("back panel of goal 0 stopped after %d frames, goal 1 after %d\n", stopped[0], stopped[1]);
    EXPECT_FALSE(net->NeedUpdate());
    EXPECT_FALSE(other.NeedUpdate());

    // A replay frame: panels stopped, recorded displacements written, the
    // panel set moving and the net active again.
    net->m_pTop->EndUpdate();
    net->m_pBack->EndUpdate();
    net->m_pLeft->EndUpdate();
    net->m_pRight->EndUpdate();
    net->m_pRight->At(3, 3).m_fDisplacement = 40.0f;
    net->m_pRight->SetUpdate();
    net->m_bActive = 1;
    EXPECT_EQ(1, net->Update());
    EXPECT_TRUE(net->NeedUpdate());
}

TEST(NetColour, ByStadiumWithWhiteForTheModeAndUnknownStadiums)
{
    const struct {
        int stadium;
        bool white;
        uint32_t argb;
    } rows[] = {
        {2, false, 0xFF9ADCB0u},  {4, false, 0xFF5AC97Fu},  {5, false, 0xFF5AC97Fu}, {6, false, 0xFF5AC97Fu},
        {11, false, 0xFF5AC97Fu}, {12, false, 0xFF5AC97Fu}, {14, false, 0xFF5AC97Fu}, {0, false, 0xFFFFFFFFu},
        {16, false, 0xFFFFFFFFu}, {2, true, 0xFFFFFFFFu},   {17, false, 0xFFFFFFFFu}, {-1, false, 0xFFFFFFFFu},
        {32767, false, 0xFFFFFFFFu},
    };
    for (const auto& r : rows) {
        CKineticGoal::SetStadium(r.stadium, r.white);
        CKineticGoal net(0, kOrigin);
        EXPECT_EQ(r.argb, CKineticGoal::m_nNetColor) << r.stadium << " " << r.white;
        EXPECT_TRUE(CKineticGoal::GetNetColor());
    }
    CKineticGoal::SetStadium(0, false);
}

// ---------------------------------------------------------------- drawing

// The recording GL of the engine tests, also keeping each world matrix,
// vertex pointer and index list handed over.
class NetRecorder : public m3dtest::RecordingGL {
public:
    struct DrawCall {
        M3DXMatrix world;
        const M3DXVertex_XYZT* vertices;
        const uint16_t* indices;
        int count;
    };
    void MultMatrixf(const float* m) override
    {
        RecordingGL::MultMatrixf(m);
        for (int i = 0; i < 16; ++i)
            current.m[i] = m[i];
    }
    void VertexPointer(int s, unsigned t, int st, const void* p) override
    {
        RecordingGL::VertexPointer(s, t, st, p);
        vertices = (const M3DXVertex_XYZT*)p;
    }
    void DrawElements(unsigned m, int n, unsigned t, const void* i) override
    {
        RecordingGL::DrawElements(m, n, t, i);
        draws.push_back({current, vertices, (const uint16_t*)i, n});
    }
    M3DXMatrix current;
    const M3DXVertex_XYZT* vertices = nullptr;
    std::vector<DrawCall> draws;
};

TEST_F(Nets, DrawIssuesOneTexturedTriangleListPerPanelAndTheSupportLines)
{
    CKineticGoal::SetStadium(2, false);
    CKineticGoal coloured(0, kOrigin);
    CM3DDevice2 device(nullptr);
    M3DXMatrix view;
    view.LoadIdentity();
    view.m14 = -(12672.0f / 2.0f);  // the back panel 6,336 deep (plus its own z)
    device.SetTransform(M3DTS_VIEW, &view);
    NetRecorder gl;
    EXPECT_EQ(1, coloured.Draw(&device));
    const std::string calls = gl.Joined();
    // Colour: stadium 2's (154, 220, 176) x 256 in 16.16; alpha from depth.
    const float depth = 6336.0f - coloured.m_pBack->m_vOrigin.z;
    char colour[96];
    std::snprintf(colour, sizeof colour, "Color4f(%g,%g,%g,%g)", 154 / 256.0, 220 / 256.0, 176 / 256.0,
                  (int)((0.7f - 0.3f * depth / 12672.0f) * 65536.0f) / 65536.0);
    EXPECT_EQ(0u, calls.find(std::string(colour) + ";Disable(0xba1);")) << calls;
    // Back, right, left and roof: 29 x 9, 9 x 9, 9 x 9, 29 x 9 cells.
    const char* const lists[] = {"DrawElements(4,1566)", "DrawElements(4,486)", "DrawElements(4,486)",
                                 "DrawElements(4,1566)"};
    size_t at = 0;
    for (const char* l : lists) {
        size_t next = calls.find(l, at);
        ASSERT_NE(std::string::npos, next) << l << " in " << calls;
        at = next + 1;
    }
    EXPECT_EQ(4, gl.Count("PushMatrix"));
    EXPECT_EQ(4, gl.Count("PopMatrix"));
    EXPECT_EQ(4, gl.Count("VertexPointer(3,0x1406,20)"));
    EXPECT_EQ(4, gl.Count("TexCoordPointer(2,0x1406,20)"));
    // The support lines after the back panel: untextured, white at half
    // alpha, four fixed-point points; then the net colour again.
    const std::string post = "Disable(0xde1);DisableClientState(0x8078);Color4f(1,1,1,0.5);EnableClientState(0x8074);"
                             "VertexPointer(3,0x140c,0);DrawArrays(1,0,4);" +
                             std::string(colour) + ";";
    const size_t postAt = calls.find(post);
    ASSERT_NE(std::string::npos, postAt) << calls;
    EXPECT_LT(calls.find(lists[0]), postAt);
    EXPECT_GT(calls.find(lists[1]), postAt);
    // A net far away is drawn at half alpha.
    gl.calls.clear();
    view.m14 = -20000.0f;
    device.SetTransform(M3DTS_VIEW, &view);
    coloured.Draw(&device);
    EXPECT_NE(std::string::npos, gl.Joined().find(",0.5);Disable(0xba1)")) << gl.Joined();
    CKineticGoal::SetStadium(0, false);
}

// World positions of every drawn triangle corner of a net.
std::vector<M3DXVector3f> WorldCorners(CKineticGoal& net)
{
    NetRecorder gl;
    CM3DDevice2 device(nullptr);
    net.Draw(&device);
    std::vector<M3DXVector3f> out;
    for (const NetRecorder::DrawCall& d : gl.draws)
        for (int k = 0; k < d.count; ++k) {
            M3DXVector3f w;
            d.world.TransformVector(d.vertices[d.indices[k]].pos, w);
            out.push_back(w);
        }
    return out;
}

TEST_F(Nets, GoalOneIsTheMirrorImageOfGoalZero)
{
    CKineticGoal other(1, kOrigin);
    const std::vector<M3DXVector3f> a = WorldCorners(*net);
    const std::vector<M3DXVector3f> b = WorldCorners(other);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ((size_t)(1566 * 2 + 486 * 2), a.size());
    for (size_t k = 0; k < a.size(); ++k) {
        ASSERT_NEAR(a[k].x, -b[k].x, 1e-6f) << k;
        ASSERT_NEAR(a[k].y, b[k].y, 1e-6f) << k;
        ASSERT_NEAR(a[k].z, b[k].z, 1e-6f) << k;
    }
    // Goal 0 lies behind the +x goal line, from the line to the back.
    float minX = 1e9f, maxX = -1e9f;
    for (const M3DXVector3f& p : a) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_NEAR(kOrigin.x - 4.5f * kS, minX, 1e-5f);
    EXPECT_NEAR(kOrigin.x + 4.5f * kS, maxX, 1e-5f);
}

TEST_F(Nets, StruckPanelsBulgeInTheDrawnGeometry)
{
    // A hit on the back bends the back and, through its top row, the roof.
    for (int n = 0; n < 3; ++n)
        net->m_pBack->At(12, 9 - n).m_fDisplacement = 4096.0f;
    net->m_pBack->SetUpdate();
    CM3DDevice2 device(nullptr);
    NetRecorder gl;
    net->Draw(&device);
    // Back vertex (12, 9): x = d / 4,096 (then mirrored by its matrix).
    EXPECT_FLOAT_EQ(1.0f, net->m_pBack->m_Vertices[12 * 10 + 9].pos.x);
    EXPECT_FLOAT_EQ(9 * kS, net->m_pBack->m_Vertices[12 * 10 + 9].pos.y);
    // Roof vertex (12, j): x = j S - (d_back(12, 9) j / 10) / 4,096 for goal 0,
    // never below 0.
    EXPECT_FLOAT_EQ(5 * kS - 0.5f < 0.0f ? 0.0f : 5 * kS - 0.5f, net->m_pTop->m_Vertices[12 * 10 + 5].pos.x);
    EXPECT_FLOAT_EQ(0.0f, net->m_pTop->m_Vertices[12 * 10 + 9].pos.x);
    EXPECT_FLOAT_EQ(4 * kS, net->m_pTop->m_Vertices[11 * 10 + 4].pos.x);
    // A side follows the back's edge row: left = row 0.
    net->m_pBack->At(0, 4).m_fDisplacement = -4096.5f;
    net->m_pLeft->At(4, 6).m_fDisplacement = 409.7f;
    net->Draw(&device);
    // x = j S + (sigma int(d) j / X as integers) / 4,096 = 6 S + (4096 * 6 / 10) / 4096.
    EXPECT_FLOAT_EQ(6 * kS + (float)(4096 * 6 / 10) / 4096.0f, net->m_pLeft->m_Vertices[4 * 10 + 6].pos.x);
    EXPECT_FLOAT_EQ(409.0f / 4096.0f, net->m_pLeft->m_Vertices[4 * 10 + 6].pos.z);
}

// ---------------------------------------------------------------- picture

// The sample data's archive as the game's resource manager, and a GL ES 2.0
// context as g_pGL.
class NetPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gltest::EglContext::Ready());
        ASSERT_TRUE(sample.Open());
        gl.Make();
        VarsManager::createAllVars();
    }
    void TearDown() override
    {
        CKineticGoal::SetStadium(0, false);
        gl.Restore();
        sample.Close();
    }

    scenegltest::SampleArchive sample;
    scenegltest::CurrentGl gl;
};

// The generator's net texture read back: one 64 x 64 cell of opaque cords
// around transparent holes, whose cords meet those of the next cell.
TEST_F(NetPicture, TheNetTextureIsAMeshCellThatTiles)
{
    CMemoryStream stream("pvr\\Net.pvr");
    ASSERT_GT(stream.GetLength(), 52);
    std::vector<uint8_t> file((size_t)stream.GetLength());
    ASSERT_EQ((int)file.size(), stream.Read(file.data(), (int)file.size()));
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(PvrtcDecode(file.data() + 52, file.size() - 52, 64, 64, false, &rgba));
    auto alpha = [&](int x, int y) { return rgba[((size_t)y * 64 + x) * 4 + 3]; };
    int opaque = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            opaque += alpha(x, y) > 128;
    EXPECT_GT(opaque, 64 * 64 / 10);
    EXPECT_LT(opaque, 64 * 64 / 2);
    EXPECT_LT(alpha(32, 32), 64);  // the middle of the hole
    EXPECT_GT(alpha(32, 0), 128);  // the cord along the top edge ...
    EXPECT_GT(alpha(32, 63), 128); // ... continues along the next cell's bottom
    // The texture as the nets load it: level 0 decoded and uploaded.
    CKineticGoal net(0, kOrigin);
    ASSERT_TRUE(CKineticGoalBase::m_pNetTex);
    EXPECT_EQ(64, CKineticGoalBase::m_pNetTex->GetWidth());
    EXPECT_TRUE(CKineticGoalBase::m_pNetTex->HasAlpha());
    EXPECT_EQ(1, CKineticGoalBase::m_pNetTex->GetUploadedLevelCount());
}

TEST_F(NetPicture, TheNetCoversThePredictedRegionInItsColour)
{
    const int kWid = gltest::EglContext::kWidth, kHei = gltest::EglContext::kHeight;
    CKineticGoal::SetStadium(2, false);
    std::vector<unsigned char> rgba((size_t)kWid * kHei * 4);
    {
        CKineticGoal net(0, kOrigin);
        ASSERT_TRUE(CKineticGoalBase::m_pNetTex);

        // Eye 0.18 render units in front of the goal line, at mid height,
        // looking at the goal along +x; 90 degree vertical field of view.
        const float eyeX = 1.93f, eyeY = 0.05f, n = 0.01f, f = 10.0f;
        const float aspect = (float)kWid / kHei;
        const float proj[16] = {1.0f / aspect, 0, 0, 0, 0, 1, 0, 0, 0, 0, (f + n) / (n - f), -1,
                                0, 0, 2 * f * n / (n - f), 0};
        M3DXMatrix view;
        view.LoadIdentity();
        view.m0 = 0; view.m2 = -1;   // world x -> eye -z
        view.m8 = 1; view.m10 = 0;   // world z -> eye x
        view.m13 = -eyeY;
        view.m14 = eyeX;
        CM3DDevice2 device(nullptr);
        device.SetTransform(M3DTS_VIEW, &view);
        gl->glViewport(0, 0, kWid, kHei);
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(0x4000 | 0x100);
        gl->glDisable(0x0B71);  // depth test
        gl->glDisable(0x0B44);  // culling
        gl->glDisable(0x0B50);  // lighting
        gl->glEnable(0x0BE2);   // blending: the holes of the mesh stay clear
        gl->glBlendFunc(0x0302, 0x0303);
        gl->glMatrixMode(0x1701);
        gl->glLoadMatrixf(proj);
        gl->glMatrixMode(0x1700);
        gl->glLoadMatrixf(view.m);
        net.Draw(&device);
        gl->glFinish();
        gl->glReadPixels(0, 0, kWid, kHei, 0x1908, 0x1401, rgba.data());

        // Predicted region: the projected corners of the four panels, from
        // the goal's measures (front at the goal line, 9 cells deep, 29
        // wide, 9 high).
        const float front = kOrigin.x - 4.5f * kS, rear = kOrigin.x + 4.5f * kS;
        const float bottom = kOrigin.y - kS, top = kOrigin.y + 8 * kS, half = 14.5f * kS;
        float px0 = 1e9f, px1 = -1e9f, py0 = 1e9f, py1 = -1e9f;
        for (float x : {front, rear})
            for (float y : {bottom, top})
                for (float z : {-half, half}) {
                    const float depth = x - eyeX;
                    const float sx = (z / depth / aspect * 0.5f + 0.5f) * kWid;
                    const float sy = (0.5f - (y - eyeY) / depth * 0.5f) * kHei;  // rows from the top
                    px0 = std::min(px0, sx);
                    px1 = std::max(px1, sx);
                    py0 = std::min(py0, sy);
                    py1 = std::max(py1, sy);
                }
        int lit = 0, outside = 0, greenish = 0, x0 = kWid, x1 = -1, y0 = kHei, y1 = -1;
        for (int y = 0; y < kHei; ++y)
            for (int x = 0; x < kWid; ++x) {
                const unsigned char* p = &rgba[((size_t)(kHei - 1 - y) * kWid + x) * 4];
                if (p[0] + p[1] + p[2] < 90)
                    continue;
                ++lit;
                greenish += p[1] > p[0] && p[1] > p[2];
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
                outside += x < px0 - 2 || x > px1 + 2 || y < py0 - 2 || y > py1 + 2;
            }
        std::printf("net drawn over x %d..%d y %d..%d (predicted %.0f..%.0f, %.0f..%.0f), %d pixels lit\n", x0, x1,
                    y0, y1, px0, px1, py0, py1, lit);
        const float area = (px1 - px0) * (py1 - py0);
        EXPECT_EQ(0, outside);
        // A mesh, not a sheet: a good part of the region, far from all of it.
        EXPECT_GT(lit, (int)(area * 0.1f));
        EXPECT_LT(lit, (int)(area * 0.9f));
        // The cords reach out to the goal mouth within a cell's width.
        const float cell = kS / (front - eyeX) * 0.5f * kHei;
        EXPECT_NEAR(px0, x0, cell);
        EXPECT_NEAR(px1, x1, cell);
        EXPECT_NEAR(py0, y0, cell);
        EXPECT_NEAR(py1, y1, cell);
        // Stadium 2's green-tinted net.
        EXPECT_GT(greenish, lit * 9 / 10);
    }
}

}  // namespace
