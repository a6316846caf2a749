/*
 * Carries a player's shot from run-up through kick to follow-through. Start copies the shot
 * record, settles the entry and key frames of the clip, and turns the run-up into a velocity;
 * Update then moves one clock, kept in clip time, that drives turning, kick, commentary and end.
 * Around the key frame TryKick is attempted until it succeeds, first applying the aim error, then
 * sending the ball, then doing the bookkeeping that reads where the ball is going. Finish snaps
 * the facing and hands over to a resumed state or, after a fake shot, to a dribble.
 */
#include "src/game/ai/states/PlayerState_Shoot.h"

#include <algorithm>
#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/ball/GoalRatingManager.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/ShotStatistics.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerNameSound.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/DataBase.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/VarsManager.h"

namespace {

enum {
    kFrameMs = 50,
    kVarShootActive = 147,       // "ACTIVE": the shot physics switch
    kVarShootAccuracy = 414,     // "Shoot Accuracy(ontarget %)"
    // The bounds lie 39 apart, and the aim formulas divide by a literal 39, so a change here must
    // be made there too.
    kAbilityMin = 60,            // abilities below count as 60 for the aim error
    kAbilityMax = 99,
    kAbilityAim = 14,
    kAbilitySpeedAdd = 1,
    kPowerFloor = 28,
    kPostsHalfWidth = 10240,     // between the posts
    kInsidePostZ = 8704,         // re-aim point inside the near post
    kGoalLineX = 135168,
    kContactTolerance = 150,
    kHeightStep = 200,           // body height back toward 0 per frame
    kFakePushFrames = 15,        // a fake shot pushes the ball run speed x 15
    kFakeArriveSpeed = 20,
    kAfterKickDrift = 10,
    kAreaMinZ = -50432,          // the attacked penalty area
    kAreaMaxZ = 50431,
    kAreaNearX = 92160,
    kAreaFarX = 136191,
    SFX_HEAD = 14,
    SFX_SHOOT_HI = 20,
    kTrainingShotStepA = 9,
    kTrainingShotStepB = 17,
    kCurveWorthALine = 10,       // a free kick bent more than this is praised
    // Commentary lines of a shot and the readings of a recorded name.
    kStreamNiceCurve = 4909,     // "vfx_nice_curve"
    kStreamAcrobaticShot = 4753, // "vfx_acrobatic_shot"
    kStreamShotOnGoal = 5002,    // "vfx_shot_on_goal"
    kStreamDivingHeader = 4789,  // "vfx_diving_header"
    kStreamWhatHeader = 5046,    // "vfx_what_header"
    kStreamNiceShot = 4911,      // "vfx_nice_shot"
    kStreamPowerfulShot = 4934,  // "vfx_powerful_shot"
    kNameReadingFalling = 462,
};

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// In Start, 100 and 238 turn the push two directions one way, 101 and 237 two the other way.
// TryKick then pushes the ball ahead instead of shooting.
bool IsFakeShot(int b) { return b == 100 || b == 101 || b == 237 || b == 238; }

// Frame count of a clip from the player's library; 0 when unknown.
int ClipFrames(const CPlayer* p, int action)
{
    // A result of 0 makes Start skip the upper limit on the entry frame and end the state one
    // frame after the key frame.
    if (!p->m_pAnimLibrary)
        return 0;
    const _AnimationSetInfo* info = p->m_pAnimLibrary->GetAnimationSetInfo(action);
    return (info && info->m_nFrames > 0) ? info->m_nFrames : 0;
}

int Ability(const CPlayer* p, int index) { return p->m_pAbility ? p->m_pAbility[index] : 0; }

int AimAbility(const CPlayer* p)
{
    // A player without an ability table reads as 0 and so is raised to 60.
    int a = Ability(p, kAbilityAim);
    if (a < kAbilityMin)
        a = kAbilityMin;
    if (a > kAbilityMax)
        a = kAbilityMax;
    return a;
}

bool PhysicsOn() { return VarsManager::getVar(kVarShootActive) != 0; }

int Difficulty(CPlayer* p, int var)
{
    // The team's own setting counts only when the team has a device; otherwise the global variable
    // is read.
    if (p->m_pTeam && p->m_pTeam->GetDevice())
        return p->m_pTeam->getDifficultySetting(var);
    return VarsManager::getVar(var);
}

int AIType(const CPlayer* p)
{
    CDevice* d = p->m_pTeam ? p->m_pTeam->GetDevice() : nullptr;
    return d ? (int)d->GetAIType() : (int)AI_TYPE_NORMAL;
}

// Where the team's attacked goal line lies (x).
int AttackedGoalX(const CPlayer* p) { return p->m_pTeam ? p->m_pTeam->ConvertPos(kGoalLineX) : kGoalLineX; }

// Whether a point lies in the penalty area the shooter's team attacks.
bool InAttackedArea(const CPlayer* p, const M3DXVector3& pos)
{
    if (pos.z < kAreaMinZ || pos.z > kAreaMaxZ)
        return false;
    if (AttackedGoalX(p) > 0)
        return pos.x >= kAreaNearX && pos.x <= kAreaFarX;
    // The mirrored bounds are shifted by one because both ends are inclusive: 92160..136191
    // becomes -136192..-92161, the same number of units. The z range is already symmetric in this
    // way.
    return pos.x >= -kAreaFarX - 1 && pos.x <= -kAreaNearX - 1;
}

// Vertical run-up of a shot behaviour: the ball's height at the key frame
// plus a constant, raised to a floor. False for behaviours without one.
bool VerticalRunUp(int b, int* constant, int* floor)
{
    struct Row {
        int lo, hi, constant, floor;
    };
    static const Row kRows[] = {
        {116, 117, -2750, 0}, {118, 119, -2200, 0}, {124, 124, -4550, -1500}, {125, 125, -3150, -1000},
        {114, 115, -1600, -200}, {96, 96, -5000, -500}, {97, 98, -4600, -300},
    };
    for (const Row& r : kRows)
        if (InRange(b, r.lo, r.hi)) {
            *constant = r.constant;
            *floor = r.floor;
            return true;
        }
    return false;
}

}  // namespace

