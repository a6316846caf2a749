#include "src/game/ai/setpiece/PlacementEntrance.h"

void CPlacementEntrance::OnInitializeAction() {}

void CPlacementEntrance::Update() {}

void CPlacementEntrance::Start() {}

void CPlacementEntrance::OnPlacementStateChange() {}

void CPlacementEntrance::SetPosition() {}
