// The team manager's placement-state machine and the dead-ball driver.
#include "src/game/ai/match/TeamManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "src/game/ai/Device.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/FormationPositions.h"
#include "src/game/ai/match/MatchEventLog.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/setpiece/PlacementEmotion.h"
#include "src/game/ai/setpiece/PlacementEntrance.h"
#include "src/game/ai/setpiece/PlacementSubstitution.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/Coach.h"
#include "src/game/scene/CoachCommand.h"
#include "src/game/scene/CoachInteraction.h"
#include "src/game/scene/KXCamera.h"
#include "src/game/modes/DataBase.h"
#include "src/system/VarsManager.h"
#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/officials/RefereePoolCard.h"
#include "src/game/ai/officials/RefereePoolCorner.h"
#include "src/game/ai/officials/RefereePoolDecision.h"
#include "src/game/ai/officials/RefereePoolEntrance.h"
#include "src/game/ai/officials/RefereePoolFreeKick.h"
#include "src/game/ai/officials/RefereePoolGoalKick.h"
#include "src/game/ai/officials/RefereePoolHalfEnd.h"
#include "src/game/ai/officials/RefereePoolInteraction.h"
#include "src/game/ai/officials/RefereePoolKickOff.h"
#include "src/game/ai/officials/RefereePoolNormal.h"
#include "src/game/ai/officials/RefereePoolPenalty.h"
#include "src/game/ai/officials/RefereePoolReposition.h"
#include "src/game/ai/officials/RefereePoolSubstitution.h"
#include "src/game/ai/officials/RefereePoolThrowIn.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerCommand.h"
#include "src/game/ai/team/FormationPool.h"
#include "src/game/modes/Tournament.h"

#include "src/game/ai/match/TeamManagerHelpers.h"

using namespace team_manager_helpers;

// ---- placement-state machine and dead-ball driver -------------------------------------------

void CTeamManager::SetPlacementState(PLACEMENT_STATE state)
{
    // The change is carried out at once: the reaction at the end may itself set another placement
    // or match state, so on return the current state can differ from the one asked for.
    _TeamShareStatus& s = m_ShareStatus;
    // Leaving a substitution: the new men wear their kits from now on.
    if (s.m_ePlacementState == PLACEMENT_STATE_SUBSTITUTING && s.m_pAnimationManager)
        s.m_pAnimationManager->BuildPlayerTexture(nullptr, -1, -1, nullptr, nullptr);
    // The old state is kept even when the same state is set again; previous and current are then
    // equal, which the corner's camera code uses to tell a repeated FINISHED from a new one.
    s.m_ePrevPlacementState = s.m_ePlacementState;
    s.m_ePlacementState = state;
    // Only PENDING restarts the frame count here. UpdatePlacement increments before it reads, so
    // its first call in the set-up sees 1.
    if (state == PLACEMENT_STATE_PENDING)
        s.m_nFramesSinceSetMatchState = 0;
    OnPlacementStateChange();
}

