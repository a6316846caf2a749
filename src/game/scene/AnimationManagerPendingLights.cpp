// Placeholders until the real functions land (temporary; deleted by their owner).
#include "src/game/scene/AnimationManager.h"

void CAnimationManager::BeginLightsForOthers(int8_t*, M3DXMatrix*) {}
void CAnimationManager::EndLightsForOthers(int8_t*) {}
void CAnimationManager::BeginLightsForPlayers(M3DXMatrix*) {}
void CAnimationManager::EndLightsForPlayers() {}
void CAnimationManager::SetupMaterial(int, int, int, int) {}
int CAnimationManager::choosePlayerAmbient() { return 17; }
void CAnimationManager::DrawBatchPlayerShadow() {}
