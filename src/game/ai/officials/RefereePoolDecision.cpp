#include "src/game/ai/officials/RefereePoolDecision.h"

void CRefereePoolDecision::OnInitializeAction() {}

void CRefereePoolDecision::Update() {}

void CRefereePoolDecision::SetNextMatchState(CReferee*) {}

bool CRefereePoolDecision::SetRefereeAct(CReferee*) { return true; }

void CRefereePoolDecision::UpdateForWaitingRefereeDecision() {}

void CRefereePoolDecision::UpdateForOffside() {}

void CRefereePoolDecision::UpdateForInteraction() {}

void CRefereePoolDecision::SetCoachCommand() {}
