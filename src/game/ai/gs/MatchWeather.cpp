#include "src/game/ai/GSMatchPlaying.h"

void CGSMatchPlaying::RefreshRainrop() {}
void CGSMatchPlaying::RefreshRain() {}
void CGSMatchPlaying::RefreshSnow() {}
void CGSMatchPlaying::UpdateRain() {}
void CGSMatchPlaying::UpdateRainrop() {}
void CGSMatchPlaying::UpdateSnow() {}
void CGSMatchPlaying::DrawHeavyRain() {}
void CGSMatchPlaying::DrawRainrop() {}
void CGSMatchPlaying::DrawHeavySnow() {}
