#include "src/game/ai/officials/RefereeState_Wait.h"

void CRefereeState_Wait::Start(void* param) { CRefereeState::Start(param); }

void CRefereeState_Wait::Update() {}
