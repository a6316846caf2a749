/*
 * Mixes the playing voices into one interleaved 16-bit stereo output. A voice owns a ring of PCM
 * buffers: UploadData fills the slot at the write index, and the mixer drains the slot at the read
 * index and marks it free again. The driver's FillBuffer copies the listener settings, lets the
 * voices add into a 32-bit accumulator and clamps the sums to 16 bits. Driver and voices share one
 * mutex, handed over in CreateDriverSource; the mixing code below takes no lock itself and relies
 * on FillBuffer holding it. Positions, gains and steps are fixed-point numbers in which kMixOne
 * stands for 1.
 */
#include "engine/murv/src/DriverCallback.h"

#include <cstring>

#include "engine/murv/src/MurvLog.h"

namespace murv {

// Output rate in Hz. Init turns it into a voice's base step, so a later change reaches an existing
// voice only if Init runs again.
int DriverCallbackSourceInterface::s_driverSampleRate = 22050;

namespace {

// Track formats a voice accepts: anything else gets no buffers (state -1).
// Bounds keep the buffer and step arithmetic far from overflow.
bool PlausibleTrack(const TrackParams& p)
{
    return p.channels >= 1 && p.channels <= 8 && p.sampleRate >= 1 && p.sampleRate <= 192000 &&
           (p.bitsPerSample == 8 || p.bitsPerSample == 16 || p.bitsPerSample == 24 || p.bitsPerSample == 32);
}

inline int32_t Saturate16(int32_t v)
{
    return v > 32767 ? 32767 : (v < -32768 ? -32768 : v);
}

}  // namespace

// ---------------------------------------------------------------------------
// Driver

DriverCallbackInterface::DriverCallbackInterface() {}

// The driver owns its voices: those still registered are deleted here, so pointers from
// CreateDriverSource end with it.
DriverCallbackInterface::~DriverCallbackInterface()
{
    for (DriverCallbackSourceInterface* voice : m_voices) MurvDelete(voice);
    m_voices.clear();
    FreeScratch();
}

// Both descriptors are replaced after the free, so that no stale pointer or capacity is left for
// the next mix.
void DriverCallbackInterface::FreeScratch()
{
    MurvFree(m_mixingBuffer.data);
    MurvFree(m_workBuffer.data);
    m_mixingBuffer = MixScratch();
    m_workBuffer = MixScratch();
}

void DriverCallbackInterface::Init(void*)
{
    FreeScratch();
}

void DriverCallbackInterface::SetDefaultParameter()
{
    m_dopplerFactor = 1.0f;
    m_speedOfSound = 343.3f;
    m_distanceModel = DISTANCE_INVERSE_CLAMPED;
    // Viewing direction (0, 0, -1), then up vector (0, 1, 0); _FillBuffer splits the six values in
    // that order.
    const float orientation[6] = {0, 0, -1, 0, 1, 0};
    for (int i = 0; i < 3; ++i) m_listenerPosition[i] = m_listenerVelocity[i] = 0.0f;
    std::memcpy(m_listenerOrientation, orientation, sizeof(orientation));
}

// Capacity counts output frames of 8 bytes, two 32-bit sums each, so 512 frames take 4096 bytes.
// The old content is not kept. A failed allocation leaves capacity 0, which _FillBuffer tests.
void DriverCallbackInterface::SetMixingCapacity(int frames)
{
    MurvFree(m_mixingBuffer.data);
    m_mixingBuffer.data = MurvAlloc((unsigned int)frames * 8u, MURV_MEM_HINT_DEFAULT);
    m_mixingBuffer.capacity = m_mixingBuffer.data ? frames : 0;
}

// The id decides how value is read: one float, an int32 for the distance model, three floats for
// position or velocity, six for orientation. The caller must supply that many. The next mix picks
// up the change.
void DriverCallbackInterface::Set3DParameter(int id, void* value)
{
    if (!value) return;
    const float* f = static_cast<const float*>(value);
    m_mutex.Lock();
    switch (id) {
    case DRIVER_3D_DOPPLER_FACTOR: m_dopplerFactor = f[0]; break;
    case DRIVER_3D_SPEED_OF_SOUND: m_speedOfSound = f[0]; break;
    case DRIVER_3D_DISTANCE_MODEL: m_distanceModel = *static_cast<const int32_t*>(value); break;
    case DRIVER_3D_LISTENER_POSITION: std::memcpy(m_listenerPosition, f, sizeof(m_listenerPosition)); break;
    case DRIVER_3D_LISTENER_VELOCITY: std::memcpy(m_listenerVelocity, f, sizeof(m_listenerVelocity)); break;
    case DRIVER_3D_LISTENER_ORIENTATION:
        std::memcpy(m_listenerOrientation, f, sizeof(m_listenerOrientation));
        break;
    default: std::printf("[MURV W%d] Driver doesn't support property %d\n", (int)MURV_LOG_INFO, id); break;
    }
    m_mutex.Unlock();
}

DriverCallbackSourceInterface* DriverCallbackInterface::NewSource(const TrackParams& params, void* driverData,
                                                                  int id)
{
    return MurvNew<DriverCallbackSourceInterface>(params, driverData, id);
}

// driverData points to the wanted buffer count, or is null for the default. Ids count up and are
// not reused after a voice is destroyed. A voice that got no buffers is still returned, in the
// error state.
DriverSourceInterface* DriverCallbackInterface::CreateDriverSource(void* trackParams, void* driverData, int)
{
    if (!trackParams) return nullptr;
    m_mutex.Lock();
    DriverCallbackSourceInterface* voice = nullptr;
    if (m_initialised) {
        voice = NewSource(*static_cast<const TrackParams*>(trackParams), driverData, m_nextVoiceId);
        if (voice) {
            voice->Init();
            voice->SetDriverMutex(&m_mutex);
            m_voices.push_back(voice);
            ++m_nextVoiceId;
        }
    }
    m_mutex.Unlock();
    return voice;
}

void DriverCallbackInterface::DestroyDriverSource(DriverSourceInterface* source)
{
    if (!source) return;
    m_mutex.Lock();
    // Unlinking and deleting happen under the mutex, so a mix in progress finishes first and the
    // next one no longer finds the voice.
    for (auto it = m_voices.begin(); it != m_voices.end(); ++it) {
        if (*it == source) {
            m_voices.erase(it);
            break;
        }
    }
    DriverCallbackSourceInterface* voice = static_cast<DriverCallbackSourceInterface*>(source);
    // With a null mutex the voice's Lock objects do nothing, so its teardown cannot try to take
    // the mutex that is already held here.
    voice->SetDriverMutex(nullptr);
    MurvDelete(voice);
    m_mutex.Unlock();
}

int DriverCallbackInterface::GetVoiceCount()
{
    m_mutex.Lock();
    int n = (int)m_voices.size();
    m_mutex.Unlock();
    return n;
}

// out must hold 2 * frames shorts. The mutex is held for the whole mix, so control calls from
// other threads wait until the block is done. Before initialisation out is left untouched.
void DriverCallbackInterface::FillBuffer(short* out, int frames)
{
    m_mutex.Lock();
    if (m_initialised) _FillBuffer(out, frames);
    m_mutex.Unlock();
}

void DriverCallbackInterface::_FillBuffer(short* out, int frames)
{
    if (!out || frames <= 0) return;
    std::memcpy(m_mix.listener.position, m_listenerPosition, sizeof(m_listenerPosition));
    std::memcpy(m_mix.listener.velocity, m_listenerVelocity, sizeof(m_listenerVelocity));
    std::memcpy(m_mix.listener.at, m_listenerOrientation, 3 * sizeof(float));
    std::memcpy(m_mix.listener.up, m_listenerOrientation + 3, 3 * sizeof(float));
    m_mix.distanceModel = m_distanceModel;
    m_mix.dopplerFactor = m_dopplerFactor;
    // Folds the Doppler factor into the speed of sound: 343.3 with factor 2 gives 171.65. Factor 0
    // keeps the plain speed and avoids a division by zero.
    m_mix.alteredSpeedOfSound = m_dopplerFactor > 0.0f ? m_speedOfSound / m_dopplerFactor : m_speedOfSound;

    // The accumulator only grows, so a steady block size allocates once.
    if (m_mixingBuffer.capacity < frames) {
        SetMixingCapacity(frames);
        if (m_mixingBuffer.capacity == 0) return;
    }
    int32_t* acc = static_cast<int32_t*>(m_mixingBuffer.data);
    // Voices add to the sums instead of overwriting them, so the block has to start at zero.
    std::memset(acc, 0, (size_t)frames * 2 * sizeof(int32_t));
    for (DriverCallbackSourceInterface* voice : m_voices) voice->FillBuffer(acc, frames, m_mix, m_workBuffer);
    // Clamping waits until all voices are in: 30000 + 30000 - 40000 gives 20000, while clamping
    // after each voice would lose part of it. A final 60000 becomes 32767 instead of wrapping to a
    // negative sample.
    for (int i = 0; i < 2 * frames; ++i) out[i] = (short)Saturate16(acc[i]);
}

// ---------------------------------------------------------------------------
// Voice

class DriverCallbackSourceInterface::Lock {
public:
    // Holds the driver's mutex for a scope. A null mutex is allowed and locks nothing, which is
    // the case for a voice not yet attached to a driver or already detached.
    explicit Lock(Mutex* m) : m_m(m)
    {
        if (m_m) m_m->Lock();
    }
    ~Lock()
    {
        if (m_m) m_m->Unlock();
    }
    // A copy would unlock the same mutex twice.
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    Mutex* m_m;
};

DriverCallbackSourceInterface::DriverCallbackSourceInterface(const TrackParams& params, void* driverData, int id)
    : m_trackParams(params), m_id(id)
{
    // Until Init runs, this is the number of buffers asked for; afterwards it is the number really
    // allocated.
    m_bufferCount = driverData ? *static_cast<const int*>(driverData) : (int)kDefaultBufferCount;
    m_3d = Voice3DParameters();
    m_3d.maxDistance = 0.0f;
    m_3d.referenceDistance = 0.0f;
    m_3d.rolloff = 0.0f;
    m_3d.coneInner = 0.0f;
    m_3d.coneOuter = 0.0f;
}

DriverCallbackSourceInterface::~DriverCallbackSourceInterface()
{
    Cleanup();
}

void DriverCallbackSourceInterface::Init()
{
    // Read before Cleanup, which sets the count to 0.
    const int wanted = m_bufferCount;
    Cleanup();
    const bool plausible = PlausibleTrack(m_trackParams) && s_driverSampleRate > 0;
    // Source frames per output frame at pitch 1: a 44100 Hz track on a 22050 Hz driver gives 2 *
    // kMixOne, an 11025 Hz track half of kMixOne. A refused format takes kMixOne, which also
    // avoids dividing by a zero driver rate.
    m_baseStep =
        plausible ? (int32_t)((int64_t)m_trackParams.sampleRate * kMixOne / s_driverSampleRate) : (int32_t)kMixOne;
    m_gain = m_pitch = m_dopplerPitch = kMixOne;
    m_writeIndex = m_readIndex = 0;
    m_3d = Voice3DParameters();
    int allocated = 0;
    if (plausible && wanted > 0 && wanted <= 64) {
        const int frameBytes = FrameBytes();
        // Bytes for kBufferMilliseconds of sound; 16-bit stereo at 44100 Hz is 176400 bytes a
        // second. The sum runs in 64 bits because the product before the division can exceed an
        // int.
        int64_t capacity = (int64_t)(m_trackParams.bitsPerSample / 8) * m_trackParams.sampleRate *
                           m_trackParams.channels * kBufferMilliseconds / 1000;
        // Cuts the size to whole frames: 2205 bytes with 4-byte frames become 2204, so a full
        // buffer does not end in the middle of a frame.
        capacity -= capacity % frameBytes;
        m_buffers = static_cast<DriverBuffer*>(MurvAlloc((unsigned int)(wanted * sizeof(DriverBuffer))));
        if (m_buffers && capacity > 0) {
            for (int i = 0; i < wanted; ++i) {
                void* mem = MurvAlloc((unsigned int)capacity, MURV_MEM_HINT_DEFAULT);
                // A failed block is skipped and the good ones are packed at the front. If one of
                // four fails, slots 0 to 2 are valid and the ring simply has three.
                if (!mem) continue;
                DriverBuffer& b = m_buffers[allocated++];
                // The array is raw memory from MurvAlloc, so each slot needs its default values
                // before use.
                b = DriverBuffer();
                b.data = static_cast<unsigned char*>(mem);
                b.capacity = (int32_t)capacity;
            }
        }
    }
    if (allocated < wanted) {
        std::printf("[MURV W%d] Could not allocate all buffer for source % d : %d allocated on %d\n",
                    (int)MURV_LOG_WARNING, m_id, allocated, wanted);
    }
    // The ring indices wrap at this count, and Cleanup frees exactly this many blocks.
    m_bufferCount = allocated;
    if (allocated == 0) {
        MurvFree(m_buffers);
        m_buffers = nullptr;
        // With no buffer at all the voice is unusable: Play, Stop, NeedData and UploadData check
        // for this state and do nothing.
        m_state = DRIVER_SOURCE_ERROR;
    }
    m_byteOffset = 0;
}

void DriverCallbackSourceInterface::Cleanup()
{
    // The count may be nonzero while the array is still null, as before the first Init, so the
    // pointer decides whether there is anything to free.
    if (m_buffers) {
        for (int i = 0; i < m_bufferCount; ++i) MurvFree(m_buffers[i].data);
        MurvFree(m_buffers);
    }
    m_buffers = nullptr;
    m_bufferCount = 0;
}

void DriverCallbackSourceInterface::Play()
{
    Lock lock(m_driverMutex);
    if (m_state != DRIVER_SOURCE_ERROR) m_state = DRIVER_SOURCE_PLAYING;
}

void DriverCallbackSourceInterface::Pause()
{
    Lock lock(m_driverMutex);
    if (m_state != DRIVER_SOURCE_PLAYING) return;
    m_state = DRIVER_SOURCE_PAUSED;
    // The queue and read position stay as they are. Zero gains make the sound ramp up from silence
    // when Play resumes it, which avoids a click.
    m_currentGainLeft = m_currentGainRight = 0;
}

void DriverCallbackSourceInterface::Stop()
{
    Lock lock(m_driverMutex);
    if (m_state == DRIVER_SOURCE_ERROR) return;
    m_state = DRIVER_SOURCE_STOPPED;
    // Dropping the queue only marks the slots free; their memory is kept for the next upload.
    for (int i = 0; i < m_bufferCount; ++i) m_buffers[i].free = true;
    m_writeIndex = m_readIndex = 0;
    m_currentGainLeft = m_currentGainRight = 0;
    m_byteOffset = 0;
}

// Empties the queue as Stop does, but returns the voice to the initial state. A voice without
// buffers keeps its error state.
void DriverCallbackSourceInterface::Reset()
{
    Lock lock(m_driverMutex);
    if (!m_buffers || m_bufferCount == 0) return;
    m_state = DRIVER_SOURCE_INITIAL;
    for (int i = 0; i < m_bufferCount; ++i) m_buffers[i].free = true;
    m_writeIndex = m_readIndex = 0;
    m_byteOffset = 0;
}

// A playing voice whose queue has run dry is reported as stopped, while m_state stays at playing.
// The next upload therefore continues the sound without another Play. The caller must hold the
// mutex.
int DriverCallbackSourceInterface::StateLocked() const
{
    if (m_state == DRIVER_SOURCE_PLAYING && m_bufferCount > 0 && m_buffers[m_readIndex].free) {
        return DRIVER_SOURCE_STOPPED;
    }
    return m_state;
}

int DriverCallbackSourceInterface::GetState()
{
    Lock lock(m_driverMutex);
    return StateLocked();
}

int DriverCallbackSourceInterface::GetByteOffset()
{
    Lock lock(m_driverMutex);
    return m_byteOffset;
}

// Changes the counter alone; the queued data and the read position do not move. Mixing goes on
// counting from the new value.
void DriverCallbackSourceInterface::SetByteOffset(int offset)
{
    Lock lock(m_driverMutex);
    m_byteOffset = offset;
}

bool DriverCallbackSourceInterface::NeedData()
{
    Lock lock(m_driverMutex);
    if (m_state == DRIVER_SOURCE_ERROR || !m_buffers || m_bufferCount == 0) return false;
    // Looks one slot past the write index, so the feeder stops with one slot still free. With four
    // buffers, three uploads put the write index at 3; slot 0 is then busy and the answer is
    // false. With one buffer the index wraps to that buffer itself.
    return m_buffers[(m_writeIndex + 1) % m_bufferCount].free;
}

// Copies the data, so the caller keeps its own memory. A block larger than a slot is cut to the
// slot's capacity, and with no free slot the whole block is dropped. The state does not change, so
// Play is still needed for a voice that is not playing.
void DriverCallbackSourceInterface::UploadData(void* data, int bytes)
{
    Lock lock(m_driverMutex);
    if (m_state == DRIVER_SOURCE_ERROR || bytes <= 0 || !data || !m_buffers) return;
    DriverBuffer& b = m_buffers[m_writeIndex];
    if (!b.free) {
        std::printf("[MURV W%d] Trying to upload to source %d, but no buffer free\n", (int)MURV_LOG_WARNING, m_id);
        return;
    }
    if (bytes > b.capacity) {
        std::printf("[MURV W%d] Trying to upload more data than expected to source %d, some data will be lost\n",
                    (int)MURV_LOG_WARNING, m_id);
        bytes = b.capacity;
    }
    std::memcpy(b.data, data, (size_t)bytes);
    b.used = bytes;
    b.position = 0;
    b.free = false;
    m_writeIndex = (m_writeIndex + 1) % m_bufferCount;
}

// Clamps to 0..1 and stores the target only; the mixer moves the audible gain towards it in small
// steps.
void DriverCallbackSourceInterface::SetGain(float gain)
{
    Lock lock(m_driverMutex);
    if (gain > 1.0f) m_gain = kMixOne;
    else if (gain < 0.0f) m_gain = 0;
    else m_gain = (int32_t)(gain * kMixOne);
}

void DriverCallbackSourceInterface::SetPitch(float pitch)
{
    Lock lock(m_driverMutex);
    // Pitch is capped at 2. The negated test on the next line sends NaN, as well as zero and
    // negative values, to the smallest nonzero pitch.
    if (pitch > 2.0f) m_pitch = 2 * kMixOne;
    else if (!(pitch > 0.0f)) m_pitch = 1;
    else m_pitch = (int32_t)(pitch * kMixOne);
}

// Returns the stored, clamped value: after SetGain(1.5f) this gives 1.0.
float DriverCallbackSourceInterface::GetGain()
{
    Lock lock(m_driverMutex);
    return (float)m_gain / kMixOne;
}

float DriverCallbackSourceInterface::GetPitch()
{
    Lock lock(m_driverMutex);
    return (float)m_pitch / kMixOne;
}

// As in the driver, the id fixes the type behind value: an int32 for the relative flag, three
// floats for position, velocity and direction, one float for the others.
void DriverCallbackSourceInterface::Set3DParameter(int id, void* value)
{
    if (!value) return;
    const float* f = static_cast<const float*>(value);
    Lock lock(m_driverMutex);
    switch (id) {
    case SOURCE_3D_RELATIVE: m_3d.relative = *static_cast<const int32_t*>(value); break;
    case SOURCE_3D_MAX_DISTANCE: m_3d.maxDistance = f[0]; break;
    case SOURCE_3D_REFERENCE_DISTANCE: m_3d.referenceDistance = f[0]; break;
    case SOURCE_3D_ROLLOFF: m_3d.rolloff = f[0]; break;
    case SOURCE_3D_CONE_INNER: m_3d.coneInner = f[0]; break;
    case SOURCE_3D_CONE_OUTER: m_3d.coneOuter = f[0]; break;
    case SOURCE_3D_CONE_OUTER_GAIN: m_3d.coneOuterGain = f[0]; break;
    case SOURCE_3D_POSITION: std::memcpy(m_3d.position, f, sizeof(m_3d.position)); break;
    case SOURCE_3D_VELOCITY: std::memcpy(m_3d.velocity, f, sizeof(m_3d.velocity)); break;
    case SOURCE_3D_DIRECTION: std::memcpy(m_3d.direction, f, sizeof(m_3d.direction)); break;
    default:
        std::printf("[MURV W%d] Remote IO source doesn't support property %d\n", (int)MURV_LOG_INFO, id);
        break;
    }
}

// ---------------------------------------------------------------------------
// Mixing

void DriverCallbackSourceInterface::FillBuffer(int32_t* acc, int frames, const MixContext& mix, MixScratch& work)
{
    // A voice with nothing queued adds nothing and keeps its state, so it takes part again once
    // data arrives.
    if (m_state != DRIVER_SOURCE_PLAYING || m_bufferCount == 0 || m_buffers[m_readIndex].free) return;
    const int channels = m_trackParams.channels;
    // Doppler applies to mono voices; a stereo voice keeps the neutral factor set by Init.
    if (channels == 1) m_dopplerPitch = GetDopplerPitch(m_3d, mix);
    // Multiplies rate ratio, pitch and Doppler, shifting after each product to stay in fixed
    // point. A ratio of 2 at pitch 0.5 without Doppler gives exactly kMixOne.
    const int64_t step = ((((int64_t)m_baseStep * m_pitch) >> kMixShift) * m_dopplerPitch) >> kMixShift;
    if (m_trackParams.bitsPerSample != 16 || (channels != 1 && channels != 2)) return;

    int32_t targetL, targetR;
    if (channels == 1) {
        // Volume, distance and cone gain multiply: 0.5 * 0.5 * 1 gives a quarter of kMixOne, which
        // the panning then divides between left and right.
        const int64_t g =
            ((int64_t)GetDirectionalGain(m_3d, mix) * (((int64_t)m_gain * GetDistanceGain(m_3d, mix)) >> kMixShift)) >>
            kMixShift;
        int panL = 0, panR = 0;
        GetStereoPanning(m_3d, mix, panL, panR);
        targetL = (int32_t)((panL * g) >> kMixShift);
        targetR = (int32_t)((panR * g) >> kMixShift);
    } else {
        // Stereo voices are not placed in space. Both sides use the left gain in the mix loops,
        // which is why the right ramp step below is 0.
        targetL = targetR = m_gain;
    }
    // The gain moves in equal steps over the first kGainRampFrames frames, so a change of volume
    // or position does not click. If the block is shorter, the next call computes new steps from
    // the gain reached so far.
    const int32_t stepL = (targetL - m_currentGainLeft) / kGainRampFrames;
    const int32_t stepR = channels == 1 ? (targetR - m_currentGainRight) / kGainRampFrames : 0;
    // Silent means zero gain with no ramp under way. The mix loops then skip the additions but
    // still consume data, so a muted voice keeps its place in time.
    const bool silent = stepL == 0 && stepR == 0 && m_currentGainLeft == 0 &&
                        (channels == 2 || m_currentGainRight == 0);
    int counter = 0;
    // At a step of exactly one source frame per output frame, samples can be added without
    // interpolation.
    if (step == kMixOne) {
        MixDirect(acc, frames, stepL, stepR, counter, silent);
    } else {
        // Very low pitches can shift down to a step of 0, by which MixResampled would divide.
        const int64_t s = step == 0 ? 1 : step;
        // The work block of one pass must stay addressable.
        if ((frames * s) >> kMixShift > (1 << 24)) return;
        MixResampled(acc, frames, (int32_t)s, stepL, stepR, counter, silent, work);
    }
}

void DriverCallbackSourceInterface::MixDirect(int32_t* acc, int frames, int32_t stepL, int32_t stepR,
                                              int& counter, bool silent)
{
    const int channels = m_trackParams.channels;
    const int frameBytes = FrameBytes();
    DriverBuffer* b = &m_buffers[m_readIndex];
    // An earlier resampled pass may have stopped between two frames; this rounds up to the next
    // whole one, 10.25 to 11. If that is the buffer's end, nothing is available and the loop moves
    // on to the next buffer.
    if (b->position & (kMixOne - 1)) b->position = (b->position + kMixOne - 1) & ~(kMixOne - 1);
    int out = 0;
    while (out < frames) {
        b = &m_buffers[m_readIndex];
        const int available = b->used / frameBytes - (b->position >> kMixShift);
        const int n = frames - out < available ? frames - out : available;
        const int16_t* s = reinterpret_cast<const int16_t*>(b->data) + (b->position >> kMixShift) * channels;
        for (int k = 0; k < n; ++k, ++out) {
            if (!silent) {
                if (channels == 1) {
                    const int32_t v = s[k];
                    acc[2 * out] += (v * m_currentGainLeft) >> kMixShift;
                    acc[2 * out + 1] += (v * m_currentGainRight) >> kMixShift;
                } else {
                    acc[2 * out] += ((int32_t)s[2 * k] * m_currentGainLeft) >> kMixShift;
                    acc[2 * out + 1] += ((int32_t)s[2 * k + 1] * m_currentGainLeft) >> kMixShift;
                }
            }
            if (counter < kGainRampFrames) {
                ++counter;
                m_currentGainLeft += stepL;
                m_currentGainRight += stepR;
            }
        }
        m_byteOffset += n * frameBytes;
        // A drained slot goes back to the uploader and reading continues in the next one within
        // the same block. If that is free too, the rest of the output gets nothing from this
        // voice.
        if (n >= available) {
            b->free = true;
            b->position = 0;
            m_readIndex = (m_readIndex + 1) % m_bufferCount;
            if (m_buffers[m_readIndex].free) break;
        } else {
            b->position += n << kMixShift;
        }
    }
}

// Gathers up to wanted bytes from the queue into one contiguous block and moves the read position
// by advance, a fixed-point frame count. The two differ because the block includes extra frames
// for interpolation, which the next call must read again. Returns the bytes copied, fewer than
// wanted when the queue runs short.
int DriverCallbackSourceInterface::GetWorkData(unsigned char* block, int wanted, int64_t advance)
{
    const int frameBytes = FrameBytes();
    int copied = 0;
    if (m_buffers[m_readIndex].free) return 0;
    for (;;) {
        DriverBuffer& b = m_buffers[m_readIndex];
        const int start = (b.position >> kMixShift) * frameBytes;
        const int available = b.used - start > 0 ? b.used - start : 0;
        const int stillWanted = wanted - copied;
        if (available > stillWanted) {
            std::memcpy(block + copied, b.data + start, (size_t)stillWanted);
            copied += stillWanted;
            b.position += (int32_t)advance;
            break;
        }
        std::memcpy(block + copied, b.data + start, (size_t)available);
        copied += available;
        const int64_t length = (int64_t)(b.used / frameBytes) << kMixShift;
        const int64_t position = b.position + advance;
        // Once the position passes the end, the slot is released and the remainder carries over:
        // position 90 plus advance 30 in a 100-frame buffer leaves 20 for the next one.
        if (position >= length) {
            advance = length > 0 ? position % length : advance;
            b.free = true;
            b.position = 0;
            m_readIndex = (m_readIndex + 1) % m_bufferCount;
            if (m_buffers[m_readIndex].free) break;
            continue;
        }
        b.position = (int32_t)position;
        if (copied < wanted && copied >= frameBytes) {
            // The frame after this buffer's end, for the interpolation: the
            // next buffer's first frame when it is queued, else this buffer's
            // last frame again.
            const DriverBuffer& next = m_buffers[(m_readIndex + 1) % m_bufferCount];
            // In a ring of one buffer the next slot is this same buffer, which must not pass for
            // its own successor.
            const bool queued = &next != &b && !next.free && next.used >= frameBytes;
            const int take = frameBytes < wanted - copied ? frameBytes : wanted - copied;
            std::memcpy(block + copied, queued ? next.data : block + copied - frameBytes, (size_t)take);
            copied += take;
        }
        break;
    }
    m_byteOffset += copied;
    return copied;
}

void DriverCallbackSourceInterface::MixResampled(int32_t* acc, int frames, int32_t step, int32_t stepL,
                                                 int32_t stepR, int& counter, bool silent, MixScratch& work)
{
    const int channels = m_trackParams.channels;
    const int frameBytes = FrameBytes();
    // Whole source frames the block spans: 512 output frames at step 1.5 need 768. Three more
    // cover the starting fraction, the rounding down and the right-hand neighbour of the last
    // sample. The size allows 4 bytes a frame, enough for 16-bit stereo.
    const int64_t needed = ((int64_t)frames * step) >> kMixShift;
    const int64_t blockBytes = (needed + 3) * 4;
    if (work.capacity < blockBytes) {
        MurvFree(work.data);
        work.data = MurvAlloc((unsigned int)blockBytes, MURV_MEM_HINT_DEFAULT);
        work.capacity = work.data ? (int32_t)blockBytes : 0;
    }
    if (!work.data) return;
    // Must be read before GetWorkData, which moves the position and may switch to another buffer.
    const int32_t fraction = m_buffers[m_readIndex].position & (kMixOne - 1);
    unsigned char* block = static_cast<unsigned char*>(work.data);
    const int copied = GetWorkData(block, (int)((needed + 3) * frameBytes), (int64_t)frames * step);
    const int copiedFrames = copied / frameBytes;
    // Output frames the copied data can feed. If 100 frames arrive at step 1.5, that is 66, and 65
    // are mixed when more were asked for, because interpolation needs a following frame.
    const int64_t supported = ((int64_t)copiedFrames * kMixOne) / step;
    const int64_t m = supported >= frames ? frames : supported - 1;
    const int16_t* w = reinterpret_cast<const int16_t*>(block);
    for (int64_t k = 0; k < m; ++k) {
        const int64_t p = fraction + k * step;
        const int64_t i = p >> kMixShift;
        // Guards the read of frame i + 1 when the starting fraction pushes the position further
        // than the estimate above.
        if (i + 1 >= copiedFrames) break;
        const int32_t phi = (int32_t)(p & (kMixOne - 1));
        if (!silent) {
            if (channels == 1) {
                const int32_t a = w[i], c = w[i + 1];
                // Linear interpolation: between samples 100 and 200, a phi of half kMixOne gives
                // 150.
                const int32_t v = a + ((phi * (c - a)) >> kMixShift);
                acc[2 * k] += (v * m_currentGainLeft) >> kMixShift;
                acc[2 * k + 1] += (v * m_currentGainRight) >> kMixShift;
            } else {
                const int32_t l0 = w[2 * i], l1 = w[2 * i + 2], r0 = w[2 * i + 1], r1 = w[2 * i + 3];
                const int32_t l = l0 + ((phi * (l1 - l0)) >> kMixShift);
                const int32_t r = r0 + ((phi * (r1 - r0)) >> kMixShift);
                acc[2 * k] += (l * m_currentGainLeft) >> kMixShift;
                acc[2 * k + 1] += (r * m_currentGainLeft) >> kMixShift;
            }
        }
        if (counter < kGainRampFrames) {
            ++counter;
            m_currentGainLeft += stepL;
            m_currentGainRight += stepR;
        }
    }
}

}  // namespace murv
