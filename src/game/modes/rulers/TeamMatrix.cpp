/*
 * Turns a competition type into a grid of team ids and moves a wrapping cursor over it. The
 * constructor picks a set of group flags, and BuildTeamFlagPage makes one row of each set flag,
 * with ids from a display table or counted up from a first id. The cursor methods change the
 * current row and column, and the getters read through them, answering kNoTeam, 0 or an empty
 * vector when nothing is there. One instance lives in s_singletonMatrix between Initialize and
 * Destory.
 */
#include "src/game/modes/rulers/TeamMatrix.h"

#include <memory>

std::unique_ptr<CTeamMatrix> CTeamMatrix::s_singletonMatrix;
CTeamMatrix::HeroClubSource CTeamMatrix::s_heroClubSource = nullptr;

namespace {

// x wrapped into 0..n-1 (n > 0), also for x below -n.
int Wrap(int x, int n)
{
    // The % operator keeps the sign of x, so a negative remainder is moved up by n: with n = 5, -1
    // stays -1 and becomes 4, and -7 leaves -2 and becomes 3.
    int r = x % n;
    return r < 0 ? r + n : r;
}

void SetRows(bool* flags, std::initializer_list<int> rows)
{
    for (int k : rows) flags[k] = true;
}

}  // namespace

CTeamMatrix::CTeamMatrix(CL_TYPE type)
{
    bool flags[kTeamGroupDetailCount] = {};
    int t = (int)type;
    switch (t) {
    case -1:
        for (bool& f : flags) f = true;
        break;
    case CL_WORLD_CUP:
    case CL_NATIONAL_LEAGUE:
        SetRows(flags, {0, 1, 2, 3, 4});
        break;
    case CL_CHAMPIONS_CUP:
        SetRows(flags, {6, 8, 10, 12, 14, 16, 21});
        break;
    case CL_EUROPE_CUP:
        SetRows(flags, {0, 1});
        break;
    case CL_ASIA_CUP:
        SetRows(flags, {2});
        break;
    case CL_AMERICA_CUP:
        SetRows(flags, {3});
        break;
    case CL_AFRICA_CUP:
        SetRows(flags, {4});
        break;
    case CL_ENGLAND_LEAGUE:
    case CL_ITALY_LEAGUE:
    case CL_SPAIN_LEAGUE:
    case CL_FRANCE_LEAGUE:
    case CL_GERMANY_LEAGUE: {
        // Each of these leagues has two neighbouring groups, so the offset from CL_ENGLAND_LEAGUE
        // is doubled: offset 0 sets 6 and 7, offset 4 sets 14 and 15. The enum order must
        // therefore match the group order.
        int first = 6 + 2 * (t - CL_ENGLAND_LEAGUE);
        SetRows(flags, {first, first + 1});
        break;
    }
    case CL_PORTUGAL_LEAGUE:
    case CL_ARGENTINA_LEAGUE:
    case CL_BRAZIL_LEAGUE:
    case CL_USA_LEAGUE:
    case CL_JAPAN_LEAGUE:
        // One group per league here: offset 0 sets 16, offset 2 sets 18.
        flags[16 + (t - CL_PORTUGAL_LEAGUE)] = true;
        break;
    case CL_ONLINE_LEAGUE:
        for (int k = 6; k <= 22; ++k) flags[k] = true;
        break;
    case CL_MASTER_LEAGUE:
        for (int k = 6; k <= 20; ++k) flags[k] = true;
        break;
    case CL_BECOME_LEGEND:
        SetRows(flags, {6, 8, 10, 12, 14, 16, 17, 18, 19, 20});
        break;
    case kCupSelectionType: {
        SetRows(flags, {6, 8, 10, 12, 14, 16, 20});
        int league = s_heroClubSource ? GetLeagueTypeFromeId((unsigned short)s_heroClubSource()) : -1;
        if (league == CL_BRAZIL_LEAGUE) flags[18] = true;
        else if (league == CL_USA_LEAGUE) flags[19] = true;
        else flags[17] = true;
        break;
    }
    default:  // 20-27 and anything else: an empty grid
        break;
    }
    BuildTeamFlagPage(flags);
    // The Asia cup leaves out the last Asian team.
    if (t == CL_ASIA_CUP && !m_rows.empty() && !m_rows[0].empty()) m_rows[0].pop_back();
}

void CTeamMatrix::Initialize(CL_TYPE type, bool /*flag*/)
{
    // The type counts only when no grid exists, so a caller that needs other rows has to call
    // Destory first.
    if (!s_singletonMatrix) s_singletonMatrix = std::make_unique<CTeamMatrix>(type);
}

void CTeamMatrix::Destory() { s_singletonMatrix.reset(); }

