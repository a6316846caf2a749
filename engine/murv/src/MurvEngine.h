// The sound engine's entry point: GetMurvEngine, Initialize once, Update once
// per game frame, DestroyMurvEngine. Every other operation is forwarded to
// the implementation object; when that is missing the operation prints an
// assertion and returns its default.
#pragma once

#include <cstdint>

#include "engine/murv/src/DataHandle.h"
#include "engine/murv/src/DataObj.h"
#include "engine/murv/src/DecoderInterface.h"
#include "engine/murv/src/EmitterHandle.h"
#include "engine/murv/src/MurvEngineInternal.h"
#include "engine/murv/src/StreamInterface.h"

namespace murv {

// A snapshot of the engine's totals, filled by GetDebugInfo; it does not follow later changes.
struct DebugInfo {
    int32_t dataSources;
    int32_t emitters;
    // Comes from the third count the implementation reports, separate from the emitter total
    // above.
    int32_t playingEmitters;
    int32_t unused;  // always -1
};

// A thin front with no per-object data of its own: both of its data members are static. What an
// operation does is decided by the implementation, so a change of behaviour usually belongs there,
// and a new operation needs a forwarder with a default for the null case.
class MurvEngine {
public:
    // The pointer stays owned by the class; end its life with DestroyMurvEngine, not with delete.
    static MurvEngine* GetMurvEngine();
    // Pointers obtained earlier from GetMurvEngine dangle after this.
    static void DestroyMurvEngine();

    // Public because MurvNew, which is outside the class, has to reach it. Callers should use
    // GetMurvEngine, as a second object would share and finally tear down the same implementation.
    MurvEngine();
    virtual ~MurvEngine();
    // Copying is barred because each destructor destroys the shared implementation: the end of a
    // copy would take it away from the original.
    MurvEngine(const MurvEngine&) = delete;
    MurvEngine& operator=(const MurvEngine&) = delete;

    // Creates the output driver, makes sure the file system exists and
    // registers the stream types 0 (memory) and 1 (file) and the decoder
    // types 0 (raw), 1 (WAV), 2 (Ogg Vorbis), 3 (Musepack) and 4
    // (interactive music, not part of this build: its number is held by an
    // empty entry, so loads of it fail). A second call registers nothing.
    virtual void Initialize();
    // Called by the destructor. Calling it directly releases nothing in this class.
    virtual void Shutdown() {}

    // UpdateSources, then UpdateEmitters.
    void Update(float seconds);
    // Callers that run the halves separately should keep the order of Update, sources before
    // emitters.
    void UpdateSources();
    void UpdateEmitters(float seconds);

    // The threaded forms do nothing.
    void UpdateThreaded() {}
    // Kept callable so that the static forms below have a member to forward to.
    void UpdateSourcesThreaded() {}
    void UpdateEmittersThreaded() {}
    // The two untyped parameters make this usable as a plain callback; the second is ignored.
    static void UpdateThreaded(void* engine, void*);
    static void UpdateSourcesThreaded(void* engine, void*);
    static void UpdateEmittersThreaded(void* engine, void*);

    void GetDebugInfo(DebugInfo& info);
    void PrintDebug();

    // Call it after Initialize, so that the built-in types keep their documented numbers.
    int RegisterStreamType(StreamFactory factory);
    int RegisterDecoderType(DecoderFactory factory);

    // The two type numbers are independent: streamType says where the bytes come from and
    // decoderType how they are read. For example 1 with 2 reads an Ogg Vorbis file, and 0 with 1 a
    // WAV image in memory. Each parameter block must suit the type chosen beside it.
    DataHandle LoadDataSource(int streamType, void* streamParams, int decoderType, void* decoderParams, int group);
    // Uses the same type numbers and parameter blocks as LoadDataSource, with loading flags added
    // at the end.
    DataHandle LoadDataSourceAsync(int streamType, void* streamParams, int decoderType, void* decoderParams,
                                   int group, MurvSourceLoadingFlags flags);
    DataHandle ConvertToRamBufferSource(DataHandle& handle);
    DataHandle ConvertToRawSource(DataHandle& handle);
    void ReleaseDatasource(DataHandle& handle);
    // A mask, not the single group number given when loading.
    void ReleaseDatasource(unsigned int groupMask);
    bool IsValid(DataHandle& handle);
    bool IsReady(DataHandle& handle);
    float GetDuration(DataHandle& handle);
    int GetUid(DataHandle& handle);
    void SetUid(DataHandle& handle, int uid);
    DataHandleUserData GetUserData(DataHandle& handle);
    void SetUserData(DataHandle& handle, DataHandleUserData& data);
    void SetPriorityBankId(DataHandle& handle, int bank);
    // The caller provides the array; the return value is 0 when there is no implementation.
    int GetAllDataSources(DataHandle* out, int count);
    int GetEmitterHandles(DataHandle& handle, EmitterHandle* out, int count);

