/*
 * Reads binary files marked M3DF into meshes, frame trees with skinning data, and two kinds of
 * animation sets. Everything passes through a Reader that remembers its first failure, so the
 * parsers read several fields and then test once. The whole-file loaders check the file header,
 * walk the records in stored order and hand over a result only when all of it was good. The
 * FromFile functions wrap these with an in-memory stream and report a failed load, while the
 * M3DXParse and FromXof functions start at a single record inside a stream the caller has already
 * positioned.
 */
#include "engine/m3d/M3DXFile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXAnimation2.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinInfo.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "src/system/AssetReport.h"
#include "src/system/Stream.h"

namespace {

// Negative once cast to int, while the loaders return 0 for success.
const int kFail = (int)0x80004005;
const int kTagMesh = 0;
const int kTagAnimSet = 2;
const int kTagAnim2Desc = 3;

// Sequential reader over a stream that remembers the first failure. Every
// count is checked against the bytes that remain before anything is sized
// by it.
class Reader {
public:
    // A null stream starts out failed, so m_s is not touched and callers need no check of their
    // own. The stream is borrowed, not owned.
    explicit Reader(CStream* s) : m_s(s), m_bad(s == nullptr) {}

    bool Ok() const { return !m_bad; }
    void Fail() { m_bad = true; }

