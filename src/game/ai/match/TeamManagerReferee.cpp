// The team manager's officials: their set-up, switching them on and off,
// and the choice and update of the one active referee pool.
#include "src/game/ai/match/TeamManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include "src/game/ai/Device.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/setpiece/PlacementEntrance.h"
#include "src/game/ai/setpiece/PlacementSubstitution.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/Coach.h"
#include "src/game/scene/CoachCommand.h"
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

// Readies the match officials and steers which referee pool drives them. Match-state and
// placement-state changes both feed SetRefereePool, which retires the old pool, stores the new
// index and starts the new pool's action; UpdateRefereePool then advances whatever that index
// names. Open-play and stoppage states pick their pool on the match-state change, while restarts
// such as throw-ins and corners pick it on the placement change. The shared status block supplies
// the states to both handlers. Set-up walks the officials by index and uses that index as the
// REFEREE_TYPE, so array order and enum order must agree.
void CTeamManager::InitializeReferee()
{
    m_PendingDecision.m_eNextState = MATCH_STATE_NONE;
    m_PendingDecision.m_pTeam = nullptr;
    m_PendingDecision.m_nX = _PendingDecision::kNoSpot;
    m_PendingDecision.m_nZ = _PendingDecision::kNoSpot;
    const M3DXVector3 offPitch(0, 0, CReferee::kOffPitchZ);
    for (int t = 0; t < kReferees; ++t) {
        CReferee& r = m_Referee[t];
        r.Initialize(&m_ShareStatus, m_pAnimationManager);
        r.m_eType = (REFEREE_TYPE)t;
        r.m_nAvailable = REFEREE_ON;
        r.SetPosition(&offPitch);
    }
}

// Switches one official by ending what he is doing and then installing the wait or the none
// command and state. An official that GetReferee can't supply is skipped.
void CTeamManager::EnableReferee(signed char on, REFEREE_TYPE t)
{
    CReferee* r = GetReferee(t);
    if (!r)
        return;
    // The running command and state are marked complete before SetCommand and SetState put new
    // ones in place, so the old ones are already finished when they are replaced.
    if (r->m_pCurCommand)
        r->m_pCurCommand->SetComplete(1);
    if (r->m_pCurState)
        r->m_pCurState->SetComplete(true);
    if (on) {
        r->SetCommand(REFEREE_COMMAND_WAIT, nullptr);
        r->SetState(REFEREE_STATE_WAIT, nullptr);
        r->m_nAvailable = REFEREE_ON;
    } else {
        r->SetCommand(REFEREE_COMMAND_NONE, nullptr);
        r->SetState(REFEREE_STATE_NONE, nullptr);
        r->m_nAvailable = REFEREE_OFF;
    }
}

// Applies the same switch to the whole array, so officials already in the wanted state also have
// their command and state reset.
void CTeamManager::EnableAllReferee(signed char on)
{
    for (int t = 0; t < kReferees; ++t)
        EnableReferee(on, (REFEREE_TYPE)t);
}

// Makes a pool the active one. Choosing the pool that is already active isn't a no-op: it is
// cleaned and its action starts from the beginning.
void CTeamManager::SetRefereePool(REFEREE_POOL_TYPE t)
{
    // An out-of-range type leaves the current pool running untouched.
    if ((int)t < 0 || (int)t >= kRefereePools)
        return;
    // Clean must come before the index changes, because the outgoing pool is found through that
    // index.
    if (CRefereePool* active = GetRefereePool(m_nActiveRefereePool))
        active->Clean();
    // The index is stored before InitializeAction, so code reached from there already sees the new
    // pool as active. It is stored even if the pool pointer is null, and UpdateRefereePool then
    // does nothing.
    m_nActiveRefereePool = t;
    if (CRefereePool* pool = GetRefereePool(t))
        pool->InitializeAction();
}

