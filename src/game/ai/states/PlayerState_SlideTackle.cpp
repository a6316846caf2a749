/*
 * Carries a sliding tackle from launch to lying still, and supplies the ball-winning, body-contact
 * and commentary steps that another tackle can share. Start fixes the direction, velocity, clip
 * length and victim. Each Update then tests ball and body at the present clip frame before it
 * advances the clock, so contact is judged on the frame reached by the previous update. A won ball
 * passes through WinBall first and is knocked away afterwards, because WinBall touches and
 * releases it. The won and body-hit flags limit each kind of contact to one per slide.
 */
#include "src/game/ai/states/PlayerState_SlideTackle.h"

#include <algorithm>
#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/DataBase.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"

namespace {

enum {
    kFrameMs = 50,
    kAbilitySlide = 5,
    kSlideReachBase = 2100,
    kSlideReachPerAbility = 4,
    kFoulKindStand = 8,
    kFoulKindSlowDown = 9,
    kDefaultContactHigh = 2000,
};

// Returns 0 when the library or clip is absent. Start then gets an end frame of -2, so the first
// Update finishes the slide instead of waiting for a frame that may not come.
int ClipFrames(const CPlayer* p, int action)
{
    if (!p->m_pAnimLibrary)
        return 0;
    const _AnimationSetInfo* info = p->m_pAnimLibrary->GetAnimationSetInfo(action);
    return (info && info->m_nFrames > 0) ? info->m_nFrames : 0;
}

int HorizontalDistance(const M3DXVector3& a, const M3DXVector3& b)
{
    return CVectorHelper::Distance(a.x - b.x, a.z - b.z);
}

// The reaction kind of a Foul command a player is in (the one given, else
// the one his Foul state plays).
int FoulCommandKind(CPlayer* p)
{
    const CPlayerCmd_Foul& cmd = p->m_CmdFoul;
    if (cmd.m_FoulParam.m_bReactionGiven)
        return cmd.m_FoulParam.m_nReaction;
    return p->m_StateFoul.m_Param.m_nReaction;
}

}  // namespace

// --- shared by both tackles ------------------------------------------------------

int CPlayerState_SlideTackle::SafeDivisor(float frames)
{
    // Truncation makes this necessary: 0.05 frames gives 0, which is raised to 1, while 7.5 frames
    // gives 75.
    const int d = (int)(10.0f * frames);
    return d < 1 ? 1 : d;
}

CPlayer* CPlayerState_SlideTackle::OpposingFocus(CPlayer* p)
{
    CPlayer* focus = p->GetShareBallOwner();
    return (focus && focus->m_pTeam != p->m_pTeam) ? focus : nullptr;
}

int CPlayerState_SlideTackle::NameSlot(CPlayer* p, int reading)
{
    if (!p || !p->m_pDataBase)
        return -1;
    // One byte longer than the name field and zero-filled. The copy leaves the last byte alone, so
    // a name that fills its whole field is still terminated.
    char name[_PlayerDataBase::kCode - _PlayerDataBase::kName + 1] = {};
    std::copy(p->m_pDataBase->Name(), p->m_pDataBase->Name() + sizeof name - 1, name);
    const int i = MatchHost()->FindSurnameSound(name);
    // Readings are offsets added to the stream base of the surname, so a failed lookup has to be
    // caught before the addition or it would yield a plausible slot.
    return i >= 0 ? MatchHost()->GetSurnameStreamOffset(i) + reading : -1;
}

void CPlayerState_SlideTackle::SayName(CPlayer* p, int reading, int phrase)
{
    const int slot = NameSlot(p, reading);
    if (slot < 0)
        return;
    const int slots[2] = {slot, phrase};
    MatchHost()->PlayMatchConcat(slots, 2);
}

