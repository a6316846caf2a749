/*
 * Generates skinned player bodies, their animation clips, the contact records of those clips, and
 * the ball, goal and hair meshes, all from tables of numbers. The bone table is the shared base:
 * body parts name the bones that carry them, key poses name the bones they turn, and both are
 * scaled from designed metres by kBodyScale. A body goes from part list to triangles to one
 * skinned mesh, while a clip goes from key poses through interpolation to one matrix per bone and
 * frame. Clips come from hand-made poses, from a motion guessed from the file name, or, for
 * goalkeeper saves, from a table of hand points. The contact records are read back from the same
 * clips, so a change to a pose also moves the moment and height at which the ball is met. Tables
 * are built on first use, kept in static storage and handed out by reference.
 */
#include "tools/lib/PlayerModel.h"

#include "tools/lib/KitLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <map>

namespace tools {
namespace model {

using m3df::Mat4;

// The position of a bone in this list is its number everywhere else: BoneIndex returns it for
// vertices and PlayerFrames writes the bones in the same order. The root must stay first, because
// PlayerFrames starts the skeleton from Rig()[0]. Offsets are relative to the parent, and the
// names are string literals, so pointers to them stay valid for the whole run.
const std::vector<BoneDef>& Rig() {
    // Designed in metres; the rig itself is in scene units.
    static const BoneDef design[] = {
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
    // Filled on the first call and left alone afterwards, so pointers into it, such as those
    // FindBone returns, stay good. Adding to it later could move the elements and break them.
    static std::vector<BoneDef> rig;
    if (rig.empty())
        for (const BoneDef& b : design)
            rig.push_back({b.name, b.parent, b.x * kBodyScale, b.y * kBodyScale, b.z * kBodyScale});
    return rig;
}

namespace {

// Linear search by name. A misspelt bone gives null, which RestPosition and BonePointAt take as an
// empty chain, so they return the origin instead of failing.
const BoneDef* FindBone(const char* name) {
    for (const BoneDef& b : Rig())
        if (std::strcmp(b.name, name) == 0) return &b;
    return nullptr;
}

// Appends a box of 24 vertices and 12 outward-facing triangles.
void AddBox(m3df::Mesh& mesh, float cx, float cy, float cz, float sx, float sy, float sz,
            std::vector<int>* vertexBone, int bone) {
    struct Face {
        float n[3], u[3], v[3];
    };
    // In each row u x v equals n, for instance y x z = x in the first. That makes the corner order
    // below counter-clockwise seen from outside; swapping u and v in a row would turn that face
    // inside out.
    static const Face faces[6] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    const float h[3] = {sx / 2, sy / 2, sz / 2};
    const float c[3] = {cx, cy, cz};
    static const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Face& f : faces) {
        // Indices are 16 bits wide, so a mesh can hold at most 65,536 vertices before this base
        // wraps round.
        const uint16_t base = (uint16_t)mesh.vertices.size();
        for (int k = 0; k < 4; ++k) {
            m3df::Vertex v;
            for (int a = 0; a < 3; ++a) {
                // Starts at the box centre, steps half a size along the normal, then half a size
                // either way along u and v. For a box of size 2 at the origin, the first corner of
                // the +x face is (1, -1, -1).
                v.pos[a] = c[a] + h[a] * (f.n[a] + corners[k][0] * f.u[a] + corners[k][1] * f.v[a]);
                v.normal[a] = f.n[a];
            }
            v.uv[0] = corners[k][0] * 0.5f + 0.5f;
            v.uv[1] = corners[k][1] * 0.5f + 0.5f;
            mesh.vertices.push_back(v);
            // Keeps the bone list parallel to the vertex list. Callers that build unskinned
            // meshes, the goal and the hair, pass null here.
            if (vertexBone) vertexBone->push_back(bone);
        }
        const uint16_t tri[6] = {base, (uint16_t)(base + 1), (uint16_t)(base + 2),
                                 base, (uint16_t)(base + 2), (uint16_t)(base + 3)};
        mesh.indices.insert(mesh.indices.end(), tri, tri + 6);
    }
}

// Replaces the subset list with one subset that covers the whole mesh. The counts are taken at the
// moment of the call, so it has to come after the last vertex and index have been added.
void OneSubset(m3df::Mesh& mesh, const std::string& texture) {
    m3df::Subset s;
    s.texture = texture;
    s.faceCount = (int32_t)(mesh.indices.size() / 3);
    s.vertexCount = (int32_t)mesh.vertices.size();
    mesh.subsets = {s};
}

// Builds the frame tree in the rest pose by recursion: for each bone it scans the whole rig for
// entries that name it as parent. Children therefore appear in table order, and a bone whose
// parent name matches nothing would be left out of the tree.
m3df::Frame BuildSkeleton(const BoneDef& b) {
    m3df::Frame f;
    f.name = b.name;
    f.transform = LocalMatrix(b, 0, 0, 0);
    for (const BoneDef& c : Rig())
        if (c.parent && std::strcmp(c.parent, b.name) == 0) f.children.push_back(BuildSkeleton(c));
    return f;
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Gives the first entry for the bone, so a second entry for the same bone in one pose has no
// effect. Null means the pose does not mention the bone, which PoseAt reads as no rotation.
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
    // Walks from the bone up to the root, whose null parent ends the loop. The chain is then read
    // backwards, since offsets accumulate from the root.
    for (const BoneDef* b = FindBone(bone); b; b = b->parent ? FindBone(b->parent) : nullptr) chain.push_back(b);
    out[0] = out[1] = out[2] = 0.0f;
    // The rest pose has no rotations, so plain sums are enough. For Bip01_L_UpperArm the designed
    // offsets give x = 0.05 + 0.15 = 0.20 and y = 0.95 + 0.10 + 0.45 - 0.02 = 1.48, each times
    // kBodyScale.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        out[0] += (*it)->x;
        out[1] += (*it)->y;
        out[2] += (*it)->z;
    }
}

// With the translation leftmost, the rotations do not touch it and the bone's offset ends up
// unchanged in m[12] to m[14]. ClipAnim and BonePointAt rely on this when they add the root's lift
// and shift straight to those elements.
Mat4 LocalMatrix(const BoneDef& b, float rx, float ry, float rz) {
    return Mat4::Translation(b.x, b.y, b.z) * Mat4::RotationX(rx) * Mat4::RotationY(ry) * Mat4::RotationZ(rz);
}

namespace {

using kit::Rect;

// UVs of one prism part: a rectangle for each quarter of its circumference
// (0 front, facing +z; 1 the +x side; 2 the back; 3 the -x side), seen from
// outside left to right, and one for each cap.
struct PartUv {
    Rect side[4];
    Rect top, bottom;
};

PartUv Wrap(const Rect& r) {
    // The whole circumference over one rectangle, a quarter each.
    PartUv uv;
    // Multiplies before dividing, so rounding never leaves a gap between quarters: a width of 10
    // splits at 0, 2, 5, 7 and 10. The caps simply reuse the whole rectangle.
    for (int q = 0; q < 4; ++q)
        uv.side[q] = {r.x0 + r.W() * q / 4, r.y0, r.x0 + r.W() * (q + 1) / 4, r.y1};
    uv.top = uv.bottom = r;
    return uv;
}

// The same picture on every side and cap, for parts with no distinct front or back: hands, collar
// bones and the flag.
PartUv AllOf(const Rect& r) {
    PartUv uv;
    for (Rect& s : uv.side) s = r;
    uv.top = uv.bottom = r;
    return uv;
}

// Takes one side rectangle for both flanks, so the left and right of the trunk and head show the
// same picture.
PartUv Panels(const Rect& front, const Rect& side, const Rect& back, const Rect& top, const Rect& bottom) {
    PartUv uv;
    uv.side[0] = front;
    uv.side[1] = side;
    uv.side[2] = back;
    uv.side[3] = side;
    uv.top = top;
    uv.bottom = bottom;
    return uv;
}

// A ring of a prism: height and centre (designed metres, model space), half
// sizes across x and z, and the bone that carries it.
struct Ring {
    float y, cx, cz, hx, hz;
    const char* bone;
};

// A part: rings from the top down, n sides (a multiple of 4; the corners at
// 45 degrees are always vertices, so each quarter maps onto its own
// rectangle), roundness 0 (box) to 1 (ellipse), caps, UVs and subset.
struct BodyPart {
    // At least one ring is required, and they must run from high to low: AddPart takes the first
    // as the top cap and the last as the bottom cap, and derives the vertical texture position
    // from the distance between them.
    std::vector<Ring> rings;
    int sides = 4;
    float round = 0.0f;
    bool capTop = true, capBottom = true;
    PartUv uv;
    // BodyParts also hands out the value 2 for the linesman's pole and cloth. BuildBody turns it
    // into 1 before the part is drawn, because MeshBuild has only two meshes to index.
    int subset = 0;  // 0 body, 1 second subset (gloves or flag)
};

// Point of the cross-section at angle phi (radians from +z towards +x) on
// the unit square (round 0) or circle (round 1).
void Section(float phi, float round, float* px, float* pz) {
    const float s = std::sin(phi), c = std::cos(phi);
    // Dividing by the larger component pushes the circle point out to the unit square, and round
    // blends between the two. At 45 degrees both components are 0.707, so round 0 gives the corner
    // (1, 1), round 1 gives (0.707, 0.707) and round 0.5 gives about (0.854, 0.854). The divisor
    // cannot fall below 0.707.
    const float m = std::max(std::fabs(s), std::fabs(c));
    *px = s / m + (s - s / m) * round;
    *pz = c / m + (c - c / m) * round;
}

// Geometry under construction, one mesh per subset. bone[i] holds the rig number of each vertex in
// mesh[i] and must grow in step with it, because PlayerFrames derives the skin weights from that
// pairing.
struct MeshBuild {
    m3df::Mesh mesh[2];
    std::vector<int> bone[2];
    bool mirrored = false;
};

// An unknown name falls back to 0, the root, so a misspelt bone in a part shows up as a piece that
// follows the hips and not as an error.
int BoneIndex(const char* name) {
    const std::vector<BoneDef>& rig = Rig();
    for (size_t i = 0; i < rig.size(); ++i)
        if (std::strcmp(rig[i].name, name) == 0) return (int)i;
    return 0;
}

float U(const MeshBuild& b, const Rect& r, float t) {
    // Half a texel inside the rectangle, mirrored for a mirrored body.
    if (b.mirrored) t = 1.0f - t;
    // Samples between texel centres so that filtering does not pull in the neighbouring picture.
    // For a rectangle starting at 0 and 64 wide, t = 0 gives texel 0.5 and t = 1 gives 63.5,
    // before the division by the atlas size.
    return (r.x0 + 0.5f + t * (r.W() - 1.0f)) / kit::kAtlas;
}
float V(const Rect& r, float t) { return (r.y0 + 0.5f + t * (r.H() - 1.0f)) / kit::kAtlas; }

// Appends a triangle list polygon (convex, 3 or 4 corners) wound so that its
// front faces `outward`.
void AddPolygon(MeshBuild& b, int subset, const std::vector<m3df::Vertex>& corners, const std::vector<int>& bones,
                const float outward[3]) {
    // Every polygon gets its own vertices, even where it touches its neighbour, so that normals
    // and UVs can differ across an edge.
    m3df::Mesh& m = b.mesh[subset];
    const uint16_t base = (uint16_t)m.vertices.size();
    for (size_t i = 0; i < corners.size(); ++i) {
        m.vertices.push_back(corners[i]);
        b.bone[subset].push_back(bones[i]);
    }
    const float* p0 = corners[0].pos;
    const float* p1 = corners[1].pos;
    const float* p2 = corners[2].pos;
    const float e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const float e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    // Compares the winding of the first three corners with the wanted direction. Only the sign
    // counts, so outward need not have unit length; AddPart passes the plain sum of four normals.
    const bool flip = n[0] * outward[0] + n[1] * outward[1] + n[2] * outward[2] < 0.0f;
    // Fans out from corner 0: four corners give the triangles (0, 1, 2) and (0, 2, 3). Swapping
    // the last two indices reverses a triangle without touching the vertices.
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        uint16_t a = base, c1 = (uint16_t)(base + i), c2 = (uint16_t)(base + i + 1);
        if (flip) std::swap(c1, c2);
        m.indices.push_back(a);
        m.indices.push_back(c1);
        m.indices.push_back(c2);
    }
}

// Turns one part into polygons: a band of quads between each pair of neighbouring rings, then the
// two caps if wanted. Designed metres are scaled to scene units here, in the point helper, so
// everything before this step works in metres.
void AddPart(MeshBuild& b, const BodyPart& p) {
    const float k = kBodyScale;
    const float pi = 3.14159265f;
    const int n = p.sides;
    const float yTop = p.rings.front().y, yBottom = p.rings.back().y;
    // Serves as a divisor for the vertical texture position. A part with a single ring, or with
    // its rings at one height, gets 1 so that the division stays defined.
    const float span = yTop - yBottom > 0.0f ? yTop - yBottom : 1.0f;
    // Starts at 45 degrees so that a four-sided part has its corners at 45, 135, 225 and 315
    // degrees and its flat faces look along the axes.
    auto angle = [&](int i) { return pi / 4 + 2 * pi * (float)i / (float)n; };
    auto point = [&](const Ring& r, float phi, float out[3], float nrm[3]) {
        float px, pz;
        Section(phi, p.round, &px, &pz);
        out[0] = (r.cx + r.hx * px) * k;
        out[1] = r.y * k;
        out[2] = (r.cz + r.hz * pz) * k;
        // Cross-multiplying by the other half size gives the normal of an ellipse. With hx = 0.2
        // and hz = 0.1 the 45-degree point gets the direction (0.1, 0.2), leaning towards z as the
        // broad front of a flat body should. The slope between rings is not included, so the
        // normals stay horizontal.
        float nx = px * r.hz, nz = pz * r.hx;
        const float len = std::sqrt(nx * nx + nz * nz);
        nrm[0] = len > 0 ? nx / len : 0.0f;
        nrm[1] = 0.0f;
        nrm[2] = len > 0 ? nz / len : 1.0f;
    };
    for (size_t ri = 0; ri + 1 < p.rings.size(); ++ri) {
        const Ring& ra = p.rings[ri];
        const Ring& rb = p.rings[ri + 1];
        for (int i = 0; i < n; ++i) {
            const float a0 = angle(i), a1 = angle(i + 1);
            const float mid = 0.5f * (a0 + a1);
            // Quarter of the face: front spans -45..45 degrees.
            float deg = mid * 180.0f / pi + 45.0f;
            deg = std::fmod(deg, 360.0f);
            // The middle of the face decides its quarter, which keeps both of its edges on one
            // rectangle. For four sides, face 0 runs from 45 to 135 degrees: its middle is 90,
            // plus 45 is 135, and 135 / 90 gives quarter 1, the +x side.
            const int q = (int)(deg / 90.0f) % 4;
            const float qStart = -pi / 4 + q * pi / 2;
            auto t = [&](float a) {
                float x = a - qStart;
                while (x < -0.01f) x += 2 * pi;
                while (x > 2 * pi) x -= 2 * pi;
                return std::min(1.0f, std::max(0.0f, x / (pi / 2)));
            };
            const Rect& rect = p.uv.side[q];
            std::vector<m3df::Vertex> c(4);
            float fn[3] = {0, 0, 0};
            const struct {
                const Ring* ring;
                float a;
            } corner[4] = {{&ra, a0}, {&ra, a1}, {&rb, a1}, {&rb, a0}};
            for (int j = 0; j < 4; ++j) {
                point(*corner[j].ring, corner[j].a, c[j].pos, c[j].normal);
                c[j].uv[0] = U(b, rect, t(corner[j].a));
                // Measured from the top ring, so the upper edge of the picture sits at the top of
                // the part. Sleeve rings at 1.48, 1.34 and 1.20 m land at 0, 0.5 and 1.
                c[j].uv[1] = V(rect, (yTop - corner[j].ring->y) / span);
                for (int a = 0; a < 3; ++a) fn[a] += c[j].normal[a];
            }
            // The summed corner normals already point straight out of the face: on the +x side the
            // z components of the two edges are equal and opposite and cancel. Normalising the sum
            // gives all four corners one direction and so a hard edge. The half sizes must not be
            // zero, or the length would be zero as well.
            if (p.round == 0.0f) {
                // A box keeps flat faces.
                const float len = std::sqrt(fn[0] * fn[0] + fn[2] * fn[2]);
                for (m3df::Vertex& v : c) {
                    v.normal[0] = fn[0] / len;
                    v.normal[1] = 0.0f;
                    v.normal[2] = fn[2] / len;
                }
            }
            // The bone order has to follow the corner order above: two corners of the upper ring,
            // then two of the lower. A band whose rings name different bones would stretch between
            // them.
            AddPolygon(b, p.subset, c, {BoneIndex(ra.bone), BoneIndex(ra.bone), BoneIndex(rb.bone), BoneIndex(rb.bone)},
                       fn);
        }
    }
    // Caps: a fan over the ring's corners, UVs projected from above.
    auto cap = [&](const Ring& r, const Rect& rect, float dir) {
        std::vector<m3df::Vertex> poly;
        for (int i = 0; i < n; ++i) {
            m3df::Vertex v;
            float nrm[3];
            point(r, angle(i), v.pos, nrm);
            float px, pz;
            Section(angle(i), p.round, &px, &pz);
            v.normal[0] = 0.0f;
            v.normal[1] = dir;
            v.normal[2] = 0.0f;
            v.uv[0] = U(b, rect, 0.5f + 0.5f * px / 1.0f);
            // The factor dir turns the picture over for the lower cap: the front edge (+z) is at
            // the top of the rectangle on an upper cap and at the bottom on a lower one.
            v.uv[1] = V(rect, 0.5f - 0.5f * pz * dir);
            poly.push_back(v);
        }
        const float out[3] = {0.0f, dir, 0.0f};
        const int bone = BoneIndex(r.bone);
        // Fan from corner 0, in pieces of at most four corners.
        for (int i = 1; i + 1 < n; i += 2) {
            // Each round takes two more triangles of the fan. With 8 sides the pieces are corners
            // 0 1 2 3, then 0 3 4 5, then 0 5 6 7; with 4 sides a single piece covers the cap.
            std::vector<m3df::Vertex> piece = {poly[0], poly[(size_t)i], poly[(size_t)i + 1]};
            if (i + 2 < n) piece.push_back(poly[(size_t)i + 2]);
            AddPolygon(b, p.subset, piece, std::vector<int>(piece.size(), bone), out);
        }
    };
    if (p.capTop) cap(p.rings.front(), p.uv.top, 1.0f);
    if (p.capBottom) cap(p.rings.back(), p.uv.bottom, -1.0f);
}

// A box part on one bone: designed centre and size.
BodyPart Box(const char* bone, float cx, float cy, float cz, float sx, float sy, float sz, const PartUv& uv) {
    BodyPart p;
    // Two equal rings, the upper one first as AddPart expects. The defaults of BodyPart, four
    // sides and no roundness, make the prism a box.
    p.rings = {{cy + sy / 2, cx, cz, sx / 2, sz / 2, bone}, {cy - sy / 2, cx, cz, sx / 2, sz / 2, bone}};
    p.uv = uv;
    return p;
}

// A vertical limb on one bone with rings {y, half size} from the top down.
BodyPart Limb(const char* bone, float cx, float cz, std::initializer_list<std::pair<float, float>> rings, int sides,
              const PartUv& uv) {
    BodyPart p;
    for (const auto& r : rings) p.rings.push_back({r.first, cx, cz, r.second, r.second, bone});
    p.sides = sides;
    // More than four sides means a rounded limb. With four the section stays square, and AddPart
    // then gives it flat faces.
    p.round = sides > 4 ? 0.85f : 0.0f;
    p.uv = uv;
    return p;
}

// The shorts: front and back halves of each leg, the small number on the
// front of the left leg (+x, the right half of the shorts' front).
PartUv ShortsLeg(bool left) {
    const Rect& f = kit::kShortsFront;
    const Rect& b = kit::kShortsBack;
    // The top 18 texel rows belong to the hips, where Pelvis uses them, so the legs start below
    // that band.
    const int fy = f.y0 + 18, by = b.y0 + 18;
    const int fm = (f.x0 + f.x1) / 2, bm = (b.x0 + b.x1) / 2;
    const Rect front = left ? Rect{fm, fy, f.x1, f.y1} : Rect{f.x0, fy, fm, f.y1};
    // The back is seen from behind, where the player's left is on the left, so the left leg takes
    // the left half here although it takes the right half of the front.
    const Rect back = left ? Rect{b.x0, by, bm, b.y1} : Rect{bm, by, b.x1, b.y1};
    const Rect outer = left ? Rect{f.x1 - 6, fy, f.x1, f.y1} : Rect{f.x0, fy, f.x0 + 6, f.y1};
    const Rect inner = left ? Rect{fm, fy, fm + 6, f.y1} : Rect{fm - 6, fy, fm, f.y1};
    PartUv uv;
    uv.side[0] = front;
    // Quarter 1 faces +x. The left leg stands on the +x side, so that is its outer face, while on
    // the right leg it is the inner one.
    uv.side[1] = left ? outer : inner;
    uv.side[2] = back;
    uv.side[3] = left ? inner : outer;
    uv.top = uv.bottom = front;
    return uv;
}

PartUv Pelvis() {
    const Rect& f = kit::kShortsFront;
    const Rect& b = kit::kShortsBack;
    // Uses the upper 18 rows that ShortsLeg skips, so the picture runs on from hips to legs. The
    // underside borrows the 12 rows just below.
    return Panels({f.x0, f.y0, f.x1, f.y0 + 18}, {f.x0, f.y0, f.x0 + 8, f.y0 + 18}, {b.x0, b.y0, b.x1, b.y0 + 18},
                  {f.x0, f.y0, f.x1, f.y0 + 18}, {f.x0, f.y0 + 18, f.x1, f.y0 + 30});
}

PartUv Shirt() {
    return Panels(kit::kShirtFront, kit::kShirtSide, kit::kShirtBack, kit::kShoulder, kit::kShirtSide);
}

PartUv Head() { return Panels(kit::kFace, kit::kHeadSide, kit::kHeadBack, kit::kHeadTop, kit::kNeck); }

PartUv Boot() {
    PartUv uv = Wrap(kit::kBootUpper);
    uv.top = kit::kBootTop;
    uv.bottom = kit::kBootSole;
    return uv;
}

// The parts of a body of one level of detail, both sides.
std::vector<BodyPart> BodyParts(const BodyStyle& style) {
    const bool keeper = style.kind == kBodyKeeper;
    const PartUv forearmUv = Wrap(keeper ? kit::kLongSleeve : kit::kArm);
    const PartUv handUv = AllOf(kit::kHand);
    const int handSubset = keeper ? 1 : 0;
    std::vector<BodyPart> parts;
    auto add = [&](BodyPart p) { parts.push_back(std::move(p)); };
    // Levels outside 0 to 4 are pulled to the nearest end, so the branches below need not handle
    // other values.
    const int lod = std::max(0, std::min(4, style.lod));
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        // The parts are designed for the left side, and multiplying the x centre by -1 places the
        // same part on the right.
        const float s = left ? 1.0f : -1.0f;
        const char* upper = left ? "Bip01_L_UpperArm" : "Bip01_R_UpperArm";
        const char* fore = left ? "Bip01_L_Forearm" : "Bip01_R_Forearm";
        const char* hand = left ? "Bip01_L_Hand" : "Bip01_R_Hand";
        const char* finger = left ? "Bip01_L_Finger0" : "Bip01_R_Finger0";
        const char* clav = left ? "Bip01_L_Clavicle" : "Bip01_R_Clavicle";
        const char* thigh = left ? "Bip01_L_Thigh" : "Bip01_R_Thigh";
        const char* calf = left ? "Bip01_L_Calf" : "Bip01_R_Calf";
        const char* foot = left ? "Bip01_L_Foot" : "Bip01_R_Foot";
        const char* toe = left ? "Bip01_L_Toe0" : "Bip01_R_Toe0";
        const int n = lod >= 4 ? 12 : lod == 3 ? 8 : 4;
        if (lod >= 3) {
            add(Limb(upper, 0.21f * s, 0.0f, {{1.48f, 0.055f}, {1.34f, 0.05f}, {1.20f, 0.045f}}, n,
                     Wrap(kit::kSleeve)));
            add(Limb(fore, 0.21f * s, 0.0f, {{1.20f, 0.045f}, {1.075f, 0.042f}, {0.95f, 0.035f}}, n, forearmUv));
            add(Limb(thigh, 0.10f * s, 0.0f, {{0.90f, 0.08f}, {0.69f, 0.076f}, {0.48f, 0.06f}}, n, ShortsLeg(left)));
            add(Limb(calf, 0.10f * s, 0.0f, {{0.48f, 0.058f}, {0.33f, 0.062f}, {0.07f, 0.04f}}, n, Wrap(kit::kSock)));
            // Level 3 reuses the limbs of level 4 without their middle ring. It reaches them as
            // the last four parts added, so this must run before the hand and foot parts go in,
            // and adding a fifth limb above would need a change here.
            if (lod == 3)
                for (size_t i = parts.size() - 4; i < parts.size(); ++i) parts[i].rings.erase(parts[i].rings.begin() + 1);
        } else if (lod == 2) {
            add(Box(upper, 0.21f * s, 1.34f, 0.0f, 0.10f, 0.28f, 0.10f, Wrap(kit::kSleeve)));
            add(Box(fore, 0.21f * s, 1.075f, 0.0f, 0.09f, 0.25f, 0.09f, forearmUv));
            add(Box(thigh, 0.10f * s, 0.69f, 0.0f, 0.15f, 0.42f, 0.15f, ShortsLeg(left)));
            add(Box(calf, 0.10f * s, 0.27f, 0.0f, 0.11f, 0.42f, 0.11f, Wrap(kit::kSock)));
        } else {
            // Far bodies: the hand is the end of the forearm, the foot the end
            // of the calf (levels 0) or a box of its own (level 1); no hidden caps.
            BodyPart u = Box(upper, 0.21f * s, 1.34f, 0.0f, 0.10f, 0.28f, 0.10f, Wrap(kit::kSleeve));
            // Runs from 1.21 m down to 0.87 m, against 1.20 to 0.95 at level 2, so that it also
            // covers the place of the hand.
            BodyPart f = Box(fore, 0.21f * s, 1.04f, 0.0f, 0.09f, 0.34f, 0.09f, forearmUv);
            BodyPart t = Box(thigh, 0.10f * s, 0.69f, 0.0f, 0.15f, 0.42f, 0.15f, ShortsLeg(left));
            BodyPart c = lod == 1 ? Box(calf, 0.10f * s, 0.27f, 0.0f, 0.11f, 0.42f, 0.11f, Wrap(kit::kSock))
                                  : Box(calf, 0.10f * s, 0.24f, 0.0f, 0.11f, 0.48f, 0.11f, Wrap(kit::kSock));
            // These ends lie against a neighbouring part and are not seen. Leaving out a cap saves
            // two triangles on each box.
            u.capBottom = f.capTop = t.capBottom = c.capTop = false;
            if (lod == 0) u.capTop = f.capBottom = t.capTop = false;
            add(u);
            add(f);
            add(t);
            add(c);
            if (lod == 1) {
                BodyPart b = Box(foot, 0.10f * s, 0.04f, 0.04f, 0.10f, 0.08f, 0.20f, Boot());
                b.capBottom = false;
                add(b);
            }
            // Leaves out the separate hands, fingers, collar bones and toes. As the gloves hang on
            // the hand parts, a keeper at level 0 or 1 has nothing in the second mesh and
            // PlayerFrames writes a single subset for him.
            continue;
        }
        BodyPart h = Box(hand, 0.21f * s, 0.91f, 0.0f, 0.08f, 0.08f, 0.05f, handUv);
        BodyPart fi = Box(finger, 0.21f * s, 0.85f, 0.0f, 0.07f, 0.05f, 0.04f, handUv);
        // Only a keeper's hands go to the second mesh, which carries the glove texture. Other
        // players keep them in the body mesh.
        h.subset = fi.subset = handSubset;
        add(h);
        add(fi);
        add(Box(clav, 0.12f * s, 1.47f, 0.0f, 0.16f, 0.07f, 0.11f, AllOf(kit::kShoulder)));
        add(Box(foot, 0.10f * s, 0.04f, 0.04f, 0.10f, 0.08f, 0.20f, Boot()));
        add(Box(toe, 0.10f * s, 0.03f, 0.18f, 0.09f, 0.05f, 0.07f, Boot()));
    }
    // Trunk and head.
    if (lod == 4) {
        BodyPart torso;
        torso.rings = {{1.55f, 0, 0, 0.19f, 0.10f, "Bip01_Spine"},  {1.46f, 0, 0, 0.205f, 0.115f, "Bip01_Spine"},
                       {1.30f, 0, 0, 0.195f, 0.11f, "Bip01_Spine"}, {1.13f, 0, 0, 0.175f, 0.10f, "Bip01_Spine"},
                       {1.03f, 0, 0, 0.165f, 0.095f, "Bip01_Spine"}};
        torso.sides = 12;
        torso.round = 0.55f;
        torso.uv = Shirt();
        add(torso);
        BodyPart pelvis;
        // The top ring repeats the height and half sizes of the lowest torso ring. The two parts
        // hang on different bones, so matching rings are what closes the waist in the rest pose.
        pelvis.rings = {{1.03f, 0, 0, 0.165f, 0.095f, "Bip01_Pelvis"},
                        {0.93f, 0, 0, 0.17f, 0.10f, "Bip01_Pelvis"},
                        {0.84f, 0, 0, 0.165f, 0.095f, "Bip01_Pelvis"}};
        pelvis.sides = 12;
        pelvis.round = 0.55f;
        pelvis.capTop = false;
        pelvis.uv = Pelvis();
        add(pelvis);
        BodyPart neck = Limb("Bip01_Neck", 0.0f, 0.0f, {{1.62f, 0.05f}, {1.54f, 0.05f}}, 8, Wrap(kit::kNeck));
        neck.capTop = neck.capBottom = false;
        add(neck);
        // Rings placed evenly about the head's centre (1.73).
        BodyPart head;
        head.rings = {{1.86f, 0, 0.01f, 0.07f, 0.075f, "Bip01_Head"},  {1.83f, 0, 0.01f, 0.10f, 0.11f, "Bip01_Head"},
                      {1.76f, 0, 0.01f, 0.11f, 0.12f, "Bip01_Head"},   {1.70f, 0, 0.01f, 0.105f, 0.115f, "Bip01_Head"},
                      {1.63f, 0, 0.01f, 0.085f, 0.10f, "Bip01_Head"},  {1.60f, 0, 0.01f, 0.07f, 0.08f, "Bip01_Head"}};
        head.sides = 12;
        head.round = 0.8f;
        head.uv = Head();
        add(head);
    } else if (lod == 3) {
        BodyPart torso;
        torso.rings = {{1.55f, 0, 0, 0.195f, 0.105f, "Bip01_Spine"},
                       {1.30f, 0, 0, 0.20f, 0.11f, "Bip01_Spine"},
                       {1.03f, 0, 0, 0.165f, 0.095f, "Bip01_Spine"}};
        torso.sides = 8;
        torso.round = 0.5f;
        torso.uv = Shirt();
        add(torso);
        BodyPart pelvis;
        pelvis.rings = {{1.03f, 0, 0, 0.165f, 0.095f, "Bip01_Pelvis"}, {0.84f, 0, 0, 0.165f, 0.095f, "Bip01_Pelvis"}};
        pelvis.sides = 8;
        pelvis.round = 0.5f;
        pelvis.capTop = false;
        pelvis.uv = Pelvis();
        add(pelvis);
        BodyPart neck = Box("Bip01_Neck", 0.0f, 1.58f, 0.0f, 0.10f, 0.08f, 0.10f, Wrap(kit::kNeck));
        neck.capTop = neck.capBottom = false;
        add(neck);
        BodyPart head;
        head.rings = {{1.86f, 0, 0.01f, 0.08f, 0.09f, "Bip01_Head"},
                      {1.80f, 0, 0.01f, 0.11f, 0.12f, "Bip01_Head"},
                      {1.66f, 0, 0.01f, 0.10f, 0.11f, "Bip01_Head"},
                      {1.60f, 0, 0.01f, 0.075f, 0.085f, "Bip01_Head"}};
        head.sides = 8;
        head.round = 0.7f;
        head.uv = Head();
        add(head);
    } else {
        BodyPart torso = Box("Bip01_Spine", 0.0f, 1.29f, 0.0f, 0.40f, 0.52f, 0.22f, Shirt());
        BodyPart pelvis = Box("Bip01_Pelvis", 0.0f, 0.93f, 0.0f, 0.32f, 0.18f, 0.18f, Pelvis());
        BodyPart head = Box("Bip01_Head", 0.0f, 1.73f, 0.01f, 0.22f, 0.26f, 0.24f, Head());
        // With no neck part the head box has to reach lower: it goes from 1.86 m down to 1.54 m
        // where the level 2 head stops at 1.60 m, and so meets the torso, whose top is at 1.55 m.
        if (lod <= 1) {
            // The neck is the head's lower end.
            head = Box("Bip01_Head", 0.0f, 1.70f, 0.01f, 0.22f, 0.32f, 0.24f, Head());
            torso.capBottom = pelvis.capTop = false;
            if (lod == 0) {
                head.capBottom = false;
                pelvis.capBottom = false;
            }
        }
        add(torso);
        add(pelvis);
        add(head);
        if (lod == 2) add(Box("Bip01_Neck", 0.0f, 1.58f, 0.0f, 0.10f, 0.08f, 0.10f, Wrap(kit::kNeck)));
    }
    if (style.kind == kBodyLinesman) {
        // The flag in the right hand: a pole and the cloth beside it.
        BodyPart pole = Box("Bip01_R_Hand", -0.21f, 0.70f, 0.03f, 0.02f, 0.50f, 0.02f, AllOf({0, 0, 8, 64}));
        BodyPart cloth = Box("Bip01_R_Hand", -0.21f, 0.58f, 0.165f, 0.01f, 0.22f, 0.25f, AllOf({8, 0, 64, 64}));
        // The flag picture is 64 x 64, not the kit atlas: its UVs are scaled below.
        pole.subset = cloth.subset = 2;
        add(pole);
        add(cloth);
    }
    return parts;
}

// Builds the body meshes (subset 0 the body; the second subset the gloves or
// the flag).
void BuildBody(const BodyStyle& style, MeshBuild& b) {
    b.mirrored = style.mirrored;
    for (const BodyPart& p : BodyParts(style)) {
        if (p.subset < 2) {
            AddPart(b, p);
            continue;
        }
        // The flag: drawn onto the 64 x 64 flag picture.
        BodyPart q = p;
        q.subset = 1;
        // Remembers where this part starts, so that only its vertices are rescaled. Pole and cloth
        // pass through here one after the other, and rescaling the whole mesh each time would
        // change the pole twice.
        const size_t first = b.mesh[1].vertices.size();
        AddPart(b, q);
        for (size_t i = first; i < b.mesh[1].vertices.size(); ++i) {
            m3df::Vertex& v = b.mesh[1].vertices[i];
            // U and V have already divided by the atlas size. Multiplying by kAtlas / 64 replaces
            // that divisor, so that texel 32 of the flag becomes 0.5.
            v.uv[0] *= (float)kit::kAtlas / 64.0f;
            v.uv[1] *= (float)kit::kAtlas / 64.0f;
        }
    }
    if (style.kind == kBodyKeeper) {
        // Gloves: the hands' own picture over the whole texture.
        for (m3df::Vertex& v : b.mesh[1].vertices) {
            // Goes back to texels, then measures them within the hand's rectangle, so the part of
            // the atlas that showed the hand becomes the full 0 to 1 range. It may touch the
            // entire second mesh because a keeper has nothing but hands in it.
            v.uv[0] = (v.uv[0] * kit::kAtlas - kit::kHand.x0) / kit::kHand.W();
            v.uv[1] = (v.uv[1] * kit::kAtlas - kit::kHand.y0) / kit::kHand.H();
        }
    }
}

}  // namespace

