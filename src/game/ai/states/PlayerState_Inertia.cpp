/*
 * Keeps a player going after a ball he has just pushed ahead of himself, until the pad, a coach
 * preset or the loss of the ball moves him to another state. Start pushes the ball, then picks a
 * behaviour and speed from where the ball will end up. Each Update first lets the holder's input
 * or preset hand over to another state, then advances the clip clock, and last steers him to the
 * ball. The exits inside Update return at once, so the later steps don't touch the motion of a
 * state that has just begun.
 */
#include "src/game/ai/states/PlayerState_Inertia.h"

#include <algorithm>
#include <cstdlib>

#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/states/PlayerState_RunToWithBall.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"

namespace {

enum {
    kBehStand = 0,
    kBehRun = 2,
    kBehRunAlt = 4,
    kBehFastWithBall = 5,
    kBehDecelerate = 17,
    kActionDecelerate = 12,     // the decelerate clip
    kFarBallDest = 10000,       // the ball stops this far away: run fast after it
    kPushFar = 8500,            // push length above the run speed
    kPushNear = 5500,
    kTurnWithBallAngle = 1024,  // the pad this far off the body asks for a turn
    // Larger than kKeepOff, so a player standing at his normal 1000 behind the ball does not count
    // as having left it.
    kBallLeftBehind = 1799,
    kKeepOff = 1000,            // the player stays this far behind the ball
    kSlowNearBall = 2400,
    kFrameMs = 50,
};

// Frame count of a clip from the player's library; one without a record.
int ClipFrames(const CPlayer* p, int action)
{
    if (!p->m_pAnimLibrary)
        return 1;
    const _AnimationSetInfo* info = p->m_pAnimLibrary->GetAnimationSetInfo(action);
    return (info && info->m_nFrames > 0) ? info->m_nFrames : 1;
}

// The start offset of a behaviour's key-frame record, kept within its clip.
int StartOffset(const CPlayer* p, int behavior)
{
    _PlayerKeyFrameInfo info;
    if (!GetPlayerKeyFrameInfo(behavior, &info))
        return 0;
    const int frames = ClipFrames(p, GetPlayerActionFromBehavior(behavior));
    const int lead = info.m_nLeadFrames;
    // A lead of 8 in a 6-frame clip gives 5, the last frame; a clip without a record counts as one
    // frame and gives 0.
    return lead < frames ? lead : frames - 1;
}

}  // namespace

void CPlayerState_Inertia::Initialize(CPlayer* player)
{
    CPlayerState::Initialize(player);
    m_nDecelFrames = ClipFrames(player, kActionDecelerate) - 1;
}

void CPlayerState_Inertia::SendBallDribble()
{
    if (!m_pBall)
        return;
    const _PlayerMove& mv = *m_pMotion;
    // Reads the speed the player arrived with, so Start must call this before it picks the new,
    // often lower, speed.
    const int len = mv.m_nSpeed > (int)mv.m_nSpeedRun ? kPushFar : kPushNear;
    const M3DXVector3 ahead = m_nInputDegree >= 0 ? CVectorHelper::Vec3FromDegreeAndLen(len, m_nInputDegree)
                                                  : CVectorHelper::Vec3FromDirAndLen(len, mv.m_nDir);
    m_pBall->SetBallOutTo(FOOTBALL_STATE_REFLECT, mv.m_vPos.x + ahead.x, mv.m_vPos.z + ahead.z, 0, 0, 0, 0, -1, -1);
}