// Carries out everything that follows from a new placement state, in a fixed order: referees, both
// teams, sounds, then camera and comment events. It can re-enter itself through SetPlacementState
// or SetMatchState, so the states are read again after the referees and the teams react only if
// nothing has moved.
void CTeamManager::OnPlacementStateChange()
{
    _TeamShareStatus& s = m_ShareStatus;
    CKXCamera* camera = m_pKXCamera;

    // 1-3. The referee's reaction may move the match on (the walk-out's end
    // starts the kick-off); what follows sees the states as they are then.
    const int msBefore = s.m_eMatchState;
    // The closing phase reaches the referees only during the entrance, where their reaction is
    // what leads on to the kick-off. In other match states CLOSING skips them.
    const int psBefore = s.m_ePlacementState;
    if (!(s.m_ePlacementState == PLACEMENT_STATE_CLOSING && s.m_eMatchState != MATCH_STATE_ENTRANCE))
        RefereeOnPlacementStateChange();
    const int ms = s.m_eMatchState;
    const int ps = s.m_ePlacementState;
    // 2. Both sides move their players into or out of the state's pool; when
    // the referees' reaction already moved the match on, the sides reacted
    // to that change inside it.
    if (ms == msBefore && ps == psBefore) {
        m_Team[0].OnPlacementStateChange();
        m_Team[1].OnPlacementStateChange();
        // The whistle and the line of a state reached inside the reaction
        // were given there; giving them again here doubles them.
        OnPlacementVoiceChange();
    }
    // 4.
    if (ps == PLACEMENT_STATE_REPLAY)
        s.m_nCommentEvent = COMMENT_REPLAY;

    // These small helpers hold the null checks for the camera and the AI manager, so the switch
    // below can call them freely. Direct camera calls in the switch need a check of their own.
    auto pop = [camera]() {
        if (camera)
            camera->PopCameraMode();
    };
    auto reset = [camera]() {
        if (camera)
            camera->ResetStatus();
    };
    auto push = [camera](int mode) {
        if (camera)
            camera->PushCameraMode(mode);
    };
    auto replay = [this]() {
        if (m_pAIManager)
            m_pAIManager->StartReplay(1);
    };
    auto replayPreset = [camera](int preset) {
        if (camera)
            camera->SetReplayCameraMode(static_cast<CAMERAREPLAYMODE>(preset));
    };
    // The goal celebration camera films the scoring side's current step
    // (the scorers are the side that does not restart).
    auto celebrate = [this, camera, &s]() {
        if (!camera)
            return;
        CTeam* scorers = s.m_pAwardedTeam == &m_Team[0] ? &m_Team[1] : &m_Team[0];
        if (auto* pool = dynamic_cast<CPlacementEmotion*>(scorers->GetPool(AI_POOL_EMOTION)))
            camera->SetCeleberateMode(pool->GetCurrentCelebraionStep());
    };
    // The side and spot are copied here, after the referees' reaction, and are passed on by the
    // goal and reposition cases when they change the match state.
    const PendingRestart pending = {m_PendingDecision.m_pTeam, m_PendingDecision.m_nX, m_PendingDecision.m_nZ};

    // 5.
    switch (ms) {
    case MATCH_STATE_GOAL:
        if (ps == PLACEMENT_STATE_ENTERED) {
            // A goal is entered twice when its stoppage scene is shown: GOAL goes to REPOSITION,
            // whose finish comes back to GOAL. The second entry goes straight to the replay
            // instead of celebrating again. The nested change does its own work, hence the return.
            if (s.m_ePrevMatchState == MATCH_STATE_REPOSITION) {
                SetPlacementState(PLACEMENT_STATE_REPLAY);
                return;
            }
            // The penalty flag was raised by the penalty case and is dropped at the end of this
            // one, so it has to be read here, on the goal's first placement change.
            s.m_nCommentEvent = s.m_bPenalty ? COMMENT_PENALTY_GOAL : COMMENT_GOAL_CELEBRATION;
            if (!s.m_bPenalty) {
                celebrate();
                if (s.m_pLastBallOwner && s.m_pLastBallOwner->m_pTeam)
                    CoachCommand(s.m_pLastBallOwner->m_pTeam->m_iTeamIndex, COACH_COMMAND_GOAL);
            }
        } else if (ps == PLACEMENT_STATE_CELEBRATION) {
            celebrate();
        } else if (ps == PLACEMENT_STATE_REPLAY) {
            pop();
            replay();
            SetGoalReplayCameraMode();
        } else if (ps == PLACEMENT_STATE_PENDING) {
            // The camera stack is brought down to the live mode before the set-up's mode goes on
            // top, so nothing left by the celebration or the replay stays beneath it.
            reset();
            if (camera)
                camera->ResetCameraModeStack(CKXCamera::kModeLive);
            push(3);
        } else if (ps == PLACEMENT_STATE_STOPPAGE_SCENE) {
            SetMatchState(MATCH_STATE_REPOSITION, pending.side, pending.x, pending.z);
        }
        s.m_bPenalty = 0;
        break;
    case MATCH_STATE_KICK_OFF:
        // The mode is tested on both sides: 25 is pushed only if it is not already current and
        // popped only if it is, so repeated changes neither stack it twice nor remove another
        // mode.
        if (ps == PLACEMENT_STATE_STOPPAGE_SCENE && camera && camera->GetCameraMode() != 25) {
            reset();
            push(25);
        } else if (ps == PLACEMENT_STATE_PENDING && camera && camera->GetCameraMode() == 25) {
            pop();
            reset();
        }
        break;
    case MATCH_STATE_THROW_IN:
        if (ps == PLACEMENT_STATE_STOPPAGE_SCENE) {
            reset();
            // The matching pop comes at PENDING and depends on the throw-in scene having been
            // used. Without that test a throw-in with no scene would pop a mode it had not pushed.
            push(24);
        } else if (ps == PLACEMENT_STATE_PENDING && m_PVManager.IsPVConditionUsed(PV_CONDITION_THROW_IN)) {
            pop();
        }
        break;
    case MATCH_STATE_GOAL_KICK:
        if (ps == PLACEMENT_STATE_STOPPAGE_SCENE) {
            push(28);
        } else if (ps == PLACEMENT_STATE_PENDING && m_PVManager.IsPVConditionUsed(PV_CONDITION_GOAL_KICK)) {
            pop();
        } else if (ps == PLACEMENT_STATE_REPLAY) {
            replay();
            SetGoalReplayCameraMode();
        }
        break;
    case MATCH_STATE_CORNER:
        if (ps == PLACEMENT_STATE_STOPPAGE_SCENE) {
            reset();
            // The corner keeps its camera through the set-up and gives it back at FINISHED.
            // Comparing with the previous placement makes a FINISHED that is set twice in a row
            // pop only once.
            push(26);
        } else if (ps == PLACEMENT_STATE_FINISHED && s.m_ePrevPlacementState != PLACEMENT_STATE_FINISHED) {
            pop();
        } else if (ps == PLACEMENT_STATE_REPLAY) {
            replay();
            SetGoalReplayCameraMode();
        }
        break;
    case MATCH_STATE_OFFSIDE_FREE_KICK:
    case MATCH_STATE_FOUL_FREE_KICK:
        if (ps == PLACEMENT_STATE_STOPPAGE_SCENE) {
            reset();
            push(27);
        } else if (ps == PLACEMENT_STATE_PENDING && m_PVManager.IsPVConditionUsed(PV_CONDITION_FREE_KICK)) {
            pop();
        } else if (ps == PLACEMENT_STATE_FINISHED) {
            pop();
            if (ms == MATCH_STATE_OFFSIDE_FREE_KICK)
                reset();
        } else if (ps == PLACEMENT_STATE_REPLAY && ms == MATCH_STATE_OFFSIDE_FREE_KICK) {
            replay();
            replayPreset(16);
        }
        break;
    case MATCH_STATE_PENALTY:
        // After an injury the comment event is left as it stands, because the set-up line is meant
        // for penalties that were not preceded by the injury scene.
        if (s.m_nPeriod == MATCH_PERIOD_SHOOT_OUT)
            s.m_nCommentEvent = COMMENT_SHOOT_OUT_KICK;
        else if (s.m_ePrevMatchState != MATCH_STATE_INJURY)
            s.m_nCommentEvent = COMMENT_PENALTY_SETUP;
        // Raised on each placement change of the penalty, so a goal that follows is announced as a
        // penalty goal and skips the celebration camera and the coach's command.
        s.m_bPenalty = 1;
        break;
    case MATCH_STATE_HALF_END:
        if (ps == PLACEMENT_STATE_PENDING && GetAIType() == AI_TYPE_NORMAL && camera) {
            if (CanEndMatch())
                camera->SetEndMatchMode(HALFEND_STEP(0));
            else
                camera->SetHalfMatchMode(HALFEND_STEP(0));
        } else if (ps == PLACEMENT_STATE_FINISHED) {
            // At the end of the match the end-match camera is left in place; it is popped only
            // when play goes on. ContinueMatch is called in both cases.
            if (!CanEndMatch())
                pop();
            ContinueMatch();
        }
        break;
    case MATCH_STATE_CARD:
        if (ps == PLACEMENT_STATE_WAITING) {
            reset();
            s.m_nCommentEvent = COMMENT_CARD;
        } else if (ps == PLACEMENT_STATE_REPLAY) {
            pop();
            replay();
            replayPreset(19);
        }
        break;
    case MATCH_STATE_INJURY:
        if (ps == PLACEMENT_STATE_WAITING) {
            InjuryScene();
        } else if (ps == PLACEMENT_STATE_REPLAY) {
            pop();
            replay();
            replayPreset(19);
        }
        break;
    case MATCH_STATE_ENTRANCE:
        if (ps == PLACEMENT_STATE_ENTERED && camera) {
            if (auto* entrance = dynamic_cast<CRefereePoolEntrance*>(GetRefereePool(REFEREE_POOL_ENTRANCE)))
                camera->SetEntranceMode(entrance->m_nEntranceStep);
        }
        break;
    case MATCH_STATE_INTERACTION:
        if (ps == PLACEMENT_STATE_WAITING) {
            reset();
            if (camera)
                camera->SetCoachPrepareMode();
        } else if (ps == PLACEMENT_STATE_INTERACTION_PANEL) {
            pop();
            reset();
            if (camera)
                camera->SetCoachInteractionMode();
        } else if (ps == PLACEMENT_STATE_INTERACTION_WAIT_TOUCH) {
            pop();
            reset();
            if (camera)
                camera->SetRefereeRaiseCardMode();
            s.m_nCommentEvent = COMMENT_CARD;
        } else if (ps == PLACEMENT_STATE_INTERACTION_OUT_OF_PITCH) {
            pop();
            reset();
            if (camera)
                camera->SetOutPitchMode();
        } else if (ps == PLACEMENT_STATE_INTERACTION_CARD) {
            pop();
            reset();
            if (camera)
                camera->SetInterRaiseCardMode();
        } else if (ps == PLACEMENT_STATE_REPLAY) {
            pop();
            replay();
            replayPreset(19);
        }
        break;
    case MATCH_STATE_DECISION:
        if (ps == PLACEMENT_STATE_INTERACTION_PANEL) {
            pop();
            reset();
            if (camera)
                camera->SetCoachInteractionMode();
        }
        break;
    case MATCH_STATE_REPOSITION:
        if (ps == PLACEMENT_STATE_STOPPAGE_SCENE) {
            // The close-up of the players walking back; the live view is
            // kept to come back to.
            if (camera)
                camera->SaveStatus();
            pop();
            reset();
            if (camera)
                camera->SetRepositionMode();
        } else if (ps == PLACEMENT_STATE_FINISHED) {
            // Coming from a goal, the match returns to GOAL at once. From any other state only the
            // camera is restored here; the restart itself is set by UpdatePlacement on its next
            // call, when it finds FINISHED.
            if (s.m_ePrevMatchState == MATCH_STATE_GOAL) {
                SetMatchState(MATCH_STATE_GOAL, pending.side, pending.x, pending.z);
            } else {
                pop();
                if (camera) {
                    camera->ResumeStatus();
                    camera->ResetCameraModeStack(CKXCamera::kModeLive);
                }
            }
        }
        break;
    case MATCH_STATE_SUBSTITUTION:
        if (ps == PLACEMENT_STATE_WAITING) {
            pop();
            reset();
            if (camera)
                camera->SetSubstitutionMode();
        } else if (ps == PLACEMENT_STATE_SUBSTITUTING) {
            s.m_bSubstitutionPending = 1;
            s.m_nFramesSinceSetMatchState = 65;
            pop();
            reset();
            if (camera)
                camera->SetSubstitutionMode();
        } else if (ps == PLACEMENT_STATE_FINISHED) {
            pop();
            reset();
            if (camera)
                camera->ResetCameraModeStack(CKXCamera::kModeLive);
            // All three substitution flags are dropped before the pending decision is applied,
            // because that call may enter the next match state immediately, and the restart must
            // not begin with a substitution still marked as pending.
            s.m_bSubstitutionsMade = 0;
            s.m_bSubstitutionPending = 0;
            s.m_bCPUSubstitution = 0;
            ApplyPendingDecision(true);
        }
        break;
    default:
        break;
    }
}

