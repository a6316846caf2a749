/*
 * Pushes the ball sideways across the body in timed cycles, then turns the player to run along
 * that side. Start fixes the side direction, plays the clip and sends the first push; Update
 * counts 50 ms frames and drives a step counter. Steps 1 to 3 start another cycle when theirs runs
 * out, and step 4 leads to the ending. The touch is tried once a cycle at the key frame, and a
 * miss jumps to step 4. The pad can ask for the ending early or hand the ball to another turn.
 * Both methods move the player through his shared motion record.
 */
#include "src/game/ai/states/PlayerState_DribbleSide.h"

#include <cstdlib>

#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"

namespace {

enum {
    kBehSideLeft = 78,
    kBehSideRight = 79,
    kBehTurnRunRight = 44,       // turn out of the side dribble to run along the side
    kBehTurnRunLeft = 45,
    kBehFollowOnA = 48,          // follow-on clips of a turn with the ball
    kBehFollowOnB = 229,
    kActionSide = 48,            // the side-dribble clip
    kBreakPush = 4000,
    kLastPush = 4800,
    kTurnPush = 7200,
    kAheadOfBody = 1200,
    kEndReach = 200,
    kEndHeight = 2000,
    kFrameMs = 50,
};

// Reception modes of a turn out of the side dribble.
enum { kReceiveSideRight = 5, kReceiveSideLeft = 6 };

}  // namespace

int CPlayerState_DribbleSide::ClipFrames(int action) const
{
    if (!m_pPlayer || !m_pPlayer->m_pAnimLibrary)
        return 1;
    const _AnimationSetInfo* info = m_pPlayer->m_pAnimLibrary->GetAnimationSetInfo(action);
    return (info && info->m_nFrames > 0) ? info->m_nFrames : 1;
}

void CPlayerState_DribbleSide::Initialize(CPlayer* player) { CPlayerState::Initialize(player); }

// Needs m_nSideDir, and for the body form also m_KeyFrame and m_nCycleFrames, to be set
// beforehand. percent reaches the ball only when fromPlayerOnly is set; otherwise the cycle length
// less one is passed in another argument and the caller's percent has no effect.
void CPlayerState_DribbleSide::SendBallReflect(int length, int percent, int fromPlayerOnly)
{
    if (!m_pBall)
        return;
    const _PlayerMove& mv = *m_pMotion;
    M3DXVector3 target = mv.m_vPos + CVectorHelper::Vec3FromDirAndLen(length, m_nSideDir);
    if (!fromPlayerOnly) {
        target += CVectorHelper::Vec3FromDirAndLen(m_KeyFrame.m_nContactDist, mv.m_nDir);
        m_pBall->SetBallOutTo(FOOTBALL_STATE_REFLECT, target.x, target.z, 0, 0, m_nCycleFrames - 1, 0, -1, -1);
    } else {
        m_pBall->SetBallOutTo(FOOTBALL_STATE_REFLECT, target.x, target.z, percent, 0, 0, 0, -1, -1);
    }
}

