// Fault table: lets a test make the n-th call of one kind (open, read, write, ...) fail with a
// chosen error code, of every file or of one file. Both file systems consult it before every
// operation, so error branches above the platform layer can be exercised without a full disk
// or a broken device. The counts are kept under a lock: readers on worker threads count too.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace korva {

// Kinds of file operation that can be made to fail.
enum class FaultCall { Open, Read, Write, Seek, Close, Remove, Count };

class FaultTable {
public:
    // The nth call (from 1, counted from now) of kind `call` fails with `error` (an errno value).
    void fail_nth(FaultCall call, std::int64_t nth, int error);
    // Every call of kind `call` from the nth on fails with `error`.
    void fail_from(FaultCall call, std::int64_t nth, int error);
    // The nth call of kind `call` on the file opened by the name path (from 1, counted from
    // now; a memory file's name is its absolute one) fails with `error`; the calls on other
    // files leave it as it is.
    void fail_nth_of(const std::string& path, FaultCall call, std::int64_t nth, int error);
    // Forget all planned faults and counts.
    void clear();
    // Counts one call of kind `call` on the file path names (the one opened so; empty when not
    // known); returns the error code to inject, or 0 to let it run.
    int next(FaultCall call, std::string_view path = {});
    // Calls of kind `call` counted so far.
    std::int64_t calls(FaultCall call) const;

private:
    struct Plan {
        std::int64_t count = 0;  // calls seen so far
        std::int64_t first = 0;  // 1-based call that fails first; 0 = none planned
        bool sticky = false;     // every call from `first` on fails
        int error = 0;           // errno given to the failing call
    };
    using Plans = std::array<Plan, static_cast<std::size_t>(FaultCall::Count)>;
    static void plan_nth(Plan& plan, std::int64_t nth, int error);
    // Counts a call of plan's; the error it is to fail with, or 0.
    static int count(Plan& plan);

    mutable std::mutex mutex_;  // over everything below
    Plans plans_{};
    std::map<std::string, Plans, std::less<>> file_plans_;
};

}  // namespace korva
