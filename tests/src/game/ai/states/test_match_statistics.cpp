// The shot and save counters of the match statistics: a shot counted once,
// by its shooter, when struck; on target exactly when the ball crosses the
// goal line inside the goal; a save only for a shot on target the keeper
// stops, once per shot, and never for a back-pass, a cross, a shot going
// wide, a loose ball or a parry that still goes in.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "../../scene/AnimTestSource.h"
#include "src/game/ai/match/ShotStatistics.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/VarsManager.h"
#include "tests/src/game/ai/player/GKPoserFixture.h"
#include "tests/src/game/ai/player/KickTestFixture.h"

namespace {

enum {
    kLine = CFootBall::kGoalLineX,
    kPostZ = CFootBall::kPostZ,
    kBar = CFootBall::kBarHeight,
    kVarShootActive = 147,
};

// --- where the path crosses the goal line ---------------------------------------

class OnTargetTest : public ContactTest {};

TEST_F(OnTargetTest, OnTargetIsWhereThePathCrossesTheGoalLine)
{
    const struct {
        const char* what;
        std::vector<M3DXVector3> path;
        int goalX;
        bool onTarget;
    } cases[] = {
        {"low and central", {{100000, 0, 0}, {120000, 300, 0}, {140000, 300, 0}}, kLine, true},
        {"just inside the post", {{120000, 0, kPostZ - 1}, {140000, 0, kPostZ - 1}}, kLine, true},
        {"on the post's line", {{120000, 0, kPostZ}, {140000, 0, kPostZ}}, kLine, false},
        {"just under the bar", {{120000, kBar - 1, 0}, {140000, kBar - 1, 0}}, kLine, true},
        {"at the bar's height", {{120000, kBar, 0}, {140000, kBar, 0}}, kLine, false},
        // Near enough for a warning shout, yet wide or over.
        {"a quarter metre wide", {{120000, 1000, 10751}, {140000, 1000, 10751}}, kLine, false},
        {"three metres up", {{120000, 7680, 0}, {140000, 7680, 0}}, kLine, false},
        // The entry beyond the line is wide; the crossing itself is inside.
        {"crosses inside, curls wide after", {{130000, 0, 0}, {145000, 0, 20000}}, kLine, true},
        {"crosses wide, curls inside after", {{130000, 0, 20000}, {145000, 0, 0}}, kLine, false},
        {"dips under the bar at the line", {{125168, 9000, 0}, {145168, 3000, 0}}, kLine, true},
        {"stops short of the line", {{120000, 0, 0}, {130000, 0, 0}, {134000, 0, 0}}, kLine, false},
        {"toward the other goal", {{-120000, 0, 0}, {-140000, 0, 0}}, kLine, false},
        {"into the goal at -x", {{-120000, 0, 0}, {-140000, 0, 0}}, -kLine, true},
        {"wide of the goal at -x", {{-120000, 0, 0}, {-140000, 0, -16000}}, -kLine, false},
        {"already behind the line", {{136000, 0, 0}, {140000, 0, 0}}, kLine, false},
    };
    for (const auto& c : cases) {
        BallPath(FOOTBALL_STATE_SHOOT, c.path);
        EXPECT_EQ(c.onTarget, CShotStatistics::IsPathOnTarget(ball, c.goalX)) << c.what;
    }
    // From where the ball is now: a path that has already passed the goal
    // mouth is judged on what is left of it.
    BallPath(FOOTBALL_STATE_SHOOT, {{100000, 0, 0}, {120000, 0, 0}, {130000, 0, 20000}, {140000, 0, 20000}});
    ball.m_nCurFrame = 2;
    ball.m_Status.m_Position = ball.m_Trajectory[2];
    EXPECT_FALSE(CShotStatistics::IsPathOnTarget(ball, kLine));
    ball.m_nFrameCount = 0;
    EXPECT_FALSE(CShotStatistics::IsPathOnTarget(ball, kLine));
}

// --- a real shot: counted once, on target where it really goes -----------------

class ShotBookTest : public KickMatchTest {
protected:
    void SetUp() override
    {
        KickMatchTest::SetUp();
        CGoalRatingManager::Create();
        ClearKeyFrameInfo();
        // Behaviour 120: key frame 4, reach 500, contact heights -1000..2000.
        std::vector<uint8_t> buf(4 + (size_t)kBehaviorActionCount * kKeyFrameRecordSize, 0);
        buf[0] = (uint8_t)kBehaviorActionCount;
        buf[1] = (uint8_t)(kBehaviorActionCount >> 8);
        const int8_t rec[10] = {4, 6, 5, 0, 5, -10, 20, 0, 0, 0};
        for (int i = 0; i < 10; ++i)
            buf[4 + (size_t)120 * kKeyFrameRecordSize + i] = (uint8_t)rec[i];
        ASSERT_EQ(1, LoadKeyFrameInfoFromBuffer(buf.data(), buf.size()));
        shooter = Player(0, 9);
        shooter->m_pAbility = abilities;
        for (uint8_t& a : abilities)
            a = 99;
        // The keeper far away, out of the ball's way.
        Place(Player(1, 0), 0, 80000);
    }
    void TearDown() override
    {
        ClearKeyFrameInfo();
        CGoalRatingManager::Destory();
        KickMatchTest::TearDown();
    }

