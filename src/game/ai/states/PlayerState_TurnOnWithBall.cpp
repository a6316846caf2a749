/*
 * Plays one clip in which a player meets, pushes and turns with the ball. Start copies the
 * caller's record, fixes the target angle and spreads the way to the contact over the frames
 * before it. From then on Update runs once a tick: it tests the contact frame, lets PushBall send
 * the ball off, sets the velocity in MoveAfterContact, turns the body and advances the time.
 * EndOfClip then chains a follow-up clip or hands the player to another state. m_nBehavior selects
 * the case in nearly every step, and m_bKicked bars a second contact.
 */
#include "src/game/ai/states/PlayerState_TurnOnWithBall.h"

#include <cstdlib>

#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/VarsManager.h"

namespace {

// Angles run from 0 to 65535, so 16 directions of kDirAngle make a full circle and masking with
// 0xFFFF wraps them. The same 4,096 serves as length 1 for the CPU direction vectors.
enum {
    kFrameMs = 50,
    kHalfFrameMs = 25,
    kDirAngle = 4096,
    kSprintKey = 0x1000000,
    kTouchHeight = 2304,        // running clips: the ball touching the body
    kContactTolerance = 150,
    kRunningPush = 6000,
    kOverHeadLift = 7200,
    kAbilityBase = 60,
    kSideDribbleDirs = 4,       // a 90-degree turn this far off falls into the side dribble
    kHoldCountMax = 126,
    kBallAlongAngle = 1819,     // behaviour 206 becomes a run when the ball travels this close ...
    kBallAheadMargin = 1199,    // ... and stays this close ahead
    kCPUDirAgree = 3000,        // dot product (of 4,096) at which the two CPU directions agree
    kControlSound = 5045,       // "vfx_what_control"
    kOpenPlay = 1,
};

// Behaviours with a role of their own here.
enum {
    // The fast 45-degree clips pair crosswise: Start treats 39 like 225 and 40 like 224.
    kBehRun = 2,
    kBehSprint = 3,
    kBehTurn45Fast1 = 39,
    kBehTurn45Fast2 = 40,
    kBehTurn90First = 43,
    kBehTurn90Last = 46,
    kBehTurn90FollowA = 47,
    kBehTurn90FollowB = 48,
    kBehBallToFront = 71,
    kBehTakeInFront = 206,
    kBehRunTakeBall = 207,
    kBehTurn90FollowC = 228,
    kBehTurn90FollowD = 229,
    kBehTurn45FastAlt1 = 224,
    kBehTurn45FastAlt2 = 225,
};

// Both ends belong to the range.
bool In(int b, int lo, int hi) { return b >= lo && b <= hi; }

int Var(int index) { return VarsManager::getVar(index); }

// A player without an ability table reads as 0, which PushBall and getTechniqueFactor raise to
// kAbilityBase where they compute with it.
int AbilityOf(const CPlayer* p, int index) { return p->m_pAbility ? p->m_pAbility[index] : 0; }

// Scales v by 1 / div in integers (the divisor is at least 1).
M3DXVector3 DivideVector(const M3DXVector3& v, float div)
{
    // Keeps a frame count of 0 or a fraction from dividing by zero or lengthening the step.
    if (div < 1.0f)
        div = 1.0f;
    // The height is dropped and fractions are cut towards zero: (1000, -305) divided by 4 gives
    // (250, -76).
    return M3DXVector3((int32_t)((float)v.x / div), 0, (int32_t)((float)v.z / div));
}

// Empty team slots are skipped; a player without a team is judged by his own input alone.
bool TeamHasHuman(const CPlayer* p)
{
    if (!p->m_pTeam)
        return p->m_pInput != nullptr;
    for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
        const CPlayer* q = p->m_pTeam->GetPlayer(i);
        if (q && q->m_pInput)
            return true;
    }
    return false;
}

// Behaviours that keep their target speed at the end of the clip.
bool KeepsSpeedAtEnd(int b)
{
    // The speed kept is m_nStartSpeed, which EndOfClip puts back before it asks here. Behaviours
    // 57, 58 and 71 are decided before this test.
    return b == 49 || b == 50 || b == 53 || b == 54 || In(b, 61, 64) || In(b, 67, 70) || In(b, 72, 74) ||
           In(b, 76, 203) || In(b, 206, 225);
}

}  // namespace

// Factor on the push length: 1.0 at technique 100 and larger below it when the influence is
// positive, so a weaker player pushes the ball further away.
float getTechniqueFactor(CPlayer* player)
{
    const int minimum = Var(CPlayerState_TurnOnWithBall::VAR_TECHNIQUE_MIN);
    int t = player ? AbilityOf(player, 3) : 0;
    if (t < kAbilityBase)
        t = kAbilityBase;
    // Keeps the fraction below from exceeding 1 when the edited minimum lies above the base of 60.
    if (t < minimum)
        t = minimum;
    // An edited minimum of 100 or more leaves no range to spread over.
    if (100 - minimum <= 0)
        return 1.0f;
    const float influence = (float)Var(CPlayerState_TurnOnWithBall::VAR_TECHNIQUE_INFLUENCE);
    // With minimum 60, influence 30 and technique 80 this is (100 + 20 / 40 * 30) / 100 = 1.15;
    // technique 60 gives 1.3.
    return (100.0f + (float)(100 - t) / (float)(100 - minimum) * influence) / 100.0f;
}

// Null also when an input is attached but the CPU controls the player, so a non-null result stands
// for human control throughout this state.
CInput* CPlayerState_TurnOnWithBall::Pad() const
{
    return (m_pPlayer->m_pInput && m_pPlayer->m_nControl != PLAYER_CONTROL_CPU) ? m_pPlayer->m_pInput : nullptr;
}

