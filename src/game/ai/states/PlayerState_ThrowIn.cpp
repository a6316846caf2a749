/*
 * Carries a player through a throw-in, from his place on the touch line to the release of the ball
 * as a pass. m_bWaiting splits Update in two: while it is set, a human aims and picks a pass or
 * the ready clip runs out; StartAction then clears it, restarts the clock and plays the throw
 * clip. SendBallOut runs at that clip's key frame and gives up the capture that Start set on the
 * ball. The facing is held both as an angle and as one of sixteen directions, which have to be
 * changed together.
 */
#include "src/game/ai/states/PlayerState_ThrowIn.h"

#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/setpiece/PVManager.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KXCamera.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/game/ai/setpiece/PlacementCommon.h"

using placement::Multiplayer;

namespace {

enum {
    kSecondInputType = 1,
    kControlHumanOther = 3,
    kFallbackPassLength = 16384,  // a throw with no pass point goes this far ahead
};

CKXCamera* CameraOf(CPlayer* p)
{
    if (p->m_pShare && p->m_pShare->m_pKXCamera)
        return p->m_pShare->m_pKXCamera;
    return MatchHost()->GetKXCamera();
}

}  // namespace

int CPlayerState_ThrowIn::ClipFrames(int action) const
{
    if (!m_pPlayer || !m_pPlayer->m_pAnimLibrary)
        return 1;
    const _AnimationSetInfo* info = m_pPlayer->m_pAnimLibrary->GetAnimationSetInfo(action);
    return (info && info->m_nFrames > 0) ? info->m_nFrames : 1;
}

void CPlayerState_ThrowIn::RefreshLengths()
{
    m_nThrowFrames = ClipFrames(kActionThrow);
    if (m_nThrowFrames < 1)
        m_nThrowFrames = 1;
    // The ready pose counts as done two frames before its clip ends: 30 frames give 28. A missing
    // clip counts as 1 frame, which the clamp below turns into 0, so there is no wait for it.
    m_nReadyFrames = ClipFrames(kActionReady) - 2;
    if (m_nReadyFrames < 0)
        m_nReadyFrames = 0;
}

void CPlayerState_ThrowIn::Initialize(CPlayer* player)
{
    CPlayerState::Initialize(player);
    RefreshLengths();
}

