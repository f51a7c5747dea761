// A plain weighted isotonic (non-decreasing) fit by pooling adjacent violators: the reference
// the scaling's monotone regression and the recomputed stress of the job tests are held to.
#pragma once

#include <cstddef>
#include <vector>

namespace korva::dadivu::testing {

inline std::vector<double> pooled_fit(const std::vector<double>& y, const std::vector<double>& w) {
    std::vector<double> v, ww;
    std::vector<std::size_t> size;
    for (std::size_t i = 0; i < y.size(); ++i) {
        v.push_back(y[i]);
        ww.push_back(w[i]);
        size.push_back(1);
        while (v.size() > 1 && v[v.size() - 2] >= v.back()) {
            const std::size_t k = v.size() - 1;
            v[k - 1] = (v[k - 1] * ww[k - 1] + v[k] * ww[k]) / (ww[k - 1] + ww[k]);
            ww[k - 1] += ww[k];
            size[k - 1] += size[k];
            v.pop_back();
            ww.pop_back();
            size.pop_back();
        }
    }
    std::vector<double> out;
    for (std::size_t b = 0; b < v.size(); ++b) out.insert(out.end(), size[b], v[b]);
    return out;
}

}  // namespace korva::dadivu::testing
