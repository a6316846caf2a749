// The records of the replay code: one recorded frame of the replay ring
// with its person, ball and goal-net records, the ring block, the saved
// half-match replay (a slot of the replay file) and the picture a
// multiplayer host sends to its client.
//
// All of them are file or wire formats: little-endian, laid out exactly as
// the offsets below say. Every field of the frame, ring and picture records
// sits at its natural alignment, so the structs below have no hidden
// padding; the saved replay has odd offsets and is handled as bytes.
//
// The validation functions take raw bytes and need neither a GL context nor
// a running match: a saved replay read from the user's save area and a
// picture received from the network are checked with them before use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// One person (player or official) in a recorded frame.
struct _ReplayPersonRecord {
    int16_t m_nX;                  // render position
    int16_t m_nY;
    int16_t m_nZ;
    uint16_t m_nFacing;            // 65,536 per turn
    int16_t m_nMirror;             // clip mirror flag (sign-extended byte)
    int16_t m_nAction;             // PLAYER_ACTION or REFEREE_ACTION
    int32_t m_nClipTime;           // position in the clip
    int32_t m_nBlendFrames;        // players: blend frames still to run (0 none)
    int32_t m_nBlendFromTime;      // players: clip time of the clip blended from
    int32_t m_nBlendFromAction;    // players: clip blended from
    uint8_t m_bBlendFromMirror;    // players: mirror flag of that clip
    uint8_t m_Unused[3];
    int32_t m_nBlendFromRotation;  // players: body rotation of that clip
};

// The ball: low halves of its render position, then its rotation angles
// about x, y and z.
struct _ReplayBallRecord {
    int16_t m_nPos[3];
    int16_t m_nAngle[3];
};

// The deformation of one panel of one goal net.
struct _DoorNetReplayInfo {
    enum {
        kMaxRows = 42,
        kMaxColumns = 14,
        // Panel kinds.
        kNone = 0,
        kTop = 1,
        kBack = 2,
        kFirstSide = 3,
        kSecondSide = 4,
    };
    int32_t m_nColumns;  // columns stored per row
    int32_t m_nRows;     // rows stored
    int32_t m_nKind;     // panel kind; 0: the rest is not valid
    uint8_t m_nNetId;    // side number of the net (0 or 1)
    uint8_t m_Pad;
    int16_t m_nNode[kMaxRows][kMaxColumns];  // displacements, row-major
    uint8_t m_Pad2[2];
};

// One recorded frame: 22 players (team 0 field slots 0-10, then team 1),
// the ball, one goal-net panel and the four officials by referee type.
struct _ReplayInfo_OneFrame {
    enum { kSize = 2140, kPlayers = 22, kReferees = 4 };
    _ReplayPersonRecord m_Players[kPlayers];
    _ReplayBallRecord m_Ball;
    _DoorNetReplayInfo m_Net;
    _ReplayPersonRecord m_Referees[kReferees];
};

// The ring block as it is copied into a saved replay.
struct _ReplayRingBlock {
    enum { kFrames = 150, kSides = 2, kLineUpSlots = 30, kSize = 330168 };
    _ReplayInfo_OneFrame m_Frames[kFrames];
    int32_t m_nWriteSlot;   // the slot the next sample goes into (0-149)
    int32_t m_nCount;       // samples held (0-150)
    int32_t m_nCursorSlot;  // the slot a replay shows (0-149)
    int32_t m_nCursorStep;  // samples the cursor is past the oldest one
    uint8_t m_LineUps[kFrames][kSides][kLineUpSlots];  // squad index per line-up slot
    uint8_t m_FrameRate[kFrames];                     // measured frame rate, at most 30
    uint8_t m_Pad[2];
};

// The picture a multiplayer host sends: its current frame's people and
// ball, and 16 bytes of the multiplayer layer's own match data.
struct _ReplayInfo_Remote {
    enum { kSize = 964, kMatchData = 16, kClockHigh = 954, kClockLow = 956 };
    _ReplayPersonRecord m_Players[_ReplayInfo_OneFrame::kPlayers];
    _ReplayBallRecord m_Ball;
    _ReplayPersonRecord m_Referees[_ReplayInfo_OneFrame::kReferees];
    uint8_t m_MatchData[kMatchData];
};

// Movement of each player between the last two pictures (render units).
struct _VectorDiffToLastFrame {
    int32_t m_nDiff[_ReplayInfo_OneFrame::kPlayers][3];
};

