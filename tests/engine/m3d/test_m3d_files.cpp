// "M3DF" files: writer round trips through the mesh, hierarchy and animation
// readers, the layout examples, and the refusal of corrupt files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXAnimation2.h"
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinInfo.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "src/system/Stream.h"
#include "tests/engine/m3d/M3DTestUtil.h"
#include "tools/lib/M3dfWriter.h"
#include "tools/lib/PlayerModel.h"

using namespace tools::m3df;

namespace {

// Builds model and animation files in memory with the writer tools, reads them back through the
// stream loaders and compares the resulting meshes, frame trees and key tracks with what was
// written. Refusals are tested by patching single bytes, by writing bad indices or counts, and by
// cutting a good file short. Loaders that return a code give 0 on success and kFail on refusal,
// while the second animation loader returns null. Failed loads must also leave their targets
// empty. The last tests measure generated models at their drawn scale and corrupt a skinned
// player.
const int kFail = (int)0x80004005;

Vertex V(float x, float y, float z, float u = 0, float v = 0) {
    Vertex r;
    r.pos[0] = x;
    r.pos[1] = y;
    r.pos[2] = z;
    r.uv[0] = u;
    r.uv[1] = v;
    return r;
}

// Two subsets of 4 and 6 vertices; the second subset's faces use whole-mesh
// indices 4..9 as the file stores them.
Mesh TwoSubsetMesh() {
    Mesh m;
    m.format = kFmtXYZT;
    // Positions differ from vertex to vertex, so a shifted or misread vertex shows up at once:
    // vertex 3 must come back as (3, 6, -1).
    for (int i = 0; i < 10; ++i) m.vertices.push_back(V((float)i, 2.0f * i, -1.0f, 0.25f, 0.75f));
    m.indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 7, 8, 9};
    Subset a;
    a.texture = "Kit.gtx";
    a.faceCount = 2;
    a.vertexCount = 4;
    Subset b;
    b.texture = "other.pvr";
    // Faces are counted in triangles, so first face 2 means that this subset's indices start at
    // entry 6.
    b.firstFace = 2;
    b.faceCount = 2;
    b.firstVertex = 4;
    b.vertexCount = 6;
    m.subsets = {a, b};
    return m;
}

// Owns the file bytes that a stream reads. The stream is given a raw pointer and a length, so keep
// the Buffer alive for as long as a stream taken from it is in use.
struct Buffer {
    std::vector<uint8_t> bytes;
    explicit Buffer(std::vector<uint8_t> b) : bytes(std::move(b)) {}
    CMemoryStream Stream() { return CMemoryStream(bytes.data(), (int)bytes.size()); }
};

TEST(M3DFFile, HeaderVersions) {
    _M3DXFile_Header h{};
    std::memcpy(h.magic, "M3DF", 4);
    // Versions up to 3 pass, zero and negative ones included; 4 is the first to be refused.
    for (int v : {3, -1, 0}) {
        h.version = v;
        EXPECT_TRUE(M3DXCheckXFileHeader(h)) << v;
    }
    h.version = 4;
    EXPECT_FALSE(M3DXCheckXFileHeader(h));
    h.version = 3;
    std::memcpy(h.magic, "M3DG", 4);
    EXPECT_FALSE(M3DXCheckXFileHeader(h));
}

