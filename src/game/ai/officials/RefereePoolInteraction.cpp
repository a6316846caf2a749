#include "src/game/ai/officials/RefereePoolInteraction.h"

int32_t g_nCurRefereeFrame = 0;
int32_t g_nRefereeWalkFrame = 0;

void CRefereePoolInteraction::OnInitializeAction() {}

void CRefereePoolInteraction::Update() {}

void CRefereePoolInteraction::UpdateRefereePosition() {}

void CRefereePoolInteraction::ResetPlayer(CPlayer*) {}
