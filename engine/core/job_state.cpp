// The job state record.
#include "engine/core/job_state.h"

namespace korva {

SetcomRecord SETCOM;

}  // namespace korva
