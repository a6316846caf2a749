/*
 * Turns the player to one of sixteen directions, either when his current state is complete or by
 * breaking into a run. A run is paused and named as the state to resume, so the turn does not
 * cancel it.
 */
#include "src/game/ai/player/PlayerCmd_TurnOn.h"

#include "src/game/ai/player/Player.h"

void CPlayerCmd_TurnOn::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    if (!param)
        return;
    // The parameter is a bare number, not a record structure.
    m_nDir = *static_cast<const int32_t*>(param);
    SetComplete(false);
    m_nStep = 0;
}

void CPlayerCmd_TurnOn::UpdateCommand()
{
    if (m_nStep == 0) {
        CPlayerState* state = m_pPlayer->m_pCurState;
        if (!state)
            return;
        const bool pausedRun = state->GetState() == PLAYER_STATE_RUNTO;
        if (pausedRun)
            state->PauseState();
        if (state->IsComplete() || pausedRun) {
            m_nStep = 1;
            _State_Param_TurnOn rec;
            rec.m_nDir = m_nDir;
            // One direction step is 4096, so direction 4 gives 16384 and sixteen steps make 65536,
            // the full circle.
            rec.m_nDegree = m_nDir << 12;
            rec.m_nResumeState = pausedRun ? PLAYER_STATE_RUNTO : 0;
            rec.m_bAltTurn = 1;
            m_pPlayer->SetState(PLAYER_STATE_TURNON, &rec);
        }
    } else if (m_nStep == 1) {
        if (m_pPlayer->m_pCurState && m_pPlayer->m_pCurState->IsComplete()) {
            SetComplete(true);
            m_nStep = 2;
        }
    }
}
