/*
 * Loads a tree of frames with mesh containers, binds its skins to the frames and draws it in one
 * of two ways. DrawSkin first computes the combined matrix of every frame, then skins each
 * container on the CPU and draws the result; DrawKeyFrame pushes the frame matrices on the
 * device's stack and draws the meshes rigidly. Small extra objects, the patches, hang on named
 * bones and follow on both paths. Load must come first, then the controller and patch setup,
 * because these look up frames in the loaded tree. The texture and colour of the current draw
 * travel in members.
 */
#include "engine/m3d/M3DXSkinMesh.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXAnimation2.h"
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinInfo.h"
#include "src/system/VarsManager.h"

using namespace m3dgl;

// While set, DrawSkin clears the root frame's translation before each draw.
bool g_bDrawReferee = false;

bool CM3DXSkinMesh::s_bEnvMapActive = false;
CM3DTexture2* CM3DXSkinMesh::s_pEnvMapTexure = nullptr;
// One buffer serves all skin meshes, and each environment-mapped mesh overwrites it from entry 0,
// so its contents are good only until the next such mesh is rendered.
float CM3DXSkinMesh::s_EnvMapUVBuffer[CM3DXSkinMesh::kEnvMapUVCount][2];

namespace {
// Negative once cast to int, so it is caught by tests for hr < 0 as well as hr != 0.
const int kFail = (int)0x80004005;
// Index into VarsManager::m_Vars. This setting and s_bEnvMapActive must both be on for RenderMesh
// to compute environment coordinates.
const int kVarEnvMapOn = 25;

M3DXMatrix Identity() {
    M3DXMatrix m;
    m.LoadIdentity();
    return m;
}
}  // namespace

// Identity matrices make a new frame coincide with its parent until a loader or an animation
// writes to it.
M3DXFrame::M3DXFrame()
    : pParent(nullptr), pFrameSibling(nullptr), pFrameFirstChild(nullptr), pMeshContainer(nullptr),
      pAnimTrack2(nullptr) {
    Name[0] = 0;
    TransformationMatrix.LoadIdentity();
    MeshMatrix.LoadIdentity();
    CombinedTransformationMatrix.LoadIdentity();
}

CM3DXSkinMesh::CM3DXSkinMesh()
    : m_bHasSkin(0), m_pTexture(nullptr), m_pColour(nullptr), m_pFrameRoot(nullptr), m_fHeaderScalar(0.0f),
      m_pDevice(nullptr) {
    // A null pBone marks a slot as unused. The zero matrices are placeholders: offset is filled by
    // the SetupPatch calls, boneMatrix by UpdateFrameMatrix.
    for (_M3DXSkinMeshPatch& p : m_patches) {
        std::memset(p.offset.m, 0, sizeof p.offset.m);
        std::memset(p.boneMatrix.m, 0, sizeof p.boneMatrix.m);
        p.pMesh = nullptr;
        p.pDisplayList = nullptr;
        p.pBone = nullptr;
        p.nVariant = 0;
        p.nRotate = 0;
        p.fAngle = 0.0f;
    }
    for (M3DXFrame*& f : m_pPatchFrames) f = nullptr;
}

// The frame tree belongs to this object. Patch meshes and display lists are not deleted here and
// stay with whoever supplied them.
CM3DXSkinMesh::~CM3DXSkinMesh() { ReleaseFrame(m_pFrameRoot); }

int CM3DXSkinMesh::Load(const char* name, CM3DDevice2* device, CM3DTextureManager* manager, signed char) {
    ReleaseFrame(m_pFrameRoot);
    m_pFrameRoot = nullptr;
    // Patches and patch frames point into the tree just freed, so they are cleared, and
    // SetupPatch, SetupPatch_Card and InitPatchFrame have to be called again after every Load.
    for (_M3DXSkinMeshPatch& p : m_patches) p.pBone = nullptr;
    for (M3DXFrame*& f : m_pPatchFrames) f = nullptr;
    m_pDevice = device;
    int hr = M3DXLoadMeshHierarchyFromFile(name, device, manager, &m_pFrameRoot, &m_vHeaderVector, &m_fHeaderScalar);
    if (hr < 0) return hr;
    // If a bone name has no frame this returns an error, but the tree stays in m_pFrameRoot until
    // the next Load or the destructor.
    return SetupBoneMatrixPointers(m_pFrameRoot);
}

