/*
 * Sets the officials for a goal kick: a pending placement moves and turns them and raises the
 * chief's flag, and updates during the goal kick run the check that lowers it. The standing
 * gestures are given on every initialisation, even when nobody is moved.
 */
#include "src/game/ai/officials/RefereePoolGoalKick.h"

#include <algorithm>

#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"

namespace {
enum { kChiefZ = -29920 };
}  // namespace

void CRefereePoolGoalKick::OnInitializeAction()
{
    if (PlacementState() == PLACEMENT_STATE_PENDING)
        SetPosition();
    GiveStandingGestures(REFEREE_GESTURE_STAND);
}

void CRefereePoolGoalKick::Update()
{
    if (MatchState() != MATCH_STATE_GOAL_KICK)
        return;
    LowerSignalFlagAfterGesture();
}

void CRefereePoolGoalKick::SetPosition()
{
    const int a = OffsideLine(0), b = OffsideLine(1);
    PlaceOfficial(m_pReferee[REFEREE_TYPE_CHIEF], 0, kChiefZ, kFacePlusZ, true);
    // The smaller offside x goes to linesman 1, so he takes the line nearer -x whichever team it
    // belongs to.
    PlaceOfficial(m_pReferee[REFEREE_TYPE_LINESMAN1], std::min(a, b), kLinesman1Z, kFacePlusZ, true);
    PlaceOfficial(m_pReferee[REFEREE_TYPE_LINESMAN2], std::max(a, b), kLinesman2Z, kFaceMinusZ, true);
    PlaceOfficial(m_pReferee[REFEREE_TYPE_FOURTH], 0, kFourthZ, -1, true);
    if (m_pReferee[REFEREE_TYPE_CHIEF])
        m_pReferee[REFEREE_TYPE_CHIEF]->m_bSignalFlag = 1;
}
