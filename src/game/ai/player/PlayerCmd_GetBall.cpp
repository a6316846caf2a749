#include "src/game/ai/player/PlayerCmd_GetBall.h"

#include "src/game/ai/player/Player.h"

void CPlayerCmd_GetBall::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_GetBall::UpdateCommand() {}

void CPlayerCmd_GetBall::OnCancel() { CPlayerCommand::OnCancel(); }

void CPlayerCmd_GetBall::SetComplete(bool complete) { CPlayerCommand::SetComplete(complete); }