// Picks the pool for states that don't depend on a placement phase. A state without a case here
// keeps the previous pool active until a placement change replaces it.
void CTeamManager::RefereeOnMatchStateChange()
{
    switch (m_ShareStatus.m_eMatchState) {
    case MATCH_STATE_NORMAL:
        SetRefereePool(REFEREE_POOL_NORMAL);
        break;
    case MATCH_STATE_GOAL:
    case MATCH_STATE_KICK_OFF:
        // Officials may have been switched off between periods, so they are brought back before
        // the kick-off pool starts its action.
        EnableAllReferee(1);
        SetRefereePool(REFEREE_POOL_KICKOFF);
        break;
    case MATCH_STATE_CARD:
        SetRefereePool(REFEREE_POOL_CARD);
        break;
    case MATCH_STATE_BETWEEN_PERIODS:
        // The kick-off pool is chosen here as well, but with the officials off; the later kick-off
        // state switches them on and starts the pool again.
        EnableAllReferee(0);
        SetRefereePool(REFEREE_POOL_KICKOFF);
        break;
    case MATCH_STATE_ENTRANCE:
        // Start runs ahead of SetRefereePool, so the entrance pool has begun its sequence by the
        // time its InitializeAction is called.
        if (auto* entrance = dynamic_cast<CRefereePoolEntrance*>(GetRefereePool(REFEREE_POOL_ENTRANCE)))
            entrance->Start();
        SetRefereePool(REFEREE_POOL_ENTRANCE);
        break;
    case MATCH_STATE_INTERACTION:
        SetRefereePool(REFEREE_POOL_INTERACTION);
        break;
    case MATCH_STATE_DECISION:
        SetRefereePool(REFEREE_POOL_DECISION);
        break;
    case MATCH_STATE_REPOSITION:
        SetRefereePool(REFEREE_POOL_REPOSITION);
        break;
    case MATCH_STATE_SUBSTITUTION:
        SetRefereePool(REFEREE_POOL_SUBSTITUTION);
        break;
    default:
        // Restarts choose their pool at the placement changes.
        break;
    }
}

// Chooses the restart's pool and then restarts the active pool's action. On a throw-in,
// InitializeAction therefore runs twice, once inside SetRefereePool and once at the end. States
// without a case keep their pool and get just the closing restart.
void CTeamManager::RefereeOnPlacementStateChange()
{
    _TeamShareStatus& s = m_ShareStatus;
    // This copy fixes which case runs. The entrance case can change the match state, and the check
    // at the end reads the live value instead.
    const int ms = s.m_eMatchState;
    // The forced closing state of a match-state change is no phase of its
    // own for the officials (the walk-out's steps excepted).
    if (s.m_ePlacementState == PLACEMENT_STATE_CLOSING && ms != MATCH_STATE_ENTRANCE)
        return;
    switch (ms) {
    case MATCH_STATE_THROW_IN:
        SetRefereePool(REFEREE_POOL_THROWIN);
        break;
    case MATCH_STATE_GOAL_KICK:
        SetRefereePool(REFEREE_POOL_GOALKICK);
        break;
    case MATCH_STATE_CORNER:
        SetRefereePool(REFEREE_POOL_CORNER);
        break;
    case MATCH_STATE_OFFSIDE_FREE_KICK:
    case MATCH_STATE_FOUL_FREE_KICK:
        SetRefereePool(REFEREE_POOL_FREEKICK);
        break;
    case MATCH_STATE_PENALTY:
        SetRefereePool(REFEREE_POOL_PENALTY);
        break;
    case MATCH_STATE_HALF_END:
        SetRefereePool(REFEREE_POOL_HALFEND);
        break;
    case MATCH_STATE_ENTRANCE: {
        // Fetched once, ahead of a possible SetMatchState, so the entrance pool still gets its
        // placement notice below after the match has moved on to kick-off.
        auto* entrance = dynamic_cast<CRefereePoolEntrance*>(GetRefereePool(REFEREE_POOL_ENTRANCE));
        if (s.m_ePlacementState == PLACEMENT_STATE_ENTERED && entrance)
            m_nEntranceCameraStep = entrance->m_nEntranceStep;
        if (s.m_ePlacementState == PLACEMENT_STATE_FINISHED) {
            SetMatchState(MATCH_STATE_KICK_OFF, &m_Team[0], 0, 0);
            s.m_nCommentEvent = COMMENT_ENTRANCE_KICK_OFF;
        }
        if (entrance)
            entrance->OnPlacementStateChange();
        break;
    }
    default:
        break;
    }
    // 3. The active pool starts its sequence again (not while a decision is
    // pending).
    if (s.m_eMatchState != MATCH_STATE_DECISION)
        if (CRefereePool* active = GetRefereePool(m_nActiveRefereePool))
            active->InitializeAction();
}

// Advances just the active pool; the others stand still until SetRefereePool selects them.
void CTeamManager::UpdateRefereePool()
{
    if (CRefereePool* active = GetRefereePool(m_nActiveRefereePool))
        active->Update();
}

