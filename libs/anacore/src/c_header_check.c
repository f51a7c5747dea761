/* Built as C only: the interface header must stay usable from C callers. */
#include "anacore32.h"

int anacore32_c_header_check(void) { return ANACORE_MISSING_LIMIT > 0; }
