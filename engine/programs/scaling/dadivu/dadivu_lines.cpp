// The listing helpers DADIVU's phases share: messages and fixed layouts printed record by
// record, error blocks, named sections, and the units a run opens and closes.
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/files/logical_units.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/common/program_lines.h"
#include "engine/programs/common/reading_unit.h"
#include "engine/programs/scaling/dadivu/dadivu_state.h"

namespace korva::dadivu {

void print_layout(std::string_view format, std::span<const FormatValue> values) {
    program::print_layout(format, values);
}

void print_layout(std::string_view format, std::initializer_list<FormatValue> values) {
    program::print_layout(format, std::span<const FormatValue>(values.begin(), values.size()));
}

void open_section(int32_t level, int32_t number, std::string_view extra) {
    program::open_named_section(level, number, extra);
}

bool open_for_reading(int32_t unit) { return open_existing_for_reading(unit); }

void close_kept(int32_t unit) {
    bool open = false;
    UISOPN(unit, open);
    if (open) UCLOSE(unit, 'K');
}

}  // namespace korva::dadivu
