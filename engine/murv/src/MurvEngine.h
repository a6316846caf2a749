// The sound engine's entry point: GetMurvEngine, Initialize once, Update once
// per game frame, DestroyMurvEngine. Operations are forwarded to the
// implementation object. This facade carries the life cycle, the type tables
// and the data-source operations; the emitter, group and 3D operations join
// it with the mixer.
#pragma once

#include "engine/murv/src/DataHandle.h"
#include "engine/murv/src/DataObj.h"
#include "engine/murv/src/DecoderInterface.h"
#include "engine/murv/src/EmitterHandle.h"
#include "engine/murv/src/StreamInterface.h"

namespace murv {

class MurvEngineInternal;

class MurvEngine {
public:
    static MurvEngine* GetMurvEngine();
    static void DestroyMurvEngine();

    MurvEngine();
    virtual ~MurvEngine();
    MurvEngine(const MurvEngine&) = delete;
    MurvEngine& operator=(const MurvEngine&) = delete;

    // Makes sure the file system exists and registers the stream types 0
    // (memory) and 1 (file) and the decoder types 0 (raw) to 4. The decoders
    // of types 2 to 4 (Ogg Vorbis, Musepack, interactive music) are not part
    // of this build yet: their numbers are held by empty entries, so loads of
    // those types fail.
    virtual void Initialize();
    virtual void Shutdown() {}

    // UpdateSources, then UpdateEmitters.
    void Update(float seconds);
    void UpdateSources();
    void UpdateEmitters(float seconds);

    int RegisterStreamType(StreamFactory factory);
    int RegisterDecoderType(DecoderFactory factory);

    DataHandle LoadDataSource(int streamType, void* streamParams, int decoderType, void* decoderParams, int group);
    DataHandle LoadDataSourceAsync(int streamType, void* streamParams, int decoderType, void* decoderParams,
                                   int group, MurvSourceLoadingFlags flags);
    DataHandle ConvertToRamBufferSource(DataHandle& handle);
    DataHandle ConvertToRawSource(DataHandle& handle);
    void ReleaseDatasource(DataHandle& handle);
    void ReleaseDatasource(unsigned int groupMask);
    bool IsValid(DataHandle& handle);
    bool IsReady(DataHandle& handle);
    float GetDuration(DataHandle& handle);
    int GetUid(DataHandle& handle);
    void SetUid(DataHandle& handle, int uid);
    DataHandleUserData GetUserData(DataHandle& handle);
    void SetUserData(DataHandle& handle, DataHandleUserData& data);
    void SetPriorityBankId(DataHandle& handle, int bank);
    int GetAllDataSources(DataHandle* out, int count);
    int GetEmitterHandles(DataHandle& handle, EmitterHandle* out, int count);

    static MurvEngine* s_murvEngine;
    static MurvEngineInternal* m_internal;

private:
    // The implementation object, or null after the missing-object message.
    static MurvEngineInternal* Internal(const char* operation, int line);
};

}  // namespace murv
