#include "src/game/ai/officials/RefereePoolFreeKick.h"

void CRefereePoolFreeKick::OnInitializeAction() {}

void CRefereePoolFreeKick::Update() {}

void CRefereePoolFreeKick::SetPosition() {}