    // Shoots with the ball at (x, z) toward aim; false when no kick came.
    bool ShootAt(int x, int z, const M3DXVector3& aim, int power)
    {
        Place(shooter, x - 500, z);
        Face(shooter, 4);
        shooter->m_Move.m_vVelocity = M3DXVector3();
        shooter->m_Move.m_nSpeed = 0;
        ball->ResetStatus();
        PlaceBall(x, z);
        Status().m_pBallOwner = shooter;
        _State_Param_Shoot rec;
        rec.m_nBehavior = 120;
        rec.m_nKickDir = CVectorHelper::DirFromCoordinate(aim.x - x, aim.z - z);
        rec.m_vAim = aim;
        rec.m_nPower = power;
        rec.m_nContactLow = -1000;
        rec.m_nContactHigh = 2000;
        shooter->SetState(PLAYER_STATE_SHOOT, &rec);
        for (int i = 0; i < 40 && !shooter->m_StateShoot.m_bKicked; ++i) {
            shooter->UpdateState();
            shooter->UpdatePosition();
        }
        return shooter->m_StateShoot.m_bKicked;
    }
    // Plays the ball on until it crosses the +x goal line or stops; whether
    // the crossing point lies inside the goal.
    bool CrossesInsideTheGoal()
    {
        for (int i = 0; i < 400; ++i) {
            ball->UpdateBallInfo();
            const M3DXVector3 a = ball->m_Status.m_PrevPosition, b = ball->m_Status.m_Position;
            if (b.x >= kLine && a.x < kLine) {
                const double t = (double)(kLine - a.x) / (double)(b.x - a.x);
                const double z = a.z + (b.z - a.z) * t, y = a.y + (b.y - a.y) * t;
                return std::abs(z) < kPostZ && y < kBar;
            }
            if (!ball->IsBallMoving())
                return false;
        }
        return false;
    }
    int ShotItems() const
    {
        int n = 0;
        for (int r = 0; r < CTeam::kSquadSize; ++r)
            n += tm->GetTeam(0)->m_iOneMatchScore[r][PLY_SCORE_SHOT];
        return n;
    }

    uint8_t abilities[CTeam::kAbilityBytes] = {};
    CPlayer* shooter = nullptr;
};

TEST_F(ShotBookTest, AShotIsCountedOnceAndOnTargetWhenItReallyCrossesInsideTheGoal)
{
    const struct {
        int x, z;
        M3DXVector3 aim;
        int power;
    } shots[] = {
        {110000, 0, {kLine, 0, 0}, 60},          // central
        {110000, 0, {kLine, 0, 8000}, 70},       // toward the corner
        {110000, 0, {kLine, 0, 16000}, 70},      // wide
        {100000, -20000, {kLine, 0, -6000}, 80}, // from the side, across
        {90000, 0, {kLine, 0, 0}, 100},          // hard from far: over the bar or in
        {120000, 30000, {kLine, 0, 30000}, 50},  // from the wing, straight on: wide
        {125000, 5000, {kLine, 0, 3000}, 10},    // a soft one
    };
    int booked = 0, onTarget = 0, inside = 0, outside = 0;
    for (int active : {0, 1}) {
        VarsManager::setVarClamped(kVarShootActive, active);
        for (const auto& s : shots) {
            const _MatchFigures before = tm->GetFigures(0);
            const int items = ShotItems();
            ASSERT_TRUE(ShootAt(s.x, s.z, s.aim, s.power)) << s.aim.z;
            const _MatchFigures& f = tm->GetFigures(0);
            // Once: the team's shots and the shooter's score sheet.
            EXPECT_EQ(before.m_nShots + 1, f.m_nShots);
            EXPECT_EQ(items + 1, ShotItems());
            const bool booked_on = f.m_nShotsOnTarget == before.m_nShotsOnTarget + 1;
            EXPECT_EQ(booked_on, f.m_nOpenShotKick >= 0);
            // The rest of the kick books nothing more.
            for (int i = 0; i < 10; ++i)
                shooter->UpdateState();
            EXPECT_EQ(before.m_nShots + 1, tm->GetFigures(0).m_nShots);
            const bool in = CrossesInsideTheGoal();
            EXPECT_EQ(in, booked_on) << "shot from (" << s.x << ", " << s.z << ") at z " << s.aim.z << " power "
                                     << s.power << " physics " << active;
            ++booked;
            onTarget += booked_on;
            (in ? inside : outside) += 1;
        }
    }
    EXPECT_EQ(booked, tm->GetFigures(0).m_nShots);
    EXPECT_EQ(onTarget, tm->GetFigures(0).m_nShotsOnTarget);
    // Both kinds occurred, so the table shows each meaning.
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);
    EXPECT_EQ(0, tm->GetFigures(1).m_nShots);
}

