// Invented names of the 406 database teams, shared by the database step
// (which builds the rosters around them) and the texts step (which puts them
// into the language tables).
#pragma once

#include <string>
#include <vector>

namespace gendata {

enum { kDbTeamCount = 406 };

// Full names, indexed by team id (0-73 national teams, 74-82 special
// teams, 83-405 clubs by league).
const std::vector<std::string>& TeamNames();
// Three-letter abbreviations, indexed by team id.
const std::vector<std::string>& TeamAbbreviations();

}  // namespace gendata
