// Cases shared out in ranges: every case in exactly one range, no thread for few cases, and a
// range's failure thrown once every range has ended.
#include "gui/shared/case_ranges.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace korva::gui {
namespace {

TEST(CaseRanges, SplitIntoRangesOfNearlyEqualSizeNoneBelowTheMinimum) {
    const struct {
        size_t cases;
        int threads;
        size_t perThread;
        std::vector<size_t> begins;
    } table[] = {
        {0, 4, 10, {0, 0}},                   // nothing: one empty range
        {9, 4, 10, {0, 9}},                   // fewer than a thread's share
        {20, 4, 10, {0, 10, 20}},
        {43, 4, 10, {0, 11, 22, 33, 43}},      // the remainder spread over the first ranges
        {1000, 4, 10, {0, 250, 500, 750, 1000}},
        {1000, 0, 10, {0, 1000}},             // no threads asked: one
        {1000, 3, 0, {0, 334, 667, 1000}},     // no minimum: as many as threads
    };
    for (const auto& t : table)
        EXPECT_EQ(SplitCases(t.cases, t.threads, t.perThread), t.begins) << t.cases << " on " << t.threads;
}

TEST(CaseRanges, EveryRangeRunOnceWithItsBounds) {
    const std::vector<size_t> begins = SplitCases(43, 4, 10);
    std::vector<int> passes(43, 0);
    std::vector<size_t> ends(4, 0);
    RunRanges(begins, [&](size_t r, size_t begin, size_t end) {
        ends[r] = end;
        for (size_t c = begin; c < end; ++c) ++passes[c];
    });
    EXPECT_EQ(passes, std::vector<int>(43, 1));
    EXPECT_EQ(ends, (std::vector<size_t>{11, 22, 33, 43}));
}

TEST(CaseRanges, AFailureIsThrownOnceTheOtherRangesHaveEnded) {
    std::atomic<int> ended = 0;
    EXPECT_THROW(RunRanges(SplitCases(40, 4, 10),
                           [&](size_t r, size_t, size_t) {
                               ++ended;
                               if (r == 2) throw std::runtime_error("range 2");
                           }),
                 std::runtime_error);
    EXPECT_EQ(ended, 4);
}

}  // namespace
}  // namespace korva::gui
