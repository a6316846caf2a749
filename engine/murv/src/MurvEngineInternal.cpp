/*
 * Implements the audio engine core: it owns the data sources, the emitters that play them, the
 * output driver, the priority banks and the 3D listener state. Callers hold handles, and nearly
 * every public method resolves its handle to an object first and does nothing, or returns a
 * neutral value, when that fails. Most work is deferred: setters and release calls record a
 * request, then UpdateSources handles queued data sources and UpdateEmitters advances fades, feeds
 * the driver and destroys emitters marked to die. Initialize must run before emitters can be
 * created, since CreateEmitter needs the driver. Destruction goes from users to resources:
 * emitters first, then their data source, and the banks and driver at the end.
 */
#include "engine/murv/src/MurvEngineInternal.h"

#include <string>

#include "engine/murv/src/DecoderMSWav.h"
#include "engine/murv/src/DecoderNativeCursor.h"
#include "engine/murv/src/DecoderRaw.h"
#include "engine/murv/src/DriverCallback.h"
#include "engine/murv/src/DriverPulse.h"
#include "engine/murv/src/EmitterObj.h"
#include "engine/murv/src/FileSystemInterface.h"
#include "engine/murv/src/MurvLog.h"
#include "engine/murv/src/StreamCFile.h"
#include "engine/murv/src/StreamMemoryBuffer.h"

namespace murv {

// Handles are built with the address of this pointer rather than with the engine itself, so the
// variable must stay in place even while no engine exists.
MurvEngineInternal* s_murvEngineInternal = nullptr;

// Creates the engine on first use, but not its driver, which only Initialize makes. After
// DestroyMurvEngineInternal the next call builds a new engine with a new generation, so handles
// from the old one stop resolving.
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
    // The pointer stays set while the destructor runs, so code reached during teardown through the
    // global still finds this engine.
    MurvDelete(s_murvEngineInternal);
    s_murvEngineInternal = nullptr;
}

namespace {
// Counts the engines created in this process and is not reset when one is destroyed. It is
// incremented before use, so the first engine gets generation 1 and the second gets 2, which is
// how a handle that outlived its engine is told apart.
unsigned int s_engineGenerations = 0;
}

MurvEngineInternal::MurvEngineInternal() : m_generation(++s_engineGenerations)
{
    // Reserves room up front so that collecting dying emitters in UpdateEmitters does not
    // reallocate until there are more than 128 of them.
    m_emittersToRelease.reserve(128);
    m_banks = MurvNew<PriorityBankManager>(1);
    // Groups start at full gain, so an emitter that asks for its group gain before the first
    // UpdateEmitters is not muted.
    for (float& g : m_groupGains) g = 1.0f;
}

MurvEngineInternal::~MurvEngineInternal()
{
    // Every data source goes at once, with the emitters that play it.
    m_checkList.clear();
    // Takes the first entry afresh each round, because Detach removes it from the container and
    // would invalidate an iterator kept across the loop.
    while (m_dataSources.Size() > 0) {
        long long id = m_dataSources.begin()->first;
        ReleaseDataObject(static_cast<DataObj*>(m_dataSources.Detach(id)));
    }
    m_checkList.clear();
    // Releasing a data source also kills its emitters, so anything still counted here has lost its
    // link to a source. The loop below still destroys such emitters after the report.
    if (m_dataSources.Size() > 0 || m_emitters.Size() > 0) MURV_ASSERT_FAILED("Not all data was released\n");
    // Emitters without a data source still hold voices of the driver.
    while (m_emitters.Size() > 0) {
        long long id = m_emitters.begin()->first;
        KillEmitter(static_cast<EmitterObj*>(m_emitters.Detach(id)));
    }
    // Banks and driver go only after the last KillEmitter, which takes the emitter out of its
    // banks and hands its voice back to the driver.
    MurvDelete(m_banks);
    m_banks = nullptr;
    MurvDelete(m_driver);
    m_driver = nullptr;
    FileSystemInterface::DestroyInstance();
    // The global is cleared only if it names this object, so destroying a separately built engine
    // leaves the shared one reachable.
    if (s_murvEngineInternal == this) s_murvEngineInternal = nullptr;
    m_emitters.Clear();
}

// Can be called again without harm: an existing driver is kept. If driver creation fails, m_driver
// stays null, and the methods that use it test for that.
void MurvEngineInternal::Initialize()
{
    if (!m_driver) {
        m_driver = CreateDriver();
        if (!m_driver) MURV_ASSERT_FAILED("Hardware driver could not be created\n");
    }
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
    // Example: a handle holds stamp 3 for slot 5. Releasing any object that uses slot 5 raises the
    // stamp to 4, so the cached pointer is no longer used and the id lookup decides whether this
    // object is still alive.
    if (slot < kStampSlots && m_stamps[slot] == value && handle.GetObjectPointer()) {
        return static_cast<DataObj*>(handle.GetObjectPointer());
    }
    Handlable* object = m_dataSources.Find(handle.GetId());
    if (!object) return nullptr;
    const unsigned int objectSlot = object->GetStampSlot();
    handle.SetTimeStamp(m_stamps[objectSlot], objectSlot);
    return static_cast<DataObj*>(object);
}

// Same scheme as GetDataObject, but searched in m_emitters. Both kinds of object share one stamp
// table, so releasing a data source can send an emitter handle to the slower id lookup, though
// never to a wrong object.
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

// Dropping a reference does not destroy the data here. Queuing it makes the next UpdateSources
// test ShouldDie and release it there, so the pointer stays usable until the end of this call.
void MurvEngineInternal::DecreaseDataObjectRefCount(DataHandle& handle)
{
    if (DataObj* data = GetDataObject(handle)) {
        data->Release();
        Queue(data);
    }
}

// No queue is needed, because UpdateEmitters tests ShouldDie on each emitter at every update.
void MurvEngineInternal::DecreaseEmitterObjectRefCount(EmitterHandle& handle)
{
    if (EmitterObj* emitter = GetEmitterObject(handle)) emitter->Release();
}

