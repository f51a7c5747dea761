// Ending the running program's step from a service deep inside it, with return code 16 and the
// job going on: a refusal that protects a user's file (a work unit holding the run log, say)
// must not end the whole job, and no program can be expected to check every open for it.
// The same run of the program is where a step that fails (end_step, step_failure.h) gets its
// return code. Writes RUNMOD.program_running and SERVICES.refuse_step; releases the units the
// ended step left open and removes the files a refused step made.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace korva {

// Thrown by refuse_step (fatal_stop.h) while a program runs; caught by run_refusable only.
struct StepRefused {};

// Runs entry as the step's program, with SERVICES.refuse_step throwing StepRefused meanwhile.
// True when entry returned (rc is what it set). False when it was ended: the units, file slots
// and unit-table allocations it left open are then closed and freed again. By end_step
// (StepFailed, step_failure.h), the one place a step's failed return code comes from: rc := its
// code, and the files the step wrote are kept and take their names as after any step. By a
// refusal: rc := 16, and the files the step wrote under temporary names (work files, an output
// begun) and the files of the unit table it made are removed: every file that was there before
// the step is kept. An exception that leaves entry (no memory to be had on a reading thread,
// say) ends it as a refusal does, after the RUN038 line that says what it was.
bool run_refusable(const std::function<void()>& entry, int32_t& rc);

// What an exception that left the engine's code was, in words for its message.
std::string failure_description(const std::exception& failure);

}  // namespace korva
