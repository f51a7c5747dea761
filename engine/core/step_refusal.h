// Ending the running program's step from a service deep inside it, with return code 16 and the
// job going on: a refusal that protects a user's file (a work unit holding the run log, say)
// must not end the whole job, and no program can be expected to check every open for it.
// Reads and writes RUNMOD.program_running; releases the units the refused step left open.
#pragma once

#include <functional>

namespace korva {

// Thrown by refuse_step while a program runs; caught by run_refusable only.
struct StepRefused {};

// Ends the step: throws StepRefused while a program runs; outside a program (the engine's own
// units) the fatal stop follows instead. The caller has printed its message.
[[noreturn]] void refuse_step();

// Runs entry as the step's program. False when a refusal ended it: the units, file slots and
// unit-table allocations it left open are then closed (files kept) and freed again.
bool run_refusable(const std::function<void()>& entry);

}  // namespace korva
