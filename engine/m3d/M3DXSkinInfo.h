// Bones of one skinned mesh (names, offset matrices, weighted vertices) and
// the software skinning that deforms the rest-pose vertices on the CPU.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXVector.h"

// Interleaved vertex layouts of the formats 0x002, 0x102, 0x112, 0x142.
struct M3DXVertex_XYZ {
    M3DXVector3f pos;
};
struct M3DXVertex_XYZT {
    M3DXVector3f pos;
    float u, v;
};
struct M3DXVertex_XYZNT {
    M3DXVector3f pos;
    M3DXVector3f normal;
    float u, v;
};
struct M3DXVertex_XYZDT {
    M3DXVector3f pos;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(M3DXVertex_XYZ) == 12, "vertex layout");
static_assert(sizeof(M3DXVertex_XYZT) == 20, "vertex layout");
static_assert(sizeof(M3DXVertex_XYZNT) == 32, "vertex layout");
static_assert(sizeof(M3DXVertex_XYZDT) == 24, "vertex layout");

struct M3DXBoneWeight {
    int32_t nVertex;
    float fWeight;
};

struct M3DXBone {
    char szName[64];
    int32_t nWeightCount;
    M3DXBoneWeight* pWeights;
};

class M3DXSkinInfomation {
public:
    explicit M3DXSkinInfomation(int boneCount);
    ~M3DXSkinInfomation();

    M3DXSkinInfomation(const M3DXSkinInfomation&) = delete;
    M3DXSkinInfomation& operator=(const M3DXSkinInfomation&) = delete;

    // Skinning of count vertices from source (rest pose) into target. Bones
    // whose matrix pointer is unbound are left out; weights naming a vertex
    // at or beyond count are ignored.
    void TransformBones(const M3DXVertex_XYZ* source, M3DXVertex_XYZ* target, int count);
    void TransformBones(const M3DXVertex_XYZT* source, M3DXVertex_XYZT* target, int count);
    void TransformBones(const M3DXVertex_XYZNT* source, M3DXVertex_XYZNT* target, int count);
    void TransformBones(const M3DXVertex_XYZDT* source, M3DXVertex_XYZDT* target, int count);

    // Sum of the weights reaching each vertex, into sums[0..count) (a
    // correctly weighted mesh gives 1 everywhere).
    void DebugBoneWeight(int count, float* sums = nullptr);

    int m_nBoneCount;
    M3DXBone* m_pBones;
    M3DXMatrix* m_pBoneMatrices;
    M3DXMatrix** m_ppBoneMatrixPtrs;
    M3DXMatrix* m_pOffsetMatrices;

private:
    template <class V>
    void Skin(const V* source, V* target, int count, bool normals);
};
