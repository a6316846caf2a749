/*
 * Turns a player to one of sixteen directions, then hands him on to a run, another turn or Wait.
 * Start chooses between a turn animation, with code adding whatever angle the clip does not cover,
 * and a small turn in which code alone rotates the body; it stores rates and frame counts that
 * Update spends tick by tick. Facing, angle, speed and velocity live in the shared motion record,
 * and completing the state aligns the angle with the facing, so the final facing has to be written
 * first. After a state change or a started tackle both methods return at once, because another
 * state may already be using that record.
 */
#include "src/game/ai/states/PlayerState_TurnOn.h"

#include <cstdlib>

#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/AIPool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"

namespace {

// Behaviours of the turn.
enum {
    kBehStand = 0,
    kBehRun = 2,
    kBehSprint = 3,
    kBehSideStepLeft = 11,
    kBehSideStepRight = 12,
    kBehStepBack = 14,
    kBehRunBack = 15,
    kBehTurn90Left = 18,       // run and turn 90 degrees (19 mirrored)
    kBehTurn90Right = 19,
    kBehFastTurn90Left = 20,   // fast run and turn 90 degrees (21 mirrored)
    kBehFastTurn90Right = 21,
    kBehTurn180Left = 22,      // standing 180-degree turn (23 mirrored)
    kBehTurn180Right = 23,
    kBehFastTurn180Left = 24,  // fast run and turn 180 degrees (25 mirrored)
    kBehFastTurn180Right = 25,
    kBehAltTurn180Left = 26,   // standing-to-run 180-degree turn (27 mirrored)
    kBehAltTurn180Right = 27,
};

// Angles run over 65536 units for a full circle, so one of the 16 directions spans 4096 and 45
// degrees is 8192. Clip time is counted in frames of 50 ms.
enum {
    kFrameMs = 50,
    kDirAngle = 4096,
    kAnyDirectionKey = 1022,
    kSlideKey = 2048,
    kSprintKey = 0x1000000,
    kBallFar = 2999,           // the ball farther than this does not hold a turn
    kBallInView = 8192,        // ... nor one within 45 degrees of the body
    kSpeedUpDistance = 16385,  // a turn this far from the destination speeds up out of it
    kSmallTurnLimit = 3,
    kSmallTurnLimitFormation = 4,
    kSmallTurnLimitIdlePad = 1,
    kSmallTurnFrames = 4,
    kSpeedFrame90 = 5,
    kSpeedFrame180 = 4,
    // Larger than any frame count a turn reaches, so the mid-turn speed change does not fire. The
    // fast 180-degree clips keep this value.
    kNoSpeedFrame = 0x7FFF,
    kSnapWindow = 20,          // a small turn stops this many ms of steps short of the target
    kReflectReach = 300,
    kPitchClampX = 137728,
    kPitchClampZ = 88576,
    kOpenPlay = 1,
    kPlacementWaiting = 2,
};

// The fast 180-degree pair is left out on purpose: its length is not shortened by the start offset
// and it gets no speed frame.
bool IsTurn180Standing(int b)
{
    return b == kBehTurn180Left || b == kBehTurn180Right || b == kBehAltTurn180Left || b == kBehAltTurn180Right;
}

// Frame count of a clip in the player's library; one without a record.
int ClipFrames(const CPlayer* p, int action)
{
    // The result is at least 1, also without a library or record. Callers subtract one to get the
    // last frame index and must then guard against zero before dividing.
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
    // A lead of 12 in a clip of 10 frames gives 9, the last valid frame.
    return lead < frames ? lead : frames - 1;
}

// The pad of a player the human controls; null for the computer's players.
CInput* HumanPad(const CPlayer* p)
{
    return (p->m_pInput && p->m_nControl != PLAYER_CONTROL_CPU) ? p->m_pInput : nullptr;
}

bool InFormationPool(const CPlayer* p)
{
    return p->m_Move.m_pPool && p->m_Move.m_pPool->GetType() == AI_POOL_FORMATION;
}

// The ball is far enough, or in view, for a turn that does not stop to look.
bool BallFarOrInView(const _PlayerMove& mv)
{
    // Being far or in view is enough on its own. The view test includes exactly 45 degrees to
    // either side.
    return mv.m_nBallDist > kBallFar ||
           std::abs(CVectorHelper::DegreeDiff(mv.m_nAngle, mv.m_nBallAngle & 0xFFFF)) <= kBallInView;
}

bool TeamHasHuman(const CPlayer* p)
{
    // A player without a team answers for himself. Unlike HumanPad, this test looks only at
    // whether a pad is attached, not at who controls the player.
    if (!p->m_pTeam)
        return p->m_pInput != nullptr;
    for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
        const CPlayer* q = p->m_pTeam->GetPlayer(s);
        if (q && q->m_pInput)
            return true;
    }
    return false;
}

