// The dictionary of a dataset that TRANS or IMPEX writes from the working layout of its input
// dataset: the descriptor, then per output variable its variable record at its working
// location, width, decimals and type, numbered from a first number or keeping its own, and its
// code-label records carrying the new number and the reference; listed on request.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"

namespace korva::program {

struct OutputDictionary {
    int32_t dataset = 0;
    TextView ddname;                    // the output dictionary's definition name
    std::span<const int16_t> variables; // output variables in order, recode variables negative
    int32_t first_number = 0;           // 0: each keeps its own number
    int32_t listing = 0;                // 0 none, 1 variable records, 2 also code labels
    int32_t title = 0;                  // message: the listing title
    int32_t section = 0;                // message: the listing section's name
};

// Writes the dictionary; false when a code-label record could not be fetched (the dictionary
// is then closed with the records written so far).
bool write_output_dictionary(const OutputDictionary& d, Workspace& W);

// The output number of variable k (from 1).
inline int32_t output_number(const OutputDictionary& d, int32_t k) {
    const int32_t own = d.variables[size_t(k - 1)];
    return d.first_number != 0 ? d.first_number + k - 1 : (own < 0 ? -own : own);
}

}  // namespace korva::program
