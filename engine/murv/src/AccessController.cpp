/*
 * Keeps two counters as the gate; the mutex guards only their check and update, not the caller's
 * whole access.
 */
#include "engine/murv/src/AccessController.h"

#include <unistd.h>

namespace murv {

namespace {
const unsigned kPollMicroseconds = 1000;
}

void AccessController::GetReadAccess()
{
    for (;;) {
        m_mutex.Lock();
        // Leaves the loop with the mutex still held, so no writer can enter before the reader is
        // counted.
        if (m_writer == 0) break;
        m_mutex.Unlock();
        usleep(kPollMicroseconds);
    }
    ++m_readers;
    m_mutex.Unlock();
}

void AccessController::ReleaseReadAccess()
{
    m_mutex.Lock();
    --m_readers;
    m_mutex.Unlock();
}

void AccessController::GetWriteAccess()
{
    for (;;) {
        m_mutex.Lock();
        if (m_writer == 0 && m_readers == 0) break;
        m_mutex.Unlock();
        usleep(kPollMicroseconds);
    }
    m_writer = 1;
    m_mutex.Unlock();
}

void AccessController::ReleaseWriteAccess()
{
    m_mutex.Lock();
    --m_writer;
    m_mutex.Unlock();
}

}  // namespace murv
