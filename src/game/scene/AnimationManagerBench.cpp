// Scenery people around the pitch that no match logic touches: the seated
// substitutes of both benches, fourteen cameramen, twenty-four stewards and
// two large television cameras. Each is culled by the engine camera's
// frustum (with a margin) and by its distance in front of the camera before
// any matrix work.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/VarsManager.h"

namespace {

constexpr float kRenderToScene = CAnimationManager::kRenderToScene;

enum {
    kMatchStateOpenPlay = 1,
    kCameraModeReplay = 11,
    kStadiumNearStewards = 1,
    kNearStewardZ = 7040,
    kNearStewardZStadium1 = 6800,
    kSideStewardX = 9856,
    kBenchSeatFirstX = 2176,
    kBenchSeatStep = 128,
    // Seats are counted from 1, so this is the fourth place on each bench. The seat loop passes
    // over it, which leaves a gap in the row.
    kBenchEmptySeat = 4,
    kBenchPersonHeight = 180,
    // One step of a seat's m_nFrame equals this many units of the animation clock, on which both
    // SetTime and GetPeriod work.
    kAnimFrameUnits = 1024,
};

const float kStaffMeshScale = 1.342f;

// Pushes translation (render units), uniform scale and a turn about the
// vertical axis: the world matrix of one drawn object. Three matrices to pop.
void PushPlacement(CM3DDevice2* d, float x, float y, float z, float scale, float turns)
{
    // Only the position is converted to scene units here; scale and turns go through unchanged, so
    // callers must pass turns as a fraction of a full circle.
    const M3DXVector3f t(x * kRenderToScene, y * kRenderToScene, z * kRenderToScene);
    d->PushAndTranslate(&t);
    const M3DXVector3f s(scale, scale, scale);
    d->PushAndScale(&s);
    d->PushAndRotateY(turns);
}

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

}  // namespace

// Cameramen: x, z, angle in 1/65,536 turn.
const int32_t CAnimationManager::kCameramanPos[kCameramen][3] = {
    {-9935, -6000, 10000}, {-9935, -1900, 12384}, {-9935, -1000, 16384}, {-9935, 1000, 16384},
    {-9935, 1900, 20384},  {-9935, 6000, 22000},  {9935, -6000, -10000}, {9935, -1900, -12384},
    {9935, -1000, -16384}, {9935, 1000, -16384},  {9935, 1900, -20384},  {9935, 6000, -22000},
    {-5300, -6500, 6000},  {5300, -6500, -6000},
};
// Unlike the cameraman table, these rows hold x, y, z. The angles stand in their own array, also
// in 1/65,536 turn, so 12384 is about 0.19 of a turn.
const int32_t CAnimationManager::CAMERABIG_POS[kBigCameras][3] = {{-9000, 0, -500}, {9000, 0, 500}};
const int32_t CAnimationManager::CAMERABIG_ROTATE[kBigCameras] = {12384, -20384};

int CAnimationManager::StadiumId() const { return m_pDevice ? m_pDevice->m_NewMatchInfo.m_nStadium : 0; }

// Variants 0 and 1 stand further out than the table says, while variant 2 keeps the table
// position. The first twelve move 150 away from the centre in x, so index 0 goes from -9935 to
// -10085; the last two move 250 in z, from -6500 to -6750. An index out of range is treated as 0.
void CAnimationManager::GetCameramanPlacement(int i, int variant, int* x, int* z, int* angle)
{
    if (i < 0 || i >= kCameramen)
        i = 0;
    int px = kCameramanPos[i][0];
    int pz = kCameramanPos[i][1];
    if (variant <= 1) {
        if (i < 12)
            px += px < 0 ? -150 : 150;
        else
            pz -= 250;
    }
    *x = px;
    *z = pz;
    *angle = kCameramanPos[i][2];
}

