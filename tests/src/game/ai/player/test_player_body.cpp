// The player's body: movement and acceleration, pitch zones, run speeds,
// fatigue and injury, behaviours and clip time.
#include <memory>

#include <gtest/gtest.h>

#include "../../scene/AnimTestSource.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/VarsManager.h"

namespace {

// Puts a player, mostly slot 5 of team 0, into a chosen state, makes a few update calls and checks
// the fields they leave behind. The fixture joins a headless host, device, ball and team manager,
// so no match has to run. Tests write speeds, abilities, fatigue or behaviour directly, then call
// the likes of UpdatePosition, UpdateFatigue, SetBehavior or AdvanceFrame. The match host, the
// variables and the key frame table live outside the fixture, so SetUp prepares them and TearDown
// clears the host and the table for the next test.
class PlayerBody : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMatchHost(&host);
        VarsManager::createAllVars();
        // Starts with no lead frames loaded; a table left from another test would shift the start
        // times that SetBehavior picks.
        ClearKeyFrameInfo();
        device = std::make_unique<CDevice>();
        device->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;
        tm = std::make_unique<CTeamManager>();
        // The manager gets plain pointers to the fixture's ball and device, so both must outlive
        // it.
        tm->m_pFootBall = &ball;
        tm->m_pDevice = device.get();
        tm->SetupStatusAndInfo();
        share = tm->GetShareStatus();
        share->m_eMatchState = MATCH_STATE_NORMAL;
        t0 = tm->GetTeam(0);
        t1 = tm->GetTeam(1);
        t0->m_bSide = 1;
        t1->m_bSide = 0;
        p = t0->GetPlayer(5);
        p->SetAvailable(1);
        // Lineup slot i uses squad record i, which is why the tests can write m_SquadPlayers[5]
        // and see the effect on the player in slot 5.
        for (int i = 0; i < CTeam::kFieldPlayers; ++i)
            t0->m_LineUp[i].squadRecord = (uint8_t)i;
        p->SetupPlayerDataBaseAndStatistic(5);
        ability = t0->m_PlayerAbility[5];
        lib.Initialize(&clips);
        p->SetAnimationLibrary(&lib);
    }
    void TearDown() override
    {
        ClearKeyFrameInfo();
        // The installed host is a fixture member, so the global pointer must be dropped before the
        // fixture is destroyed.
        SetMatchHost(nullptr);
    }

    // Members are destroyed in reverse order of declaration: the library goes before its clip
    // source, and the manager before the device and ball it points to. Keep this order when adding
    // members.
    CHeadlessMatchHost host;
    CFootBall ball;
    std::unique_ptr<CDevice> device;
    std::unique_ptr<CTeamManager> tm;
    _TeamShareStatus* share = nullptr;
    CTeam* t0 = nullptr;
    CTeam* t1 = nullptr;
    CPlayer* p = nullptr;
    // Points into the team's own table, not at a copy, so writing a byte here changes what the
    // player code reads. The tests use byte 2 for speed, 6 for stamina and 12 for acceleration.
    uint8_t* ability = nullptr;
    RecordingClipSource clips;
    CPlayerAnimationLibrary lib;
};

