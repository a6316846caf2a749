/*
 * Holds the taker of a set piece at his run-up point until the kick is released. Start copies the
 * record, has the aim and run-up point derived from it, places player and ball, and may hand the
 * camera a pointer to m_nAimAngle, so later changes of that angle also turn the view. Update then
 * runs either the computer's wait or the human's aiming, and both are gated by IsReady. Most kicks
 * leave through StartAction, which finishes the placement, changes the cameras and completes the
 * state. The angles are 16-bit turns: 0 is toward -z, 16384 toward +x, 65536 a full circle.
 */
#include "src/game/ai/states/PlayerState_Placement.h"

#include <cmath>
#include <cstdint>

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/setpiece/PVManager.h"
#include "src/game/ai/setpiece/PlacementFreekick.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/TouchScreen.h"
#include "src/game/ai/setpiece/PlacementCommon.h"

using placement::Multiplayer;

namespace {

enum {
    kGoalLineX = 135168,
    kTouchLineZ = 86016,
    kUnit = 4096,
    kFootByte = 44,          // database byte: footedness 0, 1 or 2
    kKeyLeft = 0x10,
    kKeyRight = 0x40,
    // Added once per update while a key is held: 512 of 65536 is about 2.8 degrees, and the fine
    // step of 128 about 0.7.
    kAimStep = 512,
    kAimStepFine = 128,      // with the analogue stick scheme
    kControlSchemeStick = 1,
    kPenaltyBack = 8192,
    kPenaltySide = 4096,
    kSortScale = 16,         // the sort works in match units / 16
};

// Rotations of the free-kick run-up (single-precision radians).
const float kTurn30 = 0.5235668f;
// 67.5 degrees, three of the sixteen directions.
const float kTurn67 = 1.1780972f;
const float kTurn45 = 0.7853982f;

// v turned about the vertical axis by r radians, in the sense in which the
// 16-bit angle grows (from -z toward +x).
M3DXVector3 Turn(const M3DXVector3& v, float r)
{
    // y passes through unturned, and the casts cut toward zero, so a turned vector can come out
    // slightly shorter than the one given.
    const float c = std::cos(r), s = std::sin(r);
    const float x = (float)v.x * c - (float)v.z * s;
    const float z = (float)v.x * s + (float)v.z * c;
    return M3DXVector3((int32_t)x, v.y, (int32_t)z);
}

// Null when the player has no share; StartAction tests for that before using the manager.
CTeamManager* TeamManagerOf(CPlayer* p) { return p->m_pShare ? p->m_pShare->m_pTeamManager : nullptr; }

CKXCamera* CameraOf(CPlayer* p)
{
    // The match host's camera is the fallback for a player without a share or a share without a
    // camera. Callers still test the result for null.
    if (p->m_pShare && p->m_pShare->m_pKXCamera)
        return p->m_pShare->m_pKXCamera;
    return MatchHost()->GetKXCamera();
}

}  // namespace


// ---------------------------------------------------------------------------
// The state

void CPlayerState_Placement::Initialize(CPlayer* player) { CPlayerState::Initialize(player); }

// Having a pad is not enough: it must also be steering this very player. Update refreshes m_pInput
// before asking, so the answer belongs to the current frame.
bool CPlayerState_Placement::IsHumanTaker() const
{
    return m_pInput && m_pInput->GetAssociatePlayer() == m_pPlayer;
}

int CPlayerState_Placement::PlacementCameraKind() const
{
    // The kind is tested first, so a penalty gets its own view whatever the match state says.
    if (m_nKind == kKindPenalty)
        return 2;
    // Goal kicks share their kind with free kicks, so the match state decides here. Corners and
    // the remaining restarts fall through to 1.
    const int ms = m_pPlayer->GetShareMatchState();
    if (ms == MATCH_STATE_OFFSIDE_FREE_KICK || ms == MATCH_STATE_FOUL_FREE_KICK || ms == MATCH_STATE_GOAL_KICK)
        return 0;
    return 1;
}

