// The goalkeeper's save clips and their key-frame records: where the hands
// are at the contact frame, that the record says the same, that the contact
// comes early enough to meet a shot, and that the outfield records are what
// they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/lib/PlayerModel.h"

namespace {

using namespace tools::model;

const int kMetre = 2560;
const int kCatchRange = 1500;  // the keeper's catch range around his hands (default)

const ClipDef& Clip(const std::string& name)
{
    const ClipDef* c = FindClip("act\\" + name + ".anim");
    EXPECT_NE(c, nullptr) << name;
    static const ClipDef empty;
    return c ? *c : empty;
}

struct Hand {
    float x, y, z;
};

Hand HandAt(const ClipDef& clip, float frame)
{
    float h[3] = {0, 0, 0};
    EXPECT_TRUE(KeeperHandPoint(clip, frame, h)) << clip.file;
    return {h[0], h[1], h[2]};
}

const char* const kSaves[] = {
    "090_GK_RUSH_OUT",      "092_GK_SAVE_MID_GROUND",          "093_GK_SAVE_RIGHT_JUMP",
    "094_GK_SAVE_RIGHT_LOW", "095_GK_SAVE_RIGHT_SIDE_DOWN",    "100_GK_CATCHBALL",
    "101_GK_SAVE_UP",       "102_GK_SAVE_WARD",                "105_GK_CATCHBALL_MID",
    "120_GK_SAVE_BACK_HIGH", "121_GK_SAVE_DOWN",               "122_GK_SAVE_RIGHT_SIDE_DOWN_LOSE",
    "123_GK_SAVE_RIGHT_LOW_LOSE", "124_GK_SAVE_RIGHT_JUMP_LOSE",
};

TEST(KeeperKeyFrames, FramesFitAShotAndTheClip)
{
    for (const char* name : kSaves) {
        SCOPED_TRACE(name);
        const ClipDef& clip = Clip(name);
        ASSERT_FALSE(clip.poses.empty());
        const ClipContact c = ContactOf(clip);
        // The keeper decides within 15 m of the ball, which a 25-30 m/s shot
        // covers in 10-12 ball frames of 50 ms: a save at his body meets it
        // well within that (at most 9 frames), a dive of two metres to the
        // side only just (at most 12: a hard shot placed wide beats him).
        const bool toTheSide = std::string(name).find("_RIGHT_") != std::string::npos;
        EXPECT_GE(c.keyFrame, 3);
        EXPECT_LE(c.keyFrame, toTheSide ? 12 : 9);
        EXPECT_EQ(c.startFrame, 0);
        EXPECT_GT(c.lastFrame, c.keyFrame);
        EXPECT_GE(c.endFrame, c.lastFrame);
        // The end frame is the clip's last ball frame as the animation
        // library counts it: (clip frames + 2) * 2 / 3 frames in all.
        const int clipFrames = clip.poses.back().frame;
        EXPECT_EQ(c.endFrame, (clipFrames + 2) * 2 / 3 - 1);
        EXPECT_LE(c.lastFrame * 3 / 2, clipFrames);
        // Every stored value fits a signed byte (hundreds for the geometry).
        for (int v : {c.distance, c.reach, c.lowHeight, c.highHeight})
            EXPECT_LE(v, 12700);
        EXPECT_LE(c.endFrame, 127);
    }
}

TEST(KeeperKeyFrames, TheRecordAgreesWithTheContactPose)
{
    for (const char* name : kSaves) {
        SCOPED_TRACE(name);
        const ClipDef& clip = Clip(name);
        const ClipContact c = ContactOf(clip);
        const float contact = (float)(c.keyFrame * 3 / 2);
        const Hand h = HandAt(clip, contact);
        // The ball heights the record accepts bracket the hands' height.
        EXPECT_LE(c.lowHeight, h.y + 1);
        EXPECT_GE(c.highHeight, h.y - 1);
        EXPECT_EQ(c.distance, 0);
        EXPECT_GT(c.reach, 0);
        // The hand point is read up to two clip frames after the contact
        // frame: the pose holds there.
        for (int late = 1; late <= 2; ++late) {
            const Hand l = HandAt(clip, contact + (float)late);
            EXPECT_NEAR(l.x, h.x, 1.0f);
            EXPECT_NEAR(l.y, h.y, 1.0f);
            EXPECT_NEAR(l.z, h.z, 1.0f);
        }
    }
}

TEST(KeeperKeyFrames, HandsReachWhereTheSaveSays)
{
    // side: the hands' distance to the side at contact (match units, signed:
    // + his left); the ball may be up to reach + catch range further out.
    const struct {
        const char* name;
        float sideMin, sideMax;  // metres, signed
        float yMin, yMax;        // hand height, metres
        float coverMin;          // metres to the side the save covers at least
        int highAtLeast;         // metres x 100: the highest ball the record meets
    } cases[] = {
        {"093_GK_SAVE_RIGHT_JUMP", -2.3f, -1.5f, 1.5f, 2.2f, 2.5f, 240},
        {"094_GK_SAVE_RIGHT_LOW", -2.3f, -1.5f, 0.0f, 0.4f, 2.5f, 0},
        {"095_GK_SAVE_RIGHT_SIDE_DOWN", -2.0f, -1.2f, 0.5f, 1.1f, 2.2f, 0},
        {"122_GK_SAVE_RIGHT_SIDE_DOWN_LOSE", -2.4f, -1.6f, 0.6f, 1.2f, 2.6f, 0},
        {"123_GK_SAVE_RIGHT_LOW_LOSE", -2.6f, -1.8f, 0.0f, 0.4f, 2.8f, 0},
        {"124_GK_SAVE_RIGHT_JUMP_LOSE", -2.5f, -1.7f, 1.7f, 2.4f, 2.8f, 240},
        {"101_GK_SAVE_UP", -0.1f, 0.1f, 2.3f, 2.7f, 0.0f, 240},
        {"120_GK_SAVE_BACK_HIGH", -0.1f, 0.1f, 2.2f, 2.7f, 0.0f, 240},
        {"100_GK_CATCHBALL", -0.1f, 0.1f, 1.1f, 1.6f, 0.0f, 170},
        {"105_GK_CATCHBALL_MID", -0.1f, 0.1f, 0.7f, 1.1f, 0.0f, 120},
        {"092_GK_SAVE_MID_GROUND", -0.1f, 0.1f, 0.0f, 0.3f, 0.0f, 0},
        {"102_GK_SAVE_WARD", 0.6f, 1.3f, 0.8f, 1.4f, 1.5f, 0},
        {"121_GK_SAVE_DOWN", -1.0f, -0.5f, 0.0f, 0.4f, 1.2f, 0},
        {"090_GK_RUSH_OUT", -0.9f, -0.3f, 0.0f, 0.4f, 0.0f, 0},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        const ClipDef& clip = Clip(t.name);
        const ClipContact c = ContactOf(clip);
        const Hand h = HandAt(clip, (float)(c.keyFrame * 3 / 2));
        EXPECT_GE(h.x, t.sideMin * kMetre);
        EXPECT_LE(h.x, t.sideMax * kMetre);
        EXPECT_GE(h.y, t.yMin * kMetre);
        EXPECT_LE(h.y, t.yMax * kMetre);
        const float cover = std::fabs(h.x) + (float)(c.reach + kCatchRange);
        EXPECT_GE(cover, t.coverMin * kMetre);
        EXPECT_LE(cover, 3.3f * kMetre);
        EXPECT_GE(c.highHeight, t.highAtLeast * kMetre / 100);
        // Low saves meet a ball on the grass.
        if (t.yMax <= 0.4f) {
            EXPECT_EQ(c.lowHeight, 0);
        }
    }
}

TEST(KeeperKeyFrames, TheMirroredDiveGoesToTheOtherSide)
{
    for (const char* name : {"093_GK_SAVE_RIGHT_JUMP", "094_GK_SAVE_RIGHT_LOW", "090_GK_RUSH_OUT",
                             "124_GK_SAVE_RIGHT_JUMP_LOSE"}) {
        SCOPED_TRACE(name);
        const ClipDef& clip = Clip(name);
        const ClipDef mirrored = MirrorClip(clip, "act\\" + std::string(name) + "_FLIP.anim");
        const float contact = (float)(ContactOf(clip).keyFrame * 3 / 2);
        // The mirrored clip has the same record, its hands on the other side.
        const ClipContact a = ContactOf(clip), m = ContactOf(mirrored);
        EXPECT_EQ(m.keyFrame, a.keyFrame);
        EXPECT_EQ(m.lastFrame, a.lastFrame);
        EXPECT_EQ(m.endFrame, a.endFrame);
        EXPECT_EQ(m.reach, a.reach);
        EXPECT_EQ(m.lowHeight, a.lowHeight);
        EXPECT_EQ(m.highHeight, a.highHeight);
        const Hand h = HandAt(clip, contact), hm = HandAt(mirrored, contact);
        EXPECT_NEAR(hm.x, -h.x, 1.0f);
        EXPECT_NEAR(hm.y, h.y, 1.0f);
        for (const char* bone : {"Bip01_L_Finger0", "Bip01_R_Finger0", "Bip01"}) {
            float a[3], b[3];
            BonePointAt(clip, contact, bone, a);
            std::string other = bone;
            if (other.find("_L_") != std::string::npos)
                other[6] = 'R';
            else if (other.find("_R_") != std::string::npos)
                other[6] = 'L';
            BonePointAt(mirrored, contact, other.c_str(), b);
            EXPECT_NEAR(b[0], -a[0], 1e-5f) << bone;
            EXPECT_NEAR(b[1], a[1], 1e-5f) << bone;
            EXPECT_NEAR(b[2], a[2], 1e-5f) << bone;
        }
    }
}

TEST(KeeperKeyFrames, OutfieldClipsKeepTheirRecords)
{
    const struct {
        const char* name;
        int key, last, start, ref, distance, reach, low, high;
    } cases[] = {
        {"050_KICK", 20, 22, 12, 28, 1067, 776, 0, 873},
        {"000_WAIT", 30, 32, 0, 60, 873, 970, 0, 1164},
        {"089_GK_GUARD", 12, 14, 0, 24, 873, 970, 0, 1164},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        const ClipDef& clip = Clip(t.name);
        EXPECT_FALSE(IsKeeperSaveClip(clip.file));
        float h[3];
        EXPECT_FALSE(KeeperHandPoint(clip, 0.0f, h));
        const ClipContact c = ContactOf(clip);
        EXPECT_EQ(c.keyFrame, t.key);
        EXPECT_EQ(c.lastFrame, t.last);
        EXPECT_EQ(c.startFrame, t.start);
        EXPECT_EQ(c.refFrame, t.ref);
        EXPECT_EQ(c.distance, t.distance);
        EXPECT_EQ(c.reach, t.reach);
        EXPECT_EQ(c.lowHeight, t.low);
        EXPECT_EQ(c.highHeight, t.high);
        EXPECT_EQ(c.endFrame, 0);
        for (const KeyPose& p : clip.poses) {
            EXPECT_EQ(p.side, 0.0f);
            EXPECT_EQ(p.ahead, 0.0f);
        }
    }
}

}  // namespace
