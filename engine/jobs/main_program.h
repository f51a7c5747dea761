// The engine's main program RMAIN: start-up from the parameter file, the job loop over the
// setup's steps (skip, faulty, recode, run, run log) and the clean-up of the work units and
// the parameter file.
#pragma once

#include <cstdint>

namespace korva {

// Runs the engine on the command line in the platform record; returns the exit status of the
// process: 0 when every step ended normally, else the highest return code of a step (16 for a
// step that could not run, and for a setup that ended before any program ran). Writes SETCOM,
// RUNFLG, RUNMOD and the job's files.
int32_t RMAIN();

}  // namespace korva
