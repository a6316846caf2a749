// The program's side of the match host: the match logic asks the game object
// for its logic clock, frame time, keys and touch state through this adapter.
// Installed once by CGame::Initialize; the flags the match shares with the
// menus are copied in when a match is set up (SyncFlagsFromGame).
#pragma once

#include "src/game/ai/match/MatchHost.h"

class CGame;

class CGameMatchHost : public IMatchHost {
public:
    explicit CGameMatchHost(CGame* game) : m_pGame(game) {}

    int GetTickTimeOffset(bool = false) const override;
    int GetCurLogicMTime() const override;
    int GetCurMTime() const override;
    void UpdateLogicMTime() override;
    void PauseLogicMTime() override;
    void ResumeLogicMTime() override;
    void InitLogicMTime() override;

    bool IsKeyPressed(int mask) override;
    bool IsKeyReleased(int mask) override;
    bool IsKeyHold(int mask) override;
    CKeypad* GetKeypad(int i = 0) override;
    CTouchScreen* GetTouchScreen() override;
    bool IsTouchBegan(int& x, int& y) override;
    int GetMatchPlayerSwitch() const override;
    bool IsScreenTouched() const override;

    int GetLanguageIndex() const override;
    CKXCamera* GetKXCamera() override;
    int GetViewportWidth() const override;
    int GetViewportHeight() const override;
    bool HasMultiPlayerManager() const override;

    // Sound cues, crowd and commentary, played by the sound director.
    void PlayMatchSFX(int id) override;
    void PlayMatchStream(int slot) override;
    void StopMatchStream() override;
    int GetMatchStreamId() const override;
    void PlayMatchConcat(const int* slots, int count) override;
    void PlayMatchMusic(int track, bool loop) override;
    bool IsMatchMusicPlaying(int track) override;
    void StartMatchAmbience() override;
    void ResumeMatchAmbience() override;
    void StopMatchMusic() override;
    void CloseMatchAmbience() override;
    void StopAllMatchSounds() override;
    void StopMatchSoundGroup(int group) override;
    void SetCrowdBusy(bool busy) override;
    void PushCrowdNoise(int id) override;
    int FindSurnameSound(const char* name) override;
    int GetSurnameStreamOffset(int index) override;
    int FindTeamNameSound(const char* name, int form) override;

    // Two-phone match.
    int GetMeasuredFrameRate() const override;
    void ClearKeyPress() override;
    bool IsMultiPlayerHost() const override;
    void EnterMPState(int state, int a, int b, int c) override;
    int GetMultiPlayerValidPlayerCount() const override;
    int GetCurrentMPState() const override;
    bool GetMPOwnPlayer(int* side, int* slot) const override;
    int GetMPOwnAIDForAI() const override;

    void SetGameState(int state) override;

    // Copies the game's own record of the shared flags (requested AI type,
    // history challenge, stored replay, continued match) into m_flags.
    void SyncFlagsFromGame();

private:
    CGame* m_pGame;
};