    // After a failure, further reads give zeros and leave the stream alone, so a parser may finish
    // a group of fields before testing Ok. The read that first fails does not clear its buffer.
    bool Bytes(void* p, int n) {
        if (m_bad || n < 0) {
            m_bad = true;
            if (p && n > 0) std::memset(p, 0, (size_t)n);
            return false;
        }
        if (n > 0 && m_s->Read(p, n) != n) m_bad = true;
        return !m_bad;
    }
    int32_t I32() {
        uint8_t b[4] = {0, 0, 0, 0};
        Bytes(b, 4);
        // Assembles little-endian bytes whatever the machine's own order: 00 10 00 00 gives 4096.
        // The unsigned shifts keep a high top byte from overflowing a signed int.
        return (int32_t)((uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24));
    }
    float F32() {
        int32_t i = I32();
        float f;
        // Copies the bit pattern; a cast would convert the integer's value instead.
        std::memcpy(&f, &i, 4);
        return f;
    }
    void Floats(float* out, int n) {
        for (int i = 0; i < n; ++i) out[i] = F32();
    }
    // A NUL-terminated name in a 64-byte field; copied (truncated) into out.
    void Name(char* out, size_t outSize) {
        // The field is consumed in full however short the name is, which keeps the next field
        // aligned. The extra byte ends a name that fills all 64, and a 64-byte out keeps at most
        // 63 characters.
        char field[65];
        Bytes(field, 64);
        field[64] = 0;
        size_t i = 0;
        for (; i + 1 < outSize && field[i]; ++i) out[i] = field[i];
        if (outSize) out[i] = 0;
    }
    int Remaining() {
        if (m_bad) return 0;
        int r = m_s->GetLength() - m_s->GetPosition();
        return r < 0 ? 0 : r;
    }
    // count items of itemSize bytes must still be in the stream.
    bool Fits(long long count, long long itemSize) {
        // Works in 64 bits so that a huge count cannot wrap to a small product, and a refusal
        // counts as a read failure. Callers with mixed record sizes pass the summed bytes as count
        // with itemSize 1.
        if (m_bad || count < 0 || count * itemSize > (long long)Remaining()) {
            m_bad = true;
            return false;
        }
        return true;
    }
    bool Skip(int n) {
        if (!Fits(n, 1)) return false;
        if (n > 0 && !m_s->Skip(n)) m_bad = true;
        return !m_bad;
    }

private:
    CStream* m_s;
    bool m_bad;
};

// Takes 32 bytes. The count is not judged here, because its meaning differs by file kind; each
// loader that uses it tests it against its own record size.
bool ReadFileHeader(Reader& r, _M3DXFile_Header* h) {
    r.Bytes(h->magic, 4);
    h->version = r.I32();
    h->scalar = r.F32();
    h->reserved = r.I32();
    r.Floats(h->vector, 3);
    h->count = r.I32();
    return r.Ok() && M3DXCheckXFileHeader(*h);
}

// Takes 84 bytes: the 64-byte name and five integers. ParseFrame's minimum size for a mesh record
// relies on that figure.
void ReadMeshHeader(Reader& r, _M3DXFile_MeshHeader* mh) {
    char name[64];
    r.Name(name, sizeof name);
    std::memcpy(mh->name, name, 64);
    mh->subsetCount = r.I32();
    mh->faceCount = r.I32();
    mh->vertexCount = r.I32();
    mh->boneCount = r.I32();
    mh->format = (uint32_t)r.I32();
}

// Takes 48 bytes, nine rotation and scale values followed by a translation stored times 4096.
M3DXMatrix ReadMatrix(Reader& r) {
    float c[12];
    r.Floats(c, 12);
    return Convert12FloatToMatrix_Scale4096(c);
}

M3DXVector3f ReadVector3(Reader& r) {
    M3DXVector3f p;
    // Separate statements fix the reading order; as arguments of one call the three reads could
    // run in any order.
    p.x = r.F32();
    p.y = r.F32();
    p.z = r.F32();
    return p;
}

// Reads subsets, vertices and indices of one mesh record into mesh. False
// (mesh content unspecified, to be released by the caller) on bad data.
bool ReadMeshBody(Reader& r, const _M3DXFile_MeshHeader& mh, CM3DDevice2* device, CM3DTexture2* texture,
                  CM3DTextureManager* manager, bool useManager, CM3DXMesh* mesh, bool flipV) {
    const int S = mh.subsetCount, F = mh.faceCount, V = mh.vertexCount;
    const int vsize = CM3DDevice2::GetVertexSize(mh.format);
    // Rejects a format without a known vertex size unless there are no vertices, since the size of
    // the vertex block could not be worked out.
    if (S < 0 || F < 0 || V < 0 || V > kM3DFMaxVertices || (vsize == 0 && V > 0)) return false;
    // Subsets, vertices and faces must all still be in the stream.
    if (!r.Fits((long long)S * 84 + (long long)V * vsize + (long long)F * 6, 1)) return false;
    if (useManager) mesh->Initialize(S, (int)mh.format, V, F, device, manager);
    else mesh->Initialize(S, (int)mh.format, V, F, device, texture);
    // A missing vertex buffer is not an error here; that case is handled below by stepping over
    // the vertex bytes.
    if ((S > 0 && !mesh->m_pSubsets) || (F > 0 && !mesh->m_pIndices)) return false;
    long long vertexSum = 0;
    for (int i = 0; i < S; ++i) {
        M3DXMeshSubset& s = mesh->m_pSubsets[i];
        r.Name(s.szTextureName, sizeof s.szTextureName);
        s.nAttribId = r.I32();
        s.nFaceStart = r.I32();
        s.nFaceCount = r.I32();
        s.nVertexStart = r.I32();
        s.nVertexCount = r.I32();
        if (!r.Ok()) return false;
        // Adds in 64 bits so that a large start plus a large count cannot wrap. The index loop
        // below writes through these ranges, so they must lie within F.
        if (s.nFaceStart < 0 || s.nFaceCount < 0 || (long long)s.nFaceStart + s.nFaceCount > F ||
            s.nVertexCount < 0)
            return false;
        // The running total, not each count alone, must stay within V, because the subsets' vertex
        // blocks are taken to follow one another.
        vertexSum += s.nVertexCount;
        if (vertexSum > V) return false;
        if (useManager) s.pTexture = manager ? manager->GetTextureFromName(s.szTextureName) : nullptr;
        else s.pTexture = texture;
    }
    // Vertex records: position stored x4096.
    const size_t vbytes = (size_t)V * vsize;
    if (mesh->m_pVertices) {
        // Loaded as one raw block, so all components must already have the layout and byte order
        // of memory. The scaling below treats the first three floats of each vertex as its
        // position.
        if (!r.Bytes(mesh->m_pVertices, (int)vbytes)) return false;
        const float k = 1.0f / 4096.0f;
        for (int i = 0; i < V; ++i) {
            float* p = (float*)(mesh->m_pVertices + (size_t)i * vsize);
            p[0] *= k;
            p[1] *= k;
            p[2] *= k;
        }
        if (flipV && (mh.format == M3DFVF_XYZT || mh.format == M3DFVF_XYZNT || mh.format == M3DFVF_XYZDT)) {
            // Byte offset of the second texture coordinate: 12 for the position, then nothing, 12
            // or 4 for the part between, then 4 to pass the first coordinate. A stored 0.25
            // becomes 0.75.
            const int vOff = mh.format == M3DFVF_XYZT ? 16 : mh.format == M3DFVF_XYZNT ? 28 : 20;
            for (int i = 0; i < V; ++i) {
                float* v = (float*)(mesh->m_pVertices + (size_t)i * vsize + vOff);
                *v = 1.0f - *v;
            }
        }
    } else if (!r.Skip((int)vbytes)) {
        // The bytes must still be passed over, or the indices would be read from the vertex data.
        return false;
    }
    // Index triples, then per-subset rebasing.
    for (int i = 0; i < 3 * F; ++i) {
        uint8_t b[2];
        r.Bytes(b, 2);
        mesh->m_pIndices[i] = (uint16_t)(b[0] | (b[1] << 8));
    }
    // One test covers the whole index loop, since the Reader keeps its failure.
    if (!r.Ok()) return false;
    int base = 0;
    // Stored indices count from the start of the mesh; each subset needs them from its own first
    // vertex. With subsets of 4 and 3 vertices the second has base 4, so index 5 becomes 1. Index
    // 3 there would wrap to 65535 and be refused.
    for (int i = 0; i < S; ++i) {
        const M3DXMeshSubset& s = mesh->m_pSubsets[i];
        uint16_t* idx = mesh->m_pIndices + 3 * (size_t)s.nFaceStart;
        for (int k = 0; k < 3 * s.nFaceCount; ++k) {
            if (i > 0) idx[k] = (uint16_t)(idx[k] - base);
            // Every index must address a vertex of its own subset.
            if (idx[k] >= s.nVertexCount) return false;
        }
        base += s.nVertexCount;
    }
    return true;
}

void StoreHeader(CM3DXMesh* mesh, const _M3DXFile_Header& h) {
    mesh->m_vHeaderVector = M3DXVector3f(h.vector[0], h.vector[1], h.vector[2]);
    mesh->m_fHeaderScalar = h.scalar;
}

int LoadMesh(CStream* stream, CM3DDevice2* device, CM3DTexture2* texture, CM3DTextureManager* manager,
             bool useManager, CM3DXMesh* mesh, bool flipV) {
    if (!mesh) return kFail;
    Reader r(stream);
    _M3DXFile_Header h;
    if (!ReadFileHeader(r, &h)) return kFail;
    // Only a file whose first record is a mesh is accepted here; frame trees go through
    // M3DXLoadMeshHierarchyFromStream.
    if (r.I32() != kTagMesh || !r.Ok()) return kFail;
    _M3DXFile_MeshHeader mh;
    ReadMeshHeader(r, &mh);
    if (!r.Ok()) return kFail;
    // Build into a fresh mesh; the caller's mesh changes only on success.
    CM3DXMesh tmp;
    if (!ReadMeshBody(r, mh, device, texture, manager, useManager, &tmp, flipV)) {
        return kFail;
    }
    // Filled in before the swap, so the caller's mesh receives geometry and header values
    // together.
    StoreHeader(&tmp, h);
    mesh->Swap(tmp);
    return 0;
}

// Frees one container and not the ones linked after it. The vertex copy was allocated as unsigned
// char, so it must be deleted as that type.
void FreeContainer(M3DXMeshContainer* c) {
    if (!c) return;
    delete c->pMesh;
    delete c->pSkinInfo;
    delete[] (unsigned char*)c->pSkinnedVertices;
    delete c;
}

// One mesh record of a frame, appended as a new container.
bool ParseMesh(Reader& r, M3DXFrame* frame, CM3DDevice2* device, CM3DTextureManager* manager) {
    _M3DXFile_MeshHeader mh;
    ReadMeshHeader(r, &mh);
    if (!r.Ok()) return false;
    M3DXMeshContainer* c = new M3DXMeshContainer;
    // Cleared at once so that FreeContainer can take the container at whatever stage parsing
    // stops.
    c->pSkinnedVertices = nullptr;
    c->pSkinInfo = nullptr;
    c->pNextMeshContainer = nullptr;
    c->pMesh = new CM3DXMesh;
    // Textures come from the manager by the names in the subsets, and the texture coordinates are
    // kept as stored.
    bool ok = ReadMeshBody(r, mh, device, nullptr, manager, true, c->pMesh, false);
    const int B = mh.boneCount;
    // A negative count fails the room check too.
    if (ok && B != 0 && !r.Fits(B, 116)) ok = false;
    if (ok && B > 0) {
        const unsigned long f = mh.format;
        CM3DXMesh* mesh = c->pMesh;
        // Other formats leave pSkinnedVertices null. The copy is taken after ReadMeshBody has
        // scaled the positions, so both buffers start out equal.
        if ((f == M3DFVF_XYZ || f == M3DFVF_XYZT || f == M3DFVF_XYZNT || f == M3DFVF_XYZDT) && mesh->m_pVertices) {
            size_t bytes = (size_t)mesh->m_nVertexCount * mesh->m_nVertexSize;
            unsigned char* sv = new unsigned char[bytes ? bytes : 1];
            if (bytes) std::memcpy(sv, mesh->m_pVertices, bytes);
            c->pSkinnedVertices = sv;
        }
        M3DXSkinInfomation* info = new M3DXSkinInfomation(B);
        // Attached before the bones are read, so a failure halfway frees it with the container.
        c->pSkinInfo = info;
        for (int i = 0; i < B && ok; ++i) {
            M3DXBone& bone = info->m_pBones[i];
            r.Name(bone.szName, sizeof bone.szName);
            const int W = r.I32();
            info->m_pOffsetMatrices[i] = ReadMatrix(r);
            // Each weight takes 8 bytes, a vertex number and a float. The count is stored in the
            // bone only after it has passed this test.
            if (!r.Ok() || !r.Fits(W, 8)) {
                ok = false;
                break;
            }
            bone.nWeightCount = W;
            bone.pWeights = new M3DXBoneWeight[W > 0 ? W : 1];
            for (int k = 0; k < W; ++k) {
                bone.pWeights[k].nVertex = r.I32();
                bone.pWeights[k].fWeight = r.F32();
                // Weights must name a vertex of this mesh. The rest of this bone's weights are
                // still read, and the outer loop then stops.
                if (bone.pWeights[k].nVertex < 0 || bone.pWeights[k].nVertex >= mh.vertexCount) ok = false;
            }
            if (!r.Ok()) ok = false;
        }
    }
    if (!ok) {
        FreeContainer(c);
        return false;
    }
    // Linked only once complete, so the frame is unchanged when this function fails. Appending at
    // the tail keeps the file's order.
    M3DXMeshContainer** tail = &frame->pMeshContainer;
    while (*tail) tail = &(*tail)->pNextMeshContainer;
    *tail = c;
    return true;
}

void AppendChild(M3DXFrame* parent, M3DXFrame* child) {
    // Walking the links themselves needs no special case for the first child, and children keep
    // the file's order.
    child->pParent = parent;
    M3DXFrame** tail = &parent->pFrameFirstChild;
    while (*tail) tail = &(*tail)->pFrameSibling;
    *tail = child;
}

// Reads one frame with its meshes and then, by recursion, its child frames. If it returns false
// after linking, the unfinished frame stays under parent, and the caller must release it.
bool ParseFrame(Reader& r, M3DXFrame* parent, CM3DDevice2* device, CM3DTextureManager* manager, int depth) {
    // Bounds the recursion, so a deeply nested file cannot exhaust the stack.
    if (depth > kM3DFMaxFrameDepth) return false;
    M3DXFrame* f = new M3DXFrame;
    r.Name(f->Name, sizeof f->Name);
    f->TransformationMatrix = ReadMatrix(r);
    // Starts equal to the frame's own matrix, without the parent's transform.
    f->CombinedTransformationMatrix = f->TransformationMatrix;
    f->MeshMatrix = ReadMatrix(r);
    const int C = r.I32();
    const int M = r.I32();
    // Each nested record needs at least its tag and its fixed part.
    if (!r.Ok() || M < 0 || C < 0 || !r.Fits((long long)M * (4 + 84) + (long long)C * (4 + 168), 1)) {
        // Not linked yet, so nothing else would free it.
        delete f;
        return false;
    }
    // Linked first so that a failure below is freed with the tree.
    AppendChild(parent, f);
    for (int i = 0; i < M; ++i) {
        r.I32();  // tag, ignored
        if (!r.Ok() || !ParseMesh(r, f, device, manager)) return false;
    }
    for (int i = 0; i < C; ++i) {
        r.I32();
        if (!r.Ok() || !ParseFrame(r, f, device, manager, depth + 1)) return false;
    }
    return true;
}

// One first-generation track; skipped (true, nothing added) when it has no key.
bool ParseAnimation(Reader& r, CM3DXAnimationSet* set) {
    // The fixed part is 80 bytes, the name and four integers, which is the size ParseAnimationSet
    // uses to check its track count.
    char name[64];
    r.Name(name, sizeof name);
    r.I32();  // reserved
    r.I32();  // quaternion keys (none in this generation)
    r.I32();  // position keys
    const int K = r.I32();
    // A key takes 52 bytes, a 48-byte matrix and its time. The limit on K is tested before any
    // storage is sized by it.
    if (!r.Ok() || K < 0 || K > kM3DFMaxKeys || !r.Fits(K, 52)) return false;
    if (K == 0) return true;
    // Room for every second key plus the last one: 5 keys keep numbers 0, 2 and 4, which is 3, and
    // 6 keys keep 0, 2, 4 and 5, which is 4. This must match the condition in the loop below.
    CM3DXKeyFrameInterpolator_Matrix* t = new CM3DXKeyFrameInterpolator_Matrix(name, (K + 2) / 2);
    for (int k = 0; k < K; ++k) {
        // Dropped keys are still read, since the next one follows them directly. Keeping the final
        // key preserves the track's end time.
        M3DXMatrix m = ReadMatrix(r);
        int time = r.I32();
        if (k % 2 == 0 || k == K - 1) t->AddMatrixKey(m, time);
    }
    if (!r.Ok()) {
        delete t;
        return false;
    }
    // Added only after all keys were read, so the set does not receive a damaged track.
    set->AddInterpolator(t);
    return true;
}

// Gives the set its stored name and adds its tracks. After a failure the tracks already added
// remain in the set, so the caller decides what becomes of it.
bool ParseAnimationSet(Reader& r, CM3DXAnimationSet* set) {
    char name[64];
    r.Name(name, sizeof name);
    set->SetName(name);
    const int T = r.I32();
    if (!r.Ok() || !r.Fits(T, 80)) return false;
    for (int i = 0; i < T; ++i)
        if (!ParseAnimation(r, set)) return false;
    return true;
}

bool ParseAnimation2(Reader& r, CM3DXAnimationSet2* set) {
    char name[64];
    r.Name(name, sizeof name);
    r.I32();
    const int Q = r.I32();
    const int P = r.I32();
    const int K = r.I32();
    // All three counts are limited even when only one kind of key is used, which also keeps the
    // computed key times within int.
    if (!r.Ok() || Q < 0 || P < 0 || K < 0 || Q > 32767 || P > 32767 || K > 32767) return false;
    CM3DXKeyFrameInterpolatorSet* track = nullptr;
    // Matrix keys take precedence, then quaternions with optional positions, then positions alone.
    // Once matrix keys are present, the other two counts cause no reads.
    if (K > 0) {
        if (!r.Fits(K, 52)) return false;
        auto* t = new CM3DXKeyFrameInterpolatorSet_Matrix(name, K);
        track = t;
        for (int k = 0; k < K; ++k) {
            M3DXMatrix m = ReadMatrix(r);
            int time = r.I32();
            t->AddMatrixKey(m, time);
        }
    } else if (Q > 0) {
        // All the quaternions come first, 16 bytes each, followed by the positions at 12 bytes
        // each.
        if (!r.Fits((long long)Q * 16 + (long long)P * 12, 1)) return false;
        auto* t = new CM3DXKeyFrameInterpolatorSet_QuatAndPos(name, Q, P);
        track = t;
        for (int k = 0; k < Q; ++k) {
            M3DXVector4f q;
            q.x = r.F32();
            q.y = r.F32();
            q.z = r.F32();
            q.w = r.F32();
            // Quaternion keys carry no time in the file, so they are spaced evenly by their
            // number: key 2 falls at 6144.
            t->AddQuatKey(q, k * 3072);
        }
        for (int k = 0; k < P; ++k) t->AddPosKey(ReadVector3(r));
    } else if (P > 0) {
        if (!r.Fits(P, 12)) return false;
        auto* t = new CM3DXKeyFrameInterpolatorSet_Pos(name, P);
        track = t;
        // With no quaternions in the track, the positions get their times here, at the same
        // spacing.
        for (int k = 0; k < P; ++k) t->AddPosKey(ReadVector3(r), k * 3072);
    }
    // A track without any key is passed over.
    if (!track) return true;
    // Covers whichever kind of track was built; it has not been handed to the set yet, so it is
    // deleted here.
    if (!r.Ok()) {
        delete track;
        return false;
    }
    set->AddInterpolator(track);
    return true;
}

}  // namespace

