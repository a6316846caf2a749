// The difficulty table: for each of the 75 difficulty tuning variables
// (372..446) its value at the six difficulty levels 0..5, and the operations
// that read a variable for a level and write a level into the tuning table.
#pragma once

enum {
    kDifficultyRows = 75,        // tuning variables 372..446
    kDifficultyColumns = 7,      // variable index, then levels 0..5
    kDifficultyLevels = 6,
    kDifficultyFirstVar = 372,
    kDifficultyLastVar = 446,
    kDifficultyLive = -1,        // level that asks for the variable's live value
};

// Row v - 372 is {v, value at level 0, ..., value at level 5}.
extern const int DIFFICULTY_SETTING[kDifficultyRows][kDifficultyColumns];

namespace MatchDifficulty {

// The value of tuning variable var (372..446) at a level: the variable's
// current value for level -1, and for the match's own level while the
// control mode is 0; the table's value otherwise. A variable outside the
// table answers its current value (0 when it is no tuning variable); a
// level outside -1..5 answers the current value.
int getDifficultySetting(int var, int level, int matchDifficulty, int controlMode);

// Sets variable var (372..446) to its table value at level 0..5, clamped to
// the variable's range. Does nothing for a variable or level outside the table.
void setDifficultySetting(int var, int level);

// setDifficultySetting(v, level) for v = 372, 373, ..., 446.
void setAllDifficultySetting(int level);

}  // namespace MatchDifficulty