// The index picks a side of the pitch: 0 to 7 at +z0, 8 to 11 at -z0, 12 to 17 at negative x and
// 18 to 23 at positive x. Index 20, for example, reads kSideZ[2] and gives x 9856, z -4432 and a
// quarter turn.
void CAnimationManager::GetStewardPlacement(int i, int stadium, int* x, int* y, int* z, float* turns)
{
    static const int32_t kNearX[8] = {-5872, -8592, -1776, -4496, 4496, 1776, 8592, 5872};
    static const int32_t kFarX[4] = {-5872, -8592, 8592, 5872};
    static const int32_t kSideZ[6] = {2384, 4432, -4432, -2384, -1360, 1360};
    // Both end rows share this distance with opposite signs, so stadium 1 brings them in together,
    // to 6800 and -6800.
    const int z0 = stadium == kStadiumNearStewards ? kNearStewardZStadium1 : kNearStewardZ;
    *y = stadium == 0 ? -10 : stadium == 6 ? 50 : 0;
    // This has to come before the range tests: a negative index would pass i < 8 and read ahead of
    // kNearX, and one past the last steward would run off kSideZ.
    if (i < 0 || i >= kStewards)
        i = 0;
    if (i < 8) {
        *x = kNearX[i];
        *z = z0;
        *turns = 0.0f;
    } else if (i < 12) {
        *x = kFarX[i - 8];
        *z = -z0;
        *turns = 0.5f;
    } else if (i < 18) {
        *x = -kSideStewardX;
        *z = kSideZ[i - 12];
        *turns = 0.75f;
    } else {
        *x = kSideStewardX;
        *z = kSideZ[i - 18];
        *turns = 0.25f;
    }
}

// The benches mirror each other about x = 0, and a positive offset pulls both towards the centre.
// With bench 1, seat 3 and offset 100 the result is 2176 + 256 - 100 = 2332; bench 0 gives -2332.
int CAnimationManager::GetBenchSeatX(int bench, int seat, int benchOffX)
{
    const int s = bench == 0 ? -1 : 1;
    return s * (kBenchSeatFirstX + kBenchSeatStep * (seat - 1) - benchOffX);
}

// Transforms the point to view space in fixed point and tests it against the planes, each widened
// by margin. Without a camera it answers true, so objects are drawn rather than lost.
bool CAnimationManager::IsInViewFrustum(const M3DXVector3& renderPos, int margin) const
{
    const GL3DCamera* camera = GetViewCamera();
    if (!camera)
        return true;
    const GLTmatrix view = camera->GetMatrix();
    const int32_t* M = view.m;
    // Positions gain four fractional bits here, and the matrix factors carry sixteen, removed by
    // the shift below. The products need 64 bits: x = 9935 becomes 158960, and times a factor of
    // 1.0 (65536) that is already over ten thousand million.
    const int64_t px = (int64_t)renderPos.x * 16, py = (int64_t)renderPos.y * 16, pz = (int64_t)renderPos.z * 16;
    const int64_t vx = ((px * M[0] + py * M[4] + pz * M[8]) >> 16) + M[12];
    const int64_t vy = ((px * M[1] + py * M[5] + pz * M[9]) >> 16) + M[13];
    // View space looks down negative z, so the sign is turned to make depth positive in front of
    // the camera, as the near and far distances expect.
    const int64_t depth = -(((px * M[2] + py * M[6] + pz * M[10]) >> 16) + M[14]);
    if (depth < (int64_t)camera->nearPlane - margin || depth > (int64_t)camera->farPlane + margin)
        return false;
    // Side planes: factors of the right and top planes (1.0 = 2^24).
    const int64_t hx = camera->frustumNormals[3].x >> 8, hz = camera->frustumNormals[3].z >> 8;
    const int64_t vyf = camera->frustumNormals[1].y >> 8, vzf = camera->frustumNormals[1].z >> 8;
    // Absolute values let one plane stand for both left and right, which relies on a symmetric
    // frustum. With factors 0.8 and 0.6, depth 1000 and margin 100, the limit is about 700, so a
    // point is rejected from a sideways distance of about 875.
    if (Abs64((vx * hx) >> 16) >= margin + Abs64((depth * hz) >> 16))
        return false;
    if (Abs64((vy * vyf) >> 16) >= margin + Abs64((depth * vzf) >> 16))
        return false;
    return true;
}

