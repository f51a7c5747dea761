// FACTOR's listing of the data pass and the analysed matrix: the plot requests, the statistics
// table, the data listing, the sections of an analysis, the matrix listing and its trace.
#pragma once

#include <cstdint>
#include <string>

#include "engine/programs/factor/factor_state.h"

namespace korva::factor {

void print_plot_requests(const FactorRun& s);
// The statistics table and the data listing as STATDATA asks. Result 1 after message 2334.
int32_t print_statistics(const FactorRun& s);
// Forms the matrix of the analysis; result 1 after its error message.
int32_t form_matrix(FactorRun& s);
// The analysis' sections and heading, the matrix listing when asked, and the trace.
void print_matrix(FactorRun& s);
// The label of a case: 4 characters of an alphabetic identifier, else its integer as I4.
std::string case_label(const FactorRun& s, float id);

}  // namespace korva::factor
