// The game's sound layer: turns a sound id (0..5048) into a WAV file of the
// sound archive, loads it as an engine data source on its first play, starts
// one emitter per play in an engine group (1 music, 2 effects and crowd,
// 3 commentary), and answers whether an id still sounds. It owns the engine
// for the program's lifetime.
//
// ISoundLayer is what the sound director uses; CSound is the real layer over
// the murv engine, tests give the director a recording one.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/murv/src/DataHandle.h"
#include "engine/murv/src/EmitterHandle.h"

namespace murv {
class MurvEngine;
}

class ISoundLayer {
public:
    virtual ~ISoundLayer() {}

    virtual void SndInit() = 0;
    virtual void LoadSound(int id) = 0;
    virtual void SndPlay(int id, int group, int loop, int unused) = 0;
    virtual void PlayCrowd(int unused, int id) = 0;
    virtual bool IsPlaying(int id) = 0;
    virtual bool IsDone(int id) = 0;
    // Whether a crowd segment may be replaced now; cuts a playing instance
    // with less than half a second left.
    virtual bool IsChangeCrowd(int id) = 0;
    virtual void SndStopEffect(int id, bool unused) = 0;
    virtual void SndStopExcept(int id) = 0;
    virtual void SndStopAll() = 0;
    virtual void SndStop(int group) = 0;
    virtual void SndUpdate(int ms) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Gains are the value / 100.
    virtual void SetVolume(int v) = 0;
    virtual void SetMusicVolume(int v, int unused) = 0;
    virtual void SetSfxVolume(int v) = 0;
    virtual void SetVoiceVolume(int v) = 0;
    virtual void UnloadSoundEffect(int n) = 0;
};

// The one engine is shared by the game thread and the layer's feeder thread:
// every caller of the engine outside the layer (the music box's songs) holds
// this lock around its calls, as the layer does around its own.
std::recursive_mutex& SoundEngineLock();

// Copies the archive path "Data\sound.pack" into g_fullPath and returns it.
char* GetFullPathOfSoundsPack();
extern char g_fullPath[1024];

class CSound : public ISoundLayer {
public:
    enum {
        kSlotCount = 5049,
        kMaxId = kSlotCount - 1,
        kWavDecoder = 1,      // decoder type of every slot
        kEmittersPerSlot = 10,  // the per-slot operations look at this many
    };

    // Sets the archive (data directory + "sound.pack"), creates and
    // initialises the engine.
    CSound();
    ~CSound() override;
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // Sets the archive "Data\sound.pack" with the constructor's flags.
    static void InitSoundsPack();

    void SndInit() override;
    void LoadSound(int id) override;
    void SndPlay(int id, int group, int loop, int unused) override;
    void PlayCrowd(int unused, int id) override;
    bool IsPlaying(int id) override;
    bool IsDone(int id) override;
    bool IsChangeCrowd(int id) override;
    void StopEmitter(murv::EmitterHandle& emitter, int ms);
    void SndStopEffect(int id, bool unused) override;
    void SndStopExcept(int id) override;
    void SndStopAll() override;
    void SndStop(int group) override;
    void SndUpdate(int ms) override;
    void Pause() override;
    void Resume() override;
    void SetVolume(int v) override;
    void SetMusicVolume(int v, int unused) override;
    void SetSfxVolume(int v) override;
    void SetVoiceVolume(int v) override;
    void UnloadSoundEffect(int n) override;

    // Runs the engine's update (decoding for the voices) on a thread of the
    // layer's own; SndUpdate then leaves the engine alone. SndInit starts it
    // when the engine plays on the sound device.
    void StartFeeding();
    void StopFeeding();
    bool IsFeeding() const { return m_feeding; }

    bool IsPaused() const { return m_bPaused; }
    int GetSlotCount() const { return m_nSlotCount; }
    // The slot's data source (null until its first play); null for a bad id.
    murv::DataHandle* GetDataSource(int id) const;

private:
    // The slot's data source when id is valid and loaded, else null.
    murv::DataHandle* Loaded(int id) const;
    // Loaded and ready.
    murv::DataHandle* Ready(int id) const;
    void StopSlot(int id);
    void Feed();

    enum { kFeedPeriodMs = 10 };
    static constexpr float kLongestFeedStep = 0.1f;

    bool m_bPaused;
    int m_nSlotCount;
    unsigned* m_pDescriptors;          // bits 12..19: decoder type
    murv::DataHandle** m_ppSources;    // owned; null until loaded
    murv::MurvEngine* m_pEngine;
    char m_path[512];
    // Every engine call of the layer holds this: the game thread and the
    // feeder share the engine (SoundEngineLock).
    std::recursive_mutex& m_lock = SoundEngineLock();
    std::thread m_feeder;
    std::atomic<bool> m_feeding{false};
    std::atomic<bool> m_feederStop{false};
};
