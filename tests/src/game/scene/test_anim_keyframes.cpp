// Behaviour tables and the key-frame file: lookups, record expansion, bad
// counts, and the generated file against the generated clips.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "src/game/scene/KeyframeInfoDefine.h"
#include "tools/lib/KeyFrameWriter.h"
#include "tools/lib/PlayerModel.h"

namespace {

// Checks the behaviour lookups, the loading of the key-frame table from bytes, and the agreement
// of generated key-frame records with the generated clips. The loading tests build a buffer with
// tools::WriteKeyFrameInfo, pass it to the loader and read entries back by behaviour number. The
// table outlives a single test, so the fixture clears it before and after each one; within a test,
// a second load works on top of what the first left unless the table is cleared in between.
class KeyFrames : public ::testing::Test {
protected:
    void SetUp() override { ClearKeyFrameInfo(); }
    void TearDown() override { ClearKeyFrameInfo(); }

    static int Load(const std::vector<uint8_t>& bytes) { return LoadKeyFrameInfoFromBuffer(bytes.data(), bytes.size()); }
    static _PlayerKeyFrameInfo Entry(int b)
    {
        _PlayerKeyFrameInfo k;
        // This is an EXPECT because gtest's fatal ASSERT macros cannot be used in a function that
        // returns a value. Entries that were never loaded also pass, since a cleared entry is
        // still readable.
        EXPECT_EQ(1, GetPlayerKeyFrameInfo(b, &k));
        return k;
    }
};

TEST(BehaviorTables, ActionOfBehavior)
{
    // Behaviours may share an action (2 and 4 both give 2), and the two numbers may differ (128
    // gives 50). The out-of-range -1 gives 0, so a result of 0 alone does not tell a valid
    // behaviour from an invalid one.
    const struct {
        int behavior, action;
    } cases[] = {{0, 0},     {2, 2},     {4, 2},     {31, 23},   {128, 50},  {139, 106}, {190, 0},
                 {213, 0},   {216, 0},   {217, 0},   {251, 143}, {252, 0},   {345, 0},   {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.action, GetPlayerActionFromBehavior(c.behavior)) << c.behavior;
}

TEST(BehaviorTables, FlipAndSets)
{
    for (int b = 0; b <= 6; ++b)
        EXPECT_EQ(0, IsFlipBehavior(b)) << b;
    // The flip set is not a plain range: 7 and 10 belong to it while 8 does not.
    for (int b : {7, 10, 23, 238, 204})
        EXPECT_EQ(1, IsFlipBehavior(b)) << b;
    for (int b : {8, 22, 186, 188, 239, 300})
        EXPECT_EQ(0, IsFlipBehavior(b)) << b;
    for (int b : {151, 152, 154, 160, 165, 166, 173, 176, 177, 180, 189})
        EXPECT_EQ(1, IsKickSaveBehavior(b)) << b;
    for (int b : {150, 153, 161, 174, 190})
        EXPECT_EQ(0, IsKickSaveBehavior(b)) << b;
    // This set overlaps the kick-save set without matching it: 154 is in both, 151 only in the
    // kick-save set.
    for (int b : {154, 160, 166, 180, 185, 188, 189})
        EXPECT_EQ(1, IsDifferentOrigBehavior(b)) << b;
    for (int b : {151, 153, 161, 186, 187, 190})
        EXPECT_EQ(0, IsDifferentOrigBehavior(b)) << b;
}

TEST_F(KeyFrames, RecordBytesExpand)
{
    tools::KeyFrameRecord r;
    r.keyFrame = -5;
    r.lastFrame = 30;
    // Loading multiplies these signed bytes by 100, so -3 becomes -300 and 127, the largest
    // possible, becomes 12700.
    const int8_t geometry[5] = {-3, 4, 12, -1, 127};
    std::memcpy(r.geometry, geometry, sizeof geometry);
    // 200 does not fit a signed byte and would come back as -56 if the loader read this field as
    // signed; the negative values around it check the opposite mistake.
    r.startFrame = 200;
    r.contactDir = -2;
    r.refFrame = -7;
    // A record's position is its behaviour number. The three default records in front also show up
    // a wrong record size, which would shift the bytes of record 3.
    std::vector<tools::KeyFrameRecord> records(4);
    records[3] = r;
    ASSERT_EQ(1, Load(tools::WriteKeyFrameInfo(records)));
    const _PlayerKeyFrameInfo k = Entry(3);
    EXPECT_EQ(-5, k.m_nKeyFrame);
    EXPECT_EQ(30, k.m_nLastFrame);
    EXPECT_EQ(-300, k.m_nContactDist);
    EXPECT_EQ(400, k.m_nClearance);
    EXPECT_EQ(1200, k.m_nReach);
    EXPECT_EQ(-100, k.m_nLowHeight);
    EXPECT_EQ(12700, k.m_nHighHeight);
    EXPECT_EQ(200, k.m_nLeadFrames);
    EXPECT_EQ(-2, k.m_nContactDir);
    EXPECT_EQ(-7, k.m_nSecondFrame);
    EXPECT_EQ(3, k.m_nAction);  // behaviour 3 plays clip 3
    EXPECT_EQ(3, k.m_nBehavior);
}

TEST_F(KeyFrames, CountsAndShortFiles)
{
    std::vector<tools::KeyFrameRecord> records(3);
    for (int i = 0; i < 3; ++i)
        records[i].keyFrame = (int8_t)(10 + i);
    // A count of 0 leaves the table as it was.
    ASSERT_EQ(1, Load(tools::WriteKeyFrameInfo(records)));
    EXPECT_EQ(1, Load(tools::WriteKeyFrameInfo({})));
    EXPECT_EQ(12, Entry(2).m_nKeyFrame);
    ClearKeyFrameInfo();
    // A file that claims more records than it holds loads what is there.
    EXPECT_EQ(0, Load(tools::WriteKeyFrameInfo(records, 1000)));
    // The result 0 reports the shortfall, yet the three complete records are kept.
    EXPECT_EQ(10, Entry(0).m_nKeyFrame);
    EXPECT_EQ(12, Entry(2).m_nKeyFrame);
    EXPECT_EQ(0, Entry(3).m_nKeyFrame);
    // A cut last record is not read.
    ClearKeyFrameInfo();
    std::vector<uint8_t> cut = tools::WriteKeyFrameInfo(records);
    // One missing byte spoils only the third record. The clear above matters here: without it,
    // entry 2 would still hold 12 from the load before.
    cut.resize(cut.size() - 1);
    EXPECT_EQ(0, Load(cut));
    EXPECT_EQ(11, Entry(1).m_nKeyFrame);
    EXPECT_EQ(0, Entry(2).m_nKeyFrame);
    // A negative count, a header alone, nothing at all.
    EXPECT_EQ(0, Load({0xFF, 0xFF, 0xFF, 0xFF}));
    // 11 comes from the cut file, so a refused load leaves the earlier entries alone.
    EXPECT_EQ(11, Entry(1).m_nKeyFrame);
    EXPECT_EQ(0, LoadKeyFrameInfoFromBuffer(nullptr, 0));
    EXPECT_EQ(0, Load({1, 0}));
}

TEST_F(KeyFrames, MoreRecordsThanBehaviorsFillTheTableOnly)
{
    std::vector<tools::KeyFrameRecord> records(400);
    // The remainder keeps the value within a signed byte; record 345 holds 45.
    for (size_t i = 0; i < records.size(); ++i)
        records[i].keyFrame = (int8_t)(i % 100);
    // Surplus records are not an error: entries 0 to 345 are filled and the other 54 records are
    // ignored.
    EXPECT_EQ(1, Load(tools::WriteKeyFrameInfo(records)));
    EXPECT_EQ(345 % 100, Entry(345).m_nKeyFrame);
    EXPECT_EQ(345, Entry(345).m_nBehavior);
    _PlayerKeyFrameInfo k;
    // The 9 is a marker: a failed lookup must overwrite the caller's record with 0 instead of
    // leaving old values in it.
    k.m_nKeyFrame = 9;
    EXPECT_EQ(0, GetPlayerKeyFrameInfo(346, &k));
    EXPECT_EQ(0, k.m_nKeyFrame);
}

// The generated records fit the generated clips: a kick's contact is the
// frame its swing is furthest forward, a header's the frame the head nods,
// at head height plus the jump's lift.
TEST(GeneratedKeyFrames, ContactsFitTheClips)
{
    using namespace tools::model;
    const ClipDef* kick = FindClip("act\\050_KICK.anim");
    ASSERT_NE(nullptr, kick);
    const ClipContact k = ContactOf(*kick);
    // Forward is a negative rotation about x, so the loop looks for the minimum. With the strict
    // comparison the first of equal frames wins, and a thigh that never swings forward leaves
    // swingFrame at -1.
    float mostForward = 0.0f;
    int swingFrame = -1;
    for (int f = 0; f <= kick->poses.back().frame; ++f) {
        float rx, ry, rz;
        PoseAt(*kick, (float)f, "Bip01_R_Thigh", &rx, &ry, &rz, nullptr);
        if (rx < mostForward) {
            mostForward = rx;
            swingFrame = f;
        }
    }
    EXPECT_EQ(swingFrame, k.keyFrame);
    EXPECT_EQ(0, k.lowHeight);
    EXPECT_GT(k.distance, 0);

    const ClipDef* header = FindClip("act\\058_HEADER_JUMP_FRONT.anim");
    ASSERT_NE(nullptr, header);
    const ClipContact h = ContactOf(*header);
    // Same search as for the kick: a nod is a negative x rotation, and the lowest one marks the
    // contact.
    float nod = 0.0f;
    int nodFrame = -1;
    for (int f = 0; f <= header->poses.back().frame; ++f) {
        float rx, ry, rz;
        PoseAt(*header, (float)f, "Bip01_Head", &rx, &ry, &rz, nullptr);
        if (rx < nod) {
            nod = rx;
            nodFrame = f;
        }
    }
    EXPECT_EQ(nodFrame, h.keyFrame);
    const int standingHead = DesignedToMatchUnits(1.73f);
    // Together the two bounds keep the contact range near the head: it may start at most 600 units
    // above the standing head and must end above it.
    EXPECT_LE(h.lowHeight, standingHead + 600);
    EXPECT_GT(h.highHeight, standingHead);
    // Every mirrored clip exists and keeps its source's timing.
    for (const MirroredClip& m : MirroredClips()) {
        // m.source is an index into the clip file list, not a file name.
        const ClipDef* src = FindClip(PlayerClipFiles()[m.source]);
        ASSERT_NE(nullptr, src) << m.file;
        const ClipDef mirrored = MirrorClip(*src, m.file);
        EXPECT_EQ(ContactOf(*src).keyFrame, ContactOf(mirrored).keyFrame) << m.file;
    }
}

}  // namespace