TEST_F(PlayerBody, MovesByVelocityTimesFrameTime)
{
    const struct {
        int vx, vy, vz, ms;
        int dx, dy, dz;
    } cases[] = {
        {150, 0, 0, 33, 99, 0, 0},       // 150 x 33 / 50
        {-150, 0, 0, 33, -99, 0, 0},     // rounded toward zero
        {7, 0, -7, 33, 4, 0, -4},
        {100, 20, 50, 50, 100, 20, 50},
        {150, 0, 0, 0, 3, 0, 0},         // a frame of 0 ms counts as 1 ms
    };
    for (const auto& c : cases) {
        host.SetFrameTime(c.ms);
        if (c.ms == 0) {
            // The host never reports 0; the player's own floor is tested here.
            class ZeroHost : public CHeadlessMatchHost {
            public:
                int GetTickTimeOffset(bool) const override { return 0; }
            } zero;
            // The local host exists only inside this branch, so the fixture's host has to be put
            // back before the branch ends.
            SetMatchHost(&zero);
            p->m_Move.m_vPos = M3DXVector3(1000, 0, 1000);
            p->m_Move.m_vVelocity = M3DXVector3(c.vx, c.vy, c.vz);
            p->m_Move.m_nState = PLAYER_STATE_WAIT;
            p->m_Move.m_nSpeed = 5000;  // above the run speed in a state that keeps the velocity
            p->UpdatePosition();
            SetMatchHost(&host);
        } else {
            p->m_Move.m_vPos = M3DXVector3(1000, 0, 1000);
            p->m_Move.m_vVelocity = M3DXVector3(c.vx, c.vy, c.vz);
            p->m_Move.m_nState = PLAYER_STATE_WAIT;
            p->m_Move.m_nSpeed = 5000;
            p->UpdatePosition();
        }
        EXPECT_EQ(1000 + c.dx, p->m_Move.m_vPos.x) << c.vx << " " << c.ms;
        EXPECT_EQ(c.dy, p->m_Move.m_vPos.y) << c.vx << " " << c.ms;
        EXPECT_EQ(1000 + c.dz, p->m_Move.m_vPos.z) << c.vx << " " << c.ms;
        // The previous position holds the place before the step, not after it.
        EXPECT_EQ(M3DXVector3(1000, 0, 1000).x, p->m_Move.m_vPrevPos.x);
        // The render position is the world position divided by 16: x = 1099 gives 68.
        EXPECT_EQ(p->m_Move.m_vPos.x >> 4, p->m_Action.m_vRenderPos.x);
    }
}

TEST_F(PlayerBody, WalkingSetsVelocityLengthToTheSpeed)
{
    // Fills in the run speed, at least 620 with the default bands, so that 300 counts as a walk
    // and takes effect at once instead of building up.
    p->UpdateRunSpeeds();
    p->m_Move.m_nState = PLAYER_STATE_RUNTO;
    p->m_Move.m_vVelocity = M3DXVector3(0, 0, -50);
    p->m_Move.m_nSpeed = 300;
    p->m_bAccelStarted = 1;
    p->UpdatePosition();
    EXPECT_EQ(-300, p->m_Move.m_vVelocity.z);
    EXPECT_EQ(300.0f, p->m_Move.m_fSpeed);
    EXPECT_EQ(0, p->m_bAccelStarted);
    // The new velocity already applies in the same call: -300 x 33 / 50 = -198 at the host's
    // default frame of 33 ms.
    EXPECT_EQ(-198, p->m_Move.m_vPos.z);
}

TEST_F(PlayerBody, SprintGetsImpulseThenPerFrameAcceleration)
{
    const struct {
        int acceleration;
        int teamState;
        int target;
        // Speeds after the first and second update, cut to whole numbers: 694 + 11.68 = 705.68
        // reads as 705, and 694 + 10.49 = 704.49 as 704.
        float first, second;
    } cases[] = {
        {86, 1, 832, 694.0f, 705.0f},   // attack set: impulse 694, then + 11.68
        {86, 0, 832, 694.0f, 704.0f},   // defence set: + 10.49
        {65, 1, 832, 640.0f, 649.0f},   // at the minimum: impulse 640, + 9.9
        {40, 1, 832, 640.0f, 649.0f},
        {100, 1, 700, 700.0f, 700.0f},  // capped at the target speed
    };
    for (const auto& c : cases) {
        ability[12] = (uint8_t)c.acceleration;
        t0->m_sTeamState = (int16_t)c.teamState;
        // Both targets, 832 and 700, lie above this run speed, which is what brings in the impulse
        // and the gradual gain; a lower target would be reached in one step.
        p->m_Move.m_nSpeedRun = 634;
        p->m_Move.m_nState = PLAYER_STATE_RUNTO;
        p->m_Move.m_nSpeed = c.target;
        // Speed zero with the flag set is the state of a player about to start, so each row sees
        // the impulse on its first update and the gain on its second.
        p->m_Move.m_fSpeed = 0.0f;
        p->m_Move.m_vVelocity = M3DXVector3(1, 0, 0);
        p->m_bAccelStarted = 1;
        p->UpdatePosition();
        EXPECT_EQ(c.first, (float)(int)p->m_Move.m_fSpeed) << c.acceleration;
        EXPECT_EQ((int)c.first, p->m_Move.m_vVelocity.x) << c.acceleration;
        p->UpdatePosition();
        EXPECT_EQ((int)c.second, p->m_Move.m_vVelocity.x) << c.acceleration;
    }
    // Leaving the running states drops the impulse flag.
    p->m_Move.m_nState = PLAYER_STATE_TURNON;
    p->UpdatePosition();
    EXPECT_EQ(0, p->m_bAccelStarted);
}