TEST_F(ShotBookTest, AShootOutKickIsNoShotOfTheMatch)
{
    Status().m_nPeriod = MATCH_PERIOD_SHOOT_OUT;
    ASSERT_TRUE(ShootAt(124168, 0, {kLine, 0, 0}, 60));
    EXPECT_EQ(0, tm->GetFigures(0).m_nShots);
    EXPECT_EQ(0, tm->GetFigures(0).m_nShotsOnTarget);
    EXPECT_EQ(-1, tm->GetFigures(0).m_nOpenShotKick);
}

TEST_F(ShotBookTest, AGoalIsAShotOnTargetOfTheScoringSideOnce)
{
    // A shot on target that goes in: booked once, when it was struck.
    for (int active : {0, 1}) {
        VarsManager::setVarClamped(kVarShootActive, active);
        for (int power : {60, 70, 80, 50}) {
            if (tm->GetFigures(0).m_nOpenShotKick < 0) {
                ASSERT_TRUE(ShootAt(110000, 0, {kLine, 0, 0}, power));
            }
        }
    }
    ASSERT_GE(tm->GetFigures(0).m_nOpenShotKick, 0) << "no shot on target";
    // The shooter's side attacks the +x goal.
    tm->GetTeam(0)->m_bSide = 1;
    tm->GetTeam(1)->m_bSide = 0;
    ball->m_pTeamManager = tm.get();
    const int shots = tm->GetFigures(0).m_nShots, onTarget = tm->GetFigures(0).m_nShotsOnTarget;
    PlaceBall(kLine + 500, 0);
    Status().m_pBallOwner = nullptr;
    Status().m_pLastBallOwner = shooter;
    ball->Goal();
    EXPECT_EQ(shots, tm->GetFigures(0).m_nShots);
    EXPECT_EQ(onTarget, tm->GetFigures(0).m_nShotsOnTarget);
    // A ball nudged in by a touch that was never struck as a shot.
    PlaceBall(kLine + 500, 0);
    Status().m_pBallOwner = nullptr;
    Status().m_pLastBallOwner = shooter;
    ball->Goal();
    EXPECT_EQ(shots + 1, tm->GetFigures(0).m_nShots);
    EXPECT_EQ(onTarget + 1, tm->GetFigures(0).m_nShotsOnTarget);
    EXPECT_EQ(0, tm->GetFigures(1).m_nShots);
}

// --- what the keeper's touch makes a save ------------------------------------

enum {
    kKeeperX = -120000,
};

class SaveBookTest : public KeeperTest {
protected:
    void SetUp() override
    {
        KeeperTest::SetUp();
        lib.Initialize(&clips);
        std::vector<KeyRecord> keys;
        for (int b = 150; b <= 189; ++b)
            keys.push_back({b, 3, 6, 0, 0, 10, 0, 25, 0, 12, 0});
        LoadKeyFrames(keys);
        keeper->SetAnimationLibrary(&lib);
        KeeperAt(kKeeperX, 0);
        shooter = P(1, 9);
        mate = P(0, 4);
    }
    CPlayerState_GK_Save& Save() { return keeper->m_StateGKSave; }
    int Saves() const { return t0->GetOnFieldPlyScoreInfo(0, PLY_SCORE_SAVE); }