const char* const kGlovesTexture = "gloves1.pvr";
const char* const kLinesmanFlagTexture = "referee_flag.pvr";

// Returns two frames: the bone tree and a frame with the skinned mesh. Both meshes of the build
// are joined into one vertex and index array, and each subset records its own range of it.
std::vector<m3df::Frame> PlayerFrames(const std::string& texture, const BodyStyle& style) {
    MeshBuild b;
    BuildBody(style, b);
    m3df::Mesh body;
    body.name = "body";
    body.format = m3df::kFmtXYZNT;
    // One vertex array: the body's vertices, then the second subset's.
    body.vertices = b.mesh[0].vertices;
    body.indices = b.mesh[0].indices;
    std::vector<int> vertexBone = b.bone[0];
    m3df::Subset s0;
    s0.texture = texture;
    s0.faceCount = (int32_t)(b.mesh[0].indices.size() / 3);
    s0.vertexCount = (int32_t)b.mesh[0].vertices.size();
    body.subsets.push_back(s0);
    if (!b.mesh[1].vertices.empty()) {
        // The second mesh numbered its vertices from 0, so its indices move up by the number of
        // body vertices. The sum must still fit in 16 bits.
        const uint16_t base = (uint16_t)body.vertices.size();
        m3df::Subset s1;
        s1.texture = style.kind == kBodyKeeper ? kGlovesTexture : kLinesmanFlagTexture;
        s1.attribId = 1;
        // Ranges continue where the body ends, in faces as well as in vertices. They hold only
        // while the body data stays first in both arrays.
        s1.firstFace = s0.faceCount;
        s1.faceCount = (int32_t)(b.mesh[1].indices.size() / 3);
        s1.firstVertex = s0.vertexCount;
        s1.vertexCount = (int32_t)b.mesh[1].vertices.size();
        body.subsets.push_back(s1);
        body.vertices.insert(body.vertices.end(), b.mesh[1].vertices.begin(), b.mesh[1].vertices.end());
        for (uint16_t i : b.mesh[1].indices) body.indices.push_back((uint16_t)(i + base));
        vertexBone.insert(vertexBone.end(), b.bone[1].begin(), b.bone[1].end());
    }
    const std::vector<BoneDef>& rig = Rig();
    for (size_t i = 0; i < rig.size(); ++i) {
        m3df::Bone bone;
        bone.name = rig[i].name;
        float rest[3];
        RestPosition(rig[i].name, rest);
        // The rest pose is a pure translation, so its inverse is just the negated position. In the
        // rest pose the bone matrix and this offset cancel and the vertices stay where they were
        // designed.
        bone.offset = Mat4::Translation(-rest[0], -rest[1], -rest[2]);
        // Each vertex hangs on exactly one bone with full weight. Bones without vertices are still
        // written, which keeps the bone order the same as in the rig.
        for (size_t v = 0; v < vertexBone.size(); ++v)
            if (vertexBone[v] == (int)i) bone.weights.push_back({(int32_t)v, 1.0f});
        body.bones.push_back(bone);
    }
    m3df::Frame meshFrame;
    meshFrame.name = "NewModel_HD_HQ";
    meshFrame.meshes.push_back(body);
    return {BuildSkeleton(Rig()[0]), meshFrame};
}

