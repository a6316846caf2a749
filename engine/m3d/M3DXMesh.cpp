/*
 * Holds an indexed triangle mesh split into subsets and draws it through OpenGL client arrays.
 * Initialize records the counts and the vertex format and then allocates zeroed buffers, which
 * have to be filled before drawing; Load hands the mesh to the file readers. The draw methods walk
 * the subsets, bind a texture for each and issue its index range, with a second texture unit added
 * for an environment map or a light map. They share GL state, so the multitexture paths switch
 * unit 1 off and select unit 0 again before returning. Tangents are derived from positions,
 * normals and UVs on request.
 */
#include "engine/m3d/M3DXMesh.h"

#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "src/system/VarsManager.h"

using namespace m3dgl;

namespace {

const int kVarEnvMapOn = 25;

// Read anew on each call, so the setting can change between two draws.
bool EnvMapOn() { return VarsManager::m_Vars[kVarEnvMapOn].value != 0; }

// Acts on the texture bound to the active unit, so it must follow BindTexture. The filters belong
// to the texture object and stay with it after the draw.
void SetupFiltering(int minFilter, int magFilter) {
    gl().TexParameteri(TEXTURE_2D, TEXTURE_MIN_FILTER, minFilter);
    gl().TexParameteri(TEXTURE_2D, TEXTURE_MAG_FILTER, magFilter);
}

bool HasUV(unsigned long f) { return f == M3DFVF_XYZT || f == M3DFVF_XYZNT || f == M3DFVF_XYZDT; }
// Any other format also yields 16, so the result means something only when HasUV is true.
int UVOffset(unsigned long f) { return f == M3DFVF_XYZT ? 12 : f == M3DFVF_XYZNT ? 24 : 16; }

}  // namespace

CM3DXMesh::CM3DXMesh()
    : m_nVertexCount(0), m_nFaceCount(0), m_nSubsetCount(0), m_pDevice(nullptr), m_fHeaderScalar(0.0f),
      m_pTexture(nullptr), m_pTextureManager(nullptr), m_pSubsets(nullptr), m_pIndices(nullptr),
      m_nVertexFormat(0), m_nVertexSize(0), m_pVertices(nullptr), m_bTangent(false), m_pTangents(nullptr) {}

CM3DXMesh::~CM3DXMesh() { Release(); }

// Frees the four arrays the mesh owns; the device, textures and manager are only referenced and
// stay set. Clearing the pointers and counts makes a second call harmless and lets Initialize
// reuse the object.
void CM3DXMesh::Release() {
    delete[] m_pSubsets;
    delete[] m_pIndices;
    delete[] m_pVertices;
    delete[] m_pTangents;
    m_pSubsets = nullptr;
    m_pIndices = nullptr;
    m_pVertices = nullptr;
    m_pTangents = nullptr;
    m_bTangent = false;
    m_nVertexCount = m_nFaceCount = m_nSubsetCount = 0;
}

// Exchanges pointers and counts without copying any buffer, so each array keeps exactly one owner.
// A field added to the class needs a line here, or it would stay behind with the wrong mesh.
void CM3DXMesh::Swap(CM3DXMesh& o) {
    std::swap(m_nVertexCount, o.m_nVertexCount);
    std::swap(m_nFaceCount, o.m_nFaceCount);
    std::swap(m_nSubsetCount, o.m_nSubsetCount);
    std::swap(m_pDevice, o.m_pDevice);
    std::swap(m_vHeaderVector, o.m_vHeaderVector);
    std::swap(m_fHeaderScalar, o.m_fHeaderScalar);
    std::swap(m_pTexture, o.m_pTexture);
    std::swap(m_pTextureManager, o.m_pTextureManager);
    std::swap(m_pSubsets, o.m_pSubsets);
    std::swap(m_pIndices, o.m_pIndices);
    std::swap(m_nVertexFormat, o.m_nVertexFormat);
    std::swap(m_nVertexSize, o.m_nVertexSize);
    std::swap(m_pVertices, o.m_pVertices);
    std::swap(m_bTangent, o.m_bTangent);
    std::swap(m_pTangents, o.m_pTangents);
}

