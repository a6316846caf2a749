// The coach-interaction state of a match: which interaction UI is open
// (operation or one of four help pages), which kind of referee decision the
// user may react to, and two tick counters: one for the picture-in-picture
// window that shows the coach, one for the time the user has to act. One
// instance exists while the match state lives.
#pragma once

#include <cstdint>

class CCoach;

enum INTERACTION_TYPE : int32_t {
    INTERACTION_TYPE_OPERATION = 0,
    INTERACTION_TYPE_HELP_1 = 1,
    INTERACTION_TYPE_HELP_2 = 2,
    INTERACTION_TYPE_HELP_3 = 3,
    INTERACTION_TYPE_HELP_4 = 4,
    INTERACTION_TYPE_NONE = 5,
};

enum INTERACTION_MODE : int32_t {
    INTERACTION_MODE_0 = 0,
    INTERACTION_MODE_1 = 1,
    INTERACTION_MODE_2 = 2,
    INTERACTION_MODE_3 = 3,
    INTERACTION_MODE_NONE = 4,
};

class CCoachInteractionManager {
public:
    enum {
        kPIPTicks = 90,             // picture-in-picture window length
        kOperationFirstTick = 11,   // first tick that accepts a gesture
        kOperationLastTick = 149,   // last tick that accepts a gesture
        kOperationTimeOut = 150,
        kCommandStand = 15,
    };

    CCoachInteractionManager() = default;
    virtual ~CCoachInteractionManager() = default;
    CCoachInteractionManager(const CCoachInteractionManager&) = delete;
    CCoachInteractionManager& operator=(const CCoachInteractionManager&) = delete;

    // The match's instance: made by Initialize (once), dropped by Destory.
    static void Initialize();
    static CCoachInteractionManager* GetInstance();
    static void Destory();

    INTERACTION_TYPE GetInteractionUIType() const { return m_eUIType; }
    void SetInteractionUIType(INTERACTION_TYPE type) { m_eUIType = type; }
    bool IsInteractionUIMode(INTERACTION_TYPE type) const { return m_eUIType == type; }
    bool IsInteractionUIHelpMode() const
    {
        return m_eUIType != INTERACTION_TYPE_OPERATION && m_eUIType != INTERACTION_TYPE_NONE;
    }
    // Opens a UI (5 closes it); the picture-in-picture drawing is turned
    // on. Opening the operation UI restarts the user's time to act.
    void EnterInteractionUI(INTERACTION_TYPE type);
    void ExitInteractionUI() { m_eUIType = INTERACTION_TYPE_NONE; }

    INTERACTION_MODE GetInteractionMode() const { return m_eMode; }
    void SetInteractionMode(INTERACTION_MODE mode) { m_eMode = mode; }
    // A decision the user may react to: the mode is kept and both counters
    // start again, so every interaction has its full window.
    void EnterInteractionMode(INTERACTION_MODE mode);
    void ExitInteractionMode() { m_eMode = INTERACTION_MODE_NONE; }
    bool IsInteractionMode() const { return m_eMode != INTERACTION_MODE_NONE; }

    bool IsNeedShowPIP() const { return IsInteractionMode() && m_nPIPTicks >= 1 && m_nPIPTicks <= kPIPTicks; }
    bool IsPIPTimeOut() const { return m_nPIPTicks > kPIPTicks - 1; }
    bool IsNeedUpdateInteractionOperation() const
    {
        return m_eUIType == INTERACTION_TYPE_OPERATION && m_nOperationTicks >= kOperationFirstTick &&
               m_nOperationTicks <= kOperationLastTick;
    }
    bool IsWaitingOperationTimeOut() const { return m_nOperationTicks > kOperationLastTick; }
    float GetOperationTimeLapsePercent() const { return (float)m_nOperationTicks / (float)kOperationTimeOut; }

    // Once per rendered frame, with the coach of the team the user controls
    // (null when there is none).
    void Update(CCoach* userCoach);

    // The picture-in-picture drawing switch of the stoppage scene that
    // EnterInteractionUI turns on (not owned; null: nothing to switch).
    void SetPIPDrawFlag(bool* flag) { m_pPIPDrawFlag = flag; }

    int32_t m_nPIPTicks = kPIPTicks;
    int32_t m_nOperationTicks = 0;
    INTERACTION_TYPE m_eUIType = INTERACTION_TYPE_NONE;
    INTERACTION_MODE m_eMode = INTERACTION_MODE_NONE;

private:
    bool* m_pPIPDrawFlag = nullptr;
    static CCoachInteractionManager* m_pInstance;
};
