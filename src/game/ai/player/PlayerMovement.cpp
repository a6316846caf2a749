// CPlayer: movement, acceleration, pitch zones, behaviours and clips.
#include <cmath>
#include <cstdlib>

#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/VarsManager.h"

namespace {

// Tuning variables of this file.
enum {
    kVarBlendFrames = 215,      // "BLENDING_NB_FRAMES"
    kVarAccelStatMin = 303,     // "STAT_MIN"
    kVarImpulseIfRunning = 304, // "IMPULSE_IF_RUNNING"
    // HandleAcceleration reads each set as four consecutive variables from its first number: 305
    // to 308 and 309 to 312. The order within a set must therefore hold.
    kVarAttValueMin = 305,      // attack set: per-frame min, max, impulse min, max
    kVarDefValueMin = 309,      // defence set: the same four
};

enum {
    kMoveTimeBase = 50,         // speeds are units per 50 ms
    kActionUnitsPerFrame = 512, // clip time per clip frame
    kNominalFrameMs = 33,
    // With this push mode UpdatePosition ignores the push speed and moves by the plain velocity.
    kPushUnscaled = 256,
    kReplaySaveFrames = 20,
    kShootOutPeriod = 5,
    kTeamInPossession = 1,
    kStateEmotion = 23,
};

// Behaviours (PLAYER_BEHAVIOR) this file treats specially.
enum {
    kBehWait = 0,
    kBehWalk = 1,
    kBehRun = 2,
    kBehRunFast = 3,
    kBehRunAlt = 4,
    kBehRunFastAlt = 5,
    kBehStruggleFirst = 7,
    kBehStruggleLast = 10,
    kBehWalkAlias = 13,
    kBehGKUpToStand = 164,
    kBehGKThrowFrom = 154,
    kBehGKOther = 138,
    kBehInjuredFall = 212,
    kBehInjuredLying = 213,
    kBehAskBallMirrored = 252,
    kBehAskBall = 253,
    kBehSceneFirst = 254,
    kBehSceneLast = 297,
    kBehNoClipFirst = 298,
    kBehNoClipLast = 305,
    kBehCeleFirst = 306,
    kBehaviorLast = 345,
    kBehTurnFirst = 314,
    kBehTurnLast = 342,
};

enum {
    kInjuredLoopTime = 13312,   // clip frame 26
    kGetUpHoldTime = 41984,     // clip frame 82
    kRunStartAfterTurn = 5120,
    kRunFastStartAfterTurn = 4096,
    kGKUpStart = 5120,
    kTurnRunStart = 3072,
};

constexpr float kAngleToRadians = 10430.3783491f;  // 65,536 / 2 pi

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Behaviours that run on without restarting the clip.
bool IsRunBehavior(int b) { return b == 2 || b == 3 || InRange(b, 7, 10) || b == 72 || b == 73; }

// Behaviours after which a run starts in mid-stride.
bool IsTurnBeforeRun(int b)
{
    switch (b) {
    case 19: case 23: case 37: case 38: case 39: case 40: case 55: case 58: case 60: case 62: case 64:
    case 66: case 68: case 70: case 228:
        return true;
    default:
        return false;
    }
}

// Built-in turn of the celebration behaviours 314-342 (16-bit angle).
int CelebrationTurn(int b)
{
    // A full turn is 65536, so 16384 is a quarter turn and 57344 equals an eighth turn the other
    // way. Behaviours not listed have no built-in turn.
    switch (b) {
    case 314: return 4096;
    case 315: return 57344;
    case 318: return 8192;
    case 319: return 32768;
    case 320: return 49152;
    case 321: return 16384;
    case 324: return 4096;
    case 325: return 61440;
    case 329: return 28672;
    case 330: return 49152;
    case 331: return 24576;
    case 333: return 61440;
    case 334: return 24576;
    case 336: return 24576;
    case 337: return 24576;
    case 338: return 24576;
    case 339: return 36864;
    case 341: return 24576;
    case 342: return 32768;
    default: return 0;
    }
}

// p turned about the vertical axis by a 16-bit angle.
M3DXVector3 RotateY(const M3DXVector3& p, int angle)
{
    const float r = (float)angle / kAngleToRadians;
    const float c = std::cos(r), s = std::sin(r);
    // An angle of 16384 carries a point on +z to +x. The height passes through, and the casts cut
    // the results toward zero.
    return M3DXVector3((int32_t)((float)p.x * c + (float)p.z * s), p.y, (int32_t)((float)p.z * c - (float)p.x * s));
}

// Clip and mirror of the behaviours that start at their key-frame record's
// lead frame.
struct LeadClip {
    int16_t behavior;
    int16_t action;
    int8_t mirror;
    int8_t longLead;  // start = ((lead x 3) >> 1) x 1024 instead of lead x 1024
};

// SetBehavior looks here before its other cases, so a behaviour in this table takes its clip,
// mirror and start from its row.
const LeadClip kLeadClips[] = {
    {22, 15, 0, 0},  {23, 15, 1, 0},  {26, 17, 0, 0},  {27, 17, 1, 0},  {32, 21, 0, 0},  {200, 25, 0, 0},
    {201, 26, 0, 0}, {202, 25, 0, 0}, {203, 26, 0, 0}, {218, 53, 1, 0}, {219, 53, 0, 0}, {230, 21, 1, 0},
    {186, 90, 1, 0}, {187, 90, 0, 0}, {188, 95, 1, 0}, {189, 95, 0, 0}, {120, 72, 0, 1}, {121, 72, 1, 1},
    {122, 73, 0, 1}, {123, 73, 1, 1}, {207, 45, 0, 1}, {208, 46, 0, 1},
};

// Goalkeeper clip -> behaviour (mirrored, not mirrored).
struct GKSave {
    int16_t action;
    int16_t mirrored;
    int16_t plain;
};

// Many rows share 150 as the mirrored result, and the lookup also returns 150 when nothing
// matches, so 150 alone does not identify a clip.
const GKSave kGKSaves[] = {
    {90, 151, 152},  {91, 150, 153},  {92, 150, 154},  {93, 155, 156},  {94, 157, 158},  {95, 159, 160},
    {96, 150, 161},  {97, 150, 162},  {98, 150, 163},  {99, 150, 164},  {100, 150, 165}, {101, 150, 166},
    {102, 167, 168}, {103, 169, 170}, {104, 171, 172}, {105, 150, 173}, {119, 176, 177}, {120, 178, 179},
    {121, 180, 181}, {122, 182, 183}, {123, 184, 185},
};

}  // namespace

