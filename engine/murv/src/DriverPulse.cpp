#include "engine/murv/src/DriverPulse.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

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
    kAttemptPollUs = 5000,          // output thread, while an open attempt waits
    kShutdownAttemptWaitMs = 200,   // how long Shutdown lets a nearly done attempt finish
    // Round-robin priority of the sound threads: above every ordinary
    // thread, and below the sound server's own real-time threads (which
    // take 5 by default), so that feeding the stream never holds up the
    // server that plays it.
    kSoundThreadPriority = 1,
    kSoundThreadNice = -15,         // their niceness when real-time is refused
};

// The real PulseAudio calls. They keep no state, so one object serves every
// driver and outlives an open attempt left running at shutdown.
PulseStreamOps& DefaultOps()
{
    static PulseStreamOps ops;
    return ops;
}

}  // namespace

struct PulseOpenAttempt {
    std::mutex lock;
    bool done = false;
    bool abandoned = false;  // the driver went away; the attempt frees what it opened
    void* stream = nullptr;
    int error = 0;
};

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
    // A short queue: a sound asked for is heard within about a tenth of a
    // second. The output thread runs at a raised priority and keeps it full.
    pa_buffer_attr buffering;
    buffering.maxlength = (uint32_t)-1;
    buffering.tlength = kPulseQueueBlocks * kPulseBlockFrames * 4;
    buffering.prebuf = (uint32_t)-1;
    buffering.minreq = kPulseBlockFrames * 4;
    buffering.fragsize = (uint32_t)-1;
    return pa_simple_new(nullptr, "Tolvane", PA_STREAM_PLAYBACK, nullptr, "playback", &format, nullptr, &buffering,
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

DriverPulse::DriverPulse(PulseStreamOps* ops) : m_ops(ops ? ops : &DefaultOps())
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
    // The stream is opened by the output thread's first cycle, not here: the
    // engine is initialised on the game thread, which must not wait for the
    // server.
    MurvFree(m_outputBuffer);
    m_outputBuffer = static_cast<unsigned char*>(MurvAlloc(kPulseOutputBytes, MURV_MEM_HINT_DEFAULT));
    if (m_outputBuffer) std::memset(m_outputBuffer, 0, kPulseOutputBytes);
    SetDefaultParameter();
    SetMixingCapacity(kPulseBlockFrames);
    m_initialised = true;
    m_mutex.Unlock();
}

void DriverPulse::StartOpenAttempt()
{
    auto attempt = std::make_shared<PulseOpenAttempt>();
    PulseStreamOps* ops = m_ops;
    std::thread([attempt, ops] {
        int error = 0;
        void* stream = ops->Open(&error);
        bool abandoned;
        {
            std::lock_guard<std::mutex> hold(attempt->lock);
            attempt->stream = stream;
            attempt->error = error;
            attempt->done = true;
            abandoned = attempt->abandoned;
        }
        if (abandoned && stream) ops->Free(stream);
    }).detach();
    m_attempt = attempt;
}

bool DriverPulse::EnsureStream()
{
    m_mutex.Lock();
    const bool open = m_stream != nullptr;
    m_mutex.Unlock();
    if (open) return true;
    if (!m_attempt) {
        if (m_streamGivenUp) std::printf("recreate sound\n");
        m_streamGivenUp = false;
        StartOpenAttempt();
    }
    void* stream = nullptr;
    int error = 0;
    bool done;
    {
        std::lock_guard<std::mutex> hold(m_attempt->lock);
        done = m_attempt->done;
        stream = m_attempt->stream;
        error = m_attempt->error;
    }
    if (!done) {
        Sleep(kAttemptPollUs);
        return false;
    }
    m_attempt.reset();
    if (!stream) {
        // No server, or none that answers: say so once, then retry with a
        // growing pause.
        if (!m_reportedNoServer)
            std::printf("Pulse audio: no sound server answers (%s); playing on without sound until one does\n",
                        pa_strerror(error));
        m_reportedNoServer = true;
        if (m_retryDelayUs == 0) m_retryDelayUs = kFirstRetryUs;
        else if (m_retryDelayUs * 2 > (long)kLongestRetryUs) m_retryDelayUs = kLongestRetryUs;
        else m_retryDelayUs *= 2;
        Sleep(m_retryDelayUs);
        return false;
    }
    if (m_reportedNoServer) std::printf("Pulse audio: sound server reached; sound is back\n");
    m_reportedNoServer = false;
    m_retryDelayUs = 0;
    m_mutex.Lock();
    m_stream = stream;
    m_mutex.Unlock();
    return true;
}

void DriverPulse::DropOpenAttempt()
{
    if (!m_attempt) return;
    // An attempt about to finish is waited for, so that given ops are not
    // used after the caller dropped them; one that waits for a silent server
    // is left to end on its own and to free its stream itself.
    for (int ms = 0; ms < kShutdownAttemptWaitMs; ++ms) {
        {
            std::lock_guard<std::mutex> hold(m_attempt->lock);
            if (m_attempt->done) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void* stream = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_attempt->lock);
        if (m_attempt->done) stream = m_attempt->stream;
        else m_attempt->abandoned = true;
    }
    if (stream) m_ops->Free(stream);
    m_attempt.reset();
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
    DropOpenAttempt();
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

void RaiseThreadPriority()
{
    sched_param param;
    std::memset(&param, 0, sizeof param);
    param.sched_priority = kSoundThreadPriority;
    if (pthread_setschedparam(pthread_self(), SCHED_RR, &param) == 0)
        return;
    // No real-time priority allowed: the best niceness this thread may take.
    const pid_t tid = (pid_t)syscall(SYS_gettid);
    for (int nice = kSoundThreadNice; nice < 0; ++nice) {
        if (setpriority(PRIO_PROCESS, (id_t)tid, nice) == 0)
            return;
    }
}

void DriverPulse::ThreadMain(DriverPulse* driver)
{
    RaiseThreadPriority();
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
            m_streamGivenUp = true;
        }
        m_mutex.Unlock();
        Sleep(kInterruptedWaitUs);
        return;
    }
    if (!EnsureStream()) return;
    m_mutex.Lock();
    if (!m_initialised || !m_stream || !m_outputBuffer) {
        m_mutex.Unlock();
        Sleep(kAttemptPollUs);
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
        m_streamGivenUp = true;
        m_mutex.Unlock();
    } else if (frames > 0) {
        ++m_blocksWritten;
    }
}

}  // namespace murv
