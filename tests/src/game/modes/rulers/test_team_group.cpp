// The constant team-group tables and their functions, checked against the
// id blocks they describe (sizes, boundaries, a few exact entries), and the
// team-selection grid: the rows each competition type shows and the cursor
// at the edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "src/game/modes/rulers/TeamGroup.h"
#include "src/game/modes/rulers/TeamMatrix.h"

namespace {

// The id blocks by team group: all ids first..last, grade-A ids first..aLast,
// league type.
struct Block {
    // All three bounds are inclusive, so a block holds last - first + 1 ids. aLast splits it: ids
    // up to aLast are grade A and the rest form the second division. Where aLast equals last there
    // is no second division, and a league of -1 means the group has no league type.
    int first, last, aLast, league;
};
// The position in this table is the TEAMGROUP_INDEX value, so the order of the rows matters. Row 5
// reads: ids 83-126 are 44 teams, 83-102 the 20 of grade A, 103-126 the 24 of the second division,
// league type 6.
const Block kBlocks[TEAMGROUP_COUNT] = {
    {0, 35, 35, -1},      {36, 47, 47, -1},     {48, 61, 61, -1},     {62, 73, 73, -1},
    {74, 82, 82, -1},     {83, 126, 102, 6},    {127, 168, 146, 7},   {169, 210, 188, 8},
    {211, 250, 230, 9},   {251, 286, 268, 10},  {287, 302, 302, 11},  {303, 322, 322, 12},
    {323, 342, 342, 13},  {343, 358, 358, 14},  {359, 376, 376, 15},  {377, 405, 405, 16},
};

// Both ends are included: Range(36, 46) holds 11 ids. A first above last gives the empty set.
std::set<uint16_t> Range(int first, int last)
{
    std::set<uint16_t> s;
    for (int i = first; i <= last; ++i) s.insert((uint16_t)i);
    return s;
}

// The blocks do not overlap, so the first match is the only one. Ids past the last block, 406 and
// up, give -1, which equals no group index in the tests below.
int GroupOf(int id)
{
    for (int g = 0; g < TEAMGROUP_COUNT; ++g)
        if (id >= kBlocks[g].first && id <= kBlocks[g].last) return g;
    return -1;
}

TEST(TeamGroupTables, GroupBlocksAndGrades)
{
    // The id at which the next group has to start. Beginning at 0 and moving to last + 1 each
    // time, it catches both a gap and an overlap between neighbouring groups.
    int next = 0;
    for (int g = 0; g < TEAMGROUP_COUNT; ++g) {
        const Block& b = kBlocks[g];
        auto group = (TEAMGROUP_INDEX)g;
        EXPECT_EQ(kGradeAGroups[g][0], 0) << g;
        EXPECT_EQ(MLFlagIndexGroupsDB[g][0], 0) << g;
        // The raw table counts ids from 1 while the functions count from 0: for group 5 the table
        // holds 84 and GetGroupMLStart answers 83.
        EXPECT_EQ(MLFlagIndexGroupsDB[g][1], b.first + 1) << "ids counted from 1, group " << g;
        EXPECT_EQ(CMLTeamGroup::GetGroupMLStart(group), b.first) << g;
        EXPECT_EQ(CMLTeamGroup::GetGroupMLCount(group), b.last - b.first + 1) << g;
        // An index into a group is simply added to the group's first id, so index 3 of group 5 is
        // id 86.
        EXPECT_EQ(CMLTeamGroup::GetMLFlagIndex(group, 3), b.first + 3) << g;
        EXPECT_EQ(ITeamGroup::GetGradeAGroupStart(group), b.first) << g;
        EXPECT_EQ(ITeamGroup::GetGradeAGroupCount(group), b.aLast - b.first + 1) << g;
        EXPECT_EQ(ITeamGroup::GetGradeAFlagIndex(group, 5), b.first + 5) << g;
        EXPECT_EQ(TeamGroup2LeagueType(group), b.league) << g;
        // the groups follow each other without a gap
        EXPECT_EQ(b.first, next) << g;
        next = b.last + 1;
    }
    // The last block ends at 405, which leaves next at 406, the size of the whole team table.
    EXPECT_EQ(next, kDatabaseTeamCount);
    // Group 16 is one past the last and -1 lies before the first. Both are answered with a neutral
    // value instead of a read outside the tables.
    EXPECT_EQ(TeamGroup2LeagueType((TEAMGROUP_INDEX)16), -1);
    EXPECT_EQ(CMLTeamGroup::GetGroupMLCount((TEAMGROUP_INDEX)-1), 0);
}

TEST(TeamGroupTables, IdTestsMatchTheBlocks)
{
    // The order has to follow the group indexes, since test t is compared with group g below.
    // Group 15 has no test here, so for ids 377-405 all fifteen must answer false.
    bool (*const tests[15])(uint16_t) = {
        CTeamGroup::IsEurope,   CTeamGroup::IsAsia,      CTeamGroup::IsAmerica,  CTeamGroup::IsAfrica,
        CTeamGroup::IsLegendOrBrenmoor, CTeamGroup::IsEnglish, CTeamGroup::IsItaly, CTeamGroup::IsSpanish,
        CTeamGroup::IsFrench,   CTeamGroup::IsGerman,    CTeamGroup::IsPortugal, CTeamGroup::IsArgentina,
        CTeamGroup::IsBrazil,   CTeamGroup::IsUSA,       CTeamGroup::IsJapan,
    };
    // The loop runs to 499 so that ids past the table are tried too. There GroupOf gives -1 and
    // every test must say no.
    for (int id = 0; id < 500; ++id) {
        int g = GroupOf(id);
        for (int t = 0; t < 15; ++t) EXPECT_EQ(tests[t]((uint16_t)id), t == g) << "id " << id << " test " << t;
    }
    // The national teams end one id before group 4 does: 82 belongs to the block 74-82 but is not
    // a national team.
    EXPECT_TRUE(IsNationalTeam(0));
    EXPECT_TRUE(IsNationalTeam(81));
    EXPECT_FALSE(IsNationalTeam(82));
    EXPECT_TRUE(CTeamGroup::IsLegendOrBrenmoor(82));
    EXPECT_FALSE(CTeamGroup::IsLegendOrBrenmoor(83));
    EXPECT_TRUE(CTeamGroup::IsEnglish(83));
}

TEST(TeamGroupTables, LeagueTypeOfEveryId)
{
    for (int id = 0; id < 500; ++id) {
        int g = GroupOf(id);
        // The answer is 16 for every id outside the ten league groups: national teams, group 15
        // and ids past the table. The range test on g also comes first so that kBlocks is not
        // indexed with -1.
        int expect = g >= TEAMGROUP_ENGLAND && g <= TEAMGROUP_JAPAN ? kBlocks[g].league : 16;
        EXPECT_EQ(GetLeagueTypeFromeId((unsigned short)id), expect) << id;
        EXPECT_EQ(GetOriginLeagueTypeFromeId((unsigned short)id), expect) << id;
    }
    EXPECT_EQ(GetLeagueTypeFromeId(50), 16);
    EXPECT_EQ(GetLeagueTypeFromeId(400), 16);
    // Two neighbours on a boundary: 210 is the last id of group 7 and gives league 8, while 211
    // opens group 8 and gives league 9.
    EXPECT_EQ(GetLeagueTypeFromeId(211), 9);
    EXPECT_EQ(GetOriginLeagueTypeFromeId(210), 8);
}

TEST(TeamGroupTables, GradeSetsByLeagueType)
{
    for (int type = 6; type <= 15; ++type) {
        const Block& b = kBlocks[type - 1];  // league 6 is group 5, and so on
        EXPECT_EQ(GetCLTypeGradeATeamSet((CL_TYPE)type), Range(b.first, b.aLast)) << type;
        // Only types 6-10 have a second division. For type 6 it is 103-126, starting right after
        // grade A; for types 11-15 the set is empty, because grade A already covers the whole
        // block.
        std::set<uint16_t> gradeB = GetCLTypeGradeBTeamSet((CL_TYPE)type);
        if (type <= 10) {
            EXPECT_EQ(gradeB, Range(b.aLast + 1, b.last)) << type;
            EXPECT_FALSE(gradeB.empty()) << type;
        } else {
            EXPECT_TRUE(gradeB.empty()) << type;
            EXPECT_EQ(b.aLast, b.last) << type;
        }
    }
    // Types without a grade-A set, among them values outside the enumeration, give an empty set
    // rather than a neighbour's teams.
    for (int type : {-1, 0, 5, 16, 19, 27}) EXPECT_TRUE(GetCLTypeGradeATeamSet((CL_TYPE)type).empty()) << type;
    // The raw tables are indexed by type - 6 and hold the first and last id. Row 4 is therefore
    // type 10, whose block 251-286 splits after 268.
    EXPECT_EQ(GradeATeamSet[4][1], 268);
    EXPECT_EQ(GradeBTeamSet[4][0], 269);
    // Only part of the last group is in this set: 19 of its 29 ids.
    EXPECT_EQ(ITeamGroup::GetChampionEuroSet(), Range(377, 395));
}

TEST(TeamGroupTables, PagesByCompetitionType)
{
    // Each row is the first page and the number of pages, and a page is a group index. Type 0
    // pages groups 0-3, and type 17 starts at group 5 and pages eight groups, 5-12.
    const int pages[CL_TYPE_COUNT][2] = {
        {0, 4}, {5, 6}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1},
        {9, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 1}, {0, 4}, {5, 8}, {5, 8}, {0, 14},
    };
    for (int t = 0; t < CL_TYPE_COUNT; ++t) {
        EXPECT_EQ(GetCLTypeTeamPageStart((CL_TYPE)t), pages[t][0]) << t;
        EXPECT_EQ(GetCLTypeTeamPageCount((CL_TYPE)t), pages[t][1]) << t;
        EXPECT_EQ(LeagueType2GroupIndex((CL_TYPE)t), pages[t][0]) << t;
        EXPECT_LE(pages[t][0] + pages[t][1], TEAMGROUP_COUNT) << t;
    }
    // each league type 6-15 pages its own group
    for (int t = 6; t <= 15; ++t) EXPECT_EQ(TeamGroup2LeagueType((TEAMGROUP_INDEX)GetCLTypeTeamPageStart((CL_TYPE)t)), t);
}

