#include "src/game/ai/states/PlayerState_Trap.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_Trap::Start(void* param)
{
    CPlayerState::Start(param);
    if (!param)
        return;
    const _State_Param_Trap& rec = *static_cast<const _State_Param_Trap*>(param);
    m_Param = rec;
}

void CPlayerState_Trap::Update() {}
