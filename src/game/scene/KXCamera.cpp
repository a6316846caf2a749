// The match camera object: construction, the mode stack and mode changes,
// the special-mode and set-piece setters, the per-frame entry point, the
// status save/restore and the stadium's drawing queries.
#include "src/game/scene/KXCamera.h"

#include <cmath>
#include <cstdint>

#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/IPlayer.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/officials/Referee.h"
#include "src/system/VarsManager.h"

namespace {

// Fields of view in 16.16 degrees.
constexpr int kFovNarrow = 838860;   // 12.8 degrees (mode 14)
constexpr int kFovNormal = 1376256;  // 21.0 degrees
constexpr int kFovThrowIn = 1245184; // 19.0 degrees

// Render units to match units: a left shift by 4, kept defined for negative
// coordinates.
int32_t ToMatchUnits(int v) { return (int32_t)((uint32_t)v << 4); }

// (0, 0, -4096) turned about y by a 16-bit angle, normalised.
M3DXVector3 ForwardRotated(int angle)
{
    M3DXMatrix m;
    // 10430.378 is 65,536 / (2 * pi), the 16-bit units in one radian, so 16384 becomes about
    // 1.5708, a quarter turn. Angle 0 leaves the vector on -z.
    m.DefRotateY((float)angle / 10430.3783491f);
    M3DXVector3f in(0.0f, 0.0f, -4096.0f), out;
    m.TransformVector(in, out);
    M3DXVector3 v((int32_t)out.x, (int32_t)out.y, (int32_t)out.z);
    v.Normalize();
    return v;
}

}  // namespace

int CKXCamera::s_cpt = 0;

CKXCamera::CKXCamera()
    : m_pSubject(nullptr), m_pPlacementAngle(nullptr), m_nLookAtStep(0), m_eCameraMode(CAMERAMODE_PLAY),
      m_ePrevCameraMode(CAMERAMODE_NONE), m_nFovDelta(0), m_nReplayVariant(0), m_eReplayMode(CAMERAREPLAYMODE_FREE),
      m_nDistance(0), m_nElevation(0), m_nYaw(0), m_nXDisplace(0), m_ePlayMode(CAMERA_PLAY_MODE_UNSET), m_nVariant(0),
      m_nStepFrame(0), m_nStep(0), m_eHalfEndStep(0), m_nModeDepth(1), m_aModeStack{}, m_nEntranceMove(0),
      m_nEntranceShot(0), m_Saved{}, m_aStadiumCams{}, m_bReplayFocusOn(0), m_nReplayFocusIndex(0),
      m_nReplayFocusTeam(0), m_pViewCamera(nullptr), m_nFov(kFovNormal), m_nCpuUpdateRatio(1)
{
    // Agrees with m_nModeDepth starting at 1: the first push lands in slot 1 and its pop finds
    // live play in slot 0.
    m_aModeStack[0] = CAMERAMODE_PLAY;
}

CKXCamera::~CKXCamera() {}

// ---------------------------------------------------------------------------
// Facts of the match

int CKXCamera::MatchState() const
{
    return m_pTeamManager ? m_pTeamManager->m_ShareStatus.m_eMatchState : 0;
}

int CKXCamera::PlacementState() const
{
    return m_pTeamManager ? m_pTeamManager->m_ShareStatus.m_ePlacementState : 0;
}

int CKXCamera::MatchPeriod() const
{
    return m_pTeamManager ? m_pTeamManager->m_ShareStatus.m_nPeriod : 0;
}

int CKXCamera::StadiumId() const
{
    return m_pDevice ? m_pDevice->GetMatchInfo()->m_nStadium : 0;
}

bool CKXCamera::IsReplayPlaying() const
{
    return m_pAIManager && m_pAIManager->m_bReplayPlaying;
}

CGame* CKXCamera::Game() const
{
    return m_pAIManager ? m_pAIManager->m_pGame : nullptr;
}

M3DXVector3 CKXCamera::RenderPos(IPlayer* p)
{
    if (!p)
        return M3DXVector3();
    return p->GetCommonPosition();
}

