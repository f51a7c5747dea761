// The mean of values the data table keeps in single precision, as the file wrote them: each
// value is taken as the shortest decimal that reads back as it (what a data file of up to seven
// significant digits held), and the decimals are summed exactly. The mean of centred data is
// then 0 where the file's values sum to 0, not the rounding of each value to single precision
// summed. Values too many or too far apart in scale to sum exactly are summed in long double.
#pragma once

#include <cstdint>

namespace korva::gui {

class DecimalMean {
public:
    void Add(float value);
    int64_t Count() const { return count_; }
    // The mean of the values added (NaN when none was).
    double Mean() const;

private:
    bool exact_ = true;
    __int128 units_ = 0;  // the sum in units of 10^exponent_
    int exponent_ = 0;
    long double approximate_ = 0;
    int64_t count_ = 0;
};

}  // namespace korva::gui