// -1 means no pad; callers take any negative value as "no direction given".
int CPlayerState_TurnOnWithBall::PadDegree() const
{
    const CInput* pad = Pad();
    return pad ? pad->GetDegree() : -1;
}

// Reads the pad anew on each call, so a human can still bend the run or the push during the clip.
// Without a pad direction the target from Start holds.
int CPlayerState_TurnOnWithBall::AlongDegree() const
{
    const int d = PadDegree();
    return d >= 0 ? d : CVectorHelper::DegreeFromDir(m_nDir & 15);
}

// Gives at least 1 even without a library or clip info, so that Start can clamp its lead frames to
// frames - 1 without going negative.
int CPlayerState_TurnOnWithBall::ClipFrames(int action) const
{
    if (!m_pPlayer->m_pAnimLibrary)
        return 1;
    const _AnimationSetInfo* info = m_pPlayer->m_pAnimLibrary->GetAnimationSetInfo(action);
    return (info && info->m_nFrames > 0) ? info->m_nFrames : 1;
}

// Steps 1 to 8 build on each other: the target must be final before the turn snapshot, and the old
// speed must be saved before the contact velocity replaces it. With a record, both the player and
// his motion data must be set. The record is copied field by field, so it need not outlive the
// call.
void CPlayerState_TurnOnWithBall::Start(void* param)
{
    // Left set from an earlier turn, this flag would make Update skip the contact.
    m_bKicked = 0;
    CPlayerState::Start(param);
    // A ball owner who starts turning is a new sight for the defence: its
    // hold and turn press timers count again from 0.
    if (m_pPlayer && m_pPlayer->m_pShare) {
        m_pPlayer->m_pShare->m_fAssignTimer[CTeam::kPressHoldTimer] = 0.0f;
        m_pPlayer->m_pShare->m_fAssignTimer[CTeam::kPressTurnTimer] = 0.0f;
    }
    // Every caller passes a record; without one only the flags are reset.
    if (!param)
        return;
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    const _State_Param_TurnOnWithBall& rec = *static_cast<const _State_Param_TurnOnWithBall*>(param);
    m_nBehavior = rec.m_nBehavior;
    m_nDir = rec.m_nDir & 15;
    m_nTurnDirs = rec.m_nTurnDirs;
    m_nTurnDegree = rec.m_nTurnDegree;
    m_vContact = rec.m_vContact;
    m_nContactLow = rec.m_nContactLow;
    m_nContactHigh = rec.m_nContactHigh;
    m_KeyFrame = rec.m_KeyFrame;
    m_bStopAtContact = rec.m_bStopAtContact;
    m_nResumeState = rec.m_nResumeState;
    m_bFromBall = 0;

    // 1. The target angle: the pad's when it gives one.
    const int padDegree = PadDegree();
    // The pad replaces the target but not m_nTurnDirs: the body still rotates by the turn the clip
    // was chosen for, and EndOfClip then sets it to the angle the pad asks for.
    if (padDegree >= 0) {
        m_nDegree = padDegree;
        m_nDir = CVectorHelper::DirFromDegree(padDegree);
    } else {
        m_nDegree = CVectorHelper::DegreeFromDir(m_nDir);
    }
    // Step 6 overwrites m_nSpeed, while PushBall and EndOfClip still need the speed he came in
    // with.
    m_nStartSpeed = mv.m_nSpeed;
    m_vStartPos = mv.m_vPos;

    // 2. Fast version.
    const bool holder = pl->GetShareBallOwner() == pl;
    CInput* pad = Pad();
    // Anyone who is not yet the ball owner counts as fast. An owner needs the sprint key, so a CPU
    // owner starts slow, having no pad.
    m_bFast = (!holder || (pad && pad->IsKeyHold(kSprintKey))) ? 1 : 0;
    // These two have no approach movement; this has to be done before step 5 divides the vector.
    if (m_nBehavior == 200 || m_nBehavior == 201)
        m_vContact = M3DXVector3(0, 0, 0);

    // 3. A fast 45-degree turn far off the facing turns two directions more.
    const int facing = mv.m_nDir & 15;
    // More than 5 of 16 directions is over 112.5 degrees. The new target is counted from the
    // facing and the record's turn, and replaces the one from step 1.
    if (holder && std::abs(CVectorHelper::DirDiff(facing, m_nDir)) > 5) {
        if (m_nBehavior == kBehTurn45Fast1 || m_nBehavior == kBehTurn45FastAlt2) {
            // Adding 32 keeps the sum positive for the mask: facing 0 with a turn of -2 gives 28,
            // and 28 & 15 is direction 12. The angle moves by the same two directions, 8192.
            m_nDir = (m_nTurnDirs + facing - 2 + 32) & 15;
            m_nDegree = (m_nTurnDegree + mv.m_nAngle - 8192) & 0xFFFF;
        } else if (m_nBehavior == kBehTurn45Fast2 || m_nBehavior == kBehTurn45FastAlt1) {
            m_nDir = (m_nTurnDirs + facing + 2 + 32) & 15;
            m_nDegree = (m_nTurnDegree + mv.m_nAngle + 8192) & 0xFFFF;
        }
    }
    // Holds the corrected target angle; the body's own starting angle goes into m_nStartDegree
    // below.
    m_nStartAngle2 = m_nDegree;

    // 4. Holding the pad during a 90-degree turn.
    const int keyBehavior = m_KeyFrame.m_nBehavior;
    // Starting at 1 lets a single tick of holding the pad reach the 2 that Update asks for; the
    // other 90-degree turns start at 0 and need two ticks.
    m_nHoldCount = ((keyBehavior == 44 || keyBehavior == 45) && !m_bFast) ? 1 : 0;
    m_nStartDegree = mv.m_nAngle;

    // 5. The movement that brings him to the contact. Frame numbers from the
    // key-frame table are kept within the clip before they divide or count.
    const int action = m_KeyFrame.m_nAction > 0 ? m_KeyFrame.m_nAction : GetPlayerActionFromBehavior(m_nBehavior);
    const int frames = ClipFrames(action);
    int s = m_KeyFrame.m_nLeadFrames;
    // A lead of 15 in a clip of 12 frames becomes 11, the last frame.
    if (s >= frames)
        s = frames - 1;
    if (s < 0)
        s = 0;
    const int c = m_KeyFrame.m_nKeyFrame > 0 ? m_KeyFrame.m_nKeyFrame : 0;
    const int second = m_KeyFrame.m_nSecondFrame > 0 ? m_KeyFrame.m_nSecondFrame : 0;
    auto real = [&](int n) { return pl->GetAnimRealFrame(action, (float)n); };
    // Stays zero for a clip with a contact frame but no second frame, unless its behaviour is
    // named below; he then stands still until MoveAfterContact takes over.
    m_vContactVelocity = M3DXVector3(0, 0, 0);
    if (m_nBehavior == kBehBallToFront) {
        if (c > 0)
            m_vContactVelocity = DivideVector(m_vContact, real(c));
        m_nEndFrame = frames - s - 1;
        m_nTurnAngle = 0;
        m_nTurnStep = 0;
    } else if (c > 0 || m_nBehavior == kBehRunTakeBall) {
        // Tested first because behaviour 207 gets here even with contact frame 0. The extra frame
        // and the added half stretch the approach slightly.
        if (m_nBehavior == kBehRunTakeBall || keyBehavior == kBehTakeInFront)
            m_vContactVelocity = DivideVector(m_vContact, real(second + 1) + 0.5f);
        else if (second != 0)
            m_vContactVelocity = DivideVector(m_vContact, real(second));
        else if (In(m_nBehavior, kBehTurn90First, kBehTurn90Last) || m_nBehavior == 65 || m_nBehavior == 66)
            m_vContactVelocity = DivideVector(m_vContact, real(c));
        // Other clips stop short by the lead frames: 20 frames with a lead of 3 end at 16.
        m_nEndFrame = In(m_nBehavior, kBehTurn90First, kBehTurn90Last) ? (int)m_KeyFrame.m_nLastFrame : frames - s - 1;
        m_nTurnAngle = m_nTurnDirs * kDirAngle;
        m_nTurnStep = m_nBehavior == kBehRunTakeBall ? m_nTurnDirs : m_nTurnDirs / (c + 1);
    } else {
        // Contact frame 0 means the contact is due at once, so the whole way is covered as a
        // single step and the clip ends at frame 1.
        m_vContactVelocity = m_vContact;
        m_nEndFrame = 1;
        m_nTurnStep = m_nTurnDirs;
        m_nTurnAngle = m_nTurnDirs * kDirAngle;
        // A free ball is shifted by m_nReach in the direction of that step. A captured ball is
        // left where it is.
        if (m_pBall && !m_pBall->GetCapture() && (m_vContact.x != 0 || m_vContact.z != 0)) {
            const M3DXVector3 move =
                CVectorHelper::Vec3FromCoordinateAndLen(m_KeyFrame.m_nReach, m_vContact.x, m_vContact.z);
            M3DXVector3 b = m_pBall->GetPosition();
            b.x += move.x;
            b.z += move.z;
            m_pBall->SetPosition(b);
        }
    }
    // An end frame of 1 is reached in the first Update, after its contact and movement steps,
    // because the count already stands at s + 1 when Start returns.
    if (m_nEndFrame < 1)
        m_nEndFrame = 1;

    // 6. Counters, speed and velocity.
    m_nElapsedFrames = m_nPrevFrames = s;
    m_nElapsedMs = kFrameMs * s;
    m_nStartDir = facing;
    mv.m_nSpeed = CVectorHelper::Distance(m_vContactVelocity.x, m_vContactVelocity.z);
    mv.m_vVelocity = m_vContactVelocity;
    // Only the length is cut and the direction stays, so a distant contact point may not be
    // reached in full. m_vContactVelocity keeps the uncapped value.
    if (mv.m_nSpeed > (int)mv.m_nSpeedFast) {
        mv.m_nSpeed = mv.m_nSpeedFast;
        mv.m_vVelocity =
            CVectorHelper::Vec3FromCoordinateAndLen(mv.m_nSpeed, m_vContactVelocity.x, m_vContactVelocity.z);
    }
    pl->ClearTurnFinishedMarker();

    // 7. Taking the ball in front while running along with it is a plain run.
    int behavior = m_nBehavior;
    if (behavior == kBehTakeInFront && m_pBall) {
        const M3DXVector3& bv = m_pBall->GetStatus().m_Velocity;
        const M3DXVector3& v = mv.m_vVelocity;
        // Both velocities must be non-zero, as a zero vector has no angle to compare. The limit of
        // 1819 is about 10 degrees.
        if ((bv.x != 0 || bv.z != 0) && (v.x != 0 || v.z != 0) &&
            std::abs(CVectorHelper::DegreeDiff(CVectorHelper::DegreeFromCoordinate(v.x, v.z),
                                               CVectorHelper::DegreeFromCoordinate(bv.x, bv.z))) <= kBallAlongAngle) {
            const M3DXVector3 ballNext = m_pBall->GetPosition() + bv;
            const int ballAhead = CVectorHelper::Distance(ballNext.x - mv.m_vPos.x, ballNext.z - mv.m_vPos.z);
            const int playerStep = CVectorHelper::Distance(v.x, v.z);
            // With a step of 600 and a ball distance of 500 the limit is 2299, so a ball that will
            // be 2000 away next makes this a run. The end frame and contact data stay those of the
            // original behaviour.
            if (ballAhead <= playerStep + mv.m_nBallDist + kBallAheadMargin)
                behavior = mv.m_nSpeed > (int)mv.m_nSpeedRun ? kBehSprint : kBehRun;
        }
    }
    m_nBehavior = behavior;
    pl->SetBehavior(behavior, 1);
    // The frame in which Start runs counts as played, so Update begins at s + 1.
    m_nElapsedMs += kFrameMs;
    m_nElapsedFrames = m_nElapsedMs / kFrameMs;
    m_bCPU = pad ? 0 : 1;
    pl->ClearPowerGuage();
    m_vCPUDir = M3DXVector3(0, 0, 0);
    m_nCPUDir = m_nDir;

    // 8. A turn by a human side's player is noted for the opponents' delays.
    if (m_nDir != facing && TeamHasHuman(pl))
        WriteTurnSnapshot(facing);
}