// Turns the stored decision into the next match state. With the argument set, a pending card or
// injury becomes the restart it leads to: a penalty when the spot lies in the opponent's area, a
// foul free kick elsewhere. Callers set it when that scene is already over or a substitution came
// between, since entering CARD or INJURY again would repeat the scene. The method itself does not
// clear the decision, so a second call applies it again.
void CTeamManager::ApplyPendingDecision(bool cardsBecomeFreeKicks)
{
    const _PendingDecision d = m_PendingDecision;
    MATCH_STATE next = (MATCH_STATE)d.m_eNextState;
    if (cardsBecomeFreeKicks && (next == MATCH_STATE_CARD || next == MATCH_STATE_INJURY))
        next = IsSpotInOpponentArea(d.m_pTeam, d.m_nX, d.m_nZ) ? MATCH_STATE_PENALTY : MATCH_STATE_FOUL_FREE_KICK;
    if (next <= MATCH_STATE_NONE || next >= MATCH_STATE_COUNT)
        return;  // no decision is pending
    SetMatchState(next, d.m_pTeam, d.m_nX, d.m_nZ);
}

// Arranges the players around the foul spot for the injury close-up. The referee is turned first,
// because the offender's angle is derived from his. The wait counter starts from zero here and is
// counted up by UpdatePlacement.
void CTeamManager::InjuryScene()
{
    _TeamShareStatus& s = m_ShareStatus;
    m_nInjuryWait = 0;
    s.m_nCommentEvent = COMMENT_INJURY;
    if (m_pKXCamera) {
        m_pKXCamera->ResetStatus();
        m_pKXCamera->SetInjuryMode();
    }

    const M3DXVector3 spot(m_PendingDecision.m_nX, 0, m_PendingDecision.m_nZ);
    CReferee& chief = m_Referee[REFEREE_TYPE_CHIEF];
    const M3DXVector3 refPos = chief.m_Motion.m_vPos;
    // The vector from the referee to the spot; the places of both the fouled player and the
    // offender are built from it.
    const int dx = spot.x - refPos.x, dz = spot.z - refPos.z;
    // 1. The referee faces the spot.
    chief.SetRotation(CVectorHelper::DegreeFromCoordinate(dx, dz));
    chief.SetPosition(&refPos);
    // 2. The fouled player waits beside the spot.
    CPlayer* fouled = s.m_pFouledPlayer;
    if (fouled) {
        fouled->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
        // This is the referee's line turned by a right angle: for dx = 300, dz = 400 it gives
        // (400, 0, -300), and 300 * 400 - 400 * 300 = 0. With dx = 0 the other form is still at
        // right angles and lies along x.
        M3DXVector3 v = dx != 0 ? M3DXVector3(dz, 0, -dx) : M3DXVector3(-dz, 0, 0);
        v.Normalize();
        fouled->SetPosition(M3DXVector3(spot.x + v.x, spot.y + v.y, spot.z + v.z));
    }
    // 3. The offender opposite the referee, facing him.
    CPlayer* offender = s.m_pFoulOffender;
    if (offender) {
        // The running state is marked complete before he is moved, so that he does not carry on
        // with the action he was in.
        if (offender->m_pCurState)
            offender->m_pCurState->SetComplete(true);
        // The referee's position mirrored through the spot. With the referee at x = 1000 and the
        // spot at x = 1300, dx is 300 and the offender stands at x = 1600.
        offender->SetPosition(M3DXVector3(spot.x + dx, 0, spot.z + dz));
        // Angles fill 16 bits, so adding 0x7FFF is half a turn short of one unit, and the cast
        // wraps the sum. A referee's angle of 0x9000 gives 0x10FFF, which is stored as 0x0FFF. The
        // direction is set from the same angle so the two agree.
        const uint16_t angle = (uint16_t)(chief.m_Motion.m_nAngle + 0x7FFF);
        offender->m_Move.m_nAngle = angle;
        offender->m_Move.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(angle);
    }
    // 4. Everybody else steps out of the scene.
    for (CTeam& team : m_Team) {
        for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot) {
            CPlayer* p = team.GetPlayer(slot);
            if (!p || p == fouled || p == offender)
                continue;
            // The vector points from the spot to the player, so adding its normalised form moves
            // him outward. Players at a length of 4000 or more stay where they are, and slot 0 is
            // left alone on both sides.
            M3DXVector3 v(p->m_Move.m_vPos.x - spot.x, p->m_Move.m_vPos.y, p->m_Move.m_vPos.z - spot.z);
            if (v.Length() >= 4000)
                continue;
            v.Normalize();
            p->SetPosition(M3DXVector3(p->m_Move.m_vPos.x + v.x, p->m_Move.m_vPos.y + v.y, p->m_Move.m_vPos.z + v.z));
        }
    }
}