TEST(M3DFFile, MeshRoundTripRebasesAndFindsTextures) {
    CM3DDevice2 dev(nullptr);
    CM3DTextureManager mgr;
    unsigned char px[16] = {};
    // The manager knows this texture as tex\kit.pvr while the mesh asks for Kit.gtx, so the match
    // also has to ignore the folder.
    CM3DTexture2* kit = new CM3DTexture2(px, 2, 2, "tex\\kit.pvr", m3dgl::RGBA, m3dgl::UNSIGNED_BYTE, 0x2601,
                                         0x2601, MIPMAP_NONE);
    mgr.Attach(kit);
    FileHeader fh;
    fh.scalar = 2.5f;
    fh.vector[1] = 7.0f;
    Buffer buf(WriteMeshFile(fh, TwoSubsetMesh()));
    CMemoryStream s = buf.Stream();
    CM3DXMesh mesh;
    ASSERT_EQ(0, M3DXLoadMeshFromStream(&s, &dev, &mgr, &mesh, true));
    EXPECT_EQ(10, mesh.m_nVertexCount);
    EXPECT_EQ(4, mesh.m_nFaceCount);
    EXPECT_EQ(2, mesh.m_nSubsetCount);
    EXPECT_EQ(2.5f, mesh.m_fHeaderScalar);
    EXPECT_EQ(7.0f, mesh.m_vHeaderVector.y);
    // Index 5 of the second subset counts from its own first vertex.
    EXPECT_EQ(1, mesh.m_pIndices[7]);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 0, 2, 3, 0, 1, 2, 3, 4, 5}),
              std::vector<int>(mesh.m_pIndices, mesh.m_pIndices + 12));
    // Lookup ignores case and the extension letters.
    EXPECT_EQ(kit, mesh.m_pSubsets[0].pTexture);
    EXPECT_EQ(nullptr, mesh.m_pSubsets[1].pTexture);
    // A vertex in this format takes 20 bytes: three position floats and two texture floats.
    const float* v3 = (const float*)(mesh.m_pVertices + 3 * 20);
    EXPECT_FLOAT_EQ(3.0f, v3[0]);
    EXPECT_FLOAT_EQ(6.0f, v3[1]);
    EXPECT_FLOAT_EQ(0.25f, v3[3]);
    EXPECT_FLOAT_EQ(0.25f, v3[4]);  // flipped: 1 - 0.75
    // GetUVBuffer returns a new array that the caller has to free with delete[].
    M3DXVector2f* uv = mesh.GetUVBuffer();
    EXPECT_FLOAT_EQ(0.25f, uv[9].y);
    delete[] uv;
    // The call reports success, yet this format without normals ends up with no tangents, so
    // callers have to ask IsTangent rather than trust the return value.
    EXPECT_EQ(0, mesh.SetTangent(true));
    EXPECT_FALSE(mesh.IsTangent());
}

TEST(M3DFFile, MeshDrawAdvancesPerSubset) {
    m3dtest::RecordingGL gl;
    CM3DDevice2 dev(nullptr);
    Buffer buf(WriteMeshFile(FileHeader(), TwoSubsetMesh()));
    CMemoryStream s = buf.Stream();
    CM3DXMesh mesh;
    ASSERT_EQ(0, M3DXLoadMeshFromStream(&s, &dev, nullptr, &mesh, false));
    // Dropping the calls made while loading keeps the counts below to the draw itself.
    gl.calls.clear();
    mesh.Draw((CM3DTexture2*)nullptr, nullptr, 0);
    // With no texture to bind, texturing is switched off once for each of the two subsets.
    EXPECT_EQ(2, gl.Count("Disable(0xde1)"));
    EXPECT_EQ(2, gl.Count("DrawElements(4,6)"));
    // The second subset starts at vertex 4, and texture coordinates follow the 12-byte position.
    // Since its indices count from 0 again, drawing with the mesh's base pointer would pick the
    // first subset's vertices.
    EXPECT_EQ(mesh.m_pVertices + 4 * 20 + 12, gl.lastTex);
    EXPECT_EQ(mesh.m_pIndices + 6, gl.lastIndices);
}

