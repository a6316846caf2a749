// Drawing of one player or official as a software-skinned body posed by
// its clip: the body mesh of its level of detail (goalkeepers, mirrored
// clips and a few teams have bodies of their own), the world transform
// (height scale, position, facing, mirror, the turn of a blend), the hair
// patch and its swing, the card in the referee's hand, the kit filters and
// the render states around the draw.
#include "src/game/scene/AnimationManager.h"

#include <cstdlib>

#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/KXCamera.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/VarsManager.h"

namespace {

enum {
    kVarTexture = 16,        // 0 draws players untextured
    kVarBumpWhenNear = 22,
    kVarFiltering = 24,
    kVarRefereeHeight = 56,  // "REFEREE": the officials' height in cm
    kVarBlendFrames = 215,
    kVarPlayers = 452,
    kVarReferees = 453,
    kVarDiffuse = 19,
    kVarSpecular = 20,
    kVarShininess = 21,
};

enum {
    kCullFront = 1,
    kCullBack = 2,
    kCameraWalkOut = 2,
    kCameraInjury = 29,
    kCameraCard = 30,
    kBumpDepth = 2499,        // view depth up to which the bump pass runs
    kRefereeFarDepth = 15000, // officials farther away are not skinned
    kRefereeLowest = -10,     // lowest height of an official's drawn point
    kShowCardAction = REFEREE_ACTION_SHOW_CARD,
    kCardShownTime = 0x2200,  // clip time from which the card is in the hand
    kRedCard = 3,             // the match device's last-card kind of a red card
};

// Body slots of the player meshes.
enum {
    kSlotSpecialLod4 = 9,
    kSlotMirroredLod2 = 5,
    kSlotMirroredNear = 6,
    kSlotKeeperBase = 12,
    kSlotKeeperSpecialLod4 = 18,
};

// Referee body slots, as loaded.
enum {
    kRefereeChiefBody = 0,    // "model_low_re.smesh" (or the linesman body)
    kRefereeCloseChief = 1,   // the referee "Player4.smesh"
    kRefereeLinesmanBody = 2, // "model_low_as_re.smesh"
    kRefereeLinesmanClose = 3 // "refee_line_high_mesh.smesh"
};

// Hair styles of a player record (byte 34) and the hair meshes they use.
enum { kHairStyleByte = 34 };

// GL filters that the shared enum of the seam does not name.
enum : int {
    kGLNearestMipmapNearest = 0x2700,
    kGLLinearMipmapNearest = 0x2701,
    kGLNearestMipmapLinear = 0x2702,
};

bool IsSpecialTeam(int teamId) { return teamId == 12 || teamId == 169 || teamId == 170; }

bool ReplayRunning(const CAnimationManager& am)
{
    return am.m_pAIManager ? am.m_pAIManager->m_bReplayPlaying != 0 : am.m_bReplayPlaying != 0;
}

int CameraMode(const CAnimationManager& am) { return am.m_pKXCamera ? am.m_pKXCamera->GetCameraMode() : 1; }

int MatchState(const CAnimationManager& am)
{
    return am.m_pTeamManager ? (int)am.m_pTeamManager->m_ShareStatus.m_eMatchState : -1;
}

IMatchHost* MatchHostOf(const CAnimationManager& am) { return am.m_pDevice ? am.m_pDevice->m_pGame : nullptr; }

// Camera modes in which a linesman keeps his everyday body.
bool LinesmanFarCamera(int mode)
{
    switch (mode) {
    case 1: case 3: case 4: case 5: case 8: case 9: case 11:
        return true;
    default:
        return false;
    }
}

// The world matrix of a person: uniform scale and the render position in
// scene units.
M3DXMatrix PersonWorld(float scale, const M3DXVector3& renderPos)
{
    M3DXMatrix w;
    w.DefScale(scale);
    w.m12 = (float)renderPos.x / 4096.0f;
    w.m13 = (float)renderPos.y / 4096.0f;
    w.m14 = (float)renderPos.z / 4096.0f;
    return w;
}

}  // namespace

int CAnimationManager::SelectPlayerBodySlot(int lod, bool mirrored, bool goalkeeper, int teamId)
{
    if (lod < 0)
        lod = 0;
    if (lod > 4)
        lod = 4;
    const bool special = IsSpecialTeam(teamId);
    if (goalkeeper)
        return special && lod == 4 ? kSlotKeeperSpecialLod4 : kSlotKeeperBase + lod;
    int slot = lod;
    if (special && lod == 4)
        slot = kSlotSpecialLod4;
    if (mirrored) {
        if (lod == 3 || lod == 4)
            slot = kSlotMirroredNear;
        else if (lod == 2)
            slot = kSlotMirroredLod2;
    }
    return slot;
}

