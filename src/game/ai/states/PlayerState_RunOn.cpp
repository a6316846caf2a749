#include "src/game/ai/states/PlayerState_RunOn.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_RunOn::Start(void* param)
{
    CPlayerState::Start(param);
    if (!param)
        return;
    const _State_Param_RunOn& rec = *static_cast<const _State_Param_RunOn*>(param);
    m_nTargetDir = rec.m_nDir;
    m_nTargetDegree = rec.m_nDegree;
    m_vTarget = rec.m_vTarget;
    m_bSprint = rec.m_bSprint;
    m_bLimited = rec.m_bLimited;
    m_vLimitA = rec.m_vLimitA;
    m_vLimitB = rec.m_vLimitB;
}

void CPlayerState_RunOn::Update() {}

void CPlayerState_RunOn::SetComplete(bool complete) { CPlayerState::SetComplete(complete); }

void CPlayerState_RunOn::Initialize(CPlayer* player) { CPlayerState::Initialize(player); }
