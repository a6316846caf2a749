// Base of an official's states: how a command is carried out frame by
// frame (standing, running, turning, gesturing, showing a card).
#pragma once

#include <cstdint>

#include "src/game/ai/officials/RefereeTypes.h"

class CFootBall;
class CReferee;
class CAnimationManager;
struct _RefereeActionRecord;
struct _RefereeMotionRecord;

class CRefereeState {
public:
    CRefereeState() {}

    CRefereeState(const CRefereeState&) = delete;
    CRefereeState& operator=(const CRefereeState&) = delete;

    virtual void PauseState() { m_bPaused = 1; }
    virtual void ResumeState() { m_bPaused = 0; }
    // Links the state to its official, the ball, the presenter and his
    // two records.
    virtual void Initialize(CReferee* owner);
    virtual REFEREE_STATE GetType() = 0;
    // Every override calls the base first.
    virtual void Start(void* /*param*/)
    {
        m_bPaused = 0;
        m_bComplete = 0;
    }
    virtual void Update() = 0;
    virtual int8_t IsComplete() { return m_bComplete; }
    virtual void SetComplete(bool complete) { m_bComplete = complete ? 1 : 0; }
    virtual ~CRefereeState() {}

    CFootBall* m_pBall = nullptr;
    CReferee* m_pReferee = nullptr;
    CAnimationManager* m_pAnimationManager = nullptr;
    int8_t m_bPaused = 0;
    int8_t m_bComplete = 0;
    _RefereeActionRecord* m_pAction = nullptr;
    _RefereeMotionRecord* m_pMotion = nullptr;
};
