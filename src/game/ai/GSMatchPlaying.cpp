#include "src/game/ai/GSMatchPlaying.h"

#include <cstdio>
#include <cstdlib>

#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/MathRandom.h"
#include "engine/m3d/ScreenGeometry.h"
#include "engine/render/ASprite.h"
#include "engine/murv/src/SoundManager.h"
#include "engine/render/Font.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GraphicsGL.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/net/MPMatchStates.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/menus/Menu.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/setup/LoadingMenu.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/CoachInteraction.h"
#include "src/game/scene/Fireworks.h"
#include "src/game/scene/KXCamera.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "engine/m3d/M3DXAnimation.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/officials/RefereePoolEntrance.h"
#include "src/system/Keypad.h"
#include "src/system/TouchScreen.h"
#include "src/system/Touchpad.h"
#include "src/system/VarsManager.h"

int CGSMatchPlaying::s_nPenaltyVibration = 0;
CGSMatchPlaying* CGSMatchPlaying::s_pStadiumOwner = nullptr;

// Developer switch: the interface pass draws the head-up display.
bool g_bShowInterface = true;

namespace {

// Moments reported to the game (the program's debug shots and log).
enum {
    kMomentKickOff = 1,
    kMomentShot = 2,
    kMomentGoal = 4,
    kMomentFullTime = 8,
    kMomentWalkOut = 16,
    kMomentCorner = 32,
    kMomentFreeKick = 64,
    kMomentReplay = 128,
    kMomentHalfTime = 256,
    kMomentOpenPlay = 512,
    kMomentGoalReplay = 1024,
    kMomentFullTimeWhistle = 2048,
    kMomentLoaded = 4096,
    kMomentHalfTimeBreak = 16384,
    kMomentPaused = 32768,
    kMomentSecondHalf = 65536,
};
// Frames into a corner or a free kick before it is reported: the players are
// on their places and the camera has settled by then.
constexpr int kMomentSettleFrames = 30;
// The walk-out is reported once the teams have stood in their line-up for a
// few logic frames: past the stadium's opening view and the tunnel, and
// before the boards of the warm-up cover the pitch. The entrance's steps run
// on the clock, so with long frames it may last only a few hundred logic
// frames; the line-up step comes in every entrance that is not skipped.
constexpr int kMomentWalkOutFrames = 10;
// Frames of uninterrupted play after the kick-off that make "open play".
constexpr int kMomentOpenPlayFrames = 150;

// Camera modes that keep the pause and the controls away.
bool IsStoppageCameraMode(int mode) { return mode == 18 || mode == 19 || mode == 20 || mode == 31; }

// The near plane of the projection (16.16): close in while the players walk
// back to their places and in the two close-up camera modes.
int NearPlaneFor(int matchState, int cameraMode)
{
    return (matchState == MATCH_STATE_REPOSITION || cameraMode == 24 || cameraMode == 34) ? 196 : 655;
}
const int kFarPlane = 1310720;

_TeamShareStatus* ShareStatus(CAIManager* ai)
{
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    return tm ? tm->GetShareStatus() : nullptr;
}

_NewMatchInfo* MatchInfo(CAIManager* ai)
{
    CDevice* d = ai ? ai->GetDevice() : nullptr;
    return d ? d->GetMatchInfo() : nullptr;
}

int ControlMode(CAIManager* ai)
{
    CDevice* d = ai ? ai->GetDevice() : nullptr;
    return d ? d->GetControlMode() : 0;
}

// The coach interaction of a stoppage: its mode, its help screen and whether
// it waits for the user's gesture.
int CoachInteractionMode()
{
    const CCoachInteractionManager* m = CCoachInteractionManager::GetInstance();
    return m ? (int)m->GetInteractionMode() : 0;
}
bool CoachHelpShown()
{
    const CCoachInteractionManager* m = CCoachInteractionManager::GetInstance();
    return m && m->IsInteractionUIHelpMode();
}
bool CoachNeedsOperation()
{
    const CCoachInteractionManager* m = CCoachInteractionManager::GetInstance();
    return m && m->IsNeedUpdateInteractionOperation();
}

}  // namespace

// What the players and officials play their moves from: the scene
// presenter's clip library once its set-up stages have loaded it, otherwise
// (no presenter, or its clips never loaded) the key-frame table and a clip
// library of this state's own over one animation controller.
struct CGSMatchPlaying::MatchClips {
    explicit MatchClips(CAnimationManager* presenter) : m_source(&m_controller)
    {
        if (presenter && presenter->GetAnimationLibrary()->IsLoaded(0)) {
            m_pLibrary = presenter->GetAnimationLibrary();
            return;
        }
        LoadKeyFrameInfo();
        m_library.Initialize(&m_source);
        m_library.InitializeReferee(&m_source);
        m_pLibrary = &m_library;
    }
    ~MatchClips() { m_library.Release(); }
    CM3DXAnimationController m_controller;
    CControllerClipSource m_source;
    CPlayerAnimationLibrary m_library;
    CPlayerAnimationLibrary* m_pLibrary = nullptr;
};

void CGSMatchPlaying::GiveClipsToPeople(bool give)
{
    CTeamManager* tm = m_pAIManager ? m_pAIManager->GetTeamManager() : nullptr;
    if (!tm)
        return;
    if (give && !m_pClips)
        m_pClips = std::make_unique<MatchClips>(m_pAIManager->GetAnimationManager());
    CPlayerAnimationLibrary* library = give ? m_pClips->m_pLibrary : nullptr;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
            CPlayer* p = tm->GetTeam(side)->GetPlayer(i);
            if (!p)
                continue;
            p->SetAnimationLibrary(library);
            if (give)
                p->UpdateRunSpeeds();
        }
    }
    for (int t = 0; t < REFEREE_TYPE_COUNT; ++t)
        if (CReferee* r = tm->GetReferee((REFEREE_TYPE)t))
            r->SetAnimationLibrary(library);
}

// --- Construction ------------------------------------------------------------------