TEST_F(PlayerBody, RunSpeedsFromTheSpeedAbility)
{
    // The speed bands of this table, whatever the defaults: the ability
    // counts from 65; run 620-644, fast 761-880, fast with the ball 741-870.
    const int bands[][2] = {{232, 65}, {233, 620}, {234, 644}, {235, 761}, {236, 880}, {237, 741}, {238, 870}};
    for (const auto& b : bands)
        VarsManager::setVarClamped(b[0], b[1]);
    const struct {
        int speed, slot;
        // Each speed is interpolated between its band ends by (ability - 65) / 35. Ability 86
        // gives 0.6, so run = 620 + 0.6 x 24 = 634 and fast = 761 + 0.6 x 119 = 832. Field players
        // of this CPU team then keep 90 % of the fast speeds, 748 and 736, while run and walk stay
        // as they are.
        int run, fast, fastBall, walk;
    } cases[] = {
        {86, 5, 634, 748, 736, 300},    // fast 832 and 818 at the CPU's 90 %
        {65, 5, 620, 684, 666, 300},    // at or below 65: the minimum speeds
        {20, 5, 620, 684, 666, 300},
        {100, 5, 644, 792, 783, 300},
        {100, 0, 644, 880, 870, 300},   // the goalkeeper keeps his speeds
        {86, 0, 634, 832, 818, 300},
    };
    for (const auto& c : cases) {
        CPlayer* q = t0->GetPlayer(c.slot);
        q->SetupPlayerDataBaseAndStatistic(c.slot);
        t0->m_PlayerAbility[c.slot][2] = (uint8_t)c.speed;
        q->UpdateRunSpeeds();
        EXPECT_EQ(c.run, q->m_Move.m_nSpeedRun) << c.speed << " slot " << c.slot;
        EXPECT_EQ(c.fast, q->m_Move.m_nSpeedFast) << c.speed << " slot " << c.slot;
        EXPECT_EQ(c.fastBall, q->m_Move.m_nSpeedFastBall) << c.speed << " slot " << c.slot;
        EXPECT_EQ(c.walk, q->m_Move.m_nSpeedWalk) << c.speed;
        // Scaling again in the same frame does not scale twice.
        q->UpdatePlayerRunSpeeds();
        EXPECT_EQ(c.fast, q->m_Move.m_nSpeedFast) << c.speed << " slot " << c.slot;
    }
}

TEST_F(PlayerBody, MinimumAbilityOfAHundredDividesByNothing)
{
    VarsManager::setVarClamped(233, 620);
    // With the minimum at 100 the span 100 - minimum is zero, so a plain interpolation would
    // divide zero by zero. Variable 303 does for acceleration what 232 does for speed.
    VarsManager::setVarClamped(232, 100);
    VarsManager::setVarClamped(303, 100);
    ability[2] = 100;
    ability[12] = 100;
    p->UpdateRunSpeeds();
    EXPECT_EQ(620, p->m_Move.m_nSpeedRun);  // no ability above the minimum: the minimum speeds
    p->m_Move.m_nState = PLAYER_STATE_RUNTO;
    p->m_Move.m_nSpeed = 900;
    p->m_Move.m_fSpeed = 0.0f;
    p->m_Move.m_vVelocity = M3DXVector3(1, 0, 0);
    p->UpdatePosition();
    EXPECT_EQ(640, p->m_Move.m_vVelocity.x);  // the minimum impulse
}

TEST_F(PlayerBody, FatigueLimitFromStamina)
{
    const struct {
        int stamina, limit;
    } cases[] = {{0, 30000}, {40, 30000}, {59, 30000}, {60, 30000}, {65, 34250},
                 {75, 42750}, {90, 55500}, {99, 63150}, {100, 63150}, {255, 63150}};
    for (const auto& c : cases)
        EXPECT_EQ(c.limit, CPlayer::GetFatigueLimit(c.stamina)) << c.stamina;
}

