#include "src/game/ai/player/PlayerCmd_Press.h"

#include "src/game/ai/player/Player.h"

void CPlayerCmd_Press::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_Press::UpdateCommand() {}

void CPlayerCmd_Press::UpdateGoDest(bool, bool) {}

int CPlayerCmd_Press::DecideSpeed() { return 0; }

void CPlayerCmd_Press::KeepFollow(int, int8_t) {}

int CPlayerCmd_Press::getTacklingProbability() { return 0; }

void CPlayerCmd_Press::StartRunTo() {}
