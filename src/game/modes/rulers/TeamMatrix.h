// The team-selection grid every team picker shows: rows of team ids (one row
// per block of the team groups, see TeamGroup.h) with a cursor. There is at
// most one grid: a picker creates it with Initialize when it opens (keeping a
// grid another picker left) and frees it with Destory when it closes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/TeamGroup.h"

class CTeamMatrix {
public:
    // The competition type the cup team selection asks for: the grade-A rows
    // plus the row of the hero's club league.
    static constexpr int kCupSelectionType = 28;
    // The id a read outside the grid answers.
    static constexpr uint16_t kNoTeam = 0xFFFF;

    // Builds the rows a picker for the competition type shows (-1 all 23).
    explicit CTeamMatrix(CL_TYPE type);

    // Creates the grid for a type when none exists; the flag is not used.
    static void Initialize(CL_TYPE type, bool flag);
    static CTeamMatrix* GetInstance() { return s_singletonMatrix.get(); }
    static void Destory();

    // Where the cup team selection (type 28) finds the hero's club team id.
    // Without a source, or for a club outside the Argentina, Brazil and USA
    // leagues, the Argentina row is shown.
    typedef int (*HeroClubSource)();
    static void SetHeroClubSource(HeroClubSource source) { s_heroClubSource = source; }

    uint8_t GetRowCount() const { return (uint8_t)m_rows.size(); }
    // Number of ids in the current row.
    uint8_t GetColCount() const;
    // Current row + 1.
    uint8_t GetCurRow() const { return (uint8_t)(m_nCurRow + 1); }
    // Row index (current row + offset) wrapped around the rows.
    uint8_t GetCurRow(int offset) const;
    // Current column + 1.
    uint8_t GetCurCol() const { return (uint8_t)(m_nCurCol + 1); }
    // Id at column (current column + offset) wrapped around the current row.
    uint16_t GetCurIndex(int offset) const;

    // Next or previous row, wrapping around; the column goes back to 0.
    void IncRow();
    void DecRow();
    // Next or previous column within the row, wrapping around.
    void IncCol();
    void DecCol();
    void SetCurRow(int row) { m_nCurRow = row; }
    void SetCurCol(int col) { m_nCurCol = col; }

    uint16_t GetCurTeam() const;
    uint16_t GetTeam(unsigned char row, unsigned char col) const;
    // Name text id of the current row.
    int32_t GetRowId() const;
    // The kTeamGroupDetails row that the row GetCurRow(offset) was built from.
    uint8_t GetRowTitle(int offset) const;
    std::vector<uint16_t> GetCurRowData(int offset) const;
    std::vector<uint16_t> GetRowData(int row) const;

    // Rebuilds the rows from one flag per kTeamGroupDetails row.
    void BuildTeamFlagPage(const bool* flags);

private:
    static void BuildEuroTeamFlagPage(std::vector<uint16_t>& row, int k);
    static void BuildEuroFirstLeagueFlagPage(std::vector<uint16_t>& row, int k);
    bool ValidRow(int row) const { return row >= 0 && row < (int)m_rows.size(); }

    int32_t m_nCurRow = 0;
    int32_t m_nCurCol = 0;
    std::vector<std::vector<uint16_t>> m_rows;
    std::vector<int32_t> m_rowNameIds;
    std::vector<uint8_t> m_rowKinds;

    static std::unique_ptr<CTeamMatrix> s_singletonMatrix;
    static HeroClubSource s_heroClubSource;
};
