// Which people are in view, how far away they are and with which body they
// are drawn: once per drawn frame the presenter projects the 22 players,
// sorts them by distance and shares a budget of skinned faces among them,
// nearest first; it also sets the in-view bytes of the ball, the corner
// flags and the goal nets, and projects the four officials.
#include "src/game/scene/AnimationManager.h"

#include <cstdlib>

#include "engine/m3d/FixedMatrix.h"
#include "engine/m3d/FxMath.h"
#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/VarsManager.h"

namespace {

enum {
    kVarGlobalFactor = 55,
    kVarNewFormula = 58,
    kVarLodBudget = 461,  // "LOD_PARAM1": face budget of the 22 players
};

enum {
    // In 16.16 this is half a scene unit, or 2,048 render units, since IsPointInView multiplies
    // render units by 16.
    kTestMargin = 32768,        // near/far margin of the in-view test (16.16)
    kSideLimit = 32767,         // side-plane limit of the in-view test
    kTrainingHiddenSlot = 12,   // team 1's field slot 1 in the player table
    kEntranceHiddenSteps = 16,  // walk-out camera steps that show nobody
    kCullingDistance = 7000,    // farther in-view players get LOD 0 when culling
    kReplayLiftStep = 60,       // replay: heights tested above the feet
    kReplayLiftSteps = 4,
    kHeadBoneLod = 4,           // the body whose head bone a celebration follows
};

// Camera modes the rules below name.
enum {
    kCameraLive = 1,
    kCameraFreeLimit = 2,  // modes below this follow open play
};

// The comparator of the distance order: ascending distance.
int compare(const void* a, const void* b)
{
    // The subtraction can't overflow as long as both distances are non-negative.
    const auto* x = static_cast<const CAnimationManager::PlayerDistance*>(a);
    const auto* y = static_cast<const CAnimationManager::PlayerDistance*>(b);
    return x->m_nDistance - y->m_nDistance;
}

bool IsTrainingKind(int aiType)
{
    return aiType == AI_TYPE_TRAINING || aiType == AI_TYPE_TRAINING_7 || aiType == AI_TYPE_TRAINING_8 ||
           aiType == AI_TYPE_TRAINING_9;
}

bool IsSetPieceCamera(int mode)
{
    switch (mode) {
    case 4: case 5: case 18: case 19: case 20: case 24: case 26: case 28:
        return true;
    default:
        return false;
    }
}

// Stoppage-scene clips: the camera follows the point the player code gives.
bool IsStoppageSceneAction(int a) { return (a >= 146 && a <= 187) || a == 191 || a == 193; }
// Solo goal celebrations: the body travels inside the clip, so the head is
// followed.
bool IsSoloCelebrationAction(int a) { return a >= 198 && a <= 226; }

// Product of two 16.16 values taken in 64 bits and shifted back.
int64_t Mul16(int32_t a, int32_t b) { return ((int64_t)a * (int64_t)b) >> 16; }

int MatchStateOf(const CTeamManager* tm) { return tm ? (int)tm->m_ShareStatus.m_eMatchState : -1; }

int Distance(const M3DXVector3& d) { return d.Length(); }

}  // namespace

// With the new formula on and a factor of 100, a height of 180 gives 1.8 / 1.41, about 1.277. With
// it off the height is ignored and the base is 1.28564453125. A height of 0, which callers pass
// for a player without a data record, gives scale 0 under the new formula.
float CAnimationManager::GetPlayerScaleFromHeight(int heightCm)
{
    const float s = VarsManager::getVar(kVarNewFormula) != 0 ? (float)heightCm / 100.0f / 1.41f : 1.28564453125f;
    return (float)VarsManager::getVar(kVarGlobalFactor) * 0.01f * s;
}

// An explicitly set camera wins over the game's own. The result may be null, which IsPointInView
// answers with "not in view".
GL3DCamera* CAnimationManager::GetViewCamera() const
{
    if (m_pViewCamera)
        return m_pViewCamera;
    CGame* game = m_pDevice3D ? m_pDevice3D->GetGame() : nullptr;
    return game ? game->GetGLCamera() : nullptr;
}