void CAnimationManager::StepHairSwing(int action, int32_t* angle, int32_t* speed)
{
    if (action == 3) {  // fast run
        if (*angle > 8192)
            *speed = -800;
        else if (*angle <= 4096)
            *speed = 800;
        *angle += *speed;
    } else if (action == 2) {  // run
        if (*angle > 4096)
            *speed = -400;
        else if (*angle <= 2048)
            *speed = 400;
        *angle += *speed;
    } else {
        *speed = 0;
        *angle = 0;
    }
}

void CAnimationManager::UpdatePlayerHairRotate(CPlayer* p)
{
    if (PersonView* v = GetPlayerView(p))
        StepHairSwing(p->m_Action.m_nAction, &v->m_nHairAngle, &v->m_nHairSpeed);
}

int CAnimationManager::getFiltering_GL_ID(int setting)
{
    switch (setting) {
    case 0: return m3dgl::NEAREST;
    case 2: return kGLNearestMipmapNearest;
    case 3: return kGLLinearMipmapNearest;
    case 4: return kGLNearestMipmapLinear;
    case 5: return m3dgl::LINEAR_MIPMAP_LINEAR;
    default: return m3dgl::LINEAR;
    }
}

void CAnimationManager::setupFiltering(int minFilter, int magFilter)
{
    m3dgl::Backend& gl = m3dgl::gl();
    gl.TexParameteri(m3dgl::TEXTURE_2D, m3dgl::TEXTURE_MIN_FILTER,
                     gl.GetVersion() == 2 ? (int)m3dgl::LINEAR : minFilter);
    gl.TexParameteri(m3dgl::TEXTURE_2D, m3dgl::TEXTURE_MAG_FILTER, magFilter);
}

void CAnimationManager::SetupPlayerFiltering()
{
    setupFiltering(getFiltering_GL_ID(VarsManager::getVar(kVarFiltering)), m3dgl::LINEAR);
}

CM3DTexture2* CAnimationManager::GetDrawKitTexture(const CPlayer* p)
{
    const int slot = GetPlayerTableSlot(p);
    if (slot >= 0)
        return m_pKitTextures[slot];
    return p && p == Host()->GetIncomingSubstitute() ? Host()->GetIncomingSubstituteKit() : nullptr;
}

