/*
 * Gives the game its sound calls by numeric id on top of the engine. Each id has a slot whose data
 * source is loaded on first play and kept, and each play creates a new emitter that later calls
 * find again through the source. The engine advances either from a feeder thread started by
 * SndInit or from SndUpdate on the game's frames, not both. Methods that touch the engine or the
 * slots hold m_lock, which is recursive because they call one another. SndInit must run before an
 * id can be played.
 */
#include "engine/murv/src/MurvSound.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/murv/src/DriverPulse.h"
#include "engine/murv/src/FileSystemInterface.h"
#include "engine/murv/src/MurvEngine.h"
#include "engine/murv/src/MurvEngineInternal.h"
#include "engine/murv/src/MurvUtils.h"
#include "engine/murv/src/SoundTables.h"
#include "src/system/Paths.h"

char g_fullPath[1024];

// Returns a pointer to the global buffer, which the caller must not free.
char* GetFullPathOfSoundsPack()
{
    static const char kPack[] = "Data\\sound.pack";
    std::memcpy(g_fullPath, kPack, sizeof(kPack));
    return g_fullPath;
}

namespace {

enum {
    // The decoder number sits above bit 11 of a descriptor: SndInit shifts it up and LoadSound
    // shifts it down, then masks it.
    kDecoderShift = 12,
    kDecoderMask = 0xFF,
    kReferenceDistance = 2,  // emitter 3D parameter: distance without attenuation
    kAllGroups = 0xFFFFFFFFu,
};

// Archive flags of the layer: names match with exact case, by their last
// component, archive before disk.
void SetPackArchive(const char* path)
{
    if (murv::FileSystemInterface* fs = murv::FileSystemInterface::GetInstance())
        fs->SetArchive(path, false, true, true);
}

}  // namespace

std::recursive_mutex& SoundEngineLock()
{
    // Built on the first call, so the lock can be used even while other global objects are still
    // being constructed.
    static std::recursive_mutex lock;
    return lock;
}

CSound::CSound()
    : m_bPaused(false), m_nSlotCount(0), m_pDescriptors(nullptr), m_ppSources(nullptr), m_pEngine(nullptr)
{
    std::memset(m_path, 0, sizeof(m_path));
    // A data directory too long for the buffer leaves an empty path (no
    // archive; sounds are then looked for on disk).
    const size_t dirLen = strnlen(g_moudlePath, sizeof(g_moudlePath));
    static const char kPackName[] = "sound.pack";
    // sizeof counts the closing zero, so the name needs 11 bytes and the copy below also ends the
    // string.
    if (dirLen + sizeof(kPackName) <= sizeof(m_path)) {
        std::memcpy(m_path, g_moudlePath, dirLen);
        std::memcpy(m_path + dirLen, kPackName, sizeof(kPackName));
    }
    std::printf("Try open pack %s\n", m_path);
    SetPackArchive(m_path);
    m_pEngine = murv::MurvEngine::GetMurvEngine();
    if (m_pEngine)
        m_pEngine->Initialize();
}

CSound::~CSound()
{
    // The feeder uses the engine, so its thread must have ended before anything is torn down.
    StopFeeding();
    delete[] m_pDescriptors;
    m_pDescriptors = nullptr;
    if (m_ppSources) {
        for (int i = 0; i < m_nSlotCount; ++i)
            delete m_ppSources[i];
        delete[] m_ppSources;
        m_ppSources = nullptr;
    }
    m_nSlotCount = 0;
    // The data sources are released above, before the engine goes.
    murv::MurvEngine::DestroyMurvEngine();
    m_pEngine = nullptr;
}

void CSound::InitSoundsPack() { SetPackArchive(GetFullPathOfSoundsPack()); }