// Sets the aim and the run-up point from the spot, the kind and the end being attacked: +x when
// the team's m_bSide is set, -x otherwise. It must run before Start places the player or sets the
// camera, as both use its results.
void CPlayerState_Placement::ChooseStandAndAim(int foot)
{
    CPlayer* pl = m_pPlayer;
    CTeam* team = pl->m_pTeam;
    const bool s = team && team->m_bSide;
    const _TeamShareStatus* share = pl->m_pShare;
    // 2. The side the taker kicks from.
    int f = 0;
    // Foot 0 gives f = 1 and foot 1 leaves it 0. Foot 2 takes the value from the half of the pitch
    // the spot lies in, so such a player changes side with the position.
    if (foot == 0)
        f = 1;
    else if (foot == 2)
        f = m_vSpot.z < 0 ? 1 : 0;

    switch (m_nKind) {
    case kKindFreeKick: {
        // The aim is the flat line from the spot to the middle of the goal line under attack, z =
        // 0.
        const int goalX = s ? kGoalLineX : -kGoalLineX;
        M3DXVector3 aim(goalX - m_vSpot.x, 0, -m_vSpot.z);
        aim.Normalize();
        m_vAim = aim;
        m_nAimAngle = CVectorHelper::DegreeFromCoordinate(aim.x, aim.z);
        const int mode = share ? share->m_nFreeKickKind : 0;
        if (mode == 1) {
            const M3DXVector3 back = Turn(aim, f == 1 ? -kTurn67 : kTurn67);
            m_vStand = m_vSpot - back;
        } else {
            // The aim is turned and then subtracted, which puts the taker behind the ball and off
            // to one side. With an aim of (4096, 0, 0) and f = 1 the turn gives about (3547, 0,
            // -2048), so he stands about 7094 back in x and 4096 over in z. Mode 1 uses a wider
            // angle and half the length.
            const M3DXVector3 back = Turn(aim, f == 1 ? -kTurn30 : kTurn30);
            m_vStand = m_vSpot - back * 2;
        }
        // A kick from near a goal line would put the run-up behind it.
        m_vStand = placement::InsideGoalLines(m_vStand);
        break;
    }
    case kKindCorner: {
        // A spot at exactly z = 0 counts as the near side.
        m_bNearSide = m_vSpot.z < 1 ? 1 : 0;
        const bool ownNegative = team ? team->ConvertPos(m_vSpot.z) < 0 : m_vSpot.z < 0;
        const bool turnBack = foot == 0 || (foot == 2 && ownNegative);
        M3DXVector3 d = Turn(M3DXVector3(0, 0, kUnit), turnBack ? -kTurn30 : kTurn45);
        d.Normalize();
        d = d * 2;
        // The four corners share one offset d, negated on the near side so that it points outward
        // past the touch line there too. The run-up point is built from the pitch constants; the
        // spot contributes just its side. Each starting angle lies 4096, or 22.5 degrees, off the
        // goal line toward the pitch: 4096 and 28672 at the -x end, 61440 and 36864 at the +x end.
        if (!s) {
            if (!m_bNearSide) {
                m_nAimAngle = 4096;
                m_vStand = M3DXVector3(d.x - kGoalLineX, d.y, d.z + kTouchLineZ);
            } else {
                m_nAimAngle = 28672;
                m_vStand = M3DXVector3(-d.x - kGoalLineX, -d.y, -d.z - kTouchLineZ);
            }
        } else {
            if (!m_bNearSide) {
                m_nAimAngle = 61440;
                m_vStand = M3DXVector3(d.x + kGoalLineX, d.y, d.z + kTouchLineZ);
            } else {
                m_nAimAngle = 36864;
                m_vStand = M3DXVector3(-d.x + kGoalLineX, -d.y, -d.z - kTouchLineZ);
            }
        }
        // Rebuilt from the angle so that the vector and the angle the camera follows describe the
        // same aim.
        m_vAim = CVectorHelper::Vec3FromDegreeAndLen(kUnit, m_nAimAngle);
        break;
    }
    case kKindPenalty:
        // The aim is square to the goal line, -x at 49152 or +x at 16384, whatever the z of the
        // spot. The taker stands 8192 behind the ball and 4096 to one side.
        if (!s) {
            m_nAimAngle = 49152;
            m_vStand = M3DXVector3(m_vSpot.x + kPenaltyBack, m_vSpot.y, m_vSpot.z + (f == 1 ? kPenaltySide : -kPenaltySide));
        } else {
            m_nAimAngle = 16384;
            m_vStand = M3DXVector3(m_vSpot.x - kPenaltyBack, m_vSpot.y, m_vSpot.z + (f == 1 ? -kPenaltySide : kPenaltySide));
        }
        m_vAim = CVectorHelper::Vec3FromDegreeAndLen(kUnit, m_nAimAngle);
        break;
    default:
        break;  // the previous aim and run-up point stay
    }
}

