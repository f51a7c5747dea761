// The forward selection both analysis paths share: the candidate list, the variables selected
// so far in selection order, and the inverse of the total covariance over them, bordered by one
// variable at a time (DSBORD). The paths differ only in their criterion.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/programs/zovuruz/zovuruz_stats.h"

namespace korva::zovuruz {

class Selection {
public:
    // n variables, at most steps of them selected; total the covariance matrix of all n.
    Selection(const Square& total, int32_t n, int32_t steps);

    int32_t size() const { return int32_t(selected_.size()); }
    const std::vector<int32_t>& selected() const { return selected_; }  // indices from 1
    const Square& inverse() const { return inv_; }
    const Square& previous() const { return old_; }
    int32_t remaining() const { return int32_t(candidates_.size()); }

    // The inverse over the selected variables and v (order size() + 1) into inv; false when v
    // is singular against them.
    bool bordered(int32_t v, Square& inv) const;
    // The candidate of largest criterion(v, inv with v), the later among equals, or the only
    // candidate left; 0 when a candidate tried is singular.
    int32_t choose(const std::function<double(int32_t, const Square&)>& criterion) const;
    // Takes v (a candidate) as the next selected variable with its bordered inverse; false when
    // singular. The inverse before the step stays as previous() until keep_step.
    bool take(int32_t v);
    // The step's inverse becomes the one the next step borders.
    void keep_step() { old_ = inv_; }

private:
    const Square& total_;
    std::vector<int32_t> candidates_;
    std::vector<int32_t> selected_;
    Square inv_, old_;
};

}  // namespace korva::zovuruz
