#include "engine/murv/src/MurvEngine.h"

#include "engine/murv/src/DecoderMSWav.h"
#include "engine/murv/src/DecoderRaw.h"
#include "engine/murv/src/MurvEngineInternal.h"
#include "engine/murv/src/MurvLog.h"
#include "engine/murv/src/StreamCFile.h"
#include "engine/murv/src/StreamMemoryBuffer.h"

namespace murv {

MurvEngine* MurvEngine::s_murvEngine = nullptr;
MurvEngineInternal* MurvEngine::m_internal = nullptr;

MurvEngine* MurvEngine::GetMurvEngine()
{
    if (!s_murvEngine) {
        s_murvEngine = MurvNew<MurvEngine>();
        if (!s_murvEngine) MURV_ASSERT_FAILED("MurvEngine creation failed\n\n");
    }
    return s_murvEngine;
}

void MurvEngine::DestroyMurvEngine()
{
    MurvEngine* engine = s_murvEngine;
    if (!engine) return;
    MurvDelete(engine);
    s_murvEngine = nullptr;
}

MurvEngine::MurvEngine()
{
    m_internal = GetMurvEngineInternal();
}

MurvEngine::~MurvEngine()
{
    Shutdown();
    DestroyMurvEngineInternal();
    m_internal = nullptr;
}

MurvEngineInternal* MurvEngine::Internal(const char* operation, int line)
{
    if (!m_internal) {
        std::printf("[MURV W%d] Assertion failed (%s:%d): MurvInternal doesn't exist\n\n", (int)MURV_LOG_ASSERT,
                    operation, line);
    }
    return m_internal;
}

#define MURV_INTERNAL() Internal(__func__, __LINE__)

void MurvEngine::Initialize()
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    if (!internal) return;
    internal->Initialize();
    internal->RegisterStreamType(StreamMemoryBufferFactory);
    internal->RegisterStreamType(StreamCFileFactory);
    internal->RegisterDecoderType(DecoderRawFactory);
    internal->RegisterDecoderType(DecoderMSWavFactory);
    internal->RegisterDecoderType(nullptr);  // Ogg Vorbis
    internal->RegisterDecoderType(nullptr);  // Musepack
    internal->RegisterDecoderType(nullptr);  // interactive music
}

void MurvEngine::Update(float seconds)
{
    UpdateSources();
    UpdateEmitters(seconds);
}

void MurvEngine::UpdateSources()
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->UpdateSources();
}

void MurvEngine::UpdateEmitters(float seconds)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->UpdateEmitters(seconds);
}

int MurvEngine::RegisterStreamType(StreamFactory factory)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->RegisterStreamType(factory) : -1;
}

int MurvEngine::RegisterDecoderType(DecoderFactory factory)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->RegisterDecoderType(factory) : -1;
}

DataHandle MurvEngine::LoadDataSource(int streamType, void* streamParams, int decoderType, void* decoderParams,
                                      int group)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    if (!internal) return DataHandle();
    return internal->LoadDataSource(streamType, streamParams, decoderType, decoderParams, group);
}

DataHandle MurvEngine::LoadDataSourceAsync(int streamType, void* streamParams, int decoderType,
                                           void* decoderParams, int group, MurvSourceLoadingFlags flags)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    if (!internal) return DataHandle();
    return internal->LoadDataSourceAsync(streamType, streamParams, decoderType, decoderParams, group, flags);
}

DataHandle MurvEngine::ConvertToRamBufferSource(DataHandle& handle)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->ConvertToRamBufferSource(handle) : DataHandle();
}

DataHandle MurvEngine::ConvertToRawSource(DataHandle& handle)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->ConvertToRawSource(handle) : DataHandle();
}

void MurvEngine::ReleaseDatasource(DataHandle& handle)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->ReleaseDatasource(handle);
}

void MurvEngine::ReleaseDatasource(unsigned int groupMask)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->ReleaseDatasource(groupMask);
}

bool MurvEngine::IsValid(DataHandle& handle)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->IsValid(handle) : false;
}

bool MurvEngine::IsReady(DataHandle& handle)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->IsReady(handle) : false;
}

float MurvEngine::GetDuration(DataHandle& handle)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->GetDuration(handle) : 0.0f;
}

int MurvEngine::GetUid(DataHandle& handle)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->GetUid(handle) : -1;
}

void MurvEngine::SetUid(DataHandle& handle, int uid)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->SetUid(handle, uid);
}

DataHandleUserData MurvEngine::GetUserData(DataHandle& handle)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->GetUserData(handle) : -1;
}

void MurvEngine::SetUserData(DataHandle& handle, DataHandleUserData& data)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->SetUserData(handle, data);
}

void MurvEngine::SetPriorityBankId(DataHandle& handle, int bank)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->SetPriorityBankId(handle, bank);
}

int MurvEngine::GetAllDataSources(DataHandle* out, int count)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->GetAllDataSources(out, count) : 0;
}

int MurvEngine::GetEmitterHandles(DataHandle& handle, EmitterHandle* out, int count)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->GetEmitterHandles(handle, out, count) : 0;
}

}  // namespace murv
