// The close-down a step runs however it ends: after work that returned, and after work that
// ended the step, whose failure then goes on up with its code; any other exception is the job
// loop's to clean up after.
#include "engine/programs/common/program_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

namespace korva {
namespace {

TEST(RunThenClose, TheCloseDownRunsOnBothWaysOutAndTheFailureGoesOnUp) {
    struct Row {
        const char* label;
        std::function<void()> work;
        int closes;                        // times the close-down ran
        std::optional<int32_t> failure;    // the code that left, when the step ended
        bool other_exception;
    };
    const Row rows[] = {
        {"work returned", [] {}, 1, std::nullopt, false},
        {"step ended", [] { end_step(); }, 1, 16, false},
        {"step ended with its own code", [] { end_step(8); }, 1, 8, false},
        {"another exception", [] { throw std::runtime_error("lost"); }, 0, std::nullopt, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        int closes = 0;
        bool after_work = false;
        std::optional<int32_t> failure;
        bool other = false;
        try {
            program::run_then_close(
                [&] {
                    row.work();
                    after_work = true;
                },
                [&] { ++closes; });
        } catch (const StepFailed& f) {
            failure = f.code;
        } catch (const std::runtime_error&) {
            other = true;
        }
        EXPECT_EQ(closes, row.closes);
        EXPECT_EQ(failure, row.failure);
        EXPECT_EQ(other, row.other_exception);
        EXPECT_EQ(after_work, !row.failure && !row.other_exception);
    }
}

}  // namespace
}  // namespace korva
