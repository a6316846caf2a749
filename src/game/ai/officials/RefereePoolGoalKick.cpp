#include "src/game/ai/officials/RefereePoolGoalKick.h"

void CRefereePoolGoalKick::OnInitializeAction() {}

void CRefereePoolGoalKick::Update() {}

void CRefereePoolGoalKick::SetPosition() {}