// --- pure rules -----------------------------------------------------------------

int CPlayerState_Shoot::HumanAimRange(int ability)
{
    // Falls from 40 at ability 60 to 0 at 99. Ability 80 gives (4000 - 2051) / 100 = 19, which
    // ApplyAimError turns into a sideways error of up to 1900 units in steps of 100.
    const int a = ability < kAbilityMin ? kAbilityMin : (ability > kAbilityMax ? kAbilityMax : ability);
    return (4000 - ((a - kAbilityMin) * 4000) / 39) / 100;
}

int CPlayerState_Shoot::CpuAimSpread(int ability)
{
    // The result is an angle with 65536 to the full circle: 4096 (22.5 degrees) at ability 60,
    // down to 910 (about 5 degrees) at 99.
    const int a = ability < kAbilityMin ? kAbilityMin : (ability > kAbilityMax ? kAbilityMax : ability);
    return 4096 - ((a - kAbilityMin) * 3186) / 39;
}

int CPlayerState_Shoot::ShootTypeOfBehavior(int b, bool keeperBeaten)
{
    // The behaviour decides first; a beaten keeper matters only for shots that match none of
    // these.
    if (b == 132 || b == 133)
        return SHOOT_TYPE_TURNING;
    if (b == 126 || b == 127)
        return SHOOT_TYPE_HALF_VOLLEY;
    if (b == 125)
        return SHOOT_TYPE_DIVING_HEADER;
    if (b == 124)
        return SHOOT_TYPE_BICYCLE;
    return keeperBeaten ? SHOOT_TYPE_PAST_KEEPER : SHOOT_TYPE_NORMAL;
}

int CPlayerState_Shoot::BallStateOfBehavior(int b)
{
    // TryKick sends a lob without speed add or curve, and AdjustPower leaves its power alone.
    return (b == 102 || b == 233 || b == 132 || b == 133) ? FOOTBALL_STATE_LOB_SHOOT : FOOTBALL_STATE_SHOOT;
}

int CPlayerState_Shoot::AdjustPower(int b, int power, bool physicsOn)
{
    if (BallStateOfBehavior(b) == FOOTBALL_STATE_LOB_SHOOT)
        return power;
    // Examples: power 45 with behaviour 91 gives 15, and 90 gives 30, capped to 20. For 129 to
    // 131, power 90 gives 45, capped to 40. The floor of 28 further down applies only while the
    // shot physics is off.
    if (b == 91 || b == 92) {
        const int p = power / 3;
        return p < 10 ? 10 : (p > 20 ? 20 : p);
    }
    if (InRange(b, 129, 131)) {
        const int p = power / 2;
        return p < 15 ? 15 : (p > 40 ? 40 : p);
    }
    if (InRange(b, 93, 98))
        return power;
    return (power < kPowerFloor && !physicsOn) ? kPowerFloor : power;
}

