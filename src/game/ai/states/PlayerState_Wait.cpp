#include "src/game/ai/states/PlayerState_Wait.h"

#include <climits>
#include <cstdlib>

#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/DribblePool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/PlayerAnimationLibrary.h"

namespace {

enum {
    kBehWait = 0,
    kBehRun = 2,
    kBehCover = 6,
    kBehFreeKickStand = 139,
    kActionCover = 4,            // the cover-stance clip
    kCoverClipMargin = 2,
    kCoverRestartFrame = 13,     // the held stance goes on 13 frames into the clip
    kActionUnitsPerFrame = 512,
    kShoveCovering = 5,
    kCoverBallDist = 4999,
    kBallMovingSpeed = 99,
    kChaseDivisor = 6,
    kMatchStateSetPieceFirst = 2,
    kMatchStateSetPieceLast = 3,
    kPlacementStanding = 2,
    kTeamAttacking = 1,
    kThroughPassNear = 24576,
    kTurnDirs = 3,
    kNearSteps = 4,              // a pass this few ball steps away is taken now
    kFarSteps = 9,               // beyond this a pass is left to the wanted direction
    kOffWanted = 2,              // the ball travels more than this off the wanted direction
    kLaterFrames = 29,           // frames ahead tried for a later reception
    kReflectReachMax = 1000,     // longest ball step a rebound reaches for
    kVarControlDelay = 416,      // "Control Delay"
    kAfterSetPieceFrames = 19,   // frames after a set piece without a wanted direction
};

// Frame count of a clip from the player's clip library; a clip without a
// record, or with a count below one, counts as one frame.
int ClipFrames(const CPlayer* p, int action)
{
    if (!p->m_pAnimLibrary)
        return 1;
    const _AnimationSetInfo* info = p->m_pAnimLibrary->GetAnimationSetInfo(action);
    return (info && info->m_nFrames > 0) ? info->m_nFrames : 1;
}

bool IsBallReceiver(CPlayer* p)
{
    const _TeamShareStatus* share = p->m_pShare;
    const int team = p->GetTeamID();
    return share && team >= 0 && team < 2 && share->m_pBallReceiver[team] == p;
}



}  // namespace

void CPlayerState_Wait::Start(void* param)
{
    CPlayerState::Start(param);
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    const bool holder = pl->GetShareBallOwner() == pl;
    if (holder || IsBallReceiver(pl))
        m_nStateBeforeWait = mv.m_nPrevState;
    if (holder && pl->m_pInput)
        pl->m_pInput->ClearCache(0, 1);
    mv.m_vPos.y = 0;
    mv.m_nSpeed = 0;
    mv.m_fSpeed = 0.0f;
    mv.m_vVelocity = M3DXVector3(0, 0, 0);
    mv.m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(mv.m_nDir);
    SetComplete(true);
    const int ms = pl->GetShareMatchState();
    const bool setPiece = ms >= kMatchStateSetPieceFirst && ms <= kMatchStateSetPieceLast &&
                          pl->GetSharePlacementState() >= kPlacementStanding && holder;
    pl->SetBehavior(setPiece ? kBehFreeKickStand : kBehWait, 0);
    m_nCoverFrameLimit = ClipFrames(pl, kActionCover) - kCoverClipMargin;
    if (m_nCoverFrameLimit < 0)
        m_nCoverFrameLimit = 0;
    m_nCoverFrame = 0;
    m_nWantedDir = -1;
}

