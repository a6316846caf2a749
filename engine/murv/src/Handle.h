// Base of the handle classes: a copyable value naming an engine object by its
// 64-bit id. It caches the object's pointer together with a time stamp (a
// value of one of the engine's 16 stamp counters and the counter's slot); the
// pointer is trusted only while that counter still holds the value. The
// engine reference points at the variable that holds the engine, so a handle
// that outlives the engine sees null there and does nothing. A handle also
// keeps the number of the engine that made it, so that it stays inert when a
// later engine takes the same variable.
#pragma once

namespace murv {

class Handlable;
class MurvEngineInternal;

class Handle {
public:
    // The invalid handle: id -1, no engine, no object, stamp (0, 0).
    Handle() {}
    Handle(long long id, MurvEngineInternal** engine, Handlable* object, unsigned int stampValue,
           unsigned int stampSlot)
        : m_id(id), m_stampValue(stampValue), m_stampSlot(stampSlot), m_object(object), m_engine(engine),
          m_objectCopy(object), m_engineGeneration(CurrentEngineGeneration(engine))
    {
    }
    Handle(const Handle&) = default;
    Handle& operator=(const Handle&) = default;
    virtual ~Handle() {}

    virtual long long GetId() const { return m_id; }
    // The cached pointer; only the engine's lookup uses it.
    virtual Handlable* GetObjectPointer() const { return m_object; }
    virtual void GetTimeStamp(unsigned int& value, unsigned int& slot) const
    {
        value = m_stampValue;
        slot = m_stampSlot;
    }
    virtual void SetTimeStamp(unsigned int value, unsigned int slot)
    {
        m_stampValue = value;
        m_stampSlot = slot;
    }

    // The number of the engine that made the handle (0: none).
    unsigned int GetEngineGeneration() const { return m_engineGeneration; }

    bool operator==(const Handle& other) const { return m_id == other.m_id; }
    bool operator!=(const Handle& other) const { return m_id != other.m_id; }

protected:
    // The engine this handle was made by, or null when there is none (any
    // more).
    MurvEngineInternal* Engine() const;
    static unsigned int CurrentEngineGeneration(MurvEngineInternal** engine);

    long long m_id = -1;
    unsigned int m_stampValue = 0;
    unsigned int m_stampSlot = 0;
    Handlable* m_object = nullptr;
    MurvEngineInternal** m_engine = nullptr;
    Handlable* m_objectCopy = nullptr;
    unsigned int m_engineGeneration = 0;
};

}  // namespace murv
