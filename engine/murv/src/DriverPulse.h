// The output driver: the software mixer played through a PulseAudio
// "simple" playback stream (16-bit little-endian stereo, 22,050 Hz) from an
// output thread of its own. While the engine marks the output interrupted
// the stream is given up; it is opened again when the mark is cleared.
//
// Opening a stream can take as long as the server lets it (a server that
// accepts the connection and never answers holds the caller for the client
// library's whole time-out), so it runs on a short-lived thread of its own
// and holds no lock: the game thread's calls into the driver and the output
// thread's cycles go on meanwhile.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>

#include "engine/murv/src/DriverCallback.h"

namespace murv {

enum {
    kPulseSampleRate = 22050,
    kPulseBlockFrames = 551,
    kPulseOutputBytes = 2205,
    kPulseQueueBlocks = 4,   // blocks the server is asked to keep queued
};

// The stream calls of the driver. The real one talks to PulseAudio; tests
// give the driver one of their own.
class PulseStreamOps {
public:
    virtual ~PulseStreamOps() {}
    // A new playback stream, or null (with the error code).
    virtual void* Open(int* error);
    // 0 on success, negative on failure (with the error code).
    virtual int Write(void* stream, const void* data, size_t bytes, int* error);
    virtual void Flush(void* stream);
    virtual void Free(void* stream);
};

// One attempt to open a stream, shared by the driver and the thread that
// makes it (see DriverPulse::StartOpenAttempt).
struct PulseOpenAttempt;

class DriverPulseSource : public DriverCallbackSourceInterface {
public:
    using DriverCallbackSourceInterface::DriverCallbackSourceInterface;
};

class DriverPulse : public DriverCallbackInterface {
public:
    // `ops` (kept, not owned) replaces the PulseAudio calls; null: the real
    // ones. An open attempt still waiting when the driver is destroyed keeps
    // using them until it ends, so given ops must outlive such an attempt.
    explicit DriverPulse(PulseStreamOps* ops = nullptr);
    ~DriverPulse() override;

    void Init(void* params) override;
    // Stops the output thread and waits for it, then closes the stream.
    void Shutdown() override;
    // One output cycle (the output thread runs these).
    void Update();
    void Update(float) override {}

    bool HasStream();
    // Output cycles run so far, and blocks written.
    long GetCycleCount() const { return m_cycles.load(); }
    long GetBlocksWritten() const { return m_blocksWritten.load(); }

protected:
    DriverCallbackSourceInterface* NewSource(const TrackParams& params, void* driverData, int id) override;

private:
    static void ThreadMain(DriverPulse* driver);
    // Output thread: true once a stream is open; otherwise starts or looks
    // after the open attempt and sleeps a little.
    bool EnsureStream();
    void StartOpenAttempt();
    // Shutdown: takes a finished attempt's stream, or leaves a waiting one to
    // free what it opens itself.
    void DropOpenAttempt();
    void CloseStream(bool flush);
    // Sleeps up to `microseconds`, waking early on the stop request.
    void Sleep(long microseconds);

    PulseStreamOps* m_ops;
    unsigned char* m_outputBuffer = nullptr;
    void* m_stream = nullptr;
    std::thread m_thread;
    std::atomic<int> m_stop{0};
    // The open attempt in progress, or null (output thread only).
    std::shared_ptr<PulseOpenAttempt> m_attempt;
    // Opening keeps failing: the next attempt waits this long (doubling up to a second).
    long m_retryDelayUs = 0;
    // The stream was given up (interruption or failed write): the next
    // opening is a re-creation.
    bool m_streamGivenUp = false;
    // "no server" has been printed and sound has not come back since.
    bool m_reportedNoServer = false;
    std::atomic<long> m_cycles{0};
    std::atomic<long> m_blocksWritten{0};
};

// The engine's mark that the output is interrupted (all emitters paused);
// written by the engine's thread, read by the output thread.
extern std::atomic<unsigned char> m_isInterrupt;
// The stop request of the output thread.
extern std::atomic<int> g_threadStop;
// The output thread of the driver in use (null when there is none).
extern std::thread* g_pSoundThread;

// Gives the calling thread a real-time round-robin priority when the system
// allows it, else the highest niceness it may take: the sound threads must
// run on time on a machine whose cores are all busy.
void RaiseThreadPriority();

// Makes the engine's output driver: a DriverPulse, unless a factory was set
// (tests give the engine a driver without a device).
DriverInterface* CreateDriver();
typedef DriverInterface* (*DriverFactory)();
void SetDriverFactory(DriverFactory factory);

}  // namespace murv
