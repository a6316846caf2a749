#include "src/game/ai/states/PlayerState_LongPass.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_LongPass::Start(void* param)
{
    CPlayerState::Start(param);
    if (!param)
        return;
    const _State_Param_LongPass& rec = *static_cast<const _State_Param_LongPass*>(param);
    m_Param = rec;
    // The target's height carries the pass power.
    m_nPower = m_Param.m_vTarget.y;
    m_Param.m_vTarget.y = 0;
    if ((m_Param.m_nKind == kKindHumanCross && m_nPower == 0) || m_Param.m_nKind == kKindPresetCross)
        m_nPower = kFullPower;
}

void CPlayerState_LongPass::Update() {}
