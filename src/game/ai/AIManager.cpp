/*
 * Owns the objects of a match, creates them one step per call and drives them frame by frame.
 * InitializeAIManagerByStep has to be called until it returns 0, because a late step links the
 * objects that the earlier ones created. From then on Update advances the match, while Render
 * draws the live scene or, between StartReplay and EndReplay, the replay. StepFrame moves either
 * of them on without drawing.
 */
#include "src/game/ai/AIManager.h"

#include "engine/m3d/M3DXSkinMesh.h"
#include "engine/murv/src/SoundManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/contact/PlayerShove.h"
#include "src/game/ai/match/MatchEventLog.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/VarsManager.h"

// Update ratios of a CPU against CPU match. m_nCvCStep is the index into this table and has to
// stay within 0 to 3.
const int32_t CAIManager::CvCRatio[4] = {1, 2, 4, 8};

namespace {

enum {
    kVarEnvMapId = 26,          // tuning variable "ENVMAP_ID"
    kReplayCameraMode = 11,     // camera mode of the instant replay
    kSkipKeyA = 0x8000000,      // keys that skip a replay
    kSkipKeyB = 0x1,
    kSkipAfterFrames = 15,      // the skip key counts after this many frames
    kTapAfterFrames = 2,        // a tap counts after this many frames
    kReplayButtonHalf = 74,     // taps inside -74..74 in x and y do not end a replay
    kSfxReplayEnd = 373,
    kCommentReplayEnded = 27,   // the team manager's commentary event code after a replay
};

// Tests one axis only, so a tap is on the button when both x and y pass: 74 is inside, 75 is
// outside.
bool InReplayButton(int v) { return v >= -kReplayButtonHalf && v <= kReplayButtonHalf; }

// What the replay code of the scene presenter asks of the match: loading a
// squad member into a field slot, the keys and the frame rate of the
// application. It holds no state, so one object serves every presenter.
class CReplayMatchLink : public IReplayMatchLink {
public:
    void LoadOnePlayerData(CTeam* team, int slot, int squadRecord) override
    {
        if (team)
            team->LoadOnePlayerData(slot, squadRecord);
    }
    void ClearKeyPress() override { MatchHost()->ClearKeyPress(); }
    int GetMeasuredFrameRate() override { return MatchHost()->GetMeasuredFrameRate(); }
};
CReplayMatchLink s_replayMatchLink;

}  // namespace

// What the manager asks of the team manager.
namespace AIManagerLinks {

// The functions here accept a null team manager: writes are dropped, the offside test gives false
// and the match state reads 0.
void SetupStatusAndInfo(CTeamManager* tm)
{
    if (tm)
        tm->SetupStatusAndInfo();
}

void SetCommentaryEvent(CTeamManager* tm, int code)
{
    if (tm)
        tm->GetShareStatus()->m_nCommentEvent = code;
}

// The client shows the offside line of a free kick after offside while the
// restart is being replayed.
bool ShowsOffsideLine(CTeamManager* tm)
{
    if (!tm)
        return false;
    const _TeamShareStatus* st = tm->GetShareStatus();
    return st->m_eMatchState == MATCH_STATE_OFFSIDE_FREE_KICK && st->m_ePlacementState == PLACEMENT_STATE_REPLAY &&
           st->m_pOffsideCaught != nullptr;
}

int GetMatchState(CTeamManager* tm) { return tm ? tm->GetShareStatus()->m_eMatchState : 0; }

}  // namespace AIManagerLinks

CAIManager::CAIManager()
    : m_pGame(nullptr), m_pKXCamera(nullptr), m_bPaused(0), m_nPausingPhone(0), m_bInitialized(0), m_nInitStep(0),
      m_nCvCStep(0), m_bReplaySkippable(0), m_nReplayFramesShown(0), m_bReplayPlaying(0), m_bReplaySaved(0),
      m_pSoundManager(nullptr)
{
}

CAIManager::~CAIManager() { ReleaseAIManager(); }