// --- Movement ---------------------------------------------------------------

int CPlayer::GetTickTimeOffset(bool actionSpeed, bool)
{
    int t = MatchHost()->GetTickTimeOffset(false);
    // The clip's speed coefficient is a percentage: 33 ms at 120 gives 39. A negative action means
    // no clip, and the time is left unscaled.
    if (actionSpeed && m_Action.m_nAction >= 0)
        t = t * (int)VarsManager::getAnimSpeedCoef((unsigned)m_Action.m_nAction, this) / 100;
    // Integer division can bring a short tick down to 0; the floor of 1 keeps clips and movement
    // advancing.
    return t > 0 ? t : 1;
}

void CPlayer::SetRotation(int angle)
{
    // Masking wraps angles outside one turn: -4096 becomes 61440, which is direction 15 of 0 to
    // 15.
    m_Move.m_nAngle = (uint16_t)(angle & 0xFFFF);
    m_Move.m_nDir = (uint16_t)(m_Move.m_nAngle >> 12);
}

void CPlayer::HandleAcceleration()
{
    const bool attack = m_pTeam && m_pTeam->m_sTeamState == kTeamInPossession;
    const int first = attack ? kVarAttValueMin : kVarDefValueMin;
    const int valueMin = VarsManager::getVar(first), valueMax = VarsManager::getVar(first + 1);
    const int impulseMin = VarsManager::getVar(first + 2), impulseMax = VarsManager::getVar(first + 3);
    const int statMin = VarsManager::getVar(kVarAccelStatMin);
    // A minimum at or above 100 would divide by zero or less: the ability
    // above it is then taken whole.
    const int span = 100 - statMin > 0 ? 100 - statMin : 1;
    // Ability counts only above the minimum. With a minimum of 50, an ability of 80 gives x = 30 /
    // 50 = 0.6, and an impulse range of 100 to 200 then yields 160.
    int over = AbilityByte(12) - statMin;
    if (over < 0)
        over = 0;
    const float x = (float)over / (float)span;
    const float impulse = (float)impulseMin + (float)(impulseMax - impulseMin) * x;
    const float target = (float)m_Move.m_nSpeed;
    // A standing player gets the starting impulse again, even if an earlier run had used it up.
    if (impulse > 0.0f && m_Move.m_fSpeed == 0.0f)
        m_bAccelStarted = 0;
    // With this variable at 0, a player already at running speed or above forgoes the impulse and
    // goes straight to the gradual gain below.
    if (VarsManager::getVar(kVarImpulseIfRunning) == 0 && m_Move.m_fSpeed >= (float)m_Move.m_nSpeedRun) {
        m_bAccelStarted = 1;
    } else if (!m_bAccelStarted) {
        m_bAccelStarted = 1;
        // The impulse takes the place of this frame's gradual gain, hence the return. Like that
        // gain, it is capped at the wanted speed.
        m_Move.m_fSpeed += impulse;
        if (m_Move.m_fSpeed > target)
            m_Move.m_fSpeed = target;
        return;
    }
    const int t = GetTickTimeOffset(false);
    // The tuned values are gains per 33.3 ms, so a 50 ms tick adds one and a half times the value.
    m_Move.m_fSpeed += (float)t * ((float)valueMin + (float)(valueMax - valueMin) * x) / 33.333332f;
    if (m_Move.m_fSpeed > target)
        m_Move.m_fSpeed = target;
}