static_assert(sizeof(_ReplayPersonRecord) == 36, "person record is 36 bytes");
static_assert(offsetof(_ReplayPersonRecord, m_nFacing) == 6, "person record layout");
static_assert(offsetof(_ReplayPersonRecord, m_nMirror) == 8, "person record layout");
static_assert(offsetof(_ReplayPersonRecord, m_nAction) == 10, "person record layout");
static_assert(offsetof(_ReplayPersonRecord, m_nClipTime) == 12, "person record layout");
static_assert(offsetof(_ReplayPersonRecord, m_nBlendFrames) == 16, "person record layout");
static_assert(offsetof(_ReplayPersonRecord, m_nBlendFromTime) == 20, "person record layout");
static_assert(offsetof(_ReplayPersonRecord, m_nBlendFromAction) == 24, "person record layout");
static_assert(offsetof(_ReplayPersonRecord, m_bBlendFromMirror) == 28, "person record layout");
static_assert(offsetof(_ReplayPersonRecord, m_nBlendFromRotation) == 32, "person record layout");
static_assert(sizeof(_ReplayBallRecord) == 12, "ball record is 12 bytes");
static_assert(sizeof(_DoorNetReplayInfo) == 1192, "goal-net record is 1,192 bytes");
static_assert(offsetof(_DoorNetReplayInfo, m_nKind) == 8, "goal-net record layout");
static_assert(offsetof(_DoorNetReplayInfo, m_nNetId) == 12, "goal-net record layout");
static_assert(offsetof(_DoorNetReplayInfo, m_nNode) == 14, "goal-net record layout");
static_assert(offsetof(_DoorNetReplayInfo, m_Pad2) == 1190, "goal-net record layout");
static_assert(sizeof(_ReplayInfo_OneFrame) == _ReplayInfo_OneFrame::kSize, "frame record is 2,140 bytes");
static_assert(offsetof(_ReplayInfo_OneFrame, m_Ball) == 792, "frame record layout");
static_assert(offsetof(_ReplayInfo_OneFrame, m_Net) == 804, "frame record layout");
static_assert(offsetof(_ReplayInfo_OneFrame, m_Referees) == 1996, "frame record layout");
static_assert(sizeof(_ReplayRingBlock) == _ReplayRingBlock::kSize, "ring block is 330,168 bytes");
static_assert(offsetof(_ReplayRingBlock, m_nWriteSlot) == 321000, "ring block layout");
static_assert(offsetof(_ReplayRingBlock, m_nCount) == 321004, "ring block layout");
static_assert(offsetof(_ReplayRingBlock, m_nCursorSlot) == 321008, "ring block layout");
static_assert(offsetof(_ReplayRingBlock, m_nCursorStep) == 321012, "ring block layout");
static_assert(offsetof(_ReplayRingBlock, m_LineUps) == 321016, "ring block layout");
static_assert(offsetof(_ReplayRingBlock, m_FrameRate) == 330016, "ring block layout");
static_assert(sizeof(_ReplayInfo_Remote) == _ReplayInfo_Remote::kSize, "remote picture is 964 bytes");
static_assert(offsetof(_ReplayInfo_Remote, m_Ball) == 792, "remote picture layout");
static_assert(offsetof(_ReplayInfo_Remote, m_Referees) == 804, "remote picture layout");
static_assert(offsetof(_ReplayInfo_Remote, m_MatchData) == 948, "remote picture layout");
static_assert(sizeof(_VectorDiffToLastFrame) == 264, "movement record is 264 bytes");

// The saved half-match replay `_ReplayInHalfMatch`: offsets into its
// 334,449 bytes, and little-endian access to them.
namespace replayrec {
enum : int32_t {
    kSetup = 0,              // first 748 bytes of the match set-up record
    kSetupSize = 748,
    kGoalkeeperKit0 = 44,    // int16 inside the set-up copy (team 0)
    kGoalkeeperKit1 = 46,    // int16 (team 1)
    kClock = 748,            // uint32
    kPeriod = 752,           // signed byte
    kScorerName = 753,       // 16 bytes, zero-terminated
    kAssistName = 769,       // 16 bytes, zero-terminated
    kNameSize = 16,
    kLooks0 = 785,           // 11 x 3 bytes: hair colour, hair style, skin tone
    kLooks1 = 818,
    kRefereeKit = 851,       // signed byte 0-2
    kRefereeLooks = 852,     // 4 signed bytes 0-2
    kYear = 856,             // uint16, written by the replay screen
    kMonth = 858,            // byte 1-12
    kDay = 859,              // uint16
    kHeaderSize = 861,       // what the replay list reads on its own
    kRing = 861,             // the ring block
    kTeamRecord0 = 331029,   // 1,708 bytes each
    kTeamRecord1 = 332737,
    kGoals0 = 334445,        // uint16
    kGoals1 = 334447,        // uint16
    kSize = 334449,

