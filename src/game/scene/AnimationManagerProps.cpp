// The ball, its shadow and landing cross, the controlled player's direction
// arrow, the offside line, the free-kick circle and the two goal nets.
//
// Positions are render units (match units / 16); the device's matrices and
// display lists are in scene units (4,096 render units). Everything drawn
// here is a prepared display list or a few vertices on the stack.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/m3d/FxMath.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXMesh.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KineticGoal.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/Keypad.h"
#include "src/system/TouchScreen.h"
#include "src/system/VarsManager.h"

namespace {

// Draws each prop by pushing matrices on the device's stack, drawing a prepared list or a small
// vertex array, and popping as many matrices as were pushed. The arithmetic (arrow turning and
// texture strips, circle points and fading) sits in helpers that work from their arguments, while
// the drawing methods hold the guards and GL state. The arrow's direction and frame counter and
// the free-kick circle's counter live in the manager and advance inside the drawing calls, so
// their speed follows how often those are called. Methods that change the cull mode leave it at 2
// for whatever is drawn next.
enum {
    kCameraPlay = 1,
    kCameraReplay = 11,
    kCameraNoArrow = 25,
    kTrainingNoArrow = 2,
    kShadowLowHeight = 5,
    kOffsideLineY = 10,
    kGoalLineX = 8448,
    kPersonRecordSize = 36,
    kFieldSlots = 11,
    kBehaviourAutoRun = 3,
};

const float kBallScale = 0.634765625f;
// 10430.378 is 65,536 / (2 pi), so an angle of 16,384 becomes 1.5708 radians, a quarter turn.
const float kRadiansPerAngle = 1.0f / 10430.3783491f;  // 65,536 per turn

// 16-way direction of the held direction keys as the pad reports it
// (diagonals first), -1 when none is held.
int HeldDirection(unsigned keys)
{
    enum { kUpLeft = 0x2, kUp = 0x4, kUpRight = 0x8, kLeft = 0x10, kRight = 0x40, kDownLeft = 0x80,
           kDown = 0x100, kDownRight = 0x200 };
    // Diagonals must be tested before single keys: up and right held together (0x44) would
    // otherwise stop at the test for up and return 0 instead of 2. The result counts sixteenths of
    // a turn, from up = 0 through right = 4. Of two opposite keys held alone, the one tested first
    // wins, so up with down gives 0.
    if ((keys & kUpRight) || ((keys & kUp) && (keys & kRight)))
        return 2;
    if ((keys & kDownRight) || ((keys & kRight) && (keys & kDown)))
        return 6;
    if ((keys & kDownLeft) || ((keys & kDown) && (keys & kLeft)))
        return 10;
    if ((keys & kUpLeft) || ((keys & kLeft) && (keys & kUp)))
        return 14;
    if (keys & kUp)
        return 0;
    if (keys & kRight)
        return 4;
    if (keys & kDown)
        return 8;
    if (keys & kLeft)
        return 12;
    return -1;
}

// A missing input or keypad reads as no keys held, so callers need no null test of their own
// before asking for keys.
unsigned HeldKeys(const CInput* input) { return input && input->m_pKeypad ? input->m_pKeypad->GetKeyHeld() : 0u; }

// The angle the input reports (16-bit), -1 while no direction is held: the
// held direction on the fixed pad, the stick's own angle otherwise.
int InputDegree(const CInput* input, IMatchHost* host)
{
    const int dir = HeldDirection(HeldKeys(input));
    // A null input has no keys held and leaves here, which is what allows the stick angle to be
    // read further down without a null check.
    if (dir < 0)
        return -1;
    CTouchScreen* ts = host ? host->GetTouchScreen() : nullptr;
    // Without a touch screen, or with control scheme 0, the sixteenths are widened to the
    // 65,536-unit turn: right is 4, and 4 << 12 = 16,384.
    if (!ts || ts->m_nControlScheme == 0)
        return (int)((unsigned)dir << 12);
    return input->m_nStickAngle;
}

// The 16-bit angle of a ground offset as the match logic measures it:
// 32,768 minus the angle index of atan2(a, b); 0 for (0, 0).
int DegreeFromCoordinate(int a, int b)
{
    // atan2(0, 0) is 0 and would come out as 32,768, so the zero offset is answered separately.
    if (a == 0 && b == 0)
        return 0;
    const double idx = std::atan2((double)a, (double)b) * 65536.0 / (2.0 * 3.14159265358979323846);
    // (1, 0) has index 16,384 and gives 16,384; (-1, 0) has index -16,384 and gives 49,152. The
    // mask matters when an index rounds to -32,768: the difference is then 65,536 and has to wrap
    // to 0.
    return (32768 - (int)std::lround(idx)) & 0xFFFF;
}

// Multiplies by a 12-bit fixed-point factor in which 4,096 stands for 1, so (1000, 2048) gives
// 500. The 64-bit first operand keeps the product from overflowing before the shift.
int ShiftMul12(int64_t a, int b) { return (int)((a * b) >> 12); }

// Whether input 0's player runs by himself (the auto-run behaviour without
// the sprint key) and his 16-way direction, even.
bool AutoRun(const CInputManager* inputs, int* dir)
{
    const CInput* input = inputs && inputs->GetInputCount() > 0 ? inputs->m_pInputs[0].get() : nullptr;
    const CPlayer* p = input ? input->GetAssociatePlayer() : nullptr;
    // On this path dir is left unwritten, so a caller may use it only after a true result.
    // Otherwise the move angle is rounded to the nearest sixteenth and its lowest bit dropped:
    // 12,000 + 2,048 shifts down to 3, which becomes 2.
    if (!p || p->GetBehavior() != kBehaviourAutoRun || (HeldKeys(input) & CAnimationManager::kArrowRunKey))
        return false;
    *dir = (((p->m_Move.m_nAngle + 2048) >> 12) & 15) & ~1;
    return true;
}

// Joins the low byte first and then the high byte, so the address needs no alignment; the cast
// brings the sign back, and FF FF reads as -1.
int16_t ReadInt16(const uint8_t* p) { return (int16_t)(p[0] | (p[1] << 8)); }

// Writes u, v of the four vertices of a textured one-quad list.
void SetQuadTexCoords(CM3DXDisplayList* list, const float uv[8])
{
    // Anything but a position-and-texture list with at least four vertices is left untouched,
    // since the fixed offset of 12 bytes below skips exactly three position floats. The new
    // coordinates stay in the list until the next call overwrites them.
    if (!list || !list->m_pVertices || list->m_nVertexFormat != M3DFVF_XYZT || list->m_nVertexCount < 4)
        return;
    const int stride = CM3DDevice2::GetVertexSize(M3DFVF_XYZT);
    for (int i = 0; i < 4; ++i)
        std::memcpy(list->m_pVertices + (size_t)i * stride + 12, &uv[2 * i], 2 * sizeof(float));
}

}  // namespace