TEST_F(PlayerBody, RunningFatigueFollowsDistance)
{
    ability[2] = 86;
    // Stamina 75 sets the limit of 42,750 used in the expected value below.
    ability[6] = 75;
    p->UpdateRunSpeeds();
    p->m_Move.m_nSpeed = 800;
    // 25 x distance / 42,750: the distance item grows by 8 a frame.
    for (int i = 0; i < 1000; ++i)
        p->UpdateFatigue();
    EXPECT_EQ(8000, t0->GetOnFieldPlyScoreInfo(5, PLY_SCORE_RUN));
    // Whole-number division: 200000 / 42750 = 4.67, so the fatigue reads 4.
    EXPECT_EQ(25 * 8000 / 42750, p->m_pStatistic->m_iRunFatigue);
    // Walking adds distance only.
    p->m_Move.m_nSpeed = 300;
    const int before = p->m_pStatistic->m_iRunFatigue;
    for (int i = 0; i < 100; ++i)
        p->UpdateFatigue();
    // A frame adds a hundredth of the speed: 8 at 800, but 3 at 300, so 100 walking frames bring
    // 8000 to 8300.
    EXPECT_EQ(8300, t0->GetOnFieldPlyScoreInfo(5, PLY_SCORE_RUN));
    EXPECT_EQ(before, p->m_pStatistic->m_iRunFatigue);
}

TEST_F(PlayerBody, ExhaustionHoldsFromSeventyFiveOn)
{
    // Gives the squad record equal, healthy values, from which ApplyPlayerStatistics works out the
    // match abilities.
    for (int b = 24; b <= 37; ++b)
        t0->m_SquadPlayers[5].data[b] = 80;
    p->ApplyPlayerStatistics();
    const int rested = ability[2];
    for (int fatigue : {75, 77, 90}) {
        p->m_pStatistic->m_iRunFatigue = fatigue;
        // Cleared on each pass so that the 50 found afterwards comes from this call alone.
        p->m_nInjuryChance = 0;
        p->ApplyPlayerStatistics();
        EXPECT_EQ(50, p->m_nInjuryChance) << fatigue;
        EXPECT_LT(ability[2], rested) << fatigue;
    }
    // One point below the threshold the abilities return to the rested value exactly. They are
    // worked out again from the squad record, so repeated calls while exhausted leave no lasting
    // loss.
    p->m_pStatistic->m_iRunFatigue = 74;
    // A chance above the range is brought back to 100 even when the player is not exhausted.
    p->m_nInjuryChance = 130;
    p->ApplyPlayerStatistics();
    EXPECT_EQ(100, p->m_nInjuryChance);
    EXPECT_EQ(rested, ability[2]);
    EXPECT_EQ(60, p->m_Move.m_nBackPercent);
}

TEST_F(PlayerBody, CrossingSeventyFourWhileRunningAppliesExhaustion)
{
    for (int b = 24; b <= 37; ++b)
        t0->m_SquadPlayers[5].data[b] = 80;
    p->ApplyPlayerStatistics();
    const int rested = ability[2];
    const int limit = CPlayer::GetFatigueLimit(ability[6]);
    p->m_Move.m_nSpeed = 800;
    p->m_pStatistic->m_iRunFatigue = 74;
    // Three times the limit, the distance at which 25 x distance / limit is 75. The 8 that
    // UpdateFatigue adds is too small to reach 76, so the fatigue moves from 74 to exactly 75, and
    // that crossing applies the penalty without a separate call to ApplyPlayerStatistics.
    t0->m_iOneMatchScore[5][PLY_SCORE_RUN] = 75 * limit / 25;
    p->UpdateFatigue();
    EXPECT_EQ(75, p->GetCurrentFatigue());
    EXPECT_EQ(50, p->m_nInjuryChance);
    EXPECT_EQ(rested - 12, ability[2]);
    // The skill flag spares the abilities, not the injury chance.
    t0->m_SquadPlayers[5].data[54] = 1;
    p->m_nInjuryChance = 0;
    p->ApplyPlayerStatistics();
    EXPECT_EQ(rested, ability[2]);
    EXPECT_EQ(50, p->m_nInjuryChance);
    // A red-carded player's fatigue no longer changes.
    t0->m_iOneMatchScore[5][PLY_SCORE_RUN] = 0;
    t0->SetRedCard(5);
    p->UpdateFatigue();
    EXPECT_EQ(0, t0->GetOnFieldPlyScoreInfo(5, PLY_SCORE_RUN));
    EXPECT_EQ(75, p->GetCurrentFatigue());
}

