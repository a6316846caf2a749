/*
 * Moves the officials into place for a corner, but only in the pending and stoppage-scene
 * placement states. The standing gestures come after the move because each is given at the
 * official's own position. SetPosition raises the chief's signal flag, which Update lowers after
 * the gesture while the corner lasts.
 */
#include "src/game/ai/officials/RefereePoolCorner.h"

#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"

namespace {
enum {
    kChiefDeep = 95232,     // the corner lies on the chief's side of the pitch
    kChiefShallow = 91136,
    kChiefZ = 52480,
    kGoalLineX = 135168,
    kNearCornerX = 127488,  // a linesman whose own touch line has the corner
};
}  // namespace

void CRefereePoolCorner::OnInitializeAction()
{
    const int ps = PlacementState();
    if (ps == PLACEMENT_STATE_PENDING || ps == PLACEMENT_STATE_STOPPAGE_SCENE)
        SetPosition();
    GiveStandingGestures(REFEREE_GESTURE_STAND);
}

void CRefereePoolCorner::Update()
{
    if (MatchState() != MATCH_STATE_CORNER)
        return;
    LowerSignalFlagAfterGesture();
}

void CRefereePoolCorner::SetPosition()
{
    const _TeamShareStatus* s = ShareStatus();
    const int X = s ? s->m_nRestartX : 0;
    const int Z = s ? s->m_nRestartZ : 0;
    // With X at the attacked end, unequal signs put the corner on the chief's side: for side flag
    // 1, X > 0 and Z < 0 place him at x 95232, z -52480, while Z > 0 gives x 91136.
    const bool opposite = (X < 0) != (Z < 0);
    const int d = opposite ? kChiefDeep : kChiefShallow;
    int l1x, l2x;
    if (SetPieceSide() == 1) {
        PlaceOfficial(m_pReferee[REFEREE_TYPE_CHIEF], d, -kChiefZ, kFacePlusZ, true);
        l2x = Z > 0 ? kNearCornerX : kGoalLineX;
        l1x = 0;
    } else {
        PlaceOfficial(m_pReferee[REFEREE_TYPE_CHIEF], -d, kChiefZ, kFaceMinusZ, true);
        l1x = Z < 0 ? -kNearCornerX : -kGoalLineX;
        l2x = 0;
    }
    PlaceOfficial(m_pReferee[REFEREE_TYPE_LINESMAN1], l1x, kLinesman1Z, kFacePlusZ, true);
    PlaceOfficial(m_pReferee[REFEREE_TYPE_LINESMAN2], l2x, kLinesman2Z, kFaceMinusZ, true);
    PlaceOfficial(m_pReferee[REFEREE_TYPE_FOURTH], 0, kFourthZ, -1, true);
    if (m_pReferee[REFEREE_TYPE_CHIEF])
        m_pReferee[REFEREE_TYPE_CHIEF]->m_bSignalFlag = 1;
}
