// What the tournament store's source files share: the database's resource
// file names, the byte-order helpers of its records and the roster lists'
// sizing.
#pragma once

#include <cstdint>
#include <vector>

class CStream;

namespace TournamentFiles {

extern const char* const kTeamFile;
extern const char* const kRankFile;
extern const char* const kPlayerFile;
extern const char* const kNameFile;
extern const char* const kChallengeTeamFile;
extern const char* const kChallengePlayerFile;
extern const char* const kChallengeNameFile;

void PutBE32(uint8_t* p, uint32_t v);
uint32_t GetBE32(const uint8_t* p);
void PutLE32(uint8_t* p, uint32_t v);
// Skips the team file's preamble: a word, a count n and n words.
void SkipTeamPreamble(CStream& s);
// Gives ids and shirts a list for every team of the roster's slots.
void SizeRosterLists(std::vector<std::vector<unsigned short>>& ids, std::vector<std::vector<unsigned char>>& shirts);

}  // namespace TournamentFiles