bool M3DXCheckXFileHeader(_M3DXFile_Header header) {
    // Compares exactly four bytes, because the mark has no terminating zero. Versions from 4 on
    // are refused.
    return std::memcmp(header.magic, "M3DF", 4) == 0 && header.version < 4;
}

// Only the translation is divided; the other nine values are taken as they are. A stored 8192
// becomes 2.0.
M3DXMatrix Convert12FloatToMatrix_Scale4096(const float* c) {
    M3DXMatrix m = Convert12FloatToMatrix(c);
    m.m12 = c[9] / 4096.0f;
    m.m13 = c[10] / 4096.0f;
    m.m14 = c[11] / 4096.0f;
    return m;
}

// The twelve values fill four rows of three, the last being the translation. The fourth column is
// completed with 0, 0, 0, 1.
M3DXMatrix Convert12FloatToMatrix(const float* c) {
    M3DXMatrix m;
    m.m0 = c[0];
    m.m1 = c[1];
    m.m2 = c[2];
    m.m3 = 0.0f;
    m.m4 = c[3];
    m.m5 = c[4];
    m.m6 = c[5];
    m.m7 = 0.0f;
    m.m8 = c[6];
    m.m9 = c[7];
    m.m10 = c[8];
    m.m11 = 0.0f;
    m.m12 = c[9];
    m.m13 = c[10];
    m.m14 = c[11];
    m.m15 = 1.0f;
    return m;
}

