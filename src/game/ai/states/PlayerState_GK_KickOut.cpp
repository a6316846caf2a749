#include "src/game/ai/states/PlayerState_GK_KickOut.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_GK_KickOut::Start(void* param)
{
    CPlayerState::Start(param);
    if (!param)
        return;
    const _State_Param_GK_KickOut& rec = *static_cast<const _State_Param_GK_KickOut*>(param);
    m_Param = rec;
}

void CPlayerState_GK_KickOut::Update() {}
