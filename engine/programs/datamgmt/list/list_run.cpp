// LIST: prints the values of selected variables of a dataset case by case, in columns, in
// continuous lines or as a format statement lays them out. This frame orders the phases, closes
// the dataset on every path after it was opened and sets the return code.
#include <memory>

#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/datamgmt/list/list_state.h"
#include "engine/programs/program_entries.h"

namespace korva {

namespace {

using program::Printing;

int32_t run_form(list::ListState& s, Workspace& W) {
    if (s.selection == list::kFormatStatement) return list::LSTFMT(s, W);
    if (s.form == list::kLineForm) return list::LSTLIN(s, W);
    return list::LSTCOL(s, W);
}

}  // namespace

void LIST(Workspace& W, int32_t& rc) {
    rc = 0;
    program::open_centred_program(msg::kLstHeading, msg::kLstBanner, msg::kLstForms);
    // The two case records are 20 kilobytes: kept off the stack.
    auto s = std::make_unique<list::ListState>();
    int32_t status = 0;
    RDFILT(s->title, W, s->filter, status);
    if (status != 0) end_step();
    program::show(Printing::Paged, msg::kLstTitle, {s->title.str()});

    int32_t dictionary_option = 0;
    if (list::LSTPRM(*s, dictionary_option) != 0) end_step();
    if (s->case_limit == 0) {
        program::show(Printing::Paged, msg::kLstNothingListed);
        return;
    }
    const int32_t opened = list::LSTOPN(*s, W, dictionary_option);
    if (opened != 0) {
        if (opened == 1) CLSDS(s->dataset, 1, W);
        end_step();
    }
    int32_t tag = 0;
    int32_t parent = 0;
    TAGNEW(3, tag, parent);
    SECOUT(tag, 3, parent, message_text(msg::kLstSection), 0, 0);

    if (run_form(*s, W) != 0) {
        CLSDS(s->dataset, 1, W);
        end_step();
    }
    if (const int32_t passed_over = DSNBAD(s->dataset, W); passed_over != 0) {
        SPACE(2);
        program::show(Printing::Paged, msg::kLstFilterBad, {passed_over});
    }
    if (const int32_t bad = CLSDS(s->dataset, 1, W); bad > 0) {
        SPACE(3);
        program::show(Printing::Paged, msg::kLstBadDataCases, {bad});
    }
}

}  // namespace korva