void CPlayerState_ThrowIn::Start(void* param)
{
    // The frame's flags are cleared for every start; without a record
    // nothing else changes.
    CPlayerState::Start(param);
    if (!param)
        return;
    const _State_Param_ThrowIn& rec = *static_cast<const _State_Param_ThrowIn*>(param);
    CPlayer* pl = m_pPlayer;
    CTeam* team = pl->m_pTeam;
    _PlayerMove& mv = *m_pMotion;
    // The clip library may have been linked after the state was.
    RefreshLengths();

    // 1.
    m_nReceiverIndex = rec.m_nReceiverIndex;
    m_vSpot = rec.m_vSpot;
    m_pInput = pl->m_pInput;
    // An index of -1 leaves no receiver, and an index naming the thrower himself is dropped below,
    // so that he does not become his own target.
    m_pReceiver = (team && m_nReceiverIndex >= 0) ? team->GetPlayer(m_nReceiverIndex) : nullptr;
    if (m_pReceiver == pl)
        m_pReceiver = nullptr;

    // 2. Onto the touch line.
    m_vLineSpot = m_vSpot;
    // The sign of z picks the line, with 0 counted as near: z = 0 or -500 puts him at -89344, z =
    // 500 at 89344.
    if (m_vLineSpot.z < 1) {
        m_bNearLine = 1;
        m_vLineSpot.z = -kLineZ;
    } else {
        m_bNearLine = 0;
        m_vLineSpot.z = kLineZ;
    }
    if (m_vLineSpot.x > kMaxX)
        m_vLineSpot.x = kMaxX;
    else if (m_vLineSpot.x < -kMaxX)
        m_vLineSpot.x = -kMaxX;
    m_vLineSpot.y = 0;
    pl->SetPosition(m_vLineSpot);

    // 3. Facing: the receiver, or straight into the pitch; never out of it.
    int dir;
    if (m_pReceiver) {
        const M3DXVector3& r = m_pReceiver->m_Move.m_vPos;
        dir = CVectorHelper::DirFromCoordinate(r.x - m_vLineSpot.x, r.z - m_vLineSpot.z) & 15;
    } else {
        dir = m_bNearLine ? 8 : 0;
    }
    if (!m_bNearLine) {
        if (dir >= 5 && dir <= 8)
            dir = 4;
        else if (dir >= 9 && dir <= 11)
            dir = 12;
    } else {
        if (dir <= 3)
            dir = 4;
        else if (dir >= 13)
            dir = 12;
    }
    mv.m_nDir = (uint16_t)dir;
    mv.m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(dir);
    mv.m_nSpeed = 0;
    mv.m_fSpeed = 0.0f;
    mv.m_vVelocity = M3DXVector3();

    // 4. The throw-in camera for the local human thrower.
    m_bThrowInCamera = 0;
    if (m_pInput) {
        if (CKXCamera* cam = CameraOf(pl)) {
            cam->SetThrowInMode(pl);
            // Records that a camera mode was set, so that StartAction knows it has one to pop.
            m_bThrowInCamera = 1;
        }
    }

    // 5.
    SetComplete(false);
    m_bWaiting = 1;
    m_nFrame = m_nTimeMs = m_nPrevFrame = 0;
    pl->SetBehavior(kBehaviorReady, 1);
    pl->GetBall(false);
    if (m_pBall) {
        // The throw depends on this capture: Update releases the ball only while its captor is
        // this player.
        m_pBall->SetCapture(pl);
        m_pBall->UpdateBallInfo();
    }
}

bool CPlayerState_ThrowIn::AcceptsPeerTaker(int team, int index) const
{
    if (team < 0 || team > 1 || index < 0 || index > 10)
        return false;
    const _TeamShareStatus* share = m_pPlayer ? m_pPlayer->m_pShare : nullptr;
    CTeamManager* tm = share ? share->m_pTeamManager : nullptr;
    CTeam* side = tm ? tm->GetTeam(team) : nullptr;
    if (!side)
        return false;
    CPlayer* named = side->GetPlayer(index);
    return named && named == share->m_pSetPieceTaker && named == m_pPlayer;
}

// The checks come before any change, so a refused pad leaves the player's input and control mode
// as they were.
bool CPlayerState_ThrowIn::BindPeerPad(CInput* pad, int team, int index)
{
    if (!pad || !AcceptsPeerTaker(team, index))
        return false;
    if (pad->GetAssociatePlayer() != m_pPlayer)
        pad->SetAssociatePlayer(m_pPlayer);
    m_pPlayer->SetInputHandle(pad);
    m_pPlayer->m_nControl = kControlHumanOther;
    m_pInput = pad;
    return true;
}

