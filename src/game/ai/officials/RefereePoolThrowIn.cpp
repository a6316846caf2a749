#include "src/game/ai/officials/RefereePoolThrowIn.h"

void CRefereePoolThrowIn::OnInitializeAction() {}

void CRefereePoolThrowIn::Update() {}

void CRefereePoolThrowIn::SetPosition() {}
