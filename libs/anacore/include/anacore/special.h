/* Special functions and distribution functions: erfc, log gamma, gamma, the standard normal
   distribution, the inverse error function and the F distribution. Arguments and results are
   doubles. */
#ifndef ANACORE_SPECIAL_H
#define ANACORE_SPECIAL_H

#include "anacore/api.h"

ANACORE_BEGIN_DECLS

/* Value returned by the gamma functions at a pole or out of range. */
#define ANACORE_GAMMA_HUGE 7.237005577e75

/* erfc(x). */
ANACORE_API double ANACORE_CALL derfc(double x);
/* ln |Gamma(x)|, or 7.237005577e75 at a pole or out of range. */
ANACORE_API double ANACORE_CALL dlgama(double x);
/* Gamma(x) to single precision, or +-7.237005577e75 at a pole or out of range. */
ANACORE_API double ANACORE_CALL dgamma(double x);
/* Standard normal distribution function. */
ANACORE_API double ANACORE_CALL mdnor(double x);
/* y (OUT) = -erfinv(|x|), never positive. Returns 0, or 129 when |x| >= 1 (y = -1e36 for
   x <= -1, 0 for x = 1, +1e36 for x > 1). */
ANACORE_API int32_t ANACORE_CALL merfi(double x, double* y);
/* p (OUT) = P(F <= f) for df1 and df2 degrees of freedom. Returns 0; 129 (p = 0) when
   min(df1, df2) < 1 or df1 + df2 > 20000; 130 (p = 0) when f is negative. */
ANACORE_API int32_t ANACORE_CALL mdfd(double f, int32_t df1, int32_t df2, double* p);

ANACORE_END_DECLS

#endif