// Gives the object its id and a stamp slot, both of which MakeHandle reads, so this has to run
// first. Slots are dealt out in turn and wrap around, so after kStampSlots objects two live ones
// can share a slot. That costs an extra id lookup when one of them is released, but does not make
// the other's handles invalid.
void MurvEngineInternal::AssignIdAndSlot(Handlable* object, HandlableContainer& container)
{
    object->SetId(container.GetFreeHandleId());
    object->SetStampSlot(m_stampSlotCounter);
    m_stampSlotCounter = (m_stampSlotCounter + 1) % kStampSlots;
}

// Builds a handle carrying the current stamp of the object's slot, so its first lookup takes the
// quick path. The object must already have its id and slot.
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

// Registers the object under a new id; from here on the container reaches it and the engine is
// responsible for releasing it through ReleaseDataObject.
DataHandle MurvEngineInternal::AddDataObject(DataObj* object)
{
    AssignIdAndSlot(object, m_dataSources);
    DataHandle handle = MakeHandle(object);
    m_dataSources.Add(object);
    return handle;
}

// Counterpart of AddDataObject for emitters. The emitter is not linked to its data source here;
// CreateEmitter does that afterwards with RegisterEmitter.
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
    // kMaxTypeIndex is the last usable index, not the table size, so the table is full only once
    // the count has gone past it.
    if (m_streamTypeCount > kMaxTypeIndex) {
        MurvLogMessage(MURV_LOG_ERROR, "Maximum stream type reached, cannot add new stream type");
        return -1;
    }
    m_streamTypes[m_streamTypeCount] = factory;
    return m_streamTypeCount++;
}

// Works like RegisterStreamType on a table of its own, so a stream type and a decoder type may
// have the same number.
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
    // The check is against the number of registered types, so an index inside the table but not
    // yet registered gives null instead of a call through an unset factory.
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

// Loads synchronously: it opens a temporary stream cursor and decoder cursor just to read the
// track parameters, then builds a data source that is ready at once. Any failure undoes what was
// created so far and returns an empty handle. Once the DataObj exists, stream and decoder belong
// to it and are no longer deleted here.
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
        // The decoder cursor was created on top of the stream cursor, so it is destroyed first.
        // The failure branch below therefore has only the stream cursor left to clean up.
        decoder->DestroyCursor(dc);
    }
    // A track that reports no samples is refused even if both cursors opened, so a ready source
    // from this path has a positive sample count.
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

// Returns a handle straight away, in the loading state and with default track parameters. Cursors
// are not opened here, so an unreadable stream does not show up as an empty handle; callers have
// to poll IsReady.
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
    // Queuing gives the new source its first Update in the next UpdateSources; without it nothing
    // here would start work on it.
    Queue(data);
    return handle;
}

// Copies the still encoded stream into memory and opens a second data source over it with the same
// decoder type, decoder parameter and group. The source passed in stays loaded, and releasing it
// is up to the caller. Gives an empty handle if the source is not ready.
DataHandle MurvEngineInternal::ConvertToRamBufferSource(DataHandle& handle)
{
    DataObj* data = GetDataObject(handle);
    if (!data || !data->IsReady() || !data->GetStream() || !data->GetDecoder()) return DataHandle();
    StreamInterface* stream = data->GetStream();
    StreamCursorInterface* sc = stream->CreateNewCursor();
    if (!sc) return DataHandle();
    const int size = stream->Size();
    // An empty stream, or one without a known size, allocates nothing and falls through to the
    // empty result.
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
        params.adopt = true;  // the new source's stream takes the buffer over
        result = LoadDataSource(STREAM_TYPE_MEMORY_BUFFER, &params, data->GetDecoder()->GetType(),
                                data->GetDecoder()->GetParam(), data->GetGroup());
        // The buffer was passed on with adopt set, so the pointer is cleared to keep the MurvFree
        // below from freeing it a second time. That call frees only a buffer that was never handed
        // over.
        buffer = nullptr;
    }
    MurvFree(buffer);
    return result;
}

// Decodes the whole track into memory and opens a second source that reads the samples with the
// raw decoder, trading memory for decoding work during playback. As with ConvertToRamBufferSource,
// the original source is left as it was.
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
    // RawByteCount can refuse the track parameters, in which case no buffer is allocated and the
    // result is an empty handle.
    if (DataObj::RawByteCount(data->GetTrackParams(), size)) {
        buffer = static_cast<unsigned char*>(MurvAlloc((unsigned int)size, MURV_MEM_HINT_DEFAULT));
    }
    if (buffer) {
        dc->Seek(0);
        got = dc->Decode(buffer, size);
        // A short decode is only reported, unlike the short read in ConvertToRamBufferSource,
        // because the decoded part is complete samples that can stand alone.
        if (got != size) {
            std::printf("[MURV W%d] (%s) Data size not the size expected : %d B instead of %d B\n",
                        (int)MURV_LOG_INFO, "ConvertToRawSource", got, size);
        }
    }
    // Copied before the cursor goes away, since the raw decoder needs them: plain samples carry no
    // header that describes their format.
    TrackParams params = dc->GetTrackParams();
    decoder->DestroyCursor(dc);
    stream->DestroyCursor(sc);
    DataHandle result;
    if (buffer && got > 0) {
        StreamMemoryBufferParams memory;
        memory.data = buffer;
        // The stream covers what was decoded, not what was allocated. If 4000 bytes were expected
        // and 3600 decoded, the new stream is 3600 bytes long and the unfilled tail is never read.
        memory.size = got;
        memory.adopt = true;  // the new source's stream takes the samples over
        result = LoadDataSource(STREAM_TYPE_MEMORY_BUFFER, &memory, DECODER_TYPE_RAW, &params, data->GetGroup());
        buffer = nullptr;
    }
    MurvFree(buffer);
    return result;
}

// Only marks the source. It and its emitters go in the next UpdateSources, so until then the
// handle still resolves.
void MurvEngineInternal::ReleaseDatasource(DataHandle& handle)
{
    if (DataObj* data = GetDataObject(handle)) {
        data->NeedToDie();
        Queue(data);
    }
}

