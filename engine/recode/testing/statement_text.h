// For recode compiler tests: puts a squeezed statement into the RCCOM statement buffer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/recode/recode_state.h"

namespace korva::testing {

// RCCOM.text := text, blank-filled; returns its last position.
inline int32_t place_recode_statement(std::string_view text) {
    RCCOM.text.fill(' ');
    const size_t n = std::min(text.size(), RCCOM.text.size());
    std::copy_n(text.begin(), n, RCCOM.text.begin());
    RCCOM.length = static_cast<int32_t>(n);
    return RCCOM.length;
}

}  // namespace korva::testing
