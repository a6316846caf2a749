#include "src/game/scene/CoachState.h"

void CCoachState::Start(const COACH_STATE& s) { m_nState = s.m_nState; }

void CCoachState::Update() {}
