#include "src/game/ai/officials/RefereePoolReposition.h"

void CRefereePoolReposition::OnInitializeAction() {}

void CRefereePoolReposition::Update() {}