// Leaves the opponents a record of how sharp and how fast the turn was and where the ball is
// heading.
void CPlayerState_TurnOnWithBall::WriteTurnSnapshot(int facing)
{
    _TeamShareStatus* share = m_pPlayer->m_pShare;
    if (!share)
        return;
    const _PlayerMove& mv = *m_pMotion;
    // While an earlier direction delay is still noted, the acceleration state is left alone; both
    // timers restart in either case.
    if (share->m_nOwnerDirDelayState == 0)
        share->m_nOwnerAccDelayState = 0;
    // Reads m_fSpeed because Start has already replaced m_nSpeed with the approach speed.
    share->m_nOwnerDirDelayState = mv.m_fSpeed > (float)mv.m_nSpeedRun ? 2 : 1;
    share->m_nOwnerLastTurn = std::abs(CVectorHelper::DirDiff(facing, m_nDir));
    share->m_fOwnerDirDelayTimer = 0.0f;
    share->m_fOwnerAccDelayTimer = 0.0f;
    if (!m_pBall)
        return;
    for (int i = 0; i < _TeamShareStatus::kPredictedFrames; ++i)
        m_pBall->GetFutureFramePos(i, &share->m_vPredictedBall[i]);
    // One frame beyond the last entry of the array, so the destination continues the prediction.
    // Without a ball the earlier predictions stay.
    m_pBall->GetFutureFramePos(_TeamShareStatus::kPredictedFrames, &share->m_vTurnBallDest);
}

