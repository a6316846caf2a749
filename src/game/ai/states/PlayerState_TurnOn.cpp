#include "src/game/ai/states/PlayerState_TurnOn.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_TurnOn::Start(void* param)
{
    CPlayerState::Start(param);
    if (!param)
        return;
    const _State_Param_TurnOn& rec = *static_cast<const _State_Param_TurnOn*>(param);
    m_nTargetDir = rec.m_nDir;
    m_nTargetDegree = rec.m_nDegree;
    m_nResumeState = rec.m_nResumeState;
    m_bAltTurn = rec.m_bAltTurn;
}

void CPlayerState_TurnOn::Update() {}

void CPlayerState_TurnOn::SetComplete(bool complete) { CPlayerState::SetComplete(complete); }
