// Syntax error texts: SYNMSG reports a missing expected item by the catalogue names of the
// token codes (messages 171-193) through the parameter-error report.
#pragma once

#include <cstdint>

namespace korva {

// Reports that item code (1-23, the token codes and 23) was expected; other codes are ignored.
// Counted in the token error count (PARMSG).
void SYNMSG(int32_t code);

}  // namespace korva
