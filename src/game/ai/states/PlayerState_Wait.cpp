#include "src/game/ai/states/PlayerState_Wait.h"

#include <cstdlib>

#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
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
    CPlayer* owner = pl->GetShareBallOwner();
    const bool holder = owner == pl;
    if (!owner || holder) {
        // 3. Nothing happens while the chief referee signals.
        CTeamManager* tm = pl->m_pShare ? pl->m_pShare->m_pTeamManager : nullptr;
        CReferee* chief = tm ? tm->GetReferee(REFEREE_TYPE_CHIEF) : nullptr;
        if (chief && chief->m_bSignalFlag)
            return;
        // 4a. A ball holder whose ball rolls on runs after it.
        if (holder && m_pBall && mv.m_nPrevState != PLAYER_STATE_TRAP && m_pBall->GetBallState() != FOOTBALL_STATE_NONE) {
            const M3DXVector3& bv = m_pBall->GetStatus().m_Velocity;
            if (CVectorHelper::Distance(bv.x, bv.z) > kBallMovingSpeed) {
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
        // 4b. A through pass of his own side running past him: he turns
        // to run with it.
        const bool padAction = pl->m_pInput && pl->m_nControl != PLAYER_CONTROL_CPU && pl->m_pInput->GetActionCache() != 0;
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
    }
    // 6. Cover stance.
    CheckNeedCover();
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
