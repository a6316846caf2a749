// Frame hierarchy and the animated (skinned or keyframed) model.
#pragma once

#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXVector.h"

class CM3DDevice2;
class CM3DTexture2;
class CM3DTextureManager;
class CM3DXMesh;
class CM3DXDisplayList;
class M3DXSkinInfomation;
class CM3DXAnimationController;
class CM3DXAnimationController2;
class CM3DXKeyFrameInterpolatorSet;
struct M3DXColor;

// Containers form a singly linked list through pNextMeshContainer, so a frame that points at one
// can carry several meshes.
struct M3DXMeshContainer {
    void* pSkinnedVertices;          // own vertex array, skinned at every draw
    M3DXSkinInfomation* pSkinInfo;   // null for a rigid mesh
    CM3DXMesh* pMesh;
    M3DXMeshContainer* pNextMeshContainer;
};

// A node of the hierarchy in first-child, next-sibling form: with three children, pFrameFirstChild
// leads to the first, and pFrameSibling leads from it to the second and on to the third. Combined
// matrices build on the parent's, so a parent must be updated before its children.
struct M3DXFrame {
    M3DXFrame();

    // Room for 63 characters and the terminating zero.
    char Name[64];
    M3DXMatrix TransformationMatrix;          // relative to the parent; animated
    M3DXMatrix MeshMatrix;                    // extra placement of the frame's mesh
    M3DXMatrix CombinedTransformationMatrix;  // accumulated from the root; bone matrix
    M3DXFrame* pParent;
    M3DXFrame* pFrameSibling;
    M3DXFrame* pFrameFirstChild;
    M3DXMeshContainer* pMeshContainer;
    CM3DXKeyFrameInterpolatorSet* pAnimTrack2;
};

// Values 0 to 2 fit the three entries of m_patches; a further slot needs that array enlarged too.
enum MESH_PATCH_TYPE {
    MESH_PATCH_0 = 0,
    MESH_PATCH_1 = 1,
    MESH_PATCH_CARD = 2,
};

// The values run from 0 without gaps and BONE_PATCH_COUNT sizes m_pPatchFrames, so a new bone goes
// before the count, which must stay last.
enum BONE_PATCH_FRAME {
    BONE_PATCH_L_TOE = 0,
    BONE_PATCH_R_TOE = 1,
    BONE_PATCH_L_FINGER = 2,
    BONE_PATCH_R_FINGER = 3,
    BONE_PATCH_HEAD = 4,
    BONE_PATCH_COUNT = 5,
};

class CM3DXSkinMesh {
public:
    struct _M3DXSkinMeshPatch {
        M3DXMatrix offset;
        M3DXMatrix boneMatrix;
        CM3DXMesh* pMesh;
        CM3DXDisplayList* pDisplayList;
        M3DXFrame* pBone;
        short nVariant;
        short nRotate;
        float fAngle;
    };

    CM3DXSkinMesh();
    ~CM3DXSkinMesh();

    // The object holds raw pointers and has a destructor of its own; a member-wise copy would
    // leave two objects with the same pointers, so copying is ruled out.
    CM3DXSkinMesh(const CM3DXSkinMesh&) = delete;
    CM3DXSkinMesh& operator=(const CM3DXSkinMesh&) = delete;

    int Load(const char* name, CM3DDevice2* device, CM3DTextureManager* manager, signed char);

    void SetupAnimationControllers(CM3DXAnimationController* controller);
    void SetupAnimationControllers(CM3DXAnimationController* controller, int index);
    void SetupAnimationControllers(CM3DXAnimationController2* controller);

    void InitPatchFrame();
    signed char SetupPatch(const char* bone, MESH_PATCH_TYPE slot);
    signed char SetupPatch_Card(const char* bone, int);
    void SetupPatchMesh(CM3DXMesh* mesh, int variant, MESH_PATCH_TYPE slot);
    void SetupPatchDP_Card(CM3DXDisplayList* list, int variant);
    void EnablePatchRotate(signed char enable, int angle, MESH_PATCH_TYPE slot);
    M3DXVector3 GetPatchFramePos(BONE_PATCH_FRAME which, float scale, bool update);

    void DrawSkin(CM3DTexture2* texture, M3DXColor* colour, CM3DTexture2*);
    void DrawKeyFrame(CM3DTexture2* texture, M3DXColor* colour);
    void DrawSkinOrKeyFrame(CM3DTexture2* texture, M3DXColor* colour);

    void UpdateFrameMatrix(M3DXFrame* frame, M3DXMatrix* parent);
    int GetFaceCount(M3DXFrame* frame);
    int NeedBumpMapping();
    void CheckIfHasSkinInfo(M3DXFrame* frame);
    int SetupBoneMatrixPointers(M3DXFrame* frame);
    int SetupBoneMatrixPointersOnMesh(M3DXMeshContainer* container);

    // Runs the skinning of every skinned container without drawing (the
    // draw path does the same before its draw calls).
    void SkinAll();

    void RenderFrame(M3DXFrame* frame, bool);
    void RenderMesh(M3DXMeshContainer* container, M3DXFrame* frame, bool);
    void RenderTransformedBones(M3DXMeshContainer* container, bool);
    void UpdateAndRenderFrame(M3DXFrame* frame);
    // Static, so it works on the frame passed in and cannot reset m_pFrameRoot or another member
    // that still points at it.
    static void ReleaseFrame(M3DXFrame* frame);

    signed char m_bHasSkin;
    _M3DXSkinMeshPatch m_patches[3];
    CM3DTexture2* m_pTexture;
    M3DXColor* m_pColour;
    M3DXFrame* m_pFrameRoot;
    M3DXVector3f m_vHeaderVector;
    float m_fHeaderScalar;
    CM3DDevice2* m_pDevice;
    M3DXFrame* m_pPatchFrames[BONE_PATCH_COUNT];

    static const int kEnvMapUVCount = 4096;
    // These statics are shared by all models: a value set for one stays in place for the next
    // until it is set again.
    static bool s_bEnvMapActive;
    static CM3DTexture2* s_pEnvMapTexure;
    // 4096 pairs of floats, 32 KiB with 4-byte floats; the index of a pair must stay below
    // kEnvMapUVCount.
    static float s_EnvMapUVBuffer[kEnvMapUVCount][2];

private:
    void RenderFrameOwn(M3DXFrame* f);
    void SkinContainer(M3DXMeshContainer* c);
    void SkinFrames(M3DXFrame* f);
    void DrawMeshPatchesSkinned();
    void DrawCardSkinned();
};

// Set while the scene presenter draws a referee.
extern bool g_bDrawReferee;