void CSound::SndInit()
{
    if (m_ppSources)
        return;  // the arrays exist already; keep what is loaded
    m_nSlotCount = kSlotCount;
    m_pDescriptors = new unsigned[kSlotCount];
    m_ppSources = new murv::DataHandle*[kSlotCount];
    for (int i = 0; i < kSlotCount; ++i) {
        m_pDescriptors[i] = (unsigned)kWavDecoder << kDecoderShift;
        m_ppSources[i] = nullptr;
    }
    // On the sound device the engine is fed from a thread of its own; other
    // drivers (tests mixing by hand) keep the engine on the game's frames.
    murv::MurvEngineInternal* internal = murv::s_murvEngineInternal;
    if (internal && dynamic_cast<murv::DriverPulse*>(internal->GetDriver()))
        StartFeeding();
}

// The returned source stays owned by this object and is valid until UnloadSoundEffect or the
// destructor deletes it. A non-null result means only that a load was tried; Ready also asks the
// engine whether the source can be used.
murv::DataHandle* CSound::GetDataSource(int id) const
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (id < 0 || id >= m_nSlotCount || !m_ppSources)
        return nullptr;
    return m_ppSources[id];
}

murv::DataHandle* CSound::Loaded(int id) const { return GetDataSource(id); }

murv::DataHandle* CSound::Ready(int id) const
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    murv::DataHandle* h = Loaded(id);
    return (h && m_pEngine && m_pEngine->IsReady(*h)) ? h : nullptr;
}

void CSound::LoadSound(int id)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // A filled slot is left alone, so its source is neither leaked nor replaced while emitters use
    // it.
    if (id < 0 || id >= m_nSlotCount || !m_ppSources || m_ppSources[id])
        return;
    if (((m_pDescriptors[id] >> kDecoderShift) & kDecoderMask) != (unsigned)kWavDecoder)
        return;
    std::memset(m_path, 0, sizeof(m_path));
    std::snprintf(m_path, sizeof(m_path), "%s.wav", kcSFXFiles[id]);
    // Kept whatever the result: a file that failed stays silent and is not
    // tried again.
    m_ppSources[id] = new murv::DataHandle(murv::MurvUtils::LoadDataSourceFromFile(m_path, kWavDecoder, 0));
}

void CSound::SndPlay(int id, int group, int loop, int)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // Before SndInit the slot count is zero, so every id is turned away here and the null arrays
    // are not touched.
    if (id < 0 || id >= m_nSlotCount || !m_pEngine)
        return;
    if (!m_ppSources[id])
        LoadSound(id);
    murv::DataHandle* source = m_ppSources[id];
    // A source that failed to load, or is not ready yet, makes the call end silently; it is not
    // queued for later.
    if (!source || !m_pEngine->IsReady(*source))
        return;
    murv::EmitterHandle emitter = m_pEngine->CreateEmitter(*source, 0, nullptr);
    // The handle is forgotten on return, so the engine is told to remove the emitter itself when
    // the sound has finished.
    m_pEngine->SetAutoKillAfterDone(emitter, true);
    // With so large a reference distance, an emitter nearer than a million units is not made
    // quieter by distance.
    m_pEngine->Set3DEmitterParameterf(emitter, kReferenceDistance, 1000000.0f);
    m_pEngine->SetGroup(emitter, group);
    if (m_pEngine->IsAlive(emitter))
        m_pEngine->Play(emitter, loop != 0, 0.0f);
}

// Crowd sounds play once in group 2, the group whose gain SetSfxVolume sets.
void CSound::PlayCrowd(int, int id) { SndPlay(id, 2, 0, 0); }

bool CSound::IsPlaying(int id)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    murv::DataHandle* source = Loaded(id);
    if (!source || !m_pEngine)
        return false;
    // Every emitter of the source counts. Most slots have a few, so a small
    // array is asked first and room for all of them only when it is full.
    murv::EmitterHandle few[kEmittersPerSlot];
    int n = m_pEngine->GetEmitterHandles(*source, few, kEmittersPerSlot);
    // A count below the array's size proves the list is complete; a full array may have left some
    // emitters out.
    if (n < kEmittersPerSlot) {
        for (int i = 0; i < n; ++i) {
            if (m_pEngine->IsPlaying(few[i]))
                return true;
        }
        return false;
    }
    std::vector<murv::EmitterHandle> all(kSlotCount);
    n = m_pEngine->GetEmitterHandles(*source, all.data(), (int)all.size());
    for (int i = 0; i < n; ++i) {
        if (m_pEngine->IsPlaying(all[(size_t)i]))
            return true;
    }
    return false;
}

