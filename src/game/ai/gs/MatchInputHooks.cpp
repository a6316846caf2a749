// The touch controls' links to the game and the running match: the stick's
// centre is set only in the match state, the exact stick angle goes to the
// first virtual pad, and the computer match's speed regions, the throw-in
// and the training panel change what a touch means.
#include "src/game/ai/GSMatchPlaying.h"

#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/InputHooks.h"

namespace {

CAIManager* AI(CGame* g) { return g ? g->GetAIManager() : nullptr; }

CTeamManager* Teams(CGame* g)
{
    CAIManager* ai = AI(g);
    return ai ? ai->GetTeamManager() : nullptr;
}

CInput* FirstPad(CGame* g)
{
    CAIManager* ai = AI(g);
    CInputManager* inputs = ai ? ai->GetInputManager() : nullptr;
    return inputs ? inputs->GetInput(0) : nullptr;
}

// The static_cast checks nothing at run time, so the state number is tested first: the current
// state is treated as a CGSMatchPlaying only in GS_MATCH. Hooks built on this answer false in
// other states.
CGSMatchPlaying* RunningMatch(CGame* g)
{
    if (!g || g->GetCurrenGameState() != CGameState::GS_MATCH)
        return nullptr;
    return static_cast<CGSMatchPlaying*>(g->GetCurrenState());
}

}  // namespace

void CGSMatchPlaying::InstallInputHooks()
{
    // The hooks capture nothing and fetch the managers from `g` on each call, so they can be
    // installed before a match exists and keep no pointer to one that has ended.
    InputHooks& h = g_inputHooks;
    h.gameState = [](CGame* g) { return g ? g->GetCurrenGameState() : 0; };
    h.matchUnderMenu = [](CGame* g) {
        const CGSMatchPlaying* m = RunningMatch(g);
        return m && m->GetPhase() == PHASE_PAUSED;
    };
    // The -1 keeps a missing team manager apart from a state numbered 0. The frame count below has
    // no such mark and answers 0.
    h.matchState = [](CGame* g) {
        CTeamManager* tm = Teams(g);
        return tm ? (int)tm->GetShareStatus()->m_eMatchState : -1;
    };
    h.matchStateFrames = [](CGame* g) {
        CTeamManager* tm = Teams(g);
        return tm ? (int)tm->GetShareStatus()->m_nFramesSinceSetMatchState : 0;
    };
    h.ballHeld = [](CGame* g) {
        CAIManager* ai = AI(g);
        CFootBall* ball = ai ? ai->GetFootBall() : nullptr;
        return ball && ball->GetCapture() != nullptr;
    };
    h.cameraPlayMode = [](CGame* g) {
        CKXCamera* camera = g ? g->GetKXCamera() : nullptr;
        return camera ? (int)camera->m_ePlayMode : -1;
    };
    // False means either side 0 or no user team at all.
    h.userTeamSide = [](CGame* g) {
        CTeamManager* tm = Teams(g);
        CTeam* user = tm ? tm->GetTeam(CTRL_TEAM_GAMEPLAY()) : nullptr;
        return user && user->m_bSide != 0;
    };
    // -1 stands for a missing pad; padSetDegree drops the angle in that case.
    h.padGetDegree = [](CGame* g) {
        CInput* pad = FirstPad(g);
        return pad ? pad->GetDegree() : -1;
    };
    h.padSetDegree = [](CGame* g, int angle) {
        if (CInput* pad = FirstPad(g))
            pad->SetDegree(angle);
    };
    h.displayMode = [](CGame* g) { return g ? (int)g->GetCurrentDisplayMode() : 0; };
    // Without an AI manager the regions count as active; with one they need a CPU against CPU
    // match and no running replay. cvcSpeedStep makes no such test itself.
    h.cvcSpeedRegionsActive = [](CGame* g) {
        CAIManager* ai = AI(g);
        if (!ai)
            return true;
        return ai->GetDevice() && ai->GetDevice()->GetControlMode() == CONTROL_MODE_CPU_VS_CPU &&
               !ai->m_bReplayPlaying;
    };
    h.cvcSpeedStep = [](CGame* g, int delta) {
        CAIManager* ai = AI(g);
        if (!ai)
            return;
        // Only the sign counts: a delta of 5 is still one step, and 0 leaves the ratio alone.
        if (delta < 0)
            ai->DecreaseCvCUpdateRatio();
        else if (delta > 0)
            ai->IncreaseCvCUpdateRatio();
    };
    // A throw-in has started once the thrower released the ball (the
    // sequence's hand-over, placement state 5).
    h.throwInStarted = [](CGame* g) {
        CTeamManager* tm = Teams(g);
        const _TeamShareStatus* s = tm ? tm->GetShareStatus() : nullptr;
        return s && s->m_eMatchState == MATCH_STATE_THROW_IN && s->m_ePlacementState == PLACEMENT_STATE_FINISHED;
    };
    h.ballHolderIsOpponent = [](CGame* g) {
        CTeamManager* tm = Teams(g);
        if (!tm)
            return false;
        const _TeamShareStatus* s = tm->GetShareStatus();
        // While nobody owns the ball, as with a pass in flight, the last owner decides. With
        // neither, or with a player who has no team, the answer is false.
        const CPlayer* who = s->m_pBallOwner ? s->m_pBallOwner : s->m_pLastBallOwner;
        return who && who->m_pTeam && who->m_pTeam != tm->GetTeam(CTRL_TEAM_GAMEPLAY());
    };
    h.trainingPanelShown = [](CGame* g) {
        const CGSMatchPlaying* m = RunningMatch(g);
        CAIManager* ai = AI(g);
        // The tests run from left to right, so each pointer is checked before it is used and the
        // panel is read only from a running match.
        return m && ai && ai->GetDevice() && ai->GetDevice()->GetAIType() == AI_TYPE_TRAINING &&
               m->m_nTrainingPanel == kTrainingPanelOpen;
    };
    // A missing game still yields a non-zero time, 33.
    h.smoothedFrameTime = [](CGame* g) { return g ? g->GetTickTimeOffset(false) : 33; };
}
