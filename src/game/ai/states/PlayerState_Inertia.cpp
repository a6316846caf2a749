#include "src/game/ai/states/PlayerState_Inertia.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_Inertia::Start(void* param)
{
    CPlayerState::Start(param);
}

void CPlayerState_Inertia::Update() {}

void CPlayerState_Inertia::Initialize(CPlayer* player) { CPlayerState::Initialize(player); }