void CPlayer::UpdatePosition()
{
    // This is taken and cleared before the early return, so a step recorded in one frame cannot
    // shorten the move of a later one.
    const int placed = m_nStateStep;
    m_nStateStep = 0;
    if (m_nControl == PLAYER_CONTROL_NONE)
        return;
    const bool shootOut = m_pShare && m_pShare->m_nPeriod == kShootOutPeriod;
    if (m_nSlot == 0 && !shootOut && !MatchHost()->m_flags.watchingReplay) {
        // The counter idles at -1. Started at 0, it saves on the 21st call and goes back to -1.
        // Only slot 0 counts, outside the shoot-out and replay viewing.
        if (m_nReplaySaveTimer >= 0 && ++m_nReplaySaveTimer > kReplaySaveFrames) {
            if (m_pAnimManager)
                m_pAnimManager->SaveReplayInfo(GetShareMatchState());
            m_nReplaySaveTimer = -1;
        }
    } else {
        m_nReplaySaveTimer = -1;
    }
    m_Move.m_vPrevPos = m_Move.m_vPos;

    M3DXVector3& vel = m_Move.m_vVelocity;
    const int state = m_Move.m_nState;
    const bool running =
        state == PLAYER_STATE_RUNTO || state == PLAYER_STATE_RUNTOWITHBALL || state == PLAYER_STATE_RUNON;
    // Only the running states ease up to a speed above the normal run. The velocity keeps its
    // heading and takes its length from the eased m_fSpeed.
    if (running && m_Move.m_nSpeed > (int)m_Move.m_nSpeedRun) {
        HandleAcceleration();
        vel = CVectorHelper::Vec3FromCoordinateAndLen((int)m_Move.m_fSpeed, vel.x, vel.z);
    } else if (m_Move.m_nSpeed <= (int)m_Move.m_nSpeedRun) {
        // Up to running speed the change is immediate. Keeping m_fSpeed in step lets a later
        // sprint build from the present speed, and clearing the flag makes the impulse available
        // to it.
        m_Move.m_fSpeed = (float)m_Move.m_nSpeed;
        vel = CVectorHelper::Vec3FromCoordinateAndLen(m_Move.m_nSpeed, vel.x, vel.z);
        m_bAccelStarted = 0;
    } else {
        // In a state that is not one of the running ones, a speed above the normal run leaves the
        // velocity just as that state set it.
        m_bAccelStarted = 0;
    }

    // Passing false leaves out the clip speed coefficient, so changing an animation's speed does
    // not change the ground covered.
    const int t = GetTickTimeOffset(false);
    M3DXVector3 step = vel;
    // The push speed replaces the length of the step for this frame only; vel itself keeps its
    // value.
    if (m_Move.m_nPushMode != kPushUnscaled && m_Move.m_nPushSpeed != 0 && m_Move.m_nSpeed != 0)
        step = CVectorHelper::Vec3FromCoordinateAndLen(m_Move.m_nPushSpeed, vel.x, vel.z);
    // The product is formed in 64 bits before dividing. A speed of 1000 over a 33 ms tick moves
    // 660 units.
    M3DXVector3 move((int32_t)((int64_t)step.x * t / kMoveTimeBase), (int32_t)((int64_t)step.y * t / kMoveTimeBase),
                     (int32_t)((int64_t)step.z * t / kMoveTimeBase));
    // His state already moved him this far in this frame (a run that set him
    // on its destination, a keeper set back toward his goal line): that is
    // part of the frame's step, and the velocity covers only the rest of it.
    if (placed > 0) {
        const int len = CVectorHelper::Distance(move.x, move.z);
        if (len > 0) {
            // With a step of 600 and 200 already placed, two thirds of the move remain. If the
            // state placed as much as the step or more, nothing is left to move; he is not pulled
            // back.
            const int left = len > placed ? len - placed : 0;
            move.x = (int32_t)((int64_t)move.x * left / len);
            move.z = (int32_t)((int64_t)move.z * left / len);
        }
    }
    m_Move.m_vPos.x += move.x;
    m_Move.m_vPos.y += move.y;
    m_Move.m_vPos.z += move.z;

    // The old render position must be saved before the new one is written. Render units are a
    // sixteenth of world units.
    m_Action.m_vPrevRenderPos = m_Action.m_vRenderPos;
    m_Action.m_vRenderPos =
        M3DXVector3(m_Move.m_vPos.x >> 4, m_Move.m_vPos.y >> 4, m_Move.m_vPos.z >> 4);
    m_Action.m_nRenderAngle = m_Move.m_nAngle;

    if (GetTeamID() == 0 && GetShareBallOwner() == this && m_nSlot != -1 && IsNearForbiddenZone(0))
        MatchHost()->SetCrowdBusy(true);
}

