// What the three LIST forms share: the choice of the cases to list (the first case, then the
// last of every group of SKIP cases, and always the last case of the data), the case limit,
// full-width lines, the heading block that opens each page and the bound of variable numbers.
#include <cstring>
#include <string>
#include <string_view>

#include "engine/cases/case_reader.h"
#include "engine/cases/case_runs.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/datamgmt/list/list_state.h"

namespace korva::list {

namespace {

// The read threads make each case of a whole line into its working record.
void open_with_read_threads(const ListState& s, Workspace& W) {
    const auto length = size_t(s.record_length);
    open_worked_cases(
        s.dataset, s.record_length,
        [length](const char* record, std::string_view, char* result) {
            std::memcpy(result, record, length);
            return true;
        },
        W);
}

}  // namespace

int32_t next_case(ListState& s, Workspace& W) {
    if (s.cases_read == 0) open_with_read_threads(s, W);
    // SKIP=0 (format form only) lists every case.
    const int32_t group = s.cases_listed == 0 || s.skip == 0 ? 1 : s.skip;
    const TextRef incoming = s.incoming.ref().sub(1, s.record_length);
    int32_t read = 0;
    auto take = [&](const char* working) {
        ++read;
        ++s.cases_read;
        s.record.ref().sub(1, s.record_length).assign(std::string_view(working, incoming.size()));
        return true;
    };
    const CasesEnd end = take_cases(s.dataset, incoming, group, CaseRecord::Fields, W, take);
    if (end == CasesEnd::Failed) return 2;
    if (end == CasesEnd::EndOfData) {
        if (read == 0) return 1;
        // The group's last case read is listed: the data's last case always is.
        s.end_flag = true;
    }
    return 0;
}

bool fits_variable_list(int32_t number) {
    if (number >= -kLargestNumber && number <= kLargestNumber) return true;
    program::fail(program::Printing::Paged, msg::kLstNumberBeyondList, {number, kLargestNumber});
    return false;
}

bool limit_reached(const ListState& s) {
    return s.case_limit >= 0 && s.cases_listed >= s.case_limit;
}

void print_full(TextView text) {
    std::string line(text.str());
    line += '\n';
    line += kNul;
    PRTLIN(line);
}

void open_page(const ListState& s, int32_t first_page, bool& first) {
    HBEGIN(2);
    PAGBRK();
    if (first) program::show(program::Printing::Paged, first_page);
    first = false;
    FixedText<program::kTitleWidth + 1> line;
    line.ref().sub(2, program::kTitleWidth).assign(s.title);
    PRTLIN(line);
    SPACE(2);
}

}  // namespace korva::list