// One tick. The contact comes before the movement so that a push or a stop already shapes this
// tick's velocity, and time advances last, so the tests above see the time the tick began with.
// Branches that hand the player to another command or state return at once.
void CPlayerState_TurnOnWithBall::Update()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    const int frameMs = pl->GetTickTimeOffset(true);
    CPlayer* owner = pl->GetShareBallOwner();
    // A ball without an owner counts as free.
    const bool otherHolds = owner && owner != pl;
    const int b = m_nBehavior;

    // 1. Running clips touch the ball on.
    if ((b == kBehRun || b == kBehSprint || b == 72 || b == 73) && !otherHolds) {
        // The preset action has taken over, so neither the clip nor its time moves on.
        if (pl->m_CoachPreset.m_nKind != 0 && pl->CheckCoachPresetAction())
            return;
        if (pl->CheckCanCollideBall(0, m_nDir, 0, kTouchHeight, 0, -1, -1)) {
            mv.m_nSpecialDribbleCount = 0;
            // Not tied to m_bKicked, so a running clip can touch the ball again on later ticks. A
            // push that goes off sets the flag, and the contact test below is then skipped.
            SendBallReflect(kRunningPush, 100, 100, -1);
        }
    }

    // 2. The contact.
    const int c = m_KeyFrame.m_nKeyFrame > 0 ? m_KeyFrame.m_nKeyFrame : 0;
    if (!m_bKicked && pl->IsCanEnterKeyFrame(m_nElapsedMs, kFrameMs * c, frameMs)) {
        if (m_bCPU)
            CalculateDribbleDirectionForCPU();
        const bool captured = m_pBall && m_pBall->GetCapture() == pl;
        // The contact direction is relative to the body: facing 14 with contact direction 4 gives
        // 50, and 50 & 15 is direction 2.
        const int dir = (mv.m_nDir + m_KeyFrame.m_nContactDir + 32) & 15;
        // A ball he has already captured needs no collision test.
        const bool touches = captured || pl->CheckCanCollideBall(m_KeyFrame.m_nContactDist, dir, m_nContactLow,
                                                                 m_nContactHigh, kContactTolerance, c, m_nElapsedMs);
        if (touches && mv.m_nCommand != PLAYER_COMMAND_LOSEBALLINERTIA) {
            if (m_bStopAtContact) {
                mv.m_nSpeed = 0;
                mv.m_vVelocity = M3DXVector3(0, 0, 0);
                // Cleared as well, because MoveAfterContact can copy it back into the velocity for
                // the 90-degree turns.
                m_vContactVelocity = M3DXVector3(0, 0, 0);
            }
            bool blocked = false;
            if (otherHolds && m_pBall) {
                const bool mate = owner->m_pTeam == pl->m_pTeam;
                M3DXVector3 holderPos = owner->m_Move.m_vPos;
                M3DXVector3 ballPos = m_pBall->GetPosition();
                // A team mate's ball is left to him in every case; with an opponent it depends on
                // which side of the holder and the ball this player stands.
                blocked = mate || CVectorHelper::CalculateShadowPointSideInfo(holderPos, ballPos, mv.m_vPos) < 0;
            }
            if (blocked) {
                // Marks the contact as used up without a push, so it is not tried again. Running
                // clips end here, while the others play on to their last frame.
                m_bKicked = 1;
                if (b == kBehRun || b == kBehSprint) {
                    SetComplete(true);
                    pl->SwitchToDefaultCommand();
                    return;
                }
            } else {
                pl->GetBall(true);
                const int ballState = m_pBall ? m_pBall->GetBallState() : 0;
                if ((ballState == 4 || ballState == 5 || ballState == 7) &&
                    (b == 35 || b == 67 || b == 68 || b == 69 || b == 70)) {
                    if (IMatchHost* host = MatchHost())
                        host->PlayMatchStream(kControlSound);
                }
                // Must follow GetBall, which makes the claim on the ball before it is pushed away.
                PushBall();
            }
        }
    }

    // 4. A human holding the pad on a 90-degree turn's target makes it fast.
    if (In(b, kBehTurn90First, kBehTurn90Last) && !m_bFast) {
        CInput* pad = Pad();
        const int held = pad ? pad->GetHoldDirection() : -1;
        // One direction to either side of the target still counts as holding it. Letting go does
        // not reset the count.
        if (held >= 0 && CVectorHelper::DirDiffAbsIn(1, held, m_nDir)) {
            if (m_nHoldCount < kHoldCountMax)
                ++m_nHoldCount;
            // From here on the side dribble in EndOfClip and the drift in the follow-up clips are
            // ruled out.
            if (m_nHoldCount >= 2)
                m_bFast = 1;
        }
    }

    // 5. Movement; 6. body rotation.
    MoveAfterContact();
    // Stops half a frame before the contact and fails for contact frame 0, which keeps the
    // division below from dividing by zero. After that the angle rests until EndOfClip sets the
    // final one.
    if (m_nElapsedMs + kHalfFrameMs < kFrameMs * c) {
        // With contact frame 4 and a turn of 16384, 100 ms gives 100 * 16384 / 200 = 8192, half of
        // the turn. The product is taken in 64 bits so that it cannot overflow.
        const int angle = m_nStartDegree + (int)((int64_t)m_nElapsedMs * m_nTurnAngle / (kFrameMs * c));
        mv.m_nAngle = (uint16_t)(angle & 0xFFFF);
        mv.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(mv.m_nAngle);
    }

    // Time.
    m_nPrevFrames = m_nElapsedFrames;
    m_nElapsedMs += frameMs;
    m_nElapsedFrames = m_nElapsedMs / kFrameMs;

    // 7. The end of the clip.
    if (m_nElapsedFrames >= m_nEndFrame || pl->IsCanEnterKeyFrame(m_nElapsedMs, kFrameMs * m_nEndFrame, frameMs))
        EndOfClip();
}

