// Base of an official's commands: what a referee pool asks of him (wait,
// run, turn, gesture, card). A command starts and chains states and marks
// itself complete when its request is fulfilled.
#pragma once

#include <cstdint>

#include "src/game/ai/officials/RefereeTypes.h"

class CFootBall;
class CReferee;
class CRefereeState;
struct _RefereeActionRecord;
struct _RefereeMotionRecord;

class CRefereeCommand {
public:
    CRefereeCommand() {}

    CRefereeCommand(const CRefereeCommand&) = delete;
    CRefereeCommand& operator=(const CRefereeCommand&) = delete;

    virtual void OnCancel() { m_bComplete = 1; }
    virtual REFEREE_COMMAND GetType() = 0;
    virtual void UpdateCommand() = 0;
    // Every override calls the base first.
    virtual void OnCommand(void* /*param*/) { m_bComplete = 0; }
    virtual int8_t IsComplete() { return m_bComplete; }
    virtual void SetComplete(int8_t complete) { m_bComplete = complete; }
    // Links the command to its official, the ball and his two records.
    virtual void Initialize(CReferee* owner);
    virtual ~CRefereeCommand() {}

    // The official's current state object (null when none) and whether it
    // has finished; a missing state counts as finished.
    CRefereeState* CurrentState();
    bool IsCurrentStateFinished();

    CFootBall* m_pBall = nullptr;
    CReferee* m_pReferee = nullptr;
    int8_t m_bComplete = 0;
    _RefereeActionRecord* m_pAction = nullptr;
    _RefereeMotionRecord* m_pMotion = nullptr;
};