void CPlayerState_ThrowIn::Update()
{
    CPlayer* pl = m_pPlayer;
    _TeamShareStatus* share = pl->m_pShare;
    _PlayerMove& mv = *m_pMotion;

    // 1. A pending substitution holds everything, the clock included.
    if (share && share->m_bSubstitutionPending)
        return;

    // 2.
    m_pInput = pl->m_pInput;
    // A nonzero m_bCPUSubstitution holds the throw back, but only up to frame 590, or 29.5
    // seconds, so it cannot block the throw-in for good. The stoppage scene below overrides even
    // this limit.
    bool ready = m_nFrame > kReadyAnywayFrames || !share || share->m_bCPUSubstitution == 0;
    const bool scene = share && share->m_eMatchState == MATCH_STATE_THROW_IN &&
                       share->m_ePlacementState == PLACEMENT_STATE_STOPPAGE_SCENE;
    if (scene)
        ready = false;

    if (m_bWaiting) {
        // 3. Waiting to throw.
        if (!m_pInput || m_nFrame >= kAutoThrowFrames) {
            // Without a pad the throw starts once the ready clip is done. A human who has waited
            // 600 frames, or 30 seconds, comes here too and throws to the receiver last located.
            if (m_nFrame >= m_nReadyFrames && ready)
                StartAction();
        } else {
            LocateReceiver();
            CKXCamera* cam = CameraOf(pl);
            if (!cam || cam->GetCameraMode() != kCameraThrowInScene) {
                // One update turns the aim by 512 units, about 2.8 degrees, so eight updates make
                // one sixteenth. The cast wraps: 0 less 512 becomes 65024, which lies inside the
                // far line's arc.
                if (m_pInput->IsKeyHold(kKeyLeft)) {
                    mv.m_nAngle = (uint16_t)(mv.m_nAngle - kAimStep);
                    BoundaryAngle();
                }
                if (m_pInput->IsKeyHold(kKeyRight)) {
                    mv.m_nAngle = (uint16_t)(mv.m_nAngle + kAimStep);
                    BoundaryAngle();
                }
            }
            if (Multiplayer()) {
                CTeam* padTeam = nullptr;
                if (share && share->m_pTeamManager)
                    padTeam = share->m_pTeamManager->GetTeam(m_pInput->GetTeamID());
                if (padTeam)
                    padTeam->m_sTeamState = 1;
                if (m_pInput->GetInputType() == kSecondInputType)
                    BindPeerPad(m_pInput, pl->GetTeamID(), pl->m_nSlot);
            }
            CActionPowerGuage* gauge = m_pInput->GetPowerGuage();
            _PowerGuage r;
            if (gauge && gauge->GetPowerGuageResult(&r) && ready && m_nFrame >= m_nReadyFrames) {
                if (r.kind == POWERGUAGE_LONG_PASS || r.kind == POWERGUAGE_SHORT_PASS || r.kind == POWERGUAGE_THROUGH)
                    StartAction();
                else
                    gauge->ClearPowerGuage();  // only a pass can be thrown
            }
        }
    } else {
        // 4. The throw.
        _PlayerKeyFrameInfo key;
        GetPlayerKeyFrameInfo(kBehaviorThrow, &key);
        const int k = key.m_nKeyFrame;
        // The previous-frame check starts the step once, though several updates may fall within
        // frame 4. With a key frame of 12 the stop below comes at frame 8.
        if (m_nFrame == kStepFrame && m_nPrevFrame != kStepFrame) {
            mv.m_nSpeed = mv.m_nSpeedRunLow;
            mv.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(mv.m_nSpeedRunLow, mv.m_nDir & 15);
        }
        if (m_nFrame == k - kStepFrame) {
            mv.m_nSpeed = 0;
            mv.m_vVelocity = M3DXVector3();
        }
        // SendBallOut gives up the capture, so a second update inside the key-frame window cannot
        // throw again.
        if (mv.m_nBehavior == kBehaviorThrow && m_pBall && m_pBall->GetCapture() == pl &&
            pl->IsCanEnterKeyFrame(m_nTimeMs, k * kFrameMs, pl->GetTickTimeOffset(false)))
            SendBallOut();
        if (m_nFrame >= m_nThrowFrames) {
            SetComplete(true);
            return;
        }
    }
    if (IsComplete())
        return;

    // 5. Time, except while the throw-in scene plays.
    if (!scene) {
        m_nPrevFrame = m_nFrame;
        m_nTimeMs += pl->GetTickTimeOffset(true, false);
        m_nFrame = m_nTimeMs / kFrameMs;
    }
}

