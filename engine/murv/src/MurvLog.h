// The sound engine's diagnostics: one printf per line to standard output,
// beginning "[MURV W<level>]". Levels: 1 assertion failures and debug prints,
// 2 errors, 3 warnings, 4 information. Nothing filters by level.
#pragma once

#include <cstdio>

namespace murv {

enum MurvLogLevel {
    MURV_LOG_ASSERT = 1,
    MURV_LOG_ERROR = 2,
    MURV_LOG_WARNING = 3,
    MURV_LOG_INFO = 4,
};

// "[MURV W%d] %s\n"
inline void MurvLogMessage(int level, const char* text)
{
    std::printf("[MURV W%d] %s\n", level, text);
}

}  // namespace murv

// "[MURV W%d] Assertion failed (%s:%d): <text>" at level 1, with the calling
// function's name and line. `text` is a string literal that carries its own
// line end(s).
#define MURV_ASSERT_FAILED(text) \
    std::printf("[MURV W%d] Assertion failed (%s:%d): " text, (int)murv::MURV_LOG_ASSERT, __func__, __LINE__)
