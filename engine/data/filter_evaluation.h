// Filter evaluation: FLTEVL decides a case on the values of its filter terms with the filter in
// FLTCOM; FLTAPP loads a given compiled filter and evaluates it on a working record of a
// dataset, for programs that read records themselves.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"

namespace korva {

// True when the case passes the filter in FLTCOM; values holds one 4-byte value per term (an
// alphabetic variable's four characters as the value's bytes). Needs a term count above 0.
bool FLTEVL(std::span<const float> values);
// Copies compiled (609 bytes) into FLTCOM and evaluates it on the working record of dataset;
// a field that cannot be converted takes part with the value 0.
bool FLTAPP(std::span<const unsigned char> compiled, Workspace& W, int32_t dataset,
            TextView record);

}  // namespace korva
