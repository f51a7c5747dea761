// CORRECT: applies correction statements to the cases of a dataset and writes the corrected
// dataset with its dictionary copied unchanged. The frame prints the heading, reads the filter,
// title and parameters, opens the dataset and places the identification variables before the
// matching pass.
#include <memory>
#include <string>

#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/datamgmt/correct/correct_state.h"
#include "engine/programs/program_entries.h"

namespace korva {

namespace {

using correct::CorrectState;

void print_heading() {
    PAGBRK();
    HBEGIN(3);
    PRTLIN("          " + message_text(msg::kCrrHeading));
    HEND();
    PRTLIN("0         " + message_text(msg::kCrrBanner));
    PRTLIN("          " + message_text(msg::kCrrUnderline));
    SPACE(1);
}

// The empty case of a check-only run: 4096 characters, or up to the end of the dictionary's
// last field when that is further.
void make_empty_case(CorrectState& s, Workspace& W) {
    int64_t length = correct::kCheckOnlyCase;
    for (int32_t k = 1; k <= s.variable_count; ++k)
        length = std::max<int64_t>(length, int64_t(VARLOC(s.dataset, W, k)) +
                                               VARWID(s.dataset, W, k) - 1);
    s.empty_case.assign(size_t(length), kBlank);
}

}  // namespace

void CORRECT(Workspace& W, int32_t& rc) {
    rc = 0;
    print_heading();
    // The statement and case identifiers and the variable list: kept off the stack.
    auto s = std::make_unique<CorrectState>();
    program::RunTitle title;
    int32_t status = 0;
    RDFILT(title, W, s->options.filter, status);
    if (status != 0) end_step();
    SPACE(1);
    print_message(msg::kCrrTitle, {title.str()});
    SPACE(1);
    if (correct::CRRPAR(s->options) != 0 || correct::CRROPN(*s, W) != 0) end_step();
    if (!correct::find_identifiers(*s, W)) {
        CLSDS(s->dataset, 1, W);
        end_step();
    }
    program::open_section(msg::kCrrStatementSection);
    HBEGIN(2);
    print_message(msg::kCrrStatementHeading);
    HEND();
    SPACE(1);
    if (s->options.max_cases == 0) make_empty_case(*s, W);
    correct::run_pass(*s, W);
}

}  // namespace korva