// A slot that was not loaded gives false, while a loaded one with no emitters gives true, as there
// is nothing left to wait for.
bool CSound::IsDone(int id)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    murv::DataHandle* source = Loaded(id);
    if (!source || !m_pEngine)
        return false;
    murv::EmitterHandle emitters[kEmittersPerSlot];
    const int n = m_pEngine->GetEmitterHandles(*source, emitters, kEmittersPerSlot);
    for (int i = 0; i < n; ++i) {
        if (!m_pEngine->IsDone(emitters[i]))
            return false;
    }
    return true;
}

// Tells whether the next crowd sound may start. The first playing emitter decides: with a 10
// second sound at 9.6 seconds, 0.4 is left, so it is stopped and the answer is true; at 9 seconds
// it is false. With none playing the answer is true, but for a slot that was not loaded it is
// false.
bool CSound::IsChangeCrowd(int id)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    murv::DataHandle* source = Loaded(id);
    if (!source || !m_pEngine)
        return false;
    murv::EmitterHandle emitters[kEmittersPerSlot];
    const int n = m_pEngine->GetEmitterHandles(*source, emitters, kEmittersPerSlot);
    for (int i = 0; i < n; ++i) {
        if (!m_pEngine->IsPlaying(emitters[i]))
            continue;
        const float left = m_pEngine->GetDuration(*source) - m_pEngine->GetPlayCursor(emitters[i]);
        if (left < 0.5f) {
            m_pEngine->Stop(emitters[i], 0.0f);
            return true;
        }
        return false;
    }
    return true;
}

void CSound::StopEmitter(murv::EmitterHandle& emitter, int ms)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // The engine takes seconds, so 250 ms is passed as 0.25.
    if (m_pEngine && m_pEngine->IsAlive(emitter))
        m_pEngine->Stop(emitter, (float)ms / 1000.0f);
}

void CSound::StopSlot(int id)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    murv::DataHandle* source = Ready(id);
    if (!source)
        return;
    murv::EmitterHandle emitters[kEmittersPerSlot];
    const int n = m_pEngine->GetEmitterHandles(*source, emitters, kEmittersPerSlot);
    for (int i = 0; i < n; ++i)
        StopEmitter(emitters[i], 0);
}

void CSound::SndStopEffect(int id, bool) { StopSlot(id); }

void CSound::SndStopExcept(int id)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!m_pEngine)
        return;
    // An id outside 0 to kMaxId spares nothing, so everything is stopped at once before the slots
    // are gone through.
    if (id < 0 || id > kMaxId)
        m_pEngine->StopAllEmitters(kAllGroups, 0.0f);
    for (int i = 0; i < m_nSlotCount; ++i) {
        if (i != id)
            StopSlot(i);
    }
}

void CSound::SndStopAll()
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (m_pEngine)
        m_pEngine->StopAllEmitters(kAllGroups, 0.0f);
}

void CSound::SndStop(int group)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // Groups are chosen by a bit mask, so group 2 becomes 4. The range check is needed because
    // shifting a 32-bit value by a negative count or by 32 and more is undefined.
    if (m_pEngine && group >= 0 && group < 32)
        m_pEngine->StopAllEmitters(1u << group, 0.0f);
}

void CSound::SndUpdate(int ms)
{
    // While the layer feeds the engine from its own thread the game's frames
    // leave the engine alone: the feeder keeps time by the clock.
    if (m_feeding)
        return;
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (m_pEngine)
        m_pEngine->Update((float)ms / 1000.0f);
}

