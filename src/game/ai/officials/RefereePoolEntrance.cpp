#include "src/game/ai/officials/RefereePoolEntrance.h"

void CRefereePoolEntrance::OnInitializeAction() {}

void CRefereePoolEntrance::Update() {}

void CRefereePoolEntrance::Skip() {}

ENTRANCE_STEP CRefereePoolEntrance::GetNextEntranceMode(ENTRANCE_STEP s) { return s; }

void CRefereePoolEntrance::SwitchToNextEntranceMode() {}

void CRefereePoolEntrance::OnPlacementStateChange() {}

void CRefereePoolEntrance::Start() {}

void CRefereePoolEntrance::SetPosition() {}