// Each call takes the controller's next instance number: the first mesh gets 0, the second 1. It
// also sets m_bHasSkin, so until a counting overload has run DrawSkinOrKeyFrame takes the
// key-frame path.
void CM3DXSkinMesh::SetupAnimationControllers(CM3DXAnimationController* controller) {
    if (!controller) return;
    controller->MapAnimationSetToFrame(m_pFrameRoot, controller->m_nInstanceCount);
    ++controller->m_nInstanceCount;
    m_bHasSkin = 0;
    CheckIfHasSkinInfo(m_pFrameRoot);
}

// Maps to a given instance number, leaving the controller's count and m_bHasSkin as they are.
void CM3DXSkinMesh::SetupAnimationControllers(CM3DXAnimationController* controller, int index) {
    if (controller) controller->MapAnimationSetToFrame(m_pFrameRoot, index);
}

void CM3DXSkinMesh::SetupAnimationControllers(CM3DXAnimationController2* controller) {
    if (!controller) return;
    controller->MapAnimationSetToFrame(m_pFrameRoot, controller->m_nInstanceCount);
    ++controller->m_nInstanceCount;
    m_bHasSkin = 0;
    CheckIfHasSkinInfo(m_pFrameRoot);
}

// The order of the names defines the index that GetPatchFramePos takes: 0 is the left toe, 4 the
// head. A name that is not found leaves null, which is answered there with the origin.
void CM3DXSkinMesh::InitPatchFrame() {
    static const char* const kNames[BONE_PATCH_COUNT] = {"Bip01_L_Toe0", "Bip01_R_Toe0", "Bip01_L_Finger0",
                                                         "Bip01_R_Finger0", "Bip01_Head"};
    for (int i = 0; i < BONE_PATCH_COUNT; ++i) m_pPatchFrames[i] = M3DXFrameFind(m_pFrameRoot, kNames[i]);
}

// Ties the slot to a bone and builds its placement: a quarter turn about Z and a half turn about
// Y, with two translation elements then set directly. Returns 0 for a bad slot or an unknown bone.
signed char CM3DXSkinMesh::SetupPatch(const char* bone, MESH_PATCH_TYPE slot) {
    if ((unsigned)slot > 2) return 0;
    _M3DXSkinMeshPatch& p = m_patches[slot];
    p.pBone = M3DXFrameFind(m_pFrameRoot, bone);
    if (!p.pBone) return 0;
    p.offset.DefRotateZ(-1.5707963705062866f);
    p.offset.RotateY(3.1415927410125732f);
    p.offset.m12 = 0.00244140625f;
    p.offset.m14 = 0.0009f;
    // Clearing the mesh means SetupPatchMesh has to follow this call, not precede it.
    p.pMesh = nullptr;
    return 1;
}

signed char CM3DXSkinMesh::SetupPatch_Card(const char* bone, int) {
    _M3DXSkinMeshPatch& p = m_patches[MESH_PATCH_CARD];
    p.pBone = M3DXFrameFind(m_pFrameRoot, bone);
    if (!p.pBone) return 0;
    // Multiplies up Z rotation * translation * scale * Y rotation. As with parent and child in
    // UpdateFrameMatrix, the right-hand factor acts first, so a vertex is turned about Y, scaled,
    // moved, then turned about Z. Changing the order would move the card, since the translation
    // would then be scaled or turned differently.
    M3DXMatrix acc = Identity(), step, tmp;
    step.DefRotateZ(-1.0730195f);
    tmp.GetProduct(&acc, &step);
    acc = tmp;
    step.DefTranslate(0.00185f, 0.00498f, -0.00105f);
    tmp.GetProduct(&acc, &step);
    acc = tmp;
    step.DefScale(0.10986328125f);
    tmp.GetProduct(&acc, &step);
    acc = tmp;
    step.DefRotateY(0.47936898f);
    tmp.GetProduct(&acc, &step);
    p.offset = tmp;
    p.pMesh = nullptr;
    return 1;
}

// A slot holds either a mesh or a display list, so setting one clears the other. The drawing code
// uses meshes in slots 0 and 1 and a display list in the card slot.
void CM3DXSkinMesh::SetupPatchMesh(CM3DXMesh* mesh, int variant, MESH_PATCH_TYPE slot) {
    if ((unsigned)slot > 2) return;
    m_patches[slot].pMesh = mesh;
    m_patches[slot].nVariant = (short)variant;
    m_patches[slot].pDisplayList = nullptr;
}

