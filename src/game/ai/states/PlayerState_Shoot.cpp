#include "src/game/ai/states/PlayerState_Shoot.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_Shoot::Start(void* param)
{
    CPlayerState::Start(param);
    if (!param)
        return;
    const _State_Param_Shoot& rec = *static_cast<const _State_Param_Shoot*>(param);
    m_Param = rec;
}

void CPlayerState_Shoot::Update() {}