TEST(TeamGroupTables, GridRowsCoverEveryIdOnceWithinOneGroup)
{
    // The text ids cannot be computed as 1343 plus the row: rows 10 and 11 carry 1355 and 1356,
    // and rows 12 and 13 go back to 1353 and 1354.
    const int textIds[kTeamGroupDetailCount] = {1343, 1344, 1345, 1346, 1347, 1348, 1349, 1350,
                                                1351, 1352, 1355, 1356, 1353, 1354, 1357, 1358,
                                                1359, 1360, 1361, 1362, 1363, 1364, 1365};
    int next = 0;
    for (int k = 0; k < kTeamGroupDetailCount; ++k) {
        int first = kTeamGroupDetails[k][0], count = kTeamGroupDetails[k][1];
        EXPECT_EQ(first, next) << "row " << k;
        EXPECT_EQ(kTeamGroupDetails[k][2], textIds[k]) << "row " << k;
        EXPECT_GT(count, 0) << k;
        // Checking the two ends is enough, because every group is one unbroken run of ids.
        EXPECT_EQ(GroupOf(first), GroupOf(first + count - 1)) << "row " << k << " crosses a group";
        next = first + count;
    }
    EXPECT_EQ(next, kDatabaseTeamCount);
    // the grade-A rows of the leagues with a second division
    for (int k : {6, 8, 10, 12, 14}) {
        // Row k is the first division and row k + 1 the second of the same group. Row 6 holds 20
        // ids from 83 and ends at 102; row 7 holds 24 from 103 and ends at 126.
        int g = GroupOf(kTeamGroupDetails[k][0]);
        EXPECT_EQ(kTeamGroupDetails[k][0] + kTeamGroupDetails[k][1] - 1, kBlocks[g].aLast) << k;
        EXPECT_EQ(kTeamGroupDetails[k + 1][0] + kTeamGroupDetails[k + 1][1] - 1, kBlocks[g].last) << k;
    }
}

