// The files of the CHECK and CONCHECK agreement tests in this directory: the random dataset,
// the setups and what the awk reading of the fields expects.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace korva::jobtest {

inline const std::string kAgreement = std::string(KORVA_SOURCE_DIR) + "/tests/programs/check/";

// The lines of file name in this directory, without their line ends.
inline std::vector<std::string> agreement_lines(const std::string& name) {
    std::ifstream in(kAgreement + name, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace korva::jobtest
