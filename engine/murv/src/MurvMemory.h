// The sound engine's memory functions: every engine object and every buffer
// of the engine is allocated through MurvAlloc and freed through MurvFree, and
// the engine's standard containers allocate through SAllocator.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

enum MurvMemHint { MURV_MEM_HINT_DEFAULT = 0 };

void* MurvAlloc(unsigned int size);
void* MurvAlloc(unsigned int size, MurvMemHint hint);
void* MurvAlloc(unsigned int size, MurvMemHint hint, char const* file, char const* function, int line);
void* MurvAlloc(unsigned int size, char const* file, char const* function, int line);
void MurvFree(void* p);

extern "C" {
void* MurvAlloc_c(unsigned int size, char const* file, char const* function, int line);
void MurvFree_c(void* p);
}

namespace murv {

// Allocator of the engine's standard containers.
template <class T, MurvMemHint Hint = MURV_MEM_HINT_DEFAULT>
struct SAllocator {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = SAllocator<U, Hint>;
    };
    SAllocator() noexcept {}
    template <class U>
    SAllocator(const SAllocator<U, Hint>&) noexcept {}
    T* allocate(std::size_t n)
    {
        // A standard container cannot go on without its memory.
        if (n > 0xFFFFFFFFu / sizeof(T)) std::abort();
        void* p = MurvAlloc((unsigned int)(n * sizeof(T)), Hint);
        if (!p) std::abort();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept { MurvFree(p); }
    template <class U>
    bool operator==(const SAllocator<U, Hint>&) const noexcept { return true; }
    template <class U>
    bool operator!=(const SAllocator<U, Hint>&) const noexcept { return false; }
};

// Creates an engine object: MurvAlloc followed by its constructor. Null when
// the memory is not there.
template <class T, class... Args>
T* MurvNew(Args&&... args)
{
    void* p = MurvAlloc((unsigned int)sizeof(T), MURV_MEM_HINT_DEFAULT);
    if (!p) return nullptr;
    return new (p) T(std::forward<Args>(args)...);
}

// Destroys an engine object made by MurvNew: its destructor, then MurvFree
// of the block (the start of the most derived object). Null is ignored.
template <class T>
void MurvDelete(T* obj)
{
    if (!obj) return;
    void* block;
    if constexpr (std::is_polymorphic<T>::value) {
        block = dynamic_cast<void*>(obj);
    } else {
        block = obj;
    }
    obj->~T();
    MurvFree(block);
}

}  // namespace murv