TEST(TeamGroupTables, DisplayOrdersArePermutationsOfTheirBlocks)
{
    // One set serves both lines, so an id that appears once in each line is caught as well.
    std::set<int> euro;
    int sizes[2] = {0, 0};
    for (int line = 0; line < 2; ++line) {
        int i = 0;
        for (; i < kEuroGroupMapWidth && kEuroGroupMap[line][i] >= 0; ++i) {
            EXPECT_TRUE(euro.insert(kEuroGroupMap[line][i]).second) << "twice: " << kEuroGroupMap[line][i];
            EXPECT_TRUE(CTeamGroup::IsEurope((uint16_t)kEuroGroupMap[line][i]));
        }
        // The loop stops at the first negative entry or at the width. Reaching the width means
        // there was no end mark, and the sizes taken from such a line would mean nothing, hence
        // the assertion.
        ASSERT_LT(i, kEuroGroupMapWidth) << "line " << line << " is not ended by -1";
        sizes[line] = i;
    }
    EXPECT_EQ(sizes[0], kTeamGroupDetails[0][1]);
    EXPECT_EQ(sizes[1], kTeamGroupDetails[1][1]);
    // With 36 different ids, all of them European, the two lines together are exactly the block
    // 0-35.
    EXPECT_EQ(euro.size(), 36u);
    EXPECT_EQ(kEuroGroupMap[0][0], 12);
    EXPECT_EQ(kEuroGroupMap[0][20], 19);
    EXPECT_EQ(kEuroGroupMap[1][14], 34);

    // The grid row that each column of the display order describes. Column 5 stands for row 16,
    // the ids 287-302.
    const int rows[kEuroADisplayLeagues] = {6, 8, 10, 12, 14, 16};
    for (int c = 0; c < kEuroADisplayLeagues; ++c) {
        std::set<uint16_t> ids;
        int n = 0;
        for (; n < kEuroADisplayLines && EURO_A_DISPLAY_ORDER[n][c] >= 0; ++n) {
            EXPECT_LT(EURO_A_DISPLAY_ORDER[n][c], kDatabaseTeamCount);
            ids.insert((uint16_t)EURO_A_DISPLAY_ORDER[n][c]);
        }
        // After the first -1 the column has to stay at -1 to its end, so a reader may stop at the
        // first one.
        for (int rest = n; rest < kEuroADisplayLines; ++rest) EXPECT_EQ(EURO_A_DISPLAY_ORDER[rest][c], -1) << c;
        int first = kTeamGroupDetails[rows[c]][0];
        // Compared as sets, since the order within a column is free. The exact entries below pin
        // the order: column 0 opens with 85, not with the lowest id 83.
        EXPECT_EQ(ids, Range(first, first + kTeamGroupDetails[rows[c]][1] - 1)) << "column " << c;
    }
    EXPECT_EQ(EURO_A_DISPLAY_ORDER[0][0], 85);
    EXPECT_EQ(EURO_A_DISPLAY_ORDER[7][4], 251);
    EXPECT_EQ(EURO_A_DISPLAY_ORDER[15][5], 292);
    EXPECT_EQ(EURO_A_DISPLAY_ORDER[19][3], 230);
}

