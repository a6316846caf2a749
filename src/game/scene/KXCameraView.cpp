// The match camera's eye by mode: the user's play presets, the orbit
// placements, the per-mode rules and the view matrix.
#include <cstdint>
#include <cstdlib>

#include "engine/m3d/FxMath.h"
#include "engine/m3d/M3DXMatrix.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/IPlayer.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/setpiece/PlacementCornerKick.h"
#include "src/game/ai/setpiece/PlacementFreekick.h"
#include "src/game/ai/setpiece/PlacementGoalKick.h"
#include "src/game/ai/setpiece/PlacementSubstitution.h"
#include "src/game/ai/setpiece/PlacementThrowIn.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/VarsManager.h"

namespace {

// Tuning variables added to the eye parameters.
constexpr int kVarViewDistance = 347;  // VD
constexpr int kVarViewElevation = 348; // VE
constexpr int kVarViewYaw = 349;       // VY

// Fields of view in 16.16 degrees.
constexpr int kFov12_8 = 838860;
// Degrees times 65536, with the fraction dropped: 18.8 * 65536 = 1232076.8.
constexpr int kFov18_8 = 1232076;
constexpr int kFov19_0 = 1245184;
constexpr int kFov21_0 = 1376256;
constexpr int kFov23_0 = 1507328;

// Eye height limits of the play camera: beyond this z the eye rises.
constexpr int kHighEyeZ = 9500;
// A lower limit means the eye starts to rise earlier in stadium 9.
constexpr int kHighEyeZStadium9 = 8500;

// Substitution eye lift above the focus player (one per program).
int camHighEye = 0;

int VD() { return CKXCamera::Var(kVarViewDistance); }
int VE() { return CKXCamera::Var(kVarViewElevation); }
int VY() { return CKXCamera::Var(kVarViewYaw); }

// Length times sine or cosine, truncated toward zero.
int Scale(int len, int trig) { return (int)((int64_t)len * trig / 4096); }

// Unit vector v turned about y by a 16-bit angle, normalised.
M3DXVector3 RotatedY(const M3DXVector3& v, int angle)
{
    M3DXMatrix m;
    // 10430.378 is 65536 divided by two pi, so the 16-bit angle becomes radians.
    m.DefRotateY((float)angle / 10430.3783491f);
    const M3DXVector3f in((float)v.x, (float)v.y, (float)v.z);
    M3DXVector3f out;
    m.TransformVector(in, out);
    M3DXVector3 r((int32_t)out.x, (int32_t)out.y, (int32_t)out.z);
    // Cutting the floats back to integers shortens the vector a little. Normalising restores its
    // full length, which the callers count on when they scale it by a distance.
    r.Normalize();
    return r;
}

// The remainder of a signed division by 65,535 (a negative sum stays negative).
int Mod65535(int a) { return a % 65535; }

// The ball's velocity is non-zero: the set-piece taker has kicked.
bool BallMoves(const CFootBall* ball)
{
    // A missing ball counts as resting, so the set-piece modes that test this stay on.
    if (!ball)
        return false;
    const M3DXVector3& v = ball->m_Status.m_Velocity;
    return v.x != 0 || v.y != 0 || v.z != 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Orbits and presets

void CKXCamera::OrbitA(int distance, int elevation, int yaw)
{
    const int h = Scale(distance, M3DXCosIdx(elevation));
    m_vEye.x = m_vLookAt.x + Scale(h, M3DXSinIdx(yaw));
    m_vEye.y = m_vLookAt.y + Scale(distance, M3DXSinIdx(elevation));
    m_vEye.z = m_vLookAt.z + Scale(h, M3DXCosIdx(yaw));
}

// The same sphere with sine and cosine swapped: yaw 0 is the +x side and 16384 the +z side. A yaw
// made for OrbitA becomes 16384 minus that yaw here, so the two calls cannot be exchanged without
// converting it.
void CKXCamera::OrbitB(int distance, int elevation, int yaw)
{
    const int h = Scale(distance, M3DXCosIdx(elevation));
    m_vEye.x = m_vLookAt.x + Scale(h, M3DXCosIdx(yaw));
    m_vEye.y = m_vLookAt.y + Scale(distance, M3DXSinIdx(elevation));
    m_vEye.z = m_vLookAt.z + Scale(h, M3DXSinIdx(yaw));
}

void CKXCamera::GetPlayCameraParameters(int& distance, int& elevation, int& yaw)
{
    // The tuning variables are read at each call, so a changed value shows in the next frame.
    const int vd = VD(), ve = VE(), vy = VY();
    yaw = vy;
    switch (m_ePlayMode) {
    case CAMERA_PLAY_MODE_1: distance = vd + 3200; elevation = ve + 5205; break;
    case CAMERA_PLAY_MODE_2: distance = vd + 5100; elevation = ve + 5405; break;
    case CAMERA_PLAY_MODE_3: distance = vd + 3600; elevation = ve + 3961; break;
    case CAMERA_PLAY_MODE_4: distance = vd + 4000; elevation = ve + 3961; break;
    case CAMERA_PLAY_MODE_5: distance = vd + 5000; elevation = ve + 3961; break;
    case CAMERA_PLAY_MODE_6: distance = vd + 6000; elevation = ve + 3961; break;
    case CAMERA_PLAY_MODE_7: distance = vd + 3270; elevation = ve + 4907; break;
    case CAMERA_PLAY_MODE_8:
        distance = vd + 3200;
        elevation = ve + 3200;
        // Sits at one end of the x axis, a quarter turn from the other presets, and changes ends
        // with the attack flag.
        yaw = PlayedSideAttackFlag() == 0 ? vy + 16384 : vy - 16384;
        break;
    default: distance = vd + 4200; elevation = ve + 5461; break;
    }
}

// Takes the flag from the first player in side 0's list. Without a team manager or a team the
// answer is 1.
int CKXCamera::PlayedSideAttackFlag() const
{
    // The side the user plays: side 0 unless the device hands the pad to
    // side 1 only.
    if (m_pTeamManager) {
        CTeam* team = m_pTeamManager->GetTeam(0);
        if (team)
            return AttackFlag(&team->m_Players[0]);
    }
    return 1;
}

void CKXCamera::SetCameraPlayMode(CAMERA_PLAY_MODE preset)
{
    if (!Game() || !m_pAIManager || IsReplayPlaying())
        return;
    // This call needs the preset still in use, so it has to come before the member is overwritten;
    // the second call is given the new one.
    gSynchroniseSettingsTo(m_ePlayMode, m_eCameraMode);
    m_ePlayMode = preset;
    gSynchroniseSettingsFrom(preset, m_eCameraMode);
}

// Builds the matrix from the stored eye and look-at, so GenerateViewMatrix has to run first in a
// frame. Coordinates are divided by 4096 to become floats. The eye must not stand exactly above or
// below the look-at, because the up vector would then be parallel to the view.
M3DXMatrix CKXCamera::GetViewMatrix() const
{
    M3DXMatrix m;
    const M3DXVector3f eye((float)m_vEye.x / 4096.0f, (float)m_vEye.y / 4096.0f, (float)m_vEye.z / 4096.0f);
    const M3DXVector3f at((float)m_vLookAt.x / 4096.0f, (float)m_vLookAt.y / 4096.0f, (float)m_vLookAt.z / 4096.0f);
    m.CameraLookAtRH(eye, at, M3DXVector3f(0.0f, 1.0f, 0.0f));
    return m;
}

// ---------------------------------------------------------------------------
// Mode rules

void CKXCamera::ViewPlay()
{
    // Passed by reference, so the members hold the preset's values even when the next branch sets
    // the eye itself.
    GetPlayCameraParameters(m_nDistance, m_nElevation, m_nYaw);
    if (m_ePlayMode == CAMERA_PLAY_MODE_9) {
        // Height and depth depend on how far the look-at is from z 4500. At z 4500 the eye is 1800
        // high at z 7500; at z -4500 it is 2400 high at z 1500. It follows only a quarter of the x
        // movement.
        const int back = 4500 - m_vLookAt.z;
        m_vEye = M3DXVector3(m_vLookAt.x / 4, back / 15 + 1800, 7500 - (int)((int64_t)back * 6000 / 9000));
    } else {
        OrbitA(m_nDistance, m_nElevation, m_nYaw);
    }
    const int limit = StadiumId() == 9 ? kHighEyeZStadium9 : kHighEyeZ;
    // Half of the excess is added to the height: with a limit of 9500, an eye at z 10500 rises by
    // 500.
    if (m_vEye.z > limit)
        m_vEye.y += (m_vEye.z - limit) / 2;
}

// Eases from a close view out to the play preset in 40 frames and then returns to the previous
// mode. If that mode was not play, the stored distance and angles are used unchanged.
void CKXCamera::ViewKickOffZoom()
{
    if (m_ePrevCameraMode == CAMERAMODE_PLAY) {
        const int t = m_nStepFrame;
        // The square makes the zoom fast at first and slow at the end. The shortening z is 2600 at
        // frame 0, 650 at frame 20 and 1 at frame 39, so preset 1 goes from 600 to 3199 and meets
        // the play view without a jump.
        const int r = (40 - t) * (40 - t);
        const int z = r * 2600 / 1600;
        int yaw = 0;
        bool direct = false;
        switch (m_ePlayMode) {
        case CAMERA_PLAY_MODE_1: m_nDistance = 3200 - z; m_nElevation = 5205; break;
        case CAMERA_PLAY_MODE_2: m_nDistance = 5100 - 2 * r; m_nElevation = 5405; break;
        case CAMERA_PLAY_MODE_3: m_nDistance = 3600 - z; m_nElevation = 3961; break;
        case CAMERA_PLAY_MODE_4: m_nDistance = 4000 - z; m_nElevation = 3961; break;
        case CAMERA_PLAY_MODE_5: m_nDistance = 5000 - z; m_nElevation = 3961; break;
        case CAMERA_PLAY_MODE_6: m_nDistance = 6000 - 2 * r; m_nElevation = 3961; break;
        case CAMERA_PLAY_MODE_7: m_nDistance = 3270 - z; m_nElevation = 4907; break;
        case CAMERA_PLAY_MODE_8:
            m_nDistance = 3200 - z;
            m_nElevation = 3200;
            yaw = PlayedSideAttackFlag() == 0 ? 16384 : -16384;
            break;
        case CAMERA_PLAY_MODE_9:
            // Starts at (0, 800, 1385) and ends near (0, 2100, 4500), the eye ViewPlay gives this
            // preset when the look-at is at the origin. The tuning values and the orbit are
            // skipped.
            m_vEye = M3DXVector3(0, t * 1296 / 40 + 800, t * 3157 / 40 + 1385);
            direct = true;
            break;
        default: m_nDistance = 4200 - z; m_nElevation = 5461; break;
        }
        if (!direct) {
            m_nYaw = yaw;
            m_nDistance += VD();
            m_nElevation += VE();
            m_nYaw += VY();
        }
    }
    if (m_ePlayMode != CAMERA_PLAY_MODE_9)
        OrbitA(m_nDistance, m_nElevation, m_nYaw);
    m_nXDisplace = 0;
    // The count goes up before the test, so the 40th call is the last one.
    if (++m_nStepFrame > 39) {
        m_nStepFrame = 40;
        PopCameraMode();
    }
}

void CKXCamera::ViewPlacement()
{
    const int angle = m_pPlacementAngle ? *m_pPlacementAngle : 0;
    // At angle 0 the view runs toward -z, so the eye ends up on the +z side of the look-at.
    m_vViewDir = RotatedY(M3DXVector3(0, 0, -4096), VY() - angle);
    int lift = 0;
    const int state = MatchState();
    if (MatchPeriod() == MATCH_PERIOD_SHOOT_OUT || state == MATCH_STATE_PENALTY) {
        m_nDistance = 2800;
        m_vLookAt.y = 150;
        lift = 270;
        ApplyFov(kFov12_8);
    } else if (state == MATCH_STATE_GOAL_KICK) {
        // True when the x and z of the focus lie on opposite sides of zero; this picks the longer,
        // higher shot.
        const bool nearSide = (m_vFocus.z <= 0 && m_vFocus.x > 0) || (m_vFocus.z > 0 && m_vFocus.x <= 0);
        const int shift = nearSide ? 300 : 150;
        // Moves the look-at toward z 0 from either side: with the wide shift a focus at z -400 is
        // filmed at -100.
        m_vLookAt.z = m_vFocus.z <= 0 ? m_vFocus.z + shift : m_vFocus.z - shift;
        if (nearSide) {
            m_nDistance = 2800;
            lift = 100;
            m_vLookAt.y = 400;
            ApplyFov(kFov18_8);
        } else {
            m_nDistance = 1600;
            lift = 50;
            m_vLookAt.y = 200;
            ApplyFov(kFov23_0);
        }
    } else if (state == MATCH_STATE_CORNER) {
        m_nDistance = 2400;
        m_vLookAt.y = 300;
        lift = 450;
        ApplyFov(kFov19_0);
        // Pulls the look-at 70 toward the middle of the pitch; an x of 0 counts as the negative
        // side.
        m_vLookAt.x += m_vLookAt.x >= 1 ? -70 : 70;
    } else if (state == MATCH_STATE_OFFSIDE_FREE_KICK || state == MATCH_STATE_FOUL_FREE_KICK) {
        m_nDistance = 2500;
        m_vLookAt.y = 200;
        lift = 400;
    }
    // The tuning distance goes into a local, so m_nDistance does not grow from frame to frame in
    // states that leave it unset.
    const int d = VD() + m_nDistance;
    // The lift raises the eye but not the look-at, so a penalty is filmed from 150 + 270 = 420
    // looking down at 150.
    m_vEye = M3DXVector3(m_vLookAt.x - Scale(d, m_vViewDir.x), m_vLookAt.y + lift - Scale(d, m_vViewDir.y),
                         m_vLookAt.z - Scale(d, m_vViewDir.z));
    ++m_nStepFrame;
}

void CKXCamera::ViewThrowIn()
{
    if (!m_pSubject)
        return;
    m_vViewDir = RotatedY(m_vPlacementDir, -(Facing(m_pSubject) + VY()));
    const int d = VD() + m_nDistance;
    m_vEye = M3DXVector3(m_vLookAt.x - Scale(d, m_vViewDir.x), m_vLookAt.y - Scale(d, m_vViewDir.y),
                         m_vLookAt.z - Scale(d, m_vViewDir.z));
    const int ax = std::abs(m_vLookAt.x);
    // Replaces the height worked out above with a fixed one, 470 where x is 1751 to 3749 from the
    // middle and 400 elsewhere. The elevation variable is added as a height here, not as an angle.
    m_vEye.y = (ax >= 1751 && ax <= 3749 ? 470 : 400) + VE();
}

void CKXCamera::ViewSubstitution()
{
    CPlayer* focus = CPlacementSubstitution::GetFocusPlayer();
    if (!focus)
        return;
    int distance = 350, yaw = 0, lift = 0;
    // Four shots, chosen by whether the focus is the player going down and by the type. Yaw 8192
    // is 45 degrees.
    if (focus == CPlacementSubstitution::s_pToDownPlayer) {
        if (CPlacementSubstitution::s_PV_Type == 0) {
            distance = 600;
            yaw = 8192;
            lift = -30;
            camHighEye = -60;
        } else {
            yaw = -8192;
            // Rises 1 a frame from whatever height the previous shot left, because the variable
            // keeps its value between calls.
            ++camHighEye;
        }
    } else if (CPlacementSubstitution::s_PV_Type == 0) {
        yaw = 28000;
        camHighEye = 120;
    } else {
        yaw = 25000;
        camHighEye = 0;
    }
    m_vLookAt = RenderPos(focus);
    // Holds the aim at 283 or higher, so a low render position does not pull the shot down.
    if (m_vLookAt.y < 283)
        m_vLookAt.y = 283;
    m_vEye = M3DXVector3(m_vLookAt.x + Scale(distance, M3DXSinIdx(yaw)), m_vLookAt.y + camHighEye,
                         m_vLookAt.z + Scale(distance, M3DXCosIdx(yaw)));
    // Applied after the eye is placed, so it tilts the view without moving the camera.
    m_vLookAt.y += lift;
    ++m_nStepFrame;
}

// Corner yaw and look-at nudge by the quarter of the pitch the person is in.
void CKXCamera::CornerQuarter(IPlayer* who, int y0, int nudgeX, int nudgeZ, bool nudge)
{
    // The four yaws mirror one shot. With y0 4202 they are -4202, 36969, 4202 and 28565; under
    // OrbitB each puts the eye nearer the middle in x and farther out in z than the look-at. The
    // nudge always moves the look-at toward the centre. A coordinate of 0 counts as positive.
    const M3DXVector3 p = RenderPos(who);
    if (p.z < 0) {
        if (p.x < 0) {
            m_nYaw = -y0;
            if (nudge) { m_vLookAt.x += nudgeX; m_vLookAt.z += nudgeZ; }
        } else {
            m_nYaw = y0 + 32767;
            if (nudge) { m_vLookAt.x -= nudgeX; m_vLookAt.z += nudgeZ; }
        }
    } else {
        if (p.x < 0) {
            m_nYaw = y0;
            if (nudge) { m_vLookAt.x += nudgeX; m_vLookAt.z -= nudgeZ; }
        } else {
            m_nYaw = 32767 - y0;
            if (nudge) { m_vLookAt.x -= nudgeX; m_vLookAt.z -= nudgeZ; }
        }
    }
}

int CKXCamera::GoalKickYaw(CPlayer* taker) const
{
    // Positions are whole numbers, so this means z 0 or less.
    const bool low = CPlacementGoalKick::s_BallPos.z < 1;
    if (AttackFlag(taker) == 0)
        return low ? 67355 : -1820;
    return low ? 30947 : 34587;
}

// Runs the rule of the current mode for one frame and leaves the result in the eye and look-at;
// GetViewMatrix makes the matrix. Calling it twice in a frame advances the drifts and frame counts
// twice. Modes that lack their person stop early and keep the last eye.
void CKXCamera::GenerateViewMatrix()
{
    // Cleared before the mode runs, so a correction set by a reposition shot does not carry over
    // into another mode.
    m_nFovDelta = 0;
    const int vd = VD(), ve = VE(), vy = VY();
    switch (m_eCameraMode) {
    case CAMERAMODE_PLAY:
        ViewPlay();
        break;
    case CAMERAMODE_ENTRANCE:
        UpdateEntranceCamera();
        break;
    case CAMERAMODE_KICKOFF_ZOOM:
        ViewKickOffZoom();
        break;
    case CAMERAMODE_PLACEMENT:
        ViewPlacement();
        break;
    case CAMERAMODE_THROWIN:
        ViewThrowIn();
        break;
    case CAMERAMODE_TEAM_PLAYER: {
        CPlayer* p = m_pTeamManager ? m_pTeamManager->m_ShareStatus.m_pSetPieceTaker : nullptr;
        if (!p)
            break;
        m_vLookAt = RenderPos(p);
        // The variant picks a diagonal: 0 gives 45 degrees, 1 gives 135, and so on in quarter
        // turns.
        m_nYaw = m_nVariant * 16384 + 8192 + vy;
        m_nDistance = vd + 2400;
        m_nElevation = ve + 2589;
        OrbitA(m_nDistance, m_nElevation, m_nYaw);
        ++m_nStepFrame;
        break;
    }
    case CAMERAMODE_REFEREE_RAISECARD: {
        CPlayer* p = m_pTeamManager ? m_pTeamManager->m_ShareStatus.m_pFoulOffender : nullptr;
        if (!p)
            break;
        m_vLookAt = RenderPos(p);
        m_nYaw = m_nVariant * 16384 + 8192 + vy;
        m_nDistance = vd + 1600;
        m_nElevation = ve + 2589;
        OrbitA(m_nDistance, m_nElevation, m_nYaw);
        ++m_nStepFrame;
        break;
    }
    case CAMERAMODE_HALFMATCH:
        UpdateHalfMatchMode();
        break;
    case CAMERAMODE_ENDMATCH:
        UpdateEndMatchMode();
        break;
    case CAMERAMODE_CELEBRATE:
        UpdateCeleberateMode(m_nStep);
        break;
    case CAMERAMODE_REPLAY:
        UpdateReplayCamera();
        break;
    case CAMERAMODE_COACH_INTERACTION:
        m_nDistance = vd + 600;
        m_nElevation = ve + 589;
        m_nYaw = vy;
        m_vLookAt.y += 250;
        OrbitA(m_nDistance, m_nElevation, m_nYaw);
        ++m_nStepFrame;
        break;
    case CAMERAMODE_COACH_PREPARE:
    case CAMERAMODE_INTER_RAISECARD:
        m_nYaw = m_nVariant * 16384 + 8192 + vy;
        m_nDistance = vd + 5000;
        m_nElevation = ve + 2589;
        OrbitA(m_nDistance, m_nElevation, m_nYaw);
        ++m_nStepFrame;
        break;
    case CAMERAMODE_OUT_PITCH:
        m_nDistance = vd + 750;
        m_nElevation = ve + 2589;
        m_nYaw = vy;
        m_vLookAt.y += 225;
        OrbitA(m_nDistance, m_nElevation, m_nYaw);
        ++m_nStepFrame;
        break;
    case CAMERAMODE_REPOSITION:
        UpdateRepositionCamera();
        break;
    case CAMERAMODE_SUBSTITUTION:
        ViewSubstitution();
        break;
    case CAMERAMODE_CORNER: {
        CPlayer* taker = CPlacementCornerKick::s_pKickPlayer;
        if (!taker)
            break;
        m_nDistance = vd + 1184;
        m_vLookAt.y = 134;
        m_nElevation = ve + 4378;
        // Sets the yaw and shifts the look-at, both of which the orbit needs, so it has to come
        // first.
        CornerQuarter(taker, vy + 4202, 16, 88, true);
        OrbitB(m_nDistance, m_nElevation, m_nYaw);
        ++m_nStepFrame;
        // The shot lasts until the kick sets the ball moving.
        if (BallMoves(m_pFootBall))
            PopCameraMode();
        break;
    }
    case CAMERAMODE_FREEKICK: {
        CPlayer* taker = CPlacementFreekick::s_pKickPlayer;
        if (!taker)
            break;
        if (CPlacementFreekick::s_PV_Type == 1) {
            m_vLookAt.y = 150;
            m_nElevation = 3640;
            m_nDistance = 800;
            // Turned about 110 degrees back from the player's facing. Facing 30000 gives 9976,
            // while facing 10000 gives -10024, which stays negative.
            m_nYaw = Mod65535(Facing(taker) - 20024);
        }
        m_nDistance += vd;
        m_nElevation += ve;
        m_nYaw += vy;
        OrbitB(m_nDistance, m_nElevation, m_nYaw);
        ++m_nStepFrame;
        if (BallMoves(m_pFootBall))
            PopCameraMode();
        break;
    }
    case CAMERAMODE_GOALKICK: {
        CPlayer* taker = CPlacementGoalKick::s_pKickPlayer;
        if (!taker)
            break;
        m_nYaw = GoalKickYaw(taker);
        // About 3 degrees up at distance 600, so the eye is only some 31 above the look-at. No
        // tuning values are added in this mode.
        m_nElevation = 546;
        m_nDistance = 600;
        m_vLookAt.y = 170;
        OrbitB(m_nDistance, m_nElevation, m_nYaw);
        ++m_nStepFrame;
        if (BallMoves(m_pFootBall))
            PopCameraMode();
        break;
    }
    case CAMERAMODE_OFFSIDE_FLAG:
        m_nDistance = vd + 700;
        m_nElevation = ve + 5461;
        m_nYaw = (vy + 50973) % 65536;
        OrbitA(m_nDistance, m_nElevation, m_nYaw);
        break;
    case CAMERAMODE_OFFSIDE_NOFLAG:
        m_nDistance = vd + 350;
        m_nElevation = ve + 7281;
        // 70997 wraps to 5461, 30 degrees, and 60075 is 30 degrees the other way. The eye is
        // therefore placed toward the middle of the pitch from either half.
        m_nYaw = (vy + (m_vLookAt.x < 0 ? 70997 : 60075)) % 65536;
        OrbitA(m_nDistance, m_nElevation, m_nYaw);
        break;
    case CAMERAMODE_FOUL_COACH: {
        m_nDistance = vd + (m_nVariant == 0 ? 1600 : 400);
        m_nElevation = ve + 3589;
        m_nYaw = vy + 49152;
        if (m_nVariant == 0) {
            // Variant 0 films the current look-at from further off. The others film the referee up
            // close, or keep the look-at if there is no referee.
            m_vLookAt.y += 250;
        } else if (IPlayer* referee = ChiefReferee()) {
            m_vLookAt = RenderPos(referee);
        }
        OrbitA(m_nDistance, m_nElevation, m_nYaw);
        // Lowered after the orbit, so the eye keeps its height and the view tips down slightly.
        m_vLookAt.y -= 50;
        ++m_nStepFrame;
        break;
    }
    case CAMERAMODE_THROWIN_SUBJECT: {
        CPlayer* p = CPlacementThrowIn::s_pPVPlayer;
        if (!p)
            break;
        m_nYaw = Facing(p) + 16383 - 2730 + vy;
        m_nDistance = vd + 550;
        m_vLookAt.y = 220;
        // A negative elevation, about 10 degrees, puts the eye below the look-at: roughly 125 high
        // against 220.
        m_nElevation = ve - 1820;
        OrbitB(m_nDistance, m_nElevation, m_nYaw);
        break;
    }
    case CAMERAMODE_CENTRE_SPOT:
        m_nDistance = vd + 1164;
        m_nYaw = vy + 17796;
        m_vLookAt.y = 76;
        m_vLookAt.x += 8;
        m_nElevation = ve + 6563;
        OrbitB(m_nDistance, m_nElevation, m_nYaw);
        break;
    case CAMERAMODE_CORNER_SUBJECT: {
        CPlayer* p = CPlacementCornerKick::s_pPVPlayer;
        if (!p)
            break;
        m_nDistance = vd + 800;
        m_nElevation = ve + 4186;
        m_vLookAt.y = 150;
        // Only the yaw is wanted here, so the nudge is switched off.
        CornerQuarter(p, vy + 2730, 0, 0, false);
        OrbitB(m_nDistance, m_nElevation, m_nYaw);
        break;
    }
    case CAMERAMODE_FREEKICK_SUBJECT: {
        CPlayer* p = CPlacementFreekick::s_pPVPlayer;
        if (!p)
            break;
        if (CPlacementFreekick::s_PV_Type == 1) {
            m_vLookAt.y = 150;
            m_nElevation = 3640;
            m_nDistance = 800;
            m_nYaw = Mod65535(Facing(p) - 20024);
        } else if (CPlacementFreekick::s_PV_Type == 2) {
            // A facing of 60000 gives 71307, which wraps to 5772.
            m_nYaw = Mod65535(Facing(p) + 11307);
            m_vLookAt.y = 156;
            m_vLookAt.x -= 48;
            m_nDistance = 614;
            m_nElevation = 4615;
        }
        m_nDistance += vd;
        m_nElevation += ve;
        m_nYaw += vy;
        OrbitB(m_nDistance, m_nElevation, m_nYaw);
        break;
    }
    case CAMERAMODE_GOALKICK_SUBJECT: {
        CPlayer* p = CPlacementGoalKick::s_pPVPlayer;
        if (!p)
            break;
        // For other types the distance, elevation and yaw of the previous shot stay in force.
        if (CPlacementGoalKick::s_PV_Type == 1) {
            m_nYaw = GoalKickYaw(p);
            m_nDistance = 600;
            m_vLookAt.y = 170;
            m_nElevation = 546;
        }
        OrbitB(m_nDistance, m_nElevation, m_nYaw);
        break;
    }
    case CAMERAMODE_INJURY:
    case CAMERAMODE_CARD: {
        IPlayer* referee = ChiefReferee();
        CPlayer* p = m_pTeamManager ? m_pTeamManager->m_ShareStatus.m_pFouledPlayer : nullptr;
        // A card is about the offender, so he takes the place of the fouled player when he is
        // known; an injury stays with the fouled player.
        if (m_eCameraMode == CAMERAMODE_CARD && m_pTeamManager && m_pTeamManager->m_ShareStatus.m_pFoulOffender)
            p = m_pTeamManager->m_ShareStatus.m_pFoulOffender;
        if (!referee || !p)
            break;
        const M3DXVector3 a = static_cast<IPlayer*>(p)->GetCommonPosition();
        const M3DXVector3 b = referee->GetCommonPosition();
        m_vLookAt.y = 220;
        m_nDistance = vd + 1000;
        m_nElevation = ve + 4551;
        // The differences are player minus referee, so the yaw follows the line between the two
        // and changes as they move.
        m_nYaw = Mod65535(DegreeFromCoordinate(a.x - b.x, a.z - b.z));
        OrbitB(m_nDistance, m_nElevation, m_nYaw);
        break;
    }
    case CAMERAMODE_THROWIN_CLOSEUP:
        if (!m_pSubject)
            break;
        m_nElevation = -1820;
        m_nDistance = 550;
        m_nYaw = Facing(m_pSubject) + 13653;
        m_vLookAt.y = 220;
        OrbitB(m_nDistance, m_nElevation, m_nYaw);
        ++m_nStepFrame;
        // Ends by scaled time rather than by frames: with a ratio of 1 after 21 calls, with a
        // ratio of 2 after 11.
        if (m_nStepFrame * m_nCpuUpdateRatio >= 21)
            PopCameraMode();
        break;
    case CAMERAMODE_KEEPER_CLOSEUP: {
        if (!m_pSubject)
            break;
        m_nDistance = 700;
        m_nElevation = 1820;
        m_nYaw = Mod65535(Facing(m_pSubject) + 51882);
        // The ball's height is divided by 16 to bring it to the scale of the scene: a height of
        // 800 gives 50 + 30 = 80. Without a ball the look-at is at 30.
        m_vLookAt.y = (m_pFootBall ? m_pFootBall->m_Status.m_Position.y : 0) / 16 + 30;
        OrbitB(m_nDistance, m_nElevation, m_nYaw);
        ++m_nStepFrame;
        if (m_nStepFrame >= 71)
            PopCameraMode();
        break;
    }
    case CAMERAMODE_REFEREE_DECISION: {
        IPlayer* referee = ChiefReferee();
        if (!referee)
            break;
        m_nDistance = vd + 400;
        m_vLookAt.y = 200;
        m_nElevation = ve + 4551;
        // The cast relies on ChiefReferee returning a CReferee, whose angle is kept in another
        // member than a player's.
        m_nYaw = Mod65535((int)static_cast<CReferee*>(referee)->m_Motion.m_nAngle - 25485);
        OrbitB(m_nDistance, m_nElevation, m_nYaw);
        break;
    }
    default:
        // Mode 33 and unknown modes keep the last eye.
        break;
    }
    // With tuning switched on this runs last and replaces a field of view the mode has just set,
    // so a penalty's 12.8 degrees become 21.0. With it off, the mode's own choice stays.
    if (VarsManager::m_bVarSettingIsActivated)
        ApplyFov(m_nFovDelta + (m_eCameraMode == CAMERAMODE_OUT_PITCH ? kFov12_8 : kFov21_0));
}
