#include "src/game/ai/GSMatchPlaying.h"

void CGSMatchPlaying::UpdateTips() {}
void CGSMatchPlaying::RenderTips() {}
void CGSMatchPlaying::RenderSubstitutionInfo() {}
void CGSMatchPlaying::RenderCvCRatio() {}
