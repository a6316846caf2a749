/*
 * Plays a celebration, reaction or walk, either in place or on the way to the destination held in
 * the motion record. Start copies its record, picks a behaviour by kind and works out how much
 * velocity to give up; Update counts 50 ms frames, applies that step and decides when the state is
 * complete. In place, the clip length governs the end; on a walk it is mainly the passing of the
 * target. A kind without a behaviour keeps the current clip, whose length then applies.
 */
#include "src/game/ai/states/PlayerState_Emotion.h"

#include <cstdlib>

#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/PlayerAnimationLibrary.h"

void CPlayerState_Emotion::Start(void* param)
{
    CPlayerState::Start(param);
    // Every caller passes a record; without one only the flags are reset.
    if (!param)
        return;
    const _State_Param_Emotion& rec = *static_cast<const _State_Param_Emotion*>(param);
    _PlayerMove& mv = *m_pMotion;
    m_nKind = rec.m_nKind;
    m_nMode = rec.m_nMode;
    m_nSpeed = rec.m_nSpeed;
    m_nFrameLimit = rec.m_nFrameLimit;
    m_vStartPos = mv.m_vPos;
    const bool walkKind = m_nKind >= kKindWalkFirst && m_nKind <= kKindWalkLast;
    // A player already at walking speed keeps his velocity, so that the slow-down clip can bring
    // it down gradually instead of in one jump. BehaviorOfKind uses the same speed limit to pick
    // that clip.
    const bool alreadyWalking = walkKind && mv.m_nSpeed >= (int)mv.m_nSpeedWalk;
    const int behavior = BehaviorOfKind(m_nKind);
    if (behavior >= 0)
        m_pPlayer->SetBehavior(behavior, 1);
    // The clip library may have been linked after the state was.
    RefreshLengths();
    // Measured after SetBehavior because it reads the clip now playing; for a kind that gives -1
    // that is the clip already running.
    m_nAnimFrames = CurrentClipFrames() - 1;
    if (m_nAnimFrames < 1)
        m_nAnimFrames = 1;

    const M3DXVector3& target = mv.m_vDest;
    if (m_nMode == kModeInPlace) {
        mv.m_nSpeed = m_nSpeed;
        mv.m_vVelocity = m_nSpeed != 0 ? CVectorHelper::Vec3FromDirAndLen(m_nSpeed, mv.m_nDir) : M3DXVector3(0, 0, 0);
    } else if (m_nMode == kModeWalk) {
        // He already stands on the target: the state is complete at once, yet the setup goes on so
        // that the counters start fresh.
        if (m_vStartPos.x == target.x && m_vStartPos.z == target.z)
            SetComplete(true);
        if (!alreadyWalking) {
            mv.m_nSpeed = m_nSpeed;
            mv.m_vVelocity =
                CVectorHelper::Vec3FromCoordinateAndLen(m_nSpeed, target.x - mv.m_vPos.x, target.z - mv.m_vPos.z);
        }
    }

    // The velocity given up per frame.
    m_vStep = M3DXVector3(0, 0, 0);
    if (m_nMode == kModeInPlace) {
        // The whole velocity is shed over the clip: 200 over 20 frames loses 10 with each update
        // and reaches zero at the end.
        m_vStep = mv.m_vVelocity;
        m_vStep /= m_nAnimFrames;
    } else if (walkKind && mv.m_nSpeed > m_nSpeed) {
        // Only the excess over the requested speed is shed, over the slowing-down clip: from 300
        // to 100 in 20 frames is 10 an update. If the walk has just set the requested speed, there
        // is no excess and the step stays zero.
        m_vStep = CVectorHelper::Vec3FromCoordinateAndLen(mv.m_nSpeed - m_nSpeed, target.x - mv.m_vPos.x,
                                                          target.z - mv.m_vPos.z);
        m_vStep /= m_nDecelFrames;
    }
    m_nFrame = m_nPrevFrame = m_nElapsedMs = 0;
    m_bGotUp = 0;
    mv.m_vPos.y = 0;
}

