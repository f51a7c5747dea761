// The canonical discriminant functions of the variables the multi-group analysis selected
// (DSEIGN) and the plot of the basic cases on the first two (DSPLOT).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/programs/zovuruz/zovuruz_state.h"
#include "engine/programs/zovuruz/zovuruz_stats.h"

namespace korva::zovuruz {

// Solves B v = lambda T v over vars (selection order), prints the eigenvalues and the first
// two functions (v'Tv = 1, largest coefficient positive), the scores of the group centroids,
// sets the scores of the basic cases in their output records and plots them. Result 1 when the
// eigenvalues do not converge (reported).
int32_t DSEIGN(ZovuruzRun& s, const GroupStatistics& stats, const std::vector<int32_t>& vars);

// The scores of the basic cases of each group and of the centroids on the plot grid.
struct PlotPoints {
    std::vector<std::vector<std::pair<double, double>>> cases;  // per group
    std::vector<std::pair<double, double>> centroids;           // per group
};
void DSPLOT(const ZovuruzRun& s, const PlotPoints& points);

// The plot symbols of group g (from 1) of groups: one case, several cases.
char first_symbol(int32_t g);
char second_symbol(int32_t g, int32_t groups);

}  // namespace korva::zovuruz
