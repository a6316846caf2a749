// The match camera's scripted scenes: the walk-out, half time, the end of the
// match and the goal celebration. Most shots start from one of the sixteen
// fixed cameras of the stadium and drift a little every frame; the look-at of
// a fixed-camera shot is the point one unit (4096) in front of the eye along
// the eye-to-focus direction, turned by the shot's yaw offset.
#include <cstdint>

#include "engine/m3d/FxMath.h"
#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/Stream.h"

// Turn of the eye around the celebrating player in steps 0, 1 and 3, in 16-bit units: -2048 is
// -11.25 degrees. SetCeleberateMode puts it back to this value and the update takes off 200 a
// frame. Being static, it is shared by the whole class.
int CKXCamera::g_iCelebrateCameraRot = -2048;

namespace {

const char kLayoutFile[] = "CameraLayout_Entrance.bin";

// Tuning variables added to distances and yaws.
enum { kVarViewDistance = 347, kVarViewAngleXZ = 349 };

// 16-bit turn to radians.
const float kTurnToRadians = 1.0f / 10430.3783491f;

// Small per-frame orbits of the fixed-camera shots (radians).
const float kOrbitSlow = 0.0023968f;
const float kOrbitSlower = 0.0019175f;
// In 16-bit units the orbit speeds come to 25, 20 and 5 a frame (0.00047937 * 10430.378 = 5). The
// walk-out circle below runs at 100, a full turn in about 655 frames.
const float kOrbitSlowest = 0.00047937f;
const float kEntranceCircle = 0.0095874f;

// Entrance steps 6-40.
const int kEntranceFirstStep = 6;
// Indexed by step minus 6, so step 30 reads entry 24, camera 11. A new step needs an entry here
// and, if it is to move, a case in UpdateEntranceCameraByStep.
const int8_t kEntranceCams[] = {0, 0, 1, 2, 2, 3, 3, 3, 4, 4, 5, 6, 6, 7, 7, 7, 8, 8,
                                9, 9, 9, 10, 11, 11, 11, 12, 13, 14, 15, 15, 0, 0, 1, 2, 2};
// Celebration steps 0-31.
const int8_t kCelebrationCams[] = {4, 14, 14, 12, 12, 4, 14, 14, 12, 12, 3, 3, 3, 3, 4, 4,
                                   4, 4, 5, 13, 14, 14, 12, 12, 0, 0, 0, 1, 1, 2, 2, 2};
// Half-end steps 0-7; step 0 has no fixed camera.
const int8_t kHalfEndCams[] = {-1, 14, 5, 0, 0, 1, 2, 2};

const int kEntranceCamCount = (int)(sizeof(kEntranceCams) / sizeof(kEntranceCams[0]));
const int kCelebrationCamCount = (int)(sizeof(kCelebrationCams) / sizeof(kCelebrationCams[0]));
const int kHalfEndCamCount = (int)(sizeof(kHalfEndCams) / sizeof(kHalfEndCams[0]));

// A step outside the table and an entry without a camera both come back as CAMERA_ID_NONE, so
// callers may pass a raw step number.
CAMERA_ID TableCamera(const int8_t* table, int count, int index)
{
    if (index < 0 || index >= count || table[index] < 0 || table[index] >= CAMERA_ID_COUNT)
        return CAMERA_ID_NONE;
    return static_cast<CAMERA_ID>(table[index]);
}

// v turned about the vertical axis by `radians`.
M3DXVector3 RotateY(const M3DXVector3& v, float radians)
{
    M3DXMatrix m;
    m.DefRotateY(radians);
    M3DXVector3 out;
    m.TransformVector(v, out);
    return out;
}

// Where a person stands on the scene: his render position (the logical
// position shifted right by 4, kept by the logic update).
M3DXVector3 ScenePersonPos(const CPlayer* p) { return p->m_Action.m_vRenderPos; }

// The product is formed in 64 bits so it cannot overflow before the division. The division
// truncates toward zero, unlike a shift: -3 and 2048 give -1, where a right shift by 12 would give
// -2.
int32_t MulDiv4096(int32_t a, int32_t b) { return (int32_t)((int64_t)a * b / 4096); }

// Built byte by byte, so neither alignment nor the byte order of the machine matters. The cast
// through uint16_t brings back the sign: bytes F0 FF become -16.
int16_t ReadI16LE(const uint8_t* p) { return (int16_t)(uint16_t)(p[0] | (p[1] << 8)); }

}  // namespace

