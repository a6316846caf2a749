// Readers/writer gate: any number of readers, or one writer. Waiting is by
// polling every millisecond; there is no fairness, and a waiting writer does
// not hold back new readers.
#pragma once

#include "engine/murv/src/Mutex.h"

namespace murv {

class AccessController {
public:
    void GetReadAccess();
    void ReleaseReadAccess();
    void GetWriteAccess();
    void ReleaseWriteAccess();

    int GetReaderCount() const { return m_readers; }
    int GetWriterFlag() const { return m_writer; }

private:
    int m_readers = 0;
    int m_writer = 0;
    Mutex m_mutex;
};

}  // namespace murv