int CKXCamera::Facing(CPlayer* p)
{
    return p ? (int)p->m_Move.m_nAngle : 0;
}

// A null player or one without a team counts as side 0 and gives 1.
int CKXCamera::AttackFlag(CPlayer* p)
{
    // Side 0 plays unmirrored (its own goal at -x), side 1 mirrored.
    return (p && p->m_pTeam && p->m_pTeam->m_iTeamIndex == 1) ? 0 : 1;
}

// The pointer leads into the team manager's own referee array, so it must not be kept longer than
// the team manager lives.
IPlayer* CKXCamera::ChiefReferee() const
{
    return m_pTeamManager ? static_cast<IPlayer*>(&m_pTeamManager->m_Referee[REFEREE_TYPE_CHIEF]) : nullptr;
}

int CKXCamera::DegreeFromCoordinate(int dx, int dz)
{
    if (dx == 0 && dz == 0)
        return 0;
    // Rounded from the exact turn so that the axis directions come out exact.
    const double idx = std::atan2((double)dx, (double)dz) * 65536.0 / (2.0 * 3.14159265358979323846);
    // Angle 0 points to -z, as in ForwardRotated: (0, -1) gives 32768 - 32768 = 0, (1, 0) gives
    // 16384, (0, 1) gives 32768 and (-1, 0) gives 49152. The mask folds 65536, reached when a
    // direction just on the -x side of -z rounds to -32768, back to 0.
    return (32768 - (int)std::lround(idx)) & 0xFFFF;
}

M3DXVector3 CKXCamera::Vec3FromCoordinateAndLen(int len, int dx, int dz)
{
    if (dx == 0 && dz == 0)
        return M3DXVector3();
    M3DXVector3 n(dx, 0, dz);
    n.Normalize();
    // The normalised vector is 4096 long, hence the division: len 900 along +x gives 900 * 4096 /
    // 4096 = 900. The product is taken in 64 bits because it would leave the 32-bit range from a
    // len of 524,288 on.
    return M3DXVector3((int32_t)((int64_t)len * n.x / 4096), 0, (int32_t)((int64_t)len * n.z / 4096));
}

bool CKXCamera::IsPointBetweenTwoPoints(const M3DXVector3& p, const M3DXVector3& a, const M3DXVector3& b)
{
    const M3DXVector3 pa = a - p, pb = b - p;
    // Seen from a point between a and b, the two offsets point in opposing directions and the
    // product is negative. A right angle, or p lying on a or b, gives 0 and still counts as
    // between, so p need not be on the line itself.
    return VEC_DotProduct(&pa, &pb) < 1;
}

int CKXCamera::Var(int index)
{
    return (index >= 0 && index < kNbVars) ? VarsManager::m_Vars[index].value : 0;
}

// ---------------------------------------------------------------------------
// Mode stack and mode change

void CKXCamera::ApplyFov(int fov16)
{
    // Recorded before a camera is looked for, so m_nFov holds the requested value even when there
    // is neither a view camera nor a game to take it.
    m_nFov = fov16;
    GL3DCamera* camera = m_pViewCamera;
    if (!camera) {
        CGame* game = Game();
        camera = game ? game->GetGLCamera() : nullptr;
    }
    if (camera)
        camera->SetFov(fov16);
}

// Changes the current mode without touching the stack; PushCameraMode and PopCameraMode adjust the
// stack first and then come here. For the mode already in use nothing happens at all: frame count,
// field of view and view matrix stay as they are.
void CKXCamera::SetCameraMode(CAMERAMODE mode)
{
    if (mode == m_eCameraMode)
        return;
    const CAMERAMODE old = m_eCameraMode;
    m_ePrevCameraMode = old;
    // Must run while the old mode is still current; its counterpart after the assignment gets the
    // new mode.
    gSynchroniseSettingsTo(m_ePlayMode, old);
    m_eCameraMode = mode;
    gSynchroniseSettingsFrom(m_ePlayMode, mode);
    ApplyFov(mode == CAMERAMODE_OUT_PITCH ? kFovNarrow : kFovNormal);
    // The replay continues the kick-off zoom's frame count and back.
    const bool zoomReplaySwap = (old == CAMERAMODE_KICKOFF_ZOOM && mode == CAMERAMODE_REPLAY) ||
                                (old == CAMERAMODE_REPLAY && mode == CAMERAMODE_KICKOFF_ZOOM);
    if (!zoomReplaySwap)
        m_nStepFrame = 0;
    if (mode == CAMERAMODE_REPLAY)
        SetReplayCameraMode(CAMERAREPLAYMODE_FREE);
    // Stays last because a mode that ends at once can pop itself from here, which enters
    // SetCameraMode again; anything set after this call would then overwrite the state of the mode
    // returned to.
    GenerateViewMatrix();
}

