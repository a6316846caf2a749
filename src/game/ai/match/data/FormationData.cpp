/*
 * Loads the formation records and default tactic values from two binary files into fixed tables
 * and hands out pointers and values from them. Each reader first resets its own tables, checks the
 * stream length, reads the bytes raw and then clamps them, so getters see either defaults or
 * values in range. The two files are independent: one failing to load leaves the other's data
 * usable. Tactic rows are later spread over a team's 20 tactic words by a column-to-word map.
 */
#include "src/game/ai/match/data/FormationData.h"

#include <cstdio>
#include <cstring>

#include "src/system/Stream.h"

namespace {

// Ranges of the default tactic values, by column of "formationtactic.bin":
// mentality 0..4, tactic words 11, 13 and 12 0..2, the preferred pass lane
// (word 15) 0..5 or 6 for none, the flag of word 18 0..1, word 1 0..2.
const signed char kTacticMin[CFormationData::kTacticColumns] = {0, 0, 0, 0, 0, 0, 0};
const signed char kTacticMax[CFormationData::kTacticColumns] = {4, 2, 2, 2, 6, 1, 2};

// Tactic word written from each column of a formation's row.
const int kTacticWordOfColumn[CFormationData::kTacticColumns] = {0, 11, 13, 12, 15, 18, 1};

int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Stores v clamped into *p; 1 when that changed the value.
int ClampInto(signed char* p, int lo, int hi)
{
    // The limits passed in this code all fit a signed char, so narrowing the clamped result back
    // loses nothing.
    const int v = Clamp(*p, lo, hi);
    if (v == *p)
        return 0;
    *p = (signed char)v;
    return 1;
}

int ClampEntry(_TeamFormation_PlayerInfo& e)
{
    // Each call changes a different field, so the sum is the number of fields corrected, 0 to 6.
    return ClampInto(&e.m_nCol, CFormationData::kGridColMin, CFormationData::kGridColMax) +
           ClampInto(&e.m_nRow, CFormationData::kGridRowMin, CFormationData::kGridRowMax) +
           ClampInto(&e.m_nBack, 0, CFormationData::kGridColSpan) +
           ClampInto(&e.m_nForward, 0, CFormationData::kGridColSpan) +
           ClampInto(&e.m_nSideLeft, 0, CFormationData::kGridRowSpan) +
           ClampInto(&e.m_nSideRight, 0, CFormationData::kGridRowSpan);
}

short ShortLE(const unsigned char* p)
{
    // Assembling the value from bytes makes the result independent of the host's byte order. Bytes
    // C4 FE give 0xFEC4, which as a signed short is -316.
    return (short)(unsigned short)(p[0] | (p[1] << 8));
}

}  // namespace

CFormationData::CFormationData()
{
    ClearForm();
    ClearTactics();
}

void CFormationData::SetDefaultGridLines()
{
    // Four lines that cut each axis of the pitch into five equal bands.
    for (int i = 0; i < kFormationGridLines; ++i) {
        // Multiplying before the single division keeps the rounding small; integer division drops
        // the fraction toward zero. The column lines become -316, -105, 105, 316 and the row lines
        // -201, -67, 67, 201, symmetric about the centre.
        m_ColumnGridLine[i] = (short)((-kPitchHalfLength * 5 + 2 * kPitchHalfLength * (i + 1)) / 5);
        m_RowGridLine[i] = (short)((-kPitchHalfWidth * 5 + 2 * kPitchHalfWidth * (i + 1)) / 5);
    }
}

void CFormationData::ClearForm()
{
    std::memset(m_TeamFormation, 0, sizeof m_TeamFormation);
    std::memset(m_FormationHeader, 0, sizeof m_FormationHeader);
    // Zeroed lines would all coincide and give zones of no width, so the defaults must be in place
    // whenever the form tables are cleared.
    SetDefaultGridLines();
}

void CFormationData::ClearTactics()
{
    std::memset(m_FormationTactic, 0, sizeof m_FormationTactic);
}

bool CFormationData::LoadFormationInfo()
{
    CMemoryStream form("form.bin");
    bool ok = ReadFormFile(form);
    form.Close();
    CMemoryStream tactic("formationtactic.bin");
    // The reader stands left of && so that it runs even when the first file failed; swapping the
    // operands would skip the tactics.
    ok = ReadTacticFile(tactic) && ok;
    tactic.Close();
    return ok;
}

bool CFormationData::GridLinesValid(const short* lines, int limit)
{
    // Starting at -limit makes the first comparison also test the lower bound. Equal neighbours
    // fail as well, since each line must exceed the one before.
    int previous = -limit;
    for (int i = 0; i < kFormationGridLines; ++i) {
        if (lines[i] <= previous)
            return false;
        previous = lines[i];
    }
    return previous < limit;
}

int CFormationData::ClampRecord(_TeamFormation& record)
{
    int changed = 0;
    // The three extra characters of the record are not checked here and stay as read.
    signed char* digits[3] = {&record.m_cDefenders, &record.m_cMidfielders, &record.m_cForwards};
    for (signed char* d : digits) {
        if (*d < '0' || *d > '9') {
            *d = '0';
            ++changed;
        }
    }
    for (_TeamFormation_PlayerInfo& e : record.m_Base)
        changed += ClampEntry(e);
    for (auto& situation : record.m_Pos)
        for (auto& row : situation)
            for (auto& col : row)
                for (_TeamFormation_PlayerInfo& e : col)
                    changed += ClampEntry(e);
    return changed;
}

