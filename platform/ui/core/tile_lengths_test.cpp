// Tiled lengths: equal shares, a need above its share kept, the others sharing the rest.
#include <gtest/gtest.h>

#include <numeric>

#include "platform/ui/core/tile_lengths.h"

namespace {

using korva::ui::tile_lengths;

TEST(TileLengths, NeedsAboveTheirShareAreKeptAndTheOthersShareTheRest) {
    struct Case {
        const char* name;
        int total;
        std::vector<int> needs, lengths;
    } cases[] = {
        {"equal shares, the rest given out whole", 1000, {100, 100, 100}, {333, 333, 334}},
        {"one window needing more than its third", 1200, {100, 520, 100}, {340, 520, 340}},
        {"fixing one pushes another over its share", 900, {400, 280, 100}, {400, 280, 220}},
        {"every need above its share, all fitting", 900, {450, 440, 0}, {450, 440, 10}},
        {"needs past the total are kept", 500, {300, 300}, {300, 300}},
        {"no window", 500, {}, {}},
        {"one window", 640, {700}, {700}},
    };
    for (const Case& c : cases) {
        const std::vector<int> got = tile_lengths(c.total, c.needs);
        EXPECT_EQ(got, c.lengths) << c.name;
        // While the needs fit, the windows fill the length, no more and no less.
        const int needed = std::accumulate(c.needs.begin(), c.needs.end(), 0);
        if (needed <= c.total && !c.needs.empty()) {
            EXPECT_EQ(std::accumulate(got.begin(), got.end(), 0), c.total) << c.name;
        }
    }
}

}  // namespace
