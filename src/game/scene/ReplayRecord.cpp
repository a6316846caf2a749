// Validation of replay records read from the save area or received from a
// multiplayer host. Pure byte checks: no GL, no match objects.
#include "src/game/scene/ReplayRecord.h"

#include <cstdio>

namespace {

// Returns false in every case, so a check can reject and give its reason in one return statement.
// The format may use up to three %d; arguments it does not use are ignored.
bool Fail(std::string* why, const char* fmt, int a = 0, int b = 0, int c = 0)
{
    // Callers that want only the verdict pass null, and the formatting is skipped.
    if (why) {
        char text[160];
        std::snprintf(text, sizeof text, fmt, a, b, c);
        *why = text;
    }
    return false;
}

// The clip numbers index the clip tables; clip times of any value only
// pose a clip at its first or last key.
bool PlayerRecordValid(const _ReplayPersonRecord& r)
{
    if (!IsReplayPlayerAction(r.m_nAction))
        return false;
    // The blend source matters only while a blend is running. With 0 blend frames left, any old
    // value in m_nBlendFromAction is accepted.
    if (r.m_nBlendFrames != 0 && !IsReplayPlayerAction(r.m_nBlendFromAction))
        return false;
    return true;
}

// Only the action is checked, as the blend fields belong to players.
bool RefereeRecordValid(const _ReplayPersonRecord& r) { return IsReplayRefereeAction(r.m_nAction); }

}  // namespace

// The two ranges differ: action 40 passes for a player and fails for a referee, whose actions end
// at 35. Blend fields are not looked at here, unlike in PlayerRecordValid.
bool RemotePersonValid(const _ReplayPersonRecord& r, bool referee)
{
    return referee ? IsReplayRefereeAction(r.m_nAction) : IsReplayPlayerAction(r.m_nAction);
}

// Stops at the first bad record, going through players, officials and then the goal net, so why
// names one problem only. Ball values are not restricted.
bool ValidateReplayFrame(const _ReplayInfo_OneFrame& f, std::string* why)
{
    for (int i = 0; i < _ReplayInfo_OneFrame::kPlayers; ++i)
        if (!PlayerRecordValid(f.m_Players[i]))
            return Fail(why, "player %d: action %d (or its blend source) has no clip", i, f.m_Players[i].m_nAction);
    for (int i = 0; i < _ReplayInfo_OneFrame::kReferees; ++i)
        if (!RefereeRecordValid(f.m_Referees[i]))
            return Fail(why, "official %d: action %d has no clip", i, f.m_Referees[i].m_nAction);
    const _DoorNetReplayInfo& n = f.m_Net;
    if (n.m_nKind < _DoorNetReplayInfo::kNone || n.m_nKind > _DoorNetReplayInfo::kSecondSide)
        return Fail(why, "goal net: panel kind %d", n.m_nKind);
    // With kind kNone the remaining net fields carry no meaning, so whatever they contain is
    // accepted.
    if (n.m_nKind != _DoorNetReplayInfo::kNone) {
        // m_nNetId is unsigned, so an upper bound is enough.
        if (n.m_nNetId > 1)
            return Fail(why, "goal net: net id %d", n.m_nNetId);
        // These counts describe how much of m_nNode is filled, so they must stay within its 42 by
        // 14 entries. Zero rows or columns are allowed.
        if (n.m_nRows < 0 || n.m_nRows > _DoorNetReplayInfo::kMaxRows || n.m_nColumns < 0 ||
            n.m_nColumns > _DoorNetReplayInfo::kMaxColumns)
            return Fail(why, "goal net: %d rows of %d columns", n.m_nRows, n.m_nColumns);
    }
    return true;
}

bool ValidateReplayRing(const _ReplayRingBlock& ring, std::string* why)
{
    const int frames = _ReplayRingBlock::kFrames;
    // A slot is an index and must be below 150, while the count below may equal 150, which means a
    // full ring.
    if (ring.m_nWriteSlot < 0 || ring.m_nWriteSlot >= frames)
        return Fail(why, "ring: write slot %d", ring.m_nWriteSlot);
    if (ring.m_nCount < 0 || ring.m_nCount > frames)
        return Fail(why, "ring: frame count %d", ring.m_nCount);
    if (ring.m_nCursorSlot < 0 || ring.m_nCursorSlot >= frames)
        return Fail(why, "ring: cursor slot %d", ring.m_nCursorSlot);
    // The step counts from the oldest sample, so with 40 samples it may be 0 to 39. An empty ring
    // allows only 0. The count has to be checked before this line uses it.
    if (ring.m_nCursorStep < 0 || ring.m_nCursorStep > (ring.m_nCount > 0 ? ring.m_nCount - 1 : 0))
        return Fail(why, "ring: cursor step %d with %d frames", ring.m_nCursorStep, ring.m_nCount);
    // Goes through all 150 slots, whatever m_nCount says, so unused slots must hold acceptable
    // values too. A zero-filled slot passes: action 0 is in range, the net kind is none, and the
    // line-up indices and frame rate are 0.
    for (int s = 0; s < frames; ++s) {
        std::string inner;
        // The inner text is requested only when the caller wants a reason; the slot number is then
        // put in front of it.
        if (!ValidateReplayFrame(ring.m_Frames[s], why ? &inner : nullptr)) {
            if (why)
                *why = "ring slot " + std::to_string(s) + ": " + inner;
            return false;
        }
        for (int side = 0; side < _ReplayRingBlock::kSides; ++side)
            for (int i = 0; i < _ReplayRingBlock::kLineUpSlots; ++i)
                if (ring.m_LineUps[s][side][i] >= replayrec::kSquadSize)
                    return Fail(why, "ring slot %d: line-up squad index %d", s, ring.m_LineUps[s][side][i]);
        if (ring.m_FrameRate[s] > replayrec::kMaxFrameRate)
            return Fail(why, "ring slot %d: frame rate %d", s, ring.m_FrameRate[s]);
    }
    return true;
}

