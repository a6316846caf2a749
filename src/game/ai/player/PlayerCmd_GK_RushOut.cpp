#include "src/game/ai/player/PlayerCmd_GK_RushOut.h"

#include "src/game/ai/player/Player.h"

void CPlayerCmd_GK_RushOut::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_GK_RushOut::UpdateCommand() {}