TEST(M3DFFile, MeshFailuresLeaveTheMeshAlone) {
    CM3DDevice2 dev(nullptr);
    std::vector<uint8_t> good = WriteMeshFile(FileHeader(), TwoSubsetMesh());
    CM3DXMesh mesh;
    {
        std::vector<uint8_t> b = good;
        b[32] = 1;  // first tag must be 0
        CMemoryStream s(b.data(), (int)b.size());
        EXPECT_EQ(kFail, M3DXLoadMeshFromStream(&s, &dev, nullptr, &mesh, false));
    }
    {
        std::vector<uint8_t> b = good;
        b[4] = 4;  // version 4
        CMemoryStream s(b.data(), (int)b.size());
        EXPECT_EQ(kFail, M3DXLoadMeshFromStream(&s, &dev, nullptr, &mesh, false));
    }
    {
        // An index beyond its subset's vertices.
        Mesh m = TwoSubsetMesh();
        // The second subset owns vertices 4 to 9, so 10 is the first index out of range.
        m.indices[11] = 10;
        std::vector<uint8_t> b = WriteMeshFile(FileHeader(), m);
        CMemoryStream s(b.data(), (int)b.size());
        EXPECT_EQ(kFail, M3DXLoadMeshFromStream(&s, &dev, nullptr, &mesh, false));
    }
    // The same mesh object went through all three refusals, so it must still be as empty as when
    // it was constructed.
    EXPECT_EQ(0, mesh.m_nVertexCount);
    EXPECT_EQ(nullptr, mesh.m_pVertices);
    // Cuts the file at every length from 0 to one byte short. Each read has to notice the early
    // end, whichever field it falls in.
    for (size_t n = 0; n < good.size(); ++n) {
        CMemoryStream s(good.data(), (int)n);
        ASSERT_EQ(kFail, M3DXLoadMeshFromStream(&s, &dev, nullptr, &mesh, false)) << n;
    }
    // Missing file: empty stream.
    m3dtest::ScratchData data;
    EXPECT_EQ(kFail, mesh.Load("absent.mesh", &dev, (CM3DTextureManager*)nullptr, false));
}

// The x translation serves as a label, so a test can tell which of two frames with the same name
// it got.
Frame Named(const char* name, float x) {
    Frame f;
    f.name = name;
    f.transform = Mat4::Translation(x, 0, 0);
    return f;
}

TEST(M3DFFile, HierarchyOrderAndFrameFind) {
    CM3DDevice2 dev(nullptr);
    Frame a = Named("A", 1), b = Named("B", 2);
    Frame child = Named("X", 3), deep = Named("Y", 4);
    Frame dupInChild = Named("Dup", 5), dupLater = Named("Dup", 6);
    // Frames are held by value, so the child must get its own children before it is copied into
    // its parent; a later push would not reach the copy.
    child.children.push_back(dupInChild);
    a.children = {child, deep};
    b.children = {dupLater};
    Mesh rigid = TwoSubsetMesh();
    a.meshes = {rigid, rigid};
    FileHeader fh;
    fh.vector[0] = 1.5f;
    fh.scalar = 9.0f;
    Buffer buf(WriteSkinMeshFile(fh, {a, b}));
    CMemoryStream s = buf.Stream();
    M3DXFrame* root = nullptr;
    M3DXVector3f vec;
    float scalar = 0;
    ASSERT_EQ(0, M3DXLoadMeshHierarchyFromStream(&s, &dev, nullptr, &root, &vec, &scalar));
    ASSERT_NE(nullptr, root);
    // The loader adds a nameless root and hangs the file's top-level frames below it as siblings,
    // in file order.
    EXPECT_STREQ("", root->Name);
    EXPECT_EQ(1.5f, vec.x);
    EXPECT_EQ(9.0f, scalar);
    ASSERT_NE(nullptr, root->pFrameFirstChild);
    EXPECT_STREQ("A", root->pFrameFirstChild->Name);
    EXPECT_STREQ("B", root->pFrameFirstChild->pFrameSibling->Name);
    EXPECT_EQ(root, root->pFrameFirstChild->pParent);
    // The search goes down into children before moving on to siblings, so it reaches the Dup under
    // A and X (5) before the one under B (6), though that one is nearer the root.
    M3DXFrame* dup = M3DXFrameFind(root, "Dup");
    ASSERT_NE(nullptr, dup);
    EXPECT_FLOAT_EQ(5.0f, dup->TransformationMatrix.m12);
    // Right after loading the combined matrix equals the frame's own one. Parents are not yet
    // applied, or x would be 1 + 3 + 5 = 9.
    EXPECT_FLOAT_EQ(5.0f, dup->CombinedTransformationMatrix.m12);
    // Frame names are matched with case, unlike texture names.
    EXPECT_EQ(nullptr, M3DXFrameFind(root, "dup"));
    // Two rigid containers: no skin, no skinned vertices.
    M3DXMeshContainer* c = root->pFrameFirstChild->pMeshContainer;
    ASSERT_NE(nullptr, c);
    ASSERT_NE(nullptr, c->pNextMeshContainer);
    EXPECT_EQ(nullptr, c->pSkinInfo);
    EXPECT_EQ(nullptr, c->pSkinnedVertices);
    CM3DXSkinMesh model;
    // Both containers in the chain count: 2 meshes of 4 faces.
    EXPECT_EQ(8, model.GetFaceCount(root));
    CM3DXSkinMesh::ReleaseFrame(root);
}