void CPlayerState_Placement::Start(void* param)
{
    // The frame's flags are cleared for every start; without a record
    // nothing else changes.
    CPlayerState::Start(param);
    if (!param)
        return;
    const _State_Param_Placement& rec = *static_cast<const _State_Param_Placement*>(param);
    CPlayer* pl = m_pPlayer;
    CTeam* team = pl->m_pTeam;
    _PlayerMove& mv = *m_pMotion;

    // 1.
    m_vSpot = rec.m_vSpot;
    m_nKind = rec.m_nKind;
    m_pInput = pl->m_pInput;
    pl->ClearPowerGuage();
    m_bKeepPad = 0;
    m_pReceiver = nullptr;
    const CDevice* dev = team ? team->GetDevice() : nullptr;
    // Remembers that the kick began under a pad in this control mode, which lets Update hand a pad
    // back if the player loses his during the wait.
    if (dev && dev->GetControlMode() == 1 && team->GetMyTeamInputCount() > 0 && pl->m_pInput)
        m_bKeepPad = 1;

    // 2, 3.
    const int foot = pl->m_pDataBase ? pl->m_pDataBase->data[kFootByte] : 1;
    ChooseStandAndAim(foot);

    // 4.
    m_nBaseAngle = m_nAimAngle;
    // The position goes first, then everything left over from his previous movement is zeroed, so
    // he does not slide away from the run-up point.
    pl->SetPosition(m_vStand);
    mv.m_vVelocity = M3DXVector3();
    mv.m_nSpeed = 0;
    mv.m_fSpeed = 0.0f;
    // He faces the ball rather than the aim, rounded to one of sixteen directions. The aim itself
    // keeps its full precision.
    const int dir = CVectorHelper::DirFromCoordinate(m_vSpot.x - m_vStand.x, m_vSpot.z - m_vStand.z) & 15;
    mv.m_nDir = (uint16_t)dir;
    mv.m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(dir);
    pl->SetBehavior(kBehaviorStand, 1);

    // 5. The placement camera (mode 4 behind the spot, turning with the aim).
    bool camera = false;
    // Against the computer, penalties are filmed even when no pad is involved. In multiplayer the
    // view changes just for a taker who holds a pad.
    if (!Multiplayer())
        camera = m_pInput != nullptr || m_nKind == kKindPenalty;
    else
        camera = m_pInput != nullptr;  // the local player is this taker
    m_bPlacementCamera = 0;
    if (camera) {
        // m_bPlacementCamera records that the mode was really set. StartAction relies on it to pop
        // the mode, and LocateReceiver to trust the camera's view.
        if (CKXCamera* cam = CameraOf(pl)) {
            // The camera keeps a pointer to the aim and turns with it.
            cam->SetPlacementMode(M3DXVector3(m_vSpot.x, 0, m_vSpot.z), &m_nAimAngle, PlacementCameraKind());
            m_bPlacementCamera = 1;
        }
    }

    // 6.
    SetComplete(false);
    pl->GetBall(false);
    if (m_pBall)
        m_pBall->PutDownFootball(m_vSpot.x, m_vSpot.z);
    // The waits in Update count from this zero.
    m_nFrame = m_nTimeMs = m_nPrevFrame = 0;
}

// Says whether the kick may be released now; both the human and the computer path ask it. Without
// a share nothing can hold the kick back. In a shoot-out the test is two elapsed frames, and a
// pending substitution is not looked at; elsewhere that substitution blocks.
bool CPlayerState_Placement::IsReady() const
{
    const _TeamShareStatus* share = m_pPlayer->m_pShare;
    if (!share)
        return true;
    bool ready;
    if (share->m_nPeriod == MATCH_PERIOD_SHOOT_OUT)
        ready = m_nFrame > 1;
    else
        ready = share->m_bSubstitutionPending == 0;
    const int ms = share->m_eMatchState;
    // A running stoppage scene overrides the result above, the shoot-out's included. Offside free
    // kicks are not in this list.
    if ((ms == MATCH_STATE_GOAL_KICK || ms == MATCH_STATE_CORNER || ms == MATCH_STATE_FOUL_FREE_KICK) &&
        share->m_ePlacementState == PLACEMENT_STATE_STOPPAGE_SCENE)
        ready = false;
    return ready;
}

