#include "src/game/ai/GSMatchPlaying.h"

void CGSMatchPlaying::UpdateFreekickDefence() {}
void CGSMatchPlaying::RenderPowerGauge(CPlayer*) {}
void CGSMatchPlaying::RenderFreekickSwitchBtn() {}
