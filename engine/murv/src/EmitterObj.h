// An emitter: one playing instance of a data source. This is the part of the
// emitter that the data sources and handles rely on (its id, references and
// the data source it plays); playback itself is added with the mixer.
#pragma once

#include <cstdint>

#include "engine/murv/src/Handlable.h"

namespace murv {

// The caller's 32-bit value kept on an emitter.
typedef int32_t EmitterHandleUserData;

class DataObj;

class EmitterObj : public Handlable {
public:
    explicit EmitterObj(DataObj* data) : m_data(data) {}

    DataObj* GetData() const { return m_data; }

private:
    DataObj* m_data;  // the data source; it outlives its emitters
};

}  // namespace murv
