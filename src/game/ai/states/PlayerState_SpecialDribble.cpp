/*
 * Plays scripted skill moves with the ball, each a timed series of body velocities and ball pushes
 * measured from the facing at the start. Start sizes the clip, sets the clock and gives the
 * opening velocity that brings the player to the ball. Each Update first lets the pad or a coach
 * preset break the move off, then runs the script, and only then advances the clock. The touch
 * flags stop a push from repeating, and a flip-flap whose second touch succeeded hands its ball
 * target to the run-with-ball state.
 */
#include "src/game/ai/states/PlayerState_SpecialDribble.h"

#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/VarsManager.h"

namespace {

// Clip frames last 50 ms, so the scripts' millisecond marks correspond to frames: 150 ms is frame
// 3 and 400 ms is frame 8.
enum {
    kFrameMs = 50,
    kTouchHigh = 3840,
    kTouchHalfLength = 150,
    kDragBackPadFrame = 12,       // the drag-back listens to the pad from here on
    kBreakOffDirs = 6,            // the drag-back turns only toward the front
    kCrossOverPushFrame = 5,
    kCrossOverPushExtra = 1200,
    kCrossOverPushFrames = 6,
};

// The mask lets callers add or subtract sixteenths freely: direction 1 minus 2 becomes 15, and
// adding 8 gives the opposite direction.
M3DXVector3 V(int len, int dir) { return CVectorHelper::Vec3FromDirAndLen(len, dir & 15); }

M3DXVector3 VDeg(int len, int degree) { return CVectorHelper::Vec3FromDegreeAndLen(len, degree & 0xFFFF); }

int GroundLength(const M3DXVector3& v) { return CVectorHelper::Distance(v.x, v.z); }

}  // namespace

void CPlayerState_SpecialDribble::Initialize(CPlayer* player) { CPlayerState::Initialize(player); }

bool CPlayerState_SpecialDribble::IsFocus() const { return m_pPlayer->GetShareBallOwner() == m_pPlayer; }

// Depends on the tick length as well as the clock, so Update must refresh that length before a
// script runs.
bool CPlayerState_SpecialDribble::At(int ms) { return m_pPlayer->IsCanEnterKeyFrame(m_nElapsedMs, ms, m_nFrameMs) != 0; }

// A ball without an owner may be touched; one owned by somebody else may not, even when it is
// within reach.
bool CPlayerState_SpecialDribble::CheckCanTouchBall(int reach, int dir)
{
    CPlayer* owner = m_pPlayer->GetShareBallOwner();
    if (owner && owner != m_pPlayer)
        return false;
    return m_pPlayer->CheckCanCollideBall(reach, dir & 15, 0, kTouchHigh, kTouchHalfLength, 0, -1);
}

void CPlayerState_SpecialDribble::SendBallToDest(const M3DXVector3& target, int endSpeed)
{
    if (m_pBall)
        m_pBall->SetBallOutTo(FOOTBALL_STATE_REFLECT, target.x, target.z, 0, endSpeed, 0, 0, -1, -1);
}

// The ball is sent as far as he runs in six frames plus a lead of 1,200. At speed 500 that is 6 x
// 500 + 1,200 = 4,200 ahead of him.
void CPlayerState_SpecialDribble::PushCrossOver(int speed)
{
    if (!m_pBall)
        return;
    const M3DXVector3 t = m_pMotion->m_vPos + V(speed * kCrossOverPushFrames + kCrossOverPushExtra, m_nFacing);
    m_pBall->SetBallOutTo(FOOTBALL_STATE_REFLECT, t.x, t.z, 0, 0, 0, 0, VarsManager::getVar(VAR_TURN45_FRIC), -1);
}