// Depth comes from the z that the device's visibility test writes; the flags it fills are ignored,
// as the frustum is tested separately. Without a device the result is 0, which counts as near in
// the callers' distance limits.
int CAnimationManager::GetViewDepth(const M3DXVector3& renderPos) const
{
    if (!m_pDevice3D)
        return 0;
    M3DXVector3 p = renderPos;
    M3DXVector3 screen;
    unsigned long flags = 0;
    m_pDevice3D->TestPositionVisibility(&p, &screen, &flags);
    return screen.z;
}

void CAnimationManager::BuildCameraman(CM3DTextureManager* textures)
{
    char name[32];
    for (int i = 0; i < kCameramanMeshes; ++i) {
        std::snprintf(name, sizeof name, "cameraman_%d.mesh", i + 1);
        m_pCameramanMesh[i] = AssetLoader()->LoadMesh(name, m_pDevice3D, textures);
    }
    // The remainder runs up to 3 but there is no fourth variant, so 3 is folded into 2, which
    // therefore comes up about twice as often as 0 or 1.
    for (int32_t& v : nCameramanIdx) {
        v = Math::PresentationRandom(100) % 4;
        if (v == 3)
            v = 2;
    }
}

void CAnimationManager::BuildSecurity(CM3DTextureManager* textures)
{
    // One draw selects both meshes, so the sitting and standing stewards come from the same
    // numbered pair. The loop below then draws for each steward whether he sits or stands.
    const int v = Math::PresentationRandom(100) % 2;
    m_pSecuritySitMesh = AssetLoader()->LoadMesh(v == 0 ? "Security_sit1.mesh" : "Security_sit2.mesh", m_pDevice3D, textures);
    m_pSecurityStandMesh = AssetLoader()->LoadMesh(v == 0 ? "Security_stand1.mesh" : "Security_stand2.mesh", m_pDevice3D, textures);
    for (int32_t& s : nSecurityIdx)
        s = Math::PresentationRandom(100) % 2;
}

void CAnimationManager::BuildBench(CM3DTextureManager* textures)
{
    m_pBenchGroupMesh = AssetLoader()->LoadMesh("benchplayer_n1.mesh", m_pDevice3D, textures);
    char name[32];
    // A choice outside 1 to 4 falls back to texture 1, so the name always carries a number in that
    // range.
    std::snprintf(name, sizeof name, "benchplayer_n%d.gtx", (m_nBenchChoice >= 1 && m_nBenchChoice <= 4) ? m_nBenchChoice : 1);
    m_pBenchGroupTexture = AssetLoader()->LoadTexture(name, 0x2703, 0x2601, MIPMAP_GL);
}

void CAnimationManager::ResetBenchPeople()
{
    for (BenchSeat& s : m_BenchSeats)
        s = BenchSeat();
}

// The three texture arrays hold raw pointers that this class owns. Each is handed to a temporary
// unique_ptr, which deletes it at the end of the pass, and the slot is cleared so that a repeated
// call does nothing. No texture may sit in two slots, or it would be deleted twice.
void CAnimationManager::ReleaseKitsAndStaff()
{
    for (CM3DTexture2*& t : m_pKitTextures) {
        std::unique_ptr<CM3DTexture2> owned(t);
        t = nullptr;
    }
    for (CM3DTexture2*& t : m_pBenchKitTextures) {
        std::unique_ptr<CM3DTexture2> owned(t);
        t = nullptr;
    }
    for (CM3DTexture2*& t : m_pRefereeTexture) {
        std::unique_ptr<CM3DTexture2> owned(t);
        t = nullptr;
    }
    m_pRefereeCardList.reset();
    for (auto& m : m_pCameramanMesh)
        m.reset();
    m_pSecuritySitMesh.reset();
    m_pSecurityStandMesh.reset();
    m_pBenchGroupMesh.reset();
    m_pBenchGroupTexture.reset();
    m_pCameraBigMesh.reset();
}

void CAnimationManager::RenderBench() {}