void CM3DXMesh::Initialize(int subsets, int format, int vertices, int faces, CM3DDevice2* device,
                           CM3DTexture2* texture) {
    // The old buffers must go before the new counts and pointers are set, as AllocBuffer
    // overwrites the pointers without freeing them.
    Release();
    m_nSubsetCount = subsets;
    m_nVertexFormat = (unsigned long)(unsigned)format;
    m_nVertexCount = vertices;
    m_nFaceCount = faces;
    m_pDevice = device;
    m_pTexture = texture;
    m_pTextureManager = nullptr;
    // AllocBuffer sizes the vertex buffer from this, so it has to be set first. An allocation
    // failure is not reported from here; it shows as a null buffer pointer, which the draw methods
    // test for.
    m_nVertexSize = CM3DDevice2::GetVertexSize(m_nVertexFormat);
    AllocBuffer();
}

void CM3DXMesh::Initialize(int subsets, int format, int vertices, int faces, CM3DDevice2* device,
                           CM3DTextureManager* manager) {
    // The cast selects the texture overload. That overload clears the manager, so the manager is
    // stored only afterwards.
    Initialize(subsets, format, vertices, faces, device, (CM3DTexture2*)nullptr);
    m_pTextureManager = manager;
}

// Allocates what the current counts ask for. A zero count leaves its pointer null and is no
// failure. If one allocation fails the others are still tried and kept, and Release frees them
// later.
bool CM3DXMesh::AllocBuffer() {
    bool ok = true;
    if (m_nSubsetCount > 0) {
        m_pSubsets = new (std::nothrow) M3DXMeshSubset[m_nSubsetCount];
        // Zeroed subsets have no texture and no faces, so Draw skips them until they are filled.
        if (m_pSubsets) std::memset((void*)m_pSubsets, 0, sizeof(M3DXMeshSubset) * (size_t)m_nSubsetCount);
        else ok = false;
    }
    // Without a device no vertex buffer is made, even when there are vertices.
    if (m_pDevice && m_nVertexSize > 0 && m_nVertexCount > 0) {
        size_t bytes = (size_t)m_nVertexCount * (size_t)m_nVertexSize;
        m_pVertices = new (std::nothrow) unsigned char[bytes];
        if (m_pVertices) std::memset(m_pVertices, 0, bytes);
        else ok = false;
    }
    if (m_nFaceCount > 0) {
        m_pIndices = new (std::nothrow) uint16_t[(size_t)m_nFaceCount * 3];
        if (m_pIndices) std::memset(m_pIndices, 0, sizeof(uint16_t) * 3 * (size_t)m_nFaceCount);
        else ok = false;
    }
    return ok;
}

int CM3DXMesh::Load(const char* name, CM3DDevice2* device, CM3DTexture2* texture, bool flipV) {
    return M3DXLoadMeshFromFile(name, device, texture, this, flipV);
}

int CM3DXMesh::Load(const char* name, CM3DDevice2* device, CM3DTextureManager* manager, bool flipV) {
    return M3DXLoadMeshFromFile(name, device, manager, this, flipV);
}

// Draws the mesh's own vertices. A texture passed in replaces the texture of every subset; the
// overload taking a vertex array does the opposite and prefers the subset's own. Blending is left
// as the caller set it.
void CM3DXMesh::Draw(CM3DTexture2* texture, M3DXColor*, signed char) {
    if (m_nSubsetCount == 0 || !m_pVertices || !m_pIndices || !m_pSubsets) return;
    unsigned char* v = m_pVertices;
    for (int i = 0; i < m_nSubsetCount; ++i) {
        const M3DXMeshSubset& s = m_pSubsets[i];
        if (s.nFaceCount == 0) continue;
        CM3DTexture2* t = texture ? texture : s.pTexture;
        if (t) {
            gl().Enable(TEXTURE_2D);
            gl().BindTexture(TEXTURE_2D, t->GetGLName());
        } else {
            gl().Disable(TEXTURE_2D);
        }
        // The array pointer is set again per subset because the indices count from the subset's
        // first vertex. If the first subset has 100 vertices of 32 bytes, the second starts at
        // byte 3200.
        CM3DDevice2::SetGLPointer(m_nVertexFormat, v);
        gl().DrawElements(TRIANGLES, 3 * s.nFaceCount, UNSIGNED_SHORT, m_pIndices + 3 * s.nFaceStart);
        v += (size_t)m_nVertexSize * s.nVertexCount;
    }
}

