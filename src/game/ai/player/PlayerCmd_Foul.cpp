/*
 * Ends the player's unfinished state, enters PLAYER_STATE_FOUL with a record built from the
 * command's parameters, and then only polls until the current state reports complete.
 */
#include "src/game/ai/player/PlayerCmd_Foul.h"

#include "src/game/ai/player/Player.h"

void CPlayerCmd_Foul::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    // Without a record there is nothing to react to, so the command ends at once at step 2, which
    // UpdateCommand ignores.
    if (!param) {
        m_nStep = 2;
        SetComplete(true);
        return;
    }
    m_FoulParam = *static_cast<const _CmdParam_Foul*>(param);
    int reaction = m_FoulParam.m_nReaction;
    // The tackle lookups run only when no reaction was given; a given one also sets m_bNoCall
    // below.
    if (!m_FoulParam.m_bReactionGiven)
        reaction = m_FoulParam.m_bSlide ? m_pPlayer->GetSlideTackleReaction(m_FoulParam.m_nDir)
                                        : m_pPlayer->GetTackleReaction();
    if (m_pPlayer->m_pCurState && !m_pPlayer->m_pCurState->IsComplete())
        m_pPlayer->m_pCurState->SetComplete(true);
    _State_Param_Foul rec;
    rec.m_nReaction = reaction;
    rec.m_pFouler = m_FoulParam.m_pOther;
    rec.m_bMild = m_FoulParam.m_bFlag;
    rec.m_bSlide = (int8_t)(m_FoulParam.m_bSlide ? 1 : 0);
    rec.m_nDir = m_FoulParam.m_nDir;
    rec.m_bNoCall = (int8_t)(m_FoulParam.m_bReactionGiven ? 1 : 0);
    rec.m_bSendingOff = m_FoulParam.m_bFlag2;
    m_pPlayer->SetState(PLAYER_STATE_FOUL, &rec);
    m_nStep = 0;
}

void CPlayerCmd_Foul::UpdateCommand()
{
    if (m_nStep == 0 && m_pPlayer->m_pCurState && m_pPlayer->m_pCurState->IsComplete()) {
        m_nStep = 2;
        SetComplete(true);
    }
}
