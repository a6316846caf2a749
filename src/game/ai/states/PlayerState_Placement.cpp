#include "src/game/ai/states/PlayerState_Placement.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_Placement::Start(void* param)
{
    CPlayerState::Start(param);
    if (!param)
        return;
    const _State_Param_Placement& rec = *static_cast<const _State_Param_Placement*>(param);
    m_vSpot = rec.m_vSpot;
    m_nKind = rec.m_nKind;
}

void CPlayerState_Placement::Update() {}

void CPlayerState_Placement::Initialize(CPlayer* player) { CPlayerState::Initialize(player); }