// The order matters: the facing is stored before the openings use it, and the clip is measured
// before the end frame is set. Without a record only the frame counters and flags are reset.
void CPlayerState_SpecialDribble::Start(void* param)
{
    CPlayerState::Start(param);
    m_nFrame = m_nPrevFrame = 0;
    m_bTouched[0] = m_bTouched[1] = m_bTouched[2] = 0;
    m_bRanWithBall = 0;
    if (!param)
        return;
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    m_Param = *static_cast<const _State_Param_SpecialDribble*>(param);
    m_nBehavior = m_Param.m_nBehavior;
    // Fixed for the whole move. The scripts and the final turn are relative to it, not to the
    // player's current direction.
    m_nFacing = mv.m_nDir;
    m_vBallTarget = m_pBall ? m_pBall->GetPosition() : mv.m_vPos;

    // 1. Length of the move, clock, clip.
    const int action = GetPlayerActionFromBehavior(m_nBehavior);
    // Without a library or a usable clip the length counts as one frame, and the end frame is then
    // raised to 1.
    int frames = 1;
    if (pl->m_pAnimLibrary) {
        const _AnimationSetInfo* info = pl->m_pAnimLibrary->GetAnimationSetInfo(action);
        if (info && info->m_nFrames > 0)
            frames = info->m_nFrames;
    }
    // A clip of 20 frames ends at frame 19, or at 18 for the cross-over.
    m_nEndFrame = frames - (m_nBehavior == BEH_CROSSOVER ? 2 : 1);
    if (m_nEndFrame < 1)  // a clip too short for the move still ends
        m_nEndFrame = 1;
    // The clock starts one tick in, while the frame number stays 0 until the first Update
    // recomputes it.
    m_nFrameMs = pl->GetTickTimeOffset(true);
    m_nElapsedMs = m_nFrameMs;
    pl->SetBehavior(m_nBehavior, 1);
    ++mv.m_nSpecialDribbleCount;

    // 2. The training match's skill-move lessons: 14 cross-over, 15
    // flip-flap, 16 roulette.
    CTeamManager* tm = pl->m_pShare ? pl->m_pShare->m_pTeamManager : nullptr;
    CDevice* device = tm ? tm->m_pDevice : nullptr;
    if (device && device->GetAIType() == AI_TYPE_TRAINING_MATCH) {
        // Stays -1 for moves without a lesson, such as the drag-back, so these never advance the
        // training.
        int lesson = -1;
        if (m_nBehavior == BEH_CROSSOVER)
            lesson = 14;
        else if (m_nBehavior == BEH_FLIPFLAP || m_nBehavior == BEH_FLIPFLAP_MIRROR)
            lesson = 15;
        else if (m_nBehavior == BEH_ROULETTE || m_nBehavior == BEH_ROULETTE_MIRROR)
            lesson = 16;
        if (lesson >= 0 && device->IsTrainingStateComplete((_TrainingState)lesson, 0))
            device->SetNextTrainingState((_TrainingState)(lesson + 1));
    }

    // 3. The opening of each move.
    const M3DXVector3 P = mv.m_vPos;
    // Falls back to the present ball position, or the player's own without a ball, so the openings
    // below always have a point to steer to.
    M3DXVector3 ahead = m_pBall ? m_pBall->GetPosition() : P;
    switch (m_nBehavior) {
    case BEH_CROSSOVER:
        mv.m_nSpeed = mv.m_nSpeedRun;
        mv.m_vVelocity = V(mv.m_nSpeedRun, m_nFacing);
        PushCrossOver(mv.m_nSpeedRun);
        break;
    case BEH_FLIPFLAP:
    case BEH_FLIPFLAP_MIRROR: {
        if (m_pBall)
            m_pBall->GetFutureFramePos(3, &ahead);
        // The player is to stand 300 behind the ball's predicted place after 3 frames, which is
        // when the flip-flap tries its first touch at 150 ms. A point 900 away gives 300 a frame.
        const M3DXVector3 point = ahead - V(300, m_nFacing);
        mv.m_vVelocity = (point - P) / 3;
        mv.m_vVelocity.y = 0;  // players move on the ground
        mv.m_nSpeed = GroundLength(mv.m_vVelocity);
        mv.m_fSpeed = (float)mv.m_nSpeed;
        break;
    }
    case BEH_DRAGBACK:
        mv.m_vVelocity = m_Param.m_vMove / 4;
        mv.m_nSpeed = GroundLength(mv.m_vVelocity);
        break;
    case BEH_ROULETTE:
    case BEH_ROULETTE_MIRROR: {
        // Six clip frames are 300 ms, the time of the roulette's first touch. The real frame count
        // allows for the clip's playing rate.
        const float n = pl->GetAnimRealFrame(action, 6.0f);
        if (m_pBall)
            m_pBall->GetFutureFramePos(n, &ahead);
        const M3DXVector3 point = ahead - V(1500, m_nFacing);
        // Works in tenths of a frame to keep a fraction: 3,000 units over 7.5 frames gives 30,000
        // / 75 = 400 a frame.
        int div = (int)(10.0f * n);
        if (div < 1)  // a clip speed that would make the divisor 0
            div = 1;
        mv.m_vVelocity = (point - P) * 10 / div;
        mv.m_vVelocity.y = 0;
        mv.m_nSpeed = GroundLength(mv.m_vVelocity);
        mv.m_fSpeed = (float)mv.m_nSpeed;
        break;
    }
    default: {
        if (m_pBall)
            m_pBall->GetFutureFramePos(4, &ahead);
        // Other moves aim 1,800 behind the ball's place four frames on. Update has no script for
        // them, so this opening is not followed by further pushes.
        const M3DXVector3 point = ahead - V(1800, m_nFacing);
        mv.m_vVelocity = (point - P) / 4;
        mv.m_vVelocity.y = 0;
        mv.m_nSpeed = GroundLength(mv.m_vVelocity);
        break;
    }
    }
}