// The large-turn clip for the signed difference d (after the side-step
// adjustment) and the rotation in directions that the clip performs itself.
void ChooseTurnClip(const _PlayerMove& mv, int d, int angleToTarget, bool alt, int* behavior, int* rotation)
{
    // The order of the tests matters. Up to five directions takes a 90-degree clip whatever the
    // ball does; only wider turns look at speed and ball. The clip may rotate more or less than d,
    // and Start works out the rest.
    const bool fast = mv.m_nSpeed > (int)mv.m_nSpeedRun;
    if (d >= 1 && d <= 5) {
        *behavior = fast ? kBehFastTurn90Right : kBehTurn90Right;
        *rotation = 4;
    } else if (d >= -5 && d <= -1) {
        *behavior = fast ? kBehFastTurn90Left : kBehTurn90Left;
        *rotation = -4;
    } else if (mv.m_fSpeed > (float)mv.m_nSpeedRun && BallFarOrInView(mv)) {
        // A difference of 8 is a half turn, which the direction numbers cannot assign to a side.
        // The finer body angle decides it: if the target lies slightly nearer by the right, the
        // right-hand clip is used.
        bool right = d > 0;
        if (d == 8)
            right = angleToTarget > 0;
        *behavior = right ? kBehFastTurn180Right : kBehFastTurn180Left;
        *rotation = right ? 8 : -8;
    } else if (alt && mv.m_nBehavior != kBehStand && mv.m_nBehavior != kBehStepBack && mv.m_nBehavior != kBehRunBack &&
               BallFarOrInView(mv)) {
        *behavior = d <= 0 ? kBehAltTurn180Left : kBehAltTurn180Right;
        *rotation = d <= 0 ? -8 : 8;
    } else {
        *behavior = d <= 0 ? kBehTurn180Left : kBehTurn180Right;
        *rotation = d <= 0 ? -8 : 8;
    }
}

// Ends a turn that needs no turning: the paused run goes on, else Wait.
// A resumed run may ask for a turn at once, which may again need none; the
// nesting is bounded so that two states cannot hand the player back and
// forth without end within one frame.
void HandOver(CPlayer* pl, int resume)
{
    // Static, because each nested resume enters HandOver through a new call and has to see the
    // same count. Levels 0 to 3 resume the run; the next one falls through to Wait, and the count
    // unwinds as the calls return.
    static int s_nesting = 0;
    enum { kMaxNesting = 4 };
    if ((resume == PLAYER_STATE_RUNTO || resume == PLAYER_STATE_RUNTOWITHBALL) && s_nesting < kMaxNesting) {
        ++s_nesting;
        pl->ResumeState((PLAYER_STATE)resume);
        --s_nesting;
    } else {
        pl->SetState(PLAYER_STATE_WAIT, nullptr);
    }
}

}  // namespace

