#include "engine/murv/src/DriverPulse.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "engine/murv/src/MurvLog.h"

namespace murv {

std::atomic<unsigned char> m_isInterrupt{0};
std::atomic<int> g_threadStop{0};
std::thread* g_pSoundThread = nullptr;

namespace {

DriverFactory s_driverFactory = nullptr;

enum {
    kCycleSleepUs = 25,
    kInterruptedCycleSleepUs = 300,
    kInterruptedWaitUs = 1000000,
    kFirstRetryUs = 100000,
    kLongestRetryUs = 1000000,
};

}  // namespace

void SetDriverFactory(DriverFactory factory)
{
    s_driverFactory = factory;
}

DriverInterface* CreateDriver()
{
    if (s_driverFactory) return s_driverFactory();
    std::printf("Pulse audio driver is created!\n");
    return MurvNew<DriverPulse>();
}

// ---------------------------------------------------------------------------
// PulseAudio calls

void* PulseStreamOps::Open(int* error)
{
    // 16-bit little-endian stereo at the mixer's rate.
    pa_sample_spec format;
    format.format = PA_SAMPLE_S16LE;
    format.rate = kPulseSampleRate;
    format.channels = 2;
    return pa_simple_new(nullptr, "Tolvane", PA_STREAM_PLAYBACK, nullptr, "playback", &format, nullptr, nullptr,
                         error);
}

int PulseStreamOps::Write(void* stream, const void* data, size_t bytes, int* error)
{
    return pa_simple_write(static_cast<pa_simple*>(stream), data, bytes, error);
}

void PulseStreamOps::Flush(void* stream)
{
    pa_simple_flush(static_cast<pa_simple*>(stream), nullptr);
}

void PulseStreamOps::Free(void* stream)
{
    pa_simple_free(static_cast<pa_simple*>(stream));
}

// ---------------------------------------------------------------------------
// Driver

DriverPulse::DriverPulse(PulseStreamOps* ops) : m_ops(ops ? ops : &m_defaultOps)
{
    Init(nullptr);
    g_threadStop = 0;
    m_thread = std::thread(ThreadMain, this);
    g_pSoundThread = &m_thread;
}

DriverPulse::~DriverPulse()
{
    Shutdown();
}

void DriverPulse::Init(void* params)
{
    m_mutex.Lock();
    std::printf("Pulse audio: init driver \n");
    DriverCallbackInterface::Init(params);
    DriverCallbackSourceInterface::SetDriverSampleRate(kPulseSampleRate);
    OpenStream();
    MurvFree(m_outputBuffer);
    m_outputBuffer = static_cast<unsigned char*>(MurvAlloc(kPulseOutputBytes, MURV_MEM_HINT_DEFAULT));
    if (m_outputBuffer) std::memset(m_outputBuffer, 0, kPulseOutputBytes);
    SetDefaultParameter();
    SetMixingCapacity(kPulseBlockFrames);
    m_initialised = true;
    m_mutex.Unlock();
}

bool DriverPulse::OpenStream()
{
    int error = 0;
    m_stream = m_ops->Open(&error);
    return m_stream != nullptr;
}

void DriverPulse::CloseStream(bool flush)
{
    if (!m_stream) return;
    if (flush) m_ops->Flush(m_stream);
    m_ops->Free(m_stream);
    m_stream = nullptr;
}

bool DriverPulse::HasStream()
{
    m_mutex.Lock();
    const bool has = m_stream != nullptr;
    m_mutex.Unlock();
    return has;
}

DriverCallbackSourceInterface* DriverPulse::NewSource(const TrackParams& params, void* driverData, int id)
{
    return MurvNew<DriverPulseSource>(params, driverData, id);
}

void DriverPulse::Shutdown()
{
    m_stop = 1;
    g_threadStop = 1;
    // The thread must have left its loop before the stream and the output
    // buffer go away.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
    if (g_pSoundThread == &m_thread) g_pSoundThread = nullptr;
    m_mutex.Lock();
    if (m_initialised) CloseStream(true);
    MurvFree(m_outputBuffer);
    m_outputBuffer = nullptr;
    m_mutex.Unlock();
}

void DriverPulse::Sleep(long microseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
    while (!m_stop) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) break;
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(end - now);
        std::this_thread::sleep_for(left < std::chrono::milliseconds(10) ? left : std::chrono::milliseconds(10));
    }
}

void DriverPulse::ThreadMain(DriverPulse* driver)
{
    while (!driver->m_stop) {
        driver->Update();
        driver->Sleep(m_isInterrupt ? kInterruptedCycleSleepUs : kCycleSleepUs);
    }
}

void DriverPulse::Update()
{
    ++m_cycles;
    // The stream handle is only touched by this thread and by Init/Shutdown,
    // which hold the mutex while the thread is not running a cycle.
    if (m_isInterrupt) {
        m_mutex.Lock();
        if (m_stream) {
            std::printf("delete sound\n");
            CloseStream(true);
        }
        m_mutex.Unlock();
        Sleep(kInterruptedWaitUs);
        return;
    }
    m_mutex.Lock();
    if (!m_stream) {
        if (!m_reportedNoStream) std::printf("recreate sound\n");
        if (OpenStream()) {
            m_retryDelayUs = 0;
            m_reportedNoStream = false;
        }
    }
    const bool ready = m_initialised && m_stream && m_outputBuffer;
    if (!ready) {
        // No server: report it once and retry with a growing pause.
        if (!m_reportedNoStream) std::printf("Pulse audio is not init \n");
        m_reportedNoStream = true;
        if (m_retryDelayUs == 0) m_retryDelayUs = kFirstRetryUs;
        else if (m_retryDelayUs * 2 > (long)kLongestRetryUs) m_retryDelayUs = kLongestRetryUs;
        else m_retryDelayUs *= 2;
        const long delay = m_retryDelayUs;
        m_mutex.Unlock();
        Sleep(delay);
        return;
    }
    const int frames = m_mixingBuffer.capacity;
    if (frames > 0) _FillBuffer(reinterpret_cast<short*>(m_outputBuffer), frames);
    void* stream = m_stream;
    m_mutex.Unlock();
    // The blocking write runs outside the lock so that the engine's thread
    // is not held up for a whole block. Only this thread frees the stream
    // while the output thread runs.
    int error = 0;
    if (frames > 0 && m_ops->Write(stream, m_outputBuffer, (size_t)frames * 4, &error) < 0) {
        std::printf("Pulse audio error playback %d\n", error);
        // A broken stream is given up; the next cycle opens a new one.
        m_mutex.Lock();
        CloseStream(false);
        m_mutex.Unlock();
    } else if (frames > 0) {
        ++m_blocksWritten;
    }
}

}  // namespace murv