// ---- Fixed cameras ---------------------------------------------------------

void CKXCamera::LoadEntranceCameraPos(int stadium)
{
    CMemoryStream stream(kLayoutFile);
    // The values are copied into m_aStadiumCams before the stream is closed, so no camera points
    // into its buffer afterwards.
    LoadEntranceCameraPosFrom(stream.GetBuffer(), stream.GetLength(), stadium);
    stream.Close();
}

// Fills the fixed cameras from one stadium's record of little-endian 16-bit values. An unknown
// stadium number falls back to record 0, and values beyond the end of the data become 0 instead of
// failing the load.
void CKXCamera::LoadEntranceCameraPosFrom(const uint8_t* data, int length, int stadium)
{
    const int record = (stadium >= 0 && stadium < kStadiumCamRecords) ? stadium : 0;
    const int start = record * kStadiumCamRecordBytes;
    // With a length of 0 the bounds test below fails for each value, so a null pointer is not
    // read.
    if (!data || length < 0)
        length = 0;
    int16_t values[CAMERA_ID_COUNT * 6];
    for (int i = 0; i < CAMERA_ID_COUNT * 6; ++i) {
        const int at = start + 2 * i;
        // Both bytes must lie inside the data; a single odd byte at the end is dropped.
        values[i] = (at + 2 <= length) ? ReadI16LE(data + at) : 0;
    }
    for (int c = 0; c < CAMERA_ID_COUNT; ++c) {
        // Six values per camera, position before target: camera 3 takes values 18 to 23.
        const int16_t* v = values + 6 * c;
        KXStadiumCamera& cam = m_aStadiumCams[c];
        cam.posX = v[0];
        cam.posY = v[1];
        cam.posZ = v[2];
        cam.targetX = v[3];
        cam.targetY = v[4];
        cam.targetZ = v[5];
    }
}

CAMERA_ID CKXCamera::EntranceStepCamera(int step)
{
    return TableCamera(kEntranceCams, kEntranceCamCount, step - kEntranceFirstStep);
}

CAMERA_ID CKXCamera::CelebrationStepCamera(int step)
{
    return TableCamera(kCelebrationCams, kCelebrationCamCount, step);
}

CAMERA_ID CKXCamera::HalfEndStepCamera(int step) { return TableCamera(kHalfEndCams, kHalfEndCamCount, step); }

// Which member holds the step depends on the mode: the variant in the walk-out, the half-end step
// at half time and full time, and m_nStep in the celebration. In the walk-out m_nStep is a pan
// counter instead, so the three must not be mixed up.
CAMERA_ID CKXCamera::GetCameraPos() const
{
    switch (m_eCameraMode) {
    case CAMERAMODE_ENTRANCE:
        return EntranceStepCamera(m_nVariant);
    case CAMERAMODE_HALFMATCH:
    case CAMERAMODE_ENDMATCH:
        return HalfEndStepCamera(m_eHalfEndStep);
    case CAMERAMODE_CELEBRATE:
        return CelebrationStepCamera(m_nStep);
    default:
        return CAMERA_ID_NONE;
    }
}

void CKXCamera::GetCameraPosByCameraID(CAMERA_ID id, M3DXVector3& position, M3DXVector3& target) const
{
    // An invalid id leaves both outputs as they were, so a caller that passes members keeps its
    // previous shot.
    if ((int)id < 0 || (int)id >= CAMERA_ID_COUNT)
        return;
    const KXStadiumCamera& c = m_aStadiumCams[id];
    position = M3DXVector3(c.posX, c.posY, c.posZ);
    target = M3DXVector3(c.targetX, c.targetY, c.targetZ);
}

void CKXCamera::GetEntranceCameraPos(int, M3DXVector3& position, M3DXVector3& target) const
{
    GetCameraPosByCameraID(GetCameraPos(), position, target);
}

// The result tells whether the shot was changed. SetEntranceStep needs it, since mirroring the old
// shot for step 30 would move the camera by mistake.
bool CKXCamera::PlaceAtFixedCamera(CAMERA_ID id)
{
    if ((int)id < 0 || (int)id >= CAMERA_ID_COUNT)
        return false;
    GetCameraPosByCameraID(id, m_vEye, m_vFocus);
    return true;
}

