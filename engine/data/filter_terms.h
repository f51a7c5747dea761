// The values a dataset's filter terms test: each term's variable converted from the raw case,
// as a text for an alphabetic variable, else as a number. Used by every reader of raw cases.
#pragma once

#include <array>

#include "engine/data/compiled_filter.h"
#include "engine/data/dataset_descriptor.h"
#include "engine/data/entry_columns.h"
#include "engine/data/raw_case_field.h"
#include "engine/files/fixed_text.h"

namespace korva {

// Converts the variables of FLTCOM's terms from the case buffer into values, also keeping
// them in the descriptor's FVALS words; false when one cannot be converted (a number over a
// short line's padding included, when lines says where they ended).
bool filter_term_values(const Dataset& D, const EntryColumns& c, TextView buffer,
                        std::array<float, kFilterTerms>& values, const CaseLines& lines = {});

}  // namespace korva
