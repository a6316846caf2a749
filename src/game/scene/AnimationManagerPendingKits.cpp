// Placeholders until the real functions land (temporary; deleted by their owner).
#include "src/game/scene/AnimationManager.h"

void CAnimationManager::SetRefereeAppearance() {}
void CAnimationManager::BuildRefereeTexture() {}
void CAnimationManager::SetRefereeCardType(int) {}
void CAnimationManager::RenderCameraman() {}
void CAnimationManager::RenderCameraBig(M3DXMatrix*) {}
void CAnimationManager::RenderSecurity() {}
void CAnimationManager::RenderBench() {}
void CAnimationManager::DrawBenchPlayer(CPlayer*, int) {}