CGSMatchPlaying::CGSMatchPlaying(CGame* game)
    : CGameState(game)
{
    if (!VarsManager::m_pVarMngr)
        VarsManager::createAllVars();
    m_pKXCamera = m_pGame ? m_pGame->GetKXCamera() : nullptr;
    m_pAIManager = m_pGame ? m_pGame->GetAIManager() : nullptr;
    if (m_pAIManager) {
        if (CAnimationManager* presenter = m_pAIManager->GetAnimationManager())
            presenter->BuildCrossPassZones();
        m_pAIManager->SetPaused(0, 0);
    }
    s_nPenaltyVibration = 0;
    InstallInputHooks();
    // The tuning editor's ground texture and tiling edits reach this
    // match's stadium.
    s_pStadiumOwner = this;
    g_varsHooks.replaceGroundTexture = [](const char* fileName) {
        if (s_pStadiumOwner)
            s_pStadiumOwner->m_PlayGround.ReplaceGrassTexture(fileName);
    };
    g_varsHooks.setupStadiumTiling = [] {
        if (s_pStadiumOwner && s_pStadiumOwner->m_PlayGround.IsInitialized())
            s_pStadiumOwner->m_PlayGround.SetupTiling();
    };
    if (CMenuFactory* factory = m_pGame ? m_pGame->GetMenuFactory() : nullptr) {
        factory->ChangeMenu(kMenuLoading);
        m_nLoadingMenu = kMenuLoading;
    }
}

CGSMatchPlaying::~CGSMatchPlaying()
{
    // The people outlive this state: they must not keep its clips.
    if (m_pClips)
        GiveClipsToPeople(false);
    if (m_pAIManager) {
        m_pAIManager->SetPaused(0, 0);
        // The match's scene assets and clips go with the match.
        if (CAnimationManager* presenter = m_pAIManager->GetAnimationManager()) {
            presenter->ReleaseMeshAndTex();
            presenter->ReleaseAnimationInfo();
        }
    }
    CFireworksManager::Destory();
    CCoachInteractionManager::Destory();
    if (s_pStadiumOwner == this) {
        s_pStadiumOwner = nullptr;
        g_varsHooks.replaceGroundTexture = nullptr;
        g_varsHooks.setupStadiumTiling = nullptr;
    }
    if (m_pKXCamera)
        m_pKXCamera->ResetCameraModeStack();
}

void CGSMatchPlaying::Release() {}

// --- Pure rules ------------------------------------------------------------------------

bool CGSMatchPlaying::SubstitutionBoardShown(int matchState, bool pending, bool cpuSubstitution, bool replay)
{
    return pending && !replay && (matchState == MATCH_STATE_SUBSTITUTION || cpuSubstitution);
}

bool CGSMatchPlaying::PauseAllowed(int matchState, int placementState, int cameraMode, bool watchingSavedReplay)
{
    switch (matchState) {
    case MATCH_STATE_HALF_END:
    case MATCH_STATE_CARD:
    case MATCH_STATE_BETWEEN_PERIODS:
    case MATCH_STATE_HALF_TIME_REPLAY:
    case MATCH_STATE_ENTRANCE:
    case MATCH_STATE_UNUSED_16:
    case MATCH_STATE_INTERACTION:
    case MATCH_STATE_DECISION:
        return false;
    default:
        break;
    }
    if (cameraMode == 10 || watchingSavedReplay)
        return false;
    // The instant replays of a goal and of a goal kick.
    if ((matchState == MATCH_STATE_GOAL || matchState == MATCH_STATE_GOAL_KICK) && placementState == 1)
        return false;
    return true;
}

bool CGSMatchPlaying::MenuCoversScene(int menuId)
{
    switch (menuId) {
    case 6: case 7: case 9: case 23: case 29: case 34: case 50: case 106:
        return true;
    default:
        return false;
    }
}

bool CGSMatchPlaying::SceneVisible(int phase, bool resumeFlag, int menuId, int matchState,
                                   int framesSinceSetMatchState, bool historyChallenge)
{
    if (phase == PHASE_RUNNING || resumeFlag)
        return true;
    if (phase == PHASE_PAUSED && !MenuCoversScene(menuId))
        return true;
    if (matchState == MATCH_STATE_BETWEEN_PERIODS && (framesSinceSetMatchState == 1 || framesSinceSetMatchState == 2))
        return true;
    return historyChallenge && menuId == kMenuConfirm;
}

int CGSMatchPlaying::AllowedProtestGestures(int mode)
{
    static const int kAllowed[4] = {12, 56, 12, 10};
    return (mode >= 0 && mode < 4) ? kAllowed[mode] : 0;
}

int CGSMatchPlaying::StepCoachDrag(bool touching, int x, int y)
{
    if (touching) {
        if (m_bDragTouching && (x != m_nDragLastX || y != m_nDragLastY)) {
            if (m_nDragStartX < 0) {
                m_nDragStartX = m_nDragLastX;
                m_nDragStartY = m_nDragLastY;
            }
            const int dx = x - m_nDragLastX;
            const int dy = y - m_nDragLastY;
            if (std::abs(dx) <= std::abs(dy))
                m_nDragDir = 0;
            else
                m_nDragDir = dx > 0 ? 5 : 4;
        }
        m_bDragTouching = true;
        m_nDragLastX = x;
        m_nDragLastY = y;
        return 0;
    }
    int result = 0;
    if (m_bDragTouching) {
        // A release: the swipe counts when it went far enough sideways.
        result = m_nDragDir;
        if (m_nDragStartX < 0 || std::abs(m_nDragLastX - m_nDragStartX) < kDragMinDx)
            result = 0;
    }
    m_bDragTouching = false;
    m_nDragStartX = m_nDragStartY = -1;
    m_nDragDir = 0;
    return result;
}

int CGSMatchPlaying::ApplyProtest(int kind, int r, uint8_t& outrage, int32_t& cardKind)
{
    auto raise = [&outrage](int by) {
        const int v = outrage + by;
        outrage = (uint8_t)(v > 99 ? 99 : v);
    };
    if (kind == 1) {
        raise(15);
        if (r == 0)
            cardKind = 1;
    } else if (kind == 2) {
        raise(20);
        if (r <= 1)
            cardKind = 1;
    }
    return cardKind;
}

// --- Pause ---------------------------------------------------------------------------------

bool CGSMatchPlaying::CanPauseBeShown() const
{
    const _TeamShareStatus* s = ShareStatus(m_pAIManager);
    if (!s)
        return m_bCanPause;
    const int cameraMode = m_pKXCamera ? m_pKXCamera->GetCameraMode() : 0;
    const bool watching = m_pGame && m_pGame->m_bWatchingStoredReplay;
    return m_bCanPause && PauseAllowed(s->m_eMatchState, s->m_ePlacementState, cameraMode, watching);
}