TEST(M3DFFile, FrameStepFailureAppendsNothing) {
    CM3DDevice2 dev(nullptr);
    Frame a = Named("A", 1);
    a.children = {Named("B", 2), Named("C", 3)};
    a.meshes = {TwoSubsetMesh()};
    std::vector<uint8_t> file = WriteSkinMeshFile(FileHeader(), {a});
    // Frame record after the 32-byte header and its tag.
    std::vector<uint8_t> rec(file.begin() + 36, file.end());
    M3DXFrame parent;
    // Steps of 7 bytes sample the cut points through nested frames and the mesh without trying
    // each length.
    for (size_t n = 0; n < rec.size(); n += 7) {
        CMemoryStream s(rec.data(), (int)n);
        ASSERT_EQ(kFail, M3DXParseFrame(&s, &parent, &dev, nullptr)) << n;
        // The new frame may be linked to its parent only once its whole subtree has been read;
        // otherwise a failed load would leave a half-built child behind.
        ASSERT_EQ(nullptr, parent.pFrameFirstChild);
    }
    CMemoryStream s(rec.data(), (int)rec.size());
    ASSERT_EQ(0, M3DXParseFrame(&s, &parent, &dev, nullptr));
    ASSERT_NE(nullptr, parent.pFrameFirstChild);
    EXPECT_STREQ("C", parent.pFrameFirstChild->pFrameFirstChild->pFrameSibling->Name);
    // The parent lives on the stack, so only the loaded subtree is released.
    CM3DXSkinMesh::ReleaseFrame(parent.pFrameFirstChild);
}

std::vector<uint8_t> AnimWithKeys(const std::vector<int>& counts, const std::string& setName = "Run") {
    AnimSet set;
    set.name = setName;
    for (size_t t = 0; t < counts.size(); ++t) {
        Track tr;
        tr.name = "Bone" + std::to_string(t);
        // Keys lie 100 time units apart and key k is moved by k along x, so the times alone tell
        // which keys survived loading.
        for (int k = 0; k < counts[t]; ++k) tr.keys.push_back({Mat4::Translation((float)k, 0, 0), k * 100});
        set.tracks.push_back(tr);
    }
    return WriteAnimFile(FileHeader(), {set});
}

