#include "src/game/ai/states/PlayerState_ShortPass.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_ShortPass::Start(void* param)
{
    CPlayerState::Start(param);
    if (!param)
        return;
    const _State_Param_ShortPass& rec = *static_cast<const _State_Param_ShortPass*>(param);
    m_Param = rec;
}

void CPlayerState_ShortPass::Update() {}
