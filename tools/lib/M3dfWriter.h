// Writer of "M3DF" model and animation files: static meshes (".mesh"),
// frame hierarchies with rigid or skinned meshes (".smesh"), and keyframe
// animations of both generations (".anim"). The writer builds the bytes from
// plain descriptions; it knows the file layout and nothing of the engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {
namespace m3df {

// Vertex-format codes: bit 0x002 position, 0x010 normal, 0x040 colour,
// 0x100 one pair of texture coordinates.
enum : uint32_t {
    kFmtXYZ = 0x002,
    kFmtXYZN = 0x012,
    kFmtXYZD = 0x042,
    kFmtXYZT = 0x102,
    kFmtXYZNT = 0x112,
    kFmtXYZDT = 0x142,
};

// Record tags.
enum : int32_t { kTagMesh = 0, kTagFrame = 0, kTagAnimSet = 2, kTagAnim2Desc = 3 };

// A 4x4 matrix in OpenGL column order (m[12..14] the translation, in model
// units). The file stores its rotation part as is and its translation x4096.
struct Mat4 {
    float m[16];
    static Mat4 Identity();
    static Mat4 Translation(float x, float y, float z);
    // Rotation about X, Y or Z by a radians (column vectors, counter-clockwise).
    static Mat4 RotationX(float a);
    static Mat4 RotationY(float a);
    static Mat4 RotationZ(float a);
    Mat4 operator*(const Mat4& b) const;  // this applied after b
};

struct FileHeader {
    int32_t version = 3;
    float scalar = 0.0f;                  // e.g. bounding-sphere radius
    float vector[3] = {0.0f, 0.0f, 0.0f}; // e.g. bounding-sphere centre
};

struct Vertex {
    float pos[3] = {0, 0, 0};   // model units; stored x4096
    float normal[3] = {0, 0, 1};
    uint8_t colour[4] = {255, 255, 255, 255};  // red, green, blue, alpha
    float uv[2] = {0, 0};
};

struct Subset {
    std::string texture;   // looked up by name in the texture manager
    int32_t attribId = 0;
    int32_t firstFace = 0;
    int32_t faceCount = 0;
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
};

struct Weight {
    int32_t vertex;
    float weight;
};

struct Bone {
    std::string name;
    Mat4 offset;                 // model space to bone space in the rest pose
    std::vector<Weight> weights;
};

struct Mesh {
    std::string name;
    uint32_t format = kFmtXYZT;
    std::vector<Subset> subsets;
    std::vector<Vertex> vertices;
    // Triangles as vertex indices into the whole vertex array (the stored
    // form); readers rebase them per subset.
    std::vector<uint16_t> indices;
    std::vector<Bone> bones;     // empty for a rigid mesh
};

struct Frame {
    std::string name;
    Mat4 transform = Mat4::Identity();
    Mat4 meshMatrix = Mat4::Identity();
    std::vector<Mesh> meshes;
    std::vector<Frame> children;
};

// First-generation animation.
struct MatrixKey {
    Mat4 matrix;
    int32_t time;
};
struct Track {
    std::string name;            // the frame (bone) it drives
    std::vector<MatrixKey> keys;
};
struct AnimSet {
    std::string name;
    std::vector<Track> tracks;
};

// Second-generation animation.
struct SubAnimDesc {
    uint16_t frameCount;
    uint16_t firstFrame;
};
struct Track2 {
    std::string name;
    std::vector<Mat4> matrixKeys;        // matrix track when not empty
    std::vector<float> quatKeys;         // 4 floats (x, y, z, w) a key
    std::vector<float> posKeys;          // 3 floats a key
};

// Byte size of one vertex of a format, 0 for an unknown code.
int VertexSize(uint32_t format);

std::vector<uint8_t> WriteMeshFile(const FileHeader& h, const Mesh& mesh);
std::vector<uint8_t> WriteSkinMeshFile(const FileHeader& h, const std::vector<Frame>& topFrames);
std::vector<uint8_t> WriteAnimFile(const FileHeader& h, const std::vector<AnimSet>& sets);
std::vector<uint8_t> WriteAnim2File(const FileHeader& h, const std::vector<SubAnimDesc>& descs,
                                    const std::string& setName, const std::vector<Track2>& tracks);

}  // namespace m3df
}  // namespace tools
