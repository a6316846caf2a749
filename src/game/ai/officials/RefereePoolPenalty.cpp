/*
 * Sets the officials out for a penalty kick and keeps them waiting. Initialisation places them
 * only while placement is still pending, then gives each one present a standing gesture and the
 * wait state; later updates only deal with lowering the signal flag, and only in the penalty match
 * state.
 */
#include "src/game/ai/officials/RefereePoolPenalty.h"

#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"

namespace {
enum {
    kChiefX = 97280,
    kChiefZ = 22784,
    kGoalLineX = 135168,
};
}  // namespace

void CRefereePoolPenalty::OnInitializeAction()
{
    // Placement comes before the loop because the standing gesture takes each official's current
    // position.
    if (PlacementState() == PLACEMENT_STATE_PENDING)
        SetPosition();
    for (int t = 0; t < REFEREE_TYPE_COUNT; ++t) {
        CReferee* r = m_pReferee[t];
        if (!r)
            continue;
        GiveGesture(r, REFEREE_GESTURE_STAND, r->m_Motion.m_vPos);
        r->SetState(REFEREE_STATE_WAIT, nullptr);
    }
}

void CRefereePoolPenalty::Update()
{
    if (MatchState() != MATCH_STATE_PENALTY)
        return;
    LowerSignalFlagAfterGesture();
}

void CRefereePoolPenalty::SetPosition()
{
    // Without a share status, the set-piece side alone picks the goal.
    const _TeamShareStatus* s = ShareStatus();
    // The shoot-out always uses the goal at +x.
    const bool plusX = (s && s->m_nPeriod == MATCH_PERIOD_SHOOT_OUT) || SetPieceSide() == 1;
    // The chief's spot is mirrored through the origin: (97280, -22784) becomes (-97280, 22784).
    // The linesman on the goal line changes from 2 to 1.
    if (plusX) {
        PlaceOfficial(m_pReferee[REFEREE_TYPE_CHIEF], kChiefX, -kChiefZ, kFacePlusZ, false);
        PlaceOfficial(m_pReferee[REFEREE_TYPE_LINESMAN1], 0, kLinesman1Z, kFacePlusZ, false);
        PlaceOfficial(m_pReferee[REFEREE_TYPE_LINESMAN2], kGoalLineX, kLinesman2Z, kFaceMinusZ, false);
    } else {
        PlaceOfficial(m_pReferee[REFEREE_TYPE_CHIEF], -kChiefX, kChiefZ, kFaceMinusZ, false);
        PlaceOfficial(m_pReferee[REFEREE_TYPE_LINESMAN1], -kGoalLineX, kLinesman1Z, kFacePlusZ, false);
        PlaceOfficial(m_pReferee[REFEREE_TYPE_LINESMAN2], 0, kLinesman2Z, kFaceMinusZ, false);
    }
    PlaceOfficial(m_pReferee[REFEREE_TYPE_FOURTH], 0, kFourthZ, -1, false);
    if (m_pReferee[REFEREE_TYPE_CHIEF])
        m_pReferee[REFEREE_TYPE_CHIEF]->m_bSignalFlag = 1;
}
