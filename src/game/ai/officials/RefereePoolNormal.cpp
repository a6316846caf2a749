#include "src/game/ai/officials/RefereePoolNormal.h"

void CRefereePoolNormal::OnInitializeAction() {}

void CRefereePoolNormal::Update() {}

M3DXVector3 CRefereePoolNormal::GetRefereeDestPos(REFEREE_TYPE) { return M3DXVector3(); }

M3DXVector3 CRefereePoolNormal::GetChiefRefereeDestPos() { return M3DXVector3(); }

M3DXVector3 CRefereePoolNormal::GetLineTopRefereeDestPos() { return M3DXVector3(); }

M3DXVector3 CRefereePoolNormal::GetLineBottomRefereeDestPos() { return M3DXVector3(); }

bool CRefereePoolNormal::IsPtCanSeeBall(const M3DXVector3&) { return true; }

bool CRefereePoolNormal::SearchChiefDestOnCircle(const M3DXVector3&, int, int, int, M3DXVector3&) { return false; }

bool CRefereePoolNormal::SearchChiefDestOnChiefZoneEdge(const M3DXVector3&, signed char, int, M3DXVector3&)
{
    return false;
}

int CRefereePoolNormal::OnWhichPartOfChiefZoneEdge(const M3DXVector3&, signed char) { return 0; }

bool CRefereePoolNormal::GetNextPtOnChiefZoneEdge(const M3DXVector3&, signed char, int, M3DXVector3&) { return false; }
