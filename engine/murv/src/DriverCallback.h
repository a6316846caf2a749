// The software mixer: a callback driver whose output thread asks for blocks
// of 16-bit stereo frames, and its voices, each a ring of PCM buffers that
// the engine fills and the mixer empties. Gains, pitch and resampling steps
// are 14-bit fixed point (16384 = 1.0); read positions count frames x 16384.
//
// Every voice operation takes the driver's mutex, the one that also guards
// the voice list and each mixing pass, so the engine's thread never changes a
// voice in the middle of a pass.
#pragma once

#include <cstdint>
#include <list>

#include "engine/murv/src/DriverInterface.h"
#include "engine/murv/src/MurvMemory.h"
#include "engine/murv/src/Mutex.h"
#include "engine/murv/src/TrackParams.h"

namespace murv {

enum {
    kMixOne = 16384,  // 1.0 in 14-bit fixed point
    kMixShift = 14,
    kGainRampFrames = 128,
    kDefaultBufferCount = 3,
    kBufferMilliseconds = 250,
};

// Distance laws of the positional gains.
enum DistanceModel {
    DISTANCE_NONE = 0,
    DISTANCE_INVERSE = 1,
    DISTANCE_INVERSE_CLAMPED = 2,
    DISTANCE_LINEAR = 3,
    DISTANCE_LINEAR_CLAMPED = 4,
    DISTANCE_EXPONENT = 5,
    DISTANCE_EXPONENT_CLAMPED = 6,
};

// 3D parameter ids of voices (and of emitters).
enum Source3DParameter {
    SOURCE_3D_RELATIVE = 0,
    SOURCE_3D_MAX_DISTANCE = 1,
    SOURCE_3D_REFERENCE_DISTANCE = 2,
    SOURCE_3D_ROLLOFF = 3,
    SOURCE_3D_CONE_INNER = 4,
    SOURCE_3D_CONE_OUTER = 5,
    SOURCE_3D_CONE_OUTER_GAIN = 6,
    SOURCE_3D_UNUSED = 7,
    SOURCE_3D_POSITION = 8,
    SOURCE_3D_VELOCITY = 9,
    SOURCE_3D_DIRECTION = 10,
};

// 3D parameter ids of the driver (listener and general values).
enum Driver3DParameter {
    DRIVER_3D_DOPPLER_FACTOR = 0,
    DRIVER_3D_SPEED_OF_SOUND = 1,
    DRIVER_3D_DISTANCE_MODEL = 2,
    DRIVER_3D_LISTENER_POSITION = 3,
    DRIVER_3D_LISTENER_VELOCITY = 4,
    DRIVER_3D_LISTENER_ORIENTATION = 5,
};

struct ListenerParameters {
    float position[3] = {0, 0, 0};
    float velocity[3] = {0, 0, 0};
    float at[3] = {0, 0, 0};
    float up[3] = {0, 0, 0};
};

// What the positional gains read of the driver during one pass.
struct MixContext {
    ListenerParameters listener;
    int distanceModel = DISTANCE_INVERSE_CLAMPED;
    float dopplerFactor = 1.0f;
    float alteredSpeedOfSound = 343.3f;
};

// Per-voice positional parameters.
struct Voice3DParameters {
    int32_t relative = 0;
    float maxDistance = 3.4028235e38f;
    float referenceDistance = 1.0f;
    float rolloff = 1.0f;
    float coneInner = 360.0f;
    float coneOuter = 360.0f;
    float coneOuterGain = 0.0f;
    float position[3] = {0, 0, 0};
    float velocity[3] = {0, 0, 0};
    float direction[3] = {0, 0, 0};
};

// The positional gains of a mono voice, in 14-bit fixed point.
int GetDistanceGain(const Voice3DParameters& voice, const MixContext& mix);
int GetDirectionalGain(const Voice3DParameters& voice, const MixContext& mix);
void GetStereoPanning(const Voice3DParameters& voice, const MixContext& mix, int& left, int& right);
int GetDopplerPitch(const Voice3DParameters& voice, const MixContext& mix);

struct DriverBuffer {
    unsigned char* data = nullptr;
    int32_t used = 0;
    int32_t capacity = 0;
    int32_t position = 0;  // frames x 16384
    bool free = true;
};

// A growable scratch block of the mixer.
struct MixScratch {
    int32_t capacity = 0;  // frames (mixing buffer) or bytes (work buffer)
    void* data = nullptr;
};

class DriverCallbackSourceInterface;

class DriverCallbackInterface : public DriverInterface {
public:
    DriverCallbackInterface();
    ~DriverCallbackInterface() override;

    // Empties the scratch buffers.
    void Init(void* params) override;
    void SetDefaultParameter();
    void Set3DParameter(int id, void* value) override;
    // Mixes `frames` stereo frames into `out` under the driver mutex.
    virtual void FillBuffer(short* out, int frames);

