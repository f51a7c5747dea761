/* anacore32: numerical, statistical, text and drawing helpers of the windowed programs, as flat C functions
   over float vectors and row-major matrices. Each family has its topic header below; anacore/api.h
   gives the rules all share (one thread, missing values). */
#ifndef ANACORE32_H
#define ANACORE32_H

#include "anacore/api.h"
#include "anacore/coding.h"
#include "anacore/geneigen.h"
#include "anacore/random.h"
#include "anacore/sorting.h"
#include "anacore/special.h"
#include "anacore/strings.h"
#include "anacore/symeigen.h"
#include "anacore/vectors.h"
#include "anacore/series.h"
#include "anacore/columns.h"
#include "anacore/summary.h"
#include "anacore/lookup.h"
#include "anacore/correlation.h"
#include "anacore/probability.h"
#include "anacore/smoothing.h"
#include "anacore/geneig_float.h"
#include "anacore/grid_helpers.h"
#include "anacore/drawing.h"
#include "anacore/grid_drawing.h"
#include "anacore/density.h"

#endif