uint8_t CTeamMatrix::GetColCount() const
{
    return ValidRow(m_nCurRow) ? (uint8_t)m_rows[m_nCurRow].size() : 0;
}

uint8_t CTeamMatrix::GetCurRow(int offset) const
{
    if (m_rows.empty()) return 0;
    return (uint8_t)Wrap(m_nCurRow + offset, (int)m_rows.size());
}

uint16_t CTeamMatrix::GetCurIndex(int offset) const
{
    int n = GetColCount();
    if (n == 0) return kNoTeam;
    // The column is wrapped, so even one set past the end by SetCurCol yields an id here, while
    // GetCurTeam answers kNoTeam for it.
    return m_rows[m_nCurRow][Wrap(m_nCurCol + offset, n)];
}

void CTeamMatrix::IncRow()
{
    if (m_rows.empty()) return;
    m_nCurRow = Wrap(m_nCurRow + 1, (int)m_rows.size());
    // Rows can differ in length, so the old column might lie outside the new row.
    m_nCurCol = 0;
}

void CTeamMatrix::DecRow()
{
    if (m_rows.empty()) return;
    m_nCurRow = Wrap(m_nCurRow - 1, (int)m_rows.size());
    m_nCurCol = 0;
}

void CTeamMatrix::IncCol()
{
    int n = GetColCount();
    if (n > 0) m_nCurCol = Wrap(m_nCurCol + 1, n);
}

void CTeamMatrix::DecCol()
{
    int n = GetColCount();
    if (n > 0) m_nCurCol = Wrap(m_nCurCol - 1, n);
}

uint16_t CTeamMatrix::GetCurTeam() const
{
    if (!ValidRow(m_nCurRow) || m_nCurCol < 0 || m_nCurCol >= (int)m_rows[m_nCurRow].size()) return kNoTeam;
    return m_rows[m_nCurRow][m_nCurCol];
}

uint16_t CTeamMatrix::GetTeam(unsigned char row, unsigned char col) const
{
    if (!ValidRow(row) || col >= m_rows[row].size()) return kNoTeam;
    return m_rows[row][col];
}

int32_t CTeamMatrix::GetRowId() const { return ValidRow(m_nCurRow) ? m_rowNameIds[m_nCurRow] : 0; }

uint8_t CTeamMatrix::GetRowTitle(int offset) const
{
    return m_rows.empty() ? 0 : m_rowKinds[GetCurRow(offset)];
}

std::vector<uint16_t> CTeamMatrix::GetCurRowData(int offset) const
{
    return m_rows.empty() ? std::vector<uint16_t>() : m_rows[GetCurRow(offset)];
}

std::vector<uint16_t> CTeamMatrix::GetRowData(int row) const
{
    return ValidRow(row) ? m_rows[row] : std::vector<uint16_t>();
}

void CTeamMatrix::BuildTeamFlagPage(const bool* flags)
{
    // The three vectors run in parallel, one entry per row, and must be filled together. The
    // cursor is left where it was.
    m_rows.clear();
    m_rowNameIds.clear();
    m_rowKinds.clear();
    for (int k = 0; k < kTeamGroupDetailCount; ++k) {
        if (!flags[k]) continue;
        std::vector<uint16_t> row;
        if (k == 0 || k == 1) {
            BuildEuroTeamFlagPage(row, k);
        } else if (k >= 6 && k <= 16 && k % 2 == 0) {
            BuildEuroFirstLeagueFlagPage(row, k);
        } else {
            // A plain group is a run of consecutive ids: a first id of 100 and a count of 3 would
            // give 100, 101 and 102.
            for (int i = 0; i < kTeamGroupDetails[k][1]; ++i) row.push_back((uint16_t)(kTeamGroupDetails[k][0] + i));
        }
        m_rows.push_back(std::move(row));
        m_rowNameIds.push_back(kTeamGroupDetails[k][2]);
        m_rowKinds.push_back((uint8_t)k);
    }
}

void CTeamMatrix::BuildEuroTeamFlagPage(std::vector<uint16_t>& row, int k)
{
    // A negative entry ends the list before the limit of 21.
    for (int i = 0; i < 21 && kEuroGroupMap[k][i] >= 0; ++i) row.push_back((uint16_t)kEuroGroupMap[k][i]);
}

void CTeamMatrix::BuildEuroFirstLeagueFlagPage(std::vector<uint16_t>& row, int k)
{
    // The even groups 6 to 16 map to columns 0 to 5, so k = 10 reads column 2.
    int column = (k - 6) / 2;
    for (int i = 0; i < kEuroADisplayLines && EURO_A_DISPLAY_ORDER[i][column] >= 0; ++i)
        row.push_back((uint16_t)EURO_A_DISPLAY_ORDER[i][column]);
}