namespace {
// Names a file that is missing (no bytes) or that its reader refused.
int Reported(int result, const char* kind, const char* name, CMemoryStream& s) {
    // Passes the result through unchanged, so a loader can be wrapped in its return statement. A
    // stream without bytes is reported as missing, and data the parser refused as damaged.
    if (result != 0)
        ReportAssetProblem(kind, name ? name : "", s.GetLength() <= 0 ? "missing" : "damaged");
    return result;
}
}  // namespace

int M3DXLoadMeshFromFile(const char* name, CM3DDevice2* device, CM3DTexture2* texture, CM3DXMesh* mesh,
                         bool flipV) {
    // The stream is held here rather than inside the loader because its length is still needed
    // afterwards to choose the report's wording.
    std::unique_ptr<CMemoryStream> s(new CMemoryStream(name ? name : ""));
    return Reported(LoadMesh(s.get(), device, texture, nullptr, false, mesh, flipV), "mesh", name, *s);
}

// Unlike the overload taking one texture for all subsets, this one asks the manager for each
// subset's texture by name.
int M3DXLoadMeshFromFile(const char* name, CM3DDevice2* device, CM3DTextureManager* manager, CM3DXMesh* mesh,
                         bool flipV) {
    std::unique_ptr<CMemoryStream> s(new CMemoryStream(name ? name : ""));
    return Reported(LoadMesh(s.get(), device, nullptr, manager, true, mesh, flipV), "mesh", name, *s);
}