// The null texture makes each subset use its own.
void CM3DXMesh::DrawDisplayList(signed char arg) { Draw(nullptr, nullptr, arg); }

// Blending is decided by the passed texture alone: with null it is switched off, whatever the
// subset textures hold. keepBlend leaves the caller's blend state in place. The state chosen here
// is not restored after the draw.
void CM3DXMesh::DrawDisplayListWithTexture(CM3DTexture2* texture, M3DXColor* colour, bool keepBlend) {
    if (!keepBlend) {
        if (texture && texture->HasAlpha()) {
            gl().BlendFunc(SRC_ALPHA, ONE_MINUS_SRC_ALPHA);
            gl().Enable(BLEND);
        } else {
            gl().Disable(BLEND);
        }
    }
    Draw(texture, colour, 0);
}

// Draws caller-supplied vertices with this mesh's indices and subsets. The array must have the
// mesh's vertex format, order and count, since the stride and subset offsets come from the mesh.
void CM3DXMesh::Draw(void* vertices, CM3DTexture2* texture, M3DXColor*) {
    if (!vertices || !m_pIndices || !m_pSubsets) return;
    // The environment UVs live in one static buffer shared with the skinned meshes, so a mesh with
    // more vertices than it holds is drawn without the effect.
    const bool env = CM3DXSkinMesh::s_bEnvMapActive && CM3DXSkinMesh::s_pEnvMapTexure && EnvMapOn() &&
                     m_nVertexCount <= CM3DXSkinMesh::kEnvMapUVCount;
    unsigned char* v = (unsigned char*)vertices;
    for (int i = 0; i < m_nSubsetCount; ++i) {
        const M3DXMeshSubset& s = m_pSubsets[i];
        // The subset's own texture wins here, and the argument is only the fallback.
        CM3DTexture2* t = s.pTexture ? s.pTexture : texture;
        if (t) {
            if (t->HasAlpha()) {
                gl().BlendFunc(SRC_ALPHA, ONE_MINUS_SRC_ALPHA);
                gl().Enable(BLEND);
            } else {
                gl().Disable(BLEND);
            }
            gl().Enable(TEXTURE_2D);
            gl().BindTexture(TEXTURE_2D, t->GetGLName());
        } else {
            gl().Disable(TEXTURE_2D);
        }
        CM3DDevice2::SetGLPointer(m_nVertexFormat, v);
        if (env) {
            // Unit 1 adds the environment colour to the output of unit 0, channel by channel and
            // clamped at 1, so 0.7 plus 0.5 gives 1.0.
            gl().ActiveTexture(TEXTURE1);
            gl().Enable(TEXTURE_2D);
            gl().BindTexture(TEXTURE_2D, CM3DXSkinMesh::s_pEnvMapTexure->GetGLName());
            gl().ClientActiveTexture(TEXTURE1);
            gl().EnableClientState(TEXTURE_COORD_ARRAY);
            gl().TexCoordPointer(2, FLOAT, 0, CM3DXSkinMesh::s_EnvMapUVBuffer);
            gl().TexEnvf(TEXTURE_ENV, TEXTURE_ENV_MODE, (float)COMBINE);
            gl().TexEnvf(TEXTURE_ENV, COMBINE_RGB, (float)ADD);
            gl().TexEnvf(TEXTURE_ENV, SOURCE0_RGB, (float)PREVIOUS);
            gl().TexEnvf(TEXTURE_ENV, OPERAND0_RGB, (float)SRC_COLOR);
            gl().TexEnvf(TEXTURE_ENV, SOURCE1_RGB, (float)TEXTURE);
            gl().TexEnvf(TEXTURE_ENV, OPERAND1_RGB, (float)SRC_COLOR);
            // Back to unit 0 before the next subset, whose base texture and vertex pointers would
            // otherwise go to unit 1.
            gl().ActiveTexture(TEXTURE0);
            gl().ClientActiveTexture(TEXTURE0);
        }
        gl().DrawElements(TRIANGLES, 3 * s.nFaceCount, UNSIGNED_SHORT, m_pIndices + 3 * s.nFaceStart);
        v += (size_t)m_nVertexSize * s.nVertexCount;
    }
    // This tests less than env does, so it may run when unit 1 was not used, which does no harm.
    // Turning the unit off keeps later single-texture draws unaffected; its combiner settings
    // remain but do nothing while it is disabled.
    if (CM3DXSkinMesh::s_bEnvMapActive && CM3DXSkinMesh::s_pEnvMapTexure) {
        gl().ActiveTexture(TEXTURE1);
        gl().Disable(TEXTURE_2D);
        gl().BindTexture(TEXTURE_2D, 0);
        gl().ClientActiveTexture(TEXTURE1);
        gl().DisableClientState(TEXTURE_COORD_ARRAY);
        gl().ActiveTexture(TEXTURE0);
        gl().ClientActiveTexture(TEXTURE0);
    }
}