TEST(M3DFFile, AnimationThinningAndNaming) {
    m3dtest::ScratchData data;
    data.Write("kick.anim", AnimWithKeys({5, 6, 1, 0}));
    CM3DXAnimationSet** sets = nullptr;
    int count = 0;
    ASSERT_EQ(0, M3DXLoadAnimationSetFromFile("kick.anim", sets, &count));
    ASSERT_EQ(1, count);
    CM3DXAnimationSet* set = sets[0];
    // The set takes the name of the file it came from, not the name Run stored inside it.
    EXPECT_STREQ("kick.anim", set->GetName());
    // The zero-key track is not created.
    ASSERT_EQ(3, set->GetNumInterpolators());
    struct Expect {
        std::vector<int> times;
    };
    // Loading keeps every second key and also the last one. Six keys at 0 to 500 leave 0, 200 and
    // 400, then 500 is added so that the track keeps its full length; with five keys 400 is
    // already the last.
    const Expect ex[] = {{{0, 200, 400}}, {{0, 200, 400, 500}}, {{0}}};
    for (int t = 0; t < 3; ++t) {
        CM3DXKeyFrameInterpolator_Matrix* tr = set->GetInterpolatorByIndex(t);
        std::vector<int> times;
        for (int k = 0; k < tr->GetKeyCount(); ++k) times.push_back(tr->GetKey(k)->time);
        EXPECT_EQ(ex[t].times, times) << t;
    }
    // The period is the last key time of the longest track.
    EXPECT_EQ(500, set->m_nPeriod);
    // The caller owns both the sets and the array that holds them, so each is deleted separately.
    delete set;
    delete[] sets;
}

TEST(M3DFFile, AnimationRefusals) {
    std::vector<uint8_t> good = AnimWithKeys({3, 2});
    CM3DXAnimationSet** sets = nullptr;
    // Starts at 7 to show that a refused load resets the count to 0.
    int count = 7;
    {
        std::vector<uint8_t> b = good;
        b[32] = 3;  // set tag must be 2
        CMemoryStream s(b.data(), (int)b.size());
        EXPECT_EQ(kFail, M3DXLoadAnimationSetFromStream(&s, "x", sets, &count));
        EXPECT_EQ(nullptr, sets);
        EXPECT_EQ(0, count);
    }
    {
        // Key count beyond the limit of the 16-bit key capacity.
        std::vector<uint8_t> b = good;
        // The first track's key count lies at byte 180, after the 32-byte header, the 4-byte tag
        // and the fields before it.
        const size_t kOff = 32 + 4 + 68 + 76;
        int32_t k = 70000;
        std::memcpy(&b[kOff], &k, 4);
        CMemoryStream s(b.data(), (int)b.size());
        EXPECT_EQ(kFail, M3DXLoadAnimationSetFromStream(&s, "x", sets, &count));
        k = -1;
        std::memcpy(&b[kOff], &k, 4);
        // A fresh stream is needed because the first one has already been read past the header.
        CMemoryStream s2(b.data(), (int)b.size());
        EXPECT_EQ(kFail, M3DXLoadAnimationSetFromStream(&s2, "x", sets, &count));
    }
    for (size_t n = 0; n < good.size(); ++n) {
        CMemoryStream s(good.data(), (int)n);
        ASSERT_EQ(kFail, M3DXLoadAnimationSetFromStream(&s, "x", sets, &count)) << n;
    }
    CM3DXAnimationController ctl;
    m3dtest::ScratchData data;
    // A load that fails must not register an empty set with the controller.
    EXPECT_EQ(nullptr, ctl.Load("missing.anim", 1));
    EXPECT_EQ(0, ctl.GetNumAnimationSets());
}