// Possession is taken away before the foul check, so a victim whose foul reaction must go on still
// loses the ball. Past that check his command is replaced. The direction is filled in only for a
// knock-down and points from the victim toward the tackler.
void CPlayerState_SlideTackle::HitBody(CPlayer* tackler, CPlayer* victim, int8_t knocked, int8_t won)
{
    if (!victim)
        return;
    if (victim->GetShareBallOwner() == victim)
        victim->LoseBall();
    if (victim->m_Move.m_nCommand == PLAYER_COMMAND_FOUL) {
        const int kind = FoulCommandKind(victim);
        if (kind != kFoulKindStand && kind != kFoulKindSlowDown)
            return;
    }
    victim->CancelCurrentCommand();
    _CmdParam_LoseBallInertia rec;
    rec.m_bSlide = knocked;
    rec.m_pOther = tackler;
    rec.m_bFlag = won;
    if (knocked) {
        const M3DXVector3 d = tackler->m_Move.m_vPos - victim->m_Move.m_vPos;
        rec.m_nDir = (int16_t)CVectorHelper::DirFromCoordinate(d.x, d.z);
    }
    victim->SetCommand(PLAYER_COMMAND_LOSEBALLINERTIA, &rec);
}

// Stricter than HitBody about fouls: a victim in a Foul command of whatever kind keeps it here.
// The tackler's touch and release do not depend on the victim, so a null victim still leaves a
// loose ball and the team manager's mark.
void CPlayerState_SlideTackle::WinBall(CPlayer* tackler, CPlayer* victim, bool slide)
{
    // 1. The victim stumbles away, unless he is already reacting to a foul.
    if (victim && victim->m_pCurCommand && victim->m_Move.m_nCommand != PLAYER_COMMAND_FOUL) {
        victim->CancelCurrentCommand();
        _CmdParam_LoseBallInertia rec;
        rec.m_bSlide = 0;
        rec.m_pOther = tackler;
        rec.m_bFlag = 1;
        victim->SetCommand(PLAYER_COMMAND_LOSEBALLINERTIA, &rec);
        if (slide)
            MatchHost()->PlayMatchStream(TACKLE_VFX_DEFENCE);
    }
    // 2. A touch and an immediate release.
    tackler->GetBall(false);
    if (tackler->m_pShare)
        tackler->m_pShare->m_pOwnerBeforeKick = nullptr;
    tackler->LoseBall();
    CTeamManager* tm = tackler->m_pShare ? tackler->m_pShare->m_pTeamManager : nullptr;
    if (tm)
        tm->m_bLooseBallAfterTackle = 1;
}

// --- the slide ------------------------------------------------------------------------

bool CPlayerState_SlideTackle::IsBallHoldByGK()
{
    // Being the focus player is not enough: the ball's capture must also be this same player, and
    // he must hold slot 0.
    CPlayer* focus = m_pPlayer->GetShareBallOwner();
    CFootBall* ball = m_pBall;
    return focus && focus->m_nSlot == 0 && ball && ball->GetCapture() == focus;
}

// Cheap rejections come first, then the circle around the contact point. With ability 80 the
// radius is 80 x 4 + 2,100 = 2,420. The margin widens the height band on both sides, so the
// default 0 to 2,000 accepts heights from -512 to 2,512. A missing ability table counts as ability
// 0.
bool CPlayerState_SlideTackle::CheckCanCollideBall(int reach, int dir, int low, int high)
{
    CFootBall* ball = m_pBall;
    if (!ball)
        return false;
    const M3DXVector3& me = m_pMotion->m_vPos;
    const M3DXVector3& b = ball->GetPosition();
    if (HorizontalDistance(b, me) > kMaxBallDistance)
        return false;
    if (ball->GetCapture())
        return false;
    if (b.y < low - kHeightMargin || b.y > high + kHeightMargin)
        return false;
    const int ability = m_pPlayer->m_pAbility ? m_pPlayer->m_pAbility[kAbilitySlide] : 0;
    const M3DXVector3 point = me + CVectorHelper::Vec3FromDirAndLen(reach, dir & 15);
    return HorizontalDistance(b, point) <= ability * kSlideReachPerAbility + kSlideReachBase;
}

