/*
 * Turns the match data two phones exchange into bytes and back. For open play, PackPlayingFrame
 * copies a frame into field objects through FromFrame and packs them in the order of m_Fields.
 * UnpackPlayingFrame walks the same list and ends in ToFrame, after which CatchUpPlayingFrame
 * moves the shown frame toward the received one. The remaining functions are free of shared state
 * and mostly come in pairs, one building a message or packed word and the other reading it, so a
 * change to one side of a pair needs the same change in the other. The message readers test size
 * and type before they write to their output.
 */
#include "src/Wireless/MPM3MatchMessages.h"

#include <cstring>

#include "src/Wireless/MPM3State.h"

// --- Frame message ------------------------------------------------------------------------------

_MPM3Message_P_Playing_X::_MPM3Message_P_Playing_X()
{
    // The order of these assignments is the wire order, because packing and unpacking both walk
    // m_Fields. The count must equal kMsgPlayingFields: 8 single fields, 3 x 2 for the ball and 26
    // people x 7 give 196. A field added here without raising that constant would run past the
    // array.
    int n = 0;
    m_Fields[n++] = &m_Type;
    m_Fields[n++] = &m_HostTime;
    m_Fields[n++] = &m_HostFps;
    m_Fields[n++] = &m_Holder;
    m_Fields[n++] = &m_Sound;
    m_Fields[n++] = &m_Clock;
    m_Fields[n++] = &m_Gauge;
    m_Fields[n++] = &m_Receiver;
    for (int i = 0; i < 3; ++i) {
        m_Fields[n++] = &m_BallPos[i];
        m_Fields[n++] = &m_BallAngle[i];
    }
    for (int g = 0; g < People::kPlayers + People::kOfficials; ++g) {
        m_Fields[n++] = &m_People.x[g];
        m_Fields[n++] = &m_People.y[g];
        m_Fields[n++] = &m_People.z[g];
        m_Fields[n++] = &m_People.facing[g];
        m_Fields[n++] = &m_People.mirror[g];
        // Players and officials have action fields of different ranges (0-511 and 0-63), kept in
        // separate arrays. Officials therefore index from zero again: g = 24 uses
        // officialAction[2].
        if (g < People::kPlayers)
            m_Fields[n++] = &m_People.playerAction[g];
        else
            m_Fields[n++] = &m_People.officialAction[g - People::kPlayers];
        m_Fields[n++] = &m_People.time[g];
    }
}

namespace {

// Maps one running index onto two arrays: the players first, then the referees, so with 22 players
// g = 23 is m_Referees[1]. The loops over People::kPlayers rely on that constant matching
// _ReplayInfo_OneFrame::kPlayers.
const _ReplayPersonRecord& PersonOf(const _ReplayInfo_Remote& p, int g)
{
    return g < _ReplayInfo_OneFrame::kPlayers ? p.m_Players[g] : p.m_Referees[g - _ReplayInfo_OneFrame::kPlayers];
}
_ReplayPersonRecord& PersonOf(_ReplayInfo_Remote& p, int g)
{
    return g < _ReplayInfo_OneFrame::kPlayers ? p.m_Players[g] : p.m_Referees[g - _ReplayInfo_OneFrame::kPlayers];
}

// 255 (nobody) and anything beyond the 22 players travel as 22.
unsigned short WireCode(int code) { return (unsigned short)(code >= 0 && code < 22 ? code : kMPWireNoPlayer); }

}  // namespace

