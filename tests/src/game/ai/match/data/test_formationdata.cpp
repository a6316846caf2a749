// The formation reader: header, grid lines and records at the file's
// offsets, values the match code cannot use brought into range, wrong
// lengths refused; the default tactics written into a team's tactic words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "src/game/ai/match/data/FormationData.h"
#include "src/system/Stream.h"

namespace {

// Builds formation and tactic files in memory, byte by byte, and checks what CFormationData
// returns for them. The two offset helpers restate the file layout independently of the reader, so
// the image builder and the expected values share one map. Tests start from a good image, damage
// chosen bytes or its length, pass it through ReadForm or ReadTactics, and query the object. The
// good images hold only in-range values, so a difference after reading comes from the damage a
// test made.
const int kRecordStart = 20;
// A record is 6 line-up bytes, 10 base spots of 6 bytes and 2 * 5 * 5 * 10 entries of 6 bytes: 6 +
// 60 + 3000 = 3066. With the 20 bytes before the records, 24 of them give the file length 20 + 24
// * 3066 = 73604.
const int kRecordSize = 3066;

// Offset in "form.bin" of byte b of slot i's entry (situation c, ball row r,
// ball column k) of formation f.
int EntryOffset(int f, int c, int r, int k, int i, int b)
{
    // Slots count from 1, hence i - 1. Each stride is the size of the level below: 60 is ten
    // slots, 300 five ball columns, 1500 five ball rows. For f 0, c 1, r 4, k 4, i 10, b 5 the sum
    // is 20 + 66 + 1500 + 1200 + 240 + 54 + 5 = 3085, the last byte of record 0.
    return kRecordStart + kRecordSize * f + 66 + 1500 * c + 300 * r + 60 * k + 6 * (i - 1) + b;
}

int BaseOffset(int f, int i, int b)
{
    // No i - 1 here: the six line-up bytes fill the place a slot 0 would take, so slot 1 starts at
    // byte 6 and slot 10 ends at byte 65, just before the entries.
    return kRecordStart + kRecordSize * f + 6 * i + b;
}

// A valid image: digits 4-4-2, every entry (col, row, extents) inside the
// grid and unique enough to tell entries apart.
std::vector<uint8_t> MakeForm()
{
    std::vector<uint8_t> img(73604, 0);
    img[0] = 0x55;  // dropped
    img[1] = 0x66;  // dropped
    img[2] = 0xF0;  // header byte 0 (-16)
    img[3] = 0x07;  // header byte 1
    const int16_t rows[4] = {-200, -70, 70, 200};
    const int16_t cols[4] = {-300, -100, 100, 300};
    for (int i = 0; i < 4; ++i) {
        img[4 + 2 * i] = static_cast<uint8_t>(rows[i] & 0xFF);
        img[5 + 2 * i] = static_cast<uint8_t>((rows[i] >> 8) & 0xFF);
        img[12 + 2 * i] = static_cast<uint8_t>(cols[i] & 0xFF);
        img[13 + 2 * i] = static_cast<uint8_t>((cols[i] >> 8) & 0xFF);
    }
    for (int f = 0; f < 24; ++f) {
        const int rec = kRecordStart + kRecordSize * f;
        img[rec] = '4';
        img[rec + 1] = '4';
        img[rec + 2] = '2';
        img[rec + 3] = static_cast<uint8_t>('A' + f % 3);
        for (int i = 1; i <= 10; ++i) {
            // Columns run from -10 to -1 and rows from -5 to 4. Keep them inside the grid: the
            // reader clamps other values, and the comparisons with the image bytes would then
            // fail.
            img[BaseOffset(f, i, 0)] = static_cast<uint8_t>(static_cast<int8_t>(i - 11));
            img[BaseOffset(f, i, 1)] = static_cast<uint8_t>(static_cast<int8_t>(f % 10 - 5));
            img[BaseOffset(f, i, 2)] = 2;
        }
        for (int c = 0; c < 2; ++c)
            for (int r = 0; r < 5; ++r)
                for (int k = 0; k < 5; ++k)
                    for (int i = 1; i <= 10; ++i) {
                        // Columns span -10 to 11 and rows -5 to 4. Slot 10 with the ball in column
                        // 3 gets 9 - 10 = -1, the value the clamping test uses as its untouched
                        // neighbour.
                        img[EntryOffset(f, c, r, k, i, 0)] = static_cast<uint8_t>(static_cast<int8_t>(k * 3 - i));
                        img[EntryOffset(f, c, r, k, i, 1)] = static_cast<uint8_t>(static_cast<int8_t>(r * 2 - 5 + c));
                        // The remainder keeps the extent within its limit of 20; formation 23 gets
                        // 3, so a later reset to 0 can be seen.
                        img[EntryOffset(f, c, r, k, i, 5)] = static_cast<uint8_t>(f % 20);
                    }
    }
    return img;
}

std::vector<uint8_t> MakeTactics()
{
    std::vector<uint8_t> img(168);
    // Only 0 and 1 occur, which are valid in all seven columns, including the flag column whose
    // maximum is 1.
    for (int f = 0; f < 24; ++f)
        for (int c = 0; c < 7; ++c)
            img[7 * f + c] = static_cast<uint8_t>((f + c) % 2);
    return img;
}

bool ReadForm(CFormationData& d, std::vector<uint8_t> img)
{
    // The image is taken by value, so its buffer stays alive for the whole read and the caller's
    // copy can be reused.
    CMemoryStream s(img.data(), static_cast<int>(img.size()));
    return d.ReadFormFile(s);
}

bool ReadTactics(CFormationData& d, std::vector<uint8_t> img)
{
    CMemoryStream s(img.data(), static_cast<int>(img.size()));
    return d.ReadTacticFile(s);
}

TEST(FormationData, HeaderAndGridLines)
{
    CFormationData d;
    ASSERT_TRUE(ReadForm(d, MakeForm()));
    // Byte 0xF0 must come back as -16, which shows that header bytes are signed.
    EXPECT_EQ(d.GetHeaderByte(0), -16);
    EXPECT_EQ(d.GetHeaderByte(1), 7);
    const short rows[4] = {-200, -70, 70, 200};
    const short cols[4] = {-300, -100, 100, 300};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.GetRowGridLine(i), rows[i]);
        EXPECT_EQ(d.GetColumnGridLine(i), cols[i]);
    }
}