std::vector<m3df::Frame> PlayerFrames(const std::string& texture) { return PlayerFrames(texture, BodyStyle()); }

std::vector<uint8_t> PlayerSmesh(const std::string& texture, const BodyStyle& style) {
    m3df::FileHeader h;
    // The sphere is given in scene units like the mesh, so both numbers carry the same scale
    // factor.
    h.scalar = 1.0f * kBodyScale;  // bounding-sphere radius around the hips
    h.vector[1] = 0.9f * kBodyScale;
    return m3df::WriteSkinMeshFile(h, PlayerFrames(texture, style));
}

std::vector<uint8_t> PlayerSmesh(const std::string& texture) { return PlayerSmesh(texture, BodyStyle()); }

// Builds the whole body to count it, so the answer always agrees with what PlayerFrames would
// write. An ordinary player at level 0 comes to 96 triangles: 34 for the arm and leg of each side,
// 10 for the torso, 8 for the hips and 10 for the head.
int BodyFaceCount(const BodyStyle& style) {
    MeshBuild b;
    BuildBody(style, b);
    return (int)((b.mesh[0].indices.size() + b.mesh[1].indices.size()) / 3);
}

// Angles come out in radians and the lift in scene units. The lift belongs to the pose as a whole
// and is the same whichever bone is asked for, so callers must add it to the root alone. The
// pointer for it may be null, the other three may not.
void PoseAt(const ClipDef& clip, float frame, const char* bone, float* rx, float* ry, float* rz, float* lift) {
    *rx = *ry = *rz = 0.0f;
    if (lift) *lift = 0.0f;
    if (clip.poses.empty()) return;
    // Finds the last key at or before the frame, which relies on poses sorted by rising frame. A
    // time before the first key stays on that key.
    size_t i = 0;
    while (i + 1 < clip.poses.size() && (float)clip.poses[i + 1].frame <= frame) ++i;
    const KeyPose& a = clip.poses[i];
    const KeyPose& b = i + 1 < clip.poses.size() ? clip.poses[i + 1] : a;
    // At the last key a and b are the same pose, the difference is 0 and t stays 0, so a clip
    // holds its final pose beyond its end. The clamp below does the same for times before the
    // start.
    float t = (b.frame > a.frame) ? (frame - (float)a.frame) / (float)(b.frame - a.frame) : 0.0f;
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    const BoneRot* ra = FindRot(a, bone);
    const BoneRot* rb = FindRot(b, bone);
    // A bone missing from a key counts as unrotated there and does not keep its earlier angle. In
    // the run clip the left upper arm has 0.6 at frame 0 and no entry at frame 5, so at frame 2.5
    // it stands at 0.3. A rotation that should last must be repeated in each key.
    BoneRot zero = {bone, 0, 0, 0};
    if (!ra) ra = &zero;
    if (!rb) rb = &zero;
    *rx = Lerp(ra->rx, rb->rx, t);
    *ry = Lerp(ra->ry, rb->ry, t);
    *rz = Lerp(ra->rz, rb->rz, t);
    if (lift) *lift = Lerp(a.lift, b.lift, t) * kBodyScale;
}

