// The listing helpers DADIVU's phases share: messages and fixed layouts printed record by
// record, error blocks, named sections, and the units a run opens and closes.
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/data/logical_units.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/common/reading_unit.h"
#include "engine/programs/scaling/dadivu/dadivu_state.h"

namespace korva::dadivu {

void print_layout(std::string_view format, std::span<const FormatValue> values) {
    program::print_layout(format, values);
}

void print_layout(std::string_view format, std::initializer_list<FormatValue> values) {
    program::print_layout(format, std::span<const FormatValue>(values.begin(), values.size()));
}

void show(int32_t number, std::initializer_list<FormatValue> items) {
    print_layout(message_format(number), items);
}

int32_t fail(int32_t number, std::initializer_list<FormatValue> items) {
    EBEGIN(2);
    show(number, items);
    EEND();
    return 1;
}

void open_section(int32_t level, int32_t number, std::string_view extra) {
    int32_t tag = 0;
    int32_t parent = 0;
    TAGNEW(level, tag, parent);
    std::string name = message_text(number);
    if (!extra.empty()) name += " " + std::string(extra);
    SECOUT(tag, level, parent, name, 0, 0);
}

bool open_for_reading(int32_t unit) { return open_existing_for_reading(unit); }

void close_kept(int32_t unit) {
    bool open = false;
    UISOPN(unit, open);
    if (open) UCLOSE(unit, 'K');
}

}  // namespace korva::dadivu
