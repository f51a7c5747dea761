// The listing helpers REVOV's phases share: catalogue messages shown or printed as lines,
// errors and warnings in their blocks, the program's own layouts, and named sections.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "engine/files/format_text.h"

namespace korva::revov {

void show(int32_t number, std::initializer_list<FormatValue> items = {});
void show_values(int32_t number, std::span<const FormatValue> items);
void show_line(int32_t number);
// Message in an error block of level 2; result 1.
int32_t fail(int32_t number, std::initializer_list<FormatValue> items = {});
int32_t fail_line(int32_t number);
// Message in a block of the level (1 warnings, 2 errors) without failing.
void warn(int32_t level, int32_t number, std::initializer_list<FormatValue> items = {});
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
