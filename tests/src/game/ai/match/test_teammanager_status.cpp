// The shared status as the continue-match snapshot stores it: a 928-byte
// block with little-endian words at fixed offsets, pointer slots written as
// zero, and a reader that refuses blocks it could not use safely.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "src/game/ai/match/TeamShareStatus.h"
#include "src/system/Stream.h"

namespace {

// Fills one status with distinctive values, saves it to bytes, and checks those bytes, the reload,
// and the refusal of damaged copies. Sample supplies the record and Block turns it into bytes; the
// tests then either read single offsets or overwrite some and hand the result to Load. Word puts a
// value together byte by byte, so it depends neither on alignment nor on the byte order of the
// machine. Values set in a record before Load serve as markers that show whether Load wrote to it.
int32_t Word(const uint8_t* b, int off)
{
    return (int32_t)((uint32_t)b[off] | ((uint32_t)b[off + 1] << 8) | ((uint32_t)b[off + 2] << 16) |
                     ((uint32_t)b[off + 3] << 24));
}

// A status of a match in progress, every kind of field set.
_TeamShareStatus Sample()
{
    _TeamShareStatus s;
    s.m_pTeamManager = reinterpret_cast<CTeamManager*>(&s);  // stored as a slot only
    s.m_pBallOwner = reinterpret_cast<CPlayer*>(&s);
    s.m_nForcedGoalReplayCamera = 3;
    s.m_bPossessionChanged = 1;
    s.m_nPossessionChangedFrames = 17;
    s.m_vOneTwoReturnDest[1] = M3DXVector3(-5000, 0, 7000);
    s.m_bGetBallComment[2][1] = 1;
    s.m_nOwnerAccDelayState = 2;
    s.m_fOwnerPossessionTime = 12.5f;
    s.m_fAssignTimer[4] = -3.25f;
    s.m_vPredictedBall[19] = M3DXVector3(1, 2, 3);
    s.m_vLastKickBallPos = M3DXVector3(100000, 256, -80000);
    s.m_nPossessionSide = 1;
    s.m_nPrevPossessionSide = 2;
    // A negative value in the 16-bit field shows that its sign survives the block.
    s.m_sDeflectionCountdown = -2;
    s.m_eMatchState = MATCH_STATE_CORNER;
    s.m_eDriverMatchState = MATCH_STATE_CORNER;
    s.m_ePrevMatchState = MATCH_STATE_NORMAL;
    s.m_nPeriod = MATCH_PERIOD_SECOND_HALF;
    s.m_nFrameCounter = 123456;
    // Above the largest int32_t, 2147483647, so the time has to come back as an unsigned value.
    s.m_uMatchTime = 3000000000u;
    s.m_nAddedTime = 12000;
    s.m_ePlacementState = PLACEMENT_STATE_PENDING;
    // -1 is accepted for the previous placement state, while the refusal test shows that -2 is
    // not.
    s.m_ePrevPlacementState = -1;
    s.m_nRestartX = -135168;
    s.m_nRestartZ = 86016;
    s.m_nWallCount = 4;
    s.m_nShootOutKicks = 13;
    s.m_nShootOutResults[3] = -1;
    s.m_nShootOutResults[9] = 1;
    s.m_nLastOffsideCheck = -1;
    s.m_nSubstitutionSides = 3;
    s.m_bCPUSubstitution = 1;
    s.m_nCommentEvent = 34;
    s.m_bShootOutRule = 1;
    s.m_nRealtimeFreeKickType = 1;
    s.m_nPenaltySetup[0] = 77;
    s.m_nClearance = 1;
    s.m_bKeeperLostLongKick = 1;
    return s;
}

std::vector<uint8_t> Block(const _TeamShareStatus& s)
{
    // Filling with 0xAA makes every byte that Save leaves unwritten stand out from the zeros
    // expected in padding and pointer slots.
    std::vector<uint8_t> b(_TeamShareStatus::kBlockSize, 0xAA);
    CMemoryStream out(b.data(), (int)b.size());
    EXPECT_EQ(_TeamShareStatus::kBlockSize, s.Save(out));
    return b;
}

TEST(TeamShareStatusBlock, WordsLandAtTheirOffsetsAndPointerSlotsAreZero)
{
    const std::vector<uint8_t> b = Block(Sample());
    const uint8_t* p = b.data();
    // offset -> stored word
    const int32_t words[][2] = {
        {0, 0},           // team manager (pointer)
        {16, 3},          // forced goal-replay preset
        {40, 17},
        {72, -5000},      // side 1's one-two return point x
        {80, 7000},
        {136, 0},         // ball owner (pointer)
        {144, 2},
        {416, 1},         // predicted ball position 19, x
        {448, 100000},
        {452, 256},
        {516, 1},
        {520, 2},
        {528, MATCH_STATE_CORNER},
        {536, MATCH_STATE_NORMAL},
        {544, 2},
        {548, 123456},
        {552, (int32_t)3000000000u},
        {556, 12000},
        {576, 3},
        {580, -1},
        {592, -135168},
        {596, 86016},
        {604, 4},
        {660, 13},
        {676, -1},        // shoot-out result 3
        {700, 1},         // shoot-out result 9
        {752, -1},
        {764, 3},
        {772, 34},
        {840, 1},
        {876, 77},
        {896, 1},
    };
    // Offsets within one array also pin its stride: shoot-out result 3 at 676 and result 9 at 700
    // are 24 bytes apart, so each takes 4 and result 0 starts at 664.
    for (const auto& w : words)
        EXPECT_EQ(w[1], Word(p, w[0])) << "offset " << w[0];
    // Bytes and the 16-bit word.
    EXPECT_EQ(1, p[36]);
    EXPECT_EQ(1, p[97]);  // get-ball comment flag 2 of side 1
    // -2 in 16 bits is 0xFFFE, stored with the low byte first.
    EXPECT_EQ(0xFE, p[526]);
    EXPECT_EQ(0xFF, p[527]);
    EXPECT_EQ(1, p[769]);
    EXPECT_EQ(1, p[832]);
    EXPECT_EQ(1, p[924]);
    float f;
    std::memcpy(&f, p + 156, 4);
    EXPECT_EQ(12.5f, f);
    // Timer 4 ends at 188, just where the predicted positions begin: entry 19 lies at 416, and 416
    // - 19 * 12 = 188.
    std::memcpy(&f, p + 184, 4);
    EXPECT_EQ(-3.25f, f);
    // Padding and the last bytes are zero, not left over.
    EXPECT_EQ(0, p[925]);
    EXPECT_EQ(0, p[927]);
    EXPECT_EQ(0, p[37]);
}

TEST(TeamShareStatusBlock, ReadsBackWithPointersNull)
{
    const _TeamShareStatus s = Sample();
    std::vector<uint8_t> b = Block(s);
    CMemoryStream in(b.data(), (int)b.size());
    _TeamShareStatus r;
    // Starts non-null so that Load has to clear it; a pointer left alone would fail the check
    // below.
    r.m_pBallOwner = reinterpret_cast<CPlayer*>(&r);
    ASSERT_TRUE(r.Load(in));
    EXPECT_EQ(nullptr, r.m_pTeamManager);
    EXPECT_EQ(nullptr, r.m_pBallOwner);
    EXPECT_EQ(MATCH_STATE_CORNER, r.m_eMatchState);
    EXPECT_EQ(2, r.m_nPeriod);
    EXPECT_EQ(3000000000u, r.m_uMatchTime);
    EXPECT_EQ(-2, r.m_sDeflectionCountdown);
    EXPECT_EQ(12.5f, r.m_fOwnerPossessionTime);
    EXPECT_EQ(7000, r.m_vOneTwoReturnDest[1].z);
    EXPECT_EQ(1, r.m_bGetBallComment[2][1]);
    EXPECT_EQ(-1, r.m_nShootOutResults[3]);
    // Saving what was read gives the same block.
    EXPECT_EQ(b, Block(r));
}

// A field put out of range in a stored block, and whether the block loads.
struct BadWord {
    int offset;
    int32_t value;
    bool loads;
};

TEST(TeamShareStatusBlock, RefusesBlocksWithStatesOrIndexesOutOfRange)
{
    // The pairs sit on both sides of each limit. Word 528 takes 1 to 20, word 604 takes 0 to 11,
    // and word 772 takes -1 to 34, the 34 coming from Sample. Each case changes a single word of a
    // block that otherwise loads, so a refusal can only come from that word.
    const BadWord cases[] = {
        {528, 0, false},  {528, 1, true},  {528, 20, true},  {528, 21, false}, {528, -7, false},
        {536, 21, false}, {532, -1, false}, {576, 12, true}, {576, 13, false}, {576, -1, false},
        {580, -2, false}, {544, 0, false}, {544, 5, true},  {544, 6, false},  {516, 3, false},
        {520, -1, false}, {660, -1, false}, {664, 2, false}, {700, -2, false}, {604, 11, true},
        {604, 12, false}, {604, -1, false}, {772, -1, true}, {772, 35, false}, {772, -2, false},
    };
    const std::vector<uint8_t> good = Block(Sample());
    for (const BadWord& c : cases) {
        std::vector<uint8_t> b = good;
        // Writes the value low byte first, as the block stores it: 21 becomes 0x15, 0, 0, 0 and -1
        // becomes four times 0xFF.
        for (int i = 0; i < 4; ++i)
            b[c.offset + i] = (uint8_t)((uint32_t)c.value >> (8 * i));
        CMemoryStream in(b.data(), (int)b.size());
        _TeamShareStatus r;
        // Sample's block holds 123456 here, so 99 survives only if Load checks the whole block
        // before it writes to the record.
        r.m_nFrameCounter = 99;
        EXPECT_EQ(c.loads, r.Load(in)) << "offset " << c.offset << " value " << c.value;
        if (!c.loads) {
            EXPECT_EQ(99, r.m_nFrameCounter) << "a refused block leaves the record alone";
        }
    }
}

TEST(TeamShareStatusBlock, ShortBlockIsRefused)
{
    std::vector<uint8_t> b = Block(Sample());
    // One byte short cuts off padding only, since the last flag sits at 924. The block is refused
    // all the same: the size counts, not whether the fields are complete.
    b.resize(_TeamShareStatus::kBlockSize - 1);
    CMemoryStream in(b.data(), (int)b.size());
    _TeamShareStatus r;
    r.m_eMatchState = MATCH_STATE_PENALTY;
    EXPECT_FALSE(r.Load(in));
    EXPECT_EQ(MATCH_STATE_PENALTY, r.m_eMatchState);
}

// A cleared record can be saved but not loaded again, because the reader refuses 0 as the match
// state at offset 528.
TEST(TeamShareStatusBlock, ClearZeroesEveryField)
{
    _TeamShareStatus s = Sample();
    s.Clear();
    const std::vector<uint8_t> b = Block(s);
    for (size_t i = 0; i < b.size(); ++i)
        ASSERT_EQ(0, b[i]) << "offset " << i;
    // The block cannot show this, as pointer slots are written as zero whatever the record holds.
    EXPECT_EQ(nullptr, s.m_pBallOwner);
    EXPECT_EQ(nullptr, s.m_pTeamManager);
}

}  // namespace
