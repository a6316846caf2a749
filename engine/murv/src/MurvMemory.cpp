#include "engine/murv/src/MurvMemory.h"

#include <cstdlib>

// The hint and the caller's position are accepted for the engine's callers
// and not used: every form is the C library's allocator.
void* MurvAlloc(unsigned int size)
{
    return std::malloc(size);
}

void* MurvAlloc(unsigned int size, MurvMemHint)
{
    return std::malloc(size);
}

void* MurvAlloc(unsigned int size, MurvMemHint, char const*, char const*, int)
{
    return std::malloc(size);
}

void* MurvAlloc(unsigned int size, char const*, char const*, int)
{
    return std::malloc(size);
}

void MurvFree(void* p)
{
    std::free(p);
}

extern "C" void* MurvAlloc_c(unsigned int size, char const*, char const*, int)
{
    return std::malloc(size);
}

extern "C" void MurvFree_c(void* p)
{
    std::free(p);
}