    // Voices of this driver, created and destroyed under the mutex.
    DriverSourceInterface* CreateDriverSource(void* trackParams, void* driverData, int priority) override;
    void DestroyDriverSource(DriverSourceInterface* source) override;

    bool IsInitialised() const { return m_initialised; }
    int GetVoiceCount();
    Mutex& GetMutex() { return m_mutex; }
    const MixContext& GetMixContext() const { return m_mix; }

protected:
    // A new voice of the concrete driver's kind.
    virtual DriverCallbackSourceInterface* NewSource(const TrackParams& params, void* driverData, int id);
    void _FillBuffer(short* out, int frames);
    void SetMixingCapacity(int frames);
    void FreeScratch();

    Mutex m_mutex;
    bool m_initialised = false;
    int32_t m_nextVoiceId = 1;
    std::list<DriverCallbackSourceInterface*, SAllocator<DriverCallbackSourceInterface*>> m_voices;
    float m_dopplerFactor = 1.0f;
    float m_speedOfSound = 343.3f;
    int32_t m_distanceModel = DISTANCE_INVERSE_CLAMPED;
    float m_listenerPosition[3] = {0, 0, 0};
    float m_listenerVelocity[3] = {0, 0, 0};
    float m_listenerOrientation[6] = {0, 0, -1, 0, 1, 0};

    // The mixing accumulators and the resampling work block. They belong to
    // the driver (not to the class) so that two drivers never share them.
    MixScratch m_mixingBuffer;
    MixScratch m_workBuffer;
    MixContext m_mix;
};

class DriverCallbackSourceInterface : public DriverSourceInterface {
public:
    DriverCallbackSourceInterface(const TrackParams& params, void* driverData, int id);
    ~DriverCallbackSourceInterface() override;

    void Play() override;
    void Stop() override;
    void Pause() override;
    void Reset() override;
    int GetState() override;
    int GetByteOffset() override;
    void SetByteOffset(int offset) override;
    bool NeedData() override;
    void UploadData(void* data, int bytes) override;
    void SetGain(float gain) override;
    void SetPitch(float pitch) override;
    float GetGain() override;
    float GetPitch() override;
    void Set3DParameter(int id, void* value) override;
    bool AllowBufferReference() override { return true; }
    int GetBufferCount() override { return m_bufferCount; }
    void Init() override;
    void Cleanup() override;

    // The driver's mutex; every operation above takes it when set.
    void SetDriverMutex(Mutex* mutex) { m_driverMutex = mutex; }

    // Adds this voice to 2 x frames accumulators; runs inside a locked pass.
    void FillBuffer(int32_t* accumulators, int frames, const MixContext& mix, MixScratch& work);

    static void SetDriverSampleRate(int rate) { s_driverSampleRate = rate; }
    static int GetDriverSampleRate() { return s_driverSampleRate; }

    // Read-only views for tests and debug prints.
    int32_t GetGainQ14() const { return m_gain; }
    int32_t GetPitchQ14() const { return m_pitch; }
    int32_t GetBaseStep() const { return m_baseStep; }
    int32_t GetCurrentGainLeft() const { return m_currentGainLeft; }
    int32_t GetCurrentGainRight() const { return m_currentGainRight; }
    int32_t GetDopplerPitchQ14() const { return m_dopplerPitch; }
    int32_t GetBufferCapacity() const { return m_bufferCount > 0 ? m_buffers[0].capacity : 0; }
    const Voice3DParameters& Get3DParameters() const { return m_3d; }
    int GetId() const { return m_id; }

protected:
    class Lock;
    int FrameBytes() const { return m_trackParams.channels * (m_trackParams.bitsPerSample / 8); }
    int StateLocked() const;
    // Copies source frames for resampling into `block`; returns the bytes copied.
    int GetWorkData(unsigned char* block, int wanted, int64_t advance);
    void MixDirect(int32_t* acc, int frames, int32_t stepL, int32_t stepR, int& counter, bool silent);
    void MixResampled(int32_t* acc, int frames, int32_t step, int32_t stepL, int32_t stepR, int& counter,
                      bool silent, MixScratch& work);

    int32_t m_baseStep = kMixOne;
    TrackParams m_trackParams;
    int32_t m_gain = kMixOne;
    int32_t m_currentGainLeft = 0;
    int32_t m_currentGainRight = 0;
    int32_t m_pitch = kMixOne;
    int32_t m_bufferCount = kDefaultBufferCount;
    int32_t m_writeIndex = 0;
    int32_t m_readIndex = 0;
    int32_t m_state = DRIVER_SOURCE_INITIAL;
    int32_t m_id;
    int32_t m_byteOffset = 0;
    DriverBuffer* m_buffers = nullptr;
    Voice3DParameters m_3d;
    int32_t m_dopplerPitch = kMixOne;
    Mutex* m_driverMutex = nullptr;

    static int s_driverSampleRate;
};

}  // namespace murv
