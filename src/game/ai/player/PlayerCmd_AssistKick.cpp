#include "src/game/ai/player/PlayerCmd_AssistKick.h"

#include "src/game/ai/player/Player.h"

void CPlayerCmd_AssistKick::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_AssistKick::UpdateCommand() {}
