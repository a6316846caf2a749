#include "src/game/ai/player/PlayerCmd_Tackle.h"

#include "src/game/ai/player/Player.h"

void CPlayerCmd_Tackle::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_Tackle::UpdateCommand() {}

void CPlayerCmd_Tackle::SetComplete(bool complete) { CPlayerCommand::SetComplete(complete); }