// --- Ball -------------------------------------------------------------------------------

float CAnimationManager::BallShadowFactor(int height) { return height < kShadowLowHeight ? 0.75f : 0.5f; }

// The kinds are listed one by one because 6 and 10 lie between them and do not show the target.
bool CAnimationManager::BallTargetShown(int flightKind)
{
    return flightKind == 5 || flightKind == 7 || flightKind == 8 || flightKind == 9 || flightKind == 11;
}

// The matrix is the caller's scratch space: its old contents are discarded and it holds the ball's
// world transform afterwards. The first argument is ignored.
void CAnimationManager::DrawFootball(int8_t*, M3DXMatrix* m)
{
    if (!m_pDevice3D || !m_pFootBall || !m)
        return;
    m3dgl::Backend& gl = m3dgl::gl();
    const M3DXVector3& pos = m_pFootBall->m_RenderPos;
    // 1.
    m->LoadIdentity();
    m->m0 = m->m5 = m->m10 = kBallScale;
    m->m12 = (float)pos.x * kRenderToScene;
    // The lift is added to the drawn height only; the ball's stored render position does not
    // change.
    m->m13 = (float)(pos.y + kBallLift) * kRenderToScene;
    m->m14 = (float)pos.z * kRenderToScene;
    // 2-3.
    SetupMaterial(kVarBallAmbient, kVarBallDiffuse, kVarBallSpecular, kVarBallShininess);
    if (gl.GetVersion() > 1)
        gl.Color4f(1.33f, 1.33f, 1.33f, 1.0f);
    gl.Enable(m3dgl::LIGHTING);
    g_nCurrentLODLevel = 2;
    // 4.
    m_pDevice3D->PushAndMultWorldMatrix(m);
    // Rotations are passed as fractions of a turn, so a yaw of 16,384 gives 0.5 - 0.25 = 0.25. The
    // masks wrap negative angles and those past a full turn: -1 becomes 65,535. Together with the
    // world matrix these are the four pushes that PopMatrix(4) removes.
    m_pDevice3D->PushAndRotateY(0.5f - (float)(m_pFootBall->m_nYawAngle & 0xFFFF) / 65536.0f);
    m_pDevice3D->PushAndRotateZ((float)(m_pFootBall->m_nTiltAngle & 0xFFFF) / 65536.0f);
    m_pDevice3D->PushAndRotateX((float)(m_pFootBall->m_nRollAngle & 0xFFFF) / 65536.0f);
    // 5. The replay shows the light ball.
    CM3DXMesh* mesh = m_pBallMesh[LightShadowCameraMode() == kCameraReplay ? 0 : 1].get();
    // A missing mesh skips only the draw; the pops and state changes below must still run to keep
    // the matrix stack level.
    if (mesh)
        mesh->DrawDisplayList(0);
    // 6.
    m_pDevice3D->PopMatrix(4);
    // The state is set to fixed values, not to what it was before: later draws find lighting off,
    // level 1 and a white colour.
    gl.Disable(m3dgl::LIGHTING);
    g_nCurrentLODLevel = 1;
    gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void CAnimationManager::DrawFootBallShadow(M3DXMatrix* m, int size)
{
    if (!m_pDevice3D || !m_pFootBall || !m)
        return;
    m3dgl::Backend& gl = m3dgl::gl();
    const M3DXVector3& pos = m_pFootBall->m_RenderPos;
    // A size of 4,096 leaves the list unscaled and 6,144 enlarges it 1.5 times. The value is read
    // as unsigned, so it must not be negative.
    const float s = (float)(unsigned)size / 4096.0f;
    m->LoadIdentity();
    m->m0 = m->m5 = m->m10 = s;
    m->m12 = (float)pos.x * kRenderToScene;
    // The shadow stays on the ground at height 0 however high the ball is; the height only affects
    // its strength.
    m->m13 = 0.0f;
    m->m14 = (float)pos.z * kRenderToScene;
    // A ball lower than 5 render units gets the factor 0.75, a higher one 0.5. With a coefficient
    // of 1 and a low ball, alpha is 49,152 / 65,536 = 0.75.
    const float alpha = GetShadowsAlphaCoef() * BallShadowFactor(pos.y);
    m_pDevice3D->PushAndMultWorldMatrix(m);
    m_pDevice3D->SetTexture(0, m_pBallShadowTexture.get());
    gl.Color4f(1.0f, 1.0f, 1.0f, (float)(int)(alpha * 65536.0f) / 65536.0f);
    m_pDevice3D->DrawDisplayList(m_pBallShadowList.get(), 0);
    gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    m_pDevice3D->PopMatrix(1);
}

void CAnimationManager::DrawFootBallDest()
{
    if (HasMultiPlayerManager() || !m_pDevice3D || !m_pFootBall)
        return;
    // The target of the current flight; the ball's own position at rest.
    const M3DXVector3 target =
        m_pFootBall->IsBallMoving() ? m_pFootBall->m_TargetPos : m_pFootBall->GetPosition();
    // Shifting by 4 turns match units into render units, so 1,600 becomes 100. The fixed height of
    // 1 keeps the cross just above the ground.
    const M3DXVector3 at(target.x >> 4, 1, target.z >> 4);
    m_pDevice3D->PushAndTranslate(&at);
    m_pDevice3D->SetTexture(0, m_pBallTargetTexture.get());
    // Only the draw depends on the flight kind; the push above and the pop below happen either way
    // and stay paired.
    if (BallTargetShown(m_pFootBall->GetBallState()))
        m_pDevice3D->DrawDisplayList(m_pBallTargetList.get(), 0);
    m_pDevice3D->PopMatrix(1);
}

// --- Direction arrow -----------------------------------------------------------------

int CAnimationManager::TurnArrow(int c, int dir8)
{
    // Takes the arrow one step towards an eight-way direction on a sixteen-step circle and returns
    // the new step. From 0 towards dir8 = 1 the target is 2, so one call gives 1 and the next
    // gives 2.
    const int target = 2 * dir8;
    // With no arrow showing there is nothing to turn from, so it starts at the target itself.
    if (c == kArrowNone)
        return target;
    // d counts the steps forward from c to the target, 0 to 15 when c is 0 to 15 and dir8 is 0 to
    // 7.
    const int d = (16 - c + target) % 16;
    const int ad = d < 0 ? -d : d;
    const int e = ad - 8 < 0 ? 8 - ad : ad - 8;
    // Distances of 7, 8 and 9 are close to a reversal and jump straight to the target: from 0 to
    // 8, d is 8 and e is 0. What remains turns the shorter way, so from 0 towards 12 d is 12 and
    // the arrow steps back to 15.
    if (e <= 1)
        return target;
    if (d > 8)
        return (c + 15) % 16;
    if (d > 0)
        return (c + 1) % 16;
    return c;
}

// Each call turns the arrow by at most one step unless it jumps, so a second call in the same
// frame would double the turning speed.
void CAnimationManager::UpdatePlayerArrowCurrentDirection(int dir8) { m_nArrowDirection = TurnArrow(m_nArrowDirection, dir8); }

// Steps run against the angle: step 0 gives 65,535, step 4 gives 49,152 and step 12 gives 16,384.
// The argument must be a real step, not kArrowNone.
int CAnimationManager::ArrowAngle(int direction) { return 65535 - (direction * 65535) / 16; }

// Converts an input angle by building a ground vector of length 1,000 and measuring it again.
// Angle 0 gives (0, -1000), which measures 49,152, and the added half turn wraps it to 16,384, the
// same angle as arrow step 12.
int CAnimationManager::ArrowAngleFromDegree(int degree)
{
    const int s = (int16_t)FX_SinIdx(degree & 0xFFFF);
    const int c = (int16_t)FX_CosIdx(degree & 0xFFFF);
    const int vx = ShiftMul12(1000, s);
    const int vz = ShiftMul12(-1000, c);
    return (DegreeFromCoordinate(vz, vx) + 32768) % 65536;
}

void CAnimationManager::ArrowTexCoords(bool running, bool rear, bool focus, int counter, float uv[8])
{
    float u[4], v[4];
    if (running) {
        // A strip scrolling by a quarter every four frames.
        const int q = -counter;
        // This is a division by 4 rounded down, also for negative values, so the strip moves
        // evenly. Counter 5 gives q = -5, fl = -2 and s = -2, hence v from 0.5 to 0.75. For
        // counters from 0 up, s lies between -3 and 0, and the offsets 4 and 5 keep v positive; at
        // s = 0 it reaches 1.25, which relies on the texture repeating.
        const int fl = q >= 0 ? q / 4 : -((-q + 3) / 4);
        const int s = fl % 4;
        v[0] = (float)(s + 5) / 4.0f;
        v[1] = (float)(s + 4) / 4.0f;
        v[2] = (float)(s + 4) / 4.0f;
        v[3] = (float)(s + 5) / 4.0f;
        // The rear arrow uses the first column of the texture and the front arrow the column
        // beside it.
        if (rear) {
            u[0] = u[1] = 0.1875f;
            u[2] = u[3] = 0.0f;
        } else {
            u[0] = u[1] = 0.375f;
            u[2] = u[3] = 0.1875f;
        }
    } else {
        u[0] = u[1] = 0.5625f;
        u[2] = u[3] = 0.3828125f;
        // The standing arrow does not scroll: focus picks the quarter from 0.5 to 0.75, otherwise
        // the last quarter is used. The counter and rear have no effect here.
        const float lo = focus ? 0.5f : 0.75f, hi = focus ? 0.75f : 1.0f;
        v[0] = hi;
        v[1] = lo;
        v[2] = lo;
        v[3] = hi;
    }
    for (int i = 0; i < 4; ++i) {
        uv[2 * i] = u[i];
        uv[2 * i + 1] = v[i];
    }
}

void CAnimationManager::DrawPlayerArrow(CPlayer* p)
{
    // 1.
    const int ms = CurrentMatchState();
    if (m_pDevice && (int)m_pDevice->GetTrainingState() == (int)kTrainingNoArrow)
        return;
    // Six states pass this test, but 3, 8 and 9 return again once the frame counter has advanced,
    // so the arrow is drawn in 1, 2 and 4 only.
    if (!(ms == 1 || ms == 2 || ms == 3 || ms == 4 || ms == 8 || ms == 9))
        return;
    if (LightShadowCameraMode() == kCameraNoArrow || !p)
        return;
    // 2. The controlled player's own pad; in a networked match the local
    // pad (input 0) and the player it controls.
    CInput* input = nullptr;
    if (!HasMultiPlayerManager()) {
        const _TeamShareStatus* share = m_pTeamManager ? &m_pTeamManager->m_ShareStatus : nullptr;
        // Both placement states have to be 0 to suppress the arrow; if either differs, or there is
        // no team manager, drawing goes on.
        if (share && share->m_ePlacementState == 0 && share->m_ePrevPlacementState == 0)
            return;
        input = p->m_pInput;
    } else if (m_pInputManager && m_pInputManager->GetInputCount() > 0) {
        input = m_pInputManager->m_pInputs[0].get();
    }
    if (!input)
        return;
    // 3.
    ++m_nArrowFrame;
    // 5.
    if (ms == 3 || ms == 6 || ms == 7 || ms == 8 || ms == 9)
        return;
    const unsigned keys = HeldKeys(input);
    int autoDir = 0;
    const bool autoRun = AutoRun(m_pInputManager, &autoDir);
    int d = -1;
    // The first held key in table order decides, and its index is the eight-way direction handed
    // to the turn step.
    for (int i = 0; i < 8; ++i)
        if (keys & (unsigned)kArrowDirectionKeys[i]) {
            d = i;
            break;
        }
    if (d < 0 && !autoRun) {
        // Forgetting the direction makes the next key press show the arrow at its target at once
        // instead of turning it from an old position.
        m_nArrowDirection = kArrowNone;
        return;
    }
    // 6.
    if (autoRun)
        m_nArrowDirection = (autoDir + 12) % 16;
    else
        UpdatePlayerArrowCurrentDirection(d);
    // The 12 steps added for auto-run bring the player's direction into arrow steps: direction 0
    // becomes step 12 and angle 16,384, which is also what an input angle of 0 yields.
    int angle = ArrowAngle(m_nArrowDirection);
    // A reported angle replaces the stepped one. With no direction held, as auto-run allows, the
    // result is -1 and the stepped angle stays.
    const int degree = InputDegree(input, m_pDevice ? m_pDevice->m_pGame : nullptr);
    if (degree >= 0)
        angle = ArrowAngleFromDegree(degree);
    // Checked this late, a missing device or list stops only the drawing; the frame counter and
    // direction have already moved on.
    if (!m_pDevice3D || !m_pDirArrowList)
        return;
    // 7.
    const bool running = autoRun || (keys & (unsigned)kArrowRunKey) != 0;
    const bool focus = m_pTeamManager && m_pTeamManager->m_ShareStatus.m_pBallOwner == p;
    float uv[8];
    ArrowTexCoords(running, false, focus, m_nArrowFrame, uv);
    SetQuadTexCoords(m_pDirArrowList.get(), uv);
    // 8.
    m3dgl::Backend& gl = m3dgl::gl();
    gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    const M3DXVector3& pos = p->m_Action.m_vRenderPos;
    // Pushes two matrices, placement and scale, so every use needs a PopMatrix(2). The order of
    // placing at the player, turning and shifting must stay, as matrix steps do not commute.
    auto push = [&](float along, float sx, float syz) {
        M3DXMatrix m;
        m.DefTranslate((float)pos.x * kRenderToScene, 0.0048828125f, (float)pos.z * kRenderToScene);
        m.RotateY((float)angle * kRadiansPerAngle);
        m.Translate(along, 0.0f, 0.0f);
        m_pDevice3D->PushAndMultWorldMatrix(&m);
        const M3DXVector3f s(sx, syz, syz);
        m_pDevice3D->PushAndScale(&s);
    };
    push(running ? 0.03662109375f : 0.0341796875f, running ? 0.5126953125f : 0.8056640625f, 0.8056640625f);
    m_pDevice3D->SetTexture(0, m_pDirArrowTexture.get());
    m_pDevice3D->DrawDisplayList(m_pDirArrowList.get(), 0);
    m_pDevice3D->PopMatrix(2);
    // 9. A second arrow behind the first while running.
    if (running) {
        // Both arrows share one list, so its texture coordinates may be rewritten only after the
        // first arrow has been drawn.
        ArrowTexCoords(true, true, focus, m_nArrowFrame, uv);
        SetQuadTexCoords(m_pDirArrowList.get(), uv);
        push(0.05615234375f, 0.51269501f, 0.732421875f);
        m_pDevice3D->DrawDisplayList(m_pDirArrowList.get(), 0);
        m_pDevice3D->PopMatrix(2);
    }
    // 10.
    gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// --- Offside markers -------------------------------------------------------------------

void CAnimationManager::RenderOffsideLine()
{
    if (CurrentMatchState() != 7 || !m_pDevice3D || !m_pTeamManager)
        return;
    const CPlayer* caught = m_pTeamManager->m_ShareStatus.m_pOffsideCaught;
    const int slot = GetPlayerTableSlot(caught);
    if (slot < 0)
        return;
    // The caught player's person record: in the ring frame at the replay
    // cursor, or in the current frame on a networked client.
    const IMatchHost* match = m_pDevice ? m_pDevice->m_pGame : nullptr;
    const bool client = HasMultiPlayerManager() && !(match && match->IsMultiPlayerHost());
    const _ReplayInfo_OneFrame* frame = &m_CurrentFrame;
    if (!client) {
        // The cursor is checked before it indexes the ring; outside it there is no frame to read
        // and nothing is drawn.
        if (m_nReplayCursor < 0 || m_nReplayCursor >= kReplayFrames)
            return;
        frame = &m_ReplayRing[m_nReplayCursor];
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(frame);
    // Person records stand at the start of the frame, 36 bytes each, with x as the first 16-bit
    // value: slot 3 is read at byte 108. It is already in render units, so it goes into the
    // translation unscaled.
    const int x = ReadInt16(bytes + (size_t)slot * kPersonRecordSize);
    m3dgl::Backend& gl = m3dgl::gl();
    // The line is drawn in plain colour, so texturing is off for this draw and must be on again
    // for the textured props that follow.
    gl.Disable(m3dgl::TEXTURE_2D);
    const M3DXVector3 at(x, kOffsideLineY, 0);
    m_pDevice3D->PushAndTranslate(&at);
    m_pDevice3D->SetRenderState(M3DRS_CULLMODE, 0);
    gl.Color4f(0.9609375f, 0.9609375f, 0.0f, 1.0f);
    m_pDevice3D->DrawDisplayList(m_pOffsideLineList.get(), 0);
    gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    m_pDevice3D->SetRenderState(M3DRS_CULLMODE, 2);
    m_pDevice3D->PopMatrix(1);
    gl.Enable(m3dgl::TEXTURE_2D);
}

// Reads the replay ring in networked matches too, so it needs a valid cursor where
// RenderOffsideLine can use the current frame. It sets no colour and draws with the one in force.
void CAnimationManager::RenderOffsidePlayerLine()
{
    if (CurrentMatchState() != 7 || !m_pDevice3D || !m_pTeamManager)
        return;
    const int slot = GetPlayerTableSlot(m_pTeamManager->m_ShareStatus.m_pOffsideCaught);
    if (slot < 0 || m_nReplayCursor < 0 || m_nReplayCursor >= kReplayFrames)
        return;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&m_ReplayRing[m_nReplayCursor]);
    const M3DXVector3 at(ReadInt16(bytes + (size_t)slot * kPersonRecordSize), kOffsideLineY, 0);
    m3dgl::gl().Disable(m3dgl::TEXTURE_2D);
    m_pDevice3D->PushAndTranslate(&at);
    m_pDevice3D->SetRenderState(M3DRS_CULLMODE, 0);
    m_pDevice3D->DrawDisplayList(m_pOffsidePlayerLineList.get(), 0);
    m_pDevice3D->SetRenderState(M3DRS_CULLMODE, 2);
    m_pDevice3D->PopMatrix(1);
    m3dgl::gl().Enable(m3dgl::TEXTURE_2D);
}

// The shaded area between the offside line and the goal line goes to the
// device's primitive drawing, which draws nothing: the quad is built and
// handed over, and the picture is left as it is.
void CAnimationManager::RenderOffsideArea()
{
    if (CurrentMatchState() != 7 || !m_pDevice3D || !m_pTeamManager)
        return;
    const CTeam* side = m_pTeamManager->m_ShareStatus.m_pAwardedTeam;
    if (!side)
        return;
    struct Vertex {
        float x, y, z;
        uint32_t colour;
    };
    const float line = (float)m_pTeamManager->m_ShareStatus.m_nOffsideLineX * kRenderToScene;
    // The side flag picks the end of the pitch: 8,448 / 4,096 puts the goal line at 2.0625, or at
    // -2.0625 when the flag is set.
    const float goal = (float)(side->m_bSide ? -kGoalLineX : kGoalLineX) * kRenderToScene;
    const uint32_t colour = 0xFF004008u;
    Vertex quad[4] = {{line, 0.0f, -1.3125f, colour},
                      {line, 0.0f, 1.3125f, colour},
                      {goal, 0.0f, 1.3125f, colour},
                      {goal, 0.0f, -1.3125f, colour}};
    m_pDevice3D->DrawPrimitive(M3DPT_QUADLIST, 0, 1, M3DFVF_XYZD, quad, 0);
}

// --- Free-kick circle --------------------------------------------------------------------

void CAnimationManager::EnableFreeKickCircle(M3DXVector3 centre)
{
    // The centre is stored on every call, but the counter starts only if the wall count is not 0.
    // Without a wall, a circle already running keeps its counter and moves to the new centre.
    m_FreeKickCircle = centre;
    const int wall = m_pTeamManager ? m_pTeamManager->m_ShareStatus.m_nWallCount : 0;
    if (wall != 0)
        m_nFreeKickCircleCounter = kFreeKickCircleStart;
}

int CAnimationManager::FreeKickCircleSegments(int counter)
{
    // The circle opens as the counter falls: at the start value it has one side, and each drop of
    // 2 adds two more until the full number is reached.
    int n = kFreeKickCircleStart + 1 - counter;
    if (n < 1)
        n = 1;
    if (n > kFreeKickCircleSides)
        n = kFreeKickCircleSides;
    return n;
}

int CAnimationManager::FreeKickCircleAlpha(int counter)
{
    if (counter > kFreeKickCircleFadeFrom)
        return 65536;
    // Fades in a straight line: halfway down from the fade threshold gives 32,768, half opaque,
    // and a counter of 0 gives 0.
    return 65536 - ((kFreeKickCircleFadeFrom - counter) * 65536) / kFreeKickCircleFadeFrom;
}

// Fills 2n + 1 points and 2n indices for n sides and returns the index count; the caller's arrays
// must have room for the full circle. Coordinates are in 1/65,536 of a scene unit.
int CAnimationManager::BuildFreeKickCircle(int counter, int32_t* vertices, uint16_t* indices)
{
    const int n = FreeKickCircleSegments(counter);
    vertices[0] = kFreeKickCircleRadius;
    vertices[1] = 0;
    vertices[2] = 0;
    for (int i = 1; i <= n; ++i) {
        // The mask turns the last side's index back to 0, which closes the ring, and works only
        // while the number of sides is a power of two.
        const int a = (i & (kFreeKickCircleSides - 1)) * 2048;
        const int x = ((int)(int16_t)FX_CosIdx(a) * 5600 / 4096) * 4;
        const int z = ((int)(int16_t)FX_SinIdx(a) * 5600 / 4096) * 4;
        // Each point is stored twice, as the end of one line and the start of the next: the index
        // pairs (0, 1), (2, 3) and so on join point 0 to 1, then 1 to 2. The very last copy is
        // written but not indexed.
        for (int k = 2 * i - 1; k <= 2 * i; ++k) {
            vertices[3 * k] = x;
            vertices[3 * k + 1] = 0;
            vertices[3 * k + 2] = z;
        }
    }
    for (int i = 0; i < 2 * n; ++i)
        indices[i] = (uint16_t)i;
    return 2 * n;
}

void CAnimationManager::RenderFreeKickCircle()
{
    if (m_nFreeKickCircleCounter == 0)
        return;
    if (m_pDevice3D) {
        int32_t fixed[3 * (2 * kFreeKickCircleSides + 1)];
        uint16_t indices[2 * kFreeKickCircleSides];
        const int count = BuildFreeKickCircle(m_nFreeKickCircleCounter, fixed, indices);
        float vertices[3 * (2 * kFreeKickCircleSides + 1)];
        for (int i = 0; i < 3 * (count + 1); ++i)
            vertices[i] = (float)fixed[i] / 65536.0f;
        m3dgl::Backend& gl = m3dgl::gl();
        m_pDevice3D->PushAndTranslate(&m_FreeKickCircle);
        gl.Disable(m3dgl::TEXTURE_2D);
        // Arrays still enabled from earlier draws would be read along with these vertices, so they
        // are switched off first. Only the texture coordinates are enabled again below.
        gl.DisableClientState(m3dgl::TEXTURE_COORD_ARRAY);
        gl.DisableClientState(m3dgl::COLOR_ARRAY);
        gl.DisableClientState(m3dgl::NORMAL_ARRAY);
        gl.EnableClientState(m3dgl::VERTEX_ARRAY);
        m_pDevice3D->SetRenderState(M3DRS_CULLMODE, 0);
        const float alpha = (float)FreeKickCircleAlpha(m_nFreeKickCircleCounter) / 65536.0f;
        gl.Color4f(0.9375f, 0.8125f, 0.625f, alpha);
        // GL reads the points from this stack array during DrawElements, so the draw has to come
        // before the block ends.
        gl.VertexPointer(3, m3dgl::FLOAT, 0, vertices);
        gl.DrawElements(m3dgl::LINES, count, m3dgl::UNSIGNED_SHORT, indices);
        gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
        gl.EnableClientState(m3dgl::TEXTURE_COORD_ARRAY);
        gl.Enable(m3dgl::TEXTURE_2D);
        m_pDevice3D->SetRenderState(M3DRS_CULLMODE, 2);
        m_pDevice3D->PopMatrix(1);
    }
    // The counter runs down even without a device. Stopping at 0 matters for odd values: 1 would
    // become -1, which the test at the top does not take for finished.
    m_nFreeKickCircleCounter -= 2;
    if (m_nFreeKickCircleCounter < 0)
        m_nFreeKickCircleCounter = 0;
}

// --- Goal nets -------------------------------------------------------------------------

void CAnimationManager::RenderGoalInMatch()
{
    if (VarsManager::getVar(kVarNet) == 0 || !m_pGoalNet[0] || !m_pGoalNet[1])
        return;
    const bool play = LightShadowCameraMode() == kCameraPlay;
    for (int i = 0; i < 2; ++i) {
        CKineticGoal* net = m_pGoalNet[i];
        // Each net has two view entries, 0 and 1 for the first and 2 and 3 for the second; one in
        // view is enough.
        const bool inView = m_NetView[2 * i].m_bInView || m_NetView[2 * i + 1].m_bInView;
        // Updating comes before the visibility test, so a net out of view goes on moving and
        // NeedUpdate reports its state after this step.
        net->Update();
        // Under the play camera a net out of view is drawn only while it
        // still moves.
        if (!play || inView || net->NeedUpdate())
            if (m_pDevice3D)
                net->Draw(m_pDevice3D);
    }
}

// Draws both nets without updating them or testing the view. The two render states at the end are
// set even when a net is missing.
void CAnimationManager::RenderGoalInReplay()
{
    if (!m_pDevice3D)
        return;
    if (m_pGoalNet[0] && m_pGoalNet[1]) {
        m_pGoalNet[0]->Draw(m_pDevice3D);
        m_pGoalNet[1]->Draw(m_pDevice3D);
    }
    m_pDevice3D->SetRenderState(M3DRS_CULLMODE, 2);
    m_pDevice3D->SetRenderState(M3DRS_STATE14, 2);
}
