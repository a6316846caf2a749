/*
 * Prepares, draws and releases the people and objects of a match scene. The Initialize stages bind
 * the device, the clip library, the referee's controller, the player table and the goal nets.
 * RenderAll then draws a live frame and RenderReplayAll one posed from the replay ring, both going
 * from shadows over lit objects and people to blended things, with the OpenGL state carried from
 * one pass to the next. Calls to the game go through Host, which falls back to a small host of its
 * own.
 */
#include "src/game/scene/AnimationManager.h"

#include <cstring>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/KineticGoal.h"
#include "src/system/VarsManager.h"

namespace {

enum {
    kStadiumWideGoal = 16,
    kMatchStateSubstitution = 20,
    kIncomingSubstituteLOD = 4,
    kBallShadowSize = 2600,
    kCleanUpSeconds = 3,
};

// The host used while the game has installed none: it answers what the
// match links can tell (multiplayer and the clock come from the match host)
// and does nothing else.
class CLinkPresenterHost : public IScenePresenterHost {
public:
    // Keeps a pointer to the manager's own base and not to the match host, so a device or match
    // set later is picked up at the next call.
    explicit CLinkPresenterHost(const CAIBase* links) : m_pLinks(links) {}
    bool HasMultiPlayerManager() override
    {
        IMatchHost* host = Match();
        return host && host->HasMultiPlayerManager();
    }
    unsigned GetCurMTime() override
    {
        IMatchHost* host = Match();
        // Without a match the clock reads 0. RenderAll takes that as a clean-up second and so
        // clears unused clips on every frame.
        return host ? (unsigned)host->GetCurMTime() : 0u;
    }
    void SetFpsModify(int) override {}
    void ProfileBegin(const char*) override {}
    void ProfileEnd(const char*) override {}
    bool GetBallNameByIndex(char*, int, int) override { return false; }
    CPlayer* GetIncomingSubstitute() override { return nullptr; }

private:
    IMatchHost* Match() const { return m_pLinks->m_pDevice ? m_pLinks->m_pDevice->m_pGame : nullptr; }
    const CAIBase* m_pLinks;
};

// Deletes the object and nulls the pointer, so that the release methods and the destructor can
// both run over the same pointers without deleting twice.
template <class T>
void DeleteAndClear(T*& p)
{
    delete p;
    p = nullptr;
}

}  // namespace

CAnimationManager::CAnimationManager()
    : m_pGoalNet{}, m_nReplayHead(0), m_nReplayCount(0), m_nReplayCursor(0), m_nReplaySwitch(0),
      m_nControlArrow(0), m_nRefereeCard(0), m_bFreeKickCircle(0), m_pRefereeMesh{}, m_pRefereeTexture{},
      m_nRefereeAppearance(0), m_pCoachAnimManager(nullptr), m_pAudiencesManager(nullptr), m_pPlayerMesh{},
      m_pBallTexture(nullptr), m_pPlayerTable{}, m_bReplayPlaying(0), m_pDevice3D(nullptr), m_nLoadStep(0),
      m_pKitTextures{}, m_nHalfReplayIndex(-1), m_pBenchKitTextures{}, m_nBenchChoice(1),
      m_pRimLightTextures{}
{
    // These records are cleared as raw bytes, so they must stay plain data: a member with a
    // constructor or a virtual function would be overwritten.
    std::memset(m_ReplayRing, 0, sizeof m_ReplayRing);
    std::memset(m_ReplayLineUp, 0, sizeof m_ReplayLineUp);
    std::memset(m_ReplayFrameTime, 0, sizeof m_ReplayFrameTime);
    std::memset(&m_ResumeFrame, 0, sizeof m_ResumeFrame);
    std::memset(&m_CurrentFrame, 0, sizeof m_CurrentFrame);
    std::memset(&m_PreviousFrame, 0, sizeof m_PreviousFrame);
    // The saved replays are large blocks on the heap, each of kSavedReplaySize bytes and zeroed
    // before first use.
    for (auto& buffer : m_SavedReplays) {
        if (!buffer)
            buffer = std::make_unique<uint8_t[]>(kSavedReplaySize);
        std::memset(buffer.get(), 0, kSavedReplaySize);
    }
    // The mirror map and the clips' built-in turns are constant tables of
    // the clip library; nothing is filled at run time.
}