// Each call runs the case of the current step and moves on by one. The default case comes after
// the named steps: it sets up the status, marks the manager initialized and returns 0, which tells
// the caller to stop.
int CAIManager::InitializeAIManagerByStep(CM3DDevice2*)
{
    switch (m_nInitStep) {
    case kCreateDevice:
        // The device's constructor loads the formation and AI data files.
        m_pDevice = std::make_unique<CDevice>();
        m_pDevice->m_pGame = MatchHost();
        // Passes on a sound manager that was set before the device existed; InitializeSoundManager
        // covers the opposite order.
        m_pDevice->SetSoundManager(m_pSoundManager);
        break;
    case kCreatePresenter:
        m_pAnimationManager = std::make_unique<CAnimationManager>();
        m_pAnimationManager->SetReplayMatchLink(&s_replayMatchLink);
        break;
    case kCreateInputManager:
        m_pInputManager = std::make_unique<CInputManager>(this);
        break;
    case kCreateLinkRecord:
        m_pLinkRecord = std::make_unique<CAILinkRecord>();
        m_pLinkRecord->m_nWord = 0;
        break;
    case kCreateShove:
        m_pPlayerShove = std::make_unique<CPlayerShove>();
        break;
    case kCreateBall:
        m_pFootBall = std::make_unique<CFootBall>();
        break;
    case kCreateTeamManager:
        m_pTeamManager = std::make_unique<CTeamManager>();
        break;
    case kTakeCamera:
        // The camera belongs to the match host, so ReleaseAIManager does not delete it.
        m_pKXCamera = MatchHost()->GetKXCamera();
        break;
    case kWire: {
        // The set of links is filled completely before the first CopyLinks, so that no object
        // receives a partial one. These are raw pointers to objects that this manager owns, and
        // they are valid only until ReleaseAIManager.
        CAIBase links;
        links.m_pDevice = m_pDevice.get();
        links.m_pInputManager = m_pInputManager.get();
        links.m_pLinkRecord = m_pLinkRecord.get();
        links.m_pFootBall = m_pFootBall.get();
        links.m_pTeamManager = m_pTeamManager.get();
        links.m_pAnimationManager = m_pAnimationManager.get();
        links.m_pPlayerShove = m_pPlayerShove.get();
        links.m_pKXCamera = m_pKXCamera;
        links.m_pAIManager = this;
        m_pDevice->CopyLinks(links);
        m_pInputManager->CopyLinks(links);
        m_pLinkRecord->CopyLinks(links);
        m_pAnimationManager->CopyLinks(links);
        m_pPlayerShove->CopyLinks(links);
        m_pFootBall->CopyLinks(links);
        m_pTeamManager->CopyLinks(links);
        if (m_pKXCamera)
            m_pKXCamera->CopyLinks(links);
        if (CSoundManager* sound = m_pDevice->GetSoundManager())
            sound->SetTeamManager(m_pTeamManager.get());
        break;
    }
    default:
        AIManagerLinks::SetupStatusAndInfo(m_pTeamManager.get());
        m_bInitialized = 1;
        ++m_nInitStep;
        return 0;
    }
    ++m_nInitStep;
    return (int)kStepsRemain;
}

void CAIManager::InitializeSoundManager(CSoundManager* sound)
{
    m_pSoundManager = sound;
    if (m_pDevice)
        m_pDevice->SetSoundManager(sound);
}

void CAIManager::Update(int record)
{
    if (m_bPaused)
        return;
    // Runs before the clock and the AI move on, so the replay gets the state that the previous
    // update left.
    if (record == 1 && m_pAnimationManager)
        m_pAnimationManager->StorageReplayInfo();
    MatchHost()->UpdateLogicMTime();
    MatchEventLog::NextFrame();
    // A client has its own pair of calls, but the order is the same on both sides: the frame
    // advances first, then the AI runs.
    if (m_pDevice->IsClient())
        m_pDevice->AdvanceFrameForClient();
    else
        m_pDevice->AdvanceFrame();
    if (m_pDevice->IsClient())
        m_pDevice->UpdateAIForClient();
    else
        m_pDevice->UpdateAI();
}

void CAIManager::Render()
{
    // Set on the mesh class rather than on one mesh, and before the branch, so live and replay
    // drawing use the same texture.
    CM3DXSkinMesh::s_pEnvMapTexure = m_pAnimationManager->GetRimLightTexture(VarsManager::getVar(kVarEnvMapId));
    if (!m_bReplayPlaying) {
        Render_Game();
        return;
    }
    Render_Replay();
    // The replay moves on after drawing, so the frame on which it ends has still been shown.
    AdvanceReplay();
}

void CAIManager::AdvanceReplay()
{
    ++m_nReplayFramesShown;
    // For a replay that cannot be skipped only the frame counter grows. This method then neither
    // moves the cursor nor ends the replay, so EndReplay has to be called from elsewhere.
    if (!m_bReplaySkippable || !m_pAnimationManager)
        return;

    IMatchHost* host = MatchHost();
    const bool skipKey = host->IsKeyPressed(kSkipKeyA) || host->IsKeyPressed(kSkipKeyB);
    m_pAnimationManager->ForwardReplayCursor();
    int x = 0, y = 0;
    const bool tap = host->IsTouchBegan(x, y);
    // The counter already includes this frame, so a tap counts from the third frame on and a skip
    // key from the sixteenth. This keeps input from just before the replay from ending it at once.
    const bool tapCounts = tap && m_nReplayFramesShown > kTapAfterFrames;
    const bool end = m_pAnimationManager->IsReplayCursorReachEnd() ||
                     (skipKey && m_nReplayFramesShown > kSkipAfterFrames) ||
                     (tapCounts && !(InReplayButton(x) && InReplayButton(y)));
    if (!end)
        return;
    // The sound needs a tap beside the button at the button's own height. A tap at (100, 0) ends
    // the replay with the sound, one at (0, 100) ends it silently, and one at (0, 0) does not end
    // it.
    if (tapCounts && !InReplayButton(x) && InReplayButton(y) && m_pSoundManager)
        m_pSoundManager->PlaySFX(kSfxReplayEnd, 0, 0);
    EndReplay();
    // Set only when the replay ends through this method; a direct call of EndReplay leaves the
    // commentary event alone.
    AIManagerLinks::SetCommentaryEvent(m_pTeamManager.get(), kCommentReplayEnded);
}