// --- adds ---------------------------------------------------------------------------

int CPlayerState_Shoot::GetShootSpeedAdd()
{
    if (PhysicsOn())
        return 0;
    const _PlayerMove& mv = *m_pMotion;
    int s = 0;
    if (mv.m_nSpeed < (int)mv.m_nSpeedWalk)
        s = -25;
    else if (mv.m_nSpeed > (int)mv.m_nSpeedRun)
        s = 25;
    const M3DXVector3& aim = m_Param.m_vAim;
    const int toAim = CVectorHelper::DirFromCoordinate(aim.x - mv.m_vPos.x, aim.z - mv.m_vPos.z);
    // Directions count in sixteenths of a circle, so 4 is a right angle between facing and aim,
    // and 7 or more is nearly backwards.
    const int d = std::abs(CVectorHelper::DirDiff(mv.m_nDir, toAim));
    if (d >= 7)
        s -= 75;
    else if (d >= 4)
        s -= 50;
    // Ability 80 is the neutral point, where 80 * 6 - 480 = 0. At a sprint straight at the aim it
    // gives 25 / 25 = 1; below walking speed with the aim behind him, -100 / 25 = -4.
    return (Ability(m_pPlayer, kAbilitySpeedAdd) * 6 - 480 + s) / 25;
}

int CPlayerState_Shoot::GetShootAngleAdd()
{
    // The result is added to a base angle of 10, and TryKick asks for it only while the shot
    // physics is off.
    const _PlayerMove& mv = *m_pMotion;
    int a = 0;
    if (mv.m_nSpeed < (int)mv.m_nSpeedWalk)
        a = 1;
    else if (mv.m_nSpeed > (int)mv.m_nSpeedRun)
        a = -1;
    const M3DXVector3& aim = m_Param.m_vAim;
    const int toAim = CVectorHelper::DirFromCoordinate(aim.x - mv.m_vPos.x, aim.z - mv.m_vPos.z);
    const int d = std::abs(CVectorHelper::DirDiff(mv.m_nDir, toAim));
    if (d >= 7)
        a += 2;
    else if (d >= 4)
        a += 1;
    const CPlayer* opponent = mv.m_pShovePartner;
    if (mv.m_nShoveLock != 0 && opponent) {
        const CPlayer* me = m_pPlayer;
        const int m = (Ability(me, 0) + Ability(me, 1) + Ability(me, 3)) / 3 -
                      (Ability(opponent, 1) + Ability(opponent, 5)) / 2;
        a += m < 10 ? 1 : (m < 20 ? 2 : 3);
    }
    return a;
}

// --- the kick cycle ----------------------------------------------------------------

