// The sample player: a low-poly figure on the 24-name rig (23 bones and the
// mesh frame "NewModel_HD_HQ"), skinned rigidly part by part, its clips made
// from a table of key poses, and the ball and goal-frame meshes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/M3dfWriter.h"

namespace tools {
namespace model {

// Joint rotation of one bone in a key pose, radians about X, Y, Z (applied
// in that order, about the joint).
struct BoneRot {
    const char* bone;
    float rx, ry, rz;
};

// A key pose at a frame of its clip; the root is raised by `lift` metres.
struct KeyPose {
    int frame;
    float lift;
    std::vector<BoneRot> rots;
};

// A clip: its archive name and its key poses in frame order. Frames between
// key poses are interpolated when the clip is written; each frame is
// kFrameTime time units long.
struct ClipDef {
    std::string file;
    std::vector<KeyPose> poses;
};

enum { kFrameTime = 1024 };

// The rig: bone name, parent name (null for the root) and the joint position
// relative to the parent in the rest pose (metres, y up, facing +z).
struct BoneDef {
    const char* name;
    const char* parent;
    float x, y, z;
};
const std::vector<BoneDef>& Rig();

// The clip table (stand, walk, run, kick ...): adding a clip is adding a row.
// The first four rows are the hand-made stand, walk, run and kick; the rows
// after them name every other unmirrored player clip ("act\\NNN_....anim",
// clips 0-236 of the game) and give each one a motion of its kind (idle,
// walk, run, kick, turn, jump, header, dive, fall, get-up, throw, clap,
// celebration, seated), so that every clip file the game loads exists.
const std::vector<ClipDef>& Clips();
// The archive names of the 237 unmirrored player clips, by clip number
// (numbers that share a file repeat its name).
const std::vector<std::string>& PlayerClipFiles();

// Model-space rest position of a bone's joint.
void RestPosition(const char* bone, float out[3]);
// Local matrix of a bone for a set of joint rotations (rest offset, then
// the rotation about the joint).
m3df::Mat4 LocalMatrix(const BoneDef& b, float rx, float ry, float rz);

// The skinned player: top-level frames "Bip01" (skeleton) and
// "NewModel_HD_HQ" (body mesh, format 0x112, every vertex weighted 1 to one bone).
std::vector<m3df::Frame> PlayerFrames(const std::string& texture);
std::vector<uint8_t> PlayerSmesh(const std::string& texture);
// A clip as a first-generation ".anim" (one set, one track per bone).
std::vector<uint8_t> ClipAnim(const ClipDef& clip);
// The joint rotations of a clip at a frame (linear between key poses).
void PoseAt(const ClipDef& clip, float frame, const char* bone, float* rx, float* ry, float* rz, float* lift);

// Ball of the given radius (format 0x102) and the goal frame: two posts and
// a crossbar (format 0x112), goal mouth 7.32 x 2.44 m.
std::vector<uint8_t> BallMesh(float radius, const std::string& texture);
std::vector<uint8_t> GoalFrameMesh(const std::string& texture);
// A short-hair cap (format 0x112) in the space of the head bone "Bip01_Head":
// a flat box over the top and the back of the head.
std::vector<uint8_t> HairMesh(const std::string& texture);

}  // namespace model
}  // namespace tools