// The per-frame driver of the stoppages. It counts the frame, handles substitutions, then uses
// match state, placement and touch to decide the next step. Both states are read once near the
// top: a change made further down is acted on by its reaction at once, but this switch sees it
// only on the next call. The result is false on every path.
bool CTeamManager::UpdatePlacement()
{
    _TeamShareStatus& s = m_ShareStatus;
    IMatchHost* host = MatchHost();
    _NewMatchInfo* info = MatchInfo();
    // 1.
    const int n = ++s.m_nFramesSinceSetMatchState;
    const int ms = s.m_eMatchState;
    const int ps = s.m_ePlacementState;

    // 2. Stoppage bookkeeping: the computer managers and substitutions.
    const bool training = host->m_flags.trainingKind != 0 || GetAIType() != AI_TYPE_NORMAL;
    // The range test depends on the order of the match states: everything from THROW_IN to
    // HALF_END counts as a stoppage, so a state added between them would join it.
    const bool stoppage = ms == MATCH_STATE_GOAL || (ms >= MATCH_STATE_THROW_IN && ms <= MATCH_STATE_HALF_END);
    // The final whistle's half end changes nobody: a player brought on then
    // would be counted as having played a match he never stepped into.
    const bool finalWhistle = ms == MATCH_STATE_HALF_END && CanEndMatch();
    if (!training && s.m_nPeriod >= 1 && s.m_nPeriod <= 4 && ps == PLACEMENT_STATE_PENDING && stoppage &&
        !finalWhistle) {
        // a. The computer managers plan their changes on the set-up's first
        // frame.
        if (n == 1)
            RunCPUManagers();
        // A break needs no announcement or substitution scene, so the flags are dropped, including
        // any the managers have just raised. Changes already made are still applied by the next
        // step.
        if (ms == MATCH_STATE_HALF_END) {
            s.m_bSubstitutionPending = 0;
            s.m_bCPUSubstitution = 0;
        }
        if (s.m_bSubstitutionsMade)
            RealDoSubstitution(true);
        // The exact comparison with 70 gives the line once. It has to stand before the clearing
        // below, which on the same frame drops the pending flag for the computer's changes. When
        // both sides changed players nothing is said.
        if (ms != MATCH_STATE_HALF_END && s.m_bSubstitutionPending && n == 70 &&
            m_nSubstitutionSummary != SUBSTITUTION_BOTH_SIDES)
            SubstitutionCommentary();
        // The computer managers' changes were applied above in their first
        // frame; once announced they hold nothing back. Left pending, the
        // restart's taker (who never kicks while a substitution is pending)
        // would wait for a substitution scene that only a later stoppage
        // can bring, and the match would stand still.
        if (s.m_bSubstitutionPending && s.m_bCPUSubstitution && n >= 70) {
            s.m_bSubstitutionPending = 0;
            s.m_bCPUSubstitution = 0;
        }
    }

    // 3.
    s.m_eDriverMatchState = ms;

    // 4.
    int tx = 0, ty = 0;
    // The touch is read once and shared by all the cases. Its coordinates matter only for the
    // picture-in-picture test in the interaction.
    const bool touch = NewTouch(tx, ty);
    CTeam* awarded = s.m_pAwardedTeam;
    auto skipEmotion = [](CTeam* team) {
        if (team)
            if (CAIPool* pool = team->GetPool(AI_POOL_EMOTION))
                pool->Skip();
    };
    switch (ms) {
    case MATCH_STATE_NORMAL:
        // Here open play during the shoot-out is one kick: once it has run longer than
        // kShootOutJudgeFrames it is closed and the next one, or the end, is set.
        if (s.m_nPeriod == MATCH_PERIOD_SHOOT_OUT && n > kShootOutJudgeFrames)
            ShootOutStep();
        break;
    case MATCH_STATE_GOAL:
        // The replay placement is left on the next call of this driver. A pending substitution
        // gets its scene first; otherwise the set-up for the kick-off begins.
        if (ps == PLACEMENT_STATE_REPLAY) {
            if (s.m_bSubstitutionPending)
                SetMatchState(MATCH_STATE_SUBSTITUTION, nullptr, 0, 0);
            else
                SetPlacementState(PLACEMENT_STATE_PENDING);
        } else if ((ps == PLACEMENT_STATE_ENTERED || ps == PLACEMENT_STATE_CELEBRATION) && touch) {
            skipEmotion(awarded);
        }
        break;
    case MATCH_STATE_GOAL_KICK:
    case MATCH_STATE_CORNER:
    case MATCH_STATE_OFFSIDE_FREE_KICK:
        // The comparison with a single frame makes this a one-time line. Certain ball states
        // choose their own line; in the other cases a restart line is heard about one time in
        // four.
        if (ms == MATCH_STATE_GOAL_KICK && ps == PLACEMENT_STATE_ENTERED && n == 5) {
            const int kick = m_pFootBall ? (int)m_pFootBall->GetBallState() : 0;
            if (kick == 2 || kick == 3 || kick == 17)
                host->PlayMatchStream(STREAM_GOAL_KICK_AFTER_SHOT);
            else if (Math::PresentationRandom(100) <= 24)
                host->PlayMatchStream(STREAM_RESTART);
        }
        if (ms == MATCH_STATE_OFFSIDE_FREE_KICK && ps == PLACEMENT_STATE_ENTERED &&
            (!info || !info->m_bStoppageScenes) && n == 50)
            host->PlayMatchStream(Math::PresentationRandom(100) <= 50 ? STREAM_OFFSIDE_B : STREAM_OFFSIDE_A);
        if (ps == PLACEMENT_STATE_REPLAY) {
            // The conditions are brought up to date before they are asked about. If a scene
            // applies to one of these restarts it is shown after the replay, otherwise the set-up
            // starts directly.
            m_PVManager.FoundConditionToCond();
            const bool scene = m_PVManager.IsPVConditionUsed(PV_CONDITION_GOAL_KICK) ||
                               m_PVManager.IsPVConditionUsed(PV_CONDITION_CORNER) ||
                               m_PVManager.IsPVConditionUsed(PV_CONDITION_FREE_KICK);
            SetPlacementState(scene ? PLACEMENT_STATE_STOPPAGE_SCENE : PLACEMENT_STATE_PENDING);
        }
        break;
    case MATCH_STATE_FOUL_FREE_KICK:
        if (ps == PLACEMENT_STATE_FINISHED)
            s.m_bFoulSequence = 0;
        break;
    case MATCH_STATE_HALF_END:
        if (n == 90)
            PeriodEndMusic();
        // A touch may come before frame 90, so the music is asked for here as well and is not lost
        // with the skipped scene. Only the first team's pool is consulted, and only while its
        // count is above zero.
        if (CAIPool* pool = m_Team[0].GetPool(AI_POOL_HALFTIME))
            if (pool->m_iCount > 0 && touch) {
                PeriodEndMusic();
                pool->Skip();
            }
        break;
    case MATCH_STATE_CARD:
        if (ps == PLACEMENT_STATE_WAITING && touch) {
            SetPlacementState(PLACEMENT_STATE_REPLAY);
        } else if (ps == PLACEMENT_STATE_REPLAY) {
            SetPlacementState(PLACEMENT_STATE_FINISHED);
        } else if (ps == PLACEMENT_STATE_FINISHED) {
            // The commentary reads the awarded team from the shared status, so it is given before
            // the match state changes. With stoppage scenes the way leads through REPOSITION,
            // whose end applies the pending decision; without them the penalty or free kick is set
            // directly.
            CardCommentary();
            if (info && info->m_bStoppageScenes)
                SetMatchState(MATCH_STATE_REPOSITION, awarded, s.m_nRestartX, s.m_nRestartZ);
            else
                SetMatchState(IsSpotInOpponentArea(awarded, s.m_nRestartX, s.m_nRestartZ) ? MATCH_STATE_PENALTY
                                                                                          : MATCH_STATE_FOUL_FREE_KICK,
                              awarded, s.m_nRestartX, s.m_nRestartZ);
            skipEmotion(awarded);
            s.m_bFoulSequence = 0;
        }
        break;
    case MATCH_STATE_INJURY:
        if (ps == PLACEMENT_STATE_WAITING) {
            const bool key = host->IsKeyPressed(kKeyConfirmA) || host->IsKeyPressed(kKeyConfirmB);
            if (!key && !touch) {
                // The old count is compared, so the limit itself still waits. With a limit of 10,
                // the counts 0 to 10 make eleven waiting calls and the twelfth moves on. A key or
                // a touch goes on at once.
                const int old = m_nInjuryWait++;
                if (old <= kInjuryWaitFrames)
                    break;
            }
            SetPlacementState(PLACEMENT_STATE_REPLAY);
        } else if (ps == PLACEMENT_STATE_REPLAY) {
            SetPlacementState(PLACEMENT_STATE_FINISHED);
        } else if (ps == PLACEMENT_STATE_FINISHED) {
            s.m_bFoulSequence = 0;
            SetMatchState(IsSpotInOpponentArea(awarded, s.m_nRestartX, s.m_nRestartZ) ? MATCH_STATE_PENALTY
                                                                                      : MATCH_STATE_FOUL_FREE_KICK,
                          awarded, s.m_nRestartX, s.m_nRestartZ);
            skipEmotion(awarded);
        }
        break;
    case MATCH_STATE_ENTRANCE:
        if (n == 3) {
            host->StartMatchAmbience();
            if (!info || !info->m_bFirstMatchTutorial) {
                host->PlayMatchMusic(TourType() == kTourWorldCup ? 1 : Math::PresentationRandom(1), false);
                // Without match info the index is -1 and no stadium line is played; the range test
                // also keeps the table from being read outside entries 0 to 14.
                const int stadium = info ? info->m_nStadium : -1;
                if (stadium >= 0 && stadium <= 14)
                    host->PlayMatchStream(kStadiumSoundIndex[stadium]);
            }
        }
        // The entrance cannot be skipped while the settings are open, while the game is quitting
        // or in the first-match tutorial.
        if ((host->IsKeyPressed(kKeySkipEntrance) || touch) && !VarsManager::m_bVarSettingIsActivated &&
            !VarsManager::m_bQuittingThisFrame && (!info || !info->m_bFirstMatchTutorial)) {
            if (auto* entrance = dynamic_cast<CRefereePoolEntrance*>(GetRefereePool(REFEREE_POOL_ENTRANCE))) {
                // Steps 36 to 40 keep their place and are only skipped from there. From any other
                // step, say 12, the walk-out first jumps to ENTRANCE_STEP_COACHES_BACK, and Skip
                // then works from that step.
                if (entrance->m_nEntranceStep < 36 || entrance->m_nEntranceStep > 40)
                    entrance->m_nEntranceStep = ENTRANCE_STEP_COACHES_BACK;
                entrance->Skip();
            }
        }
        break;
    case MATCH_STATE_REPOSITION:
        if (ps == PLACEMENT_STATE_ENTERED) {
            SetPlacementState(PLACEMENT_STATE_STOPPAGE_SCENE);
        } else if (ps == PLACEMENT_STATE_STOPPAGE_SCENE && touch) {
            SetPlacementState(PLACEMENT_STATE_FINISHED);
        } else if (ps == PLACEMENT_STATE_FINISHED) {
            // A substitution goes before the restart. Its own finish applies the same pending
            // decision later, so the restart is delayed and not lost. The argument keeps a card or
            // injury that has just been shown from being entered again.
            if (s.m_bSubstitutionPending)
                SetMatchState(MATCH_STATE_SUBSTITUTION, nullptr, 0, 0);
            else
                ApplyPendingDecision(s.m_ePrevMatchState == MATCH_STATE_CARD ||
                                     s.m_ePrevMatchState == MATCH_STATE_INJURY);
        }
        break;
    case MATCH_STATE_SUBSTITUTION:
        if (ps == PLACEMENT_STATE_ENTERED) {
            SetPlacementState(PLACEMENT_STATE_WAITING);
        } else if ((ps == PLACEMENT_STATE_WAITING || ps == PLACEMENT_STATE_SUBSTITUTING) && touch) {
            // Setting FINISHED runs its whole reaction first, which drops the flags and, if a
            // decision is pending, sets the restart. The match may therefore already be in another
            // state when the changes are applied below.
            SetPlacementState(PLACEMENT_STATE_FINISHED);
            s.m_bSubstitutionPending = 0;
            RealDoSubstitution(true);
        }
        break;
    case MATCH_STATE_INTERACTION:
        // The panel itself (placement 7) belongs to the coach interaction;
        // the touches around it move the sequence on.
        if (ps == PLACEMENT_STATE_ENTERED || ps == PLACEMENT_STATE_WAITING) {
            CCoachInteractionManager* interaction = CCoachInteractionManager::GetInstance();
            // The rectangle's edges count as inside. A touch elsewhere does not open the panel,
            // and the referee's walk is then checked as if there had been no touch.
            if (touch && interaction && interaction->IsNeedShowPIP() && tx >= kPipLeft && tx <= kPipRight &&
                ty >= kPipTop && ty <= kPipBottom) {
                // A tap on the picture-in-picture opens the coach's panel.
                interaction->EnterInteractionUI(INTERACTION_TYPE_OPERATION);
                SetPlacementState(PLACEMENT_STATE_INTERACTION_PANEL);
            } else if (g_nCurRefereeFrame > g_nRefereeWalkFrame) {
                RestartInteractionPools();
                SetPlacementState(PLACEMENT_STATE_INTERACTION_WAIT_TOUCH);
            }
        } else if (ps == PLACEMENT_STATE_INTERACTION_PANEL) {
            // The panel closed and the user's time ran out: the coach turns
            // away and the decision's outcome is shown.
            const CCoachInteractionManager* interaction = CCoachInteractionManager::GetInstance();
            if (interaction && interaction->IsInteractionUIMode(INTERACTION_TYPE_NONE) &&
                interaction->IsWaitingOperationTimeOut()) {
                CoachCommand(CTRL_TEAM_GAMEPLAY(), COACH_COMMAND_END);
                // The cast makes negative values very large, so -1 counts as a card just as 2
                // does; only 0 and 1 fall through. The card is tested before the sending-off of
                // the coach, so with both present the card is shown.
                if (info && (uint32_t)info->m_nLastFoulCard > 1u) {
                    RestartInteractionPools();
                    SetPlacementState(PLACEMENT_STATE_INTERACTION_CARD);
                } else if (info && info->m_bCoachProtestFlag && info->m_nRefereeOutrage == 99) {
                    RestartInteractionPools();
                    SetPlacementState(PLACEMENT_STATE_INTERACTION_OUT_OF_PITCH);
                } else {
                    SetPlacementState(PLACEMENT_STATE_REPLAY);
                }
            }
        } else if (ps == PLACEMENT_STATE_INTERACTION_WAIT_TOUCH && touch) {
            SetPlacementState(PLACEMENT_STATE_REPLAY);
        } else if (ps == PLACEMENT_STATE_INTERACTION_OUT_OF_PITCH && touch) {
            // The protest is used up once the coach has been sent out; left set, it would still
            // satisfy the test above in a later interaction.
            if (info)
                info->m_bCoachProtestFlag = 0;
            SetPlacementState(PLACEMENT_STATE_REPLAY);
        } else if (ps == PLACEMENT_STATE_INTERACTION_CARD && touch) {
            // After the card the sequence passes through WAIT_TOUCH, so it takes a second touch to
            // reach the replay.
            SetPlacementState(PLACEMENT_STATE_INTERACTION_WAIT_TOUCH);
        } else if (ps == PLACEMENT_STATE_REPLAY) {
            SetPlacementState(PLACEMENT_STATE_FINISHED);
        } else if (ps == PLACEMENT_STATE_FINISHED) {
            // The interaction is ended before the restart is set, so the new state's reactions run
            // with the coach's mode already closed.
            if (CCoachInteractionManager* interaction = CCoachInteractionManager::GetInstance())
                interaction->ExitInteractionMode();
            SetMatchState(IsSpotInOpponentArea(awarded, s.m_nRestartX, s.m_nRestartZ) ? MATCH_STATE_PENALTY
                                                                                      : MATCH_STATE_FOUL_FREE_KICK,
                          awarded, s.m_nRestartX, s.m_nRestartZ);
            skipEmotion(awarded);
        }
        break;
    default:
        break;
    }
    return false;
}

