/*
 * Filters sound requests by volume, training, match speed and id, then hands what is left to the
 * sound layer under a group number. PlayMusic and PlaySoundForClient both go through PlaySFX, so
 * its filters hold for them too, and a host in open play queues ids there that GetCurrnetSound
 * later packs for the other phone. Volumes set before a layer exists are stored and reach it in
 * Initialize. Pause and Resume share a depth counter, while m_bPaused gates SetVolume and the
 * commentary sequence in Update.
 */
#include "engine/murv/src/SoundManager.h"

#include <cstdio>

#include "engine/m3d/MathRandom.h"
#include "engine/murv/src/MurvSound.h"
#include "engine/murv/src/SoundTables.h"

namespace {

// A negative int passed as unsigned arrives as a huge number and so ends at 99, not 0.
unsigned Clamp99(unsigned v) { return v > 99 ? 99 : v; }

// The view used while the program has installed none: outside any match.
ISoundContext g_neutralContext;

enum {
    kGroupMusic = 1,
    kGroupEffects = 2,
    kGroupVoice = 3,
    kNoSound = 0xFFFF,
    kTrackTitle = 4,
    kFirstVictoryTrack = 5,
};

}  // namespace

int ISoundContext::Random(int n) { return Math::PresentationRandom(n); }

// All volumes start at 0, so PlayMusic drops its requests until a music volume has been stored.
CSoundManager::CSoundManager()
    : m_nCurMusicId(-1), m_bPaused(false), m_nPauseDepth(0), m_nMusicVolume(0), m_nVoiceVolume(0),
      m_nSfxVolume(0), m_pTeamManager(nullptr), m_pSound(nullptr), m_pContext(&g_neutralContext)
{
}

CSoundManager::~CSoundManager()
{
    delete m_pSound;
    m_pSound = nullptr;
}

void CSoundManager::SetContext(ISoundContext* context) { m_pContext = context ? context : &g_neutralContext; }

ISoundLayer* CSoundManager::CreateSoundLayer(bool setPackPath)
{
    if (setPackPath)
        CSound::InitSoundsPack();
    return new CSound();
}

bool CSoundManager::InRunningMatch() const
{
    return Ctx().GetGameStateId() == kGameStateMatch && Ctx().IsGameStateRunning();
}

// --- Life cycle ------------------------------------------------------------

void CSoundManager::Initialize(bool setPackPath)
{
    // One layer per director: the layer owns the one engine, so a second
    // layer would share it and tear it down under the first one. A repeated
    // call only applies the stored volumes again.
    if (!m_pSound) {
        m_pSound = CreateSoundLayer(setPackPath);
        if (!m_pSound)
            return;
        m_pSound->SndInit();
    }
    m_pSound->SetMusicVolume((int)m_nMusicVolume, -1);
    m_pSound->SetVoiceVolume((int)m_nVoiceVolume);
    m_pSound->SetSfxVolume((int)m_nSfxVolume);
}

void CSoundManager::Update(int frameMs)
{
    if (m_pSound) {
        m_pSound->SndUpdate(frameMs);
        if (!m_bPaused)
            UpdateConcat();
    }
    // Runs without a layer and during a pause as well, unlike the sequence step above.
    UpdateBGSFX((unsigned)frameMs);
}

void CSoundManager::updateEngine(int ms)
{
    if (m_pSound)
        m_pSound->SndUpdate(ms);
}

// --- Volumes -----------------------------------------------------------------

void CSoundManager::SetVolume(unsigned v)
{
    // During a pause the value is dropped, not kept for later; the setters for a single volume
    // have no such test.
    if (m_bPaused)
        return;
    v = Clamp99(v);
    m_nMusicVolume = m_nSfxVolume = m_nVoiceVolume = (int)v;
    if (m_pSound)
        m_pSound->SetVolume((int)v);
}

void CSoundManager::SetMusicVolume(unsigned v, int channel)
{
    v = Clamp99(v);
    m_nMusicVolume = (int)v;
    if (m_pSound)
        m_pSound->SetMusicVolume((int)v, channel);
}