// The order matters: the pad is restored and reread first, then readiness is taken, then one of
// the two paths runs, and the clock moves last. The tests in a call therefore see the time reached
// by the previous one.
void CPlayerState_Placement::Update()
{
    CPlayer* pl = m_pPlayer;
    CTeam* team = pl->m_pTeam;
    _TeamShareStatus* share = pl->m_pShare;
    const bool subPending = share && share->m_bSubstitutionPending;

    // 1. A human who lost his pad gets pad 0 of his team back.
    if (m_bKeepPad && !pl->m_pInput && team && team->m_pInputManager) {
        CInput* pad = team->m_pInputManager->GetInput(team->GetMyTeamInputHandleByIndex(0));
        if (pad)
            pl->SetInputHandle(pad);
    }
    // Reread on each update because the pad can be given or taken while the taker waits. Without a
    // pad the gauge pointer below is null, so its uses are guarded.
    m_pInput = pl->m_pInput;
    CActionPowerGuage* gauge = m_pInput ? m_pInput->GetPowerGuage() : nullptr;

    // 2.
    if (m_nFrame < kGaugeHoldFrames || subPending)
        pl->ClearPowerGuage();

    // 3.
    const bool ready = IsReady();
    const int ms = share ? share->m_eMatchState : MATCH_STATE_NORMAL;
    const int period = share ? share->m_nPeriod : 0;

    bool human = IsHumanTaker();
    // In multiplayer a human has 600 frames of 50 ms, 30 seconds of this state's clock. After
    // that, or outside this range of match states, the computer path takes over; the delays there
    // are shorter than 600, so the kick goes as soon as it is ready.
    if (human && Multiplayer() && (m_nFrame > kMultiplayerHumanFrames || ms < MATCH_STATE_GOAL || ms > MATCH_STATE_PENALTY))
        human = false;

    if (!human) {
        // 4. The computer's wait.
        const int mode = share ? share->m_nFreeKickKind : 0;
        if (m_nKind == kKindFreeKick && mode == 1) {
            // This kind of free kick completes directly instead of through StartAction, so the
            // placement state and the cameras are left as they are.
            if (m_nFrame > kRealtimeFreeKickFrames && ready)
                SetComplete(true);
        } else {
            // At 50 ms a frame the waits are 3.5 seconds by default, 4.5 in a shoot-out and 1 for
            // a goal kick. The shoot-out is tested first and wins over the match state.
            int delay = kDelayRestart;
            if (period == MATCH_PERIOD_SHOOT_OUT)
                delay = kDelayShootOut;
            else if (ms == MATCH_STATE_GOAL_KICK)
                delay = kDelayGoalKick;
            // While the gauge has no result, the pad is taken from whoever holds the ball. This is
            // tried on every pass through the wait, not just when the delay ends.
            if (Multiplayer() && gauge && m_pBall) {
                _PowerGuage r;
                CPlayer* holder = m_pBall->GetCapture();
                if (!gauge->GetPowerGuageResult(&r) && holder && holder->m_pInput)
                    holder->SetInputHandle(nullptr);
            }
            if (m_nFrame >= delay && ready)
                StartAction();
        }
    } else {
        // 5. The human aims and kicks.
        if (m_nKind != kKindPenalty && gauge && !gauge->m_bCharging && !subPending) {
            CTouchScreen* ts = MatchHost()->GetTouchScreen();
            const int step = (ts && ts->m_nControlScheme == kControlSchemeStick) ? kAimStepFine : kAimStep;
            if (m_pInput->IsKeyHold(kKeyLeft))
                m_nAimAngle -= step;
            if (m_pInput->IsKeyHold(kKeyRight))
                m_nAimAngle += step;
            // Both branches keep the aim within 45 degrees of the start. BoundaryAngle adds the
            // corner limits.
            if (share && share->m_nFreeKickKind == 1) {
                if (m_nAimAngle - m_nBaseAngle > kAimSwing - 1)
                    m_nAimAngle = m_nBaseAngle + kAimSwing;
                else if (m_nBaseAngle - m_nAimAngle > kAimSwing - 1)
                    m_nAimAngle = m_nBaseAngle - kAimSwing;
            } else {
                BoundaryAngle();
            }
            // The aim is left unwrapped so that its difference from the base angle stays
            // meaningful; it may go below zero or past 65535. The mask wraps it for the vector
            // alone: -4096 becomes 61440.
            m_vAim = CVectorHelper::Vec3FromDegreeAndLen(kUnit, m_nAimAngle & 0xFFFF);
        }
        const int mode = share ? share->m_nFreeKickKind : 0;
        const int realtime = share ? share->m_nRealtimeFreeKickType : 0;
        // The receiver is chosen anew on every update, after the turn, so the player pointed out
        // follows the current aim.
        if (m_nKind == kKindCorner || (m_nKind == kKindFreeKick && (mode == 0 || (mode == 1 && realtime == 0))) ||
            ms == MATCH_STATE_GOAL_KICK || ms == MATCH_STATE_OFFSIDE_FREE_KICK)
            LocateReceiver();
        _PowerGuage r;
        if (m_nFrame >= kHumanFirstKickFrame && ready && gauge && gauge->GetPowerGuageResult(&r)) {
            // Dropping the result keeps the taker in this state, and the human can charge the
            // gauge again for another kind of kick.
            if (m_nKind == kKindCorner &&
                (r.kind == POWERGUAGE_SHOOT || r.kind == POWERGUAGE_LONG_THROUGH || r.kind == POWERGUAGE_THROUGH))
                gauge->ClearPowerGuage();  // no shot or special kick from a corner
            else
                StartAction();
        }
    }

    // 6. Time, unless a substitution waits or a stoppage scene plays.
    const bool scene = (ms == MATCH_STATE_GOAL_KICK || ms == MATCH_STATE_CORNER || ms == MATCH_STATE_FOUL_FREE_KICK) &&
                       share && share->m_ePlacementState == PLACEMENT_STATE_STOPPAGE_SCENE;
    if (!subPending && !scene) {
        // The frame number comes from summed time, so it stands still during a substitution or a
        // scene and the delays measure just the time that ran.
        m_nPrevFrame = m_nFrame;
        m_nTimeMs += pl->GetTickTimeOffset(true, false);
        m_nFrame = m_nTimeMs / kFrameMs;
    }
}