TEST(M3DFFile, SecondGenerationRoundTrip) {
    Track2 mat;
    mat.name = "Bip01_Spine";
    mat.matrixKeys = {Mat4::Translation(0, 0, 0), Mat4::Translation(1, 0, 0), Mat4::Translation(2, 0, 0)};
    Track2 qp;
    qp.name = "Bip01";
    // Rotations take four floats each and positions three, so both arrays describe three keys.
    qp.quatKeys = {0, 0, 0, 1, 0, 0, 0.7071068f, 0.7071068f, 0, 0, 1, 0};
    qp.posKeys = {0, 0, 0, 10, 20, 30, 40, 50, 60};
    Track2 pos;
    pos.name = "Bip01_Head";
    pos.posKeys = {1, 2, 3, 4, 5, 6};
    // Each pair is a frame count and a first frame: the first sub-animation covers frames 0 to 2,
    // the second frames 1 and 2.
    std::vector<uint8_t> bytes = WriteAnim2File(FileHeader(), {{3, 0}, {2, 1}}, "clip", {mat, qp, pos});
    CMemoryStream s(bytes.data(), (int)bytes.size());
    CM3DXAnimationSet2* set = M3DXLoadAnimationSet2FromStream(&s);
    ASSERT_NE(nullptr, set);
    EXPECT_EQ(2, set->GetSubAnimCount());
    EXPECT_EQ(3, set->GetNumInterpolators());
    // Track names are found without regard to case. The cast is unchecked, so the kind must match
    // the class it is cast to: 0 for matrix tracks, 1 for rotation with position.
    auto* m = static_cast<CM3DXKeyFrameInterpolatorSet_Matrix*>(set->GetInterpolatorByName("BIP01_SPINE"));
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(0, m->GetKind());
    M3DXMatrix out;
    // The time is rounded to the nearest key, with no blending. Keys are 1024 apart, so 511 still
    // gives key 0 and 512 gives key 1; times past the end stay on the last key.
    m->GetMatrixKey(&out, 511);
    EXPECT_FLOAT_EQ(0.0f, out.m12);
    m->GetMatrixKey(&out, 512);
    EXPECT_FLOAT_EQ(1.0f, out.m12);
    m->GetMatrixKey(&out, 100000);
    EXPECT_FLOAT_EQ(2.0f, out.m12);
    auto* q = static_cast<CM3DXKeyFrameInterpolatorSet_QuatAndPos*>(set->GetInterpolatorByName("bip01"));
    ASSERT_EQ(1, q->GetKind());
    q->GetMatrixKey(&out, 3072 * 2);
    EXPECT_FLOAT_EQ(40.0f, out.m12);
    EXPECT_FLOAT_EQ(60.0f, out.m14);
    EXPECT_NEAR(-1.0f, out.m0, 1e-6);  // rotation key 2: half a turn about Y
    M3DXVector3 a, b;
    // The second sub-animation runs from frame 1 to frame 2, so its start and end are position
    // keys 1 and 2 of the Bip01 track, with x 10 and 40.
    EXPECT_EQ(0, set->GetSubAnimStartEndTranslateVector(1, &a, &b));
    EXPECT_EQ(10, a.x);
    EXPECT_EQ(40, b.x);
    EXPECT_EQ(1, set->GetAccumulativeTime(0, 0) == 0);
    // Step of the first track is 1024: the last instant of sub 0 (3 frames) is 2047.
    EXPECT_EQ(2047, set->GetAccumulativeTime(0, 5000));
    // A time before the start is clamped to the start of the sub-animation, here frame 1 at 1024
    // units per frame.
    EXPECT_EQ(1024, set->GetAccumulativeTime(1, -3));
    delete set;
    for (size_t n = 0; n < bytes.size(); ++n) {
        CMemoryStream t(bytes.data(), (int)n);
        ASSERT_EQ(nullptr, M3DXLoadAnimationSet2FromStream(&t)) << n;
    }
}

// Extents of a loaded mesh's positions after the uniform draw scale and the
// translation along x that the match gives it, in render units.
struct Extents {
    // The bounds start inside out, so the first vertex replaces them all. If the load fails they
    // stay that way and the size checks of the caller fail.
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
};
Extents DrawnExtents(std::vector<uint8_t> file, float scale, float originX) {
    CM3DDevice2 dev(nullptr);
    CM3DXMesh mesh;
    CMemoryStream s(file.data(), (int)file.size());
    Extents e;
    if (M3DXLoadMeshFromStream(&s, &dev, nullptr, &mesh, false) != 0) return e;
    for (int i = 0; i < mesh.m_nVertexCount; ++i) {
        const float* p = (const float*)(mesh.m_pVertices + (size_t)i * mesh.m_nVertexSize);
        for (int a = 0; a < 3; ++a) {
            // The origin is added before the factor of 4096, so callers pass it in units of 4096
            // render units; it shifts x only.
            float r = (p[a] * scale + (a == 0 ? originX : 0.0f)) * 4096.0f;
            e.lo[a] = std::min(e.lo[a], r);
            e.hi[a] = std::max(e.hi[a], r);
        }
    }
    return e;
}

