// The writers of "ai.bin", "form.bin" and "formationtactic.bin" and the
// game's readers agree: every word and every formation byte written comes
// back where the reader puts it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "src/game/ai/match/data/AIInfo.h"
#include "src/game/ai/match/data/FormationData.h"
#include "src/system/Stream.h"
#include "tools/lib/MatchDataWriter.h"

namespace {

// Writes the three match data files with the tools' builders into memory, reads the images with
// the game's own classes and compares the results with the source values. Neither side is checked
// against fixed offsets, so these tests show agreement between writer and reader. The source
// values must lie inside the ranges the reader accepts, because clamped values or replaced grid
// lines would look like a writer error.
TEST(MatchDataRoundTrip, AiBlock)
{
    // Byte words take the whole signed byte range, integer words the
    // extremes and values whose four bytes all differ.
    tools::AiWords words{};
    for (int w = 0; w < tools::kAiWords; ++w) {
        if (tools::AiWordIsByte(w))
            words[static_cast<size_t>(w)] = (w * 37) % 256 - 128;
        else
            words[static_cast<size_t>(w)] = static_cast<int32_t>(0x9E3779B9u * static_cast<uint32_t>(w + 1));
    }
    words[6] = INT32_MIN;
    words[7] = INT32_MAX;
    words[99] = -1;
    // A marker that must not come back: the reader fills these words itself, with -528 in even
    // words and -336 in odd ones.
    for (int w = 178; w <= 321; ++w)
        words[static_cast<size_t>(w)] = 12345;  // not in the file

    std::vector<uint8_t> img;
    std::string err;
    ASSERT_TRUE(tools::BuildAiBin(words, &img, &err)) << err;
    CMemoryStream s(img.data(), static_cast<int>(img.size()));
    CAIInfo info;
    ASSERT_TRUE(info.Read(s));
    for (int w = 0; w < tools::kAiWords; ++w) {
        if (w >= 178 && w <= 321)
            EXPECT_EQ(info.GetAIParam(w), (w % 2) ? -336 : -528) << "word " << w;
        else
            EXPECT_EQ(info.GetAIParam(w), words[static_cast<size_t>(w)]) << "word " << w;
    }
}

TEST(MatchDataRoundTrip, FormationsAndTactics)
{
    tools::FormFile form;
    form.header[0] = 24;
    form.header[1] = -3;
    const int16_t rows[4] = {-250, -60, 61, 250};
    // 527 is the last column line accepted below the edge at 528, and the lines rise strictly, so
    // the reader keeps them. The uneven pair -60 and 61 would reveal a lost sign or reversed
    // order.
    const int16_t cols[4] = {-400, -1, 1, 527};
    for (int i = 0; i < 4; ++i) {
        form.rowLines[i] = rows[i];
        form.colLines[i] = cols[i];
    }
    // The records must exist before the loop takes references to them by index.
    form.formations.resize(24);
    for (int f = 0; f < 24; ++f) {
        tools::FormationRecord& r = form.formations[static_cast<size_t>(f)];
        // The first two digits run against each other: formation 12 gets '2', '7', '1'. The extra
        // bytes include -1 because they have to pass through unclamped.
        r.digits[0] = static_cast<char>('0' + f % 10);
        r.digits[1] = static_cast<char>('9' - f % 10);
        r.digits[2] = '1';
        r.extra[0] = static_cast<int8_t>('A' + f);
        r.extra[1] = -1;
        r.extra[2] = 77;
        for (int i = 0; i < 10; ++i)
            r.base[i] = {static_cast<int8_t>(i - 16), static_cast<int8_t>(10 - i), static_cast<int8_t>(i),
                         static_cast<int8_t>(32 - i), static_cast<int8_t>(f % 21), static_cast<int8_t>(20 - f % 21)};
        for (int c = 0; c < 2; ++c)
            for (int q = 0; q < 5; ++q)
                for (int k = 0; k < 5; ++k)
                    for (int i = 0; i < 10; ++i)
                        r.pos[c][q][k][i] = {static_cast<int8_t>((f + 7 * k + i) % 33 - 16),
                                             static_cast<int8_t>((3 * q + i + c) % 21 - 10), static_cast<int8_t>(k),
                                             static_cast<int8_t>(q), static_cast<int8_t>(c), static_cast<int8_t>(i)};
    }
    tools::TacticRows tactics{};
    // The largest value the reader keeps in each tactic column. Taking the remainder by maximum +
    // 1 reaches that limit without passing it: f 23, column 4 gives 27 % 7 = 6.
    const int8_t maxima[7] = {4, 2, 2, 2, 6, 1, 2};
    for (int f = 0; f < 24; ++f)
        for (int c = 0; c < 7; ++c)
            tactics[static_cast<size_t>(f)][static_cast<size_t>(c)] = static_cast<int8_t>((f + c) % (maxima[c] + 1));

    std::vector<uint8_t> formImg;
    std::string err;
    ASSERT_TRUE(tools::BuildFormBin(form, &formImg, &err)) << err;
    std::vector<uint8_t> tacticImg = tools::BuildFormationTacticBin(tactics);

    CFormationData d;
    CMemoryStream fs(formImg.data(), static_cast<int>(formImg.size()));
    ASSERT_TRUE(d.ReadFormFile(fs));
    CMemoryStream ts(tacticImg.data(), static_cast<int>(tacticImg.size()));
    // Both files go into one object before anything is checked, so the tactic read must leave the
    // formations intact.
    ASSERT_TRUE(d.ReadTacticFile(ts));

    EXPECT_EQ(d.GetHeaderByte(0), 24);
    EXPECT_EQ(d.GetHeaderByte(1), -3);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.GetRowGridLine(i), rows[i]);
        EXPECT_EQ(d.GetColumnGridLine(i), cols[i]);
    }
    for (int f = 0; f < 24; ++f) {
        const tools::FormationRecord& w = form.formations[static_cast<size_t>(f)];
        const _TeamFormation* r = d.GetTeamFormationInfo(f);
        EXPECT_EQ(r->m_cDefenders, w.digits[0]);
        EXPECT_EQ(r->m_cMidfielders, w.digits[1]);
        EXPECT_EQ(r->m_cForwards, w.digits[2]);
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(r->m_cExtra[b], w.extra[b]);
        // The fields are compared one by one because the two types differ; sideA corresponds to
        // m_nSideLeft and sideB to m_nSideRight.
        auto same = [](const _TeamFormation_PlayerInfo& a, const tools::FormationSpot& b) {
            return a.m_nCol == b.col && a.m_nRow == b.row && a.m_nBack == b.back && a.m_nForward == b.forward &&
                   a.m_nSideLeft == b.sideA && a.m_nSideRight == b.sideB;
        };
        // The reader counts slots from 1 and the writer's arrays from 0, hence i - 1 here and in
        // the entries below.
        for (int i = 1; i <= 10; ++i)
            EXPECT_TRUE(same(r->Base(i), w.base[i - 1])) << "formation " << f << " slot " << i;
        for (int c = 0; c < 2; ++c)
            for (int q = 0; q < 5; ++q)
                for (int k = 0; k < 5; ++k)
                    for (int i = 1; i <= 10; ++i)
                        ASSERT_TRUE(same(r->Entry(c, q, k, i), w.pos[c][q][k][i - 1]))
                            << "formation " << f << " entry " << c << q << k << " slot " << i;
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(d.GetFormationTactic(f)[c], tactics[static_cast<size_t>(f)][static_cast<size_t>(c)]);
    }
}

}  // namespace
