/*
 * Saves the match-wide status record to a stream as a fixed-size block and restores it from one.
 * Save and Load both run the same field list, Transfer, through a BlockIo whose flag picks the
 * direction, so one offset table serves both ways. Load fills a temporary record, has Valid check
 * it, and only then overwrites the live one. A field missing from the list is not stored and comes
 * back with its default value.
 */
#include "src/game/ai/match/TeamShareStatus.h"

#include <cstdio>
#include <cstring>

#include "src/system/Stream.h"

namespace {

// Moves the record's plain fields to or from the stored block at their
// offsets. Pointer slots are not listed: they stay 0 in the block and null
// in the record.
class BlockIo {
public:
    // Borrows the block without checking offsets against its size, so it must hold kBlockSize
    // bytes and outlive this object. With load true, bytes go from block to record; with false,
    // from record to block.
    BlockIo(uint8_t* block, bool load) : m_block(block), m_load(load) {}

    void Byte(int off, uint8_t& v)
    {
        if (m_load)
            v = m_block[off];
        else
            m_block[off] = v;
    }
    void Short(int off, int16_t& v)
    {
        // Going through an unsigned value keeps the sign bits intact: -2 becomes 0xFFFE, is stored
        // as FE FF, and reads back as -2.
        uint16_t u = (uint16_t)v;
        if (m_load) {
            u = (uint16_t)(m_block[off] | (m_block[off + 1] << 8));
            v = (int16_t)u;
        } else {
            m_block[off] = (uint8_t)u;
            m_block[off + 1] = (uint8_t)(u >> 8);
        }
    }
    void UWord(int off, uint32_t& v)
    {
        if (m_load) {
            // Each byte is widened to 32 bits before shifting, since a top byte of 0x80 or more
            // shifted by 24 would not fit a signed int.
            v = (uint32_t)m_block[off] | ((uint32_t)m_block[off + 1] << 8) | ((uint32_t)m_block[off + 2] << 16) |
                ((uint32_t)m_block[off + 3] << 24);
        } else {
            for (int i = 0; i < 4; ++i)
                m_block[off + i] = (uint8_t)(v >> (8 * i));
        }
    }
    void Word(int off, int32_t& v)
    {
        uint32_t u = (uint32_t)v;
        UWord(off, u);
        // This assignment also runs when saving, where it puts the same value back, so the field
        // must be writable in both directions.
        v = (int32_t)u;
    }
    void Float(int off, float& v)
    {
        uint32_t u;
        // Copies the bit pattern rather than converting the number, so 1.0f is stored as
        // 0x3F800000, not as 1. When loading, UWord replaces the bits taken here.
        std::memcpy(&u, &v, 4);
        UWord(off, u);
        std::memcpy(&v, &u, 4);
    }
    void Vec(int off, M3DXVector3& v)
    {
        // Components pass as 32-bit integers, not floats, so a vector fills 12 bytes.
        Word(off, v.x);
        Word(off + 4, v.y);
        Word(off + 8, v.z);
    }

private:
    uint8_t* m_block;
    bool m_load;
};

// Offsets are written by hand and don't depend on the struct's layout in memory. Changing one
// breaks blocks already stored; a new field needs bytes that no entry or pointer slot uses.
void Transfer(_TeamShareStatus& s, BlockIo& io)
{
    io.Word(16, s.m_nForcedGoalReplayCamera);
    io.Word(28, s.m_nReserved28[0]);
    io.Word(32, s.m_nReserved28[1]);
    io.Byte(36, s.m_bPossessionChanged);
    io.Word(40, s.m_nPossessionChangedFrames);
    io.Vec(60, s.m_vOneTwoReturnDest[0]);
    io.Vec(72, s.m_vOneTwoReturnDest[1]);
    // Flags of a pair sit side by side: k = 3, side = 1 lands on byte 99, just before the pointer
    // slot at 100.
    for (int k = 0; k < 4; ++k)
        for (int side = 0; side < 2; ++side)
            io.Byte(92 + 2 * k + side, s.m_bGetBallComment[k][side]);
    io.Word(104, s.m_nNameCallFrames);
    io.Byte(108, s.m_ucGetBallCommentResult);
    io.Byte(109, s.m_bInterceptCommentPlayed);
    io.Word(116, s.m_nTackleCommentFrames);
    io.Byte(120, s.m_bAddedTimeAnnounced);
    io.Word(128, s.m_nDeepInterceptFrames);
    io.Word(132, s.m_nGoalSituation);
    io.Byte(140, s.m_bFirstPossessionFrame);
    io.Byte(141, s.m_bBallOutComment);
    io.Byte(142, s.m_ucReserved142[0]);
    io.Byte(143, s.m_ucReserved142[1]);
    io.Word(144, s.m_nOwnerAccDelayState);
    io.Word(148, s.m_nOwnerDirDelayState);
    io.Word(152, s.m_nOwnerLastTurn);
    io.Float(156, s.m_fOwnerPossessionTime);
    io.Float(160, s.m_fOwnerDirDelayTimer);
    io.Float(164, s.m_fOwnerAccDelayTimer);
    for (int i = 0; i < 5; ++i)
        io.Float(168 + 4 * i, s.m_fAssignTimer[i]);
    // The last entry starts at 188 + 12 * 19 = 416 and ends at 428, where the next vector begins.
    for (int i = 0; i < _TeamShareStatus::kPredictedFrames; ++i)
        io.Vec(188 + 12 * i, s.m_vPredictedBall[i]);
    io.Vec(428, s.m_vTurnBallDest);
    io.Vec(448, s.m_vLastKickBallPos);
    io.Word(516, s.m_nPossessionSide);
    io.Word(520, s.m_nPrevPossessionSide);
    io.Byte(524, s.m_bPossessionSideChanged);
    io.Short(526, s.m_sDeflectionCountdown);
    io.Word(528, s.m_eMatchState);
    io.Word(532, s.m_eDriverMatchState);
    io.Word(536, s.m_ePrevMatchState);
    io.Byte(540, s.m_bClientChanged);
    io.Word(544, s.m_nPeriod);
    io.Word(548, s.m_nFrameCounter);
    io.UWord(552, s.m_uMatchTime);
    io.Word(556, s.m_nAddedTime);
    io.Word(560, s.m_nReserved560);
    io.Byte(572, s.m_bFoulSequence);
    io.Word(576, s.m_ePlacementState);
    io.Word(580, s.m_ePrevPlacementState);
    io.Word(592, s.m_nRestartX);
    io.Word(596, s.m_nRestartZ);
    io.Word(604, s.m_nWallCount);
    io.Word(652, s.m_nFramesSinceSetMatchState);
    io.Word(656, s.m_nClientPhaseFrames);
    io.Word(660, s.m_nShootOutKicks);
    for (int i = 0; i < _TeamShareStatus::kShootOutRing; ++i)
        io.Word(664 + 4 * i, s.m_nShootOutResults[i]);
    for (int i = 0; i < 10; ++i)
        io.Word(704 + 4 * i, s.m_nShootOutTakers[i]);
    io.Word(748, s.m_nOffsideLineX);
    io.Word(752, s.m_nLastOffsideCheck);
    io.Word(756, s.m_nKeeperGuardWord);
    io.Byte(760, s.m_bSubstitutionsMade);
    io.Word(764, s.m_nSubstitutionSides);
    io.Byte(768, s.m_bSubstitutionPending);
    io.Byte(769, s.m_bCPUSubstitution);
    io.Word(772, s.m_nCommentEvent);
    io.Word(776, s.m_nHostEntranceStep);
    io.Word(780, s.m_nClientEntranceStep);
    io.Word(784, s.m_nClientPlacementValue);
    for (int i = 0; i < 4; ++i)
        io.Word(788 + 4 * i, s.m_nReserved788[i]);
    io.Byte(804, s.m_bPenalty);
    io.Word(808, s.m_nPenaltyTakerPad);
    io.Word(812, s.m_nPenaltyKeeperPad);
    io.Word(816, s.m_nLastPenaltyPad[0]);
    io.Word(820, s.m_nLastPenaltyPad[1]);
    io.Word(824, s.m_nReserved824[0]);
    io.Word(828, s.m_nReserved824[1]);
    io.Byte(832, s.m_bShootOutRule);
    io.Byte(833, s.m_bTooFewPlayers);
    io.Byte(834, s.m_ucReserved834[0]);
    io.Byte(835, s.m_ucReserved834[1]);
    io.Word(836, s.m_nFreeKickKind);
    io.Word(840, s.m_nRealtimeFreeKickType);
    io.Byte(844, s.m_bFreeKickSetup);
    io.Word(848, s.m_nWallPlacement[0]);
    io.Word(852, s.m_nWallPlacement[1]);
    io.Word(856, s.m_nFreeKickDefence);
    io.Vec(860, s.m_vReserved860);
    io.Byte(872, s.m_bPenaltySetup[0]);
    io.Byte(873, s.m_bPenaltySetup[1]);
    for (int i = 0; i < 5; ++i)
        io.Word(876 + 4 * i, s.m_nPenaltySetup[i]);
    io.Word(896, s.m_nClearance);
    io.Byte(924, s.m_bKeeperLostLongKick);
}

// Both ends are included.
bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// The words that later code uses as states or indexes.
bool Valid(const _TeamShareStatus& s)
{
    // MATCH_STATE_NONE is refused here but accepted for the two states below, so a freshly cleared
    // record can be saved but not loaded back.
    if (!InRange(s.m_eMatchState, MATCH_STATE_NORMAL, MATCH_STATE_COUNT - 1))
        return false;
    if (!InRange(s.m_ePrevMatchState, MATCH_STATE_NONE, MATCH_STATE_COUNT - 1) ||
        !InRange(s.m_eDriverMatchState, MATCH_STATE_NONE, MATCH_STATE_COUNT - 1))
        return false;
    // The previous placement state is -1 on a two-phone client after a new
    // match state.
    if (!InRange(s.m_ePlacementState, PLACEMENT_STATE_ENTERED, PLACEMENT_STATE_COUNT - 1) ||
        !InRange(s.m_ePrevPlacementState, -1, PLACEMENT_STATE_COUNT - 1))
        return false;
    if (!InRange(s.m_nPeriod, MATCH_PERIOD_FIRST_HALF, MATCH_PERIOD_SHOOT_OUT))
        return false;
    if (!InRange(s.m_nPossessionSide, 0, _TeamShareStatus::kPossessionNobody) ||
        !InRange(s.m_nPrevPossessionSide, 0, _TeamShareStatus::kPossessionNobody))
        return false;
    // Only negatives are refused, as the count may pass the ring's size: kick 12 uses entry 12 %
    // 10 = 2, while -1 % 10 would give -1.
    if (s.m_nShootOutKicks < 0)
        return false;
    for (int32_t r : s.m_nShootOutResults)
        if (!InRange(r, -1, 1))
            return false;
    if (!InRange(s.m_nWallCount, 0, _TeamShareStatus::kFieldPlayers))
        return false;
    if (!InRange(s.m_nCommentEvent, _TeamShareStatus::kNoCommentEvent, _TeamShareStatus::kCommentEventCount - 1))
        return false;
    return true;
}

}  // namespace

