#include "src/game/ai/officials/RefereePoolKickOff.h"

#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"

namespace {
enum {
    kChiefZ = -25312,      // the chief stands just off the centre circle
    kLinesmanX = 67584,    // linesmen halfway along each half
};
}  // namespace

void CRefereePoolKickOff::OnInitializeAction()
{
    // The officials take their kick-off places at every initialisation, so
    // each placement change of the kick-off replays the chief's signal.
    SetPosition();
    GiveStandingGestures(REFEREE_GESTURE_KICK_OFF);
}

void CRefereePoolKickOff::Update()
{
    const int ms = MatchState();
    if (ms != MATCH_STATE_GOAL && ms != MATCH_STATE_KICK_OFF)
        return;
    LowerSignalFlagAfterGesture();
}

void CRefereePoolKickOff::SetPosition()
{
    struct Spot {
        int x, z, angle;
    };
    const Spot spots[REFEREE_TYPE_COUNT] = {
        {0, kChiefZ, kFacePlusZ},
        {-kLinesmanX, kLinesman1Z, kFacePlusZ},
        {kLinesmanX, kLinesman2Z, kFaceMinusZ},
        {0, kFourthZ, -1},  // keeps his facing
    };
    for (int t = 0; t < REFEREE_TYPE_COUNT; ++t) {
        CReferee* r = m_pReferee[t];
        if (!r)
            continue;
        PlaceOfficial(r, spots[t].x, spots[t].z, spots[t].angle, true);
        r->m_Motion.m_vDest = r->m_Motion.m_vPos;
    }
    if (m_pReferee[REFEREE_TYPE_CHIEF])
        m_pReferee[REFEREE_TYPE_CHIEF]->m_bSignalFlag = 1;
}
