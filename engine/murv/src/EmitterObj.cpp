/*
 * Drives one voice from one decoder cursor by keeping two states: the target that callers want and
 * the state the voice last reported. Requests set the target and restart fade ramps. Update
 * advances the ramps, multiplies them into the voice's gain, feeds it at most one decoded buffer,
 * then compares the two states and plays, pauses or stops the voice. 3D values and the DSP string
 * are also stored first, marked dirty or pending, and sent by a later Update.
 */
#include "engine/murv/src/EmitterObj.h"

#include <cfloat>
#include <cstdio>
#include <cstring>

#include "engine/murv/src/DataObj.h"
#include "engine/murv/src/DecoderCursorInterface.h"
#include "engine/murv/src/DriverInterface.h"
#include "engine/murv/src/MurvLog.h"
#include "engine/murv/src/MurvMemory.h"

namespace murv {

EmitterObj::EmitterObj(DataObj* data, int priority, DecoderCursorInterface* cursor, DriverSourceInterface* source)
    : m_priority(priority), m_priorityBankId(data ? data->GetPriorityBankId() : 0), m_source(source),
      m_cursor(cursor), m_data(data)
{
    // Groups index the 32 group gains: a data source's group outside them plays in group 0.
    const int group = data ? data->GetGroup() : 0;
    // The unsigned cast turns a negative group into a huge number, so one comparison covers both
    // ends: 31 is kept, while 32 and -1 become 0.
    m_group = (unsigned int)group < (unsigned int)kGroupCount ? group : 0;
}

EmitterObj::~EmitterObj()
{
    MurvFree(m_buffer);
    MurvFree(m_dspInForce);
    MurvFree(m_dspPending);
}

bool EmitterObj::AllocateBuffer(int bytes)
{
    m_buffer = bytes > 0 ? static_cast<unsigned char*>(MurvAlloc((unsigned int)bytes, MURV_MEM_HINT_DEFAULT)) : nullptr;
    m_bufferSize = m_buffer ? bytes : 0;
    return m_buffer != nullptr;
}

// ---------------------------------------------------------------------------
// Requests

void EmitterObj::StateRampTo(float target, float fadeTime)
{
    // Restart begins at the ramp's present value, so a reversed fade does not jump: a stop one
    // second into a two-second fade-in starts from 0.5.
    m_stateRamp.Restart(target, fadeTime);
}

void EmitterObj::PlayRequest(float fadeTime)
{
    // Play over a pause continues from the level the fade-out had reached. In other cases the ramp
    // begins again at 0, even if the voice is already playing.
    if (m_targetState == EMITTER_PAUSED) StateRampTo(1.0f, fadeTime);
    else m_stateRamp.Set(0.0f, 1.0f, 0.0f, fadeTime, false);
    m_targetState = EMITTER_PLAYING;
}

void EmitterObj::StopRequest(float fadeTime)
{
    // A voice that isn't playing has nothing to fade. The ramp is set as finished so that Update
    // acts on the stop without waiting.
    if (m_state != EMITTER_PLAYING) {
        m_targetState = EMITTER_STOPPED;
        m_stateRamp.Set(0.0f, 1.0f, 0.0f, 0.0f, true);
        return;
    }
    if (m_targetState == EMITTER_STOPPED) {
        // A repeated stop can shorten the fade but not lengthen it: with 2 s remaining, 0.5 s is
        // taken and 3 s is ignored.
        if (fadeTime < m_stateRamp.Remaining()) StateRampTo(0.0f, fadeTime);
        return;
    }
    m_targetState = EMITTER_STOPPED;
    StateRampTo(0.0f, fadeTime);
}

void EmitterObj::PauseRequest(float fadeTime)
{
    // A pause during a stop may hasten the fade, but the target stays stopped.
    if (m_targetState == EMITTER_PAUSED || m_targetState == EMITTER_STOPPED) {
        if (fadeTime < m_stateRamp.Remaining()) StateRampTo(0.0f, fadeTime);
    } else if (m_targetState == EMITTER_PLAYING) {
        m_targetState = EMITTER_PAUSED;
        if (m_state == EMITTER_PLAYING) StateRampTo(0.0f, fadeTime);
        else m_stateRamp.Set(0.0f, 1.0f, 0.0f, 0.0f, true);
    }
}

void EmitterObj::ResumeRequest(float fadeTime)
{
    // The second test lets a resume set a new fade time when play was already requested but the
    // voice is still paused. A pending stop is not undone.
    if (m_targetState == EMITTER_PAUSED || (m_state == EMITTER_PAUSED && m_targetState != EMITTER_STOPPED)) {
        m_targetState = EMITTER_PLAYING;
        StateRampTo(1.0f, fadeTime);
    }
}

void EmitterObj::SetGain(float gain, float fadeTime)
{
    m_requestedGain = gain;
    m_gainRamp.Restart(gain, fadeTime);
}

void EmitterObj::SetPitch(float pitch, float fadeTime)
{
    // GetPitch returns the requested value until the next Update overwrites it with the ramp's:
    // going from 1 to 2 over 1 s, it reads 2, then 1.25 after an Update of 0.25 s.
    m_pitch = pitch;
    m_pitchRamp.Restart(pitch, fadeTime);
}

int EmitterObj::GetStatus() const
{
    switch (m_state) {
    case EMITTER_PLAYING:
        if (m_stateRamp.finished) return EMITTER_STATUS_PLAYING;
        return m_targetState == EMITTER_PLAYING ? EMITTER_STATUS_FADING_IN : EMITTER_STATUS_FADING_OUT;
    case EMITTER_PAUSED: return EMITTER_STATUS_PAUSED;
    case EMITTER_INITIAL:
    case EMITTER_STOPPED: return EMITTER_STATUS_STOPPED;
    default: return EMITTER_STATUS_ERROR;
    }
}

// ---------------------------------------------------------------------------
// Update

void EmitterObj::Update(float dt)
{
    if (!m_source || !m_cursor) {
        m_state = m_targetState = EMITTER_ERROR;
        return;
    }
    if (m_resetRequest) {
        m_resetRequest = false;
        m_cursor->Reset();
        // A voice that has left its initial state is reset too, and the rest of this frame is
        // skipped, so m_state keeps its old value until the next Update.
        if (m_source->GetState() != EMITTER_INITIAL) {
            m_source->Reset();
            return;
        }
    }
    if (m_requestedLoop != m_loop) {
        m_cursor->SetLoop(m_requestedLoop);
        m_loop = m_requestedLoop;
    }
    if (m_cursor->GetTrackParams().channels == 1) Update3D();
    // Ownership of the string moves from pending to in force; a null m_dspPending means there is
    // nothing new to send.
    if (m_dspPending) {
        MurvFree(m_dspInForce);
        m_dspInForce = m_dspPending;
        m_dspPending = nullptr;
        m_source->SetDSPParameter(0, m_dspInForce);
    }
    m_source->Update(dt);

    m_gainRamp.Advance(dt);
    m_stateRamp.Advance(dt);
    // Three factors make the gain: modifier 0.5, a state fade halfway at 0.5 and a requested gain
    // of 0.8 give 0.2.
    m_gain = m_gainModifier * m_stateRamp.Value() * m_gainRamp.Value();
    if (m_source->GetGain() != m_gain) m_source->SetGain(m_gain);

    m_pitchRamp.Advance(dt);
    m_pitch = m_pitchRamp.Value();
    if (m_source->GetPitch() != m_pitch) m_source->SetPitch(m_pitch);

    m_state = m_source->GetState();
    // A stopped voice with no data left has reached its end, so the target follows and the next
    // Update rewinds. If the cursor still has data, the target stays at playing and Play is called
    // again below.
    if (m_state == EMITTER_STOPPED && m_targetState != EMITTER_STOPPED && !m_cursor->HasData()) {
        m_targetState = EMITTER_STOPPED;
        m_resetRequest = true;
    }
    if (m_state == EMITTER_ERROR) return;

    if (m_source->NeedData() && m_cursor->HasData()) {
        if (!m_buffer) {
            // This target falls to the default case of the switch below, which puts the emitter in
            // the error state and makes ShouldDie true.
            m_targetState = EMITTER_ERROR;
        } else {
            const int bytes = m_cursor->Decode(m_buffer, m_bufferSize);
            m_source->UploadData(m_buffer, bytes);
        }
    }
    if (m_targetState == m_state) return;
    switch (m_targetState) {
    case EMITTER_INITIAL: m_targetState = m_state; break;
    case EMITTER_PLAYING:
        m_source->Play();
        m_state = m_source->GetState();
        break;
    case EMITTER_PAUSED:
        // The voice keeps playing until the fade-out has finished; later Updates come back here.
        if (!m_stateRamp.finished) return;
        m_source->SetGain(0.0f);
        m_source->Pause();
        m_state = m_source->GetState();
        break;
    case EMITTER_STOPPED:
        // The voice has not started, so there is nothing to stop. Returning the target to initial
        // makes IsDone true.
        if (m_state == EMITTER_INITIAL) {
            m_targetState = EMITTER_INITIAL;
            break;
        }
        if (!m_stateRamp.finished) return;
        m_source->Stop();
        m_state = m_source->GetState();
        m_resetRequest = true;
        // IsDone needs both states equal. A voice that goes straight back to initial on Stop is
        // therefore recorded as stopped, matching the target.
        if (m_state == EMITTER_INITIAL) m_state = EMITTER_STOPPED;
        break;
    default: m_state = m_targetState = EMITTER_ERROR; break;
    }
}

// ---------------------------------------------------------------------------
// Play cursor

float EmitterObj::GetPlayCursor() const
{
    if (!m_source || !m_cursor) return 0.0f;
    const TrackParams& p = m_cursor->GetTrackParams();
    const long long frameBytes = (long long)p.channels * (p.bitsPerSample / 8);
    const long long total = (long long)p.samples * frameBytes;
    // Guards the modulo and the division below against zero.
    if (frameBytes <= 0 || total <= 0 || p.sampleRate <= 0) return 0.0f;
    // The remainder folds a growing offset back into the track. With 4-byte frames at 48000 Hz and
    // a 2 s track of 384000 bytes, offset 480000 becomes 96000, which is 0.5 s.
    const long long offset = m_source->GetByteOffset() % total;
    return (float)offset / (float)(frameBytes * p.sampleRate);
}

void EmitterObj::SetPlayCursor(float seconds)
{
    if (!m_source || !m_cursor) return;
    // Written as a negation so that NaN also becomes 0.
    if (!(seconds > 0.0f)) seconds = 0.0f;
    const TrackParams& p = m_cursor->GetTrackParams();
    const int frameBytes = p.channels * (p.bitsPerSample / 8);
    double frame = (double)p.sampleRate * seconds;
    // The byte offset must fit an int: with 4-byte frames, a frame above 536870911 restarts at 0.
    if (frame > 2147483647.0 / (frameBytes > 0 ? frameBytes : 1)) frame = 0.0;
    m_source->Reset();
    m_source->SetByteOffset((int)frame * frameBytes);
    m_cursor->Seek((unsigned int)frame);
    // A pause does not outlast a seek: ResumeRequest then has no effect, and PlayRequest is needed
    // to start again.
    if (m_targetState == EMITTER_PAUSED) m_targetState = EMITTER_STOPPED;
}

// ---------------------------------------------------------------------------
// 3D and DSP

namespace {

bool CheckId(int id)
{
    if (id < 0 || id >= kEmitter3DParameterCount) {
        std::printf("[MURV W%d] Emitter parameter %d doesn't exist\n", (int)MURV_LOG_INFO, id);
        return false;
    }
    return true;
}

}  // namespace

bool EmitterObj::Set3DParameteri(int id, int value)
{
    if (!CheckId(id)) return false;
    // The id fixes the form of the value: 0 is an int, 1 to 7 are floats, 8 to 10 are vectors.
    // Setters and getters refuse a mismatch and leave the stored value or output untouched.
    if (id != 0) {
        std::printf("[MURV W%d] Emitter parameter %d doesn't take an int as value\n", (int)MURV_LOG_INFO, id);
        return false;
    }
    m_relative = value;
    m_3dDirty[id] = true;
    return true;
}

bool EmitterObj::Get3DParameteri(int id, int& value) const
{
    if (!CheckId(id)) return false;
    if (id != 0) {
        std::printf("[MURV W%d] Emitter parameter %d doesn't take an int as value\n", (int)MURV_LOG_INFO, id);
        return false;
    }
    value = m_relative;
    return true;
}

bool EmitterObj::Set3DParameterf(int id, float value)
{
    if (!CheckId(id)) return false;
    if (id < 1 || id > 7) {
        std::printf("[MURV W%d] Emitter parameter %d doesn't take an f32 as value\n", (int)MURV_LOG_INFO, id);
        return false;
    }
    m_3dFloats[id] = value;
    m_3dDirty[id] = true;
    return true;
}

bool EmitterObj::Get3DParameterf(int id, float& value) const
{
    if (!CheckId(id)) return false;
    if (id < 1 || id > 7) {
        std::printf("[MURV W%d] Emitter parameter %d doesn't take an f32 as value\n", (int)MURV_LOG_INFO, id);
        return false;
    }
    value = m_3dFloats[id];
    return true;
}

bool EmitterObj::Set3DParameter3f(int id, float x, float y, float z)
{
    if (!CheckId(id)) return false;
    if (id < 8) {
        std::printf("[MURV W%d] Emitter parameter %d doesn't take 3 floats as value\n", (int)MURV_LOG_INFO, id);
        return false;
    }
    // CheckId has capped the id at 10, so the index stays within 0 to 2.
    m_3dVectors[id - 8].x = x;
    m_3dVectors[id - 8].y = y;
    m_3dVectors[id - 8].z = z;
    m_3dDirty[id] = true;
    return true;
}

bool EmitterObj::Get3DParameter3f(int id, float& x, float& y, float& z) const
{
    if (!CheckId(id)) return false;
    if (id < 8) {
        std::printf("[MURV W%d] Emitter parameter %d doesn't take 3 floats as value\n", (int)MURV_LOG_INFO, id);
        return false;
    }
    x = m_3dVectors[id - 8].x;
    y = m_3dVectors[id - 8].y;
    z = m_3dVectors[id - 8].z;
    return true;
}

bool EmitterObj::Set3DParameterfv(int id, const MurvVector3f& value)
{
    if (!CheckId(id)) return false;
    if (id < 8) {
        std::printf("[MURV W%d] Emitter parameter %d doesn't take a MurvVector3f as value\n", (int)MURV_LOG_INFO,
                    id);
        return false;
    }
    m_3dVectors[id - 8] = value;
    m_3dDirty[id] = true;
    return true;
}

bool EmitterObj::Get3DParameterfv(int id, MurvVector3f& value) const
{
    if (!CheckId(id)) return false;
    if (id < 8) {
        std::printf("[MURV W%d] Emitter parameter %d doesn't take a MurvVector3f as value\n", (int)MURV_LOG_INFO,
                    id);
        return false;
    }
    value = m_3dVectors[id - 8];
    return true;
}

void EmitterObj::SetDefaultParameters()
{
    // Going through the setters marks each of these ids dirty, so they reach a mono voice on its
    // next Update. Id 7 is not set here.
    Set3DParameteri(0, 0);
    Set3DParameterf(1, FLT_MAX);
    Set3DParameterf(2, 1.0f);
    Set3DParameterf(3, 1.0f);
    Set3DParameterf(4, 360.0f);
    Set3DParameterf(5, 360.0f);
    Set3DParameterf(6, 0.0f);
    Set3DParameter3f(8, 0.0f, 0.0f, 0.0f);
    Set3DParameter3f(9, 0.0f, 0.0f, 0.0f);
    Set3DParameter3f(10, 0.0f, 0.0f, 0.0f);
}

void EmitterObj::Update3D()
{
    if (!m_source) return;
    for (int id = 0; id < kEmitter3DParameterCount; ++id) {
        // Id 7 can be stored and read back but is not sent to the voice, so its dirty flag stays
        // set.
        if (id == 7 || !m_3dDirty[id]) continue;
        if (id == 0) m_source->Set3DParameter(id, &m_relative);
        else if (id < 7) m_source->Set3DParameter(id, &m_3dFloats[id]);
        else m_source->Set3DParameter(id, &m_3dVectors[id - 8].x);
        m_3dDirty[id] = false;
    }
}

void EmitterObj::SetDSPParameter(int id, const void* data)
{
    if (id != 0) {
        std::printf("[MURV W%d] Emitter dsp parameter %d doesn't exist\n", (int)MURV_LOG_INFO, id);
        return;
    }
    const char* text = static_cast<const char*>(data);
    if (!text || !text[0]) return;
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(MurvAlloc((unsigned int)n, MURV_MEM_HINT_DEFAULT));
    // The old pending string is freed only once the copy exists, so a failed allocation keeps it.
    // Of several strings set between two Updates, the last one is sent.
    if (!copy) return;
    std::memcpy(copy, text, n);
    MurvFree(m_dspPending);
    m_dspPending = copy;
}

}  // namespace murv
