#include "src/game/ai/setpiece/PlacementPenaltyPool.h"

void CPlacementPenaltyPool::OnInitializeAction() {}

void CPlacementPenaltyPool::Update() {}

void CPlacementPenaltyPool::OnPlacementStateChange() {}

void CPlacementPenaltyPool::SetPosition(signed char) {}