// ---- Shared pieces -----------------------------------------------------------

bool CKXCamera::SceneLogicPaused() const { return m_pAIManager && m_pAIManager->IsPaused(); }

CPlayer* CKXCamera::CelebratingPlayer() const
{
    return m_pTeamManager ? m_pTeamManager->m_ShareStatus.m_pCelebratingPlayer : nullptr;
}

// Sets the look-at from the current eye and focus, so it must run after the frame's movement. The
// rotation is in 16-bit units and m_nStep is added to it; raising m_nStep by 20 a frame therefore
// pans the shot without moving the eye.
void CKXCamera::AimFixedCamera(int rotation)
{
    // The direction runs from the focus back to the eye, which is why it is subtracted from the
    // eye below.
    m_vViewDir = RotateY(m_vEye - m_vFocus, (float)(rotation + m_nStep) * kTurnToRadians);
    m_vViewDir.Normalize();
    // The tuning distance lengthens the line of sight but leaves the eye in place; at 0 the
    // look-at lies exactly one unit ahead.
    const int32_t reach = Var(kVarViewDistance) + 4096;
    m_vLookAt = m_vEye - M3DXVector3(MulDiv4096(m_vViewDir.x, reach), MulDiv4096(m_vViewDir.y, reach),
                                     MulDiv4096(m_vViewDir.z, reach));
}

// A turn about the vertical axis keeps the eye's height and, apart from rounding, its distance
// from the focus.
void CKXCamera::OrbitEyeAroundFocus(float radians) { m_vEye = m_vFocus + RotateY(m_vEye - m_vFocus, radians); }

// Places eye and focus afresh from the player's position and facing, so the shot follows him as he
// moves. Without a named player both stay as they were. The look-at is left to AimFixedCamera,
// which the callers run next.
void CKXCamera::FilmNamedPlayerCloseUp()
{
    CPlayer* p = m_pTeamManager ? m_pTeamManager->m_pEntranceFocusPlayer : nullptr;
    if (!p)
        return;
    m_vFocus = ScenePersonPos(p) + M3DXVector3(0, 200, 0);
    const float facing = (float)Facing(p) * kTurnToRadians;
    // The offset is 500 long on the ground (400 and 300) and 250 above the focus, so the eye is
    // 450 above the player's position. Turning it by the facing keeps the camera on the same side
    // of him.
    m_vEye = m_vFocus + RotateY(M3DXVector3(-400, 250, -300), -facing);
}

// ---- Walk-out ----------------------------------------------------------------

