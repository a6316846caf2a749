/*
 * Answers the sound director's questions by walking from the game to its AI manager and on to the
 * device, ball, team manager or share status. Each call walks the chain afresh and keeps no
 * pointer, so the answers follow objects that are created or destroyed between calls. A missing
 * link yields a neutral default instead of a failure. OnSoundRequest runs the other way and hands
 * the director's requests to the match event log.
 */
#include "src/game/GameSoundContext.h"

#include "engine/m3d/MathRandom.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchEventLog.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"

namespace {

// Null when the game has no AI manager, so callers test a single pointer for the whole chain.
CTeamManager* Teams(CGame* game)
{
    CAIManager* ai = game->GetAIManager();
    return ai ? ai->GetTeamManager() : nullptr;
}

// Shared by the match state, period and clock queries; null if any object on the way is missing.
const _TeamShareStatus* Status(CGame* game)
{
    CTeamManager* tm = Teams(game);
    return tm ? tm->GetShareStatus() : nullptr;
}

}  // namespace

int CGameSoundContext::GetGameStateId() const { return m_pGame->GetCurrenGameState(); }

bool CGameSoundContext::IsGameStateRunning() const { return m_pGame->IsStateReady(); }

// The game's AI-type word: 0 for an ordinary match, the drill's AI type in training.
int CGameSoundContext::GetTrainingMode() const { return m_pGame->m_nAIType; }

bool CGameSoundContext::IsHistoryChallenge() const { return m_pGame->m_bHistoryChallenge; }

bool CGameSoundContext::IsContinuedMatch() const { return m_pGame->m_bSavedMatch; }

int CGameSoundContext::GetFpsModify() const { return m_pGame->GetFpsModify(); }

// Uses the presentation random function with bounds 0 and n; whether n itself can come up is
// decided there.
int CGameSoundContext::Random(int n) { return Math::PresentationRandom(0, n); }

bool CGameSoundContext::HasAIManager() const { return m_pGame->GetAIManager() != nullptr; }

int CGameSoundContext::GetControlMode() const
{
    CAIManager* ai = m_pGame->GetAIManager();
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    return device ? device->GetControlMode() : 0;
}

// Falls back to 1, not 0, when there is no AI manager.
int CGameSoundContext::GetCvCUpdateRatio() const
{
    CAIManager* ai = m_pGame->GetAIManager();
    return ai ? ai->GetCvCUpdateRatio() : 1;
}

int CGameSoundContext::GetTrainingState() const
{
    CAIManager* ai = m_pGame->GetAIManager();
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    return device ? (int)device->GetTrainingState() : 0;
}

int CGameSoundContext::GetMatchState() const
{
    const _TeamShareStatus* s = Status(m_pGame);
    return s ? s->m_eMatchState : 0;
}

// Without a match status the answer is period 1, while the match state and clock fall back to 0.
int CGameSoundContext::GetPeriod() const
{
    const _TeamShareStatus* s = Status(m_pGame);
    return s ? s->m_nPeriod : 1;
}

int CGameSoundContext::GetMatchClock() const
{
    const _TeamShareStatus* s = Status(m_pGame);
    return s ? (int)s->m_uMatchTime : 0;
}

int CGameSoundContext::GetBallX() const
{
    CAIManager* ai = m_pGame->GetAIManager();
    CFootBall* ball = ai ? ai->GetFootBall() : nullptr;
    return ball ? ball->GetPosition().x : 0;
}

int CGameSoundContext::GetEntranceStep() const
{
    CTeamManager* tm = Teams(m_pGame);
    return tm ? tm->m_nEntranceCameraStep : 0;
}

int CGameSoundContext::GetHomeTeamNumber() const
{
    CTeamManager* tm = Teams(m_pGame);
    CTeam* home = tm ? tm->GetTeam(0) : nullptr;
    // Team IDs are shifted up by one so that 0 can mean no team: ID 0 is returned as 1.
    return home ? home->m_iTeamID + 1 : 0;
}

bool CGameSoundContext::IsReplayRunning() const
{
    CAIManager* ai = m_pGame->GetAIManager();
    return ai && ai->m_bReplayPlaying;
}

// The instant replay of a goal: a replay running while the match state is
// the goal's (celebration, replay, then kick-off). The crowd goes on under it.
bool CGameSoundContext::IsGoalReplay() const
{
    const _TeamShareStatus* s = Status(m_pGame);
    // Both tests are needed, since the goal state also covers the celebration, when no replay is
    // running.
    return IsReplayRunning() && s && s->m_eMatchState == MATCH_STATE_GOAL;
}

bool CGameSoundContext::HasMultiPlayerManager() const { return m_pGame->GetMultiPlayerManager() != nullptr; }

bool CGameSoundContext::IsMultiPlayerHost() const
{
    CMultiPlayerManager3* mp = m_pGame->GetMultiPlayerManager();
    return mp && mp->m_bIsParent;
}

void CGameSoundContext::OnSoundRequest(const char* request, const int* ids, int count)
{
    MatchEventLog::Sound(request, ids, count);
}
