// The reports of the reallocation passes: the transitions of the case weight between the groups
// of two passes, and at the finish the quality of every pass, the classification into a given
// configuration, the distances of the cases to their groups and their distributions.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/programs/revov/revov_state.h"

namespace korva::revov {

// TRNTAB of a pass: ng x ng weights, row the old group, column the new one.
struct Transitions {
    int32_t ng = 0;
    std::span<const float> weights;
    std::span<const int32_t> labels;  // GLAB
    int32_t previous = 0, current = 0;
};

void print_transitions(const Transitions& t);

// What the finish reports read: the final groups and the records of the last pass.
struct FinishReport {
    int32_t ng = 0;
    std::span<const int32_t> labels;  // GLAB
    std::span<const float> weights;   // GWT, in case weight
    std::span<const float> sums, squares;  // GSUMD, GSUMD2
    std::span<const float> quality;   // QUALTY(1..ITER)
    bool classify_only = false;
    float totw0 = 0;
    bool tables = false;              // PRIN=TABL
    std::span<const CaseAssignment> records;  // unit 14
};

void print_distance_reports(const FinishReport& f);

// The quality bar of a pass: the first n characters of a blank and 19 asterisks.
std::string quality_bar(float quality);

// Class 1..15 of distance d among the limits L(1..14): d < L(1) is class 1, d >= L(14) class 15.
int32_t distance_class(std::span<const float> limits, float d);

}  // namespace korva::revov
