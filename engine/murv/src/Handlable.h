// Base of the engine's two kinds of objects (data sources and emitters): an
// id that handles name it by, a reference count kept by those handles, and a
// stamp slot that tells the handles when their cached pointer went stale.
#pragma once

#include "engine/murv/src/Mutex.h"

namespace murv {

class Handlable {
public:
    Handlable() {}
    virtual ~Handlable() {}
    Handlable(const Handlable&) = delete;
    Handlable& operator=(const Handlable&) = delete;

    // Count + 1.
    virtual void Retain();
    // Count - 1 while above 0. Neither destroys the object; the engine's
    // update decides that.
    virtual void Release();

    long long GetId() const { return m_id; }
    void SetId(long long id) { m_id = id; }
    int GetRefCount() const { return m_refCount; }
    unsigned int GetStampSlot() const { return m_stampSlot; }
    void SetStampSlot(unsigned int slot) { m_stampSlot = slot; }

protected:
    long long m_id = -1;
    int m_refCount = 0;
    unsigned int m_stampSlot = 0;  // 0..15
    Mutex m_mutex;                 // constructed with the object; the engine never locks it
};

}  // namespace murv