void CM3DXMesh::DrawDisplayListWithLightMap(CM3DTexture2* lightMap, void* lightMapCoords, CM3DTexture2* texture,
                                            int baseMag, int baseMin, int lightMag, int lightMin) {
    if (!m_pVertices || !m_pIndices || !m_pSubsets) return;
    gl().Enable(TEXTURE_2D);
    CM3DDevice2::SetGLPointer(m_nVertexFormat, m_pVertices);
    if (lightMapCoords) {
        // The active unit and the client active unit are separate GL state: the first governs
        // Enable and BindTexture, the second the coordinate array. Both have to point at unit 1
        // here.
        gl().ActiveTexture(TEXTURE1);
        gl().ClientActiveTexture(TEXTURE1);
        gl().Enable(TEXTURE_2D);
        gl().EnableClientState(TEXTURE_COORD_ARRAY);
        // Stride 0 means tightly packed pairs of floats, one pair per vertex in the order of the
        // vertex buffer. GL reads the array at draw time, so it must stay valid until this method
        // returns.
        gl().TexCoordPointer(2, FLOAT, 0, lightMapCoords);
    }
    for (int i = 0; i < m_nSubsetCount; ++i) {
        const M3DXMeshSubset& s = m_pSubsets[i];
        if (s.nFaceCount <= 0) continue;
        CM3DTexture2* base = texture ? texture : s.pTexture;
        if (!base) {
            gl().Disable(TEXTURE_2D);
        } else if (lightMap) {
            // The previous subset leaves unit 1 active, so unit 0 is selected again before the
            // base texture is bound.
            gl().ActiveTexture(TEXTURE0);
            gl().BindTexture(TEXTURE_2D, base->GetGLName());
            // SetupFiltering takes the min filter first, while this method's parameters list mag
            // first.
            SetupFiltering(baseMin, baseMag);
            gl().ActiveTexture(TEXTURE1);
            gl().BindTexture(TEXTURE_2D, lightMap->GetGLName());
            SetupFiltering(lightMin, lightMag);
            gl().TexEnvf(TEXTURE_ENV, TEXTURE_ENV_MODE, (float)COMBINE);
            // The light map multiplies the base colour: 0.8 lit by 0.5 gives 0.4.
            gl().TexEnvf(TEXTURE_ENV, COMBINE_RGB, (float)MODULATE);
            gl().TexEnvf(TEXTURE_ENV, SOURCE0_RGB, (float)PREVIOUS);
            gl().TexEnvf(TEXTURE_ENV, OPERAND0_RGB, (float)SRC_COLOR);
            gl().TexEnvf(TEXTURE_ENV, SOURCE0_ALPHA, (float)PREVIOUS);
            gl().TexEnvf(TEXTURE_ENV, OPERAND0_ALPHA, (float)SRC_ALPHA);
            gl().TexEnvf(TEXTURE_ENV, SOURCE1_RGB, (float)TEXTURE);
            gl().TexEnvf(TEXTURE_ENV, OPERAND1_RGB, (float)SRC_COLOR);
            gl().TexEnvf(TEXTURE_ENV, OPERAND1_ALPHA, (float)SRC_ALPHA);
        } else {
            gl().BindTexture(TEXTURE_2D, base->GetGLName());
            SetupFiltering(baseMin, baseMag);
        }
        gl().DrawElements(TRIANGLES, 3 * s.nFaceCount, UNSIGNED_SHORT, m_pIndices + 3 * s.nFaceStart);
    }
    // Runs whether or not light map coordinates were given, so the next draw starts with unit 1
    // off and unit 0 selected on both the server and the client side.
    gl().ClientActiveTexture(TEXTURE1);
    gl().DisableClientState(TEXTURE_COORD_ARRAY);
    gl().ActiveTexture(TEXTURE1);
    gl().Disable(TEXTURE_2D);
    gl().BindTexture(TEXTURE_2D, 0);
    gl().ActiveTexture(TEXTURE0);
    gl().ClientActiveTexture(TEXTURE0);
    // Unit 0 is active by now, so these calls set its environment, not that of unit 1. The source
    // and operand values matter only if a later draw selects COMBINE.
    gl().TexEnvf(TEXTURE_ENV, TEXTURE_ENV_MODE, (float)MODULATE);
    gl().TexEnvf(TEXTURE_ENV, SOURCE0_RGB, (float)TEXTURE);
    gl().TexEnvf(TEXTURE_ENV, SOURCE1_RGB, (float)TEXTURE);
    gl().TexEnvf(TEXTURE_ENV, OPERAND0_RGB, (float)SRC_COLOR);
    gl().TexEnvf(TEXTURE_ENV, OPERAND1_RGB, (float)SRC_COLOR);
    gl().TexEnvf(TEXTURE_ENV, OPERAND0_ALPHA, (float)SRC_ALPHA);
    gl().TexEnvf(TEXTURE_ENV, OPERAND1_ALPHA, (float)ONE_MINUS_SRC_ALPHA);
}

