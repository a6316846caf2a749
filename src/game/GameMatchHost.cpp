/*
 * Carries the match logic's questions and commands to the game object, so that match code depends
 * on the IMatchHost interface and not on CGame. Clock, key and viewport calls go straight through
 * m_pGame, which must be valid because it is used unchecked. Touch, sound and two-phone calls
 * first fetch the pad or manager from the game and, when there is none, do nothing or return a
 * fixed fallback. Game state is read at the time of the call, except for the shared flags, which
 * SyncFlagsFromGame copies into m_flags and which do not follow later changes in the game.
 */
#include "src/game/GameMatchHost.h"

#include <vector>

#include "engine/murv/src/SoundManager.h"
#include "engine/murv/src/SoundNameTables.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/system/Touchpad.h"

// The argument is ignored: the game is asked with false whatever the caller passes.
int CGameMatchHost::GetTickTimeOffset(bool) const { return m_pGame->GetTickTimeOffset(false); }
int CGameMatchHost::GetCurLogicMTime() const { return m_pGame->GetCurLogicMTime(); }
int CGameMatchHost::GetCurMTime() const { return m_pGame->GetCurMTime(); }
void CGameMatchHost::UpdateLogicMTime() { m_pGame->UpdateLogicMTime(); }
void CGameMatchHost::PauseLogicMTime() { m_pGame->PauseLogicMTime(); }
void CGameMatchHost::ResumeLogicMTime() { m_pGame->ResumeLogicMTime(); }
void CGameMatchHost::InitLogicMTime() { m_pGame->InitLogicMTime(); }

// The result is at least 1, so callers can divide by it. A fixed frame time takes precedence over
// the measured rate.
int CGameMatchHost::GetMeasuredFrameRate() const
{
    // The frame time is in milliseconds: 40 gives 1000 / 40 = 25 frames per second, while 1500
    // would divide to 0 and is raised to 1.
    if (const int fixed = m_pGame->GetFixedFrameTime())
        return 1000 / fixed > 0 ? 1000 / fixed : 1;
    const int fps = m_pGame->GetFps();
    // A rate of 0 or less, as when nothing has been measured yet, is replaced by 30.
    return fps > 0 ? fps : 30;
}
void CGameMatchHost::ClearKeyPress() { m_pGame->ClearKeyPress(); }
bool CGameMatchHost::IsKeyPressed(int mask) { return m_pGame->IsKeyPressed(mask); }
bool CGameMatchHost::IsKeyReleased(int mask) { return m_pGame->IsKeyReleased(mask); }
bool CGameMatchHost::IsKeyHold(int mask) { return m_pGame->IsKeyHold(mask); }
CKeypad* CGameMatchHost::GetKeypad(int i) { return m_pGame->GetKeypad(i); }
CTouchScreen* CGameMatchHost::GetTouchScreen() { return m_pGame->GetTouchScreen(); }

// Writes x and y only when it returns true; otherwise the caller's values stay as they were.
bool CGameMatchHost::IsTouchBegan(int& x, int& y)
{
    CTouchpad* pad = m_pGame->GetTouchpad();
    if (!pad || !pad->IsNewPress())
        return false;
    x = pad->m_nX;
    y = pad->m_nY;
    return true;
}

int CGameMatchHost::GetMatchPlayerSwitch() const { return m_pGame->GetMatchPlayerSwitch(); }

bool CGameMatchHost::IsScreenTouched() const
{
    CTouchpad* pad = m_pGame->GetTouchpad();
    return pad && pad->IsPressed();
}

int CGameMatchHost::GetLanguageIndex() const { return m_pGame->GetLanguageIndex(); }
CKXCamera* CGameMatchHost::GetKXCamera() { return m_pGame->GetKXCamera(); }
int CGameMatchHost::GetViewportWidth() const { return m_pGame->GetViewportWidth(); }
int CGameMatchHost::GetViewportHeight() const { return m_pGame->GetViewportHeight(); }
bool CGameMatchHost::HasMultiPlayerManager() const { return m_pGame->GetMultiPlayerManager() != nullptr; }

// The state number is cast without a range check, so it must be a CGameState::GameState value.
void CGameMatchHost::SetGameState(int state) { m_pGame->SetGameState((CGameState::GameState)state); }

// Takes a snapshot, so it has to run again after the game's fields change and before the match
// reads m_flags. The bool fields are stored as 1 or 0.
void CGameMatchHost::SyncFlagsFromGame()
{
    m_flags.requestedAIType = m_pGame->m_nAIType;
    m_flags.historyChallenge = m_pGame->m_bHistoryChallenge ? 1 : 0;
    m_flags.watchingReplay = m_pGame->m_bWatchingStoredReplay ? 1 : 0;
    m_flags.replayIndex = m_pGame->m_nStoredReplaySlot;
    m_flags.continuingMatch = m_pGame->m_bSavedMatch ? 1 : 0;
}

// Without a sound manager the cue is dropped silently, as in the other sound commands below.
void CGameMatchHost::PlayMatchSFX(int id)
{
    if (CSoundManager* sound = m_pGame->GetSoundManager())
        sound->PlaySFX((unsigned)id, 0, 0);
}

void CGameMatchHost::PlayMatchStream(int slot)
{
    if (CSoundManager* sound = m_pGame->GetSoundManager())
        sound->PlayStream(slot, 0);
}

