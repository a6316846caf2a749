#include "src/game/ai/GSMatchPlaying.h"

void CGSMatchPlaying::UpdateRadar(CPlayer*) {}
void CGSMatchPlaying::RenderRadar(CPlayer*) {}
void CGSMatchPlaying::RenderMatchInfo(CPlayer*) {}
