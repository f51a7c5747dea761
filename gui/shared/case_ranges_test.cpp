// Cases shared out in ranges: every case in exactly one range, no thread for few cases, and a
// range's failure thrown once every range has ended.
#include "gui/shared/case_ranges.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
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

// Calls one after another, and ranges that share out cases of their own, run every range once
// and end: the calling thread runs what no kept thread has begun.
TEST(CaseRanges, CallsInTurnAndRangesWithinRangesRunEveryRangeOnce) {
    std::vector<std::atomic<int>> passes(40 * 40);
    for (int call = 0; call < 20; ++call)
        RunRanges(SplitCases(40, 4, 10), [&](size_t, size_t begin, size_t end) {
            for (size_t outer = begin; outer < end; ++outer)
                RunRanges(SplitCases(40, 4, 10), [&](size_t, size_t from, size_t to) {
                    for (size_t inner = from; inner < to; ++inner) ++passes[outer * 40 + inner];
                });
        });
    for (const std::atomic<int>& p : passes) EXPECT_EQ(p, 20);
}

// The windows count their threads where the engine's readers do: the setting, else the
// process's processors, each cut to the windows' four.
TEST(CaseRanges, ThreadsCountedAsTheReadersCountThemAtMostFour) {
    const char* was = std::getenv("KORVA_THREADS");
    const std::optional<std::string> kept = was ? std::optional<std::string>(was) : std::nullopt;
    cpu_set_t own;
    CPU_ZERO(&own);
    ASSERT_EQ(sched_getaffinity(0, sizeof own, &own), 0);
    const struct {
        const char* setting;  // null: none
        int threads;
    } table[] = {
        {"1", 1},
        {"3", 3},
        {"64", 4},  // the windows' cap, not the readers' 64
        {"none", std::min(CPU_COUNT(&own), 4)},  // not a number: the processors
        {nullptr, std::min(CPU_COUNT(&own), 4)},
    };
    for (const auto& t : table) {
        if (t.setting) setenv("KORVA_THREADS", t.setting, 1);
        else unsetenv("KORVA_THREADS");
        EXPECT_EQ(CaseThreads(), t.threads) << (t.setting ? t.setting : "unset");
    }
    // One processor allowed (as taskset gives): one thread, as the readers take.
    unsetenv("KORVA_THREADS");
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &own)) {
            CPU_SET(c, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(CaseThreads(), 1);
    sched_setaffinity(0, sizeof own, &own);
    if (kept) setenv("KORVA_THREADS", kept->c_str(), 1);
    else unsetenv("KORVA_THREADS");
}

}  // namespace
}  // namespace korva::gui
