#include "src/game/ai/GSMatchPlaying.h"

void CGSMatchPlaying::RenderProductionValue() {}