// Both arcs reach 12384 units, about 68 degrees, to either side of straight in. From the far line
// the arc runs through 0, so the angles between 12384 and 53152 are shut out and split at 32768
// toward the nearer end: 12896 goes back to 12384. From the near line it is the plain range 20384
// to 45152.
void CPlayerState_ThrowIn::BoundaryAngle()
{
    _PlayerMove& mv = *m_pMotion;
    int a = mv.m_nAngle & 0xFFFF;
    if (!m_bNearLine) {
        if (a > kFarLo && a <= 32768)
            a = kFarLo;
        else if (a > 32768 && a < kFarHi)
            a = kFarHi;
    } else {
        if (a < kNearLo)
            a = kNearLo;
        else if (a > kNearHi)
            a = kNearHi;
    }
    mv.m_nAngle = (uint16_t)a;
    mv.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(a);
}

void CPlayerState_ThrowIn::LocateReceiver()
{
    CPlayer* pl = m_pPlayer;
    M3DXVector3 point;
    CPlayer* receiver = nullptr;
    // The receiver counts only when the call succeeds. A failure also clears the entry in the
    // share, so last frame's choice does not linger there.
    if (!pl->SelectPassPoint(pl->m_Move.m_nDir & 15, (SELECTPASSPOINT_TYPE)0, 100, &point, &receiver))
        receiver = nullptr;
    m_pReceiver = receiver;
    if (pl->m_pShare) {
        const int side = pl->GetTeamID();
        if (side == 0 || side == 1)
            pl->m_pShare->m_pBallReceiver[side] = receiver;
    }
}

void CPlayerState_ThrowIn::StartAction()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    _TeamShareStatus* share = pl->m_pShare;
    CTeamManager* tm = share ? share->m_pTeamManager : nullptr;
    // 1.
    if (tm)
        tm->SetPlacementState(PLACEMENT_STATE_FINISHED);
    // 2.
    m_bWaiting = 0;
    // The step and the key frame of the throw are counted from here, so the time spent waiting has
    // to be dropped.
    m_nFrame = m_nTimeMs = m_nPrevFrame = 0;
    pl->SetBehavior(kBehaviorThrow, 1);
    // 3.
    CKXCamera* cam = CameraOf(pl);
    if (m_bThrowInCamera && cam)
        cam->PopCameraMode();
    m_bThrowInCamera = 0;
    if (m_pReceiver) {
        const M3DXVector3& r = m_pReceiver->m_Move.m_vPos;
        const int dir = CVectorHelper::DirFromCoordinate(r.x - mv.m_vPos.x, r.z - mv.m_vPos.z) & 15;
        mv.m_nDir = (uint16_t)dir;
        mv.m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(dir);
    }
    // 4. The thrower's close-up of the stoppage scene.
    CPVManager* pv = tm ? tm->GetPVManager() : nullptr;
    if (pv && cam && pv->IsPVConditionUsed(PV_CONDITION_THROW_IN_CAMERA))
        cam->SetCameraMode(kCameraThrowerCloseUp);
}

void CPlayerState_ThrowIn::SendBallOut()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    CPlayer* receiver = m_pReceiver;
    M3DXVector3 target;
    // The ball is aimed at the receiver's place at the moment of release, without leading his run.
    // With no receiver a pass point is chosen along the facing, and failing that the ball goes
    // 16384 ahead.
    if (receiver) {
        target = receiver->m_Move.m_vPos;
    } else {
        M3DXVector3 point;
        CPlayer* chosen = nullptr;
        if (pl->SelectPassPoint(mv.m_nDir & 15, (SELECTPASSPOINT_TYPE)0, 100, &point, &chosen)) {
            target = point;
            receiver = chosen;
        } else {
            target = mv.m_vPos + CVectorHelper::Vec3FromDirAndLen(kFallbackPassLength, mv.m_nDir & 15);
        }
    }
    if (m_pBall)
        m_pBall->SetBallOutTo(FOOTBALL_STATE_PASS, target.x, target.z, 0, 0, 0, 0, -1, -1);
    if (receiver && receiver != pl)
        receiver->SetBallReceiver();
    pl->LoseBall();
    if (m_pBall) {
        m_pBall->ReleaseCapture();
        m_pBall->UpdateBallInfo();
    }
}