int CPlayerState_Emotion::BehaviorOfKind(int kind) const
{
    const bool slow = m_pMotion->m_nSpeed < m_pMotion->m_nSpeedWalk;
    switch (kind) {
    case 1:
    case 3:
    case 4: return kBehaviorEmotion;
    case 7: return kBehaviorCelebration2;
    case 8: return kBehaviorCelebration1;
    case 9:
    case 10:
    case 13: return kBehaviorPose;
    case 11: {
        const int now = m_pMotion->m_nBehavior;
        // A player already falling or lying keeps his clip, which would otherwise start again from
        // the fall.
        return (now == kBehaviorInjuredFall || now == kBehaviorInjuredLying) ? -1 : kBehaviorInjuredFall;
    }
    case 12: return kBehaviorAngry;
    case 14: return slow ? kBehaviorWalk : kBehaviorSlowDown;
    case 15:
    case 16:
    // Kinds 15, 16 and 17 map to 249, 250 and 251 when he is slow; a faster player slows down
    // first.
    case 17: return slow ? kBehaviorEmotionWalk + kind - 15 : kBehaviorSlowDown;
    case 18:
    case 19: return kBehaviorStandPose + kind - 18;
    case 20:
    case 21: return kBehaviorStandPose2 + kind - 20;
    case 22: return kBehaviorFreeKickStand;
    default: break;
    }
    // Two runs of consecutive clips with different offsets: kinds 23 to 66 give 254 to 297, and
    // kinds 67 to 106 give 306 to 345.
    if (kind >= 23 && kind <= 66)
        return kind + 231;
    if (kind >= 67 && kind <= 106)
        return kind + 239;
    return -1;  // the behaviour stays as it is
}

