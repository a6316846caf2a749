// What the match logic needs of the program around it: the logic clock, the
// frame time, the local keys, a few of the application's flags and the menu
// calls the match makes. The game object implements it in the program; a
// headless host with a fixed 33 ms frame serves the runner and the tests.
// The match logic never includes the front end's headers: it calls the host.
#pragma once

#include <cstdint>
#include <initializer_list>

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

    // --- Random numbers (the rules' stream; sound and pictures draw from
    // Math::PresentationRandom) ---------------------------------------------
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
    // True when the mirrored player clips are played from their own files
    // (the presenter flips the model for a mirrored clip otherwise).
    virtual bool UsesMirroredClipFiles() const { return true; }

    // --- Front-end calls the match makes (nothing happens headless) ----------
    virtual void ChangeMenu(int /*menuId*/, int = 0, int = 0, int = 0) {}
    virtual void SetGameState(int /*state*/) {}
    // The running match state shows the account of a lost history challenge.
    virtual void ShowHistoryChallengeInfo() {}

    // --- Sound director cues of the match control (silent headless) ---------
    // Effect slot id (single effect).
    virtual void PlayMatchSFX(int /*id*/) {}
    // Commentary stream slot as the single current stream.
    virtual void PlayMatchStream(int /*slot*/) {}
    virtual void StopMatchStream() {}
    // The sound director's current commentary stream id, -1 none.
    virtual int GetMatchStreamId() const { return -1; }
    // Commentary sequence of count slots, played one after another.
    virtual void PlayMatchConcat(const int* /*slots*/, int /*count*/) {}
    virtual void PlayMatchMusic(int /*track*/, bool /*loop*/) {}
    virtual bool IsMatchMusicPlaying(int /*track*/) { return false; }
    virtual void StartMatchAmbience() {}   // crowd ambience scheduling starts
    virtual void ResumeMatchAmbience() {}
    virtual void StopMatchMusic() {}       // background music stops
    virtual void CloseMatchAmbience() {}   // crowd ambience ends
    virtual void StopAllMatchSounds() {}
    virtual void StopMatchSoundGroup(int /*group*/) {}
    // Target crowd loop: true busy, false quiet.
    virtual void SetCrowdBusy(bool /*busy*/) {}
    // Queues a crowd transition sound (29 busy-to-quiet, 81 quiet-to-busy).
    virtual void PushCrowdNoise(int /*id*/) {}
    // Index of a surname among the recorded surnames, negative when none.
    virtual int FindSurnameSound(const char* /*surname*/) { return -1; }
    // Stream offset of a recorded surname index (the name-call table).
    virtual int GetSurnameStreamOffset(int /*index*/) { return 0; }
    // Offset of a team name's recording in form 0, 1 or 2; -1 when none.
    virtual int FindTeamNameSound(const char* /*name*/, int /*form*/) { return -1; }

    // --- Two-phone match (absent headless) -----------------------------------
    // The frames drawn in the last whole second (the replay ring samples by
    // it); 30, the logic rate, where nothing is drawn.
    virtual int GetMeasuredFrameRate() const { return 30; }
    // Forgets the keys pressed so far.
    virtual void ClearKeyPress() {}
    // True on the phone that hosts a two-phone match.
    virtual bool IsMultiPlayerHost() const { return false; }
    // Sends a networked state change with its three values to the peer.
    virtual void EnterMPState(int /*state*/, int /*a*/, int /*b*/, int /*c*/) {}
    // Player-info records of the users of a two-phone match. A user is named
    // by its user index: 0 the local phone's own record, otherwise the AID of
    // a connected peer.
    // Valid player-info records (0 to 2).
    virtual int GetMultiPlayerValidPlayerCount() const { return 0; }
    // AID of the i-th connected child; 0 when none.
    virtual int GetMultiPlayerChildAID(int /*index*/) const { return 0; }
    // Whether the user's record is valid (the user is still connected).
    virtual bool IsMultiPlayerInfoValid(int /*userIndex*/) const { return false; }
    // The signed side byte of the user's record; 0 when there is none.
    virtual int GetMultiPlayerInfoSide(int /*userIndex*/) const { return 0; }
    virtual void SetMultiPlayerInfoSide(int /*userIndex*/, int /*side*/) {}
    // Stores the field slot of the user's player (0xFF none) in his record.
    virtual void SetMultiPlayerInfoNumber(int /*userIndex*/, int /*number*/) {}
    // Sends the player-switch message (the player numbers of both records).
    virtual void SendPlayerSwitchInfo() {}
    // The networked state the multiplayer manager is in (its state object's
    // number), -1 when there is none.
    virtual int GetCurrentMPState() const { return -1; }
    // The side and field slot of the player this phone's user controls;
    // false when he controls none.
    virtual bool GetMPOwnPlayer(int* /*side*/, int* /*slot*/) const { return false; }
    // This phone's pad number in the match (its AID as the match counts
    // players), -1 without a two-phone match.
    virtual int GetMPOwnAIDForAI() const { return -1; }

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
        uint8_t handPlayedMatch = 0;     // the match being set up is played by hand (not a
                                         // replay watched, not the developer's "--cpu")
    };
    Flags m_flags;
};

// The host the match logic talks to; never null (the headless host until the
// program installs its own).
IMatchHost* MatchHost();

// Plays one commentary phrase made of the given sound slots, in order.
inline void PlayMatchConcat(std::initializer_list<int> slots)
{
    MatchHost()->PlayMatchConcat(slots.begin(), (int)slots.size());
}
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
