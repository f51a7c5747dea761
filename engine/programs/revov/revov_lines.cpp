// Listing helpers of REVOV over the message and print services.
#include "engine/programs/revov/revov_lines.h"

#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/program_frame.h"

namespace korva::revov {

void print_layout(std::string_view format, std::span<const FormatValue> values) {
    program::print_layout(format, values);
}

void print_layout(std::string_view format, std::initializer_list<FormatValue> values) {
    program::print_layout(format, std::span<const FormatValue>(values.begin(), values.size()));
}

void show_values(int32_t number, std::span<const FormatValue> items) {
    program::print_layout(message_format(number), items);
}

void show(int32_t number, std::initializer_list<FormatValue> items) {
    show_values(number, std::span<const FormatValue>(items.begin(), items.size()));
}

void show_line(int32_t number) { print_message_line(number); }

int32_t fail(int32_t number, std::initializer_list<FormatValue> items) {
    warn(2, number, items);
    return 1;
}

int32_t fail_line(int32_t number) {
    EBEGIN(2);
    show_line(number);
    EEND();
    return 1;
}

void warn(int32_t level, int32_t number, std::initializer_list<FormatValue> items) {
    EBEGIN(level);
    show(number, items);
    EEND();
}

void open_named_section(int32_t number) { program::open_section(number); }

void open_section(int32_t level, std::string_view title) {
    int32_t tag = 0;
    int32_t parent = 0;
    TAGNEW(level, tag, parent);
    SECOUT(tag, level, parent, TextView(title), 0, 0);
}

void heading(int32_t number) { heading(number, {}); }

void heading(int32_t number, std::initializer_list<FormatValue> items) {
    HBEGIN(2);
    show(number, items);
    HEND();
}

}  // namespace korva::revov
