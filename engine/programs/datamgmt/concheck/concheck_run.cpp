// CONCHECK: consistency tests of the cases of a dataset. Each test statement names a test
// variable that the step's recode statements compute; every case where it is not 0 is
// reported with the test's values, and a summary per test ends the run. This frame orders the
// phases and deletes the scratch unit on every path. It writes no file.
#include <memory>

#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/datamgmt/concheck/concheck_scratch.h"
#include "engine/programs/datamgmt/concheck/concheck_state.h"
#include "engine/programs/program_entries.h"

namespace korva {

namespace {

using program::Printing;

void run_steps(concheck::ConcheckState& s, Workspace& W) {
    concheck::CCKSET(s, W);
    if (s.case_limit == 0) {
        CLSDS(s.dataset, 1, W);
        program::show(Printing::Paged, msg::kCckNoCases);
        return;
    }
    PAGEJ();
    concheck::CCKRES(s, W);
    concheck::CCKCAS(s, W);
}

}  // namespace

void CONCHECK(Workspace& W, int32_t& rc) {
    program::open_program(Printing::Paged, msg::kCckHeading, msg::kCckBanner);
    program::show(Printing::Paged, msg::kCckPurpose);
    SPACE(1);
    // The needed list and the options are a few kilobytes: kept off the stack.
    auto s = std::make_unique<concheck::ConcheckState>();
    concheck::open_tests();
    program::run_then_close([&] { run_steps(*s, W); }, [&] {
        concheck::free_tables(s->tables);
        concheck::delete_tests();
    });
    rc = 0;
}

}  // namespace korva
