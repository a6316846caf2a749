#include "src/game/ai/states/PlayerState_Tackle.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_Tackle::Start(void* param)
{
    CPlayerState::Start(param);
    if (!param)
        return;
    const _State_Param_Tackle& rec = *static_cast<const _State_Param_Tackle*>(param);
    m_Param = rec;
}

void CPlayerState_Tackle::Update() {}
