/*
 * Turns a pending decision into the next match state once the officials have signalled it.
 * OnInitializeAction loads the wait, opens or closes the coach interaction and gives the gestures;
 * Update then counts the wait down and follows one of three paths: offside, ordinary waiting or
 * the coach interaction. Each path ends in SetNextMatchState, which hands the restart to the team
 * manager. The decision itself stays in the team manager and is read from there, while the wait,
 * the offside mark and the frame counters live here and have to be reset by OnInitializeAction
 * before the first Update.
 */
#include "src/game/ai/officials/RefereePoolDecision.h"

#include <cstdio>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/Coach.h"
#include "src/game/scene/CoachCommand.h"
#include "src/game/scene/CoachInteraction.h"
#include "src/game/scene/KXCamera.h"

namespace {

enum {
    kCoachCommandEnd = 15,  // the coach returns to his place when the interaction ends
};

// The gesture each official gives for a decision.
struct DecisionSignal {
    int linesmen;
    int chief;   // -1: the chief's own rule (free kick, penalty, card, injury)
    int fourth;
};

// A chief value of -1 leaves his gesture to OnInitializeAction, which uses the table only for
// values of 0 or more. The foul free kick is the one case in which the fourth official flags too;
// a goal or another unlisted state leaves everyone standing.
DecisionSignal SignalFor(int next)
{
    switch (next) {
    case MATCH_STATE_THROW_IN: return {REFEREE_GESTURE_THROW_IN, REFEREE_GESTURE_STAND, REFEREE_GESTURE_STAND};
    case MATCH_STATE_GOAL_KICK: return {REFEREE_GESTURE_GOAL_KICK, REFEREE_GESTURE_STAND, REFEREE_GESTURE_STAND};
    case MATCH_STATE_CORNER: return {REFEREE_GESTURE_CORNER, REFEREE_GESTURE_STAND, REFEREE_GESTURE_STAND};
    case MATCH_STATE_OFFSIDE_FREE_KICK:
        return {REFEREE_GESTURE_OFFSIDE, REFEREE_GESTURE_STAND, REFEREE_GESTURE_STAND};
    case MATCH_STATE_FOUL_FREE_KICK: return {REFEREE_GESTURE_FOUL_FLAG, -1, REFEREE_GESTURE_FOUL_FLAG};
    case MATCH_STATE_PENALTY:
    case MATCH_STATE_CARD:
    case MATCH_STATE_INJURY: return {REFEREE_GESTURE_FOUL_FLAG, -1, REFEREE_GESTURE_STAND};
    case MATCH_STATE_INTERACTION: return {REFEREE_GESTURE_FOUL_FLAG, REFEREE_GESTURE_STAND, REFEREE_GESTURE_STAND};
    default: return {REFEREE_GESTURE_STAND, REFEREE_GESTURE_STAND, REFEREE_GESTURE_STAND};
    }
}

int GroundDistance(const M3DXVector3& a, const M3DXVector3& b) { return CVectorHelper::Distance(b.x - a.x, b.z - a.z); }

}  // namespace

// The wait is over when it drops below zero, not when it reaches zero. A goal is not listed and
// takes the default of 2,000 ms. States that UpdateForWaitingRefereeDecision applies at once make
// no use of the value.
int CRefereePoolDecision::GetDecisionWait(int next)
{
    switch (next) {
    case MATCH_STATE_THROW_IN: return 2500;
    case MATCH_STATE_GOAL_KICK:
    case MATCH_STATE_CORNER: return 500;
    case MATCH_STATE_OFFSIDE_FREE_KICK: return 4500;
    case MATCH_STATE_FOUL_FREE_KICK: return 4000;
    case MATCH_STATE_PENALTY:
    case MATCH_STATE_CARD:
    case MATCH_STATE_INJURY: return 1000;
    default: return kDefaultWaitMs;
    }
}

int CRefereePoolDecision::PendingNext() const
{
    return m_pTeamManager ? m_pTeamManager->m_PendingDecision.m_eNextState : MATCH_STATE_NONE;
}

