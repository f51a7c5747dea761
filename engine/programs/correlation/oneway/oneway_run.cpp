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

void run(OnewayRun& s, Workspace& W) {
    program::open_program(program::Printing::Direct, msg::kOneHeading, msg::kOneBanner);
    ONEPRM(s, W);
    ONEPRE(s);
    // A table dropped from the list fails the step once the others are printed.
    if (ONEPAS(s, W) == 0 && !ONETAB(s, W)) end_step();
    if (s.tables_dropped) end_step();
}

}  // namespace

}  // namespace oneway

void ONEWAY(Workspace& W, int32_t& rc) {
    auto s = std::make_unique<oneway::OnewayRun>();
    program::run_then_close([&] { oneway::run(*s, W); }, [&] {
        if (s->dataset_open) CLSDS(s->dataset, 1, W);
    });
    rc = 0;
}

}  // namespace korva