// Fits the record to the narrower wire fields. The clock is clamped, the two player codes are
// remapped, the mirror flag is reduced to 0 or 1 and the clip time loses its low byte. ToFrame
// undoes what can be undone.
void _MPM3Message_P_Playing_X::FromFrame(const _MPM3Struct_PlayingFrame& f)
{
    m_Type.m_Value = (unsigned char)f.type;
    m_HostTime.m_Value = f.hostTime;
    m_HostFps.m_Value = f.hostFps;
    m_Holder.m_Value = WireCode(f.ballHolder);
    m_Sound.m_Value = f.soundWord;
    // The clock stops at 1,440,000, the top of the m_Clock range; 1,440,500 would travel as
    // 1,440,000.
    const uint32_t clock = f.Clock();
    m_Clock.m_Value = clock < (uint32_t)kMPClockLimit ? clock : (uint32_t)kMPClockLimit;
    m_Gauge.m_Value = f.gaugeWord;
    // The record keeps the receiver's flag in bit 8, the wire in bit 5 above a five-bit code. Code
    // 7 with the flag is 0x0107 here and 7 | 32 = 39 on the wire. A code of 22 or more becomes the
    // plain value 22 and drops the flag.
    const int rc = f.receiver & 0xFF;
    if (rc >= 22)
        m_Receiver.m_Value = kMPWireNoPlayer;
    else
        m_Receiver.m_Value = (unsigned short)(rc | (((f.receiver >> 8) & 1) << 5));
    for (int i = 0; i < 3; ++i) {
        m_BallPos[i].m_Value = f.poses.m_Ball.m_nPos[i];
        m_BallAngle[i].m_Value = f.poses.m_Ball.m_nAngle[i];
    }
    for (int g = 0; g < People::kPlayers + People::kOfficials; ++g) {
        const _ReplayPersonRecord& r = PersonOf(f.poses, g);
        m_People.x[g].m_Value = r.m_nX;
        m_People.y[g].m_Value = r.m_nY;
        m_People.z[g].m_Value = r.m_nZ;
        m_People.facing[g].m_Value = (short)r.m_nFacing;
        m_People.mirror[g].m_Value = (unsigned short)(r.m_nMirror ? 1 : 0);
        if (g < People::kPlayers)
            m_People.playerAction[g].m_Value = (unsigned short)r.m_nAction;
        else
            m_People.officialAction[g - People::kPlayers].m_Value = (unsigned short)r.m_nAction;
        // Keeps the clip time in steps of 256 so that it fits the 0-511 field: 0x1234 travels as
        // 0x12 and comes back as 0x1200.
        m_People.time[g].m_Value = (unsigned short)(r.m_nClipTime >> 8);
    }
}

// Fills the single values, the ball and the people. Other members of f->poses keep what the caller
// had in them.
void _MPM3Message_P_Playing_X::ToFrame(_MPM3Struct_PlayingFrame* f) const
{
    f->type = m_Type.m_Value;
    f->hostTime = m_HostTime.m_Value;
    f->hostFps = m_HostFps.m_Value;
    // Nobody is 22 on the wire but 255 in the record, so the value has to be translated back
    // before anything decodes it as a player code.
    f->ballHolder = m_Holder.m_Value == kMPWireNoPlayer ? (uint16_t)kMPNoPlayer : m_Holder.m_Value;
    f->soundWord = m_Sound.m_Value;
    f->SetClock(m_Clock.m_Value);
    f->gaugeWord = m_Gauge.m_Value;
    // Reverses FromFrame: 39 gives code 39 & 31 = 7 and flag 1, which makes 7 + 256 = 0x0107. The
    // whole value is compared with 22, not the masked code.
    const int rc = m_Receiver.m_Value & 31;
    if (m_Receiver.m_Value == kMPWireNoPlayer)
        f->receiver = kMPNoPlayer;
    else
        f->receiver = (uint16_t)(rc + 256 * ((m_Receiver.m_Value >> 5) & 1));
    for (int i = 0; i < 3; ++i) {
        f->poses.m_Ball.m_nPos[i] = m_BallPos[i].m_Value;
        f->poses.m_Ball.m_nAngle[i] = m_BallAngle[i].m_Value;
    }
    for (int g = 0; g < People::kPlayers + People::kOfficials; ++g) {
        _ReplayPersonRecord& r = PersonOf(f->poses, g);
        r.m_nX = (int16_t)m_People.x[g].m_Value;
        r.m_nY = (int16_t)m_People.y[g].m_Value;
        r.m_nZ = (int16_t)m_People.z[g].m_Value;
        r.m_nFacing = (uint16_t)m_People.facing[g].m_Value;
        r.m_nMirror = (int16_t)m_People.mirror[g].m_Value;
        r.m_nAction = (int16_t)(g < People::kPlayers ? m_People.playerAction[g].m_Value
                                                     : m_People.officialAction[g - People::kPlayers].m_Value);
        r.m_nClipTime = (int32_t)m_People.time[g].m_Value << 8;
    }
}

