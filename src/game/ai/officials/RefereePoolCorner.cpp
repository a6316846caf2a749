#include "src/game/ai/officials/RefereePoolCorner.h"

void CRefereePoolCorner::OnInitializeAction() {}

void CRefereePoolCorner::Update() {}

void CRefereePoolCorner::SetPosition() {}