// --- the grid ----------------------------------------------------------------

std::vector<int> Kinds(const CTeamMatrix& m)
{
    std::vector<int> kinds;
    // The titles are read on a copy with its cursor on row 0, so that r can be used as the row
    // number while the caller's grid keeps its own cursor.
    CTeamMatrix copy = m;
    copy.SetCurRow(0);
    for (int r = 0; r < m.GetRowCount(); ++r) kinds.push_back(copy.GetRowTitle(r));
    return kinds;
}

TEST(TeamMatrix, RowsShownByCompetitionType)
{
    struct Case {
        int type;
        std::vector<int> kinds;
    };
    // The kinds are row numbers of kTeamGroupDetails. Type 6 shows its first and second division,
    // rows 6 and 7, while type 1 takes only the first divisions of six leagues and row 21. Types
    // 20 and 27 have no rows.
    const Case cases[] = {
        {0, {0, 1, 2, 3, 4}},
        {16, {0, 1, 2, 3, 4}},
        {1, {6, 8, 10, 12, 14, 16, 21}},
        {2, {0, 1}},
        {3, {2}},
        {4, {3}},
        {5, {4}},
        {6, {6, 7}},
        {7, {8, 9}},
        {8, {10, 11}},
        {9, {12, 13}},
        {10, {14, 15}},
        {11, {16}},
        {12, {17}},
        {13, {18}},
        {14, {19}},
        {15, {20}},
        {17, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}},
        {18, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {19, {6, 8, 10, 12, 14, 16, 17, 18, 19, 20}},
        {28, {6, 8, 10, 12, 14, 16, 17, 20}},
        {20, {}},
        {27, {}},
    };
    for (const Case& c : cases) {
        CTeamMatrix m((CL_TYPE)c.type);
        EXPECT_EQ(Kinds(m), c.kinds) << "type " << c.type;
        for (int r = 0; r < m.GetRowCount(); ++r) {
            int k = c.kinds[r];
            std::vector<uint16_t> row = m.GetRowData(r);
            // Type 3 shows one team fewer than its row of twelve; the Asian cup test below names
            // the one left out.
            EXPECT_EQ((int)row.size(), kTeamGroupDetails[k][1] - (c.type == 3 ? 1 : 0)) << c.type << " row " << r;
            for (uint16_t id : row) EXPECT_LT(id, kDatabaseTeamCount);
        }
    }
}

