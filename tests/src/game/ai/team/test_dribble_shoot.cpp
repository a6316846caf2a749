// The ball carrier's shot choice: the open angle at the goal past the
// opponents, the shot quality, the shot candidate and the open range beside
// the keeper.
#include <cstdlib>

#include "DribbleAttackFixture.h"
#include "engine/m3d/MathRandom.h"

namespace {

enum { kGoalLineX = 0x21000, kPostZ = 0x2800 };

class DribbleShootTest : public DribbleAttackTest {
protected:
    void SetUp() override
    {
        DribbleAttackTest::SetUp();
        shooter = M(9);
        Put(shooter, 100000, 0, 4);
        GiveBall(shooter);
    }
    int PostAngle(int z) const
    {
        return CVectorHelper::DegreeFromCoordinate(kGoalLineX - shooter->m_Move.m_vPos.x, z - shooter->m_Move.m_vPos.z);
    }
    // The keeper on his line between the posts, facing out.
    void KeeperInGoal(int z = 0)
    {
        Put(O(0), 133000, z, 12);
        Relate();
    }
    CPlayer* shooter = nullptr;
};

TEST_F(DribbleShootTest, NoOpponentInTheMouthAimsAtTheMiddleWithQualityFive)
{
    for (int z : {0, -20000, 30000}) {
        Put(shooter, 100000, z, 4);
        GiveBall(shooter);
        const int a1 = PostAngle(-kPostZ), a2 = PostAngle(kPostZ);
        int angle = -1, quality = -1;
        pool->CheckBestShootAngle(shooter, &angle, &quality);
        EXPECT_EQ((a1 + a2) / 2, angle) << "z " << z;
        EXPECT_EQ(5, quality) << "z " << z;
    }
}

TEST_F(DribbleShootTest, NoOpponentInTheMouthForTheTeamAttackingMinusX)
{
    CDribblePool* away = static_cast<CDribblePool*>(t1->GetPool(AI_POOL_DRIBBLE));
    CPlayer* s = O(9);
    Put(s, -100000, 5000, 12);
    ClearPitch();
    Put(s, -100000, 5000, 12);
    for (int k = 1; k < CTeam::kFieldPlayers; ++k)
        Put(M(k), 60000 + 1000 * k, 80000, 4);
    Put(M(0), 20000, -84000, 4);
    GiveBall(s);
    const int a1 = CVectorHelper::DegreeFromCoordinate(-kGoalLineX + 100000, kPostZ - 5000);
    const int a2 = CVectorHelper::DegreeFromCoordinate(-kGoalLineX + 100000, -kPostZ - 5000);
    ASSERT_LT(a1, a2);
    int angle = -1, quality = -1;
    away->CheckBestShootAngle(s, &angle, &quality);
    EXPECT_EQ((a1 + a2) / 2, angle);
    EXPECT_EQ(5, quality);
}

TEST_F(DribbleShootTest, AKeeperInTheMiddleLeavesTwoEqualGapsChosenByTheDraw)
{
    KeeperInGoal();
    ASSERT_TRUE(O(0)->IsBlockDoor());
    const int a1 = PostAngle(-kPostZ), a2 = PostAngle(kPostZ), mid = (a1 + a2) / 2;
    for (int d : {0, 1}) {
        draw.values = {d};
        draw.next = 0;
        int angle = 0, quality = 0;
        pool->CheckBestShootAngle(shooter, &angle, &quality);
        if (d == 0) {
            EXPECT_GT(angle, a1);
            EXPECT_LT(angle, mid);
        } else {
            EXPECT_GT(angle, mid);
            EXPECT_LT(angle, a2);
        }
        EXPECT_GE(quality, 2);
        EXPECT_LE(quality, 4);
    }
}

TEST_F(DribbleShootTest, TheWiderGapWinsWhenTheyDifferByMoreThanTheThreshold)
{
    KeeperInGoal(5000);  // the keeper toward the +z post: the lower gap is wider
    const int a1 = PostAngle(-kPostZ), a2 = PostAngle(kPostZ), mid = (a1 + a2) / 2;
    draw.values = {1, 1, 1};
    int angle = 0, quality = 0;
    pool->CheckBestShootAngle(shooter, &angle, &quality);
    EXPECT_GT(angle, a1);
    EXPECT_LT(angle, mid);
    // With a threshold above the difference, the draw decides.
    SetAIParam(97, 30000);
    draw.values = {1};
    draw.next = 0;
    pool->CheckBestShootAngle(shooter, &angle, &quality);
    EXPECT_GT(angle, mid);
}

TEST_F(DribbleShootTest, QualityFromTheGapWidthAndOneWhenNoGapIsOpen)
{
    KeeperInGoal();
    int angle = 0, quality = 0;
    SetAIParam(99, 1);  // every unit of width counts: capped at 4
    pool->CheckBestShootAngle(shooter, &angle, &quality);
    EXPECT_EQ(4, quality);
    SetAIParam(99, 1000000);  // no width is enough: 2
    pool->CheckBestShootAngle(shooter, &angle, &quality);
    EXPECT_EQ(2, quality);
    SetAIParam(99, 0);  // a zero divisor in the data: the width adds nothing
    pool->CheckBestShootAngle(shooter, &angle, &quality);
    EXPECT_EQ(2, quality);
    // A wall of defenders closes both gaps: quality 1, aim inside a post.
    SetAIParam(99, 1000);
    for (int k = 1; k <= 6; ++k)
        Put(O(k), 120000, -9000 + 3600 * (k - 1), 12);
    Relate();
    const int a1 = PostAngle(-kPostZ), a2 = PostAngle(kPostZ);
    draw.values = {0};
    draw.next = 0;
    pool->CheckBestShootAngle(shooter, &angle, &quality);
    EXPECT_EQ(1, quality);
    EXPECT_EQ(a1 + 512, angle);
    draw.values = {1};
    draw.next = 0;
    pool->CheckBestShootAngle(shooter, &angle, &quality);
    EXPECT_EQ(a2 - 512, angle);
}

TEST_F(DribbleShootTest, AKeeperOffHisLineGivesQualityFive)
{
    Put(O(0), 110000, 12000, 12);  // off to the side, not between ball and goal
    Relate();
    ASSERT_FALSE(O(0)->IsBlockDoor());
    Put(O(3), 125000, 0, 12);
    Relate();
    int angle = 0, quality = 0;
    pool->CheckBestShootAngle(shooter, &angle, &quality);
    EXPECT_EQ(5, quality);
}

TEST_F(DribbleShootTest, ShotCandidateOnlyInFrontOfGoalAndInTheMiddleCentre)
{
    struct Case {
        int x, z;
        bool shot;
    };
    // Field areas with the sample data: column 6 on is the attacking third
    // (centre within 5 rows = area 2), columns -5..5 the middle (centre
    // within 4 rows = area 3).
    const Case cases[] = {{100000, 0, true},   {100000, 60000, false}, {0, 0, true},
                          {0, 60000, false},   {-60000, 0, false},     {-110000, 0, false}};
    for (const Case& c : cases) {
        pool->m_Candidates[CPU_DECIDE_SHOOT] = _CPUDecision();
        Put(shooter, c.x, c.z, 4);
        GiveBall(shooter);
        pool->SelectShoot(shooter);
        const _CPUDecision& cand = pool->m_Candidates[CPU_DECIDE_SHOOT];
        if (!c.shot) {
            EXPECT_EQ(-1, cand.m_nScore) << c.x << "," << c.z;
            continue;
        }
        EXPECT_EQ(100, cand.m_nScore) << c.x << "," << c.z;
        EXPECT_EQ(5, cand.m_nLevel);
        EXPECT_EQ(kGoalLineX, cand.m_vTarget.x);
        EXPECT_LT(std::abs(cand.m_vTarget.z), kPostZ);
        const int area = t0->InFieldArea(shooter);
        if (area == 3) {
            EXPECT_GE(cand.m_vTarget.y, 50);
            EXPECT_LE(cand.m_vTarget.y, 90);
        } else {
            EXPECT_EQ(2, area);
            EXPECT_GE(cand.m_vTarget.y, 10);
            EXPECT_LE(cand.m_vTarget.y, 70);
        }
    }
}

TEST_F(DribbleShootTest, ALongerMatchKeepsTheShotOnlyWithItsLengthsChance)
{
    // Length setting, the draw, whether the candidate is made and whether a
    // draw was taken: the 5-minute and the shortest match always keep it
    // without a draw; 10, 15 and 20 minutes keep it at 25, 13 and 7 in 100.
    const struct {
        int length, draw;
        bool shot, drawn;
    } cases[] = {{0, 100, true, false}, {4, 100, true, false}, {1, 25, true, true}, {1, 26, false, true},
                 {2, 13, true, true},   {2, 14, false, true},  {3, 7, true, true},   {3, 8, false, true}};
    for (const auto& c : cases) {
        device->GetMatchInfo()->m_nMatchLength = c.length;
        pool->m_Candidates[CPU_DECIDE_SHOOT] = _CPUDecision();
        draw = ScriptedDraw();
        draw.values = {c.draw};
        pool->SelectShoot(shooter);
        EXPECT_EQ(c.shot ? 100 : -1, pool->m_Candidates[CPU_DECIDE_SHOOT].m_nScore) << c.length << " " << c.draw;
        // The length's draw, then the kick strength of a kept shot.
        EXPECT_EQ((c.drawn ? 1 : 0) + (c.shot ? 1 : 0), draw.calls) << c.length << " " << c.draw;
    }
}

// In a longer match a side that has gone thirty minutes of the clock
// without a shot, from the kick-off or from its last shot, keeps every
// chance without the length's draw; before that the draw decides as usual.
TEST_F(DribbleShootTest, ALongerMatchKeepsEveryChanceOfASideThirtyMinutesWithoutAShot)
{
    enum { kMinute = 12000 };
    const struct {
        int shots;       // the side's shots so far
        int lastShot;    // the clock at the last one, in minutes
        int clock;       // the clock now, in minutes
        bool shot, drawn;
    } cases[] = {
        {0, 0, 29, false, true},   {0, 0, 30, true, false},   {0, 0, 80, true, false},
        {2, 10, 39, false, true},  {2, 10, 40, true, false},  {1, 60, 75, false, true},
    };
    device->GetMatchInfo()->m_nMatchLength = 3;
    for (const auto& c : cases) {
        _MatchFigures& f = tm->GetFigures(0);
        f.m_nShots = (int16_t)c.shots;
        f.m_uLastShotClock = (uint32_t)(c.lastShot * kMinute);
        share->m_uMatchTime = (uint32_t)(c.clock * kMinute);
        pool->m_Candidates[CPU_DECIDE_SHOOT] = _CPUDecision();
        draw = ScriptedDraw();
        draw.values = {8, 40};  // a draw the 20-minute match's 7 in 100 turns down
        pool->SelectShoot(shooter);
        EXPECT_EQ(c.shot ? 100 : -1, pool->m_Candidates[CPU_DECIDE_SHOOT].m_nScore)
            << c.shots << " shots, last at " << c.lastShot << "', now " << c.clock << "'";
        EXPECT_EQ((c.drawn ? 1 : 0) + (c.shot ? 1 : 0), draw.calls) << c.lastShot << " " << c.clock;
    }
}

// The shot's clock is booked on the strike: the other side's figures keep
// theirs, so one side's drought does not end with the opponent's shot.
TEST_F(DribbleShootTest, TheOpponentsShotDoesNotEndASidesDrought)
{
    device->GetMatchInfo()->m_nMatchLength = 3;
    tm->GetFigures(0).m_nShots = 0;
    tm->GetFigures(1).m_nShots = 3;
    tm->GetFigures(1).m_uLastShotClock = 35 * 12000;
    share->m_uMatchTime = 36 * 12000;
    EXPECT_TRUE(pool->IsShotDrought());
    EXPECT_FALSE(static_cast<CDribblePool*>(t1->GetPool(AI_POOL_DRIBBLE))->IsShotDrought());
}

TEST_F(DribbleShootTest, ABlockedShotKeepsItsCandidateWithQualityZero)
{
    Put(O(4), 103000, 0, 12);  // right in front of the shooter
    Relate();
    pool->SelectShoot(shooter);
    const _CPUDecision& cand = pool->m_Candidates[CPU_DECIDE_SHOOT];
    EXPECT_EQ(100, cand.m_nScore);
    EXPECT_EQ(0, cand.m_nLevel);
}

TEST_F(DribbleShootTest, OpenRangeBesideTheKeeper)
{
    const int a1 = PostAngle(-kPostZ), a2 = PostAngle(kPostZ);
    int low = 0, high = 0;
    // No keeper in the way: the whole mouth.
    EXPECT_EQ(1, pool->CheckShootAngle(shooter, &low, &high));
    EXPECT_EQ(a1, low);
    EXPECT_EQ(a2, high);
    // The keeper in the middle: a side by the draw, split at his angle.
    KeeperInGoal();
    const int k = (O(0)->m_Move.m_nBallAngle + 0x8000) & 0xFFFF;
    int left = 0, right = 0;
    pool->m_pDraw = nullptr;  // real draws: roughly half each
    Math::SeedRandom(11);
    for (int i = 0; i < 200; ++i) {
        pool->CheckShootAngle(shooter, &low, &high);
        if (low == a1 && high == k)
            ++left;
        else if (low == k && high == a2)
            ++right;
        else
            ADD_FAILURE() << "range " << low << ".." << high;
    }
    EXPECT_GT(left, 60);
    EXPECT_GT(right, 60);
    // The keeper well toward the +z post: the gap on the other side, up to
    // him (he is too far from the ball to have a width of his own).
    KeeperInGoal(7000);
    const int k7 = (O(0)->m_Move.m_nBallAngle + 0x8000) & 0xFFFF;
    for (int i = 0; i < 10; ++i) {
        pool->CheckShootAngle(shooter, &low, &high);
        EXPECT_EQ(a1, low);
        EXPECT_EQ(k7, high);
    }
    // Close to the ball he covers a width beside his angle.
    Put(O(0), 100000 + 12000, 0, 12);
    Relate();
    ASSERT_TRUE(O(0)->IsBlockDoor());
    const int k0 = (O(0)->m_Move.m_nBallAngle + 0x8000) & 0xFFFF;
    pool->CheckShootAngle(shooter, &low, &high);
    EXPECT_TRUE((low == a1 && high < k0) || (low > k0 && high == a2)) << low << ".." << high;
}

}  // namespace