void CPlayerState_DribbleSide::Start(void* param)
{
    CPlayerState::Start(param);
    m_nFrame = m_nElapsedMs = m_nPrevFrame = 0;
    m_bKeyFrameDone = 0;
    if (!param)
        return;
    const _State_Param_DribbleSide& rec = *static_cast<const _State_Param_DribbleSide*>(param);
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    m_bLeft = rec.m_bLeft ? 1 : 0;
    m_pInput = (pl->m_pInput && pl->m_nControl != PLAYER_CONTROL_CPU) ? pl->m_pInput : nullptr;
    m_nStep = 1;
    m_nCycleFrames = ClipFrames(kActionSide) - 1;
    // ClipFrames falls back to 1, which would leave a cycle of 0 frames here; a cycle lasts at
    // least one frame.
    if (m_nCycleFrames < 1)
        m_nCycleFrames = 1;
    const int behavior = m_bLeft ? kBehSideLeft : kBehSideRight;
    GetPlayerKeyFrameInfo(behavior, &m_KeyFrame);
    pl->SetBehavior(behavior, 1);
    // Directions count 0 to 15, so 4 is a quarter turn and the mask wraps the result: facing 2 and
    // going left gives -2, which becomes 14.
    m_nSideDir = (mv.m_nDir + (m_bLeft ? -4 : 4)) & 15;

    // First push across the body.
    SendBallReflect(mv.m_nSpeedRunLow * (m_nCycleFrames / 2), mv.m_nSpeedRunLow, 0);

    // Step velocity: to the contact the key frame needs, or along the side
    // at the speed that reaches the ball by the contact frame.
    const int action = GetPlayerActionFromBehavior(behavior);
    _PlayerGetBallParam reception;
    reception.m_KeyFrame = m_KeyFrame;
    M3DXVector3 vel;
    if (pl->CheckCanCollideBallInFuture(&reception, 0)) {
        // The offset to the contact is spread over the frames up to two past the key frame. The
        // floor of 1 keeps the division valid for a very short clip.
        int frames = (int)pl->GetAnimRealFrame(action, (float)(m_KeyFrame.m_nKeyFrame + 2));
        if (frames < 1)
            frames = 1;
        vel = reception.m_vContactOffset / frames;
    } else {
        int frames = (int)pl->GetAnimRealFrame(action, (float)m_KeyFrame.m_nKeyFrame);
        if (frames < 1)
            frames = 1;
        M3DXVector3 ballAt = m_pBall ? m_pBall->GetPosition() : mv.m_vPos;
        if (m_pBall)
            m_pBall->GetFutureFramePos(frames, &ballAt);
        // The distance is measured from a point 1200 ahead of the body, not from its centre, to
        // where the ball is predicted to be at the key frame.
        const M3DXVector3 from = mv.m_vPos + CVectorHelper::Vec3FromDegreeAndLen(kAheadOfBody, mv.m_nAngle);
        int speed = CVectorHelper::Distance(ballAt.x - from.x, ballAt.z - from.z) / frames;
        // The present speed is the upper limit, so this step never makes him faster: a gap of 3000
        // over 10 frames asks for 300, but a player moving at 250 stays at 250.
        const int now = CVectorHelper::Distance(mv.m_vVelocity.x, mv.m_vVelocity.z);
        if (speed > now)
            speed = now;
        vel = CVectorHelper::Vec3FromDirAndLen(speed, m_nSideDir);
    }
    // Only the ground plane counts; a height in the contact offset would otherwise lift him.
    vel.y = 0;
    m_vVelocity = vel;
    mv.m_vVelocity = vel;
    mv.m_nSpeed = CVectorHelper::Distance(vel.x, vel.z);
}

