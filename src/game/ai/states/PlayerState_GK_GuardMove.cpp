#include "src/game/ai/states/PlayerState_GK_GuardMove.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_GK_GuardMove::Start(void* param)
{
    CPlayerState::Start(param);
}

void CPlayerState_GK_GuardMove::Update() {}
