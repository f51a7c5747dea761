// PlatformScope: for tests, puts a memory file system, a fixed clock, text console streams
// and a throwing stop into the platform record, and restores the previous parts at the end.
#pragma once

#include <memory>
#include <sstream>

#include "platform/memory_file_system.h"
#include "platform/platform.h"

namespace korva {

// Thrown by the test stop hook in place of ending the process.
struct ProcessStopped {
    int exit_code;
};

class PlatformScope {
public:
    PlatformScope();
    ~PlatformScope();
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;

private:
    // Declared first: the public references below are bound while these are filled.
    std::unique_ptr<FileSystem> saved_files_;
    std::unique_ptr<Clock> saved_clock_;
    std::ostream* saved_out_;
    std::istream* saved_in_;

public:
    MemoryFileSystem& files;  // the memory file system now in the record
    FixedClock& clock;        // the fixed clock now in the record
    std::ostringstream out;   // console output
    std::istringstream in;    // console input
};

}  // namespace korva
