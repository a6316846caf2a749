#include "src/game/ai/setpiece/PlacementSubstitution.h"

#include "engine/m3d/M3DTexture2.h"
#include "src/game/ai/player/Player.h"

int32_t CPlacementSubstitution::s_nTeamId = 0;
int32_t CPlacementSubstitution::s_nDownPlayerId = CPlacementSubstitution::kNoPlayer;
int32_t CPlacementSubstitution::s_nUpPlayerId = CPlacementSubstitution::kNoPlayer;
int32_t CPlacementSubstitution::s_PV_Type = 2;
CPlayer* CPlacementSubstitution::s_pToDownPlayer = nullptr;
std::unique_ptr<CPlayer> CPlacementSubstitution::s_pToUpPlayer;
CPlayer* CPlacementSubstitution::s_FocusPlayer = nullptr;
std::unique_ptr<CM3DTexture2> CPlacementSubstitution::s_pPlayerTexture;
M3DXVector3 CPlacementSubstitution::vecPos;
uint8_t CPlacementSubstitution::s_PlayerStatistic[CPlacementSubstitution::kStatisticBytes] = {};

_PlayerDataBase ToUpPlayerDataBase = {};

CPlacementSubstitution::~CPlacementSubstitution() { ReleaseFigure(); }

void CPlacementSubstitution::ReleaseFigure()
{
    s_pToUpPlayer.reset();
    s_pPlayerTexture.reset();
}

void CPlacementSubstitution::OnInitializeAction() {}

void CPlacementSubstitution::Update() {}

void CPlacementSubstitution::SetPlayerEmotion(CPlayer*, int, M3DXVector3) {}