// Chooses how far the ball goes for each behaviour. The sending functions set m_bKicked
// themselves, except where the ball is captured or missing.
void CPlayerState_TurnOnWithBall::PushBall()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    const int ability = AbilityOf(pl, 11);
    // Only the part above 60 is scaled: ability 80 at an influence of 50 gives 60 + 20 * 50 / 100
    // = 70. The lengths below subtract a multiple of it, so better players keep the ball closer,
    // e.g. 9775 - 35 * 70 = 7325.
    const int a = ability < kAbilityBase ? kAbilityBase
                                         : kAbilityBase + (ability - kAbilityBase) * Var(VAR_TURN_DRIBBLE_INFLUENCE) / 100;
    const float tf = getTechniqueFactor(pl);
    auto byTechnique = [tf](int length) { return (int)((float)length * tf); };
    const int b = m_nBehavior;
    m_bFromBall = 0;
    // The speed has to be set before the chase, which builds the velocity from m_nSpeed.
    auto chase = [&](bool runSpeed, bool mark) {
        if (runSpeed)
            mv.m_nSpeed = mv.m_nSpeedRun;
        UpdatePlayerChaseBallSpeedAfterKick();
        if (mark)
            pl->SetAfterFastDribbled();
    };
    switch (b) {
    case 2:
    case 3: SendBallReflect(kRunningPush, 0, -1, -1); break;
    case 35: SendBallReflect(byTechnique(10000), Var(284), Var(285), 20); break;
    case 36: SendBallReflect(byTechnique(10000), Var(286), Var(287), 20); break;
    case 37:
    case 38:
    case 222:
    case 223:
        // Measures the push from the ball instead of from the player.
        m_bFromBall = 1;
        SendBallReflect(9775 - 35 * a, Var(252), Var(253), -1);
        break;
    case 39:
    case 40:
    case 224:
    case 225: {
        m_bFromBall = 1;
        int length = 22000 - 100 * a;
        // A slow start shortens the push by 9 percent: a length of 15000 becomes about 13650.
        if (m_nStartSpeed < (int)mv.m_nSpeedFastBall)
            length = (int)((float)length * 0.91f);
        SendBallReflect(length, Var(254), Var(255), -1);
        pl->SetAfterFastDribbled();
        break;
    }
    case 41:
    case 42:
    case 77: SendBallReflect(byTechnique(10000), Var(288), Var(289), 20); break;
    case 43:
    case 44:
    case 45:
    case 46: {
        m_bFromBall = 1;
        const int speed = AbilityOf(pl, 2);
        // Speed ability picks one of four percentages; a missing table reads as 0 and falls into
        // the lowest step.
        const int var = speed <= 65 ? 256 : speed <= 75 ? 257 : speed <= 85 ? 258 : 259;
        SendBallReflect(10500 - 50 * a, Var(var), Var(260), -1);
        chase(false, false);
        break;
    }
    case 47:
    case 48:
    case 228:
    // The follow-up clips send nothing, as the push belongs to the 90-degree clip before them.
    case 229: break;
    case 51:
    case 227:
        m_bFromBall = 1;
        SendBallReflect(4000, Var(261), Var(262), -1);
        chase(true, true);
        break;
    case 52:
    case 226:
        m_bFromBall = 1;
        SendBallReflect(15500 - 125 * a, Var(261), Var(262), -1);
        chase(true, true);
        break;
    case 53:
    case 54: SendBallReflect_ForOverHead(kRunningPush, kOverHeadLift); break;
    case 55:
    case 56: SendBallReflect(4000 - 30 * a, Var(265), Var(266), -1); break;
    case 57:
    case 58: SendBallReflect(3000 - 30 * a, Var(267), Var(268), -1); break;
    case 59:
    case 60: SendBallReflect(6000, Var(265), Var(266), -1); break;
    case 61:
    case 62: SendBallReflect(byTechnique(6000), Var(272), Var(273), 255); break;
    case 63:
    case 64: SendBallReflect(byTechnique(6000), Var(274), Var(275), 20); break;
    case 65:
    case 66: SendBallReflect(byTechnique(4000), Var(280), Var(281), 255); break;
    case 67:
    case 68: SendBallReflect(byTechnique(4500), Var(276), Var(277), 20); break;
    case 69:
    case 70: SendBallReflect(byTechnique(5500), Var(282), Var(283), 20); break;
    case 71:
    case 72:
    case 74:
    case 75:
    case 207:
        // The run-with-ball state does the sending here, so the contact has to be marked as used
        // by hand.
        pl->m_StateRunToWithBall.SendBallDribble(m_nDir, 0, 0, PadDegree());
        m_bKicked = 1;
        break;
    case 73:
    case 208:
        pl->m_StateRunToWithBall.SendBallDribble(m_nDir, 1, 0, PadDegree());
        m_bKicked = 1;
        break;
    case 200:
    case 201:
    case 202:
    case 203: SendBallReflect(3000, Var(252), Var(253), -1); break;
    case 204:
    case 205: SendBallReflect(5000, 0, -1, -1); break;
    case 209:
    case 210:
        m_bFromBall = 1;
        SendBallReflect(4000, Var(263), Var(264), -1);
        break;
    // A turn that stops at the contact pushes the ball less far.
    default: SendBallReflect(m_bStopAtContact ? 4500 : 6000, 0, -1, -1); break;
    }
}

