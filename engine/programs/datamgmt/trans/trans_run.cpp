// TRANS: writes a new dataset of chosen dictionary and recode variables, renumbered or not,
// listing its cases on request. This frame orders the phases, closes the dataset on every way
// out after it was opened and sets the return code.
#include <memory>

#include "engine/cases/input_dataset.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/datamgmt/trans/trans_state.h"
#include "engine/programs/program_entries.h"

namespace korva {

namespace trans {

namespace {

using program::Printing;

// The phases after the parameters, with the dataset open; the step ends when one fails.
void run_open(TransState& s, Workspace& W) {
    if (!TRNDIC(s, W)) s.dictionary_incomplete = true;
    if (s.working_length > kCaseRecord) {
        print_message(msg::kTrnRecordTooLong, {s.working_length});
        program::fail_step(Printing::Paged, msg::kTrnRecordTooLong, {s.working_length});
    }
    const int32_t failed = TRNDAT(s, W);
    s.pass_completed = failed == 0;
    if (failed != 0) end_step();
    if (const int32_t passed_over = DSNBAD(s.dataset, W); passed_over != 0)
        print_message(msg::kTrnFilterBad, {passed_over});
    SPACE(3);
    if (s.cases_written == 0) end_step(program::no_case(Printing::Paged, DSNRD(s.dataset, W)));
    if (s.dictionary_incomplete) end_step();
}

void report_bad_cases(const TransState& s, int32_t bad_cases) {
    if (bad_cases <= 0) return;
    print_message(msg::kTrnBadCases, {bad_cases});
    print_message(msg::kTrnBadCasesNote);
    if (s.bad_data == kBadDataMd1 || s.bad_data == kBadDataMd2) print_message(msg::kTrnBadCodes);
}

}  // namespace

}  // namespace trans

void TRANS(Workspace& W, int32_t& rc) {
    rc = 0;
    program::open_centred_program(msg::kTrnHeading, msg::kTrnBanner, msg::kTrnPurpose);
    // The case record is 4 kilobytes: kept off the stack.
    auto s = std::make_unique<trans::TransState>();
    if (!trans::TRNPAR(*s, W)) {
        if (s->opened) CLSDS(s->dataset, 1, W);
        end_step();
    }
    if (s->case_limit == 0) {
        print_message(msg::kTrnNothingDone);
        CLSDS(s->dataset, 1, W);
        return;
    }
    program::run_then_close([&] { trans::run_open(*s, W); }, [&] {
        const int32_t bad_cases = CLSDS(s->dataset, 1, W);
        if (s->pass_completed) trans::report_bad_cases(*s, bad_cases);
    });
}

}  // namespace korva
