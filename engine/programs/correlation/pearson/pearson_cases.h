// PEARSON's reading of the input dataset, shared by both shapes: the dataset opened with the
// read list, its variables tested, and every case's weight and missing-data codes applied
// before the case's values are handed to the shape's accumulation.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "engine/core/workspace.h"
#include "engine/programs/correlation/pearson/pearson_state.h"

namespace korva::pearson {

// The messages one shape gives for the events of its data pass.
struct PassMessages {
    int32_t section;          // dictionary listing section name
    int32_t alphabetic;       // an alphabetic variable, error
    int32_t parameters_only;  // MAXC 0
    int32_t case_limit;       // with the limit
    int32_t end_of_data;      // with the cases read
    int32_t bad_values;       // with the bad-data count
    int32_t weight_dropped;   // with the cases dropped for their weight
    int32_t dataset_cases;    // with the dataset's own count
    // The largest value the shape takes (a larger one is missing, as the marker 1.5E9 is) and
    // the bound as the warning of the values taken so says it.
    float largest;
    const char* bound;
};

enum class PassResult { Read, NoCaseAsked, Failed };

// Receives a kept case: its values in read-list order, missing ones as kMissing, the weight
// among them at the weight position.
using CaseSink = std::function<void(std::span<const float> values)>;

// Opens the dataset (leaving s.dataset_open set), tests its variables and, unless MAXC is 0,
// reads every case into take. The data file is closed at the end, the dictionary kept; then
// each variable that had values above m.largest other than the marker is warned of with their
// count.
PassResult read_cases(PearsonRun& s, Workspace& W, const PassMessages& m, const CaseSink& take);

}  // namespace korva::pearson
