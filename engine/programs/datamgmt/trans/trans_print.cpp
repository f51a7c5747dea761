// TRNLST: the data listing of TRANS, a page heading with the output variables' identifiers and
// the values of each case ten to a line.
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/case_value_lines.h"
#include "engine/programs/datamgmt/trans/trans_state.h"

namespace korva::trans {

namespace {

constexpr int32_t kPageLines = 55;

void print_page_heading(TransState& s) {
    PAGBRK();
    HBEGIN(2);
    print_message(msg::kTrnValuesTitle, {s.title.str()});
    HEND();
    SPACE(2);
    s.line_counter = 1;
    const auto numbers = std::span<const int16_t>(s.numbers.data(), size_t(s.count));
    for (const std::string& line :
         program::identifier_lines(message_text(msg::kTrnVariablesLabel), numbers)) {
        PRTLIN(TextView(line));
        ++s.line_counter;
    }
    SPACE(1);
    ++s.line_counter;
}

}  // namespace

void TRNLST(TransState& s, Workspace& W, int32_t case_number) {
    if (s.line_counter > kPageLines) print_page_heading(s);
    for (const std::string& line : program::case_value_lines(
             message_text(msg::kTrnCaseLabel), case_number, s.record.view(), s.dataset, W, s.count)) {
        PRTLIN(TextView(line));
        ++s.line_counter;
    }
}

}  // namespace korva::trans
