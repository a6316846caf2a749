#include "src/game/ai/states/PlayerState_ThrowIn.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_ThrowIn::Start(void* param)
{
    CPlayerState::Start(param);
    if (!param)
        return;
    const _State_Param_ThrowIn& rec = *static_cast<const _State_Param_ThrowIn*>(param);
    m_nReceiverIndex = rec.m_nReceiverIndex;
    m_vSpot = rec.m_vSpot;
}

void CPlayerState_ThrowIn::Update() {}

void CPlayerState_ThrowIn::Initialize(CPlayer* player) { CPlayerState::Initialize(player); }