// Returns -1 when there is no sound manager.
int CGameMatchHost::GetMatchStreamId() const
{
    CSoundManager* sound = m_pGame->GetSoundManager();
    return sound ? sound->m_nCurStream : -1;
}

void CGameMatchHost::StopMatchStream()
{
    if (CSoundManager* sound = m_pGame->GetSoundManager())
        sound->StopStream(0);
}

// An empty or null list is dropped before it reaches the sound manager. Otherwise count entries
// must be readable at slots; they are copied into a vector, so the caller's array need not outlive
// the call.
void CGameMatchHost::PlayMatchConcat(const int* slots, int count)
{
    CSoundManager* sound = m_pGame->GetSoundManager();
    if (!sound || !slots || count <= 0)
        return;
    sound->PlayConcat(std::vector<int>(slots, slots + count), false);
}

void CGameMatchHost::PlayMatchMusic(int track, bool loop)
{
    if (CSoundManager* sound = m_pGame->GetSoundManager())
        sound->PlayMusic((unsigned)track, loop);
}

bool CGameMatchHost::IsMatchMusicPlaying(int track)
{
    CSoundManager* sound = m_pGame->GetSoundManager();
    return sound && sound->isPlaying(track);
}

void CGameMatchHost::StartMatchAmbience()
{
    if (CSoundManager* sound = m_pGame->GetSoundManager())
        sound->StartBankBGM();
}

void CGameMatchHost::ResumeMatchAmbience()
{
    if (CSoundManager* sound = m_pGame->GetSoundManager())
        sound->ResumeBankBGM();
}

void CGameMatchHost::StopMatchMusic()
{
    if (CSoundManager* sound = m_pGame->GetSoundManager())
        sound->StopBGM();
}

void CGameMatchHost::CloseMatchAmbience()
{
    if (CSoundManager* sound = m_pGame->GetSoundManager())
        sound->CloseBGM();
}

void CGameMatchHost::StopAllMatchSounds()
{
    if (CSoundManager* sound = m_pGame->GetSoundManager())
        sound->StopAll();
}

void CGameMatchHost::StopMatchSoundGroup(int group)
{
    if (CSoundManager* sound = m_pGame->GetSoundManager())
        sound->Stop(group);
}

void CGameMatchHost::SetCrowdBusy(bool busy)
{
    if (CSoundManager* sound = m_pGame->GetSoundManager())
        sound->SetBusyNoiseFlag(busy);
}

void CGameMatchHost::PushCrowdNoise(int id)
{
    if (CSoundManager* sound = m_pGame->GetSoundManager())
        sound->pushNoise(id);
}

// The database spells a player "A. Name"; the recordings are of surnames.
int CGameMatchHost::FindSurnameSound(const char* name)
{
    if (!name)
        return -1;
    // The lookup requires this output variable, but its value is not passed on to the caller.
    int variants = 0;
    return CSoundManager::FindSoundIndex(SurnameOfPlayerName(name), variants);
}

// Any index outside the table gives 0, including the -1 that FindSurnameSound returns for a null
// name, so a lookup result can be passed in unchecked.
int CGameMatchHost::GetSurnameStreamOffset(int index)
{
    if (index < 0 || index >= kNameListRows)
        return 0;
    return kcNameIndexList[index];
}

int CGameMatchHost::FindTeamNameSound(const char* name, int form)
{
    if (!name)
        return -1;
    return CSoundManager::FindTeamSound(name, form);
}

bool CGameMatchHost::IsMultiPlayerHost() const
{
    CMultiPlayerManager3* mp = m_pGame->GetMultiPlayerManager();
    return mp && mp->m_bIsParent != 0;
}

void CGameMatchHost::EnterMPState(int state, int a, int b, int c)
{
    if (CMultiPlayerManager3* mp = m_pGame->GetMultiPlayerManager())
        mp->EnterMPState((MPMANAGER3_STATE)state, a, b, c);
}

// Returns -1 both when there is no manager and when the manager has no current state.
int CGameMatchHost::GetCurrentMPState() const
{
    CMultiPlayerManager3* mp = m_pGame->GetMultiPlayerManager();
    return mp && mp->m_pCurState ? mp->m_pCurState->GetState() : -1;
}

// Finds the record of this phone's own player through the manager's own AID. Side and slot are
// written only on success, and both pointers must then be valid.
bool CGameMatchHost::GetMPOwnPlayer(int* side, int* slot) const
{
    CMultiPlayerManager3* mp = m_pGame->GetMultiPlayerManager();
    const _MPM3PlayerInfo* me = mp ? mp->GetPlayerRecord(mp->GetAIDForAI()) : nullptr;
    // Only teams 0 and 1 and player numbers up to 10 are accepted: team 1 with player 10 passes,
    // player 11 is refused. This keeps callers from indexing an eleven-man side past its end.
    if (!me || (me->team != 0 && me->team != 1) || me->playerNo > 10)
        return false;
    *side = me->team;
    *slot = me->playerNo;
    return true;
}

// Returns -1 without a manager, whereas the player count below falls back to 0.
int CGameMatchHost::GetMPOwnAIDForAI() const
{
    CMultiPlayerManager3* mp = m_pGame->GetMultiPlayerManager();
    return mp ? mp->GetAIDForAI() : -1;
}

int CGameMatchHost::GetMultiPlayerValidPlayerCount() const
{
    CMultiPlayerManager3* mp = m_pGame->GetMultiPlayerManager();
    return mp ? mp->GetValidPlayerCount() : 0;
}
