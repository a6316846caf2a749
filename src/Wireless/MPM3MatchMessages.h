// The messages of a networked match: the bit-packed frame of open play, the
// client's key message, the result message and the packed words the set-
// piece states carry (player codes, foul words, decision words), with the
// pure rules both phones apply to them (the client's catch-up toward the
// newest frame, the half-end clock, the rating byte, possession shares).
//
// Everything here works on plain records; the match states that fill them
// from the match and apply them to it live with the match code.
//
// Every reader checks the size of what arrived before it reads a byte and
// reports a field that a peer sent outside its range, so that the caller
// drops it instead of indexing with it.
#pragma once

#include <cstdint>

#include "src/Wireless/BitPack.h"
#include "src/game/scene/ReplayRecord.h"

// --- Open play (state 17, type 24) ---------------------------------------------------------

enum {
    kMsgPlayingType = 24,
    kMsgPlayingBytes = 266,      // 2,128 bits
    kMsgPlayingFields = 196,
    kMsgPlayingKeyBytes = 6,
    kMsgKeepAliveBytes = 2,
    kMPNoPlayer = 255,
    kMPWireNoPlayer = 22,
    kMPClockLimit = 1440000,     // the end of the second extra half
};

// The frame both phones hold before packing and after unpacking.
struct _MPM3Struct_PlayingFrame {
    uint16_t type = 0;
    uint32_t hostTime = 0;       // ms since the host's first update in the state
    uint32_t hostFps = 0;        // frames the host drew in its last whole second
    _ReplayInfo_Remote poses{};  // players, ball, officials (match data unused)
    uint32_t soundWord = 0;      // two sound ids, low half first, 0xFFFF none
    uint16_t ballHolder = kMPNoPlayer;  // team x 11 + slot, 255 nobody
    uint16_t clockHigh = 0;
    uint16_t clockLow = 0;
    uint16_t gaugeWord = 0;
    uint16_t receiver = kMPNoPlayer;    // code in the low byte, offside flag in the high
    uint32_t Clock() const { return ((uint32_t)clockHigh << 16) | clockLow; }
    void SetClock(uint32_t clock)
    {
        clockHigh = (uint16_t)(clock >> 16);
        clockLow = (uint16_t)clock;
    }
};

// The 196 field objects of the frame in wire order.
class _MPM3Message_P_Playing_X {
public:
    _MPM3Message_P_Playing_X();
    _MPM3Message_P_Playing_X(const _MPM3Message_P_Playing_X&) = delete;
    _MPM3Message_P_Playing_X& operator=(const _MPM3Message_P_Playing_X&) = delete;

    // Record -> fields (with the sender's conversions) and fields -> record.
    void FromFrame(const _MPM3Struct_PlayingFrame& f);
    void ToFrame(_MPM3Struct_PlayingFrame* f) const;

    BitPack::Packable* const* Fields() const { return m_Fields; }
    int Count() const { return kMsgPlayingFields; }

    BitPack::PkUintRange<unsigned char, 0u, 31u> m_Type;
    BitPack::PkUint<unsigned int, 32> m_HostTime;
    BitPack::PkUint<unsigned int, 32> m_HostFps;
    BitPack::PkUintRange<unsigned short, 0u, 22u> m_Holder;
    BitPack::PkUint<unsigned int, 32> m_Sound;
    BitPack::PkUintRange<unsigned int, 0u, 1440000u> m_Clock;
    BitPack::PkUint<unsigned short, 16> m_Gauge;
    BitPack::PkUint<unsigned short, 6> m_Receiver;
    BitPack::PkInt<short, -16384, 16383> m_BallPos[3];
    BitPack::PkInt<short, -32768, 32767> m_BallAngle[3];
    struct People {
        enum { kPlayers = 22, kOfficials = 4 };
        BitPack::PkInt<int, -16384, 16383> x[kPlayers + kOfficials];
        BitPack::PkInt<int, -256, 255> y[kPlayers + kOfficials];
        BitPack::PkInt<int, -8192, 8191> z[kPlayers + kOfficials];
        BitPack::PkInt<short, -32768, 32767> facing[kPlayers + kOfficials];
        BitPack::PkUintRange<unsigned short, 0u, 1u> mirror[kPlayers + kOfficials];
        BitPack::PkUintRange<unsigned short, 0u, 511u> playerAction[kPlayers];
        BitPack::PkUintRange<unsigned short, 0u, 63u> officialAction[kOfficials];
        BitPack::PkUintRange<unsigned short, 0u, 511u> time[kPlayers + kOfficials];
    } m_People;

private:
    BitPack::Packable* m_Fields[kMsgPlayingFields];
};

// Packs the frame into out (kMsgPlayingBytes bytes, zeroed here first).
void PackPlayingFrame(const _MPM3Struct_PlayingFrame& frame, uint8_t* out);
// Reads a frame message. False (out untouched) when it is shorter than a
// frame or its first five bits are not type 24.
bool UnpackPlayingFrame(const void* data, int size, _MPM3Struct_PlayingFrame* out);

// The client's key message (6 bytes) and the Bluetooth keep-alive (2 bytes).
void BuildPlayingKeyMessage(uint32_t keys, uint8_t out[kMsgPlayingKeyBytes]);
// The key word of a key message; false for anything that is not one.
bool ReadPlayingKeyMessage(const void* data, int size, uint32_t* keys);

