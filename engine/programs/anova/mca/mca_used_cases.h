// A tested block of MCA's case file, as the walkers of the analysis pass share it: its cases
// used, in case order, with the dependent value's deviation about the shift, the weight
// (weighted analyses only) and the category of each predictor, predictor by predictor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korva::mca {

struct UsedCases {
    std::size_t count = 0;
    std::vector<double> d;
    std::vector<float> w;
    std::vector<std::int32_t> category;  // predictor i's at i * room
    std::size_t room = 0;                // the cases the arrays have room for
};

}  // namespace korva::mca
