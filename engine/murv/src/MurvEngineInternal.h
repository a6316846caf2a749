// The sound engine's implementation object: the object containers and the
// handle lookups, the stream and decoder type tables, and the data sources.
// One instance per process, kept in s_murvEngineInternal; handles point at
// that variable, so they go inert once the engine is destroyed.
//
// The engine core runs on the game thread and takes no lock; the output
// driver's thread sees only the driver and its voices.
#pragma once

#include <list>
#include <vector>

#include "engine/murv/src/DataHandle.h"
#include "engine/murv/src/DataObj.h"
#include "engine/murv/src/DecoderInterface.h"
#include "engine/murv/src/DriverInterface.h"
#include "engine/murv/src/EmitterObj.h"
#include "engine/murv/src/FadeRamp.h"
#include "engine/murv/src/EmitterHandle.h"
#include "engine/murv/src/HandlableContainer.h"
#include "engine/murv/src/MurvMemory.h"
#include "engine/murv/src/PriorityBank.h"
#include "engine/murv/src/StreamInterface.h"

namespace murv {

// The general 3D settings, in the order of driver 3D parameters 0 to 2.
struct Murv3DGeneralParameters {
    float dopplerFactor;
    float speedOfSound;
    int distanceModel;
};

// Emitter 3D parameter 0 (int) and 1 to 7 (floats), in id order.
struct Murv3DEmitterParameters {
    int relative;
    float values[7];
};

class MurvEngineInternal {
public:
    enum {
        kStampSlots = 16,
        kTypeTableSize = 32,
        kMaxTypeIndex = 30,  // registration is refused once the count exceeds this
    };

    MurvEngineInternal();
    virtual ~MurvEngineInternal();
    MurvEngineInternal(const MurvEngineInternal&) = delete;
    MurvEngineInternal& operator=(const MurvEngineInternal&) = delete;

    // Creates the output driver when there is none and makes sure the file
    // system exists.
    virtual void Initialize();
    // True once the built-in stream and decoder types are registered; a
    // second Initialize leaves the tables alone.
    bool TypesRegistered() const { return m_typesRegistered; }
    void SetTypesRegistered() { m_typesRegistered = true; }
    // Processes the check list of data sources.
    virtual void UpdateSources();
    virtual void UpdateEmitters(float seconds);
    // Destroys an emitter already detached from its container.
    virtual void KillEmitter(EmitterObj* emitter);

    // Handles.
    DataObj* GetDataObject(DataHandle& handle);
    EmitterObj* GetEmitterObject(EmitterHandle& handle);
    void IncreaseDataObjectRefCount(DataHandle& handle);
    void IncreaseEmitterObjectRefCount(EmitterHandle& handle);
    void DecreaseDataObjectRefCount(DataHandle& handle);
    void DecreaseEmitterObjectRefCount(EmitterHandle& handle);
    long long GetFreeDataObjectId() { return m_dataSources.GetFreeHandleId(); }
    long long GetFreeEmitterObjectId() { return m_emitters.GetFreeHandleId(); }
    bool IsValid(DataHandle& handle) { return GetDataObject(handle) != nullptr; }
    bool IsValid(EmitterHandle& handle) { return GetEmitterObject(handle) != nullptr; }
    unsigned int GetStampCounter(unsigned int slot) const { return slot < kStampSlots ? m_stamps[slot] : 0; }

    // Type tables: the new type's number, or -1 when the table is full.
    int RegisterStreamType(StreamFactory factory);
    int RegisterDecoderType(DecoderFactory factory);
    int GetStreamTypeCount() const { return m_streamTypeCount; }
    int GetDecoderTypeCount() const { return m_decoderTypeCount; }

    // Data sources.
    DataHandle LoadDataSource(int streamType, void* streamParams, int decoderType, void* decoderParams, int group);
    DataHandle LoadDataSourceAsync(int streamType, void* streamParams, int decoderType, void* decoderParams,
                                   int group, MurvSourceLoadingFlags flags);
    DataHandle ConvertToRamBufferSource(DataHandle& handle);
    DataHandle ConvertToRawSource(DataHandle& handle);
    void ReleaseDatasource(DataHandle& handle);
    void ReleaseDatasource(unsigned int groupMask);
    bool IsReady(DataHandle& handle);
    float GetDuration(DataHandle& handle);
    int GetUid(DataHandle& handle);
    void SetUid(DataHandle& handle, int uid);
    DataHandleUserData GetUserData(DataHandle& handle);
    void SetUserData(DataHandle& handle, DataHandleUserData& data);
    void SetPriorityBankId(DataHandle& handle, int bank);
    int GetAllDataSources(DataHandle* out, int count);
    int GetEmitterHandles(DataHandle& handle, EmitterHandle* out, int count);