void CKXCamera::SetEntranceMode(int value)
{
    // Values above 5 are the steps with fixed cameras. Value 5 is placed below, but its frames go
    // through UpdateEntranceCameraByStep, which has no movement for it.
    if (value > 5) {
        SetEntranceStep(value);
        m_nEntranceMove = 1;
        m_nEntranceShot = 1;
        return;
    }
    m_nVariant = value;
    SetCameraMode(CAMERAMODE_ENTRANCE);
    m_nStep = 0;
    switch (value) {
    case 0: {
        m_nEntranceMove = 1;
        m_nEntranceShot = 1;
        const int s = StadiumId();
        if (s == 0) {
            m_vEye = M3DXVector3(11840, 368, -4000);
            m_vFocus = M3DXVector3(-8448, 4000, -4320);
        } else if (s == 1 || s == 3 || s == 4) {
            m_vEye = M3DXVector3(-10400, 1600, 6608);
            m_vFocus = M3DXVector3(8448, 3200, -5376);
        } else if (s == 8) {
            m_vEye = M3DXVector3(-10400, 448, 6080);
            m_vFocus = M3DXVector3(8448, 3520, -1280);
        } else if (s == 5 || s == 6 || s == 9 || s == 11) {
            m_vEye = M3DXVector3(9120, 400, -6400);
            m_vFocus = M3DXVector3(-8448, 3840, 5376);
        } else {
            m_vEye = M3DXVector3(10400, 1600, -6608);
            m_vFocus = M3DXVector3(-8448, 3200, 5376);
        }
        break;
    }
    case 1:
        // The shot number is not set here: it is whatever an earlier call left, and case 0 and the
        // later steps leave 1. With a value other than 0 or 1 the eye and focus stay unchanged.
        if (m_nEntranceShot == 1) {
            m_nEntranceMove = 1;
            m_vEye = M3DXVector3(0, 32, -6080);
            m_vFocus = M3DXVector3(0, 2400, 6400);
        } else if (m_nEntranceShot == 0) {
            m_vEye = M3DXVector3(-4000, 1600, -4800);
            m_vFocus = M3DXVector3(0, 0, -6400);
        }
        break;
    case 2:
        m_vEye = M3DXVector3(5360, 960, 0);
        m_vFocus = M3DXVector3(0, 480, -5536);
        break;
    case 3:
        m_vEye = M3DXVector3(2560, 160, -2880);
        m_vFocus = M3DXVector3(0, 400, 0);
        break;
    case 4:
        m_vEye = M3DXVector3(-9440, 240, -640);
        m_vFocus = M3DXVector3(0, 160, -1120);
        break;
    case 5: {
        m_vFocus = M3DXVector3(0, 0, 0);
        m_nDistance = 1600;
        m_nElevation = 5461;
        m_nYaw = -32768;
        // Elevation 5461 is 30 degrees and yaw -32768 half a turn. The ground distance is about
        // 1385 and the height about 800, which puts the eye near (0, 800, 1385), looking at the
        // centre.
        const int32_t h = MulDiv4096(m_nDistance, M3DXCosIdx(m_nElevation));
        m_vEye = M3DXVector3(-MulDiv4096(h, M3DXSinIdx(m_nYaw)), MulDiv4096(m_nDistance, M3DXSinIdx(m_nElevation)),
                             -MulDiv4096(h, M3DXCosIdx(m_nYaw)));
        break;
    }
    default:
        break;
    }
    // Runs the walk-out update once, so unless the scene is paused the look-at is set and the
    // first bit of drift already applied.
    GenerateViewMatrix();
}

void CKXCamera::SetEntranceStep(int step)
{
    SetCameraMode(CAMERAMODE_ENTRANCE);
    m_nVariant = step;
    m_nStep = 0;
    // A step without a fixed camera (such as the waiting step) keeps the
    // current shot.
    if (!PlaceAtFixedCamera(EntranceStepCamera(step)))
        return;
    if (step == 30) {
        // The mirrored line-up shot: the eye stands where the camera looked,
        // looks back toward where it stood, both moved 2400 toward -x.
        const M3DXVector3 pos = m_vEye;
        // Both points are copied first, because the eye is overwritten before the focus is worked
        // out from it. Only x and z change places; each point keeps its own height.
        const M3DXVector3 target = m_vFocus;
        m_vEye = M3DXVector3(target.x - 2400, pos.y, target.z);
        m_vFocus = M3DXVector3(pos.x - 2400, target.y, pos.z);
    }
}

void CKXCamera::UpdateEntranceCamera()
{
    // A pause holds the eye, the focus and the pan counter, so the shot goes on from the same
    // point.
    if (SceneLogicPaused())
        return;
    if (m_nVariant > 4) {
        UpdateEntranceCameraByStep(m_nVariant);
        return;
    }
    switch (m_nVariant) {
    case 0:
        if (m_nEntranceMove == 1) {
            const int s = StadiumId();
            // Stadiums 0 and 1 lift the eye; the others pan by raising m_nStep. The limit of 6000
            // is about 33 degrees, reached after 300 frames at 20 or 500 frames at 12.
            if (s == 0 || s == 1)
                m_vEye.y += 6;
            else if (m_nStep < 6000)
                m_nStep += (s == 8) ? 12 : 20;
        } else if (m_nEntranceMove == 0) {
            // Two phases, told apart by the focus alone: it slides 40 a frame until x is 0 or
            // less, and then the eye sinks until its height is 2000 or less.
            if (m_vFocus.x <= 0) {
                if (m_vEye.y > 2000) {
                    m_vEye.y -= 50;
                    m_vEye.z += 20;
                    m_vFocus.y -= 20;
                }
            } else {
                m_vFocus.x -= 40;
            }
        }
        break;
    case 1:
        if (m_nEntranceShot == 0) {
            // Normalising makes the radius one unit, 4096, whatever it was. The opening position
            // is about 4596 from the focus, so the first frame also pulls the eye in.
            M3DXVector3 dir = RotateY(m_vFocus - m_vEye, kEntranceCircle);
            dir.Normalize();
            m_vEye = m_vFocus - dir;
        } else if (m_nEntranceShot == 1) {
            // An eye z of 7680 marks the second half of this shot. The focus moves 1 a frame from
            // 6400 until it passes -6564; then the camera cuts to the other end and the focus
            // rises. Changing 7680 in one place only would break the switch.
            if (m_vEye.z != 7680) {
                if (m_vFocus.z < -6564) {
                    m_vEye = M3DXVector3(0, 960, 7680);
                    m_vFocus = M3DXVector3(0, -3190, -6400);
                } else {
                    m_vFocus.z -= 1;
                }
            } else {
                m_vFocus.y += 20;
            }
        }
        break;
    case 2:
        if (m_nStep < 4000)
            m_nStep += 10;
        break;
    case 3:
        m_vEye.x -= 17;
        m_vFocus.x += 4;
        break;
    case 4:
        m_vEye.y += 5;
        break;
    default:
        break;
    }
    AimFixedCamera(0);
}