TEST(M3DFFile, BallAndGoalFrameHaveTheMatchSizes) {
    using namespace tools::model;
    // The ball, drawn at 2600/4096 and lifted 20 render units, rests on the
    // grass: its drawn radius is 20 render units (0.125 m).
    Extents ball = DrawnExtents(BallMesh(kBallMeshRadius, "ball.gtx"), 2600.0f / 4096.0f, 0.0f);
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(-20.0f, ball.lo[a], 0.01f) << a;
        EXPECT_NEAR(20.0f, ball.hi[a], 0.01f) << a;
    }
    // The goal frame drawn at +x: posts 12 cm thick round the axes at
    // z = +/-633.75 on the goal line x = 8,448, bar axis 400 high, the rear
    // frame (5 cm) at the back of the net box, x = 8,848.
    Extents goal = DrawnExtents(GoalFrameMesh("Cage.gtx"), kCageDrawScale, kCageOriginX / 4096.0f);
    // 20 units for 0.125 m make 160 units to the metre, so a post's 6 cm radius is 9.6 units and
    // the rear frame's 2.5 cm radius is 4.
    EXPECT_NEAR(8448.0f - 9.6f, goal.lo[0], 0.05f);
    EXPECT_NEAR(8848.0f + 4.0f, goal.hi[0], 0.05f);
    EXPECT_NEAR(0.0f, goal.lo[1], 0.05f);
    EXPECT_NEAR(400.0f + 9.6f, goal.hi[1], 0.05f);
    EXPECT_NEAR(-633.75f - 9.6f, goal.lo[2], 0.05f);
    EXPECT_NEAR(633.75f + 9.6f, goal.hi[2], 0.05f);
}

TEST(M3DFFile, HierarchyRefusesCorruptSkin) {
    CM3DDevice2 dev(nullptr);
    std::vector<uint8_t> good = tools::model::PlayerSmesh("kit.gtx");
    M3DXFrame* root = nullptr;
    for (size_t n = 0; n + 1 < good.size(); n += 97) {
        CMemoryStream s(good.data(), (int)n);
        ASSERT_EQ(kFail, M3DXLoadMeshHierarchyFromStream(&s, &dev, nullptr, &root, nullptr, nullptr)) << n;
        // The root pointer stays null after each failed load, so there is no partial tree for the
        // caller to release.
        ASSERT_EQ(nullptr, root);
    }
    CMemoryStream s(good.data(), (int)good.size());
    // The last two arguments may be null when the caller does not want the header's vector and
    // scalar.
    ASSERT_EQ(0, M3DXLoadMeshHierarchyFromStream(&s, &dev, nullptr, &root, nullptr, nullptr));
    CM3DXSkinMesh::ReleaseFrame(root);
    // A weight naming a vertex beyond the mesh.
    std::vector<Frame> frames = tools::model::PlayerFrames("kit.gtx");
    // The file is complete and well formed apart from this number, so only a range check on the
    // weight can refuse it. Skinning would otherwise index far past the vertex array.
    frames[1].meshes[0].bones[3].weights[0].vertex = 100000;
    std::vector<uint8_t> bad = WriteSkinMeshFile(FileHeader(), frames);
    CMemoryStream sb(bad.data(), (int)bad.size());
    EXPECT_EQ(kFail, M3DXLoadMeshHierarchyFromStream(&sb, &dev, nullptr, &root, nullptr, nullptr));
}

}  // namespace
