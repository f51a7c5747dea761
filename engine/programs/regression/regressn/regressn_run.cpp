// REGRESSN: standard, stepwise and descending linear regressions from one pass over a dataset
// or from a correlation matrix file. This frame orders the phases, keeps the matrix file and
// closes the dataset on every way out, and sets the return code.
#include <memory>

#include "engine/cases/input_dataset.h"
#include "engine/core/message_numbers.h"
#include "engine/files/logical_units.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/program_entries.h"
#include "engine/programs/regression/regressn/regressn_state.h"

namespace korva {

namespace regressn {

namespace {

void run(RegressnRun& s, Workspace& W) {
    program::open_program(program::Printing::Direct, msg::kRegHeading, msg::kRegBanner);
    REGPAR(s, W);
    const bool matrix_file = s.write_matrix && s.case_limit != 0;
    if (matrix_file) UOPEN(kMatrixOutUnit, 'W', 'F');
    program::run_then_close([&] {
        REGINP(s, W);
        if (s.case_limit == 0) {
            program::show(program::Printing::Direct, msg::kRegParametersOnly);
        } else if (!REGRUN(s, W)) {
            end_step();
        }
    }, [&] {
        if (matrix_file) UCLOSE(kMatrixOutUnit, 'K');
    });
}

}  // namespace

}  // namespace regressn

void REGRESSN(Workspace& W, int32_t& rc) {
    auto s = std::make_unique<regressn::RegressnRun>();
    program::run_then_close([&] { regressn::run(*s, W); }, [&] {
        if (s->dataset_open) CLSDS(s->dataset, 1, W);
    });
    rc = 0;
}

}  // namespace korva