void CRefereePoolDecision::OnInitializeAction()
{
    const int next = PendingNext();
    m_nWaitMs = GetDecisionWait(next);
    m_bOffsideShown = 0;
    m_nInteractionFrames = 0;
    // A decision the user's coach may react to opens the coach interaction
    // of its kind.
    if (CCoachInteractionManager* interaction = CCoachInteractionManager::GetInstance()) {
        const int kind = InteractionKind(next);
        if (kind >= 0)
            interaction->EnterInteractionMode(static_cast<INTERACTION_MODE>(kind));
        else
            interaction->ExitInteractionMode();
    }
    const DecisionSignal signal = SignalFor(next);
    M3DXVector3 spot;
    if (m_pTeamManager)
        spot = M3DXVector3(m_pTeamManager->m_PendingDecision.m_nX, 0, m_pTeamManager->m_PendingDecision.m_nZ);

    for (int t = 0; t < REFEREE_TYPE_COUNT; ++t) {
        CReferee* r = m_pReferee[t];
        if (!r)
            continue;
        const M3DXVector3 own = r->m_Motion.m_vPos;
        if (t == REFEREE_TYPE_LINESMAN1 || t == REFEREE_TYPE_LINESMAN2) {
            GiveGesture(r, signal.linesmen, own);
            continue;
        }
        if (t == REFEREE_TYPE_FOURTH) {
            GiveGesture(r, signal.fourth, own);
            continue;
        }
        // The chief.
        r->m_bSignalFlag = 1;
        CompleteState(r);
        if (signal.chief >= 0) {
            GiveGesture(r, signal.chief, own);
        } else if (next == MATCH_STATE_FOUL_FREE_KICK) {
            // He runs to the spot pointing, or points from where he stands.
            r->m_Motion.m_vDest = spot;
            GiveGesture(r, GroundDistance(own, spot) >= kNearSpot ? REFEREE_GESTURE_WALK_POINT : REFEREE_GESTURE_POINT,
                        spot);
        } else {
            // Penalty, card, injury: a point 4,096 from the spot on his side.
            const M3DXVector3 off = CVectorHelper::Vec3FromCoordinateAndLen(kPointDistance, own.x - spot.x, own.z - spot.z);
            // The offset runs from the spot toward the chief. From 10,000 away he is about 5,904
            // from p and is sent running; from 4,500 away he is about 404 from it and points at
            // once; from 2,000 away he has to back off by about 2,096.
            const M3DXVector3 p(spot.x + off.x, 0, spot.z + off.z);
            r->m_Motion.m_vDest = p;
            if (GroundDistance(own, p) < kNearSpot) {
                r->SetBehavior(REFEREE_BEHAVIOR_RUN);
                GiveGesture(r, REFEREE_GESTURE_POINT, p);
            } else {
                _RefereeRunToParam run;
                run.m_nWord[2] = 1;
                run.m_vDest = p;
                // SetRefereeAct gives the pointing gesture once this run has brought him within
                // 1,000 of the point.
                r->SetCommand(REFEREE_COMMAND_RUNTO, &run);
            }
        }
    }
    m_nFrame = 0;
    m_nStep = 0;
}

void CRefereePoolDecision::Update()
{
    if (MatchState() != MATCH_STATE_DECISION)
        return;
    ++m_nFrame;
    // The wait shrinks in every placement state, including those for which the switch below does
    // nothing.
    m_nWaitMs -= FrameTime();
    // Offside is handled before the placement state is looked at, so its scene and its end do not
    // depend on that state. It therefore does not reach UpdateForInteraction, although it has an
    // interaction kind.
    if (PendingNext() == MATCH_STATE_OFFSIDE_FREE_KICK) {
        UpdateForOffside();
        return;
    }
    switch (PlacementState()) {
    case PLACEMENT_STATE_ENTERED:
    case PLACEMENT_STATE_WAITING:
    case PLACEMENT_STATE_PENDING:
        UpdateForWaitingRefereeDecision();
        break;
    case PLACEMENT_STATE_INTERACTION_PANEL:
        UpdateForInteraction();
        break;
    default:
        break;
    }
}

// Goals and balls out of play depend on the wait alone, a foul changes the camera on the way, and
// penalties, cards and injuries can end sooner through SetRefereeAct.
void CRefereePoolDecision::UpdateForWaitingRefereeDecision()
{
    CReferee* chief = m_pReferee[REFEREE_TYPE_CHIEF];
    CKXCamera* camera = Camera();
    switch (PendingNext()) {
    case MATCH_STATE_GOAL:
    case MATCH_STATE_THROW_IN:
    case MATCH_STATE_GOAL_KICK:
    case MATCH_STATE_CORNER:
        if (m_nWaitMs < 0)
            SetNextMatchState(chief);
        break;
    // From a wait of 4,000 nothing happens until less than 2,000 ms is left. From there down to 0
    // the chief's state is completed and the free-kick camera shows; below 0 the camera stack is
    // reset to the live mode before the restart is applied.
    case MATCH_STATE_FOUL_FREE_KICK:
        if (m_nWaitMs >= kFoulCameraMs)
            break;
        if (m_nWaitMs >= 0) {
            CompleteState(chief);
            // The free-kick camera for the last part of the wait (once).
            if (camera && camera->GetCameraMode() != kFreeKickCameraMode) {
                if (chief)
                    chief->m_Action.m_nTime = 0;
                // Popping before pushing replaces the top mode instead of stacking another one on
                // it.
                camera->PopCameraMode();
                camera->PushCameraMode(kFreeKickCameraMode);
            }
            break;
        }
        if (camera) {
            camera->PopCameraMode();
            camera->ResetCameraModeStack(CKXCamera::kModeLive);
        }
        SetNextMatchState(chief);
        break;
    case MATCH_STATE_PENALTY:
    case MATCH_STATE_CARD:
    case MATCH_STATE_INJURY:
        if (SetRefereeAct(chief))
            SetNextMatchState(chief);
        break;
    default:
        // Kick-off, offside free kick, half end and anything else: at once.
        SetNextMatchState(chief);
        break;
    }
}