bool CPlayer::IsCloseingToTheBall()
{
    CFootBall* ball = GetShareBall();
    if (!ball)
        return false;
    const M3DXVector3& bv = ball->m_Status.m_Velocity;
    // The ball's ground velocity is scaled by one and a half and its height ignored. A ball moving
    // at 2000 along x gives 3000, which the player's speed must exceed.
    VecFx32 v = {bv.x * 3 / 2, 0, bv.z * 3 / 2};
    const int64_t len = (int64_t)std::sqrt((double)v.x * v.x + (double)v.z * v.z);
    if (m_Move.m_nSpeed <= len)
        return false;
    VecFx32 mine = {m_Move.m_vVelocity.x, m_Move.m_vVelocity.y, m_Move.m_vVelocity.z};
    // A positive product means the two headings are less than a quarter turn apart. The positions
    // of ball and player play no part.
    return VEC_DotProduct(&mine, &v) > 0;
}

int CPlayer::bHaveNearOpPlayer(int maxDist)
{
    if (!m_pOpTeam)
        return 0;
    int best = 0;
    int64_t bestDist = 0;
    // Slot 0 is left out, which frees 0 to mean that no opponent was found.
    for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot) {
        const CPlayer& op = m_pOpTeam->m_Players[slot];
        const int64_t dx = op.m_Move.m_vPos.x - m_Move.m_vPos.x;
        const int64_t dy = op.m_Move.m_vPos.y - m_Move.m_vPos.y;
        const int64_t dz = op.m_Move.m_vPos.z - m_Move.m_vPos.z;
        const int64_t d = (int64_t)std::sqrt((double)(dx * dx + dy * dy + dz * dz));
        // The distance must be strictly under maxDist. Of two opponents equally far away, the
        // lower slot is kept.
        if (d < maxDist && (best == 0 || d < bestDist)) {
            best = slot;
            bestDist = d;
        }
    }
    return best;
}

namespace {

// Whether x lies in [lo, hi) at the chosen end (mirrored for the -x end).
bool AtEnd(bool plusEnd, int x, int lo, int hi) { return plusEnd ? (x >= lo && x < hi) : (x >= -hi && x < -lo); }

}  // namespace

// Side 0: the end the team attacks (+x when its side flag is 1).
static bool PlusEnd(const CTeam* team, int8_t side)
{
    // A missing team is treated as attacking +x. A nonzero side selects the end opposite to the
    // attacked one.
    const bool attacksPlus = team ? team->m_bSide == 1 : true;
    return side == 0 ? attacksPlus : !attacksPlus;
}