void PackPlayingFrame(const _MPM3Struct_PlayingFrame& frame, uint8_t* out)
{
    _MPM3Message_P_Playing_X msg;
    msg.FromFrame(frame);
    std::memset(out, 0, kMsgPlayingBytes);
    // One position runs through all fields, so a field starts where the one before it ended.
    int pos = 0;
    for (int i = 0; i < msg.Count(); ++i)
        msg.Fields()[i]->Pack(out, &pos);
}

bool UnpackPlayingFrame(const void* data, int size, _MPM3Struct_PlayingFrame* out)
{
    if (!data || size < kMsgPlayingBytes)
        return false;
    const unsigned char* buf = static_cast<const unsigned char*>(data);
    _MPM3Message_P_Playing_X msg;
    int pos = 0;
    // The type is read on its own first, so that a message of another type is refused before the
    // remaining fields are unpacked. The position then returns to 0 and the loop reads the type
    // again with the rest. ToFrame comes last, which leaves out unchanged on failure.
    msg.m_Type.Unpack(buf, &pos);
    if (msg.m_Type.m_Value != kMsgPlayingType)
        return false;
    pos = 0;
    for (int i = 0; i < msg.Count(); ++i)
        msg.Fields()[i]->Unpack(buf, &pos);
    msg.ToFrame(out);
    return true;
}

void BuildPlayingKeyMessage(uint32_t keys, uint8_t out[kMsgPlayingKeyBytes])
{
    PutU16(out, 0, kMsgPlayingType);
    // The key word travels as two halves, low half first: 0x00030001 puts 1 at offset 2 and 3 at
    // offset 4, and the reader rebuilds 1 + 65536 x 3.
    PutU16(out, 2, (int)(keys & 0xFFFF));
    PutU16(out, 4, (int)(keys >> 16));
}

bool ReadPlayingKeyMessage(const void* data, int size, uint32_t* keys)
{
    // The size must match exactly, where the frame reader accepts longer messages. Both kinds
    // carry type 24, so the type alone does not tell them apart.
    if (!data || size != kMsgPlayingKeyBytes || MsgU16(data, 0) != kMsgPlayingType)
        return false;
    *keys = (uint32_t)MsgU16(data, 2) + 65536u * (uint32_t)MsgU16(data, 4);
    return true;
}

bool CatchUpPlayingFrame(_MPM3Struct_PlayingFrame* shown, const _MPM3Struct_PlayingFrame& newest, int periodMs)
{
    // The unsigned difference is read as signed, which keeps the order right when the millisecond
    // counter wraps: from 0xFFFFFFF0 to 0x10 gives 32. A negative result means that newest is the
    // older frame.
    const int d = (int)(newest.hostTime - shown->hostTime);
    if (d < 0)
        return false;
    if (periodMs < 1)
        periodMs = 1;
    // Widened: a host clock far ahead (d near the int's top) must not wrap.
    if ((int64_t)d + 10 < 2 * (int64_t)periodMs) {
        *shown = newest;
        return true;
    }
    // The old frame is saved because the next line overwrites it. Whatever is not averaged below,
    // such as facing, action, clip time and match clock, therefore comes straight from the newest
    // frame. With a 28 ms period a gap of 45 ms is taken over whole (55 < 56), while a gap of 100
    // ms advances the host time by 50.
    const _MPM3Struct_PlayingFrame old = *shown;
    *shown = newest;
    shown->hostTime = old.hostTime + (uint32_t)(d / 2);
    // The subtraction runs in int, so a step from -30000 to 30000 does not overflow 16 bits. The
    // half is cut toward zero: from 100 to 201 gives 150.
    auto half = [](int16_t o, int16_t n) { return (int16_t)(o + (n - o) / 2); };
    for (int g = 0; g < _ReplayInfo_OneFrame::kPlayers + _ReplayInfo_OneFrame::kReferees; ++g) {
        const _ReplayPersonRecord& o = PersonOf(old.poses, g);
        _ReplayPersonRecord& s = PersonOf(shown->poses, g);
        s.m_nX = half(o.m_nX, s.m_nX);
        s.m_nY = half(o.m_nY, s.m_nY);
        s.m_nZ = half(o.m_nZ, s.m_nZ);
    }
    for (int i = 0; i < 3; ++i)
        shown->poses.m_Ball.m_nPos[i] = half(old.poses.m_Ball.m_nPos[i], shown->poses.m_Ball.m_nPos[i]);
    return true;
}

