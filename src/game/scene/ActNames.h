// File names of the player animation clips, by clip number (PLAYER_ACTION).
// Clip n is read from the archive path "act\" + szActName[n]. Clips 0-236 are
// the unmirrored animations; 237 has an empty name and no file; 238-313 are
// mirrored copies ("_FLIP") of clips of the range 0-144.
#pragma once

enum {
    kNbActNames = 314,         // entries of szActName
    kNbUnmirroredActions = 237 // clips 0-236
};

extern const char* const szActName[kNbActNames];