bool CPlayer::IsNearForbiddenZone(int8_t side)
{
    // Both coordinates are tested in steps of 256 units, a tenth of a metre, so the limits are
    // about 23.6 m across and 28 m along. There is no outer bound, so positions beyond the goal
    // line also count.
    const int x = m_Move.m_vPos.x >> 8, z = m_Move.m_vPos.z >> 8;
    if (z < -236 || z > 236)
        return false;
    return PlusEnd(m_pTeam, side) ? x > 280 : x < -280;
}

bool CPlayer::IsInForbiddenZone(int8_t side)
{
    const int z = m_Move.m_vPos.z;
    // In metres this is about 19.7 either side of the middle, and 36 to 52.8 from the centre. The
    // lower bounds are inside and the upper ones outside, at the mirrored end too.
    return z >= -50432 && z < 50432 && AtEnd(PlusEnd(m_pTeam, side), m_Move.m_vPos.x, 92160, 135168);
}

bool CPlayer::IsInSmallForbiddenZone(int8_t side)
{
    const int z = m_Move.m_vPos.z;
    // This zone lies wholly within both IsInForbiddenZone and IsInLongPassZone for the same side,
    // so a caller telling them apart has to test it first.
    return z >= -22784 && z < 22784 && AtEnd(PlusEnd(m_pTeam, side), m_Move.m_vPos.x, 120064, 135168);
}

bool CPlayer::IsInLongPassZone(int8_t side)
{
    const int z = m_Move.m_vPos.z;
    // It combines the width of the small zone with the depth of the large one.
    return z >= -22784 && z < 22784 && AtEnd(PlusEnd(m_pTeam, side), m_Move.m_vPos.x, 92160, 135168);
}

// --- Behaviours and clips ---------------------------------------------------

M3DXVector3 CPlayer::CurrentFeetMidpoint() const
{
    // The posed foot points come from the presenter's skin mesh; without a
    // posed mesh the feet are taken under the body's origin.
    return M3DXVector3();
}

