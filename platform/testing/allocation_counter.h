// Heap-allocation count for the benchmark programs: replaces the global operator new and delete
// with counting versions. Include it in exactly one file of a benchmark program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace korva::bench {

// Heap allocations since the program started.
inline std::atomic<long> heap_allocations{0};

}  // namespace korva::bench

// g++ reports malloc/free inside a replaced operator new/delete as mismatched; they pair here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    korva::bench::heap_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
