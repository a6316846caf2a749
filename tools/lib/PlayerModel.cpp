#include "tools/lib/PlayerModel.h"

#include <cmath>
#include <cstring>
#include <map>

namespace tools {
namespace model {

using m3df::Mat4;

const std::vector<BoneDef>& Rig() {
    static const std::vector<BoneDef> rig = {
        {"Bip01", nullptr, 0.0f, 0.95f, 0.0f},
        {"Bip01_Pelvis", "Bip01", 0.0f, 0.0f, 0.0f},
        {"Bip01_Spine", "Bip01_Pelvis", 0.0f, 0.10f, 0.0f},
        {"Bip01_Neck", "Bip01_Spine", 0.0f, 0.45f, 0.0f},
        {"Bip01_Head", "Bip01_Neck", 0.0f, 0.10f, 0.0f},
        {"Bip01_L_Clavicle", "Bip01_Neck", 0.05f, -0.02f, 0.0f},
        {"Bip01_L_UpperArm", "Bip01_L_Clavicle", 0.15f, 0.0f, 0.0f},
        {"Bip01_L_Forearm", "Bip01_L_UpperArm", 0.0f, -0.28f, 0.0f},
        {"Bip01_L_Hand", "Bip01_L_Forearm", 0.0f, -0.25f, 0.0f},
        {"Bip01_L_Finger0", "Bip01_L_Hand", 0.0f, -0.08f, 0.0f},
        {"Bip01_R_Clavicle", "Bip01_Neck", -0.05f, -0.02f, 0.0f},
        {"Bip01_R_UpperArm", "Bip01_R_Clavicle", -0.15f, 0.0f, 0.0f},
        {"Bip01_R_Forearm", "Bip01_R_UpperArm", 0.0f, -0.28f, 0.0f},
        {"Bip01_R_Hand", "Bip01_R_Forearm", 0.0f, -0.25f, 0.0f},
        {"Bip01_R_Finger0", "Bip01_R_Hand", 0.0f, -0.08f, 0.0f},
        {"Bip01_L_Thigh", "Bip01_Pelvis", 0.10f, -0.05f, 0.0f},
        {"Bip01_L_Calf", "Bip01_L_Thigh", 0.0f, -0.42f, 0.0f},
        {"Bip01_L_Foot", "Bip01_L_Calf", 0.0f, -0.42f, 0.0f},
        {"Bip01_L_Toe0", "Bip01_L_Foot", 0.0f, -0.04f, 0.12f},
        {"Bip01_R_Thigh", "Bip01_Pelvis", -0.10f, -0.05f, 0.0f},
        {"Bip01_R_Calf", "Bip01_R_Thigh", 0.0f, -0.42f, 0.0f},
        {"Bip01_R_Foot", "Bip01_R_Calf", 0.0f, -0.42f, 0.0f},
        {"Bip01_R_Toe0", "Bip01_R_Foot", 0.0f, -0.04f, 0.12f},
    };
    return rig;
}

namespace {

const BoneDef* FindBone(const char* name) {
    for (const BoneDef& b : Rig())
        if (std::strcmp(b.name, name) == 0) return &b;
    return nullptr;
}

// Body parts: a box (model-space centre and size) carried by one bone.
struct Part {
    const char* bone;
    float cx, cy, cz;
    float sx, sy, sz;
};

const std::vector<Part>& Parts() {
    static const std::vector<Part> parts = {
        {"Bip01_Pelvis", 0.0f, 0.93f, 0.0f, 0.32f, 0.18f, 0.18f},
        {"Bip01_Spine", 0.0f, 1.29f, 0.0f, 0.40f, 0.52f, 0.22f},
        {"Bip01_Neck", 0.0f, 1.58f, 0.0f, 0.10f, 0.08f, 0.10f},
        {"Bip01_Head", 0.0f, 1.73f, 0.01f, 0.22f, 0.26f, 0.24f},
        {"Bip01_L_Clavicle", 0.12f, 1.47f, 0.0f, 0.16f, 0.07f, 0.11f},
        {"Bip01_L_UpperArm", 0.21f, 1.34f, 0.0f, 0.10f, 0.28f, 0.10f},
        {"Bip01_L_Forearm", 0.21f, 1.075f, 0.0f, 0.09f, 0.25f, 0.09f},
        {"Bip01_L_Hand", 0.21f, 0.91f, 0.0f, 0.08f, 0.08f, 0.05f},
        {"Bip01_L_Finger0", 0.21f, 0.85f, 0.0f, 0.07f, 0.05f, 0.04f},
        {"Bip01_L_Thigh", 0.10f, 0.69f, 0.0f, 0.15f, 0.42f, 0.15f},
        {"Bip01_L_Calf", 0.10f, 0.27f, 0.0f, 0.11f, 0.42f, 0.11f},
        {"Bip01_L_Foot", 0.10f, 0.04f, 0.04f, 0.10f, 0.08f, 0.20f},
        {"Bip01_L_Toe0", 0.10f, 0.03f, 0.18f, 0.09f, 0.05f, 0.07f},
    };
    static std::vector<Part> all;
    if (all.empty()) {
        all = parts;
        for (const Part& p : parts) {
            if (std::strstr(p.bone, "_L_") == nullptr) continue;
            Part m = p;
            static std::vector<std::string> names;
            names.push_back(std::string(p.bone));
            names.back()[6] = 'R';
            m.bone = FindBone(names.back().c_str())->name;
            m.cx = -p.cx;
            all.push_back(m);
        }
    }
    return all;
}

// Appends a box of 24 vertices and 12 outward-facing triangles.
void AddBox(m3df::Mesh& mesh, float cx, float cy, float cz, float sx, float sy, float sz,
            std::vector<int>* vertexBone, int bone) {
    struct Face {
        float n[3], u[3], v[3];
    };
    static const Face faces[6] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    const float h[3] = {sx / 2, sy / 2, sz / 2};
    const float c[3] = {cx, cy, cz};
    static const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Face& f : faces) {
        const uint16_t base = (uint16_t)mesh.vertices.size();
        for (int k = 0; k < 4; ++k) {
            m3df::Vertex v;
            for (int a = 0; a < 3; ++a) {
                v.pos[a] = c[a] + h[a] * (f.n[a] + corners[k][0] * f.u[a] + corners[k][1] * f.v[a]);
                v.normal[a] = f.n[a];
            }
            v.uv[0] = corners[k][0] * 0.5f + 0.5f;
            v.uv[1] = corners[k][1] * 0.5f + 0.5f;
            mesh.vertices.push_back(v);
            if (vertexBone) vertexBone->push_back(bone);
        }
        const uint16_t tri[6] = {base, (uint16_t)(base + 1), (uint16_t)(base + 2),
                                 base, (uint16_t)(base + 2), (uint16_t)(base + 3)};
        mesh.indices.insert(mesh.indices.end(), tri, tri + 6);
    }
}

void OneSubset(m3df::Mesh& mesh, const std::string& texture) {
    m3df::Subset s;
    s.texture = texture;
    s.faceCount = (int32_t)(mesh.indices.size() / 3);
    s.vertexCount = (int32_t)mesh.vertices.size();
    mesh.subsets = {s};
}

m3df::Frame BuildSkeleton(const BoneDef& b) {
    m3df::Frame f;
    f.name = b.name;
    f.transform = LocalMatrix(b, 0, 0, 0);
    for (const BoneDef& c : Rig())
        if (c.parent && std::strcmp(c.parent, b.name) == 0) f.children.push_back(BuildSkeleton(c));
    return f;
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

const BoneRot* FindRot(const KeyPose& p, const char* bone) {
    for (const BoneRot& r : p.rots)
        if (std::strcmp(r.bone, bone) == 0) return &r;
    return nullptr;
}

}  // namespace

void RestPosition(const char* bone, float out[3]) {
    // Summed from the root down, in the order the frame matrices accumulate,
    // so that offsets cancel the bind pose exactly.
    std::vector<const BoneDef*> chain;
    for (const BoneDef* b = FindBone(bone); b; b = b->parent ? FindBone(b->parent) : nullptr) chain.push_back(b);
    out[0] = out[1] = out[2] = 0.0f;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        out[0] += (*it)->x;
        out[1] += (*it)->y;
        out[2] += (*it)->z;
    }
}

Mat4 LocalMatrix(const BoneDef& b, float rx, float ry, float rz) {
    return Mat4::Translation(b.x, b.y, b.z) * Mat4::RotationX(rx) * Mat4::RotationY(ry) * Mat4::RotationZ(rz);
}

std::vector<m3df::Frame> PlayerFrames(const std::string& texture) {
    m3df::Mesh body;
    body.name = "body";
    body.format = m3df::kFmtXYZNT;
    std::vector<int> vertexBone;
    std::vector<std::string> boneNames;
    for (const BoneDef& b : Rig()) boneNames.push_back(b.name);
    for (const Part& p : Parts()) {
        int bone = 0;
        for (size_t i = 0; i < boneNames.size(); ++i)
            if (boneNames[i] == p.bone) bone = (int)i;
        AddBox(body, p.cx, p.cy, p.cz, p.sx, p.sy, p.sz, &vertexBone, bone);
    }
    OneSubset(body, texture);
    for (size_t i = 0; i < boneNames.size(); ++i) {
        m3df::Bone bone;
        bone.name = boneNames[i];
        float rest[3];
        RestPosition(bone.name.c_str(), rest);
        bone.offset = Mat4::Translation(-rest[0], -rest[1], -rest[2]);
        for (size_t v = 0; v < vertexBone.size(); ++v)
            if (vertexBone[v] == (int)i) bone.weights.push_back({(int32_t)v, 1.0f});
        body.bones.push_back(bone);
    }
    m3df::Frame meshFrame;
    meshFrame.name = "NewModel_HD_HQ";
    meshFrame.meshes.push_back(body);
    return {BuildSkeleton(Rig()[0]), meshFrame};
}

std::vector<uint8_t> PlayerSmesh(const std::string& texture) {
    m3df::FileHeader h;
    h.scalar = 1.0f;  // bounding-sphere radius around the hips
    h.vector[1] = 0.9f;
    return m3df::WriteSkinMeshFile(h, PlayerFrames(texture));
}

void PoseAt(const ClipDef& clip, float frame, const char* bone, float* rx, float* ry, float* rz, float* lift) {
    *rx = *ry = *rz = 0.0f;
    if (lift) *lift = 0.0f;
    if (clip.poses.empty()) return;
    size_t i = 0;
    while (i + 1 < clip.poses.size() && (float)clip.poses[i + 1].frame <= frame) ++i;
    const KeyPose& a = clip.poses[i];
    const KeyPose& b = i + 1 < clip.poses.size() ? clip.poses[i + 1] : a;
    float t = (b.frame > a.frame) ? (frame - (float)a.frame) / (float)(b.frame - a.frame) : 0.0f;
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    const BoneRot* ra = FindRot(a, bone);
    const BoneRot* rb = FindRot(b, bone);
    BoneRot zero = {bone, 0, 0, 0};
    if (!ra) ra = &zero;
    if (!rb) rb = &zero;
    *rx = Lerp(ra->rx, rb->rx, t);
    *ry = Lerp(ra->ry, rb->ry, t);
    *rz = Lerp(ra->rz, rb->rz, t);
    if (lift) *lift = Lerp(a.lift, b.lift, t);
}

std::vector<uint8_t> ClipAnim(const ClipDef& clip) {
    m3df::AnimSet set;
    set.name = clip.file;
    const int last = clip.poses.empty() ? 0 : clip.poses.back().frame;
    for (const BoneDef& b : Rig()) {
        m3df::Track t;
        t.name = b.name;
        for (int f = 0; f <= last; ++f) {
            float rx, ry, rz, lift;
            PoseAt(clip, (float)f, b.name, &rx, &ry, &rz, &lift);
            Mat4 m = LocalMatrix(b, rx, ry, rz);
            if (!b.parent) m.m[13] += lift;
            t.keys.push_back({m, f * kFrameTime});
        }
        set.tracks.push_back(t);
    }
    m3df::FileHeader h;
    return m3df::WriteAnimFile(h, {set});
}

const std::vector<ClipDef>& Clips() {
    // Facing +z: a negative X rotation swings a thigh or an arm forward, a
    // positive one bends a knee; Z rotations lift the arms sideways.
    static const std::vector<ClipDef> clips = {
        {"act\\000_WAIT.anim",
         {{0, 0.0f, {{"Bip01_L_UpperArm", 0, 0, 0.12f}, {"Bip01_R_UpperArm", 0, 0, -0.12f}}},
          {30, -0.01f, {{"Bip01_Spine", 0.03f, 0, 0}, {"Bip01_L_UpperArm", 0, 0, 0.15f},
                        {"Bip01_R_UpperArm", 0, 0, -0.15f}, {"Bip01_Head", -0.05f, 0, 0}}},
          {60, 0.0f, {{"Bip01_L_UpperArm", 0, 0, 0.12f}, {"Bip01_R_UpperArm", 0, 0, -0.12f}}}}},
        {"act\\001_WALK.anim",
         {{0, 0.0f, {{"Bip01_L_Thigh", -0.35f, 0, 0}, {"Bip01_R_Thigh", 0.35f, 0, 0}, {"Bip01_R_Calf", 0.3f, 0, 0},
                     {"Bip01_L_UpperArm", 0.3f, 0, 0.1f}, {"Bip01_R_UpperArm", -0.3f, 0, -0.1f}}},
          {8, 0.02f, {{"Bip01_L_Calf", 0.1f, 0, 0}, {"Bip01_R_Calf", 0.5f, 0, 0}, {"Bip01_R_Thigh", -0.1f, 0, 0},
                      {"Bip01_L_UpperArm", 0, 0, 0.1f}, {"Bip01_R_UpperArm", 0, 0, -0.1f}}},
          {16, 0.0f, {{"Bip01_R_Thigh", -0.35f, 0, 0}, {"Bip01_L_Thigh", 0.35f, 0, 0}, {"Bip01_L_Calf", 0.3f, 0, 0},
                      {"Bip01_R_UpperArm", 0.3f, 0, -0.1f}, {"Bip01_L_UpperArm", -0.3f, 0, 0.1f}}},
          {24, 0.02f, {{"Bip01_R_Calf", 0.1f, 0, 0}, {"Bip01_L_Calf", 0.5f, 0, 0}, {"Bip01_L_Thigh", -0.1f, 0, 0},
                       {"Bip01_L_UpperArm", 0, 0, 0.1f}, {"Bip01_R_UpperArm", 0, 0, -0.1f}}},
          {32, 0.0f, {{"Bip01_L_Thigh", -0.35f, 0, 0}, {"Bip01_R_Thigh", 0.35f, 0, 0}, {"Bip01_R_Calf", 0.3f, 0, 0},
                      {"Bip01_L_UpperArm", 0.3f, 0, 0.1f}, {"Bip01_R_UpperArm", -0.3f, 0, -0.1f}}}}},
        {"act\\002_RUN.anim",
         {{0, 0.0f, {{"Bip01_Spine", 0.15f, 0, 0}, {"Bip01_L_Thigh", -0.8f, 0, 0}, {"Bip01_L_Calf", 0.4f, 0, 0},
                     {"Bip01_R_Thigh", 0.5f, 0, 0}, {"Bip01_R_Calf", 1.1f, 0, 0},
                     {"Bip01_L_UpperArm", 0.6f, 0, 0.15f}, {"Bip01_L_Forearm", -1.2f, 0, 0},
                     {"Bip01_R_UpperArm", -0.6f, 0, -0.15f}, {"Bip01_R_Forearm", -1.2f, 0, 0}}},
          {5, 0.06f, {{"Bip01_Spine", 0.15f, 0, 0}, {"Bip01_L_Calf", 0.2f, 0, 0}, {"Bip01_R_Thigh", -0.2f, 0, 0},
                      {"Bip01_R_Calf", 1.4f, 0, 0}, {"Bip01_L_Forearm", -1.2f, 0, 0},
                      {"Bip01_R_Forearm", -1.2f, 0, 0}}},
          {10, 0.0f, {{"Bip01_Spine", 0.15f, 0, 0}, {"Bip01_R_Thigh", -0.8f, 0, 0}, {"Bip01_R_Calf", 0.4f, 0, 0},
                      {"Bip01_L_Thigh", 0.5f, 0, 0}, {"Bip01_L_Calf", 1.1f, 0, 0},
                      {"Bip01_R_UpperArm", 0.6f, 0, -0.15f}, {"Bip01_R_Forearm", -1.2f, 0, 0},
                      {"Bip01_L_UpperArm", -0.6f, 0, 0.15f}, {"Bip01_L_Forearm", -1.2f, 0, 0}}},
          {15, 0.06f, {{"Bip01_Spine", 0.15f, 0, 0}, {"Bip01_R_Calf", 0.2f, 0, 0}, {"Bip01_L_Thigh", -0.2f, 0, 0},
                       {"Bip01_L_Calf", 1.4f, 0, 0}, {"Bip01_L_Forearm", -1.2f, 0, 0},
                       {"Bip01_R_Forearm", -1.2f, 0, 0}}},
          {20, 0.0f, {{"Bip01_Spine", 0.15f, 0, 0}, {"Bip01_L_Thigh", -0.8f, 0, 0}, {"Bip01_L_Calf", 0.4f, 0, 0},
                      {"Bip01_R_Thigh", 0.5f, 0, 0}, {"Bip01_R_Calf", 1.1f, 0, 0},
                      {"Bip01_L_UpperArm", 0.6f, 0, 0.15f}, {"Bip01_L_Forearm", -1.2f, 0, 0},
                      {"Bip01_R_UpperArm", -0.6f, 0, -0.15f}, {"Bip01_R_Forearm", -1.2f, 0, 0}}}}},
        {"act\\050_KICK.anim",
         {{0, 0.0f, {{"Bip01_L_UpperArm", 0, 0, 0.12f}, {"Bip01_R_UpperArm", 0, 0, -0.12f}}},
          {12, 0.0f, {{"Bip01_Spine", -0.1f, 0, 0}, {"Bip01_R_Thigh", 0.6f, 0, 0}, {"Bip01_R_Calf", 1.2f, 0, 0},
                      {"Bip01_L_UpperArm", -0.4f, 0, 0.5f}, {"Bip01_R_UpperArm", 0.3f, 0, -0.4f}}},
          {20, 0.02f, {{"Bip01_Spine", -0.2f, 0, 0}, {"Bip01_R_Thigh", -1.3f, 0, 0}, {"Bip01_R_Calf", 0.1f, 0, 0},
                       {"Bip01_L_UpperArm", 0.3f, 0, 0.6f}, {"Bip01_R_UpperArm", -0.2f, 0, -0.6f}}},
          {28, 0.0f, {{"Bip01_Spine", -0.1f, 0, 0}, {"Bip01_R_Thigh", -0.9f, 0, 0}, {"Bip01_R_Calf", 0.3f, 0, 0},
                      {"Bip01_L_UpperArm", 0, 0, 0.3f}, {"Bip01_R_UpperArm", 0, 0, -0.3f}}},
          {40, 0.0f, {{"Bip01_L_UpperArm", 0, 0, 0.12f}, {"Bip01_R_UpperArm", 0, 0, -0.12f}}}}},
    };
    return clips;
}

std::vector<uint8_t> BallMesh(float radius, const std::string& texture) {
    m3df::Mesh mesh;
    mesh.name = "ball";
    mesh.format = m3df::kFmtXYZT;
    const int rings = 8, segs = 12;
    const float pi = 3.14159265f;
    for (int r = 0; r <= rings; ++r) {
        float phi = pi * (float)r / rings;
        for (int s = 0; s <= segs; ++s) {
            float th = 2.0f * pi * (float)s / segs;
            m3df::Vertex v;
            v.pos[0] = radius * std::sin(phi) * std::cos(th);
            v.pos[1] = radius * std::cos(phi);
            v.pos[2] = -radius * std::sin(phi) * std::sin(th);
            v.uv[0] = (float)s / segs;
            v.uv[1] = (float)r / rings;
            mesh.vertices.push_back(v);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segs; ++s) {
            uint16_t a = (uint16_t)(r * (segs + 1) + s), b = (uint16_t)(a + segs + 1);
            const uint16_t tri[6] = {a, b, (uint16_t)(b + 1), a, (uint16_t)(b + 1), (uint16_t)(a + 1)};
            mesh.indices.insert(mesh.indices.end(), tri, tri + 6);
        }
    OneSubset(mesh, texture);
    m3df::FileHeader h;
    h.scalar = radius;
    return m3df::WriteMeshFile(h, mesh);
}

std::vector<uint8_t> GoalFrameMesh(const std::string& texture) {
    m3df::Mesh mesh;
    mesh.name = "goal_frame";
    mesh.format = m3df::kFmtXYZNT;
    const float w = 7.32f, hgt = 2.44f, post = 0.12f;
    AddBox(mesh, -(w + post) / 2, (hgt + post) / 2, 0.0f, post, hgt + post, post, nullptr, 0);
    AddBox(mesh, (w + post) / 2, (hgt + post) / 2, 0.0f, post, hgt + post, post, nullptr, 0);
    AddBox(mesh, 0.0f, hgt + post / 2, 0.0f, w + 2 * post, post, post, nullptr, 0);
    OneSubset(mesh, texture);
    m3df::FileHeader h;
    h.scalar = w / 2;
    h.vector[1] = hgt / 2;
    return m3df::WriteMeshFile(h, mesh);
}

}  // namespace model
}  // namespace tools
