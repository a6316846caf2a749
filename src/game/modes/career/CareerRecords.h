// The records the careers keep beside their component rulers: a season's
// summary of a team (one per season of a career, kept in the save file as
// a fixed block of 20), an entry of the season-end list of the teams going
// down and coming up, and a completed transfer.
#pragma once

#include <cstdint>
#include <cstring>

#include "src/game/modes/rulers/VectorBlock.h"

#pragma pack(push, 1)
// A team's season summary (50 bytes, packed, little-endian in memory).
struct TeamSortItemEx {
    enum { kPlayerIds = 9, kNewCLType = 6 };
    uint16_t teamId;           // 0-1; 0xFFFF marks an empty record in a saved block
    uint16_t reserved0;        // 2-3
    int32_t points;            // 4-7; a career never adds to it
    uint8_t wins;              // 8
    uint8_t draws;             // 9
    uint8_t losses;            // 10
    uint8_t reserved1;         // 11
    uint16_t goalsFor;         // 12-13
    uint16_t goalsAgainst;     // 14-15
    int16_t yellowCards;       // 16-17: the user's yellow cards over the season's components
    int16_t redCards;          // 18-19: the same for red cards
    uint8_t gradeB;            // 20: 1 while the club plays in the second division
    int32_t clType;            // 21-24: CL_TYPE of the club's league
    uint8_t leagueRank;        // 25: the league's GetRankingRound of the team
    int32_t winRate;           // 26-29: wins x 10000 / matches
    uint8_t leagueCupRound;    // 30: league cup (or national cup) round reached
    uint8_t championRound;     // 31: champions cup round reached; 0xFF in a new record
    uint16_t playerIds[kPlayerIds];  // 32-49; 0xFFFF, never set by the careers

    // A new record of a team: CL_TYPE 6, byte 31 and the player ids 0xFF,
    // everything else 0.
    static TeamSortItemEx New(uint16_t team)
    {
        TeamSortItemEx r;
        std::memset(&r, 0, sizeof r);
        r.teamId = team;
        r.clType = kNewCLType;
        r.championRound = 0xFF;
        std::memset(r.playerIds, 0xFF, sizeof r.playerIds);
        return r;
    }
};
#pragma pack(pop)
static_assert(sizeof(TeamSortItemEx) == 50, "season summary is 50 bytes");

// The empty record of a saved block of season summaries.
template <>
struct EmptyBlockRecord<TeamSortItemEx> {
    static TeamSortItemEx Get() { return TeamSortItemEx::New(0xFFFF); }
};

// An entry of the season-end list: a team going down or coming up and its
// points.
struct GradeItem {
    uint16_t teamId = 0;
    uint16_t points = 0;
};

// A completed transfer of the transfer result screen.
struct TransferItem {
    uint16_t playerId = 0xFFFF;
    uint8_t success = 1;
};
