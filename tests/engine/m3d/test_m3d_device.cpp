// 3D device and display lists: primitive expansion, merging, render states,
// visibility flags and the GL calls of the transform helpers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DTexture2.h"
#include "tests/engine/m3d/M3DTestUtil.h"

using m3dtest::RecordingGL;

namespace {

// Checks the 3D device in two ways. Display lists are built from plain float arrays and compared
// by counts, index order and copied vertex bytes, then merged in pairs to see how indices shift
// and which pairs are refused. Tests that reach GL put a RecordingGL in place and compare its text
// log, so both the calls and their order matter. Visibility and colour helpers are checked by
// their results alone.
std::vector<int> Indices(const CM3DXDisplayList& l) {
    return std::vector<int>(l.m_pIndices, l.m_pIndices + l.m_nIndexCount);
}

TEST(M3DDevice, BuildPrimitiveExpansions) {
    struct Case {
        M3DPRIMITIVETYPE type;
        int n;
        int vertices;
        int mode;
        int prims;
        std::vector<int> idx;
    };
    // The count passed in is in primitives of the given type, and the stored count is in lines or
    // triangles, so one quad is reported as 2. Strips are unrolled into separate primitives: the
    // second strip triangle is 1, 3, 2 rather than 1, 2, 3 to keep the winding, and a quad strip
    // takes its vertices in pairs, giving 0, 1, 3 and 0, 3, 2. Mode 1 is GL_LINES and 4 is
    // GL_TRIANGLES.
    const Case cases[] = {
        {M3DPT_LINELIST, 2, 4, 1, 2, {0, 1, 2, 3}},
        {M3DPT_LINESTRIP, 3, 4, 1, 3, {0, 1, 1, 2, 2, 3}},
        {M3DPT_TRIANGLELIST, 1, 3, 4, 1, {0, 1, 2}},
        {M3DPT_TRIANGLESTRIP, 2, 4, 4, 2, {0, 1, 2, 1, 3, 2}},
        {M3DPT_QUADLIST, 1, 4, 4, 2, {0, 1, 2, 0, 2, 3}},
        {M3DPT_QUADSTRIP, 1, 4, 4, 2, {0, 1, 3, 0, 3, 2}},
    };
    CM3DDevice2 dev(nullptr);
    std::vector<float> verts(64 * 8, 1.5f);
    for (const Case& c : cases) {
        for (unsigned long fmt : {0x002ul, 0x012ul, 0x042ul, 0x102ul, 0x112ul, 0x142ul}) {
            CM3DXDisplayList l;
            ASSERT_EQ(0, dev.BuildPrimitive(&l, c.type, 0, c.n, fmt, verts.data())) << c.type;
            EXPECT_EQ(c.vertices, l.m_nVertexCount);
            EXPECT_EQ(c.mode, l.m_nGLMode);
            EXPECT_EQ(c.prims, l.m_nPrimitiveCount);
            EXPECT_EQ(c.idx, Indices(l)) << c.type;
            // Every format gets its own vertex copy (0x012 and 0x142 included).
            ASSERT_NE(nullptr, l.m_pVertices);
            EXPECT_EQ(0, std::memcmp(l.m_pVertices, verts.data(), (size_t)c.vertices * CM3DDevice2::GetVertexSize(fmt)));
        }
    }
}

TEST(M3DDevice, BuildPrimitiveRefusals) {
    CM3DDevice2 dev(nullptr);
    float v[64] = {};
    for (int type : {0, 1, 6, 9}) {
        CM3DXDisplayList l;
        EXPECT_EQ((int)0x80004005, dev.BuildPrimitive(&l, (M3DPRIMITIVETYPE)type, 0, 2, 0x002, v));
        EXPECT_EQ(nullptr, l.m_pIndices);
        EXPECT_EQ(nullptr, l.m_pVertices);
        // The requested count is stored even when the type is refused, so a non-zero primitive
        // count does not prove that a list has data.
        EXPECT_EQ(2, l.m_nPrimitiveCount);
    }
    CM3DXDisplayList l;
    EXPECT_EQ((int)0x80004005, dev.BuildPrimitive(&l, M3DPT_TRIANGLELIST, 0, 1, 0x777, v));
    // 40000 separate lines need 80000 vertices, more than 16-bit indices can address.
    EXPECT_EQ((int)0x80004005, dev.BuildPrimitive(&l, M3DPT_LINELIST, 0, 40000, 0x002, v));
    // Counts far beyond 16-bit indices are refused before any count is
    // derived from them (6 n would overflow an int).
    for (int type : {M3DPT_LINELIST, M3DPT_TRIANGLESTRIP, M3DPT_QUADLIST, M3DPT_QUADSTRIP})
        EXPECT_EQ((int)0x80004005, dev.BuildPrimitive(&l, (M3DPRIMITIVETYPE)type, 0, 0x7FFFFFFF / 3, 0x002, v));
    EXPECT_EQ(nullptr, l.m_pIndices);
}

TEST(M3DDevice, BatchPrimitiveRebasesAndRefuses) {
    CM3DDevice2 dev(nullptr);
    std::vector<float> a(12, 1.0f), b(18, 2.0f);
    CM3DXDisplayList lists[2];
    ASSERT_EQ(0, dev.BuildPrimitive(&lists[0], M3DPT_QUADLIST, 0, 1, 0x002, a.data()));
    ASSERT_EQ(0, dev.BuildPrimitive(&lists[1], M3DPT_TRIANGLELIST, 0, 2, 0x002, b.data()));
    CM3DXDisplayList out;
    // The quad brings 4 vertices and the two triangles 6, so the second list's indices move up by
    // 4: its 0..5 become 4..9.
    ASSERT_EQ(0, dev.BatchPrimitive(lists, 2, &out));
    EXPECT_EQ(10, out.m_nVertexCount);
    EXPECT_EQ(12, out.m_nIndexCount);
    EXPECT_EQ(4, out.m_nPrimitiveCount);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 7, 8, 9}), Indices(out));
    // A 0x002 vertex is three floats, so float 12 is the x of vertex 4, the first one copied from
    // the second list.
    EXPECT_EQ(2.0f, ((float*)out.m_pVertices)[4 * 3]);

    // A line list after a triangle list, or another vertex format, is refused.
    CM3DXDisplayList mixed[2];
    ASSERT_EQ(0, dev.BuildPrimitive(&mixed[0], M3DPT_TRIANGLELIST, 0, 1, 0x002, a.data()));
    ASSERT_EQ(0, dev.BuildPrimitive(&mixed[1], M3DPT_LINELIST, 0, 1, 0x002, a.data()));
    CM3DXDisplayList out2;
    EXPECT_EQ((int)0x80004005, dev.BatchPrimitive(mixed, 2, &out2));
    EXPECT_EQ(nullptr, out2.m_pVertices);
    std::vector<float> t(64, 0.0f);
    CM3DXDisplayList fmts[2];
    ASSERT_EQ(0, dev.BuildPrimitive(&fmts[0], M3DPT_TRIANGLELIST, 0, 1, 0x002, t.data()));
    ASSERT_EQ(0, dev.BuildPrimitive(&fmts[1], M3DPT_TRIANGLELIST, 0, 1, 0x102, t.data()));
    EXPECT_EQ((int)0x80004005, dev.BatchPrimitive(fmts, 2, &out2));
}

