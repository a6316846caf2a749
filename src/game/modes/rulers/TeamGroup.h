// Team id blocks. The database's team ids come in fixed blocks, one per
// region or national league; inside a club league the first block is the top
// division (grade A) and the rest the second (grade B). The competitions, the
// careers and the team pickers find teams by these blocks through the
// constant tables and functions here.
//
//   group  teams                     all ids   grade A   league type
//   0      European national teams   0-35      0-35      -1
//   1      Asian national teams      36-47     36-47     -1
//   2      American national teams   48-61     48-61     -1
//   3      African national teams    62-73     62-73     -1
//   4      legend and special teams  74-82     74-82     -1
//   5      England                   83-126    83-102    6
//   6      Italy                     127-168   127-146   7
//   7      Spain                     169-210   169-188   8
//   8      France                    211-250   211-230   9
//   9      Germany                   251-286   251-268   10
//   10     Portugal                  287-302   287-302   11
//   11     Argentina                 303-322   303-322   12
//   12     Brazil                    323-342   323-342   13
//   13     USA                       343-358   343-358   14
//   14     Japan                     359-376   359-376   15
//   15     other clubs               377-405   377-405   16
//
// Ids from 406 up are the history-challenge teams.
#pragma once

#include <cstdint>
#include <set>

#include "src/game/modes/Tournament.h"

enum TEAMGROUP_INDEX : int {
    TEAMGROUP_EUROPE = 0,
    TEAMGROUP_ASIA = 1,
    TEAMGROUP_AMERICA = 2,
    TEAMGROUP_AFRICA = 3,
    TEAMGROUP_LEGEND = 4,
    TEAMGROUP_ENGLAND = 5,
    TEAMGROUP_ITALY = 6,
    TEAMGROUP_SPAIN = 7,
    TEAMGROUP_FRANCE = 8,
    TEAMGROUP_GERMANY = 9,
    TEAMGROUP_PORTUGAL = 10,
    TEAMGROUP_ARGENTINA = 11,
    TEAMGROUP_BRAZIL = 12,
    TEAMGROUP_USA = 13,
    TEAMGROUP_JAPAN = 14,
    TEAMGROUP_OTHER_CLUBS = 15,
    TEAMGROUP_COUNT = 16,
};

// --- The constant tables ---------------------------------------------------

// Per team group: 0, the first id counted from 1, the number of teams. The
// grade-A teams of each group, and all the group's teams.
extern const int32_t kGradeAGroups[TEAMGROUP_COUNT][3];
extern const int32_t MLFlagIndexGroupsDB[TEAMGROUP_COUNT][3];
// League type of each team group (-1 for the national and special teams).
extern const int32_t TEAMGROUPINDEX2LEAGUETYPE[TEAMGROUP_COUNT];

// (first id, last id) of the grade-A teams of the leagues of type 6-15, and
// of the grade-B teams of the leagues of type 6-10.
constexpr int kGradeALeagueFirst = CL_ENGLAND_LEAGUE;
constexpr int kGradeALeagueCount = 10;
constexpr int kGradeBLeagueCount = 5;
extern const uint16_t GradeATeamSet[kGradeALeagueCount][2];
extern const uint16_t GradeBTeamSet[kGradeBLeagueCount][2];

// Per competition type 0-19: first team group, number of team groups.
extern const int32_t CLTYPE2TEAMGROUPINDEX[CL_TYPE_COUNT][2];

// The rows a team-selection grid can show: first id, number of teams, text
// id of the row's name.
constexpr int kTeamGroupDetailCount = 23;
extern const int32_t kTeamGroupDetails[kTeamGroupDetailCount][3];

// Rows 0 and 1 of the grid (the European national teams) in display order,
// each ended by -1.
constexpr int kEuroGroupMapWidth = 22;
extern const int16_t kEuroGroupMap[2][kEuroGroupMapWidth];