void CKXCamera::UpdateEntranceCameraByStep(int step)
{
    if (SceneLogicPaused())
        return;
    // In this device step the drift stops and the camera looks straight at the focus, without the
    // yaw offset or the pan counter.
    if (m_pDevice && m_pDevice->GetTPStep() == TP_STEP_HUMAN) {
        m_vLookAt = m_vFocus;
        return;
    }
    switch (step) {
    case 6:
        m_vEye.x += 32;
        m_vEye.y -= 16;
        break;
    case 7: case 8: case 10: case 13: case 15: case 29: case 31:
        OrbitEyeAroundFocus(kOrbitSlow);
        break;
    case 9:
        m_vEye.y -= 12;
        m_vEye.z -= 24;
        break;
    case 11:
        m_vEye.y -= 6;
        m_vEye.z -= 12;
        break;
    // Steps 11 and 12 share camera 3 and drift in opposite directions, as do 17 and 18 on camera 6
    // and 19 and 20 on camera 7.
    case 12:
        m_vEye.y += 6;
        m_vEye.z += 12;
        break;
    case 14: case 23:
        m_vEye.x -= 4;
        break;
    case 17: case 20:
        m_vEye.y -= 1;
        m_vEye.z += 2;
        break;
    case 18: case 19:
        m_vEye.y += 1;
        m_vEye.z -= 2;
        break;
    case 21: case 26:
        OrbitEyeAroundFocus(kOrbitSlower);
        break;
    case 22: case 25:
        m_vEye.x += 8;
        break;
    case 24: case 27:
        m_vEye.x -= 1;
        break;
    case 28:
        // Eye and focus move by the same amount, so the viewing direction stays fixed and the
        // camera glides sideways.
        m_vEye.x -= 8;
        m_vFocus.x -= 8;
        break;
    case 30:
        m_vEye.x += 8;
        m_vFocus.x += 8;
        break;
    case 32:
        m_vEye.y += 1;
        m_vEye.z += 1;
        break;
    case 33:
        FilmNamedPlayerCloseUp();
        break;
    case 34:
        m_vEye.y += 2;
        break;
    case 35:
        m_vEye.z += 2;
        break;
    case 36:
        m_vEye.x += 12;
        m_vEye.y -= 5;
        break;
    case 37: case 38: case 40:
        OrbitEyeAroundFocus(kOrbitSlowest);
        break;
    case 39:
        m_vEye.y -= 4;
        m_vEye.z -= 8;
        break;
    default:
        break;
    }
    AimFixedCamera(Var(kVarViewAngleXZ));
}

// ---- Half time and end of match -------------------------------------------

void CKXCamera::SetHalfMatchMode(HALFEND_STEP step) { SetHalfEndMode(CAMERAMODE_HALFMATCH, step); }

void CKXCamera::SetEndMatchMode(HALFEND_STEP step) { SetHalfEndMode(CAMERAMODE_ENDMATCH, step); }