static_assert(_TeamShareStatus::kBlockSize == 928, "stored status block is 928 bytes");

int _TeamShareStatus::Save(CStream& out) const
{
    // Zero-filling gives pointer slots and padding bytes their 0, as Transfer never touches them.
    uint8_t block[kBlockSize] = {};
    // Transfer needs a record it can write to, which this const method cannot offer directly.
    _TeamShareStatus copy = *this;
    BlockIo io(block, false);
    Transfer(copy, io);
    return out.Write(block, kBlockSize);
}

bool _TeamShareStatus::Load(CStream& in)
{
    uint8_t block[kBlockSize] = {};
    // The stream is not rewound on failure, here or after a range error, when the whole block has
    // been consumed.
    if (in.Read(block, kBlockSize) != kBlockSize) {
        printf("TeamShareStatus: short status block\n");
        return false;
    }
    _TeamShareStatus loaded;
    BlockIo io(block, true);
    Transfer(loaded, io);
    // Checked before the assignment below, which replaces the whole record: on success, pointers
    // it held and fields outside the block are reset too.
    if (!Valid(loaded)) {
        printf("TeamShareStatus: status block out of range (state %d, placement %d, period %d)\n",
               (int)loaded.m_eMatchState, (int)loaded.m_ePlacementState, (int)loaded.m_nPeriod);
        return false;
    }
    *this = loaded;
    return true;
}