void CPlayerState_TurnOn::Start(void* param)
{
    CPlayerState::Start(param);
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    // These are reset before the record is checked, so flags from an earlier turn cannot leak into
    // this one.
    m_bSpeedApplied = 0;
    m_bTurnClip = 0;
    m_nSpeedFrame = kNoSpeedFrame;
    // Every caller passes a record; without one only the flags are reset.
    if (!param)
        return;
    const _State_Param_TurnOn& rec = *static_cast<const _State_Param_TurnOn*>(param);
    int target = rec.m_nDir;
    m_nTargetDegree = rec.m_nDegree;
    m_nResumeState = rec.m_nResumeState;
    m_bAltTurn = rec.m_bAltTurn;
    // -1 asks for the ball's direction. It has to be tested before the wrap below, which would
    // turn it into direction 15.
    if (target == -1)
        target = mv.m_nBallDir;
    // Wraps negative and large values into 0..15: -3 becomes 13 and 18 becomes 2.
    m_nTargetDir = ((target % 16) + 16) % 16;
    const int facing = mv.m_nDir & 15;

    // 2. Nothing to turn.
    if (m_nTargetDir == facing) {
        // Completing comes before the hand-over, since the resumed state may start inside that
        // call and write the same motion record. For the same reason nothing may follow HandOver
        // but the return.
        SetComplete(true);
        // When one turn follows another, the player may still be in a turn clip. He is put back to
        // standing so that the old clip does not play on; run and sprint are kept.
        if (mv.m_nPrevState == PLAYER_STATE_TURNON && mv.m_nBehavior != kBehStand && mv.m_nBehavior != kBehRun &&
            mv.m_nBehavior != kBehSprint)
            pl->SetBehavior(kBehStand, 1);
        HandOver(pl, m_nResumeState);
        return;
    }

    // 3. A slow player far from his destination walks out of the turn.
    const int toDest = CVectorHelper::Distance(mv.m_vDest.x - mv.m_vPos.x, mv.m_vDest.z - mv.m_vPos.z);
    // Walking out of the turn is only for a player at walking speed or less who is not going for
    // the ball or pressing. It takes effect only with a clip, because the small-turn branch clears
    // it again.
    m_bSpeedUp = (mv.m_nSpeed <= (int)mv.m_nSpeedWalk && mv.m_nCommand != PLAYER_COMMAND_GETBALL &&
                  mv.m_nCommand != PLAYER_COMMAND_PRESS && toDest >= kSpeedUpDistance)
                     ? 1
                     : 0;

    // 4. Large or small turn.
    pl->ClearTurnFinishedMarker();
    // The sign gives the side, positive for right, and the size decides between clip and small
    // turn. GetTurnOnAnimFrameCount repeats these limits, so the two have to change together.
    const int diff = CVectorHelper::DirDiff(facing, m_nTargetDir);
    const int size = std::abs(diff);
    CInput* pad = HumanPad(pl);
    bool large = size > (InFormationPool(pl) ? kSmallTurnLimitFormation : kSmallTurnLimit);
    // With no direction held, the idle limit replaces even the formation limit: two directions
    // already need a clip, and the player does not walk out of it.
    if (pad && !pad->IsKeyHold(kAnyDirectionKey)) {
        large = size > kSmallTurnLimitIdlePad;
        m_bSpeedUp = 0;
    }
    m_bTurnClip = large ? 1 : 0;

    const int targetAngle = CVectorHelper::DegreeFromDir(m_nTargetDir);
    int dirAfterClip = facing;
    if (large) {
        // 5. A clip turns the player.
        int d = diff;
        // A side-stepping player gets two extra directions, so a turn of 4 counts as 6 and picks a
        // 180-degree clip instead of a 90-degree one. Only the choice changes; the leftover angle
        // is still measured from the real target.
        if ((mv.m_nBehavior == kBehSideStepLeft || mv.m_nBehavior == kBehSideStepRight) && size > 3)
            d += d > 0 ? 2 : -2;
        int behavior = kBehTurn180Left, rotation = -8;
        ChooseTurnClip(mv, d, CVectorHelper::DegreeDiff(mv.m_nAngle, targetAngle), m_bAltTurn != 0, &behavior,
                       &rotation);
        // Both values, like the clip choice above, are taken before SetBehavior and the switch
        // below, because the switch overwrites the speed they depend on.
        const bool stoodStill = mv.m_nSpeed == 0 && mv.m_fSpeed == 0.0f;
        const bool ballOk = BallFarOrInView(mv);
        pl->SetBehavior(behavior, 1);
        switch (behavior) {
        case kBehFastTurn90Left:
        case kBehFastTurn90Right:
            // A fast 90-degree turn first carries on along the old facing. Update redirects him to
            // the target at the speed frame.
            mv.m_nSpeed = mv.m_nSpeedRunLow;
            mv.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(mv.m_nSpeed, facing);
            break;
        case kBehTurn90Left:
        case kBehTurn90Right:
            // From a standstill with the ball far or in view he moves off towards the target at
            // once. Otherwise he stops until the speed frame.
            if (stoodStill && ballOk) {
                mv.m_nSpeed = mv.m_nSpeedRunLow;
                mv.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(mv.m_nSpeed, m_nTargetDir);
            } else {
                mv.m_nSpeed = 0;
                mv.m_vVelocity = M3DXVector3(0, 0, 0);
            }
            break;
        default:
            mv.m_nSpeed = 0;
            mv.m_vVelocity = M3DXVector3(0, 0, 0);
            break;
        }
        const int offset = StartOffset(pl, behavior);
        m_nTurnFrames = ClipFrames(pl, GetPlayerActionFromBehavior(behavior)) - 1;
        if (IsTurn180Standing(behavior))
            m_nTurnFrames -= offset;
        // A clip too short for its own start offset still takes one frame.
        if (m_nTurnFrames < 1)
            m_nTurnFrames = 1;
        if (behavior >= kBehTurn90Left && behavior <= kBehFastTurn90Right)
            m_nSpeedFrame = kSpeedFrame90;
        else if (IsTurn180Standing(behavior))
            m_nSpeedFrame = kSpeedFrame180;
        // Adding 16 keeps the sum positive before the mask: facing 2 with rotation -8 gives 10,
        // and facing 14 with 8 gives 6.
        dirAfterClip = (facing + rotation + 16) & 15;
        // 7. The code turns what the clip does not.
        const int remaining = CVectorHelper::DirDiff(dirAfterClip, m_nTargetDir) * kDirAngle;
        // Example: a target 5 directions to the right uses a clip that turns 4, leaving 4096
        // units. Over 20 frames that is 204 per frame. For a target 2 away the clip turns too far
        // and the rest is -8192, so the code rotates back against it.
        m_nDegreePerFrame = remaining / m_nTurnFrames;
        m_nStartDegree = mv.m_nAngle;
        // The clip starts at its offset, so the clock starts there too. Milliseconds and frames
        // have to agree, because Update derives the frame from the milliseconds.
        m_nElapsedFrames = m_nPrevElapsedFrames = offset;
        m_nElapsedMs = kFrameMs * offset;
        m_nDegreePerMs = 0;
    } else {
        // 6. A small turn rotates the body.
        const int run = mv.m_nSpeedRun, walk = mv.m_nSpeedWalk;
        // One direction at walking speed or less is not worth an animation: the body is set to the
        // target at once. Facing is written before SetComplete, which recomputes the angle from
        // it.
        if (mv.m_nSpeed <= walk && size <= 1) {
            mv.m_nSpeed = 0;
            mv.m_vVelocity = M3DXVector3(0, 0, 0);
            mv.m_nDir = (uint16_t)m_nTargetDir;
            mv.m_nAngle = (uint16_t)targetAngle;
            if (mv.m_nPrevState == PLAYER_STATE_TURNON && mv.m_nBehavior != kBehStand)
                pl->SetBehavior(kBehStand, 1);
            SetComplete(true);
            HandOver(pl, m_nResumeState);
            return;
        }
        if (mv.m_nSpeed <= run) {
            const bool moving = mv.m_nBehavior != kBehStand || mv.m_nSpeed != 0;
            if (moving) {
                const bool sideStep = mv.m_nBehavior == kBehSideStepLeft || mv.m_nBehavior == kBehSideStepRight;
                pl->SetBehavior(kBehRun, 1);
                if (mv.m_nSpeed == 0 || (mv.m_nSpeed <= walk && mv.m_nPrevState == PLAYER_STATE_WAIT) ||
                    (sideStep && diff >= 3 && diff <= 5)) {
                    mv.m_nSpeed = mv.m_nSpeed == 0 ? (int)mv.m_nSpeedRunLow : walk;
                    mv.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(mv.m_nSpeed, m_nTargetDir);
                }
            }
        } else {
            pl->SetBehavior(kBehSprint, 1);
        }
        // A player who stands without speed has kept his standing behaviour, matches neither
        // branch and rotates on the spot.
        if (mv.m_nBehavior == kBehRun) {
            if (diff > 4)
                mv.m_nSpeed = 2 * mv.m_nSpeedRunLow;
            else if (diff > 2)
                mv.m_nSpeed = run / 2;
            else
                mv.m_nSpeed = run * 8 / 10;
            mv.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(mv.m_nSpeed, m_nTargetDir);
        } else if (mv.m_nBehavior == kBehSprint) {
            if (diff <= 2)
                mv.m_nSpeed = run;
            else if (diff > 4)
                mv.m_nSpeed = walk;
            else
                mv.m_nSpeed = run * 8 / 10;
            mv.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(mv.m_nSpeed, m_nTargetDir);
        }
        // One frame per direction. The size is at least 1 here, since equal directions returned
        // earlier, so the divisions below are defined.
        m_nTurnFrames = size;
        const int remaining = diff * kDirAngle;
        m_nDegreePerFrame = remaining / m_nTurnFrames;
        m_nStartDegree = mv.m_nAngle;
        m_nElapsedFrames = m_nPrevElapsedFrames = 0;
        m_nElapsedMs = 0;
        // A turn of 3 directions is 12288 units over 150 ms, or 81 per ms after rounding down. The
        // small amount lost is made up when Update sets the exact target angle at the end.
        m_nDegreePerMs = remaining / (kFrameMs * m_nTurnFrames);
        if (m_nDegreePerMs == 0)
            m_nDegreePerMs = remaining < 0 ? -1 : 1;
        m_bSpeedUp = 0;
    }

    // 8. Slide key, set-piece distance, speed-up.
    if (CheckSlideTackle())
        return;
    // This may move the player, so it comes after the slide check, which can end the state.
    CheckRunOnRange();
    if (m_bSpeedUp) {
        // Replaces the speed chosen for the clip, so the player already walks towards the target
        // while he turns.
        mv.m_nSpeed = mv.m_nSpeedWalk;
        mv.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(mv.m_nSpeed, m_nTargetDir);
    }
    if (TeamHasHuman(pl) && CVectorHelper::DirDiffAbsIn(1, facing, m_nTargetDir))
        pl->m_bAccelStarted = 0;
}

