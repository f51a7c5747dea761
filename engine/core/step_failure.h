// The one way a program ends its step with a failed return code: end_step, called where the
// program decides that its step ends, after its own close-down (the dataset's pass counts, its
// files). No caller in between sees or translates the failure: the job loop catches StepFailed
// once, where it runs the step's program (run_refusable), closes what the step left open, keeps
// the files it wrote, and makes the code the step's return code. A routine whose own convention
// is a status to a caller that goes on (1 or 0, a count, a flag) keeps it; its caller decides.
#pragma once

#include <cstdint>

#include "engine/core/run_mode.h"

namespace korva {

// The failure a program's step ended with; code is the step's return code.
struct StepFailed {
    int32_t code = kStepFailed;
};

// Ends the running program's step with return code code. The program has printed its messages
// and closed what it closes on every way out.
[[noreturn]] inline void end_step(int32_t code = kStepFailed) { throw StepFailed{code}; }

}  // namespace korva
