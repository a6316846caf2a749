#include "src/game/ai/officials/RefereePoolSubstitution.h"

void CRefereePoolSubstitution::OnInitializeAction() {}

void CRefereePoolSubstitution::Update() {}
