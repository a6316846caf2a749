/*
 * Ties each emitter handle's lifetime to one reference on its emitter; without an engine, nothing
 * is counted.
 */
#include "engine/murv/src/EmitterHandle.h"

#include "engine/murv/src/Handlable.h"
#include "engine/murv/src/MurvEngineInternal.h"

namespace murv {

EmitterHandle::EmitterHandle(long long id, MurvEngineInternal** engine, Handlable* object, unsigned int stampValue,
                       unsigned int stampSlot)
    : Handle(id, engine, object, stampValue, stampSlot)
{
    if (MurvEngineInternal* e = Engine()) {
        if (object) {
            object->Retain();
        } else {
            e->IncreaseEmitterObjectRefCount(*this);
        }
    }
}

EmitterHandle::EmitterHandle(const EmitterHandle& other) : Handle(other)
{
    if (MurvEngineInternal* e = Engine()) e->IncreaseEmitterObjectRefCount(*this);
}

EmitterHandle& EmitterHandle::operator=(const EmitterHandle& other)
{
    // Self-assignment would otherwise release what may be the last reference before retaking it.
    if (this == &other) return *this;
    // Must run while this handle still names the old emitter; the base assignment may change the
    // engine too, hence the second fetch.
    if (MurvEngineInternal* e = Engine()) e->DecreaseEmitterObjectRefCount(*this);
    Handle::operator=(other);
    if (MurvEngineInternal* e = Engine()) e->IncreaseEmitterObjectRefCount(*this);
    return *this;
}

EmitterHandle::~EmitterHandle()
{
    // The base part is destroyed only after this body, so the handle still names its emitter.
    if (MurvEngineInternal* e = Engine()) e->DecreaseEmitterObjectRefCount(*this);
}

}  // namespace murv