uint16_t PlayingGaugeWord(int power, int kind, bool charging, bool ready)
{
    // Bits 0-7 hold the power, 8-13 the kind, 14 charging and 15 ready. A kind with bit 15 set
    // does not fit six bits and is sent as 3, so all such kinds read back as 0x8002. Kind 0x8002
    // with power 80 while charging gives 0x4350.
    const int k = (kind & 0x8000) ? 3 : (kind & 63);
    return (uint16_t)((power & 0xFF) | (k << 8) | (charging ? 0x4000 : 0) | (ready ? 0x8000 : 0));
}

MPGaugeMirror ReadPlayingGaugeWord(uint16_t word)
{
    MPGaugeMirror g;
    g.kind = (word >> 8) & 63;
    if (g.kind == 3)
        g.kind = 0x8002;
    g.power = word & 0xFF;
    g.charging = (word >> 14) & 1;
    g.ready = (word >> 15) & 1;
    return g;
}

MPGaugeMirror ReadPlacementGaugeWord(uint16_t word)
{
    MPGaugeMirror g = ReadPlayingGaugeWord(word);
    // Replaces the six-bit kind that ReadPlayingGaugeWord took, since bits 11-13 are not part of
    // the kind here. Power and both flags stay as read.
    g.kind = (word >> 8) & 7;
    if (g.kind == 3)
        g.kind = 0x8002;
    return g;
}

uint16_t ShootOutWord(const int now[10], const int atStart[10])
{
    // The lowest changed index wins, and a later difference is not reported in the same word.
    // Entry 3 going from -1 to 1 gives 0x0302. Adding 1 lets a value of -1 travel as 0. With no
    // difference the word carries entry 0 as it stands.
    for (int i = 0; i < 10; ++i)
        if (now[i] != atStart[i])
            return (uint16_t)(((now[i] + 1) & 0xFF) | (i << 8));
    return (uint16_t)((now[0] + 1) & 0xFF);
}

// --- Player codes ------------------------------------------------------------------------------

bool DecodePlayerCode(int code, MPPlayerRef* out)
{
    // Nobody is a valid answer: the result is true and out becomes an empty reference whose None()
    // holds. Callers must test that before they index with side or slot.
    if (code == kMPNoPlayer) {
        *out = MPPlayerRef();
        return true;
    }
    if (code < 0 || code > 21)
        return false;
    // Codes 0-10 belong to side 0 and 11-21 to side 1, so 13 is side 1, slot 2.
    out->side = code > 10 ? 1 : 0;
    out->slot = code > 10 ? code - 11 : code;
    return true;
}

int EncodePlayerCode(int side, int slot)
{
    // A side or slot outside the range encodes as nobody, so it cannot turn into some other
    // player's code.
    if ((side != 0 && side != 1) || slot < 0 || slot > 10)
        return kMPNoPlayer;
    return side * 11 + slot;
}