void CPlayer::SetBehavior(int b, int8_t flag)
{
    // The alias is resolved before the comparison with the old behaviour, so asking for 13 while
    // walking counts as a repeat and does not restart the clip.
    if (b == kBehWalkAlias)
        b = kBehWalk;
    if (b < 0 || b > kBehaviorLast)
        return;
    const int old = m_Move.m_nBehavior;
    // While the shove lock is set, an outfield player stays in the struggle and requests to run
    // are dropped. AdvanceFrame relies on this when a struggle clip ends.
    if (m_nSlot != 0 && m_Move.m_nShoveLock != 0 && (b == kBehRun || b == kBehRunFast) &&
        InRange(old, kBehStruggleFirst, kBehStruggleLast))
        return;
    if (b == old) {
        // Repeating one of these leaves the clip at its present time. A repeat of another
        // behaviour falls through and starts its clip afresh.
        if (b == 1 || b == 2 || b == 3 || InRange(b, 7, 15) || b == 72 || b == 73 || b == kBehAskBallMirrored ||
            b == kBehAskBall)
            return;
        if (b == kBehWait && m_Action.m_nAction == 0)
            return;
    }

    // Foot anchor: the world point the feet should keep across the change.
    bool anchored = false;
    M3DXVector3 anchor;
    // The anchor has to be worked out before the behaviour and clip change, because it belongs to
    // the outgoing pose and facing.
    const int facing = m_Move.m_nAngle;
    if (m_nSlot == 0 && (b == kBehGKUpToStand || b == kBehGKOther) && flag && IsDifferentOrigBehavior(old)) {
        CFootBall* ball = GetShareBall();
        if (b == kBehGKUpToStand && ball && GetBallHoldingKeeper() == this) {
            // Nothing moves here: the save state carries the keeper over the
            // first frames of getting up until his hand meets the ball, which
            // rests where he caught it meanwhile (placing him there at once
            // moved him two metres or more in one frame).
        } else {
            const M3DXVector3 feet = CurrentFeetMidpoint();
            anchor = RotateY(feet, 65535 - facing);
            anchor.x += m_Move.m_vPos.x;
            anchor.y += m_Move.m_vPos.y;
            anchor.z += m_Move.m_vPos.z;
            anchored = true;
        }
    } else if (InRange(old, kBehTurnFirst, kBehTurnLast)) {
        const M3DXVector3 feet = CurrentFeetMidpoint();
        // The outgoing celebration clip turns the body by itself, which m_nAngle does not contain,
        // so that turn is added to the facing here.
        anchor = RotateY(feet, 65535 - facing - CelebrationTurn(old));
        anchor.x += m_Move.m_vPos.x;
        anchor.y += m_Move.m_vPos.y;
        anchor.z += m_Move.m_vPos.z;
        anchored = true;
    }

    if (IsRunBehavior(old) && IsRunBehavior(b)) {
        m_Move.m_nPrevBehavior = old;
        m_Move.m_nBehavior = b;
        // Changing between running behaviours carries the clip time over, so the stride goes on.
        // The final 0 matters: a nonzero scale would cut the time to three quarters at each
        // change.
        SetCurrentAction(GetPlayerActionFromBehavior(b), (int8_t)(b == 7 || b == 10), m_Action.m_nActionTime, 0);
        return;
    }

    m_Move.m_nPrevBehavior = old;
    m_Move.m_nBehavior = b;
    _PlayerKeyFrameInfo key;
    GetPlayerKeyFrameInfo(b, &key);
    const int lead = (int8_t)key.m_nLeadFrames;

    bool clip = true;
    int action = 0, start = 0;
    int8_t mirror = 0, scale = 1;
    const LeadClip* leadClip = nullptr;
    for (const LeadClip& c : kLeadClips)
        if (c.behavior == b)
            leadClip = &c;
    if (leadClip) {
        action = leadClip->action;
        mirror = leadClip->mirror;
        // A lead of 5 starts at 5 x 1024 = 5120, or with longLead at (15 >> 1) x 1024 = 7168.
        // SetCurrentAction then takes three quarters of it, since scale is still 1.
        start = leadClip->longLead ? ((lead * 3) >> 1) * 1024 : lead * 1024;
    } else if (b == kBehWait) {
        // The random value is cut to a multiple of 1024, so waiting players need not all show the
        // same moment of the idle clip.
        start = (Math::Random(65536) >> 12) << 10;
    } else if (b == kBehWalk) {
        action = 1;
        start = m_Move.m_nState == kStateEmotion ? Math::Random(65536) : 0;
    } else if (b == kBehRun || b == kBehRunAlt) {
        action = 2;
        if (GetShareMatchState() == PLAYER_MATCHSTATE_OPENPLAY) {
            start = IsTurnBeforeRun(old) ? kRunStartAfterTurn : 0;
        } else {
            // Outside open play this byte picks the stride: 0 starts at the beginning, 2 does so
            // only with the ball at negative z, and other values start later. No database counts
            // as 0.
            const int foot = m_pDataBase ? m_pDataBase->data[_PlayerDataBase::kLook1] : 0;
            CFootBall* ball = GetShareBall();
            const bool ballLeft = ball && ball->GetPosition().z < 0;
            start = (foot == 0 || (foot == 2 && ballLeft)) ? 0 : kRunStartAfterTurn;
        }
    } else if (b == kBehRunFast || b == kBehRunFastAlt) {
        action = 3;
        start = IsTurnBeforeRun(old) ? kRunFastStartAfterTurn : 0;
    } else if (b == 47 || b == 48 || b == 228 || b == 229) {
        action = (b == 47 || b == 228) ? 29 : 31;
        mirror = (int8_t)(b == 47 || b == 48);
        start = kTurnRunStart;
        // With scale 0 the start of 3072 is used as it stands; scaled, it would be 2304.
        scale = 0;
    } else if (b == kBehGKUpToStand) {
        action = 99;
        mirror = (int8_t)IsFlipBehavior(b);
        start = old == kBehGKThrowFrom ? kGKUpStart : 0;
    } else if (b == kBehInjuredLying) {
        action = 145;
    } else if (b == 190 || b == 216 || b == 217 || InRange(b, kBehNoClipFirst, kBehNoClipLast)) {
        // Only the behaviour number changes; the clip already playing carries on from where it is.
        clip = false;
    } else if (b == kBehAskBallMirrored || b == kBehAskBall) {
        action = 144;
        mirror = (int8_t)(b == kBehAskBallMirrored);
    } else if (InRange(b, kBehSceneFirst, kBehSceneLast)) {
        // Scene behaviours 254 to 297 map to clips 146 to 189, and the celebrations below map 306
        // to 345 onto 190 to 229. The differing offsets close the gap left by the eight behaviours
        // without a clip.
        action = b - 108;
    } else if (InRange(b, kBehCeleFirst, kBehaviorLast)) {
        action = b - 116;
    } else {
        action = GetPlayerActionFromBehavior(b);
        mirror = (int8_t)IsFlipBehavior(b);
    }
    if (clip)
        SetCurrentAction(action, mirror, start, scale);

    if (anchored) {
        // The feet are read again after SetCurrentAction so that they belong to the new clip. As
        // CurrentFeetMidpoint returns the origin, x and z come out unchanged and the height
        // becomes 0.
        const M3DXVector3 feet = RotateY(CurrentFeetMidpoint(), 65535 - m_Move.m_nAngle);
        m_Move.m_vPos = M3DXVector3(anchor.x - feet.x, 0, anchor.z - feet.z);
    }
}