// Returns true when the wait is over or, before that, when his pointing gesture has finished. A
// run is exchanged for the gesture near the destination, and the completed Emotion state then ends
// the decision. Both steps need the signal flag to be up; without a chief the wait alone counts.
bool CRefereePoolDecision::SetRefereeAct(CReferee* chief)
{
    if (!chief)
        return m_nWaitMs < 0;
    const M3DXVector3 dest = chief->m_Motion.m_vDest;
    const int d = GroundDistance(chief->m_Motion.m_vPos, dest);
    CRefereeCommand* cmd = chief->m_pCurCommand;
    CRefereeState* st = chief->m_pCurState;
    if (cmd && cmd->GetType() == REFEREE_COMMAND_RUNTO && d < kNearSpot && chief->m_bSignalFlag) {
        if (st && !st->IsComplete())
            st->SetComplete(true);
        // The gesture takes the place of the run command, so this branch is not entered again on
        // the following frames.
        GiveGesture(chief, REFEREE_GESTURE_POINT, dest);
        return m_nWaitMs < 0;
    }
    // The state's type is checked as well as the command's, so a completed state of another kind,
    // such as one left from the run, does not pass for a finished gesture.
    if (cmd && cmd->GetType() == REFEREE_COMMAND_EMOTION && st && st->IsComplete() &&
        st->GetType() == REFEREE_STATE_EMOTION && chief->m_bSignalFlag)
        return true;
    // A chief who is still running when the 1,000 ms are over does not hold up the restart.
    return m_nWaitMs < 0;
}

// From a wait of 4,500 the scene starts when 3,499 ms or less is left, about one second in, and
// the restart follows once the wait is negative. Linesman 1 is handed on instead of the chief, so
// it is his signal flag that is lowered.
void CRefereePoolDecision::UpdateForOffside()
{
    CReferee* linesman = m_pReferee[REFEREE_TYPE_LINESMAN1];
    CKXCamera* camera = Camera();
    if (m_nWaitMs < 0) {
        if (camera)
            camera->PopCameraMode();
        SetNextMatchState(linesman);
        return;
    }
    if (m_bOffsideShown || (camera && camera->GetCameraMode() == kOffsideCameraMode))
        return;
    if (m_nWaitMs > kOffsideSceneWaitMs)
        return;
    // Set even when there is no camera, so that the sound starts once and not on each remaining
    // frame.
    m_bOffsideShown = 1;
    if (camera) {
        camera->PopCameraMode();
        camera->SetOffsideMode(true);
    }
    MatchHost()->PlayMatchStream(Math::PresentationRandom(1) == 0 ? kStreamFlag : kStreamOffside);
}

// Either of two conditions ends the interaction: the instruction has been carried out, or the
// user's time has run out. The second applies even while the coach is still busy with an
// instruction.
void CRefereePoolDecision::UpdateForInteraction()
{
    if (!m_pTeamManager)
        return;
    CTeam* user = m_pTeamManager->GetTeam(CTRL_TEAM_GAMEPLAY());
    CCoach* coach = user ? user->m_pCoach.get() : nullptr;
    auto endInteraction = [&]() {
        if (coach) {
            COACH_COMMAND c;
            c.m_nCommand = kCoachCommandEnd;
            coach->SetCommand(c);
        }
        SetNextMatchState(m_pReferee[REFEREE_TYPE_CHIEF]);
    };
    ++m_nInteractionFrames;
    // 1. The user's instruction: given on the first frame, the scene ends
    // once the coach has done it and the picture-in-picture time is over.
    if (m_pTeamManager->m_ucCoachInstruction != CTeamManager::kCoachInstructionNone) {
        // m_nStep counts the frames since the instruction arrived. The command is given at 0, and
        // the coach is first asked for completion one frame later, when the count reaches 2, so a
        // command is not tested in the frame that gave it.
        if (m_nStep == 0)
            SetCoachCommand();
        ++m_nStep;
        if (m_nStep >= 2 && (!coach || coach->IsCommandComplete()) && PIPTimeOut()) {
            endInteraction();
            // Without this return the time-out below could apply the decision a second time in the
            // same frame.
            return;
        }
    }
    // 2. The user's time is over.
    if (OperationTimeOut())
        endInteraction();
}