void CSoundManager::SetMusicVolumeNoPlay(unsigned v) { m_nMusicVolume = (int)Clamp99(v); }

void CSoundManager::setVolumeForIpod(unsigned v)
{
    // m_nMusicVolume keeps its old value, so PlayMusic still judges by that one and a repeated
    // Initialize brings it back.
    if (m_pSound)
        m_pSound->SetMusicVolume((int)Clamp99(v), -1);
}

void CSoundManager::SetSfxVolume(unsigned v)
{
    v = Clamp99(v);
    m_nSfxVolume = (int)v;
    if (m_pSound)
        m_pSound->SetSfxVolume((int)v);
}

void CSoundManager::SetVoiceVolume(unsigned v)
{
    v = Clamp99(v);
    m_nVoiceVolume = (int)v;
    if (m_pSound)
        m_pSound->SetVoiceVolume((int)v);
}

// --- Music and effects -----------------------------------------------------------

void CSoundManager::PlayMusic(unsigned id, bool loop)
{
    MutableCtx().OnSoundRequest("music", reinterpret_cast<const int*>(&id), 1);
    if (id > (unsigned)kSndMusicLast || m_nMusicVolume == 0)
        return;
    const int track = (int)id;
    // A track stays current after it has run out, until StopBGM, StopAll or another track changes
    // that, so asking for it again does nothing. Only the title track may be started again, during
    // a pause.
    if (track == m_nCurMusicId && !(track == kTrackTitle && m_bPaused))
        return;
    // A victory track is not replaced by another victory track.
    if (track >= kFirstVictoryTrack && m_nCurMusicId >= kFirstVictoryTrack && m_nCurMusicId <= kSndMusicLast)
        return;
    if (m_nCurMusicId >= 0 && m_nCurMusicId <= kSndMusicLast && isPlaying(m_nCurMusicId))
        Stop(kGroupMusic);
    m_nCurMusicId = track;
    if (m_pSound)
        PlaySFX(id, loop ? 1 : 0, 0);
}

void CSoundManager::StopBGM()
{
    m_nCurMusicId = -1;
    Stop(kGroupMusic);
}

void CSoundManager::PlaySFX(unsigned id, int loop, int third)
{
    MutableCtx().OnSoundRequest("play", reinterpret_cast<const int*>(&id), 1);
    const ISoundContext& ctx = Ctx();
    const bool cvcFast = ctx.HasAIManager() && ctx.GetControlMode() == 2 && ctx.GetCvCUpdateRatio() > 1 &&
                         ctx.IsGameStateRunning();
    if (cvcFast) {
        // A computer match shown faster than real time keeps only the crowd.
        if (id < 69 || id > 78)
            return;
    } else if (id > (unsigned)kSndPhraseLast) {
        return;
    }
    bool menuVolumeRule = true;
    const int training = ctx.GetTrainingMode();
    // In a running drill ids 8 to 28 and 372 to 379 pass. Others need training mode 7 in state 2,
    // 10 or 18: id 40 is dropped in mode 5 but passes in mode 7, state 10.
    if (training != 0 && InRunningMatch()) {
        const bool kept = (id >= 8 && id <= 28) || (id >= 372 && id <= 379);
        if (!kept) {
            const int state = ctx.GetTrainingState();
            if (!(training == 7 && (state == 2 || state == 10 || state == 18)))
                return;
            menuVolumeRule = false;
        }
    }
    // With effects at 0 these ids stop here, and since the relay comes later the client phone does
    // not get them either.
    if (menuVolumeRule && id >= 372 && id <= 375 && m_nSfxVolume == 0)
        return;
    if (!m_pSound)
        return;
    int group = kGroupVoice;
    if (id <= (unsigned)kSndMusicLast)
        group = kGroupMusic;
    else if (id <= (unsigned)kSndVuvuzela || (id >= 372 && id <= 379))
        group = kGroupEffects;

    // Queued before the blocked-name test, so an id this phone cannot play is still relayed. Only
    // a host queues, which keeps a client from sending ids back.
    if (ctx.HasMultiPlayerManager() && ctx.IsMultiPlayerHost() && ctx.GetMatchState() == kMatchStateOpenPlay)
        m_vRelayQueue.push_back((int)id);

    if (IsBlockedSoundId((int)id)) {
        std::printf("Init could not access %s.ogg\n", SoundFileName((int)id));
        return;
    }
    m_pSound->SndPlay((int)id, group, loop, third);
}

