/*
 * Maps between team ids, team groups and competition types by looking them up in constant tables.
 * The lookups check their index first and answer 0, -1 or an empty set when it is out of range.
 * The same id blocks are written down several times, counted from 1 in the two group tables and
 * from 0 elsewhere, and again as literals in the CTeamGroup tests. A change to one block therefore
 * has to be made in each of them.
 */
#include "src/game/modes/rulers/TeamGroup.h"

const int32_t kGradeAGroups[TEAMGROUP_COUNT][3] = {
    {0, 1, 36},   {0, 37, 12},  {0, 49, 14},  {0, 63, 12},  {0, 75, 9},   {0, 84, 20},
    {0, 128, 20}, {0, 170, 20}, {0, 212, 20}, {0, 252, 18}, {0, 288, 16}, {0, 304, 20},
    {0, 324, 20}, {0, 344, 16}, {0, 360, 18}, {0, 378, 29},
};

// Differs from kGradeAGroups only in the counts of groups 5 to 9, the leagues with a second
// division: England has 44 teams here against 20 there.
const int32_t MLFlagIndexGroupsDB[TEAMGROUP_COUNT][3] = {
    {0, 1, 36},   {0, 37, 12},  {0, 49, 14},  {0, 63, 12},  {0, 75, 9},   {0, 84, 44},
    {0, 128, 42}, {0, 170, 42}, {0, 212, 40}, {0, 252, 36}, {0, 288, 16}, {0, 304, 20},
    {0, 324, 20}, {0, 344, 16}, {0, 360, 18}, {0, 378, 29},
};

const int32_t TEAMGROUPINDEX2LEAGUETYPE[TEAMGROUP_COUNT] = {
    -1, -1, -1, -1, -1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
};

// Both ends are inclusive, and the row is the league type minus 6, so type 8 reads row 2, ids 169
// to 188.
const uint16_t GradeATeamSet[kGradeALeagueCount][2] = {
    {83, 102},  {127, 146}, {169, 188}, {211, 230}, {251, 268},
    {287, 302}, {303, 322}, {323, 342}, {343, 358}, {359, 376},
};

const uint16_t GradeBTeamSet[kGradeBLeagueCount][2] = {
    {103, 126}, {147, 168}, {189, 210}, {231, 250}, {269, 286},
};

// Type 1 spans six groups from 5, England to Portugal. Type 16 starts at group 0, although group
// 15 has league type 16, so the two mappings are inverses only for types 6 to 15.
const int32_t CLTYPE2TEAMGROUPINDEX[CL_TYPE_COUNT][2] = {
    {0, 4},  {5, 6},  {0, 1},  {1, 1},  {2, 1},  {3, 1},  {5, 1},  {6, 1},  {7, 1}, {8, 1},
    {9, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 1}, {0, 4},  {5, 8},  {5, 8}, {0, 14},
};

// The rows are contiguous: each first id is the previous one plus its count, ending at 396 + 10 =
// 406. The text ids do not follow row order (row 10 has 1355, row 12 has 1353), so they cannot be
// computed from the row number.
const int32_t kTeamGroupDetails[kTeamGroupDetailCount][3] = {
    {0, 21, 1343},   {21, 15, 1344},  {36, 12, 1345},  {48, 14, 1346},  {62, 12, 1347},  {74, 9, 1348},
    {83, 20, 1349},  {103, 24, 1350}, {127, 20, 1351}, {147, 22, 1352}, {169, 20, 1355}, {189, 22, 1356},
    {211, 20, 1353}, {231, 20, 1354}, {251, 18, 1357}, {269, 18, 1358}, {287, 16, 1359}, {303, 20, 1360},
    {323, 20, 1361}, {343, 16, 1362}, {359, 18, 1363}, {377, 19, 1364}, {396, 10, 1365},
};

// The two rows hold 21 and 15 ids and together cover 0 to 35 once each. Row 0 includes 27 and 32,
// so membership does not follow the id ranges of the first two detail rows.
const int16_t kEuroGroupMap[2][kEuroGroupMapWidth] = {
    {12, 2, 6, 5, 0, 7, 10, 4, 15, 11, 9, 32, 27, 14, 20, 16, 17, 18, 8, 3, 19, -1},
    {22, 31, 23, 24, 25, 13, 21, 30, 29, 28, 26, 1, 35, 33, 34, -1, -1, -1, -1, -1, -1, -1},
};

// The first four columns fill all 20 lines and have no -1, so a reader must also stop at
// kEuroADisplayLines.
const int16_t EURO_A_DISPLAY_ORDER[kEuroADisplayLines][kEuroADisplayLeagues] = {
    {85, 127, 169, 212, 252, 289},  {83, 132, 170, 213, 257, 291},  {86, 129, 174, 218, 259, 287},
    {90, 138, 171, 215, 258, 288},  {92, 134, 177, 227, 255, 295},  {88, 137, 184, 211, 253, 294},
    {84, 128, 173, 220, 254, 290},  {87, 142, 181, 221, 251, 299},  {99, 131, 172, 217, 265, 296},
    {96, 143, 175, 222, 262, 302},  {94, 130, 178, 226, 256, 293},  {89, 136, 183, 224, 263, 298},
    {97, 139, 179, 216, 261, 301},  {95, 135, 185, 214, 264, 300},  {98, 133, 182, 219, 260, 297},
    {93, 140, 180, 223, 266, 292},  {91, 141, 176, 225, 267, -1},   {100, 144, 186, 228, 268, -1},
    {101, 145, 187, 229, -1, -1},   {102, 146, 188, 230, -1, -1},
};

