// MANOVA: univariate and multivariate analysis of variance and covariance in a complete
// factorial design. This frame orders the phases, closes the dataset on every way out and
// sets the return code; the kept cases are on a work unit until the cells are made.
#include <memory>

#include "engine/cases/input_dataset.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/anova/manova/manova_state.h"
#include "engine/programs/program_entries.h"
#include "engine/programs/common/common_keywords.h"

namespace korva {

namespace manova {

int32_t MNVSET(ManovaRun& s, Workspace& W, int32_t& maxc) {
    program::open_program(program::Printing::Direct, msg::kMnvHeading, msg::kMnvBanner);
    if (read_statements(s, W) != 0) return 1;
    maxc = s.case_limit;
    if (pass_data(s, W) != 0) return 1;
    if (s.case_limit == 0) {
        s.dataset_open = false;
        CLSDS(s.dataset, 1, W);
        MNVMSG(kResultsUnit, kParametersOnly);
        return 0;
    }
    for (int32_t k = 0; k < s.analysed(); ++k)
        s.identifiers.push_back(program::variable_identifier(s.list[size_t(k)]));
    return 0;
}

namespace {

void run(ManovaRun& s, Workspace& W) {
    int32_t maxc = program::kEveryCase;
    if (MNVSET(s, W, maxc) != 0) end_step();
    if (maxc == 0) return;
    if (MNVDES(s) != 0) end_step();
    s.cases.reset();  // the cases are in the cells now
    if (MNVERR(s) != 0) end_step();
    MNVTST(s);
}

}  // namespace

}  // namespace manova

void MANOVA(Workspace& W, int32_t& rc) {
    auto s = std::make_unique<manova::ManovaRun>();
    program::run_then_close([&] { manova::run(*s, W); }, [&] {
        if (s->dataset_open) CLSDS(s->dataset, 1, W);
    });
    rc = 0;
}

}  // namespace korva