TEST(TeamMatrix, AllRowsHoldEveryTeamOnceInDisplayOrder)
{
    CTeamMatrix m((CL_TYPE)-1);
    ASSERT_EQ(m.GetRowCount(), 23);
    EXPECT_EQ(m.GetCurTeam(), 12);
    EXPECT_EQ(m.GetRowId(), 1343);
    std::set<uint16_t> all;
    // Total and set work together: 406 entries in all and 406 different ids mean that no team is
    // missing and none is shown twice.
    size_t total = 0;
    for (int r = 0; r < 23; ++r) {
        std::vector<uint16_t> row = m.GetRowData(r);
        total += row.size();
        all.insert(row.begin(), row.end());
    }
    EXPECT_EQ(total, (size_t)kDatabaseTeamCount);
    EXPECT_EQ(all, Range(0, 405));
    EXPECT_EQ(m.GetRowData(6).front(), 85);   // England's grade A in display order
    EXPECT_EQ(m.GetRowData(7).front(), 103);  // its second division by id
    EXPECT_EQ(m.GetRowData(16).back(), 292);
    EXPECT_EQ(m.GetRowData(22).back(), 405);
}

TEST(TeamMatrix, AsiaCupLeavesOutTheLastAsianTeam)
{
    CTeamMatrix m(CL_ASIA_CUP);
    ASSERT_EQ(m.GetRowCount(), 1);
    std::vector<uint16_t> row = m.GetRowData(0);
    // The Asian block is 36-47, so the team left out is 47.
    EXPECT_EQ(std::set<uint16_t>(row.begin(), row.end()), Range(36, 46));
    EXPECT_EQ(row.size(), 11u);
}

TEST(TeamMatrix, CupSelectionShowsTheHeroClubLeague)
{
    struct Case {
        int club, row;
    };
    // A lambda without captures can still reach a static variable, so the source can answer a
    // different club in each case.
    static int s_club = 0;
    // Clubs 310, 330 and 350 belong to groups 11, 12 and 13, which are rows 17, 18 and 19. A club
    // of any other group, such as 90 or 400, falls back to row 17.
    const Case cases[] = {{310, 17}, {330, 18}, {350, 19}, {90, 17}, {400, 17}};
    for (const Case& c : cases) {
        s_club = c.club;
        CTeamMatrix::SetHeroClubSource([] { return s_club; });
        CTeamMatrix m((CL_TYPE)CTeamMatrix::kCupSelectionType);
        EXPECT_EQ(Kinds(m), (std::vector<int>{6, 8, 10, 12, 14, 16, c.row, 20})) << c.club;
    }
    // The source belongs to the class and not to one grid, so it is removed before other tests
    // build their grids.
    CTeamMatrix::SetHeroClubSource(nullptr);
}