void CPlayerState_SlideTackle::SendBallReflect(int distance, int dir)
{
    CFootBall* ball = m_pBall;
    if (!ball)
        return;
    // The distance is measured from the slider, not from the ball, so a ball already 2,000 away
    // travels that much less.
    const M3DXVector3 to = m_pMotion->m_vPos + CVectorHelper::Vec3FromDirAndLen(distance, dir & 15);
    ball->SetBallOutTo(FOOTBALL_STATE_REFLECT, to.x, to.z, 0, 0, 0, 0, -1, -1);
    ball->m_nFlightMs = 0;
    ball->m_bFlightTimed = 1;
}

// A caller's record fixes the slide completely; without one, the slide is picked and aimed from
// the present positions. Both ways must leave the parameters, key frame and velocity filled, since
// the common part derives the speed, end frame and start angle from them.
void CPlayerState_SlideTackle::Start(void* param)
{
    CPlayerState::Start(param);
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    if (param) {
        // 1. The caller's slide: its run-up projected on the facing.
        m_Param = *static_cast<const _State_Param_Tackle*>(param);
        GetPlayerKeyFrameInfo(m_Param.m_nBehavior, &m_KeyFrame);
        // The facing vector has length 4,096, so dividing the dot product by 4,096 gives the
        // run-up's length along the facing. The sideways part is dropped and a backward run-up
        // becomes 0. The products are 64-bit because a long run-up times 4,096 can exceed 32 bits.
        const M3DXVector3 unit = CVectorHelper::Vec3FromDirAndLen(4096, mv.m_nDir);
        const int64_t dot = (int64_t)m_Param.m_vRunUp.x * unit.x + (int64_t)m_Param.m_vRunUp.z * unit.z;
        const int along = dot > 0 ? (int)(dot / 4096) : 0;
        m_Param.m_vRunUp = CVectorHelper::Vec3FromDirAndLen(along, mv.m_nDir);
        // The divisor is in tenths of a frame, hence the factor 10 in the velocity. A run-up of
        // 6,000 over 7.5 frames gives 60,000 / 75 = 800 a frame.
        const int div = SafeDivisor(pl->GetAnimRealFrame(m_KeyFrame.m_nAction, (float)m_KeyFrame.m_nKeyFrame));
        mv.m_vVelocity = M3DXVector3(m_Param.m_vRunUp.x * 10 / div, 0, m_Param.m_vRunUp.z * 10 / div);
    } else {
        // 2. A slide chosen here: to the side the ball lies, or straight at
        // a near target.
        const int d = CVectorHelper::DirDiff(mv.m_nDir, mv.m_nBallDir);
        // Differences of 1 to 4 sixteenths to either side pick a side slide. Straight ahead, or
        // more than a quarter turn away, stays with the straight one.
        int behavior = kBehaviorSlide;
        if (d > -5 && d < 0)
            behavior = kBehaviorSlideLeft;
        else if (d > 0 && d < 5)
            behavior = kBehaviorSlideRight;
        CPlayer* target = OpposingFocus(pl);
        const M3DXVector3 targetPos = target ? target->m_Move.m_vPos
                                             : (m_pBall ? m_pBall->GetPosition() : mv.m_vPos);
        // Within this range the side choice is overridden: the body is turned toward the aim and
        // the straight slide is used.
        if (HorizontalDistance(targetPos, mv.m_vPos) <= kAimDistance) {
            behavior = kBehaviorSlide;
            _PlayerKeyFrameInfo kf;
            GetPlayerKeyFrameInfo(kBehaviorSlide, &kf);
            const float n = pl->GetAnimRealFrame(kf.m_nAction, (float)kf.m_nKeyFrame);
            // The aim leads the play by the frames until contact. With an opposing owner the ball
            // is assumed to move with him, so his velocity is added; a loose ball uses its own
            // predicted position.
            M3DXVector3 aim = m_pBall ? m_pBall->GetPosition() : targetPos;
            if (target)
                aim = aim + target->m_Move.m_vVelocity * (int)n;
            else if (m_pBall)
                m_pBall->GetFutureFramePos(n, &aim);
            const int want = CVectorHelper::DegreeFromCoordinate(aim.x - mv.m_vPos.x, aim.z - mv.m_vPos.z);
            // The turn is limited to 45 degrees. At angle 0 with a wanted angle of 20,000 he turns
            // to 8,192, which is direction 2. The mask below wraps results under 0 or past a full
            // circle.
            const int diff = CVectorHelper::DegreeDiff(mv.m_nAngle, want);
            int angle = want;
            if (std::abs(diff) > kMaxTurn)
                angle = mv.m_nAngle + (diff > 0 ? kMaxTurn : -kMaxTurn);
            mv.m_nAngle = (uint16_t)(angle & 0xFFFF);
            mv.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(mv.m_nAngle);
        }
        // Starting from a blank record keeps values of an earlier slide out. The facing is stored
        // after the aiming turn because Update derives the final facing from it.
        m_Param = _State_Param_Tackle();
        m_Param.m_nBehavior = behavior;
        m_Param.m_nDir = mv.m_nDir;
        m_Param.m_nTurn = 0;
        m_Param.m_nContactLow = 0;
        m_Param.m_nContactHigh = kDefaultContactHigh;
        GetPlayerKeyFrameInfo(behavior, &m_KeyFrame);
        // Four fifths of the larger of present and running speed, so a slide from standing still
        // moves: 500 gives 400.
        const int speed = std::max(mv.m_nSpeed, (int)mv.m_nSpeedRun) * 4 / 5;
        mv.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(speed, mv.m_nDir);
    }
    // 3. Both.
    m_nEndFrame = ClipFrames(pl, m_KeyFrame.m_nAction) - 2;
    m_nFrame = m_nPrevFrame = 0;
    m_nElapsedMs = 0;
    m_nStartDir = mv.m_nDir;
    m_nStartDegree = mv.m_nAngle;
    m_nTotalTurn = m_Param.m_nTurn * 4096;
    m_nTurnPerFrame = m_nTotalTurn / (m_KeyFrame.m_nKeyFrame > 0 ? m_KeyFrame.m_nKeyFrame : 1);
    // Taken from the velocity so that both branches end with a speed matching the actual ground
    // movement.
    mv.m_nSpeed = CVectorHelper::Distance(mv.m_vVelocity.x, mv.m_vVelocity.z);
    m_bWon = m_bBodyHit = 0;
    m_nLastReach = 0;
    // The victim is chosen once. If the ball changes owner during the slide, contact is still
    // tested against this player.
    m_pVictim = OpposingFocus(pl);
    pl->SetBehavior(m_Param.m_nBehavior, 1);
    MatchHost()->PlayMatchSFX(TACKLE_SFX_TACKLE);
    if (!pl->IsInForbiddenZone(0) && Math::PresentationRandom(100) < 15)
        MatchHost()->PlayMatchStream(TACKLE_VFX_HES_WELL_IN);
    pl->IncreaseFatigue(1);
}

