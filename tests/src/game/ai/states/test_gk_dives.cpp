// The guarding keeper's fallback dives: the one-on-one dive and its roll,
// the penalty dives by code, the parry of a close ball, the dive toward where
// the ball passes him (chosen by distance, height and catch type, or a wait
// when it would come too early) and the high ball over the bar left alone.
#include <cstdlib>

#include "tests/src/game/ai/states/GKGuardFixture.h"

namespace {

using GuardState = CPlayerState_GK_GuardMove;

class GKDiveTest : public GKGuardTest {
protected:
    // The behaviour of the save that was started; -1 when none.
    int Started()
    {
        if (State() != PLAYER_STATE_GK_SAVE)
            return -1;
        return keeper->m_StateGKSave.m_Param.m_KeyFrame.m_nBehavior;
    }
    const _State_Param_GK_Save& Record() { return keeper->m_StateGKSave.m_Param; }
    void Reset()
    {
        Place(keeper, kKeeperX, 0);
        Face(keeper, 12);
        keeper->m_Move.m_nBehavior = 150;
        keeper->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
    }
};

TEST_F(GKDiveTest, TheOneOnOneSkipChanceFallsWithAbility)
{
    const struct {
        int ability, chance;
    } cases[] = {{0, 60}, {59, 60}, {60, 60}, {61, 59}, {80, 30}, {90, 14}, {99, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.chance, GuardState::OneOnOneSkipChance(c.ability)) << c.ability;
}

TEST_F(GKDiveTest, WithALooseBallHeDivesAtTheFeetOnlyWhenTheDrawBeatsHisChance)
{
    const struct {
        int ability, chance;
    } keepers[] = {{99, 0}, {80, 30}, {50, 60}};
    for (const auto& k : keepers) {
        abilities[20] = (uint8_t)k.ability;
        int dives = 0;
        for (uint32_t seed = 1; seed <= 150; ++seed) {
            Reset();
            Path(FOOTBALL_STATE_DRIBBLE, M3DXVector3(124000, 0, 1500), M3DXVector3(300, 0, 0), 30, 2);
            Math::SeedRandom(seed);
            Guard().Do1On1Save();
            Math::SeedRandom(seed);
            const bool expected = Math::Random(100) > k.chance;
            ASSERT_EQ(expected, State() == PLAYER_STATE_GK_SAVE) << "ability " << k.ability << " seed " << seed;
            if (State() == PLAYER_STATE_GK_SAVE) {
                ++dives;
                EXPECT_EQ(1, Record().m_bOneOnOne);
                EXPECT_TRUE(Started() >= 186 && Started() <= 189) << Started();
                EXPECT_EQ(1, Guard().m_bSaveCommitted);
            }
        }
        if (k.chance == 0) {
            EXPECT_GE(dives, 145) << "skips only on a draw of 0";
        } else {
            EXPECT_LT(dives, 150);
        }
    }
}

TEST_F(GKDiveTest, AnAttackerWithTheBallIsDivedAtWithoutARoll)
{
    abilities[20] = 40;
    CPlayer* attacker = Player(0, 9);
    Place(attacker, 126000, 1000);
    attacker->m_Move.m_vVelocity = M3DXVector3(250, 0, 0);
    PlaceBall(126600, 1000);
    ball->ResetStatus();
    ball->SetPosition(M3DXVector3(126600, 0, 1000));
    Status().m_pBallOwner = attacker;
    Refresh();
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Reset();
        Math::SeedRandom(seed);
        Guard().Do1On1Save();
        ASSERT_EQ(PLAYER_STATE_GK_SAVE, State()) << seed;
        EXPECT_EQ(1, Record().m_bOneOnOne);
        // Close to his line of sight: the rush-out dive, not the side one.
        EXPECT_TRUE(Started() == 186 || Started() == 187) << Started();
    }
}

TEST_F(GKDiveTest, APenaltyDiveGoesToTheCodedSideNearOrFar)
{
    Status().m_eMatchState = MATCH_STATE_PENALTY;
    const struct {
        int code, z, expected, side;  // side: sign of the offset's z
    } cases[] = {
        {2, 3000, 155, 1},   {2, 8000, 184, 1},   {4, 3000, 157, 1},   {4, 8000, 182, 1},
        {6, 3000, 159, 1},   {6, 8000, 180, 1},   {10, -3000, 160, -1}, {10, -8000, 181, -1},
        {12, -3000, 158, -1}, {12, -8000, 183, -1}, {14, -3000, 156, -1}, {14, -8000, 185, -1},
    };
    for (const auto& c : cases) {
        Reset();
        // From the spot to (135,000, 3,000, z), 20 entries; 3 entries to go.
        const M3DXVector3 from(104000, 0, 0);
        Path(FOOTBALL_STATE_SHOOT, from, M3DXVector3((135000 - 104000) / 19, 3000 / 19, c.z / 19), 20, 17);
        Guard().m_nDiveCode = c.code;
        Guard().DoFakeSave(c.code);
        ASSERT_EQ(c.expected, Started()) << "code " << c.code << " z " << c.z;
        EXPECT_GT(c.side * Record().m_vContact.z, 0) << "code " << c.code;
        EXPECT_EQ(2, Record().m_nCatchType);
        EXPECT_EQ(-1, Guard().m_nDiveCode);
        EXPECT_EQ(1, Guard().m_bSaveCommitted);
    }
    // Code 0 saves upward from a high shot; other codes do nothing.
    Reset();
    Path(FOOTBALL_STATE_SHOOT, M3DXVector3(104000, 0, 0), M3DXVector3(1631, 300, 0), 20, 17);
    Guard().DoFakeSave(0);
    EXPECT_EQ(166, Started());
    for (int code : {-1, 8, 1, 16}) {
        Reset();
        Path(FOOTBALL_STATE_SHOOT, M3DXVector3(104000, 0, 0), M3DXVector3(1631, 300, 0), 20, 17);
        Guard().DoFakeSave(code);
        EXPECT_EQ(-1, Started()) << code;
    }
    // Too early: the dive waits until its contact frame meets the ball.
    Reset();
    Path(FOOTBALL_STATE_SHOOT, M3DXVector3(104000, 0, 0), M3DXVector3(1631, 158, 421), 20, 5);
    Guard().DoFakeSave(2);
    EXPECT_EQ(-1, Started());
}

TEST_F(GKDiveTest, InAPenaltyCodeEightParriesTheBallOnlyWhenItIsClose)
{
    Status().m_eMatchState = MATCH_STATE_PENALTY;
    Guard().m_bDiveChosen = 1;
    Guard().m_nDiveCode = 8;
    // Straight at him along the ground.
    Path(FOOTBALL_STATE_SHOOT, M3DXVector3(104000, 0, 600), M3DXVector3(1500, 0, 0), 24, 10);
    Guard().CheckSaveBallAction();
    EXPECT_EQ(-1, Started()) << "eight entries away";
    At(15);
    Guard().CheckSaveBallAction();
    const int b = Started();
    EXPECT_TRUE(b == 178 || b == 179) << b;
    if (b > 0) {
        EXPECT_EQ(0, Record().m_vContact.y);
    }
}

TEST_F(GKDiveTest, OutsideAPenaltyHeBlocksOrParriesOnlyABallAboutToReachHim)
{
    const struct {
        int height, z, at, expected;  // expected: 0 nothing, 178 low block, 167 parry (either side)
    } cases[] = {
        {300, 500, 6, 178},    // low, close, two entries away
        {2000, 500, 6, 167},   // chest high, two entries away
        {2000, 500, 5, 0},     // chest high, three entries away
        {300, 2500, 6, 0},     // too far to his side
        {300, 500, 0, 0},      // still far off
    };
    for (const auto& c : cases) {
        Reset();
        Path(FOOTBALL_STATE_SHOOT, M3DXVector3(120000, c.height, c.z), M3DXVector3(1500, 0, 0), 12, c.at);
        Guard().DoWard();
        const int b = Started();
        if (c.expected == 0) {
            EXPECT_EQ(-1, b) << c.height << " " << c.z << " at " << c.at;
        } else {
            EXPECT_TRUE(b == c.expected || b == c.expected + 1) << c.height << " " << c.z << " got " << b;
            EXPECT_EQ(0, Record().m_vContact.y);
            EXPECT_GT(Record().m_vContact.z, 0) << "toward the ball's side";
            EXPECT_EQ(0, Record().m_vContact.x) << "across his facing only";
        }
    }
    // A ball that has stopped is not blocked.
    Reset();
    Path(FOOTBALL_STATE_SHOOT, M3DXVector3(120000, 300, 500), M3DXVector3(1500, 0, 0), 12, 6);
    ball->GetStatus().m_PrevPosition = ball->GetPosition();
    Guard().DoWard();
    EXPECT_EQ(-1, Started());
}

TEST_F(GKDiveTest, TheCatchTypeDecidesBetweenTheUpwardSaveAndTheReachBack)
{
    for (int b : {166, 176, 177})
        records[b].high = 60;
    LoadRecords();
    const struct {
        int catchType, height, expected;
    } cases[] = {{2, 5000, 166}, {0, 5000, 166}, {1, 5000, 177}, {2, 6800, 177}, {1, 6800, 177}};
    for (const auto& c : cases) {
        Reset();
        // Passing 1,000 to his +z side, at the given height.
        Path(FOOTBALL_STATE_SHOOT, M3DXVector3(100000, c.height, 1000), M3DXVector3(1500, 0, 0), 30, 19);
        Guard().m_nCatchType = c.catchType;
        Guard().DoFakeSave(false);
        const int b = Started();
        if (c.expected == 177) {
            EXPECT_TRUE(b == 176 || b == 177) << "type " << c.catchType << " height " << c.height << " got " << b;
        } else {
            EXPECT_EQ(c.expected, b) << "type " << c.catchType << " height " << c.height;
        }
    }
}

TEST_F(GKDiveTest, ASideSaveThatWouldComeTooEarlyMakesHimStopAndHold)
{
    // Low along his line 4,000 to his side: the sideways save going down.
    const M3DXVector3 from(100000, 500, 4000), step(1500, 0, 0);
    Path(FOOTBALL_STATE_SHOOT, from, step, 30, 11);
    keeper->m_Move.m_nBehavior = 11;
    keeper->m_Move.m_nSpeed = 300;
    keeper->m_Move.m_fSpeed = 300.0f;
    keeper->m_Move.m_vVelocity = M3DXVector3(0, 0, 300);
    Guard().m_nHoldCountdown = 0;
    Guard().DoFakeSave(false);
    EXPECT_EQ(PLAYER_STATE_GK_GUARDMOVE, State());
    EXPECT_EQ(0, Guard().m_bSaveCommitted);
    EXPECT_EQ(0, keeper->m_Move.m_nSpeed);
    EXPECT_EQ(M3DXVector3(), keeper->m_Move.m_vVelocity);
    EXPECT_EQ(GuardState::kHoldFrames, Guard().m_nHoldCountdown);
    // When the ball is as many frames away as the dive needs, he dives.
    At(19);
    Guard().DoFakeSave(false);
    const int b = Started();
    EXPECT_TRUE(b == 159 || b == 160) << b;
    if (b > 0) {
        EXPECT_LE(Record().m_vContact.y, 600);
        EXPECT_GT(Record().m_vContact.z, 0) << "toward the ball's side";
    }
}

TEST_F(GKDiveTest, AHighBallThatCrossesTheLineOverTheBarIsLeftAlone)
{
    Face(keeper, 12);
    // A lob dropping behind the goal line, still 7,800 high when it crosses it.
    Path(FOOTBALL_STATE_LOB_SHOOT, M3DXVector3(110000, 9000, 500), M3DXVector3(1600, -60, 0), 24, 12);
    ASSERT_GT(ball->m_Trajectory[23].x, kGoalX);
    Guard().DoAllFakeSave(1, false);
    EXPECT_EQ(PLAYER_STATE_GK_GUARDMOVE, State());
    EXPECT_EQ(0, Guard().m_bSaveCommitted);
    EXPECT_EQ(0, keeper->m_Move.m_nSpeed);
}

TEST_F(GKDiveTest, ADiveTowardThePassPointPutsHisHandsOnItWithTheFacingHeDivesWith)
{
    // A low shot across him from his left to the far post: it passes about
    // 5,800 from him, so he stretches in a losing dive, turned to face back
    // along the ball's path, 45 degrees from his angle to the ball now.
    const M3DXVector3 from(105000, 800, -6000), step(1579, 0, 737);
    Path(FOOTBALL_STATE_SHOOT, from, step, 20, 12);
    Guard().m_nCatchType = 2;
    Guard().DoFakeSave(false);
    const int b = Started();
    ASSERT_TRUE(b == 180 || b == 181) << b;
    const _State_Param_GK_Save& rec = Record();
    // Where the ball passes him: the entry nearest to his projection on
    // its path.
    const M3DXVector3 shadow =
        CVectorHelper::CalculateShadowPoint(ball->m_Trajectory[0], ball->m_Trajectory[19], keeper->m_Move.m_vPos);
    M3DXVector3 pass = ball->m_Trajectory[12];
    for (int i = 12; i < 20; ++i) {
        const M3DXVector3& e = ball->m_Trajectory[i];
        if (CVectorHelper::Distance(e.x - shadow.x, e.z - shadow.z) <
            CVectorHelper::Distance(pass.x - shadow.x, pass.z - shadow.z))
            pass = e;
    }
    // Facing back along the path.
    const int face = CVectorHelper::DegreeFromCoordinate(from.x - ball->m_Trajectory[19].x,
                                                         from.z - ball->m_Trajectory[19].z);
    EXPECT_LE(std::abs(CVectorHelper::DegreeDiff(face, keeper->m_Move.m_nAngle)), 1);
    // The hands the save will have at contact with that facing, moved by the
    // save's offset, end on the pass point.
    M3DXVector3 hand;
    keeper->GetGKHandPosByBehavior(&hand, b, rec.m_KeyFrame.m_nKeyFrame, 0);
    const M3DXVector3 at = keeper->m_Move.m_vPos + RotateGKHandToWorld(hand, keeper->m_Move.m_nAngle) + rec.m_vContact;
    EXPECT_LT(CVectorHelper::Distance(at.x - pass.x, at.z - pass.z), 300)
        << "hands end at (" << at.x << ", " << at.z << "), ball passes (" << pass.x << ", " << pass.z << ")";
}

}  // namespace