void CSound::StartFeeding()
{
    if (m_feeding || !m_pEngine)
        return;
    // Both flags are set before the thread exists: Feed must not see a stop request left from an
    // earlier run, and SndUpdate must already be standing aside.
    m_feederStop = false;
    m_feeding = true;
    m_feeder = std::thread([this] { Feed(); });
}

// Must not be called with m_lock held: Feed takes that lock on each round, so the join would wait
// for ever. Afterwards SndUpdate drives the engine again.
void CSound::StopFeeding()
{
    if (!m_feeding)
        return;
    m_feederStop = true;
    if (m_feeder.joinable())
        m_feeder.join();
    m_feeding = false;
}

// Decodes for the voices every few milliseconds whatever the game thread is
// doing: a voice holds only half a second of decoded sound, and a game frame
// on a loaded machine can take longer than that.
void CSound::Feed()
{
    murv::RaiseThreadPriority();
    auto last = std::chrono::steady_clock::now();
    while (!m_feederStop) {
        // Measuring real time, not assuming the sleep period, keeps the engine in step when the
        // thread wakes late.
        const auto now = std::chrono::steady_clock::now();
        float seconds = std::chrono::duration<float>(now - last).count();
        last = now;
        // After a long stall the step is capped and the rest of the time is dropped, since last
        // has already moved to now.
        if (seconds > kLongestFeedStep)
            seconds = kLongestFeedStep;
        {
            // The lock is let go before the sleep, so game calls wait for one update at most and
            // not for the whole period.
            std::lock_guard<std::recursive_mutex> hold(m_lock);
            if (m_pEngine)
                m_pEngine->Update(seconds);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kFeedPeriodMs));
    }
}

void CSound::Pause()
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // A second Pause does nothing until Resume clears the flag.
    if (m_bPaused)
        return;
    m_bPaused = true;
    if (m_pEngine)
        m_pEngine->PauseAllEmitters(kAllGroups, 0.0f);
}

void CSound::Resume()
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_bPaused = false;
    if (!m_pEngine)
        return;
    // Emitters are resumed one by one through their sources, so slots that are not ready are
    // passed over.
    for (int id = 0; id < m_nSlotCount; ++id) {
        murv::DataHandle* source = Ready(id);
        if (!source)
            continue;
        murv::EmitterHandle emitters[kEmittersPerSlot];
        const int n = m_pEngine->GetEmitterHandles(*source, emitters, kEmittersPerSlot);
        for (int i = 0; i < n; ++i) {
            if (m_pEngine->IsAlive(emitters[i]))
                m_pEngine->Resume(emitters[i], 0.0f);
        }
    }
}

void CSound::SetVolume(int v)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // Volumes come in as percentages, so 50 becomes a gain of 0.5; the value is not clamped here.
    if (m_pEngine)
        m_pEngine->SetMasterGain((float)v / 100.0f, 0.0f);
}

void CSound::SetMusicVolume(int v, int)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // The first argument is a group mask, as in SndStop: 0x2 is group 1, and the two setters below
    // use 0x4 for group 2 and 0x8 for group 3.
    if (m_pEngine)
        m_pEngine->SetGroupGain(0x2, (float)v / 100.0f, 0.0f);
}

void CSound::SetSfxVolume(int v)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (m_pEngine)
        m_pEngine->SetGroupGain(0x4, (float)v / 100.0f, 0.0f);
}

void CSound::SetVoiceVolume(int v)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (m_pEngine)
        m_pEngine->SetGroupGain(0x8, (float)v / 100.0f, 0.0f);
}

// Only 0 has an effect, and it unloads every slot.
void CSound::UnloadSoundEffect(int n)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (n != 0 || !m_ppSources)
        return;
    for (int i = 0; i < m_nSlotCount; ++i) {
        delete m_ppSources[i];
        // A null slot makes the next SndPlay load the file again, including one that failed
        // before.
        m_ppSources[i] = nullptr;
    }
}