    // Emitters.
    EmitterHandle CreateEmitter(DataHandle& data, int priority = 0, void* driverData = nullptr);
    void KillEmitter(EmitterHandle& handle);
    void Play(EmitterHandle& handle, bool loop, float fadeTime);
    void Stop(EmitterHandle& handle, float fadeTime);
    void Pause(EmitterHandle& handle, float fadeTime);
    void Resume(EmitterHandle& handle, float fadeTime);
    void SetGain(EmitterHandle& handle, float gain, float fadeTime);
    float GetGain(EmitterHandle& handle);
    void SetPitch(EmitterHandle& handle, float pitch, float fadeTime);
    float GetPitch(EmitterHandle& handle);
    void SetLoop(EmitterHandle& handle, bool loop);
    void SetAutoKillAfterDone(EmitterHandle& handle, bool autoKill);
    void SetGroup(EmitterHandle& handle, int group);
    int GetGroup(EmitterHandle& handle);
    int GetStatus(EmitterHandle& handle);
    bool IsDone(EmitterHandle& handle);
    bool IsPlaying(EmitterHandle& handle);
    bool IsAlive(EmitterHandle& handle);
    bool IsReady(EmitterHandle& handle) { return GetEmitterObject(handle) != nullptr; }
    void SetPlayCursor(EmitterHandle& handle, float seconds);
    float GetPlayCursor(EmitterHandle& handle);
    DataHandle GetData(EmitterHandle& handle);
    EmitterHandleUserData GetUserData(EmitterHandle& handle);
    void SetUserData(EmitterHandle& handle, EmitterHandleUserData& data);
    int GetAllEmitters(EmitterHandle* out, int count);

    // Groups, master gain and priority banks.
    virtual void SetGroupGain(unsigned int groupMask, float gain, float fadeTime);
    virtual void SetMasterGain(float gain, float fadeTime);
    float GetGroupGain(int group) const;
    float GetMasterGain() const { return m_masterRamp.target; }
    float GetEffectiveGroupGain(int group) const
    {
        return (unsigned int)group < (unsigned int)kGroupCount ? m_groupGains[group] : 0.0f;
    }
    void PlayAllEmitters(unsigned int groupMask, float fadeTime);
    void StopAllEmitters(unsigned int groupMask, float fadeTime);
    void PauseAllEmitters(unsigned int groupMask, float fadeTime);
    void ResumeAllEmitters(unsigned int groupMask, float fadeTime);
    int SetPriorityBank(int bank, int minimumPriority, int maximumEmitters, PriorityBankBehavior behaviour);
    PriorityBankManager* GetPriorityBankManager() { return m_banks; }

    // 3D, DSP and routing.
    void Set3DListenerPosition(float x, float y, float z);
    void Set3DListenerVelocity(float x, float y, float z);
    void Set3DListenerOrientation(float ax, float ay, float az, float ux, float uy, float uz);
    void Get3DListenerPosition(float& x, float& y, float& z) const;
    void Get3DListenerVelocity(float& x, float& y, float& z) const;
    void Get3DListenerOrientation(float& ax, float& ay, float& az, float& ux, float& uy, float& uz) const;
    void Set3DGeneralParameter(const Murv3DGeneralParameters& params);
    void Set3DGeneralParameterf(int id, float value);
    void Set3DGeneralParameteri(int id, int value);
    void Get3DGeneralParameter(Murv3DGeneralParameters& params) const;
    void Get3DGeneralParameterf(int id, float& value) const;
    void Get3DGeneralParameteri(int id, int& value) const;
    void Set3DEmitterPosition(EmitterHandle& handle, float x, float y, float z);
    void Set3DEmitterVelocity(EmitterHandle& handle, float x, float y, float z);
    void Set3DEmitterDirection(EmitterHandle& handle, float x, float y, float z);
    void Get3DEmitterPosition(EmitterHandle& handle, float& x, float& y, float& z);
    void Get3DEmitterVelocity(EmitterHandle& handle, float& x, float& y, float& z);
    void Get3DEmitterDirection(EmitterHandle& handle, float& x, float& y, float& z);
    void Set3DEmitterParameteri(EmitterHandle& handle, int id, int value);
    void Set3DEmitterParameterf(EmitterHandle& handle, int id, float value);
    void Get3DEmitterParameteri(EmitterHandle& handle, int id, int& value);
    void Get3DEmitterParameterf(EmitterHandle& handle, int id, float& value);
    void Set3DEmitterParameters(EmitterHandle& handle, const Murv3DEmitterParameters& params);
    void Get3DEmitterParameters(EmitterHandle& handle, Murv3DEmitterParameters& params);
    void SetDSPEmitterParameter(EmitterHandle& handle, int id, void* data);
    void SetSFXPresetActive(int preset, bool active, float fadeTime);
    void SetStaticBusRouting(char* routing);
    void SetDynamicBusRouting(char* routing);
    void SetInteractiveMusicState(EmitterHandle& handle, const char* state);
    bool Is3DGeneralDirty(int id) const { return id >= 0 && id < k3DGeneralCount && m_3dDirty[id]; }