CAnimationManager::~CAnimationManager()
{
    for (CKineticGoal*& net : m_pGoalNet)
        DeleteAndClear(net);
    ReleaseMeshAndTex();
    for (auto& buffer : m_SavedReplays)
        buffer.reset();
    // The clips are freed through the library before their controllers go.
    m_AnimLibrary.Release();
    m_pRefereeController.reset();
    m_pRefereeClipSource.reset();
    DeleteCoachAnimManager();
    DeleteAudiencesManager();
    for (CM3DTexture2*& t : m_pRimLightTextures)
        DeleteAndClear(t);
    for (auto& side : m_CrossPassZones)
        for (s_CrossPassZone& zone : side) {
            zone.m_OwnPlayers.clear();
            zone.m_OtherPlayers.clear();
        }
}

// --- Seams ----------------------------------------------------------------------------

IScenePresenterHost* CAnimationManager::Host()
{
    // An installed host wins. Otherwise the fallback is created on first use and kept, so the
    // result is never null, and a host installed later takes over at the next call.
    if (m_pHost)
        return m_pHost;
    if (!m_pLinkHost)
        m_pLinkHost = std::make_unique<CLinkPresenterHost>(this);
    return m_pLinkHost.get();
}

IMatchAssetLoader* CAnimationManager::AssetLoader()
{
    // Works like Host: the installed loader first, then a file loader made on first use.
    if (m_pAssetLoader)
        return m_pAssetLoader;
    if (!m_pFileLoader)
        m_pFileLoader = std::make_unique<CMatchAssetFileLoader>();
    return m_pFileLoader.get();
}

bool CAnimationManager::HasMultiPlayerManager() { return Host()->HasMultiPlayerManager(); }

// Without a device the answer is 0, the same value that lets RenderLitOthers draw the spectators
// and sets the draw flag in replays.
int CAnimationManager::MatchAIType() const { return m_pDevice ? (int)m_pDevice->GetAIType() : 0; }

int CAnimationManager::CurrentMatchState() const
{
    // -1 stands for no team manager and never equals kMatchStateSubstitution, so the substitute
    // branches are skipped then.
    return m_pTeamManager ? (int)m_pTeamManager->GetShareStatus()->m_eMatchState : -1;
}

// --- Set-up stages ---------------------------------------------------------------------

int CAnimationManager::Initialize(CM3DDevice2* device, int)
{
    // The pointer is only stored here. The drawing code tests it for null before each render state
    // it sets.
    m_pDevice3D = device;
    m_AnimLibrary.Initialize(&m_ClipSource);
    return 0;
}

int CAnimationManager::Initialize2(CM3DDevice2*)
{
    // A new controller per match: the library forgets the old clips first.
    m_AnimLibrary.InitializeReferee(nullptr);
    // The clip source holds a pointer to the controller, so it goes before the next line replaces
    // that controller.
    m_pRefereeClipSource.reset();
    m_pRefereeController = std::make_unique<CM3DXAnimationController>();
    m_pRefereeClipSource = std::make_unique<CControllerClipSource>(m_pRefereeController.get());
    // The library is given the new source only once both objects exist.
    m_AnimLibrary.InitializeReferee(m_pRefereeClipSource.get());
    return 0;
}

// Fills one flat table from both teams, side 0 first: the first slot of side 1 follows the last of
// side 0. The entries point into the teams' own player arrays, so the table must be bound again if
// the teams are replaced. Without a team manager all entries stay null.
void CAnimationManager::BindPlayerTable()
{
    for (int i = 0; i < kPlayers; ++i)
        m_pPlayerTable[i] = nullptr;
    if (!m_pTeamManager)
        return;
    for (int side = 0; side < 2; ++side) {
        CTeam* team = m_pTeamManager->GetTeam(side);
        for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot)
            m_pPlayerTable[side * CTeam::kFieldPlayers + slot] = &team->m_Players[slot];
    }
}

