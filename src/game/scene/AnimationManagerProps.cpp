// The ball, goal nets, pitch markers, flags and slide traces: these draw nothing yet.
#include "src/game/scene/AnimationManager.h"

void CAnimationManager::DrawFootBallShadow(M3DXMatrix*, int) {}
void CAnimationManager::DrawPlayerArrow(CPlayer*) {}
void CAnimationManager::DrawFootball(int8_t*, M3DXMatrix*) {}
void CAnimationManager::RenderGoalInMatch() {}
void CAnimationManager::RenderGoalInReplay() {}
void CAnimationManager::DrawFootBallDest() {}
void CAnimationManager::RenderCornerFlag() {}
void CAnimationManager::RenderFlashLight() {}
void CAnimationManager::RenderWorldCupFlag() {}
void CAnimationManager::RenderAllSlideTrace() {}
void CAnimationManager::InitializeWorldCupFlag(CM3DTextureManager*) {}
void CAnimationManager::ResetSlideTraces() {}
void CAnimationManager::RenderOffsideLine() {}
void CAnimationManager::RenderFreeKickCircle() {}