namespace {

bool ValidGroup(TEAMGROUP_INDEX group) { return (int)group >= 0 && (int)group < TEAMGROUP_COUNT; }

std::set<uint16_t> IdRange(int first, int last)
{
    std::set<uint16_t> s;
    for (int id = first; id <= last; ++id) s.insert((uint16_t)id);
    return s;
}

}  // namespace

bool IsNationalTeam(int id) { return id < 82; }

int ITeamGroup::GetGradeAGroupStart(TEAMGROUP_INDEX group)
{
    // The table counts from 1, ids from 0: England's 84 becomes 83. An invalid group gives 0,
    // which is also Europe's start; only the count tells them apart.
    return ValidGroup(group) ? kGradeAGroups[group][1] - 1 : 0;
}

int ITeamGroup::GetGradeAGroupCount(TEAMGROUP_INDEX group)
{
    return ValidGroup(group) ? kGradeAGroups[group][2] : 0;
}

int ITeamGroup::GetGradeAFlagIndex(TEAMGROUP_INDEX group, unsigned char n)
{
    // n is not checked against the group's count: for England, 19 gives 102, but 20 gives 103, the
    // first grade-B id.
    return GetGradeAGroupStart(group) + n;
}

std::set<uint16_t> ITeamGroup::GetChampionEuroSet()
{
    return IdRange(kTeamGroupDetails[21][0], kTeamGroupDetails[21][0] + kTeamGroupDetails[21][1] - 1);
}

int CMLTeamGroup::GetGroupMLStart(TEAMGROUP_INDEX group)
{
    return ValidGroup(group) ? MLFlagIndexGroupsDB[group][1] - 1 : 0;
}

int CMLTeamGroup::GetGroupMLCount(TEAMGROUP_INDEX group)
{
    return ValidGroup(group) ? MLFlagIndexGroupsDB[group][2] : 0;
}

int CMLTeamGroup::GetMLFlagIndex(TEAMGROUP_INDEX group, unsigned char n)
{
    return GetGroupMLStart(group) + n;
}

std::set<uint16_t> GetCLTypeGradeATeamSet(CL_TYPE type)
{
    int i = (int)type - kGradeALeagueFirst;
    if (i < 0 || i >= kGradeALeagueCount) return {};
    return IdRange(GradeATeamSet[i][0], GradeATeamSet[i][1]);
}

std::set<uint16_t> GetCLTypeGradeBTeamSet(CL_TYPE type)
{
    int i = (int)type - kGradeALeagueFirst;
    // Types 11 to 15 have a grade-A block but stop here with an empty set.
    if (i < 0 || i >= kGradeBLeagueCount) return {};
    return IdRange(GradeBTeamSet[i][0], GradeBTeamSet[i][1]);
}

int GetCLTypeTeamPageStart(CL_TYPE type)
{
    return (int)type >= 0 && (int)type < CL_TYPE_COUNT ? CLTYPE2TEAMGROUPINDEX[type][0] : 0;
}

int GetCLTypeTeamPageCount(CL_TYPE type)
{
    return (int)type >= 0 && (int)type < CL_TYPE_COUNT ? CLTYPE2TEAMGROUPINDEX[type][1] : 0;
}

// Gives only the first group of a type that spans several.
int LeagueType2GroupIndex(CL_TYPE type) { return GetCLTypeTeamPageStart(type); }

int TeamGroup2LeagueType(TEAMGROUP_INDEX group)
{
    return ValidGroup(group) ? TEAMGROUPINDEX2LEAGUETYPE[group] : -1;
}

int GetLeagueTypeFromeId(unsigned short id)
{
    // The club leagues are the groups England to Japan; every other id,
    // national, special, other clubs or challenge, counts as type 16.
    for (int g = TEAMGROUP_ENGLAND; g <= TEAMGROUP_JAPAN; ++g) {
        int first = MLFlagIndexGroupsDB[g][1] - 1;
        // The end is exclusive: England covers 83 up to but not including 127, which falls to
        // Italy.
        if (id >= first && id < first + MLFlagIndexGroupsDB[g][2]) return TEAMGROUPINDEX2LEAGUETYPE[g];
    }
    return 16;
}

int GetOriginLeagueTypeFromeId(unsigned short id)
{
    // The tested ranges do not overlap, so their order does not affect the result.
    if (CTeamGroup::IsEnglish(id)) return 6;
    if (CTeamGroup::IsItaly(id)) return 7;
    if (CTeamGroup::IsFrench(id)) return 9;
    if (CTeamGroup::IsSpanish(id)) return 8;
    if (CTeamGroup::IsGerman(id)) return 10;
    if (CTeamGroup::IsPortugal(id)) return 11;
    if (CTeamGroup::IsArgentina(id)) return 12;
    if (CTeamGroup::IsBrazil(id)) return 13;
    if (CTeamGroup::IsUSA(id)) return 14;
    if (CTeamGroup::IsJapan(id)) return 15;
    return 16;
}
