// Helpers of the job tests that read back a matrix file: its records without line ends, and
// every matrix it holds, through the matrix-file reader.
#pragma once

#include <string>
#include <vector>

#include "engine/programs/common/matrix_cards.h"
#include "platform/line_ends.h"

namespace korva::jobtest {

inline std::vector<std::string> lines_of(const std::string& text) { return split_lines(text); }

// Every matrix of a matrix file.
inline std::vector<matrix::Matrix> matrices_of(const std::string& file) {
    const std::vector<std::string> cards = lines_of(file);
    std::size_t next = 0;
    const matrix::CardSource source = [&](std::string& card) {
        if (next >= cards.size()) return false;
        card = cards[next++];
        return true;
    };
    std::vector<matrix::Matrix> out;
    for (;;) {
        matrix::Matrix m;
        if (matrix::read_matrix(source, {200, 40000}, m) != matrix::kRead) break;
        out.push_back(m);
    }
    return out;
}

}  // namespace korva::jobtest