// True makes Update return at once, without running the script or the clock. The player must own
// the ball, and the drag-back does not listen before frame 12, after both of its pushes.
bool CPlayerState_SpecialDribble::CheckBreakOff()
{
    CPlayer* pl = m_pPlayer;
    if (!IsFocus())
        return false;
    const bool listens =
        m_nBehavior == BEH_CROSSOVER || (m_nBehavior == BEH_DRAGBACK && m_nFrame >= kDragBackPadFrame);
    if (!listens)
        return false;
    // A coach preset takes precedence: while one is set the pad is not consulted, whatever the
    // preset's check returns.
    if (pl->m_CoachPreset.m_nKind != 0)
        return pl->CheckCoachPresetAction() != 0;
    // A computer-controlled player is treated as having no pad, which leaves the angle at -1 and
    // lets the move play on.
    CInput* pad = (pl->m_pInput && pl->m_nControl != PLAYER_CONTROL_CPU) ? pl->m_pInput : nullptr;
    const int degree = pad ? pad->GetDegree() : -1;
    if (degree < 0)
        return false;
    const int d = CVectorHelper::DirFromDegree(degree);
    // The cross-over yields to every direction except its own. The drag-back accepts up to 6
    // sixteenths either way, 135 degrees: from facing 0, direction 10 turns him but 7, 8 and 9 do
    // not.
    const bool turn = m_nBehavior == BEH_CROSSOVER ? d != m_nFacing
                                                   : std::abs(CVectorHelper::DirDiff(m_nFacing, d)) <= kBreakOffDirs;
    if (!turn)
        return false;
    // The turn needs a reception action for the new direction. If none is found the move
    // continues, so completion is marked only after this succeeds.
    _PlayerGetBallParam reception;
    if (!pl->GetPlayerGetBallAction(PLAYERGETBALL_RECEIVE, d, nullptr, &reception, 0, -1))
        return false;
    SetComplete(true);
    StartTurnOnWithBallFromReception(pl, reception, d, 0);
    return true;
}

