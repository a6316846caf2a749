// Writer of the team and player database files:
//   "db_team_MEA.bin" (big-endian): a word, a count n and n words, one
//     12-byte header per team, then per team a 16-bit player count, 30 16-bit
//     player ids, one unused 16-bit word and 30 16-bit shirt numbers;
//   "TeamRank.bin": 4 unused bytes, then one rank byte per team;
//   "db_player_MEA.bin": one 30-byte record per player (little-endian);
//   "db_name_MEA.bin": the player names back to back, addressed by the
//     offset and length in each player record;
//   "db_team_challenge.bin": 12-byte team headers back to back (no
//     preamble); "db_player_challenge.bin" and "db_name_challenge.bin" as the
//     main player and name files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct DbTeam {
    uint8_t header[12] = {};       // byte 2 bits 0-6 the formation, byte 3 two style nibbles
    uint8_t rank = 0;              // "TeamRank.bin"
    std::vector<int16_t> ids;      // at most 30 are written
    std::vector<uint16_t> shirts;  // parallel to ids
    int storedCount = -1;          // count word written; -1: ids.size()
};

struct DbPlayer {
    std::string name;
    char code[3] = {'A', 'A', 'A'};
    uint8_t nation = 0;
    int birthYear = 1985, birthMonth = 1, birthDay = 1;
    uint8_t looks = 0;            // record byte 10: low nibble the preferred foot (0 right, 1 left, 2 both)
    uint16_t positions = 0;       // position flags
    uint8_t abilities[8] = {};    // record bytes 13-20
    uint8_t looks2 = 0, looks3 = 0;
    uint8_t height = 180, weight = 75;
    uint8_t skills = 0;           // record byte 25
    uint8_t skill9 = 0;           // record byte 26 bit 0
    // When set, the record names this address instead of its own name's
    // (for files with broken addresses).
    bool addressGiven = false;
    int32_t nameOffset = 0;
    int nameLength = 0;
};

enum { kDbRosterSlots = 30, kDbPlayerRecordSize = 30 };

// The team file; preamble holds the n words after the count.
std::vector<uint8_t> BuildTeamFile(const std::vector<DbTeam>& teams, const std::vector<uint32_t>& preamble = {});
std::vector<uint8_t> BuildRankFile(const std::vector<DbTeam>& teams);
// The player records and the name file they address.
void BuildPlayerFiles(const std::vector<DbPlayer>& players, std::vector<uint8_t>* records,
                      std::vector<uint8_t>* names);
// The challenge team file: the 12-byte headers back to back.
std::vector<uint8_t> BuildChallengeTeamFile(const std::vector<DbTeam>& teams);

// The player's 30-byte record as the player file holds it (name address
// given by the caller).
void BuildPlayerRecord(const DbPlayer& p, int32_t nameOffset, int nameLength, uint8_t* out);

}  // namespace tools
