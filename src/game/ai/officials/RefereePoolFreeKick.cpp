#include "src/game/ai/officials/RefereePoolFreeKick.h"

#include <cstdlib>
#include <utility>

#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {
enum {
    kNearX = 71168,        // a spot this far beyond halfway toward the goal is near
    kChiefNearX = 127744,
    kChiefZ = 50432,       // the side line of the penalty areas
    kCentreBand = 24576,   // a spot this close to the chief's z moves him to z = 0
};
}  // namespace

void CRefereePoolFreeKick::OnInitializeAction()
{
    if (PlacementState() == PLACEMENT_STATE_PENDING)
        SetPosition();
    GiveStandingGestures(REFEREE_GESTURE_STAND);
}

void CRefereePoolFreeKick::Update()
{
    const int ms = MatchState();
    if (ms != MATCH_STATE_OFFSIDE_FREE_KICK && ms != MATCH_STATE_FOUL_FREE_KICK)
        return;
    LowerSignalFlagAfterGesture();
}

void CRefereePoolFreeKick::SetPosition()
{
    const _TeamShareStatus* s = ShareStatus();
    const int X = s ? s->m_nRestartX : 0;
    const int Z = s ? s->m_nRestartZ : 0;
    const int side = SetPieceSide();

    // Linesman 1 takes the line in the -x half.
    int a = OffsideLine(0), b = OffsideLine(1);
    if (a > 0)
        std::swap(a, b);

    const bool near = side == 1 ? X > kNearX : X < -kNearX;
    int x, z;
    if (near) {
        x = X > 0 ? kChiefNearX : -kChiefNearX;
        z = x >= 0 ? -kChiefZ : kChiefZ;
        if ((Z < 0) == (z < 0) && Z != 0 && std::abs(Z) > kChiefZ)
            z = -z;  // the spot lies wide on his side
    } else {
        x = (side == 1 ? b : a) / 2;
        z = x >= 0 ? -kChiefZ : kChiefZ;
        if (std::abs(Z - z) < kCentreBand)
            z = 0;
    }
    M3DXVector3 ball;
    if (m_pTeamManager && m_pTeamManager->m_pFootBall)
        ball = m_pTeamManager->m_pFootBall->GetPosition();
    PlaceOfficial(m_pReferee[REFEREE_TYPE_CHIEF], x, z, CVectorHelper::DegreeFromCoordinate(ball.x - x, ball.z - z),
                  true);
    PlaceOfficial(m_pReferee[REFEREE_TYPE_LINESMAN1], a, kLinesman1Z, kFacePlusZ, true);
    PlaceOfficial(m_pReferee[REFEREE_TYPE_LINESMAN2], b, kLinesman2Z, kFaceMinusZ, true);
    PlaceOfficial(m_pReferee[REFEREE_TYPE_FOURTH], 0, kFourthZ, -1, true);
    if (m_pReferee[REFEREE_TYPE_CHIEF])
        m_pReferee[REFEREE_TYPE_CHIEF]->m_bSignalFlag = 1;
}