TEST(TeamMatrix, CursorWrapsAtTheEdges)
{
    CTeamMatrix m(CL_ENGLAND_LEAGUE);  // row 0: 20 grade-A ids, row 1: 24 grade-B ids
    ASSERT_EQ(m.GetRowCount(), 2);
    // Without an argument the cursor is reported from 1, while the setters and the calls with an
    // offset count from 0.
    EXPECT_EQ(m.GetCurRow(), 1);
    EXPECT_EQ(m.GetCurCol(), 1);
    EXPECT_EQ(m.GetColCount(), 20);

    // column 0: the previous column is the last id of the row
    EXPECT_EQ(m.GetCurIndex(-1), 102);
    EXPECT_EQ(m.GetCurIndex(0), 85);
    EXPECT_EQ(m.GetCurIndex(1), 83);
    // From column 0 the step back lands on column 19, which is reported as 20.
    m.DecCol();
    EXPECT_EQ(m.GetCurCol(), 20);
    EXPECT_EQ(m.GetCurTeam(), 102);
    EXPECT_EQ(m.GetCurIndex(1), 85);
    m.IncCol();
    EXPECT_EQ(m.GetCurCol(), 1);

    // rows wrap and send the column back to 0
    m.SetCurCol(5);
    m.IncRow();
    EXPECT_EQ(m.GetCurRow(), 2);
    EXPECT_EQ(m.GetCurCol(), 1);
    EXPECT_EQ(m.GetColCount(), 24);
    EXPECT_EQ(m.GetRowId(), 1350);
    // Column 23 is the last of 24, so the next step wraps to column 0 of the same row, id 103.
    m.SetCurCol(23);
    m.IncCol();
    EXPECT_EQ(m.GetCurTeam(), 103);
    m.SetCurCol(3);
    m.IncRow();  // last row -> row 0, column 0
    EXPECT_EQ(m.GetCurRow(), 1);
    EXPECT_EQ(m.GetCurCol(), 1);
    EXPECT_EQ(m.GetCurTeam(), 85);
    m.DecRow();  // row 0 -> last row
    EXPECT_EQ(m.GetCurRow(), 2);

    m.SetCurRow(0);
    // An offset is counted from the cursor row and wrapped: with two rows, -1 and 1 both give row
    // 1, and 2 comes back to row 0.
    EXPECT_EQ(m.GetCurRow(-1), 1);
    EXPECT_EQ(m.GetCurRow(1), 1);
    EXPECT_EQ(m.GetCurRow(2), 0);
    EXPECT_EQ(m.GetRowTitle(1), 7);
    EXPECT_EQ(m.GetCurRowData(-1).front(), 103);
    // GetTeam takes the row and column themselves, whatever the cursor: 103 + 23 is 126.
    EXPECT_EQ(m.GetTeam(1, 23), 126);
}

TEST(TeamMatrix, EmptyGridAndCursorOutsideTheRowsAnswerNoTeam)
{
    CTeamMatrix empty((CL_TYPE)20);
    EXPECT_EQ(empty.GetRowCount(), 0);
    EXPECT_EQ(empty.GetColCount(), 0);
    // Without rows there is nothing to wrap around, so the four moves have to leave the grid as it
    // is.
    empty.IncRow();
    empty.DecRow();
    empty.IncCol();
    empty.DecCol();
    EXPECT_EQ(empty.GetCurRow(3), 0);
    EXPECT_EQ(empty.GetCurTeam(), CTeamMatrix::kNoTeam);
    EXPECT_EQ(empty.GetCurIndex(-1), CTeamMatrix::kNoTeam);
    EXPECT_TRUE(empty.GetCurRowData(1).empty());
    EXPECT_EQ(empty.GetRowTitle(0), 0);

    CTeamMatrix m(CL_AFRICA_CUP);
    // The setters do not clamp. Row 5 and column 40 stay as given, and the reads answer "no team"
    // until a move brings the cursor back.
    m.SetCurRow(5);
    m.SetCurCol(40);
    EXPECT_EQ(m.GetColCount(), 0);
    EXPECT_EQ(m.GetCurTeam(), CTeamMatrix::kNoTeam);
    // The row holds ids 62-73, columns 0-11, so column 12 is the first one past its end.
    EXPECT_EQ(m.GetTeam(0, 12), CTeamMatrix::kNoTeam);
    EXPECT_EQ(m.GetTeam(3, 0), CTeamMatrix::kNoTeam);
    m.IncRow();  // back onto the grid
    EXPECT_EQ(m.GetCurTeam(), 62);
}

TEST(TeamMatrix, OneGridAtATime)
{
    // Initialize keeps a grid that already exists, so one left by earlier code has to go first or
    // the row count below would be that grid's.
    CTeamMatrix::Destory();
    EXPECT_EQ(CTeamMatrix::GetInstance(), nullptr);
    CTeamMatrix::Initialize(CL_EUROPE_CUP, false);
    CTeamMatrix* grid = CTeamMatrix::GetInstance();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetRowCount(), 2);
    // Type -1 would give 23 rows; the count staying at 2 shows that the second call built nothing.
    CTeamMatrix::Initialize((CL_TYPE)-1, true);  // keeps the existing grid
    EXPECT_EQ(CTeamMatrix::GetInstance(), grid);
    EXPECT_EQ(grid->GetRowCount(), 2);
    CTeamMatrix::Destory();
    EXPECT_EQ(CTeamMatrix::GetInstance(), nullptr);
}

}  // namespace