// Starts the interaction action of both teams afresh. Callers do this before setting the next
// placement, because the teams react inside that change and would otherwise do so with the
// previous step's progress.
void CTeamManager::RestartInteractionPools()
{
    for (CTeam& team : m_Team)
        if (CAIPool* pool = team.GetPool(AI_POOL_INTERACTION))
            pool->InitializeAction();
}

// Can be reached twice in one break, at frame 90 and on a touch. The check for music already
// playing keeps the break's piece from starting over; at the end of the match the ambience is
// closed and one of the closing pieces is chosen at random.
void CTeamManager::PeriodEndMusic()
{
    IMatchHost* host = MatchHost();
    if (CanEndMatch()) {
        host->CloseMatchAmbience();
        host->PlayMatchMusic(MUSIC_MATCH_OVER + Math::PresentationRandom(2), true);
    } else if (!host->IsMatchMusicPlaying(MUSIC_PERIOD_BREAK)) {
        host->PlayMatchMusic(MUSIC_PERIOD_BREAK, true);
    }
}

// Closes the kick numbered k, counted from 0, and sets up the next one or the end. A scored kick
// must already have its 1 in the results, since whatever else is found there is turned into a
// miss.
void CTeamManager::ShootOutStep()
{
    _TeamShareStatus& s = m_ShareStatus;
    const int k = s.m_nShootOutKicks;
    s.m_nCommentEvent = COMMENT_SHOOT_OUT_STEP;
    const int decision = ShootOutDecision(k, m_Team[0].m_iGoals, m_Team[1].m_iGoals);
    // The results are a ring of ten: kick 12 uses entry 2. Adding 10 before the second remainder
    // keeps a negative number in range, so -1 gives 9.
    int& entry = s.m_nShootOutResults[((k % 10) + 10) % 10];
    if (entry != 1)
        entry = -1;
    if (decision != 0) {
        SetMatchState(MATCH_STATE_HALF_END, &m_Team[0], -1, -1);
        return;
    }
    s.m_nShootOutKicks = k + 1;
    // The next entry is emptied in advance, so an old result does not stand for the new kick:
    // after k = 9, entry 0 is cleared. Sides alternate by parity, so k = 3 is followed by kick 4
    // for team 0.
    s.m_nShootOutResults[(k + 1) % 10] = 0;
    SetMatchState(MATCH_STATE_PENALTY, &m_Team[(k + 1) % 2], -1, -1);
}

