// The sound engine's implementation object: the object containers and the
// handle lookups, the stream and decoder type tables, and the data sources.
// One instance per process, kept in s_murvEngineInternal; handles point at
// that variable, so they go inert once the engine is destroyed.
//
// This is the engine's lower half. The emitter side holds only what the data
// sources need of it (objects in a container, created on a data source and
// destroyed with it); playback, groups, banks, 3D parameters and the output
// driver join this class with the mixer.
#pragma once

#include <list>

#include "engine/murv/src/DataHandle.h"
#include "engine/murv/src/DataObj.h"
#include "engine/murv/src/DecoderInterface.h"
#include "engine/murv/src/EmitterHandle.h"
#include "engine/murv/src/HandlableContainer.h"
#include "engine/murv/src/MurvMemory.h"
#include "engine/murv/src/StreamInterface.h"

namespace murv {

class EmitterObj;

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

    // Makes sure the file system exists.
    virtual void Initialize();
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

    // Emitters: creates one on a ready data source, registered on it. The
    // playback state is added with the mixer.
    EmitterHandle CreateEmitter(DataHandle& data);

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
    // Destroys a data source already detached from its container, with its emitters.
    void ReleaseDataObject(DataObj* data);

    HandlableContainer m_dataSources;
    std::list<DataObj*, SAllocator<DataObj*>> m_checkList;
    HandlableContainer m_emitters;

    StreamFactory m_streamTypes[kTypeTableSize] = {};
    int m_streamTypeCount = 0;
    DecoderFactory m_decoderTypes[kTypeTableSize] = {};
    int m_decoderTypeCount = 0;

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
