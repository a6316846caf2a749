/*
 * Runs one standing tackle as a script on a millisecond clock. Start turns the caller's record and
 * the key-frame data into a run-up velocity, a total turn and an end frame; Update tests the ball,
 * then the opponent's body, moves the clock and handles the end of the clip. Both tests share
 * m_bWon and m_bBodyHit, so the first contact of either kind closes the other. A tackle that ends
 * without the ball goes through a short stand on a restarted clock before the state completes.
 */
#include "src/game/ai/states/PlayerState_Tackle.h"

#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/ball/GoalRatingManager.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/DataBase.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"

namespace {

enum { kFrameMs = 50 };

int ClipFrames(const CPlayer* p, int action)
{
    if (!p->m_pAnimLibrary)
        return 0;
    const _AnimationSetInfo* info = p->m_pAnimLibrary->GetAnimationSetInfo(action);
    return (info && info->m_nFrames > 0) ? info->m_nFrames : 0;
}

bool IsStandingTackle(int b)
{
    return b == CPlayerState_Tackle::kBehaviorTackleRight || b == CPlayerState_Tackle::kBehaviorTackleLeft;
}

}  // namespace

void CPlayerState_Tackle::SendBallReflect(int distance)
{
    CFootBall* ball = m_pBall;
    if (!ball)
        return;
    const M3DXVector3 to = ball->GetPosition() + CVectorHelper::Vec3FromDirAndLen(distance, m_pMotion->m_nDir);
    ball->SetBallOutTo(FOOTBALL_STATE_REFLECT, to.x, to.z, 0, 0, 0, 0, -1, -1);
    ball->m_nFlightMs = 0;
    ball->m_bFlightTimed = 1;
}

void CPlayerState_Tackle::Start(void* param)
{
    CPlayerState::Start(param);
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    m_Param = param ? *static_cast<const _State_Param_Tackle*>(param) : _State_Param_Tackle();
    if (!param)
        m_Param.m_nBehavior = kBehaviorTackleRight;
    // 1. Run-up over the movement window; the key-frame file's frames are
    // kept from dividing by zero.
    GetPlayerKeyFrameInfo(m_Param.m_nBehavior, &m_KeyFrame);
    const int div = CPlayerState_SlideTackle::SafeDivisor(
        pl->GetAnimRealFrame(m_KeyFrame.m_nAction, (float)m_KeyFrame.m_nSecondFrame));
    const M3DXVector3& r = m_Param.m_vRunUp;
    mv.m_vVelocity = M3DXVector3(r.x * 10 / div, r.y * 10 / div, r.z * 10 / div);
    m_nEndFrame = ClipFrames(pl, m_KeyFrame.m_nAction) - 2;
    m_nFrame = m_nPrevFrame = 0;
    m_nElapsedMs = 0;
    m_nStartDir = mv.m_nDir;
    m_nStartDegree = mv.m_nAngle;
    // A sixteenth of a full turn is 4096 angle units, so m_nTurn = 2 means 8192, an eighth of a
    // circle.
    m_nTotalTurn = m_Param.m_nTurn * 4096;
    const int K = m_KeyFrame.m_nKeyFrame;
    m_nTurnPerFrame = m_nTotalTurn / (K > 0 ? K : 1);
    mv.m_nSpeed = CVectorHelper::Distance(mv.m_vVelocity.x, mv.m_vVelocity.z);
    // 2.
    m_nPhase = 0;
    m_bWon = m_bBodyHit = 0;
    m_pVictim = CPlayerState_SlideTackle::OpposingFocus(pl);
    pl->SetBehavior(m_Param.m_nBehavior, 1);
    pl->IncreaseFatigue(1);
}

void CPlayerState_Tackle::TackleCommentary()
{
    CPlayer* pl = m_pPlayer;
    IMatchHost* host = MatchHost();
    if (pl->GetTeamID() == 1 && Math::PresentationRandom(100) > 80)
        host->PlayMatchSFX(TACKLE_SFX_CROWD_NEGATIVE_B);
    if (std::abs(m_pMotion->m_vPos.x) < kCommentaryX) {
        CPlayerState_SlideTackle::SayName(m_pVictim, TACKLE_NAME_FLAT, TACKLE_VFX_BALL_STOLEN);
        return;
    }
    const int r = Math::PresentationRandom(100);
    if (r < 50) {
        host->PlayMatchStream(TACKLE_VFX_NICE_TACKLE);
    } else if (r < 85) {
        CPlayerState_SlideTackle::SayName(m_pVictim, TACKLE_NAME_FALLING, TACKLE_VFX_LOSES_BALL);
    } else {
        const int name = CPlayerState_SlideTackle::NameSlot(pl, TACKLE_NAME_FALLING);
        if (name >= 0) {
            const int slots[3] = {TACKLE_VFX_DEFENSER_TACKLE_01, name, TACKLE_VFX_DEFENSER_TACKLE_02};
            host->PlayMatchConcat(slots, 3);
        }
    }
}

