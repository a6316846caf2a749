// Handle of an emitter. While it lives it counts as a reference to the
// object it found when it was made or assigned.
#pragma once

#include "engine/murv/src/Handle.h"

namespace murv {

class EmitterHandle : public Handle {
public:
    EmitterHandle() {}
    EmitterHandle(long long id, MurvEngineInternal** engine, Handlable* object, unsigned int stampValue,
               unsigned int stampSlot);
    EmitterHandle(const EmitterHandle& other);
    EmitterHandle& operator=(const EmitterHandle& other);
    ~EmitterHandle() override;
};

}  // namespace murv