void CGSMatchPlaying::DoPause()
{
    m_nPhase = PHASE_PAUSED;
    if (CSoundManager* sound = m_pGame->GetSoundManager()) {
        sound->Pause(m_pGame->GetCurMTime());
        sound->PlaySFX(kSfxPause, 1, 0);
    }
    if (CMenuFactory* factory = m_pGame->GetMenuFactory())
        factory->ChangeMenu(kMenuPause, 0, 0, 10);
    if (!m_pGame->GetMultiPlayerManager() && m_pAIManager)
        m_pAIManager->SetPaused(1, 0);
    if (!(m_nMomentsSeen & kMomentPaused)) {
        m_nMomentsSeen |= kMomentPaused;
        m_pGame->ReportMatchMoment("paused");
    }
}

void CGSMatchPlaying::BeginPauseCountDown()
{
    m_bPauseCountDown = true;
    m_nPauseRemainMs = kPauseCountDownMs;
    m_nPauseStamp = 0;
}

bool CGSMatchPlaying::WaitsForOtherPhonesPause() const
{
    CMultiPlayerManager3* mp = m_pGame->GetMultiPlayerManager();
    return mp && m_bPauseCountDown && m_bPauseRequest == 0 && mp->m_nCurState != 15 &&
           (CMultiPlayerManager3::m_iNetworkMode == 3 || !mp->m_bIsParent);
}

void CGSMatchPlaying::DrawOtherPhonePause(CGraphics* g, ASprite* pauseSheet, CFont* font, int remainMs, int tick)
{
    if (!g)
        return;
    g->m_color = 0xA0000000;
    g->FillRect(0, 0, 854, 480);
    g->m_color = 0xFFFFFFFF;
    if (pauseSheet && (tick / 8) % 2 == 0)
        pauseSheet->PaintFrame(g, 17, 427 - 24, 200, 0, 0, 0);
    if (font && remainMs > 0) {
        char seconds[8];
        std::snprintf(seconds, sizeof seconds, "%02d", (remainMs + 999) / 1000 % 100);
        font->DrawString(g, seconds, 427 - 12, 270, 0);
    }
}

void CGSMatchPlaying::UpdateOnPause()
{
    // Waiting for the other phone's pause: its screen runs there.
    if (WaitsForOtherPhonesPause())
        return;
    CMenuFactory* factory = m_pGame->GetMenuFactory();
    if (factory)
        factory->UpdateMenu();

    // The statistics screen between periods resumes the match (or ends it)
    // itself when the player goes on.
    const int menu = factory ? factory->GetCurrentMenuId() : kMenuStatistics;
    if (m_nPhase == PHASE_PAUSED && menu == kMenuStatistics)
        ++m_nStatisticsFrames;
    else
        m_nStatisticsFrames = 0;
}

void CGSMatchPlaying::RenderOnPause()
{
    if (WaitsForOtherPhonesPause())
        return;
    if (CMenuFactory* factory = m_pGame->GetMenuFactory())
        factory->PaintMenu();
}

void CGSMatchPlaying::ReportFullTime()
{
    CTeamManager* tm = m_pAIManager ? m_pAIManager->GetTeamManager() : nullptr;
    if (!tm || !tm->GetTeam(0) || !tm->GetTeam(1))
        return;
    const _MatchFigures& a = tm->GetFigures(0);
    const _MatchFigures& b = tm->GetFigures(1);
    std::printf("full time: score %d %d shots %d %d on target %d %d corners %d %d\n", (int)tm->GetTeam(0)->m_iGoals,
                (int)tm->GetTeam(1)->m_iGoals, (int)a.m_nShots, (int)b.m_nShots, (int)a.m_nShotsOnTarget,
                (int)b.m_nShotsOnTarget, (int)a.m_nCorners, (int)b.m_nCorners);
    std::printf("full time: frame hash %016llx after %d logic frames\n", (unsigned long long)m_frameHash.Hash(),
                m_frameHash.Frames());
    if (CMultiPlayerManager3* mp = m_pGame->GetMultiPlayerManager())
        std::fputs(mp->m_OpenPlay.Report(mp->m_bIsParent != 0).c_str(), stdout);
    std::fflush(stdout);
}

