// The continue-match snapshot: the state of an interrupted match as the save
// file keeps it, a 5,328-byte block and a 20-byte brief.
//
// Block layout (little-endian throughout):
//   0     972  the match set-up record (_NewMatchInfo)
//   972   928  the shared status (_TeamShareStatus block, pointer slots 0)
//   1900  1708 side 0's per-match block (MatchTeamBlock below)
//   3608  1708 side 1's per-match block
//   5316  12   ball position x, y, z (int32 each)
// Brief: match clock, side 0 team id, side 1 team id, side 0 goals, side 1
// goals (int32 each).
//
// The block carries no version word of its own. A block is recognised as
// one this program wrote by the layout tag and layout version that every
// team block carries in its last eight bytes, by the reserved bytes of the
// team blocks being zero, and by every state, index and count being inside
// the range the match code indexes with. When a brief is given, it must
// agree with the block (clock, team ids, goals). Anything else is refused
// as a whole: nothing of a refused block reaches the match.
//
// Everything here is plain data and bytes; capturing from and applying to
// the live match objects is done by the two functions at the end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/match/TeamShareStatus.h"

class CTeamManager;

// One side's per-match records (1,708 bytes when stored).
struct MatchTeamBlock {
    enum {
        kSize = 1708,
        kSquad = 30,
        kScoreItems = 7,
        kTacticWords = 20,
        kMaxGoals = 49,
        kLineUpSlots = 30,
        kFormations = 24,
        // Offsets inside the stored block.
        kRunScores = 0,        // 30 x int32 (score item 0)
        kOtherScores = 120,    // 30 x 6 x uint16 (score items 1..6, saturating)
        kCards = 480,          // 30 x 4 bytes: yellow cards, red mark, injured, sent off
        kFormation = 600,      // int32
        kTactic = 604,         // 20 x int32
        kCounters = 684,       // int16 yellows, int16 0, int32 reds, substitutions,
                               // carded slot, last card red, fouls
        kFigures = 708,        // 4 x int16, 3 x int32, shots and shots on target (2 x int16)
        kGoals = 784,          // int32
        kGoalRecords = 792,    // 49 x 16 bytes
        kGoalRecordSize = 16,
        kLineUp = 1584,        // 13-byte head, then 30 x 3 bytes
        kLineUpHead = 13,
        kTag = 1700,           // "TVMB"
        kLayoutVersion = 1704, // uint32
        kCurrentLayout = 1,
    };

    struct Goal {
        uint16_t scorer = 0xFFFF;
        uint16_t assist = 0xFFFF;
        int8_t period = 0;   // the period the goal counted in
        uint32_t time = 0;   // the match clock then (clock units)
    };
    struct LineUp {
        uint8_t chosen = 0;
        uint8_t squadRecord = 0;
        uint8_t member = 0;
    };

    int32_t scores[kSquad][kScoreItems] = {};
    uint8_t yellowCards[kSquad] = {};
    uint8_t redCard[kSquad] = {};
    uint8_t injured[kSquad] = {};
    uint8_t sentOff[kSquad] = {};
    int32_t formation = 0;
    int32_t tactic[kTacticWords] = {};
    int16_t yellowCardCount = 0;
    int32_t redCardCount = 0;
    int32_t substitutions = 0;
    int32_t cardPlayer = -1;
    int32_t lastCardRed = 0;
    int32_t foulCount = 0;
    int16_t corners = 0;
    int16_t penalties = 0;
    int16_t offsides = 0;
    int16_t freeKicks = 0;
    int32_t possessionTime = 0;
    int32_t possessionBooking = 0;
    int32_t shootOutGoals = -1;
    int16_t shots = 0;
    int16_t shotsOnTarget = 0;
    int32_t goals = 0;
    Goal goalRecords[kMaxGoals];
    LineUp lineUp[kLineUpSlots];

    // Writes the 1,708-byte block (side: the side index stored with each
    // goal record). Score items 1..6 above 65,535 are stored as 65,535.
    void Write(uint8_t* out, int side) const;
    // Reads and checks a block; on refusal *this is unchanged and, when
    // given, why names the first fault.
    bool Read(const uint8_t* in, int side, const char** why = nullptr);
};

struct MatchBrief {
    enum { kSize = 20 };
    uint32_t clock = 0;
    int32_t teamID[2] = {0, 0};
    int32_t goals[2] = {0, 0};

    void Write(uint8_t* out) const;
    void Read(const uint8_t* in);
};

struct MatchSnapshot {
    enum {
        kSize = 5328,
        kInfoOffset = 0,
        kStatusOffset = 972,
        kTeam0Offset = 1900,
        kTeam1Offset = 3608,
        kBallOffset = 5316,
    };

    _NewMatchInfo info = {};
    _TeamShareStatus status;
    MatchTeamBlock team[2];
    M3DXVector3 ball;

    // Writes the whole block into out (kSize bytes).
    void Write(uint8_t* out) const;
    // The brief that belongs to this snapshot.
    MatchBrief Brief() const;

    enum Result {
        kOk = 0,
        kShort,          // fewer than kSize bytes
        kBadInfo,        // the set-up record holds a value out of range
        kBadStatus,      // the shared status was refused
        kBadTeam,        // a team block was refused (tag, reserve or range)
        kBriefMismatch,  // the brief does not describe this block
    };
    // Reads len bytes of a stored block; a brief, when given, must match.
    // On any result but kOk *this is unchanged.
    Result Read(const uint8_t* data, size_t len, const MatchBrief* brief = nullptr);
    static const char* ResultText(Result r);
};

// Checks the set-up record's states and indexes; null when usable, else the
// name of the first field out of range.
const char* CheckMatchInfo(const _NewMatchInfo& info);

// The live match's per-match records of one side, and back. Apply leaves
// the records of the squad and line-up that the block does not hold alone.
void CaptureMatchTeamBlock(CTeamManager& tm, int side, MatchTeamBlock& out);
void ApplyMatchTeamBlock(const MatchTeamBlock& block, CTeamManager& tm, int side);
