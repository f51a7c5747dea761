// The sums of an analysis's pass over the case file when no residual record is kept: on as
// many threads as the processors allow (at most four), each sum added in case order, so that
// any number of threads gives the sums of one, bit for bit.
#pragma once

#include "engine/programs/anova/mca/mca_state.h"

namespace korva::mca {

// The category table, pair cells, totals and case counts of analysis a in p (laid out, its
// shift set, the case file rewound), on up to threads threads (1: this one only).
void add_pass_sums(const McaRun& s, const Analysis& a, AnalysisPass& p, int threads);

}  // namespace korva::mca
