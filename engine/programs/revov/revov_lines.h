// The listing helpers REVOV's phases share: the program's own layouts, named sections and
// headings (its messages go through program_frame.h's show and fail).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "engine/files/format_text.h"

namespace korva::revov {

// A format of the program's own written with values, every record printed.
void print_layout(std::string_view format, std::span<const FormatValue> values);
void print_layout(std::string_view format, std::initializer_list<FormatValue> values = {});
// A section of level 3 named by the message's text.
void open_named_section(int32_t number);
// A section of the level (0: the current one) titled by text.
void open_section(int32_t level, std::string_view title);
// A heading block of level 2 holding the message.
void heading(int32_t number);
void heading(int32_t number, std::initializer_list<FormatValue> items);

}  // namespace korva::revov