void CPlayerState_Tackle::OnMissedAtEnd(CPlayer* focus)
{
    CPlayer* pl = m_pPlayer;
    _TeamShareStatus* share = pl->m_pShare;
    IMatchHost* host = MatchHost();
    if (share) {
        CPlayer* last = share->m_pTackleCommentPlayer;
        // The share remembers the first player to miss. Another miss by the same team while the
        // counter is at most 179 brings a crowd reaction and clears the record, so the next miss
        // starts a new pair.
        if (!last) {
            share->m_pTackleCommentPlayer = pl;
            share->m_nTackleCommentFrames = 0;
        } else if (last->m_pTeam == pl->m_pTeam && share->m_nTackleCommentFrames <= kMissedTackleWindow) {
            host->PlayMatchSFX(Math::PresentationRandom(1) == 0 ? TACKLE_SFX_CROWD_EXCITEMENT_B : TACKLE_SFX_CROWD_EXCITEMENT_A);
            share->m_pTackleCommentPlayer = nullptr;
            share->m_nTackleCommentFrames = 0;
        }
    }
    // The dribbler has gone past him.
    const int forward = focus->m_pTeam ? focus->m_pTeam->ConvertDir(focus->m_Move.m_nDir) : focus->m_Move.m_nDir;
    const M3DXVector3 d = focus->m_Move.m_vPos - m_pMotion->m_vPos;
    const int toHim = CVectorHelper::DirFromCoordinate(d.x, d.z);
    // Within four sixteenths of the line from the tackler to him means that he is heading away:
    // with toHim 4, facing 6 passes this part and facing 12 fails it.
    if (forward >= 2 && forward <= 6 && CVectorHelper::DirDiffAbsIn(4, focus->m_Move.m_nDir, toHim)) {
        if (Math::PresentationRandom(100) < 50) {
            host->PlayMatchStream(TACKLE_VFX_TOUGH_ON_BALL);
        } else {
            const int a = CPlayerState_SlideTackle::NameSlot(focus, TACKLE_NAME_RISING);
            const int b = CPlayerState_SlideTackle::NameSlot(pl, TACKLE_NAME_FALLING);
            if (a >= 0 && b >= 0) {
                const int slots[3] = {a, TACKLE_VFX_ELUDE_DEFENDER, b};
                host->PlayMatchConcat(slots, 3);
            }
        }
    }
}