void CPlayerState_TurnOn::Update()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    CInput* pad = HumanPad(pl);

    // 1. A ball that comes his way.
    CPlayer* owner = pl->GetShareBallOwner();
    // While a team-mate holds the ball, the player neither looks for a ball action nor deflects
    // it.
    const bool mateHolds = owner && owner != pl && owner->m_pTeam == pl->m_pTeam;
    if (!mateHolds) {
        const int cmd = mv.m_nCommand;
        // Only a small turn can be broken off for the ball; a turn clip plays on. The owner here
        // is an opponent or the player himself.
        if (!m_bTurnClip && owner && (cmd == PLAYER_COMMAND_PRESS || cmd == PLAYER_COMMAND_INPUTHANDLE)) {
            _PlayerGetBallParam get;
            int8_t turned = 0;
            const int8_t found = pl->GetPlayerNoBallTurnAction(&turned, mv.m_nDir, nullptr, &get, 0, -1);
            // This answer is tested before the found action and wins when both are set. The new
            // record asks for the current facing, so Start normally finds nothing to turn and goes
            // straight on to the run with the ball.
            if (turned) {
                SetComplete(true);
                _State_Param_TurnOn rec;
                rec.m_nDir = mv.m_nDir;
                rec.m_nDegree = CVectorHelper::DegreeFromDir(mv.m_nDir);
                rec.m_nResumeState = PLAYER_STATE_RUNTOWITHBALL;
                rec.m_bAltTurn = 0;
                pl->SetState(PLAYER_STATE_TURNON, &rec);
                return;
            }
            if (found) {
                SetComplete(true);
                const _PlayerKeyFrameInfo& k = get.m_KeyFrame;
                // The contact data from the search is copied into the record, so the next state
                // does not have to look for the key frame again.
                _State_Param_TurnOnWithBall rec;
                rec.m_nBehavior = k.m_nBehavior;
                rec.m_nDir = mv.m_nDir;
                rec.m_nDegree = CVectorHelper::DegreeFromDir(mv.m_nDir);
                rec.m_nTurnDirs = get.m_nTurnSteps;
                rec.m_nTurnDegree = get.m_nTurnAngle;
                rec.m_vContact = get.m_vContactOffset;
                rec.m_nContactLow = k.m_nLowHeight;
                rec.m_nContactHigh = k.m_nHighHeight;
                rec.m_KeyFrame = k;
                rec.m_bStopAtContact = get.m_bFake;
                rec.m_nResumeState = PLAYER_STATE_RUNTOWITHBALL;
                pl->SetState(PLAYER_STATE_TURNONWITHBALL, &rec);
                return;
            }
        }
        pl->CheckAndReflectBall(kReflectReach, m_nTargetDir);
    }

    // 2. Rotation.
    const int msScaled = pl->GetTickTimeOffset(true);
    const int targetAngle = CVectorHelper::DegreeFromDir(m_nTargetDir);
    if (m_bTurnClip) {
        // The rate is per 50 ms frame and is multiplied before dividing, so short ticks still
        // count: 204 over 16 ms gives 65. Only the leftover angle is added here; the clip's own 90
        // or 180 degrees enter the body angle when the turn ends.
        mv.m_nAngle = (uint16_t)((mv.m_nAngle + m_nDegreePerFrame * msScaled / kFrameMs) & 0xFFFF);
    } else {
        const int left = CVectorHelper::DegreeDiff(mv.m_nAngle, targetAngle);
        // At 81 units per ms the window is 1620 units. Once the rest is that small the body waits,
        // and the end of the turn sets the exact angle.
        if (std::abs(left) > std::abs(kSnapWindow * m_nDegreePerMs)) {
            // A fast clip clock may make a step longer than what is left: the
            // body stops at the target rather than swinging past it.
            int step = m_nDegreePerMs * msScaled;
            // With 2000 units left, a 50 ms tick would step 4050; the step is cut to 2000. The
            // sign tests make sure that only a step towards the target is cut.
            if ((step > 0 && step > left && left > 0) || (step < 0 && step < left && left < 0))
                step = left;
            mv.m_nAngle = (uint16_t)((mv.m_nAngle + step) & 0xFFFF);
        }
    }
    mv.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(mv.m_nAngle);

    // 3. A small turn carries the player on.
    if (!m_bTurnClip) {
        // With no direction on the pad the player slows by a tenth per update, 100 to 90 to 81,
        // and keeps his line of travel. Otherwise his velocity follows the turning body.
        if (pad && pad->GetDirectionCache() < 0) {
            mv.m_nSpeed = mv.m_nSpeed * 9 / 10;
            mv.m_vVelocity =
                CVectorHelper::Vec3FromCoordinateAndLen(mv.m_nSpeed, mv.m_vVelocity.x, mv.m_vVelocity.z);
        } else if (mv.m_nBehavior != kBehStand) {
            mv.m_vVelocity = CVectorHelper::Vec3FromDegreeAndLen(mv.m_nSpeed, mv.m_nAngle);
        }
    }

    // 4. Time.
    m_nPrevElapsedFrames = m_nElapsedFrames;
    // Time adds up in milliseconds and frames are derived from the total, so remainders are kept:
    // two ticks of 30 ms reach frame 1, though neither does alone.
    m_nElapsedMs += msScaled;
    m_nElapsedFrames = m_nElapsedMs / kFrameMs;
    if (CheckSlideTackle())
        return;
    const int b = mv.m_nBehavior;
    // The flag makes this happen once, although the frame test stays true for the rest of the
    // clip. From here on he moves towards the target, at a walk after a fast 90-degree turn and at
    // the low run speed after the others.
    if (m_bTurnClip && !m_bSpeedApplied && m_nElapsedFrames >= m_nSpeedFrame &&
        ((b >= kBehTurn90Left && b <= kBehTurn180Right) || b == kBehAltTurn180Left || b == kBehAltTurn180Right)) {
        m_bSpeedApplied = 1;
        mv.m_nSpeed = (b == kBehFastTurn90Left || b == kBehFastTurn90Right) ? mv.m_nSpeedWalk : mv.m_nSpeedRunLow;
        mv.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(mv.m_nSpeed, m_nTargetDir);
    }

    // 5. The end of the turn.
    if (m_nElapsedFrames >= m_nTurnFrames ||
        pl->IsCanEnterKeyFrame(m_nElapsedMs, kFrameMs * m_nTurnFrames, msScaled)) {
        // A clip ends at a standstill unless the player was to walk out of it. A small turn keeps
        // its speed.
        if (m_bTurnClip)
            mv.m_nSpeed = m_bSpeedUp ? (int)mv.m_nSpeedWalk : 0;
        mv.m_fSpeed = (float)mv.m_nSpeed;
        // Facing comes before SetComplete, which derives the angle from it; with the old facing
        // the body would snap back. The velocity is then built from the final angle and speed.
        mv.m_nDir = (uint16_t)m_nTargetDir;
        mv.m_nAngle = (uint16_t)targetAngle;
        pl->SetTurnFinishedMarkers();
        SetComplete(true);
        mv.m_vVelocity = CVectorHelper::Vec3FromDegreeAndLen(mv.m_nSpeed, targetAngle);
        CheckRunOnRange();
        const bool inputHandle = pad && mv.m_nCommand == PLAYER_COMMAND_INPUTHANDLE;
        const int held = pad ? pad->GetHoldDirection() : -1;
        // A paused run takes precedence over the pad. Next comes a held direction, then a run that
        // was going on before the turn, and last Wait.
        if (m_nResumeState == PLAYER_STATE_RUNTO || m_nResumeState == PLAYER_STATE_RUNTOWITHBALL) {
            pl->ResumeState((PLAYER_STATE)m_nResumeState);
        } else if (inputHandle && held >= 0) {
            const int want = pl->m_CmdInputHandle.m_nInputDir >= 0 ? pl->m_CmdInputHandle.m_nInputDir & 15 : held;
            // A wish within one direction of the new facing can be run straight away. A wider one
            // starts another turn, which picks clip or small turn afresh.
            if (CVectorHelper::DirDiffAbsIn(1, want, m_nTargetDir)) {
                _State_Param_RunOn rec;
                rec.m_nDir = want;
                rec.m_nDegree = CVectorHelper::DegreeFromDir(want);
                rec.m_bSprint = pad->IsKeyHold(kSprintKey) ? 1 : 0;
                pl->SetState(PLAYER_STATE_RUNON, &rec);
            } else {
                _State_Param_TurnOn rec;
                rec.m_nDir = want;
                rec.m_nDegree = CVectorHelper::DegreeFromDir(want);
                pl->SetState(PLAYER_STATE_TURNON, &rec);
            }
        } else if (inputHandle && (mv.m_nPrevState == PLAYER_STATE_RUNON || mv.m_nPrevState == PLAYER_STATE_RUNTO)) {
            _State_Param_RunOn rec;
            rec.m_nDir = -1;
            rec.m_nDegree = targetAngle;
            rec.m_vTarget = CVectorHelper::Vec3FromDirAndLen(kDirAngle, m_nTargetDir);
            rec.m_bSprint = pad->IsKeyHold(kSprintKey) ? 1 : 0;
            pl->SetState(PLAYER_STATE_RUNON, &rec);
        } else {
            pl->SetState(PLAYER_STATE_WAIT, nullptr);
        }
        return;
    }

    // 6. Keep the distance at an opponent's set piece.
    CheckRunOnRange();
}

