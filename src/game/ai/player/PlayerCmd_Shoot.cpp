#include "src/game/ai/player/PlayerCmd_Shoot.h"

#include "src/game/ai/player/Player.h"

void CPlayerCmd_Shoot::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_Shoot::UpdateCommand() {}
