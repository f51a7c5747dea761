// Test helpers: a recording device context handed to the drawing exports.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "anacore/drawing_types.h"
#include "platform/ui/core/recording_dc.h"

namespace anacore_test {

inline anacore_dc* as_arg(korva::ui::Dc& dc) { return reinterpret_cast<anacore_dc*>(&dc); }

using Calls = std::vector<std::string>;

// How many recorded calls begin with prefix.
inline int count_prefix(const Calls& calls, const std::string& prefix) {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
        return c.rfind(prefix, 0) == 0;
    }));
}

}  // namespace anacore_test
