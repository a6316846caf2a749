#include "src/game/ai/states/PlayerState_SpecialDribble.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_SpecialDribble::Start(void* param)
{
    CPlayerState::Start(param);
    if (!param)
        return;
    const _State_Param_SpecialDribble& rec = *static_cast<const _State_Param_SpecialDribble*>(param);
    m_Param = rec;
    m_nBehavior = rec.m_nBehavior;
}

void CPlayerState_SpecialDribble::Update() {}

void CPlayerState_SpecialDribble::Initialize(CPlayer* player) { CPlayerState::Initialize(player); }
