// The bad-field lines of BUILD's conversion.
#include "engine/programs/datamgmt/build/build_error_report.h"

#include <string>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/files/format_text.h"

namespace korva::build {

namespace {

// Gathers bad fields into report lines, holding one pending line in the caller's ErrorLine. BLDERR
// prints that line when the case or code changes or when it is full, and only then stores the new
// variable. Nothing is printed on storing, so a run must end with BLDFLS or its last line is lost.
int32_t message_of(int32_t code) {
    switch (code) {
        case kReportBlank: return msg::kBldBlankFields;
        case kReportBad: return msg::kBldBadFields;
        case kReportReplaced: return msg::kBldReplacedFields;
        case kReportWide: return msg::kBldWideFields;
        case kReportCut: return msg::kBldCutFields;
        default: return msg::kBldInnerBlankFields;
    }
}

// The pending line; its format stops where the variables run out.
void print_pending(const ErrorLine& acc) {
    // An empty accumulator prints nothing, so BLDFLS may be called repeatedly, as the conversion
    // does after each case.
    if (acc.count == 0) return;
    std::vector<FormatValue> values;
    if (!acc.continuation) values.emplace_back(acc.case_number);
    for (int32_t i = 0; i < acc.count; ++i) values.emplace_back(acc.variables[size_t(i)]);
    std::vector<std::string> records;
    format_write(message_format(acc.continuation ? msg::kBldMoreFields : message_of(acc.code)),
                 values, records);
    if (!records.empty()) PRTLIN(records[0]);
}

void start(ErrorLine& acc, bool continuation) {
    acc.count = 0;
    acc.continuation = continuation;
}

}  // namespace

void BLDERI(ErrorLine& acc) { start(acc, false); }

void BLDERR(ErrorLine& acc, int32_t case_number, int32_t variable, int32_t code) {
    if (acc.count > 0 && (case_number != acc.case_number || code != acc.code)) {
        print_pending(acc);
        start(acc, false);
    }
    const int32_t capacity = acc.continuation ? kMoreLineVariables : kFirstLineVariables;
    // With seven faults of one kind in a case, the sixth call finds count at 5, prints the first
    // line and starts a continuation that takes variables six and seven.
    if (acc.count == capacity) {
        print_pending(acc);
        start(acc, true);
    }
    // start() leaves the old case and code in place; they count only while count is above zero.
    if (acc.count == 0) {
        acc.case_number = case_number;
        acc.code = code;
    }
    acc.variables[size_t(acc.count++)] = variable;
}

void BLDFLS(ErrorLine& acc) {
    print_pending(acc);
    start(acc, false);
}

}  // namespace korva::build