void CPlayerState_TurnOn::SetComplete(bool complete)
{
    CPlayerState::SetComplete(complete);
    if (complete && m_pMotion) {
        // The body angle is drawn to the exact angle of the current direction, so a turn broken
        // off halfway also ends on one of the sixteen directions.
        m_pMotion->m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(m_pMotion->m_nDir & 15);
        if (m_pPlayer)
            m_pPlayer->ClearInputCache(0, 0);
    }
}

int CPlayerState_TurnOn::GetCurrentDegree() const
{
    const int target = CVectorHelper::DegreeFromDir(m_nTargetDir & 15);
    // The difference is taken the short way round, so that a turn across
    // angle 0 reports the angle the body actually passes.
    const int diff = CVectorHelper::DegreeDiff(m_nStartDegree & 0xFFFF, target);
    const int frames = m_nTurnFrames > 0 ? m_nTurnFrames : 1;
    // Estimates the angle from elapsed frames over the full difference to the target. During a
    // clip this includes the clip's own rotation, which the stored body angle does not yet show.
    // The mask wraps the sum past a full circle.
    return (m_nStartDegree + (diff / frames) * m_nElapsedFrames) & 0xFFFF;
}

int CPlayerState_TurnOn::GetCurrentDir() const { return CVectorHelper::DirFromDegree(GetCurrentDegree()); }