namespace {

// The root's sideways and forward shift at a frame (scene units), linear
// between key poses as the lift is.
void RootShiftAt(const ClipDef& clip, float frame, float* side, float* ahead) {
    *side = *ahead = 0.0f;
    if (clip.poses.empty()) return;
    // The same key search and clamping as in PoseAt. The two have to agree, or the root's shift
    // would run out of step with its lift and rotation.
    size_t i = 0;
    while (i + 1 < clip.poses.size() && (float)clip.poses[i + 1].frame <= frame) ++i;
    const KeyPose& a = clip.poses[i];
    const KeyPose& b = i + 1 < clip.poses.size() ? clip.poses[i + 1] : a;
    float t = (b.frame > a.frame) ? (frame - (float)a.frame) / (float)(b.frame - a.frame) : 0.0f;
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    *side = Lerp(a.side, b.side, t) * kBodyScale;
    *ahead = Lerp(a.ahead, b.ahead, t) * kBodyScale;
}

}  // namespace

// Gives the position of a joint in the posed body, in scene units, by multiplying the local
// matrices from the root down. ClipAnim builds its root matrix in the same way, so the point found
// here is where the exported clip puts the joint.
void BonePointAt(const ClipDef& clip, float frame, const char* bone, float out[3]) {
    std::vector<const BoneDef*> chain;
    for (const BoneDef* b = FindBone(bone); b; b = b->parent ? FindBone(b->parent) : nullptr) chain.push_back(b);
    Mat4 world = Mat4::Identity();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        float rx, ry, rz, lift;
        PoseAt(clip, frame, (*it)->name, &rx, &ry, &rz, &lift);
        Mat4 m = LocalMatrix(**it, rx, ry, rz);
        // The shift applies once, at the root, and must go in before the matrix joins the product
        // so that the rest of the chain is carried along.
        if (!(*it)->parent) {
            float side, ahead;
            RootShiftAt(clip, frame, &side, &ahead);
            m.m[12] += side;
            m.m[13] += lift;
            m.m[14] += ahead;
        }
        world = world * m;
    }
    out[0] = world.m[12];
    out[1] = world.m[13];
    out[2] = world.m[14];
}

// Samples the clip at every whole frame from 0 to the last key, both included, and writes one
// track per bone, also for bones the clip never turns. A clip ending at frame 60 gives 61 keys in
// each of the 23 tracks; one without poses gives a single rest key.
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
            if (!b.parent) {
                m.m[13] += lift;
                float side, ahead;
                RootShiftAt(clip, (float)f, &side, &ahead);
                // Only the keeper's dives move the root sideways or forward;
                // every other clip keeps its root's bytes as they were.
                if (side != 0.0f) m.m[12] += side;
                if (ahead != 0.0f) m.m[14] += ahead;
            }
            t.keys.push_back({m, f * kFrameTime});
        }
        set.tracks.push_back(t);
    }
    m3df::FileHeader h;
    return m3df::WriteAnimFile(h, {set});
}