int M3DXLoadMeshFromStream(CStream* stream, CM3DDevice2* device, CM3DTextureManager* manager, CM3DXMesh* mesh,
                           bool flipV) {
    return LoadMesh(stream, device, nullptr, manager, true, mesh, flipV);
}

int M3DXLoadMeshHierarchyFromStream(CStream* stream, CM3DDevice2* device, CM3DTextureManager* manager,
                                    M3DXFrame** root, M3DXVector3f* vector, float* scalar) {
    // The result is cleared before anything can fail, so the caller does not keep a stale tree.
    if (!root) return kFail;
    *root = nullptr;
    Reader r(stream);
    _M3DXFile_Header h;
    if (!ReadFileHeader(r, &h)) return kFail;
    // Both are optional and are written as soon as the header is accepted, even if a frame further
    // on turns out to be bad.
    if (vector) *vector = M3DXVector3f(h.vector[0], h.vector[1], h.vector[2]);
    if (scalar) *scalar = h.scalar;
    if (!r.Fits(h.count, 4 + 168)) return kFail;
    // This frame is not in the file: it gathers the file's top-level frames as its children, so
    // the caller receives a single root even when there are several or none.
    M3DXFrame* top = new M3DXFrame;
    for (int i = 0; i < h.count; ++i) {
        r.I32();  // tag, ignored
        if (!r.Ok() || !ParseFrame(r, top, device, manager, 1)) {
            // Releases the whole tree, including the frame that failed, because ParseFrame links a
            // frame before reading its contents.
            CM3DXSkinMesh::ReleaseFrame(top);
            return kFail;
        }
    }
    *root = top;
    return 0;
}