// Returns a new array with one UV per vertex, which the caller must free with delete[], or null
// for a mesh without vertices. A format without UVs gives zeros.
M3DXVector2f* CM3DXMesh::GetUVBuffer() {
    if (m_nVertexCount <= 0) return nullptr;
    M3DXVector2f* uv = new M3DXVector2f[m_nVertexCount];
    const bool has = HasUV(m_nVertexFormat) && m_pVertices;
    const int off = UVOffset(m_nVertexFormat);
    for (int i = 0; i < m_nVertexCount; ++i) {
        // memcpy reads the floats from the byte buffer without relying on alignment; 8 bytes are
        // one UV pair. In the 32-byte XYZNT layout, vertex 2 has its UV at 2 * 32 + 24 = 88.
        if (has) std::memcpy(&uv[i], m_pVertices + (size_t)i * m_nVertexSize + off, 8);
        else uv[i].x = uv[i].y = 0.0f;
    }
    return uv;
}

// Counterpart of GetUVBuffer: uv must hold at least m_nVertexCount entries, which are copied, so
// the array stays with the caller. Formats without UVs are left unchanged.
void CM3DXMesh::SetUVBuffer(M3DXVector2f* uv) {
    if (!uv || !HasUV(m_nVertexFormat) || !m_pVertices) return;
    const int off = UVOffset(m_nVertexFormat);
    for (int i = 0; i < m_nVertexCount; ++i)
        std::memcpy(m_pVertices + (size_t)i * m_nVertexSize + off, &uv[i], 8);
}

// The outcome depends on the vertex format, not on the argument. XYZNT rebuilds the tangents on
// each call and returns 1; any other format drops existing tangents and returns 0.
int CM3DXMesh::SetTangent(bool) {
    if (m_nVertexFormat == M3DFVF_XYZNT && m_pVertices) {
        CalculateTangentArray();
        m_bTangent = true;
        return 1;
    }
    delete[] m_pTangents;
    m_pTangents = nullptr;
    m_bTangent = false;
    return 0;
}

