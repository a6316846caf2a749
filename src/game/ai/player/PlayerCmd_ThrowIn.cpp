#include "src/game/ai/player/PlayerCmd_ThrowIn.h"

#include "src/game/ai/player/Player.h"

void CPlayerCmd_ThrowIn::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_ThrowIn::UpdateCommand() {}

void CPlayerCmd_ThrowIn::Initialize(CPlayer* player) { CPlayerCommand::Initialize(player); }
