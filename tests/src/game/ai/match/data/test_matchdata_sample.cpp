// The generated sample files: they load by name from the sample "res.pak",
// keep every divisor and range the match code relies on, and their
// formations look like football (a back line that holds its shape, a
// midfield that follows the ball, forwards that push up).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "src/game/ai/Team.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/data/AIInfo.h"
#include "src/game/ai/match/data/FormationData.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/game/ai/player/Player.h"
#include "src/system/Stream.h"
#include "tests/src/game/ai/match/data/AiBinLayout.h"

namespace {

class SampleMatchData : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memcpy(m_savedRoot, g_moudlePath, sizeof m_savedRoot);
        m_savedManager = GetGameResourceManager();
        const char* data = std::getenv("TOLVANE_DATA_DIR");
        if (!data || !data[0])
            GTEST_SKIP() << "TOLVANE_DATA_DIR not set";
        std::snprintf(g_moudlePath, sizeof g_moudlePath, "%s%s", data, data[std::strlen(data) - 1] == '/' ? "" : "/");
        if (!m_archive.Open("res.pak"))
            GTEST_SKIP() << "no sample res.pak";
        m_manager.AddResFile(&m_archive, 1);
        SetGameResourceManager(&m_manager);
        ASSERT_TRUE(m_ai.InitAIInfo());
        ASSERT_TRUE(m_form.LoadFormationInfo());
    }
    void TearDown() override
    {
        SetGameResourceManager(m_savedManager);
        m_manager.RemoveResFile(&m_archive);
        std::memcpy(g_moudlePath, m_savedRoot, sizeof m_savedRoot);
    }

    int Ai(int w) const { return m_ai.GetAIParam(w); }

    char m_savedRoot[sizeof g_moudlePath];
    CResourceManager* m_savedManager = nullptr;
    CResourceManager m_manager;
    CResFile m_archive;
    CAIInfo m_ai;
    CFormationData m_form;
};

// The file's own bytes, decoded from their offsets here, are the words the
// game reads: every run in its file order (words 97..101 from offsets
// 256, 260, 250, 254, 255; 389..396 before 377..388), and words 178..321,
// which the file does not hold, are the 72 unset support links.
TEST_F(SampleMatchData, GeneratedAiFileReadsBackWordForWord)
{
    CMemoryStream file("ai.bin");
    ASSERT_EQ(file.GetLength(), 634);
    const std::vector<uint8_t> img(file.GetBuffer(), file.GetBuffer() + file.GetLength());
    std::vector<bool> seen(397, false);
    for (const aibin::FileRun& r : aibin::kLayout)
        for (int i = 0; i < r.count; ++i) {
            EXPECT_EQ(Ai(r.firstWord + i), aibin::ValueAt(img, r, i)) << "word " << r.firstWord + i;
            seen[static_cast<size_t>(r.firstWord + i)] = true;
        }
    for (int w = 0; w < 397; ++w) {
        if (w >= 178 && w <= 321) {
            EXPECT_FALSE(seen[static_cast<size_t>(w)]);
            EXPECT_EQ(Ai(w), (w % 2) ? -336 : -528) << "word " << w;
        } else {
            EXPECT_TRUE(seen[static_cast<size_t>(w)]) << "word " << w;
        }
    }
    EXPECT_EQ(Ai(97), aibin::ValueAt(img, {256, 1, false, 97}, 0));
    EXPECT_EQ(Ai(98), aibin::ValueAt(img, {260, 1, false, 98}, 0));
    EXPECT_EQ(Ai(99), aibin::ValueAt(img, {250, 1, false, 99}, 0));
    EXPECT_EQ(Ai(100), aibin::ValueAt(img, {254, 1, true, 100}, 0));
    EXPECT_EQ(Ai(101), aibin::ValueAt(img, {255, 1, true, 101}, 0));
}

