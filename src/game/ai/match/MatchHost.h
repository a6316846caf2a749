// What the match logic needs of the program around it: the logic clock, the
// frame time, the local keys, a few of the application's flags and the menu
// calls the match makes. The game object implements it in the program; a
// headless host with a fixed 33 ms frame serves the runner and the tests.
// The match logic never includes the front end's headers: it calls the host.
#pragma once

#include <cstdint>

#include "engine/m3d/MathRandom.h"

class CKXCamera;
class CTouchScreen;
class CKeypad;

class IMatchHost {
public:
    virtual ~IMatchHost() {}

    // --- Clock ------------------------------------------------------------
    // Length of the current logic frame in milliseconds (nominally 33, at
    // least 1); the flag does not change the result.
    virtual int GetTickTimeOffset(bool = false) const = 0;
    // The logic clock in milliseconds (the time base of the match logic).
    virtual int GetCurLogicMTime() const = 0;
    // Milliseconds since program start.
    virtual int GetCurMTime() const = 0;
    virtual void UpdateLogicMTime() = 0;
    virtual void PauseLogicMTime() = 0;
    virtual void ResumeLogicMTime() = 0;
    virtual void InitLogicMTime() = 0;

    // --- Random numbers (the one seedable generator) ------------------------
    int Random(int a, int b) { return Math::Random(a, b); }

    // --- Local input ----------------------------------------------------------
    virtual bool IsKeyPressed(int) { return false; }
    virtual bool IsKeyReleased(int) { return false; }
    virtual bool IsKeyHold(int) { return false; }
    // Keypad i (0 the local user, 1 and 2 remote users); null when none.
    virtual CKeypad* GetKeypad(int = 0) { return nullptr; }
    virtual CTouchScreen* GetTouchScreen() { return nullptr; }
    // True when a touch began this frame (touching now, not in the previous
    // frame); x and y receive its point.
    virtual bool IsTouchBegan(int& /*x*/, int& /*y*/) { return false; }
    // The user's player-switch option (1: switch by hand while defending).
    virtual int GetMatchPlayerSwitch() const { return 0; }
    // Whether the touch screen reports a touch this frame.
    virtual bool IsScreenTouched() const { return false; }

    // --- Application facts ----------------------------------------------------
    virtual int GetLanguageIndex() const { return 0; }
    virtual CKXCamera* GetKXCamera() { return nullptr; }
    virtual int GetViewportWidth() const { return 854; }
    virtual int GetViewportHeight() const { return 480; }
    // The user's option that shows the stoppage scenes and animated event
    // overlays (copied into each new match set-up record).
    virtual uint8_t GetStoppageSceneOption() const { return 0; }
    // True while a multiplayer manager exists (a networked match).
    virtual bool HasMultiPlayerManager() const { return false; }

    // --- Front-end calls the match makes (nothing happens headless) ----------
    virtual void ChangeMenu(int /*menuId*/, int = 0, int = 0, int = 0) {}
    virtual void SetGameState(int /*state*/) {}

    // Flags and words of the application that the match code reads and
    // writes. They live here so that the logic reaches them without the
    // game object; the program's host is the game's own record of them.
    struct Flags {
        int32_t requestedAIType = 0;     // AI_TYPE asked for the next match (7/8/9 training)
        uint8_t historyChallenge = 0;    // the match is a history challenge
        int32_t challengeIndex = 0;      // 0..21
        uint8_t continuingMatch = 0;     // continuing a saved match
        uint8_t watchingReplay = 0;      // a saved replay is played back
        int32_t replayIndex = 0;
        uint8_t penaltyShootOutMode = 0; // a shoot-out alone is played
        int32_t trainingKind = 0;        // 7 or 8 while such a training runs
        uint8_t highQualityDevice = 1;   // faster device class
        uint8_t modeFlag = 0;            // set by a team-selection mode (white nets)
        uint8_t noGoalTrophy[2] = {0, 0};
        uint8_t firstStart = 0;
        uint8_t resumeFlag = 0;
        uint8_t showFrameRate = 0;
        int32_t multiplayerMarker = 0;
    };
    Flags m_flags;
};

// The host the match logic talks to; never null (the headless host until the
// program installs its own).
IMatchHost* MatchHost();
// Installs host (null restores the headless one).
void SetMatchHost(IMatchHost* host);

// A host without a window: a fixed frame time and a logic clock that only
// moves when the match asks it to.
class CHeadlessMatchHost : public IMatchHost {
public:
    explicit CHeadlessMatchHost(int frameMs = 33) : m_frameMs(frameMs) {}
    int GetTickTimeOffset(bool = false) const override { return m_frameMs; }
    int GetCurLogicMTime() const override { return m_logicTime; }
    int GetCurMTime() const override { return m_realTime; }
    void UpdateLogicMTime() override
    {
        m_realTime += m_frameMs;
        if (!m_paused)
            m_logicTime += m_frameMs;
    }
    void PauseLogicMTime() override { m_paused = true; }
    void ResumeLogicMTime() override { m_paused = false; }
    void InitLogicMTime() override { m_logicTime = 0; m_paused = false; }
    void SetFrameTime(int ms) { m_frameMs = ms < 1 ? 1 : ms; }

private:
    int m_frameMs;
    int m_logicTime = 0;
    int m_realTime = 0;
    bool m_paused = false;
};