void CPlayerState_Shoot::Start(void* param)
{
    CPlayerState::Start(param);
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    m_bKicked = 0;
    m_bFake = 0;
    // -1 stands for no kick yet; Update fills both in when TryKick succeeds.
    m_nKickFrame = m_nKickMs = -1;
    m_nHumanAimError = m_nCpuAimError = 0;
    m_nKickPower = 0;
    m_bCommented = 0;
    m_nMatchStateAtStart = pl->GetShareMatchState();
    m_bNoRecord = param ? 0 : 1;
    if (!param)
        return;  // nothing to shoot with: the first update ends the state
    // Copied whole because the kick and the finish read it many ticks later, when the caller's
    // record may be gone.
    m_Param = *static_cast<const _State_Param_Shoot*>(param);
    _State_Param_Shoot& rec = m_Param;
    const int b = rec.m_nBehavior;
    if (b == 100 || b == 238) {
        // Adding 14 modulo 16 is two directions back, so facing 1 gives 15. The turn is cleared,
        // so the body keeps its facing while the ball goes 45 degrees aside.
        rec.m_nKickDir = (mv.m_nDir + 14) & 15;
        rec.m_nTurn = 0;
    } else if (b == 101 || b == 237) {
        rec.m_nKickDir = (mv.m_nDir + 2) & 15;
        rec.m_nTurn = 0;
    }
    rec.m_nKickDir &= 15;

    // The behaviour's key-frame record; its frames come from a data file
    // and are kept inside the clip before they index or divide.
    GetPlayerKeyFrameInfo(b, &m_KeyFrame);
    const int action = m_KeyFrame.m_nAction;
    const int frames = ClipFrames(pl, action);
    int S = (int8_t)m_KeyFrame.m_nLeadFrames;
    if (S < 0)
        S = 0;
    if (frames > 0 && S > frames - 1)
        S = frames - 1;
    int K = m_KeyFrame.m_nKeyFrame;
    // The key frame may not precede the entry frame, otherwise K - S below would be negative and
    // the run-up would be divided by a wrong time.
    if (K < S)
        K = S;
    m_nEntryFrame = S;
    m_nKeyFrame = K;

    // Vertical run-up.
    int constant = 0, floor = 0;
    if (VerticalRunUp(b, &constant, &floor)) {
        M3DXVector3 at = m_pBall ? m_pBall->GetPosition() : M3DXVector3();
        if (m_pBall)
            m_pBall->GetFutureFramePos(pl->GetAnimRealFrame(action, (float)K), &at);
        // Behaviour 125 with the ball expected at height 1000 gives 1000 - 3150 = -2150, raised to
        // its floor of -1000.
        int y = at.y + constant;
        rec.m_vRunUp.y = y < floor ? floor : y;
    }
    // This must follow the vertical run-up, because a flat shot overrides the height just
    // computed.
    if (rec.m_bFlat)
        rec.m_vRunUp.y = 0;
    // An airborne shot: the nearest opponent jumps with him.
    if (pl->IsAirAction(b)) {
        M3DXVector3 point(mv.m_vPos.x + rec.m_vRunUp.x, 0, mv.m_vPos.z + rec.m_vRunUp.z);
        pl->BeginDefendMeHigh(&point);
    }
    // Run-up velocity per 50 ms.
    if (K != S) {
        // Scaling by ten keeps one decimal of the real frame count in integer maths. A run-up of
        // 600 over 7.5 frames gives 6000 / 75 = 80 per step. The minimum of 1 prevents a division
        // by zero.
        int div = (int)(10.0f * pl->GetAnimRealFrame(action, (float)(K - S)));
        if (div < 1)
            div = 1;
        m_vRunUpVelocity = M3DXVector3(rec.m_vRunUp.x * 10 / div, rec.m_vRunUp.y * 10 / div, rec.m_vRunUp.z * 10 / div);
    } else {
        // With no frames between entry and key frame, the whole run-up is taken as the velocity of
        // one step.
        m_vRunUpVelocity = rec.m_vRunUp;
    }
    mv.m_vVelocity = m_vRunUpVelocity;
    mv.m_nSpeed = CVectorHelper::Distance(m_vRunUpVelocity.x, m_vRunUpVelocity.z);
    // End frame; a clip too short for its key frame still plays past it.
    m_nEndFrame = frames - S - 2;
    if (m_nEndFrame <= K)
        m_nEndFrame = K + 1;

    // A kick that interrupts a turn starts from where the turn had got to.
    if (mv.m_nPrevState == PLAYER_STATE_TURNON) {
        mv.m_nAngle = (uint16_t)(pl->m_StateTurnOn.GetCurrentDegree() & 0xFFFF);
        mv.m_nDir = (uint16_t)(pl->m_StateTurnOn.GetCurrentDir() & 15);
    } else if (mv.m_nPrevState == PLAYER_STATE_TURNONWITHBALL) {
        mv.m_nAngle = (uint16_t)(pl->m_StateTurnOnWithBall.GetCurrentDegree() & 0xFFFF);
        mv.m_nDir = (uint16_t)(pl->m_StateTurnOnWithBall.GetCurrentDir() & 15);
    }
    // Read only after the interrupted turn has been written back, since Update interpolates the
    // facing from this angle.
    m_nStartDegree = mv.m_nAngle;
    if (m_pBall)
        m_pBall->m_nKickerFacing = m_nStartDegree;
    // One direction is 4096 angle units, so a turn of 2 becomes 8192, or 45 degrees.
    m_nTotalTurn = rec.m_nTurn * 4096;

    // The clock holds clip time, not time since the start: entering at frame 4 begins at 200 ms
    // plus the offset.
    m_nElapsedMs = S * kFrameMs + pl->GetTickTimeOffset(true, true);
    m_nFrame = m_nPrevFrame = S;
    pl->SetBehavior(b, 1);
    pl->IncreaseFatigue(1);
}