void CSoundManager::StopSFX(int id)
{
    if (m_pSound)
        m_pSound->SndStopEffect(id, false);
}

void CSoundManager::Stop(int group)
{
    if (m_pSound)
        m_pSound->SndStop(group);
}

// Stops the music group but, unlike StopBGM, leaves m_nCurMusicId set, so the track still counts
// as current for PlayMusic.
void CSoundManager::StopBGSFX() { Stop(kGroupMusic); }

void CSoundManager::StopAll()
{
    if (!m_pSound)
        return;
    m_pSound->SndStopAll();
    m_nCurMusicId = -1;
    EndConcat();
    m_vRelayQueue.clear();
}

void CSoundManager::stopExcept(int id)
{
    if (m_pSound)
        m_pSound->SndStopExcept(id);
}

bool CSoundManager::isPlaying(int id) { return m_pSound && m_pSound->IsPlaying(id); }

void CSoundManager::UnloadAllEffect()
{
    if (m_pSound)
        m_pSound->UnloadSoundEffect(0);
}

// --- Pause and resume ------------------------------------------------------------

void CSoundManager::Pause(int)
{
    // The depth is counted with or without a layer, so that pairs of calls
    // made before sound is switched on still balance.
    ++m_nPauseDepth;
    if (m_bPaused)
        return;
    m_bPaused = true;
    StopStream(0);
    CrowdOnPause();
    if (m_pSound)
        m_pSound->Pause();
}

void CSoundManager::Resume(int)
{
    if (m_nPauseDepth > 0)
        --m_nPauseDepth;
    // After two Pause calls the first Resume leaves depth 1 and the layer stays paused; the second
    // reaches 0. Surplus calls cannot push the depth below 0, so the next Pause still counts from
    // there.
    if (m_nPauseDepth <= 0) {
        m_nPauseDepth = 0;
        if (m_pSound)
            m_pSound->Resume();
        m_bPaused = false;
    }
    CrowdOnResume();
}

// --- Two-phone relay ---------------------------------------------------------------

unsigned CSoundManager::GetCurrnetSound()
{
    if (!Ctx().HasMultiPlayerManager())
        return 0xFFFFFFFFu;
    unsigned ids[2] = {kNoSound, kNoSound};
    size_t taken = 0;
    for (; taken < 2 && taken < m_vRelayQueue.size(); ++taken)
        ids[taken] = (unsigned)m_vRelayQueue[taken] & 0xFFFFu;
    // Takes out just the ids handed over: from 10, 20, 30 the result is 10 | 20 << 16 = 1310730
    // and 30 waits for the next call. With a single id the upper half stays 0xFFFF.
    m_vRelayQueue.erase(m_vRelayQueue.begin(), m_vRelayQueue.begin() + (long)taken);
    return ids[0] | (ids[1] << 16);
}

void CSoundManager::PlaySoundForClient(unsigned packed)
{
    // The ids come from the other phone: PlaySFX drops anything above the
    // table before the layer sees it.
    const unsigned halves[2] = {packed & 0xFFFFu, packed >> 16};
    for (unsigned id : halves) {
        if (id == kNoSound)
            continue;
        // An id still sounding here is skipped, so a repeated relay does not start it anew.
        if (!isPlaying((int)id))
            PlaySFX(id, 0, 0);
    }
}

void CSoundManager::ClearSoundList() { m_vRelayQueue.clear(); }
