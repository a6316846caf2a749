#include "src/game/ai/states/PlayerState_WarmUp.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_WarmUp::Start(void* param)
{
    CPlayerState::Start(param);
}

void CPlayerState_WarmUp::Update() {}
