#include "src/game/ai/states/PlayerState_DribbleSide.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_DribbleSide::Start(void* param)
{
    CPlayerState::Start(param);
    if (!param)
        return;
    const _State_Param_DribbleSide& rec = *static_cast<const _State_Param_DribbleSide*>(param);
    m_bLeft = rec.m_bLeft;
}

void CPlayerState_DribbleSide::Update() {}

void CPlayerState_DribbleSide::Initialize(CPlayer* player) { CPlayerState::Initialize(player); }
