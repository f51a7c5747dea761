// The preparation of raw data before the methods run: the data check, the standardisation and
// the dissimilarities between the objects.
#pragma once

#include <span>
#include <vector>

#include "engine/programs/dazivivu/dazivivu_state.h"

namespace korva::dazivivu {

// Reports objects and variables with every value missing (failure: true) and variables with
// some values missing (a warning), then the total of missing values.
bool CLMISS(const ClusterRun& run);
// Replaces every present value by its distance from the variable's mean in mean absolute
// deviations, limited to 49; true when a variable has no spread (after all were reported).
bool CLSTAN(ClusterRun& run);
// Fills the packed dissimilarities of the objects; true when a pair had no variable in common
// (reported; its dissimilarity is 0).
bool CLDYST(ClusterRun& run);
// The same for the objects listed (a sample), in their order, into dys.
bool dissimilarities_of(const ClusterRun& run, std::span<const int32_t> objects,
                        std::vector<float>& dys);
// The dissimilarity of objects a and b over the variables present in both, scaled up by the
// share of the variables used; common is false (and the result 0) when there is none.
float object_dissimilarity(const ClusterRun& run, int32_t a, int32_t b, bool& common);

}  // namespace korva::dazivivu
