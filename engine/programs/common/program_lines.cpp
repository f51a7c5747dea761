// The named sections over the message catalogue and the markup.
#include "engine/programs/common/program_lines.h"

#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"

namespace korva::program {

void open_named_section(int32_t level, int32_t number, std::string_view extra) {
    int32_t tag = 0;
    int32_t parent = 0;
    TAGNEW(level, tag, parent);
    std::string name = message_text(number);
    if (!extra.empty()) name += " " + std::string(extra);
    SECOUT(tag, level, parent, name, 0, 0);
}

}  // namespace korva::program
