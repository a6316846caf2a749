// Invented names of the 406 database teams, shared by the database step
// (which builds the rosters around them) and the texts step (which puts them
// into the language tables), and the names the commentary's tables are
// written from.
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

// The key the commentary finds a name by: lower case, without spaces, full
// stops and hyphens.
std::string SpokenKey(const std::string& name);
// Every surname a single-named player can have (first syllables crossed
// with second ones, in that order).
std::vector<std::string> SingleSurnames();
// The player names of the database as written, in the order they are made:
// the clubs' squads, the national sides' own players, then the history
// challenges' players. Empty when the database cannot be made.
std::vector<std::string> PlayerNamesInOrder();

// The commentary's name tables written from these names: mode "write"
// writes them to path, mode "check" compares path with them and says where
// they differ. 0 on success.
int NameTablesCommand(const std::string& mode, const std::string& path);

}  // namespace gendata