    // p strikes the ball from (x, 500, z) toward (-140000, y, zEnd) as kind s;
    // a shot is booked as the shoot state books it.
    void Strike(CPlayer* p, FOOTBALLSTATE s, int x, int z, int y, int zEnd, bool bookShot)
    {
        const int kicks = ball.m_Status.m_nKickCounter;
        StraightShot(M3DXVector3(x, 500, z), M3DXVector3(-140000, y, zEnd), 12, s);
        ball.m_Status.m_nKickCounter = kicks + 1;
        share->m_pBallOwner = nullptr;
        share->m_pLastBallOwner = p;
        share->m_pLastKicker = p;
        if (bookShot)
            CShotStatistics::BookShot(*p);
    }
    // A save of behaviour b whose contact comes with the ball at his hands.
    void SaveWith(int b, int catchType)
    {
        _State_Param_GK_Save rec;
        GetPlayerKeyFrameInfo(b, &rec.m_KeyFrame);
        rec.m_nFrames = 3;
        rec.m_nCatchType = catchType;
        keeper->SetState(PLAYER_STATE_GK_SAVE, &rec);
        const int contact = GKContactFrame(Save().m_Param.m_KeyFrame) * 50;
        for (int i = 0; i < 30 && !Save().m_bTouched && !Save().IsComplete(); ++i) {
            if (keeper->IsCanEnterKeyFrame(Save().m_nElapsedMs, contact, 2 * keeper->GetTickTimeOffset(true))) {
                Save().CalculateHandPosition();
                const M3DXVector3 h = Save().m_vHandPoint;
                ball.m_Status.m_Position = h;
                ball.m_Status.m_PrevPosition = M3DXVector3(h.x + 2000, h.y, h.z);
            } else {
                const int x = keeper->m_Move.m_vPos.x;
                ball.m_Status.m_Position = M3DXVector3(x + 20000, 500, 0);
                ball.m_Status.m_PrevPosition = M3DXVector3(x + 22000, 500, 0);
            }
            keeper->UpdateState();
        }
        ASSERT_TRUE(Save().m_bTouched) << b;
    }

    RecordingClipSource clips;
    CPlayerAnimationLibrary lib;
    CPlayer* shooter = nullptr;
    CPlayer* mate = nullptr;
};