void CM3DXSkinMesh::SetupPatchDP_Card(CM3DXDisplayList* list, int variant) {
    m_patches[MESH_PATCH_CARD].pDisplayList = list;
    m_patches[MESH_PATCH_CARD].nVariant = (short)variant;
    m_patches[MESH_PATCH_CARD].pMesh = nullptr;
}

void CM3DXSkinMesh::EnablePatchRotate(signed char enable, int angle, MESH_PATCH_TYPE slot) {
    if ((unsigned)slot > 2) return;
    _M3DXSkinMeshPatch& p = m_patches[slot];
    // Rotation is allowed just for variant 0. The variant is read now, so call SetupPatchMesh
    // first; changing it later does not update nRotate.
    p.nRotate = p.nVariant != 0 ? 0 : enable;
    p.fAngle = (float)angle / 65536.0f;
}

// Without update the answer comes from the last UpdateFrameMatrix. DrawKeyFrame does not refresh
// the combined matrices, so callers on that path need update to get the current pose.
M3DXVector3 CM3DXSkinMesh::GetPatchFramePos(BONE_PATCH_FRAME which, float scale, bool update) {
    if (update && m_pFrameRoot) {
        M3DXMatrix id = Identity();
        UpdateFrameMatrix(m_pFrameRoot, &id);
    }
    if ((unsigned)which > 4) return M3DXVector3();
    M3DXFrame* f = m_pPatchFrames[which];
    if (!f) return M3DXVector3();  // bone not found: the origin
    const M3DXMatrix& m = f->CombinedTransformationMatrix;
    // The result is fixed point with 4096 as one unit: at scale 1 a translation of 0.5 gives 2048.
    const float k = scale * 4096.0f;
    return M3DXVector3(FxTruncate(m.m12 * k), FxTruncate(m.m13 * k), FxTruncate(m.m14 * k));
}

// Walks the siblings in a loop and recurses into children, a parent always before its children,
// since a child multiplies by the finished combined matrix. A null parent means the local matrix
// is used as it is.
void CM3DXSkinMesh::UpdateFrameMatrix(M3DXFrame* frame, M3DXMatrix* parent) {
    for (M3DXFrame* f = frame; f; f = f->pFrameSibling) {
        if (parent) f->CombinedTransformationMatrix.GetProduct(parent, &f->TransformationMatrix);
        else f->CombinedTransformationMatrix = f->TransformationMatrix;
        // The skinned path draws patches after the tree walk, so their bone matrices are copied
        // here. The copy is made only when something is attached, so attach it before the update.
        for (int s = 0; s < 2; ++s)
            if (m_patches[s].pBone == f && m_patches[s].pMesh) m_patches[s].boneMatrix = f->CombinedTransformationMatrix;
        if (m_patches[2].pBone == f && m_patches[2].pDisplayList)
            m_patches[2].boneMatrix = f->CombinedTransformationMatrix;
        if (f->pFrameFirstChild) UpdateFrameMatrix(f->pFrameFirstChild, &f->CombinedTransformationMatrix);
    }
}

int CM3DXSkinMesh::GetFaceCount(M3DXFrame* frame) {
    int n = 0;
    for (M3DXFrame* f = frame; f; f = f->pFrameSibling) {
        for (M3DXMeshContainer* c = f->pMeshContainer; c; c = c->pNextMeshContainer)
            if (c->pMesh) n += c->pMesh->m_nFaceCount;
        if (f->pFrameFirstChild) n += GetFaceCount(f->pFrameFirstChild);
    }
    return n;
}

// Looks at the second child of the root and returns the result of SetTangent(true) on its first
// mesh. This is more than a query, since it calls a setter. Returns 0 when any link is absent.
int CM3DXSkinMesh::NeedBumpMapping() {
    if (!m_pFrameRoot || !m_pFrameRoot->pFrameFirstChild) return 0;
    M3DXFrame* second = m_pFrameRoot->pFrameFirstChild->pFrameSibling;
    if (!second || !second->pMeshContainer || !second->pMeshContainer->pMesh) return 0;
    return second->pMeshContainer->pMesh->SetTangent(true);
}