int CAnimationManager::DrawPlayer(CPlayer* p, int force)
{
    if (!p || !m_pDevice3D || VarsManager::getVar(kVarPlayers) == 0 || (p->m_nControl == 0 && force == 0))
        return 0;
    PersonView* view = GetPlayerView(p);
    m3dgl::Backend& gl = m3dgl::gl();

    CM3DTexture2* kit = GetDrawKitTexture(p);
    gl.BindTexture(m3dgl::TEXTURE_2D, kit ? kit->GetGLName() : 0);
    SetupPlayerFiltering();

    // The facing a finished turn left for this clip holds for one frame.
    int facing = p->m_Action.m_nRenderAngle;
    if (p->IsTurnFinished() && p->m_nTurnSavedAction == p->m_Action.m_nAction)
        facing = (uint16_t)p->m_nTurnSavedAngle;
    p->ClearTurnFinishedMarker();

    const int height = p->m_pDataBase ? p->m_pDataBase->data[_PlayerDataBase::kHeight] : 0;
    M3DXMatrix world = PersonWorld(GetPlayerScaleFromHeight(height), p->m_Action.m_vRenderPos);

    if (!view->m_bVisible) {
        if (ReplayRunning(*this))
            view->m_nLOD = 3;
        else if (!(MatchState(*this) == MATCH_STATE_SUBSTITUTION && p == Host()->GetIncomingSubstitute()))
            return 0;
    }

    CM3DXAnimationSet* set = p->m_Action.m_pAnimSet;
    if (set)
        set->SetTime(p->m_Action.m_nActionTime * 2);

    // Blend out of the previous clip over the blend frames left; a blend
    // length of 0 frames leaves nothing to blend.
    const int blendLeft = p->m_Action.m_nBlendFrames;
    const int blendLength = VarsManager::getVar(kVarBlendFrames);
    const int blendTurn = p->m_Action.m_nBlendFromRotation;
    const bool blending = !g_bIsDisableAnimationBlend && blendLength > 0;
    if (blendLeft != 0 && blending && set) {
        M3DXVector4f pose[24];
        for (int i = 0; i < 24; ++i)
            pose[i] = M3DXVector4f(p->m_Action.m_BlendPose[i][0], p->m_Action.m_BlendPose[i][1],
                                   p->m_Action.m_BlendPose[i][2], p->m_Action.m_BlendPose[i][3]);
        set->ApplyAnimationTranform(pose, blendLeft * (-1024 / blendLength) + 1024, std::abs(blendTurn) != 180);
    }

    m_pDevice3D->PushAndMultWorldMatrix(&world);

    // A mirrored request of a clip with its own mirrored file is already
    // played unmirrored; a multiplayer client mirrors every mirrored clip.
    const int action = p->m_Action.m_nAction;
    bool mirrored = false;
    if (p->m_Action.m_bActionMirror) {
        IMatchHost* mh = MatchHostOf(*this);
        mirrored = GetMirroredAction(action) == action || (HasMultiPlayerManager() && !(mh && mh->IsMultiPlayerHost()));
    }

    const int lod = view->m_nLOD;
    const int teamId = p->m_pTeam ? p->m_pTeam->m_iTeamID : -1;
    CM3DXSkinMesh* body = m_pPlayerMesh[SelectPlayerBodySlot(lod, mirrored, p->m_nSlot == 0, teamId)];

    if (body) {
        const int style = p->m_pDataBase ? p->m_pDataBase->data[kHairStyleByte] : 0;
        switch (style) {
        case 0:
        case 2:
            body->SetupPatchMesh(nullptr, 0, MESH_PATCH_0);
            break;
        case 1:
            body->SetupPatchMesh(m_pHairMesh[1].get(), 1, MESH_PATCH_0);
            break;
        case 3:
            body->SetupPatchMesh(m_pHairMesh[0].get(), 0, MESH_PATCH_0);
            break;
        default:
            break;
        }
        body->EnablePatchRotate((signed char)(lod != 0), view->m_nHairAngle, MESH_PATCH_0);
    }
    UpdatePlayerHairRotate(p);

    if (blending && std::abs(blendTurn) != 180)
        facing = (int)(((int64_t)facing + 65536 + ((int64_t)blendLeft * blendTurn * 65536 / 360) / blendLength) %
                       65536);
    m_pDevice3D->PushAndRotateY(1.0f - (float)facing / 65536.0f);

    if (mirrored) {
        const M3DXVector3f flip(-1.0f, 1.0f, 1.0f);
        m_pDevice3D->PushAndScale(&flip);
        m_pDevice3D->SetRenderState(M3DRS_CULLMODE, kCullFront);
    }
    if (CameraMode(*this) == kCameraWalkOut)
        m_pDevice3D->SetRenderState(M3DRS_CULLMODE, kCullBack);

    gl.Disable(m3dgl::LIGHTING);
    if (lod <= 1) {
        g_nCurrentLODLevel = lod;
        CM3DXSkinMesh::s_bEnvMapActive = false;
        gl.Color4f(0.9f, 0.9f, 0.9f, 1.0f);
    } else {
        g_nCurrentLODLevel = 1;
    }

    if (body) {
        if (!body->m_bHasSkin) {
            body->DrawKeyFrame(kit, nullptr);
        } else {
            if (VarsManager::getVar(kVarBumpWhenNear) != 0 && view->m_vProjected.z <= kBumpDepth)
                body->DrawSkin(kit, nullptr, m_pBumpTexture);
            body->DrawSkin(VarsManager::getVar(kVarTexture) != 0 ? kit : nullptr, nullptr, nullptr);
        }
    }

    if (mirrored) {
        m_pDevice3D->SetRenderState(M3DRS_CULLMODE, kCullBack);
        m_pDevice3D->PopMatrix(2);
    } else {
        m_pDevice3D->PopMatrix(1);
    }
    m_pDevice3D->PopMatrix(1);
    g_nCurrentLODLevel = 2;
    return 1;
}

void CAnimationManager::RenderReferees()
{
    if (VarsManager::getVar(kVarReferees) == 0 || !m_pDevice || m_pDevice->GetAIType() != AI_TYPE_NORMAL ||
        !m_pTeamManager)
        return;
    for (int t = 0; t < kOfficials; ++t)
        DrawReferee(m_pTeamManager->GetReferee((REFEREE_TYPE)t), t);
}