void CPlayerState_DribbleSide::Update()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    const bool holder = pl->GetShareBallOwner() == pl;
    // Chosen again on each update, so a change between pad and CPU control takes effect in the
    // middle of the dribble.
    CInput* pad = (pl->m_pInput && pl->m_nControl != PLAYER_CONTROL_CPU) ? pl->m_pInput : nullptr;
    m_pInput = pad;
    // 1. The pad turns the dribble, or asks for the turn to run along the side.
    if (holder && m_nStep <= kLastStep && pl->m_CoachPreset.m_nKind != 0 && pl->CheckCoachPresetAction())
        return;
    if (holder && m_nStep <= kLastStep && pad) {
        const int dir = m_nStep == 1 ? pad->GetHoldDirection() : pad->GetDirectionCache();
        const int beh = mv.m_nBehavior;
        // A negative direction means nothing to act on, and the follow-on clips of a turn are left
        // to play without a new request.
        if (dir >= 0 && beh != kBehFollowOnA && beh != kBehFollowOnB) {
            // Within one direction of the side counts as the side itself: with side 4, the pad
            // directions 3, 4 and 5 match. Only the step changes, so the current cycle still plays
            // to its end.
            if (std::abs(CVectorHelper::DirDiff(dir & 15, m_nSideDir)) <= 1) {
                m_nStep = kEndStep;
            } else {
                // Sent before a reception is looked for, so the push stands even when none is
                // found and the dribble carries on.
                SendBallReflect(kBreakPush, 0, 0);
                int mode = m_bLeft ? kReceiveSideLeft : kReceiveSideRight;
                _PlayerGetBallParam reception;
                if (pl->GetPlayerGetBallAction(PLAYERGETBALL_RECEIVE, dir & 15, &mode, &reception, 0, -1)) {
                    // Set before the turn takes over; the return then keeps the rest of this
                    // update from moving the player or counting frames.
                    SetComplete(true);
                    StartTurnOnWithBallFromReception(pl, reception, dir & 15, 0);
                    return;
                }
            }
        }
    }
    // 2. The touch at the key frame.
    const int frameMs = pl->GetTickTimeOffset(true);
    // The elapsed time does not yet include this tick, whose length is passed beside it. The flag
    // is set before the contact test, so a cycle gets one try whether it hits or misses.
    if (!m_bKeyFrameDone && pl->IsCanEnterKeyFrame(m_nElapsedMs, kFrameMs * m_KeyFrame.m_nKeyFrame, frameMs)) {
        m_bKeyFrameDone = 1;
        const bool touch =
            holder && pl->CheckCanCollideBall(m_KeyFrame.m_nContactDist, (mv.m_nDir + m_KeyFrame.m_nContactDir) & 15,
                                              m_KeyFrame.m_nLowHeight, m_KeyFrame.m_nHighHeight, 0,
                                              m_KeyFrame.m_nKeyFrame, m_nElapsedMs);
        if (touch) {
            if (m_nStep == kLastStep) {
                SendBallReflect(kLastPush, 0, 1);
                mv.m_nSpeed = mv.m_nSpeedRun;
            } else {
                // The push is as long as the ground he walks in a full cycle: 12 frames at 150
                // send the ball 1800 along the side.
                SendBallReflect(m_nCycleFrames * mv.m_nSpeedWalk, mv.m_nSpeedWalk, 1);
                mv.m_nSpeed = mv.m_nSpeedWalk;
            }
            mv.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(mv.m_nSpeed, m_nSideDir);
        } else {
            // No further cycle follows a miss, but this one still runs out before the ending is
            // chosen.
            m_nStep = kEndStep;
        }
    }
    // 3. The turn to run walks along the side.
    if (mv.m_nBehavior == kBehTurnRunRight || mv.m_nBehavior == kBehTurnRunLeft) {
        mv.m_nSpeed = mv.m_nSpeedWalk;
        mv.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(mv.m_nSpeed, m_nSideDir);
    }
    // 4. Counters and the end of a cycle.
    m_nPrevFrame = m_nFrame;
    m_nElapsedMs += frameMs;
    m_nFrame = m_nElapsedMs / kFrameMs;
    if (m_nFrame < m_nCycleFrames)
        return;
    if (m_nStep <= kLastStep) {
        // Step 3 passes through here too: it becomes step 4 and plays one more cycle, in which the
        // pad is no longer read, before the ending below.
        ++m_nStep;
        m_nFrame = m_nPrevFrame = m_nElapsedMs = 0;
        m_bKeyFrameDone = 0;
        if (m_pBall) {
            int frames = (int)pl->GetAnimRealFrame(m_KeyFrame.m_nAction, (float)m_KeyFrame.m_nKeyFrame);
            if (frames < 1)
                frames = 1;
            M3DXVector3 ballAt = m_pBall->GetPosition();
            m_pBall->GetFutureFramePos(frames, &ballAt);
            // He aims short of the predicted ball by the clip's reach, so that the ball and not
            // his body is at the contact point on the key frame.
            const M3DXVector3 aim = ballAt - CVectorHelper::Vec3FromDirAndLen(m_KeyFrame.m_nReach, mv.m_nDir);
            const int dx = aim.x - mv.m_vPos.x, dz = aim.z - mv.m_vPos.z;
            mv.m_nSpeed = mv.m_nSpeedWalk;
            // With no distance left there is no direction to take, and the old velocity stays.
            if (dx != 0 || dz != 0)
                mv.m_vVelocity = CVectorHelper::Vec3FromCoordinateAndLen(mv.m_nSpeed, dx, dz);
            m_vVelocity = mv.m_vVelocity;
        }
        return;
    }
    // Step 4: turn to run along the side, or finish facing it.
    if (m_pAction->m_nAction == kActionSide && pl->CheckCanCollideBall(kEndReach, mv.m_nBallDir, 0, kEndHeight, 0, -1, -1)) {
        const int behavior = m_bLeft ? kBehTurnRunLeft : kBehTurnRunRight;
        pl->SetBehavior(behavior, 1);
        SendBallReflect(kTurnPush, 0, 1);
        m_nCycleFrames = ClipFrames(GetPlayerActionFromBehavior(behavior));
        m_nFrame = m_nPrevFrame = m_nElapsedMs = 0;
        // The push of the turn has just been sent, so the key frame counts as played. The step
        // stays at 4, and the ending is reached again when the turn clip has run.
        m_bKeyFrameDone = 1;
        return;
    }
    // Direction and angle are written together so that both describe the same facing when the
    // state completes.
    mv.m_nDir = (uint16_t)m_nSideDir;
    mv.m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(m_nSideDir);
    SetComplete(true);
}