void CKXCamera::PushCameraMode(CAMERAMODE mode)
{
    if (m_nModeDepth < 0)
        m_nModeDepth = 0;
    // A full stack replaces its top entry instead of writing past it.
    if (m_nModeDepth >= kModeStackSize)
        m_nModeDepth = kModeStackSize - 1;
    // With live play alone on the stack (depth 1), a corner camera goes into slot 1 and the depth
    // becomes 2. At depth 8 the index is cut to 7, so slot 7 is replaced and the depth ends at 8
    // again.
    m_aModeStack[m_nModeDepth] = mode;
    // Counted before the mode's first frame, so that a mode that ends at
    // once (a taker camera while the ball already moves) pops itself.
    ++m_nModeDepth;
    SetCameraMode(mode);
}

void CKXCamera::PopCameraMode()
{
    --m_nModeDepth;
    // Popping the last entry falls back to live play with depth 0, and surplus pops end here too.
    // The next push then uses slot 0, and popping that one returns to live play by this same
    // branch.
    if (m_nModeDepth < 1) {
        SetCameraMode(CAMERAMODE_PLAY);
        m_nModeDepth = 0;
        return;
    }
    if (m_nModeDepth >= kModeStackSize)
        m_nModeDepth = kModeStackSize - 1;
    m_aModeStack[m_nModeDepth] = CAMERAMODE_NONE;
    // With play, placement and corner stacked (depth 3), the depth drops to 2, slot 2 is cleared
    // and slot 1, placement, becomes current again.
    const CAMERAMODE top = m_aModeStack[m_nModeDepth - 1];
    // Comes before the re-arming below, since a mode change sets the normal field of view and
    // ResetThrowInMode then applies its own.
    SetCameraMode(top);
    // Back to a set-piece view: re-arm it from its spot or taker.
    if (top == CAMERAMODE_PLACEMENT)
        ResetPlacementMode();
    else if (top == CAMERAMODE_THROWIN)
        ResetThrowInMode();
}

// The argument is ignored: the stack always ends up holding live play alone. If live play is
// already the current mode, SetCameraMode returns early and the view is not rebuilt.
void CKXCamera::ResetCameraModeStack(CAMERAMODE)
{
    m_nModeDepth = 0;
    for (CAMERAMODE& m : m_aModeStack)
        m = CAMERAMODE_NONE;
    PushCameraMode(CAMERAMODE_PLAY);
}

void CKXCamera::SetSpecialCameraMode(CAMERAMODE mode, int variant)
{
    // Only an exact repeat is dropped. The same mode with another variant is pushed again and
    // needs a pop of its own.
    if (mode == m_eCameraMode && variant == m_nVariant)
        return;
    m_nVariant = variant;
    // Needed for a new variant of the current mode, where SetCameraMode returns before it would
    // clear the count.
    m_nStepFrame = 0;
    // Runs before the push, so m_eCameraMode is still the mode being left.
    GetFocusPos();
    PushCameraMode(mode);
    // Builds the view for a changed variant too, a case in which the push leaves the matrix alone.
    GenerateViewMatrix();
}

