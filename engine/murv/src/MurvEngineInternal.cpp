#include "engine/murv/src/MurvEngineInternal.h"

#include "engine/murv/src/DecoderMSWav.h"
#include "engine/murv/src/DecoderRaw.h"
#include "engine/murv/src/EmitterObj.h"
#include "engine/murv/src/FileSystemInterface.h"
#include "engine/murv/src/MurvLog.h"
#include "engine/murv/src/StreamCFile.h"
#include "engine/murv/src/StreamMemoryBuffer.h"

namespace murv {

MurvEngineInternal* s_murvEngineInternal = nullptr;

MurvEngineInternal* GetMurvEngineInternal()
{
    if (!s_murvEngineInternal) {
        s_murvEngineInternal = MurvNew<MurvEngineInternal>();
        if (!s_murvEngineInternal) MURV_ASSERT_FAILED("MurvEngineInternal creation failed\n\n");
    }
    return s_murvEngineInternal;
}

void DestroyMurvEngineInternal()
{
    MurvDelete(s_murvEngineInternal);
    s_murvEngineInternal = nullptr;
}

namespace {
unsigned int s_engineGenerations = 0;
}

MurvEngineInternal::MurvEngineInternal() : m_generation(++s_engineGenerations) {}

MurvEngineInternal::~MurvEngineInternal()
{
    // Every data source goes at once, with the emitters that play it.
    m_checkList.clear();
    while (m_dataSources.Size() > 0) {
        long long id = m_dataSources.begin()->first;
        ReleaseDataObject(static_cast<DataObj*>(m_dataSources.Detach(id)));
    }
    m_checkList.clear();
    if (m_dataSources.Size() > 0 || m_emitters.Size() > 0) MURV_ASSERT_FAILED("Not all data was released\n");
    FileSystemInterface::DestroyInstance();
    if (s_murvEngineInternal == this) s_murvEngineInternal = nullptr;
    m_emitters.Clear();
}

void MurvEngineInternal::Initialize()
{
    FileSystemInterface::GetInstance();
}

// ---------------------------------------------------------------------------
// Handles

DataObj* MurvEngineInternal::GetDataObject(DataHandle& handle)
{
    unsigned int value = 0;
    unsigned int slot = 0;
    // A handle of an earlier engine names nothing here.
    if (handle.GetEngineGeneration() != m_generation) return nullptr;
    handle.GetTimeStamp(value, slot);
    if (slot < kStampSlots && m_stamps[slot] == value && handle.GetObjectPointer()) {
        return static_cast<DataObj*>(handle.GetObjectPointer());
    }
    Handlable* object = m_dataSources.Find(handle.GetId());
    if (!object) return nullptr;
    const unsigned int objectSlot = object->GetStampSlot();
    handle.SetTimeStamp(m_stamps[objectSlot], objectSlot);
    return static_cast<DataObj*>(object);
}

EmitterObj* MurvEngineInternal::GetEmitterObject(EmitterHandle& handle)
{
    unsigned int value = 0;
    unsigned int slot = 0;
    // A handle of an earlier engine names nothing here.
    if (handle.GetEngineGeneration() != m_generation) return nullptr;
    handle.GetTimeStamp(value, slot);
    if (slot < kStampSlots && m_stamps[slot] == value && handle.GetObjectPointer()) {
        return static_cast<EmitterObj*>(handle.GetObjectPointer());
    }
    Handlable* object = m_emitters.Find(handle.GetId());
    if (!object) return nullptr;
    const unsigned int objectSlot = object->GetStampSlot();
    handle.SetTimeStamp(m_stamps[objectSlot], objectSlot);
    return static_cast<EmitterObj*>(object);
}

void MurvEngineInternal::IncreaseDataObjectRefCount(DataHandle& handle)
{
    if (DataObj* data = GetDataObject(handle)) data->Retain();
}

void MurvEngineInternal::IncreaseEmitterObjectRefCount(EmitterHandle& handle)
{
    if (EmitterObj* emitter = GetEmitterObject(handle)) emitter->Retain();
}

void MurvEngineInternal::DecreaseDataObjectRefCount(DataHandle& handle)
{
    if (DataObj* data = GetDataObject(handle)) {
        data->Release();
        Queue(data);
    }
}

void MurvEngineInternal::DecreaseEmitterObjectRefCount(EmitterHandle& handle)
{
    if (EmitterObj* emitter = GetEmitterObject(handle)) emitter->Release();
}

void MurvEngineInternal::AssignIdAndSlot(Handlable* object, HandlableContainer& container)
{
    object->SetId(container.GetFreeHandleId());
    object->SetStampSlot(m_stampSlotCounter);
    m_stampSlotCounter = (m_stampSlotCounter + 1) % kStampSlots;
}

DataHandle MurvEngineInternal::MakeHandle(DataObj* object)
{
    const unsigned int slot = object->GetStampSlot();
    return DataHandle(object->GetId(), &s_murvEngineInternal, object, m_stamps[slot], slot);
}

EmitterHandle MurvEngineInternal::MakeHandle(EmitterObj* object)
{
    const unsigned int slot = object->GetStampSlot();
    return EmitterHandle(object->GetId(), &s_murvEngineInternal, object, m_stamps[slot], slot);
}

DataHandle MurvEngineInternal::AddDataObject(DataObj* object)
{
    AssignIdAndSlot(object, m_dataSources);
    DataHandle handle = MakeHandle(object);
    m_dataSources.Add(object);
    return handle;
}

EmitterHandle MurvEngineInternal::AddEmitterObject(EmitterObj* object)
{
    AssignIdAndSlot(object, m_emitters);
    EmitterHandle handle = MakeHandle(object);
    m_emitters.Add(object);
    return handle;
}

// ---------------------------------------------------------------------------
// Type tables

int MurvEngineInternal::RegisterStreamType(StreamFactory factory)
{
    if (m_streamTypeCount > kMaxTypeIndex) {
        MurvLogMessage(MURV_LOG_ERROR, "Maximum stream type reached, cannot add new stream type");
        return -1;
    }
    m_streamTypes[m_streamTypeCount] = factory;
    return m_streamTypeCount++;
}

int MurvEngineInternal::RegisterDecoderType(DecoderFactory factory)
{
    if (m_decoderTypeCount > kMaxTypeIndex) {
        MurvLogMessage(MURV_LOG_ERROR, "Maximum decoder type reached, cannot add new decoder type");
        return -1;
    }
    m_decoderTypes[m_decoderTypeCount] = factory;
    return m_decoderTypeCount++;
}

StreamInterface* MurvEngineInternal::CreateStream(int type, void* params) const
{
    if (type < 0 || type >= m_streamTypeCount || !m_streamTypes[type]) return nullptr;
    return m_streamTypes[type](params);
}

DecoderInterface* MurvEngineInternal::CreateDecoder(int type, void* params) const
{
    if (type < 0 || type >= m_decoderTypeCount || !m_decoderTypes[type]) return nullptr;
    return m_decoderTypes[type](params);
}

// ---------------------------------------------------------------------------
// Data sources

void MurvEngineInternal::Queue(DataObj* data)
{
    if (data->IsQueued()) return;
    data->SetQueued(true);
    m_checkList.push_back(data);
}

DataHandle MurvEngineInternal::LoadDataSource(int streamType, void* streamParams, int decoderType,
                                              void* decoderParams, int group)
{
    StreamInterface* stream = CreateStream(streamType, streamParams);
    if (!stream) return DataHandle();
    DecoderInterface* decoder = CreateDecoder(decoderType, decoderParams);
    if (!decoder) {
        MurvDelete(stream);
        return DataHandle();
    }
    StreamCursorInterface* sc = stream->CreateNewCursor();
    DecoderCursorInterface* dc = sc ? decoder->CreateNewCursor(sc) : nullptr;
    TrackParams params;
    if (dc) {
        params = dc->GetTrackParams();
        decoder->DestroyCursor(dc);
    }
    if (!sc || !dc || params.samples <= 0) {
        MurvLogMessage(MURV_LOG_ERROR, "Could not create DataSource");
        if (sc) stream->DestroyCursor(sc);
        MurvDelete(decoder);
        MurvDelete(stream);
        return DataHandle();
    }
    DataObj* data = MurvNew<DataObj>(group, stream, decoder, params, (int)DATA_STATE_READY, 0u);
    stream->DestroyCursor(sc);
    if (!data) {
        MurvDelete(decoder);
        MurvDelete(stream);
        return DataHandle();
    }
    return AddDataObject(data);
}

DataHandle MurvEngineInternal::LoadDataSourceAsync(int streamType, void* streamParams, int decoderType,
                                                   void* decoderParams, int group, MurvSourceLoadingFlags flags)
{
    StreamInterface* stream = CreateStream(streamType, streamParams);
    if (!stream) return DataHandle();
    DecoderInterface* decoder = CreateDecoder(decoderType, decoderParams);
    if (!decoder) {
        MurvDelete(stream);
        return DataHandle();
    }
    DataObj* data = MurvNew<DataObj>(group, stream, decoder, TrackParams(), (int)DATA_STATE_LOADING,
                                     (unsigned int)flags);
    if (!data) {
        MurvDelete(decoder);
        MurvDelete(stream);
        return DataHandle();
    }
    DataHandle handle = AddDataObject(data);
    Queue(data);
    return handle;
}

DataHandle MurvEngineInternal::ConvertToRamBufferSource(DataHandle& handle)
{
    DataObj* data = GetDataObject(handle);
    if (!data || !data->IsReady() || !data->GetStream() || !data->GetDecoder()) return DataHandle();
    StreamInterface* stream = data->GetStream();
    StreamCursorInterface* sc = stream->CreateNewCursor();
    if (!sc) return DataHandle();
    const int size = stream->Size();
    unsigned char* buffer =
        size > 0 ? static_cast<unsigned char*>(MurvAlloc((unsigned int)size, MURV_MEM_HINT_DEFAULT)) : nullptr;
    bool complete = false;
    if (buffer) {
        sc->Seek(0, STREAM_SEEK_SET);
        complete = sc->Read(buffer, size) == size;
        if (!complete) MURV_ASSERT_FAILED("Stream conversion error\n");
    }
    stream->DestroyCursor(sc);
    // A short read gives no copy: a source over a partly filled buffer would
    // play whatever the rest of it held.
    DataHandle result;
    if (buffer && complete) {
        StreamMemoryBufferParams params;
        params.data = buffer;
        params.size = size;
        params.copy = true;
        result = LoadDataSource(STREAM_TYPE_MEMORY_BUFFER, &params, data->GetDecoder()->GetType(),
                                data->GetDecoder()->GetParam(), data->GetGroup());
    }
    MurvFree(buffer);
    return result;
}

DataHandle MurvEngineInternal::ConvertToRawSource(DataHandle& handle)
{
    DataObj* data = GetDataObject(handle);
    if (!data || !data->IsReady() || !data->GetStream()) return DataHandle();
    StreamInterface* stream = data->GetStream();
    StreamCursorInterface* sc = stream->CreateNewCursor();
    if (!sc) return DataHandle();
    DecoderInterface* decoder = data->GetDecoder();
    DecoderCursorInterface* dc = decoder ? decoder->CreateNewCursor(sc) : nullptr;
    if (!dc) {
        stream->DestroyCursor(sc);
        return DataHandle();
    }
    int size = 0;
    unsigned char* buffer = nullptr;
    int got = 0;
    if (DataObj::RawByteCount(data->GetTrackParams(), size)) {
        buffer = static_cast<unsigned char*>(MurvAlloc((unsigned int)size, MURV_MEM_HINT_DEFAULT));
    }
    if (buffer) {
        dc->Seek(0);
        got = dc->Decode(buffer, size);
        if (got != size) {
            std::printf("[MURV W%d] (%s) Data size not the size expected : %d B instead of %d B\n",
                        (int)MURV_LOG_INFO, "ConvertToRawSource", got, size);
        }
    }
    TrackParams params = dc->GetTrackParams();
    decoder->DestroyCursor(dc);
    stream->DestroyCursor(sc);
    DataHandle result;
    if (buffer && got > 0) {
        StreamMemoryBufferParams memory;
        memory.data = buffer;
        memory.size = got;
        memory.copy = true;
        result = LoadDataSource(STREAM_TYPE_MEMORY_BUFFER, &memory, DECODER_TYPE_RAW, &params, data->GetGroup());
    }
    MurvFree(buffer);
    return result;
}

void MurvEngineInternal::ReleaseDatasource(DataHandle& handle)
{
    if (DataObj* data = GetDataObject(handle)) {
        data->NeedToDie();
        Queue(data);
    }
}

void MurvEngineInternal::ReleaseDatasource(unsigned int groupMask)
{
    for (auto& entry : m_dataSources) {
        DataObj* data = static_cast<DataObj*>(entry.second);
        if (data->IsGroup(groupMask)) {
            data->NeedToDie();
            Queue(data);
        }
    }
}

bool MurvEngineInternal::IsReady(DataHandle& handle)
{
    DataObj* data = GetDataObject(handle);
    return data && data->IsReady();
}

float MurvEngineInternal::GetDuration(DataHandle& handle)
{
    DataObj* data = GetDataObject(handle);
    return data ? data->GetDuration() : 0.0f;
}

int MurvEngineInternal::GetUid(DataHandle& handle)
{
    DataObj* data = GetDataObject(handle);
    return data ? data->GetUid() : -1;
}

void MurvEngineInternal::SetUid(DataHandle& handle, int uid)
{
    if (DataObj* data = GetDataObject(handle)) data->SetUid(uid);
}

DataHandleUserData MurvEngineInternal::GetUserData(DataHandle& handle)
{
    DataObj* data = GetDataObject(handle);
    return data ? data->GetUserData() : -1;
}

void MurvEngineInternal::SetUserData(DataHandle& handle, DataHandleUserData& userData)
{
    if (DataObj* data = GetDataObject(handle)) data->SetUserData(userData);
}

void MurvEngineInternal::SetPriorityBankId(DataHandle& handle, int bank)
{
    if (DataObj* data = GetDataObject(handle)) data->SetPriorityBankId(bank);
}

int MurvEngineInternal::GetAllDataSources(DataHandle* out, int count)
{
    if (!out || count < 1) return 0;
    int filled = 0;
    for (auto& entry : m_dataSources) {
        if (filled >= count) break;
        out[filled++] = MakeHandle(static_cast<DataObj*>(entry.second));
    }
    return filled;
}

int MurvEngineInternal::GetEmitterHandles(DataHandle& handle, EmitterHandle* out, int count)
{
    DataObj* data = GetDataObject(handle);
    if (!data || !out || count <= 0) return 0;
    int filled = 0;
    for (long long id : data->GetEmitterIds()) {
        if (filled >= count) break;
        Handlable* emitter = m_emitters.Find(id);
        if (emitter) out[filled++] = MakeHandle(static_cast<EmitterObj*>(emitter));
    }
    return filled;
}

void MurvEngineInternal::UpdateSources()
{
    // Entries appended during this pass wait for the next one.
    size_t count = m_checkList.size();
    while (count-- > 0 && !m_checkList.empty()) {
        DataObj* data = m_checkList.front();
        m_checkList.pop_front();
        if (data->ShouldDie()) {
            m_dataSources.Detach(data->GetId());
            ReleaseDataObject(data);
        } else {
            data->SetQueued(false);
            data->Update();
        }
    }
}

void MurvEngineInternal::ReleaseDataObject(DataObj* data)
{
    if (!data) return;
    m_stamps[data->GetStampSlot()]++;
    while (!data->GetEmitterIds().empty()) {
        const long long id = data->GetEmitterIds().back();
        EmitterObj* emitter = static_cast<EmitterObj*>(m_emitters.Detach(id));
        if (emitter) KillEmitter(emitter);
        else data->UnregisterEmitter(id);
    }
    // Killing its emitters may have queued it again.
    m_checkList.remove(data);
    MurvDelete(data);
}

// ---------------------------------------------------------------------------
// Emitters

EmitterHandle MurvEngineInternal::CreateEmitter(DataHandle& dataHandle)
{
    DataObj* data = GetDataObject(dataHandle);
    if (!data || !data->IsReady()) return EmitterHandle();
    EmitterObj* emitter = MurvNew<EmitterObj>(data);
    if (!emitter) return EmitterHandle();
    EmitterHandle handle = AddEmitterObject(emitter);
    data->RegisterEmitter(emitter->GetId());
    return handle;
}

void MurvEngineInternal::UpdateEmitters(float) {}

void MurvEngineInternal::KillEmitter(EmitterObj* emitter)
{
    if (!emitter) return;
    m_stamps[emitter->GetStampSlot()]++;
    if (DataObj* data = emitter->GetData()) {
        data->UnregisterEmitter(emitter->GetId());
        Queue(data);
    }
    MurvDelete(emitter);
}

}  // namespace murv