void CPlayerState_Emotion::Update()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    m_nPrevFrame = m_nFrame;
    m_nElapsedMs += pl->GetTickTimeOffset(false);
    m_nFrame = m_nElapsedMs / kFrameMs;

    if (m_nMode == kModeInPlace) {
        if (m_nFrame < m_nAnimFrames) {
            // True from frame 15 on, and only until the behaviour has changed. m_nAnimFrames keeps
            // the length it had for the fall.
            if (m_nKind == kKindInjured && mv.m_nBehavior == kBehaviorInjuredFall && m_nFrame > kFallFrames)
                pl->SetBehavior(kBehaviorInjuredLying, 1);
            mv.m_vVelocity = mv.m_vVelocity - m_vStep;
            if ((m_nKind == 46 || m_nKind == 48 || m_nKind == 50) && m_nFrame >= m_nAnimFrames - 2) {
                // The substitution walks end where the clip has carried the body.
                const M3DXVector3 at = pl->GetCommonPosition();
                // The shift multiplies by 16 to reach the units of the motion record: 100 becomes
                // 1600.
                mv.m_vPos = M3DXVector3(at.x << 4, 0, at.z << 4);
            }
            return;
        }
        if (m_nKind == kKindHoldPose)
            return;  // held until the pool cancels the command
        if (mv.m_nBehavior == kBehaviorInjuredLying) {
            // The elapsed time is not reset, so the next update computes the frame anew and comes
            // back here until the match state releases him.
            m_nFrame = 0;
            const int ms = pl->GetShareMatchState();
            if (ms == kMatchStateFreeKickFoul || ms == kMatchStatePenalty || ms == kMatchStateHalfEnd)
                SetComplete(true);
            return;
        }
        // This matters to the get-up kind, which returns below while it waits; the other kinds
        // that come this far complete in the same update.
        if (m_nFrameLimit > 0 && m_nFrame > m_nFrameLimit)
            SetComplete(true);
        mv.m_nSpeed = 0;
        mv.m_vVelocity = M3DXVector3(0, 0, 0);
        m_vStep = M3DXVector3(0, 0, 0);
        if (m_nKind == kKindGetUp && !m_bGotUp) {
            // With a clip of 20 frames he rises at frame 35. The flag and the cleared counters
            // send the second pass, after the get-up clip, on to SetComplete.
            if (m_nFrame >= m_nAnimFrames + kGetUpWait) {
                m_bGotUp = 1;
                pl->SetBehavior(kBehaviorGetUp, 1);
                m_nAnimFrames = m_nGetUpFrames;
                m_nElapsedMs = m_nFrame = m_nPrevFrame = 0;
            }
            return;
        }
        SetComplete(true);
        return;
    }

    if (m_nMode != kModeWalk)
        return;
    const M3DXVector3& target = mv.m_vDest;
    const bool walkKind = m_nKind >= kKindWalkFirst && m_nKind <= kKindWalkLast;
    if (walkKind && mv.m_nBehavior == kBehaviorSlowDown) {
        if (m_nFrame < m_nAnimFrames) {
            mv.m_vVelocity = mv.m_vVelocity - m_vStep;
        } else {
            pl->SetBehavior(kBehaviorWalk, 1);
            // Must follow SetBehavior, since it measures the walk clip. The velocity is then aimed
            // from the present position, not from the start.
            m_nAnimFrames = CurrentClipFrames() - 1;
            if (m_nAnimFrames < 1)
                m_nAnimFrames = 1;
            mv.m_nSpeed = m_nSpeed;
            mv.m_vVelocity =
                CVectorHelper::Vec3FromCoordinateAndLen(m_nSpeed, target.x - mv.m_vPos.x, target.z - mv.m_vPos.z);
            m_nElapsedMs = m_nFrame = m_nPrevFrame = 0;
        }
    }
    if (m_nKind == kKindCelebration2) {
        if (m_nFrame >= m_nAnimFrames)
            SetComplete(true);
        if (m_nFrame > kCelebration2StopFrame) {
            mv.m_nSpeed = 0;
            mv.m_vVelocity = M3DXVector3(0, 0, 0);
        }
    } else {
        if (m_nKind == kKindCelebration1 && m_nFrame >= m_nAnimFrames)
            SetComplete(true);
        // Testing for a place between start and target also ends the walk when a step carries him
        // past the target, which a test for equality would miss.
        if (!CVectorHelper::IsPointBetweenTwoPoints(mv.m_vPos, m_vStartPos, target))
            SetComplete(true);
    }
    // The target is tested, not the player: in these match states a walk leading off the pitch is
    // cut short once he is no longer slowing down.
    const bool offPitch = std::abs(target.x) > kPitchX || std::abs(target.z) >= kPitchZ;
    const int ms = pl->GetShareMatchState();
    if (offPitch && (ms == kMatchStateGoal || ms == kMatchStateThrowIn || ms == kMatchStateCorner) &&
        mv.m_nBehavior != kBehaviorSlowDown)
        SetComplete(true);
}

void CPlayerState_Emotion::Initialize(CPlayer* player)
{
    CPlayerState::Initialize(player);
    // Runs after the base has linked the player, whose clip library it reads.
    RefreshLengths();
}

int CPlayerState_Emotion::ClipFrames(int action) const
{
    if (!m_pPlayer || !m_pPlayer->m_pAnimLibrary)
        return 1;
    const _AnimationSetInfo* info = m_pPlayer->m_pAnimLibrary->GetAnimationSetInfo(action);
    return (info && info->m_nFrames > 0) ? info->m_nFrames : 1;
}

int CPlayerState_Emotion::CurrentClipFrames() const { return ClipFrames(m_pAction ? m_pAction->m_nAction : 0); }

void CPlayerState_Emotion::RefreshLengths()
{
    // Both lengths divide or bound frame counts: never below one frame.
    m_nGetUpFrames = ClipFrames(kActionGetUp) - 5;
    // Without a library the clip counts as 1 frame, and 1 - 5 = -4 is raised to 1.
    if (m_nGetUpFrames < 1)
        m_nGetUpFrames = 1;
    m_nDecelFrames = ClipFrames(kActionDecelerate) - 1;
    if (m_nDecelFrames < 1)
        m_nDecelFrames = 1;
}
