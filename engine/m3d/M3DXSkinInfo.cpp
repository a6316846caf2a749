/*
 * Deforms a rest-pose vertex array into a second array by linear blend skinning: a target position
 * is the weighted sum of the source position as moved by each of its bones. The constructor
 * allocates the per-bone tables; the names, weights, offset matrices and frame matrix pointers are
 * filled in from outside. The TransformBones overloads all run the one template Skin, which reads
 * the frame matrices through those pointers at call time, so they must be current before each
 * call.
 */
#include "engine/m3d/M3DXSkinInfo.h"

#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/m3d/M3DDevice2.h"

M3DXSkinInfomation::M3DXSkinInfomation(int boneCount)
    : m_nBoneCount(boneCount > 0 ? boneCount : 0), m_pBones(nullptr), m_pBoneMatrices(nullptr),
      m_ppBoneMatrixPtrs(nullptr), m_pOffsetMatrices(nullptr) {
    if (m_nBoneCount == 0) return;
    m_pBones = new M3DXBone[m_nBoneCount];
    // Zeroing gives each bone no weights and a null pWeights, so a bone that is never filled is
    // harmless to Skin and to the destructor's delete[].
    std::memset((void*)m_pBones, 0, sizeof(M3DXBone) * (size_t)m_nBoneCount);
    m_pOffsetMatrices = new M3DXMatrix[m_nBoneCount];
    m_pBoneMatrices = new M3DXMatrix[m_nBoneCount];
    m_ppBoneMatrixPtrs = new M3DXMatrix*[m_nBoneCount];
    for (int i = 0; i < m_nBoneCount; ++i) m_ppBoneMatrixPtrs[i] = nullptr;
}

M3DXSkinInfomation::~M3DXSkinInfomation() {
    for (int i = 0; i < m_nBoneCount; ++i) delete[] m_pBones[i].pWeights;
    delete[] m_pBones;
    delete[] m_pOffsetMatrices;
    delete[] m_pBoneMatrices;
    delete[] m_ppBoneMatrixPtrs;
}

// source and target must be different arrays, because target is cleared before source is read.
// Texture coordinates and colours are not written, so target must already hold them.
template <class V>
void M3DXSkinInfomation::Skin(const V* source, V* target, int count, bool normals) {
    for (int i = 0; i < count; ++i) {
        target[i].pos = M3DXVector3f(0.0f, 0.0f, 0.0f);
        if constexpr (std::is_same<V, M3DXVertex_XYZNT>::value)
            if (normals) target[i].normal = M3DXVector3f(0.0f, 0.0f, 0.0f);
    }
    if (m_nBoneCount < 1) return;
    for (int b = 0; b < m_nBoneCount; ++b) {
        const M3DXMatrix* frame = m_ppBoneMatrixPtrs[b];
        if (!frame) continue;  // unbound bone: nothing to apply
        M3DXMatrix& bm = m_pBoneMatrices[b];
        bm.GetProduct(frame, &m_pOffsetMatrices[b]);
        const M3DXBone& bone = m_pBones[b];
        M3DXMatrix rot;
        if constexpr (std::is_same<V, M3DXVertex_XYZNT>::value) {
            if (normals) {
                rot = bm;
                // Elements 12 to 14 hold the translation, which must not shift a direction.
                rot.m12 = rot.m13 = rot.m14 = 0.0f;
            }
        }
        for (int k = 0; k < bone.nWeightCount; ++k) {
            const int v = bone.pWeights[k].nVertex;
            // The unsigned compare also drops negative indices: -1 becomes 4294967295.
            if ((unsigned)v >= (unsigned)count) continue;
            const float w = bone.pWeights[k].fWeight;
            M3DXVector3f p;
            bm.TransformVector(&source[v].pos, &p);
            // Weights are used as stored, without normalising: 0.75 of x = 2 plus 0.25 of x = 6
            // gives 3.
            target[v].pos.x += w * p.x;
            target[v].pos.y += w * p.y;
            target[v].pos.z += w * p.z;
            if constexpr (std::is_same<V, M3DXVertex_XYZNT>::value) {
                if (normals) {
                    M3DXVector3f q;
                    rot.TransformVector(&source[v].normal, &q);
                    target[v].normal.x += w * q.x;
                    target[v].normal.y += w * q.y;
                    target[v].normal.z += w * q.z;
                }
            }
        }
    }
}

void M3DXSkinInfomation::TransformBones(const M3DXVertex_XYZ* s, M3DXVertex_XYZ* t, int n) { Skin(s, t, n, false); }
void M3DXSkinInfomation::TransformBones(const M3DXVertex_XYZT* s, M3DXVertex_XYZT* t, int n) { Skin(s, t, n, false); }
// At other LOD levels the normals in t keep their earlier values.
void M3DXSkinInfomation::TransformBones(const M3DXVertex_XYZNT* s, M3DXVertex_XYZNT* t, int n) {
    Skin(s, t, n, g_nCurrentLODLevel == 2);
}
void M3DXSkinInfomation::TransformBones(const M3DXVertex_XYZDT* s, M3DXVertex_XYZDT* t, int n) { Skin(s, t, n, false); }

// Weights of unbound bones are counted here too, although Skin leaves those bones out.
void M3DXSkinInfomation::DebugBoneWeight(int count, float* sums) {
    if (count <= 0) return;
    std::vector<float> tmp((size_t)count, 0.0f);
    for (int b = 0; b < m_nBoneCount; ++b)
        for (int k = 0; k < m_pBones[b].nWeightCount; ++k) {
            int v = m_pBones[b].pWeights[k].nVertex;
            if ((unsigned)v < (unsigned)count) tmp[(size_t)v] += m_pBones[b].pWeights[k].fWeight;
        }
    if (sums) std::memcpy(sums, tmp.data(), sizeof(float) * (size_t)count);
}