void CKXCamera::SetRefereeRaiseCardMode() { SetSpecialCameraMode(CAMERAMODE_REFEREE_RAISECARD, Math::PresentationRandom(3)); }
void CKXCamera::SetCoachInteractionMode() { SetSpecialCameraMode(CAMERAMODE_COACH_INTERACTION, Math::PresentationRandom(2)); }
void CKXCamera::SetCoachPrepareMode() { SetSpecialCameraMode(CAMERAMODE_COACH_PREPARE, 0); }
void CKXCamera::SetOutPitchMode() { SetSpecialCameraMode(CAMERAMODE_OUT_PITCH, 0); }
void CKXCamera::SetInterRaiseCardMode() { SetSpecialCameraMode(CAMERAMODE_INTER_RAISECARD, 0); }
void CKXCamera::SetRepositionMode() { SetSpecialCameraMode(CAMERAMODE_REPOSITION, Math::PresentationRandom(2)); }
void CKXCamera::SetSubstitutionMode() { SetSpecialCameraMode(CAMERAMODE_SUBSTITUTION, 0); }
void CKXCamera::SetCornerMode() { SetSpecialCameraMode(CAMERAMODE_CORNER, Math::PresentationRandom(1)); }
void CKXCamera::SetFreeKickMode() { SetSpecialCameraMode(CAMERAMODE_FREEKICK, Math::PresentationRandom(1)); }
void CKXCamera::SetGoalKickMode() { SetSpecialCameraMode(CAMERAMODE_GOALKICK, Math::PresentationRandom(1)); }

void CKXCamera::SetOffsideMode(bool flagRaised)
{
    SetSpecialCameraMode(flagRaised ? CAMERAMODE_OFFSIDE_FLAG : CAMERAMODE_OFFSIDE_NOFLAG, Math::PresentationRandom(1));
}

void CKXCamera::SetFoulCoachMode(bool onReferee) { SetSpecialCameraMode(CAMERAMODE_FOUL_COACH, onReferee ? 1 : 0); }
void CKXCamera::SetInjuryMode() { SetSpecialCameraMode(CAMERAMODE_INJURY, Math::PresentationRandom(3)); }

void CKXCamera::SetCardMode()
{
    // The card scene films the incident but leaves the running focus as it was.
    const M3DXVector3 focus = m_vFocus;
    SetSpecialCameraMode(CAMERAMODE_CARD, Math::PresentationRandom(3));
    // Put back only after the view has been built from the incident's focus. After an early return
    // it changes nothing.
    m_vFocus = focus;
}

// ---------------------------------------------------------------------------
// Set-piece cameras

void CKXCamera::SetPlacementMode(M3DXVector3 spot, int* angle, int kind)
{
    // The address is kept, not the angle, and is read again whenever a pop returns to placement,
    // so the variable must outlive the mode's place on the stack.
    m_pPlacementAngle = angle;
    m_vPlacementSpot = M3DXVector3(spot.x, 0, spot.z);
    m_nVariant = kind;
    // Precedes the push so that the first view built in the new mode already has this spot and
    // direction.
    ResetPlacementMode();
    PushCameraMode(CAMERAMODE_PLACEMENT);
    GenerateViewMatrix();
}

void CKXCamera::ResetPlacementMode()
{
    // Match units to render units, 16 to 1: a spot at x = 135168 becomes 8448, the goal line.
    m_vLookAt = M3DXVector3(m_vPlacementSpot.x >> 4, m_vPlacementSpot.y >> 4, m_vPlacementSpot.z >> 4);
    m_vFocus = m_vLookAt;
    // Focus, look-at and cursor start on the same point, so no smoothing is left over from the
    // previous shot.
    m_vLookAtCursor = m_vLookAt;
    m_vPlacementDir = ForwardRotated(m_pPlacementAngle ? *m_pPlacementAngle : 0);
}

void CKXCamera::SetThrowInMode(CPlayer* taker)
{
    m_pSubject = taker;
    ResetThrowInMode();
    PushCameraMode(CAMERAMODE_THROWIN);
    GenerateViewMatrix();
}

