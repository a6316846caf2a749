// Writers of the match's AI and formation files.
//
// "ai.bin" (634 bytes, no header): 253 values of the 397-word AI parameter
// block, each a signed byte or a big-endian signed 32-bit integer, in this
// file order (count x type -> first word, words consecutive within a run):
//   6 x byte -> 0      8 x int -> 6      14 x byte -> 14    18 x int -> 28
//   14 x byte -> 46    5 x int -> 60     2 x byte -> 65     6 x int -> 67
//   7 x byte -> 73     12 x int -> 80    3 x byte -> 92     2 x int -> 95
//   1 x int -> 99      2 x byte -> 100   2 x int -> 97      73 x int -> 102
//   3 x byte -> 175    55 x byte -> 322  8 x byte -> 389    12 x byte -> 377
// Words 178..321 are not in the file.
//
// "form.bin" (73,604 bytes, little-endian): 2 unused bytes, 2 header bytes,
// 4 int16 row grid lines, 4 int16 column grid lines, then 24 formation
// records of 3,066 signed bytes: 3 line-up digits ('0' + count of defenders,
// midfielders, forwards), 3 further bytes, the base entries of slots 1..10
// (6 bytes each) and the position tables, entry of slot i for situation c
// (0 not defending, 1 defending), ball row r and ball column k at
// 66 + 1,500 c + 300 r + 60 k + 6 (i - 1). An entry is column, row, back
// extent, forward extent and the two side extents, in grid cells.
//
// "formationtactic.bin" (168 bytes): 24 rows of 7 signed bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

constexpr int kAiWords = 397;
constexpr int kAiFileBytes = 634;
constexpr int kFormations = 24;
constexpr int kFormFileBytes = 73604;
constexpr int kFormRecordBytes = 3066;
constexpr int kTacticColumns = 7;
constexpr int kTacticFileBytes = 168;

// One slot's formation entry.
struct FormationSpot {
    int8_t col = 0;
    int8_t row = 0;
    int8_t back = 0;
    int8_t forward = 0;
    int8_t sideA = 0;
    int8_t sideB = 0;
};

struct FormationRecord {
    char digits[3] = {'0', '0', '0'};  // defenders, midfielders, forwards
    int8_t extra[3] = {0, 0, 0};
    FormationSpot base[10];             // slots 1..10
    // [situation][ball row][ball column][slot - 1]
    FormationSpot pos[2][5][5][10];
};

struct FormFile {
    int8_t header[2] = {0, 0};
    int16_t rowLines[4] = {0, 0, 0, 0};
    int16_t colLines[4] = {0, 0, 0, 0};
    std::vector<FormationRecord> formations;  // exactly kFormations
};

using AiWords = std::array<int32_t, kAiWords>;
using TacticRows = std::array<std::array<int8_t, kTacticColumns>, kFormations>;

// "ai.bin" from the block. False (with a reason) when a word stored as a
// byte does not fit a signed byte.
bool BuildAiBin(const AiWords& words, std::vector<uint8_t>* out, std::string* err = nullptr);

// Whether word w is stored as a signed byte in "ai.bin" (false for words that
// are not in the file).
bool AiWordIsByte(int w);
// Whether word w is stored in "ai.bin" at all.
bool AiWordInFile(int w);

// "form.bin". False (with a reason) unless there are exactly 24 formations.
bool BuildFormBin(const FormFile& form, std::vector<uint8_t>* out, std::string* err = nullptr);

// "formationtactic.bin".
std::vector<uint8_t> BuildFormationTacticBin(const TacticRows& rows);

}  // namespace tools
