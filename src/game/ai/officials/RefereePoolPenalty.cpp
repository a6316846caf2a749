#include "src/game/ai/officials/RefereePoolPenalty.h"

void CRefereePoolPenalty::OnInitializeAction() {}

void CRefereePoolPenalty::Update() {}

void CRefereePoolPenalty::SetPosition() {}