void CTeamManager::SubstitutionCommentary()
{
    IMatchHost* host = MatchHost();
    const _SubstitutionRecord& r = m_Substitution;
    const CTeam& team = m_Team[r.m_nLastSide == 1 ? 1 : 0];
    auto surname = [&team](int squad) {
        if (squad < 0 || squad >= CTeam::kSquadSize)
            return -1;
        // The buffer is one byte longer than the name field and starts zeroed. Copying one byte
        // less than its size leaves a terminator even when the name fills the field.
        char name[_PlayerDataBase::kCode - _PlayerDataBase::kName + 1] = {};
        std::memcpy(name, team.m_SquadPlayers[squad].Name(), sizeof name - 1);
        return MatchHost()->FindSurnameSound(name);
    };
    const int iIn = surname(r.m_nLastIn), iOut = surname(r.m_nLastOut);
    // Names are used only for a single change with recordings for both players; a missing one
    // rules out both named lines.
    const bool named = iIn > 0 && iOut > 0 && m_nSubstitutionSummary == SUBSTITUTION_SINGLE;
    // One draw serves the whole chain. When names are available, 30 takes the first named line, 60
    // the second and 85 the team line. Without them 30 gives the general line, while 60 and 85
    // give the team line.
    const int r100 = Math::PresentationRandom(100);
    if (r100 <= 39 && named) {
        PlayMatchConcat({host->GetSurnameStreamOffset(iOut) + 463, STREAM_SUBSTITUTION_A, host->GetSurnameStreamOffset(iIn) + 462});
    } else if (r100 <= 79 && named) {
        PlayMatchConcat({STREAM_SUBSTITUTION_B, host->GetSurnameStreamOffset(iIn) + 463, STREAM_SUBSTITUTION_C,
                host->GetSurnameStreamOffset(iOut) + 462});
    } else if (r100 <= 49) {
        host->PlayMatchStream(STREAM_SUBSTITUTION);
    } else {
        const int t = TeamSound(CDataBase::GetTeamName((unsigned short)team.m_iTeamID), 0);
        if (t >= 0)
            PlayMatchConcat({STREAM_SUBSTITUTION_TEAM, t + STREAM_TEAM_NAME_BASE});
    }
}

