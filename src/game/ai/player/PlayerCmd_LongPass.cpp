#include "src/game/ai/player/PlayerCmd_LongPass.h"

#include "src/game/ai/player/Player.h"

void CPlayerCmd_LongPass::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_LongPass::UpdateCommand() {}