// Every entry of every record is found where the file puts it.
TEST(FormationData, EntriesAtTheirOffsets)
{
    const std::vector<uint8_t> img = MakeForm();
    CFormationData d;
    ASSERT_TRUE(ReadForm(d, img));
    for (int f = 0; f < 24; ++f) {
        const _TeamFormation* rec = d.GetTeamFormationInfo(f);
        EXPECT_EQ(rec->m_cDefenders, '4');
        EXPECT_EQ(rec->m_cMidfielders, '4');
        EXPECT_EQ(rec->m_cForwards, '2');
        EXPECT_EQ(rec->m_cExtra[0], 'A' + f % 3);
        for (int i = 1; i <= 10; ++i) {
            EXPECT_EQ(rec->Base(i).m_nCol, static_cast<int8_t>(img[BaseOffset(f, i, 0)]));
            EXPECT_EQ(rec->Base(i).m_nRow, static_cast<int8_t>(img[BaseOffset(f, i, 1)]));
            EXPECT_EQ(rec->Base(i).m_nBack, 2);
        }
        for (int c = 0; c < 2; ++c)
            for (int r = 0; r < 5; ++r)
                for (int k = 0; k < 5; ++k)
                    for (int i = 1; i <= 10; ++i) {
                        const _TeamFormation_PlayerInfo& e = rec->Entry(c, r, k, i);
                        // ASSERT stops at the first mismatch, since a shifted layout would
                        // otherwise report up to 12000 entries.
                        ASSERT_EQ(e.m_nCol, static_cast<int8_t>(img[EntryOffset(f, c, r, k, i, 0)]));
                        ASSERT_EQ(e.m_nRow, static_cast<int8_t>(img[EntryOffset(f, c, r, k, i, 1)]));
                        ASSERT_EQ(e.m_nSideRight, static_cast<int8_t>(img[EntryOffset(f, c, r, k, i, 5)]));
                    }
    }
    // The raw record is the file's bytes.
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(d.GetTeamFormationInfo(23));
    EXPECT_TRUE(std::equal(raw, raw + kRecordSize, img.begin() + kRecordStart + 23 * kRecordSize));
}

