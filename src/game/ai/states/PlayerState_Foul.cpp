#include "src/game/ai/states/PlayerState_Foul.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_Foul::Start(void* param)
{
    CPlayerState::Start(param);
    if (!param)
        return;
    const _State_Param_Foul& rec = *static_cast<const _State_Param_Foul*>(param);
    m_Param = rec;
    m_pFouler = rec.m_pFouler;
}

void CPlayerState_Foul::Update() {}

void CPlayerState_Foul::Initialize(CPlayer* player) { CPlayerState::Initialize(player); }