void CAnimationManager::RenderCameraman()
{
    if (!m_pDevice3D || VarsManager::getVar(kVarCamAndSecurity) == 0 || StadiumId() == kNoStaffStadium)
        return;
    for (int i = 0; i < kCameramen; ++i) {
        // The variant selects the mesh and also the placement, so it is checked once before both
        // uses; a bad value becomes 2.
        const int v = nCameramanIdx[i] >= 0 && nCameramanIdx[i] < kCameramanMeshes ? nCameramanIdx[i] : 2;
        int x, z, angle;
        GetCameramanPlacement(i, v, &x, &z, &angle);
        const M3DXVector3 p(x, 0, z);
        if (!IsInViewFrustum(p, kFrustumMarginCameraman) || GetViewDepth(p) >= kStaffMaxDepth)
            continue;
        CM3DXMesh* mesh = m_pCameramanMesh[v].get();
        if (!mesh)
            continue;
        PushPlacement(m_pDevice3D, (float)x, 0.0f, (float)z, kStaffMeshScale, (float)angle / 65536.0f);
        mesh->DrawDisplayList(0);
        m_pDevice3D->PopMatrix(3);
    }
}

void CAnimationManager::RenderSecurity()
{
    if (!m_pDevice3D || StadiumId() == kNoStaffStadium || VarsManager::getVar(kVarCamAndSecurity) == 0)
        return;
    const float scale = GetPlayerScaleFromHeight(kBenchPersonHeight);
    for (int i = 0; i < kStewards; ++i) {
        int x, y, z;
        float turns;
        GetStewardPlacement(i, StadiumId(), &x, &y, &z, &turns);
        const M3DXVector3 p(x, 0, z);
        if (!IsInViewFrustum(p, kFrustumMarginStaff) || GetViewDepth(p) >= kStaffMaxDepth)
            continue;
        // Value 1 means standing; anything else sits.
        CM3DXMesh* mesh = nSecurityIdx[i] == 1 ? m_pSecurityStandMesh.get() : m_pSecuritySitMesh.get();
        if (!mesh)
            continue;
        PushPlacement(m_pDevice3D, (float)x, (float)y, (float)z, scale, turns);
        mesh->DrawDisplayList(0);
        m_pDevice3D->PopMatrix(3);
    }
}

void CAnimationManager::RenderCameraBig(M3DXMatrix*)
{
    if (!m_pDevice3D || StadiumId() == kNoStaffStadium || VarsManager::getVar(kVarCamAndSecurity) == 0)
        return;
    // This cull mode is meant for the big cameras only. The loop has no early return, so the call
    // after it is reached and leaves mode 2 for whatever is drawn next.
    m_pDevice3D->SetRenderState(M3DRS_CULLMODE, 0);
    for (int k = 0; k < kBigCameras; ++k) {
        const M3DXVector3 p(CAMERABIG_POS[k][0], CAMERABIG_POS[k][1], CAMERABIG_POS[k][2]);
        if (!IsInViewFrustum(p, kFrustumMarginStaff) || !m_pCameraBigMesh)
            continue;
        PushPlacement(m_pDevice3D, (float)p.x, (float)p.y, (float)p.z, 1.0f, (float)CAMERABIG_ROTATE[k] / 65536.0f);
        m_pCameraBigMesh->DrawDisplayList(0);
        m_pDevice3D->PopMatrix(3);
    }
    m_pDevice3D->SetRenderState(M3DRS_CULLMODE, 2);
}

