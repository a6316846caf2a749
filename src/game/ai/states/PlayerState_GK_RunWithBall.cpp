#include "src/game/ai/states/PlayerState_GK_RunWithBall.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_GK_RunWithBall::Start(void* param)
{
    CPlayerState::Start(param);
}

void CPlayerState_GK_RunWithBall::Update() {}
