// QUANTILE's listing of one analysis: the N-tile points, the Lorenz table and the Lorenz curve.
#pragma once

#include <cstdint>

#include "engine/files/fixed_text.h"
#include "engine/programs/tabulation/quantile/quantile_stats.h"

namespace korva::quantile {

// Points j = 1 .. parts - 1 with the minimum and maximum; shown is the N as given.
void print_ntiles(const Ntiles& t, int32_t parts, int32_t shown, int32_t variable, TextView name);
// The Lorenz table at the points of t.
void print_lorenz(const Ntiles& t, const Lorenz& l, int32_t parts, int32_t variable, TextView name);
// The line-printer Lorenz curve of l.
void print_curve(const Lorenz& l, int32_t variable, TextView name);

}  // namespace korva::quantile
