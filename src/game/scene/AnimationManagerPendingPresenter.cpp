// Placeholders until the real functions land (temporary; deleted by their owner).
#include "src/game/scene/AnimationManager.h"

// Gives the drawing methods for the ball, arrow, goals, flags, flash light and slide traces empty
// bodies, so a call to one returns at once, draws nothing and changes no state.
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