// The generated formation and tactic files read back byte for byte.
TEST_F(SampleMatchData, GeneratedFormationFilesReadBack)
{
    CMemoryStream form("form.bin");
    ASSERT_EQ(form.GetLength(), 73604);
    const uint8_t* b = form.GetBuffer();
    EXPECT_EQ(m_form.GetHeaderByte(0), static_cast<int8_t>(b[2]));
    EXPECT_EQ(m_form.GetHeaderByte(1), static_cast<int8_t>(b[3]));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_form.GetRowGridLine(i), static_cast<int16_t>(b[4 + 2 * i] | (b[5 + 2 * i] << 8)));
        EXPECT_EQ(m_form.GetColumnGridLine(i), static_cast<int16_t>(b[12 + 2 * i] | (b[13 + 2 * i] << 8)));
    }
    for (int f = 0; f < 24; ++f) {
        const uint8_t* rec = b + 20 + 3066 * f;
        const _TeamFormation* r = m_form.GetTeamFormationInfo(f);
        EXPECT_EQ(0, std::memcmp(r, rec, 3066)) << "formation " << f;
        for (int i = 1; i <= 10; ++i)
            EXPECT_EQ(r->Base(i).m_nCol, static_cast<int8_t>(rec[6 * i]));
        for (int c = 0; c < 2; ++c)
            for (int q = 0; q < 5; ++q)
                for (int k = 0; k < 5; ++k)
                    for (int i = 1; i <= 10; ++i) {
                        const uint8_t* e = rec + 66 + 1500 * c + 300 * q + 60 * k + 6 * (i - 1);
                        ASSERT_EQ(r->Entry(c, q, k, i).m_nCol, static_cast<int8_t>(e[0]));
                        ASSERT_EQ(r->Entry(c, q, k, i).m_nRow, static_cast<int8_t>(e[1]));
                    }
    }
    CMemoryStream tactic("formationtactic.bin");
    ASSERT_EQ(tactic.GetLength(), 168);
    for (int f = 0; f < 24; ++f)
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(m_form.GetFormationTactic(f)[c], static_cast<int8_t>(tactic.GetBuffer()[7 * f + c]));
}

TEST_F(SampleMatchData, AiDivisorsAndOrders)
{
    // Divisors of the dribble pool's rules.
    EXPECT_NE(Ai(99), 0);
    EXPECT_NE(Ai(157) - Ai(156), 0);
    EXPECT_NE(Ai(153) - Ai(158), 0);
    EXPECT_NE(Ai(155) - Ai(152), 0);
    EXPECT_GE(Ai(323) - Ai(322), 1);
    EXPECT_LE(Ai(323) - Ai(322), 40);
    // Field areas: D1 < D2 < B < A inside the grid, half-widths inside it.
    EXPECT_LT(Ai(4), Ai(5));
    EXPECT_LT(Ai(5), Ai(2));
    EXPECT_LT(Ai(2), Ai(0));
    EXPECT_GT(Ai(4), -16);
    EXPECT_LT(Ai(0), 16);
    for (int w : {1, 3}) {
        EXPECT_GT(Ai(w), 0);
        EXPECT_LT(Ai(w), 10);
    }
    // Distance bands run from short to long.
    for (int lo : {152, 154, 156, 158, 160, 162})
        EXPECT_LT(Ai(lo), Ai(lo + 1)) << "band " << lo;
    // Near-line limits inside the pitch; cross zone inside the attacked half.
    EXPECT_LT(Ai(28), 528);
    EXPECT_LT(Ai(29), 336);
    EXPECT_LE(Ai(93), Ai(92));
    EXPECT_GT(Ai(93), 0);
    // Minimum levels are block levels 0..5; the safe row asks at least as much.
    for (int a = 0; a < 7; ++a) {
        EXPECT_LE(Ai(14 + a), Ai(21 + a));
        EXPECT_LE(Ai(46 + a), Ai(53 + a));
        EXPECT_LE(Ai(21 + a), 5);
        EXPECT_LE(Ai(53 + a), 5);
    }
    // Mentality shifts rise with the mentality, for every line.
    for (int line = 1; line <= 3; ++line)
        for (int m = 0; m < 4; ++m)
            EXPECT_LE(Ai(346 + 3 * m + line), Ai(346 + 3 * (m + 1) + line));
    // Back line limits by team tactic 12 run deep to high inside the own half.
    EXPECT_LT(Ai(371), Ai(372));
    EXPECT_LT(Ai(372), Ai(373));
    EXPECT_LT(Ai(373), 0);
    // Support links are never in the file.
    for (int k = 0; k < 72; ++k) {
        EXPECT_EQ(Ai(178 + 2 * k), -528);
        EXPECT_EQ(Ai(179 + 2 * k), -336);
    }
}

