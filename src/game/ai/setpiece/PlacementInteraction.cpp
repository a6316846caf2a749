#include "src/game/ai/setpiece/PlacementInteraction.h"

void CPlacementInteraction::OnInitializeAction() {}

void CPlacementInteraction::Update() {}

void CPlacementInteraction::SetCoachCommand() {}