// Display order of the grade-A rows of England, Italy, Spain, France,
// Germany and Portugal (grid rows 6, 8, 10, 12, 14, 16): one column per
// league, read down until -1.
constexpr int kEuroADisplayLines = 20;
constexpr int kEuroADisplayLeagues = 6;
extern const int16_t EURO_A_DISPLAY_ORDER[kEuroADisplayLines][kEuroADisplayLeagues];

// The number of ids of the database's ordinary teams (0-405).
constexpr int kDatabaseTeamCount = 406;

// --- Team id tests ---------------------------------------------------------

class CTeamGroup {
public:
    static bool IsEurope(uint16_t id) { return id <= 35; }
    static bool IsAsia(uint16_t id) { return id >= 36 && id <= 47; }
    static bool IsAmerica(uint16_t id) { return id >= 48 && id <= 61; }
    static bool IsAfrica(uint16_t id) { return id >= 62 && id <= 73; }
    static bool IsLegendOrBrenmoor(uint16_t id) { return id >= 74 && id <= 82; }
    static bool IsEnglish(uint16_t id) { return id >= 83 && id <= 126; }
    static bool IsItaly(uint16_t id) { return id >= 127 && id <= 168; }
    static bool IsSpanish(uint16_t id) { return id >= 169 && id <= 210; }
    static bool IsFrench(uint16_t id) { return id >= 211 && id <= 250; }
    static bool IsGerman(uint16_t id) { return id >= 251 && id <= 286; }
    static bool IsPortugal(uint16_t id) { return id >= 287 && id <= 302; }
    static bool IsArgentina(uint16_t id) { return id >= 303 && id <= 322; }
    static bool IsBrazil(uint16_t id) { return id >= 323 && id <= 342; }
    static bool IsUSA(uint16_t id) { return id >= 343 && id <= 358; }
    static bool IsJapan(uint16_t id) { return id >= 359 && id <= 376; }
};

// True for ids below 82: the national teams 0-73 and the legend and special
// teams 74-81 (not 82). The walk-out before a match asks it.
bool IsNationalTeam(int id);

// --- Group tables ----------------------------------------------------------

// Grade-A teams of a group: first id (0-based), number, first id + n. A group
// outside 0-15 answers 0.
class ITeamGroup {
public:
    static int GetGradeAGroupStart(TEAMGROUP_INDEX group);
    static int GetGradeAGroupCount(TEAMGROUP_INDEX group);
    static int GetGradeAFlagIndex(TEAMGROUP_INDEX group, unsigned char n);
    // The ids 377-395: the clubs of grid row 21.
    static std::set<uint16_t> GetChampionEuroSet();
};

// The same over all of a group's teams.
class CMLTeamGroup {
public:
    static int GetGroupMLStart(TEAMGROUP_INDEX group);
    static int GetGroupMLCount(TEAMGROUP_INDEX group);
    static int GetMLFlagIndex(TEAMGROUP_INDEX group, unsigned char n);
};

// The grade-A ids of a league of type 6-15 and the grade-B ids of a league
// of type 6-10; any other type has no such block and answers an empty set.
std::set<uint16_t> GetCLTypeGradeATeamSet(CL_TYPE type);
std::set<uint16_t> GetCLTypeGradeBTeamSet(CL_TYPE type);

// First team group and number of groups of a competition type (0-19; any
// other type answers 0).
int GetCLTypeTeamPageStart(CL_TYPE type);
int GetCLTypeTeamPageCount(CL_TYPE type);
int LeagueType2GroupIndex(CL_TYPE type);

// The league type of a team group (-1 for the national teams and outside
// 0-15).
int TeamGroup2LeagueType(TEAMGROUP_INDEX group);

// The league type of a team id: 6-15 for the club leagues' ids, 16 for every
// other id. The second gives the same values by the CTeamGroup tests.
int GetLeagueTypeFromeId(unsigned short id);
int GetOriginLeagueTypeFromeId(unsigned short id);
