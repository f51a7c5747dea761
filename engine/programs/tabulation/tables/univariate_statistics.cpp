// The univariate statistics by the grouped formulas: categories are codes with bounds code - 0.5
// and code + 0.5; the variance's small-sample correction uses the unweighted count.
#include "engine/programs/tabulation/tables/univariate_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace korva::tables {

namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

struct Category {
    int32_t code;
    double f;
};

// The cut point at position t (integer part i, fraction frac) among the base categories, the
// search starting at category from with c the sum before it; from and c advance.
double cut_at(const std::vector<Category>& base, double t, int64_t i, double frac, std::size_t& from,
              double& c) {
    for (; from < base.size(); ++from) {
        if (c + base[from].f >= double(i)) break;
        c += base[from].f;
    }
    if (from == base.size()) return base.empty() ? 0 : base.back().code;
    const double x = base[from].code, f = base[from].f;
    const double through = c + f;
    if (through > double(i)) return x + 0.5 + (t - 0.5 - through) / f;
    const double next = from + 1 < base.size() ? base[from + 1].code : x;
    if (frac == 0) return x + 0.5 - 0.5 / f;
    return x + frac * (next - x);
}

}  // namespace

UnivariateStatistics univariate_statistics(const CurrentTable& table, const TableRequest& r,
                                           int32_t missing, std::array<float, 10>& cuts) {
    UnivariateStatistics u;
    const bool md1 = missing == kMd1Only || missing == kBoth;
    const bool md2 = missing == kMd2Only || missing == kBoth;
    u.low = r.row_low;
    u.high = r.row_high;
    u.excluded = r.flag(kMdRow) && md1 ? r.row_md1 : kAbsentMd1;
    int32_t window_low = r.row_low, window_high = r.row_high;
    if (md2 && r.row_md2 != kAbsentMd2) {
        if (r.row_md2 < 0) window_low = std::max(window_low, r.row_md2 + 1);
        else window_high = std::min(window_high, r.row_md2 - 1);
    }
    const int32_t base_md1 = md1 ? r.row_md1 : kAbsentMd1;
    auto in_base = [&](int32_t code) {
        return u.valid(code) && code >= window_low && code <= window_high && code != base_md1;
    };
    std::vector<Category> base;
    double best = 0;
    int32_t mode_code = 0;
    for (int32_t k = 0; k < table.key_count; ++k) {
        const std::size_t i = std::size_t(k);
        const int32_t code = table.key[i];
        u.tu += table.count[i];
        u.tw += table.weighted[i];
        if (!u.valid(code)) continue;
        u.vu += table.count[i];
        u.vw += table.weighted[i];
        if (!in_base(code)) continue;
        u.su += table.count[i];
        u.sw += table.weighted[i];
        base.push_back(Category{code, double(table.weighted[i])});
        if (double(table.weighted[i]) > best) {
            best = double(table.weighted[i]);
            mode_code = code;
        }
    }
    u.mode = double(float(mode_code) / float(r.row_scale));
    const double sw = double(u.sw), su = double(u.su);
    const int32_t q = r.ntil;

    // Minimum and maximum over all categories within the window and not the MD1 code.
    bool low_found = false, high_found = false;
    for (int32_t k = 0; k < table.key_count && !low_found; ++k) {
        const int32_t code = table.key[std::size_t(k)];
        if (code >= window_low && code != base_md1) {
            u.minimum = code;
            low_found = true;
        }
    }
    for (int32_t k = table.key_count - 1; k >= 0 && !high_found; --k) {
        const int32_t code = table.key[std::size_t(k)];
        if (code <= window_high && code != base_md1) {
            u.maximum = code;
            high_found = true;
        }
    }
    if (!low_found || !high_found) u.minimum = u.maximum = 0;
    if (u.sw < 1) {
        // No case in the base: no statistic has a value.
        u.mode = u.median = u.mean = u.variance = u.sd = u.skewness = u.kurtosis = u.cv = kNoValue;
        return u;
    }

    // Median: the grouped median; at an exact half it is the mid-point of the two codes.
    {
        const int64_t h = (u.sw + 1) / 2;
        double c = 0;
        for (std::size_t k = 0; k < base.size(); ++k) {
            c += base[k].f;
            if (c < double(h)) continue;
            const double x = base[k].code, f = base[k].f;
            if (c == double(h)) {
                if ((sw + 1) * 0.5 == double(h)) u.median = x + 0.5 - 0.5 / f;
                else u.median = (x + (k + 1 < base.size() ? base[k + 1].code : x)) * 0.5;
            } else {
                u.median = x + 0.5 + ((sw + 1) * 0.5 - 0.5 - c) / f;
            }
            break;
        }
    }
    if (q > 1 && q <= u.sw) {
        std::size_t from = 0;
        double c = 0;
        for (int32_t k = 1; k < q; ++k) {
            const double t = (sw + 1) * k / q;
            const int64_t i = ((u.sw + 1) * k) / q;
            cuts[std::size_t(k - 1)] = float(cut_at(base, t, i, t - double(i), from, c));
        }
        u.ntiles_done = true;
    }
    // In double precision: a single-precision sum of many large codes is off in the digits
    // that the mean, the coefficient of variation and the moments about it print.
    double sum = 0;
    for (const Category& c : base) sum += double(c.code) * double(c.f);
    u.mean = sum / sw;
    // The moments have no value without a second case (their divisors count the unweighted
    // cases less 1, 2 and 3), and the skewness and kurtosis none without a spread (0/0).
    u.variance = u.sd = u.skewness = u.kurtosis = kNoValue;
    if (u.sw > 1) {
        double m2 = 0, m3 = 0, m4 = 0;
        for (const Category& c : base) {
            const double d = c.code - u.mean;
            m2 += c.f * d * d;
            m3 += c.f * d * d * d;
            m4 += c.f * d * d * d * d;
        }
        const double c2 = sw - sw / su;
        if (c2 > 0) {
            u.variance = m2 / c2;
            u.sd = std::sqrt(u.variance);
            const float c3 = float((sw - 2 * sw / su) * u.variance * u.sd);
            if (c3 > 0) u.skewness = m3 / c3;
            const float c4 = float((sw - 3 * sw / su) * u.variance * u.variance);
            if (c4 > 0) u.kurtosis = m4 / c4 - 3;
        }
    }
    u.cv = u.mean != 0 ? u.sd * 100 / u.mean : 1e16;
    if (u.ntiles_done) {
        for (int32_t k = 0; k + 1 < q; ++k) {
            float& cut = cuts[std::size_t(k)];
            if (cut < float(u.minimum)) cut = float(u.minimum);
            if (cut > float(u.maximum)) cut = float(u.maximum);
        }
    }
    return u;
}

}  // namespace korva::tables