// side +1 for the flip-flap 141, -1 for its mirror 142.
void CPlayerState_SpecialDribble::FlipFlap(int side)
{
    _PlayerMove& mv = *m_pMotion;
    const int f = m_nFacing;
    const M3DXVector3 P = mv.m_vPos;
    // Body and ball change together here: if the touch fails, the opening velocity is kept.
    if (At(150) && !m_bTouched[0] && CheckCanTouchBall(0, f)) {
        m_bTouched[0] = 1;
        mv.m_nSpeed = 300;
        mv.m_vVelocity = V(300, f + 2 * side) + V(200, f);
        const int u = CVectorHelper::DegreeFromDir((f + side) & 15);
        // The ball goes 22.5 degrees to the feint side: 1,500 at once plus five frames of 300 that
        // way and 200 forward, in total 3,000 and 1,000.
        m_vBallTarget = P + VDeg(1500, u) + (VDeg(300, u) + V(200, f)) * 5;
        SendBallToDest(m_vBallTarget, 4);
    }
    // The body swings to the other side whether or not the ball is reached. A successful touch
    // sends the ball 6,750 that way and slows him to walking speed. The stored target changes only
    // then, since the closing run uses it.
    if (At(400)) {
        const int a = f - 2 * side;
        mv.m_nSpeed = 675;
        mv.m_vVelocity = V(675, a) + V(200, f);
        const M3DXVector3 target = P + V(675, a) * 10;
        if (!m_bTouched[1]) {
            if (CheckCanTouchBall(1200, f)) {
                m_bTouched[1] = 1;
                m_vBallTarget = target;
                SendBallToDest(target, 13);
                m_bRanWithBall = 1;
                mv.m_nSpeed = mv.m_nSpeedWalk;
                mv.m_vVelocity = V(mv.m_nSpeedWalk, a);
            } else {
                m_bRanWithBall = 0;
            }
        }
    }
    // Clears the touches and accelerates out of the move, but leaves the run-with-ball flag for
    // the end of Update.
    if (At(750)) {
        m_bTouched[0] = m_bTouched[1] = 0;
        mv.m_nSpeed = mv.m_nSpeedRun;
        mv.m_vVelocity = V(mv.m_nSpeedRun, f - 2 * side) + V(200, f);
    }
}

// Both roulette directions run this same script; it has no sideways part. Each step tests its
// touch separately, so a missed one does not prevent the next.
void CPlayerState_SpecialDribble::Roulette()
{
    _PlayerMove& mv = *m_pMotion;
    const int f = m_nFacing;
    const M3DXVector3 P = mv.m_vPos;
    if (At(300)) {
        mv.m_nSpeed = 450;
        mv.m_vVelocity = V(450, f);
        // At 450 a frame this is 12 x 450 - 4,700 = 700 ahead, a short push that keeps the ball
        // close for the turn.
        m_vBallTarget = P + mv.m_vVelocity * 12 - V(4700, f);
        if (!m_bTouched[0] && CheckCanTouchBall(1800, f)) {
            m_bTouched[0] = 1;
            SendBallToDest(m_vBallTarget, 3);
        }
    }
    if (At(500)) {
        mv.m_vVelocity = V(mv.m_nSpeed, f);
        m_vBallTarget = P + mv.m_vVelocity * 6;
        // The ball is now sought behind the original facing. The push goes 6 x 450 = 2,700 forward
        // when the first step set the speed.
        if (!m_bTouched[1] && CheckCanTouchBall(1200, f + 8)) {
            m_bTouched[1] = 1;
            SendBallToDest(m_vBallTarget, 19);
        }
    }
    if (At(550)) {
        // The last push reaches furthest, 16 frames of movement or 7,200 at speed 450, and the
        // ball must be within a shorter reach of 600.
        m_vBallTarget = P + mv.m_vVelocity * 16;
        if (!m_bTouched[2] && CheckCanTouchBall(600, f + 8)) {
            m_bTouched[2] = 1;
            SendBallToDest(m_vBallTarget, 19);
        }
    }
    if (At(650))
        m_bTouched[0] = m_bTouched[1] = m_bTouched[2] = 0;
}

