/* Lookup in a tabulated function. */
#ifndef ANACORE_LOOKUP_H
#define ANACORE_LOOKUP_H

#include "anacore/api.h"

ANACORE_BEGIN_DECLS

/* With flag 0: the ordinates interpolated linearly at x between the neighbouring abscissae
   (ascending), the end ordinates outside the table; any other flag gives abscissae[0].
   -2e36 for an empty table. */
ANACORE_API long double ANACORE_CALL ace_est(int32_t n, float x, const float* abscissae,
                                             const float* ordinates, int32_t flag);

ANACORE_END_DECLS

#endif
