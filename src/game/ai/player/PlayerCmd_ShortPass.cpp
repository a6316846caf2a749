#include "src/game/ai/player/PlayerCmd_ShortPass.h"

#include "src/game/ai/player/Player.h"

void CPlayerCmd_ShortPass::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_ShortPass::UpdateCommand() {}
