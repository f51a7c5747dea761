// A named section of the listing's tree, as the analysis programs open it.
#pragma once

#include <cstdint>
#include <string_view>

namespace korva::program {

// A new section of the level named by message number, with extra after a blank when given.
void open_named_section(int32_t level, int32_t number, std::string_view extra = {});

}  // namespace korva::program