void MurvEngineInternal::ReleaseDatasource(unsigned int groupMask)
{
    // Marking instead of releasing keeps m_dataSources unchanged during this walk.
    for (auto& entry : m_dataSources) {
        DataObj* data = static_cast<DataObj*>(entry.second);
        if (data->IsGroup(groupMask)) {
            data->NeedToDie();
            Queue(data);
        }
    }
}

// False both while the source is loading and when the handle no longer resolves, so a loop that
// waits for true needs another way out for a source that was released.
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

// Returns -1 when the handle does not resolve, which cannot be told from a source whose uid was
// set to -1.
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

// Fills at most count handles in container order and returns how many were written; entries past
// that number are left untouched.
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
        // Ids that no longer resolve are skipped without leaving a gap, so the result can be
        // smaller than the number of ids in the source.
        if (emitter) out[filled++] = MakeHandle(static_cast<EmitterObj*>(emitter));
    }
    return filled;
}

// Works through the queued data sources, releasing those that should die and updating the others.
// A source leaves the list after its turn and comes back only through another Queue call.
void MurvEngineInternal::UpdateSources()
{
    // Entries appended during this pass wait for the next one.
    size_t count = m_checkList.size();
    while (count-- > 0 && !m_checkList.empty()) {
        DataObj* data = m_checkList.front();
        m_checkList.pop_front();
        if (data->ShouldDie()) {
            // Detached first, because ReleaseDataObject deletes the object without taking it out
            // of m_dataSources.
            m_dataSources.Detach(data->GetId());
            ReleaseDataObject(data);
        } else {
            // Cleared before Update, so that a Queue call made during the update is accepted and
            // the source gets another turn in the next pass.
            data->SetQueued(false);
            data->Update();
        }
    }
}