TEST(M3DDevice, BatchPrimitiveRefusesMoreThan16BitIndices) {
    CM3DDevice2 dev(nullptr);
    std::vector<float> v(40000 * 3, 0.0f);
    CM3DXDisplayList lists[2];
    // Each list alone has 40000 vertices and is accepted; only their sum of 80000 passes the
    // 16-bit range, so the merge has to check the total.
    ASSERT_EQ(0, dev.BuildPrimitive(&lists[0], M3DPT_LINELIST, 0, 20000, 0x002, v.data()));
    ASSERT_EQ(0, dev.BuildPrimitive(&lists[1], M3DPT_LINELIST, 0, 20000, 0x002, v.data()));
    CM3DXDisplayList out;
    EXPECT_EQ((int)0x80004005, dev.BatchPrimitive(lists, 2, &out));
}

TEST(M3DDevice, RenderStates) {
    RecordingGL gl;
    CM3DDevice2 dev(nullptr);
    EXPECT_EQ(0u, dev.GetRenderState(M3DRS_CULLMODE));
    // A cull mode of 3 is remembered but has no GL counterpart here, so the log stays empty.
    dev.SetRenderState(M3DRS_CULLMODE, 3);
    EXPECT_TRUE(gl.calls.empty());
    EXPECT_EQ(3u, dev.GetRenderState(M3DRS_CULLMODE));
    dev.SetRenderState(M3DRS_CULLMODE, 2);
    dev.SetRenderState(M3DRS_CULLMODE, 1);
    dev.SetRenderState(M3DRS_CULLMODE, 0);
    dev.SetRenderState(M3DRS_DEPTHTEST, 1);
    dev.SetRenderState(M3DRS_DEPTHTEST, 0);
    // A depth test value other than 0 or 1 makes no GL call, which is why the expected log ends
    // with the Disable from the line before.
    dev.SetRenderState(M3DRS_DEPTHTEST, 5);
    dev.SetRenderState(M3DRS_PASSSTATE, 9);
    EXPECT_EQ("Enable(0xb44);CullFace(0x405);Enable(0xb44);CullFace(0x404);Disable(0xb44);"
              "Enable(0xb71);Disable(0xb71);",
              gl.Joined());
    EXPECT_EQ(9u, dev.GetRenderState(M3DRS_PASSSTATE));
}