void CKXCamera::SetHalfEndMode(CAMERAMODE mode, HALFEND_STEP step)
{
    // The step, frame count and variant are stored first because GenerateViewMatrix below reads
    // them.
    m_eHalfEndStep = step;
    m_nStepFrame = 0;
    m_nVariant = Math::PresentationRandom(2);
    // Both phones of a two-phone match film the same shot.
    if (m_pDevice && m_pDevice->IsClient())
        m_nVariant = 0;
    m_nStep = Math::PresentationRandom(19);
    // Only a step outside 1 to 7 pushes the mode. Steps 1 to 7 merely change the shot, so
    // GenerateViewMatrix runs the mode that is already current.
    if (step < 1 || step > 7) {
        PushCameraMode(mode);
        GenerateViewMatrix();
    } else {
        PlaceAtFixedCamera(HalfEndStepCamera(step));
        GenerateViewMatrix();
    }
    m_nEntranceMove = 0;
}

namespace {

// Eye of the slow circle over the pitch that closes half time and the match.
M3DXVector3 CircleEye(const M3DXVector3& lookAt, int turn)
{
    // The mask wraps the frame count, so the circle repeats every 2048 frames: 2047 gives 65504,
    // one step short of a full turn.
    const int a = (turn & 2047) * 32;
    return M3DXVector3(lookAt.x + 9000 * M3DXSinIdx(a) / 4096, lookAt.y + 1000, lookAt.z + 9000 * M3DXCosIdx(a) / 4096);
}

}  // namespace

void CKXCamera::UpdateHalfMatchMode()
{
    if (m_eHalfEndStep != 0) {
        UpdateHalfEndCamera(m_eHalfEndStep);
        return;
    }
    const int t = m_nStepFrame;
    if (m_nVariant == 0) {
        // For 300 frames the eye runs along one side, z going from -6576 to -596, on the side of
        // the half the ball is in. A missing ball counts as the positive side.
        if (t < 300) {
            const bool negative = m_pFootBall && m_pFootBall->GetPosition().x < 0;
            m_vEye = M3DXVector3(negative ? -7648 : 7648, 200, 20 * t - 6576);
            m_vLookAt = M3DXVector3(0, 40, -2688);
        } else {
            m_vLookAt = M3DXVector3(0, 1400, 0);
            m_vEye = CircleEye(m_vLookAt, t - 100);
        }
        m_nStepFrame = t + 1;
    } else if (m_nVariant == 1 || m_nVariant == 2) {
        m_vLookAt = M3DXVector3(844, 40, 537);
        m_vEye = M3DXVector3(m_nVariant == 1 ? -4000 : 4000, 800, 5376);
    }
}

void CKXCamera::UpdateEndMatchMode()
{
    if (m_eHalfEndStep != 0) {
        UpdateHalfEndCamera(m_eHalfEndStep);
        return;
    }
    const int t = m_nStepFrame;
    if (t < 100) {
        if (m_nVariant == 0) {
            const bool negative = m_pFootBall && m_pFootBall->GetPosition().x < 0;
            m_vEye = M3DXVector3(negative ? -7648 : 7648, 200, 20 * t - 6576);
            m_vLookAt = M3DXVector3(0, 40, -2688);
        } else if (m_nVariant == 1 || m_nVariant == 2) {
            m_vLookAt = M3DXVector3(844, 40, 537);
            m_vEye = M3DXVector3(m_nVariant == 1 ? -4000 : 4000, 800, 5376);
        }
    } else if (t < 300) {
        m_vEye = M3DXVector3(7448, 1000, -5376);
        // The angle grows from 0 to 1990, about 11 degrees, so the look-at climbs by up to about
        // 775 and the view tilts slowly upward.
        const int b = 10 * (t - 100);
        m_vLookAt = M3DXVector3(m_vEye.x - 7384, m_vEye.y + M3DXSinIdx(b), m_vEye.z + M3DXCosIdx(b));
    } else {
        m_vLookAt = M3DXVector3(0, 1400, 0);
        m_vEye = CircleEye(m_vLookAt, t + 100);
    }
    m_nStepFrame = t + 1;
}