void CAnimationManager::DrawReferee(CReferee* r, int)
{
    if (!r || r->m_nAvailable != REFEREE_ON || !m_pDevice3D)
        return;
    m3dgl::Backend& gl = m3dgl::gl();
    gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    r->m_Action.m_bTurnEnded = 0;

    const int action = r->m_Action.m_eAction;
    const int time = r->m_Action.m_nTime;
    if (m_pRefereeController)
        m_pRefereeController->GetAnimationSet(action);
    if (CM3DXAnimationSet* set = static_cast<CM3DXAnimationSet*>(r->m_Action.m_pAnimationSet))
        set->SetTime(time * 2);

    M3DXMatrix world =
        PersonWorld(GetPlayerScaleFromHeight(VarsManager::getVar(kVarRefereeHeight)), r->m_Action.m_vRenderPos);
    m_pDevice3D->PushAndMultWorldMatrix(&world);

    const int type = ((int)r->m_eType >= 0 && (int)r->m_eType < kOfficials) ? (int)r->m_eType : 0;
    const PersonView& view = m_RefereeView[type];
    const M3DXVector3 at = static_cast<IPlayer*>(r)->GetCommonPosition();
    if (!IsPointInView(at) || at.y < kRefereeLowest || view.m_vProjected.z > kRefereeFarDepth) {
        m_pDevice3D->PopMatrix(1);
        return;
    }

    SetupMaterial(choosePlayerAmbient(), kVarDiffuse, kVarSpecular, kVarShininess);
    m_pDevice3D->PushAndRotateY(1.0f - (float)r->m_Action.m_nRenderAngle / 65536.0f);
    const bool mirrored = r->m_Action.m_bMirror != 0;
    if (mirrored) {
        const M3DXVector3f flip(-1.0f, 1.0f, 1.0f);
        m_pDevice3D->PushAndScale(&flip);
        m_pDevice3D->SetRenderState(M3DRS_CULLMODE, kCullFront);
    }

    // Body: linesmen, and officials whose body slot holds the linesman body,
    // change to the close linesman body outside the wide camera modes; the
    // chief shows the detailed body at decisions, injuries and cards.
    const int cm = CameraMode(*this);
    CM3DXSkinMesh* linesman = m_pRefereeMesh[kRefereeLinesmanBody];
    CM3DXSkinMesh* linesmanClose = m_pRefereeMesh[kRefereeLinesmanClose];
    CM3DXSkinMesh* closeChief = m_pRefereeMesh[kRefereeCloseChief];
    CM3DXSkinMesh* body = m_pRefereeMesh[kRefereeChiefBody];
    if (type == REFEREE_TYPE_LINESMAN1 || type == REFEREE_TYPE_LINESMAN2 || body == linesman)
        body = LinesmanFarCamera(cm) ? linesman : linesmanClose;
    if (type == REFEREE_TYPE_CHIEF &&
        (MatchState(*this) == MATCH_STATE_DECISION || cm == kCameraInjury || cm == kCameraCard))
        body = closeChief;

    if (body) {
        if (action == kShowCardAction && time >= kCardShownTime) {
            const bool red = m_pDevice && m_pDevice->m_NewMatchInfo.m_nLastFoulCard == kRedCard;
            body->SetupPatchDP_Card(m_pRefereeCardList.get(), red ? 1 : 0);
        } else {
            body->SetupPatchDP_Card(nullptr, m_nRefereeCard);
        }
        if ((cm > 1 && view.m_vProjected.z < kCloseDepth) || body == closeChief || body == linesmanClose) {
            CM3DXSkinMesh::s_bEnvMapActive = true;
            gl.Enable(m3dgl::LIGHTING);
            g_nCurrentLODLevel = 2;
        } else {
            CM3DXSkinMesh::s_bEnvMapActive = false;
            gl.Disable(m3dgl::LIGHTING);
            g_nCurrentLODLevel = 1;
        }
        g_bDrawReferee = true;
        body->DrawSkin(m_pRefereeTexture[type], nullptr, nullptr);
        CM3DXSkinMesh::s_bEnvMapActive = false;
        g_bDrawReferee = false;
    }

    if (mirrored) {
        m_pDevice3D->SetRenderState(M3DRS_CULLMODE, kCullBack);
        m_pDevice3D->PopMatrix(2);
    } else {
        m_pDevice3D->PopMatrix(1);
    }
    m_pDevice3D->PopMatrix(1);
}