// True only when the match itself went through Update; a paused manager and a replay frame both
// give false.
bool CAIManager::StepFrame()
{
    if (m_bPaused)
        return false;
    if (m_bReplayPlaying) {
        // As Render: the replay frame is posed (what drawing it starts
        // with), then the replay moves on.
        if (m_pAnimationManager)
            m_pAnimationManager->PoseReplayFrame();
        AdvanceReplay();
        return false;
    }
    Update(1);
    return true;
}

void CAIManager::Render_Game()
{
    // A client passes 1 to RenderAll even while paused and adds the offside line and the free kick
    // circle after the scene. Otherwise the argument drops to 0 during a pause.
    if (m_pDevice->IsClient()) {
        m_pAnimationManager->RenderAll(1);
        if (AIManagerLinks::ShowsOffsideLine(m_pTeamManager.get()))
            m_pAnimationManager->RenderOffsideLine();
        m_pAnimationManager->RenderFreeKickCircle();
        return;
    }
    m_pAnimationManager->RenderAll(m_bPaused == 0 ? 1 : 0);
}

void CAIManager::Render_Replay() { m_pAnimationManager->RenderReplayAll(); }

void CAIManager::StartReplay(signed char skippable)
{
    m_bReplaySkippable = skippable;
    m_nReplayFramesShown = 0;
    m_bReplayPlaying = 1;
    MatchEventLog::Event("replay_start");
    if (m_pAnimationManager)
        m_pAnimationManager->StartReplay();
    // The flag limits saving to once until EndReplay clears it, so showing the same replay again
    // before that does not save it twice.
    if (skippable && !m_bReplaySaved) {
        if (m_pAnimationManager)
            m_pAnimationManager->SaveReplayInfo(AIManagerLinks::GetMatchState(m_pTeamManager.get()));
        m_bReplaySaved = 1;
    }
    // EndReplay pops this mode again, so the two calls have to be paired to bring back the earlier
    // camera mode.
    if (m_pKXCamera)
        m_pKXCamera->PushCameraMode(kReplayCameraMode);
}

void CAIManager::EndReplay()
{
    m_bReplaySaved = 0;
    m_bReplayPlaying = 0;
    MatchEventLog::Event("replay_end");
    if (m_pAnimationManager)
        m_pAnimationManager->EndReplay();
    if (m_pKXCamera)
        m_pKXCamera->PopCameraMode();
}

void CAIManager::SetPaused(unsigned char paused, int phone)
{
    m_nPausingPhone = phone;
    m_bPaused = paused;
    // The logic clock stops together with the early return in Update, so match time does not run
    // on during a pause. Resuming restarts the clock but not the music.
    if (paused) {
        if (m_pSoundManager)
            m_pSoundManager->StopBGM();
        MatchHost()->PauseLogicMTime();
    } else {
        MatchHost()->ResumeLogicMTime();
    }
}

bool CAIManager::IsCpuVsCpuMatch() const
{
    return m_pDevice && m_pDevice->GetControlMode() == CONTROL_MODE_CPU_VS_CPU;
}

// Besides reading the ratio, this sets the step back to 0 outside a CPU against CPU match, so a
// ratio of 8 chosen earlier is not carried over.
int CAIManager::GetCvCUpdateRatio()
{
    if (IsCpuVsCpuMatch())
        return CvCRatio[m_nCvCStep];
    m_nCvCStep = 0;
    return 1;
}

// A ratio that is not in the table changes nothing: 4 selects step 2, while 3 is ignored.
void CAIManager::SetCvCUpdateRatio(int ratio)
{
    for (int step = 0; step < 4; ++step) {
        if (CvCRatio[step] == ratio) {
            m_nCvCStep = step;
            return;
        }
    }
}

// Stops at step 3, the ratio 8, instead of wrapping round, which keeps the index inside the table.
void CAIManager::IncreaseCvCUpdateRatio()
{
    if (m_nCvCStep < 3)
        ++m_nCvCStep;
}

void CAIManager::DecreaseCvCUpdateRatio()
{
    if (m_nCvCStep > 0)
        --m_nCvCStep;
}

int CAIManager::LoadMeshAndTexture(CM3DTextureManager* textures)
{
    return m_pAnimationManager ? m_pAnimationManager->LoadMeshAndTexture(textures) : 0;
}

// Can be called again, as the destructor does, because resetting an empty pointer has no effect.
// The objects go one after another while the rest still hold raw links to them, so their
// destructors must not follow a link to an object released earlier.
int CAIManager::ReleaseAIManager()
{
    m_pDevice.reset();
    m_pInputManager.reset();
    m_pLinkRecord.reset();
    m_pFootBall.reset();
    m_pTeamManager.reset();
    m_pAnimationManager.reset();
    m_pPlayerShove.reset();
    return 0;
}
