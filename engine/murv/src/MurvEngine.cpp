/*
 * Gives the program one engine object whose calls pass through to a separate implementation.
 * GetMurvEngine builds the object on first use, the constructor fetches the implementation, and
 * Initialize then starts it and registers the built-in stream and decoder types. After that an
 * operation looks up the implementation pointer and hands on its arguments, or falls back to a
 * fixed default when the pointer is null. The pointer is static, so instances share it, and it is
 * cleared by the destructor. Play, Resume, PauseAllEmitters and ResumeAllEmitters also write the
 * interruption mark.
 */
#include "engine/murv/src/MurvEngine.h"

#include "engine/murv/src/DecoderMSWav.h"
#include "engine/murv/src/DecoderMPC8.h"
#include "engine/murv/src/DecoderNative.h"
#include "engine/murv/src/DecoderRaw.h"
#include "engine/murv/src/DecoderStbVorbis.h"
#include "engine/murv/src/DriverPulse.h"
#include "engine/murv/src/MurvEngineInternal.h"
#include "engine/murv/src/MurvLog.h"
#include "engine/murv/src/StreamCFile.h"
#include "engine/murv/src/StreamMemoryBuffer.h"

namespace murv {

// Null until the first GetMurvEngine and again after DestroyMurvEngine, so a later GetMurvEngine
// starts a new engine.
MurvEngine* MurvEngine::s_murvEngine = nullptr;
MurvEngineInternal* MurvEngine::m_internal = nullptr;

// Later calls return the pointer made by the first. If creation fails the pointer stays null, so
// the next call tries again.
MurvEngine* MurvEngine::GetMurvEngine()
{
    if (!s_murvEngine) {
        s_murvEngine = MurvNew<MurvEngine>();
        if (!s_murvEngine) MURV_ASSERT_FAILED("MurvEngine creation failed\n\n");
    }
    return s_murvEngine;
}

// Without an engine this does nothing, so a second call in a row has no effect.
void MurvEngine::DestroyMurvEngine()
{
    MurvEngine* engine = s_murvEngine;
    if (!engine) return;
    // The static pointer is cleared only after the destructor has run: a GetMurvEngine call made
    // during the teardown still gets this engine instead of creating another one.
    MurvDelete(engine);
    s_murvEngine = nullptr;
}

MurvEngine::MurvEngine()
{
    // Until this has run, m_internal is null and the forwarding methods return their defaults.
    m_internal = GetMurvEngineInternal();
}

MurvEngine::~MurvEngine()
{
    // Inside a destructor a virtual call goes to this class's own version, which is empty; an
    // override in a derived class is not reached from here.
    Shutdown();
    DestroyMurvEngineInternal();
    // Cleared so that later operations find null here and take their default path instead of using
    // the destroyed implementation.
    m_internal = nullptr;
}

// Returns the shared pointer as it is, null included, so callers must test the result before using
// it. A missing implementation costs one message per call and does not stop the program.
MurvEngineInternal* MurvEngine::Internal(const char* operation, int line)
{
    if (!m_internal) {
        // Goes straight to standard output, with the assertion level as the number after W and the
        // calling operation's name and line in the brackets.
        std::printf("[MURV W%d] Assertion failed (%s:%d): MurvInternal doesn't exist\n\n", (int)MURV_LOG_ASSERT,
                    operation, line);
    }
    return m_internal;
}

// This has to be a macro: __func__ and __LINE__ expand where it is used, so the message names the
// forwarding method. In a helper function they would name the helper.
#define MURV_INTERNAL() Internal(__func__, __LINE__)

// The implementation's own Initialize runs on every call, while the registration happens once per
// implementation, because the flag is kept there. A new implementation after DestroyMurvEngine
// therefore gets its types registered afresh.
void MurvEngine::Initialize()
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    if (!internal) return;
    internal->Initialize();
    // Registering again would give every built-in type a second number.
    if (internal->TypesRegistered()) return;
    // Raised before the registrations, whose results are not checked.
    internal->SetTypesRegistered();
    // The order of these calls matters: it yields the type numbers that callers pass to
    // LoadDataSource, memory 0 and file 1, then raw 0 to interactive music 4. Swapping two lines
    // would silently change what those numbers mean, so a new built-in type belongs at the end of
    // its kind.
    internal->RegisterStreamType(StreamMemoryBufferFactory);
    internal->RegisterStreamType(StreamCFileFactory);
    internal->RegisterDecoderType(DecoderRawFactory);
    internal->RegisterDecoderType(DecoderMSWavFactory);
    internal->RegisterDecoderType(DecoderStbVorbisFactory);
    internal->RegisterDecoderType(DecoderMPC8Factory);
    internal->RegisterDecoderType(DecoderNativeFactory);
}

