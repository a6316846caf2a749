#include "src/game/scene/CoachCommand.h"

void CCoachCommand::Start(const COACH_COMMAND&) { m_bComplete = 0; }

void CCoachCommand::Update() {}
