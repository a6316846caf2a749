/*
 * Keeps the engine's reference count of data objects in step with handle lifetimes: making a
 * handle from an id or a copy adds one, destruction takes one away, and assignment moves the count
 * from the old object to the new. Nothing is counted while Engine() yields null.
 */
#include "engine/murv/src/DataHandle.h"

#include "engine/murv/src/Handlable.h"
#include "engine/murv/src/MurvEngineInternal.h"

namespace murv {

DataHandle::DataHandle(long long id, MurvEngineInternal** engine, Handlable* object, unsigned int stampValue,
                       unsigned int stampSlot)
    : Handle(id, engine, object, stampValue, stampSlot)
{
    if (MurvEngineInternal* e = Engine()) {
        if (object) {
            object->Retain();
        } else {
            e->IncreaseDataObjectRefCount(*this);
        }
    }
}

DataHandle::DataHandle(const DataHandle& other) : Handle(other)
{
    if (MurvEngineInternal* e = Engine()) e->IncreaseDataObjectRefCount(*this);
}

DataHandle& DataHandle::operator=(const DataHandle& other)
{
    if (this == &other) return *this;
    // The old reference is given up while the base still names the old object. The engine is asked
    // for again after the base assignment, since the assigned handle may bring another one.
    if (MurvEngineInternal* e = Engine()) e->DecreaseDataObjectRefCount(*this);
    Handle::operator=(other);
    if (MurvEngineInternal* e = Engine()) e->IncreaseDataObjectRefCount(*this);
    return *this;
}

DataHandle::~DataHandle()
{
    if (MurvEngineInternal* e = Engine()) e->DecreaseDataObjectRefCount(*this);
}

}  // namespace murv
