// Listing helpers of REVOV over the message and print services.
#include "engine/programs/revov/revov_lines.h"

#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/program_frame.h"

namespace korva::revov {

// Printing and numbered sections pass straight to the shared program frame, while titled sections
// and heading blocks are assembled here from the tag and listing calls.
void print_layout(std::string_view format, std::span<const FormatValue> values) {
    program::print_layout(format, values);
}

void print_layout(std::string_view format, std::initializer_list<FormatValue> values) {
    program::print_layout(format, std::span<const FormatValue>(values.begin(), values.size()));
}

void open_named_section(int32_t number) { program::open_section(number); }

void open_section(int32_t level, std::string_view title) {
    int32_t tag = 0;
    int32_t parent = 0;
    // TAGNEW supplies the tag and the parent that SECOUT takes, so it has to run first.
    TAGNEW(level, tag, parent);
    SECOUT(tag, level, parent, TextView(title), 0, 0);
}

void heading(int32_t number) { heading(number, {}); }

void heading(int32_t number, std::initializer_list<FormatValue> items) {
    // HBEGIN and HEND enclose the message; leaving between them would keep the heading block open.
    HBEGIN(2);
    program::show(program::Printing::Layout, number, items);
    HEND();
}

}  // namespace korva::revov
