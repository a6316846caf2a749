// File roots of the game: the install data directory and the save-area prefix.
#pragma once

#include <string>

// Install data directory, always ending with '/'. Game data is read below it.
extern char g_moudlePath[512];
// Save-area prefix: not a directory, save files lie at this prefix directly
// followed by their name.
extern char g_saveDataPath[512];

// Fills both roots: TOLVANE_DATA_DIR (a '/' is appended when missing) and
// TOLVANE_SAVE_PREFIX (used as given) when set, else the install defaults
// "/opt/Tolvane2011/data/" and "/home/user/KX2011_". A value longer than
// a root holds is not used (its root takes the default) and the answer
// names it: a program refuses to run on such a value. Empty when both fit.
std::string InitPathRoots();