bool CPlayer::IsStandAction(int a)
{
    // This set and IsCrouchAction serve SetCurrentAction, which does not blend between a clip of
    // one and a clip of the other. Clip 7 is in both.
    switch (a) {
    case 0: case 2: case 3: case 7: case 8: case 9: case 10: case 91: case 105:
        return true;
    default:
        return false;
    }
}

bool CPlayer::IsCrouchAction(int a)
{
    return a == 7 || a == 82 || a == 89 || a == 90 || InRange(a, 92, 95) || InRange(a, 100, 102) || a == 119 ||
           a == 122 || a == 123;
}

int CPlayer::GetGKSaveBehaviorFromAction(int a, int8_t mirrored) const
{
    // An outfield player gets 150 whatever the clip.
    if (m_nSlot != 0)
        return 150;
    for (const GKSave& g : kGKSaves)
        if (g.action == a)
            return mirrored ? g.mirrored : g.plain;
    return 150;
}

void CPlayer::GetCurrentAction(int* action, int8_t* mirror) const
{
    if (action)
        *action = m_Action.m_nAction;
    if (mirror)
        *mirror = m_Action.m_bActionMirror;
}

int CPlayer::SetCurrentAction(int a, int8_t mirror, int start, int8_t scale)
{
    // Animation history (a developer aid).
    const bool cpuHistory = VarsManager::m_bCPUAnimHistory;
    if ((!cpuHistory && this == VarsManager::getCurrentPlayer()) ||
        (cpuHistory && ((this == GetShareBallOwner() && GetTeamID() == 1) ||
                        this == VarsManager::m_CPUPlayerNearestToUser)))
        VarsManager::pushAnimInHistory(a, this);

    const int cur = m_Action.m_nAction;
    const int blendFrames = VarsManager::getVar(kVarBlendFrames);
    // A blend starts only when none is running and a clip is loaded to blend from, so a second
    // change during a blend does not replace the stored pose.
    if (m_Action.m_nBlendFrames == 0 && blendFrames != 0 && m_Action.m_pAnimSet) {
        const bool skip = (!InRange(a, 4, 128) && !InRange(cur, 4, 128)) || cur == 38 ||
                          (IsCrouchAction(cur) && IsStandAction(a)) || (IsCrouchAction(a) && IsStandAction(cur)) ||
                          InRange(a, 146, 197);
        if (!skip) {
            // The outgoing clip, time, mirror and pose are stored here, before the assignments
            // further down overwrite them.
            m_Action.m_nBlendFromTime = m_Action.m_nActionTime;
            m_Action.m_nBlendFrames = blendFrames;
            m_Action.m_nBlendFromAction = cur;
            m_Action.m_bBlendFromMirror = m_Action.m_bActionMirror;
            m_Action.m_nBlendFromRotation =
                -GetActionRotAngle(m_Action.m_bActionMirror ? GetMirroredAction(cur) : cur);
            M3DXVector4f pose[24];
            m_Action.m_pAnimSet->SetTime(m_Action.m_nActionTime * 2);
            m_Action.m_pAnimSet->CalculateAnimationTranform_Cache(pose);
            for (int i = 0; i < 24; ++i) {
                m_Action.m_BlendPose[i][0] = pose[i].x;
                m_Action.m_BlendPose[i][1] = pose[i].y;
                m_Action.m_BlendPose[i][2] = pose[i].z;
                m_Action.m_BlendPose[i][3] = pose[i].w;
            }
        }
    }

    m_Action.m_nAction = a;
    m_Action.m_bActionMirror = mirror;
    const bool mirrorFiles = MatchHost()->UsesMirroredClipFiles();
    // A mirrored clip may be a separate file with its own number. That number is used only for
    // loading, while m_nAction keeps the unmirrored one.
    const int loaded = (mirrorFiles && mirror) ? GetMirroredAction(a) : a;
    // A nonzero scale shortens the start to three quarters, so 5120 becomes 3840.
    m_Action.m_nActionTime = scale ? start * 3 / 4 : start;
    _AnimationSetInfo* info = m_pAnimLibrary ? m_pAnimLibrary->GetAnimationSetInfo(loaded) : nullptr;
    // The clip's interpolators run at twice the action time, so the clip's
    // length in action time is half its period.
    m_Action.m_nActionLength = info ? info->m_nPeriod >> 1 : 0;
    // This can cancel the blend begun above: when the host has no mirrored clip files, or when a
    // mirrored clip has no mirrored number of its own.
    if ((mirror && GetMirroredAction(a) == a) || !mirrorFiles)
        m_Action.m_nBlendFrames = 0;
    m_Action.m_nActionLoops = 0;
    m_Action.m_pAnimSet = info ? info->m_pSet : nullptr;
    return 0;
}

