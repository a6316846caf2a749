#include "src/game/ai/setpiece/PlacementKickOffPool.h"

CPlayer* CPlacementKickOffPool::s_pPVPlayer_Kicker = nullptr;
CPlayer* CPlacementKickOffPool::s_pPVPlayer_Assist = nullptr;

void CPlacementKickOffPool::OnInitializeAction() {}

void CPlacementKickOffPool::Update() {}

void CPlacementKickOffPool::InitializePool(CTeam* team) { CAIPool::InitializePool(team); }