// Destroys a data source and the emitters playing it. The caller must already have detached it
// from m_dataSources. Emitters go first because their cursors are destroyed through this source's
// stream and decoder.
void MurvEngineInternal::ReleaseDataObject(DataObj* data)
{
    if (!data) return;
    // Makes handles that cached this pointer fall back to the id lookup, which finds nothing once
    // the object is detached.
    m_stamps[data->GetStampSlot()]++;
    // Each round has to shorten the id list or the loop would not end: KillEmitter unregisters the
    // emitter it destroys, and an id without an emitter is unregistered directly.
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

EmitterHandle MurvEngineInternal::CreateEmitter(DataHandle& dataHandle, int priority, void* driverData)
{
    DataObj* data = GetDataObject(dataHandle);
    if (!data) {
        MurvLogMessage(MURV_LOG_WARNING, "Could not get a driver source");
        return EmitterHandle();
    }
    if (!data->IsReady() || !data->GetStream() || !data->GetDecoder() || !m_driver) return EmitterHandle();
    StreamInterface* stream = data->GetStream();
    DecoderInterface* decoder = data->GetDecoder();
    StreamCursorInterface* sc = stream->CreateNewCursor();
    if (!sc) return EmitterHandle();
    DecoderCursorInterface* dc = decoder->CreateNewCursor(sc);
    if (!dc) {
        stream->DestroyCursor(sc);
        return EmitterHandle();
    }
    TrackParams params = dc->GetTrackParams();
    DriverSourceInterface* source = m_driver->CreateDriverSource(&params, driverData, priority);
    // The decode buffer: a quarter second in whole frames, computed wide so
    // that no header value can overflow it.
    const long long frameBytes = (long long)params.channels * params.bitsPerSample / 8;
    // Example: 22050 Hz, mono, 16 bits has 2 bytes per frame, so a quarter second is 22050 * 2 / 4
    // = 11025 bytes. The next step cuts that to 11024, a whole number of frames. Rates above
    // 192000 or more than 8 channels give 0 and are refused below.
    long long size = frameBytes > 0 && params.sampleRate > 0 && params.sampleRate <= 192000 && params.channels <= 8
                         ? (long long)params.sampleRate * frameBytes / 4
                         : 0;
    if (frameBytes > 0) size -= size % frameBytes;
    // The voice may exist even though the size was refused, so it is returned to the driver before
    // the cursors are destroyed.
    if (!source || size <= 0) {
        if (source) m_driver->DestroyDriverSource(source);
        decoder->DestroyCursor(dc);
        stream->DestroyCursor(sc);
        return EmitterHandle();
    }
    EmitterObj* emitter = MurvNew<EmitterObj>(data, priority, dc, source);
    if (!emitter) {
        m_driver->DestroyDriverSource(source);
        decoder->DestroyCursor(dc);
        stream->DestroyCursor(sc);
        return EmitterHandle();
    }
    if (!emitter->AllocateBuffer((int)size)) {
        std::printf("[MURV W%d] Could not allocate all emitter internal buffer (%d/%d)\n", (int)MURV_LOG_WARNING, 0,
                    1);
        // The emitter is still registered and its handle returned. The mark makes the next
        // UpdateEmitters destroy it along the normal path, and IsAlive reports false until then.
        emitter->NeedToDie();
    }
    emitter->SetDefaultParameters();
    EmitterHandle handle = AddEmitterObject(emitter);
    // Done after AddEmitterObject, which assigns the id. The source keeps ids rather than
    // pointers, and ReleaseDataObject uses them to find the emitters it has to kill.
    data->RegisterEmitter(emitter->GetId());
    return handle;
}

// Gives back the voice and both cursors to whatever created them: the driver, the decoder and the
// stream. Plain deletion is used only when that owner is gone.
void MurvEngineInternal::DestroyEmitterOutput(EmitterObj* emitter)
{
    if (DriverSourceInterface* source = emitter->GetDriverSource()) {
        if (m_driver) m_driver->DestroyDriverSource(source);
        else MurvDelete(source);
    }
    DecoderCursorInterface* dc = emitter->GetDecoderCursor();
    DataObj* data = emitter->GetData();
    if (dc) {
        // Read before the decoder cursor is destroyed, since that cursor is the only way from here
        // to the stream cursor.
        StreamCursorInterface* sc = dc->GetStreamCursor();
        DecoderInterface* decoder = data ? data->GetDecoder() : nullptr;
        if (decoder) decoder->DestroyCursor(dc);
        else MurvDelete(dc);
        StreamInterface* stream = data ? data->GetStream() : nullptr;
        if (stream) stream->DestroyCursor(sc);
        else MurvDelete(sc);
    }
    emitter->DetachOutput();
}

void MurvEngineInternal::KillEmitter(EmitterHandle& handle)
{
    EmitterObj* emitter = GetEmitterObject(handle);
    if (!emitter) return;
    // The pointer overload expects an emitter that is already out of m_emitters, so the container
    // entry has to go before the object does.
    m_emitters.Detach(emitter->GetId());
    KillEmitter(emitter);
}

// Destroys an emitter after removing every pointer the engine keeps to it: in the banks, in the
// release list and in its data source. The emitter must already be detached from m_emitters.
void MurvEngineInternal::KillEmitter(EmitterObj* emitter)
{
    if (!emitter) return;
    m_stamps[emitter->GetStampSlot()]++;
    if (emitter->IsInBank() && m_banks) m_banks->RemoveEmitter(emitter->GetPriorityBankId(), emitter);
    // It may also have been left in a bank's list while flagged out.
    if (m_banks) {
        for (int b = 0; b < m_banks->GetBankCount(); ++b) m_banks->RemoveEmitter(b, emitter);
    }
    // Matters when an emitter is killed while UpdateEmitters is holding the list: an entry left
    // behind would point to a deleted object. All matches are erased, so duplicates do no harm.
    for (auto it = m_emittersToRelease.begin(); it != m_emittersToRelease.end();) {
        it = *it == emitter ? m_emittersToRelease.erase(it) : it + 1;
    }
    DestroyEmitterOutput(emitter);
    if (DataObj* data = emitter->GetData()) {
        data->UnregisterEmitter(emitter->GetId());
        // Losing an emitter may be what lets the data source die, so it is queued for another
        // ShouldDie test in UpdateSources.
        Queue(data);
    }
    MurvDelete(emitter);
}

// Starts an emitter only if its priority bank accepts it. It first leaves the bank, so a repeated
// Play enters it anew instead of appearing twice. If the bank refuses, the emitter is stopped
// without a fade, even if it was playing before the call.
void MurvEngineInternal::PlayEmitter(EmitterObj* emitter, bool loop, float fadeTime)
{
    if (emitter->IsInBank()) {
        m_banks->RemoveEmitter(emitter->GetPriorityBankId(), emitter);
        emitter->SetInBank(false);
    }
    if (m_banks && m_banks->AddEmitter(emitter->GetPriorityBankId(), emitter)) {
        // For an emitter that is already playing, Play means start over, so a reset is requested
        // before the play request.
        if (emitter->IsPlaying()) emitter->SetResetRequest();
        emitter->PlayRequest(fadeTime);
        emitter->SetLoop(loop);
        emitter->SetInBank(true);
    } else {
        emitter->SetInBank(false);
        emitter->StopRequest(0.0f);
    }
}

// Gives up the bank place at once, even when a fade-out is still to run, so another emitter can be
// admitted while this one fades. Pause, by contrast, does not touch the bank.
void MurvEngineInternal::StopEmitter(EmitterObj* emitter, float fadeTime)
{
    if (emitter->IsInBank()) {
        m_banks->RemoveEmitter(emitter->GetPriorityBankId(), emitter);
        emitter->SetInBank(false);
    }
    emitter->StopRequest(fadeTime);
}

void MurvEngineInternal::Play(EmitterHandle& handle, bool loop, float fadeTime)
{
    if (EmitterObj* e = GetEmitterObject(handle)) PlayEmitter(e, loop, fadeTime);
}

// Like the other calls on emitter handles, it silently does nothing once the emitter is gone, so
// callers need not check IsAlive first.
void MurvEngineInternal::Stop(EmitterHandle& handle, float fadeTime)
{
    if (EmitterObj* e = GetEmitterObject(handle)) StopEmitter(e, fadeTime);
}

void MurvEngineInternal::Pause(EmitterHandle& handle, float fadeTime)
{
    if (EmitterObj* e = GetEmitterObject(handle)) e->PauseRequest(fadeTime);
}

void MurvEngineInternal::Resume(EmitterHandle& handle, float fadeTime)
{
    if (EmitterObj* e = GetEmitterObject(handle)) e->ResumeRequest(fadeTime);
}

void MurvEngineInternal::SetGain(EmitterHandle& handle, float gain, float fadeTime)
{
    if (EmitterObj* e = GetEmitterObject(handle)) e->SetGain(gain, fadeTime);
}

float MurvEngineInternal::GetGain(EmitterHandle& handle)
{
    EmitterObj* e = GetEmitterObject(handle);
    return e ? e->GetGain() : 0.0f;
}

void MurvEngineInternal::SetPitch(EmitterHandle& handle, float pitch, float fadeTime)
{
    if (EmitterObj* e = GetEmitterObject(handle)) e->SetPitch(pitch, fadeTime);
}

float MurvEngineInternal::GetPitch(EmitterHandle& handle)
{
    EmitterObj* e = GetEmitterObject(handle);
    return e ? e->GetPitch() : 0.0f;
}

void MurvEngineInternal::SetLoop(EmitterHandle& handle, bool loop)
{
    if (EmitterObj* e = GetEmitterObject(handle)) e->SetLoop(loop);
}

void MurvEngineInternal::SetAutoKillAfterDone(EmitterHandle& handle, bool autoKill)
{
    if (EmitterObj* e = GetEmitterObject(handle)) e->SetAutoKill(autoKill);
}

void MurvEngineInternal::SetGroup(EmitterHandle& handle, int group)
{
    // The unsigned comparison catches negative values too: -1 becomes a very large number and
    // fails the same test. Keeping groups within 0 to 31 lets each one match a bit of a 32-bit
    // group mask.
    if ((unsigned int)group > 31u) {
        std::printf("[MURV W%d] Emitter group Id cannot be %d (needs %d~%d), set to k_nMurvGroupId_default\n",
                    (int)MURV_LOG_WARNING, group, 0, 31);
        group = 0;
    }
    if (EmitterObj* e = GetEmitterObject(handle)) e->SetGroup(group);
}

// The 0 returned for a dead handle is also a valid group, so use IsAlive to tell the two apart.
int MurvEngineInternal::GetGroup(EmitterHandle& handle)
{
    EmitterObj* e = GetEmitterObject(handle);
    return e ? e->GetGroup() : 0;
}

int MurvEngineInternal::GetStatus(EmitterHandle& handle)
{
    EmitterObj* e = GetEmitterObject(handle);
    return e ? e->GetStatus() : 0;
}

// A destroyed emitter counts as done, so code waiting for the end of a sound also finishes when
// the emitter was killed first.
bool MurvEngineInternal::IsDone(EmitterHandle& handle)
{
    EmitterObj* e = GetEmitterObject(handle);
    return e ? e->IsDone() : true;
}

bool MurvEngineInternal::IsPlaying(EmitterHandle& handle)
{
    EmitterObj* e = GetEmitterObject(handle);
    return e ? e->IsPlaying() : false;
}

// False as soon as the emitter is marked to die, which can be before UpdateEmitters really
// destroys it. The other getters still answer in between.
bool MurvEngineInternal::IsAlive(EmitterHandle& handle)
{
    EmitterObj* e = GetEmitterObject(handle);
    return e ? !e->ShouldDie() : false;
}

void MurvEngineInternal::SetPlayCursor(EmitterHandle& handle, float seconds)
{
    if (EmitterObj* e = GetEmitterObject(handle)) e->SetPlayCursor(seconds);
}

float MurvEngineInternal::GetPlayCursor(EmitterHandle& handle)
{
    EmitterObj* e = GetEmitterObject(handle);
    return e ? e->GetPlayCursor() : 0.0f;
}

// The handle is made from the emitter's own pointer to its data, so it resolves even if the caller
// kept no data handle. It is empty when the emitter has no source.
DataHandle MurvEngineInternal::GetData(EmitterHandle& handle)
{
    EmitterObj* e = GetEmitterObject(handle);
    if (!e || !e->GetData()) return DataHandle();
    return MakeHandle(e->GetData());
}

EmitterHandleUserData MurvEngineInternal::GetUserData(EmitterHandle& handle)
{
    EmitterObj* e = GetEmitterObject(handle);
    return e ? e->GetUserData() : -1;
}

void MurvEngineInternal::SetUserData(EmitterHandle& handle, EmitterHandleUserData& data)
{
    if (EmitterObj* e = GetEmitterObject(handle)) e->SetUserData(data);
}

int MurvEngineInternal::GetAllEmitters(EmitterHandle* out, int count)
{
    if (!out || count < 1) return 0;
    int filled = 0;
    for (auto& entry : m_emitters) {
        if (filled >= count) break;
        out[filled++] = MakeHandle(static_cast<EmitterObj*>(entry.second));
    }
    return filled;
}

// Runs one engine tick. The order matters: 3D changes reach the driver before its update, gains
// are refreshed before the emitters read them, and dying emitters are destroyed last, when nothing
// is walking m_emitters any more.
void MurvEngineInternal::UpdateEmitters(float seconds)
{
    if (m_driver) {
        Update3D();
        m_driver->Update(seconds);
    }
    m_masterRamp.Advance(seconds);
    const float master = m_masterRamp.Value();
    for (int g = 0; g < kGroupCount; ++g) {
        m_groupRamps[g].Advance(seconds);
        // Stores the master and group gains as one product, so master 0.5 with a group at 0.8
        // gives 0.4. Both ramps have been advanced by the same time step at this point.
        m_groupGains[g] = master * m_groupRamps[g].Value();
    }
    for (auto& entry : m_emitters) {
        EmitterObj* e = static_cast<EmitterObj*>(entry.second);
        // Set before Update, so the emitter works with this tick's fade values rather than those
        // of the previous one.
        e->SetGainModifier(GetEffectiveGroupGain(e->GetGroup()));
        e->Update(seconds);
    }
    // The dying emitters are collected in a separate list because destroying them inside the walk
    // would remove entries from the container being iterated.
    m_emittersToRelease.clear();
    for (auto& entry : m_emitters) {
        EmitterObj* e = static_cast<EmitterObj*>(entry.second);
        if (e->ShouldDie()) m_emittersToRelease.push_back(e);
    }
    if (m_banks) m_banks->Update();
    while (!m_emittersToRelease.empty()) {
        EmitterObj* e = m_emittersToRelease.back();
        // Taken off the list before KillEmitter, which erases from the same vector; no iterator or
        // reference into it is held across the call.
        m_emittersToRelease.pop_back();
        m_emitters.Detach(e->GetId());
        KillEmitter(e);
    }
}

// ---------------------------------------------------------------------------
// Groups, master gain and priority banks

namespace {

// Fades last at least one update.
const float kGainFadeExtra = 0.001f;

}  // namespace

// Starts a fade to the given gain on each group whose bit is set; mask 0x5 means groups 0 and 2.
// The gain is clamped to 0 to 1. Nothing becomes audible until UpdateEmitters advances the ramps,
// even with a fade time of 0, which is passed on as 0.001.
void MurvEngineInternal::SetGroupGain(unsigned int groupMask, float gain, float fadeTime)
{
    if (gain < 0.0f) {
        std::printf("[MURV W%d] Trying to set groups %#x gain lower than 0, set to 0\n", (int)MURV_LOG_INFO,
                    groupMask);
        gain = 0.0f;
    } else if (gain > 1.0f) {
        std::printf("[MURV W%d] Trying to set groups %#x gain higher than 1, set to 1\n", (int)MURV_LOG_INFO,
                    groupMask);
        gain = 1.0f;
    }
    if (groupMask == 0) {
        MurvLogMessage(MURV_LOG_INFO, "No group set to set gain to");
        return;
    }
    for (int g = 0; g < kGroupCount; ++g) {
        if (groupMask & (1u << g)) m_groupRamps[g].Restart(gain, fadeTime + kGainFadeExtra);
    }
}

// The master gain has its own ramp and leaves the group ramps alone, so restoring it to 1 brings
// back each group's own level.
void MurvEngineInternal::SetMasterGain(float gain, float fadeTime)
{
    if (gain < 0.0f) {
        MurvLogMessage(MURV_LOG_INFO, "Trying to set master gain lower than 0, set to 0");
        gain = 0.0f;
    } else if (gain > 1.0f) {
        MurvLogMessage(MURV_LOG_INFO, "Trying to set master gain higher than 1, set to 1");
        gain = 1.0f;
    }
    m_masterRamp.Restart(gain, fadeTime + kGainFadeExtra);
}

// Returns the gain the group is heading for, not where a running fade stands, and without the
// master gain. A group outside the range gives 0; the unsigned cast covers negative numbers as
// well.
float MurvEngineInternal::GetGroupGain(int group) const
{
    return (unsigned int)group < (unsigned int)kGroupCount ? m_groupRamps[group].target : 0.0f;
}

void MurvEngineInternal::PlayAllEmitters(unsigned int groupMask, float fadeTime)
{
    for (auto& entry : m_emitters) {
        EmitterObj* e = static_cast<EmitterObj*>(entry.second);
        // The range test comes before the shift because shifting a 32-bit value by 32 or more is
        // undefined in C++.
        if ((unsigned int)e->GetGroup() < 32u && (groupMask & (1u << e->GetGroup()))) {
            // Passes the loop setting now in force, since PlayEmitter overwrites it and a
            // group-wide play should not change which emitters loop.
            PlayEmitter(e, e->GetLoopInForce(), fadeTime);
        }
    }
}

// Emitters leave their banks as in a single Stop, so playing the group again makes each of them
// apply to its bank afresh.
void MurvEngineInternal::StopAllEmitters(unsigned int groupMask, float fadeTime)
{
    for (auto& entry : m_emitters) {
        EmitterObj* e = static_cast<EmitterObj*>(entry.second);
        if ((unsigned int)e->GetGroup() < 32u && (groupMask & (1u << e->GetGroup()))) StopEmitter(e, fadeTime);
    }
}

// Uses the pause request alone, so paused emitters keep their bank places and ResumeAllEmitters
// does not have to win them back.
void MurvEngineInternal::PauseAllEmitters(unsigned int groupMask, float fadeTime)
{
    for (auto& entry : m_emitters) {
        EmitterObj* e = static_cast<EmitterObj*>(entry.second);
        if ((unsigned int)e->GetGroup() < 32u && (groupMask & (1u << e->GetGroup()))) e->PauseRequest(fadeTime);
    }
}

void MurvEngineInternal::ResumeAllEmitters(unsigned int groupMask, float fadeTime)
{
    for (auto& entry : m_emitters) {
        EmitterObj* e = static_cast<EmitterObj*>(entry.second);
        if ((unsigned int)e->GetGroup() < 32u && (groupMask & (1u << e->GetGroup()))) e->ResumeRequest(fadeTime);
    }
}

int MurvEngineInternal::SetPriorityBank(int bank, int minimumPriority, int maximumEmitters,
                                        PriorityBankBehavior behaviour)
{
    return m_banks ? m_banks->SetPriorityBank(bank, minimumPriority, maximumEmitters, behaviour) : 0;
}

// ---------------------------------------------------------------------------
// 3D, DSP and routing

void MurvEngineInternal::Set3DListenerPosition(float x, float y, float z)
{
    m_listenerPosition[0] = x;
    m_listenerPosition[1] = y;
    m_listenerPosition[2] = z;
    m_3dDirty[3] = true;
}

void MurvEngineInternal::Set3DListenerVelocity(float x, float y, float z)
{
    m_listenerVelocity[0] = x;
    m_listenerVelocity[1] = y;
    m_listenerVelocity[2] = z;
    m_3dDirty[4] = true;
}

// Kept as one array of six, the a vector first and the u vector after it, because Update3D hands
// it to the driver through a single pointer.
void MurvEngineInternal::Set3DListenerOrientation(float ax, float ay, float az, float ux, float uy, float uz)
{
    const float v[6] = {ax, ay, az, ux, uy, uz};
    for (int i = 0; i < 6; ++i) m_listenerOrientation[i] = v[i];
    m_3dDirty[5] = true;
}

void MurvEngineInternal::Get3DListenerPosition(float& x, float& y, float& z) const
{
    x = m_listenerPosition[0];
    y = m_listenerPosition[1];
    z = m_listenerPosition[2];
}

void MurvEngineInternal::Get3DListenerVelocity(float& x, float& y, float& z) const
{
    x = m_listenerVelocity[0];
    y = m_listenerVelocity[1];
    z = m_listenerVelocity[2];
}

void MurvEngineInternal::Get3DListenerOrientation(float& ax, float& ay, float& az, float& ux, float& uy,
                                                  float& uz) const
{
    ax = m_listenerOrientation[0];
    ay = m_listenerOrientation[1];
    az = m_listenerOrientation[2];
    ux = m_listenerOrientation[3];
    uy = m_listenerOrientation[4];
    uz = m_listenerOrientation[5];
}

void MurvEngineInternal::Set3DGeneralParameter(const Murv3DGeneralParameters& params)
{
    m_general = params;
    // Entries 0, 1 and 2 are the Doppler factor, the speed of sound and the distance model, in the
    // order used by the values table in Update3D.
    m_3dDirty[0] = m_3dDirty[1] = m_3dDirty[2] = true;
}

namespace {

// Ids 0 and 1 are floats and id 2 is an integer. A wrong id is logged with a message that tells a
// type mismatch from an unknown parameter, and the caller then changes nothing.
bool GeneralFloatId(int id)
{
    if (id == 0 || id == 1) return true;
    if (id == 2) std::printf("[MURV W%d] Emitter parameter %d doesn't take a f32 as value\n", (int)MURV_LOG_INFO, id);
    else std::printf("[MURV W%d] Emitter parameter %d doesn't exist\n", (int)MURV_LOG_INFO, id);
    return false;
}

bool GeneralIntId(int id)
{
    if (id == 2) return true;
    if (id == 0 || id == 1) {
        std::printf("[MURV W%d] Emitter parameter %d doesn't take an int as value\n", (int)MURV_LOG_INFO, id);
    } else {
        std::printf("[MURV W%d] Emitter parameter %d doesn't exist\n", (int)MURV_LOG_INFO, id);
    }
    return false;
}

}  // namespace

void MurvEngineInternal::Set3DGeneralParameterf(int id, float value)
{
    if (!GeneralFloatId(id)) return;
    if (id == 0) m_general.dopplerFactor = value;
    else m_general.speedOfSound = value;
    // The id check above limits id to 0 or 1, so it can index the flags directly.
    m_3dDirty[id] = true;
}

void MurvEngineInternal::Set3DGeneralParameteri(int id, int value)
{
    if (!GeneralIntId(id)) return;
    m_general.distanceModel = value;
    m_3dDirty[id] = true;
}

void MurvEngineInternal::Get3DGeneralParameter(Murv3DGeneralParameters& params) const
{
    params = m_general;
}

// With a rejected id the output argument keeps its old value, so callers should set it beforehand.
void MurvEngineInternal::Get3DGeneralParameterf(int id, float& value) const
{
    if (!GeneralFloatId(id)) return;
    value = id == 0 ? m_general.dopplerFactor : m_general.speedOfSound;
}

void MurvEngineInternal::Get3DGeneralParameteri(int id, int& value) const
{
    if (GeneralIntId(id)) value = m_general.distanceModel;
}

// Sends just the flagged parameters to the driver. Without a driver it returns before clearing any
// flag, so values set before Initialize are still sent once a driver exists.
void MurvEngineInternal::Update3D()
{
    if (!m_driver) return;
    // The position in this table is the parameter id, and it must match the indices the setters
    // use for m_3dDirty. The driver gets untyped pointers, so it has to know from the id what it
    // is reading.
    void* values[k3DGeneralCount] = {&m_general.dopplerFactor, &m_general.speedOfSound, &m_general.distanceModel,
                                     m_listenerPosition,       m_listenerVelocity,      m_listenerOrientation};
    for (int id = 0; id < k3DGeneralCount; ++id) {
        if (!m_3dDirty[id]) continue;
        m_driver->Set3DParameter(id, values[id]);
        m_3dDirty[id] = false;
    }
}

void MurvEngineInternal::Set3DEmitterPosition(EmitterHandle& handle, float x, float y, float z)
{
    if (EmitterObj* e = GetEmitterObject(handle)) e->Set3DParameter3f(SOURCE_3D_POSITION, x, y, z);
}

void MurvEngineInternal::Set3DEmitterVelocity(EmitterHandle& handle, float x, float y, float z)
{
    if (EmitterObj* e = GetEmitterObject(handle)) e->Set3DParameter3f(SOURCE_3D_VELOCITY, x, y, z);
}

void MurvEngineInternal::Set3DEmitterDirection(EmitterHandle& handle, float x, float y, float z)
{
    if (EmitterObj* e = GetEmitterObject(handle)) e->Set3DParameter3f(SOURCE_3D_DIRECTION, x, y, z);
}

void MurvEngineInternal::Get3DEmitterPosition(EmitterHandle& handle, float& x, float& y, float& z)
{
    // The output arguments are not written when the handle does not resolve.
    if (EmitterObj* e = GetEmitterObject(handle)) e->Get3DParameter3f(SOURCE_3D_POSITION, x, y, z);
}

void MurvEngineInternal::Get3DEmitterVelocity(EmitterHandle& handle, float& x, float& y, float& z)
{
    if (EmitterObj* e = GetEmitterObject(handle)) e->Get3DParameter3f(SOURCE_3D_VELOCITY, x, y, z);
}

void MurvEngineInternal::Get3DEmitterDirection(EmitterHandle& handle, float& x, float& y, float& z)
{
    if (EmitterObj* e = GetEmitterObject(handle)) e->Get3DParameter3f(SOURCE_3D_DIRECTION, x, y, z);
}

// The id goes to the emitter unchecked by the engine, unlike the general parameters, which are
// screened by GeneralFloatId and GeneralIntId.
void MurvEngineInternal::Set3DEmitterParameteri(EmitterHandle& handle, int id, int value)
{
    if (EmitterObj* e = GetEmitterObject(handle)) e->Set3DParameteri(id, value);
}

void MurvEngineInternal::Set3DEmitterParameterf(EmitterHandle& handle, int id, float value)
{
    if (EmitterObj* e = GetEmitterObject(handle)) e->Set3DParameterf(id, value);
}

void MurvEngineInternal::Get3DEmitterParameteri(EmitterHandle& handle, int id, int& value)
{
    if (EmitterObj* e = GetEmitterObject(handle)) e->Get3DParameteri(id, value);
}

void MurvEngineInternal::Get3DEmitterParameterf(EmitterHandle& handle, int id, float& value)
{
    if (EmitterObj* e = GetEmitterObject(handle)) e->Get3DParameterf(id, value);
}

void MurvEngineInternal::Set3DEmitterParameters(EmitterHandle& handle, const Murv3DEmitterParameters& params)
{
    EmitterObj* e = GetEmitterObject(handle);
    if (!e) return;
    e->Set3DParameteri(0, params.relative);
    // Parameter 0 is the integer set above, so the float ids start at 1 and are shifted by one in
    // the array: id 3 is values[2] and id 7 is values[6].
    for (int id = 1; id <= 7; ++id) e->Set3DParameterf(id, params.values[id - 1]);
}

// Uses the same id mapping as Set3DEmitterParameters, so what one writes the other reads back into
// the same fields. A dead handle leaves params unchanged.
void MurvEngineInternal::Get3DEmitterParameters(EmitterHandle& handle, Murv3DEmitterParameters& params)
{
    EmitterObj* e = GetEmitterObject(handle);
    if (!e) return;
    e->Get3DParameteri(0, params.relative);
    for (int id = 1; id <= 7; ++id) e->Get3DParameterf(id, params.values[id - 1]);
}

void MurvEngineInternal::SetDSPEmitterParameter(EmitterHandle& handle, int id, void* data)
{
    if (EmitterObj* e = GetEmitterObject(handle)) e->SetDSPParameter(id, data);
}

// Goes straight to the driver. Unlike the listener state, the request is not stored, so a call
// made before Initialize is lost; the same holds for both bus routing methods.
void MurvEngineInternal::SetSFXPresetActive(int preset, bool active, float fadeTime)
{
    if (m_driver) m_driver->SetSFXPresetActive(preset, active, fadeTime);
}

void MurvEngineInternal::SetStaticBusRouting(char* routing)
{
    if (m_driver) m_driver->SetStaticBusRouting(routing);
}

void MurvEngineInternal::SetDynamicBusRouting(char* routing)
{
    if (m_driver) m_driver->SetDynamicBusRouting(routing);
}

// Passes a music state to the emitter's decoder cursor. The call is ignored while the source is
// loading or when another decoder is in use.
void MurvEngineInternal::SetInteractiveMusicState(EmitterHandle& handle, const char* state)
{
    EmitterObj* e = GetEmitterObject(handle);
    if (!e || !e->GetData() || !e->GetData()->IsReady() || !e->GetDecoderCursor()) return;
    DecoderInterface* decoder = e->GetData()->GetDecoder();
    // Only the engine's interactive-music decoder takes music states.
    if (!decoder || decoder->GetType() != DECODER_TYPE_NATIVE) return;
    static_cast<DecoderNativeCursor*>(e->GetDecoderCursor())->SetInteractiveMusicState(state);
}

// ---------------------------------------------------------------------------
// Debug

void MurvEngineInternal::GetDebugCounts(int& dataSources, int& emitters, int& playing)
{
    dataSources = (int)m_dataSources.Size();
    emitters = (int)m_emitters.Size();
    playing = 0;
    for (auto& entry : m_emitters) {
        if (static_cast<EmitterObj*>(entry.second)->IsPlaying()) ++playing;
    }
}

namespace {

const char kRule[] = "###############################################################################";

void Line(const char* text)
{
    MurvLogMessage(MURV_LOG_ASSERT, text);
}

}  // namespace

void MurvEngineInternal::PrintDataSource(DataObj* data)
{
    const int level = MURV_LOG_ASSERT;
    const TrackParams& p = data->GetTrackParams();
    Line(kRule);
    Line("############################      Data Source      ############################");
    Line(kRule);
    Line("#");
    std::printf("[MURV W%d] #    Data source Id : %lld\n", level, data->GetId());
    Line("#");
    std::printf("[MURV W%d] #    Stream : %d\n", level, data->GetStream() ? data->GetStream()->GetType() : -1);
    std::printf("[MURV W%d] #    Decoder : %d\n", level, data->GetDecoder() ? data->GetDecoder()->GetType() : -1);
    Line("#");
    std::printf("[MURV W%d] #    Sampling Rate : %d\n", level, p.sampleRate);
    std::printf("[MURV W%d] #    Channels : %d\n", level, p.channels);
    std::printf("[MURV W%d] #    Bits per sample(per channel) : %d\n", level, p.bitsPerSample);
    // The duration is samples divided by rate, so 88200 samples at 44100 Hz print as 2.000 s. A
    // source that is still loading may have no rate yet, hence the guard against dividing by zero.
    std::printf("[MURV W%d] #    Duration : %4.3f s\n", level,
                p.sampleRate > 0 ? (double)p.samples / p.sampleRate : 0.0);
    Line("#");
    std::printf("[MURV W%d] #    GroupId : %d\n", level, data->GetGroup());
    std::printf("[MURV W%d] #    Reference count : %d\n", level, data->GetRefCount());
    std::printf("[MURV W%d] #    Active Emitter : %d\n", level, (int)data->GetEmitterIds().size());
    Line("#");
    Line(kRule);
}

void MurvEngineInternal::PrintEmitter(EmitterObj* emitter)
{
    const int level = MURV_LOG_ASSERT;
    std::string rule = std::string("  ") + kRule;
    Line(rule.c_str());
    Line("  ##############################      Emitter      ##############################");
    Line(rule.c_str());
    Line("  #");
    std::printf("[MURV W%d]   #    Emitter Id : %lld\n", level, emitter->GetId());
    std::printf("[MURV W%d]   #    State : %d\n", level, emitter->GetState());
    std::printf("[MURV W%d]   #    Looping : %d\n", level, (int)emitter->GetLoopInForce());
    std::printf("[MURV W%d]   #    GroupId : %d\n", level, emitter->GetGroup());
    std::printf("[MURV W%d]   #    Reference count : %d\n", level, emitter->GetRefCount());
    if (emitter->GetDriverSource()) emitter->GetDriverSource()->PrintDebug();
}

// Prints the driver, then each data source followed by its emitters. Emitters are reached through
// their source's id list, so one that has no source shows up in GetDebugCounts but not here.
void MurvEngineInternal::PrintDebug()
{
    if (m_driver) m_driver->PrintDebug();
    for (auto& entry : m_dataSources) {
        DataObj* data = static_cast<DataObj*>(entry.second);
        PrintDataSource(data);
        for (long long id : data->GetEmitterIds()) {
            if (Handlable* e = m_emitters.Find(id)) PrintEmitter(static_cast<EmitterObj*>(e));
        }
    }
}

}  // namespace murv