void CPlayerState_Wait::Update()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    // 1. Wanted direction: a human's held direction.
    m_nWantedDir = -1;
    if (pl->m_pInput && pl->m_nControl != PLAYER_CONTROL_CPU)
        m_nWantedDir = pl->m_pInput->GetHoldDirection();
    else
        m_nWantedDir = CpuWantedDirection(pl);
    CPlayer* owner = pl->GetShareBallOwner();
    const bool holder = owner == pl;
    if (owner && !holder) {
        // 2. Somebody else holds the ball: against a side without a human
        // player a standing tackle may start (a goalkeeper tackles only
        // outside his own area).
        if (TryStandingTackle())
            return;
    } else {
        // 3. A coach preset or the pad's finished kick.
        if (pl->m_CoachPreset.m_nKind != 0) {
            if (pl->CheckCoachPresetAction())
                return;
        } else {
            int8_t started = 0;
            pl->CheckForInputAction(&started);
            if (started)
                return;
        }
        // Nothing happens while the chief referee signals.
        CTeamManager* tm = pl->m_pShare ? pl->m_pShare->m_pTeamManager : nullptr;
        CReferee* chief = tm ? tm->GetReferee(REFEREE_TYPE_CHIEF) : nullptr;
        if (chief && chief->m_bSignalFlag)
            return;
        // 4a. A ball holder whose ball rolls on stops it, or runs after it.
        const bool whistled = pl->m_pShare && pl->m_pShare->m_eMatchState == MATCH_STATE_HALF_END;
        if (holder && !whistled && m_pBall && mv.m_nPrevState != PLAYER_STATE_TRAP &&
            m_pBall->GetBallState() != FOOTBALL_STATE_NONE) {
            const M3DXVector3& bv = m_pBall->GetStatus().m_Velocity;
            if (CVectorHelper::Distance(bv.x, bv.z) > kBallMovingSpeed) {
                _PlayerGetBallParam reception;
                if (FindStopTrap(pl, &reception)) {
                    StartTrap(reception);
                } else {
                    const M3DXVector3& bp = m_pBall->GetPosition();
                    const int dx = bp.x - mv.m_vPos.x, dz = bp.z - mv.m_vPos.z;
                    int speed = CVectorHelper::Distance(dx, dz) / kChaseDivisor;
                    if (speed <= (int)mv.m_nSpeedRunLow)
                        speed = mv.m_nSpeedRunLow;
                    if (speed >= (int)mv.m_nSpeedRun)
                        speed = mv.m_nSpeedRun;
                    mv.m_nSpeed = speed;
                    mv.m_vVelocity = CVectorHelper::Vec3FromCoordinateAndLen(speed, dx, dz);
                    if (mv.m_nBehavior != kBehRun)
                        pl->SetBehavior(kBehRun, 0);
                }
            }
        }
        // 4b. A through pass of his own side running past him: he turns
        // to run with it.
        // A pending pad action (the action cache is -1 without one).
        const bool padAction = pl->m_pInput && pl->m_nControl != PLAYER_CONTROL_CPU && pl->m_pInput->GetActionCache() != -1;
        if (!owner && !padAction && m_pBall && m_pBall->GetBallState() == FOOTBALL_STATE_THROUGH_PASS && pl->m_pTeam &&
            pl->m_pTeam->m_sTeamState == kTeamAttacking) {
            const M3DXVector3& bp = m_pBall->GetPosition();
            const M3DXVector3& bv = m_pBall->GetStatus().m_Velocity;
            const int bx = mv.m_vPos.x - bp.x, bz = mv.m_vPos.z - bp.z;
            if ((bv.x != 0 || bv.z != 0) && CVectorHelper::Distance(bx, bz) < kThroughPassNear) {
                const int travel = CVectorHelper::DirFromCoordinate(bv.x, bv.z);
                const int fromBall = CVectorHelper::DirFromCoordinate(bx, bz);
                if (!CVectorHelper::DirDiffAbsIn(kTurnDirs, mv.m_nDir, travel) &&
                    CVectorHelper::DirDiffAbsIn(kTurnDirs, fromBall, travel)) {
                    SetComplete(true);
                    _State_Param_TurnOn rec;
                    rec.m_nDir = travel;
                    rec.m_nDegree = CVectorHelper::DegreeFromDir(travel);
                    rec.m_nResumeState = 0;
                    rec.m_bAltTurn = 0;
                    pl->SetState(PLAYER_STATE_TURNON, &rec);
                    return;
                }
            }
        }
        // 4b. A loose ball coming near: he receives it, or turns for it.
        if (!owner && !padAction && m_pBall && TryTrapComingBall())
            return;
    }
    // 5. The holder's skill move asked for by the pad.
    if (holder && pl->CheckSpecialDribbleInput())
        return;
    // 6. A team-mate's ball is left alone; any other ball that touches him
    // bounces off, at most as far as it travelled in its last step. His own
    // ball stays his.
    if (owner && !holder && owner->m_pTeam == pl->m_pTeam) {
        CheckNeedCover();
        return;
    }
    if (m_pBall && !holder) {
        const _FootBallStatus& st = m_pBall->GetStatus();
        int reach = CVectorHelper::Distance(st.m_Position.x - st.m_PrevPosition.x, st.m_Position.z - st.m_PrevPosition.z);
        if (reach > kReflectReachMax)
            reach = kReflectReachMax;
        pl->CheckAndReflectBall(reach, -1);
    }
    CheckNeedCover();
}