// The swing is limited first and the corner limits second, so the second can narrow the first. A
// corner based at 4096 may swing from -4096 to 12288, and the pitch limit raises the lower end to
// 512.
void CPlayerState_Placement::BoundaryAngle()
{
    if (m_nAimAngle - m_nBaseAngle > kAimSwing - 1)
        m_nAimAngle = m_nBaseAngle + kAimSwing;
    else if (m_nBaseAngle - m_nAimAngle > kAimSwing - 1)
        m_nAimAngle = m_nBaseAngle - kAimSwing;
    if (m_nKind != kKindCorner)
        return;
    // The corner's aim keeps pointing into the pitch.
    const M3DXVector3 b = m_pBall ? m_pBall->GetPosition() : m_vSpot;
    // Each limit stays 512, about 2.8 degrees, off the goal line, which runs along angles 0 and
    // 32768. The last branch takes the remaining corner, x and z both negative, and also a ball
    // lying exactly on an axis.
    if (b.x < 0 && b.z > 0) {
        if (m_nAimAngle < 512)
            m_nAimAngle = 512;
    } else if (b.x > 0 && b.z > 0) {
        if (m_nAimAngle > 65023)
            m_nAimAngle = 65023;
    } else if (b.x > 0 && b.z < 0) {
        if (m_nAimAngle < 33280)
            m_nAimAngle = 33280;
    } else if (m_nAimAngle > 32256) {
        m_nAimAngle = 32256;
    }
}