TEST_F(PlayerBody, ClosingOnTheBall)
{
    ball.m_Status.m_Velocity = M3DXVector3(200, 0, 0);  // 1.5 x: 300
    p->m_Move.m_vVelocity = M3DXVector3(400, 0, 0);
    p->m_Move.m_nSpeed = 400;
    EXPECT_TRUE(p->IsCloseingToTheBall());
    // The speed must exceed 1.5 times the ball's: equal to 300 is not enough.
    p->m_Move.m_nSpeed = 300;
    EXPECT_FALSE(p->IsCloseingToTheBall());
    p->m_Move.m_nSpeed = 400;
    // Fast enough again, but running against the ball's direction, so the player is not closing on
    // it.
    p->m_Move.m_vVelocity = M3DXVector3(-400, 0, 0);
    EXPECT_FALSE(p->IsCloseingToTheBall());
}

TEST_F(PlayerBody, ActionFatigueByMatchLength)
{
    const struct {
        int length;
        // The factor is looked up by the length setting and does not rise with it: setting 1
        // halves the fatigue, 3 quarters it, and 4 multiplies it by 2.5.
        float added;
    } cases[] = {{0, 1.0f}, {1, 0.5f}, {2, 2.0f / 3.0f}, {3, 0.25f}, {4, 2.5f}};
    for (const auto& c : cases) {
        device->GetMatchInfo()->m_nMatchLength = c.length;
        // Action fatigue accumulates, so it starts from zero for each length.
        p->m_pStatistic->m_fActionFatigue = 0.0f;
        p->IncreaseFatigue(1);
        EXPECT_FLOAT_EQ(c.added, p->m_pStatistic->m_fActionFatigue) << c.length;
    }
}

TEST_F(PlayerBody, InjuryRollClampsTheChance)
{
    // A fixed seed makes the counts below repeatable.
    Math::SeedRandom(7);
    p->m_nInjuryChance = 50;
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(p->CheckInjury(150));
    p->m_nInjuryChance = 0;
    int injured = 0;
    // -5 is raised to 0, which still leaves the draw of 0. With 2020 tries about 20 injuries are
    // expected, well inside the bounds checked below.
    for (int i = 0; i < 2020; ++i)
        injured += p->CheckInjury(-5) ? 1 : 0;
    EXPECT_GT(injured, 0);     // a draw of 0 injures (1 in 101)
    EXPECT_LT(injured, 100);
    device->GetMatchInfo()->m_nAIType = 1;
    p->m_nInjuryChance = 100;
    // With this AI type even a full chance injures nobody.
    EXPECT_FALSE(p->CheckInjury(100));
    EXPECT_EQ(0, p->m_bInjured);
}

TEST_F(PlayerBody, HeartBeatFigure)
{
    const struct {
        int value, figure;
    } cases[] = {{50, 0}, {51, 11}, {60, 10}, {61, 21}, {99, 59}, {100, 0}, {123, 3}, {7, 7}};
    for (const auto& c : cases) {
        t0->m_SquadPlayers[5].data[31] = (uint8_t)c.value;
        EXPECT_EQ(c.figure, p->GetPlayerHeartBeatMaxDes()) << c.value;
    }
}

TEST_F(PlayerBody, TacticSlots)
{
    t0->m_iTeamTactic[3] = 4;
    // As long as the player has no value of his own in slot 3, the team's tactic is returned.
    EXPECT_EQ(t0->GetTeamTactic(3), p->GetPlayerTactic(3));
    // In slot 3 a player's own value is stored one higher than it is read, so 3 reads back as 2.
    // Slot 11 below has no such offset: 9 stays 9.
    p->SetPlayerTactic(3, 2 + 1);
    EXPECT_EQ(2, p->GetPlayerTactic(3));
    p->SetPlayerTactic(11, 9);
    EXPECT_EQ(9, p->GetPlayerTactic(11));
    EXPECT_EQ(90, CPlayer::MakeValuePercent(100, 80));
}

