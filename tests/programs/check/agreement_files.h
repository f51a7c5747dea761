// The files of the CHECK and CONCHECK agreement tests in this directory: the random dataset,
// the setups and what the awk reading of the fields expects.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/line_ends.h"

namespace korva::jobtest {

inline const std::string kAgreement = std::string(KORVA_SOURCE_DIR) + "/tests/programs/check/";

// The lines of file name in this directory, without their line ends.
inline std::vector<std::string> agreement_lines(const std::string& name) {
    std::ifstream in(kAgreement + name, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return split_lines(text);
}

}  // namespace korva::jobtest
