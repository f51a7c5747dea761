// Ending the running program's step from a service deep inside it, with return code 16 and the
// job going on: a refusal that protects a user's file (a work unit holding the run log, say)
// must not end the whole job, and no program can be expected to check every open for it.
// Writes RUNMOD.program_running and SERVICES.refuse_step; releases the units the refused step
// left open and removes the files it made.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace korva {

// Thrown by refuse_step (fatal_stop.h) while a program runs; caught by run_refusable only.
struct StepRefused {};

// Runs entry as the step's program, with SERVICES.refuse_step throwing StepRefused meanwhile.
// False when a refusal ended it: the units, file slots and unit-table allocations it left open
// are then closed and freed again, the files the step wrote under temporary names (work files,
// an output begun) and the files of the unit table it made removed: every file that was there
// before the step is kept. An exception that leaves entry (no memory to be had on a reading
// thread, say) ends it the same way, after the RUN038 line that says what it was.
bool run_refusable(const std::function<void()>& entry);

// What an exception that left the engine's code was, in words for its message.
std::string failure_description(const std::exception& failure);

}  // namespace korva