TEST_F(SampleMatchData, ShotsAreLookedForOnlyNearTheAttackedGoal)
{
    // A carrier weighs a shot only in the attacking centre (from column A)
    // and the middle third's centre (from column B). The centre circle
    // (9.15 m, up to column 3) lies before both, so the receiver of a
    // kick-off, who may not dribble or pass forward at once, is not left
    // with a shot from halfway; the attacking centre begins within about
    // 30 m of the goal line (column 8 starts 28.8 m out).
    EXPECT_GT(Ai(2), 3);
    EXPECT_GE(Ai(0), 8);
    // Pass and dribble step aside only for a shot that has a gap beside
    // the keeper (quality 3 or more of at most 5).
    EXPECT_GE(Ai(106), 3);
}

// Eight main formations of three variants each, in formation-id order.
TEST_F(SampleMatchData, FormationNamesAndLines)
{
    const char* mains[8] = {"442", "433", "352", "451", "343", "532", "541", "424"};
    for (int f = 0; f < 24; ++f) {
        const _TeamFormation* r = m_form.GetTeamFormationInfo(f);
        const char name[4] = {static_cast<char>(r->m_cDefenders), static_cast<char>(r->m_cMidfielders),
                              static_cast<char>(r->m_cForwards), 0};
        EXPECT_STREQ(name, mains[f / 3]) << "formation " << f;
        EXPECT_EQ(r->m_cExtra[0], 'A' + f % 3);
        EXPECT_EQ((r->m_cDefenders - '0') + (r->m_cMidfielders - '0') + (r->m_cForwards - '0'), 10);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(m_form.GetColumnGridLine(i), m_form.GetColumnGridLine(i + 1));
        EXPECT_LT(m_form.GetRowGridLine(i), m_form.GetRowGridLine(i + 1));
    }
}

// Lines of a formation: slots 1..D defenders, then midfielders, then forwards.
struct Lines {
    int first[4];
    int last[4];
};

Lines LinesOf(const _TeamFormation* r)
{
    const int d = r->m_cDefenders - '0';
    const int m = r->m_cMidfielders - '0';
    return {{0, 1, d + 1, d + m + 1}, {0, d, d + m, 10}};
}

double MeanCol(const _TeamFormation* r, int c, int q, int k, const Lines& l, int line)
{
    double sum = 0;
    for (int i = l.first[line]; i <= l.last[line]; ++i)
        sum += r->Entry(c, q, k, i).m_nCol;
    return sum / (l.last[line] - l.first[line] + 1);
}

double MeanRow(const _TeamFormation* r, int c, int q, int k, const Lines& l, int line)
{
    double sum = 0;
    for (int i = l.first[line]; i <= l.last[line]; ++i)
        sum += r->Entry(c, q, k, i).m_nRow;
    return sum / (l.last[line] - l.first[line] + 1);
}

// The back line: one depth for all defenders, left to right in slot order,
// the same spacing (within a cell) wherever the ball is, and it steps up as
// the ball goes forward.
TEST_F(SampleMatchData, BackLineHoldsItsShape)
{
    for (int f = 0; f < 24; ++f) {
        const _TeamFormation* r = m_form.GetTeamFormationInfo(f);
        const Lines l = LinesOf(r);
        for (int c = 0; c < 2; ++c) {
            for (int q = 0; q < 5; ++q) {
                for (int k = 0; k < 5; ++k) {
                    for (int i = l.first[1]; i < l.last[1]; ++i) {
                        const auto& a = r->Entry(c, q, k, i);
                        const auto& b = r->Entry(c, q, k, i + 1);
                        EXPECT_LE(std::abs(a.m_nCol - b.m_nCol), 2) << f << " " << c << q << k << " slot " << i;
                        EXPECT_LT(a.m_nRow, b.m_nRow) << f << " " << c << q << k << " slot " << i;
                        const int gap = b.m_nRow - a.m_nRow;
                        const int gap0 = r->Entry(c, 2, 2, i + 1).m_nRow - r->Entry(c, 2, 2, i).m_nRow;
                        EXPECT_LE(std::abs(gap - gap0), 1) << f << " " << c << q << k << " slot " << i;
                    }
                    if (k > 0) {
                        EXPECT_GE(MeanCol(r, c, q, k, l, 1), MeanCol(r, c, q, k - 1, l, 1));
                    }
                }
                EXPECT_GE(MeanCol(r, c, q, 4, l, 1) - MeanCol(r, c, q, 0, l, 1), 4.0) << f;
            }
        }
    }
}