bool DecodeKickOffCode(int code, MPPlayerRef* out)
{
    if (code == kMPNoPlayer) {
        *out = MPPlayerRef();
        return true;
    }
    // The fields are split by bits, not by elevens: side 1, slot 6 is 1 | 24 = 25. The test for
    // 255 has to come first, because its bits would read as side 3 and be refused.
    const int side = code & 3, slot = (code >> 2) & 63;
    if (side > 1 || slot > 10)
        return false;
    out->side = side;
    out->slot = slot;
    return true;
}

int EncodeKickOffCode(int side, int slot)
{
    if ((side != 0 && side != 1) || slot < 0 || slot > 10)
        return kMPNoPlayer;
    return side | (slot << 2);
}

// --- Set pieces ---------------------------------------------------------------------------------

int SetPieceFrameSize(int type)
{
    switch (type) {
    case kMsgEntranceType: return kSetPieceFrameEntrance;
    case kMsgKickOffType: return kSetPieceFrameKickOff;
    case kMsgPlacementType: return kSetPieceFramePlacement;
    case kMsgPenaltyType: return kSetPieceFramePenalty;
    case kMsgHalfEndType: return kSetPieceFrameHalfEnd;
    case kMsgCardType: return kSetPieceFrameCard;
    default: return 0;
    }
}

int SetPieceClientSize(int type)
{
    switch (type) {
    case kMsgPlacementType: return 8;
    case kMsgPenaltyType: return 10;
    case kMsgEntranceType:
    case kMsgKickOffType:
    case kMsgHalfEndType:
    case kMsgCardType: return 6;
    default: return 0;
    }
}

int EncodeFoulWord(int kind, int side, int slot)
{
    // A slot off the pitch is sent as 31, which FoulAction reads as no fouling player. Kind 2,
    // side 1, slot 9 gives 2 + 4 + 72 = 78.
    if (slot < 0 || slot > 10)
        slot = kNoFoulSlot;
    return (kind & 3) | ((side & 1) << 2) | ((slot & 0xFF) << 3);
}

MPFoul DecodeFoulWord(int word)
{
    MPFoul f;
    f.kind = word & 3;
    f.side = (word >> 2) & 1;
    // The slot can be anything from 0 to 255 here. Check it through FoulAction before using it as
    // an index.
    f.slot = (word >> 3) & 0xFF;
    return f;
}

int FoulAction(const MPFoul& f)
{
    // The kind is tested before the slot, so a word of kind 1 changes nothing whatever slot it
    // names.
    if (f.kind == 1)
        return kFoulKeep;
    // Slots 11-30 name nobody on the pitch either: no fouling player.
    if (f.slot > 10)
        return kFoulClear;
    return kFoulSet;
}

uint32_t PackDecisionWord(int nextState, int side, int x, int z)
{
    // Dividing by 2,048 cuts toward zero, and the clamp keeps the result in a signed byte: 5000
    // becomes 2 and returns as 4096. Points beyond -262,144 or 260,096 come back as those limits.
    auto coord = [](int v) {
        int q = v / 2048;
        if (q < -128)
            q = -128;
        if (q > 127)
            q = 127;
        return (uint32_t)(uint8_t)(int8_t)q;
    };
    const uint32_t t = (side == 0 || side == 1) ? (uint32_t)side : 0xFFu;
    return ((uint32_t)nextState & 0xFF) | (t << 8) | (coord(x) << 16) | (coord(z) << 24);
}

MPDecision UnpackDecisionWord(uint32_t word)
{
    MPDecision d;
    d.nextState = (int)(word & 0xFF);
    const int t = (int)((word >> 8) & 0xFF);
    d.side = (t == 0 || t == 1) ? t : -1;
    // The cast through int8_t restores the sign: byte 0xFE is -2 and gives -4096.
    d.x = (int)(int8_t)(uint8_t)(word >> 16) * 2048;
    d.z = (int)(int8_t)(uint8_t)(word >> 24) * 2048;
    return d;
}

