#include "src/game/ai/setpiece/PlacementCornerKick.h"

CPlayer* CPlacementCornerKick::s_pKickPlayer = nullptr;
CPlayer* CPlacementCornerKick::s_pPVPlayer = nullptr;
M3DXVector3 CPlacementCornerKick::s_KickerPos;

void CPlacementCornerKick::OnInitializeAction() {}

void CPlacementCornerKick::Update() {}

void CPlacementCornerKick::SetPosition() {}

void CPlacementCornerKick::SetMark() {}

M3DXVector3 CPlacementCornerKick::GetAttackerPosition(int) { return M3DXVector3(); }