// Can raise m_bHasSkin but not lower it, so callers zero it first. The first container of each
// frame is the one tested.
void CM3DXSkinMesh::CheckIfHasSkinInfo(M3DXFrame* frame) {
    for (M3DXFrame* f = frame; f; f = f->pFrameSibling) {
        if (f->pMeshContainer && f->pMeshContainer->pSkinInfo) m_bHasSkin = 1;
        if (f->pFrameFirstChild) CheckIfHasSkinInfo(f->pFrameFirstChild);
    }
}

// Depth-first over the tree, stopping at the first error; containers after that point stay
// unbound.
int CM3DXSkinMesh::SetupBoneMatrixPointers(M3DXFrame* frame) {
    if (!frame) return kFail;
    for (M3DXFrame* f = frame; f; f = f->pFrameSibling) {
        // Every container is bound, so that none is skinned with unbound bones.
        for (M3DXMeshContainer* c = f->pMeshContainer; c; c = c->pNextMeshContainer) {
            int hr = SetupBoneMatrixPointersOnMesh(c);
            if (hr != 0) return hr;
        }
        if (f->pFrameFirstChild) {
            int hr = SetupBoneMatrixPointers(f->pFrameFirstChild);
            if (hr != 0) return hr;
        }
    }
    return 0;
}

int CM3DXSkinMesh::SetupBoneMatrixPointersOnMesh(M3DXMeshContainer* c) {
    if (!c || !c->pSkinInfo || c->pSkinInfo->m_nBoneCount == 0) return 0;
    M3DXSkinInfomation* info = c->pSkinInfo;
    for (int i = 0; i < info->m_nBoneCount; ++i) {
        M3DXFrame* f = M3DXFrameFind(m_pFrameRoot, info->m_pBones[i].szName);
        if (!f) return kFail;
        // Stores the address, not a copy, so skinning sees each new pose without rebinding. It is
        // valid as long as the frame lives; ReleaseFrame frees both together with the tree.
        info->m_ppBoneMatrixPtrs[i] = &f->CombinedTransformationMatrix;
    }
    return 0;
}

// The format picks the vertex layout for both casts, so pSkinnedVertices must have the mesh's own
// layout and room for all its vertices. Other formats are left unskinned.
void CM3DXSkinMesh::SkinContainer(M3DXMeshContainer* c) {
    if (!c->pSkinInfo || !c->pSkinnedVertices || !c->pMesh || !c->pMesh->m_pVertices) return;
    CM3DXMesh* m = c->pMesh;
    const int n = m->m_nVertexCount;
    switch (m->m_nVertexFormat) {
    case M3DFVF_XYZ:
        c->pSkinInfo->TransformBones((const M3DXVertex_XYZ*)m->m_pVertices, (M3DXVertex_XYZ*)c->pSkinnedVertices, n);
        break;
    case M3DFVF_XYZT:
        c->pSkinInfo->TransformBones((const M3DXVertex_XYZT*)m->m_pVertices, (M3DXVertex_XYZT*)c->pSkinnedVertices, n);
        break;
    case M3DFVF_XYZNT:
        c->pSkinInfo->TransformBones((const M3DXVertex_XYZNT*)m->m_pVertices, (M3DXVertex_XYZNT*)c->pSkinnedVertices, n);
        break;
    case M3DFVF_XYZDT:
        c->pSkinInfo->TransformBones((const M3DXVertex_XYZDT*)m->m_pVertices, (M3DXVertex_XYZDT*)c->pSkinnedVertices, n);
        break;
    default:
        break;
    }
}

void CM3DXSkinMesh::SkinFrames(M3DXFrame* frame) {
    for (M3DXFrame* f = frame; f; f = f->pFrameSibling) {
        for (M3DXMeshContainer* c = f->pMeshContainer; c; c = c->pNextMeshContainer) SkinContainer(c);
        if (f->pFrameFirstChild) SkinFrames(f->pFrameFirstChild);
    }
}

// Brings the skinned vertices up to date without drawing. The matrices must come first, because
// the skins read them through their bound pointers.
void CM3DXSkinMesh::SkinAll() {
    if (!m_pFrameRoot) return;
    M3DXMatrix id = Identity();
    UpdateFrameMatrix(m_pFrameRoot, &id);
    SkinFrames(m_pFrameRoot);
}

