// ONEWAY: one-way analysis of variance of dependent variables over the codes 0-99 of control
// variables. This frame orders the phases, closes the dataset on every way out and sets the
// return code.
#include <memory>

#include "engine/cases/input_dataset.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/correlation/oneway/oneway_state.h"
#include "engine/programs/program_entries.h"

namespace korva {

namespace oneway {

namespace {

int32_t run(OnewayRun& s, Workspace& W) {
    program::open_program(program::Printing::Direct, msg::kOneHeading, msg::kOneBanner);
    if (int32_t rc = ONEPRM(s, W)) return rc;
    if (int32_t rc = ONEPRE(s)) return rc;
    const int32_t ended = s.tables_dropped ? kStepFailed : 0;
    const int32_t passed = ONEPAS(s, W);
    if (passed == 1) return ended;
    if (passed != 0) return passed;
    if (!ONETAB(s, W)) return kStepFailed;
    return ended;
}

}  // namespace

}  // namespace oneway

void ONEWAY(Workspace& W, int32_t& rc) {
    auto s = std::make_unique<oneway::OnewayRun>();
    rc = oneway::run(*s, W);
    if (s->dataset_open) CLSDS(s->dataset, 1, W);
}

}  // namespace korva