void CPlayer::AdvanceFrame()
{
    const int t = GetTickTimeOffset(true);
    // A 33 ms tick advances the clip by 512 units, one clip frame. The clip's own speed
    // coefficient is already in t.
    m_Action.m_nActionTime += t * kActionUnitsPerFrame / kNominalFrameMs;
    if (m_Action.m_nActionTime >= m_Action.m_nActionLength) {
        const int b = m_Move.m_nBehavior;
        switch (b) {
        case 0: case 1: case 2: case 3: case 4: case 5: case 11: case 12: case 13: case 14: case 15: case 16:
        case 72: case 73: case 78: case 79: case 139: case 150: case 161: case 162: case 163: case 174: case 191:
        case 192: case 195: case 197: case 198: case 199: case 252: case 253:
            // Looping clips subtract the length instead of going to 0, so the overshoot is kept:
            // 10300 in a clip of 10240 continues at 60.
            m_Action.m_nActionTime -= m_Action.m_nActionLength;
            ++m_Action.m_nActionLoops;
            break;
        case 7: case 8: case 9: case 10:
            m_Action.m_nActionTime -= m_Action.m_nActionLength;
            ++m_Action.m_nActionLoops;
            // The time is wrapped first because SetBehavior carries it into the run clip. If the
            // shove lock still holds an outfield player, the call returns early and the struggle
            // simply loops.
            SetBehavior(m_Move.m_nSpeed > (int)m_Move.m_nSpeedRun ? kBehRunFast : kBehRun, 1);
            break;
        case kBehInjuredFall:
            // The opening part plays once and later rounds repeat from 13312. An overshoot of 200
            // continues at 13512.
            m_Action.m_nActionTime = m_Action.m_nActionTime - m_Action.m_nActionLength + kInjuredLoopTime;
            ++m_Action.m_nActionLoops;
            break;
        case 245: case 246:
            // The time goes back to the same point whenever the end is reached, dropping the
            // overshoot, so the tail of the clip repeats.
            m_Action.m_nActionTime = kGetUpHoldTime;
            ++m_Action.m_nActionLoops;
            break;
        default:
            // Other clips stop on their last moment. The loop count is set to 1, not raised, so it
            // stays at 1 however long the pose is held.
            m_Action.m_nActionTime = m_Action.m_nActionLength;
            m_Action.m_nActionLoops = 1;
            break;
        }
    }
    // The count falls by one per call whatever the tick length. At 0, SetCurrentAction may start a
    // new blend.
    if (m_Action.m_nBlendFrames != 0)
        --m_Action.m_nBlendFrames;
    // This runs last, after a finished struggle clip may have changed the behaviour above.
    UpdateStrugglePullAndResist();
}