    DriverInterface* GetDriver() { return m_driver; }
    void PrintDebug();
    // Data sources, emitters, playing emitters.
    void GetDebugCounts(int& dataSources, int& emitters, int& playing);

    // The number of this engine among the engines of the process (from 1).
    unsigned int GetGeneration() const { return m_generation; }

    int GetDataSourceCount() const { return (int)m_dataSources.Size(); }
    int GetEmitterCount() const { return (int)m_emitters.Size(); }
    int GetCheckListSize() const { return (int)m_checkList.size(); }

private:
    StreamInterface* CreateStream(int type, void* params) const;
    DecoderInterface* CreateDecoder(int type, void* params) const;
    // Gives a new object its id and stamp slot, stores it and returns its first handle.
    DataHandle AddDataObject(DataObj* object);
    EmitterHandle AddEmitterObject(EmitterObj* object);
    void AssignIdAndSlot(Handlable* object, HandlableContainer& container);
    DataHandle MakeHandle(DataObj* object);
    EmitterHandle MakeHandle(EmitterObj* object);
    void Queue(DataObj* data);
    // Engine-level play and stop of one emitter (through its priority bank).
    void PlayEmitter(EmitterObj* emitter, bool loop, float fadeTime);
    void StopEmitter(EmitterObj* emitter, float fadeTime);
    // Sends the dirty listener and general values to the driver.
    void Update3D();
    void DestroyEmitterOutput(EmitterObj* emitter);
    void PrintDataSource(DataObj* data);
    void PrintEmitter(EmitterObj* emitter);
    // Destroys a data source already detached from its container, with its emitters.
    void ReleaseDataObject(DataObj* data);

    HandlableContainer m_dataSources;
    std::list<DataObj*, SAllocator<DataObj*>> m_checkList;
    HandlableContainer m_emitters;

    std::vector<EmitterObj*, SAllocator<EmitterObj*>> m_emittersToRelease;
    PriorityBankManager* m_banks = nullptr;
    FadeRamp m_masterRamp;
    FadeRamp m_groupRamps[kGroupCount];
    float m_groupGains[kGroupCount];

    enum { k3DGeneralCount = 6 };
    float m_listenerPosition[3] = {0, 0, 0};
    float m_listenerVelocity[3] = {0, 0, 0};
    float m_listenerOrientation[6] = {0, 0, 0, 0, 0, 0};
    // Until a caller sets them these hold the driver's own defaults.
    Murv3DGeneralParameters m_general = {1.0f, 343.3f, 2};
    bool m_3dDirty[k3DGeneralCount] = {};

    StreamFactory m_streamTypes[kTypeTableSize] = {};
    int m_streamTypeCount = 0;
    DecoderFactory m_decoderTypes[kTypeTableSize] = {};
    int m_decoderTypeCount = 0;

    DriverInterface* m_driver = nullptr;
    bool m_typesRegistered = false;

    unsigned int m_stamps[kStampSlots] = {};
    unsigned int m_stampSlotCounter = 0;
    unsigned int m_generation;
};

extern MurvEngineInternal* s_murvEngineInternal;

// The engine's implementation object, created on first use.
MurvEngineInternal* GetMurvEngineInternal();
// Destroys it; surviving handles become inert.
void DestroyMurvEngineInternal();

}  // namespace murv