void CKXCamera::UpdateHalfEndCamera(HALFEND_STEP step)
{
    switch (step) {
    case 1:
        FilmNamedPlayerCloseUp();
        break;
    case 3:
        m_vEye.x += 32;
        m_vEye.y -= 16;
        break;
    case 4: case 5: case 7:
        OrbitEyeAroundFocus(kOrbitSlow);
        break;
    case 6:
        m_vEye.y -= 12;
        m_vEye.z -= 24;
        break;
    // Step 2 ends up here: it has a fixed camera but no movement and is only aimed.
    default:
        break;
    }
    AimFixedCamera(Var(kVarViewAngleXZ));
}

// ---- Goal celebration ------------------------------------------------------

void CKXCamera::SetCeleberateMode(GOAL_CELEBRATION_STEP step)
{
    g_iCelebrateCameraRot = -2048;
    m_nStepFrame = 0;
    m_nVariant = Math::PresentationRandom(3);
    PushCameraMode(CAMERAMODE_CELEBRATE);
    m_nStep = step;
    // A step without a fixed camera (such as the end of the celebration)
    // keeps the previous one.
    const CAMERA_ID id = CelebrationStepCamera(step);
    if ((int)id < CAMERA_ID_COUNT) {
        GetCameraPosByCameraID(id, m_vFixedCamPos, m_vFocus);
        m_vEye = m_vFixedCamPos;
        m_vLookAt = m_vFocus;
        if (CPlayer* p = CelebratingPlayer()) {
            const M3DXVector3 pos = ScenePersonPos(p);
            if (step >= 0 && step <= 4) {
                m_vLookAt = M3DXVector3(pos.x, 40, pos.z);
                // The eye goes a tenth of the way from the player to the fixed camera, so 5000
                // away becomes 500. Steps 2 and 4 keep this eye; the update places its own for 0,
                // 1 and 3.
                m_vEye = m_vLookAt + (m_vFixedCamPos - m_vLookAt) / 10;
            } else if (step >= 5 && step <= 9) {
                // The far side of the player.
                m_vLookAt = M3DXVector3(pos.x, 40, pos.z);
                m_vEye = m_vLookAt + (m_vLookAt - m_vFixedCamPos) / 8;
            }
        }
    }
    GenerateViewMatrix();
}

void CKXCamera::UpdateCeleberateMode(GOAL_CELEBRATION_STEP step)
{
    CPlayer* p = CelebratingPlayer();
    // Without a celebrating player nothing moves, not even the steps that do not film him, and the
    // frame is not counted.
    if (!p)
        return;
    const M3DXVector3 pos = ScenePersonPos(p);
    switch (step) {
    case 0: case 1: case 3: {
        m_vLookAt = M3DXVector3(pos.x, 200, pos.z);
        // A twentieth of the way to the fixed camera, then 150 lower: a camera 4000 above the
        // look-at gives 200 - 150 = 50. The turn advances about 1.1 degrees a frame, a full circle
        // in some 328 frames.
        M3DXVector3 v = (m_vFixedCamPos - m_vLookAt) / 20;
        v.y -= 150;
        m_vEye = m_vLookAt + RotateY(v, (float)g_iCelebrateCameraRot * kTurnToRadians);
        g_iCelebrateCameraRot -= 200;
        break;
    }
    case 2: case 4:
        m_vLookAt = M3DXVector3(pos.x, 160, pos.z);
        break;
    case 5: case 6: case 7: case 8: case 9:
        m_vLookAt = M3DXVector3(pos.x, 200, pos.z);
        // The offset points away from the centre in both x and z, so the camera looks back over
        // the player toward the middle of the pitch.
        m_vEye = m_vLookAt + M3DXVector3(pos.x > 0 ? 1024 : -1024, 384, pos.z > 0 ? 512 : -512);
        break;
    case 11:
        m_vEye.y -= 8;
        break;
    case 12:
        m_vEye.y += 8;
        break;
    case 13: case 17: case 26: case 28: case 31:
        // From step 10 on the look-at was set to the focus at the start, so the orbit keeps its
        // target in the centre of the picture.
        OrbitEyeAroundFocus(kOrbitSlow);
        break;
    case 15:
        m_vEye = m_vEye - M3DXVector3(4, 4, 4);
        break;
    case 16:
        m_vEye = m_vEye + M3DXVector3(4, 4, 4);
        break;
    default:
        break;
    }
    m_nStepFrame += 1;
}