int CAnimationManager::Initialize3(CM3DDevice2*)
{
    // The table is bound before the players are reset, and again at every call, so it follows the
    // current teams.
    BindPlayerTable();
    if (m_pTeamManager) {
        for (int side = 0; side < 2; ++side) {
            CTeam* team = m_pTeamManager->GetTeam(side);
            for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
                CPlayer* p = &team->m_Players[slot];
                // At the centre spot, facing angle 0 (what the player's own
                // position and rotation setters store).
                p->m_Move.m_vPos = M3DXVector3(0, 0, 0);
                // The previous position is reset as well, so that no movement from an earlier
                // match lies between the two.
                p->m_Move.m_vPrevPos = M3DXVector3(0, 0, 0);
                p->m_Move.m_nAngle = 0;
                p->m_Move.m_nDir = 0;
                // The players and officials play their clips from this
                // presenter's library.
                p->SetAnimationLibrary(&m_AnimLibrary);
            }
        }
        // A referee type without an official gives a null pointer and is passed over.
        for (int t = 0; t < REFEREE_TYPE_COUNT; ++t)
            if (CReferee* r = m_pTeamManager->GetReferee((REFEREE_TYPE)t))
                r->SetAnimationLibrary(&m_AnimLibrary);
    }
    // Runs even without a team manager, unlike the resets above.
    LoadKeyFrameInfo();
    return 0;
}

M3DXVector3f CAnimationManager::GoalNetVector(int stadium)
{
    // Only the first component depends on the stadium: kStadiumWideGoal gets 2.1162109375 and
    // every other number 2.1131110.
    return M3DXVector3f(stadium == kStadiumWideGoal ? 2.1162109375f : 2.1131110f, 0.01220703125f, 0.0f);
}

void CAnimationManager::Initialize4(CM3DDevice2*)
{
    // Without a device the stadium counts as 0, which gives the ordinary vector.
    const int stadium = m_pDevice ? m_pDevice->GetMatchInfo()->m_nStadium : 0;
    const M3DXVector3f v = GoalNetVector(stadium);
    // Nets from an earlier call are deleted first, so this stage can be run again for another
    // match.
    for (CKineticGoal*& net : m_pGoalNet)
        DeleteAndClear(net);
    m_pGoalNet[0] = new CKineticGoal(0, v);
    m_pGoalNet[1] = new CKineticGoal(1, v);
    // Each net is updated until it asks for no more or an update returns 0, so this work is
    // finished before the first frame is drawn.
    for (CKineticGoal* net : m_pGoalNet)
        while (net->NeedUpdate() && net->Update() != 0) {
        }
}

void CAnimationManager::InitializeReferee()
{
    // In multiplayer the appearance is not chosen here, and m_nRefereeAppearance keeps the value
    // it already has when the texture is built.
    if (!HasMultiPlayerManager())
        SetRefereeAppearance();
    BuildRefereeTexture();
    m_nRefereeCard = 0;
    SetRefereeCardType(0);
}

// Answers 1 for the nine numbers listed. 4, 5, 9, 11, 13 and everything outside 1 to 14 give 0.
int CAnimationManager::CheckStadiumFlag(int stadium)
{
    switch (stadium) {
    case 1: case 2: case 3: case 6: case 7: case 8: case 10: case 12: case 14:
        return 1;
    default:
        return 0;
    }
}

// Frees the clips and what depends on them, but keeps the device pointer and the player table. The
// manager itself stays alive, so the set-up stages can fill it again.
void CAnimationManager::ReleaseAnimationInfo()
{
    // Every clip of the main controller: the library's, then any other set
    // still registered there.
    m_AnimLibrary.Release();
    // The head of the list is deleted until none is left, which relies on DeleteAnimSet taking the
    // set out of m_pSets.
    while (m_AnimController.m_pSets)
        m_AnimController.DeleteAnimSet(m_AnimController.m_pSets->set);
    for (CKineticGoal*& net : m_pGoalNet)
        DeleteAndClear(net);
    ReleaseCoachAnimManager();
    // The source goes before the controller it points to.
    m_pRefereeClipSource.reset();
    m_pRefereeController.reset();
    ReleaseAudiencesManager();
}

