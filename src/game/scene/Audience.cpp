// One close-up fan: its looks (a body texture with team 0's shirt over it),
// its clip cycle and its draw on the shared body mesh of its kind.
#include "src/game/scene/Audience.h"

#include <cstdio>
#include <vector>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "engine/m3d/MathRandom.h"
#include "engine/render/GraphicsT.h"
#include "engine/render/Image.h"
#include "src/game/Game.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/AudiencesManager.h"
#include "src/game/scene/KitPictures.h"

namespace {

constexpr int kCanvasSide = 256;
// Divisor from m_vPosition to the matrix translation: a coordinate of 8192 gives 2.0.
constexpr float kRenderUnitsPerWorldUnit = 4096.0f;

bool IsMan(AudienceType t) { return t == AUDIENCE_MAN || t == AUDIENCE_MAN_WITH_HORN; }

// The crowd is presentation: it draws from the presentation stream, never from the rules.
int GameRandom(CGame*, int a, int b) { return Math::PresentationRandom(a, b); }

}  // namespace

CAudience::CAudience(CAudiencesManager* manager) : m_pManager(manager) {}

CAudience::~CAudience() = default;

CM3DXSkinMesh* CAudience::GetMesh() { return m_pManager ? m_pManager->GetAudienceMeshByType(m_eType) : nullptr; }

void CAudience::Initialize(AudienceType type, int team, int slot)
{
    // A slot or type out of range falls back to 0 or to a plain man, so later lookups by either
    // stay in range.
    m_nSlot = (slot >= 0 && slot < CAudiencesManager::kSlots) ? slot : 0;
    m_eType = (type >= 0 && type < AUDIENCE_TYPE_COUNT) ? type : AUDIENCE_MAN;
    m_pTexture.reset();
    InitializeTexture(m_eType, team);
}

void CAudience::InitializeTexture(AudienceType type, int team)
{
    CGame* game = m_pManager ? m_pManager->GetGame() : nullptr;
    char bodyName[96];
    if (IsMan(type))
        std::snprintf(bodyName, sizeof bodyName, "audiences\\andience_mesh_men_%d.gtx", GameRandom(game, 1, 6));
    else
        std::snprintf(bodyName, sizeof bodyName, "audiences\\andience_mesh_women_MEA_%d.gtx", GameRandom(game, 2, 6));
    char stripName[128] = {0};
    if (m_pManager && m_pManager->GetPresenter())
        m_pManager->GetPresenter()->GetPlayerStripName(team, stripName, (int)sizeof stripName);
    kitpics::Picture body = kitpics::LoadPicture(bodyName);
    kitpics::Picture strip = stripName[0] ? kitpics::LoadPicture(stripName) : nullptr;

    // The canvas draws straight into this vector, so it must live until the texture is built from
    // it. The zero fill leaves black where no picture is drawn.
    std::vector<uint16_t> pixels((size_t)kCanvasSide * kCanvasSide, 0);
    CMutableImage canvasImage(kCanvasSide, kCanvasSide, kCanvasSide * 2, 16, pixels.data());
    CGraphicsT<unsigned short, 16> canvas;
    canvas.SetImage(&canvasImage);
    if (body)
        canvas.DrawImage(body.get(), 0, 0, 0);
    // The shirt goes on after the body so that it lies on top; with an empty strip name the body
    // picture stays as it is.
    if (strip)
        canvas.DrawImage(strip.get(), 0, 0, 0);
    m_pTexture = std::make_unique<CM3DTexture2>(pixels.data(), kCanvasSide, kCanvasSide, "Player.gtx",
                                                (int)m3dgl::RGB, (int)m3dgl::UNSIGNED_SHORT_5_6_5,
                                                (int)m3dgl::LINEAR_MIPMAP_LINEAR, (int)m3dgl::LINEAR, MIPMAP_GL);
}

// Asking for the set may load the clip from its file. If none comes back the period is 0, so the
// next Update counts the clip as finished, starts it again and so asks once more.
void CAudience::StartAction(AudienceAction action)
{
    m_eCurrentAction = action;
    CM3DXAnimationSet* set = m_pManager ? m_pManager->GetAnimationSet(action) : nullptr;
    m_nPeriod = set ? set->GetPeriod() : 0;
    m_nLoops = 0;
    m_nRotation = IsMan(m_eType) ? 32768 : 0;
    m_nAnimTime = 0;
}

void CAudience::Update()
{
    // A new fan has time 0 and period 0, so its first Update starts the queued action. After that
    // the wrap below keeps the time under the period unless one step is longer than the clip, so a
    // queued action waits until SetFinishedCurrentACtion puts the time on the period.
    if (m_nAnimTime >= m_nPeriod) {
        if (m_eNextAction != AUDIENCE_ACTION_NONE) {
            const AudienceAction next = m_eNextAction;
            m_eNextAction = AUDIENCE_ACTION_NONE;
            StartAction(next);
        } else {
            StartAction(m_eCurrentAction);
        }
        return;
    }
    CGame* game = m_pManager ? m_pManager->GetGame() : nullptr;
    const int ms = game ? game->GetTickTimeOffset(false) : kFrameMs;
    // Multiplying before dividing keeps the precision: 33 ms give 1024 units, 16 ms give 16384 /
    // 33 = 496.
    int t = (int)m_nAnimTime + ms * kTimePerFrame / kFrameMs;
    if (t >= m_nPeriod) {
        // The overshoot carries into the next loop: with period 10240, 10000 + 1024 = 11024
        // becomes 784.
        t -= m_nPeriod;
        ++m_nLoops;
    }
    m_nAnimTime = (uint16_t)t;
}

void CAudience::Render()
{
    if (!m_pManager)
        return;
    // The set is asked for now, never kept: the manager may have dropped
    // and reloaded its clips since the last frame.
    CM3DXAnimationSet* set = m_pManager->GetAnimationSet(m_eCurrentAction);
    CM3DXSkinMesh* mesh = GetMesh();
    CM3DDevice2* device = m_pManager->GetM3DDevice2();
    if (!set || !mesh || !device)
        return;
    // Fans on the same action share one set, so each must put in its own time right before its
    // draw.
    set->SetTime(m_nAnimTime);
    M3DXMatrix world;
    world.DefScale(1.0f);
    float* e = world.GetData();
    e[12] = (float)m_vPosition.x / kRenderUnitsPerWorldUnit;
    e[13] = (float)m_vPosition.y / kRenderUnitsPerWorldUnit;
    e[14] = (float)m_vPosition.z / kRenderUnitsPerWorldUnit;
    device->PushAndMultWorldMatrix(&world);
    device->SetRenderState(M3DRS_CULLMODE, 2);
    // Counts the matrices pushed, so that the pop at the end matches: one for a woman, two for a
    // man, whose rotation is not 0.
    int pushed = 1;
    if (m_nRotation != 0) {
        device->PushAndRotateY((float)m_nRotation / 65536.0f);
        ++pushed;
    }
    // The body mesh is shared by its kind, so each fan hangs its own hair and cap on it before
    // drawing; otherwise it would show those of the fan drawn before. Both getters take the slot,
    // not the type.
    mesh->SetupPatchMesh(m_pManager->GetAudienceHairMeshByType(m_nSlot), 1, MESH_PATCH_0);
    mesh->SetupPatchMesh(m_pManager->GetAudienceCapMeshByType(m_nSlot), 0, MESH_PATCH_1);
    mesh->DrawSkinOrKeyFrame(m_pTexture.get(), nullptr);
    device->PopMatrix(pushed);
}
