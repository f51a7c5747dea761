// The process stop: completes and closes every unit and handle, then ends the process with an
// exit code. Nothing else in the engine exits.
#pragma once

#include <string_view>

#include "platform/record_units.h"

namespace korva {

// Exit codes of the engine process.
constexpr int kExitNormal = 0;
constexpr int kExitFatal = 16;  // after a fatal stop or an I/O error without an error branch

// Closes every unit and handle (keeping the files), flushes the console and ends the process.
[[noreturn]] void process_stop(int exit_code);

// The stop with a text: writes text as a console line, then as process_stop(kExitFatal).
[[noreturn]] void process_stop_with_text(std::string_view text);

// A unit operation without an error branch failed: hands it to the platform record's I/O
// error handler, then stops the process with kExitFatal.
[[noreturn]] void io_failure(IoOperation operation, int unit, int error);

}  // namespace korva
