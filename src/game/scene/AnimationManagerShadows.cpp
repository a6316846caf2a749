// Foot shadows of the players and officials, drawn in one batch.
//
// Every person casts one stretched quad per foot away from a light point
// beside him (four light points, so four quads per foot, at night). The quads
// of a frame are transformed on the CPU into the prepared shadow batch of the
// presenter, a display list with room for kShadowBatchQuads quads, and drawn
// with one texture bind and one indexed draw call. Nothing is allocated per
// frame.
#include <cmath>
#include <cstdint>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/modes/DataBase.h"
#include "src/game/scene/AnimationManager.h"
#include "src/system/VarsManager.h"

int CAnimationManager::nBatchTick = 0;

namespace {

using m3dgl::gl;

enum {
    VAR_NIGHT_SHDW_ALPHA = 27,
    VAR_REFEREE_HEIGHT = 56,
};

// Vertex of the shadow quads (format 0x102): position and texture
// coordinates.
struct ShadowVertex {
    float x, y, z, u, v;
};
static_assert(sizeof(ShadowVertex) == 20, "vertex format 0x102 is five floats");

const int kQuadVertices = 4;
const int kQuadIndices = 6;

// The light points beside a person (render units from the ground point under
// his head); the first alone by day, all four at night.
const int kLightPoints[4][2] = {{160, -160}, {160, 160}, {-160, 160}, {-160, -160}};

// Squared distance (render units) at which a shadow is 1.5 times its length.
const float kStretchDistance2 = 51076.0f;
// Width of a shadow quad relative to the template.
const float kShadowWidth = 0.755859375f;
// Half a turn and a quarter turn in 16-bit angle units.
const int kHalfTurn = 32768;
const int kQuarterTurn = 16384;
// 16-bit angle units per radian.
const float kAngleUnitsPerRadian = 10430.3783491f;

// (a * c - b * s) >> 12 in 32-bit arithmetic, as the turn of an offset by
// 4,096-based sine and cosine.
int32_t TurnX(int32_t x, int32_t z, int32_t c, int32_t s)
{
    return (int32_t)(((int64_t)x * c - (int64_t)z * s) >> 12);
}

int32_t TurnZ(int32_t x, int32_t z, int32_t c, int32_t s)
{
    return (int32_t)(((int64_t)z * c + (int64_t)x * s) >> 12);
}

// Sets a player's animation to this frame's time, which poses the shared
// body, and gives the body scale of his height.
float PoseShadowBody(CPlayer* p)
{
    if (p->m_Action.m_pAnimSet)
        p->m_Action.m_pAnimSet->SetTime(2 * p->m_Action.m_nActionTime);
    const int height = p->m_pDataBase ? p->m_pDataBase->data[_PlayerDataBase::kHeight] : 0;
    return CAnimationManager::GetPlayerScaleFromHeight(height);
}

}  // namespace

int CAnimationManager::ShadowAngleFromOffset(int a, int b)
{
    if (a == 0 && b == 0)
        return 0;
    const double idx = std::atan2((double)a, (double)b) * 65536.0 / (2.0 * 3.14159265358979323846);
    return (32768 - (int)std::lround(idx)) & 0xFFFF;
}

int CAnimationManager::ShadowDayNight() const
{
    return m_pDevice ? m_pDevice->GetMatchInfo()->m_nNight : 0;
}

int CAnimationManager::ShadowWeather() const
{
    return m_pDevice ? m_pDevice->GetMatchInfo()->m_nWeather : 0;
}

float CAnimationManager::GetShadowsAlphaCoef() const
{
    if (ShadowDayNight() == 1 || ShadowWeather() == 1)
        return (float)VarsManager::getVar(VAR_NIGHT_SHDW_ALPHA) / 255.0f;
    return 1.0f;
}

int CAnimationManager::ShadowBatchCapacity() const
{
    const CM3DXDisplayList* quad = m_pPlayerShadowList.get();
    const CM3DXDisplayList* batch = m_pShadowBatchList.get();
    if (!quad || !batch || !quad->m_pVertices || !quad->m_pIndices || !batch->m_pVertices || !batch->m_pIndices)
        return 0;
    if (quad->m_nVertexFormat != M3DFVF_XYZT || batch->m_nVertexFormat != M3DFVF_XYZT)
        return 0;
    if (quad->m_nVertexCount < kQuadVertices || quad->m_nIndexCount < kQuadIndices)
        return 0;
    const int quads = batch->m_nVertexCount / kQuadVertices;
    return quads < kShadowBatchQuads ? quads : (int)kShadowBatchQuads;
}