bool CFormationData::ReadFormFile(CStream& stream)
{
    // Clearing before the length check means a failed load leaves the defaults, not data from an
    // earlier load.
    ClearForm();
    const int length = stream.GetLength();
    // The 20 header bytes plus 24 records of 3,066 bytes make 73,604.
    if (length != kFormFileSize) {
        std::printf("form.bin: %d bytes instead of %d, formations left empty\n", length, kFormFileSize);
        return false;
    }
    // The first two bytes are skipped to reach the two that are kept; the reads must stay in file
    // order.
    stream.ReadByte();
    stream.ReadByte();
    m_FormationHeader[0] = stream.ReadByte();
    m_FormationHeader[1] = stream.ReadByte();
    unsigned char raw[2 * kFormationGridLines];
    short rows[kFormationGridLines];
    short cols[kFormationGridLines];
    // Row lines come before column lines in the file, four 16-bit values each. They go into locals
    // first so that a bad set never overwrites the defaults.
    stream.Read(raw, sizeof raw);
    for (int i = 0; i < kFormationGridLines; ++i)
        rows[i] = ShortLE(raw + 2 * i);
    stream.Read(raw, sizeof raw);
    for (int i = 0; i < kFormationGridLines; ++i)
        cols[i] = ShortLE(raw + 2 * i);
    // One read fills all 24 records because they consist of signed bytes without padding; a wider
    // field would break this.
    stream.Read(m_TeamFormation, (int)sizeof m_TeamFormation);

    // Lines that do not rise strictly inside the pitch would give ball zones
    // of no width (the formation pool divides by the width of a zone).
    if (GridLinesValid(rows, kPitchHalfWidth))
        std::memcpy(m_RowGridLine, rows, sizeof rows);
    else
        std::printf("form.bin: row grid lines out of order, default lines used\n");
    // Each axis is judged by itself, so bad row lines do not discard good column lines.
    if (GridLinesValid(cols, kPitchHalfLength))
        std::memcpy(m_ColumnGridLine, cols, sizeof cols);
    else
        std::printf("form.bin: column grid lines out of order, default lines used\n");

    int changed = 0;
    for (_TeamFormation& record : m_TeamFormation)
        changed += ClampRecord(record);
    if (changed)
        std::printf("form.bin: %d formation values outside the grid were clamped\n", changed);
    return true;
}

bool CFormationData::ReadTacticFile(CStream& stream)
{
    ClearTactics();
    const int length = stream.GetLength();
    if (length != kTacticFileSize) {
        std::printf("formationtactic.bin: %d bytes instead of %d, default tactics left at 0\n", length,
                    kTacticFileSize);
        return false;
    }
    stream.Read(m_FormationTactic, (int)sizeof m_FormationTactic);
    int changed = 0;
    // The table has the file's layout, one row of seven bytes per formation, so limits are picked
    // by column alone.
    for (auto& row : m_FormationTactic)
        for (int c = 0; c < kTacticColumns; ++c)
            changed += ClampInto(&row[c], kTacticMin[c], kTacticMax[c]);
    if (changed)
        std::printf("formationtactic.bin: %d tactic values out of range were clamped\n", changed);
    return true;
}

const _TeamFormation* CFormationData::GetTeamFormationInfo(int index) const
{
    if (index < 0 || index >= kFormationCount)
        index = 0;
    return &m_TeamFormation[index];
}

_TeamFormation* CFormationData::GetTeamFormationInfo(int index)
{
    if (index < 0 || index >= kFormationCount)
        index = 0;
    // Points into the shared table: a write through it is seen by everyone holding that record and
    // is not clamped again.
    return &m_TeamFormation[index];
}

short CFormationData::GetRowGridLine(int index) const
{
    return index >= 0 && index < kFormationGridLines ? m_RowGridLine[index] : 0;
}

short CFormationData::GetColumnGridLine(int index) const
{
    return index >= 0 && index < kFormationGridLines ? m_ColumnGridLine[index] : 0;
}

signed char CFormationData::GetHeaderByte(int index) const
{
    return index == 0 || index == 1 ? m_FormationHeader[index] : 0;
}

const signed char* CFormationData::GetFormationTactic(int formation) const
{
    if (formation < 0 || formation >= kFormationCount)
        formation = 0;
    return m_FormationTactic[formation];
}

void CFormationData::LoadDefaultTeamTactic(int* tactic, int formation) const
{
    // A non-null pointer must have room for 20 ints.
    if (!tactic)
        return;
    // Words 2..7, 9, 10, 14 and 19 are 1; 8, 16 and 17 are 0; the rest come
    // from the formation's row.
    for (int w = 0; w < kTeamTacticWords; ++w)
        tactic[w] = 1;
    tactic[8] = 0;
    tactic[16] = 0;
    tactic[17] = 0;
    const signed char* row = GetFormationTactic(formation);
    // Runs after the fill with 1 because it overwrites seven of those words. A row {2, 1, 0, 2, 6,
    // 1, 0} sets word 0 to 2, 11 to 1, 13 to 0, 12 to 2, 15 to 6, 18 to 1 and 1 to 0.
    for (int c = 0; c < kTacticColumns; ++c)
        tactic[kTacticWordOfColumn[c]] = row[c];
}

void CFormationData::InitTeamTacticForUser(int* tactic)
{
    if (!tactic)
        return;
    // Uses no file data, so words 1, 11, 12, 13 and 18 stay 1 here instead of coming from a
    // formation's row.
    for (int w = 0; w < kTeamTacticWords; ++w)
        tactic[w] = 1;
    tactic[0] = 2;   // balanced mentality
    tactic[8] = 0;
    tactic[15] = 6;  // no preferred pass lane
    tactic[16] = 0;
    tactic[17] = 0;
}