// Values outside the grid are clamped: cells to columns -16..16 and rows
// -10..10, extents to 0..32 and 0..20, line-up characters to '0'..'9'.
TEST(FormationData, OutOfGridValuesAreClamped)
{
    std::vector<uint8_t> img = MakeForm();
    img[BaseOffset(3, 1, 0)] = static_cast<uint8_t>(-100);
    img[BaseOffset(3, 1, 1)] = 100;
    img[EntryOffset(5, 1, 4, 4, 10, 0)] = 127;
    img[EntryOffset(5, 1, 4, 4, 10, 1)] = static_cast<uint8_t>(-11);
    img[EntryOffset(5, 0, 0, 0, 1, 2)] = static_cast<uint8_t>(-3);
    img[EntryOffset(5, 0, 0, 0, 1, 3)] = 40;
    img[EntryOffset(5, 0, 0, 0, 1, 4)] = 21;
    // A character that is no digit becomes '0', not the nearest digit: 'x' lies above '9' and
    // still reads as '0'. The digit between the two bad ones stays '4'.
    img[kRecordStart + kRecordSize * 7] = 'x';
    img[kRecordStart + kRecordSize * 7 + 2] = 0xFF;
    CFormationData d;
    ASSERT_TRUE(ReadForm(d, img));
    EXPECT_EQ(d.GetTeamFormationInfo(3)->Base(1).m_nCol, -16);
    EXPECT_EQ(d.GetTeamFormationInfo(3)->Base(1).m_nRow, 10);
    EXPECT_EQ(d.GetTeamFormationInfo(5)->Entry(1, 4, 4, 10).m_nCol, 16);
    EXPECT_EQ(d.GetTeamFormationInfo(5)->Entry(1, 4, 4, 10).m_nRow, -10);
    EXPECT_EQ(d.GetTeamFormationInfo(5)->Entry(0, 0, 0, 1).m_nBack, 0);
    EXPECT_EQ(d.GetTeamFormationInfo(5)->Entry(0, 0, 0, 1).m_nForward, 32);
    EXPECT_EQ(d.GetTeamFormationInfo(5)->Entry(0, 0, 0, 1).m_nSideLeft, 20);
    EXPECT_EQ(d.GetTeamFormationInfo(7)->m_cDefenders, '0');
    EXPECT_EQ(d.GetTeamFormationInfo(7)->m_cMidfielders, '4');
    EXPECT_EQ(d.GetTeamFormationInfo(7)->m_cForwards, '0');
    // Values inside the grid are kept.
    EXPECT_EQ(d.GetTeamFormationInfo(5)->Entry(1, 4, 3, 10).m_nCol, 9 - 10);
}

