#include "src/game/ai/states/PlayerState_Wait.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_Wait::Start(void* param)
{
    CPlayerState::Start(param);
}

void CPlayerState_Wait::Update() {}
