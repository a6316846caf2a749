// The output side of the sound engine: a driver offers one driver source (a
// voice) per emitter. The engine drives voices on its own thread; the
// driver plays them on its output thread.
#pragma once

namespace murv {

class DriverSourceInterface;

class DriverInterface {
public:
    DriverInterface() {}
    virtual ~DriverInterface() {}
    DriverInterface(const DriverInterface&) = delete;
    DriverInterface& operator=(const DriverInterface&) = delete;

    virtual void Init(void* params) = 0;
    virtual void Shutdown() {}
    virtual void Suspend() {}
    virtual void Resume() {}
    virtual void Update(float) {}
    virtual void Set3DParameter(int id, void* value) = 0;
    virtual void SetDSPParameter(int, void*) {}
    virtual void SetStaticBusRouting(char*) {}
    virtual void SetDynamicBusRouting(char*) {}
    virtual void SetSFXPresetActive(int, bool, float) {}
    virtual void PrintDebug() {}
    // A new voice for a TrackParams*, or null. `driverData` points at the
    // buffer count (null: the default).
    virtual DriverSourceInterface* CreateDriverSource(void* trackParams, void* driverData, int priority) = 0;
    virtual void DestroyDriverSource(DriverSourceInterface* source) = 0;
};

// Voice states.
enum DriverSourceState {
    DRIVER_SOURCE_ERROR = -1,
    DRIVER_SOURCE_INITIAL = 0,
    DRIVER_SOURCE_PLAYING = 1,
    DRIVER_SOURCE_PAUSED = 2,
    DRIVER_SOURCE_STOPPED = 3,
};

class DriverSourceInterface {
public:
    DriverSourceInterface() {}
    virtual ~DriverSourceInterface() {}
    DriverSourceInterface(const DriverSourceInterface&) = delete;
    DriverSourceInterface& operator=(const DriverSourceInterface&) = delete;

    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Reset() = 0;
    virtual int GetState() = 0;
    virtual int GetByteOffset() = 0;
    virtual void SetByteOffset(int offset) = 0;
    // True when another upload has room.
    virtual bool NeedData() = 0;
    // Copies the bytes into the next free buffer.
    virtual void UploadData(void* data, int bytes) = 0;
    virtual void SetGain(float gain) = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual float GetGain() = 0;
    virtual float GetPitch() = 0;
    virtual void Set3DParameter(int id, void* value) = 0;
    virtual void SetDSPParameter(int, void*) {}
    virtual void Update(float) {}
    virtual bool AllowBufferReference() { return false; }
    virtual void PrintDebug() {}
    virtual int GetBufferCount() = 0;
    virtual void Init() = 0;
    virtual void Cleanup() = 0;
};

}  // namespace murv
