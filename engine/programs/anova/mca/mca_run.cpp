// MCA: multiple classification analysis of a dependent variable over categorical predictors,
// up to 50 analyses from one data pass. This frame orders the phases, runs the analyses one
// after another, closes the dataset on every way out and sets the return code.
#include <memory>

#include "engine/cases/input_dataset.h"
#include "engine/core/message_numbers.h"
#include "engine/core/run_mode.h"
#include "engine/programs/anova/mca/mca_state.h"
#include "engine/programs/program_entries.h"

namespace korva {

namespace mca {

namespace {

void run(McaRun& s, Workspace& W) {
    program::open_program(program::Printing::Direct, msg::kMcaHeading, msg::kMcaBanner);
    const int32_t set = MCASET(s, W);
    if (set == -1) return;
    if (set != 0) end_step();
    auto p = std::make_unique<AnalysisPass>();
    // An analysis left out (reported) does not stop the others, but the step then ends with
    // return code 16: its listing lacks results it was asked for.
    bool skipped = false;
    for (Analysis& a : s.analyses) {
        if (!MCAPASS(s, a, *p, W)) {
            skipped = true;
            continue;
        }
        if ((a.print_code & kPrintTables) != 0) {
            section(4, msg::kMcaCrossSection);
            MCACROS(s, *p, W);
        }
        MCAITER(s, *p);
        if (!MCARES(s, *p, W)) {
            skipped = true;
            continue;
        }
        if (p->m >= 2 && a.residuals()) {
            section(4, msg::kMcaResidualSection);
            if (MCARSD(s, *p, W) != 0) end_step();
        }
    }
    if (skipped) end_step();
}

}  // namespace

}  // namespace mca

void MCA(Workspace& W, int32_t& rc) {
    auto s = std::make_unique<mca::McaRun>();
    program::run_then_close([&] { mca::run(*s, W); }, [&] {
        if (s->dataset_open) CLSDS(s->dataset, 1, W);
    });
    rc = 0;
}

}  // namespace korva