    // Emitters.
    EmitterHandle CreateEmitter(DataHandle& data, int priority = 0, void* driverData = nullptr);
    void KillEmitter(EmitterHandle& h);
    void Stop(EmitterHandle& h, float fadeTime);
    void Pause(EmitterHandle& h, float fadeTime);
    // Gain, pitch and the group and master gains share this form: a target value, then a fade
    // time.
    void SetGain(EmitterHandle& h, float gain, float fadeTime);
    float GetGain(EmitterHandle& h);
    void SetPitch(EmitterHandle& h, float pitch, float fadeTime);
    float GetPitch(EmitterHandle& h);
    void SetLoop(EmitterHandle& h, bool loop);
    void SetAutoKillAfterDone(EmitterHandle& h, bool autoKill);
    void SetGroup(EmitterHandle& h, int group);
    int GetGroup(EmitterHandle& h);
    int GetStatus(EmitterHandle& h);
    bool IsDone(EmitterHandle& h);
    bool IsPlaying(EmitterHandle& h);
    bool IsAlive(EmitterHandle& h);
    bool IsValid(EmitterHandle& h);
    bool IsReady(EmitterHandle& h);
    void SetPlayCursor(EmitterHandle& h, float seconds);
    float GetPlayCursor(EmitterHandle& h);
    DataHandle GetData(EmitterHandle& h);
    EmitterHandleUserData GetUserData(EmitterHandle& h);
    void SetUserData(EmitterHandle& h, EmitterHandleUserData& data);
    void SetGroupGain(unsigned int groupMask, float gain, float fadeTime);
    float GetGroupGain(int group);
    void SetMasterGain(float gain, float fadeTime);
    float GetMasterGain();
    void PlayAllEmitters(unsigned int groupMask, float fadeTime);
    void StopAllEmitters(unsigned int groupMask, float fadeTime);
    // All four values go to the implementation unchecked.
    int SetPriorityBank(int bank, int minimumPriority, int maximumEmitters, PriorityBankBehavior behaviour);
    void Set3DListenerPosition(float x, float y, float z);
    void Set3DListenerVelocity(float x, float y, float z);
    void Set3DListenerOrientation(float ax, float ay, float az, float ux, float uy, float uz);
    void Get3DListenerPosition(float& x, float& y, float& z);
    void Get3DListenerVelocity(float& x, float& y, float& z);
    void Get3DListenerOrientation(float& ax, float& ay, float& az, float& ux, float& uy, float& uz);
    void Set3DGeneralParameter(const Murv3DGeneralParameters& params);
    // The f and i forms set one parameter chosen by id, while the form without a suffix passes the
    // whole structure.
    void Set3DGeneralParameterf(int id, float value);
    void Set3DGeneralParameteri(int id, int value);
    void Get3DGeneralParameter(Murv3DGeneralParameters& params);
    void Get3DGeneralParameterf(int id, float& value);
    void Get3DGeneralParameteri(int id, int& value);
    void Set3DEmitterPosition(EmitterHandle& h, float x, float y, float z);
    void Set3DEmitterVelocity(EmitterHandle& h, float x, float y, float z);
    void Set3DEmitterDirection(EmitterHandle& h, float x, float y, float z);
    void Get3DEmitterPosition(EmitterHandle& h, float& x, float& y, float& z);
    void Get3DEmitterVelocity(EmitterHandle& h, float& x, float& y, float& z);
    void Get3DEmitterDirection(EmitterHandle& h, float& x, float& y, float& z);
    void Set3DEmitterParameteri(EmitterHandle& h, int id, int value);
    void Set3DEmitterParameterf(EmitterHandle& h, int id, float value);
    void Get3DEmitterParameteri(EmitterHandle& h, int id, int& value);
    void Get3DEmitterParameterf(EmitterHandle& h, int id, float& value);
    void Set3DEmitterParameters(EmitterHandle& h, const Murv3DEmitterParameters& params);
    void Get3DEmitterParameters(EmitterHandle& h, Murv3DEmitterParameters& params);
    void SetDSPEmitterParameter(EmitterHandle& h, int id, void* data);
    void SetSFXPresetActive(int preset, bool active, float fadeTime);
    void SetStaticBusRouting(char* routing);
    void SetDynamicBusRouting(char* routing);
    void SetInteractiveMusicState(EmitterHandle& h, const char* state);
    // These four also set (pause) or clear the output's interruption mark.
    void Play(EmitterHandle& h, bool loop, float fadeTime);
    // Declared apart from Stop and Pause because of the mark, which Pause does not touch.
    void Resume(EmitterHandle& h, float fadeTime);
    void PauseAllEmitters(unsigned int groupMask, float fadeTime);
    void ResumeAllEmitters(unsigned int groupMask, float fadeTime);
    int GetAllEmitters(EmitterHandle* out, int count);
    // Does nothing.
    void SetRoutingVolume(char*, char*, int, float, float, float) {}

    // Filled by GetMurvEngine and emptied by DestroyMurvEngine. It is public, but a write from
    // outside would break that pairing and lose the object.
    static MurvEngine* s_murvEngine;
    // Set by the constructor and cleared by the destructor. Being static, it can be read without
    // an engine object, but it must be tested for null first.
    static MurvEngineInternal* m_internal;

private:
    // The implementation object, or null after the missing-object message.
    static MurvEngineInternal* Internal(const char* operation, int line);
};

}  // namespace murv
