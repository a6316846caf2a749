// A POSIX mutex with default attributes.
#pragma once

#include <pthread.h>

namespace murv {

class Mutex {
public:
    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    void Unlock();
    // True when the lock was taken.
    bool TryLock();

private:
    pthread_mutex_t m_mutex;
};

}  // namespace murv