void CAnimationManager::AddFootShadows(int x, int z, float scale, int facing, int copies,
                                       const M3DXVector3& leftToe, const M3DXVector3& rightToe,
                                       const M3DXVector3& head)
{
    const int capacity = ShadowBatchCapacity();
    if (capacity == 0)
        return;
    const ShadowVertex* quad = reinterpret_cast<const ShadowVertex*>(m_pPlayerShadowList->m_pVertices);
    const uint16_t* quadIndices = m_pPlayerShadowList->m_pIndices;
    ShadowVertex* vertices = reinterpret_cast<ShadowVertex*>(m_pShadowBatchList->m_pVertices);
    uint16_t* indices = m_pShadowBatchList->m_pIndices;
    if (copies > 4)
        copies = 4;

    const int32_t c = FX_CosIdx(facing & 0xFFFF);
    const int32_t s = FX_SinIdx(facing & 0xFFFF);
    const int32_t hx = TurnX(head.x, head.z, c, s);
    const int32_t hz = TurnZ(head.x, head.z, c, s);
    const M3DXVector3* feet[2] = {&leftToe, &rightToe};
    for (const M3DXVector3* foot : feet) {
        const int32_t ax = FxWrapSub(foot->x, head.x), az = FxWrapSub(foot->z, head.z);
        const int32_t rx = TurnX(ax, az, c, s);
        const int32_t rz = TurnZ(ax, az, c, s);
        for (int k = 0; k < copies; ++k) {
            if (nBatchTick >= capacity)
                return;
            // From the foot to the light point. The quad's length runs along
            // its +z; turned by angle - 16,384 it would point at the light
            // point (and reach past it for a far foot), so it is turned half
            // a turn further: away from the light, longer the farther the
            // foot is from it.
            const int32_t dx = FxWrapSub(kLightPoints[k][0], rx);
            const int32_t dz = FxWrapSub(kLightPoints[k][1], rz);
            const int angle = ShadowAngleFromOffset(dz, dx) + kHalfTurn;
            const int32_t d2 = FxWrapAdd(FxWrapMul(dx, dx), FxWrapMul(dz, dz));
            const float stretch = scale + (scale * (float)d2 / kStretchDistance2) * 0.5f;

            M3DXMatrix m, turn, size;
            m.DefTranslate((float)FxWrapAdd(FxWrapAdd(rx, hx), x) / 4096.0f, 0.0f,
                           (float)FxWrapAdd(FxWrapAdd(rz, hz), z) / 4096.0f);
            turn.DefRotateY((float)(angle - kQuarterTurn) / kAngleUnitsPerRadian);
            const M3DXVector3f sizes(kShadowWidth, 1.0f, stretch);
            size.DefScale(&sizes);
            m.Mult(turn);
            m.Mult(size);

            const int q = nBatchTick;
            for (int i = 0; i < kQuadVertices; ++i) {
                const M3DXVector3f in(quad[i].x, quad[i].y, quad[i].z);
                M3DXVector3f out;
                m.TransformVector(&in, &out);
                ShadowVertex& v = vertices[kQuadVertices * q + i];
                v.x = out.x;
                v.y = out.y;
                v.z = out.z;
                v.u = quad[i].u;
                v.v = quad[i].v;
            }
            for (int i = 0; i < kQuadIndices; ++i)
                indices[kQuadIndices * q + i] = (uint16_t)(quadIndices[i] + kQuadVertices * q);
            ++nBatchTick;
        }
    }
}

void CAnimationManager::PrepareBatchPlayerShadow(CPlayer* p, signed char)
{
    PersonView* view = GetPlayerView(p);
    if (!view)
        return;
    const int matchState = CurrentMatchState();
    bool forced = false;
    if (view->m_bVisible == 0 && LightShadowReplay() && matchState != MATCH_STATE_ENTRANCE &&
        matchState != MATCH_STATE_HALF_END && matchState != MATCH_STATE_BETWEEN_PERIODS) {
        // The visibility pass never tests a player who takes no part; in a
        // replay his shadow is forced (and a taking-part player out of view
        // casts none).
        view->m_nLOD = 3;
        const int aiType = MatchAIType();
        if (aiType != 5 && aiType != 7 && aiType != 8 && LightShadowCameraMode() != 2) {
            forced = true;
            if (p->m_nControl != 0)
                return;
        }
    }
    if (view->m_nLOD == 0)
        return;
    if (!forced && !(view->m_bVisible == 1 && view->m_uVisibilityBits == 0) && matchState != MATCH_STATE_ENTRANCE)
        return;

    CM3DXSkinMesh* body = m_pPlayerMesh[kShadowPlayerBody];
    if (!body)
        return;
    const float scale = PoseShadowBody(p);
    const M3DXVector3 leftToe = body->GetPatchFramePos(BONE_PATCH_L_TOE, scale, true);
    const M3DXVector3 rightToe = body->GetPatchFramePos(BONE_PATCH_R_TOE, scale, false);
    const M3DXVector3 head = body->GetPatchFramePos(BONE_PATCH_HEAD, scale, false);
    AddFootShadows(p->m_Action.m_vRenderPos.x, p->m_Action.m_vRenderPos.z, scale, p->m_Action.m_nRenderAngle,
                   ShadowDayNight() == 0 ? 1 : 4, leftToe, rightToe, head);
}

