#include "src/game/ai/setpiece/PlacementCard.h"

void CPlacementCard::OnInitializeAction() {}

void CPlacementCard::Update() {}
