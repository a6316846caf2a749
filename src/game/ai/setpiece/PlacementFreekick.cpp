#include "src/game/ai/setpiece/PlacementFreekick.h"

CPlayer* CPlacementFreekick::s_pKickPlayer = nullptr;
CPlayer* CPlacementFreekick::s_pPVPlayer = nullptr;
int32_t CPlacementFreekick::s_PV_Type = 0;
M3DXVector3 CPlacementFreekick::s_PVKickerPos;
M3DXVector3 CPlacementFreekick::s_PVBallPos;

void CPlacementFreekick::OnInitializeAction() {}

void CPlacementFreekick::Update() {}

void CPlacementFreekick::OnPlacementStateChange() {}

void CPlacementFreekick::SetPosition() {}

void CPlacementFreekick::SwitchRealtimeFreekickType() {}
