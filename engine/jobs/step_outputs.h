// The files a step creates are written under temporary names from the start of its program to
// the end of the step (platform/staged_outputs.h), and take their names only then.
#pragma once

#include <cstdint>

namespace korva {

// The step's program starts: the files it creates from now on are staged.
void stage_step_outputs();

// The step has ended: its files take their names. One that cannot is reported (JOB541 and
// the file, an error block) and its temporary removed, and rc becomes 16.
void name_step_outputs(int32_t& rc);

}  // namespace korva