void CPlayerState_Shoot::Update()
{
    if (IsComplete())
        return;
    if (m_bNoRecord) {
        SetComplete(true);
        return;
    }
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    const int K = m_nKeyFrame;
    const int tick = pl->GetTickTimeOffset(true);
    // A failed TryKick leaves m_bKicked at 0, so the kick is tried again on later ticks for as
    // long as the key-frame window accepts the time.
    if (!m_bKicked && pl->IsCanEnterKeyFrame(m_nElapsedMs, K * kFrameMs, tick)) {
        if (TryKick()) {
            m_bKicked = 1;
            m_nKickFrame = m_nFrame;
            m_nKickMs = m_nElapsedMs;
        }
    }
    // This runs from the key frame on whether or not the ball was hit, so a missed shot also loses
    // its run-up speed.
    if (m_nFrame >= K)
        ApplySpeedAfterKeyFrame();
    m_nElapsedMs += tick;
    if (m_nFrame < K && K > 0) {
        // The turn grows in proportion to clip time. With K = 10 and a total of 8192, 250 ms gives
        // 250 * 8192 / 500 = 4096, one direction. The product is taken in 64 bits so that it
        // cannot overflow before the division.
        const int turned = (int)((int64_t)m_nElapsedMs * m_nTotalTurn / (K * kFrameMs));
        mv.m_nAngle = (uint16_t)((m_nStartDegree + turned) & 0xFFFF);
    }
    m_nPrevFrame = m_nFrame;
    m_nFrame = m_nElapsedMs / kFrameMs;
    if (!m_bCommented && m_nFrame >= std::min(K + 1, m_nEndFrame)) {
        // Set before the call, so the commentary gets one chance per shot even when it stays
        // silent.
        m_bCommented = 1;
        PlayShotCommentary();
    }
    if (m_nFrame >= m_nEndFrame)
        Finish();
}

void CPlayerState_Shoot::PlayShotCommentary()
{
    CPlayer* pl = m_pPlayer;
    _TeamShareStatus* share = pl->m_pShare;
    CFootBall* ball = m_pBall;
    // The ball must be loose, last held by this player and in the plain shot state; a lob, a fake
    // push or a kick that never happened gets no line.
    if (!share || !ball || share->m_pBallOwner || share->m_pLastBallOwner != pl ||
        ball->GetBallState() != FOOTBALL_STATE_SHOOT)
        return;
    const int b = m_Param.m_nBehavior;
    IMatchHost* host = MatchHost();
    switch (pl->GetShareMatchState()) {
    case MATCH_STATE_FOUL_FREE_KICK:
        if (std::abs(m_Param.m_nCurve) > kCurveWorthALine)
            host->PlayMatchStream(kStreamNiceCurve);
        return;
    case MATCH_STATE_NORMAL:
        break;
    default:
        return;
    }
    if (b == 124) {
        host->PlayMatchStream(kStreamAcrobaticShot);
        return;
    }
    if (pl->m_pTeam && pl->m_pTeam->ShootDanger() == 1 && Math::PresentationRandom(100) >= 61) {
        const int name = PlayerNameStreamEntry(pl);
        if (name >= 0 && Math::PresentationRandom(100) < 20)
            PlayMatchConcat({kStreamShotOnGoal, name + kNameReadingFalling});
        // Returns even when no name was spoken, so the lines below are not tried after this draw.
        return;
    }
    const bool outsideAttackArea = pl->m_pTeam && !pl->m_pTeam->IsPlayerInAttackArea(pl);
    if (InAttackedArea(pl, ball->GetPosition()) || outsideAttackArea || pl->IsInForbiddenZone(0)) {
        if (b == 125)
            host->PlayMatchStream(kStreamDivingHeader);
        else if (InRange(b, 93, 96))
            host->PlayMatchStream(kStreamWhatHeader);
        else if (Math::PresentationRandom(100) > 70)
            host->PlayMatchStream(kStreamNiceShot);
        return;
    }
    // Reached only when the ball is outside the penalty area, the player is not outside the attack
    // area, and he is not in the forbidden zone.
    host->PlayMatchStream(kStreamPowerfulShot);
}

