// Records of the game database as the front end reads them. This version
// keeps the extended team records in memory (all zero until something writes
// them); loading them from the database files is added later.
#pragma once

#include <cstdint>
#include <cstring>

// A team's 36-byte database record; byte 17 is the formation id, bytes
// 28-32 the team's own five tactic values.
struct _TeamDataBase {
    enum { kSize = 36, kFormation = 17, kTactics = 28, kTacticCount = 5 };
    uint8_t data[kSize];
    int Formation() const { return data[kFormation]; }
};

// A player's 58-byte database record: team id (u16) at 0, player id (i16) at
// 2 (9999 = the career hero), ability bytes 24-31, skill flag bytes 47-54.
struct _PlayerDataBase {
    enum { kSize = 58, kHeroId = 9999 };
    uint8_t data[kSize];
    uint16_t TeamID() const
    {
        uint16_t v;
        std::memcpy(&v, data, 2);
        return v;
    }
    int16_t PlayerID() const
    {
        int16_t v;
        std::memcpy(&v, data + 2, 2);
        return v;
    }
    void SetIds(uint16_t team, int16_t player)
    {
        std::memcpy(data, &team, 2);
        std::memcpy(data + 2, &player, 2);
    }
};

// A team's 44-byte extended record: byte 3 holds the playing region (low
// nibble) and the pass style (high nibble); byte 16 is set when the team's
// own tactic values apply.
struct STeamExDatabase {
    enum { kSize = 44, kStyle = 3, kTacticsEdited = 16 };
    uint8_t data[kSize];
};

class CDataBase {
public:
    enum { kTeamCount = 406 };
    // The extended record of a team 0-405; null for any other id.
    static STeamExDatabase* GetTeamInfo(unsigned short team);
    // The database record of a team 0-405; null for any other id.
    static _TeamDataBase* GetTeamRecord(unsigned short team);
    // Sets every extended record and every team record to zero.
    static void ResetTeamInfo();
};
