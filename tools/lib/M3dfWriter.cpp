/*
 * Builds mesh, skinned mesh and animation files in memory, along with the matrices they store.
 * Each writer fills a local byte buffer: a common header first, then tagged records whose counts
 * come before the data they describe. Frames nest by recursion, each carrying its meshes and child
 * frames. Nothing is patched afterwards, so the order of the calls is the file layout.
 */
#include "tools/lib/M3dfWriter.h"

#include <cmath>
#include <cstring>

namespace tools {
namespace m3df {

Mat4 Mat4::Identity() {
    Mat4 r;
    // Every fifth element (0, 5, 10, 15) lies on the diagonal of a 4 x 4 matrix.
    for (int i = 0; i < 16; ++i) r.m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    return r;
}

Mat4 Mat4::Translation(float x, float y, float z) {
    Mat4 r = Identity();
    // Matrices are stored by column, element (row, column) at 4 * column + row, so the translation
    // fills the first three places of the last column.
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Mat4 Mat4::RotationX(float a) {
    Mat4 r = Identity();
    float s = std::sin(a), c = std::cos(a);
    // The angle is in radians, and a positive one turns +Y towards +Z.
    r.m[5] = c; r.m[6] = s; r.m[9] = -s; r.m[10] = c;
    return r;
}

Mat4 Mat4::RotationY(float a) {
    Mat4 r = Identity();
    float s = std::sin(a), c = std::cos(a);
    // A positive angle turns +Z towards +X, which is why the minus sign sits at element 2 here.
    r.m[0] = c; r.m[2] = -s; r.m[8] = s; r.m[10] = c;
    return r;
}

Mat4 Mat4::RotationZ(float a) {
    Mat4 r = Identity();
    float s = std::sin(a), c = std::cos(a);
    // A positive angle turns +X towards +Y.
    r.m[0] = c; r.m[1] = s; r.m[4] = -s; r.m[5] = c;
    return r;
}

Mat4 Mat4::operator*(const Mat4& b) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            // Row of this matrix times column of b, so with column vectors the product applies b
            // first and this matrix second.
            for (int k = 0; k < 4; ++k) s += m[4 * k + row] * b.m[4 * c + k];
            r.m[4 * c + row] = s;
        }
    return r;
}

// Bytes per vertex: 12 for the position, plus 12 for a normal, 4 for a colour and 8 for texture
// coordinates. An unknown format gives 0.
int VertexSize(uint32_t format) {
    switch (format) {
    case kFmtXYZ: return 12;
    case kFmtXYZN: return 24;
    case kFmtXYZD: return 16;
    case kFmtXYZT: return 20;
    case kFmtXYZNT: return 32;
    case kFmtXYZDT: return 24;
    default: return 0;
    }
}

namespace {

class Out {
public:
    std::vector<uint8_t> b;
    void I32(int32_t v) {
        uint32_t u = (uint32_t)v;
        for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(u >> (8 * i)));
    }
    void U16(uint16_t v) {
        b.push_back((uint8_t)v);
        b.push_back((uint8_t)(v >> 8));
    }
    void F32(float f) {
        uint32_t u;
        // Copies the bit pattern; a cast would convert the value to a whole number instead.
        std::memcpy(&u, &f, 4);
        I32((int32_t)u);
    }
    void Bytes(const uint8_t* p, size_t n) { b.insert(b.end(), p, p + n); }
    // A NUL-terminated name in a fixed field (truncated to size - 1).
    void Name(const std::string& s, size_t size) {
        // Zeros fill the rest, so the field has a constant length: with size 64, a 70-byte name
        // keeps 63 bytes and one zero. The size must be at least 1, or size - 1 wraps around.
        size_t n = s.size() < size - 1 ? s.size() : size - 1;
        Bytes((const uint8_t*)s.data(), n);
        b.insert(b.end(), size - n, 0);
    }
    // 12-float matrix: rotation as is, translation x4096.
    void Matrix(const Mat4& m) {
        // Skips elements 3, 7, 11 and 15, the bottom row, so a matrix must be affine to survive
        // storage.
        const int idx[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
        for (int i : idx) F32(m.m[i]);
        F32(m.m[12] * 4096.0f);
        F32(m.m[13] * 4096.0f);
        F32(m.m[14] * 4096.0f);
    }
    void Header(const FileHeader& h, int32_t count) {
        Bytes((const uint8_t*)"M3DF", 4);
        I32(h.version);
        F32(h.scalar);
        I32(0);
        F32(h.vector[0]);
        F32(h.vector[1]);
        F32(h.vector[2]);
        I32(count);
    }
    void MeshRecord(const Mesh& mesh) {
        Name(mesh.name, 64);
        // All counts come before the arrays, which follow in the order subsets, vertices, faces,
        // bones.
        I32((int32_t)mesh.subsets.size());
        I32((int32_t)(mesh.indices.size() / 3));
        I32((int32_t)mesh.vertices.size());
        I32((int32_t)mesh.bones.size());
        I32((int32_t)mesh.format);
        for (const Subset& s : mesh.subsets) {
            Name(s.texture, 64);
            I32(s.attribId);
            I32(s.firstFace);
            I32(s.faceCount);
            I32(s.firstVertex);
            I32(s.vertexCount);
        }
        for (const Vertex& v : mesh.vertices) {
            for (float p : v.pos) F32(p * 4096.0f);
            // The format bits choose what follows the position, in the order normal, colour,
            // texture coordinates; fields without their bit are left out.
            if (mesh.format & 0x010)
                for (float n : v.normal) F32(n);
            if (mesh.format & 0x040) Bytes(v.colour, 4);
            if (mesh.format & 0x100) {
                F32(v.uv[0]);
                F32(v.uv[1]);
            }
        }
        // Only whole triangles are written, matching the face count above: 8 indices give 2 faces
        // and the last two are dropped.
        for (size_t i = 0; i + 3 <= mesh.indices.size(); i += 3) {
            U16(mesh.indices[i]);
            U16(mesh.indices[i + 1]);
            U16(mesh.indices[i + 2]);
        }
        for (const Bone& bone : mesh.bones) {
            Name(bone.name, 64);
            I32((int32_t)bone.weights.size());
            Matrix(bone.offset);
            for (const Weight& w : bone.weights) {
                I32(w.vertex);
                F32(w.weight);
            }
        }
    }
    void FrameRecord(const Frame& f) {
        Name(f.name, 64);
        Matrix(f.transform);
        Matrix(f.meshMatrix);
        // The child count precedes the mesh count, although the meshes are written before the
        // children.
        I32((int32_t)f.children.size());
        I32((int32_t)f.meshes.size());
        for (const Mesh& m : f.meshes) {
            I32(kTagMesh);
            MeshRecord(m);
        }
        for (const Frame& c : f.children) {
            I32(kTagFrame);
            FrameRecord(c);
        }
    }
    // Writes only the head of a track; the caller must append exactly as many keys as the counts
    // announce.
    void TrackRecord(const std::string& name, int32_t quats, int32_t positions, int32_t matrices) {
        Name(name, 64);
        I32(0);
        I32(quats);
        I32(positions);
        I32(matrices);
    }
};

}  // namespace

std::vector<uint8_t> WriteMeshFile(const FileHeader& h, const Mesh& mesh) {
    Out o;
    o.Header(h, 1);
    o.I32(kTagMesh);
    o.MeshRecord(mesh);
    return o.b;
}

std::vector<uint8_t> WriteSkinMeshFile(const FileHeader& h, const std::vector<Frame>& topFrames) {
    Out o;
    // Counts top-level frames only, since nested ones are counted in their parent's record.
    o.Header(h, (int32_t)topFrames.size());
    for (const Frame& f : topFrames) {
        o.I32(kTagFrame);
        o.FrameRecord(f);
    }
    return o.b;
}

std::vector<uint8_t> WriteAnimFile(const FileHeader& h, const std::vector<AnimSet>& sets) {
    Out o;
    o.Header(h, (int32_t)sets.size());
    for (const AnimSet& s : sets) {
        o.I32(kTagAnimSet);
        o.Name(s.name, 64);
        o.I32((int32_t)s.tracks.size());
        for (const Track& t : s.tracks) {
            o.TrackRecord(t.name, 0, 0, (int32_t)t.keys.size());
            for (const MatrixKey& k : t.keys) {
                o.Matrix(k.matrix);
                o.I32(k.time);
            }
        }
    }
    return o.b;
}

std::vector<uint8_t> WriteAnim2File(const FileHeader& h, const std::vector<SubAnimDesc>& descs,
                                    const std::string& setName, const std::vector<Track2>& tracks) {
    Out o;
    // The count here is the number of sub-animation descriptors; a single animation set follows
    // them.
    o.Header(h, (int32_t)descs.size());
    o.I32(kTagAnim2Desc);
    for (const SubAnimDesc& d : descs) {
        o.U16(d.frameCount);
        o.U16(d.firstFrame);
    }
    o.I32(kTagAnimSet);
    o.Name(setName, 64);
    o.I32((int32_t)tracks.size());
    for (const Track2& t : tracks) {
        // Quaternions take four floats and positions three, and an incomplete last key is dropped:
        // 9 quaternion floats make 2 keys, so 8 are written.
        int32_t q = (int32_t)(t.quatKeys.size() / 4);
        int32_t p = (int32_t)(t.posKeys.size() / 3);
        int32_t k = (int32_t)t.matrixKeys.size();
        o.TrackRecord(t.name, q, p, k);
        if (k > 0) {
            // Second-generation matrix keys carry a time the reader ignores;
            // key i stands at time i x 1024.
            for (int32_t i = 0; i < k; ++i) {
                o.Matrix(t.matrixKeys[i]);
                o.I32(i * 1024);
            }
        } else {
            // All quaternions come first, then all positions. These positions go out unscaled,
            // unlike the translations inside matrix keys.
            for (size_t i = 0; i < (size_t)q * 4; ++i) o.F32(t.quatKeys[i]);
            for (size_t i = 0; i < (size_t)p * 3; ++i) o.F32(t.posKeys[i]);
        }
    }
    return o.b;
}

}  // namespace m3df
}  // namespace tools