// Ranks the team-mates along the line of sight or aim, stores the best one and publishes him in
// the share. Update calls this after the aim has been turned.
void CPlayerState_Placement::LocateReceiver()
{
    CPlayer* pl = m_pPlayer;
    CTeam* team = pl->m_pTeam;
    if (!team)
        return;
    // 1. The origin and direction: the placement camera's eye (render
    // units, like the sort) and view while it films this kick, else the
    // spot and the aim.
    CKXCamera* cam = CameraOf(pl);
    // The camera is used just while it is still in placement mode and its eye and look-at point
    // differ on the ground; if they coincided there would be no direction to rank along.
    const bool eyeKnown = cam && m_bPlacementCamera && cam->GetCameraMode() == kCameraPlacement &&
                          (cam->m_vEye.x != cam->m_vLookAt.x || cam->m_vEye.z != cam->m_vLookAt.z);
    if (eyeKnown)
        m_Sort.BeginNewSort(M3DXVector3(cam->m_vEye.x, 0, cam->m_vEye.z),
                            M3DXVector3(cam->m_vLookAt.x - cam->m_vEye.x, 0, cam->m_vLookAt.z - cam->m_vEye.z));
    else
        m_Sort.BeginNewSort_ForClientPlacement(m_vSpot, m_nAimAngle);
    // 2. Team-mates within range of the taker.
    const M3DXVector3& me = m_pMotion->m_vPos;
    for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
        CPlayer* q = team->GetPlayer(slot);
        if (!q || q == pl)
            continue;
        // The range is measured from the taker, not from the origin of the ranking, which may be
        // the camera's eye.
        const M3DXVector3& at = q->m_Move.m_vPos;
        if (CVectorHelper::Distance(at.x - me.x, at.z - me.z) >= kReceiverRange)
            continue;
        m_Sort.AddPlayerPositionToSort(M3DXVector3(at.x, 0, at.z), slot);
    }
    // 3. Nobody (or the goalkeeper): slot 10.
    int index = m_Sort.GetNearByPlayerIndex();
    if (index <= 0 || index >= CTeam::kFieldPlayers)
        index = 10;
    m_pReceiver = team->GetPlayer(index);
    if (pl->m_pShare) {
        // The team id indexes the array, so ids other than 0 and 1 are not written.
        const int side = pl->GetTeamID();
        if (side == 0 || side == 1)
            pl->m_pShare->m_pBallReceiver[side] = m_pReceiver;
    }
}

// Both the computer's wait and the human's gauge end here. The placement camera is popped before a
// restart camera is set, otherwise the pop would remove the new mode instead.
void CPlayerState_Placement::StartAction()
{
    CPlayer* pl = m_pPlayer;
    _TeamShareStatus* share = pl->m_pShare;
    CTeamManager* tm = TeamManagerOf(pl);
    // 1.
    if (tm)
        tm->SetPlacementState(PLACEMENT_STATE_FINISHED);
    // 2. Leave the placement camera (the shoot-out's first kick keeps it).
    CKXCamera* cam = CameraOf(pl);
    if (m_bPlacementCamera && cam) {
        // Without multiplayer the placement view survives the first kick of a shoot-out, while no
        // kick has been counted yet.
        const bool firstShootOutKick =
            share && share->m_nPeriod == MATCH_PERIOD_SHOOT_OUT && share->m_nShootOutKicks == 0;
        if (Multiplayer() || !firstShootOutKick)
            cam->PopCameraMode();
    }
    // Cleared even when the view was kept, so this state will not pop it later.
    m_bPlacementCamera = 0;
    // 3. The restart's camera of a stoppage scene.
    CPVManager* pv = tm ? tm->GetPVManager() : nullptr;
    if (pv) {
        pv->FoundConditionToCond();
        const int ms = share ? share->m_eMatchState : MATCH_STATE_NORMAL;
        if (ms == MATCH_STATE_GOAL_KICK) {
            if (pv->IsPVConditionUsed(PV_CONDITION_GOAL_KICK_CAMERA) && cam)
                cam->SetGoalKickMode();
        } else if (ms == MATCH_STATE_CORNER) {
            if (pv->IsPVConditionUsed(PV_CONDITION_CORNER_CAMERA) && cam)
                cam->SetCornerMode();
        } else if (ms == MATCH_STATE_OFFSIDE_FREE_KICK || ms == MATCH_STATE_FOUL_FREE_KICK) {
            if (pv->IsPVConditionUsed(PV_CONDITION_FREE_KICK_CAMERA) && CPlacementFreekick::s_PV_Type != 2 && cam)
                cam->SetFreeKickMode();
        }
    }
    // 4.
    SetComplete(true);
}
