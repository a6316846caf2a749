/*
 * Serialises three fixed-size binary tables from plain in-memory descriptions. One table of runs
 * decides both the order and the width of the AI words, so the AI writer and the two word queries
 * always agree. The two writers that can fail fill a local buffer, compare its length with the
 * expected file size and only then move it out, so a failure leaves the caller's vector untouched.
 * AI integers go out high byte first, formation grid lines low byte first.
 */
#include "tools/lib/MatchDataWriter.h"

namespace tools {

namespace {

struct AiRun {
    int count;
    bool isByte;
    int firstWord;
};

// File order of the value runs of "ai.bin".
const AiRun kAiRuns[] = {
    {6, true, 0},    {8, false, 6},   {14, true, 14},  {18, false, 28}, {14, true, 46},
    {5, false, 60},  {2, true, 65},   {6, false, 67},  {7, true, 73},   {12, false, 80},
    {3, true, 92},   {2, false, 95},  {1, false, 99},  {2, true, 100},  {2, false, 97},
    {73, false, 102}, {3, true, 175}, {55, true, 322}, {8, true, 389},  {12, true, 377},
};

const AiRun* RunOf(int w)
{
    // Runs do not overlap, so the first hit is the only one. They are not sorted by word (99 to
    // 101 stand before 97 and 98), so the scan cannot stop early at a larger firstWord.
    for (const AiRun& r : kAiRuns)
        if (w >= r.firstWord && w < r.firstWord + r.count)
            return &r;
    return nullptr;
}

void PutSpot(std::vector<uint8_t>& out, const FormationSpot& s)
{
    out.push_back(static_cast<uint8_t>(s.col));
    out.push_back(static_cast<uint8_t>(s.row));
    out.push_back(static_cast<uint8_t>(s.back));
    out.push_back(static_cast<uint8_t>(s.forward));
    out.push_back(static_cast<uint8_t>(s.sideA));
    out.push_back(static_cast<uint8_t>(s.sideB));
}

void PutShortLE(std::vector<uint8_t>& out, int16_t v)
{
    // Shifting the unsigned form keeps sign bits out: -2 becomes 0xFFFE and is written as FE FF.
    const uint16_t u = static_cast<uint16_t>(v);
    out.push_back(static_cast<uint8_t>(u & 0xFF));
    out.push_back(static_cast<uint8_t>(u >> 8));
}

}  // namespace

bool AiWordIsByte(int w)
{
    const AiRun* r = RunOf(w);
    return r && r->isByte;
}

bool AiWordInFile(int w)
{
    return RunOf(w) != nullptr;
}

bool BuildAiBin(const AiWords& words, std::vector<uint8_t>* out, std::string* err)
{
    std::vector<uint8_t> img;
    img.reserve(kAiFileBytes);
    for (const AiRun& r : kAiRuns) {
        for (int i = 0; i < r.count; ++i) {
            const int w = r.firstWord + i;
            const int32_t v = words[static_cast<size_t>(w)];
            if (r.isByte) {
                // Checked before narrowing, because the cast below would silently turn 200 into
                // -56.
                if (v < -128 || v > 127) {
                    if (err)
                        *err = "ai.bin: word " + std::to_string(w) + " = " + std::to_string(v) +
                               " does not fit a signed byte";
                    return false;
                }
                img.push_back(static_cast<uint8_t>(static_cast<int8_t>(v)));
            } else {
                const uint32_t u = static_cast<uint32_t>(v);
                img.push_back(static_cast<uint8_t>(u >> 24));
                img.push_back(static_cast<uint8_t>(u >> 16));
                img.push_back(static_cast<uint8_t>(u >> 8));
                img.push_back(static_cast<uint8_t>(u));
            }
        }
    }
    // The runs hold 126 bytes and 127 integers, so 126 + 508 = 634; a run edited without the size
    // constant is caught here.
    if (img.size() != static_cast<size_t>(kAiFileBytes)) {
        if (err)
            *err = "ai.bin: layout gives " + std::to_string(img.size()) + " bytes";
        return false;
    }
    *out = std::move(img);
    return true;
}

bool BuildFormBin(const FormFile& form, std::vector<uint8_t>* out, std::string* err)
{
    if (form.formations.size() != static_cast<size_t>(kFormations)) {
        if (err)
            *err = "form.bin: " + std::to_string(form.formations.size()) + " formations instead of 24";
        return false;
    }
    std::vector<uint8_t> img;
    img.reserve(kFormFileBytes);
    img.push_back(0);
    img.push_back(0);
    img.push_back(static_cast<uint8_t>(form.header[0]));
    img.push_back(static_cast<uint8_t>(form.header[1]));
    for (int16_t v : form.rowLines)
        PutShortLE(img, v);
    for (int16_t v : form.colLines)
        PutShortLE(img, v);
    for (const FormationRecord& f : form.formations) {
        for (char d : f.digits)
            img.push_back(static_cast<uint8_t>(d));
        for (int8_t b : f.extra)
            img.push_back(static_cast<uint8_t>(b));
        for (const FormationSpot& s : f.base)
            PutSpot(img, s);
        // The nesting is the file order, slot varying fastest: 2 x 5 x 5 x 10 entries of 6 bytes
        // add 3,000 bytes to the 66 already written for this record.
        for (int c = 0; c < 2; ++c)
            for (int r = 0; r < 5; ++r)
                for (int k = 0; k < 5; ++k)
                    for (int i = 0; i < 10; ++i)
                        PutSpot(img, f.pos[c][r][k][i]);
    }
    if (img.size() != static_cast<size_t>(kFormFileBytes)) {
        if (err)
            *err = "form.bin: layout gives " + std::to_string(img.size()) + " bytes";
        return false;
    }
    *out = std::move(img);
    return true;
}

std::vector<uint8_t> BuildFormationTacticBin(const TacticRows& rows)
{
    std::vector<uint8_t> img;
    img.reserve(kTacticFileBytes);
    // The array type fixes 24 x 7 values, so no size check or failure path is needed.
    for (const auto& row : rows)
        for (int8_t v : row)
            img.push_back(static_cast<uint8_t>(v));
    return img;
}

}  // namespace tools