void CPlayerState_Inertia::Start(void* param)
{
    CPlayerState::Start(param);
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    m_nFrame = m_nElapsedMs = m_nPrevFrame = 0;
    // Without the ball nothing is pushed and the motion stays as it was; the first Update then
    // sends him to wait.
    if (pl->GetShareBallOwner() != pl)
        return;
    // The clip library may have been linked after the state was.
    m_nDecelFrames = ClipFrames(pl, kActionDecelerate) - 1;
    // A skill move the pad asks for takes over at once.
    if (pl->CheckSpecialDribbleInput())
        return;
    CInput* pad = pl->m_pInput;
    if (pad)
        pad->ClearCache(1, pl->m_CoachPreset.m_nKind == 0 ? 1 : 0);
    m_nInputDegree = pad ? pad->GetDegree() : -1;
    // A pending special move on the pad holds the push back; a player without a pad still pushes,
    // along his facing.
    if (!pad || pad->m_nSpecialMove == 0)
        SendBallDribble();
    m_vStartPos = mv.m_vPos;
    // Falls back to his own position, so without a ball the distance is 0 and the far case cannot
    // be chosen.
    M3DXVector3 dest = mv.m_vPos;
    if (m_pBall) {
        int frame = 0;
        m_pBall->GetBallCurrentDest(&dest, &frame);
    }
    const int dist = CVectorHelper::Distance(dest.x - mv.m_vPos.x, dest.z - mv.m_vPos.z);
    int behavior;
    // A ball ending 12000 away is chased at the fast speed. At 8500 a player above run speed drops
    // to run speed with the decelerate behaviour, and a slower one takes the mean: walk 100 and
    // run 200 give 150.
    if (dist > kFarBallDest) {
        behavior = kBehFastWithBall;
        mv.m_nSpeed = mv.m_nSpeedFastBall;
    } else if (mv.m_nSpeed > (int)mv.m_nSpeedRun) {
        behavior = kBehDecelerate;
        mv.m_nSpeed = mv.m_nSpeedRun;
    } else {
        behavior = kBehRun;
        mv.m_nSpeed = (mv.m_nSpeedWalk + mv.m_nSpeedRun) / 2;
    }
    pl->SetBehavior(behavior, 0);
    mv.m_vVelocity = m_nInputDegree >= 0 ? CVectorHelper::Vec3FromDegreeAndLen(mv.m_nSpeed, m_nInputDegree)
                                         : CVectorHelper::Vec3FromDirAndLen(mv.m_nSpeed, mv.m_nDir);
    m_nFrame = m_nPrevFrame = StartOffset(pl, mv.m_nBehavior);
    // The clock must match the start frame, because Update derives the frame from it: offset 4
    // gives 200 ms, which divides back to 4.
    m_nElapsedMs = kFrameMs * m_nFrame;
}