bool CAnimationManager::GetPosedHead(CPlayer* p, M3DXVector3* head)
{
    CM3DXSkinMesh* body = m_pPlayerMesh[kShadowPlayerBody];
    if (!p || !head || !body)
        return false;
    const M3DXVector3 bone = body->GetPatchFramePos(BONE_PATCH_HEAD, PoseShadowBody(p), true);
    const int facing = p->m_Action.m_nRenderAngle & 0xFFFF;
    const int32_t c = FX_CosIdx(facing);
    const int32_t s = FX_SinIdx(facing);
    const M3DXVector3& at = p->m_Action.m_vRenderPos;
    *head = M3DXVector3(FxWrapAdd(at.x, TurnX(bone.x, bone.z, c, s)), FxWrapAdd(at.y, bone.y),
                        FxWrapAdd(at.z, TurnZ(bone.x, bone.z, c, s)));
    return true;
}

void CAnimationManager::PrepareBatchRefereeShadow(CReferee* r, signed char)
{
    if (!r || r->m_nAvailable == 0)
        return;
    const PersonView* view = GetRefereeView((int)r->m_eType);
    if (!view)
        return;
    if (!(view->m_bVisible == 1 && view->m_uVisibilityBits == 0) && CurrentMatchState() != MATCH_STATE_ENTRANCE)
        return;

    const bool linesman = r->m_eType == REFEREE_TYPE_LINESMAN1 || r->m_eType == REFEREE_TYPE_LINESMAN2;
    CM3DXSkinMesh* body = m_pRefereeMesh[linesman ? kShadowLinesmanBody : kShadowChiefBody];
    if (!body)
        return;
    _RefereeActionRecord& action = r->m_Action;
    if (CM3DXAnimationSet* set = static_cast<CM3DXAnimationSet*>(action.m_pAnimationSet))
        set->SetTime(2 * action.m_nTime);
    const float scale = GetPlayerScaleFromHeight(VarsManager::getVar(VAR_REFEREE_HEIGHT));
    const M3DXVector3 leftToe = body->GetPatchFramePos(BONE_PATCH_L_TOE, scale, true);
    const M3DXVector3 rightToe = body->GetPatchFramePos(BONE_PATCH_R_TOE, scale, false);
    const M3DXVector3 head = body->GetPatchFramePos(BONE_PATCH_HEAD, scale, false);
    const int facing = (action.m_bTurnEnded && action.m_eTurnEndAction == action.m_eAction) ? action.m_nTurnEndAngle
                                                                                            : action.m_nRenderAngle;
    AddFootShadows(action.m_vRenderPos.x, action.m_vRenderPos.z, scale, facing, ShadowDayNight() == 0 ? 1 : 4,
                   leftToe, rightToe, head);
}

void CAnimationManager::DrawBatchPlayerShadow()
{
    nBatchTick = 0;
    for (CPlayer* p : m_pPlayerTable)
        if (p)
            PrepareBatchPlayerShadow(p, 0);
    if (MatchAIType() == 0 && m_pTeamManager) {
        const bool live = LightShadowCameraMode() == 1;
        for (int type = 0; type < kOfficials; ++type) {
            const PersonView* view = GetRefereeView(type);
            if (view && view->m_bVisible == 1 && (live || view->m_vProjected.z < kFarOfficialDepth))
                PrepareBatchRefereeShadow(m_pTeamManager->GetReferee((REFEREE_TYPE)type), 0);
        }
    }

    gl().BindTexture(m3dgl::TEXTURE_2D, m_pShadowTexture ? m_pShadowTexture->GetGLName() : 0);
    CM3DXDisplayList* batch = m_pShadowBatchList.get();
    if (!batch)
        return;
    batch->m_nIndexCount = kQuadIndices * nBatchTick;
    if (batch->m_nIndexCount == 0)
        return;
    CM3DDevice2::SetGLPointer(batch->m_nVertexFormat, batch->m_pVertices);
    gl().Color4f(1.0f, 1.0f, 1.0f, ShadowDayNight() == 1 ? GetShadowsAlphaCoef() : 1.0f);
    gl().DrawElements((unsigned)batch->m_nGLMode, batch->m_nIndexCount, m3dgl::UNSIGNED_SHORT, batch->m_pIndices);
}
