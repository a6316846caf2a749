#include "src/game/ai/states/PlayerState_GK_Save.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_GK_Save::Start(void* param)
{
    CPlayerState::Start(param);
    if (!param)
        return;
    const _State_Param_GK_Save& rec = *static_cast<const _State_Param_GK_Save*>(param);
    m_Param = rec;
}

void CPlayerState_GK_Save::Update() {}