int CPlayerState_Wait::CpuWantedDirection(CPlayer* pl)
{
    CTeam* team = pl->m_pTeam;
    if (pl->m_Move.m_nCommand != PLAYER_COMMAND_GETBALL || !team)
        return -1;
    if (team->getDifficultySetting(kVarControlDelay) >= 1 && !pl->IsInForbiddenZone(1))
        return -1;
    const _TeamShareStatus* share = pl->m_pShare;
    if (share && (share->m_ePrevMatchState == kMatchStateSetPieceFirst || share->m_ePrevMatchState == kMatchStateSetPieceLast) &&
        share->m_nFrameCounter <= kAfterSetPieceFrames)
        return -1;
    const auto* pool = static_cast<const CDribblePool*>(team->GetPool(AI_POOL_DRIBBLE));
    if (!pool)
        return -1;
    // A dribble decision gives its direction; any other asks for the best
    // free one.
    if (pool->m_Decision.m_nType == CPU_DECIDE_DRIBBLE)
        return pool->m_Decision.m_nDirection & 15;
    return team->GetPlayerBestDirection(pl);
}

bool CPlayerState_Wait::TryStandingTackle()
{
    CPlayer* pl = m_pPlayer;
    if (!pl->m_pOpTeam || pl->m_pOpTeam->GetMyTeamInputCount() != 0 || !pl->CanTackle())
        return false;
    if (pl->m_nSlot == 0 && pl->IsInForbiddenZone(1))
        return false;
    return pl->CheckForTackleAction() != 0;
}