bool CPlayerState_Shoot::TryKick()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    _TeamShareStatus* share = pl->m_pShare;
    CFootBall* ball = m_pBall;
    if (!ball || !share)
        return false;
    CPlayer* focus = share->m_pBallOwner;
    // Returning false here or at the reach test leaves the ball untouched, which is what lets
    // Update try again.
    if (focus && focus != pl)
        return false;
    // A player who already holds the ball skips the reach test. For a loose ball the contact
    // direction is relative to his facing, while the height band comes from the shot record.
    if (focus != pl) {
        const int dir = (mv.m_nDir + m_KeyFrame.m_nContactDir) & 15;
        if (!pl->CheckCanCollideBall(m_KeyFrame.m_nContactDist, dir, m_Param.m_nContactLow, m_Param.m_nContactHigh,
                                     kContactTolerance, m_nKeyFrame, m_nElapsedMs))
            return false;
    }
    const int b = m_Param.m_nBehavior;
    if (IsFakeShot(b)) {
        pl->GetBall(false);
        // With a run speed of 100 the ball is pushed 1500 units. The point is kept because Finish
        // uses it as the destination of the following dribble.
        m_vFakePush = mv.m_vPos + CVectorHelper::Vec3FromDirAndLen(mv.m_nSpeedRun * kFakePushFrames, m_Param.m_nKickDir);
        m_vFakePush.y = 0;
        ball->SetBallOutTo(FOOTBALL_STATE_REFLECT, m_vFakePush.x, m_vFakePush.z, 0, kFakeArriveSpeed, 0, 0, -1, -1);
        m_bFake = 1;
        pl->ClearInputCache(1, 0);
        return true;
    }
    // The kick record keeps the owner as he was before this touch.
    CPlayer* ownerBefore = share->m_pLastBallOwner;
    // Saved before the touch, because the offside test below detects a call by the match state
    // changing during GetBall.
    const int stateBefore = share->m_eMatchState;
    pl->GetBall(false);
    // His touch may itself be called offside: the kick still goes, but play
    // has stopped before it, so it is no shot in the statistics.
    const bool offsideAtTouch = share->m_eMatchState != stateBefore && share->m_pOffsideCaught == pl;
    pl->LoseBall();

    const bool physics = PhysicsOn();
    const int angleAdd = physics ? 10 : 10 + GetShootAngleAdd();
    const int speedAdd = GetShootSpeedAdd();
    const int kind = BallStateOfBehavior(b);
    int power = AdjustPower(b, m_Param.m_nPower, physics);

    share->m_pLastKicker = pl;
    share->m_pOwnerBeforeKick = ownerBefore;
    share->m_vLastKickBallPos = ball->GetPosition();

    // A working copy: the error moves only this one, while the speed and angle adds above use the
    // intended aim in the record.
    M3DXVector3 aim = m_Param.m_vAim;
    int humanError = 0;
    ApplyAimError(aim, power, humanError);
    // The caps of headers and slides hold after the aim's power boost too.
    if (b == 91 || b == 92 || InRange(b, 129, 131))
        power = AdjustPower(b, power * (b <= 92 ? 3 : 2), physics);
    // The power is final here. The multiplier above offsets the division in AdjustPower, so a
    // capped 15 stays 15 * 3 / 3 = 15, while a boosted 90 for behaviour 91 drops to 20.
    m_nKickPower = power;
    // The human error shifts the target in z only; for other players it is 0 and their error is
    // already in the aim.
    m_vKickAim = M3DXVector3(aim.x, aim.y, aim.z + humanError);

    if (kind == FOOTBALL_STATE_LOB_SHOOT)
        ball->SetBallOutTo(FOOTBALL_STATE_LOB_SHOOT, aim.x, aim.z + humanError, power, angleAdd, 0, 0, -1, -1);
    else
        ball->SetBallOutTo(FOOTBALL_STATE_SHOOT, aim.x, aim.z + humanError, power, angleAdd, speedAdd, m_Param.m_nCurve,
                           -1, -1);
    // Comes after the ball is sent, because the goal rating asks the ball for its current
    // destination.
    KickBookkeeping(!offsideAtTouch);
    PlayKickSound(b);
    return true;
}