// Static form for callers that hold only an untyped pointer. It must have been made from a
// MurvEngine pointer, since the cast checks nothing; null is ignored. The call without arguments
// selects the member overload, so this does not call itself.
void MurvEngine::UpdateThreaded(void* engine, void*)
{
    if (engine) static_cast<MurvEngine*>(engine)->UpdateThreaded();
}

void MurvEngine::UpdateSourcesThreaded(void* engine, void*)
{
    if (engine) static_cast<MurvEngine*>(engine)->UpdateSourcesThreaded();
}

void MurvEngine::UpdateEmittersThreaded(void* engine, void*)
{
    if (engine) static_cast<MurvEngine*>(engine)->UpdateEmittersThreaded();
}

// Fills the whole structure in every case: without an implementation the three counts read 0 and
// unused reads -1.
void MurvEngine::GetDebugInfo(DebugInfo& info)
{
    info.dataSources = info.emitters = info.playingEmitters = 0;
    info.unused = -1;
    MurvEngineInternal* internal = MURV_INTERNAL();
    if (!internal) return;
    // The counts are taken into plain ints and then copied, so the structure's fixed-width fields
    // need not be the same type as the parameters.
    int d = 0, e = 0, p = 0;
    internal->GetDebugCounts(d, e, p);
    info.dataSources = d;
    info.emitters = e;
    info.playingEmitters = p;
}

void MurvEngine::PrintDebug()
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->PrintDebug();
}

// Clears the interruption mark for the whole output although it names a single emitter. The mark
// is written before the implementation is looked up, so it changes even if the call then goes
// nowhere.
void MurvEngine::Play(EmitterHandle& h, bool loop, float fadeTime)
{
    m_isInterrupt = 0;
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Play(h, loop, fadeTime);
}

// Clears the mark just as Play does: after PauseAllEmitters has set it to 1, resuming one emitter
// is enough to bring it back to 0.
void MurvEngine::Resume(EmitterHandle& h, float fadeTime)
{
    m_isInterrupt = 0;
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Resume(h, fadeTime);
}

// The one operation here that raises the mark. It does so whatever groupMask selects, even if the
// mask matches no emitter; Pause on a single handle leaves the mark alone.
void MurvEngine::PauseAllEmitters(unsigned int groupMask, float fadeTime)
{
    m_isInterrupt = 1;
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->PauseAllEmitters(groupMask, fadeTime);
}

// Lowers the mark for any groupMask, so resuming one group also ends the mark set by a pause of
// several groups.
void MurvEngine::ResumeAllEmitters(unsigned int groupMask, float fadeTime)
{
    m_isInterrupt = 0;
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->ResumeAllEmitters(groupMask, fadeTime);
}

// Tests the pointer directly instead of through Internal, so a missing implementation gives 0
// without a message.
int MurvEngine::GetAllEmitters(EmitterHandle* out, int count)
{
    return m_internal ? m_internal->GetAllEmitters(out, count) : 0;
}

// Without an implementation the caller gets a default-constructed handle, not an error code, and
// can test it with IsValid.
EmitterHandle MurvEngine::CreateEmitter(DataHandle& data, int priority, void* driverData)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->CreateEmitter(data, priority, driverData) : EmitterHandle();
}

// Handles come in by non-const reference, here and in the other emitter operations, so the
// implementation can update the caller's own copy, for instance its time stamp. A temporary cannot
// be passed: the result of CreateEmitter must first be stored in a variable.
void MurvEngine::KillEmitter(EmitterHandle& h)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->KillEmitter(h);
}

void MurvEngine::Stop(EmitterHandle& h, float fadeTime)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Stop(h, fadeTime);
}

void MurvEngine::Pause(EmitterHandle& h, float fadeTime)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Pause(h, fadeTime);
}

void MurvEngine::SetGain(EmitterHandle& h, float gain, float fadeTime)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->SetGain(h, gain, fadeTime);
}

// The 0 returned without an implementation looks the same as a gain that was set to 0.
float MurvEngine::GetGain(EmitterHandle& h)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->GetGain(h) : 0.0f;
}

void MurvEngine::SetPitch(EmitterHandle& h, float pitch, float fadeTime)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->SetPitch(h, pitch, fadeTime);
}

// The fallback is 0, not a neutral pitch of 1.
float MurvEngine::GetPitch(EmitterHandle& h)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->GetPitch(h) : 0.0f;
}

void MurvEngine::SetLoop(EmitterHandle& h, bool loop)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->SetLoop(h, loop);
}