void CTeamManager::CardCommentary()
{
    IMatchHost* host = MatchHost();
    CTeam* awarded = m_ShareStatus.m_pAwardedTeam;
    // The card belongs to the opponents of the side awarded the restart. Nothing is said without
    // an awarded side, or when the last card was not red.
    CTeam* o = awarded ? awarded->m_pOpponent : nullptr;
    if (!o || !o->m_iLastCardRed)
        return;
    auto playerLine = [&]() {
        CPlayer* p = o->GetPlayer(o->m_iCardPlayer);
        const int i = SurnameSound(p);
        if (i >= 0)
            PlayMatchConcat({host->GetSurnameStreamOffset(i) + 464, STREAM_RED_CARD_PLAYER});
    };
    // A total of one means the first red card of the match, which gets a line whenever a recording
    // is found. Later ones are mentioned about three times in four.
    if (m_Team[0].m_iRedCardCount + m_Team[1].m_iRedCardCount == 1) {
        // The team-name line asks for a form the sound director does not
        // record, so it finds nothing and the player line is said.
        const int t = TeamSound(CDataBase::GetTeamName((unsigned short)o->m_iTeamID), 4);
        if (t >= 0 && Math::PresentationRandom(100) >= 51)
            PlayMatchConcat({t + STREAM_TEAM_NAME_BASE, STREAM_RED_CARD_TEAM});
        else
            playerLine();
    } else if (Math::PresentationRandom(100) > 25) {
        playerLine();
    }
}