TEST_F(PlayerBody, RotationAndZones)
{
    p->SetRotation(0x1FFFF);
    // Angles wrap at 16 bits, and the direction is the top four of them without rounding: 0xFFFF
    // >> 12 = 15.
    EXPECT_EQ(0xFFFF, p->m_Move.m_nAngle);
    EXPECT_EQ(15, p->m_Move.m_nDir);
    const struct {
        int side;  // team side flag (1 attacks +x)
        int x, z;
        // Zones are compared in units of 256 and include their lower bound but not their upper
        // one. In x the penalty area runs from 360 (92160) up to but not including 528 (135168),
        // and in z from -197 (-50432) up to but not including 197 (50432). The same rule at the
        // other end leaves out -360.
        bool penaltyArea, goalArea, nearZone;
    } cases[] = {
        {1, 92160, 0, true, false, true},
        {1, 135168, 0, false, false, true},
        {1, 100000, 50432, false, false, true},
        {1, 100000, -50432, true, false, true},
        {1, 100000, 60672, false, false, false},  // z >> 8 = 237
        {1, 120064, 22783, true, true, true},
        {1, -100000, 0, false, false, false},
        {0, -100000, 0, true, false, true},
        {0, -92160, 0, false, false, true},   // the -x end excludes -92160
        {0, 100000, 0, false, false, false},
    };
    for (const auto& c : cases) {
        t0->m_bSide = (int8_t)c.side;
        p->m_Move.m_vPos = M3DXVector3(c.x, 0, c.z);
        EXPECT_EQ(c.penaltyArea, p->IsInForbiddenZone(0)) << c.side << " " << c.x << " " << c.z;
        EXPECT_EQ(c.goalArea, p->IsInSmallForbiddenZone(0)) << c.side << " " << c.x << " " << c.z;
        EXPECT_EQ(c.nearZone, p->IsNearForbiddenZone(0)) << c.side << " " << c.x << " " << c.z;
    }
    // Side 1 is the team's own end.
    t0->m_bSide = 1;
    p->m_Move.m_vPos = M3DXVector3(-100000, 0, 0);
    EXPECT_TRUE(p->IsInForbiddenZone(1));
    EXPECT_FALSE(p->IsInForbiddenZone(0));
    EXPECT_TRUE(p->IsInLongPassZone(1));
    // A radius of zero finds nobody, and 0 is the answer for that.
    EXPECT_EQ(0, p->bHaveNearOpPlayer(0));
}

TEST_F(PlayerBody, NearestOpponent)
{
    // Moves the whole other team far out of reach, so that only the players placed below can be
    // found.
    for (int s = 0; s < CTeam::kFieldPlayers; ++s)
        t1->GetPlayer(s)->m_Move.m_vPos = M3DXVector3(50000, 0, 50000);
    p->m_Move.m_vPos = M3DXVector3(0, 0, 0);
    t1->GetPlayer(0)->m_Move.m_vPos = M3DXVector3(10, 0, 0);   // the keeper does not count
    t1->GetPlayer(4)->m_Move.m_vPos = M3DXVector3(300, 0, 0);
    t1->GetPlayer(7)->m_Move.m_vPos = M3DXVector3(0, 0, -300);  // tie: the lower slot
    EXPECT_EQ(4, p->bHaveNearOpPlayer(1000));
    // The distance must be smaller than the radius, so two opponents at exactly 300 are not found.
    // The result 0 cannot be mistaken for a player, because the keeper's slot 0 is skipped.
    EXPECT_EQ(0, p->bHaveNearOpPlayer(300));
}

// --- Behaviours and clip time ------------------------------------------------

TEST_F(PlayerBody, BehaviourChoosesClipMirrorAndStart)
{
    const struct {
        int from, to;
        int matchState;
        // Start times come from a lead of 1024 per frame, cut to three quarters: 5 frames give
        // 3840 and 4 frames give 3072. Pairs such as 47 and 228 share a clip and differ only in
        // the mirror flag.
        int action, mirror, time, behavior;
    } cases[] = {
        {58, 2, 1, 2, 0, 3840, 2},     // open play after a header: mid-stride, x 3/4
        {6, 2, 1, 2, 0, 0, 2},
        {58, 3, 1, 3, 0, 3072, 3},
        {0, 13, 1, 1, 0, 0, 1},        // 13 plays as 1
        {0, 7, 1, 5, 1, 0, 7},         // flipped behaviour
        {0, 23, 1, 15, 1, 0, 23},
        {0, 47, 1, 29, 1, 3072, 47},   // scale 0
        {0, 228, 1, 29, 0, 3072, 228},
        {0, 252, 1, 144, 1, 0, 252},
        {0, 260, 1, 152, 0, 0, 260},
        {0, 310, 1, 194, 0, 0, 310},
        {0, 213, 1, 145, 0, 0, 213},
    };
    for (const auto& c : cases) {
        share->m_eMatchState = (MATCH_STATE)c.matchState;
        p->m_Move.m_nBehavior = c.from;
        // No row expects clip 99, so a call that failed to set the clip would be noticed.
        p->m_Action.m_nAction = 99;
        p->SetBehavior(c.to, 0);
        int action = -1;
        int8_t mirror = -1;
        p->GetCurrentAction(&action, &mirror);
        EXPECT_EQ(c.action, action) << c.from << "->" << c.to;
        EXPECT_EQ(c.mirror, mirror) << c.from << "->" << c.to;
        EXPECT_EQ(c.time, p->m_Action.m_nActionTime) << c.from << "->" << c.to;
        EXPECT_EQ(c.behavior, p->GetBehavior()) << c.from << "->" << c.to;
        EXPECT_EQ(c.from, p->m_Move.m_nPrevBehavior) << c.from << "->" << c.to;
    }
}

