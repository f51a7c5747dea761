// The files of a run that no output may replace, and the refusal of an output that names one:
// the message (the output's definition name or unit, what the file is), the file, an error
// block and the end of the step with return code 16. The check itself is the platform's, made
// before any open for writing creates or empties a file.
#pragma once

#include <cstdint>

#include "engine/files/fixed_text.h"

namespace korva {

// Installs the refusal report and tells the fatal stop which files of a step are its outputs.
// Called once, before the first output opens.
void install_output_refusal();
// Protects the file an engine name denotes for the whole run; role is the catalogue text that
// names it (the setup, the parameter file, ...).
void guard_run_file(TextView file, int32_t role);
// Protects the file of an input definition name for the step: a dictionary's data file (DICT
// name, the DATA name of the same dataset) is protected with it, since it is read later. A
// dictionary the step itself has written is its output read back, and left unprotected.
void guard_step_input(TextView ddname);
// The two files of an output dataset (DICT and DATA with one suffix) must be two: an output
// whose other name is defined on the same file is refused, and the step ends.
void guard_output_dataset_twin(TextView ddname, TextView file);
// An output definition name whose unit another name holds open (both name one file): the
// refusal, and the end of the step. Never returns.
[[noreturn]] void refuse_output_in_use(TextView ddname, TextView file);
// An output definition name is allocated for writing: its file is the step's output. A file
// an earlier step wrote, which this output replaces, is warned of.

void note_named_output(TextView ddname, TextView file);
// A work unit (opened by number) about to write file, which the step has written under a
// definition name (another spelling of the same file): the refusal, and the end of the step.
void guard_work_unit_output(int32_t unit, TextView file);
// The step's program starts: what the setup reading wrote for it (the inline dictionary and
// data) is what the program reads, never an output of its own read back.
void start_program_guards();
// The step numbered step has run: its outputs are remembered for the later steps' warnings.
void keep_step_outputs(int32_t step);
// The step has ended: its inputs may be written again.
void end_step_guards();

}  // namespace korva
