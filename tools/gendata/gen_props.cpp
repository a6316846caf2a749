// Sample data of the pitch props the match presenter draws: the corner flag
// (pole, waving cloth and its clip, and its texture), the tournament flag
// cloth with its clip and the base texture the flag pictures are cut into,
// and the slide-trace mesh whose clip stretches the mark as a slide goes on.
//
// Units: model positions are scene units (1 m = 0.0390625), as every mesh of
// the match; the presenter scales the corner flag by 0.78125 and the
// tournament flags by 1.342 when it draws them. Clip times are 1,024 a
// frame.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/gendata/GenContext.h"
#include "tools/lib/ImageWriter.h"
#include "tools/lib/M3dfWriter.h"

namespace {

using tools::RgbaImage;
namespace m3df = tools::m3df;
using m3df::Mat4;

constexpr float kMetre = 160.0f / 4096.0f;
constexpr float kPi = 3.14159265358979323846f;
constexpr int kFrameTime = 1024;

m3df::Vertex V(float x, float y, float z, float u, float v)
{
    m3df::Vertex r;
    r.pos[0] = x;
    r.pos[1] = y;
    r.pos[2] = z;
    r.uv[0] = u;
    r.uv[1] = v;
    return r;
}

// A waving cloth on a chain of bones along +x: `bones` segments of equal
// length, the cloth spanning y0..y1 at z = 0; texture rectangle u0..u1,
// v0..v1. Bone j's joint lies at x = j * length / bones.
struct Cloth {
    std::string prefix;   // bone names prefix + index
    int bones;
    float length;
    float y0, y1;
    float u0, u1, v0, v1;
    std::string texture;
};

std::string BoneName(const Cloth& c, int j) { return c.prefix + std::to_string(j); }

std::vector<m3df::Frame> ClothFrames(const Cloth& c)
{
    const float seg = c.length / (float)c.bones;
    const float ymid = 0.5f * (c.y0 + c.y1);
    // The chain: root frame, bone 0 at (0, ymid, 0), each next bone one
    // segment along x from its parent.
    m3df::Frame root;
    root.name = c.prefix + "Root";
    m3df::Frame* parent = &root;
    for (int j = 0; j < c.bones; ++j) {
        m3df::Frame b;
        b.name = BoneName(c, j);
        b.transform = j == 0 ? Mat4::Translation(0.0f, ymid, 0.0f) : Mat4::Translation(seg, 0.0f, 0.0f);
        parent->children.push_back(b);
        parent = &parent->children.back();
    }
    // The cloth: columns 0..bones, two rows; column i follows the bone whose
    // segment ends there (column 0 the first bone).
    m3df::Mesh mesh;
    mesh.name = c.prefix + "Cloth";
    mesh.format = m3df::kFmtXYZT;
    std::vector<int> owner;
    for (int i = 0; i <= c.bones; ++i) {
        const float x = seg * (float)i;
        const float u = c.u0 + (c.u1 - c.u0) * (float)i / (float)c.bones;
        mesh.vertices.push_back(V(x, c.y0, 0.0f, u, c.v1));
        mesh.vertices.push_back(V(x, c.y1, 0.0f, u, c.v0));
        owner.push_back(i == 0 ? 0 : i - 1);
        owner.push_back(i == 0 ? 0 : i - 1);
    }
    for (int i = 0; i < c.bones; ++i) {
        const uint16_t a = (uint16_t)(2 * i), b = (uint16_t)(2 * i + 1), d = (uint16_t)(2 * i + 2),
                       e = (uint16_t)(2 * i + 3);
        mesh.indices.insert(mesh.indices.end(), {a, d, b, b, d, e});
    }
    m3df::Subset s;
    s.texture = c.texture;
    s.faceCount = (int32_t)(mesh.indices.size() / 3);
    s.vertexCount = (int32_t)mesh.vertices.size();
    mesh.subsets.push_back(s);
    for (int j = 0; j < c.bones; ++j) {
        m3df::Bone bone;
        bone.name = BoneName(c, j);
        bone.offset = Mat4::Translation(-seg * (float)j, -ymid, 0.0f);
        for (size_t v = 0; v < owner.size(); ++v)
            if (owner[v] == j)
                bone.weights.push_back({(int32_t)v, 1.0f});
        mesh.bones.push_back(bone);
    }
    m3df::Frame meshFrame;
    meshFrame.name = c.prefix + "Mesh";
    meshFrame.meshes.push_back(mesh);
    return {root, meshFrame};
}

// The waving clip: every bone turns about y by a wave running down the
// chain, `frames` frames for one period (the last frame equals the first).
std::vector<uint8_t> ClothClip(const Cloth& c, int frames, float amplitude, const std::string& name)
{
    const float seg = c.length / (float)c.bones;
    const float ymid = 0.5f * (c.y0 + c.y1);
    m3df::AnimSet set;
    set.name = name;
    for (int j = 0; j < c.bones; ++j) {
        m3df::Track t;
        t.name = BoneName(c, j);
        const Mat4 place = j == 0 ? Mat4::Translation(0.0f, ymid, 0.0f) : Mat4::Translation(seg, 0.0f, 0.0f);
        for (int f = 0; f <= frames; ++f) {
            const float phase = 2.0f * kPi * (float)f / (float)frames - 0.9f * (float)j;
            const float a = amplitude * (j == 0 ? 0.5f : 1.0f) * std::sin(phase);
            t.keys.push_back({place * Mat4::RotationY(a), f * kFrameTime});
        }
        set.tracks.push_back(t);
    }
    m3df::FileHeader h;
    return m3df::WriteAnimFile(h, {set});
}

// A four-sided prism along y from 0 to height, `half` wide each way; the
// texture's u0..u1 strip wraps it.
m3df::Mesh Pole(float half, float height, float u0, float u1, const std::string& texture)
{
    m3df::Mesh m;
    m.name = "CornerFlagPole";
    m.format = m3df::kFmtXYZT;
    const float cx[5] = {-half, half, half, -half, -half};
    const float cz[5] = {half, half, -half, -half, half};
    for (int s = 0; s < 4; ++s) {
        const uint16_t base = (uint16_t)m.vertices.size();
        m.vertices.push_back(V(cx[s], 0.0f, cz[s], u0, 1.0f));
        m.vertices.push_back(V(cx[s + 1], 0.0f, cz[s + 1], u1, 1.0f));
        m.vertices.push_back(V(cx[s + 1], height, cz[s + 1], u1, 0.0f));
        m.vertices.push_back(V(cx[s], height, cz[s], u0, 0.0f));
        m.indices.insert(m.indices.end(), {base, (uint16_t)(base + 1), (uint16_t)(base + 2), base,
                                           (uint16_t)(base + 2), (uint16_t)(base + 3)});
    }
    const uint16_t top = (uint16_t)m.vertices.size();
    for (int s = 0; s < 4; ++s)
        m.vertices.push_back(V(cx[s], height, cz[s], u0, 0.0f));
    m.indices.insert(m.indices.end(), {top, (uint16_t)(top + 1), (uint16_t)(top + 2), top, (uint16_t)(top + 2),
                                       (uint16_t)(top + 3)});
    m3df::Subset sub;
    sub.texture = texture;
    sub.faceCount = (int32_t)(m.indices.size() / 3);
    sub.vertexCount = (int32_t)m.vertices.size();
    m.subsets.push_back(sub);
    return m;
}

// The slide trace: a thin strip on the grass whose far edge follows the
// second bone; the clip carries that bone away as the slide goes on (the
// presenter poses it at the slide's clip time, frames 0-11).
void AddSlideTrace(gendata::GenContext& ctx)
{
    const float half = 0.0045f, lift = 0.0004f;
    m3df::Frame root;
    root.name = "TraceRoot";
    m3df::Frame b0;
    b0.name = "Trace0";
    m3df::Frame b1;
    b1.name = "Trace1";
    b1.transform = Mat4::Translation(0.0f, 0.0f, 0.004f);
    b0.children.push_back(b1);
    root.children.push_back(b0);
    m3df::Mesh mesh;
    mesh.name = "TraceStrip";
    mesh.format = m3df::kFmtXYZT;
    mesh.vertices = {V(half, lift, 0.0f, 1.0f, 0.2f), V(-half, lift, 0.0f, 0.0f, 0.2f),
                     V(-half, lift, 0.004f, 0.0f, 0.9f), V(half, lift, 0.004f, 1.0f, 0.9f)};
    mesh.indices = {0, 2, 1, 0, 3, 2};
    m3df::Subset s;
    s.texture = "ta_trace.gtx";
    s.faceCount = 2;
    s.vertexCount = 4;
    mesh.subsets.push_back(s);
    m3df::Bone near;
    near.name = "Trace0";
    near.offset = Mat4::Identity();
    near.weights = {{0, 1.0f}, {1, 1.0f}};
    m3df::Bone far;
    far.name = "Trace1";
    far.offset = Mat4::Translation(0.0f, 0.0f, -0.004f);
    far.weights = {{2, 1.0f}, {3, 1.0f}};
    mesh.bones = {near, far};
    m3df::Frame meshFrame;
    meshFrame.name = "TraceMesh";
    meshFrame.meshes.push_back(mesh);
    m3df::FileHeader h;
    h.scalar = 0.05f;
    ctx.res.Add("trace.smesh", m3df::WriteSkinMeshFile(h, {root, meshFrame}));

    m3df::AnimSet set;
    set.name = "trace.anim";
    m3df::Track t0;
    t0.name = "Trace0";
    m3df::Track t1;
    t1.name = "Trace1";
    const int frames = 11;
    for (int f = 0; f <= frames; ++f) {
        t0.keys.push_back({Mat4::Identity(), f * kFrameTime});
        const float reach = 0.004f + 0.04f * (float)f / (float)frames;
        t1.keys.push_back({Mat4::Translation(0.0f, 0.0f, reach), f * kFrameTime});
    }
    set.tracks = {t0, t1};
    ctx.res.Add("trace.anim", m3df::WriteAnimFile(m3df::FileHeader(), {set}));
}

bool GenProps(gendata::GenContext& ctx)
{
    // The corner flag's texture: the pole's white and red bands in the left
    // quarter, the cloth's red and yellow halves beside them.
    RgbaImage flagTex(64, 64, 0xFFF5D328u);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 16; ++x)
            flagTex.Set(x, y, (y / 8) % 2 ? 0xFFD2141Eu : 0xFFF2F2F2u);
        for (int x = 16; x < 64; ++x)
            if ((x - 16) / 24 != y / 32)
                flagTex.Set(x, y, 0xFFD2141Eu);
    }
    const std::vector<uint8_t> pvr = tools::WritePvr(flagTex, false, false);
    if (pvr.empty()) {
        std::printf("gen_props: cannot encode the corner flag texture\n");
        return false;
    }
    ctx.res.Add("pvr\\CornerFlag.pvr", pvr);

    // Corner flag: a 1.5 m pole (drawn at 0.78125) with a 0.45 x 0.35 m
    // cloth at its top.
    const float drawn = 0.78125f;
    const float height = 1.5f * kMetre / drawn;
    {
        m3df::FileHeader h;
        h.scalar = height;
        h.vector[1] = 0.5f * height;
        ctx.res.Add("CornerFlag_1.mesh", m3df::WriteMeshFile(h, Pole(0.012f * kMetre / drawn, height, 0.0f, 0.25f,
                                                                      "CornerFlag.gtx")));
    }
    const Cloth corner{"CornerFlagBone", 3, 0.45f * kMetre / drawn, height - 0.35f * kMetre / drawn, height,
                       0.25f, 1.0f, 0.0f, 1.0f, "CornerFlag.gtx"};
    {
        m3df::FileHeader h;
        h.scalar = height;
        h.vector[1] = height;
        ctx.res.Add("CornerFlag_0.smesh", m3df::WriteSkinMeshFile(h, ClothFrames(corner)));
        ctx.res.Add("CornerFlag_0.anim", ClothClip(corner, 24, 0.45f, "CornerFlag_0.anim"));
    }

    // Tournament flag: a 2.2 x 1.1 m banner (drawn at 1.342, hung from the
    // stand's roof by the presenter's tilt); its picture is the texture the
    // presenter passes (the subset names no texture of the match).
    {
        const float scale = 1.342f;
        const Cloth banner{"TeamFlagBone", 4, 2.2f * kMetre / scale, -0.55f * kMetre / scale,
                           0.55f * kMetre / scale, 0.0f, 1.0f, 0.0f, 1.0f, "TeamFlagPicture.gtx"};
        m3df::FileHeader h;
        h.scalar = banner.length;
        ctx.res.Add("TeamFlag.smesh", m3df::WriteSkinMeshFile(h, ClothFrames(banner)));
        ctx.res.Add("TeamFlag.anim", ClothClip(banner, 32, 0.30f, "TeamFlag.anim"));
    }
    // The base of the 32 flag textures (each is re-made from its atlas
    // cell): a plain white cell with a grey border.
    {
        RgbaImage base(64, 32, 0xFFF2F2F2u);
        base.FillRect(0, 0, 64, 2, 0xFF808080u);
        base.FillRect(0, 30, 64, 2, 0xFF808080u);
        ctx.res.Add("worldcup.gtx", tools::WriteGtx(base, tools::kGtxRgba8888, true));
    }
    AddSlideTrace(ctx);
    return true;
}

gendata::StepRegistrar reg("props", 325, GenProps);

}  // namespace
