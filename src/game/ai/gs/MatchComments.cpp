#include "src/game/ai/GSMatchPlaying.h"

void CGSMatchPlaying::SpeakCurTimeScoreComments() {}
void CGSMatchPlaying::RenderSpeakerComments() {}
