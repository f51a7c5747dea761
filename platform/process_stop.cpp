// Ending the process: every file the units and handles hold is closed first, so the listing
// and other outputs are complete on disk.
#include "platform/process_stop.h"

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "platform/console.h"
#include "platform/platform.h"

namespace korva {

void process_stop(int exit_code) {
    PLATFORM.units.close_all();
    PLATFORM.handles.close_all();
    PLATFORM.console_out->flush();
    PLATFORM.reporting_io_error = false;
    if (PLATFORM.stop_hook) PLATFORM.stop_hook(exit_code);
    std::exit(exit_code);
}

void process_stop_with_text(std::string_view text) {
    console_line(text);
    process_stop(kExitFatal);
}

void io_failure(IoOperation operation, int unit, int error) {
    // A failure while the report of another is being written (the listing itself failing)
    // goes straight to the stop instead of reporting again.
    if (!PLATFORM.reporting_io_error) {
        PLATFORM.reporting_io_error = true;
        if (PLATFORM.io_error) {
            PLATFORM.io_error(operation, unit, error);
        } else {
            std::string line = " ";
            line += std::to_string(unit);
            line += ": ";
            line += std::strerror(error);
            console_line(line);
        }
    }
    process_stop(kExitFatal);
}

}  // namespace korva