// The order matters: contact, then stopping, then the clock, then the end test. Advancing the
// clock first would let a long tick skip contact on a frame already reached.
void CPlayerState_SlideTackle::Update()
{
    if (IsComplete())
        return;
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    CFootBall* ball = m_pBall;
    const int K = m_KeyFrame.m_nKeyFrame;
    const int L = m_KeyFrame.m_nLastFrame;
    // 1. The contact window.
    if (m_nFrame >= 1 && m_nFrame <= L && ball) {
        // Up to the key frame the reach grows in proportion: a contact distance of 1,200 with key
        // frame 6 gives 600 at frame 3.
        int reach = m_KeyFrame.m_nContactDist;
        if (m_nFrame < K && K > 0)
            reach = reach * m_nFrame / K;
        // Kept apart because the body test needs the grown reach even when the ball lies off the
        // facing and its own reach is replaced below.
        const int scaledReach = reach;
        const M3DXVector3 toBall = ball->GetPosition() - mv.m_vPos;
        const int ballDir = CVectorHelper::DirFromCoordinate(toBall.x, toBall.z);
        // More than 4 sixteenths means the ball is over 90 degrees off the facing. The fixed reach
        // then replaces the grown one at every frame of the window.
        if (std::abs(CVectorHelper::DirDiff(mv.m_nDir, ballDir)) > 4)
            reach = kOffFacingReach;
        m_nLastReach = reach;
        if (!m_bWon && pl->CanSlideTackle() &&
            CheckCanCollideBall(reach, (mv.m_nDir + m_KeyFrame.m_nContactDir) & 15, m_Param.m_nContactLow,
                                m_Param.m_nContactHigh)) {
            m_bWon = 1;
            WinBall(pl, m_pVictim, true);
            // The direction was measured before the ball was taken, so the ball leaves along the
            // line from the slider through its position at contact.
            SendBallReflect(kKnockDistance, ballDir);
            pl->m_fRecentTackleCountdown = (float)kRecentTackle;
            if (std::abs(mv.m_vPos.x) < kCommentaryX)
                SayName(m_pVictim, TACKLE_NAME_FLAT, TACKLE_VFX_BALL_STOLEN);
        }
        // Tested after the ball so that the victim's command learns whether the ball was won, even
        // in this same update. A captured ball rules out the body hit.
        if (!m_bBodyHit && m_pVictim && !ball->GetCapture() &&
            pl->CheckCanCollidePoint(m_pVictim->m_Move.m_vPos, kBodyRadius, scaledReach, mv.m_nDir,
                                     m_Param.m_nContactLow, m_Param.m_nContactHigh)) {
            m_bBodyHit = 1;
            HitBody(pl, m_pVictim, 1, m_bWon);
        }
    }
    // 2. The key-frame window clears the pad; after the window he lies still.
    if (pl->IsCanEnterKeyFrame(m_nElapsedMs, K * kFrameMs, pl->GetTickTimeOffset(false))) {
        pl->ClearPowerGuage();
        pl->ClearInputCache(1, 1);
    }
    if (m_nFrame > L) {
        mv.m_nSpeed = 0;
        mv.m_vVelocity = M3DXVector3();
    }
    // 3. The clock.
    m_nElapsedMs += pl->GetTickTimeOffset(true);
    // The previous frame lets the end step recognise the update that crosses the end frame.
    // Elapsed time of 170 ms, for example, is frame 3.
    m_nPrevFrame = m_nFrame;
    m_nFrame = m_nElapsedMs / kFrameMs;
    // 4. The end of the clip.
    if (m_nFrame >= m_nEndFrame) {
        if (m_nPrevFrame < m_nEndFrame && !m_bWon && ball &&
            HorizontalDistance(ball->GetPosition(), mv.m_vPos) <= kUntouchableDistance && !pl->IsInForbiddenZone(0))
            MatchHost()->PlayMatchStream(TACKLE_VFX_UNTOUCHABLE);
        // A side slide ends a quarter turn off the stored facing. From direction 2, left gives (2
        // + 12) & 15 = 14 and right gives 6; adding 12 avoids a negative value.
        int dir = m_Param.m_nDir & 15;
        pl->SetTurnFinishedMarkers();
        if (m_Param.m_nBehavior == kBehaviorSlideLeft)
            dir = (dir + 12) & 15;
        else if (m_Param.m_nBehavior == kBehaviorSlideRight)
            dir = (dir + 4) & 15;
        mv.m_nDir = (uint16_t)dir;
        // One direction step is 4,096 angle units, so direction 14 becomes 57,344. Angle and
        // direction must be set together to agree.
        mv.m_nAngle = (uint16_t)(dir << 12);
        mv.m_nSpeed = 0;
        mv.m_vVelocity = M3DXVector3();
        SetComplete(true);
    }
}