int CPlayerState_TurnOn::GetTurnOnAnimFrameCount(int dirs, signed char) const
{
    const CPlayer* pl = m_pPlayer;
    if (!pl)
        return 2;
    const _PlayerMove& mv = pl->m_Move;
    // Only the size counts, so the right-hand clip is the one measured for turns to either side.
    if (dirs < 0)
        dirs = -dirs;
    if (dirs == 0)
        return 2;
    int limit = InFormationPool(pl) ? kSmallTurnLimitFormation : kSmallTurnLimit;
    const CInput* pad = HumanPad(pl);
    if (pad && !pad->IsKeyHold(kAnyDirectionKey))
        limit = kSmallTurnLimitIdlePad;
    if (dirs <= limit)
        return kSmallTurnFrames;
    if ((mv.m_nBehavior == kBehSideStepLeft || mv.m_nBehavior == kBehSideStepRight) && dirs > 3)
        dirs += 2;
    int behavior = kBehTurn180Right, rotation = 8;
    ChooseTurnClip(mv, dirs, 1, m_bAltTurn != 0, &behavior, &rotation);
    const int action = GetPlayerActionFromBehavior(behavior);
    int frames = ClipFrames(pl, action) - 1;
    const int now = mv.m_nBehavior;
    if (IsTurn180Standing(now))
        frames -= StartOffset(pl, behavior);
    if (frames < 1)
        frames = 1;
    // Converts clip frames to real ones and rounds up: 12.3 becomes 13, while an exact 12 stays
    // 12.
    return (int)(const_cast<CPlayer*>(pl)->GetAnimRealFrame(action, (float)frames) + 0.99f);
}

