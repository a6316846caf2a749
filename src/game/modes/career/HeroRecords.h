// The one-player career's own records of its hero: his statistics of a
// season for his club or his national team (kept in the save file as a
// fixed block of 20), the season's best eleven and the promising young
// players.
#pragma once

#include <cstdint>
#include <cstring>

#include "src/game/modes/rulers/VectorBlock.h"

#pragma pack(push, 1)
// The hero's statistics of one season for one team (38 bytes, packed,
// little-endian in memory).
struct BaLHeroStatistic {
    int32_t clubTeam;        // 0-3; -1 marks an empty record in a saved block
    int32_t nationalTeam;    // 4-7
    uint8_t reserved0;       // 8
    int32_t redCards;        // 9-12
    int32_t yellowCards;     // 13-16
    int32_t goals;           // 17-20
    int32_t assists;         // 21-24
    int32_t appearances;     // 25-28
    int32_t rating;          // 29-32: average match rating at the last match, in tenths
    int32_t manOfMatch;      // 33-36
    uint8_t reserved1;       // 37

    // A new record: the two teams and every counter 0.
    static BaLHeroStatistic New(int32_t club, int32_t nation)
    {
        BaLHeroStatistic r;
        std::memset(&r, 0, sizeof r);
        r.clubTeam = club;
        r.nationalTeam = nation;
        return r;
    }
};
#pragma pack(pop)
static_assert(sizeof(BaLHeroStatistic) == 38, "hero statistics record is 38 bytes");

template <>
struct EmptyBlockRecord<BaLHeroStatistic> {
    static BaLHeroStatistic Get() { return BaLHeroStatistic::New(-1, -1); }
};

// A place of the season's best eleven.
struct Best11Info {
    int32_t teamId = -1;      // the player's current team
    int32_t playerId = -1;
    uint16_t positions = 0;   // his position flags
    bool operator==(const Best11Info& o) const
    {
        return teamId == o.teamId && playerId == o.playerId && positions == o.positions;
    }
    bool operator!=(const Best11Info& o) const { return !(*this == o); }
};

// A promising young player of the league.
struct PromisingYoungerInfo {
    int32_t teamId = -1;      // the player's database team
    int32_t playerId = -1;
    int32_t rating = 0;       // displayed rating, in tenths
};
