// "KeyFrameInfo.dat": one key-frame record per player behaviour (0-345),
// derived from the clip the behaviour plays so that the contact frame, the
// reach and the heights fit the generated clips: a kick touches the ball on
// the frame its swing is furthest forward, a header on the frame the head
// nods, at head height plus the jump's lift. A goalkeeper's save (behaviours
// 151-189 that play a save clip) reads its record differently: contact frame,
// the frame its movement after the contact ends, the clip's first frame,
// the reach and height ranges around his hand point and the save's last
// frame, all made from the same table as the save clip's poses.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/gendata/GenContext.h"
#include "tools/lib/KeyFrameWriter.h"
#include "tools/lib/PlayerModel.h"

namespace {

const int kBehaviors = 346;

// Clip of behaviours 0-251 (the game's behaviour table).
const int kBehaviorClip[252] = {
    0,   1,   2,   3,   2,   3,   4,   5,   5,   6,   6,   7,   7,   8,   9,   10,  11,  12,  13,  13,  14,
    14,  15,  15,  16,  16,  17,  17,  18,  19,  20,  23,  21,  21,  22,  23,  24,  25,  26,  25,  26,  27,
    27,  28,  30,  30,  28,  29,  31,  32,  32,  34,  33,  35,  35,  36,  36,  37,  37,  38,  38,  39,  39,
    40,  40,  41,  41,  42,  42,  43,  43,  44,  45,  46,  44,  45,  46,  47,  48,  48,  49,  49,  50,  50,
    51,  51,  52,  52,  53,  54,  54,  55,  55,  56,  57,  57,  58,  59,  59,  60,  61,  62,  63,  63,  64,
    64,  65,  65,  66,  66,  67,  67,  68,  68,  69,  69,  70,  70,  71,  71,  72,  72,  73,  73,  74,  75,
    76,  76,  50,  87,  88,  88,  51,  51,  77,  78,  79,  80,  81,  106, 82,  83,  83,  84,  84,  85,  86,
    87,  88,  88,  89,  90,  90,  91,  92,  93,  93,  94,  94,  95,  95,  96,  97,  98,  99,  100, 101, 102,
    102, 103, 103, 104, 104, 105, 107, 108, 119, 119, 120, 120, 121, 121, 122, 122, 123, 123, 90,  90,  95,
    95,  0,   111, 111, 112, 112, 110, 109, 113, 114, 115, 25,  26,  25,  26,  116, 116, 117, 45,  46,  124,
    125, 126, 118, 0,   127, 127, 0,   0,   53,  53,  86,  53,  25,  26,  25,  26,  34,  33,  29,  31,  21,
    21,  22,  63,  63,  18,  19,  61,  62,  129, 130, 131, 132, 133, 134, 135, 136, 139, 140, 141, 142, 143,
};

// A standing reception meets a ball that is already close: the player
// enters its clip 4 frames (of 50 ms) before the touch, not at the start of the
// wind-up, so that a trap can still be found when a pass is a few steps
// away. The 45-degree turns with the ball likewise start 6 frames before
// their touch, so that a dribbler's turn fits between two pushes. The
// passing kicks are entered 1 frame before the touch: a carrier dribbling
// at run speed has pushed the ball about 1,500 ahead, and over a longer
// lead-in it rolls out of the kick's reach, so no pass on the run could be
// struck.
int LateEntryFrame(const std::string& clip, int keyFrame) {
    static const char* const kStandingReceptions[] = {"018_CONTROL.anim", "019_CONTROL_LOW.anim",
                                                      "020_CONTROL_HIGH.anim", "021_STOPBALL.anim",
                                                      "128_CONTROL_FAR.anim"};
    static const char* const kHalfTurns[] = {"025_TURN45_WITHBALL_LEFT.anim", "026_TURN45_WITHBALL_RIGHT.anim"};
    static const char* const kPassingKicks[] = {"050_KICK.anim", "053_KICK_FAST.anim"};
    auto endsWith = [&clip](const char* name) {
        const std::string n(name);
        return clip.size() >= n.size() && clip.compare(clip.size() - n.size(), n.size(), n) == 0;
    };
    for (const char* n : kStandingReceptions)
        if (endsWith(n)) return keyFrame > 4 ? keyFrame - 4 : 0;
    for (const char* n : kHalfTurns)
        if (endsWith(n)) return keyFrame > 6 ? keyFrame - 6 : 0;
    for (const char* n : kPassingKicks)
        if (endsWith(n)) return keyFrame > 1 ? keyFrame - 1 : 0;
    return -1;
}

// The kicks played along the ground (passes, long balls, crosses, shots,
// volleys and slide shots; not the headers): the kick state carries the
// kicker through the contact offset during its run-up, so the reach is the
// step he can still adjust by on his way into the ball (about 0.6 m), not
// the foot's own sweep. With the foot's 0.3 m a dribbler on the run, whose
// ball rolls ahead of him, almost never found the kick he had chosen: most
// chosen shots and passes were dropped and he dribbled on.
bool IsGroundKick(int behavior, const tools::model::ClipContact& c) {
    const bool kick = behavior >= 82 && behavior <= 133 && c.lowHeight == 0 && c.keyFrame > 0;
    return kick || behavior == 218 || behavior == 219 || behavior == 221 || behavior == 233 || behavior == 234;
}
const int kGroundKickReach = 1500;

const int kTackleContactFrame = 5;
const int kTackleLastFrame = 6;

bool IsStandingTackleClip(const std::string& clip) {
    const std::string n("086_TACKLE.anim");
    return clip.size() >= n.size() && clip.compare(clip.size() - n.size(), n.size(), n) == 0;
}

// The standing tackle (in 50 ms frames): a lunge whose foot meets the ball
// at the contact frame. The tackler steps in and turns toward the ball until
// that frame (his movement window ends there too, so the whole step is made
// by the time the foot arrives), and the foot stays in the ball's path for a
// few frames after it. A contact on the very first frame would leave no time
// to step or turn: the tackle would only meet a ball already at his foot.
void StandingTackleContact(tools::model::ClipContact& c) {
    c.keyFrame = kTackleContactFrame;
    c.refFrame = kTackleContactFrame;
    c.startFrame = 0;
    c.lastFrame = kTackleLastFrame;
}

// A clip frame (33 ms, 1,024 animation units) as a 50 ms frame, truncated.
int ToBallFrames(int clipFrame) { return clipFrame * 2 / 3; }

// The clip a behaviour plays; -1 for the behaviours without a clip.
int ClipOfBehavior(int b) {
    if (b < 252) return kBehaviorClip[b];
    if (b <= 253) return 144;
    if (b <= 297) return b - 108;
    if (b <= 305) return -1;
    return b - 116;
}

bool GenKeyFrames(gendata::GenContext& ctx) {
    using namespace tools::model;
    const std::vector<std::string>& files = PlayerClipFiles();
    std::vector<tools::KeyFrameRecord> records(kBehaviors);
    for (int b = 0; b < kBehaviors; ++b) {
        const int clip = ClipOfBehavior(b);
        if (clip < 0) continue;
        const ClipDef* def = clip < (int)files.size() ? FindClip(files[clip]) : nullptr;
        if (!def) {
            std::printf("gen_keyframes: behaviour %d has no clip %d\n", b, clip);
            return false;
        }
        ClipContact c = ContactOf(*def);
        // The player states count a record's frames in 50 ms frames (the
        // clip's frame count of the animation library, (frames + 2) x 2 / 3):
        // the outfield contacts are found on the clip's 33 ms frames and
        // converted here; a keeper save's record is made in 50 ms frames.
        if (!IsKeeperSaveClip(def->file)) {
            c.keyFrame = ToBallFrames(c.keyFrame);
            c.lastFrame = ToBallFrames(c.lastFrame);
            c.startFrame = ToBallFrames(c.startFrame);
            c.refFrame = ToBallFrames(c.refFrame);
        }
        if (IsStandingTackleClip(files[clip])) StandingTackleContact(c);
        const int late = LateEntryFrame(files[clip], c.keyFrame);
        if (late >= 0 && late > c.startFrame) c.startFrame = late;
        if (IsGroundKick(b, c) && c.reach < kGroundKickReach) c.reach = kGroundKickReach;
        tools::KeyFrameRecord& r = records[b];
        r.keyFrame = (int8_t)c.keyFrame;
        r.lastFrame = (int8_t)c.lastFrame;
        r.geometry[0] = tools::KeyFrameHundreds(c.distance);
        r.geometry[1] = 0;
        r.geometry[2] = tools::KeyFrameHundreds(c.reach);
        r.geometry[3] = tools::KeyFrameHundreds(c.lowHeight);
        r.geometry[4] = tools::KeyFrameHundreds(c.highHeight);
        r.startFrame = (uint8_t)c.startFrame;
        r.contactDir = (int8_t)c.endFrame;  // 0 except for the keeper's saves
        r.refFrame = (int8_t)c.refFrame;
    }
    ctx.res.Add("KeyFrameInfo.dat", tools::WriteKeyFrameInfo(records));
    return true;
}

// After the models: the records are read off the clip table.
gendata::StepRegistrar reg("keyframes", 310, GenKeyFrames);

}  // namespace
