#include "src/game/ai/GSMatchPlaying.h"

bool CGSMatchPlaying::InitiaMatrix() { return true; }
bool CGSMatchPlaying::InitiaOthers() { return true; }
bool CGSMatchPlaying::InitiaMeshData() { return true; }
bool CGSMatchPlaying::InitiaSound() { return true; }
bool CGSMatchPlaying::InitiaTexture() { return true; }
bool CGSMatchPlaying::InitiaState() { return true; }
void CGSMatchPlaying::InitRandomMatch() {}
void CGSMatchPlaying::LoadMatch() {}
void CGSMatchPlaying::SaveMatch() {}
void CGSMatchPlaying::SetMatchContinueState() {}