void CPlayerState_Shoot::ApplyAimError(M3DXVector3& aim, int& power, int& humanError)
{
    CPlayer* pl = m_pPlayer;
    CTeam* team = pl->m_pTeam;
    const M3DXVector3 me = m_pMotion->m_vPos;
    const int A = AimAbility(pl);
    // Both are needed: a team with human inputs and a pad on this very player. His teammates
    // without a pad take the angular error below.
    const bool human = team && team->GetMyTeamInputCount() > 0 && pl->m_pInput;
    if (human) {
        if (!PhysicsOn()) {
            const int r = HumanAimRange(A);
            humanError = 100 * Math::Random(-r, r);
        }
        m_nHumanAimError = humanError;
        return;
    }
    const int v = CpuAimSpread(A);
    const int D = Difficulty(pl, kVarShootAccuracy);
    const int E = Math::Random(0, 100);
    const int teamZ = team ? team->ConvertPos(aim.z) : aim.z;
    int error;
    // D is the on-target share in percent. With D = 60, draws below 60 get a small error of at
    // most a third of the spread, 60 to 89 a large one, and 90 up a large one that turns the other
    // way for an aim off the centre line.
    if (E < D)
        error = Math::Random(-v / 3, v / 3);
    else if (E >= D + 3 * ((100 - D) / 4))
        error = teamZ < 0 ? Math::Random(v / 2, v) : Math::Random(-v, -v / 2);
    else
        error = teamZ > 0 ? Math::Random(v / 2, v) : Math::Random(-v, -v / 2);
    m_nCpuAimError = error;

    const int dist = CVectorHelper::Distance(aim.x - me.x, aim.z - me.z);
    const int angle = CVectorHelper::DegreeFromCoordinate(aim.x - me.x, aim.z - me.z);
    // The error is added in the team's own frame and converted back, so its sign means the same
    // side whichever way the team plays.
    const int teamAngle = team ? team->ConvertDegree(angle) : angle;
    const int turned = (teamAngle + error) & 0xFFFF;
    const int rotated = team ? team->ConvertDegree(turned) : turned;
    const M3DXVector3 off = CVectorHelper::Vec3FromDegreeAndLen(dist, rotated);
    aim.x = me.x + off.x;
    aim.z = me.z + off.z;

    const int goalX = AttackedGoalX(pl);
    // Finds where the line from the player through the turned aim crosses the goal line, to check
    // the draw against the real result.
    const int c = CVectorHelper::CalculateIntersectYByLine(me.x, me.z, aim.x, aim.z, goalX);
    const bool between = c != CVectorHelper::kNoIntersection && std::abs(c) <= kPostsHalfWidth;
    // The two corrections differ: a drawn miss that still points between the posts gets a power of
    // at least 80, while a drawn hit that points wide is re-aimed inside the post on its side, at
    // the same distance. Without a crossing the negative post is taken.
    if (E >= D && between) {
        power = 80 + Math::Random(20);
    } else if (E < D && !between) {
        const int postZ = (c != CVectorHelper::kNoIntersection && c > 0) ? kInsidePostZ : -kInsidePostZ;
        const M3DXVector3 re = CVectorHelper::Vec3FromCoordinateAndLen(dist, goalX - me.x, postZ - me.z);
        aim.x = me.x + re.x;
        aim.z = me.z + re.z;
    }
}

void CPlayerState_Shoot::KickBookkeeping(bool counted)
{
    CPlayer* pl = m_pPlayer;
    CTeam* team = pl->m_pTeam;
    _TeamShareStatus* share = pl->m_pShare;
    pl->ClearInputCache(1, 0);
    CTeamManager* tm = share ? share->m_pTeamManager : nullptr;
    if (tm && team)
        tm->FindAllOffsidePlayer(team);
    // A shot whose touch was called offside skips only these two counts; the goal rating and
    // training steps still run.
    if (counted) {
        if (team && pl->m_nSlot >= 0 && pl->m_nSlot < CTeam::kFieldPlayers)
            team->IncOnFieldPlyScoreInfo(pl->m_nSlot, PLY_SCORE_SHOT);
        CShotStatistics::BookShot(*pl);
    }
    if (CGoalRatingManager* rating = CGoalRatingManager::GetInstance()) {
        rating->SetShootPosition(m_pMotion->m_vPos);
        M3DXVector3 dest = m_pBall->GetPosition();
        m_pBall->GetBallCurrentDest(&dest, nullptr);
        rating->SetShootPoint(dest);
        bool keeperBeaten = false;
        CPlayer* keeper = pl->m_pOpTeam ? pl->m_pOpTeam->GetPlayer(0) : nullptr;
        // x is measured from midfield, so the larger absolute value is nearer a goal line. A
        // shooter at 125000 with the keeper at 120000 has passed him, and the same test works at
        // either end.
        if (keeper)
            keeperBeaten = std::abs(keeper->m_Move.m_vPos.x) < std::abs(m_pMotion->m_vPos.x);
        rating->SetShootType(ShootTypeOfBehavior(pl->GetBehavior(), keeperBeaten));
    }
    CDevice* device = team ? team->GetDevice() : nullptr;
    if (device && device->GetAIType() == AI_TYPE_TRAINING_MATCH) {
        device->WaitTrainingStateComplete((_TrainingState)kTrainingShotStepA);
        device->WaitTrainingStateComplete((_TrainingState)kTrainingShotStepB);
    }
}

