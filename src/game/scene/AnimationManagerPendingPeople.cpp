// Placeholders until the real functions land (temporary; deleted by their owner).
#include "src/game/scene/AnimationManager.h"

void CAnimationManager::SortAllPlayerWithDistance(int) {}
void CAnimationManager::UpdateRefereeVisibleStatus() {}
void CAnimationManager::RenderReferees() {}
void CAnimationManager::DrawPlayer(CPlayer*, int) {}