TEST_F(PlayerBody, RunsChangeWithoutRestartAndRepeatsAreIgnored)
{
    p->SetBehavior(2, 0);
    p->m_Action.m_nActionTime = 2222;
    p->SetBehavior(3, 0);
    EXPECT_EQ(3, p->m_Action.m_nAction);
    EXPECT_EQ(2222, p->m_Action.m_nActionTime);  // not scaled
    p->SetBehavior(3, 0);
    // A repeat that was carried out would have made 3 the previous behaviour.
    EXPECT_EQ(2, p->m_Move.m_nPrevBehavior);       // ignored
    p->SetBehavior(6, 0);
    EXPECT_EQ(0, p->m_Action.m_nActionTime);
    const int behavior = p->GetBehavior();
    // Behaviours run from 0 to 345, so 346 and -1 are the nearest values outside and must change
    // nothing.
    p->SetBehavior(346, 0);
    p->SetBehavior(-1, 0);
    EXPECT_EQ(behavior, p->GetBehavior());
    // Held in body contact: no run out of a struggle.
    p->m_Move.m_nBehavior = 8;
    p->m_Move.m_nShoveLock = 1;
    p->SetBehavior(2, 0);
    EXPECT_EQ(8, p->GetBehavior());
}

TEST_F(PlayerBody, LeadFrameStarts)
{
    // The buffer has a 4-byte header and 346 records of 10 bytes. The first two header bytes hold
    // the count, low byte first: 0x5A + 256 x 1 = 346. Byte 7 of a record is the lead frame.
    std::vector<uint8_t> file = {0, 1, 0, 0};
    file.resize(4 + 10 * 346, 0);
    file[0] = 0x5A;  // 346 records
    file[1] = 0x01;
    file[4 + 10 * 22 + 7] = 6;       // behaviour 22: lead 6
    file[4 + 10 * 121 + 7] = 5;      // behaviour 121: lead 5
    ASSERT_EQ(1, LoadKeyFrameInfoFromBuffer(file.data(), file.size()));
    p->SetBehavior(22, 0);
    EXPECT_EQ(15, p->m_Action.m_nAction);
    EXPECT_EQ(6 * 1024 * 3 / 4, p->m_Action.m_nActionTime);
    p->SetBehavior(121, 0);
    EXPECT_EQ(72, p->m_Action.m_nAction);
    EXPECT_EQ(1, p->m_Action.m_bActionMirror);
    // This behaviour stretches its lead by half before the usual scaling: 5 x 3 >> 1 = 7, then 7 x
    // 1024 x 3 / 4 = 5376. Behaviour 22 above uses its lead of 6 unstretched, which gives 4608.
    EXPECT_EQ(((5 * 3) >> 1) * 1024 * 3 / 4, p->m_Action.m_nActionTime);
}

