// Memory kept apart takes whole cache lines: a vector's elements, however few, and a callable
// that a std::function keeps on the heap (one holding a shared pointer, as the read threads'
// works do), so that no other object of the heap shares a line with them.
#include "engine/files/cache_lines_apart.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace korva {
namespace {

bool starts_a_line(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % kCacheLine == 0; }

TEST(CacheLinesApart, VectorElementsTakeWholeLines) {
    for (std::size_t n : {1, 3, 16, 17}) {
        const ApartVector<float> v(n, 0.0f);
        EXPECT_TRUE(starts_a_line(v.data())) << n;
        EXPECT_EQ(ApartAllocator<float>::bytes(n) % kCacheLine, 0u) << n;
        EXPECT_GE(ApartAllocator<float>::bytes(n), n * sizeof(float)) << n;
    }
}

struct SharedCount {
    std::shared_ptr<const int> count;
    int operator()(int k) const { return *count + k; }
};

TEST(CacheLinesApart, CallableKeptByFunctionTakesWholeLines) {
    using Apart = ApartCallable<SharedCount>;
    static_assert(alignof(Apart) == kCacheLine && sizeof(Apart) % kCacheLine == 0);
    const std::function<int(int)> f = Apart{SharedCount{std::make_shared<const int>(40)}};
    EXPECT_EQ(f(2), 42);
    const Apart* kept = f.target<Apart>();
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(starts_a_line(kept));
    // Not inside the std::function object itself, whose neighbours are anyone's.
    EXPECT_NE(static_cast<const void*>(kept), static_cast<const void*>(&f));
}

}  // namespace
}  // namespace korva