bool CPlayerState_TurnOn::CheckSlideTackle()
{
    CPlayer* pl = m_pPlayer;
    CInput* pad = HumanPad(pl);
    if (!pad || !pad->IsKeyPressed(kSlideKey) || !pl->CanSlideTackle())
        return false;
    // The old command is cancelled and the state completed before the tackle command is given, so
    // that the clean-up cannot touch the new command. True tells Start and Update to return
    // without further work.
    pl->CancelCurrentCommand();
    if (pl->m_pCurState)
        pl->m_pCurState->SetComplete(true);
    pl->SetCommand(PLAYER_COMMAND_SLIDETACKLE, nullptr);
    return true;
}

bool CPlayerState_TurnOn::CheckWhetherNotNearBall() const
{
    const CPlayer* pl = m_pPlayer;
    const _TeamShareStatus* share = pl ? pl->m_pShare : nullptr;
    // True means the player is too close. This applies only outside open play, once the placement
    // has reached the waiting stage, and only to opponents of the taker.
    if (!share || share->m_eMatchState == kOpenPlay || share->m_ePlacementState < kPlacementWaiting)
        return false;
    const CPlayer* taker = share->m_pSetPieceTaker;
    if (!taker || taker->m_pTeam == pl->m_pTeam)
        return false;
    const M3DXVector3 ball = m_pBall ? m_pBall->GetPosition() : pl->m_Move.m_vPos;
    const M3DXVector3& p = pl->m_Move.m_vPos;
    // The comparison is strict, so a player exactly at the distance is left where he is.
    return CVectorHelper::Distance(p.x - ball.x, p.z - ball.z) < kKeepOffSetPiece;
}