void CKXCamera::ResetThrowInMode()
{
    // Without a taker the look-at stays where it was.
    if (m_pSubject) {
        m_vLookAt = RenderPos(m_pSubject);
        // 300 render units are 1.875 m at 160 to the metre, lifting the aim above the taker's
        // position.
        m_vLookAt.y += 300;
    }
    m_nDistance = 900;
    m_vPlacementDir = M3DXVector3(0, 0, -4096);
    ApplyFov(kFovThrowIn);
}

// ---------------------------------------------------------------------------
// Per frame and queries

void CKXCamera::UpdateCamera()
{
    // The modes listed first skip the focus step; for placement and throw-in this leaves the
    // look-at that their reset methods set.
    switch (m_eCameraMode) {
    case CAMERAMODE_ENTRANCE:
    case CAMERAMODE_PLACEMENT:
    case CAMERAMODE_THROWIN:
    case CAMERAMODE_CELEBRATE:
        break;
    default:
        GetFocusPos();
        break;
    }
    GenerateViewMatrix();
}

GLTvec3D CKXCamera::GetEyePos() const
{
    GLTvec3D v;
    v.x = ToMatchUnits(m_vEye.x);
    v.y = ToMatchUnits(m_vEye.y);
    v.z = ToMatchUnits(m_vEye.z);
    return v;
}

GLTvec3D CKXCamera::GetLookAtPos() const
{
    GLTvec3D v;
    v.x = ToMatchUnits(m_vLookAt.x);
    v.y = ToMatchUnits(m_vLookAt.y);
    v.z = ToMatchUnits(m_vLookAt.z);
    return v;
}

bool CKXCamera::needToDrawSpots() const
{
    return m_ePlayMode != CAMERA_PLAY_MODE_8 && m_eCameraMode != CAMERAMODE_PLAY;
}

bool CKXCamera::needToDrawRoof() const
{
    return MatchState() == MATCH_STATE_GOAL_KICK || needToDrawSpots();
}

bool CKXCamera::needToDrawBigScreens() const { return needToDrawRoof(); }
bool CKXCamera::needToDrawSkyBox() const { return needToDrawRoof(); }

// ---------------------------------------------------------------------------
// Status

void CKXCamera::SaveStatus()
{
    // There is one slot, so a second save replaces the first. Mode, stack, variant and the
    // distance, elevation and yaw are not part of it.
    m_Saved.lookAt = m_vLookAt;
    m_Saved.lookAtCursor = m_vLookAtCursor;
    m_Saved.fixedCamPos = m_vFixedCamPos;
    m_Saved.prevFocus = m_vPrevFocus;
    m_Saved.eye = m_vEye;
    m_Saved.focus = m_vFocus;
    m_Saved.viewDir = m_vViewDir;
    m_Saved.lookAtStep = m_nLookAtStep;
    m_Saved.entranceMove = m_nEntranceMove;
    m_Saved.entranceShot = m_nEntranceShot;
}

void CKXCamera::ResumeStatus()
{
    // Without an earlier save this loads the zeros from the constructor. The view matrix is not
    // rebuilt here.
    m_vLookAt = m_Saved.lookAt;
    m_vLookAtCursor = m_Saved.lookAtCursor;
    m_vFixedCamPos = m_Saved.fixedCamPos;
    m_vPrevFocus = m_Saved.prevFocus;
    m_vEye = m_Saved.eye;
    m_vFocus = m_Saved.focus;
    m_vViewDir = m_Saved.viewDir;
    m_nLookAtStep = m_Saved.lookAtStep;
    m_nEntranceMove = m_Saved.entranceMove;
    m_nEntranceShot = m_Saved.entranceShot;
}

// Clears the live values of the same fields that SaveStatus copies, but not m_Saved, so a later
// ResumeStatus still brings back the last save.
void CKXCamera::ResetStatus()
{
    m_vLookAt = M3DXVector3();
    m_vLookAtCursor = M3DXVector3();
    m_vFixedCamPos = M3DXVector3();
    m_vPrevFocus = M3DXVector3();
    m_vViewDir = M3DXVector3();
    m_vFocus = M3DXVector3();
    m_vEye = M3DXVector3();
    m_nLookAtStep = 0;
    m_nEntranceMove = 0;
    m_nEntranceShot = 0;
}