// Moves the point into camera space, then checks its depth and the side and top planes. Returns 1
// or 0, the form in which the in-view bytes are stored.
int CAnimationManager::IsPointInView(const GL3DCamera* camera, const M3DXVector3& p)
{
    if (!camera)
        return 0;
    const GLTmatrix view = camera->GetMatrix();
    const int32_t* m = view.m;
    // Render units have 4,096 to the scene unit and the matrix is 16.16, so 4,096 * 16 = 65,536 is
    // one unit. Coordinates must stay below 2^27 in size or the product leaves 32 bits.
    const int32_t qx = p.x * 16, qy = p.y * 16, qz = p.z * 16;
    const int32_t vx = (int32_t)(Mul16(m[0], qx) + Mul16(m[4], qy) + Mul16(m[8], qz) + m[12]);
    const int32_t vy = (int32_t)(Mul16(m[1], qx) + Mul16(m[5], qy) + Mul16(m[9], qz) + m[13]);
    const int32_t vz = (int32_t)(Mul16(m[2], qx) + Mul16(m[6], qy) + Mul16(m[10], qz) + m[14]);
    // The camera looks along its negative z axis, so depth is the negated z. It is widened first
    // because the smallest 32-bit value has no 32-bit negation.
    const int64_t depth = -(int64_t)vz;
    if (depth > (int64_t)camera->farPlane + kTestMargin || depth < (int64_t)camera->nearPlane - kTestMargin)
        return 0;
    // One normal serves both planes of a pair, as the view volume is symmetric: flipping the sign
    // of the x (or y) term gives the opposite plane. With a = -60,000 and b = -20,000, a + b
    // passes but b - a = 40,000 exceeds the limit, so the point is out on the mirrored side.
    const GLTvec3D& right = camera->frustumNormals[3];
    const GLTvec3D& top = camera->frustumNormals[1];
    const int64_t a = FX_MUL(right.x, vx), b = FX_MUL(right.z, vz);
    if (a + b > kSideLimit || b - a > kSideLimit)
        return 0;
    const int64_t c = FX_MUL(top.y, vy), d = FX_MUL(top.z, vz);
    if (c + d > kSideLimit || d - c > kSideLimit)
        return 0;
    return 1;
}

int CAnimationManager::GetPlayerTableSlot(const CPlayer* p) const
{
    // Without this check a null pointer would match the first empty table entry.
    if (!p)
        return -1;
    for (int i = 0; i < kPlayers; ++i)
        if (m_pPlayerTable[i] == p)
            return i;
    return -1;
}

CAnimationManager::PersonView* CAnimationManager::GetPlayerView(const CPlayer* p)
{
    if (!p)
        return nullptr;
    const int slot = GetPlayerTableSlot(p);
    if (slot >= 0)
        return &m_PlayerView[slot];
    // All players outside the table share one view, which is cleared when a different one asks. A
    // pointer returned for one such player therefore describes another after the next call; don't
    // keep it.
    if (m_pOffTablePlayer != p) {
        m_OffTableView = PersonView();
        m_pOffTablePlayer = p;
    }
    return &m_OffTableView;
}

// Picks the point that stands for the player in the view test and in the distances to the camera.
// Only a solo celebration moves it to the head, and then only in x and z: the height stays that of
// the render position.
M3DXVector3 CAnimationManager::GetPlayerTestPoint(CPlayer* p)
{
    const int action = p->m_Action.m_nAction;
    if (IsStoppageSceneAction(action))
        return static_cast<IPlayer*>(p)->GetCommonPosition();
    M3DXVector3 r = p->m_Action.m_vRenderPos;
    CM3DXSkinMesh* body = m_pPlayerMesh[kHeadBoneLod];
    if (!IsSoloCelebrationAction(action) || !body)
        return r;
    // The body mesh is shared, so it must be posed for this player before the bone is read;
    // otherwise the head would come from an earlier pose. The clip runs at twice the action time.
    if (p->m_Action.m_pAnimSet)
        p->m_Action.m_pAnimSet->SetTime(p->m_Action.m_nActionTime * 2);
    const int height = p->m_pDataBase ? p->m_pDataBase->data[_PlayerDataBase::kHeight] : 0;
    const M3DXVector3 head = body->GetPatchFramePos(BONE_PATCH_HEAD, GetPlayerScaleFromHeight(height), true);
    const int angle = p->m_Action.m_nRenderAngle;
    // Turns the head offset by the facing with 4,096-based sine and cosine. For c = 0 and s =
    // 4,096, a head at x = 100, z = 0 adds 0 to x and 100 to z.
    const int c = FX_CosIdx(angle), s = FX_SinIdx(angle);
    r.x += (head.x * c - head.z * s) >> 12;
    r.z += (head.z * c + head.x * s) >> 12;
    return r;
}