bool HalfEndClock(int period, uint32_t* clock)
{
    // Periods 4 and 5 share 120 minutes, which gives 1,440,000, the same value as kMPClockLimit.
    // Period 1 gives 540,000.
    static const int kMinutes[6] = {0, 45, 90, 105, 120, 120};
    if (period < 0 || period > 5)
        return false;
    *clock = (uint32_t)kMinutes[period] * 12000u;
    return true;
}

int PossessionPercent(uint32_t side0, uint32_t side1)
{
    // Sum and product use 64 bits so that large counters do not wrap. The percentage is cut, not
    // rounded: 2 against 1 gives 66.
    const uint64_t total = (uint64_t)side0 + side1;
    if (total == 0)
        return 50;
    return (int)(100ull * side0 / total);
}

// --- Result -------------------------------------------------------------------------------------

int RatingByte(int s)
{
    // Adding 5 rounds the hundredths, then whole points and tenths are put together: 745 becomes
    // 750 and gives 70 + 5 = 75, while 744 gives 74.
    return ((s + 5) / 100) * 10 + ((s + 5) % 100) / 10;
}

void BuildResultMessage(const MPResultMessage& m, uint8_t out[kMsgResultBytes])
{
    // Clears the bytes that no field fills, offsets 2-3 and 52-53, so they do not carry old memory
    // to the peer.
    std::memset(out, 0, kMsgResultBytes);
    PutU16(out, 0, kMsgResultType);
    std::memcpy(out + 4, m.statistics[0], kStatisticsBlockBytes);
    std::memcpy(out + 28, m.statistics[1], kStatisticsBlockBytes);
    PutU16(out, 54, (uint16_t)m.eventCode);
    PutU16(out, 56, m.goals[0] | (m.goals[1] << 8));
    out[58] = m.continueFlag[0];
    out[59] = m.continueFlag[1];
    out[60] = m.rematchFlag[0];
    out[61] = m.rematchFlag[1];
    std::memcpy(out + 62, m.ratings[0], kRatingsPerTeam);
    std::memcpy(out + 88, m.ratings[1], kRatingsPerTeam);
    PutU16(out, 114, m.ratingsReady);
}

bool ReadResultMessage(const void* data, int size, MPResultMessage* m)
{
    if (!data || size < kMsgResultBytes || MsgU16(data, 0) != kMsgResultType)
        return false;
    const uint8_t* b = static_cast<const uint8_t*>(data);
    std::memcpy(m->statistics[0], b + 4, kStatisticsBlockBytes);
    std::memcpy(m->statistics[1], b + 28, kStatisticsBlockBytes);
    // Read as signed so that the default event code -1, sent as 0xFFFF, comes back as -1.
    m->eventCode = (int16_t)MsgS16(data, 54);
    m->goals[0] = b[56];
    m->goals[1] = b[57];
    m->continueFlag[0] = b[58];
    m->continueFlag[1] = b[59];
    m->rematchFlag[0] = b[60];
    m->rematchFlag[1] = b[61];
    std::memcpy(m->ratings[0], b + 62, kRatingsPerTeam);
    std::memcpy(m->ratings[1], b + 88, kRatingsPerTeam);
    m->ratingsReady = (uint16_t)MsgU16(data, 114);
    return true;
}

void BuildResultConfirm(int continueFlag, int rematchFlag, uint8_t out[kMsgResultConfirmBytes])
{
    PutU16(out, 0, kMsgResultType);
    out[2] = (uint8_t)continueFlag;
    out[3] = (uint8_t)rematchFlag;
}

bool ReadResultConfirm(const void* data, int size, int* continueFlag, int* rematchFlag)
{
    if (!data || size < kMsgResultConfirmBytes || MsgU16(data, 0) != kMsgResultType)
        return false;
    const uint8_t* b = static_cast<const uint8_t*>(data);
    *continueFlag = b[2];
    *rematchFlag = b[3];
    return true;
}
