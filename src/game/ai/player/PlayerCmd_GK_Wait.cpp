#include "src/game/ai/player/PlayerCmd_GK_Wait.h"

#include "src/game/ai/player/Player.h"

void CPlayerCmd_GK_Wait::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_GK_Wait::UpdateCommand() {}
