#include "src/game/ai/setpiece/PlacementThrowIn.h"

CPlayer* CPlacementThrowIn::s_pPVPlayer = nullptr;

void CPlacementThrowIn::OnInitializeAction() {}

void CPlacementThrowIn::Update() {}

void CPlacementThrowIn::SetPosition() {}