void CGSMatchPlaying::ReportHomeLineUp(const char* when)
{
    CTeamManager* tm = m_pAIManager ? m_pAIManager->GetTeamManager() : nullptr;
    CDevice* d = m_pAIManager ? m_pAIManager->GetDevice() : nullptr;
    CTeam* team = tm ? tm->GetTeam(0) : nullptr;
    if (!team || !d)
        return;
    const int formation = team->m_iFormation;
    const _TeamFormation* f = (formation >= 0 && formation < 24) ? d->GetTeamFormationInfo(formation) : nullptr;
    char shape[8] = "?";
    if (f)
        std::snprintf(shape, sizeof shape, "%c-%c-%c", f->m_cDefenders, f->m_cMidfielders, f->m_cForwards);
    std::string line = std::string(when) + ": home formation " + std::to_string(formation) + " (" + shape +
                       "), on the pitch:";
    for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
        const int r = team->m_LineUp[k].squadRecord;
        if (r < CTeam::kSquadSize) {
            char name[20];
            std::snprintf(name, sizeof name, "%.16s", team->m_SquadPlayers[r].Name());
            line += " " + std::to_string(r) + ":" + name;
        }
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void CGSMatchPlaying::EndPeriodBreak()
{
    m_nStatisticsFrames = 0;
    CTeamManager* tm = m_pAIManager ? m_pAIManager->GetTeamManager() : nullptr;
    _TeamShareStatus* s = tm ? tm->GetShareStatus() : nullptr;
    // A session's client leaves its statistics when the host has: the host's
    // kick-off may already have moved the client's match state on, which
    // does not mean the match is over.
    CMultiPlayerManager3* mp = m_pGame->GetMultiPlayerManager();
    const bool inBreak = s && (s->m_eMatchState == MATCH_STATE_BETWEEN_PERIODS || (mp && !mp->m_bIsParent));
    if (!tm || !inBreak || tm->CanEndMatch()) {
        if (!(m_nMomentsSeen & kMomentFullTime)) {
            m_nMomentsSeen |= kMomentFullTime;
            ReportFullTime();
            m_pGame->ReportMatchMoment("fulltime");
        }
        m_pGame->SetGameState(CGameState::GS_MENU);
        if (CMenuFactory* factory = m_pGame->GetMenuFactory())
            factory->ChangeMenu(0);
        return;
    }
    tm->ResumeAfterBreak();
    m_nPhase = PHASE_RUNNING;
    if (m_pAIManager)
        m_pAIManager->SetPaused(0, 0);
}

void CGSMatchPlaying::ShowHistoryChallengeInfo()
{
    m_nPhase = PHASE_PAUSED;
    // The confirmation screen reads why it was opened from the flow word;
    // until that screen exists the stand-in is opened plainly.
    if (CMenuFactory* factory = m_pGame->GetMenuFactory())
        factory->ChangeMenu(kMenuConfirm, 0, 0, 10);
    if (CSoundManager* sound = m_pGame->GetSoundManager())
        sound->StopBGM();
    if (m_pAIManager)
        m_pAIManager->SetPaused(1, 0);
}

// --- Camera ---------------------------------------------------------------------------------

void CGSMatchPlaying::UpdateCamera()
{
    CKXCamera* c = m_pKXCamera;
    if (!c)
        return;
    c->UpdateCamera();
    const _TeamShareStatus* s = ShareStatus(m_pAIManager);
    const int matchState = s ? s->m_eMatchState : 0;
    // The 3D device (the people's visibility, the nets' depth) takes the
    // camera's view in scene units.
    if (CM3DDevice2* device3D = m_pGame->GetM3DDevice2()) {
        m_matView = c->GetViewMatrix();
        device3D->SetTransform(M3DTS_VIEW, &m_matView);
    }
    if (OpenGLES::OpenGLESContext* gl = g_pGL) {
        gl->glMatrixMode(GL_MODELVIEW);
        gl->glLoadIdentity();
    }
    // The projection camera looks from the eye at the look-at in match units.
    if (GL3DCamera* camera = m_pGame->GetGLCamera()) {
        camera->SetNearFarPlane(NearPlaneFor(matchState, c->GetCameraMode()), kFarPlane);
        camera->SetLookAt(c->GetEyePos(), c->GetLookAtPos());
    }
}

// --- Coach protest ---------------------------------------------------------------------------

int CGSMatchPlaying::ParseCoachDrag()
{
    CTouchpad* pad = m_pGame->GetTouchpad();
    if (!pad)
        return StepCoachDrag(false, 0, 0);
    const stTouchPoint p = pad->GetPoint();
    return StepCoachDrag(pad->IsPressed(), p.x, p.y);
}

int CGSMatchPlaying::ReCalcFoulType(unsigned char kind)
{
    _NewMatchInfo* info = MatchInfo(m_pAIManager);
    const int r = Math::Random(0, 4);
    if (!info)
        return 0;
    return ApplyProtest(kind, r, info->m_nRefereeOutrage, info->m_nLastFoulCard);
}

void CGSMatchPlaying::UpdateInteraction()
{
    _NewMatchInfo* info = MatchInfo(m_pAIManager);
    _TeamShareStatus* s = ShareStatus(m_pAIManager);
    if (!info || !s)
        return;
    if (m_bInteractionDone && !CoachNeedsOperation() && !CoachHelpShown())
        return;
    const int mode = CoachInteractionMode();
    const int allowed = AllowedProtestGestures(mode);
    if (m_bInteractionDone || CoachHelpShown())
        return;
    CTouchScreen* ts = m_pGame->GetTouchScreen();
    if (ts)
        ts->Update(0);
    // A swipe, else a jolt of the phone.
    int g = ParseCoachDrag();
    if (g == 0 && ts)
        g = ts->ParseCoachAccelerometer();
    if (g <= 0 || !(allowed & (1 << g)))
        return;
    switch (g) {
    case 1:
        info->m_nCoachProtest = 2;
        info->m_nLastFoulCard = ReCalcFoulType(2);
        break;
    case 2:
        info->m_nCoachProtest = 1;
        info->m_nLastFoulCard = ReCalcFoulType(1);
        break;
    case 3:
        info->m_nCoachProtest = 3;
        break;
    case 4:
        info->m_nCoachProtest = 5;
        info->m_nLastFoulCard = ReCalcFoulType(3);
        break;
    case 5:
        info->m_nCoachProtest = 4;
        info->m_nLastFoulCard = ReCalcFoulType(3);
        break;
    default:
        return;
    }
    s->m_nFramesSinceSetMatchState = 0;
    m_bInteractionDone = 1;
}

// --- Focus player and radar ------------------------------------------------------------------

CPlayer* CGSMatchPlaying::GetFocusPlayer()
{
    CInputManager* inputs = m_pAIManager ? m_pAIManager->GetInputManager() : nullptr;
    CInput* input = inputs ? inputs->GetInput(0) : nullptr;
    return input ? input->GetAssociatePlayer() : nullptr;
}

void CGSMatchPlaying::UpdateMenu(CPlayer* focus) { UpdateRadar(focus); }
void CGSMatchPlaying::RenderMenu(CPlayer* focus) { RenderRadar(focus); }

void CGSMatchPlaying::UpdatePenaltyVibration()
{
    const _TeamShareStatus* s = ShareStatus(m_pAIManager);
    if (!s || s->m_eMatchState != MATCH_STATE_PENALTY || !s->m_bPenalty)
        return;
    s_nPenaltyVibration = s_nPenaltyVibration >= kPenaltyVibrationMax ? 1 : s_nPenaltyVibration + 1;
}

// --- Update ------------------------------------------------------------------------------------

void CGSMatchPlaying::Update()
{
    CMultiPlayerManager3* mp = m_pGame->GetMultiPlayerManager();
    if (!mp) {
        UpdateFreekickDefence();
        SpeakCurTimeScoreComments();
    } else {
        if (mp->m_nCurState == 8) {
            mp->UpdateMPManager();
            return;
        }
        if (!mp->m_bIsParent && m_pAIManager && !m_pAIManager->IsPaused()) {
            if (CTeamManager* tm = m_pAIManager->GetTeamManager())
                tm->UpdatePlacementForClient();
        }
        UpdateFreekickDefence();
        if (mp->m_bIsParent)
            SpeakCurTimeScoreComments();
    }

    VarsManager::handleVars();
    if (VarsManager::m_bVarSettingIsActivated)
        return;

    if (m_nPhase == PHASE_LOADING)
        return;
    CTouchScreen* touch = m_pGame->GetTouchScreen();
    if (m_nPhase == PHASE_PAUSED) {
        m_bPausedBefore = true;
        UpdateOnPause();
        return;
    }
    if (m_bPausedBefore && m_nPhase == PHASE_RUNNING) {
        m_bPausedBefore = false;
        ReportHomeLineUp("match goes on");
    }
    if (m_nPhase != PHASE_RUNNING || !m_pAIManager)
        return;

    CTeamManager* tm = m_pAIManager->GetTeamManager();
    _TeamShareStatus* s = tm ? tm->GetShareStatus() : nullptr;
    if (!s)
        return;
    IMatchHost::Flags& flags = MatchHost()->m_flags;
    if (!m_pClips)
        GiveClipsToPeople(true);

    // a. Penalty vibration; the walk-out's fireworks.
    UpdatePenaltyVibration();
    if (CFireworksManager::IsShowing(s->m_eMatchState, m_pKXCamera))
        CFireworksManager::Update();

    // b. End of a period: the statistics screen (or, in a shoot-out alone,
    // the rematch screen).
    // A session's client opens it once the host's result (score and
    // statistics) has reached its match, once for each result state.
    bool breakStarts = s->m_eMatchState == MATCH_STATE_BETWEEN_PERIODS && s->m_nFramesSinceSetMatchState == 2;
    if (mp && !mp->m_bIsParent) {
        const auto* result = dynamic_cast<const CMPM3State_Result*>(mp->m_pCurState);
        const int resultState = mp->GetStateObjectsCreated(MPM3_STATE_RESULT);
        breakStarts = s->m_eMatchState == MATCH_STATE_BETWEEN_PERIODS && s->m_nFramesSinceSetMatchState >= 2 &&
                      result && result->m_nResultsApplied > 0 && m_nBreakShownResult != resultState;
        if (breakStarts)
            m_nBreakShownResult = resultState;
    }
    if (breakStarts) {
        CMenuFactory* factory = m_pGame->GetMenuFactory();
        if (flags.penaltyShootOutMode) {
            if (factory)
                factory->ChangeMenu(kMenuRematch, 0, 0, 0);
            m_pGame->SetGameState(CGameState::GS_MENU);
            if (_NewMatchInfo* info = MatchInfo(m_pAIManager)) {
                for (int i = 0; i < _NewMatchInfo::kSlots; ++i) {
                    info->m_Squad[0][i].m_Bytes[4] = 0;
                    info->m_Squad[1][i].m_Bytes[0] = 0;
                    info->m_Squad[1][i].m_Bytes[1] = 0;
                    info->m_SlotByte[0][i] = 0;
                    info->m_SlotByte[1][i] = 0;
                }
            }
        } else {
            if (factory)
                factory->ChangeMenu(kMenuStatistics, 0, 0, 10);
            if (CSoundManager* sound = m_pGame->GetSoundManager())
                sound->PlaySFX(kSfxStatistics, 1, 0);
            if (!tm->CanEndMatch() && s->m_nPeriod == MATCH_PERIOD_FIRST_HALF &&
                !(m_nMomentsSeen & kMomentHalfTimeBreak)) {
                m_nMomentsSeen |= kMomentHalfTimeBreak;
                m_pGame->ReportMatchMoment("halftimestats");
            }
            if (tm->CanEndMatch() && !(m_nMomentsSeen & kMomentFullTime)) {
                m_nMomentsSeen |= kMomentFullTime;
                ReportFullTime();
                m_pGame->ReportMatchMoment("fulltime");
            }
        }
        m_nStatisticsFrames = 0;
        m_nPhase = PHASE_PAUSED;
        return;
    }

    // c. The pause key (released this frame) and the two-phone count-down.
    const bool pauseKey = !m_bPauseCountDown && m_pGame->IsKeyReleased(kPauseKey) && !m_pAIManager->IsPaused() &&
                          !(mp && mp->m_nCurState == 7);
    if (mp && m_bPauseCountDown && mp->m_nCurState != 7 && CanPauseBeShown()) {
        const int now = m_pGame->GetCurMTime();
        if (m_nPauseStamp != 0) {
            m_nPauseRemainMs -= now - m_nPauseStamp;
            if (m_nPauseRemainMs < 0)
                m_nPauseRemainMs = 0;
        }
        m_nPauseStamp = now;
        if (m_nPauseRemainMs == 0 && mp->m_bIsParent) {
            if (m_nPauseRequester == 0) {
                mp->SetPauseByParent(1);
                DoPause();
            }
        }
    }

    // d. Pause, protest or training.
    if (!m_bTraining) {
        if (!flags.firstStart && pauseKey && CanPauseBeShown()) {
            if (!mp) {
                DoPause();
            } else {
                BeginPauseCountDown();
                if (mp->m_bIsParent)
                    m_nPauseRequester = 0;
            }
        } else if ((s->m_eMatchState == MATCH_STATE_INTERACTION || s->m_eMatchState == MATCH_STATE_DECISION) &&
                   s->m_ePlacementState == 7) {
            UpdateInteraction();
        } else if (s->m_eMatchState != MATCH_STATE_INTERACTION && s->m_eMatchState != MATCH_STATE_DECISION) {
            m_bInteractionDone = 0;
        }
    } else {
        UpdateTraining();
    }
    if (m_nPhase != PHASE_RUNNING)
        return;

    // e. A saved replay being watched starts at once.
    if (m_pGame->m_bWatchingStoredReplay && !m_pAIManager->m_bReplayPlaying) {
        if (m_pKXCamera)
            m_pKXCamera->ResetCameraModeStack(1);
        s->m_eMatchState = MATCH_STATE_NORMAL;
        StartReplay();
        m_nWatchedReplayMode = 2;
    }

    // f. Half-time replays: the highlights of the half the presenter kept,
    // one after the other; without any the break goes on to the statistics.
    if (s->m_eMatchState == MATCH_STATE_HALF_TIME_REPLAY && !m_bHalfReplayShown) {
        CAnimationManager* presenter = m_pAIManager->GetAnimationManager();
        bool playing = false;
        if (presenter && presenter->m_nGoalHighlights + presenter->m_nOtherHighlights > 0) {
            presenter->StartReplayInHalfMatch();
            m_bHalfReplayShown = 1;
            if (CSoundManager* sound = m_pGame->GetSoundManager()) {
                sound->Stop(2);
                sound->Stop(3);
            }
            m_nMatchTimeBackup = (int)s->m_uMatchTime;
            m_pAIManager->StartReplay(0);
            m_nReplayMode = kReplayNone;
            m_bHalfHighlights = true;
            m_nHighlightsShown = 1;
            if (presenter->SwitchToNextReplay(true) && !flags.penaltyShootOutMode) {
                m_bHalfReplayContinue = 0;
                playing = true;
            }
        }
        if (!playing) {
            if (m_pAIManager->m_bReplayPlaying)
                m_pAIManager->EndReplay();
            if (m_bHalfHighlights && presenter)
                presenter->EndReplayInHalfMatch();
            m_bHalfHighlights = false;
            m_bHalfReplayShown = 0;
            tm->SetMatchState(MATCH_STATE_BETWEEN_PERIODS, nullptr, -1, -1);
        }
    }

    // g. One logic frame, or the replay.
    if (!m_pAIManager->m_bReplayPlaying) {
        if (touch) {
            int mode = 0;
            if (s->m_eMatchState == MATCH_STATE_THROW_IN) {
                const CPlayer* holder = m_pAIManager->GetFootBall() ? m_pAIManager->GetFootBall()->GetCapture()
                                                                    : nullptr;
                const int side = holder && holder->m_pTeam ? holder->m_pTeam->m_iTeamIndex : -1;
                if (side >= 0 && side == CTRL_TEAM_GAMEPLAY())
                    mode = 2;
            }
            touch->Update(mode);
        }
        UpdateTips();
        if (!CoachHelpShown()) {
            if (!m_bFrameHashStarted) {
                m_bFrameHashStarted = true;
                // The test aid's match seed: the rules' numbers of this match
                // start from it here, as the match runner's do.
                uint32_t seed = 0;
                if (m_pGame->GetMatchSeed(seed))
                    Math::SeedRandom(seed);
                m_frameHash.Start(m_pAIManager);
                MatchFrameHash::SaveSetUp(m_pAIManager);
            }
            m_pAIManager->Update(1);
            m_frameHash.Frame(m_pAIManager);
            MatchFrameHash::Trace(m_frameHash.Frames(), m_pAIManager);
            NoteMatchMoments();
        }
    } else {
        UpdateReplay();
    }

    // h. Radar and weather.
    UpdateMenu(GetFocusPlayer());
    if (m_nWeather == kWeatherRain) {
        UpdateRain();
        UpdateRainrop();
    } else if (m_nWeather == kWeatherSnow) {
        UpdateSnow();
    }
}

void CGSMatchPlaying::NoteMatchMoments()
{
    CTeamManager* tm = m_pAIManager ? m_pAIManager->GetTeamManager() : nullptr;
    CFootBall* ball = m_pAIManager ? m_pAIManager->GetFootBall() : nullptr;
    if (!tm || !ball)
        return;
    const _TeamShareStatus* s = tm->GetShareStatus();
    if (!(m_nMomentsSeen & kMomentKickOff) && s->m_eMatchState == MATCH_STATE_NORMAL &&
        s->m_ePrevMatchState == MATCH_STATE_KICK_OFF) {
        m_nMomentsSeen |= kMomentKickOff;
        std::printf("kick-off: frame hash %016llx after %d logic frames\n", (unsigned long long)m_frameHash.Hash(),
                    m_frameHash.Frames());
        m_pGame->ReportMatchMoment("kickoff");
        ReportHomeLineUp("match kicks off");
    }
    // The first logic frame of the second half: the hash over the whole
    // first half (the match runner prints it at the same frame), and the
    // moment "secondhalf".
    if (!(m_nMomentsSeen & kMomentSecondHalf) && s->m_nPeriod == MATCH_PERIOD_SECOND_HALF) {
        m_nMomentsSeen |= kMomentSecondHalf;
        std::printf("second half: frame hash %016llx after %d logic frames\n", (unsigned long long)m_frameHash.Hash(),
                    m_frameHash.Frames());
        m_pGame->ReportMatchMoment("secondhalf");
    }
    // The home side's line-up or formation changed (a substitution, a new
    // formation from the screens): one line, as at the kick-off.
    if (m_nMomentsSeen & kMomentKickOff) {
        CTeam* home = tm->GetTeam(0);
        // Unsigned: the hash wraps around.
        unsigned sig = (unsigned)home->m_iFormation;
        for (int k = 0; k < CTeam::kFieldPlayers; ++k)
            sig = sig * 31u + (unsigned)home->m_LineUp[k].squadRecord;
        if (!m_bHomeLineUpKnown || m_nHomeLineUpSignature != sig) {
            if (m_bHomeLineUpKnown)
                ReportHomeLineUp("home line-up changes");
            m_nHomeLineUpSignature = sig;
            m_bHomeLineUpKnown = true;
        }
    }
    const int kicks = ball->GetStatus().m_nKickCounter;
    if (!(m_nMomentsSeen & kMomentShot) && kicks != m_nShotsSeen) {
        const int bs = ball->GetBallState();
        if (bs == FOOTBALL_STATE_SHOOT || bs == FOOTBALL_STATE_LOB_SHOOT || bs == FOOTBALL_STATE_OVERHEAD) {
            m_nMomentsSeen |= kMomentShot;
            m_pGame->ReportMatchMoment("shot");
        }
    }
    m_nShotsSeen = kicks;
    if (!(m_nMomentsSeen & kMomentGoal) && tm->GetTeam(0)->m_iGoals + tm->GetTeam(1)->m_iGoals > 0) {
        m_nMomentsSeen |= kMomentGoal;
        m_pGame->ReportMatchMoment("goal");
    }

    // The first logic frame after the loading; the walk-out, the first corner
    // and the first free kick, once the scene has settled; open play once
    // the ball has been in play for a while after the kick-off; the first
    // replay and the first goal's replay as they start (the logic frame has
    // just begun them); half-time at the whistle that ends the first half,
    // and the final whistle (the "fulltime" moment itself comes with the
    // statistics screen).
    struct Once {
        int bit;
        bool now;
        const char* name;
    };
    const int ms = s->m_eMatchState;
    const bool settled = s->m_nFramesSinceSetMatchState >= kMomentSettleFrames;
    const int entranceStep = tm->m_nEntranceCameraStep;
    if (ms == MATCH_STATE_ENTRANCE && entranceStep >= ENTRANCE_STEP_LINE_UP && entranceStep <= ENTRANCE_STEP_LINE_UP_LAST)
        ++m_nLineUpFrames;
    const Once once[] = {
        {kMomentLoaded, true, "loaded"},
        {kMomentWalkOut, ms == MATCH_STATE_ENTRANCE && m_nLineUpFrames >= kMomentWalkOutFrames, "walkout"},
        {kMomentOpenPlay,
         (m_nMomentsSeen & kMomentKickOff) && ms == MATCH_STATE_NORMAL &&
             s->m_nFramesSinceSetMatchState >= kMomentOpenPlayFrames,
         "openplay"},
        {kMomentCorner, ms == MATCH_STATE_CORNER && settled, "corner"},
        {kMomentFreeKick,
         (ms == MATCH_STATE_FOUL_FREE_KICK || ms == MATCH_STATE_OFFSIDE_FREE_KICK) && settled, "freekick"},
        {kMomentReplay, m_pAIManager->m_bReplayPlaying != 0, "replay"},
        {kMomentGoalReplay, ms == MATCH_STATE_GOAL && m_pAIManager->m_bReplayPlaying != 0, "goalreplay"},
        {kMomentHalfTime, ms == MATCH_STATE_HALF_END && s->m_nPeriod == MATCH_PERIOD_FIRST_HALF, "halftime"},
        {kMomentFullTimeWhistle,
         ms == MATCH_STATE_HALF_END && s->m_nPeriod != MATCH_PERIOD_FIRST_HALF && tm->CanEndMatch(),
         "fulltimewhistle"},
    };
    for (const Once& o : once) {
        if (o.now && !(m_nMomentsSeen & o.bit)) {
            m_nMomentsSeen |= o.bit;
            m_pGame->ReportMatchMoment(o.name);
        }
    }
}

// --- Render -----------------------------------------------------------------------------------

void CGSMatchPlaying::Render()
{
    ++m_nRenderCount;
    CMultiPlayerManager3* mp = m_pGame->GetMultiPlayerManager();
    if (mp && mp->m_nCurState == 8)
        return;

    CTeamManager* tm = m_pAIManager ? m_pAIManager->GetTeamManager() : nullptr;
    const _TeamShareStatus* s = tm ? tm->GetShareStatus() : nullptr;
    CMenuFactory* factory = m_pGame->GetMenuFactory();
    const int menu = factory ? factory->GetCurrentMenuId() : -1;
    const int matchState = s ? s->m_eMatchState : 0;
    const int placement = s ? s->m_ePlacementState : 0;
    const int sinceSet = s ? s->m_nFramesSinceSetMatchState : 0;
    const int cameraMode = m_pKXCamera ? m_pKXCamera->GetCameraMode() : 0;
    const IMatchHost::Flags& flags = MatchHost()->m_flags;
    const bool replay = m_pAIManager && m_pAIManager->m_bReplayPlaying;

    m_bSceneDrawn = false;
    if (m_nPhase != PHASE_LOADING && m_pAIManager &&
        SceneVisible(m_nPhase, flags.resumeFlag != 0, menu, matchState, sinceSet, m_pGame->m_bHistoryChallenge)) {
        // Scene pass.
        UpdateCamera();
        GlRenderer* renderer = m_pGame->GetGLRender();
        if (OpenGLES::OpenGLESContext* gl = g_pGL) {
            if (renderer) {
                renderer->BeginRender();
                renderer->PerspectiveCorrection(false);
            }
            gl->glGetFloatv(GL_PROJECTION_MATRIX, m_fSceneProjection);
            if (m_pKXCamera) {
                const M3DXMatrix view = m_pKXCamera->GetViewMatrix();
                for (int i = 0; i < 16; ++i)
                    m_fSceneView[i] = view.m[i];
                m_bSceneDrawn = true;
            }
            gl->glClearColorx(0x2000, 0x3000, 0x6000, 0x10000);
            gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            gl->glDisable(GL_CULL_FACE);
            gl->glDisable(GL_DEPTH_TEST);
            gl->glDisable(GL_BLEND);
            gl->glDisable(GL_ALPHA_TEST);
        }
        // The stadium around the people, the people, ball and props, then
        // the weather and the walk-out's fireworks over them. Only the
        // stadium's own steps turn fog on.
        const bool stadium = m_PlayGround.IsInitialized();
        if (g_pGL)
            g_pGL->glDisable(GL_FOG);
        if (stadium) {
            m_PlayGround.DrawPlayGround(matchState != MATCH_STATE_THROW_IN);
            m_PlayGround.DrawPlayGround_Step3(true);
        }
        m_pAIManager->Render();
        if (stadium)
            m_PlayGround.DrawPlayGround_Step2();
        if (g_pGL)
            g_pGL->glDisable(GL_FOG);
        if (renderer && g_pGL) {
            renderer->EndRender();
            renderer->SwapBuffers();
        }

        // Interface pass.
        CPlayer* focus = GetFocusPlayer();
        if (CCoachInteractionManager* interaction = CCoachInteractionManager::GetInstance()) {
            CTeam* user = tm ? tm->GetTeam(CTRL_TEAM_GAMEPLAY()) : nullptr;
            interaction->Update(user ? user->m_pCoach.get() : nullptr);
        }
        CGraphicsGL* g = m_pGame->GetGraphics();
        if (g && g_pGL) {
            g->BeginDraw2D(GL_VIEWPORT_WIDTH, GL_VIEWPORT_HEIGHT);
            g_pGL->glScalex((int)(SCALE_LEVEL_X * 65536.0f), (int)(SCALE_LEVEL_Y * 65536.0f), 0x10000);
            g->EnableBatch(!m_bTraining);
            if (m_nFade >= 0) {
                g->m_color = ((uint32_t)(m_nFade * 255 / 8 & 0xFF) << 24);
                g->FillRect(0, 0, 854, 480);
                g->m_color = 0xFFFFFFFF;
            }
        }
        if (g_bShowInterface) {
            if (m_nWeather == kWeatherRain) {
                if (WeatherCount > 50 && cameraMode == 1)
                    DrawHeavyRain();
                DrawRainrop();
            } else if (m_nWeather == kWeatherSnow) {
                DrawHeavySnow();
            }
            if (matchState != MATCH_STATE_BETWEEN_PERIODS) {
                RenderPlayerArrowInfo(focus);
                RenderMatchInfo(focus);
            }
            const bool stoppageState = matchState == 3 || matchState == 4 || matchState == 5 || matchState == 6 ||
                                       matchState == 8;
            if ((placement == 11 && (stoppageState || matchState == MATCH_STATE_REPOSITION)) ||
                IsStoppageCameraMode(cameraMode)) {
                ASprite* sheet = factory ? factory->GetMenuSprite(MENU_SPRITE_REPLAY) : nullptr;
                if (sheet && g)
                    sheet->PaintFrame(g, 32, 620, m_bTraining ? 5 : 10, 0, 0, 0);
                RenderProductionValue();
            }
            const bool quietState = matchState == MATCH_STATE_CARD || matchState == MATCH_STATE_INTERACTION ||
                                    matchState == MATCH_STATE_DECISION || matchState == MATCH_STATE_REPOSITION ||
                                    matchState == MATCH_STATE_SUBSTITUTION;
            if (m_nPhase != PHASE_PAUSED && !quietState && !(placement == 11 && stoppageState) &&
                !IsStoppageCameraMode(cameraMode) &&
                !(matchState == MATCH_STATE_GOAL && sinceSet >= 10 && sinceSet < 300)) {
                const int control = ControlMode(m_pAIManager);
                if (control == CONTROL_MODE_HERO)
                    RenderMenu(focus);
                else if (m_pAIManager->GetDevice() == nullptr ||
                         m_pAIManager->GetDevice()->GetTrainingState() != TRAINING_STATE_CHOICE)
                    RenderMenu(nullptr);
                RenderPowerGauge(nullptr);
                if (control == CONTROL_MODE_CPU_VS_CPU) {
                    if (matchState == MATCH_STATE_HALF_END || matchState == MATCH_STATE_BETWEEN_PERIODS ||
                        matchState == MATCH_STATE_ENTRANCE || replay)
                        RenderPlayerName();
                    else
                        RenderCvCRatio();
                } else {
                    RenderPlayerName();
                }
            }
            RenderReplayInterface();
            RenderFocusPlayerInfo();
            // The substitution board and the tips keep their own flags.
            if (tm && SubstitutionBoardShown(matchState, tm->GetShareStatus()->m_bSubstitutionPending != 0,
                                             tm->GetShareStatus()->m_bCPUSubstitution != 0, replay))
                RenderSubstitutionInfo();
            RenderTips();
            if (m_bTraining)
                RenderTrainingInterface();
            if (m_nPhase == PHASE_RUNNING && matchState <= MATCH_STATE_HALF_TIME_REPLAY && !replay &&
                CanPauseBeShown()) {
                ASprite* pause = factory ? factory->GetMenuSprite(MENU_SPRITE_PAUSE) : nullptr;
                if (pause && g) {
                    const bool held = m_pGame->IsKeyPressed(kPauseKey) || m_pGame->IsKeyHold(kPauseKey);
                    pause->PaintFrame(g, held ? 216 : 17, 9, 9, 0, 0, 0);
                }
            }
            if (matchState == MATCH_STATE_FOUL_FREE_KICK && s && s->m_nFreeKickKind == 1)
                RenderFreekickSwitchBtn();
            if (flags.showFrameRate && g) {
                if (CFont* f = m_pGame->GetFont(2)) {
                    char fps[16];
                    std::snprintf(fps, sizeof fps, "%d", m_pGame->GetFps());
                    f->DrawString(g, fps, 465, 40, 0);
                    f->DrawString(g, const_cast<char*>("FPS    "), 400, 40, 0);
                }
            }
        }
        if (m_nPhase != PHASE_PAUSED)
            RenderSpeakerComments();
        if (g && g_pGL)
            g->EndDraw2D(true);
    }

    if (m_nPhase == PHASE_RUNNING)
        VarsManager::displayVars();
    else if (m_nPhase == PHASE_LOADING)
        RenderOnLoading();
    else if (m_nPhase == PHASE_PAUSED)
        RenderOnPause();
    // The other phone holds the pause: the veil over the match.
    if (WaitsForOtherPhonesPause()) {
        CGraphicsGL* g = m_pGame->GetGraphics();
        CMenuFactory* veilMenus = m_pGame->GetMenuFactory();
        if (g && g_pGL) {
            g->BeginDraw2D(GL_VIEWPORT_WIDTH, GL_VIEWPORT_HEIGHT);
            g_pGL->glScalex((int)(SCALE_LEVEL_X * 65536.0f), (int)(SCALE_LEVEL_Y * 65536.0f), 0x10000);
            DrawOtherPhonePause(g, veilMenus ? veilMenus->GetMenuSprite(MENU_SPRITE_PAUSE) : nullptr,
                                m_pGame->GetFont(2), m_nPauseRemainMs, m_nVeilTick++);
            g->EndDraw2D(true);
        }
    }
    if (CGraphicsGL* g = m_pGame->GetGraphics())
        DrawProfile(g);
}

void CGSMatchPlaying::RenderOnLoading()
{
    m_nLoadingSpinner = (m_nLoadingSpinner + 1) % 8;
    // The loading screen shows how far the load has come.
    CMenuFactory* menus = m_pGame->GetMenuFactory();
    if (auto* screen = menus ? dynamic_cast<CLoadingMenu*>(menus->GetMenu(kMenuLoading)) : nullptr)
        screen->SetLoadingProgress(LoadingProgress(), kLoadingProgressFull);
    CGraphicsGL* g = m_pGame->GetGraphics();
    if (!g || !g_pGL)
        return;
    g->BeginDraw2D(GL_VIEWPORT_WIDTH, GL_VIEWPORT_HEIGHT);
    g_pGL->glScalex((int)(SCALE_LEVEL_X * 65536.0f), (int)(SCALE_LEVEL_Y * 65536.0f), 0x10000);
    g->m_color = 0xFF000000;
    g->FillRect(0, 55, 144, 425);
    g->m_color = 0xFFFFFFFF;
    CMenuFactory* factory = m_pGame->GetMenuFactory();
    if (CMenu* loading = factory ? factory->GetMenu(kMenuLoading) : nullptr) {
        loading->Update();
        loading->DrawBG(g);
        loading->DrawTitle(g);
        loading->DrawItems(g);
    }
    g->EndDraw2D(true);
}