// Starts with everybody at level 3 and moves one player down a level per pass until the sum fits.
// With 200, 400 and 800 faces for levels 1 to 3, four visible players and a budget of 2,000, the
// sums run 3,200, 2,800, 2,400, 2,000, ending with one at level 3 and three at level 2.
void CAnimationManager::SplitFaceBudget(const int32_t faces[kBodyLevels], int visible, int budget, int* a1, int* a2,
                                        int* a3)
{
    int n1 = 0, n2 = 0, n3 = visible;
    for (;;) {
        const int64_t total = (int64_t)faces[1] * n1 + (int64_t)faces[2] * n2 + (int64_t)faces[3] * n3;
        if (total <= budget)
            break;
        // The last level 3 player is never moved down; after that, level 2 players drop to level
        // 1.
        if (n3 > 1) {
            --n3;
            ++n2;
        } else if (n2 > 0) {
            --n2;
            ++n1;
        } else {
            // Nothing is left to lower, so the split may still exceed the budget.
            break;
        }
    }
    *a1 = n1;
    *a2 = n2;
    *a3 = n3;
}

// Fills the views that the shadow pass reads for visibility and LOD. The steps build on each
// other: distances need the view test, the shares need the visible count, and the final pass needs
// the sorted order. A nonzero replay changes the view test, the distances, the budget and the
// close-up rule.
void CAnimationManager::SortAllPlayerWithDistance(int replay)
{
    const int ms = MatchStateOf(m_pTeamManager);
    const int aiType = m_pDevice ? (int)m_pDevice->GetAIType() : 0;
    const int cm = m_pKXCamera ? m_pKXCamera->GetCameraMode() : kCameraLive;
    const int entranceStep = m_pTeamManager ? m_pTeamManager->m_nEntranceCameraStep : 0;
    const M3DXVector3 ballPos = m_pFootBall ? m_pFootBall->m_RenderPos : M3DXVector3();
    M3DXVector3 eye, lookAt;
    if (m_pKXCamera) {
        const GLTvec3D e = m_pKXCamera->GetEyePos(), l = m_pKXCamera->GetLookAtPos();
        // From 16.16 to render units, so that they can be subtracted from player positions.
        eye = M3DXVector3(e.x / 16, e.y / 16, e.z / 16);
        lookAt = M3DXVector3(l.x / 16, l.y / 16, l.z / 16);
    }
    const GL3DCamera* camera = GetViewCamera();

    // 1. Project every player and measure his distance.
    for (int i = 0; i < kPlayers; ++i) {
        PersonView& v = m_PlayerView[i];
        // Every record is filled before any early exit, since the sort always covers all slots.
        // Players not measured below keep kFarDistance.
        m_SortedPlayers[i].m_nSlot = i;
        m_SortedPlayers[i].m_nDistance = kFarDistance;
        CPlayer* p = m_pPlayerTable[i];
        if (!p) {
            v.m_bVisible = 0;
            v.m_nLOD = 1;
            continue;
        }
        const M3DXVector3 r = GetPlayerTestPoint(p);
        const bool hidden = IsTrainingKind(aiType) && i == kTrainingHiddenSlot;
        const bool takesPart = p->m_nControl != 0;
        if (!takesPart || hidden) {
            v.m_bVisible = 0;
        } else {
            M3DXVector3 at = r;
            // The call takes an unsigned long, whose size varies by platform, so the 32-bit member
            // goes through a local. Its return value is not used here; visibility comes from
            // IsPointInView.
            unsigned long bits = v.m_uVisibilityBits;
            if (m_pDevice3D)
                m_pDevice3D->TestPositionVisibility(&at, &v.m_vProjected, &bits);
            v.m_uVisibilityBits = (uint32_t)bits;
            v.m_bVisible = (int8_t)IsPointInView(camera, r);
            if (ms == MATCH_STATE_ENTRANCE && entranceStep <= kEntranceHiddenSteps)
                v.m_bVisible = 0;
            if (replay) {
                // The upper body may be in the picture while the feet are not.
                for (int k = 1; k <= kReplayLiftSteps; ++k) {
                    // Tests 60, 120, 180 and 240 render units above the feet. A hit can only turn
                    // visibility on, never off.
                    const M3DXVector3& feet = p->m_Action.m_vRenderPos;
                    if (IsPointInView(camera, M3DXVector3(feet.x, feet.y + k * kReplayLiftStep, feet.z)))
                        v.m_bVisible = 1;
                }
            }
        }
        // Level 1 means "not chosen yet": step 5 hands out shares only to players below 2.
        v.m_nLOD = 1;
        if (!takesPart || hidden || !v.m_bVisible)
            continue;
        const M3DXVector3& pos = p->m_Action.m_vRenderPos;
        // Open play and kick-off measure from the ball, a replay from the look-at point, anything
        // else from the eye. In the last two the reference height is taken as 0, so the camera's
        // height has no effect.
        int d;
        if (ms == MATCH_STATE_KICK_OFF && !replay)
            d = Distance(pos - ballPos);
        else if (cm < kCameraFreeLimit && ms == MATCH_STATE_NORMAL && !replay)
            d = Distance(pos - ballPos);
        else if (replay)
            d = Distance(M3DXVector3(lookAt.x - r.x, -r.y, lookAt.z - r.z));
        else
            d = Distance(M3DXVector3(eye.x - r.x, -r.y, eye.z - r.z));
        m_SortedPlayers[i].m_nDistance = d;
    }

    // 2. Nearest first; equal distances come out in no defined order.
    std::qsort(m_SortedPlayers, kPlayers, sizeof m_SortedPlayers[0], compare);
    int visible = 0;
    for (const PersonView& v : m_PlayerView)
        visible += v.m_bVisible == 1 ? 1 : 0;

    // 3. The face budget.
    for (int k = 0; k < kBodyLevels; ++k) {
        // A missing body counts as 0 faces and so costs the budget nothing.
        CM3DXSkinMesh* body = m_pPlayerMesh[k];
        m_nbFaces[k] = body ? body->GetFaceCount(body->m_pFrameRoot) : 0;
    }
    int budget = VarsManager::getVar(kVarLodBudget) * (replay ? 2 : 1);
    // This equals the sum SplitFaceBudget starts from, so it stops at once and every visible
    // player gets a level 3 share.
    if (ms == MATCH_STATE_ENTRANCE)
        budget = m_nbFaces[3] * visible;
    int a1 = 0, a2 = 0, a3 = 0;
    SplitFaceBudget(m_nbFaces, visible, budget, &a1, &a2, &a3);
    (void)a1;

    // 4. Close-ups and the players the user watches.
    PersonView* near1 = &m_PlayerView[m_SortedPlayers[0].m_nSlot];
    PersonView* near2 = &m_PlayerView[m_SortedPlayers[1].m_nSlot];
    const bool setPieceCamera = IsSetPieceCamera(cm);
    auto closeLod = [](const PersonView* v) { return (uint16_t)(v->m_vProjected.z > kCloseDepth ? 3 : 4); };
    int count = 0;
    // The order of the branches matters: outside a replay, the entrance branch below is reached
    // only with a set-piece camera, because this one takes every other state but normal play.
    if (replay || (!setPieceCamera && ms != MATCH_STATE_NORMAL)) {
        near1->m_nLOD = closeLod(near1);
        near2->m_nLOD = closeLod(near2);
        for (PersonView& v : m_PlayerView)
            if (v.m_vProjected.z <= kCloseDepth && v.m_nLOD < 3)
                v.m_nLOD = 3;
        // The two nearest have used up two places of the shares; others raised for closeness are
        // not counted.
        count = 2;
    } else if (ms == MATCH_STATE_ENTRANCE) {
        if (visible < 3) {
            near1->m_nLOD = 4;
            near2->m_nLOD = 4;
        }
        count = 0;
    } else if (setPieceCamera) {
        near1->m_nLOD = 4;
        count = 1;
    } else if (cm < kCameraFreeLimit) {
        // Open play with the live camera: the controlled players, the ball
        // owner and the two ball receivers come first.
        count = 0;
        // Null, unseen and already raised level 3 players are skipped without using a place. With
        // a3 = 2 the first two raised get level 3 and later ones level 2.
        auto raise = [&](CPlayer* p) {
            PersonView* v = GetPlayerView(p);
            if (!v || v->m_bVisible != 1 || v->m_nLOD == 3)
                return;
            v->m_nLOD = count < a3 ? 3 : 2;
            ++count;
        };
        for (CPlayer* p : m_pPlayerTable)
            if (p && p->m_pInput)
                raise(p);
        if (m_pTeamManager) {
            const _TeamShareStatus& s = m_pTeamManager->m_ShareStatus;
            raise(s.m_pBallOwner);
            if (VarsManager::getVar(kVarLodBudget) != 0) {
                raise(s.m_pBallReceiver[0]);
                raise(s.m_pBallReceiver[1]);
            }
        }
    } else {
        near1->m_nLOD = 4;
        near2->m_nLOD = 4;
        a3 = 0;
        // With ten visible, the nearest two get level 4 and the other eight level 2. Below two
        // visible this is negative and step 5 gives out no shares.
        a2 = visible - 2;
        count = 0;
    }

    // 5. Everybody else by distance within the budget's shares.
    for (const PlayerDistance& rec : m_SortedPlayers) {
        PersonView& v = m_PlayerView[rec.m_nSlot];
        if (ms == MATCH_STATE_ENTRANCE && rec.m_nDistance < kCloseDepth) {
            v.m_nLOD = 4;
        } else if (v.m_nLOD < 2) {
            if (v.m_bVisible == 1) {
                if (count < a3)
                    v.m_nLOD = 3;
                else if (count < a3 + a2)
                    v.m_nLOD = 2;
                // Counts on from step 4, so places used there are not given out twice. With a3 =
                // 3, a2 = 5 and a count of 1, two more get level 3, the next five level 2 and the
                // rest stay at 1.
                ++count;
            }
            // Reached only by players whom step 4 left below level 2. LOD 0 also drops the
            // player's foot shadow.
            if (m_bDistanceCulling == 1 && rec.m_nDistance > kCullingDistance)
                v.m_nLOD = 0;
        }
    }

    // 6-8. Ball, corner flags and, with the live camera, the goal nets.
    m_bBallInView = (int8_t)IsPointInView(camera, ballPos);
    static const M3DXVector3 kCorners[kCornerFlags] = {
        M3DXVector3(-8448, 0, -5376), M3DXVector3(-8448, 0, 5376), M3DXVector3(8448, 0, 5376),
        M3DXVector3(8448, 0, -5376)};
    for (int k = 0; k < kCornerFlags; ++k)
        m_bCornerFlagInView[k] = (int8_t)IsPointInView(camera, kCorners[k]);
    // With other cameras the net bytes keep their last values.
    if (cm == kCameraLive)
        for (int k = 0; k < 4; ++k)
            m_NetView[k].m_bInView = (int8_t)IsPointInView(camera, m_GoalRefPoints[k]);
}

// Refreshes the visibility and projected depth by which DrawBatchPlayerShadow picks officials; run
// later than that, the shadows would use the previous values.
void CAnimationManager::UpdateRefereeVisibleStatus()
{
    if (!m_pTeamManager)
        return;
    for (int t = 0; t < kOfficials; ++t) {
        CReferee* r = m_pTeamManager->GetReferee((REFEREE_TYPE)t);
        PersonView& v = m_RefereeView[t];
        if (!r || !m_pDevice3D) {
            v.m_bVisible = 0;
            continue;
        }
        M3DXVector3 at = r->m_Action.m_vRenderPos;
        unsigned long bits = v.m_uVisibilityBits;
        // Unlike for the players, the projection call itself decides visibility here.
        v.m_bVisible = (int8_t)m_pDevice3D->TestPositionVisibility(&at, &v.m_vProjected, &bits);
        v.m_uVisibilityBits = (uint32_t)bits;
    }
}