namespace {

// The four hand-made clips: stand, walk, run and kick.
const std::vector<ClipDef>& BaseClips() {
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

// Kinds of motion that the other clips borrow, chosen from the clip's name.
enum Motion {
    kIdle, kWalk, kRun, kKick, kTurn, kJump, kHeader, kDive, kFall, kGetUp, kThrow, kClap, kCelebrate, kSit,
};

// Case matters in this search, which is why the word lists carry several spellings of the same
// word.
bool Has(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

bool HasAny(const std::string& s, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (Has(s, w)) return true;
    return false;
}

// The first match wins, so the order of the tests is part of the result. 154_INJURED_UP has to
// meet the getting-up test before INJURED makes it a fall, 058_HEADER_JUMP_FRONT has to be a
// header before it is a jump, and 139_RUN_LEFT_TURN90 a turn before it is a run. A new word can
// therefore change clips that used to reach a later test.
Motion MotionOf(const std::string& name) {
    if (HasAny(name, {"sit", "bench"})) return kSit;
    if (HasAny(name, {"CELE", "elebration", "cheer"})) return kCelebrate;
    if (HasAny(name, {"GK_SAVE", "DIVING", "keeper_"})) return kDive;
    if (HasAny(name, {"GET_UP", "UP_TO_STAND", "INJURED_UP"})) return kGetUp;
    if (HasAny(name, {"TACKLE", "STUMBLE", "STAGGER", "INJURED"})) return kFall;
    if (HasAny(name, {"HEADER", "HEAD_PASS"})) return kHeader;
    if (Has(name, "JUMP")) return kJump;
    if (HasAny(name, {"THROW", "Show Card"})) return kThrow;
    if (HasAny(name, {"KICK", "SHOOT", "SHOT", "PASS", "CROSSING", "VOLLY", "BIKE", "FLIP_FLAP", "Free_Kick",
                      "Kick off", "Pass"}))
        return kKick;
    if (Has(name, "TURN")) return kTurn;
    if (HasAny(name, {"RUN", "DRIBBLE", "RUSH", "Runback", "BREAK", "ROULETTE"})) return kRun;
    if (HasAny(name, {"WALK", "Walk", "walk", "Wlak", "STEP", "Exit", "Substitution", "warmup"})) return kWalk;
    if (HasAny(name, {"Clap", "clap", "handclasp"})) return kClap;
    return kIdle;
}

// Turn of a "TURN<degrees>" clip in radians: left turns are positive about y.
float TurnAngle(const std::string& name) {
    // Reads the digits straight after TURN, skipping one underscore. CONTROL_TURN_90_RIGHT gives
    // 90 degrees and, because of RIGHT, -1.571 radians; TURN135_LEFT gives +2.356.
    size_t p = name.find("TURN");
    int degrees = 90;
    if (p != std::string::npos) {
        p += 4;
        if (p < name.size() && name[p] == '_') ++p;
        int d = 0;
        while (p < name.size() && name[p] >= '0' && name[p] <= '9') d = d * 10 + (name[p++] - '0');
        // A missing number or one above 180 leaves the 90 degrees set above.
        if (d > 0 && d <= 180) degrees = d;
    }
    const float a = (float)degrees * 3.14159265f / 180.0f;
    // Names that do not say RIGHT count as left turns.
    return Has(name, "RIGHT") ? -a : a;
}

const BoneRot kArmsDown[] = {{"Bip01_L_UpperArm", 0, 0, 0.12f}, {"Bip01_R_UpperArm", 0, 0, -0.12f}};

std::vector<BoneRot> ArmsDown() { return std::vector<BoneRot>(std::begin(kArmsDown), std::end(kArmsDown)); }

std::vector<KeyPose> PosesOf(Motion m, const std::string& name) {
    // The positions used below refer to the order of the hand-made clips: 1 walk, 2 run and 3
    // kick. Inserting a clip into that table would shift them.
    const std::vector<ClipDef>& base = BaseClips();
    switch (m) {
    case kWalk: return base[1].poses;
    case kRun: return base[2].poses;
    case kKick: return base[3].poses;
    case kTurn: {
        // The root turns half the angle by frame 8 and all of it by frame 16, and the clip ends
        // with the body still turned. For 90 degrees the keys are 0, 0.785 and 1.571.
        const float a = TurnAngle(name);
        return {{0, 0.0f, ArmsDown()},
                {8, 0.02f, {{"Bip01", 0, a / 2, 0}, {"Bip01_L_Thigh", -0.4f, 0, 0}, {"Bip01_L_Calf", 0.5f, 0, 0},
                            {"Bip01_L_UpperArm", 0, 0, 0.3f}, {"Bip01_R_UpperArm", 0, 0, -0.3f}}},
                {16, 0.0f, {{"Bip01", 0, a, 0}, {"Bip01_L_UpperArm", 0, 0, 0.12f},
                            {"Bip01_R_UpperArm", 0, 0, -0.12f}}}};
    }
    case kJump:
    case kHeader: {
        // The only difference between a header and a jump. ContactOf recognises a header by a head
        // rotation of -0.3 or less, so this value also decides whether the clip gets a header's
        // contact heights.
        const float nod = m == kHeader ? -0.5f : 0.0f;
        return {{0, 0.0f, ArmsDown()},
                {5, -0.12f, {{"Bip01_L_Thigh", -0.5f, 0, 0}, {"Bip01_L_Calf", 0.9f, 0, 0},
                             {"Bip01_R_Thigh", -0.5f, 0, 0}, {"Bip01_R_Calf", 0.9f, 0, 0},
                             {"Bip01_L_UpperArm", -0.4f, 0, 0.2f}, {"Bip01_R_UpperArm", -0.4f, 0, -0.2f}}},
                {10, 0.40f, {{"Bip01_Spine", 0.25f, 0, 0}, {"Bip01_L_Calf", 0.4f, 0, 0}, {"Bip01_R_Calf", 0.4f, 0, 0},
                             {"Bip01_L_UpperArm", 0, 0, 1.3f}, {"Bip01_R_UpperArm", 0, 0, -1.3f}}},
                {13, 0.30f, {{"Bip01_Spine", -0.25f, 0, 0}, {"Bip01_Head", nod, 0, 0},
                             {"Bip01_L_UpperArm", 0, 0, 1.0f}, {"Bip01_R_UpperArm", 0, 0, -1.0f}}},
                {20, 0.0f, ArmsDown()}};
    }
    // Serves clips whose names sound like a dive but which have no row in the save table, such as
    // 075_HEADER_DIVING. Clips with a row get their poses from KeeperPoses.
    case kDive:
        return {{0, -0.08f, {{"Bip01_L_Thigh", -0.3f, 0, 0}, {"Bip01_L_Calf", 0.6f, 0, 0},
                             {"Bip01_R_Thigh", -0.3f, 0, 0}, {"Bip01_R_Calf", 0.6f, 0, 0},
                             {"Bip01_L_UpperArm", -0.5f, 0, 0.8f}, {"Bip01_R_UpperArm", -0.5f, 0, -0.8f}}},
                {10, 0.20f, {{"Bip01", 0, 0, -1.1f}, {"Bip01_L_UpperArm", 0, 0, 2.8f},
                             {"Bip01_R_UpperArm", 0, 0, -2.8f}}},
                {18, -0.50f, {{"Bip01", 0, 0, -1.45f}, {"Bip01_L_UpperArm", 0, 0, 2.9f},
                              {"Bip01_R_UpperArm", 0, 0, -2.9f}}},
                {24, -0.50f, {{"Bip01", 0, 0, -1.45f}, {"Bip01_L_UpperArm", 0, 0, 2.6f},
                              {"Bip01_R_UpperArm", 0, 0, -2.6f}}}};
    case kFall:
        return {{0, 0.0f, ArmsDown()},
                {8, -0.05f, {{"Bip01", 0.35f, 0, 0}, {"Bip01_L_UpperArm", 0, 0, 0.9f},
                             {"Bip01_R_UpperArm", 0, 0, -0.9f}}},
                {16, -0.70f, {{"Bip01", -1.4f, 0, 0}, {"Bip01_L_UpperArm", -2.4f, 0, 0.3f},
                              {"Bip01_R_UpperArm", -2.4f, 0, -0.3f}}},
                {24, -0.72f, {{"Bip01", -1.45f, 0, 0}, {"Bip01_L_UpperArm", -2.6f, 0, 0.3f},
                              {"Bip01_R_UpperArm", -2.6f, 0, -0.3f}}}};
    case kGetUp:
        // The first key repeats the last key of the fall exactly, so a fall can be followed by
        // getting up without a jump in the pose.
        return {{0, -0.72f, {{"Bip01", -1.45f, 0, 0}, {"Bip01_L_UpperArm", -2.6f, 0, 0.3f},
                             {"Bip01_R_UpperArm", -2.6f, 0, -0.3f}}},
                {10, -0.40f, {{"Bip01", -0.6f, 0, 0}, {"Bip01_L_Thigh", -1.2f, 0, 0}, {"Bip01_L_Calf", 1.5f, 0, 0},
                              {"Bip01_R_Thigh", -1.2f, 0, 0}, {"Bip01_R_Calf", 1.5f, 0, 0},
                              {"Bip01_L_UpperArm", -0.8f, 0, 0.3f}, {"Bip01_R_UpperArm", -0.8f, 0, -0.3f}}},
                {24, 0.0f, ArmsDown()}};
    case kThrow:
        return {{0, 0.0f, {{"Bip01_L_UpperArm", -2.9f, 0, 0}, {"Bip01_R_UpperArm", -2.9f, 0, 0}}},
                {12, 0.0f, {{"Bip01_Spine", 0.3f, 0, 0}, {"Bip01_L_UpperArm", -3.0f, 0, 0},
                            {"Bip01_R_UpperArm", -3.0f, 0, 0}, {"Bip01_L_Forearm", -1.0f, 0, 0},
                            {"Bip01_R_Forearm", -1.0f, 0, 0}}},
                {18, 0.0f, {{"Bip01_Spine", -0.2f, 0, 0}, {"Bip01_L_UpperArm", -1.6f, 0, 0},
                            {"Bip01_R_UpperArm", -1.6f, 0, 0}}},
                {24, 0.0f, {{"Bip01_L_UpperArm", -2.9f, 0, 0}, {"Bip01_R_UpperArm", -2.9f, 0, 0}}}};
    case kClap: {
        // Open and shut differ only in the sideways angle of the upper arms, 0.35 against 0.02.
        // Every other entry is repeated in both, since a bone left out would swing back to its
        // rest angle.
        const std::vector<BoneRot> open = {{"Bip01_L_UpperArm", -0.6f, 0, 0.35f}, {"Bip01_R_UpperArm", -0.6f, 0, -0.35f},
                                           {"Bip01_L_Forearm", -1.3f, 0, 0}, {"Bip01_R_Forearm", -1.3f, 0, 0}};
        const std::vector<BoneRot> shut = {{"Bip01_L_UpperArm", -0.6f, 0, 0.02f}, {"Bip01_R_UpperArm", -0.6f, 0, -0.02f},
                                           {"Bip01_L_Forearm", -1.3f, 0, 0}, {"Bip01_R_Forearm", -1.3f, 0, 0}};
        return {{0, 0.0f, open}, {4, 0.0f, shut}, {8, 0.0f, open}, {12, 0.0f, shut}, {16, 0.0f, open}};
    }
    case kCelebrate:
        return {{0, 0.0f, ArmsDown()},
                {6, 0.15f, {{"Bip01_L_UpperArm", 0, 0, 2.6f}, {"Bip01_R_UpperArm", 0, 0, -2.6f},
                            {"Bip01_L_Calf", 0.6f, 0, 0}, {"Bip01_R_Calf", 0.6f, 0, 0}}},
                {12, 0.0f, {{"Bip01_L_UpperArm", 0, 0, 2.8f}, {"Bip01_R_UpperArm", 0, 0, -2.8f}}},
                {20, 0.0f, ArmsDown()}};
    case kSit: {
        const float nod = Has(name, "sleep") ? 0.5f : 0.15f;
        std::vector<BoneRot> seat = {{"Bip01_L_Thigh", -1.5f, 0, 0}, {"Bip01_L_Calf", 1.5f, 0, 0},
                                     {"Bip01_R_Thigh", -1.5f, 0, 0}, {"Bip01_R_Calf", 1.5f, 0, 0},
                                     {"Bip01_L_UpperArm", -0.3f, 0, 0.1f}, {"Bip01_R_UpperArm", -0.3f, 0, -0.1f}};
        // A copy of the seat with the head added. The lift of -0.45 m is the same in all three
        // keys, so the body stays on the seat while the head nods.
        std::vector<BoneRot> mid = seat;
        mid.push_back({"Bip01_Head", nod, 0, 0});
        return {{0, -0.45f, seat}, {12, -0.45f, mid}, {24, -0.45f, seat}};
    }
    case kIdle:
    default:
        return {{0, 0.0f, ArmsDown()},
                {12, -0.01f, {{"Bip01_Spine", 0.03f, 0, 0}, {"Bip01_Head", -0.05f, 0, 0},
                              {"Bip01_L_UpperArm", 0, 0, 0.16f}, {"Bip01_R_UpperArm", 0, 0, -0.16f}}},
                {24, 0.0f, ArmsDown()}};
    }
}

}  // namespace

// The position in this list is the clip's number, and the source numbers in MirroredClips refer to
// it. That is why a file used by two numbers stands here twice, for example 141_RUN_LEFT_TURN180
// at 15 and 17. Removing a repeat or adding a name in the middle would renumber all that follow.
const std::vector<std::string>& PlayerClipFiles() {
    // The size has to equal the number of names. With fewer names the remaining entries would be
    // null pointers, which the string concatenation below cannot take.
    static const char* const names[237] = {
    "000_WAIT.anim", "001_WALK.anim", "002_RUN.anim", "003_RUN_FAST.anim", "004_STRUGGLE_COVER.anim",
    "005_STRUGGLE_PULL_RUN.anim", "006_STRUGGLE_RESIST_RUN.anim", "007_STEPSIDE_RIGHT.anim",
    "008_STEPFORWARD.anim", "009_STEPBACKWARD.anim", "010_RUNBACKWARD.anim", "011_SLOWDOWN.anim",
    "012_DECSPEED.anim", "139_RUN_LEFT_TURN90.anim", "143_FASTRUN_RIGHT_TURN90.anim",
    "141_RUN_LEFT_TURN180.anim", "145_FASTRUN_LEFT_TURN180.anim", "141_RUN_LEFT_TURN180.anim",
    "018_CONTROL.anim", "019_CONTROL_LOW.anim", "020_CONTROL_HIGH.anim", "021_STOPBALL.anim",
    "022_FAST_BREAK.anim", "023_CONTROL_HIGH_RUN.anim", "024_CONTROL_JUMP_RUN.anim",
    "025_TURN45_WITHBALL_LEFT.anim", "026_TURN45_WITHBALL_RIGHT.anim", "027_TURN45_WITHBALL_HEAD_LEFT.anim",
    "028_029_TURN90_WITHBALL_RLEG2R.anim", "028_029_TURN90_WITHBALL_RLEG2R.anim",
    "030_031_TURN90_WITHBALL_RLEG2L.anim", "030_031_TURN90_WITHBALL_RLEG2L.anim",
    "032_TURN90_WITHBALL_RIGHT_LOW.anim", "033_TURN90_WITHBALL_FAST_RIGHT.anim",
    "034_TURN90_WITHBALL_FAST_LEFT.anim", "035_TURN180_WITHBALL_LOW.anim", "036_TURN180_WITHBALL.anim",
    "037_TURN180_WITHBALL_FAST_LONG.anim", "038_TURN180_WITHBALL_DRIBBLE.anim", "039_CONTROL90_RIGHT.anim",
    "040_CONTROL90_RIGHT_LOW.anim", "041_CONTROL180.anim", "042_CONTROL_HIGH90_RIGHT.anim",
    "043_CONTROL_HIGH180.anim", "044_DRIBBLE.anim", "045_DRIBBLE_RUN.anim", "046_DRIBBLE_RUN_FAST.anim",
    "047_DRIBBLE_RUN_HEAD.anim", "048_DRIBBLE_SIDE_LEFT.anim", "049_DRIBBLE_SIDE_LEFT_TO_FRONT.anim",
    "050_KICK.anim", "051_KICK90_LEFT.anim", "052_KICK180.anim", "053_KICK_FAST.anim", "054_HEEL_PASS.anim",
    "055_KICK_NORMAL_LOW.anim", "056_HEAD_PASS_FRONT.anim", "057_HEAD_PASS_LEFT.anim",
    "058_HEADER_JUMP_FRONT.anim", "059_HEADER_JUMP_RIGHT.anim", "060_HEADER180_JUMP.anim",
    "061_FAKE_SHOOT_LEFT.anim", "062_FAKE_SHOOT_RIGHT.anim", "063_SPECIAL_SHOT.anim", "064_KICK_STRONG.anim",
    "065_KICK_STRONG_LOW.anim", "066_KICK_STRONG_MAX.anim", "067_KICK_STRONG90_LEFT.anim",
    "068_KICK_STRONG180.anim", "069_KICK_STRONG90_LEFT_LOW.anim", "070_KICK_STRONG180_LOW.anim",
    "071_KICK_STRONG180_MID.anim", "072_SHOOT.anim", "073_SHOOT_MAX.anim", "074_BIKE.anim",
    "075_HEADER_DIVING.anim", "076_HALF_VOLLY.anim", "077_STUMBLE.anim", "078_STAGGER.anim",
    "079_DODGE_JUMP.anim", "080_STAGGER_FAST.anim", "081_GET_UP.anim", "082_CROSSING.anim",
    "083_FLIP_FLAP.anim", "084_MARSEILLE_ROULETTE.anim", "085_DRIBBLE_BACK.anim", "086_TACKLE.anim",
    "087_SLIDETACKLE.anim", "088_SLIDETACKLE_LEFT.anim", "089_GK_GUARD.anim", "090_GK_RUSH_OUT.anim",
    "091_GK_KICK_OUT.anim", "092_GK_SAVE_MID_GROUND.anim", "093_GK_SAVE_RIGHT_JUMP.anim",
    "094_GK_SAVE_RIGHT_LOW.anim", "095_GK_SAVE_RIGHT_SIDE_DOWN.anim", "096_GK_STAND_WITH_BALL.anim",
    "097_GK_RUN_WITH_BALL.anim", "098_GK_RUN_BACKWARD_WITHBALL.anim", "099_GK_UP_TO_STAND.anim",
    "100_GK_CATCHBALL.anim", "101_GK_SAVE_UP.anim", "102_GK_SAVE_WARD.anim", "103_GK_THROW_BALL.anim",
    "104_GK_THROW_BALL_SHORT.anim", "105_GK_CATCHBALL_MID.anim", "106_STAND_FK.anim", "107_THROW_IN_READY.anim",
    "108_THROW_IN.anim", "110_EM_ANGRY.anim", "111_EM_POSE.anim", "112_DEFENDER_WALL.anim",
    "113_DEFENDER_WALL_JUMP.anim", "114_EM_STAND_POSE_01.anim", "115_EM_STAND_POSE_02.anim",
    "116_EM_NORMAL.anim", "117_DRIBBLE_FROM_SIDE_BACK.anim", "118_TAKE_THE_BALL_IN_FRONT.anim",
    "119_INJURED.anim", "120_GK_SAVE_BACK_HIGH.anim", "121_GK_SAVE_DOWN.anim",
    "122_GK_SAVE_RIGHT_SIDE_DOWN_LOSE.anim", "123_GK_SAVE_RIGHT_LOW_LOSE.anim",
    "124_GK_SAVE_RIGHT_JUMP_LOSE.anim", "125_TURN135_LEFT.anim", "126_TURN135_RIGHT.anim",
    "127_STAGGER_BACK.anim", "128_CONTROL_FAR.anim", "129_CONTROL_TURN_90_RIGHT.anim", "warmup01.anim",
    "warmup02.anim", "warmup03.anim", "warmup04.anim", "warmup05.anim", "warmup06.anim", "CELEBRATION1.anim",
    "CELEBRATION2.anim", "sit1.anim", "sit2.anim", "146_EM_STAND_POSE_03.anim", "147_EM_STAND_POSE_04.anim",
    "148_EM_WALK_01.anim", "149_EM_WALK_02.anim", "150_EM_WALK_03.anim", "151_ASKBALL.anim",
    "154_INJURED_UP.anim", "PV_01_Check situation.anim", "PV_02_WalkClapHand.anim", "PV_03_Gk shake head.anim",
    "PV_04_Runback.anim", "PV_05_Akimbo Comm.anim", "PV_06_innocent.anim", "PV_07_Gk command wall.anim",
    "PV_08_Beautiful Pass.anim", "PV_09 Cover face2.anim", "PV_10_Wlak talk.anim", "PV_11_Good Ball.anim",
    "PV_12_Walk turnhead.anim", "PV_13 Cover face1.anim", "PV_14_Walk shake head.anim",
    "PV_15_Akimbo_Innocence.anim", "PV_16_Unhappy.anim", "PV_17 Cover face3.anim", "PV_18_Rest.anim",
    "PV_19_Goal_Celebration_G.anim", "PV_19_Goal_Celebration_L.anim", "PV_20_innocent_1.anim",
    "PV_21_Gk celebration.anim", "PV_22_Show Card.anim", "PV_23 Substitution1_1.anim",
    "PV_23 Substitution1_2.anim", "PV_24 Substitution2_1.anim", "PV_24 Substitution2_2.anim",
    "PV_25 Substitution3_1.anim", "PV_25 Substitution3_2.anim", "PV_26_Place ball.anim",
    "PV_27_coach_handclasp_01.anim", "PV_27_coach_handclasp_02.anim", "PV_28_Player_Exit_Dogfall.anim",
    "PV_28_Player_Exit_Dogfall_Player01.anim", "PV_28_Player_Exit_Dogfall_Player02.anim",
    "PV_28_Player_Exit_Lose.anim", "PV_28_Player_Exit_Lose_Player01.anim",
    "PV_28_Player_Exit_Lose_Player02.anim", "PV_28_Player_Exit_Win.anim", "PV_28_Player_Exit_Win_Player01.anim",
    "PV_28_Player_Exit_Win_Player02.anim", "PV_GK_GUARD.anim", "PV_Kick off_G.anim", "PV_Kick off_L.anim",
    "PV_29_Free_Kick.anim", "PV_30_Walk turnhead_Short.anim", "PV_31_INJURED.anim",
    "PV_32_Walk turnhead up.anim", "PV_33_Look Around.anim", "PV_34_GK_walk_back.anim",
    "PV_35_keeper_collapsed_block.anim", "PV_36_keeper_catch_mid_down.anim", "SIN_CELE_01_T1.anim",
    "SIN_CELE_02_T1.anim", "SIN_CELE_03_T1.anim", "SIN_CELE_04_T1.anim", "SIN_CELE_05_T1.anim",
    "SIN_CELE_06_T1.anim", "SIN_CELE_07_T1.anim", "SIN_CELE_08_T1.anim", "SIN_CELE_09_T1.anim",
    "SIN_CELE_10_T1.anim", "SIN_CELE_11_T1.anim", "SIN_CELE_12_T1.anim", "SIN_CELE_13_T1.anim",
    "SIN_CELE_14_T1.anim", "SIN_CELE_15_T1.anim", "SIN_CELE_16_T1.anim", "SIN_CELE_17_T1.anim",
    "SIN_CELE_18_T1.anim", "SIN_CELE_19_T1.anim", "SIN_CELE_20_T1.anim", "SIN_CELE_21_T1.anim",
    "SIN_CELE_22_T1.anim", "SIN_CELE_23_T1.anim", "SIN_CELE_24_T1.anim", "SIN_CELE_25_T1.anim",
    "SIN_CELE_26_T1.anim", "SIN_CELE_27_T1.anim", "SIN_CELE_28_T1.anim", "SIN_CELE_29_T1.anim",
    "FREE_CELE_HAPPY_01_T1.anim", "FREE_CELE_HAPPY_02_T1.anim", "FREE_CELE_HAPPY_03_T1.anim",
    "bench_sit_1.anim", "bench_sit_2.anim", "bench_sit_cheer_1.anim", "bench_sit_clap_1.anim",
    "bench_sit_pissed_1.anim", "bench_sit_pissed_2.anim", "bench_sit_sleep_1.anim",
    };
    static std::vector<std::string> files;
    if (files.empty())
        for (const char* n : names) files.push_back(std::string("act\\") + n);
    return files;
}

namespace {

// The goalkeeper's saves. Each row designs one save clip from where the
// keeper's hands must be when they meet the ball; the clip's key poses and
// the behaviour's key-frame record are both made from the row, so that the
// save choice (which asks the record) and the drawn keeper (the clip) agree.
//
// Heights and distances are designed metres. A keeper is drawn at his height
// / 1.41 m, so on the designed 1.86 m keeper a designed metre is a metre of
// the pitch (2,560 match units). Sided saves are designed for the unmirrored
// clip; x is the keeper's left (+) and right (-), z is forward.
enum KeeperArms { kArmsOverhead, kArmsChest, kArmsWaist, kArmsGather, kArmsUp, kArmsUpBack, kArmsParry, kArmsBlock,
                  kArmsRightReach };

struct KeeperSave {
    const char* name;   // the clip's name without folder and ".anim"
    int contact;        // contact frame in 50 ms ball frames (1.5 clip frames each)
    float tilt;         // roll of the body at contact: + toward his right (-x)
    float pitch;        // lean of the body at contact: + forward
    KeeperArms arms;
    bool oneHand;       // the leading right hand meets the ball (else both hands)
    bool lies;          // the save ends lying on his side
    float x, y, z;      // the hand point at contact, designed metres
    int reachMax;       // match units: how far from the hands the ball may still be met
    int below, above;   // match units: ball heights met below / above the hand point
};

// A save at the keeper's body meets the ball within 0.2-0.3 s; a dive of
// about two metres to the side takes 0.5-0.6 s (10-12 ball frames), as a
// keeper's dive does from a standing start. With dives of 0.3-0.4 s the
// keepers kept out 81% of the shots on target they faced (real keepers
// about 70%); with these, 77%.
const KeeperSave kKeeperSaves[] = {
    // name                                contact tilt   pitch arms           one   lies   x      y     z      reach below above
    {"090_GK_RUSH_OUT",                    6,  0.5f,  1.3f, kArmsOverhead,   false, true,  -0.6f, 0.3f,  1.0f,  1200, 800,  1300},
    {"092_GK_SAVE_MID_GROUND",             6,  0.0f,  0.0f, kArmsGather,     false, false,  0.0f, 0.2f,  0.5f,   900, 600,  500},
    {"093_GK_SAVE_RIGHT_JUMP",            12,  0.95f, 0.0f, kArmsOverhead,   false, true,  -1.9f, 1.85f, 0.15f, 1400, 1600, 1900},
    {"094_GK_SAVE_RIGHT_LOW",             12,  1.45f, 0.0f, kArmsOverhead,   false, true,  -2.0f, 0.3f,  0.15f, 1400, 800,  1200},
    {"095_GK_SAVE_RIGHT_SIDE_DOWN",       10,  1.2f,  0.0f, kArmsOverhead,   false, true,  -1.55f, 0.8f, 0.15f, 1300, 2100, 1400},
    {"100_GK_CATCHBALL",                   4,  0.0f,  0.0f, kArmsChest,      false, false,  0.0f, 1.4f,  0.4f,   800, 1400, 1000},
    {"101_GK_SAVE_UP",                     6,  0.0f,  0.0f, kArmsUp,         false, false,  0.0f, 2.55f, 0.15f,  900, 1800, 900},
    {"102_GK_SAVE_WARD",                   4, -0.35f, 0.0f, kArmsParry,      false, false,  0.95f, 1.1f, 0.3f,  1000, 2900, 1500},
    {"105_GK_CATCHBALL_MID",               4,  0.0f,  0.0f, kArmsWaist,      false, false,  0.0f, 0.95f, 0.4f,   800, 1400, 1000},
    {"120_GK_SAVE_BACK_HIGH",              6,  0.0f, -0.4f, kArmsUpBack,     false, false,  0.0f, 2.5f, -0.35f,  900, 1600, 1000},
    {"121_GK_SAVE_DOWN",                   4,  0.3f,  0.0f, kArmsBlock,      false, false, -0.75f, 0.3f,  0.35f, 1000, 800,  1100},
    {"122_GK_SAVE_RIGHT_SIDE_DOWN_LOSE",  12,  1.25f, 0.0f, kArmsRightReach, true,  true,  -2.05f, 0.95f, 0.15f, 1500, 2400, 1400},
    {"123_GK_SAVE_RIGHT_LOW_LOSE",        12,  1.5f,  0.0f, kArmsRightReach, true,  true,  -2.2f, 0.3f,  0.15f, 1100, 800,  1400},
    {"124_GK_SAVE_RIGHT_JUMP_LOSE",       12,  0.9f,  0.0f, kArmsRightReach, true,  true,  -2.15f, 2.05f, 0.15f, 1300, 1700, 1900},
};

const float kDesignedToMatch = 2560.0f;  // match units per designed metre on a keeper of the designed height

// Clip frames of a save: the contact, the hold of the contact pose (the hand
// point is read up to two clip frames late), the landing and the clip's end.
struct KeeperFrames {
    int contact, hold, land, last;
};

KeeperFrames FramesOf(const KeeperSave& k) {
    KeeperFrames f;
    // Converts ball frames to clip frames at 1.5 to one in whole numbers, so an even contact
    // converts exactly while 5 would be cut to 7. A dive with contact 12 gives contact 18, hold
    // 20, landing 27 and end 36.
    f.contact = k.contact * 3 / 2;
    f.hold = f.contact + 2;
    f.land = f.contact + (k.lies ? 9 : 6);
    f.last = f.land + 9;
    return f;
}

// The save row of a clip file, the separately stored mirrored clip
// ("..._FLIP.anim") included; *mirrored tells which.
const KeeperSave* KeeperSaveOf(const std::string& file, bool* mirrored = nullptr) {
    // Compares complete paths and not parts of names, so clips that merely resemble a save do not
    // match.
    for (const KeeperSave& k : kKeeperSaves) {
        const std::string base = std::string("act\\") + k.name;
        const bool flip = file == base + "_FLIP.anim";
        if (file == base + ".anim" || flip) {
            // Written only when a row is found, so callers set their flag to false before asking.
            if (mirrored) *mirrored = flip;
            return &k;
        }
    }
    return nullptr;
}

// Despite the arms in the name, some of these poses also bend the legs and the spine. None may
// contain the root Bip01: KeeperPoses appends it with the body's tilt, and FindRot would stop at
// an earlier entry.
std::vector<BoneRot> KeeperArmRots(KeeperArms arms) {
    switch (arms) {
    case kArmsOverhead:
        return {{"Bip01_L_UpperArm", 0, 0, 2.85f}, {"Bip01_R_UpperArm", 0, 0, -2.85f}};
    case kArmsChest:
        return {{"Bip01_L_UpperArm", -1.2f, 0, 0.12f}, {"Bip01_R_UpperArm", -1.2f, 0, -0.12f},
                {"Bip01_L_Forearm", -0.5f, 0, 0}, {"Bip01_R_Forearm", -0.5f, 0, 0}};
    case kArmsWaist:
        return {{"Bip01_L_Thigh", -0.4f, 0, 0}, {"Bip01_R_Thigh", -0.4f, 0, 0}, {"Bip01_L_Calf", 0.8f, 0, 0},
                {"Bip01_R_Calf", 0.8f, 0, 0}, {"Bip01_L_UpperArm", -0.5f, 0, 0.12f},
                {"Bip01_R_UpperArm", -0.5f, 0, -0.12f}, {"Bip01_L_Forearm", -0.9f, 0, 0},
                {"Bip01_R_Forearm", -0.9f, 0, 0}};
    case kArmsGather:
        return {{"Bip01_Spine", 1.0f, 0, 0}, {"Bip01_L_Thigh", -1.3f, 0, 0}, {"Bip01_R_Thigh", -1.3f, 0, 0},
                {"Bip01_L_Calf", 1.9f, 0, 0}, {"Bip01_R_Calf", 1.9f, 0, 0},
                {"Bip01_L_UpperArm", -0.2f, 0, 0.1f}, {"Bip01_R_UpperArm", -0.2f, 0, -0.1f},
                {"Bip01_L_Forearm", -0.3f, 0, 0}, {"Bip01_R_Forearm", -0.3f, 0, 0}};
    case kArmsUp:
        return {{"Bip01_L_Thigh", -0.3f, 0, 0}, {"Bip01_R_Thigh", -0.3f, 0, 0}, {"Bip01_L_Calf", 0.6f, 0, 0},
                {"Bip01_R_Calf", 0.6f, 0, 0}, {"Bip01_L_UpperArm", -2.95f, 0, 0.1f},
                {"Bip01_R_UpperArm", -2.95f, 0, -0.1f}};
    case kArmsUpBack:
        return {{"Bip01_Spine", -0.35f, 0, 0}, {"Bip01_L_UpperArm", -3.4f, 0, 0.1f},
                {"Bip01_R_UpperArm", -3.4f, 0, -0.1f}};
    case kArmsParry:
        return {{"Bip01_L_Thigh", -0.3f, 0, 0}, {"Bip01_L_Calf", 0.6f, 0, 0}, {"Bip01_R_Thigh", -0.3f, 0, 0},
                {"Bip01_R_Calf", 0.6f, 0, 0}, {"Bip01_L_UpperArm", -0.4f, 0, 1.5f},
                {"Bip01_R_UpperArm", -0.4f, 0, -1.5f}};
    case kArmsBlock:
        return {{"Bip01_L_Thigh", -1.4f, 0, 0}, {"Bip01_L_Calf", 1.4f, 0, 0}, {"Bip01_R_Thigh", 0.3f, 0, 0},
                {"Bip01_R_Calf", 1.6f, 0, 0},
                {"Bip01_L_UpperArm", -0.6f, 0, 0.4f}, {"Bip01_R_UpperArm", -0.6f, 0, -1.0f}};
    case kArmsRightReach:
    default:
        return {{"Bip01_L_UpperArm", -0.3f, 0, 2.0f}, {"Bip01_R_UpperArm", 0, 0, -2.95f}};
    }
}

// The hand point of a keeper pose (scene units): both fingers' midpoint, or
// the leading finger (the right one, the left one in the mirrored clip).
void KeeperHandOf(const ClipDef& clip, float frame, bool oneHand, bool mirrored, float out[3]) {
    float l[3], r[3];
    BonePointAt(clip, frame, "Bip01_L_Finger0", l);
    BonePointAt(clip, frame, "Bip01_R_Finger0", r);
    // In a mirrored clip the arms have changed sides, so the hand that leads is the left one. With
    // two hands the midpoint needs no such choice.
    const float* lead = mirrored ? l : r;
    for (int a = 0; a < 3; ++a) out[a] = oneHand ? lead[a] : (l[a] + r[a]) / 2.0f;
}

// The key poses of a save: the ready crouch, the contact pose (the root
// lifted and shifted so that the hands are at the designed point), held for
// two clip frames, then the landing (lying on the side after a dive,
// standing with the ball after a catch) held to the end.
std::vector<KeyPose> KeeperPoses(const KeeperSave& k) {
    const KeeperFrames f = FramesOf(k);
    const KeyPose ready = {0, -0.08f, {{"Bip01_L_Thigh", -0.3f, 0, 0}, {"Bip01_L_Calf", 0.6f, 0, 0},
                                       {"Bip01_R_Thigh", -0.3f, 0, 0}, {"Bip01_R_Calf", 0.6f, 0, 0},
                                       {"Bip01_L_UpperArm", -0.5f, 0, 0.8f}, {"Bip01_R_UpperArm", -0.5f, 0, -0.8f},
                                       {"Bip01_L_Forearm", -0.5f, 0, 0}, {"Bip01_R_Forearm", -0.5f, 0, 0}}};
    KeyPose contact = {f.contact, 0.0f, KeeperArmRots(k.arms)};
    // Must remain the last entry of the pose, because the landing below replaces it through
    // rots.back().
    contact.rots.push_back({"Bip01", k.pitch, 0, k.tilt});
    // Where the pose puts the hands with the root in place; the root then
    // moves by the difference.
    float h[3];
    // Measures a throwaway clip holding just the contact pose, with lift and shift still zero. A
    // single key is valid at any time, so the result is the hand point of the unmoved body.
    KeeperHandOf(ClipDef{"", {contact}}, (float)f.contact, k.oneHand, false, h);
    // Moving the root moves the hands by the same amount, so one subtraction is enough. If the
    // pose alone puts the hands at x = -0.5 and the row asks for -1.9, the root shifts by -1.4.
    // The division brings the measured scene units back to designed metres, the unit of key poses.
    contact.side = k.x - h[0] / kBodyScale;
    contact.lift = k.y - h[1] / kBodyScale;
    contact.ahead = k.z - h[2] / kBodyScale;
    KeyPose hold = contact;
    hold.frame = f.hold;

    KeyPose land;
    if (k.lies) {
        // Down on the side he dived to, the pelvis a hand's width above the grass.
        land = contact;
        land.rots.back() = {"Bip01", k.pitch, 0, k.tilt < 0.0f ? -1.5f : 1.5f};
        // The root rests at 0.95 m, so this leaves it 0.15 m above the ground.
        land.lift = -0.8f;
        // He slides another 0.2 m the way he dived. A save straight ahead, with x = 0, gets no
        // extra slide.
        land.side = contact.side + (k.x < 0.0f ? -0.2f : k.x > 0.0f ? 0.2f : 0.0f);
    } else {
        // On his feet, the ball held at the chest.
        land = {0, 0.0f, {{"Bip01_L_UpperArm", -0.9f, 0, 0.1f}, {"Bip01_R_UpperArm", -0.9f, 0, -0.1f},
                          {"Bip01_L_Forearm", -1.6f, 0, 0}, {"Bip01_R_Forearm", -1.6f, 0, 0}}};
        // Keeps the ground position of the contact, otherwise he would glide back to the starting
        // point while landing. The lift does return to 0, which puts him on his feet.
        land.side = contact.side;
        land.ahead = contact.ahead;
    }
    // Set after both branches because each of them overwrites the whole pose, frame number
    // included.
    land.frame = f.land;
    KeyPose end = land;
    end.frame = f.last;
    return {ready, contact, hold, land, end};
}

// The key-frame record of a save, read off its clip.
ClipContact KeeperContactOf(const ClipDef& clip, const KeeperSave& k, bool mirrored) {
    const KeeperFrames f = FramesOf(k);
    float h[3];
    KeeperHandOf(clip, (float)f.contact, k.oneHand, mirrored, h);
    // Takes the height from the finished clip and not from the row, so the record follows the
    // drawn hands. For 100_GK_CATCHBALL, designed at 1.4 m, it gives 3584 match units.
    const int hy = (int)std::lround(h[1] / kBodyScale * kDesignedToMatch);
    ClipContact c = {};
    c.keyFrame = k.contact;
    // Clip frames go back to ball frames by 2/3: a landing at clip frame 27 becomes 18.
    c.lastFrame = f.land * 2 / 3;
    c.startFrame = 0;
    c.refFrame = c.lastFrame;
    c.distance = 0;
    c.reach = k.reachMax;
    // The range runs from below to above the hands but not under the ground. A catch at 3584 with
    // 1400 and 1000 gives 2184 to 4584; a low dive at 768 with 800 below would be negative and
    // becomes 0.
    c.lowHeight = std::max(0, hy - k.below);
    c.highHeight = hy + k.above;
    // The clip's length in ball frames as the animation library counts it,
    // less one: the save's last frame.
    c.endFrame = (f.last + 2) * 2 / 3 - 1;
    return c;
}

}  // namespace

// True for the separately stored mirrored files as well, since the row lookup accepts both names.
bool IsKeeperSaveClip(const std::string& file) { return KeeperSaveOf(file) != nullptr; }

// The hand point of a save at any clip frame, in match units. It uses the same hand choice as the
// contact record, so the two can be compared. For a clip that is no save it returns false and
// leaves out untouched.
bool KeeperHandPoint(const ClipDef& clip, float frame, float out[3]) {
    bool mirrored = false;
    const KeeperSave* k = KeeperSaveOf(clip.file, &mirrored);
    if (!k) return false;
    float h[3];
    KeeperHandOf(clip, frame, k->oneHand, mirrored, h);
    for (int a = 0; a < 3; ++a) out[a] = h[a] / kBodyScale * kDesignedToMatch;
    return true;
}

// One clip per distinct file: first the four hand-made ones, then the rest in list order. Because
// repeats are skipped, a position here is not a clip number, and clips should be looked up by file
// through FindClip.
const std::vector<ClipDef>& Clips() {
    static std::vector<ClipDef> clips;
    if (clips.empty()) {
        clips = BaseClips();
        for (const std::string& file : PlayerClipFiles()) {
            bool present = false;
            for (const ClipDef& c : clips) present = present || c.file == file;
            if (present) continue;  // a file shared by several clip numbers, or a hand-made clip
            // Cuts the four characters of the folder and the five of the extension, so
            // act\072_SHOOT.anim becomes 072_SHOOT.
            const std::string name = file.substr(4, file.size() - 4 - 5);
            // The save table is asked before the name is classified. Otherwise 090_GK_RUSH_OUT
            // would become a run because of RUSH, and 100_GK_CATCHBALL would stand idle.
            if (const KeeperSave* k = KeeperSaveOf(file))
                clips.push_back({file, KeeperPoses(*k)});
            else
                clips.push_back({file, PosesOf(MotionOf(name), name)});
        }
    }
    return clips;
}

// A sphere of 8 bands and 12 segments with the poles on the y axis: 9 * 13 = 117 vertices and 192
// triangles.
std::vector<uint8_t> BallMesh(float radius, const std::string& texture) {
    m3df::Mesh mesh;
    mesh.name = "ball";
    mesh.format = m3df::kFmtXYZT;
    const int rings = 8, segs = 12;
    const float pi = 3.14159265f;
    for (int r = 0; r <= rings; ++r) {
        float phi = pi * (float)r / rings;
        // Goes one step past the last segment, so the seam has two vertices at the same place, one
        // with u = 0 and one with u = 1. With a shared vertex the last segment would run the
        // texture backwards.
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
            // b lies directly below a, one row of 13 vertices further on. The order a, b, b + 1
            // faces outwards because z was given a minus sign above. At the poles one triangle of
            // each pair has no area.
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
    // Laid out in render units relative to the drawn origin, then brought to
    // the mesh's scene units (undoing the stadium's draw scale).
    const float line = 8448.0f - kCageOriginX;   // goal line
    const float back = 8848.0f - kCageOriginX;   // back of the net box
    const float halfWidth = 633.75f;             // post axes
    const float bar = 400.0f;                    // crossbar axis
    const float post = 0.12f * 160.0f;           // 12 cm posts and bar
    const float rail = 0.05f * 160.0f;           // 5 cm rear frame
    // Applied inside the box helper to centre and size alike, so all measurements below stay in
    // render units.
    const float k = 1.0f / (4096.0f * kCageDrawScale);
    auto box = [&](float cx, float cy, float cz, float sx, float sy, float sz) {
        AddBox(mesh, cx * k, cy * k, cz * k, sx * k, sy * k, sz * k, nullptr, 0);
    };
    // The bar is positioned by its axis, so the posts go half a thickness higher to end level with
    // its upper face: 400 + 9.6 = 409.6.
    const float top = bar + post / 2;
    // Posts from the grass to the top of the bar, the bar between them.
    box(line, top / 2, -halfWidth, post, top, post);
    box(line, top / 2, halfWidth, post, top, post);
    // Shortened by one post thickness so that it ends at the inner faces of the posts and does not
    // overlap them: 1267.5 - 19.2 = 1248.3.
    box(line, bar, 0.0f, post, post, 2 * halfWidth - post);
    // Rear frame: two roof rails, the back bar and the two back posts.
    const float depth = back - line;
    box(line + depth / 2, bar, -halfWidth, depth, rail, rail);
    box(line + depth / 2, bar, halfWidth, depth, rail, rail);
    box(back, bar, 0.0f, rail, rail, 2 * halfWidth);
    box(back, bar / 2, -halfWidth, rail, bar, rail);
    box(back, bar / 2, halfWidth, rail, bar, rail);
    OneSubset(mesh, texture);
    m3df::FileHeader h;
    // Half the diagonal of the frame, measured along the tube axes: half the width, half the
    // height and half the depth. The centre set below matches it, with z left as it is because the
    // goal is symmetrical about it.
    h.scalar = std::sqrt(halfWidth * halfWidth + bar * bar / 4 + depth * depth / 4) * k;
    h.vector[0] = (line + depth / 2) * k;
    h.vector[1] = bar / 2 * k;
    return m3df::WriteMeshFile(h, mesh);
}

Mat4 HeadPatchOffset() {
    // As the skinned mesh sets up its head patch: a quarter turn back about
    // Z, half a turn about Y, then the shift written into the translation.
    Mat4 m = Mat4::RotationZ(-1.5707963705062866f) * Mat4::RotationY(3.1415927410125732f);
    // Two rotations multiplied have no translation, so these elements can simply be written.
    // Multiplying by a translation on the right would turn the shift as well. The result stays a
    // rotation plus a shift, which HairMesh needs for its inverse.
    m.m[12] = 0.00244140625f;
    m.m[13] = 0.0f;
    m.m[14] = 0.0009f;
    return m;
}

// Variant 0 is the mop and 2 the crest, while any other number gives the cap. The boxes are placed
// on the head first and moved into patch space at the end, so the shapes can be edited in plain
// head coordinates.
std::vector<uint8_t> HairMesh(int variant, const std::string& texture) {
    m3df::Mesh mesh;
    mesh.name = "hair";
    mesh.format = m3df::kFmtXYZNT;
    // Designed in the head bone's space (designed metres above its joint; the
    // head spans 0 to 0.26 up, about 0.12 forward and back), then moved into
    // the patch space by the inverse of the patch offset.
    const float k = kBodyScale;
    struct B {
        float cx, cy, cz, sx, sy, sz;
    };
    // A mop: crown, back down to the neck and the sides over the ears.
    static const B kMop[] = {{0.0f, 0.265f, 0.0f, 0.25f, 0.06f, 0.28f},
                             {0.0f, 0.15f, -0.125f, 0.25f, 0.20f, 0.05f},
                             {0.12f, 0.20f, -0.02f, 0.03f, 0.12f, 0.20f},
                             {-0.12f, 0.20f, -0.02f, 0.03f, 0.12f, 0.20f}};
    // A short cap over the top and the back.
    static const B kCap[] = {{0.0f, 0.265f, 0.0f, 0.24f, 0.05f, 0.26f}, {0.0f, 0.18f, -0.12f, 0.24f, 0.14f, 0.04f}};
    // A crest from the forehead to the back of the head.
    static const B kCrest[] = {{0.0f, 0.285f, 0.0f, 0.05f, 0.06f, 0.24f}, {0.0f, 0.20f, -0.125f, 0.05f, 0.12f, 0.04f}};
    const B* boxes = variant == 0 ? kMop : variant == 2 ? kCrest : kCap;
    // Has to match the lengths of the three tables, four boxes for the mop and two for the others.
    // It does not follow by itself when a box is added.
    const int count = variant == 0 ? 4 : 2;
    for (int i = 0; i < count; ++i) {
        const B& b = boxes[i];
        AddBox(mesh, b.cx * k, b.cy * k, b.cz * k, b.sx * k, b.sy * k, b.sz * k, nullptr, 0);
    }
    // Patch space: p = R^T (q - t) for the offset q = R p + t.
    const Mat4 off = HeadPatchOffset();
    for (m3df::Vertex& v : mesh.vertices) {
        const float q[3] = {v.pos[0] - off.m[12], v.pos[1] - off.m[13], v.pos[2] - off.m[14]};
        const float n[3] = {v.normal[0], v.normal[1], v.normal[2]};
        for (int r = 0; r < 3; ++r) {
            // Multiplies by the columns of the rotation, that is by its transpose, which for a
            // pure rotation is the inverse. The shift has been taken off beforehand, and normals
            // skip that step because they are directions. The head's up axis comes out as the
            // patch's x axis.
            v.pos[r] = off.m[4 * r] * q[0] + off.m[4 * r + 1] * q[1] + off.m[4 * r + 2] * q[2];
            v.normal[r] = off.m[4 * r] * n[0] + off.m[4 * r + 1] * n[1] + off.m[4 * r + 2] * n[2];
        }
        // The hair colour strip of the kit texture.
        const kit::Rect& r = kit::kHairCap;
        // Stays one whole texel inside the strip on every side, so filtering does not pick up the
        // colours next to it. The box faces supply UVs from 0 to 1, so every face shows the full
        // strip.
        v.uv[0] = (r.x0 + 1.0f + v.uv[0] * (r.W() - 2.0f)) / kit::kAtlas;
        v.uv[1] = (r.y0 + 1.0f + v.uv[1] * (r.H() - 2.0f)) / kit::kAtlas;
    }
    OneSubset(mesh, texture);
    m3df::FileHeader h;
    h.scalar = 0.15f * k;
    // The centre of the sphere lies 0.22 m above the head joint. It goes into the x element
    // because up is x in patch space.
    h.vector[0] = 0.22f * k;
    return m3df::WriteMeshFile(h, mesh);
}


// Pairs each mirrored file with the clip it is made from. The source is a position in
// PlayerClipFiles and not the number in the file name: 112_DEFENDER_WALL has source 111 because no
// clip 109 is listed.
const std::vector<MirroredClip>& MirroredClips() {
    static const struct {
        int number, source;
        const char* name;
    } table[] = {
        {238, 5, "005_STRUGGLE_PULL_RUN_FLIP"}, {239, 6, "006_STRUGGLE_RESIST_RUN_FLIP"}, {240, 7, "007_STEPSIDE_FLIP"},
        {241, 18, "018_CONTROL_FLIP"}, {242, 19, "019_CONTROL_LOW_FLIP"}, {243, 21, "021_STOPBALL_FLIP"},
        {244, 25, "025_TURN45_WITHBALL_LEFT_FLIP"}, {245, 26, "026_TURN45_WITHBALL_RIGHT_FLIP"},
        {246, 27, "027_TURN45_WITHBALL_HEAD_LEFT_FLIP"}, {247, 28, "028_029_TURN90_WITHBALL_RLEG2R_FLIP"},
        {248, 29, "028_029_TURN90_WITHBALL_RLEG2R_FLIP"}, {249, 30, "030_031_TURN90_WITHBALL_RLEG2L_FLIP"},
        {250, 31, "030_031_TURN90_WITHBALL_RLEG2L_FLIP"}, {251, 32, "032_TURN90_WITHBALL_RIGHT_LOW_FLIP"},
        {252, 33, "033_TURN90_WITHBALL_FAST_RIGHT_FLIP"}, {253, 34, "034_TURN90_WITHBALL_FAST_LEFT_FLIP"},
        {254, 35, "035_TURN180_WITHBALL_LOW_FLIP"}, {255, 36, "036_TURN180_WITHBALL_FLIP"},
        {256, 37, "037_TURN180_WITHBALL_FAST_LONG_FLIP"}, {257, 38, "038_TURN180_WITHBALL_DRIBBLE_FLIP"},
        {258, 39, "039_CONTROL90_RIGHT_FLIP"}, {259, 40, "040_CONTROL90_RIGHT_LOW_FLIP"},
        {260, 41, "041_CONTROL180_FLIP"}, {261, 42, "042_CONTROL_HIGH90_RIGHT_FLIP"},
        {262, 43, "043_CONTROL_HIGH180_FLIP"}, {263, 48, "048_DRIBBLE_SIDE_LEFT_FLIP"},
        {264, 49, "049_DRIBBLE_SIDE_LEFT_TO_FRONT_FLIP"}, {265, 50, "050_KICK_FLIP"}, {266, 51, "051_KICK90_LEFT_FLIP"},
        {267, 52, "052_KICK180_FLIP"}, {268, 53, "053_KICK_FAST_FLIP"}, {269, 54, "054_HEEL_PASS_FLIP"},
        {270, 55, "055_KICK_NORMAL_LOW_FLIP"}, {271, 57, "057_HEAD_PASS_LEFT_FLIP"},
        {272, 59, "059_HEADER_JUMP_RIGHT_FLIP"}, {273, 61, "061_FAKE_SHOOT_LEFT_FLIP"},
        {274, 62, "062_FAKE_SHOOT_RIGHT_FLIP"}, {275, 63, "063_SPECIAL_SHOT_FLIP"}, {276, 64, "064_KICK_STRONG_FLIP"},
        {277, 65, "065_KICK_STRONG_LOW_FLIP"}, {278, 66, "066_KICK_STRONG_MAX_FLIP"},
        {279, 67, "067_KICK_STRONG90_LEFT_FLIP"}, {280, 68, "068_KICK_STRONG180_FLIP"},
        {281, 69, "069_KICK_STRONG90_LEFT_LOW_FLIP"}, {282, 70, "070_KICK_STRONG180_LOW_FLIP"},
        {283, 71, "071_KICK_STRONG180_MID_FLIP"}, {284, 72, "072_SHOOT_FLIP"}, {285, 73, "073_SHOOT_MAX_FLIP"},
        {286, 76, "076_HALF_VOLLY_FLIP"}, {287, 83, "083_FLIP_FLAP_FLIP"}, {288, 84, "084_MARSEILLE_ROULETTE_FLIP"},
        {289, 86, "086_TACKLE_FLIP"}, {290, 88, "088_SLIDETACKLE_LEFT_FLIP"}, {291, 90, "090_GK_RUSH_OUT_FLIP"},
        {292, 93, "093_GK_SAVE_RIGHT_JUMP_FLIP"}, {293, 94, "094_GK_SAVE_RIGHT_LOW_FLIP"},
        {294, 95, "095_GK_SAVE_RIGHT_SIDE_DOWN_FLIP"}, {295, 102, "102_GK_SAVE_WARD_FLIP"},
        {296, 103, "103_GK_THROW_BALL_FLIP"}, {297, 104, "104_GK_THROW_BALL_SHORT_FLIP"},
        {298, 111, "112_DEFENDER_WALL_FLIP"}, {299, 112, "113_DEFENDER_WALL_JUMP_FLIP"},
        {300, 116, "117_DRIBBLE_FROM_SIDE_BACK_FLIP"}, {301, 119, "120_GK_SAVE_BACK_HIGH_FLIP"},
        {302, 120, "121_GK_SAVE_DOWN_FLIP"}, {303, 121, "122_GK_SAVE_RIGHT_SIDE_DOWN_LOSE_FLIP"},
        {304, 122, "123_GK_SAVE_RIGHT_LOW_LOSE_FLIP"}, {305, 123, "124_GK_SAVE_RIGHT_JUMP_LOSE_FLIP"},
        {306, 126, "127_STAGGER_BACK_FLIP"}, {307, 127, "128_CONTROL_FAR_FLIP"},
        {308, 128, "129_CONTROL_TURN_90_RIGHT_FLIP"}, {309, 13, "139_RUN_TURN90_FLIP"},
        {310, 14, "143_FASTRUN_TURN90_FLIP"}, {311, 15, "141_RUN_TURN180_FLIP"}, {312, 16, "145_FASTRUN_TURN180_FLIP"},
        {313, 144, "151_ASKBALL_FLIP"},
    };
    static std::vector<MirroredClip> clips;
    if (clips.empty())
        for (const auto& t : table) clips.push_back({t.number, t.source, std::string("act\\") + t.name + ".anim"});
    return clips;
}

namespace {

// The bone of the other side ("_L_" <-> "_R_"), or the bone itself.
std::string OtherSide(const std::string& bone) {
    std::string s = bone;
    // The underscores on both sides make sure that only the side letter matches. Bip01_L_Hand
    // becomes Bip01_R_Hand, and Bip01_Spine comes back unchanged.
    const size_t l = s.find("_L_"), r = s.find("_R_");
    if (l != std::string::npos) s[l + 1] = 'R';
    else if (r != std::string::npos) s[r + 1] = 'L';
    return s;
}

}  // namespace

// Reflects a clip in the plane x = 0: bones change sides, the sideways shift changes sign, and
// height, forward shift and timing stay. For a save the file name should be the one ending in
// _FLIP.anim, since KeeperSaveOf tells by that name that the left hand now leads.
ClipDef MirrorClip(const ClipDef& clip, const std::string& file) {
    ClipDef out;
    out.file = file;
    for (const KeyPose& pose : clip.poses) {
        KeyPose m;
        m.frame = pose.frame;
        m.lift = pose.lift;
        m.side = -pose.side;
        m.ahead = pose.ahead;
        for (const BoneRot& r : pose.rots) {
            // The swapped bone's name must outlive the clip table: look it up
            // in the rig, whose names are static.
            const std::string other = OtherSide(r.bone);
            const char* name = r.bone;
            for (const BoneDef& b : Rig())
                if (other == b.name) name = b.name;
            // A reflection in x leaves turns about x as they are and reverses turns about y and z.
            // The right arm's -0.12 about z thus becomes the left arm's +0.12, and the standing
            // pose with lowered arms maps onto itself.
            m.rots.push_back({name, r.rx, -r.ry, -r.rz});
        }
        out.poses.push_back(m);
    }
    return out;
}

const std::vector<ClipDef>& RefereeClips() {
    static const char* const names[36] = {
        "stand_re", "standtowalk_re", "standtorun_re", "walk_slow_re", "walk_re", "walktostand_re", "run_re",
        "runback_re", "runtostand_re", "backrunturn180_right_re", "turn90_left_re", "turn90_to_run_left_re",
        "turn180_left_re", "sidewalk_start_left_as_re", "sidewalk_loop_left_as_re", "sidewalk_end_left_as_re",
        "Kick_off_re", "directional_re", "warning_re", "showcard_re", "pointOut_left_re", "pointOut_run_left_re",
        "Direct Free Kick_re", "Indirect Free Kick_re", "Advantage_re", "point_walk", "changePlayer_as_re",
        "directional_left_as_re", "directional_right_as_re", "offside_start_as_re", "offside_near_as_re",
        "offside_centre_as_re", "offside_far_as_re", "Throw In_as_re", "Goal Kick_as_re", "Corner Kick_as_re",
    };
    static std::vector<ClipDef> clips;
    if (clips.empty()) {
        for (const char* n : names) {
            // Classified by the upper-case name (the referee names are lower case);
            // a referee signals with his arms, he does not kick or throw.
            std::string upper = n;
            // The cast to unsigned char is needed because toupper is undefined for negative
            // values, which a plain char may hold.
            for (char& ch : upper) ch = (char)std::toupper((unsigned char)ch);
            Motion m = MotionOf(upper);
            // Kick_off_re contains KICK and Throw In_as_re contains THROW once in upper case, and
            // both would otherwise get a player's movement. Walking, running and turning are kept
            // as classified.
            if (m == kKick || m == kThrow || m == kDive || m == kFall) m = kIdle;
            clips.push_back({std::string("referee_act\\") + n + ".anim", PosesOf(m, upper)});
        }
    }
    return clips;
}

// Wants the full path with its folder, exactly as listed. It searches the player clips alone, so
// mirrored and referee clips give null. The pointer refers to a static list that is not changed
// after it is built, so it may be kept.
const ClipDef* FindClip(const std::string& file) {
    for (const ClipDef& c : Clips())
        if (c.file == file) return &c;
    return nullptr;
}

// Scales by the ratio of model height to design height and drops the fraction. Save records do not
// pass through here; they use kDesignedToMatch without this ratio.
int DesignedToMatchUnits(float designedMetres) {
    return (int)(designedMetres * (kBodyModelHeight / kBodyDesignHeight) * 2560.0f);
}

// Works out when and where the ball is met. A save takes its record from the save table; any other
// clip is searched for a head nod and a thigh swing, with a nod taking precedence. A clip with
// neither keeps the general values set first, with contact in the middle of the clip.
ClipContact ContactOf(const ClipDef& clip) {
    bool mirrored = false;
    if (const KeeperSave* k = KeeperSaveOf(clip.file, &mirrored)) return KeeperContactOf(clip, *k, mirrored);
    const int last = clip.poses.empty() ? 0 : clip.poses.back().frame;
    ClipContact c = {last / 2, last / 2 + 2, 0, last, DesignedToMatchUnits(0.45f), DesignedToMatchUnits(0.5f), 0,
                     DesignedToMatchUnits(0.6f)};
    // A header: the pose that nods the head; the ball meets the forehead at
    // head height plus the jump's lift.
    float bestNod = 0.0f, bestSwing = 0.0f;
    int nodFrame = -1, swingFrame = -1;
    float nodLift = 0.0f;
    for (const KeyPose& p : clip.poses) {
        for (const BoneRot& r : p.rots) {
            const std::string bone = r.bone;
            // Strictly smaller, so of two equal nods the earlier one counts. The height of the
            // jump is taken from the same pose.
            if (bone == "Bip01_Head" && r.rx < bestNod) {
                bestNod = r.rx;
                nodFrame = p.frame;
                nodLift = p.lift;
            }
            // A kick: the pose that swings a thigh furthest forward.
            if ((bone == "Bip01_R_Thigh" || bone == "Bip01_L_Thigh") && r.rx < bestSwing && r.rx <= -1.0f) {
                bestSwing = r.rx;
                swingFrame = p.frame;
            }
        }
    }
    const float kHeadCentre = 1.73f;
    // The limit keeps out the slight head movement of -0.05 in the standing clips. A header nods
    // by -0.5 at frame 13 with a lift of 0.30, so the head is taken to be at 1.73 + 0.30 = 2.03
    // designed metres.
    if (nodFrame >= 0 && bestNod <= -0.3f) {
        const int head = DesignedToMatchUnits(kHeadCentre + nodLift);
        c.keyFrame = nodFrame;
        c.lastFrame = nodFrame + 1;
        c.distance = DesignedToMatchUnits(0.25f);
        c.reach = DesignedToMatchUnits(0.35f);
        c.lowHeight = head - DesignedToMatchUnits(0.25f);
        c.highHeight = head + DesignedToMatchUnits(0.25f);
    } else if (swingFrame >= 0) {
        // The thigh limit of -1.0 lets the kick's -1.3 through but not the run's -0.8. For the
        // kick clip the contact falls on frame 20 and may last until 22.
        c.keyFrame = swingFrame;
        c.lastFrame = swingFrame + 2;
        c.distance = DesignedToMatchUnits(0.55f);
        c.reach = DesignedToMatchUnits(0.4f);
        c.lowHeight = 0;
        c.highHeight = DesignedToMatchUnits(0.45f);
    }
    // Ends on the nearest key before the contact, because the poses are in rising order. For the
    // kick clip that is frame 12.
    for (const KeyPose& p : clip.poses)
        if (p.frame < c.keyFrame) c.startFrame = p.frame;
    // Falls back to the contact itself when no later key exists; otherwise the first key after it
    // is taken, frame 28 for the kick.
    c.refFrame = c.keyFrame;
    for (const KeyPose& p : clip.poses)
        if (p.frame > c.keyFrame) {
            c.refFrame = p.frame;
            break;
        }
    // The window of one or two frames after the contact may reach past a short clip. With no poses
    // at all the last frame is 0, and the window shrinks to that.
    if (c.lastFrame > last) c.lastFrame = last;
    return c;
}

}  // namespace model
}  // namespace tools
