// IMPEX's page control (IXPAGE) and case listing (IXCASE): a listing of cases starts each page
// with the run title and the identifiers of the output variables.
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/case_value_lines.h"
#include "engine/programs/impex/impex_state.h"

namespace korva {

namespace {
// Keeps the count of lines on a case listing page in IXPAR.line_counter. IXPAGE is called with the
// number of lines about to be printed, before they are printed, and starts a headed page when they
// would not fit; IXCASE does so for the value lines of a case.
constexpr int32_t kPageLines = 55;
}

void IXPAGE(int32_t n) {
    // The lines must fit as a block: 5 more after 50 make 55 and stay, 5 more after 51 start a
    // page.
    if (IXPAR.page_headings && IXPAR.object == impex::kData && n + IXPAR.line_counter > kPageLines &&
        IXPAR.case_listing != 0) {
        if (!IXPAR.cases_section) {
            program::open_section(msg::kImpCasesSection);
            IXPAR.cases_section = true;
        }
        PAGBRK();
        HBEGIN(2);
        print_message(msg::kImpCasesTitle, {IXPAR.title.str()});
        HEND();
        SPACE(2);
        IXPAR.line_counter = 4;
        if (IXVARS.count > 0) {
            const auto numbers = std::span<const int16_t>(IXVARS.numbers.data(), size_t(IXVARS.count));
            for (const std::string& line :
                 program::identifier_lines(message_text(msg::kImpVariablesLabel), numbers)) {
                PRTLIN(TextView(line));
                ++IXPAR.line_counter;
            }
            SPACE(1);
            ++IXPAR.line_counter;
        }
    }
    // Counted with or without a new page, so the caller must then print n lines.
    IXPAR.line_counter += n;
}

void IXCASE(std::string_view label, int32_t case_number, TextView record, int32_t dataset,
            Workspace& W, int32_t count) {
    // Rounds up to whole lines, so a partly filled last line is reserved too.
    IXPAGE((count - 1) / program::kValuesPerLine + 1);
    for (const std::string& line :
         program::case_value_lines(label, case_number, record, dataset, W, count))
        PRTLIN(TextView(line));
}

}  // namespace korva