// Pushes the ball without a touch test; owning it is enough. Frame 2 rolls it 2,200 behind him
// while he steps back at 240 a frame. Frame 8 sends it to 300 in front of him while he still moves
// back, leaving it ahead for the turn the pad may request.
void CPlayerState_SpecialDribble::DragBack()
{
    _PlayerMove& mv = *m_pMotion;
    const int f = m_nFacing;
    if (!IsFocus())
        return;
    if (AtFrame(2)) {
        m_vBallTarget = mv.m_vPos + V(2200, f + 8);
        SendBallToDest(m_vBallTarget, 3);
        mv.m_nSpeed = 240;
        mv.m_vVelocity = V(240, f + 8);
    }
    if (AtFrame(8)) {
        m_vBallTarget = mv.m_vPos + V(300, f);
        SendBallToDest(m_vBallTarget, 1);
        mv.m_nSpeed = 300;
        mv.m_vVelocity = V(300, f + 8);
    }
}

// The tick length is read once and serves both the script's time tests and the clock, so the two
// cannot disagree within an update.
void CPlayerState_SpecialDribble::Update()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    m_nFrameMs = pl->GetTickTimeOffset(true);
    // 1. Break-off.
    if (CheckBreakOff())
        return;
    // 2. The move's script.
    switch (m_nBehavior) {
    case BEH_FLIPFLAP: FlipFlap(1); break;
    case BEH_FLIPFLAP_MIRROR: FlipFlap(-1); break;
    case BEH_ROULETTE:
    case BEH_ROULETTE_MIRROR: Roulette(); break;
    case BEH_DRAGBACK: DragBack(); break;
    case BEH_CROSSOVER:
        if (IsFocus() && AtFrame(kCrossOverPushFrame))
            PushCrossOver(mv.m_nSpeed);
        break;
    default: break;
    }
    // 3. Clock.
    m_nElapsedMs += m_nFrameMs;
    m_nPrevFrame = m_nFrame;
    m_nFrame = m_nElapsedMs / kFrameMs;
    const int half = m_nEndFrame / 2;
    // Comparing with the previous frame catches the crossing of the midpoint even if a long tick
    // skips it. With end frame 18, going from 8 to 10 triggers this.
    if (m_nFrame >= half && m_nPrevFrame < half) {
        pl->ClearSpecialDribble();
        if (m_nBehavior >= BEH_FLIPFLAP && m_nBehavior <= BEH_DRAGBACK)
            pl->ClearInputCache(0, 1);
    }
    // 4. The end of the move.
    if (m_nFrame < m_nEndFrame)
        return;
    // The final facing matches the side the ball was taken to, opposite to the feint: facing 1
    // becomes 15 for the flip-flap and 3 for its mirror.
    if (m_nBehavior == BEH_FLIPFLAP || m_nBehavior == BEH_FLIPFLAP_MIRROR) {
        const int side = m_nBehavior == BEH_FLIPFLAP ? -2 : 2;
        mv.m_nDir = (uint16_t)((m_nFacing + side) & 15);
        mv.m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(mv.m_nDir);
    }
    SetComplete(true);
    // Runs on only if the second touch was made, since otherwise the stored target is not the exit
    // point. The move is marked complete before the new state is requested.
    if ((m_nBehavior == BEH_FLIPFLAP || m_nBehavior == BEH_FLIPFLAP_MIRROR) && m_bRanWithBall) {
        _State_Param_RunToWithBall rec;
        rec.m_bFast = 1;
        rec.m_vDest = m_vBallTarget;
        pl->SetState(PLAYER_STATE_RUNTOWITHBALL, &rec);
    }
}