TEST(M3DDevice, MatrixHelpers) {
    RecordingGL gl;
    CM3DDevice2 dev(nullptr);
    // The angle is in whole turns: 0.25 becomes 90 degrees. Translations are fixed point with 4096
    // as one unit, so -2048 becomes -0.5.
    dev.PushAndRotateY(0.25f);
    M3DXVector3 fx(4096, 8192, -2048);
    dev.PushAndTranslate(&fx);
    dev.PopMatrix(0);
    dev.PopMatrix(-1);
    // The argument is the number of levels to pop. Zero and negative counts do nothing, and 2
    // undoes the two pushes above, selecting the modelview matrix before each pop.
    dev.PopMatrix(2);
    EXPECT_EQ(nullptr, dev.PushAndGetWorldMatrix());
    EXPECT_EQ("MatrixMode(0x1700);PushMatrix;Rotatef(90,0,1,0);MatrixMode(0x1700);PushMatrix;Translatef(1,2,-0.5);"
              "MatrixMode(0x1700);PopMatrix;MatrixMode(0x1700);PopMatrix;",
              gl.Joined());
    float v[3] = {0, 0, 0};
    EXPECT_EQ((int)0x80004005, CM3DDevice2::SetGLPointer(0x777, v));
    EXPECT_EQ((int)0x80004005, dev.DrawPrimitive(M3DPT_TRIANGLELIST, 0, 0, 0x002, v, 0));
}

TEST(M3DDevice, SetGLPointerFollowsDetailLevel) {
    RecordingGL gl;
    // The detail level is a global shared with other tests. The checks below are all EXPECT, which
    // carry on after a failure, so the restore at the end is still reached.
    const int saved = g_nCurrentLODLevel;
    unsigned char v[64] = {};
    g_nCurrentLODLevel = 1;
    CM3DDevice2::SetGLPointer(0x112, v);
    EXPECT_TRUE(gl.Has("DisableClientState(0x8075)"));
    EXPECT_TRUE(gl.Has("TexCoordPointer(2,0x1406,32)"));
    // In format 0x112 the 12-byte position and 12-byte normal put the texture coordinates at 24 of
    // 32 bytes. At level 1 the normal array is switched off but the stride stays the same.
    EXPECT_EQ(v + 24, gl.lastTex);
    gl.calls.clear();
    g_nCurrentLODLevel = 2;
    CM3DDevice2::SetGLPointer(0x112, v);
    EXPECT_TRUE(gl.Has("NormalPointer(3,0x1406,32)"));
    EXPECT_EQ(v + 12, gl.lastNormal);
    gl.calls.clear();
    g_nCurrentLODLevel = 0;
    CM3DDevice2::SetGLPointer(0x142, v);
    EXPECT_TRUE(gl.Has("ColorPointer(4,0x1401,24)"));
    // Format 0x142 holds 12 bytes of position, 4 of colour and 8 of texture coordinates, hence
    // offset 16 and stride 24.
    EXPECT_EQ(v + 16, gl.lastTex);
    g_nCurrentLODLevel = saved;
}