TEST_F(PlayerBody, ClipTimeAdvancesAndEndsByBehaviour)
{
    // Clip lengths: half the period (20 animation frames -> 10,240).
    p->SetBehavior(6, 0);
    EXPECT_EQ(10240, p->m_Action.m_nActionLength);
    p->AdvanceFrame();
    // A frame advances the clip by 512, so the length of 10,240 lasts 20 frames.
    EXPECT_EQ(512, p->m_Action.m_nActionTime);

    const struct {
        int behavior;
        int time;       // before the frame
        // All rows that start at 10000 reach 10512 and pass the end by 272. Behaviour 0 carries
        // the 272 over, 6 stops at the end, 212 adds it to frame 26 (26 x 512 = 13312), and 245
        // lands on 41984, which is frame 82.
        int timeAfter;
        int loops;
    } cases[] = {
        {0, 10000, 10512 - 10240, 1},            // loops
        {6, 10000, 10240, 1},                    // holds its last frame
        {212, 10000, 10512 - 10240 + 13312, 1},  // back to clip frame 26
        {245, 10000, 41984, 1},
        {2, 100, 612, 0},
    };
    for (const auto& c : cases) {
        // Written directly, because SetBehavior would choose its own clip, time and length.
        p->m_Move.m_nBehavior = c.behavior;
        p->m_Action.m_nActionTime = c.time;
        p->m_Action.m_nActionLength = 10240;
        p->m_Action.m_nActionLoops = 0;
        p->AdvanceFrame();
        EXPECT_EQ(c.timeAfter, p->m_Action.m_nActionTime) << c.behavior;
        EXPECT_EQ(c.loops, p->m_Action.m_nActionLoops) << c.behavior;
    }
    // A struggle that ends turns into a run, fast when above the run speed.
    p->m_Move.m_nSpeedRun = 600;
    p->m_Move.m_nSpeed = 700;
    p->m_Move.m_nBehavior = 9;
    // One unit before the end, so the next frame is sure to finish the struggle; at 700 against a
    // run speed of 600 the player goes on with behaviour 3.
    p->m_Action.m_nActionTime = 10239;
    p->m_Action.m_nActionLength = 10240;
    p->AdvanceFrame();
    EXPECT_EQ(3, p->GetBehavior());
}

TEST_F(PlayerBody, CrossFadeStartsBetweenPlayClipsOnly)
{
    p->SetBehavior(6, 0);  // clip 4
    // Clears any fade begun by the first clip, so the 3 frames seen below belong to the change
    // from clip 4 to clip 50.
    p->m_Action.m_nBlendFrames = 0;
    p->SetBehavior(82, 0);  // clip 50
    EXPECT_EQ(3, p->m_Action.m_nBlendFrames);
    EXPECT_EQ(4, p->m_Action.m_nBlendFromAction);
    p->AdvanceFrame();
    EXPECT_EQ(2, p->m_Action.m_nBlendFrames);
    // Into a stoppage scene clip: no new cross-fade.
    p->m_Action.m_nBlendFrames = 0;
    p->SetBehavior(260, 0);
    EXPECT_EQ(0, p->m_Action.m_nBlendFrames);
    // With the mirrored clips not stored apart, never.
    class FlipHost : public CHeadlessMatchHost {
    public:
        bool UsesMirroredClipFiles() const override { return false; }
    } flip;
    SetMatchHost(&flip);
    p->SetBehavior(6, 0);
    p->SetBehavior(82, 0);
    EXPECT_EQ(0, p->m_Action.m_nBlendFrames);
    // The local host is about to go out of scope, so the fixture's host is installed again.
    SetMatchHost(&host);
}

TEST_F(PlayerBody, ClipPredicates)
{
    // The two sets overlap without being equal: clip 7 counts as both standing and crouching,
    // while 91 is standing only.
    for (int a : {0, 2, 3, 7, 8, 9, 10, 91, 105})
        EXPECT_TRUE(CPlayer::IsStandAction(a)) << a;
    for (int a : {1, 4, 89, 92})
        EXPECT_FALSE(CPlayer::IsStandAction(a)) << a;
    for (int a : {7, 82, 89, 90, 92, 95, 100, 102, 119, 122, 123})
        EXPECT_TRUE(CPlayer::IsCrouchAction(a)) << a;
    for (int a : {0, 91, 96, 99, 103, 120, 121})
        EXPECT_FALSE(CPlayer::IsCrouchAction(a)) << a;
    CPlayer* keeper = t0->GetPlayer(0);
    EXPECT_EQ(151, keeper->GetGKSaveBehaviorFromAction(90, 1));
    EXPECT_EQ(152, keeper->GetGKSaveBehaviorFromAction(90, 0));
    EXPECT_EQ(150, keeper->GetGKSaveBehaviorFromAction(91, 1));
    EXPECT_EQ(185, keeper->GetGKSaveBehaviorFromAction(123, 0));
    EXPECT_EQ(150, keeper->GetGKSaveBehaviorFromAction(106, 0));
    // Save behaviours are for the keeper: the same clip 90 that gives him 152 gives a field player
    // 150, the value the keeper also gets for clip 106.
    EXPECT_EQ(150, p->GetGKSaveBehaviorFromAction(90, 0));
}

}  // namespace
