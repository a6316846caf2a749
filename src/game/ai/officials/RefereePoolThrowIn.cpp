#include "src/game/ai/officials/RefereePoolThrowIn.h"

#include <algorithm>
#include <cstdlib>

#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {
enum {
    kChiefOffset = 24800,   // the chief stands this far in from the spot on each axis
    kLinesmanGap = 4000,    // a linesman this close to the spot steps aside
    kNearGoalLineX = 131168,
};
}  // namespace

void CRefereePoolThrowIn::OnInitializeAction()
{
    if (PlacementState() == PLACEMENT_STATE_PENDING)
        SetPosition();
    GiveStandingGestures(REFEREE_GESTURE_STAND);
}

void CRefereePoolThrowIn::Update()
{
    if (MatchState() != MATCH_STATE_THROW_IN)
        return;
    LowerSignalFlagAfterGesture();
}

void CRefereePoolThrowIn::SetPosition()
{
    const _TeamShareStatus* s = ShareStatus();
    const int X = s ? s->m_nRestartX : 0;
    const int Z = s ? s->m_nRestartZ : 0;
    // The throw-in officials are moved without a reset: a gesture or turn
    // still running plays on.
    const int cx = X < 0 ? X + kChiefOffset : X - kChiefOffset;
    const int cz = Z < 0 ? Z + kChiefOffset : Z - kChiefOffset;
    PlaceOfficial(m_pReferee[REFEREE_TYPE_CHIEF], cx, cz, CVectorHelper::DegreeFromCoordinate(X - cx, Z - cz),
                  false);

    const int a = OffsideLine(0), b = OffsideLine(1);
    int l1x = std::min(a, b);
    if (std::abs(X - l1x) < kLinesmanGap)
        l1x += X < -kNearGoalLineX ? kLinesmanGap : -kLinesmanGap;
    int l2x = std::max(a, b);
    if (std::abs(X - l2x) < kLinesmanGap)
        l2x += X > kNearGoalLineX ? -kLinesmanGap : kLinesmanGap;
    PlaceOfficial(m_pReferee[REFEREE_TYPE_LINESMAN1], l1x, kLinesman1Z, kFacePlusZ, false);
    PlaceOfficial(m_pReferee[REFEREE_TYPE_LINESMAN2], l2x, kLinesman2Z, kFaceMinusZ, false);
    PlaceOfficial(m_pReferee[REFEREE_TYPE_FOURTH], 0, kFourthZ, -1, false);
    if (m_pReferee[REFEREE_TYPE_CHIEF])
        m_pReferee[REFEREE_TYPE_CHIEF]->m_bSignalFlag = 1;
}