void MurvEngine::SetAutoKillAfterDone(EmitterHandle& h, bool autoKill)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->SetAutoKillAfterDone(h, autoKill);
}

void MurvEngine::SetGroup(EmitterHandle& h, int group)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->SetGroup(h, group);
}

// The fallback 0 cannot be told from an emitter whose group is 0.
int MurvEngine::GetGroup(EmitterHandle& h)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->GetGroup(h) : 0;
}

int MurvEngine::GetStatus(EmitterHandle& h)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->GetStatus(h) : 0;
}

// Falls back to true, unlike the queries below, so a loop that waits for an emitter to finish ends
// when there is no implementation.
bool MurvEngine::IsDone(EmitterHandle& h)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->IsDone(h) : true;
}

bool MurvEngine::IsPlaying(EmitterHandle& h)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->IsPlaying(h) : false;
}

bool MurvEngine::IsAlive(EmitterHandle& h)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->IsAlive(h) : false;
}

bool MurvEngine::IsValid(EmitterHandle& h)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->IsValid(h) : false;
}

bool MurvEngine::IsReady(EmitterHandle& h)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->IsReady(h) : false;
}

void MurvEngine::SetPlayCursor(EmitterHandle& h, float seconds)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->SetPlayCursor(h, seconds);
}

float MurvEngine::GetPlayCursor(EmitterHandle& h)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->GetPlayCursor(h) : 0.0f;
}

DataHandle MurvEngine::GetData(EmitterHandle& h)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->GetData(h) : DataHandle();
}

// The fallback is built from -1, so a caller that stores -1 itself cannot tell the two apart.
EmitterHandleUserData MurvEngine::GetUserData(EmitterHandle& h)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->GetUserData(h) : -1;
}

// data is a non-const reference, so the value has to sit in a variable; a literal will not
// compile.
void MurvEngine::SetUserData(EmitterHandle& h, EmitterHandleUserData& data)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->SetUserData(h, data);
}

void MurvEngine::SetGroupGain(unsigned int groupMask, float gain, float fadeTime)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->SetGroupGain(groupMask, gain, fadeTime);
}

// Takes one group number, whereas SetGroupGain takes a mask that may cover several groups.
float MurvEngine::GetGroupGain(int group)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->GetGroupGain(group) : 0.0f;
}

void MurvEngine::SetMasterGain(float gain, float fadeTime)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->SetMasterGain(gain, fadeTime);
}

float MurvEngine::GetMasterGain()
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->GetMasterGain() : 0.0f;
}

// Leaves the interruption mark as it is, unlike Play: after PauseAllEmitters it still reads 1.
void MurvEngine::PlayAllEmitters(unsigned int groupMask, float fadeTime)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->PlayAllEmitters(groupMask, fadeTime);
}

void MurvEngine::StopAllEmitters(unsigned int groupMask, float fadeTime)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->StopAllEmitters(groupMask, fadeTime);
}

// Returns the implementation's result, or 0 when there is none.
int MurvEngine::SetPriorityBank(int bank, int minimumPriority, int maximumEmitters, PriorityBankBehavior behaviour)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->SetPriorityBank(bank, minimumPriority, maximumEmitters, behaviour) : 0;
}

void MurvEngine::Set3DListenerPosition(float x, float y, float z)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Set3DListenerPosition(x, y, z);
}

void MurvEngine::Set3DListenerVelocity(float x, float y, float z)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Set3DListenerVelocity(x, y, z);
}

void MurvEngine::Set3DListenerOrientation(float ax, float ay, float az, float ux, float uy, float uz)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Set3DListenerOrientation(ax, ay, az, ux, uy, uz);
}

// Without an implementation x, y and z keep the values the caller had in them, so they should be
// set before the call. The same holds for the other 3D getters, which return their results through
// references.
void MurvEngine::Get3DListenerPosition(float& x, float& y, float& z)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Get3DListenerPosition(x, y, z);
}

void MurvEngine::Get3DListenerVelocity(float& x, float& y, float& z)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Get3DListenerVelocity(x, y, z);
}

void MurvEngine::Get3DListenerOrientation(float& ax, float& ay, float& az, float& ux, float& uy, float& uz)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Get3DListenerOrientation(ax, ay, az, ux, uy, uz);
}

void MurvEngine::Set3DGeneralParameter(const Murv3DGeneralParameters& params)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Set3DGeneralParameter(params);
}

void MurvEngine::Set3DGeneralParameterf(int id, float value)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Set3DGeneralParameterf(id, value);
}

void MurvEngine::Set3DGeneralParameteri(int id, int value)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Set3DGeneralParameteri(id, value);
}