// The interaction's clocks run in the drawn frames; a match without a
// stadium scene counts this pool's own frames instead.
bool CRefereePoolDecision::PIPTimeOut() const
{
    const CCoachInteractionManager* interaction = CCoachInteractionManager::GetInstance();
    // m_nStep grows only once there is an instruction, so the fallback measures its 90 frames from
    // that point.
    return interaction ? interaction->IsPIPTimeOut() : m_nStep > kPIPFrames;
}

bool CRefereePoolDecision::OperationTimeOut() const
{
    const CCoachInteractionManager* interaction = CCoachInteractionManager::GetInstance();
    // The fallback counts from the first interaction frame, with or without an instruction, and
    // runs out on frame 151.
    return interaction ? interaction->IsWaitingOperationTimeOut() : m_nInteractionFrames > kOperationFrames;
}

// The result is cast to INTERACTION_MODE, so these numbers have to agree with that enumeration. An
// injury has no kind, although its signals are the same as a card's.
int CRefereePoolDecision::InteractionKind(int nextState)
{
    switch (nextState) {
    case MATCH_STATE_FOUL_FREE_KICK: return 0;
    case MATCH_STATE_PENALTY: return 1;
    case MATCH_STATE_CARD: return 2;
    case MATCH_STATE_OFFSIDE_FREE_KICK: return 3;
    default: return -1;
    }
}

void CRefereePoolDecision::SetCoachCommand()
{
    // The instruction is the index: instruction 2 gives command 5. The order of the entries
    // therefore matters, and a value outside the six entries gives no command.
    static const int kCommands[] = {1, 2, 5, 8, 13, 18};
    if (!m_pTeamManager)
        return;
    const int i = m_pTeamManager->m_ucCoachInstruction;
    if (i < 0 || i >= (int)(sizeof(kCommands) / sizeof(kCommands[0])))
        return;
    CTeam* user = m_pTeamManager->GetTeam(CTRL_TEAM_GAMEPLAY());
    if (!user || !user->m_pCoach)
        return;
    COACH_COMMAND c;
    c.m_nCommand = kCommands[i];
    user->m_pCoach->SetCommand(c);
}

// Lowers the given official's signal, then tries the outcomes in a fixed order: goal, stoppage
// scenes, waiting substitution, plain restart. The first match returns, so a goal is not diverted
// by a scene or a substitution.
void CRefereePoolDecision::SetNextMatchState(CReferee* official)
{
    if (!m_pTeamManager)
        return;
    CTeamManager* tm = m_pTeamManager;
    if (official) {
        official->m_bSignalFlag = 0;
        official->SetBehavior(REFEREE_BEHAVIOR_STAND);
    }
    tm->m_PendingDecision.m_nExtra = 0;
    tm->DoSubstitution(false);

    // Copied by value after DoSubstitution, so the state, team and spot passed on below all come
    // from one snapshot.
    const _PendingDecision d = tm->m_PendingDecision;
    const int next = d.m_eNextState;
    // The decision state itself is refused as well, since applying it would lead back into the
    // state this pool is meant to end.
    if (next <= MATCH_STATE_NORMAL || next >= MATCH_STATE_COUNT || next == MATCH_STATE_DECISION) {
        // No restart was recorded: nothing to apply (the stoppage's code
        // always records one before it calls for a decision).
        std::printf("referee decision: no pending restart (%d)\n", next);
        return;
    }
    if (next == MATCH_STATE_GOAL) {
        tm->SetMatchState(MATCH_STATE_GOAL, d.m_pTeam, d.m_nX, d.m_nZ);
        return;
    }
    const _NewMatchInfo* info = tm->MatchInfo();
    if (info && info->m_bStoppageScenes) {
        // With stoppage scenes on, a card or an injury goes straight to its own state; other
        // restarts pass through the reposition state with the same team and spot.
        if (next == MATCH_STATE_CARD || next == MATCH_STATE_INJURY)
            tm->SetMatchState((MATCH_STATE)next, d.m_pTeam, d.m_nX, d.m_nZ);
        else
            tm->SetMatchState(MATCH_STATE_REPOSITION, d.m_pTeam, d.m_nX, d.m_nZ);
        return;
    }
    // A waiting substitution goes ahead of the restart. It is given no team or spot, and the
    // pending decision is not cleared here, so the restart's data stays in the team manager.
    if (tm->GetShareStatus()->m_bSubstitutionPending)
        tm->SetMatchState(MATCH_STATE_SUBSTITUTION, nullptr, 0, 0);
    else
        tm->SetMatchState((MATCH_STATE)next, d.m_pTeam, d.m_nX, d.m_nZ);
}
