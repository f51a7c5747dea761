// The run flags record.
#include "engine/core/run_flags.h"

namespace korva {

RunflgRecord RUNFLG;

}  // namespace korva