// Sends the ball along the ground. A captured or missing ball returns without setting m_bKicked,
// so the contact does not count as used.
void CPlayerState_TurnOnWithBall::SendBallReflect(int length, int percent, int ballArgA, int ballArgB)
{
    if (!m_pBall || m_pBall->GetCapture())
        return;
    // 0 or less leaves the length as it is; 10000 at 80 percent becomes 8000.
    if (percent > 0)
        length = length * percent / 100;
    const M3DXVector3 from = m_bFromBall ? m_pBall->GetPosition() : m_pMotion->m_vPos;
    const M3DXVector3 push = CVectorHelper::Vec3FromDegreeAndLen(length, AlongDegree());
    m_pBall->SetBallOutTo(FOOTBALL_STATE_REFLECT, from.x + push.x, from.z + push.z, 0, 0, 0, 0, ballArgA, ballArgB);
    m_bKicked = 1;
}

// Same origin and direction as SendBallReflect, but with a lift, the overhead ball state and no
// percentage.
void CPlayerState_TurnOnWithBall::SendBallReflect_ForOverHead(int length, int lift)
{
    if (!m_pBall || m_pBall->GetCapture())
        return;
    const M3DXVector3 from = m_bFromBall ? m_pBall->GetPosition() : m_pMotion->m_vPos;
    const M3DXVector3 push = CVectorHelper::Vec3FromDegreeAndLen(length, AlongDegree());
    m_pBall->SetBallOutTo(FOOTBALL_STATE_OVERHEAD, from.x + push.x, from.z + push.z, 0, 0, lift, 0, -1, -1);
    m_bKicked = 1;
}

// Aims at where the ball is now, at the length of m_nSpeed, so callers set the speed first.
// Without a ball the velocity stays unchanged.
void CPlayerState_TurnOnWithBall::UpdatePlayerChaseBallSpeedAfterKick()
{
    if (!m_pBall)
        return;
    _PlayerMove& mv = *m_pMotion;
    const M3DXVector3& b = m_pBall->GetPosition();
    mv.m_vVelocity = CVectorHelper::Vec3FromCoordinateAndLen(mv.m_nSpeed, b.x - mv.m_vPos.x, b.z - mv.m_vPos.z);
}

void CPlayerState_TurnOnWithBall::FollowBall()
{
    if (!m_pBall)
        return;
    _PlayerMove& mv = *m_pMotion;
    M3DXVector3 to = m_pBall->GetPosition();
    // In this ball state he heads for the ball's destination instead of its present position.
    if (m_pBall->GetBallState() == FOOTBALL_STATE_NONE) {
        int frame = 0;
        m_pBall->GetBallCurrentDest(&to, &frame);
    }
    mv.m_vVelocity = CVectorHelper::Vec3FromCoordinateAndLen(mv.m_nSpeed, to.x - mv.m_vPos.x, to.z - mv.m_vPos.z);
}

