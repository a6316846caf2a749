#include "src/game/ai/GSMatchPlaying.h"

#include <cstdio>
#include <cstdlib>

#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/MathRandom.h"
#include "engine/m3d/ScreenGeometry.h"
#include "engine/render/ASprite.h"
#include "engine/murv/src/SoundManager.h"
#include "engine/render/GraphicsGL.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/net/MPMatchStates.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/gs/MatchPlayingShared.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/menus/MenuFactory.h"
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
#include "src/system/TouchScreen.h"
#include "src/system/Touchpad.h"
#include "src/system/VarsManager.h"

int CGSMatchPlaying::s_nPenaltyVibration = 0;
CGSMatchPlaying* CGSMatchPlaying::s_pStadiumOwner = nullptr;

using namespace matchplaying;

namespace {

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

// The near plane of the projection (16.16): close in while the players walk
// back to their places and in the two close-up camera modes.
int NearPlaneFor(int matchState, int cameraMode)
{
    return (matchState == MATCH_STATE_REPOSITION || cameraMode == 24 || cameraMode == 34) ? 196 : 655;
}
const int kFarPlane = 1310720;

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

// --- Period breaks and reports ----------------------------------------------------------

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