// Grid lines must rise strictly inside the pitch, or the ball zones would
// have no width; other lines are replaced by five equal bands.
TEST(FormationData, BadGridLinesFallBackToEqualBands)
{
    struct Case {
        int16_t lines[4];
        bool rows;
    };
    // The cases cover equal lines, lines out of order, and an outer line on or beyond the pitch
    // edge, which is 528 for columns and 336 for rows. One bad line is enough to replace all four.
    const Case cases[] = {
        {{0, 0, 0, 0}, false},       {{-100, -100, 100, 300}, false}, {{-300, 100, -100, 300}, false},
        {{-528, -100, 100, 300}, false}, {{-300, -100, 100, 528}, false}, {{0, 0, 0, 0}, true},
        {{-336, -70, 70, 200}, true},    {{-200, -70, 70, 400}, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> img = MakeForm();
        const int at = c.rows ? 4 : 12;
        for (int i = 0; i < 4; ++i) {
            img[at + 2 * i] = static_cast<uint8_t>(c.lines[i] & 0xFF);
            img[at + 2 * i + 1] = static_cast<uint8_t>((c.lines[i] >> 8) & 0xFF);
        }
        CFormationData d;
        ASSERT_TRUE(ReadForm(d, img));
        // Five bands over -528..528 are 211.2 wide, so the first line is -316.8, cut toward zero
        // to -316. Rows have bands of 134.4 over -336..336, giving -201.6 and so -201.
        const short defaultCols[4] = {-316, -105, 105, 316};
        const short defaultRows[4] = {-201, -67, 67, 201};
        const short fileCols[4] = {-300, -100, 100, 300};
        const short fileRows[4] = {-200, -70, 70, 200};
        for (int i = 0; i < 4; ++i) {
            // The two axes are judged separately: bad row lines leave the file's column lines in
            // force, and the other way round.
            EXPECT_EQ(d.GetRowGridLine(i), c.rows ? defaultRows[i] : fileRows[i]);
            EXPECT_EQ(d.GetColumnGridLine(i), c.rows ? fileCols[i] : defaultCols[i]);
        }
    }
}

// A short, oversized or missing file is refused whole: empty records and
// the default grid lines, nothing read past the data.
TEST(FormationData, WrongLengthKeepsDefaults)
{
    // The lengths include an empty file, a cut header, a header alone, a header with exactly one
    // record (3086), and one byte less or more than the right size.
    for (int length : {0, 19, 20, 3086, 73603, 73605, 100000}) {
        std::vector<uint8_t> img = MakeForm();
        img.resize(static_cast<size_t>(length), '4');
        CFormationData d;
        // A good file is read first, so the zeros and default lines below prove that a refused
        // read clears older data and not merely that a new object starts empty.
        ASSERT_TRUE(ReadForm(d, MakeForm()));
        EXPECT_FALSE(ReadForm(d, img)) << length;
        // The cleared value is the number 0, not the character '0'.
        EXPECT_EQ(d.GetTeamFormationInfo(0)->m_cDefenders, 0);
        EXPECT_EQ(d.GetTeamFormationInfo(23)->Entry(1, 4, 4, 10).m_nSideRight, 0);
        EXPECT_EQ(d.GetHeaderByte(0), 0);
        EXPECT_EQ(d.GetColumnGridLine(0), -316);
        EXPECT_EQ(d.GetRowGridLine(3), 201);
    }
}

TEST(FormationData, IndicesOutsideTheTables)
{
    CFormationData d;
    ASSERT_TRUE(ReadForm(d, MakeForm()));
    // A formation index out of range falls back to record 0, so callers get a usable pointer; grid
    // lines and header bytes give 0 instead.
    EXPECT_EQ(d.GetTeamFormationInfo(-1), d.GetTeamFormationInfo(0));
    EXPECT_EQ(d.GetTeamFormationInfo(24), d.GetTeamFormationInfo(0));
    EXPECT_EQ(d.GetTeamFormationInfo(65535), d.GetTeamFormationInfo(0));
    EXPECT_NE(d.GetTeamFormationInfo(23), d.GetTeamFormationInfo(0));
    EXPECT_EQ(d.GetRowGridLine(4), 0);
    EXPECT_EQ(d.GetColumnGridLine(-1), 0);
    EXPECT_EQ(d.GetHeaderByte(2), 0);
}

TEST(FormationData, TacticFileRowsAndRanges)
{
    std::vector<uint8_t> img = MakeTactics();
    // Each bad value moves to the nearer end of its column's range: 9 becomes 4, -1 becomes 0, 7
    // becomes 6 and 2 becomes 1. Row 4 is left out of the loop below because of these.
    img[7 * 4 + 0] = 9;                           // mentality above 4
    img[7 * 4 + 1] = static_cast<uint8_t>(-1);    // word 11 below 0
    img[7 * 4 + 4] = 7;                           // lane above 6
    img[7 * 4 + 5] = 2;                           // flag above 1
    CFormationData d;
    ASSERT_TRUE(ReadTactics(d, img));
    for (int f = 0; f < 24; ++f) {
        if (f == 4)
            continue;
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(d.GetFormationTactic(f)[c], (f + c) % 2) << f << "," << c;
    }
    const signed char* row = d.GetFormationTactic(4);
    EXPECT_EQ(row[0], 4);
    EXPECT_EQ(row[1], 0);
    EXPECT_EQ(row[4], 6);
    EXPECT_EQ(row[5], 1);

    for (int length : {0, 167, 169}) {
        std::vector<uint8_t> bad = MakeTactics();
        // Added bytes are 1, a valid value, so only the length can cause the refusal. Row 5 held
        // ones after the good read and must now be zero.
        bad.resize(static_cast<size_t>(length), 1);
        EXPECT_FALSE(ReadTactics(d, bad));
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(d.GetFormationTactic(5)[c], 0);
    }
}

// Both default sets write all twenty words; the formation's row goes to
// words 0, 11, 13, 12, 15, 18 and 1.
TEST(FormationData, DefaultTeamTactics)
{
    std::vector<uint8_t> img(168, 0);
    // Columns 2 and 3 go to words 13 and 12, in that crossed order; the differing values 0 and 2
    // would expose a swap.
    const int8_t row9[7] = {3, 2, 0, 2, 5, 0, 2};
    for (int c = 0; c < 7; ++c)
        img[7 * 9 + c] = static_cast<uint8_t>(row9[c]);
    CFormationData d;
    ASSERT_TRUE(ReadTactics(d, img));

    const int expectedDefault[20] = {3, 2, 1, 1, 1, 1, 1, 1, 0, 1, 1, 2, 2, 0, 1, 5, 0, 0, 0, 1};
    int tactic[20];
    // No expected word is -7, so a word the function fails to write shows up.
    for (int& t : tactic)
        t = -7;
    d.LoadDefaultTeamTactic(tactic, 9);
    for (int w = 0; w < 20; ++w)
        EXPECT_EQ(tactic[w], expectedDefault[w]) << "word " << w;

    const int expectedUser[20] = {2, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 6, 0, 0, 1, 1};
    for (int& t : tactic)
        t = -7;
    // Called without an object: this set does not depend on a formation row, and differs from the
    // first in the seven words that row supplies.
    CFormationData::InitTeamTacticForUser(tactic);
    for (int w = 0; w < 20; ++w)
        EXPECT_EQ(tactic[w], expectedUser[w]) << "word " << w;
}

}  // namespace