// Starts from the direction to the ball and switches to the direction of the dribble's destination
// when the two roughly agree.
void CPlayerState_TurnOnWithBall::CalculateDribbleDirectionForCPU()
{
    const _PlayerMove& mv = *m_pMotion;
    const M3DXVector3 ball = m_pBall ? m_pBall->GetPosition() : mv.m_vPos;
    m_vCPUDir = CVectorHelper::Vec3FromCoordinateAndLen(kDirAngle, ball.x - mv.m_vPos.x, ball.z - mv.m_vPos.z);
    const M3DXVector3& dest = m_pPlayer->m_StateRunToWithBall.m_vDest;
    const M3DXVector3 toDest =
        CVectorHelper::Vec3FromCoordinateAndLen(kDirAngle, dest.x - mv.m_vPos.x, dest.z - mv.m_vPos.z);
    // Both vectors have length 4,096, so the shift leaves the cosine times 4,096. The threshold of
    // 3000 is about 0.73, an angle of some 43 degrees.
    const int64_t dot = ((int64_t)m_vCPUDir.x * toDest.x + (int64_t)m_vCPUDir.z * toDest.z) >> 12;
    if (dot > kCPUDirAgree)
        m_vCPUDir = toDest;
    m_nCPUDir = CVectorHelper::DirFromCoordinate(m_vCPUDir.x, m_vCPUDir.z);
}

// Called every tick, but until the contact is near it leaves the velocity from Start in place. The
// follow-up clips come first because m_KeyFrame still describes the clip before them, so its
// contact frame must not hold them back.
void CPlayerState_TurnOnWithBall::MoveAfterContact()
{
    _PlayerMove& mv = *m_pMotion;
    const int b = m_nBehavior;
    const int run = mv.m_nSpeedRun, walk = mv.m_nSpeedWalk;
    auto along = [&](int speed) {
        mv.m_nSpeed = speed;
        mv.m_vVelocity = CVectorHelper::Vec3FromDegreeAndLen(speed, AlongDegree());
    };
    auto stop = [&]() {
        mv.m_nSpeed = 0;
        mv.m_vVelocity = M3DXVector3(0, 0, 0);
    };
    if (b == kBehTurn90FollowA || b == kBehTurn90FollowB || b == kBehTurn90FollowC || b == kBehTurn90FollowD) {
        mv.m_nSpeed = walk;
        UpdatePlayerChaseBallSpeedAfterKick();
        if (!m_bFast) {
            // A slow turn slides on in the old direction, added straight to the position: a
            // contact distance of 900 and end frame 8 give 100 per tick.
            const M3DXVector3 drift =
                CVectorHelper::Vec3FromDirAndLen(m_KeyFrame.m_nContactDist / (m_nEndFrame + 1), m_nStartDir);
            mv.m_vPos.x += drift.x;
            mv.m_vPos.z += drift.z;
        }
        return;
    }
    const int c = m_KeyFrame.m_nKeyFrame > 0 ? m_KeyFrame.m_nKeyFrame : 0;
    // Opens half a frame early: contact frame 4 is due from 175 ms on.
    if (m_nElapsedMs + kHalfFrameMs < kFrameMs * c)
        return;
    switch (b) {
    case 2: along(run); break;
    case 3:
        mv.m_nSpeed = mv.m_nSpeedFast;
        // The speed value is the fast one but the step itself has running length.
        mv.m_vVelocity = CVectorHelper::Vec3FromDegreeAndLen(run, AlongDegree());
        break;
    case 37:
    case 38:
    case 222:
    case 223:
        mv.m_nSpeed = run;
        UpdatePlayerChaseBallSpeedAfterKick();
        break;
    case 202:
    case 203:
    case 41:
    case 42: along(run); break;
    case 39:
    case 40:
    case 224:
    case 225:
        mv.m_nSpeed = mv.m_nSpeedFast;
        UpdatePlayerChaseBallSpeedAfterKick();
        break;
    case 43:
    case 44:
    case 45:
    case 46:
        // In the half frame before the contact the approach velocity still applies; the run starts
        // with the contact frame itself.
        if (m_nElapsedFrames >= c)
            along(run);
        else
            mv.m_vVelocity = m_vContactVelocity;
        break;
    case 49:
    case 50:
    case 67:
    case 68:
    case 69:
    case 70: stop(); break;
    case 53:
    case 54:
    case 59:
    case 60:
    case 61:
    case 62:
    case 63:
    case 64: stop(); break;
    case 55:
    case 56:
        mv.m_nSpeed = run / 3;
        // He carries on in the direction he faced at the start, at a reduced pace, while the body
        // turns.
        mv.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(mv.m_nSpeed, m_nStartDir);
        break;
    case 57:
    case 58:
        mv.m_nSpeed = walk / 3;
        mv.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(mv.m_nSpeed, m_nStartDir);
        break;
    case 65:
    case 66:
        // Up to and including the contact frame the velocity is left alone. The speed is set first
        // because FollowBall builds the velocity from it.
        if (m_nElapsedFrames > c) {
            mv.m_nSpeed = run / 4;
            FollowBall();
        }
        break;
    case 71:
    case 74:
    case 75:
    // Keeps the current speed and bends only the direction.
    case 77: along(mv.m_nSpeed); break;
    case 72:
    case 207:
        // A human's player runs at the ball, a CPU player along the target angle.
        if (!m_bCPU) {
            mv.m_nSpeed = run;
            UpdatePlayerChaseBallSpeedAfterKick();
        } else {
            along(run);
        }
        break;
    case 73:
    case 208: mv.m_vVelocity = CVectorHelper::Vec3FromDegreeAndLen(run, AlongDegree()); break;
    case 200:
    case 201: along(walk); break;
    case 204:
    case 205: along(run * 2 / 3); break;
    case 209:
    case 210: {
        const int plain = m_nDir - (int)(mv.m_nDir & 15);
        if (plain < -6 || plain > 6) {
            stop();
        } else {
            mv.m_nSpeed = walk / 2;
            UpdatePlayerChaseBallSpeedAfterKick();
        }
        break;
    }
    default: along(walk); break;
    }
}

