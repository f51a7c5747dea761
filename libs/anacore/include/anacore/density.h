/* The nearest-neighbour density curve of a sorted sample, drawn into a plot rectangle. */
#ifndef ANACORE_DENSITY_H
#define ANACORE_DENSITY_H

#include "anacore/drawing_types.h"

ANACORE_BEGIN_DECLS

/* Draws the density of the n ascending values (k neighbours each side) as a polyline with a pen
   of the width and colour, its highest point on the top edge. 1 when drawn, 0 when the range / n
   is below 1e-6 or n < 1. */
ANACORE_API int32_t ANACORE_CALL densKnn0(anacore_dc* dc, int32_t n, const float* x, int32_t k,
                                          int32_t pen_width, uint32_t pen_color, int32_t left,
                                          int32_t top, int32_t right, int32_t bottom);

ANACORE_END_DECLS

#endif