// The midfield follows the ball along and across the pitch.
TEST_F(SampleMatchData, MidfieldShiftsWithTheBall)
{
    for (int f = 0; f < 24; ++f) {
        const _TeamFormation* r = m_form.GetTeamFormationInfo(f);
        const Lines l = LinesOf(r);
        for (int c = 0; c < 2; ++c) {
            for (int q = 0; q < 5; ++q)
                EXPECT_GE(MeanCol(r, c, q, 4, l, 2) - MeanCol(r, c, q, 0, l, 2), 6.0) << f;
            for (int k = 0; k < 5; ++k)
                EXPECT_GE(MeanRow(r, c, 4, k, l, 2) - MeanRow(r, c, 0, k, l, 2), 2.5) << f;
        }
    }
}

// Forwards stay ahead of everybody, stand higher when their team has the
// ball, and push up into the attacked third when the ball is there.
TEST_F(SampleMatchData, ForwardsPushUp)
{
    for (int f = 0; f < 24; ++f) {
        const _TeamFormation* r = m_form.GetTeamFormationInfo(f);
        const Lines l = LinesOf(r);
        for (int c = 0; c < 2; ++c)
            for (int q = 0; q < 5; ++q)
                for (int k = 0; k < 5; ++k) {
                    EXPECT_LT(MeanCol(r, c, q, k, l, 1), MeanCol(r, c, q, k, l, 2));
                    EXPECT_LT(MeanCol(r, c, q, k, l, 2), MeanCol(r, c, q, k, l, 3));
                    EXPECT_GE(MeanCol(r, 0, q, k, l, 3), MeanCol(r, 1, q, k, l, 3));
                }
        for (int q = 0; q < 5; ++q)
            EXPECT_GE(MeanCol(r, 0, q, 4, l, 3), 10.0) << f;
    }
}

// A defending team is narrower and deeper than the same team with the ball.
TEST_F(SampleMatchData, DefendingIsCompact)
{
    for (int f = 0; f < 24; ++f) {
        const _TeamFormation* r = m_form.GetTeamFormationInfo(f);
        for (int q = 0; q < 5; ++q)
            for (int k = 0; k < 5; ++k) {
                int width[2];
                double depth[2];
                for (int c = 0; c < 2; ++c) {
                    int lo = 99, hi = -99;
                    double sum = 0;
                    for (int i = 1; i <= 10; ++i) {
                        lo = std::min<int>(lo, r->Entry(c, q, k, i).m_nRow);
                        hi = std::max<int>(hi, r->Entry(c, q, k, i).m_nRow);
                        sum += r->Entry(c, q, k, i).m_nCol;
                    }
                    width[c] = hi - lo;
                    depth[c] = sum / 10;
                }
                EXPECT_LE(width[1], width[0]) << f << " " << q << k;
                EXPECT_LT(depth[1], depth[0]) << f << " " << q << k;
            }
    }
}

