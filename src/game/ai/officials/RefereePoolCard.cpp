#include "src/game/ai/officials/RefereePoolCard.h"

void CRefereePoolCard::OnInitializeAction() {}

void CRefereePoolCard::Update() {}
