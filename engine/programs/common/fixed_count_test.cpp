// A run-time count as a template argument: each count of 1 up to the most reaches the body as
// that constant, any other count as 0, and the body's result comes back.
#include "engine/programs/common/fixed_count.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace korva::program {
namespace {

// The count the body saw, taken from a type built on it (so it was a constant).
template <int32_t Most>
int32_t count_seen(int32_t count) {
    return with_fixed_count<Most>(count, [](auto fixed) {
        return int32_t(std::array<char, size_t(fixed) + 1>().size()) - 1;
    });
}

TEST(FixedCount, GivesCountsUpToTheMostAndZeroForAnyOther) {
    struct Case {
        int32_t count, seen_with_most_4, seen_with_most_0;
    };
    const Case cases[] = {{-1, 0, 0}, {0, 0, 0}, {1, 1, 0}, {2, 2, 0},
                          {3, 3, 0},  {4, 4, 0}, {5, 0, 0}, {1000, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(count_seen<4>(c.count), c.seen_with_most_4) << c.count;
        EXPECT_EQ(count_seen<0>(c.count), c.seen_with_most_0) << c.count;
    }
}

TEST(FixedCount, CallsTheBodyOnceWithoutAResult) {
    for (int32_t count = 0; count <= 7; ++count) {
        std::vector<int32_t> calls;
        with_fixed_count<6>(count, [&](auto fixed) { calls.push_back(fixed); });
        EXPECT_EQ(calls, std::vector<int32_t>{count <= 6 ? count : 0}) << count;
    }
}

}  // namespace
}  // namespace korva::program