// Base spots: defenders in the back third, forwards in the attacked third,
// everybody inside the pitch, no two players on one cell.
TEST_F(SampleMatchData, BaseSpots)
{
    for (int f = 0; f < 24; ++f) {
        const _TeamFormation* r = m_form.GetTeamFormationInfo(f);
        const Lines l = LinesOf(r);
        for (int i = 1; i <= 10; ++i) {
            const auto& b = r->Base(i);
            EXPECT_GE(b.m_nCol, -13);
            EXPECT_LE(b.m_nCol, 13);
            EXPECT_GE(b.m_nRow, -9);
            EXPECT_LE(b.m_nRow, 9);
            if (i <= l.last[1]) {
                EXPECT_LT(b.m_nCol, -9) << f << " slot " << i;
            }
            if (i >= l.first[3]) {
                EXPECT_GT(b.m_nCol, 3) << f << " slot " << i;
            }
            for (int j = 1; j < i; ++j)
                EXPECT_FALSE(r->Base(j).m_nCol == b.m_nCol && r->Base(j).m_nRow == b.m_nRow) << f;
        }
    }
}

// Default tactics stay in the ranges the tactic screens offer.
TEST_F(SampleMatchData, DefaultTacticsInRange)
{
    for (int f = 0; f < 24; ++f) {
        int t[20];
        m_form.LoadDefaultTeamTactic(t, f);
        EXPECT_GE(t[0], 0);
        EXPECT_LE(t[0], 4);
        for (int w : {11, 12, 13}) {
            EXPECT_GE(t[w], 0);
            EXPECT_LE(t[w], 2);
        }
        EXPECT_GE(t[15], 0);
        EXPECT_LE(t[15], 6);
        EXPECT_TRUE(t[18] == 0 || t[18] == 1);
        EXPECT_EQ(t[19], 1);
    }
    int t[20];
    m_form.LoadDefaultTeamTactic(t, 0);
    EXPECT_EQ(t[0], 2);  // the classic 4-4-2 plays a balanced game
}

// Kick-off spots of every generated formation, for the side that kicks off
// and for the other: everybody in his own half and at least one cell behind
// the halfway line, central players out of the centre circle, no two players
// on one spot, the back line deepest and the forwards highest.
TEST_F(SampleMatchData, KickOffSpotsOfEveryFormation)
{
    MatchHost()->m_flags = IMatchHost::Flags();
    auto tm = std::make_unique<CTeamManager>();
    tm->SetupStatusAndInfo();
    for (int f = 0; f < 24; ++f) {
        const _TeamFormation* r = m_form.GetTeamFormationInfo(f);
        const Lines l = LinesOf(r);
        for (int side = 0; side < 2; ++side) {
            CTeam* team = tm->GetTeam(side);
            // The own goal lies at column -16: its sign turns world x into
            // the side's own orientation.
            CPlayer* probe = team->GetPlayer(0);
            probe->m_nBaseCol = -16;
            probe->m_nBaseRow = 0;
            const int sign = tm->GetPlayerInitalPosX(probe) < 0 ? 1 : -1;
            for (int awarded = 0; awarded < 2; ++awarded) {
                tm->GetShareStatus()->m_pAwardedTeam = tm->GetTeam(awarded ? side : 1 - side);
                std::set<std::pair<int, int>> spots;
                int deepestForward = 1 << 30, highestDefender = -(1 << 30);
                for (int i = 1; i <= 10; ++i) {
                    CPlayer* p = team->GetPlayer(i);
                    p->m_nBaseCol = r->Base(i).m_nCol;
                    p->m_nBaseRow = r->Base(i).m_nRow;
                    const int x = sign * tm->GetPlayerInitalPosX(p);
                    EXPECT_LE(x, -8192) << "formation " << f << " slot " << i;
                    EXPECT_GT(x, -135168) << "formation " << f << " slot " << i;
                    if (r->Base(i).m_nRow >= -2 && r->Base(i).m_nRow <= 2) {
                        EXPECT_LE(x, -24576) << "formation " << f << " slot " << i;
                    }
                    EXPECT_TRUE(spots.insert({x, r->Base(i).m_nRow}).second)
                        << "formation " << f << " slot " << i << " awarded " << awarded;
                    if (i <= l.last[1])
                        highestDefender = std::max(highestDefender, x);
                    if (i >= l.first[3])
                        deepestForward = std::min(deepestForward, x);
                }
                EXPECT_LT(highestDefender, deepestForward) << "formation " << f;
            }
        }
    }
}

}  // namespace