// Gives the sounds that open a restart. Apart from calming the crowd late in the entrance, it acts
// only on PENDING, so the other placement changes of a stoppage stay silent.
void CTeamManager::OnPlacementVoiceChange()
{
    _TeamShareStatus& s = m_ShareStatus;
    IMatchHost* host = MatchHost();
    if (s.m_eMatchState == MATCH_STATE_ENTRANCE) {
        if (auto* pool = dynamic_cast<CPlacementEntrance*>(m_Team[0].GetPool(AI_POOL_ENTRANCE)))
            if (pool->m_nEntranceStep > 31)
                host->SetCrowdBusy(false);
    }
    if (s.m_ePlacementState != PLACEMENT_STATE_PENDING)
        return;
    switch (s.m_eMatchState) {
    case MATCH_STATE_GOAL:
        host->SetCrowdBusy(false);
        host->PlayMatchSFX(SFX_WHISTLE);
        break;
    case MATCH_STATE_KICK_OFF: {
        // The walk-out's last step ends inside the closing phase of the
        // change to the kick-off, which then sets the kick-off itself: the
        // change is made twice in one frame. Its whistle and line are given
        // once.
        if (m_bKickOffVoiceGiven)
            break;
        m_bKickOffVoiceGiven = true;
        // The first half begins from silence. In later periods only music and voices are stopped,
        // and the other sound groups play on.
        if (s.m_nPeriod == MATCH_PERIOD_FIRST_HALF) {
            host->StopAllMatchSounds();
        } else {
            host->StopMatchSoundGroup(SOUND_GROUP_MUSIC);
            host->StopMatchSoundGroup(SOUND_GROUP_VOICE);
        }
        host->SetCrowdBusy(false);
        host->StopMatchStream();
        const int trainingState = m_pDevice ? (int)m_pDevice->GetTrainingState() : 0;
        if ((s.m_nPeriod == MATCH_PERIOD_FIRST_HALF || MatchHost()->m_flags.trainingKind != 0) &&
            trainingState != TRAINING_STATE_CHOICE) {
            const CTeam* a = s.m_pAwardedTeam;
            const int t = a ? TeamSound(CDataBase::GetTeamName((unsigned short)a->m_iTeamID), 1) : -1;
            // The general line is also the fallback when the team's name has no recording, so this
            // opening is not left without a line.
            if (Math::PresentationRandom(100) <= 59 || t < 0)
                host->PlayMatchStream(STREAM_KICK_OFF);
            else
                PlayMatchConcat({STREAM_KICK_OFF_TEAM_A, t + STREAM_TEAM_NAME_BASE, STREAM_KICK_OFF_TEAM_B});
        } else {
            // With a score of 1 to 2 the first team is named as the side behind; a level score
            // names nobody. The general line below is drawn separately and may follow as well.
            if (s.m_nPeriod == MATCH_PERIOD_SECOND_HALF && m_Team[0].m_iGoals != m_Team[1].m_iGoals) {
                const CTeam& behind = m_Team[m_Team[0].m_iGoals < m_Team[1].m_iGoals ? 0 : 1];
                const int t = TeamSound(CDataBase::GetTeamName((unsigned short)behind.m_iTeamID), 1);
                if (t >= 0)
                    PlayMatchConcat({STREAM_BEHIND_A, t + STREAM_TEAM_NAME_BASE, STREAM_BEHIND_B});
            }
            if (Math::PresentationRandom(100) <= 24)
                host->PlayMatchStream(STREAM_SECOND_HALF);
        }
        host->PlayMatchSFX(SFX_WHISTLE);
        break;
    }
    case MATCH_STATE_GOAL_KICK:
        if (Math::PresentationRandom(100) <= 69) {
            host->PlayMatchStream(STREAM_GOAL_KICK);
        } else {
            // The team line needs a side whose team state is 1, with the first team tried first.
            // If neither has it, this branch says nothing, while a side without a recorded name
            // falls back to the general line.
            const CTeam* side = m_Team[0].m_sTeamState == 1 ? &m_Team[0]
                                : m_Team[1].m_sTeamState == 1 ? &m_Team[1]
                                                              : nullptr;
            if (side) {
                const int t = TeamSound(CDataBase::GetTeamName((unsigned short)side->m_iTeamID), 0);
                if (t >= 0)
                    PlayMatchConcat({STREAM_GOAL_KICK_TEAM, t + STREAM_TEAM_NAME_BASE});
                else
                    host->PlayMatchStream(STREAM_GOAL_KICK);
            }
        }
        break;
    case MATCH_STATE_OFFSIDE_FREE_KICK:
    case MATCH_STATE_FOUL_FREE_KICK:
        // This is a match figure, not a sound: each free kick is counted as its set-up begins.
        // Setting PENDING again for the same kick would count it twice. A negative index means no
        // awarded side.
        if (const int a = SideIndex(s.m_pAwardedTeam); a >= 0)
            ++m_Figures[a].m_nFreeKicks;
        break;
    default:
        break;
    }
}

// Picks the replay preset in three layers, each able to replace the one before: the player's
// position, the spot of the last shot, and a forced preset. The result is only stored here.
void CTeamManager::SetGoalReplayCameraMode()
{
    // The replay presets are the match camera's; the camera keeps the
    // chosen one until the replay starts.
    _TeamShareStatus& s = m_ShareStatus;
    // Without a recorded scorer the last man on the ball stands in; with neither, preset 9 remains
    // unless a later layer changes it.
    CPlayer* who = s.m_pLastScorer ? s.m_pLastScorer : s.m_pLastBallOwner;
    int preset = 9;
    if (who) {
        const M3DXVector3 p = who->GetCommonPosition();
        // Only positive x is covered. A player at x = 3000, z = 0 draws one of three presets, one
        // at x = 7000, z = 0 draws 11 or 12, and one at x = -3000 keeps 9.
        if (p.x >= 2001 && p.x <= 6499 && p.z > -4000 && p.z < 4000) {
            static const int kNear[3] = {10, 14, 15};
            preset = kNear[Math::PresentationRandom(0, 2)];
        } else if (p.x >= 6501 && p.x <= 7499 && p.z >= -2999 && p.z <= 2999) {
            preset = Math::PresentationRandom(0, 1) == 0 ? 11 : 12;
        }
    }
    const int ms = s.m_eMatchState;
    if ((ms == MATCH_STATE_GOAL || ms == MATCH_STATE_GOAL_KICK || ms == MATCH_STATE_CORNER) && m_pFootBall &&
        m_pFootBall->m_pGoalPlayer) {
        // The shot's spot in render units (a sixteenth of the match units),
        // like the scorer's position above.
        const M3DXVector3 b(s.m_vLastKickBallPos.x / 16, s.m_vLastKickBallPos.y / 16, s.m_vLastKickBallPos.z / 16);
        // The draw runs through rising limits, so each preset's share is the gap between them: for
        // shots near either end, 20 has 21 in 100 and 21 has 22. A draw of 50 gives 22 there and
        // 23 for shots from elsewhere.
        int r = Math::PresentationRandom(1, 100);
        if (b.z >= -3152 && b.z <= 3152 && std::abs(b.x) >= 5760) {
            preset = r <= 21 ? 20 : r <= 43 ? 21 : r <= 66 ? 22 : r <= 82 ? 24 : 25;
            // Closer still, the choice is drawn again from a shorter list without 21. A match x of
            // 121600 becomes 7600 and passes this test; 96000 becomes 6000 and keeps the first
            // choice.
            if (b.z >= -1424 && b.z <= 1424 && std::abs(b.x) > 7503) {
                r = Math::PresentationRandom(1, 100);
                preset = r <= 28 ? 20 : r <= 57 ? 22 : r <= 78 ? 24 : 25;
            }
        } else {
            preset = r <= 32 ? 21 : r <= 65 ? 23 : 25;
        }
    }
    // Checked last so that it overrides every other choice; zero or a negative value means that
    // nothing is forced.
    if (s.m_nForcedGoalReplayCamera > 0)
        preset = s.m_nForcedGoalReplayCamera;
    m_nGoalReplayPreset = preset;
}
