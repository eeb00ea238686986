/*
 * Replaces the program's global operator new and delete so that requests through them raise one
 * shared counter, and a caller measures a stretch of work by subtracting two readings of it.
 */
#include "bench/ingame/AllocCount.h"

#include <cstdlib>
#include <new>

namespace {
std::size_t gAllocations = 0;
}

namespace benchingame {

std::size_t AllocationCount() { return gAllocations; }

}  // namespace benchingame

void* operator new(std::size_t size) {
    ++gAllocations;
    // malloc may answer a zero size with null, which would be taken here for exhausted memory, so
    // one byte is requested instead.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return operator new(size); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