bool CPlayerState_Wait::TryTrapComingBall()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    const int ballState = m_pBall->GetBallState();
    const bool pass = IsPassState(ballState);
    const bool longBall = ballState == FOOTBALL_STATE_LONG_PASS || ballState == FOOTBALL_STATE_CROSS;
    const int n = BallStepsToPlayer(pl, m_pBall);
    const int facing = mv.m_nDir;
    if (m_nWantedDir < 0 || (n > kFarSteps && pass)) {
        // Nowhere he wants to go (or a pass still far off): he meets the
        // ball facing as he stands, a pass only once it is close.
        _PlayerGetBallParam reception;
        if (pl->GetPlayerGetBallAction(PLAYERGETBALL_TRAP, facing, nullptr, &reception, 0, -1) &&
            (n <= kNearSteps || !pass)) {
            StartTrap(reception);
            return true;
        }
        if (longBall) {
            _PlayerGetBallParam fake;
            if (pl->DoFakeTrap(fake, facing, 0))
                return true;
        }
        return false;
    }
    // A wanted direction: turn toward it and let the ball run on, or take
    // the ball with a turn toward it.
    const int wanted = m_nWantedDir & 15;
    int8_t letPass = 0;
    _PlayerGetBallParam turn;
    if (pl->GetPlayerNoBallTurnAction(&letPass, wanted, nullptr, &turn, 0, -1)) {
        SetComplete(true);
        _State_Param_TurnOn rec;
        rec.m_nDir = wanted;
        rec.m_nDegree = CVectorHelper::DegreeFromDir(wanted);
        rec.m_nResumeState = PLAYER_STATE_RUNTOWITHBALL;
        rec.m_bAltTurn = 0;
        pl->SetState(PLAYER_STATE_TURNON, &rec);
        return true;
    }
    _PlayerGetBallParam reception;
    if (pl->GetPlayerGetBallAction(PLAYERGETBALL_RECEIVE, wanted, nullptr, &reception, 0, -1)) {
        SetComplete(true);
        StartTurnOnWithBallFromReception(pl, reception, wanted, 0);
        return true;
    }
    // The ball travels away from where he wants to go: can he still take
    // it later without turning first?
    bool unreachable = false;
    const _FootBallStatus& st = m_pBall->GetStatus();
    const int dx = st.m_Position.x - st.m_PrevPosition.x, dz = st.m_Position.z - st.m_PrevPosition.z;
    if (m_pBall->IsBallMoving() && (dx != 0 || dz != 0) && pl->GetShareMatchState() == MATCH_STATE_NORMAL &&
        !CVectorHelper::DirDiffAbsIn(kOffWanted, CVectorHelper::DirFromCoordinate(dx, dz), wanted) &&
        !pl->GetShareBallOwner()) {
        unreachable = true;
        // The tries only read him and the ball: what they share is found once.
        const CPlayer::GetBallQueryScope queryScope(pl);
        for (int f = 1; f <= kLaterFrames && unreachable; ++f) {
            _PlayerGetBallParam later;
            if (pl->GetPlayerGetBallAction(PLAYERGETBALL_RECEIVE, wanted, nullptr, &later, f, -1))
                unreachable = false;
        }
    }
    _PlayerGetBallParam trap;
    if (pl->bMayOutField()) {
        // Facing out of the pitch near a line: take it as he stands.
        if (pl->GetPlayerGetBallAction(PLAYERGETBALL_TRAP, facing, nullptr, &trap, 0, -1)) {
            StartTrap(trap);
            return true;
        }
    } else if (unreachable && (n <= kNearSteps || !pass) &&
               pl->GetPlayerGetBallAction(PLAYERGETBALL_TRAP, facing, nullptr, &trap, 0, -1)) {
        StartTrap(trap);
        return true;
    }
    if (longBall) {
        _PlayerGetBallParam fake;
        if (unreachable || !pl->m_GetBallSearch.m_bRecordBest)
            pl->GetPlayerGetBallAction(PLAYERGETBALL_RECEIVE, wanted, nullptr, &fake, 0, -1);
        if (pl->DoFakeTrap(fake, wanted, 0))
            return true;
    }
    return false;
}

void CPlayerState_Wait::StartTrap(const _PlayerGetBallParam& reception)
{
    SetComplete(true);
    StartTrapFromReception(m_pPlayer, reception);
}

void CPlayerState_Wait::CheckNeedCover()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    const bool holder = pl->GetShareBallOwner() == pl;
    const int shove = mv.m_nShoveLock;
    const bool cover = shove == kShoveCovering || (holder && shove != 0 && mv.m_nBallDist <= kCoverBallDist);
    if (mv.m_nBehavior != kBehCover) {
        if (cover) {
            pl->SetBehavior(kBehCover, 0);
            m_nCoverFrame = 0;
        }
        return;
    }
    if (++m_nCoverFrame < m_nCoverFrameLimit)
        return;
    if (cover) {
        m_nCoverFrame = m_nCoverFrameLimit;
        pl->SetBehavior(kBehCover, 0);
        m_pAction->m_nActionTime = kCoverRestartFrame * kActionUnitsPerFrame;
    } else {
        pl->SetBehavior(kBehWait, 0);
    }
}