// Collects the clips in use and passes them to the library's method of the same name. A clip that
// is still needed but missing from this list is not reported as playing, so any new user of the
// library's clips has to be added here.
void CAnimationManager::UpdateAndClearAnimationSetArray()
{
    // Room for two clips for each player and for one incoming substitute, and one for each bench
    // seat. mark does not check the bound, so a further source needs a larger array.
    int playing[(kPlayers + 1) * 2 + kBenchSeatCount];
    int n = 0;
    auto mark = [&](const CPlayer* p) {
        if (!p)
            return;
        playing[n++] = p->m_Action.m_nAction;
        // During a blend the clip being left is still in use, so it is listed beside the current
        // one.
        playing[n++] = p->m_Action.m_nBlendFromAction;
    };
    for (const CPlayer* p : m_pPlayerTable)
        mark(p);
    if (CurrentMatchState() == kMatchStateSubstitution)
        mark(Host()->GetIncomingSubstitute());
    // Only seats that are drawn keep their clip in the list.
    for (const BenchSeat& b : m_BenchSeats)
        if (b.m_bDrawn)
            playing[n++] = b.m_nAction;
    m_AnimLibrary.UpdateAndClearAnimationSetArray(playing, n);
}

// --- Frames ------------------------------------------------------------------------------

void CAnimationManager::BeginShadowPass()
{
    // Neither culling nor the depth test is on, so the shadows lie over the ground whatever the
    // depth buffer holds. RenderAll and RenderReplayAll turn the depth test on again afterwards.
    if (m_pDevice3D) {
        m_pDevice3D->SetRenderState(M3DRS_CULLMODE, 0);
        m_pDevice3D->SetRenderState(M3DRS_DEPTHTEST, 0);
    }
    m3dgl::Backend& gl = m3dgl::gl();
    gl.DisableClientState(m3dgl::NORMAL_ARRAY);
    // With the colour array off, the single colour set at the end applies to every vertex.
    gl.DisableClientState(m3dgl::COLOR_ARRAY);
    gl.EnableClientState(m3dgl::VERTEX_ARRAY);
    gl.EnableClientState(m3dgl::TEXTURE_COORD_ARRAY);
    gl.Disable(m3dgl::COLOR_MATERIAL);
    gl.Disable(m3dgl::LIGHTING);
    gl.Enable(m3dgl::TEXTURE_2D);
    // The unit is chosen first because the texture environment and the binding below act on the
    // active unit.
    gl.ActiveTexture(m3dgl::TEXTURE0);
    gl.TexEnvf(m3dgl::TEXTURE_ENV, m3dgl::TEXTURE_ENV_MODE, (float)m3dgl::MODULATE);
    // Without a shadow texture name 0 is bound, which is OpenGL's default texture.
    gl.BindTexture(m3dgl::TEXTURE_2D, m_pShadowTexture ? m_pShadowTexture->GetGLName() : 0u);
    gl.Enable(m3dgl::BLEND);
    // A shadow texel with alpha 0.25 gives a quarter of its own colour and three quarters of the
    // ground's.
    gl.BlendFunc(m3dgl::SRC_ALPHA, m3dgl::ONE_MINUS_SRC_ALPHA);
    // MODULATE multiplies the texture by this colour, so white leaves the texture as it is.
    gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// The blended pass after the people (nets, flags, markers): no colour
// array, blending on, no culling, depth test on, white.
void CAnimationManager::BeginBlendedPass()
{
    m3dgl::Backend& gl = m3dgl::gl();
    gl.DisableClientState(m3dgl::COLOR_ARRAY);
    gl.Enable(m3dgl::BLEND);
    if (m_pDevice3D) {
        m_pDevice3D->SetRenderState(M3DRS_CULLMODE, 0);
        m_pDevice3D->SetRenderState(M3DRS_DEPTHTEST, 1);
    }
    // White again, so that no tint set by an earlier draw reaches the nets and flags.
    gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// The detailed bench people, lit like the players.
void CAnimationManager::RenderLitBenchPlayers(M3DXMatrix* m)
{
    IScenePresenterHost* host = Host();
    M3DXMatrix& matrix = *m;
    host->OnDrawStep("BeginLightsForPlayers", 0);
    // The players' lights were already ended before the blended pass, so the bench people need
    // their own begin and end. Both must stay paired around the draw.
    BeginLightsForPlayers(&matrix);
    host->OnDrawStep("DrawBenchPlayer", 0);
    DrawBenchPlayer(nullptr, 0);
    host->OnDrawStep("EndLightsForPlayers", 0);
    EndLightsForPlayers();
}

// The lit objects other than the people, the same in live and replay
// frames: the ball and the side-line staff under the others' lights. The
// coaches and the close-up spectators have no bodies to draw yet.
void CAnimationManager::RenderLitOthers(M3DXMatrix* m, bool live)
{
    IScenePresenterHost* host = Host();
    m3dgl::Backend& gl = m3dgl::gl();
    M3DXMatrix& matrix = *m;
    // The same flag goes to the begin call, the ball and the end call by address, so a change made
    // by one reaches the next. It must stay a single variable.
    int8_t flag = 1;
    host->OnDrawStep("BeginLightsForOthers", 0);
    BeginLightsForOthers(&flag, &matrix);
    host->OnDrawStep("DrawFootball", 0);
    DrawFootball(&flag, &matrix);
    host->OnDrawStep("SetupMaterial", 0);
    // Set after the ball and before the staff, so the staff do not depend on the material used for
    // the ball.
    SetupMaterial(choosePlayerAmbient(), VAR_DIFFUSE, VAR_SPECULAR, VAR_SHININESS);
    host->OnDrawStep("RenderCameraman", 0);
    RenderCameraman();
    host->OnDrawStep("RenderCameraBig", 0);
    RenderCameraBig(&matrix);
    host->OnDrawStep("RenderSecurity", 0);
    RenderSecurity();
    host->OnDrawStep("RenderBench", 0);
    RenderBench();
    host->OnDrawStep("RenderCoaches", 0);
    RenderCoaches();
    // Whatever the calls above left, blending is off for the spectators and for the people drawn
    // after this method.
    gl.Disable(m3dgl::BLEND);
    // Spectators appear only in live frames with AI type 0; a replay passes false for live.
    if (live && MatchAIType() == 0)
        RenderAudiences();
    host->OnDrawStep("EndLightsForOthers", 0);
    EndLightsForOthers(&flag);
}

// Draws one live frame. The order matters: shadows without depth test first, then solid objects
// and people, then the blended things, which need the depth of the solid ones. OnDrawStep names
// most steps to the host just before they run.
void CAnimationManager::RenderAll(signed char)
{
    IScenePresenterHost* host = Host();
    m3dgl::Backend& gl = m3dgl::gl();

    // 1-2.
    const bool multiplayer = host->HasMultiPlayerManager();
    // The frame rate is requested from the host on every live frame, but only outside multiplayer.
    if (!multiplayer)
        host->SetFpsModify(60);
    host->OnDrawStep("DebugCrossZonesDisplay", 0);
    DebugCrossZonesDisplay();
    CM3DXSkinMesh::s_bEnvMapActive = false;
    M3DXMatrix matrix;
    matrix.LoadIdentity();

    // 3.
    host->OnDrawStep("SortAllPlayerWithDistance", 0);
    // Runs before anything is drawn, with 0 for a live frame; a replay passes 1.
    SortAllPlayerWithDistance(0);
    host->OnDrawStep("UpdateRefereeVisibleStatus", 0);
    UpdateRefereeVisibleStatus();

    // 4-6: shadows.
    BeginShadowPass();
    host->OnDrawStep("DrawFootBallShadow", 0);
    DrawFootBallShadow(&matrix, kBallShadowSize);
    host->ProfileBegin("Render Player Shadows:");
    host->OnDrawStep("DrawBatchPlayerShadow", 0);
    DrawBatchPlayerShadow();
    DrawCoachShadows();
    // Only the first input gets an arrow, and none is drawn while there is no input manager or no
    // input.
    CInput* input = (m_pInputManager && m_pInputManager->GetInputCount() > 0) ? m_pInputManager->m_pInputs[0].get()
                                                                              : nullptr;
    if (input) {
        host->OnDrawStep("DrawPlayerArrow", 0);
        // Drawn inside the shadow pass, so the arrow is blended without a depth test and the
        // people drawn later cover it.
        DrawPlayerArrow(input->GetAssociatePlayer());
    }
    host->ProfileEnd("Render Player Shadows:");

    // 7.
    gl.Disable(m3dgl::BLEND);
    // The solid objects need the depth test that the shadow pass switched off.
    if (m_pDevice3D)
        m_pDevice3D->SetRenderState(M3DRS_DEPTHTEST, 1);
    gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    gl.ShadeModel(m3dgl::SMOOTH);
    gl.LightModelf(m3dgl::LIGHT_MODEL_TWO_SIDE, 0.0f);

    // 8-13: lit objects other than the people.
    RenderLitOthers(&matrix, true);
    host->OnDrawStep("BeginLightsForPlayers", 0);
    BeginLightsForPlayers(&matrix);

    // 14-18: the people.
    host->ProfileBegin("Render Players:");
    // Both the shadow and the blended pass use cull mode 0; the people are drawn with mode 2.
    if (m_pDevice3D)
        m_pDevice3D->SetRenderState(M3DRS_CULLMODE, 2);
    gl.Disable(m3dgl::BLEND);
    host->OnDrawStep("RenderReferees", 0);
    RenderReferees();
    for (CPlayer* p : m_pPlayerTable) {
        host->OnDrawStep("DrawPlayer", 0);
        DrawPlayer(p, 0);
    }
    // The incoming substitute comes from the host and not from the table, so this state needs a
    // draw call of its own, with the level of detail set here.
    if (CurrentMatchState() == kMatchStateSubstitution) {
        if (CPlayer* incoming = host->GetIncomingSubstitute()) {
            if (PersonView* view = GetPlayerView(incoming))
                view->m_nLOD = kIncomingSubstituteLOD;
            host->OnDrawStep("DrawPlayer", 0);
            DrawPlayer(incoming, 0);
        }
    }
    host->ProfileEnd("Render Players:");
    host->OnDrawStep("EndLightsForPlayers", 0);
    EndLightsForPlayers();

    // 19-23: blended things.
    host->ProfileBegin("Render Others:");
    // Starts after all people are drawn, so nets and flags blend over them and are hidden where
    // they lie behind.
    BeginBlendedPass();
    host->OnDrawStep("RenderGoalInMatch", 0);
    RenderGoalInMatch();
    RenderLitBenchPlayers(&matrix);
    host->OnDrawStep("RenderCornerFlag", 0);
    RenderCornerFlag();
    host->OnDrawStep("DrawFootBallDest", 0);
    DrawFootBallDest();
    // Texturing is on for the following steps, whatever DrawFootBallDest left.
    gl.Enable(m3dgl::TEXTURE_2D);
    host->OnDrawStep("RenderFlashLight", 0);
    RenderFlashLight();
    host->OnDrawStep("RenderFreeKickCircle", 0);
    RenderFreeKickCircle();
    if (!multiplayer) {
        host->OnDrawStep("RenderWorldCupFlag", 0);
        RenderWorldCupFlag();
    }
    host->OnDrawStep("RenderAllSlideTrace", 0);
    RenderAllSlideTrace();
    host->ProfileEnd("Render Others:");

    // 24.
    if ((host->GetCurMTime() / 1000u) % kCleanUpSeconds == 0) {
        // The condition holds for a whole second out of three: at 6400 ms, 6 % 3 is 0 and every
        // frame clears, while from 7000 to 8999 ms none does.
        host->OnDrawStep("UpdateAndClearAnimationSetArray", 0);
        UpdateAndClearAnimationSetArray();
    }
}

void CAnimationManager::PoseReplayFrame()
{
    // The ring frame under the cursor poses the people, the ball and the
    // nets, and becomes the current frame.
    if (m_nReplayCursor >= 0 && m_nReplayCursor < kReplayFrames) {
        // A cursor outside the ring leaves the pose and m_CurrentFrame as they were.
        RecoverReplayInfo_OneFrame(&m_ReplayRing[m_nReplayCursor], true);
        m_CurrentFrame = m_ReplayRing[m_nReplayCursor];
    }
}

// Follows the order of RenderAll for a recorded frame, but leaves out the arrow, the incoming
// substitute, the ball's destination, the flash light, the free-kick circle, the spectators and
// the clip clean-up. A change to the shared order usually belongs in both methods.
void CAnimationManager::RenderReplayAll()
{
    IScenePresenterHost* host = Host();
    m3dgl::Backend& gl = m3dgl::gl();

    host->OnDrawStep("DebugCrossZonesDisplay", 0);
    DebugCrossZonesDisplay();
    const bool multiplayer = host->HasMultiPlayerManager();
    M3DXMatrix matrix;
    matrix.LoadIdentity();

    // Must come before the sorting and all drawing, which would otherwise use the positions of the
    // live match.
    PoseReplayFrame();
    host->OnDrawStep("SortAllPlayerWithDistance", 1);
    SortAllPlayerWithDistance(1);
    // Passed on to DrawPlayer: 1 for AI type 0, otherwise 0. Live frames always pass 0.
    const int drawFlag = MatchAIType() == 0 ? 1 : 0;

    BeginShadowPass();
    host->OnDrawStep("DrawFootBallShadow", 0);
    DrawFootBallShadow(&matrix, kBallShadowSize);
    host->OnDrawStep("UpdateRefereeVisibleStatus", 0);
    UpdateRefereeVisibleStatus();
    host->OnDrawStep("DrawBatchPlayerShadow", 0);
    DrawBatchPlayerShadow();
    DrawCoachShadows();

    gl.Disable(m3dgl::BLEND);
    if (m_pDevice3D)
        m_pDevice3D->SetRenderState(M3DRS_DEPTHTEST, 1);
    gl.DisableClientState(m3dgl::COLOR_ARRAY);
    gl.ShadeModel(m3dgl::SMOOTH);
    gl.LightModelf(m3dgl::LIGHT_MODEL_TWO_SIDE, 0.0f);

    // The call leaves blending off, so the people after it are drawn solid without a further
    // switch.
    RenderLitOthers(&matrix, false);

    host->OnDrawStep("BeginLightsForPlayers", 0);
    BeginLightsForPlayers(&matrix);
    if (m_pDevice3D)
        m_pDevice3D->SetRenderState(M3DRS_CULLMODE, 2);
    host->OnDrawStep("RenderReferees", 0);
    RenderReferees();
    for (CPlayer* p : m_pPlayerTable) {
        host->OnDrawStep("DrawPlayer", drawFlag);
        DrawPlayer(p, drawFlag);
    }
    host->OnDrawStep("EndLightsForPlayers", 0);
    EndLightsForPlayers();

    BeginBlendedPass();
    host->OnDrawStep("RenderGoalInReplay", 0);
    // The replay has its own net drawing in place of RenderGoalInMatch; the bench and the flags
    // after it are the same as in a live frame.
    RenderGoalInReplay();
    RenderLitBenchPlayers(&matrix);
    host->OnDrawStep("RenderCornerFlag", 0);
    RenderCornerFlag();
    if (!multiplayer) {
        host->OnDrawStep("RenderWorldCupFlag", 0);
        RenderWorldCupFlag();
    }
    host->OnDrawStep("RenderAllSlideTrace", 0);
    RenderAllSlideTrace();
}

