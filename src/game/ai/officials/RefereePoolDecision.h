// Referee pool of a stoppage awaiting the referee's decision (match state
// 18): gives every official his signal, waits a time that depends on the
// decision, shows the offside scene or passes on the user's coach
// instruction where they apply, then applies the team manager's pending
// decision.
#pragma once

#include "src/game/ai/officials/RefereePool.h"

class CRefereePoolDecision : public CRefereePool {
public:
    enum {
        kDefaultWaitMs = 2000,
        kFoulCameraMs = 2000,        // the free-kick camera shows for the last 2,000 ms
        kOffsideSceneWaitMs = 3499,  // the offside scene starts once the wait is this low
        kFreeKickCameraMode = 34,
        kOffsideCameraMode = 21,
        kStreamFlag = 4834,          // "vfx_flag"
        kStreamOffside = 4919,       // "vfx_offside"
        kPointDistance = 4096,       // the chief gestures this far from a penalty or card spot
        kNearSpot = 1000,
        kPIPFrames = 90,             // the coach's picture-in-picture time
        kOperationFrames = 150,      // the user's time on the coach-interaction screen
    };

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
    // The coach interaction's picture-in-picture and operation time-outs.
    bool PIPTimeOut() const;
    bool OperationTimeOut() const;
    // The interaction kind (0-3) of a decision awarding nextState; -1 when
    // the user's coach does not react to it.
    static int InteractionKind(int nextState);

    // The wait (ms) before a decision for the given next match state.
    static int GetDecisionWait(int nextState);

    int32_t m_nFrame = 0;        // frames of match state 18
    int32_t m_nWaitMs = 0;       // remaining wait; negative once over
    int8_t m_bOffsideShown = 0;  // the offside scene has started
    int32_t m_nInteractionFrames = 0;  // frames on the coach-interaction screen

private:
    int PendingNext() const;
};