void CPlayerState_TurnOn::CheckRunOnRange()
{
    if (!CheckWhetherNotNearBall())
        return;
    _PlayerMove& mv = *m_pMotion;
    const M3DXVector3 ball = m_pBall->GetPosition();
    int dx = mv.m_vPos.x - ball.x, dz = mv.m_vPos.z - ball.z;
    // A zero offset has no direction that could be stretched to the distance, so the opposite of
    // the facing stands in, such as 11 for facing 3.
    if (dx == 0 && dz == 0) {
        // Standing on the ball: step back against his facing.
        const M3DXVector3 back = CVectorHelper::Vec3FromDirAndLen(kDirAngle, (mv.m_nDir + 8) & 15);
        dx = back.x;
        dz = back.z;
    }
    // The offset from the ball is stretched to the full distance along the same line, so he is
    // moved straight outwards at once, without a change to his velocity.
    const M3DXVector3 out = CVectorHelper::Vec3FromCoordinateAndLen(kKeepOffSetPiece, dx, dz);
    int x = ball.x + out.x, z = ball.z + out.z;
    // Clamping comes last, so staying within these limits takes precedence over the full distance
    // to the ball.
    x = x > kPitchClampX ? kPitchClampX : (x < -kPitchClampX ? -kPitchClampX : x);
    z = z > kPitchClampZ ? kPitchClampZ : (z < -kPitchClampZ ? -kPitchClampZ : z);
    mv.m_vPos = M3DXVector3(x, 0, z);
}
