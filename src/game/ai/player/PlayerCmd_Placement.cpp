#include "src/game/ai/player/PlayerCmd_Placement.h"

#include "src/game/ai/player/Player.h"

void CPlayerCmd_Placement::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_Placement::UpdateCommand() {}

void CPlayerCmd_Placement::Initialize(CPlayer* player) { CPlayerCommand::Initialize(player); }