// Goes on with a second clip inside the same state. Target, key-frame data, m_bKicked and m_bFast
// carry over, so the turn continues and a contact already used stays used.
void CPlayerState_TurnOnWithBall::ChainClip(int behavior)
{
    _PlayerMove& mv = *m_pMotion;
    m_nBehavior = behavior;
    m_pPlayer->SetBehavior(behavior, 1);
    m_nEndFrame = ClipFrames(GetPlayerActionFromBehavior(behavior)) - 1;
    if (m_nEndFrame < 1)
        m_nEndFrame = 1;
    // The new clip plays from its beginning, without lead frames.
    m_nElapsedMs = m_nElapsedFrames = m_nPrevFrames = 0;
    mv.m_nSpeed = mv.m_nSpeedWalk;
    mv.m_vVelocity = CVectorHelper::Vec3FromDegreeAndLen(mv.m_nSpeed, AlongDegree());
}

// False means a follow-up clip has started and the state goes on; true means the player was handed
// to another state.
bool CPlayerState_TurnOnWithBall::EndOfClip()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    const int b = m_nBehavior;
    if (b == 43 || b == 46) {
        ChainClip(b == 43 ? kBehTurn90FollowA : kBehTurn90FollowC);
        return false;
    }
    if (b == 44 || b == 45) {
        const bool human = Pad() != nullptr;
        // Needs a slow turn by a human whose body is still more than 90 degrees off the target. A
        // player who came from the side dribble does not go straight back into it.
        if (human && !m_bFast && std::abs(CVectorHelper::DirDiff(mv.m_nDir & 15, m_nDir)) > kSideDribbleDirs &&
            mv.m_nPrevState != PLAYER_STATE_DRIBBLESIDE) {
            SetComplete(true);
            // Undoes the rotation of the clip, so the side dribble starts from the direction he
            // faced before the turn.
            mv.m_nDir = (uint16_t)m_nStartDir;
            mv.m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(m_nStartDir);
            _State_Param_DribbleSide rec;
            rec.m_bLeft = b == 45 ? 1 : 0;
            pl->SetState(PLAYER_STATE_DRIBBLESIDE, &rec);
            return true;
        }
        ChainClip(b == 44 ? kBehTurn90FollowB : kBehTurn90FollowD);
        return false;
    }

    // The turn is over.
    int endDegree = AlongDegree();
    if ((b == 65 || b == 66) && m_pBall) {
        M3DXVector3 rest = m_pBall->GetPosition();
        int frame = 0;
        m_pBall->GetBallCurrentDest(&rest, &frame);
        // He faces the spot where the ball will come to rest; if he already stands on it there is
        // no direction, and the target angle stays.
        if (rest.x != mv.m_vPos.x || rest.z != mv.m_vPos.z)
            endDegree = CVectorHelper::DegreeFromCoordinate(rest.x - mv.m_vPos.x, rest.z - mv.m_vPos.z);
    }
    m_nEndDegree = endDegree & 0xFFFF;
    m_nEndDir = CVectorHelper::DirFromDegree(m_nEndDegree);
    mv.m_nAngle = (uint16_t)m_nEndDegree;
    mv.m_nDir = (uint16_t)m_nEndDir;
    pl->SetTurnFinishedMarkers();
    // The entry speed is the starting value; the branches below replace it unless the behaviour is
    // one that keeps it.
    mv.m_nSpeed = m_nStartSpeed;
    if (b == 57 || b == 58)
        mv.m_nSpeed = mv.m_nSpeedFast;
    else if (b == kBehBallToFront)
        mv.m_nSpeed = mv.m_nSpeedWalk;
    else if (!KeepsSpeedAtEnd(b))
        mv.m_nSpeed = mv.m_nSpeedRun;
    // The velocity is held to running speed even where m_nSpeed stays higher, as after behaviours
    // 57 and 58.
    const int v = mv.m_nSpeed < (int)mv.m_nSpeedRun ? mv.m_nSpeed : (int)mv.m_nSpeedRun;
    mv.m_vVelocity = CVectorHelper::Vec3FromDegreeAndLen(v, m_nEndDegree);
    // Completed before the switch, so the next state is entered with this one already closed.
    SetComplete(true);
    if (m_nResumeState != 0)
        pl->ResumeState((PLAYER_STATE)m_nResumeState);
    else
        pl->SetState(PLAYER_STATE_WAIT, nullptr);
    return true;
}

// Reports an even turn over the whole clip, worked out apart from the angle Update writes to the
// motion data. The target follows the pad as it is now.
int CPlayerState_TurnOnWithBall::GetCurrentDegree() const
{
    const int padDegree = PadDegree();
    const int target = padDegree >= 0 ? padDegree : CVectorHelper::DegreeFromDir(m_nDir & 15);
    const int start = CVectorHelper::DegreeFromDir(m_nStartDir & 15);
    // The short way round, so that a turn across angle 0 is reported as
    // the body makes it.
    const int diff = CVectorHelper::DegreeDiff(start, target);
    const int frames = m_nEndFrame > 0 ? m_nEndFrame : 1;
    // From 61440 to 4096 the short way is 8192; after 4 of 8 frames this gives 61440 + 1024 * 4 =
    // 65536, which the mask turns into 0. Dividing first cuts off the remainder, so the result can
    // fall slightly short of the target.
    return (start + diff / frames * m_nElapsedFrames) & 0xFFFF;
}

int CPlayerState_TurnOnWithBall::GetCurrentDir() const { return CVectorHelper::DirFromDegree(GetCurrentDegree()); }