void CM3DXSkinMesh::RenderFrame(M3DXFrame* frame, bool b) {
    for (M3DXFrame* f = frame; f; f = f->pFrameSibling) {
        for (M3DXMeshContainer* c = f->pMeshContainer; c; c = c->pNextMeshContainer) RenderMesh(c, f, b);
        if (f->pFrameFirstChild) RenderFrame(f->pFrameFirstChild, b);
    }
}

// Containers without skin data are passed over, so rigid meshes do not appear on the skinned path.
void CM3DXSkinMesh::RenderMesh(M3DXMeshContainer* c, M3DXFrame*, bool b) {
    if (!c || !c->pSkinInfo || !c->pSkinnedVertices || !c->pMesh) return;
    SkinContainer(c);
    CM3DXMesh* m = c->pMesh;
    // The shared buffer holds 4,096 entries: bigger meshes get no
    // environment layer (CM3DXMesh::Draw checks the same bound).
    if (s_bEnvMapActive && VarsManager::m_Vars[kVarEnvMapOn].value != 0 && m->m_nVertexFormat == M3DFVF_XYZNT &&
        m->m_nVertexCount <= kEnvMapUVCount) {
        // Turns view-space normals into texture coordinates, from -1..1 to 0..1, with u taken from
        // y and v from x. A normal facing along z gives (0.5, 0.5); one with y = 1 gives (1, 0.5).
        M3DXMatrix mm;
        gl().GetFloatv(MODELVIEW_MATRIX, mm.m);
        const M3DXVertex_XYZNT* v = (const M3DXVertex_XYZNT*)c->pSkinnedVertices;
        for (int i = 0; i < m->m_nVertexCount; ++i) {
            M3DXVector3f n;
            mm.TransformVector3x3(&v[i].normal, &n);
            float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            // Avoids dividing by a zero or tiny length; a zero normal ends up at the centre, (0.5,
            // 0.5).
            if ((n.x != 0.0f || n.y != 0.0f || n.z != 0.0f) && len - 0.0000001f >= 0.0f) {
                n.x /= len;
                n.y /= len;
                n.z /= len;
            }
            s_EnvMapUVBuffer[i][0] = 0.5f + 0.5f * n.y;
            s_EnvMapUVBuffer[i][1] = 0.5f + 0.5f * n.x;
        }
    }
    RenderTransformedBones(c, b);
}

void CM3DXSkinMesh::RenderTransformedBones(M3DXMeshContainer* c, bool) {
    c->pMesh->Draw(c->pSkinnedVertices, m_pTexture, m_pColour);
}

void CM3DXSkinMesh::DrawMeshPatchesSkinned() {
    for (int s = 0; s < 2; ++s) {
        _M3DXSkinMeshPatch& p = m_patches[s];
        if (!p.pBone || !p.pMesh) continue;
        unsigned long cull = m_pDevice->GetRenderState(M3DRS_CULLMODE);
        // The stack becomes world * bone * offset, then the optional rotation, so the rotation
        // acts first, in the patch's own space. The pops below must match: one for the rotation,
        // two for the rest.
        m_pDevice->PushAndMultWorldMatrix(&p.boneMatrix);
        m_pDevice->PushAndMultWorldMatrix(&p.offset);
        M3DXMatrix rot;
        if (p.nRotate) {
            rot.DefRotateX(-p.fAngle);
            m_pDevice->PushAndMultWorldMatrix(&rot);
        }
        m_pDevice->SetRenderState(M3DRS_CULLMODE, 0);
        p.pMesh->DrawDisplayListWithTexture(m_pTexture, m_pColour, false);
        m_pDevice->SetRenderState(M3DRS_CULLMODE, cull);
        if (p.nRotate) m_pDevice->PopMatrix(1);
        m_pDevice->PopMatrix(2);
    }
}