// Sums a tangent per triangle into its three vertices, then makes each sum perpendicular to the
// vertex normal and scales it to unit length. Call it again after positions, normals or UVs
// change.
void CM3DXMesh::CalculateTangentArray() {
    if (m_nVertexFormat != M3DFVF_XYZNT || !m_pVertices || m_nVertexCount <= 0) return;
    // An existing array is reused without a size check. That holds because Release frees it
    // whenever the vertex count is reset.
    if (!m_pTangents) m_pTangents = new float[(size_t)m_nVertexCount * 3];
    // The trailing parentheses zero the sums, which the += below depends on.
    float* tan = new float[(size_t)m_nVertexCount * 3]();
    // These readers hard-code the XYZNT layout: 32 bytes per vertex, with the position at 0, the
    // normal at 12 and the UV at 24. The format test at the top guards that.
    auto P = [&](int i, int c) { float f; std::memcpy(&f, m_pVertices + (size_t)i * 32 + 4 * c, 4); return f; };
    auto N = [&](int i, int c) { float f; std::memcpy(&f, m_pVertices + (size_t)i * 32 + 12 + 4 * c, 4); return f; };
    auto U = [&](int i, int c) { float f; std::memcpy(&f, m_pVertices + (size_t)i * 32 + 24 + 4 * c, 4); return f; };
    int base = 0;
    for (int s = 0; s < m_nSubsetCount; ++s) {
        const M3DXMeshSubset& sub = m_pSubsets[s];
        for (int f = 0; f < sub.nFaceCount; ++f) {
            const uint16_t* tri = m_pIndices + 3 * (sub.nFaceStart + f);
            // Indices are relative to the subset, so base, the number of vertices in earlier
            // subsets, turns them into positions in the whole buffer.
            int i0 = base + tri[0], i1 = base + tri[1], i2 = base + tri[2];
            if (i0 >= m_nVertexCount || i1 >= m_nVertexCount || i2 >= m_nVertexCount) continue;
            float e1[3], e2[3];
            for (int c = 0; c < 3; ++c) {
                e1[c] = P(i1, c) - P(i0, c);
                e2[c] = P(i2, c) - P(i0, c);
            }
            float du1 = U(i1, 0) - U(i0, 0), dv1 = U(i1, 1) - U(i0, 1);
            float du2 = U(i2, 0) - U(i0, 0), dv2 = U(i2, 1) - U(i0, 1);
            // Determinant of the two UV edges. It is 0 when the triangle has no area in UV space,
            // and the small substitute then avoids a division by zero.
            float d = du1 * dv2 - du2 * dv1;
            if (std::fabs(d) < 1e-7f) d = 1e-7f;
            float r = 1.0f / d;
            for (int c = 0; c < 3; ++c) {
                // Gives the direction in which U grows. With UVs (0, 0), (1, 0) and (0, 1), d is 1
                // and the tangent equals the first edge.
                float t = (dv2 * e1[c] - dv1 * e2[c]) * r;
                tan[3 * i0 + c] += t; tan[3 * i1 + c] += t; tan[3 * i2 + c] += t;
            }
        }
        base += sub.nVertexCount;
    }
    for (int i = 0; i < m_nVertexCount; ++i) {
        float n[3] = {N(i, 0), N(i, 1), N(i, 2)};
        float* t = tan + 3 * i;
        float dot = n[0] * t[0] + n[1] * t[1] + n[2] * t[2];
        // Removes the part along the normal, which must be of unit length. For n = (0, 0, 1) and t
        // = (3, 0, 4), dot is 4 and T is (3, 0, 0), stored as (1, 0, 0).
        float T[3] = {t[0] - n[0] * dot, t[1] - n[1] * dot, t[2] - n[2] * dot};
        float len = std::sqrt(T[0] * T[0] + T[1] * T[1] + T[2] * T[2]);
        // A vertex used by no triangle keeps a zero tangent instead of being divided by zero.
        if ((T[0] != 0.0f || T[1] != 0.0f || T[2] != 0.0f) && len >= 1e-7f)
            for (float& c : T) c /= len;
        for (int c = 0; c < 3; ++c) m_pTangents[3 * i + c] = T[c];
    }
    delete[] tan;
}
