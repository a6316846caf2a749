// The sample player: a low-poly figure on the 24-name rig (23 bones and the
// mesh frame "NewModel_HD_HQ"), skinned rigidly part by part, its clips made
// from a table of key poses, and the ball and goal-frame meshes.
//
// Units. Every position written here (vertices, joint offsets, translation
// keys, bounding spheres) is in the 3D device's scene units: a render unit
// is 1/16 of a match unit (160 per metre) and a scene unit is 4,096 render
// units, so 1 m = 160 / 4096 = 0.0390625 scene units. The files store the
// positions multiplied by 4096, i.e. in render units. Rotations are radians
// and have no unit to convert.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/M3dfWriter.h"

namespace tools {
namespace model {

// Scene units per metre of the pitch.
constexpr float kSceneUnitsPerMetre = 160.0f / 4096.0f;

// The match draws a body with the uniform scale (player height / 1.41 m), so
// the body is modelled 1.41 m tall: drawn at scale 1 it is a 1.41 m person,
// and a 1.81 m player is drawn at 1.2837. The tables below design the figure
// in metres as a 1.86 m person (top of the head); kBodyScale turns a
// designed metre into scene units of the 1.41 m model. The head's centre
// (1.73 m designed) then sits 210 render units up, the height the match
// lifts a header's contact point to.
constexpr float kBodyDesignHeight = 1.86f;
constexpr float kBodyModelHeight = 1.41f;
constexpr float kBodyScale = kSceneUnitsPerMetre * kBodyModelHeight / kBodyDesignHeight;

// The ball is drawn at 2600/4096 of its mesh size with its centre 20 render
// units (0.125 m) above its ground point; a mesh of radius 20/2600 scene
// units therefore rests on the grass.
constexpr float kBallMeshRadius = 20.0f / 2600.0f;

// Goal frame ("Cage.mesh"): the stadium draws it at uniform scale 1.098 with
// its origin at x = +/-8,463 render units (the -x one turned half a turn),
// so in the mesh the goal mouth faces -x and spans z. The match's goal:
// goal line at 8,448 render units, post axes at z = +/-633.75 (10,140 match
// units), crossbar axis 400 high (6,400), net back at 8,848 (141,568).
constexpr float kCageDrawScale = 1.098f;
constexpr float kCageOriginX = 8463.0f;   // render units

// Joint rotation of one bone in a key pose, radians about X, Y, Z (applied
// in that order, about the joint).
struct BoneRot {
    const char* bone;
    float rx, ry, rz;
};

// A key pose at a frame of its clip; the root is raised by `lift` designed
// metres (scaled by kBodyScale when written). A goalkeeper's dive also
// carries the root sideways (`side`, +x is the player's left) and forward
// (`ahead`, +z), in designed metres as well.
struct KeyPose {
    int frame;
    float lift;
    std::vector<BoneRot> rots;
    float side = 0.0f;
    float ahead = 0.0f;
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
// relative to the parent in the rest pose (scene units, y up, facing +z).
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

// The separately stored mirrored clips (game clip numbers 238-313): each
// one's archive name and the unmirrored clip number it mirrors. Numbers that
// share a file repeat its name.
struct MirroredClip {
    int number;
    int source;
    std::string file;
};
const std::vector<MirroredClip>& MirroredClips();
// A clip mirrored left for right: left and right bones swap their poses and
// the turns about the vertical and the forward axis change sign.
ClipDef MirrorClip(const ClipDef& clip, const std::string& file);
// The 36 referee clips ("referee_act\\....anim"), each with a motion of its
// kind chosen from its name.
const std::vector<ClipDef>& RefereeClips();
// The clip of an archive name among Clips(), null when absent.
const ClipDef* FindClip(const std::string& file);

// Where a clip touches the ball, derived from its key poses. Frames are clip
// frames; heights and distances are match units (2,560 per metre) of the
// body drawn at scale 1.
struct ClipContact {
    int keyFrame;    // the frame of the contact
    int lastFrame;   // the last frame the contact may still happen
    int startFrame;  // the frame the approach to the contact starts
    int refFrame;    // the frame the contact movement ends
    int distance;    // in front of the player
    int reach;       // radius around the contact point
    int lowHeight;
    int highHeight;
    int endFrame = 0;  // goalkeeper saves: the frame the save's clip ends
};
// Outfield clips: contact from the kick or header pose. Goalkeeper save clips
// ("GK_SAVE..." / "GK_CATCHBALL..." / "GK_RUSH_OUT"): frames are 50 ms ball
// frames (1.5 clip frames each) and the geometry is the keeper's hand point:
// `distance` and `reach` the least and most horizontal distance of the ball
// from the hands, the heights the ball heights the save can meet.
ClipContact ContactOf(const ClipDef& clip);
// True for the goalkeeper save clips whose poses and record come from the
// keeper save table (their mirrored "..._FLIP" files too).
bool IsKeeperSaveClip(const std::string& file);
// Where the keeper's hands are in a save clip at a clip frame, in match units
// of the body drawn at scale 1 (x: + left, y: height, z: + forward): the
// midpoint of the two finger points, or the leading hand (the right one, the
// left one in a mirrored clip) for the saves that reach with one hand. False
// for a clip that is not a keeper save.
bool KeeperHandPoint(const ClipDef& clip, float frame, float out[3]);
// Model-space position of a bone's joint at a clip frame (scene units), root
// lift and shift included.
void BonePointAt(const ClipDef& clip, float frame, const char* bone, float out[3]);
// Match units of a designed height (metres of the 1.86 m design) on the
// body drawn at scale 1.
int DesignedToMatchUnits(float designedMetres);

// Model-space rest position of a bone's joint.
void RestPosition(const char* bone, float out[3]);
// Local matrix of a bone for a set of joint rotations (rest offset, then
// the rotation about the joint).
m3df::Mat4 LocalMatrix(const BoneDef& b, float rx, float ry, float rz);

// The skinned player: top-level frames "Bip01" (skeleton) and
// "NewModel_HD_HQ" (body mesh, format 0x112, every vertex weighted 1 to one bone).
// Its UVs sample the kit texture layout of KitLayout.h.
std::vector<m3df::Frame> PlayerFrames(const std::string& texture);
std::vector<uint8_t> PlayerSmesh(const std::string& texture);

// The bodies the match draws, on the same rig. Level of detail 0 (far) has
// the fewest faces and 4 (close-ups) the most; each level has more faces than
// the one below it. A keeper's forearms sample the kit's long sleeves and his
// hands are a second subset that draws with the gloves texture; a linesman
// carries a flag in his right hand, a subset of its own. A mirrored body
// (drawn with the scale (-1, 1, 1)) samples every region of the kit texture
// mirrored, so that names and numbers read right once the body is mirrored.
enum BodyKind { kBodyOutfield, kBodyKeeper, kBodyReferee, kBodyLinesman };
struct BodyStyle {
    int lod = 4;
    BodyKind kind = kBodyOutfield;
    bool mirrored = false;
};
// Texture names of the second subsets (looked up in the match's texture
// manager, which holds them under these names).
extern const char* const kGlovesTexture;
extern const char* const kLinesmanFlagTexture;
std::vector<m3df::Frame> PlayerFrames(const std::string& texture, const BodyStyle& style);
std::vector<uint8_t> PlayerSmesh(const std::string& texture, const BodyStyle& style);
// Faces of a body (all subsets).
int BodyFaceCount(const BodyStyle& style);
// A clip as a first-generation ".anim" (one set, one track per bone).
std::vector<uint8_t> ClipAnim(const ClipDef& clip);
// The joint rotations of a clip at a frame (linear between key poses) and
// the root's lift in scene units.
void PoseAt(const ClipDef& clip, float frame, const char* bone, float* rx, float* ry, float* rz, float* lift);

// Ball of the given radius in scene units (format 0x102) and the goal frame
// (format 0x112): two posts and a crossbar on the goal line where the match
// bounces the ball off them, and a thin rear frame round the net's box.
std::vector<uint8_t> BallMesh(float radius, const std::string& texture);
std::vector<uint8_t> GoalFrameMesh(const std::string& texture);
// Hair of the head patch (format 0x112): the skinned body draws it at the
// head bone "Bip01_Head" through the patch offset (a quarter turn about Z,
// half a turn about Y, then a small shift), so the vertices are stored in
// that patch space; placed, they sit on the head. Variant 1 is a short cap,
// 0 a fuller mop down to the neck, 2 a crest. The UVs sample the hair-colour
// strip of the kit texture.
std::vector<uint8_t> HairMesh(int variant, const std::string& texture);
// The patch offset of the head patch (patch space to head-bone space).
m3df::Mat4 HeadPatchOffset();

}  // namespace model
}  // namespace tools
