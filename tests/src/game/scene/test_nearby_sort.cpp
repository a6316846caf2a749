// The receiver ranking of a set piece: candidates scored by how well they
// lie in the taker's facing, stable for equal scores, never more than ten.
#include <gtest/gtest.h>

#include "src/game/scene/NearByPlayerSort.h"

namespace {

// Match units: 16 per render unit.
M3DXVector3 At(int x, int z) { return M3DXVector3(x * 16, 0, z * 16); }

TEST(NearByPlayerSort, StartsEmptyLookingAlongPlusZ)
{
    CNearByPlayerSort sort;
    EXPECT_EQ(0, sort.m_nCount);
    EXPECT_EQ(4096, sort.m_vRefDir.z);
    for (const auto& e : sort.m_aEntries) {
        EXPECT_EQ(-4096, e.score);
        EXPECT_EQ(0, e.index);
    }
    EXPECT_EQ(0, sort.GetNearByPlayerIndex());
}

TEST(NearByPlayerSort, TheCandidateClosestToTheFacingWins)
{
    // Facing angle -> the index of the candidate straight ahead among four
    // at the compass points (0 = -z, a quarter turn = +x).
    const struct {
        int angle;
        int best;
    } cases[] = {{0, 1}, {16384, 2}, {32768, 3}, {49152, 4}};
    for (const auto& c : cases) {
        CNearByPlayerSort sort;
        sort.BeginNewSort_ForClientPlacement(At(1000, 500), c.angle);
        sort.AddPlayerPositionToSort(At(1000, 500 - 300), 1);   // -z
        sort.AddPlayerPositionToSort(At(1000 + 300, 500), 2);   // +x
        sort.AddPlayerPositionToSort(At(1000, 500 + 300), 3);   // +z
        sort.AddPlayerPositionToSort(At(1000 - 300, 500), 4);   // -x
        EXPECT_EQ(c.best, sort.GetNearByPlayerIndex()) << c.angle;
        EXPECT_GE(sort.m_aEntries[0].score, 4090) << c.angle;
        EXPECT_LE(sort.m_aEntries[3].score, -4090) << c.angle;
    }
}

TEST(NearByPlayerSort, TheOriginIsTheStartPositionInRenderUnits)
{
    CNearByPlayerSort sort;
    sort.BeginNewSort_ForClientPlacement(M3DXVector3(-33, 700, 80), 0);
    EXPECT_EQ(-33 >> 4, sort.m_vOrigin.x);  // arithmetic shift
    EXPECT_EQ(0, sort.m_vOrigin.y);
    EXPECT_EQ(5, sort.m_vOrigin.z);
    EXPECT_EQ(0, sort.m_vRefDir.x);
    EXPECT_EQ(-4096, sort.m_vRefDir.z);
}

TEST(NearByPlayerSort, EqualScoresReturnTheFirstAdded)
{
    CNearByPlayerSort sort;
    sort.BeginNewSort_ForClientPlacement(At(0, 0), 16384);
    // Mirror images about the facing: the same score.
    sort.AddPlayerPositionToSort(At(-500, -500), 7);   // behind, worse
    sort.AddPlayerPositionToSort(At(400, 300), 5);
    sort.AddPlayerPositionToSort(At(400, -300), 6);
    EXPECT_EQ(sort.m_aEntries[1].score, sort.m_aEntries[2].score);
    EXPECT_EQ(5, sort.GetNearByPlayerIndex());
    EXPECT_EQ(6, sort.m_aEntries[1].index);
    EXPECT_EQ(7, sort.m_aEntries[2].index);
}

TEST(NearByPlayerSort, CandidatesStraightBehindStillRankBeforeEmptyEntries)
{
    CNearByPlayerSort sort;
    sort.BeginNewSort_ForClientPlacement(At(0, 0), 0);  // looking along -z
    sort.AddPlayerPositionToSort(At(0, 900), 8);
    sort.AddPlayerPositionToSort(At(0, 100), 9);
    EXPECT_EQ(-4096, sort.m_aEntries[0].score);
    EXPECT_EQ(8, sort.GetNearByPlayerIndex());
    EXPECT_EQ(9, sort.m_aEntries[1].index);
}

TEST(NearByPlayerSort, AnEleventhCandidateIsRefused)
{
    CNearByPlayerSort sort;
    sort.BeginNewSort_ForClientPlacement(At(0, 0), 0);
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(sort.AddPlayerPositionToSort(At(i * 10, 500), i)) << i;
    // The eleventh lies straight ahead but is not taken.
    EXPECT_FALSE(sort.AddPlayerPositionToSort(At(0, -500), 11));
    EXPECT_EQ(10, sort.m_nCount);
    EXPECT_NE(11, sort.GetNearByPlayerIndex());
}

TEST(NearByPlayerSort, ANewStartForgetsThePreviousCandidates)
{
    CNearByPlayerSort sort;
    sort.BeginNewSort_ForClientPlacement(At(0, 0), 0);
    sort.AddPlayerPositionToSort(At(0, -500), 3);
    sort.AddPlayerPositionToSort(At(200, -500), 4);
    ASSERT_EQ(3, sort.GetNearByPlayerIndex());
    sort.BeginNewSort_ForClientPlacement(At(0, 0), 0);
    sort.AddPlayerPositionToSort(At(0, 500), 6);  // behind, the only one
    EXPECT_EQ(1, sort.m_nCount);
    EXPECT_EQ(6, sort.GetNearByPlayerIndex());
    for (int i = 1; i < CNearByPlayerSort::kCapacity; ++i)
        EXPECT_EQ(0, sort.m_aEntries[i].index) << i;
}

TEST(NearByPlayerSort, AStartFromTheCameraEyeRanksAlongItsView)
{
    // Origin in render units (the eye at x 100), looking along +x; the
    // candidates in match units.
    CNearByPlayerSort sort;
    sort.BeginNewSort(M3DXVector3(100, 50, 0), M3DXVector3(30, 0, 0));
    EXPECT_EQ(M3DXVector3(100, 0, 0), sort.m_vOrigin);
    EXPECT_EQ(M3DXVector3(4096, 0, 0), sort.m_vRefDir);
    sort.AddPlayerPositionToSort(M3DXVector3(1600, 0, 16000), 2);   // beside the eye
    sort.AddPlayerPositionToSort(M3DXVector3(16000, 0, 1600), 7);   // ahead
    sort.AddPlayerPositionToSort(M3DXVector3(-16000, 0, 0), 9);     // behind
    EXPECT_EQ(7, sort.GetNearByPlayerIndex());
    EXPECT_EQ(9, sort.m_aEntries[2].index);
}

}  // namespace
