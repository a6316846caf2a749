// An emitter: one playing instance of a data source. It owns a decoder
// cursor on the data source, a voice of the output driver and a decode
// buffer of a quarter second. Requests (play, stop, pause, resume, gain,
// pitch, loop) only record what is wanted; the engine's per-frame update
// decodes, uploads and moves the voice towards the requested state.
#pragma once

#include <cstdint>

#include "engine/murv/src/FadeRamp.h"
#include "engine/murv/src/Handlable.h"
#include "engine/murv/src/TrackParams.h"

namespace murv {

// The caller's 32-bit value kept on an emitter.
typedef int32_t EmitterHandleUserData;

class DataObj;
class DecoderCursorInterface;
class DriverSourceInterface;

// States (as the voice reports them) and targets (what callers asked for).
enum EmitterState {
    EMITTER_ERROR = -1,
    EMITTER_INITIAL = 0,
    EMITTER_PLAYING = 1,
    EMITTER_PAUSED = 2,
    EMITTER_STOPPED = 3,
};

// GetStatus codes.
enum EmitterStatus {
    EMITTER_STATUS_ERROR = 0,
    EMITTER_STATUS_PLAYING = 1,
    EMITTER_STATUS_PAUSED = 2,
    EMITTER_STATUS_STOPPED = 4,
    EMITTER_STATUS_FADING_IN = 0x11,
    EMITTER_STATUS_FADING_OUT = 0x21,
};

struct MurvVector3f {
    float x = 0, y = 0, z = 0;
};

enum { kEmitter3DParameterCount = 11, kGroupCount = 32 };

class EmitterObj : public Handlable {
public:
    // Takes ownership of the voice and the decoder cursor (with its stream
    // cursor); they are given back to their makers by the engine's release.
    explicit EmitterObj(DataObj* data, int priority = 0, DecoderCursorInterface* cursor = nullptr,
                        DriverSourceInterface* source = nullptr);
    ~EmitterObj() override;

    // Allocates the decode buffer; false when it could not.
    bool AllocateBuffer(int bytes);

    // Requests (fade times in seconds).
    void PlayRequest(float fadeTime);
    void StopRequest(float fadeTime);
    void PauseRequest(float fadeTime);
    void ResumeRequest(float fadeTime);
    void SetGain(float gain, float fadeTime);
    void SetPitch(float pitch, float fadeTime);
    void SetLoop(bool loop) { m_requestedLoop = loop; }
    bool GetLoopInForce() const { return m_loop; }
    bool GetRequestedLoop() const { return m_requestedLoop; }
    void SetResetRequest() { m_resetRequest = true; }

    // The per-frame update.
    void Update(float dt);

    float GetGain() const { return m_gain; }
    float GetPitch() const { return m_pitch; }
    int GetState() const { return m_state; }
    int GetTargetState() const { return m_targetState; }
    int GetStatus() const;
    bool IsPlaying() const { return m_state == EMITTER_PLAYING || m_targetState == EMITTER_PLAYING; }
    bool IsDone() const
    {
        return (m_state == EMITTER_STOPPED && m_targetState == EMITTER_STOPPED) ||
               (m_state == EMITTER_INITIAL && m_targetState == EMITTER_INITIAL);
    }
    bool ShouldDie() const { return (IsDone() && m_refCount == 0) || m_needToDie || m_state == EMITTER_ERROR; }

    float GetPlayCursor() const;
    void SetPlayCursor(float seconds);

    int GetGroup() const { return m_group; }
    void SetGroup(int group) { m_group = group; }
    int GetPriority() const { return m_priority; }
    int GetPriorityBankId() const { return m_priorityBankId; }
    bool IsInBank() const { return m_inBank; }
    void SetInBank(bool inBank) { m_inBank = inBank; }
    void SetGainModifier(float modifier) { m_gainModifier = modifier; }
    void NeedToDie() { m_needToDie = true; }
    void SetAutoKill(bool autoKill) { m_autoKill = autoKill; }
    bool GetAutoKill() const { return m_autoKill; }
    EmitterHandleUserData GetUserData() const { return m_userData; }
    void SetUserData(EmitterHandleUserData data) { m_userData = data; }

    DataObj* GetData() const { return m_data; }
    DecoderCursorInterface* GetDecoderCursor() const { return m_cursor; }
    DriverSourceInterface* GetDriverSource() const { return m_source; }
    int GetDecodeBufferSize() const { return m_bufferSize; }
    const FadeRamp& GetStateRamp() const { return m_stateRamp; }
    // Hands the voice and cursor over to the engine's release.
    void DetachOutput()
    {
        m_source = nullptr;
        m_cursor = nullptr;
    }

    // 3D parameters (ids 0..10); false with a message when the id or the
    // form does not fit.
    bool Set3DParameteri(int id, int value);
    bool Set3DParameterf(int id, float value);
    bool Set3DParameter3f(int id, float x, float y, float z);
    bool Set3DParameterfv(int id, const MurvVector3f& value);
    bool Get3DParameteri(int id, int& value) const;
    bool Get3DParameterf(int id, float& value) const;
    bool Get3DParameter3f(int id, float& x, float& y, float& z) const;
    bool Get3DParameterfv(int id, MurvVector3f& value) const;
    void SetDefaultParameters();
    // Sends the dirty 3D values to the voice.
    void Update3D();
    bool Is3DDirty(int id) const { return id >= 0 && id < kEmitter3DParameterCount && m_3dDirty[id]; }
    // DSP parameter 0: a string, made pending.
    void SetDSPParameter(int id, const void* data);

private:
    void StateRampTo(float target, float fadeTime);

    int m_group = 0;
    int m_priority;
    int m_priorityBankId;
    bool m_inBank = false;
    float m_gain = 1.0f;
    float m_requestedGain = 1.0f;
    float m_gainModifier = 1.0f;
    FadeRamp m_gainRamp;
    FadeRamp m_stateRamp;
    float m_pitch = 1.0f;
    FadeRamp m_pitchRamp;
    bool m_loop = false;
    bool m_requestedLoop = false;
    int m_state = EMITTER_INITIAL;
    int m_targetState = EMITTER_INITIAL;
    bool m_resetRequest = false;

    int32_t m_relative = 0;
    float m_3dFloats[8] = {};  // ids 1..7 at their id
    MurvVector3f m_3dVectors[3];  // ids 8..10
    bool m_3dDirty[kEmitter3DParameterCount] = {};

    char* m_dspInForce = nullptr;
    char* m_dspPending = nullptr;
    unsigned char* m_buffer = nullptr;
    int m_bufferSize = 0;
    DriverSourceInterface* m_source;
    DecoderCursorInterface* m_cursor;
    DataObj* m_data;
    bool m_needToDie = false;
    bool m_autoKill = false;
    EmitterHandleUserData m_userData = -1;
};

}  // namespace murv
