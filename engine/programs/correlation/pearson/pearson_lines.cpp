// How PEARSON writes its listing: formats and catalogue messages written straight to the
// results unit, the page title line and variable identifiers.
#include <string>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/print_fields.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/correlation/pearson/pearson_state.h"

namespace korva::pearson {

// One format can yield several records, as a slash in it starts a new one; they go to the results
// unit in order.
void put(std::string_view format, std::span<const FormatValue> values) {
    std::vector<std::string> records;
    format_write(format, values, records);
    for (const std::string& r : records) write_unit_record(kResultsUnit, r);
}

// The span only borrows the list's array, which lives until the call returns.
void put(std::string_view format, std::initializer_list<FormatValue> values) {
    put(format, std::span<const FormatValue>(values.begin(), values.size()));
}

// The leading 1 is the Fortran carriage control for a new page; the title starts at column 32 of
// the record.
void page_title(const PearsonRun& s) { put("('1',30X,A80)", {s.title.str()}); }

// VARID fills the string's own buffer in place, so the result keeps exactly width characters,
// blanks included.
std::string identifier(int32_t number, int width) {
    std::string text(size_t(width), ' ');
    VARID(number, TextRef(text.data(), width), width, 2, 1);
    return text;
}

void warn_no_correlation(int32_t variable, int32_t missing) {
    std::string id = identifier(variable, 6);
    // An all-blank identifier becomes empty, since npos erases everything.
    id.erase(0, id.find_first_not_of(' '));
    program::show_error(1, msg::kPeaNoCorrelation, {std::string_view(id), missing});
}

}  // namespace korva::pearson