void CPlayerState_Inertia::Update()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    const bool holder = pl->GetShareBallOwner() == pl;
    const M3DXVector3 ball = m_pBall ? m_pBall->GetPosition() : mv.m_vPos;
    const int dx = ball.x - mv.m_vPos.x, dz = ball.z - mv.m_vPos.z;
    const int ballDist = CVectorHelper::Distance(dx, dz);
    // 1. The pad.
    CInput* pad = pl->m_nControl != PLAYER_CONTROL_CPU ? pl->m_pInput : nullptr;
    // -1 stands for no direction held, and also for a CPU player, whose pad is ignored here though
    // Start reads it.
    const int heldDir = pad ? pad->GetHoldDirection() : -1;
    const int heldDegree = (pad && heldDir >= 0) ? pad->GetDegree() : -1;
    // 2. The ball holder: a kick or a skill move the pad asks for; with no
    // direction held he stops the ball when he can, with one he turns or runs
    // on with it. Under a coach preset the preset's action, else he keeps
    // walking after the ball.
    if (holder && pl->m_CoachPreset.m_nKind == 0) {
        int8_t started = 0;
        pl->CheckForInputAction(&started);
        // The state is compared too, since the input check may have replaced it without setting
        // the flag.
        if (started || pl->m_pCurState != this)
            return;
        if (pl->CheckSpecialDribbleInput())
            return;
        if (heldDir < 0) {
            _PlayerGetBallParam reception;
            if (FindStopTrap(pl, &reception)) {
                SetComplete(true);
                StartTrapFromReception(pl, reception);
                return;
            }
        } else if (pad && pad->m_nSpecialMove == 0) {
            // Angles are 16-bit, so 1024 is about 5.6 degrees. When the pad gives no angle, the
            // coarse directions are compared instead.
            const bool turned = heldDegree >= 0
                                    ? std::abs(CVectorHelper::DegreeDiff(mv.m_nAngle, heldDegree)) > kTurnWithBallAngle
                                    : heldDir != (int)mv.m_nDir;
            if (turned || ballDist > kBallLeftBehind) {
                _PlayerGetBallParam reception;
                if (pl->GetPlayerGetBallAction(PLAYERGETBALL_RECEIVE, heldDir, nullptr, &reception, 0, -1)) {
                    SetComplete(true);
                    StartTurnOnWithBallFromReception(pl, reception, heldDir, 0);
                    return;
                }
                // No reception was found, so he runs straight at the ball and tries again at the
                // next update.
                mv.m_nSpeed = mv.m_nSpeedRun;
                mv.m_vVelocity = CVectorHelper::Vec3FromCoordinateAndLen(mv.m_nSpeed, dx, dz);
                if (mv.m_nBehavior != kBehRun)
                    pl->SetBehavior(kBehRun, 0);
            } else {
                SetComplete(true);
                _State_Param_RunToWithBall rec;
                rec.m_bFast = 1;
                pl->SetState(PLAYER_STATE_RUNTOWITHBALL, &rec);
                return;
            }
        }
    } else if (holder) {
        if (pl->CheckCoachPresetAction())
            return;
        int speed = 0;
        // The speed never exceeds the gap left to the keep-off distance: at 1150 with a run speed
        // of 200 it is 150, and at 1000 or less it is 0 and he stands.
        if (ballDist > kKeepOff)
            speed = std::min((int)mv.m_nSpeedRun, ballDist - kKeepOff);
        mv.m_nSpeed = speed;
        mv.m_vVelocity = CVectorHelper::Vec3FromCoordinateAndLen(speed, dx, dz);
        const int behavior = speed > 0 ? kBehRun : kBehStand;
        if (mv.m_nBehavior != behavior)
            pl->SetBehavior(behavior, 0);
    }
    // 3. Counters; near the ball a fast run slows down.
    m_nPrevFrame = m_nFrame;
    m_nElapsedMs += pl->GetTickTimeOffset(true);
    m_nFrame = m_nElapsedMs / kFrameMs;
    if ((mv.m_nBehavior == kBehRunAlt || mv.m_nBehavior == kBehFastWithBall) && ballDist < kSlowNearBall) {
        // The clock restarts with the new clip, otherwise the old frame count could already be
        // past the decelerate clip's end.
        m_nFrame = m_nPrevFrame = m_nElapsedMs = 0;
        pl->SetBehavior(kBehDecelerate, 0);
        mv.m_nSpeed = (mv.m_nSpeedWalk + mv.m_nSpeedRun) / 2;
        mv.m_vVelocity = m_nInputDegree >= 0 ? CVectorHelper::Vec3FromDegreeAndLen(mv.m_nSpeed, m_nInputDegree)
                                             : CVectorHelper::Vec3FromDirAndLen(mv.m_nSpeed, mv.m_nDir);
    } else if (mv.m_nBehavior == kBehDecelerate && m_nFrame >= m_nDecelFrames) {
        m_nFrame = m_nPrevFrame = m_nElapsedMs = 0;
        pl->SetBehavior(kBehDecelerate, 0);
    }
    // 4. Without the ball he stands; with it he follows it.
    if (!holder) {
        // Uses the ownership read at the top of the update, after the counters have moved on.
        SetComplete(true);
        pl->SetState(PLAYER_STATE_WAIT, nullptr);
        return;
    }
    // This step has the last word on a holder's velocity; what the steps above pass on to it is
    // the speed. The cap keeps him from running inside the keep-off distance, and m_nSpeed itself
    // is left uncapped.
    if (ballDist > kKeepOff) {
        int speed = mv.m_nSpeed;
        if (speed > ballDist - kKeepOff)
            speed = ballDist - kKeepOff;
        mv.m_vVelocity = CVectorHelper::Vec3FromCoordinateAndLen(speed, dx, dz);
        const int toBall = CVectorHelper::DegreeFromCoordinate(dx, dz);
        mv.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(toBall);
        // He faces the ball's exact angle only while the pad points the same way; otherwise his
        // body snaps to the angle of the rounded direction.
        const bool padToBall = heldDir >= 0 && heldDir == (int)mv.m_nDir;
        mv.m_nAngle = (uint16_t)(padToBall ? toBall : CVectorHelper::DegreeFromDir(mv.m_nDir));
    } else {
        // Inside the keep-off distance he is placed rather than moved: exactly 1000 behind the
        // ball along his unchanged direction, at height 0. With the ball 600 straight ahead he is
        // set back by 400.
        mv.m_vVelocity = M3DXVector3(0, 0, 0);
        const M3DXVector3 back = CVectorHelper::Vec3FromDirAndLen(kKeepOff, mv.m_nDir);
        mv.m_vPos = M3DXVector3(ball.x - back.x, 0, ball.z - back.z);
    }
}
