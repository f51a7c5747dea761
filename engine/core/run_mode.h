// RUNMOD, the run state that the program dispatcher shares with the case reader and SORMER,
// the run-mode flag's two accessors, and the failed run's return code. Below the job loop so that
// the layers it runs can read it without reaching up.
#pragma once

#include <cstdint>

namespace korva {

// Return code of a program run that failed (every run ends with 0 or this); the dispatcher's own
// failures and the main program's recode refusal give it too.
inline constexpr int32_t kStepFailed = 16;

// Run state shared with the case reader and SORMER. Written by RUNPGM, SETMOD, the main
// program (sormer_mode := 0 at start) and SORMER.
struct RunmodRecord {
    int32_t run_mode = 0;     // -1 while TRANS or IMPEX runs, else 0 (read through GETMOD)
    int32_t sormer_mode = 0;  // set by SORMER: 1 sort, >1 merge, -1 error; -1 after each run
    bool program_running = false;  // true while RUNPGM runs a program's entry (step_refusal)
    int32_t sort_area = 0;    // tests only: bytes of the sort's load area; 0 the engine's own
};

extern RunmodRecord RUNMOD;

// Run-mode flag := value.
void SETMOD(int32_t value);
// The run-mode flag.
int32_t GETMOD();

}  // namespace korva
