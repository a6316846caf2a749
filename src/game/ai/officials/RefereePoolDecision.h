// Referee pool of a stoppage awaiting the referee's decision (match state
// 18): gives every official his signal, waits, then applies the team
// manager's pending decision.
#pragma once

#include "src/game/ai/officials/RefereePool.h"

class CRefereePoolDecision : public CRefereePool {
public:
    void OnInitializeAction() override;
    void Update() override;
    REFEREE_POOL_TYPE GetType() override { return REFEREE_POOL_DECISION; }

    // Ends the decision: applies the pending restart.
    void SetNextMatchState(CReferee* official);
    // Drives the chief's gesture for a penalty, a card or an injury;
    // whether the decision may end.
    bool SetRefereeAct(CReferee* chief);
    void UpdateForWaitingRefereeDecision();
    void UpdateForOffside();
    void UpdateForInteraction();
    // Passes the user's coach instruction to the coach of the user's side.
    void SetCoachCommand();

    int32_t m_nFrame = 0;        // frames of match state 18
    int32_t m_nWaitMs = 0;       // remaining wait; negative once over
};
