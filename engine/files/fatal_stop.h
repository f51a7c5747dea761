// ABEND, the engine's one way to end a run after an error it does not recover from, and the
// fatal report that most such errors print first (a catalogue format with its items, printed
// in the listing and on the console).
#pragma once

#include <initializer_list>

#include "engine/files/format_text.h"

namespace korva {

// Catalogue message that ABEND writes on the console and passes to the host; the second one
// when the stop comes before the results listing is open.
constexpr int kMsgFatalStop = 45;
constexpr int kMsgFatalStopEarly = 44;

// ABEND: writes message 45 (44 before the listing is open) on the console, passes it to the
// host hook, deletes the parameter file (through the first unit 21-50 not in use; left in place
// when all are), removes the outputs the running step had begun (its work files take their
// names) and stops the process with kExitFatal. Never returns. Reads SERVICES, the units;
// writes nothing else.
[[noreturn]] void ABEND();

// From now on SIGTERM and SIGINT stop the run at its next file operation: message JOB540 in the
// listing and on the console, the running step's outputs and work files removed, the parameter
// file deleted, and the exit status 128 + the signal's number.
void stop_on_signals();

// Ends the running program's step (SERVICES.refuse_step throws out of it); outside a program
// the fatal stop follows instead. The caller has printed its message.
[[noreturn]] void refuse_step();

// Formats catalogue message n (MSGFMT) with items into a 135-character line and prints it in
// the listing and on the console.
void print_report(int n, std::initializer_list<FormatValue> items);
// print_report, then ABEND.
[[noreturn]] void fatal_report(int n, std::initializer_list<FormatValue> items);

// Prints line in the listing and writes it on the console (once: before the listing is open
// the print goes to the console).
void print_and_console(std::string_view line);

}  // namespace korva
