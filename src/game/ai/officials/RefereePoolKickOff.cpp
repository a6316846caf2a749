#include "src/game/ai/officials/RefereePoolKickOff.h"

void CRefereePoolKickOff::OnInitializeAction() {}

void CRefereePoolKickOff::Update() {}

void CRefereePoolKickOff::SetPosition() {}
