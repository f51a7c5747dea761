// The platform record: the one piece of state of the platform layer. It holds the file
// system, the clock, the console streams, the command-line arguments, the Win32 handle table
// and the numbered units. main fills it; tests replace its parts (PlatformScope).
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/output_guard.h"
#include "platform/record_units.h"
#include "platform/staged_outputs.h"
#include "platform/win32_file.h"

namespace korva {

struct PlatformRecord {
    PlatformRecord();
    ~PlatformRecord();

    std::unique_ptr<FileSystem> files;   // every file access goes through it
    std::unique_ptr<Clock> clock;        // read by DATDAY and TIMDAY
    std::ostream* console_out;           // console output (stdout)
    std::istream* console_in;            // console input (stdin)
    std::vector<std::string> arguments;  // command-line arguments without the program name
    HandleTable handles;                 // open Win32 handles
    RecordUnits units;                   // the numbered units 1-99
    OutputGuard outputs;                 // the files no output may replace
    StagedOutputs staged;                // the files a step creates, until it ends
    int last_error = 0;                  // errno value behind GetLastError
    bool reporting_io_error = false;     // an I/O error report is under way (no second one)
    // Called on a failed unit operation that has no error branch; the engine installs its
    // report. It should not return: if it does, the process stops anyway.
    std::function<void(IoOperation operation, int unit, int error)> io_error;
    // Called by process_stop after the files are closed, with the exit code; tests install one
    // that throws so that a stop can be observed. Empty: the process exits.
    std::function<void(int exit_code)> stop_hook;
};

extern PlatformRecord PLATFORM;

}  // namespace korva
