// ZOVURUZ's listing helpers: messages and the program's own layouts printed as listing lines,
// error and warning blocks of one message each, and sections named by a message.
#include <algorithm>
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/zovuruz/zovuruz_state.h"

namespace korva::zovuruz {

// The layout text is handed over as it stands, and the number of values is known only at run time,
// unlike in print_layout below.
void print_values(std::string_view format, std::span<const FormatValue> values) {
    program::print_layout(format, values);
}

void print_layout(std::string_view format, std::initializer_list<FormatValue> values) {
    print_values(format, std::span<const FormatValue>(values.begin(), values.size()));
}

void show(int32_t number, std::initializer_list<FormatValue> items) {
    program::show(program::Printing::Paged, number, items);
}

void show_values(int32_t number, std::span<const FormatValue> items) {
    print_values(message_format(number), items);
}

// Returns 1, the callers' error result, so a check can report and leave in one statement.
int32_t fail(int32_t number, std::initializer_list<FormatValue> items) {
    program::fail(program::Printing::Paged, number, items);
    return 1;
}

// EBEGIN and EEND must stay paired around the message; nothing is returned, so the caller goes on.
void warn(int32_t number, std::initializer_list<FormatValue> items) {
    EBEGIN(1);
    show(number, items);
    EEND();
}

void open_section(int32_t number) { program::open_section(number); }

// The message's own layout takes the first 20 labels and continuation lines take the rest, 20 at a
// time: 45 labels print as 20, 20 and 5. The min keeps first() within a shorter or empty list.
void show_labels(int32_t number, std::span<const FormatValue> labels) {
    constexpr size_t kPerLine = 20;
    show_values(number, labels.first(std::min(labels.size(), kPerLine)));
    for (size_t first = kPerLine; first < labels.size(); first += kPerLine)
        print_values("(21X,20(1X,A4))", labels.subspan(first, std::min(kPerLine, labels.size() - first)));
}

}  // namespace korva::zovuruz