void CM3DXSkinMesh::DrawCardSkinned() {
    _M3DXSkinMeshPatch& p = m_patches[MESH_PATCH_CARD];
    if (!p.pBone || !p.pDisplayList) return;
    m_pDevice->PushAndMultWorldMatrix(&p.boneMatrix);
    m_pDevice->PushAndMultWorldMatrix(&p.offset);
    unsigned long cull = m_pDevice->GetRenderState(M3DRS_CULLMODE);
    m_pDevice->SetRenderState(M3DRS_CULLMODE, 0);
    // Starts as opaque red; variant 0 raises green to 0xFF and so makes yellow. Other variants
    // keep red here but set no GL colour.
    uint8_t rgba[4] = {0xFF, 0x00, 0x00, 0xFF};
    if (p.nVariant == 0) {
        gl().Color4f(1.0f, 1.0f, 0.0f, 1.0f);
        rgba[1] = 0xFF;
    } else if (p.nVariant == 1) {
        gl().Color4f(1.0f, 0.0f, 0.0f, 1.0f);
    }
    CM3DXDisplayList* l = p.pDisplayList;
    int colourOffset = -1;
    // In these formats the colour follows the 12-byte position, and it is written into the
    // vertices themselves.
    if (l->m_nVertexFormat == M3DFVF_XYZD || l->m_nVertexFormat == M3DFVF_XYZDT) colourOffset = 12;
    // Comparing the first vertex alone decides whether to recolour, so the vertices are rewritten
    // only when the variant changes. This relies on the whole list having one colour.
    if (colourOffset >= 0 && l->m_pVertices && l->m_nVertexCount > 0 &&
        std::memcmp(l->m_pVertices + colourOffset, rgba, 4) != 0) {
        const int stride = CM3DDevice2::GetVertexSize(l->m_nVertexFormat);
        for (int i = 0; i < l->m_nVertexCount; ++i) std::memcpy(l->m_pVertices + (size_t)i * stride + colourOffset, rgba, 4);
    }
    // Lighting is remembered so that it is switched back on only if it was on before.
    unsigned char lighting = 0;
    gl().GetBooleanv(LIGHTING, &lighting);
    gl().Disable(TEXTURE_2D);
    if (lighting) gl().Disable(LIGHTING);
    M3DXVector3f s(1.099853515625f, 1.099853515625f, 1.099853515625f);
    m_pDevice->PushAndScale(&s);
    m_pDevice->DrawDisplayList(l, 0);
    // Undoes the bone, offset and scale pushes together.
    m_pDevice->PopMatrix(3);
    if (lighting) gl().Enable(LIGHTING);
    m_pDevice->SetRenderState(M3DRS_CULLMODE, cull);
}

void CM3DXSkinMesh::DrawSkin(CM3DTexture2* texture, M3DXColor* colour, CM3DTexture2*) {
    if (!m_pFrameRoot || !m_pDevice) return;
    m_pTexture = texture;
    m_pColour = colour;
    if (g_bDrawReferee) {
        // This overwrites the frame itself, not a copy, and must precede UpdateFrameMatrix so that
        // the whole figure, patches included, stays at the origin.
        m_pFrameRoot->TransformationMatrix.m12 = 0.0f;
        m_pFrameRoot->TransformationMatrix.m13 = 0.0f;
        m_pFrameRoot->TransformationMatrix.m14 = 0.0f;
    }
    M3DXMatrix id = Identity();
    UpdateFrameMatrix(m_pFrameRoot, &id);
    RenderFrame(m_pFrameRoot, false);
    // Patches and card use the bone matrices captured by the update above.
    DrawMeshPatchesSkinned();
    DrawCardSkinned();
}

void CM3DXSkinMesh::DrawKeyFrame(CM3DTexture2* texture, M3DXColor* colour) {
    if (!m_pFrameRoot || !m_pDevice) return;
    m_pTexture = texture;
    m_pColour = colour;
    UpdateAndRenderFrame(m_pFrameRoot);
}

void CM3DXSkinMesh::DrawSkinOrKeyFrame(CM3DTexture2* texture, M3DXColor* colour) {
    if (m_bHasSkin) DrawSkin(texture, colour, nullptr);
    else DrawKeyFrame(texture, colour);
}