TEST_F(SaveBookTest, OnlyAShotOnTargetTheKeeperStopsIsASave)
{
    enum Ball { kShotOnTarget, kShotWide, kShotOver, kBackPass, kCross, kLoose, kShotDeflected, kShotControlled };
    const struct {
        const char* what;
        Ball kind;
        int behavior, catchType;
        int saves;
    } cases[] = {
        {"shot on target held", kShotOnTarget, 155, GK_CATCH_CATCH, 1},
        {"shot on target parried", kShotOnTarget, 158, GK_CATCH_DEFLECT, 1},
        {"shot on target blocked", kShotOnTarget, 184, GK_CATCH_CATCH, 1},
        // The fumble drops behind him and rolls on over his line: not stopped.
        {"shot on target fumbled into the goal", kShotOnTarget, 155, GK_CATCH_FUMBLE, 0},
        {"shot going wide held", kShotWide, 155, GK_CATCH_CATCH, 0},
        {"shot going over parried", kShotOver, 158, GK_CATCH_DEFLECT, 0},
        {"back-pass held", kBackPass, 155, GK_CATCH_CATCH, 0},
        {"cross held", kCross, 155, GK_CATCH_CATCH, 0},
        {"loose ball held", kLoose, 155, GK_CATCH_CATCH, 0},
        {"shot deflected on the way, held", kShotDeflected, 155, GK_CATCH_CATCH, 0},
        {"shot controlled by an attacker, held", kShotControlled, 155, GK_CATCH_CATCH, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        switch (c.kind) {
        case kShotOnTarget: Strike(shooter, FOOTBALL_STATE_SHOOT, -110000, 0, 800, 3000, true); break;
        case kShotWide: Strike(shooter, FOOTBALL_STATE_SHOOT, -110000, 0, 800, 14000, true); break;
        case kShotOver: Strike(shooter, FOOTBALL_STATE_SHOOT, -110000, 0, 9000, 0, true); break;
        case kBackPass: Strike(mate, FOOTBALL_STATE_PASS, -110000, 0, 0, 0, false); break;
        case kCross: Strike(shooter, FOOTBALL_STATE_CROSS, -120000, 40000, 1500, 0, false); break;
        case kLoose:
            Strike(shooter, FOOTBALL_STATE_SHOOT, -110000, 0, 800, 0, true);
            Strike(shooter, FOOTBALL_STATE_REFLECT, -120000, 0, 0, 0, false);
            break;
        case kShotDeflected:
            Strike(shooter, FOOTBALL_STATE_SHOOT, -110000, 0, 800, 0, true);
            Strike(P(0, 3), FOOTBALL_STATE_REFLECT, -115000, 0, 800, 0, false);
            break;
        case kShotControlled:
            Strike(shooter, FOOTBALL_STATE_SHOOT, -110000, 0, 800, 0, true);
            share->m_pLastBallOwner = P(1, 8);
            break;
        }
        const int before = Saves();
        SaveWith(c.behavior, c.catchType);
        EXPECT_EQ(before + c.saves, Saves()) << c.what;
        // Never more saves than the opponents' shots on target.
        EXPECT_LE(Saves(), tm->GetFigures(1).m_nShotsOnTarget) << c.what;
        TearDown();
    }
    SetUp();
}

TEST_F(SaveBookTest, AShotIsSavedOnceHoweverOftenTheKeeperTouchesIt)
{
    Strike(shooter, FOOTBALL_STATE_SHOOT, -110000, 0, 800, 0, true);
    // A block, then a second save of the same ball before anyone else has it.
    SaveWith(184, GK_CATCH_CATCH);
    EXPECT_EQ(1, Saves());
    const int kick = ball.m_Status.m_nKickCounter;
    SaveWith(155, GK_CATCH_CATCH);
    EXPECT_EQ(1, Saves());
    EXPECT_EQ(kick, ball.m_Status.m_nKickCounter);
    // The keeper's own touches are no shots.
    EXPECT_EQ(1, tm->GetFigures(1).m_nShots);
    EXPECT_EQ(0, tm->GetFigures(0).m_nShots);
}

TEST_F(SaveBookTest, AParryThatStillGoesInIsNoSaveUntilTheKeeperStopsIt)
{
    Strike(shooter, FOOTBALL_STATE_SHOOT, -110000, 0, 800, 0, true);
    ASSERT_TRUE(CShotStatistics::IsOpenShotOnTarget(*keeper));
    // His touch leaves the ball on its way in: no save, and the shot stays
    // open on the new path.
    Strike(keeper, FOOTBALL_STATE_REFLECT, kKeeperX, 0, 500, 2000, false);
    CShotStatistics::BookSave(*keeper, true);
    EXPECT_EQ(0, Saves());
    ASSERT_TRUE(CShotStatistics::IsOpenShotOnTarget(*keeper));
    // He gets to it again and sends it away: now it is saved, once.
    const bool open = CShotStatistics::IsOpenShotOnTarget(*keeper);
    Strike(keeper, FOOTBALL_STATE_REFLECT, kKeeperX, 0, 500, 60000, false);
    CShotStatistics::BookSave(*keeper, open);
    EXPECT_EQ(1, Saves());
    EXPECT_FALSE(CShotStatistics::IsOpenShotOnTarget(*keeper));
    // A touch that was no save of a shot books nothing.
    CShotStatistics::BookSave(*keeper, false);
    EXPECT_EQ(1, Saves());
}

TEST_F(SaveBookTest, AShotHeGathersAfterTheWhistleIsNoSave)
{
    // The shooter is brought down as he strikes: the whistle stops play and
    // the keeper gathers a dead ball.
    share->m_eMatchState = MATCH_STATE_NORMAL;
    Strike(shooter, FOOTBALL_STATE_SHOOT, -110000, 0, 800, 0, true);
    ASSERT_TRUE(CShotStatistics::IsOpenShotOnTarget(*keeper));
    share->m_eMatchState = MATCH_STATE_PENALTY;
    const bool open = CShotStatistics::IsOpenShotOnTarget(*keeper);
    EXPECT_FALSE(open);
    CShotStatistics::BookSave(*keeper, open);
    EXPECT_EQ(0, Saves());
    EXPECT_EQ(1, tm->GetFigures(1).m_nShotsOnTarget);
}

TEST_F(SaveBookTest, ABallHeReachesOnlyOverHisOwnLineIsNoSave)
{
    const struct {
        const char* what;
        int x, z;
        int saves;
    } cases[] = {
        {"in the net", -137000, 0, 0},
        {"just over the line beside the post", -136000, 12000, 0},
        {"on the line, not over it", -135000, 0, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        Strike(shooter, FOOTBALL_STATE_SHOOT, -110000, 0, 800, 0, true);
        ASSERT_TRUE(CShotStatistics::IsOpenShotOnTarget(*keeper)) << c.what;
        // He gets a hand to it where it is now, and it stays there.
        StraightShot(M3DXVector3(c.x, 500, c.z), M3DXVector3(c.x, 500, c.z), 12, FOOTBALL_STATE_REFLECT);
        CShotStatistics::BookSave(*keeper, true);
        EXPECT_EQ(c.saves, Saves()) << c.what;
        EXPECT_LE(Saves(), tm->GetFigures(1).m_nShotsOnTarget) << c.what;
        TearDown();
    }
    SetUp();
}

}  // namespace
