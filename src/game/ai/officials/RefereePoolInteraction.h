// Referee pool of the coach interaction (match state 17): the chief
// approaches the punished player or the user's coach.
#pragma once

#include "src/game/ai/officials/RefereePool.h"

class CPlayer;

// Frames the chief has spent approaching, and the expected length of the
// approach; the interaction moves on once the first exceeds the second.
extern int32_t g_nCurRefereeFrame;
extern int32_t g_nRefereeWalkFrame;

class CRefereePoolInteraction : public CRefereePool {
public:
    void OnInitializeAction() override;
    void Update() override;
    REFEREE_POOL_TYPE GetType() override { return REFEREE_POOL_INTERACTION; }
    virtual void UpdateRefereePosition();

    void ResetPlayer(CPlayer* player);

    uint8_t m_bApproachRun = 0;      // the approach is a run
    uint8_t m_bApproachGesture = 0;  // the approach gesture has been made
};
