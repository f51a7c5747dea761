// The forward selection of variables by a criterion over the bordered inverse.
#include "engine/programs/zovuruz/zovuruz_selection.h"

#include <algorithm>

namespace korva::zovuruz {

// Only a reference to total is kept, so the matrix must outlive the selection.
Selection::Selection(const Square& total, int32_t n, int32_t steps)
    : total_(total), inv_(steps), old_(steps) {
    for (int32_t v = 1; v <= n; ++v) candidates_.push_back(v);
}

bool Selection::bordered(int32_t v, Square& inv) const {
    const int32_t p = size();
    std::vector<double> b(static_cast<size_t>(p));
    for (int32_t k = 0; k < p; ++k) b[size_t(k)] = total_(selected_[size_t(k)], v);
    // Borders old_, not inv_: after a take, keep_step must run first, or p counts one variable
    // more than old_ covers.
    return DSBORD(p, old_, b, total_(v, v), inv);
}

int32_t Selection::choose(const std::function<double(int32_t, const Square&)>& criterion) const {
    // The last candidate is returned untried, so its singularity shows only in take.
    if (candidates_.size() == 1) return candidates_.front();
    Square inv(inv_.n);
    double best = 0;
    int32_t chosen = candidates_.front();
    for (const int32_t v : candidates_) {
        if (!bordered(v, inv)) return 0;
        const double c = criterion(v, inv);
        // Criteria 2, 5, 5 pick the third candidate; if all are negative or NaN, the first stands.
        if (c >= best) {
            best = c;
            chosen = v;
        }
    }
    return chosen;
}

bool Selection::take(int32_t v) {
    if (!bordered(v, inv_)) return false;
    // Erasing end() is undefined, so v must still be a candidate, never the 0 of a failed choose.
    candidates_.erase(std::find(candidates_.begin(), candidates_.end(), v));
    selected_.push_back(v);
    return true;
}

}  // namespace korva::zovuruz
