// The leak check of a sanitizer build, run at a moment the test chooses.
//
// LeakSanitizer checks at process exit by default. A program that has shown
// a Qt window has, at that moment, Qt's, Mesa's and the sound system's
// threads stopping and shared libraries going away, and the checker's
// thread-stopping tracer has been seen to crash on that ("Tracer caught
// signal 11"), failing a run whose tests all passed. Checking once the
// window is gone, while those threads still stand still, sees the same
// leaks; after it the exit check does not run again.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define TOLVANE_HAS_LSAN 1
#endif
#endif

namespace testsupport {

inline void CheckLeaksNow()
{
#ifdef TOLVANE_HAS_LSAN
    __lsan_do_leak_check();
#endif
}

}  // namespace testsupport
