// Handle of a data source. While it lives it counts as a reference to the
// object it found when it was made or assigned.
#pragma once

#include "engine/murv/src/Handle.h"

namespace murv {

class DataHandle : public Handle {
public:
    DataHandle() {}
    DataHandle(long long id, MurvEngineInternal** engine, Handlable* object, unsigned int stampValue,
               unsigned int stampSlot);
    DataHandle(const DataHandle& other);
    DataHandle& operator=(const DataHandle& other);
    ~DataHandle() override;
};

}  // namespace murv
