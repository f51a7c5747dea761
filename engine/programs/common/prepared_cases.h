// Whether a data pass hands each case's preparation (its fields picked out, its missing-data and
// weight tests) to the read threads (open_worked_cases), so that its own thread only adds: with
// one or two read threads beside the pass's, they are already the slower, and the pass
// prepares its cases itself.
#pragma once

#include "platform/read_threads.h"

namespace korva::program {

inline constexpr int kLeastThreadsForPreparedCases = 4;
// A preparation that costs about what the pass's own work on the case costs pays only with
// more read threads: on four processors its three read threads would be the slower.
inline constexpr int kLeastThreadsForLightPreparation = 5;

inline bool cases_prepared_ahead(int least_threads = kLeastThreadsForPreparedCases) {
    return read_threads() >= least_threads;
}

}  // namespace korva::program