// The catch-up of the shown frame toward the newest one. periodMs is the
// frame period (1000 / the agreed frame-rate value). Returns false (shown
// untouched) when the newest frame is older than the shown one.
bool CatchUpPlayingFrame(_MPM3Struct_PlayingFrame* shown, const _MPM3Struct_PlayingFrame& newest, int periodMs);

// Gauge word of open play from the ball holder's gauge.
uint16_t PlayingGaugeWord(int power, int kind, bool charging, bool ready);
// The client's gauge mirror from a gauge word (kind 3 becomes 0x8002).
struct MPGaugeMirror {
    int kind = 0;
    int power = 0;
    int charging = 0;
    int ready = 0;
};
MPGaugeMirror ReadPlayingGaugeWord(uint16_t word);
// The same word in a placement frame: the kind in bits 8-10 (3 stands for
// the negative kinds and reads 0x8002).
MPGaugeMirror ReadPlacementGaugeWord(uint16_t word);

// Shoot-out word: the first of the ten result words that differs from the
// copy taken at the state's start (low byte value + 1, high byte index).
uint16_t ShootOutWord(const int now[10], const int atStart[10]);

// --- Player codes ------------------------------------------------------------------------------

// A match player: side and field slot (0-10).
struct MPPlayerRef {
    int side = -1;
    int slot = -1;
    bool None() const { return side < 0; }
};
// Code 11 x side + slot (0-21); 255 nobody. False for any other value.
bool DecodePlayerCode(int code, MPPlayerRef* out);
int EncodePlayerCode(int side, int slot);
// The kick-off form: bits 0-1 side, bits 2-7 slot; 255 nobody.
bool DecodeKickOffCode(int code, MPPlayerRef* out);
int EncodeKickOffCode(int side, int slot);

// --- Set pieces (states 9, 11 to 14, 16) ------------------------------------------------------

enum {
    kMsgEntranceType = 16,
    kMsgKickOffType = 18,
    kMsgPlacementType = 19,
    kMsgPenaltyType = 20,
    kMsgHalfEndType = 21,
    kMsgResultType = 22,
    kMsgCardType = 23,
    kSetPieceFrameBase = 954,   // common part: type, reserved, 948 bytes of poses, placement word
    kSetPieceFrameMax = 968,
    kSetPiecePosesBytes = 948,
    kSetPieceFrameEntrance = 956,
    kSetPieceFrameKickOff = 968,
    kSetPieceFramePlacement = 968,
    kSetPieceFramePenalty = 964,
    kSetPieceFrameHalfEnd = 964,
    kSetPieceFrameCard = 960,
    kNoFoulSlot = 31,           // a foul word's slot for "no fouling player"
};

// The size of the host frame of a set-piece message type (0 for another type)
// and of the client's answer.
int SetPieceFrameSize(int type);
int SetPieceClientSize(int type);

// Foul word: bits 0-1 kind (1 no card, 2 yellow, 3 red), bit 2 side,
// bits 3-10 slot (above 30: no fouling player).
struct MPFoul {
    int kind = 1;
    int side = 0;
    int slot = kNoFoulSlot;
};
int EncodeFoulWord(int kind, int side, int slot);
MPFoul DecodeFoulWord(int word);
// What a client does with a foul word: 0 nothing (kind 1), 1 clear the
// fouling player, 2 set him (the slot is a field slot).
enum { kFoulKeep = 0, kFoulClear = 1, kFoulSet = 2 };
int FoulAction(const MPFoul& f);

// Decision word: byte 0 the next state, byte 1 the side (255 none), bytes 2
// and 3 the point, each coordinate divided by 2,048 as a signed byte.
uint32_t PackDecisionWord(int nextState, int side, int x, int z);
struct MPDecision {
    int nextState = 0;
    int side = -1;
    int x = 0;
    int z = 0;
};
MPDecision UnpackDecisionWord(uint32_t word);

// The match clock at a half-end whistle of period 0-5 (minutes x 12,000);
// false for another period.
bool HalfEndClock(int period, uint32_t* clock);

// Side 0's share of possession in percent; 50 when neither side had the ball.
int PossessionPercent(uint32_t side0, uint32_t side1);

// --- Result (state 15, type 22) ----------------------------------------------------------------

enum {
    kMsgResultBytes = 116,
    kMsgResultConfirmBytes = 4,
    kRatingsPerTeam = 26,
    kStatisticsBlockBytes = 24,
};

// A rating in hundredths as the byte in tenths that travels (rounded half up).
int RatingByte(int hundredths);

struct MPResultMessage {
    uint8_t statistics[2][kStatisticsBlockBytes] = {};
    int16_t eventCode = -1;
    uint8_t goals[2] = {0, 0};
    uint8_t continueFlag[2] = {0, 0};
    uint8_t rematchFlag[2] = {0, 0};
    uint8_t ratings[2][kRatingsPerTeam] = {};
    uint16_t ratingsReady = 0;
};
void BuildResultMessage(const MPResultMessage& m, uint8_t out[kMsgResultBytes]);
bool ReadResultMessage(const void* data, int size, MPResultMessage* out);
void BuildResultConfirm(int continueFlag, int rematchFlag, uint8_t out[kMsgResultConfirmBytes]);
bool ReadResultConfirm(const void* data, int size, int* continueFlag, int* rematchFlag);
