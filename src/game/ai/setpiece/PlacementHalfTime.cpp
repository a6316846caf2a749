#include "src/game/ai/setpiece/PlacementHalfTime.h"

void CPlacementHalfTime::OnInitializeAction() {}

void CPlacementHalfTime::Skip() {}

void CPlacementHalfTime::Update() {}
