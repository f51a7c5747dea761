// Memory that threads read on every case while another thread writes memory nearby: on cache
// lines of its own, so that no write beside it makes each reader fetch its line again. A
// vector's elements taken so (ApartVector), a callable that a std::function keeps on the heap
// (ApartCallable), or an object of a type declared alignas(kCacheLine).
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace korva {

inline constexpr std::size_t kCacheLine = 64;

template <class T>
struct ApartAllocator {
    using value_type = T;
    ApartAllocator() = default;
    template <class U>
    ApartAllocator(const ApartAllocator<U>&) {}
    static std::size_t bytes(std::size_t n) {
        return (n * sizeof(T) + kCacheLine - 1) / kCacheLine * kCacheLine;
    }
    T* allocate(std::size_t n) {
        return static_cast<T*>(::operator new(bytes(n), std::align_val_t(kCacheLine)));
    }
    void deallocate(T* p, std::size_t n) {
        ::operator delete(p, bytes(n), std::align_val_t(kCacheLine));
    }
    template <class U>
    bool operator==(const ApartAllocator<U>&) const {
        return true;
    }
};

template <class T>
using ApartVector = std::vector<T, ApartAllocator<T>>;

// A std::function keeps a callable that holds more than a plain pointer (a shared pointer, a
// vector) in memory of its own from the heap: wrapped so, that memory takes whole cache lines.
template <class F>
struct alignas(kCacheLine) ApartCallable {
    F call;
    template <class... Args>
    decltype(auto) operator()(Args&&... args) const {
        return call(std::forward<Args>(args)...);
    }
};

}  // namespace korva