int M3DXLoadMeshHierarchyFromFile(const char* name, CM3DDevice2* device, CM3DTextureManager* manager,
                                  M3DXFrame** root, M3DXVector3f* vector, float* scalar) {
    std::unique_ptr<CMemoryStream> s(new CMemoryStream(name ? name : ""));
    return Reported(M3DXLoadMeshHierarchyFromStream(s.get(), device, manager, root, vector, scalar), "mesh", name,
                    *s);
}

// Searches depth first, each frame before its children and those before its next sibling, so the
// first of several equal names wins. Siblings of the given frame are searched too, and case
// matters.
M3DXFrame* M3DXFrameFind(M3DXFrame* frame, const char* name) {
    if (!name) return nullptr;
    // Iterative over siblings, recursive over children (depth is bounded by
    // the loader).
    for (M3DXFrame* f = frame; f; f = f->pFrameSibling) {
        if (std::strcmp(f->Name, name) == 0) return f;
        if (f->pFrameFirstChild) {
            M3DXFrame* found = M3DXFrameFind(f->pFrameFirstChild, name);
            if (found) return found;
        }
    }
    return nullptr;
}

int M3DXLoadAnimationSetFromStream(CStream* stream, const char* name, CM3DXAnimationSet**& sets, int* count) {
    sets = nullptr;
    if (count) *count = 0;
    Reader r(stream);
    _M3DXFile_Header h;
    if (!ReadFileHeader(r, &h)) return kFail;
    const int n = h.count;
    if (!r.Fits(n, 4 + 68)) return kFail;
    // On success the caller receives both the array and the sets in it. A file with no sets still
    // succeeds, with an array and a count of 0.
    CM3DXAnimationSet** arr = new CM3DXAnimationSet*[n > 0 ? n : 1];
    // Cleared so that the clean-up below can delete all n entries, including those not reached.
    for (int i = 0; i < n; ++i) arr[i] = nullptr;
    bool ok = true;
    for (int i = 0; i < n && ok; ++i) {
        if (r.I32() != kTagAnimSet || !r.Ok()) {
            ok = false;
            break;
        }
        CM3DXAnimationSet* set = new CM3DXAnimationSet("");
        // Stored before parsing, so a set that fails halfway is deleted with the others.
        arr[i] = set;
        if (!ParseAnimationSet(r, set)) {
            ok = false;
            break;
        }
        // A lone set takes the name the caller passed in place of the stored one; with several
        // sets each keeps its own.
        if (n == 1) set->SetName(name ? name : "");
        // Comes last, when the set's tracks and name are in place.
        set->UpdateAnimationState();
    }
    if (!ok) {
        for (int i = 0; i < n; ++i) delete arr[i];
        delete[] arr;
        return kFail;
    }
    sets = arr;
    if (count) *count = n;
    return 0;
}