bool ValidateSavedReplay(const uint8_t* data, size_t size, std::string* why)
{
    using namespace replayrec;
    // The exact size is settled first because every fixed offset read below relies on it.
    if (!data || size != kSize)
        return Fail(why, "saved replay: %d bytes instead of %d", (int)(data ? size : 0), (int)kSize);
    // The ring block (copied out: the record's offsets are odd).
    static_assert(sizeof(_ReplayRingBlock) == _ReplayRingBlock::kSize, "ring block size");
    // Each thread has its own holder, so validations on different threads do not overwrite each
    // other's copy.
    struct RingHolder {
        _ReplayRingBlock ring;
    };
    // A ring block is 330 KB: kept off the stack.
    static thread_local RingHolder holder;
    // The fields are then read in the machine's own byte order, so this copy relies on a
    // little-endian machine. The values outside the ring go through Get16 and Get32 instead, which
    // work at odd offsets.
    std::memcpy(&holder.ring, data + kRing, sizeof holder.ring);
    if (!ValidateReplayRing(holder.ring, why))
        return false;

    // Read as signed, so a byte of 0xFF becomes -1 and is rejected.
    const int8_t period = (int8_t)data[kPeriod];
    if (period < 0 || period > kMaxPeriod)
        return Fail(why, "period %d", period);
    // The zero must lie within the field's 16 bytes, which leaves at most 15 characters. Without
    // it, reading the name as a string would run into the next field.
    for (int name : {(int)kScorerName, (int)kAssistName})
        if (std::memchr(data + name, 0, kNameSize) == nullptr)
            return Fail(why, "name at %d is not terminated", (int)name);
    for (int k : {(int)kGoalkeeperKit0, (int)kGoalkeeperKit1}) {
        // The cast to int16_t turns 0xFFFF into -1, the accepted value for a kit not chosen;
        // unsigned it would be 65535 and fail.
        const int kit = (int16_t)Get16(data + k);
        if (kit < -1 || kit >= kGoalkeeperKits)
            return Fail(why, "goalkeeper kit %d", kit);
    }
    // Covers bytes 851 to 855: the officials' kit and the four looks bytes that follow it
    // directly.
    for (int i = 0; i < 5; ++i) {
        const int v = (int8_t)data[kRefereeKit + i];
        if (v < 0 || v >= kRefereeVariants)
            return Fail(why, "officials' looks byte %d = %d", i, v);
    }
    const int teams[2] = {kTeamRecord0, kTeamRecord1};
    const int goals[2] = {kGoals0, kGoals1};
    for (int side = 0; side < 2; ++side) {
        const uint8_t* t = data + teams[side];
        const int32_t n = (int32_t)Get32(t + kTeamGoals);
        // The count is limited before it drives the loop below. With 49 records the last one ends
        // at 792 + 49 * 16 = 1576, short of the line-up at 1584.
        if (n < 0 || n > kMaxGoalRecords)
            return Fail(why, "team %d: %d goal records", side, n);
        for (int g = 0; g < n; ++g) {
            const uint8_t* r = t + kTeamGoalRecords + g * kGoalRecordSize;
            const int p = (int8_t)r[kGoalPeriod];
            if (p < 0 || p > kMaxPeriod || r[kGoalSide] > 1)
                return Fail(why, "team %d goal %d: period %d or side", side, g, p);
        }
        // Slot records start at 1584 + 13 = 1597 in the team record, so slot 29 is at 1684. The
        // first two of its three bytes must be below 30; the message shows only the first.
        for (int s = 0; s < kLineUpSlots; ++s) {
            const uint8_t* slot = t + kTeamLineUp + kLineUpHead + s * kLineUpSlotSize;
            if (slot[0] >= kSquadSize || slot[1] >= kSquadSize)
                return Fail(why, "team %d line-up slot %d: squad index %d", side, s, slot[0]);
        }
        // The score is held to the same limit of 49 but is not compared with the number of goal
        // records.
        const int score = Get16(data + goals[side]);
        if (score > kMaxGoalRecords)
            return Fail(why, "team %d: %d goals", side, score);
    }
    return true;
}

// Unlike a saved replay, a picture may be longer than its record; bytes after the first 964 are
// ignored.
bool ValidateRemoteFrame(const uint8_t* data, size_t size, std::string* why)
{
    if (!data || size < _ReplayInfo_Remote::kSize)
        return Fail(why, "picture: %d bytes, at least %d needed", (int)(data ? size : 0), (int)_ReplayInfo_Remote::kSize);
    _ReplayInfo_Remote r;
    // Copied into a local record because the incoming bytes need not be aligned for its 32-bit
    // fields.
    std::memcpy(&r, data, sizeof r);
    for (int i = 0; i < _ReplayInfo_OneFrame::kPlayers; ++i)
        if (!RemotePersonValid(r.m_Players[i], false))
            return Fail(why, "picture player %d: action %d", i, r.m_Players[i].m_nAction);
    for (int i = 0; i < _ReplayInfo_OneFrame::kReferees; ++i)
        if (!RemotePersonValid(r.m_Referees[i], true))
            return Fail(why, "picture official %d: action %d", i, r.m_Referees[i].m_nAction);
    return true;
}