void CPlayerState_Shoot::PlayKickSound(int b)
{
    CPlayer* pl = m_pPlayer;
    // Every shot in open play is heard, also one flying just wide or over:
    // the commentator may call it a powerful shot.
    if (pl->GetShareMatchState() != MATCH_STATE_NORMAL)
        return;
    int effect = (InRange(b, 93, 96) || b == 125) ? SFX_HEAD : SFX_SHOOT_HI;
    // With the ball outside the penalty area and the player in the attack area, even a header gets
    // the shot sound.
    if (!InAttackedArea(pl, m_pBall->GetPosition()) && pl->m_pTeam && pl->m_pTeam->IsPlayerInAttackArea(pl))
        effect = SFX_SHOOT_HI;
    MatchHost()->PlayMatchSFX(effect);
}

void CPlayerState_Shoot::ApplySpeedAfterKeyFrame()
{
    _PlayerMove& mv = *m_pMotion;
    const int b = m_Param.m_nBehavior;
    const int f = m_nFrame;
    const int run = mv.m_nSpeedRun;
    int speed;
    int dir = mv.m_nDir;
    if (b == 129)
        speed = f >= 27 ? 0 : run / 2;
    else if (b == 125)
        speed = f >= 27 ? 0 : (f >= 16 ? run / 2 : run / 2 + run / 4);
    else if (b == 93)
        speed = 0;
    else if (IsFakeShot(b)) {
        speed = mv.m_nSpeedWalk;
        // A fake shot moves on in the direction the ball was pushed, not the one he faces.
        dir = m_Param.m_nKickDir;
    } else if (b == 124)
        speed = f >= 26 ? 0 : kAfterKickDrift;
    else
        speed = kAfterKickDrift;
    mv.m_nSpeed = speed;
    mv.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(speed, dir);
    const int y = mv.m_vPos.y;
    // Height moves toward 0 by 200 per call: 500, 300, 100, 0. The last step snaps, so it cannot
    // swing around the ground.
    if (std::abs(y) < kHeightStep)
        mv.m_vPos.y = 0;
    else
        mv.m_vPos.y = y > 0 ? y - kHeightStep : y + kHeightStep;
}

void CPlayerState_Shoot::Finish()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    const int b = m_Param.m_nBehavior;
    if (!(b == 94 || b == 95 || b == 97 || b == 98)) {
        mv.m_nDir = (uint16_t)m_Param.m_nKickDir;
        // Shifting by 12 gives the exact angle of the direction, replacing whatever the
        // interpolation reached; direction 15 gives 61440, which still fits 16 bits. The four
        // excluded behaviours keep their facing.
        mv.m_nAngle = (uint16_t)(m_Param.m_nKickDir << 12);
    }
    mv.m_nSpeed = 0;
    mv.m_vVelocity = M3DXVector3();
    SetComplete(true);
    pl->CancelGetBallCommandAfterDirect();
    pl->ClearPowerGuage();
    const int resume = m_Param.m_nResumeState;
    // These two only resume a state; neither the training release nor the dribble below applies to
    // them.
    if (b == 124 || b == 125) {
        if (resume != 0)
            pl->ResumeState((PLAYER_STATE)resume);
        return;
    }
    // In a training match the player gives up his pad here, and this takes precedence over a
    // requested resume state.
    if (AIType(pl) == AI_TYPE_TRAINING_MATCH && pl->m_pInput) {
        pl->SetInputHandle(nullptr);
        return;
    }
    if (resume != 0) {
        // A requested state wins over the dribble after a fake. m_bFake is set only when the ball
        // was really pushed, so a fake that missed it starts no run.
        pl->ResumeState((PLAYER_STATE)resume);
    } else if (m_bFake) {
        _State_Param_RunToWithBall rec;
        rec.m_bFast = 1;
        rec.m_vDest = m_vFakePush;
        pl->SetState(PLAYER_STATE_RUNTOWITHBALL, &rec);
    }
}
