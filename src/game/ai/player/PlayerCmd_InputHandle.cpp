#include "src/game/ai/player/PlayerCmd_InputHandle.h"

#include "src/game/ai/player/Player.h"

void CPlayerCmd_InputHandle::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_InputHandle::UpdateCommand() {}

bool CPlayerCmd_InputHandle::bAutoPress() { return false; }
