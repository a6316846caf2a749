// Names of a team's kit files, read by the match, the kit choice, the hero
// screens and written by the data generator: one rule for all of them.
//
// The kit pictures are numbered by team id + 1: team t's first kit is
// "Texture\Texture_<t+1>_A.gtx" (three digits) and its second kit ends in
// "_B". The two teams 169 and 170 have their kits in the "_MEA" set
// ("..._170_A_MEA.gtx", "..._171_A_MEA.gtx"). The kit choice shows the
// shirts of teams 12, 169 and 170 on the wide mesh "Strip_New.mesh", every
// other team's on "Strip.mesh".
#pragma once

#include <cstdio>

namespace kit_files {

enum {
    kMeaTeam0 = 169,
    kMeaTeam1 = 170,
    kWideShirtTeam = 12,
    kNameSize = 40,  // room for the longest kit file name
};

inline bool IsMeaKitTeam(int team) { return team == kMeaTeam0 || team == kMeaTeam1; }

inline bool UsesWideShirtMesh(int team) { return team == kWideShirtTeam || IsMeaKitTeam(team); }

inline const char* ShirtMeshName(int team) { return UsesWideShirtMesh(team) ? "Strip_New.mesh" : "Strip.mesh"; }

// The kit file of team `team` (a negative id counts as team 0), kit 1 the
// second kit, anything else the first. True when it fits out.
inline bool KitTextureName(int team, int kit, char* out, int size)
{
    if (!out || size <= 0)
        return false;
    if (team < 0)
        team = 0;
    const int n = std::snprintf(out, (size_t)size, "Texture\\Texture_%03d_%c%s", team + 1, kit == 1 ? 'B' : 'A',
                                IsMeaKitTeam(team) ? "_MEA.gtx" : ".gtx");
    return n > 0 && n < size;
}

}  // namespace kit_files
