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

void run(PearsonRun& s, Workspace& W) {
    program::open_program(program::Printing::Direct, msg::kPeaHeading, msg::kPeaBanner);
    PEAPRM(s, W);
    if (s.rectangular)
        PEARCT(s, W);
    else
        PEASQR(s, W);
}

}  // namespace

}  // namespace pearson

void PEARSON(Workspace& W, int32_t& rc) {
    auto s = std::make_unique<pearson::PearsonRun>();
    program::run_then_close([&] { pearson::run(*s, W); }, [&] {
        if (s->dataset_open) CLSDS(s->dataset, 1, W);
    });
    rc = 0;
}

}  // namespace korva
