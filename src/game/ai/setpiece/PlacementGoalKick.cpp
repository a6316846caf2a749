#include "src/game/ai/setpiece/PlacementGoalKick.h"

CPlayer* CPlacementGoalKick::s_pKickPlayer = nullptr;
CPlayer* CPlacementGoalKick::s_pPVPlayer = nullptr;
int32_t CPlacementGoalKick::s_PV_Type = 0;
M3DXVector3 CPlacementGoalKick::s_KickerPos;
M3DXVector3 CPlacementGoalKick::s_BallPos;

void CPlacementGoalKick::OnInitializeAction() {}

void CPlacementGoalKick::Update() {}

void CPlacementGoalKick::SetPosition() {}

void CPlacementGoalKick::SetBetterPosition(CTeam*) {}