void CM3DXSkinMesh::UpdateAndRenderFrame(M3DXFrame* frame) {
    // Order of the drawing: the frame, its sibling chain, then the children
    // from the last sibling's back to the first frame's. Siblings are walked
    // in loops (a long chain must not deepen the stack); children recurse,
    // their depth being bounded by the loader.
    M3DXFrame* inlineChain[32];
    std::vector<M3DXFrame*> longChain;
    int n = 0;
    for (M3DXFrame* f = frame; f; f = f->pFrameSibling) {
        RenderFrameOwn(f);
        if (n < 32) inlineChain[n] = f;
        else {
            // The 33rd sibling triggers one copy of the first 32, after which the vector holds the
            // whole chain and its indices match i. Shorter chains leave the vector empty.
            if (longChain.empty()) longChain.assign(inlineChain, inlineChain + 32);
            longChain.push_back(f);
        }
        ++n;
    }
    for (int i = n - 1; i >= 0; --i) {
        M3DXFrame* f = n <= 32 ? inlineChain[i] : longChain[(size_t)i];
        if (!f->pFrameFirstChild) continue;
        // RenderFrameOwn has already popped this matrix, so it is pushed again for the children.
        // MeshMatrix is left out, as it applies to the frame's own mesh and not to its
        // descendants.
        m_pDevice->PushAndMultWorldMatrix(&f->TransformationMatrix);
        UpdateAndRenderFrame(f->pFrameFirstChild);
        m_pDevice->PopMatrix(1);
    }
}

void CM3DXSkinMesh::RenderFrameOwn(M3DXFrame* f) {
    m_pDevice->PushAndMultWorldMatrix(&f->TransformationMatrix);
    // Patches and card are drawn inside this block, under MeshMatrix, so on this path their bone's
    // frame needs a mesh container for them to appear.
    if (f->pMeshContainer) {
        m_pDevice->PushAndMultWorldMatrix(&f->MeshMatrix);
        CM3DXMesh* mesh = f->pMeshContainer->pMesh;
        if (mesh) {
            if (m_pTexture) mesh->DrawDisplayListWithTexture(m_pTexture, m_pColour, false);
            else mesh->DrawDisplayList(0);
        }
        for (int s = 0; s < 2; ++s) {
            _M3DXSkinMeshPatch& p = m_patches[s];
            if (p.pBone != f || !p.pMesh) continue;
            unsigned long cull = m_pDevice->GetRenderState(M3DRS_CULLMODE);
            m_pDevice->SetRenderState(M3DRS_CULLMODE, 0);
            m_pDevice->PushAndMultWorldMatrix(&p.offset);
            M3DXMatrix rot;
            if (p.nRotate) {
                rot.DefRotateX(-(p.fAngle / 10430.3783491f));
                m_pDevice->PushAndMultWorldMatrix(&rot);
            }
            p.pMesh->DrawDisplayListWithTexture(m_pTexture, m_pColour, false);
            m_pDevice->SetRenderState(M3DRS_CULLMODE, cull);
            if (p.nRotate) m_pDevice->PopMatrix(1);
            m_pDevice->PopMatrix(1);
        }
        _M3DXSkinMeshPatch& card = m_patches[MESH_PATCH_CARD];
        if (card.pBone == f && card.pDisplayList) {
            m_pDevice->PushAndMultWorldMatrix(&card.offset);
            // Same colours as the skinned path: 0 yellow, 1 red.
            if (card.nVariant == 0) gl().Color4f(1.0f, 1.0f, 0.0f, 1.0f);
            else if (card.nVariant == 1) gl().Color4f(1.0f, 0.0f, 0.0f, 1.0f);
            M3DXVector3f sc(1.1f, 1.1f, 1.1f);
            m_pDevice->PushAndScale(&sc);
            m_pDevice->DrawDisplayList(card.pDisplayList, 0);
            // Removes scale and offset; the frame and mesh matrices are popped further down.
            m_pDevice->PopMatrix(2);
            // The GL colour persists between draws, so white is put back to keep later meshes from
            // being tinted.
            gl().Color4f(1.0f, 1.0f, 1.0f, 1.0f);
        }
        m_pDevice->PopMatrix(1);
    }
    m_pDevice->PopMatrix(1);
}

// Siblings are freed in a loop and children by recursion. The next pointers are read before each
// delete, and null is accepted, which ends the recursion at the leaves.
void CM3DXSkinMesh::ReleaseFrame(M3DXFrame* frame) {
    M3DXFrame* f = frame;
    while (f) {
        M3DXFrame* next = f->pFrameSibling;
        ReleaseFrame(f->pFrameFirstChild);
        M3DXMeshContainer* c = f->pMeshContainer;
        while (c) {
            M3DXMeshContainer* cn = c->pNextMeshContainer;
            delete c->pMesh;
            delete c->pSkinInfo;
            // The cast has to match the allocation: the buffer must come from new unsigned char[].
            delete[] (unsigned char*)c->pSkinnedVertices;
            delete c;
            c = cn;
        }
        delete f;
        f = next;
    }
}
