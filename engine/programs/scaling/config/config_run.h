// The phases of a CONFIG run, in the order the entry calls them.
#pragma once

#include "engine/programs/scaling/config/config_state.h"

namespace korva::config {

// Reads and echoes the parameter statement into run.p; false (messages printed, run.error
// set) on errors or when there is none.
bool CFPARM(ConfigRun& run);

// Finds the configuration that DSEQ names on the input unit, checks its size and reads its
// labels into run.c; false (messages printed, run.error set) when there is none to take.
bool find_configuration(ConfigRun& run);

// Reads the coordinates; false (message printed, run.error set) when they end too soon.
bool read_coordinates(ConfigRun& run);

// The analyses, transformations, varimax, sorted listing, plots and files of the
// configuration found.
void CFANAL(ConfigRun& run);

// The transformation statements after the parameter statement; false when one failed (the
// rest of the run is skipped).
bool transformations(ConfigRun& run);

// The configuration and distance files of WRIT on the output unit.
void write_files(ConfigRun& run);

}  // namespace korva::config