int M3DXLoadAnimationSetFromFile(const char* name, CM3DXAnimationSet**& sets, int* count) {
    std::unique_ptr<CMemoryStream> s(new CMemoryStream(name ? name : ""));
    return Reported(M3DXLoadAnimationSetFromStream(s.get(), name, sets, count), "animation", name, *s);
}

CM3DXAnimationSet2* M3DXLoadAnimationSet2FromStream(CStream* stream) {
    Reader r(stream);
    _M3DXFile_Header h;
    if (!ReadFileHeader(r, &h)) return nullptr;
    if (r.I32() != kTagAnim2Desc || !r.Ok()) return nullptr;
    const int N = h.count;
    // Each description takes 4 bytes. A negative count is refused by the room check.
    if (N > 65535 || !r.Fits(N, 4)) return nullptr;
    CM3DXAnimationSet2* set = new CM3DXAnimationSet2("", N);
    for (int i = 0; i < N; ++i) {
        uint8_t b[4];
        r.Bytes(b, 4);
        _M3DXAnimation_SubAnimDesc_List d;
        // Two little-endian 16-bit values: bytes 2C 01 give 300.
        d.nFrameCount = (uint16_t)(b[0] | (b[1] << 8));
        d.nFirstFrame = (uint16_t)(b[2] | (b[3] << 8));
        set->AddSubAnimDesc(d);
    }
    const int tag = r.I32();
    bool ok = r.Ok();
    // With another tag here the set is still returned, holding its descriptions but no tracks;
    // only a failed read refuses the file.
    if (ok && tag == kTagAnimSet) {
        char name[64];
        // Read to get past the field; the set keeps the empty name it was created with.
        r.Name(name, sizeof name);
        const int T = r.I32();
        ok = r.Ok() && r.Fits(T, 80);
        for (int i = 0; ok && i < T; ++i) ok = ParseAnimation2(r, set);
    }
    if (!ok) {
        delete set;
        return nullptr;
    }
    set->UpdateAnimationState();
    return set;
}