TEST(M3DDevice, TestPositionVisibility) {
    CM3DDevice2 dev(nullptr);
    M3DXMatrix view;
    view.LoadIdentity();
    dev.SetTransform(M3DTS_VIEW, &view);
    struct Case {
        int z;
        int result;
        unsigned long flags;
    };
    // With an identity view the camera looks down -z, so depth is -z. Depths 11 to 165000 pass;
    // nearer or behind sets 16 and farther sets 32, both with result 0.
    const Case cases[] = {{-10, 0, 16}, {-11, 1, 0}, {-165000, 1, 0}, {-165001, 0, 32}, {5000, 0, 16}};
    for (const Case& c : cases) {
        M3DXVector3 p(0, 0, c.z), s;
        // The odd start value shows that the flags are overwritten, also with 0 when the point is
        // visible.
        unsigned long flags = 99;
        EXPECT_EQ(c.result, dev.TestPositionVisibility(&p, &s, &flags)) << c.z;
        EXPECT_EQ(c.flags, flags) << c.z;
        EXPECT_EQ(-c.z, s.z);
    }
    // Sides of the widened 854 x 480 screen: W + 115 = 542, H + 60 = 300.
    M3DXVector3 p(-1000, 1000, -1000), s;
    unsigned long flags = 0;
    EXPECT_EQ(1, dev.TestPositionVisibility(&p, &s, &flags));
    EXPECT_EQ(-960, s.x);
    EXPECT_EQ(-600, s.y);
    // Leaving the sides sets flags but still returns 1, unlike the depth limits. Here x = -960 is
    // beyond -542 and y = -600 beyond -300; screen y runs opposite to view y.
    EXPECT_EQ(1ul | 4ul, flags);
    M3DXVector3 q(600, -600, -1000);
    EXPECT_EQ(1, dev.TestPositionVisibility(&q, &s, &flags));
    EXPECT_EQ(2ul | 8ul, flags);
}

TEST(M3DDevice, Colours) {
    // Swaps the lowest and third bytes and leaves the other two, so applying it twice gives the
    // first value back.
    EXPECT_EQ((int)0xAA332211, CM3DDevice2::RevertColor((int)0xAA112233));
    EXPECT_EQ(0x12345678, CM3DDevice2::RevertColor(CM3DDevice2::RevertColor(0x12345678)));
    M3DXVector4 out;
    CM3DDevice2::GetFloatColor((int)0xFFFF7F00, &out);
    EXPECT_EQ(1, out.x);
    EXPECT_EQ(0, out.y);
    EXPECT_EQ(0, out.z);
    EXPECT_EQ(0, out.w);
}

TEST(M3DDevice, SetTextureBlendsForAlpha) {
    RecordingGL gl;
    CM3DDevice2 dev(nullptr);
    unsigned char px[16] = {};
    CM3DTexture2 rgba(px, 2, 2, "dir\\a.gtx", m3dgl::RGBA, m3dgl::UNSIGNED_BYTE, 0x2601, 0x2601, MIPMAP_NONE);
    CM3DTexture2 rgb(px, 2, 2, "b.gtx", m3dgl::RGB, m3dgl::UNSIGNED_BYTE, 0x2601, 0x2601, MIPMAP_NONE);
    EXPECT_STREQ("a.gtx", rgba.GetName());
    gl.calls.clear();
    dev.SetTexture(0, &rgba);
    // A texture without alpha must switch blending off again, or the state left by the RGBA
    // texture would carry over. Passing null does the same and binds texture 0.
    dev.SetTexture(0, &rgb);
    dev.SetTexture(0, nullptr);
    EXPECT_EQ("Enable(0xbe2);BlendFunc(0x302,0x303);BindTexture(1);Disable(0xbe2);BindTexture(2);Disable(0xbe2);"
              "BindTexture(0);",
              gl.Joined());
}

}  // namespace
