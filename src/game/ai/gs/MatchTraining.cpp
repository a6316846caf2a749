#include "src/game/ai/GSMatchPlaying.h"

void CGSMatchPlaying::UpdateTraining() {}
void CGSMatchPlaying::UpdateTrainingText() {}
void CGSMatchPlaying::RenderTrainingInterface() {}