    // Inside a team match record.
    kTeamRecordSize = 1708,
    kTeamGoals = 784,        // int32
    kTeamGoalRecords = 792,  // 16 bytes each, oldest first
    kGoalRecordSize = 16,
    kMaxGoalRecords = 49,    // records that fit before the line-up
    kGoalPeriod = 0,         // signed byte
    kGoalClock = 4,          // uint32
    kGoalScorer = 8,         // uint16 player id
    kGoalSide = 10,          // byte 0 or 1
    kGoalAssist = 12,        // uint16 player id, 0xFFFF none
    kTeamLineUp = 1584,      // 13 bytes of head, then 30 slot records of 3 bytes
    kLineUpHead = 13,
    kLineUpSlotSize = 3,
    kLineUpSlots = 30,
};
static_assert(kRing + _ReplayRingBlock::kSize == kTeamRecord0, "saved replay layout");
static_assert(kTeamRecord0 + kTeamRecordSize == kTeamRecord1, "saved replay layout");
static_assert(kTeamRecord1 + kTeamRecordSize == kGoals0, "saved replay layout");
static_assert(kGoals1 + 2 == kSize, "saved replay is 334,449 bytes");
static_assert(kTeamGoalRecords + kMaxGoalRecords * kGoalRecordSize <= kTeamLineUp, "goal records fit");
static_assert(kTeamLineUp + kLineUpHead + kLineUpSlots * kLineUpSlotSize <= kTeamRecordSize, "line-up fits");

inline uint16_t Get16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
inline uint32_t Get32(const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
inline void Put16(uint8_t* p, uint16_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}
// Squad index of line-up slot `slot` (0-29) in a team match record.
inline uint8_t TeamLineUpIndex(const uint8_t* teamRecord, int slot)
{
    return teamRecord[kTeamLineUp + kLineUpHead + slot * kLineUpSlotSize];
}

// Limits the validation checks against.
enum {
    kSquadSize = 30,
    kPlayerActions = 314,    // PLAYER_ACTION 0-313
    kNoClipAction = 237,     // the one player action without a clip
    kRefereeActions = 36,    // REFEREE_ACTION 0-35
    kGoalkeeperKits = 9,     // kits 0-8, -1 not chosen
    kRefereeVariants = 3,    // kit and face variants 0-2
    kMaxPeriod = 5,          // 0 none .. 5 shoot-out
    kMaxFrameRate = 30,
};

}  // namespace replayrec

// Whether a player action / referee action can be posed.
inline bool IsReplayPlayerAction(int a)
{
    return a >= 0 && a < replayrec::kPlayerActions && a != replayrec::kNoClipAction;
}
inline bool IsReplayRefereeAction(int a) { return a >= 0 && a < replayrec::kRefereeActions; }

// Checks one recorded frame; false with the reason in why (when not null).
bool ValidateReplayFrame(const _ReplayInfo_OneFrame& frame, std::string* why);
// Checks a ring block: cursor words, every frame, line-ups, frame rates.
bool ValidateReplayRing(const _ReplayRingBlock& ring, std::string* why);
// Checks a saved half-match replay of `size` bytes (it must be exactly
// 334,449): ring block, goal records, line-ups, goalkeeper kits, the
// officials' looks, the period and the name fields.
bool ValidateSavedReplay(const uint8_t* data, size_t size, std::string* why);
// Checks a multiplayer picture of `size` bytes (at least 964): every
// person's action. A picture that fails is not applied as a whole; the
// presenter applies a picture person by person and keeps the previous pose
// of anyone whose record fails (see RemotePersonValid).
bool ValidateRemoteFrame(const uint8_t* data, size_t size, std::string* why);
// One person record of a picture: action in range.
bool RemotePersonValid(const _ReplayPersonRecord& r, bool referee);

// The saved half-match replay, handled as its bytes (see replayrec).
struct _ReplayInHalfMatch {
    uint8_t m_Bytes[replayrec::kSize];
};
static_assert(sizeof(_ReplayInHalfMatch) == 334449, "saved replay is 334,449 bytes");

class CFootBall;
class CTeam;
struct _PlayerAction;
struct _RefereeActionRecord;

// A record's pose put on a person or the ball as the replay and the pictures
// of a multiplayer host show it: the previous draw position is kept, the
// draw position, facing, mirror flag, action and clip time come from the
// record (clip sets and the blend are the caller's).
void ApplyRecordedPose(const _ReplayPersonRecord& rec, _RefereeActionRecord& action);
void ApplyRecordedPose(const _ReplayPersonRecord& rec, _PlayerAction& action);
// Draw position and roll, yaw and tilt of the ball.
void ApplyRecordedBall(const _ReplayBallRecord& rec, CFootBall& ball);

// What the replay code asks of the match logic and the game around it that
// the presenter's library cannot call itself. The match installs the real
// link when it creates the presenter; without one a replay still poses the
// scene but loads no players, clears no keys and assumes 30 frames a second.
class IReplayMatchLink {
public:
    virtual ~IReplayMatchLink() {}
    // Puts squad record `squadRecord` into field slot `slot` of `team`.
    virtual void LoadOnePlayerData(CTeam* team, int slot, int squadRecord) = 0;
    // Forgets the keys pressed so far.
    virtual void ClearKeyPress() {}
    // The frames counted in the last whole second (never below 1).
    virtual int GetMeasuredFrameRate() { return 30; }
};
