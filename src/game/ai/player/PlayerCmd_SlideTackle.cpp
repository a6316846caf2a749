#include "src/game/ai/player/PlayerCmd_SlideTackle.h"

#include "src/game/ai/player/Player.h"

void CPlayerCmd_SlideTackle::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_SlideTackle::UpdateCommand() {}
