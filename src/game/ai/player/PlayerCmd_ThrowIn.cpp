/*
 * Takes a throw-in, starting it within the order itself and then waiting for its state to
 * complete. OnCommand calls UpdateCommand directly, so Initialize must have linked the player
 * before an order is given. Initialize adds nothing to the base.
 */
#include "src/game/ai/player/PlayerCmd_ThrowIn.h"

#include "src/game/ai/player/Player.h"

void CPlayerCmd_ThrowIn::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    SetComplete(false);
    m_nStep = 0;
    if (param) {
        const _CmdParam_ThrowIn& rec = *static_cast<const _CmdParam_ThrowIn*>(param);
        m_nReceiverSlot = rec.m_nReceiverSlot;
        m_vTarget = rec.m_vSpot;
    }
    // The step, receiver and spot must be set before this call, which reads them at once.
    UpdateCommand();
}

void CPlayerCmd_ThrowIn::UpdateCommand()
{
    if (m_nStep == 0) {
        CPlayerState* state = m_pPlayer->m_pCurState;
        // The running state is ended by force instead of being waited for.
        if (state && !state->IsComplete())
            state->SetComplete(true);
        _State_Param_ThrowIn rec;
        rec.m_nReceiverIndex = m_nReceiverSlot;
        rec.m_vSpot = m_vTarget;
        m_pPlayer->SetState(PLAYER_STATE_THROWIN, &rec);
        m_nStep = 1;
    } else if (m_nStep == 1) {
        CPlayerState* state = m_pPlayer->m_pCurState;
        if (state && state->IsComplete()) {
            SetComplete(true);
            m_nStep = 2;
        }
    }
}

void CPlayerCmd_ThrowIn::Initialize(CPlayer* player) { CPlayerCommand::Initialize(player); }
