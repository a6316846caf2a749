// A data source: a stream that delivers bytes, the decoder that turns them
// into PCM, and the track parameters read from that decoder. Callers hold it
// through DataHandles; the engine's update releases it.
#pragma once

#include <cstdint>
#include <list>

#include "engine/murv/src/Handlable.h"
#include "engine/murv/src/MurvMemory.h"
#include "engine/murv/src/TrackParams.h"

namespace murv {

class DecoderInterface;
class StreamInterface;

// The caller's 32-bit value kept on a data source.
typedef int32_t DataHandleUserData;

// What a deferred load does; only the low 16 bits reach the data source.
enum MurvSourceLoadingFlags : unsigned int {
    MURV_SOURCE_LOAD_PLAIN = 0,
    MURV_SOURCE_LOAD_TO_RAM = 1,  // copy the whole stream into memory first
    MURV_SOURCE_LOAD_AS_RAW = 2,  // decode the whole track into raw PCM in memory
    MURV_SOURCE_LOAD_ASYNC = 0x10000,
};

enum DataObjState {
    DATA_STATE_FAILED = -1,
    DATA_STATE_READY = 0,
    DATA_STATE_LOADING = 3,
    DATA_STATE_DYING = 4,
};

class DataObj : public Handlable {
public:
    // Takes ownership of the stream and the decoder.
    DataObj(int group, StreamInterface* stream, DecoderInterface* decoder, const TrackParams& params, int state,
            unsigned int loadingFlags);
    // Destroys the decoder, then the stream.
    ~DataObj() override;

    int GetGroup() const { return m_group; }
    // True when the group is below 32 and its bit is set in the mask.
    bool IsGroup(unsigned int mask) const;
    bool IsReady() const { return m_state == DATA_STATE_READY; }
    // Samples / sampling rate in seconds when ready; otherwise a message and 0.
    float GetDuration() const;
    void RegisterEmitter(long long id);
    // Removes the first entry with that id.
    void UnregisterEmitter(long long id);
    // Release request: the need-to-die flag and the dying state.
    void NeedToDie();
    // No emitters and no references, or a release request, or failed.
    bool ShouldDie() const;
    // The deferred load; nothing unless loading.
    void Update();

    int GetState() const { return m_state; }
    int GetPriorityBankId() const { return m_priorityBankId; }
    void SetPriorityBankId(int id) { m_priorityBankId = id; }
    int GetUid() const { return m_uid; }
    void SetUid(int uid) { m_uid = uid; }
    DataHandleUserData GetUserData() const { return m_userData; }
    void SetUserData(DataHandleUserData data) { m_userData = data; }
    const TrackParams& GetTrackParams() const { return m_trackParams; }
    StreamInterface* GetStream() const { return m_stream; }
    DecoderInterface* GetDecoder() const { return m_decoder; }
    bool IsQueued() const { return m_queued; }
    void SetQueued(bool queued) { m_queued = queued; }
    unsigned int GetLoadingFlags() const { return m_loadingFlags; }

    using EmitterIdList = std::list<long long, SAllocator<long long>>;
    const EmitterIdList& GetEmitterIds() const { return m_emitters; }

    // Bytes of the whole decoded track (channels x samples x bytes per
    // sample), false when the product is not positive or exceeds the engine's
    // limit for one in-memory track.
    static bool RawByteCount(const TrackParams& params, int& bytes);
    enum { kMaxRawBytes = 64 * 1024 * 1024 };

private:
    bool LoadPlain();
    bool LoadToRam();
    bool LoadAsRaw();

    int m_group;
    int m_priorityBankId = 0;
    int m_uid = -1;
    TrackParams m_trackParams;
    StreamInterface* m_stream;
    DecoderInterface* m_decoder;
    EmitterIdList m_emitters;
    DataHandleUserData m_userData = -1;
    bool m_queued = false;
    bool m_needToDie = false;
    int m_state;
    uint16_t m_loadingFlags;
};

}  // namespace murv
