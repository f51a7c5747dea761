// Slice sorts over the library's quicksort: each sorts x[lo .. hi] ascending and moves the
// companion's element i with the slice's element i (the companion is not shifted by lo).
#include <cstdint>

#include "anacore/columns.h"
#include "libs/anacore/src/data_rules.h"

ANACORE_API int ANACORE_CALL qusort1(int lo, int hi, float* x, void* companion) {
    if (hi >= lo) vsrtr(x + lo, hi - lo + 1, companion);
    return 0;
}

ANACORE_API int ANACORE_CALL qusort(int lo, int hi, float* x) {
    return qusort1(lo, hi, x, nullptr);
}

ANACORE_API int ANACORE_CALL qusort3(int lo, int hi, float* x, int* companion) {
    if (hi >= lo) vsrtr_int(x + lo, hi - lo + 1, companion);
    return 0;
}

ANACORE_API int ANACORE_CALL qusort2(int lo, int hi, float* x) {
    return qusort3(lo, hi, x, nullptr);
}

ANACORE_API int ANACORE_CALL QusortInt(int lo, int hi, int16_t* x, int* companion) {
    return hi >= lo ? SortMyint(x + lo, hi - lo + 1, companion) : 0;
}
