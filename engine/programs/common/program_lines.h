// Listing lines the analysis programs print alike: a catalogue message used as the layout of
// its items (every record a line), the same inside an error block, and a named section of the
// listing's tree.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "engine/files/format_text.h"

namespace korva::program {

// Message number as the format of items, every record printed as a line.
void show_message(int32_t number, std::span<const FormatValue> items);
// The same inside an error block of level 2; gives 1.
int32_t fail_message(int32_t number, std::span<const FormatValue> items);
// A new section of the level named by message number, with extra after a blank when given.
void open_named_section(int32_t level, int32_t number, std::string_view extra = {});

}  // namespace korva::program
