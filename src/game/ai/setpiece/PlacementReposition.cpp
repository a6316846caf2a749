#include "src/game/ai/setpiece/PlacementReposition.h"

#include "src/game/scene/Coach.h"

PV_RP_TYPE CPlacementReposition::s_RP_type = 0;
IPlayer* CPlacementReposition::s_pPVPlayer = nullptr;
int32_t CPlacementReposition::s_exitTimer = 100;
bool CPlacementReposition::s_bIsDrawPIP = false;

void CPlacementReposition::OnInitializeAction() {}

void CPlacementReposition::Update() {}

void CPlacementReposition::SetPlayerPosition() {}

void CPlacementReposition::SetPlayerPVAction(CPlayer*, int) {}

void CPlacementReposition::SetCoachPVAction(CCoach*, const COACH_COMMAND&) {}
