// What the sound director reads of the running game: the game state, the
// match objects of the AI manager and the two-phone manager. The director
// lives in the sound library, below the game, and sees the game only
// through this view.
#pragma once

#include "engine/murv/src/SoundManager.h"

class CGame;

class CGameSoundContext : public ISoundContext {
public:
    explicit CGameSoundContext(CGame* game) : m_pGame(game) {}

    int GetGameStateId() const override;
    bool IsGameStateRunning() const override;
    int GetTrainingMode() const override;
    bool IsHistoryChallenge() const override;
    bool IsContinuedMatch() const override;
    int GetFpsModify() const override;
    int Random(int n) override;

    bool HasAIManager() const override;
    int GetControlMode() const override;
    int GetCvCUpdateRatio() const override;
    int GetTrainingState() const override;
    int GetMatchState() const override;
    int GetPeriod() const override;
    int GetMatchClock() const override;
    int GetBallX() const override;
    int GetEntranceStep() const override;
    int GetHomeTeamNumber() const override;
    bool IsReplayRunning() const override;
    bool IsGoalReplay() const override;

    bool HasMultiPlayerManager() const override;
    bool IsMultiPlayerHost() const override;

    void OnSoundRequest(const char* request, const int* ids, int count) override;

private:
    CGame* m_pGame;
};