CM3DXAnimationSet2* M3DXLoadAnimationSet2FromFile(const char* name) {
    std::unique_ptr<CMemoryStream> s(new CMemoryStream(name ? name : ""));
    CM3DXAnimationSet2* set = M3DXLoadAnimationSet2FromStream(s.get());
    // This loader signals failure by a null pointer, so a result code is made up just for the
    // report.
    Reported(set ? 0 : -1, "animation", name, *s);
    return set;
}

// ---------------------------------------------------------------- reader steps

namespace {
int FromXof(CStream* stream, _M3DXFile_MeshHeader* header, CM3DDevice2* device, CM3DTexture2* texture,
            CM3DTextureManager* manager, bool useManager, CM3DXMesh* mesh, bool flipV) {
    if (!header || !mesh) return kFail;
    Reader r(stream);
    CM3DXMesh tmp;
    // The caller has already read the mesh header, so the stream must stand at the first subset.
    if (!ReadMeshBody(r, *header, device, texture, manager, useManager, &tmp, flipV)) return kFail;
    // No file header is read on this path, so the mesh's present values are carried across the
    // swap.
    tmp.m_vHeaderVector = mesh->m_vHeaderVector;
    tmp.m_fHeaderScalar = mesh->m_fHeaderScalar;
    mesh->Swap(tmp);
    return 0;
}
}  // namespace

int M3DXLoadMeshFromXof(CStream* stream, _M3DXFile_MeshHeader* header, CM3DDevice2* device, CM3DTexture2* texture,
                        CM3DXMesh* mesh, bool flipV) {
    return FromXof(stream, header, device, texture, nullptr, false, mesh, flipV);
}

int M3DXLoadMeshFromXof(CStream* stream, _M3DXFile_MeshHeader* header, CM3DDevice2* device,
                        CM3DTextureManager* manager, CM3DXMesh* mesh, bool flipV) {
    return FromXof(stream, header, device, nullptr, manager, true, mesh, flipV);
}

int M3DXParseFrame(CStream* stream, M3DXFrame* parent, CM3DDevice2* device, CM3DTextureManager* manager) {
    if (!parent) return kFail;
    Reader r(stream);
    // Remembers the last child present before parsing, so that a failure can be undone without
    // touching the frames already there.
    M3DXFrame* last = parent->pFrameFirstChild;
    while (last && last->pFrameSibling) last = last->pFrameSibling;
    // Depth counts from 1 here, however deep the parent itself lies.
    if (ParseFrame(r, parent, device, manager, 1)) return 0;
    // Unlink and free whatever the failed record appended.
    M3DXFrame* added = last ? last->pFrameSibling : parent->pFrameFirstChild;
    if (last) last->pFrameSibling = nullptr;
    else parent->pFrameFirstChild = nullptr;
    CM3DXSkinMesh::ReleaseFrame(added);
    return kFail;
}

int M3DXParseMesh(CStream* stream, M3DXFrame* frame, CM3DDevice2* device, CM3DTextureManager* manager) {
    if (!frame) return kFail;
    Reader r(stream);
    // On failure the frame's containers are as before, though the stream has moved on.
    return ParseMesh(r, frame, device, manager) ? 0 : kFail;
}

int M3DXParseAnimationSet(CStream* stream, CM3DXAnimationSet* set) {
    if (!set) return kFail;
    Reader r(stream);
    // Reads the set's name and tracks without the tag before them. Tracks added before a failure
    // stay in the set, and UpdateAnimationState is not called here.
    return ParseAnimationSet(r, set) ? 0 : kFail;
}

int M3DXParseAnimation(CStream* stream, CM3DXAnimationSet* set) {
    if (!set) return kFail;
    Reader r(stream);
    return ParseAnimation(r, set) ? 0 : kFail;
}

int M3DXParseAnimationSet2(CStream* stream, CM3DXAnimationSet2* set) {
    if (!set) return kFail;
    Reader r(stream);
    char name[64];
    // Passed over: the set keeps the name and the sub-animation descriptions it already has, and
    // only tracks are added.
    r.Name(name, sizeof name);
    const int T = r.I32();
    if (!r.Ok() || !r.Fits(T, 80)) return kFail;
    for (int i = 0; i < T; ++i)
        if (!ParseAnimation2(r, set)) return kFail;
    return 0;
}

int M3DXParseAnimation2(CStream* stream, CM3DXAnimationSet2* set) {
    if (!set) return kFail;
    Reader r(stream);
    // Also returns 0 for a track without keys, in which case nothing was added.
    return ParseAnimation2(r, set) ? 0 : kFail;
}