void MurvEngine::Get3DGeneralParameter(Murv3DGeneralParameters& params)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Get3DGeneralParameter(params);
}

// The caller chooses the overload-like form by the parameter's type: this one for floats, the one
// ending in i for ints. The id is passed on unchecked.
void MurvEngine::Get3DGeneralParameterf(int id, float& value)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Get3DGeneralParameterf(id, value);
}

void MurvEngine::Get3DGeneralParameteri(int id, int& value)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Get3DGeneralParameteri(id, value);
}

void MurvEngine::Set3DEmitterPosition(EmitterHandle& h, float x, float y, float z)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Set3DEmitterPosition(h, x, y, z);
}

void MurvEngine::Set3DEmitterVelocity(EmitterHandle& h, float x, float y, float z)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Set3DEmitterVelocity(h, x, y, z);
}

void MurvEngine::Set3DEmitterDirection(EmitterHandle& h, float x, float y, float z)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Set3DEmitterDirection(h, x, y, z);
}

// Touches x, y and z only through the implementation; initialise them if a missing one must be
// noticed.
void MurvEngine::Get3DEmitterPosition(EmitterHandle& h, float& x, float& y, float& z)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Get3DEmitterPosition(h, x, y, z);
}

void MurvEngine::Get3DEmitterVelocity(EmitterHandle& h, float& x, float& y, float& z)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Get3DEmitterVelocity(h, x, y, z);
}

void MurvEngine::Get3DEmitterDirection(EmitterHandle& h, float& x, float& y, float& z)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Get3DEmitterDirection(h, x, y, z);
}

void MurvEngine::Set3DEmitterParameteri(EmitterHandle& h, int id, int value)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Set3DEmitterParameteri(h, id, value);
}

void MurvEngine::Set3DEmitterParameterf(EmitterHandle& h, int id, float value)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Set3DEmitterParameterf(h, id, value);
}

void MurvEngine::Get3DEmitterParameteri(EmitterHandle& h, int id, int& value)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Get3DEmitterParameteri(h, id, value);
}

void MurvEngine::Get3DEmitterParameterf(EmitterHandle& h, int id, float& value)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Get3DEmitterParameterf(h, id, value);
}

void MurvEngine::Set3DEmitterParameters(EmitterHandle& h, const Murv3DEmitterParameters& params)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Set3DEmitterParameters(h, params);
}

void MurvEngine::Get3DEmitterParameters(EmitterHandle& h, Murv3DEmitterParameters& params)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->Get3DEmitterParameters(h, params);
}

// data is untyped and goes on unchanged, so its real type has to agree with what the
// implementation expects for id.
void MurvEngine::SetDSPEmitterParameter(EmitterHandle& h, int id, void* data)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->SetDSPEmitterParameter(h, id, data);
}

void MurvEngine::SetSFXPresetActive(int preset, bool active, float fadeTime)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->SetSFXPresetActive(preset, active, fadeTime);
}

// Takes a writable char pointer, so a string literal needs to be copied into a buffer first.
void MurvEngine::SetStaticBusRouting(char* routing)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->SetStaticBusRouting(routing);
}

void MurvEngine::SetDynamicBusRouting(char* routing)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->SetDynamicBusRouting(routing);
}

void MurvEngine::SetInteractiveMusicState(EmitterHandle& h, const char* state)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->SetInteractiveMusicState(h, state);
}


// Sources go first, so the emitter pass of the same frame works with their updated state. Only the
// emitter pass receives the elapsed time. Without an implementation one call prints two messages,
// one from each half.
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

// Returns the new type's number for use in LoadDataSource. The fallback -1 lies outside the
// built-in numbers, which start at 0.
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

// The type numbers and untyped parameter blocks are passed on without a check here.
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

// The result is a separate handle returned by value; callers should go on with that one and test
// it, since it is default-constructed when there is no implementation.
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

// Chosen by argument type: an integer selects this overload and releases by group mask, a
// DataHandle variable selects the one above.
void MurvEngine::ReleaseDatasource(unsigned int groupMask)
{
    if (MurvEngineInternal* internal = MURV_INTERNAL()) internal->ReleaseDatasource(groupMask);
}

// Overloads the emitter query of the same name; the handle's type decides which is called.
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

// The fallback 0 should not be used as a divisor, for example when working out a progress ratio.
float MurvEngine::GetDuration(DataHandle& handle)
{
    MurvEngineInternal* internal = MURV_INTERNAL();
    return internal ? internal->GetDuration(handle) : 0.0f;
}

// The fallback is -1, the same as for user data, so neither is a good value for callers to assign.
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

// Prints the missing-implementation message before returning 0, which GetAllEmitters does not.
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
