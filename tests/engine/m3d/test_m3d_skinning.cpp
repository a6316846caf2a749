// Software skinning, keyframe tracks, clip binding and blending, and the
// skinned model's patches, using the sample player and small hand-made rigs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXAnimation2.h"
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinInfo.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "src/system/VarsManager.h"
#include "tests/engine/m3d/M3DTestUtil.h"
#include "tools/lib/M3dfWriter.h"
#include "tools/lib/PlayerModel.h"

using namespace tools;

namespace {

// The offset matrices are the exact inverses of the bone frames and use entries that floats hold
// exactly. Frame times offset is then the identity without rounding, so the positions can be
// compared with EXPECT_EQ instead of a tolerance.
TEST(M3DSkinning, InverseOffsetsReproduceRestPositions) {
    M3DXSkinInfomation info(2);
    // Bone 0: a quarter turn about Z and a translation, with exact entries.
    M3DXMatrix frame0;
    frame0.LoadIdentity();
    frame0.m0 = 0; frame0.m1 = 1; frame0.m4 = -1; frame0.m5 = 0;
    frame0.m12 = 2; frame0.m13 = 3; frame0.m14 = 4;
    // Undoes frame0: vertex 1 at (1.25, -0.5, 4) becomes (-3.5, 0.75, 0) here, and frame0 takes
    // that back to (1.25, -0.5, 4).
    M3DXMatrix off0;
    off0.LoadIdentity();
    off0.m0 = 0; off0.m1 = -1; off0.m4 = 1; off0.m5 = 0;
    off0.m12 = -3; off0.m13 = 2; off0.m14 = -4;
    M3DXMatrix frame1;
    frame1.DefTranslate(0.5f, 0.25f, -8.0f);
    M3DXMatrix off1;
    off1.DefTranslate(-0.5f, -0.25f, 8.0f);
    info.m_pOffsetMatrices[0] = off0;
    info.m_pOffsetMatrices[1] = off1;
    // The skin info holds pointers to the frame matrices, so frame0 and frame1 must stay alive for
    // as long as TransformBones is called.
    info.m_ppBoneMatrixPtrs[0] = &frame0;
    info.m_ppBoneMatrixPtrs[1] = &frame1;
    std::vector<M3DXVertex_XYZNT> src(4), dst(4);
    for (int i = 0; i < 4; ++i) {
        src[i].pos = M3DXVector3f(1.25f * i, -0.5f * i, 3.0f + i);
        src[i].normal = M3DXVector3f(0, 0, 1);
        src[i].u = 0.1f * i;
    }
    info.m_pBones[0].nWeightCount = 2;
    // Entries are {vertex, weight}. Vertices 0 and 1 hang on bone 0, vertices 2 and 3 on bone 1,
    // so a skinned position here is a single term and not a blend.
    info.m_pBones[0].pWeights = new M3DXBoneWeight[2]{{0, 1.0f}, {1, 1.0f}};
    info.m_pBones[1].nWeightCount = 2;
    info.m_pBones[1].pWeights = new M3DXBoneWeight[2]{{2, 1.0f}, {3, 0.5f}};
    // The detail level is a global that other tests in the process share, so it is put back at the
    // end.
    const int saved = g_nCurrentLODLevel;
    g_nCurrentLODLevel = 2;
    dst = src;
    info.TransformBones(src.data(), dst.data(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(src[i].pos.x, dst[i].pos.x) << i;
        EXPECT_EQ(src[i].pos.y, dst[i].pos.y) << i;
        EXPECT_EQ(src[i].pos.z, dst[i].pos.z) << i;
        EXPECT_EQ(1.0f, dst[i].normal.z) << i;
    }
    // Weights are not normalised: half a weight gives half the position.
    EXPECT_EQ(src[3].pos.x * 0.5f, dst[3].pos.x);
    EXPECT_EQ(src[3].pos.z * 0.5f, dst[3].pos.z);
    float sums[4];
    // Adds up the weights per vertex over the bones; vertex 3 has a single entry of 0.5.
    info.DebugBoneWeight(4, sums);
    EXPECT_EQ(0.5f, sums[3]);

    // Detail level 1: normals are neither cleared nor rewritten.
    g_nCurrentLODLevel = 1;
    // 7 is a marker that neither clearing nor skinning could produce, so finding it again proves
    // the normals were skipped.
    for (auto& v : dst) v.normal = M3DXVector3f(7, 7, 7);
    info.TransformBones(src.data(), dst.data(), 4);
    EXPECT_EQ(7.0f, dst[0].normal.x);
    // An unbound bone is left out instead of being read through null.
    info.m_ppBoneMatrixPtrs[1] = nullptr;
    info.TransformBones(src.data(), dst.data(), 4);
    // Vertices 2 and 3 depend on bone 1 alone. With no term added, vertex 2 reads 0 instead of its
    // earlier 2.5, which shows that positions are cleared before the bones are summed. Vertex 0 on
    // bone 0 is unaffected.
    EXPECT_EQ(0.0f, dst[2].pos.x);
    EXPECT_EQ(0.0f, dst[2].pos.z);
    EXPECT_EQ(src[0].pos.z, dst[0].pos.z);
    g_nCurrentLODLevel = saved;

    M3DXSkinInfomation none(0);
    std::vector<M3DXVertex_XYZ> a(2), b(2);
    a[0].pos = M3DXVector3f(1, 2, 3);
    b = a;
    // With no bones the output is still cleared: b starts as (1, 2, 3) and must not keep those
    // values.
    none.TransformBones(a.data(), b.data(), 2);
    EXPECT_EQ(0.0f, b[0].pos.x);
}

TEST(M3DKeyframes, EvaluationBetweenKeys) {
    CM3DXKeyFrameInterpolator_Matrix t("Bip01", 3);
    M3DXMatrix k0, k1, k2;
    k0.DefTranslate(0, 0, 0);
    k1.DefTranslate(2, 4, 8);
    // Differs from the 1 that k0 holds, so the blend halfway must give (1 + 3) / 2 = 2. This shows
    // that the rotation part is interpolated element by element, like the translation.
    k1.m0 = 3;
    k2.DefTranslate(10, 10, 10);
    t.AddMatrixKey(k0, 0);
    t.AddMatrixKey(k1, 1024);
    t.AddMatrixKey(k2, 2048);
    M3DXMatrix k3;
    t.AddMatrixKey(k3, 4096);  // full: dropped
    // The capacity of 3 comes from the constructor. Had the fourth key been taken, period and last
    // time would be 4096.
    EXPECT_EQ(3, t.GetKeyCount());
    EXPECT_EQ(2048, t.GetPeriod());
    EXPECT_EQ(2048, t.GetLastTime());
    M3DXMatrix out;
    // 512 lies halfway between the keys at 0 and 1024, so the translation is half of (2, 4, 8).
    t.GetMatrixKey(&out, 512);
    EXPECT_FLOAT_EQ(1.0f, out.m12);
    EXPECT_FLOAT_EQ(2.0f, out.m13);
    EXPECT_FLOAT_EQ(4.0f, out.m14);
    EXPECT_FLOAT_EQ(2.0f, out.m0);
    EXPECT_EQ(1.0f, out.m15);
    EXPECT_EQ(0.0f, out.m3);
    // A time before the first key holds the first key.
    t.GetMatrixKey(&out, -5);
    EXPECT_EQ(0.0f, out.m12);
    t.GetMatrixKey(&out, 1024);
    EXPECT_EQ(2.0f, out.m12);
    EXPECT_EQ(3.0f, out.m0);
    // A time past the last key holds the last key; the track does not wrap round, which would land
    // between keys and give less than 10.
    t.GetMatrixKey(&out, 99999);
    EXPECT_EQ(10.0f, out.m12);

    CM3DXKeyFrameInterpolator_Matrix s("x", 3);
    s.AddMatrixKey(k0, 100);
    s.AddMatrixKey(k0, 300);
    s.AddMatrixKey(k0, 700);
    // The step is the gap between the first two keys, 300 - 100 = 200, not the mean gap of 300.
    // The period is last minus first, 700 - 100 = 600, so a track need not start at 0.
    EXPECT_EQ(200, s.GetStep());
    EXPECT_EQ(100, s.GetHalfStep());
    EXPECT_EQ(600, s.GetPeriod());

    // A track without keys leaves its targets alone.
    CM3DXKeyFrameInterpolator_Matrix empty("e", 1);
    M3DXFrame f;
    empty.SetupFrame(&f, 0);
    // Planted after SetupFrame, so SetTime is the one call left that could overwrite it.
    f.TransformationMatrix.m12 = 5;
    empty.SetTime(100);
    EXPECT_EQ(5.0f, f.TransformationMatrix.m12);
}

TEST(M3DKeyframes, SlotsAndBlending) {
    // The name map is global and lookups add to it, so the test starts from a cleared and refilled
    // map.
    bonename_id_map.clear();
    M3DXFillBoneNameMap();
    EXPECT_EQ(0, M3DXGetBoneSlot("Bip01"));
    EXPECT_EQ(12, M3DXGetBoneSlot("Bip01_Pelvis"));
    // A name the filled map has no entry for answers slot 23, yet the lookup leaves it in the map
    // with the value 0. The answer and the stored id therefore differ.
    EXPECT_EQ(23, M3DXGetBoneSlot("Tail"));
    // Checked before the next line, because operator[] would itself insert the missing name with
    // 0.
    EXPECT_EQ(1u, bonename_id_map.count("Tail"));
    EXPECT_EQ(0, bonename_id_map["Tail"]);

    CM3DXAnimationSet set("clip");
    const char* names[] = {"Bip01", "Bip01_Pelvis", "Bip01_Head", "Tail"};
    std::vector<M3DXFrame> frames(4);
    for (int i = 0; i < 4; ++i) {
        auto* tr = new CM3DXKeyFrameInterpolator_Matrix(names[i], 1);
        M3DXMatrix m;
        m.DefRotateY(0.5f);
        // The translation carries the index of the track, so a frame can be recognised and a lost
        // translation noticed.
        m.m12 = (float)i;
        tr->AddMatrixKey(m, 0);
        set.AddInterpolator(tr);
        std::snprintf(frames[i].Name, sizeof frames[i].Name, "%s", names[i]);
        tr->SetupFrame(&frames[i], 2);
        // Writes the single key into the bound frame; the set works on these frames from here on.
        tr->SetTime(0);
    }
    M3DXVector4f q[24];
    // Stores the rotation of each track as a quaternion at the slot of its bone name. A turn of
    // 0.5 about Y has y = sin(0.5 / 2) = sin(0.25).
    set.CalculateAnimationTranform_Cache(q);
    EXPECT_NEAR(std::sin(0.25f), q[1].y, 1e-5);
    EXPECT_NEAR(std::sin(0.25f), q[23].y, 1e-5);
    // The cache is replaced by identity rotations, so applying it is visible: m0 goes from
    // cos(0.5), about 0.878, to 1.
    for (M3DXVector4f& v : q) v = M3DXVector4f(0, 0, 0, 1);
    set.ApplyAnimationTranform(q, 0, false);
    // Root and pelvis untouched, the others take the stored rotation and
    // keep their translation.
    EXPECT_NEAR(std::cos(0.5f), frames[0].TransformationMatrix.m0, 1e-6);
    EXPECT_NEAR(std::cos(0.5f), frames[1].TransformationMatrix.m0, 1e-6);
    EXPECT_NEAR(1.0f, frames[2].TransformationMatrix.m0, 1e-6);
    EXPECT_EQ(2.0f, frames[2].TransformationMatrix.m12);
    // With the last argument true the root takes the stored rotation as well.
    set.ApplyAnimationTranform(q, 0, true);
    EXPECT_NEAR(1.0f, frames[0].TransformationMatrix.m0, 1e-6);
}

// A track keeps the slot of its name between lookups; whatever is done to the
// name map in between (cleared, filled, ids written, names of other tracks
// looked up), it answers what the lookup by name answers then, and leaves
// its name in the map as that lookup does.
TEST(M3DKeyframes, KeptBoneSlotFollowsTheNameMap) {
    std::vector<std::string> names(g_szBoneName, g_szBoneName + 24);
    // Names beside the table: an unknown one, an empty one, a known name with a suffix, and one
    // that differs from the root in case alone.
    names.insert(names.end(), {"Tail", "", "Bip01_L_Calf2", "bip01"});
    std::vector<std::unique_ptr<CM3DXKeyFrameInterpolator_Matrix>> tracks;
    for (const std::string& n : names) tracks.emplace_back(new CM3DXKeyFrameInterpolator_Matrix(n.c_str(), 1));
    // Ids on both sides of the valid slot range 0 to 23 are included, since the map can hold
    // whatever was written to it.
    const int ids[] = {0, 1, 5, 12, 23, 24, -1, 100, 7};
    uint32_t state = 12345;
    // A linear congruential generator with a fixed seed, so a failing round comes back on the next
    // run. The low eight bits are dropped because they repeat after short cycles. n must not be 0.
    auto next = [&state](uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    bonename_id_map.clear();
    int changes = 0;
    for (int round = 0; round < 3000; ++round) {
        switch (next(6)) {
        case 0: bonename_id_map.clear(); break;
        case 1: M3DXFillBoneNameMap(); break;
        case 2: case 3: bonename_id_map[names[next((uint32_t)names.size())]] = ids[next(9)]; break;
        default: M3DXGetBoneSlot(names[next((uint32_t)names.size())].c_str()); break;  // no change
        }
        ++changes;
        // The strides of 1 to 3 skip some tracks, so those keep a slot through several map changes
        // before they are asked again. The second pass asks after the first has itself added names
        // to the map.
        for (int pass = 0; pass < 2; ++pass)
            for (size_t t = 0; t < tracks.size(); t += 1 + next(3)) {
                // The track must be asked first: the lookup by name in the second assertion
                // inserts the name, and the count check would then pass even if the track had not
                // left it there.
                const int kept = tracks[t]->GetBoneSlot();
                ASSERT_EQ(1u, bonename_id_map.count(names[t])) << names[t];
                ASSERT_EQ(M3DXGetBoneSlot(names[t].c_str()), kept) << names[t] << " after change " << changes;
            }
    }
    bonename_id_map.clear();
    M3DXFillBoneNameMap();
    for (size_t t = 0; t < 24; ++t) EXPECT_EQ((int)t, tracks[t]->GetBoneSlot()) << names[t];
    // Track 24 is "Tail", which is not among the 24 names just filled in and so answers 23.
    EXPECT_EQ(23, tracks[24]->GetBoneSlot());
}

// The sample player and its clips loaded by name from a scratch data folder.
class PlayerFixture : public ::testing::Test {
protected:
    // The files must exist before the mesh is loaded by name. A failed ASSERT here makes gtest
    // skip the body of the test, so the tests can rely on a loaded mesh.
    void SetUp() override {
        data.Write("Player4.smesh", model::PlayerSmesh("kit.gtx"));
        for (const model::ClipDef& c : model::Clips()) {
            // Drops the folder, since clips are loaded by bare name. Without a backslash find
            // returns npos, and npos + 1 wraps to 0, which keeps the whole name.
            std::string file = c.file.substr(c.file.find('\\') + 1);
            data.Write(file, model::ClipAnim(c));
        }
        ASSERT_EQ(0, mesh.Load("Player4.smesh", &dev, nullptr, 0));
    }
    m3dtest::ScratchData data;
    CM3DDevice2 dev{nullptr};
    // Declared after the device it is loaded with. Members are destroyed in reverse order, so the
    // mesh goes before the device and the data folder.
    CM3DXSkinMesh mesh;
};

TEST_F(PlayerFixture, RigAndRestPose) {
    // 23 bones and the mesh frame: the 24 names of the bone table.
    for (int i = 0; i < 24; ++i) EXPECT_NE(nullptr, M3DXFrameFind(mesh.m_pFrameRoot, g_szBoneName[i])) << i;
    M3DXFrame* body = M3DXFrameFind(mesh.m_pFrameRoot, "NewModel_HD_HQ");
    ASSERT_NE(nullptr, body->pMeshContainer);
    M3DXMeshContainer* c = body->pMeshContainer;
    ASSERT_NE(nullptr, c->pSkinInfo);
    EXPECT_EQ(23, c->pSkinInfo->m_nBoneCount);
    EXPECT_GT(c->pMesh->m_nVertexCount, 500);
    EXPECT_EQ(0x112ul, c->pMesh->m_nVertexFormat);
    mesh.SkinAll();
    // Bind pose: the skinned copy equals the rest vertices exactly.
    EXPECT_EQ(0, std::memcmp(c->pSkinnedVertices, c->pMesh->m_pVertices,
                             (size_t)c->pMesh->m_nVertexCount * c->pMesh->m_nVertexSize));
    // Prepares the patch frames that GetPatchFramePos reads, so it comes first.
    mesh.InitPatchFrame();
    M3DXVector3 head = mesh.GetPatchFramePos(BONE_PATCH_HEAD, 1.0f, true);
    float rest[3];
    model::RestPosition("Bip01_Head", rest);
    // Positions are returned in 20.12 fixed point, where 4096 is 1.0, so the float height is
    // scaled and truncated the same way.
    EXPECT_EQ((int)(rest[1] * 4096.0f), head.y);
    // A patch number with no frame behind it answers a zero position instead of failing.
    M3DXVector3 none = mesh.GetPatchFramePos((BONE_PATCH_FRAME)5, 1.0f, false);
    EXPECT_EQ(0, none.x);
    EXPECT_EQ(0, none.y);
    mesh.SetupBoneMatrixPointers(mesh.m_pFrameRoot);
    EXPECT_EQ(1, mesh.NeedBumpMapping());
}

TEST_F(PlayerFixture, BodyIsModelledAtTheMatchReferenceHeightInSceneUnits) {
    // The match scales a body by (height / 1.41 m), so the rest body stands
    // 1.41 m tall in scene units (1 m = 160 / 4096), feet on y = 0.
    M3DXFrame* body = M3DXFrameFind(mesh.m_pFrameRoot, "NewModel_HD_HQ");
    ASSERT_NE(nullptr, body->pMeshContainer);
    const CM3DXMesh* rest = body->pMeshContainer->pMesh;
    // The cast depends on the vertex layout of the body being position, normal and texture
    // coordinate.
    const M3DXVertex_XYZNT* v = (const M3DXVertex_XYZNT*)rest->m_pVertices;
    float lo = 1e30f, hi = -1e30f;
    for (int i = 0; i < rest->m_nVertexCount; ++i) {
        lo = std::min(lo, v[i].pos.y);
        hi = std::max(hi, v[i].pos.y);
    }
    const float renderPerMetre = 160.0f;
    EXPECT_NEAR(0.0f, lo * 4096.0f, 0.01f);
    // 1.41 * 160 = 225.6 render units, or about 0.0551 in the scene units that the vertices use.
    EXPECT_NEAR(1.41f * renderPerMetre, hi * 4096.0f, 0.05f);
    // The head's centre stands 210 render units up, where the match puts a
    // header's contact point on the unscaled body.
    M3DXSkinInfomation* info = body->pMeshContainer->pSkinInfo;
    // Averages the heights of the vertices weighted to the head bone. The weights themselves are
    // ignored, and n is checked before the division.
    float sum = 0.0f;
    int n = 0;
    for (int b = 0; b < info->m_nBoneCount; ++b) {
        if (std::strcmp(info->m_pBones[b].szName, "Bip01_Head") != 0) continue;
        for (int w = 0; w < info->m_pBones[b].nWeightCount; ++w, ++n) sum += v[info->m_pBones[b].pWeights[w].nVertex].pos.y;
    }
    ASSERT_GT(n, 0);
    EXPECT_NEAR(210.0f, sum / n * 4096.0f, 0.5f);
}

TEST_F(PlayerFixture, ClipAtTimeGivesTheKeyframePose) {
    CM3DXAnimationController ctl;
    CM3DXAnimationSet* walk = ctl.Load("001_WALK.anim", 1);
    ASSERT_NE(nullptr, walk);
    EXPECT_STREQ("001_WALK.anim", walk->GetName());
    // Binds the tracks to the frames of the mesh. After this, SetTime on the set writes straight
    // into the frames' TransformationMatrix, which the loops below read.
    mesh.SetupAnimationControllers(&ctl);
    EXPECT_EQ(1, ctl.m_nInstanceCount);
    EXPECT_EQ(1, mesh.m_bHasSkin);
    // This entry must describe the same clip as the file loaded above, because the expected poses
    // are computed from it.
    const model::ClipDef& clip = model::Clips()[1];
    // These are even frames, which have keys of their own, so no interpolation enters the
    // comparison.
    for (int frame : {0, 8, 14, 32}) {
        walk->SetTime(frame * model::kFrameTime);
        for (const model::BoneDef& b : model::Rig()) {
            float rx, ry, rz, lift;
            model::PoseAt(clip, (float)frame, b.name, &rx, &ry, &rz, &lift);
            m3df::Mat4 expect = model::LocalMatrix(b, rx, ry, rz);
            // The bone without a parent also carries the vertical movement of the clip; element 13
            // is the y translation.
            if (!b.parent) expect.m[13] += lift;
            M3DXFrame* f = M3DXFrameFind(mesh.m_pFrameRoot, b.name);
            for (int k = 0; k < 16; ++k)
                ASSERT_NEAR(expect.m[k], f->TransformationMatrix.m[k], 1e-5) << b.name << " frame " << frame;
        }
    }
    // Between the kept keys (odd frames were thinned) the pose is the
    // element-wise blend of the two neighbours.
    M3DXFrame* thigh = M3DXFrameFind(mesh.m_pFrameRoot, "Bip01_L_Thigh");
    walk->SetTime(2 * model::kFrameTime);
    // A copy is needed, because the next SetTime overwrites the matrix in the frame.
    M3DXMatrix a = thigh->TransformationMatrix;
    walk->SetTime(4 * model::kFrameTime);
    M3DXMatrix b = thigh->TransformationMatrix;
    walk->SetTime(3 * model::kFrameTime);
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(0.5f * (a.m[k] + b.m[k]), thigh->TransformationMatrix.m[k], 1e-6);

    // Skinned vertices follow the bones: a vertex of the left foot moves
    // with the foot's combined matrix.
    walk->SetTime(0);
    mesh.SkinAll();
    M3DXFrame* body = M3DXFrameFind(mesh.m_pFrameRoot, "NewModel_HD_HQ");
    M3DXSkinInfomation* info = body->pMeshContainer->pSkinInfo;
    // Weights and offset matrices are indexed by the bone order of the skin info, not by the frame
    // tree, so the index is looked up by name.
    int footBone = -1;
    for (int i = 0; i < info->m_nBoneCount; ++i)
        if (std::strcmp(info->m_pBones[i].szName, "Bip01_L_Foot") == 0) footBone = i;
    ASSERT_GE(footBone, 0);
    int v = info->m_pBones[footBone].pWeights[0].nVertex;
    const M3DXVertex_XYZNT* rest = (const M3DXVertex_XYZNT*)body->pMeshContainer->pMesh->m_pVertices;
    const M3DXVertex_XYZNT* skinned = (const M3DXVertex_XYZNT*)body->pMeshContainer->pSkinnedVertices;
    M3DXMatrix bm;
    // The offset acts first and takes the rest vertex into the space of the bone, then the
    // combined matrix places it. That matrix is read after SkinAll, so it belongs to the same pose
    // as the vertices. The exact comparison relies on the vertex hanging on this bone alone with
    // weight 1.
    bm.GetProduct(&M3DXFrameFind(mesh.m_pFrameRoot, "Bip01_L_Foot")->CombinedTransformationMatrix,
                  &info->m_pOffsetMatrices[footBone]);
    M3DXVector3f p;
    bm.TransformVector(&rest[v].pos, &p);
    EXPECT_EQ(p.x, skinned[v].pos.x);
    EXPECT_EQ(p.z, skinned[v].pos.z);
    // Guards against a pose equal to the rest pose, in which the two checks above would prove
    // nothing.
    EXPECT_NE(rest[v].pos.z, skinned[v].pos.z);

    EXPECT_EQ((int)0x80004005, ctl.MapAnimationSetToFrame(walk, mesh.m_pFrameRoot, -1));
    // An index one past the last set gives null, not a read past the list.
    EXPECT_EQ(nullptr, ctl.GetAnimationSet(ctl.GetNumAnimationSets()));
    // Unbinds the tracks, so that they hold no pointers into the frames of the mesh.
    ctl.ResetMappedFrame();
    EXPECT_EQ(nullptr, walk->GetInterpolatorByIndex(0)->GetTargetMatrix());
}

TEST_F(PlayerFixture, PatchesAndDrawPaths) {
    m3dtest::RecordingGL gl;
    EXPECT_EQ(0, mesh.SetupPatch("NoSuchBone", MESH_PATCH_0));
    EXPECT_EQ(1, mesh.SetupPatch("Bip01_Head", MESH_PATCH_1));
    EXPECT_EQ(1, mesh.SetupPatch_Card("Bip01_R_Hand", 0));
    mesh.SetupPatchMesh(nullptr, 1, MESH_PATCH_1);
    // The angle is kept as a fraction: 8192 / 65536 = 0.125. nRotate stays 0.
    mesh.EnablePatchRotate(1, 8192, MESH_PATCH_1);
    EXPECT_EQ(0, mesh.m_patches[1].nRotate);
    EXPECT_EQ(0.125f, mesh.m_patches[1].fAngle);

    // Red card: the list's vertex colours become FF 00 00 FF once.
    std::vector<unsigned char> verts(4 * 16, 0);
    CM3DXDisplayList card;
    ASSERT_EQ(0, dev.BuildPrimitive(&card, M3DPT_QUADLIST, 0, 1, 0x042, verts.data()));
    mesh.SetupPatchDP_Card(&card, 1);
    // The recorder reports lighting as on, so the draw has to enable it again (0xb50) when the
    // patches are done.
    gl.lighting = 1;
    mesh.DrawSkin(nullptr, nullptr, nullptr);
    const unsigned char red[4] = {0xFF, 0x00, 0x00, 0xFF};
    // Looks at the colour of the last vertex, at byte 3 * 16 + 12 = 60, so the recolouring must
    // have reached the end of the list.
    EXPECT_EQ(0, std::memcmp(card.m_pVertices + 3 * 16 + 12, red, 4));
    EXPECT_TRUE(gl.Has("Color4f(1,0,0,1)"));
    EXPECT_TRUE(gl.Has("Enable(0xb50)"));
    // An unmatched push or pop would shift whatever is drawn next.
    EXPECT_EQ(gl.Count("PushMatrix"), gl.Count("PopMatrix"));
    // Keyframe path: same colours (0 yellow, 1 red), balanced stack.
    gl.calls.clear();
    mesh.SetupPatchDP_Card(&card, 0);
    mesh.DrawKeyFrame(nullptr, nullptr);
    EXPECT_EQ(gl.Count("PushMatrix"), gl.Count("PopMatrix"));
    // Without skin information the choice falls on the keyframe path.
    mesh.m_bHasSkin = 0;
    gl.calls.clear();
    mesh.DrawSkinOrKeyFrame(nullptr, nullptr);
    // The keyframe path multiplies in matrices while it walks the frame tree, so a high count
    // identifies it.
    EXPECT_GT(gl.Count("MultMatrixf"), 20);
}

TEST_F(PlayerFixture, EnvironmentLayer) {
    m3dtest::RecordingGL gl;
    unsigned char px[4] = {};
    CM3DTexture2 env(px, 1, 1, "env", 0x1908, 0x1401, 0x2601, 0x2601, MIPMAP_NONE);
    const int saved = VarsManager::m_Vars[25].value;
    VarsManager::m_Vars[25].value = 1;
    // The flag, the texture pointer and the variable are static and outlive this test. They are
    // reset at the end, and the pointer above all, since env is a local object.
    CM3DXSkinMesh::s_bEnvMapActive = true;
    CM3DXSkinMesh::s_pEnvMapTexure = &env;
    gl.calls.clear();
    mesh.DrawSkin(nullptr, nullptr, nullptr);
    EXPECT_TRUE(gl.Has("TexEnvf(0x8571,0x104)"));  // GL_COMBINE_RGB = GL_ADD
    EXPECT_EQ(CM3DXSkinMesh::s_EnvMapUVBuffer, gl.lastTex);
    // The mesh has more than 500 vertices, so these entries all belong to real ones.
    for (int i = 0; i < 500; ++i) {
        EXPECT_GE(CM3DXSkinMesh::s_EnvMapUVBuffer[i][0], 0.0f);
        EXPECT_LE(CM3DXSkinMesh::s_EnvMapUVBuffer[i][0], 1.0f);
    }
    CM3DXSkinMesh::s_bEnvMapActive = false;
    CM3DXSkinMesh::s_pEnvMapTexure = nullptr;
    VarsManager::m_Vars[25].value = saved;
}

TEST_F(PlayerFixture, SecondGenerationBinding) {
    m3df::Track2 spine;
    spine.name = "Bip01_Spine";
    spine.matrixKeys = {m3df::Mat4::Translation(0, 1, 0), m3df::Mat4::Translation(0, 2, 0)};
    data.Write("two.anim", m3df::WriteAnim2File(m3df::FileHeader(), {{2, 0}}, "two", {spine}));
    CM3DXAnimationController2 ctl;
    // Binding before a file is loaded fails, since there is no set yet.
    EXPECT_EQ((int)0x80004005, ctl.MapAnimationSetToFrame(mesh.m_pFrameRoot, 0));
    ASSERT_EQ(0, ctl.Load("two.anim"));
    mesh.SetupAnimationControllers(&ctl);
    EXPECT_EQ(1, ctl.m_nInstanceCount);
    M3DXFrame* neck = M3DXFrameFind(mesh.m_pFrameRoot, "Bip01_Neck");
    M3DXMatrix out;
    ctl.m_pSet->GetFrameMatrix(0, 600, neck, &out);
    // Neck (its rest offset up) on the spine at key 1 (2 up) on the pelvis
    // and the root (its rest offset).
    float rootRest[3], neckOffset = 0.0f;
    model::RestPosition("Bip01", rootRest);
    for (const model::BoneDef& b : model::Rig())
        if (std::strcmp(b.name, "Bip01_Neck") == 0) neckOffset = b.y;
    EXPECT_NEAR(rootRest[1] + 2.0f + neckOffset, out.m13, 1e-6);
    // Time 0 of a valid sub-animation would put the spine back to key 0, 1 up. It still stands 2
    // up, as key 1 left it.
    ctl.m_pSet->SetTime(-1, 0);  // no such sub-animation: nothing changes
    EXPECT_NEAR(2.0f, M3DXFrameFind(mesh.m_pFrameRoot, "Bip01_Spine")->TransformationMatrix.m13, 1e-6);
}

TEST(M3DSkinMeshLoad, MissingBoneFailsBinding) {
    m3dtest::ScratchData data;
    std::vector<m3df::Frame> frames = model::PlayerFrames("kit.gtx");
    // Renames one bone in the skin of the mesh, so it matches no frame of the rig.
    frames[1].meshes[0].bones[2].name = "NotInTheRig";
    data.Write("bad.smesh", m3df::WriteSkinMeshFile(m3df::FileHeader(), frames));
    CM3DDevice2 dev(nullptr);
    CM3DXSkinMesh mesh;
    EXPECT_EQ((int)0x80004005, mesh.Load("bad.smesh", &dev, nullptr, 0));
    // A failed binding still leaves the frame tree in place, unlike an absent file, after which
    // the root stays null.
    ASSERT_NE(nullptr, mesh.m_pFrameRoot);
    // The unbound bones are skipped by the skinning.
    mesh.SkinAll();
    CM3DXSkinMesh empty;
    EXPECT_EQ((int)0x80004005, empty.Load("absent.smesh", &dev, nullptr, 0));
    EXPECT_EQ(nullptr, empty.m_pFrameRoot);
}

}  // namespace
