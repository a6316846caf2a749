#include "src/game/ai/contact/PlayerShove.h"

#include <cstring>

CPlayerShove::CPlayerShove() { std::memset(m_Grid, 0, sizeof m_Grid); }

CPlayerShove::~CPlayerShove() {}

void CPlayerShove::ShoveAll()
{
    // The contact rules arrive with the player code; the grid is cleared
    // every frame already.
    std::memset(m_Grid, 0, sizeof m_Grid);
}

void CPlayerShove::DoShoveWithOwner(CPlayer*, signed char) {}

void CPlayerShove::DoShoveWithoutOwner(CPlayer*, CPlayer*) {}

void CPlayerShove::UpdateShoveFacingLongPass(CPlayer*, CPlayer*, int) {}

void CPlayerShove::CheckAndDoFool(CPlayer*) {}

void CPlayerShove::DoFool(CPlayer*, int) {}

void CPlayerShove::AdjustShoveValue(CPlayer*, CPlayer*, int& strengthA, int& strengthB)
{
    strengthA = 0;
    strengthB = 0;
}

bool CPlayerShove::IsPlayerRunningOrStand(CPlayer*) { return false; }

void CPlayerShove::SetGridValue(int, int, int, int) {}

bool CPlayerShove::IsGridClosed(int, int) const { return false; }