// Draws each bench either as one group mesh or as separate animated people. Seat animation
// advances by one frame per call, not by elapsed time, so its speed follows how often this is
// called.
void CAnimationManager::DrawBenchPlayer(CPlayer*, int)
{
    if (!m_pDevice3D || VarsManager::getVar(kVarCoachAndBench) == 0)
        return;
    // Cleared for all seats first, so the flag stays 0 on a bench that is absent or shown as a
    // group. It is set before the frustum test, so 1 does not prove the seat was on screen.
    for (BenchSeat& s : m_BenchSeats)
        s.m_bDrawn = 0;
    const int offX = VarsManager::getVar(kVarBenchOffX);
    const int offZ = VarsManager::getVar(kVarBenchOffZ);
    const bool stadium6 = StadiumId() == 6;
    const int zGroup = (stadium6 ? -6500 : -6200) + offZ;
    const int zSeats = (stadium6 ? -6420 : -6144) + offZ;
    const int benches = (m_pDevice && m_pDevice->m_NewMatchInfo.m_nAIType != 0) ? 1 : 2;
    const int matchState = m_pTeamManager ? m_pTeamManager->m_ShareStatus.m_eMatchState : 0;
    const int cameraMode = m_pKXCamera ? m_pKXCamera->GetCameraMode() : 0;
    // Without a team manager the state is 0, which counts as a stoppage.
    const bool stoppage = matchState != kMatchStateOpenPlay || cameraMode == kCameraModeReplay;

    for (int b = 0; b < benches; ++b) {
        const int X = b == 0 ? -2772 + offX : 2330 - offX;
        const M3DXVector3 group(X, 0, zGroup);
        const int depth = GetViewDepth(group);
        // Single people are drawn only during a stoppage or replay and with the bench close
        // enough; in open play the group mesh is used at any distance.
        if (!(stoppage && depth <= kBenchDetailDepth)) {
            if (!m_pBenchGroupMesh)
                continue;
            // The group mesh is drawn unlit. Lighting is switched back on only if it was on
            // before, so the caller's state survives.
            unsigned char lit = 0;
            m3dgl::gl().GetBooleanv(m3dgl::LIGHTING, &lit);
            if (lit)
                m3dgl::gl().Disable(m3dgl::LIGHTING);
            PushPlacement(m_pDevice3D, (float)X, 0.0f, (float)zGroup, kStaffMeshScale, 0.0f);
            m_pBenchGroupMesh->Draw(m_pBenchGroupTexture.get(), nullptr, 0);
            m_pDevice3D->PopMatrix(3);
            if (lit)
                m3dgl::gl().Enable(m3dgl::LIGHTING);
            continue;
        }
        SetupMaterial(choosePlayerAmbient(), 19, 20, 21);
        CM3DXSkinMesh* body = m_pPlayerMesh[0];
        const float scale = GetPlayerScaleFromHeight(kBenchPersonHeight);
        for (int j = 1; j <= kKitBenchSeats; ++j) {
            if (j == kBenchEmptySeat)
                continue;
            BenchSeat& seat = m_BenchSeats[b * kKitBenchSeats + (j - 1)];
            seat.m_bDrawn = 1;
            const int a = seat.m_nAction >= 0 && seat.m_nAction < kPlayerActions ? seat.m_nAction : kBenchSitAction;
            _AnimationSetInfo* info = GetAnimationSetInfo(a);
            if (CM3DXAnimationSet* set = info ? info->m_pSet : nullptr) {
                // Tracks belong to the animation set, not to the seat, so they are moved to this
                // seat's time right before its own draw.
                for (int k = 0; k < set->GetNumInterpolators(); ++k)
                    if (CM3DXKeyFrameInterpolator_Matrix* track = set->GetInterpolatorByIndex(k))
                        track->SetTime(seat.m_nFrame * kAnimFrameUnits);
                ++seat.m_nFrame;
                // The frame equal to the period is still shown. With a period of 30720, frame 30
                // is kept and 31 returns to 0.
                if (set->GetPeriod() < seat.m_nFrame * kAnimFrameUnits)
                    seat.m_nFrame = 0;
            }
            // Tested after the animation step, so seats outside the view keep moving and do not
            // resume from an old pose.
            const int x = GetBenchSeatX(b, j, offX);
            if (!IsInViewFrustum(M3DXVector3(x, 0, zSeats), kFrustumMarginBench) || !body)
                continue;
            PushPlacement(m_pDevice3D, (float)x, 0.0f, (float)zSeats, scale, 0.0f);
            if (body->m_bHasSkin)
                body->DrawSkin(GetBenchKitTexture(0, 0), nullptr, nullptr);
            else
                body->DrawKeyFrame(GetBenchKitTexture(b, j - 1), nullptr);
            m_pDevice3D->PopMatrix(3);
        }
    }
}
