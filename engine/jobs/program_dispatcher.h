// Program dispatcher: the constant table of the 32 names accepted after $RUN and RUNPGM (a fresh
// workspace, unit 1, host lines, the entry, the pending sort or merge), which sets the run-mode
// words of RUNMOD. Programs are reached only through program_entries.h.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/run_mode.h"
#include "engine/files/fixed_text.h"

namespace korva {

// Entries of the program table; names are 8 characters, blank-padded.
inline constexpr int32_t kProgramCount = 32;
inline constexpr int32_t kProgramNameWidth = 8;

// The 32 names of the program table back to back, 8 characters each, in index order (from 1);
// entry 18 is blank. The main program looks step names up in it with FNDNAM.
TextView program_names();

// Runs table entry index for the step named name: workspace, unit 1, hooks, the entry, the
// pending sort or merge; unit 1 is closed afterwards. run_count grows by one per started run.
// Returns rc: the program's code (that of its end_step when it failed), 16 after a workspace
// failure or a refusal that ended the program (step_refusal), rc unchanged when no program
// was called (GTEST, the blank entry, an index outside 1-32).
int32_t RUNPGM(TextView name, int32_t index, int32_t& run_count, int32_t& rc);

// 1-based index of the first of the n entries of width w in list equal to name (the shorter
// text blank-padded), 0 when none or n <= 0.
int32_t FNDNAM(TextView list, int32_t n, TextView name, int32_t w);

// The hooks the program table names for each entry: PREPGM before most programs, NOOP before
// the others and before the pending sort or merge. Both do nothing in this build, which has no
// host to prepare; they stay so that the table keeps its columns and a host has its place.
void PREPGM();
void NOOP();

}  // namespace korva