// The tests run before the clock is advanced, so they see the time and frame left by the previous
// update. On the first update the elapsed time is 0, which skips the ball test.
void CPlayerState_Tackle::Update()
{
    if (IsComplete())
        return;
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    CFootBall* ball = m_pBall;
    const int K = m_KeyFrame.m_nKeyFrame;
    const int L = m_KeyFrame.m_nLastFrame;
    const int b = m_Param.m_nBehavior;
    CPlayer* focus = pl->GetShareBallOwner();
    // 1.
    if (m_nFrame >= K) {
        // The run-up velocity belongs to the frames before the key frame; without this stop he
        // would slide on through the contact window.
        mv.m_nSpeed = 0;
        mv.m_vVelocity = M3DXVector3();
    }
    if (m_nPhase == 0) {
        int reach = m_KeyFrame.m_nContactDist;
        // Before the key frame the reach grows with the clock: for a contact distance of 2000 and
        // K = 8 the key time is 400 ms, so at 200 ms the reach is 1000. From K on the full
        // distance holds.
        if (m_nFrame < K && K > 0)
            reach = (int)((int64_t)reach * m_nElapsedMs / (K * kFrameMs));
        // Ball test.
        if (m_nElapsedMs > 0 && m_nFrame <= L && !m_bWon && !m_bBodyHit && ball &&
            (!focus || focus->m_pTeam != pl->m_pTeam) &&
            pl->CheckCanCollideBall(reach, (mv.m_nDir + m_KeyFrame.m_nContactDir) & 15, m_Param.m_nContactLow,
                                    m_Param.m_nContactHigh, kContactTolerance, m_nFrame, m_nElapsedMs)) {
            TackleCommentary();
            m_bWon = 1;
            CPlayerState_SlideTackle::WinBall(pl, m_pVictim, false);
            pl->SetBallReceiver();
            // Standing tackles push the ball 7200 from where it lies, along the facing. Other
            // behaviours put the target only 800 from the tackler himself, along the direction in
            // the record.
            if (IsStandingTackle(b)) {
                SendBallReflect(kKnockDistance);
            } else {
                const M3DXVector3 to =
                    mv.m_vPos + CVectorHelper::Vec3FromDirAndLen(kOtherKnockDistance, m_Param.m_nDir & 15);
                ball->SetBallOutTo(FOOTBALL_STATE_REFLECT, to.x, to.z, 0, 0, 0, 0, -1, -1);
            }
            pl->m_fRecentTackleCountdown = (float)kRecentTackle;
        }
        // Body test: through the contact window, after the ball test of the
        // same frame. A tackle that reaches the man before the ball knocks
        // him over, and the fouled player's reaction judges the foul; a body
        // test on the first update alone would be reached only by a tackle
        // whose contact frame is 0, and standing tackles would never foul.
        if (K <= m_nFrame && m_nFrame <= L && !m_bWon && !m_bBodyHit && IsStandingTackle(b) &&
            m_pVictim && ball && !ball->GetCapture() &&
            pl->CheckCanCollidePoint(m_pVictim->m_Move.m_vPos, kBodyRadius, reach, mv.m_nDir, m_Param.m_nContactLow,
                                     m_Param.m_nContactHigh)) {
            // Blocks the ball test for the rest of the tackle, so a tackler who hit the man first
            // cannot win the ball afterwards. m_bWon stays 0, so the clip still ends as a miss.
            m_bBodyHit = 1;
            CPlayerState_SlideTackle::HitBody(pl, m_pVictim, 0, m_bWon);
        }
        // The key-frame window.
        if (pl->IsCanEnterKeyFrame(m_nElapsedMs, K * kFrameMs, pl->GetTickTimeOffset(false))) {
            pl->ClearPowerGuage();
        } else if (m_nFrame > K) {
            mv.m_nSpeed = 0;
            mv.m_vVelocity = M3DXVector3();
        }
    } else if (!focus) {
        // 3. Standing after a miss: a loose ball bounces off him.
        pl->CheckAndReflectBall(0, -1);
    }
    // 4. The clock, and the turn over the run-up.
    m_nElapsedMs += pl->GetTickTimeOffset(true);
    // The angle is worked out from the start angle and the clock, so rounding does not add up.
    // With K = 8 and a total turn of 8192, 200 ms gives 4096. m_nFrame is still the old frame
    // here, so the last step can run slightly past the total.
    if (m_nPhase == 0 && m_nFrame < K && K > 0) {
        const int turned = (int)((int64_t)m_nElapsedMs * m_nTotalTurn / (K * kFrameMs));
        mv.m_nAngle = (uint16_t)((m_nStartDegree + turned) & 0xFFFF);
        mv.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(mv.m_nAngle);
    }
    m_nPrevFrame = m_nFrame;
    m_nFrame = m_nElapsedMs / kFrameMs;
    // 5. The end of the clip (or of the stand after a miss).
    if (m_nFrame < m_nEndFrame)
        return;
    focus = pl->GetShareBallOwner();
    if (m_nPhase == 0 && m_nPrevFrame < m_nEndFrame && !m_bWon && focus && focus->m_pTeam != pl->m_pTeam)
        OnMissedAtEnd(focus);
    mv.m_nAngle = (uint16_t)(mv.m_nDir << 12);
    mv.m_nSpeed = 0;
    mv.m_vVelocity = M3DXVector3();
    // A miss does not complete the state yet. The clock restarts for a stand of 10 frames, or 5
    // with a nonzero skill byte, that is 500 or 250 ms; when it ends, m_nPhase is 1 and control
    // reaches the completion below.
    if (m_nPhase == 0 && !m_bWon) {
        if (CGoalRatingManager* rating = CGoalRatingManager::GetInstance()) {
            // The slot becomes one bit of a 32-bit mask, so it must lie in 0 to 31: slot 9 gives
            // 512.
            if (pl->m_nSlot >= 0 && pl->m_nSlot < 32)
                rating->SetCPUDribbledCounter(1u << pl->m_nSlot);
            if (focus && focus->m_Move.m_nState == PLAYER_STATE_SPECIALDRIBBLE)
                rating->SetSpecialDribbleCondition();
        }
        m_nPhase = 1;
        m_nElapsedMs = 0;
        m_nFrame = m_nPrevFrame = 0;
        const bool skilled = pl->m_pDataBase && pl->m_pDataBase->data[kSkillByte] != 0;
        m_nEndFrame = skilled ? kStandFramesSkilled : kStandFrames;
        pl->SetBehavior(0, 1);
        return;
    }
    SetComplete(true);
    // With nobody on the ball he goes after it himself; the height is zeroed to put the
    // destination on the ground.
    if (!pl->GetShareBallOwner() && ball) {
        _State_Param_RunTo rec;
        rec.m_vDest = ball->GetPosition();
        rec.m_vDest.y = 0;
        pl->SetState(PLAYER_STATE_RUNTO, &rec);
    }
}
