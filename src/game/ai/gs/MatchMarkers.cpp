#include "src/game/ai/GSMatchPlaying.h"

void CGSMatchPlaying::RenderPlayerArrowInfo(CPlayer*) {}
void CGSMatchPlaying::RenderPlayerName() {}
void CGSMatchPlaying::RenderFocusPlayerInfo() {}
