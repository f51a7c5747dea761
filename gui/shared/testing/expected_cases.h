// What the reader is to give for the example survey and the fixtures, written by
// testdata/expected_cases.py.
#pragma once

#include <vector>

namespace korva::gui::testing {

struct ExpectedCases {
    const char* names;
    const char* ids;
    std::vector<int> selection;
    std::vector<float> matrix;
    std::vector<int> flags;
    std::vector<float> missing;
    int width;
};

#include "gui/shared/testdata/expected_cases.inc"

}  // namespace korva::gui::testing
