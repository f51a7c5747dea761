// PEARSON: product-moment correlations of numeric variables, as a square matrix of the row
// variables or as row by column matrices. This frame orders the phases, closes the dataset and
// the matrix file on every way out and sets the return code.
#include <memory>

#include "engine/cases/input_dataset.h"
#include "engine/core/message_numbers.h"
#include "engine/files/logical_units.h"
#include "engine/programs/correlation/pearson/pearson_state.h"
#include "engine/programs/program_entries.h"

namespace korva {

namespace pearson {

namespace {

int32_t run(PearsonRun& s, Workspace& W) {
    program::open_program(program::Printing::Direct, msg::kPeaHeading, msg::kPeaBanner);
    if (int32_t rc = PEAPRM(s, W)) return rc;
    return s.rectangular ? PEARCT(s, W) : PEASQR(s, W);
}

}  // namespace

}  // namespace pearson

void PEARSON(Workspace& W, int32_t& rc) {
    auto s = std::make_unique<pearson::PearsonRun>();
    rc = pearson::run(*s, W);
    if (s->dataset_open) CLSDS(s->dataset, 1, W);
}

}  // namespace korva
