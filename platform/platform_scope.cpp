// The test stand-in for the platform record's parts.
#include "platform/platform_scope.h"

namespace korva {

namespace {

// Swaps test parts into PLATFORM for the lifetime of a scope object. install keeps the old part
// for the destructor, which puts it back and clears the state a test left behind.
template <typename T, typename Base>
T& install(std::unique_ptr<Base>& slot, std::unique_ptr<Base>& saved, std::unique_ptr<T> part) {
    // Taken before part is moved from, after which it would be null.
    T& ref = *part;
    saved = std::move(slot);
    slot = std::move(part);
    return ref;
}

}  // namespace

PlatformScope::PlatformScope()
    : saved_out_(PLATFORM.console_out),
      saved_in_(PLATFORM.console_in),
      files(install(PLATFORM.files, saved_files_, std::make_unique<MemoryFileSystem>())),
      clock(install(PLATFORM.clock, saved_clock_, std::make_unique<FixedClock>(LocalTime{}))) {
    PLATFORM.console_out = &out;
    PLATFORM.console_in = &in;
    PLATFORM.stop_hook = [](int code) { throw ProcessStopped{code}; };
    PLATFORM.arguments.clear();
}

PlatformScope::~PlatformScope() {
    // Units and handles close while the memory file system is still installed; restoring files
    // below destroys it.
    PLATFORM.units.close_all();
    PLATFORM.handles.close_all();
    PLATFORM.files = std::move(saved_files_);
    PLATFORM.clock = std::move(saved_clock_);
    PLATFORM.console_out = saved_out_;
    PLATFORM.console_in = saved_in_;
    PLATFORM.stop_hook = nullptr;
    PLATFORM.io_error = nullptr;
    PLATFORM.outputs.clear();
    PLATFORM.outputs.refused = nullptr;
    PLATFORM.staged.forget();
    PLATFORM.reporting_io_error = false;
    PLATFORM.arguments.clear();
    PLATFORM.last_error = 0;
}

}  // namespace korva
