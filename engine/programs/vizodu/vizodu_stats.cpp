// Group statistics and the split criterion, in double precision over the block sums; group
// records and gains are kept as 4-byte reals.
#include "engine/programs/vizodu/vizodu_stats.h"

#include <cmath>
#include <vector>

#include "engine/programs/vizodu/vizodu_blocks.h"

namespace korva::vizodu {

namespace {

// 2 (W ln W - sum n ln n) over the categories with a count other than 0.
double likelihood(double w, std::span<const double> counts) {
    double sum = 0;
    // Empty categories have to be skipped: log(0) is minus infinity, and 0 times that would turn
    // the whole sum into NaN.
    for (const double n : counts)
        if (n != 0) sum += n * std::log(n);
    // Counts 30 and 10 with W = 40 give 2 (147.555 - 125.062), about 44.99; a group with all its
    // cases in one category gives 0.
    return 2 * (w * std::log(w) - sum);
}

}  // namespace

bool group_statistics(const Run& s, int32_t count, std::span<const double> sums, SubgroupStats& out) {
    out.count = count;
    out.word.assign(size_t(s.nstat2), 0.0);
    out.status = 0;
    const double w = sums[1];
    const double n = count;
    out.word[2] = w;
    switch (s.analysis) {
        case kMean: {
            const double mean = sums[2] / w;
            const double ss = sums[3] - mean * sums[2];
            out.word[3] = mean;
            // The divisor equals w (n - 1) / n, which is n - 1 when the weights are all 1. Cases
            // 1, 2, 3 have sums 3, 6 and 14, hence mean 2, SS 14 - 12 = 2 and variance 2 / 2 = 1.
            out.word[4] = ss / (w - w / n);
            out.word[5] = ss;
            return true;
        }
        case kRegr: {
            const double my = sums[2] / w;
            const double ssy = sums[3] - my * sums[2];
            const double mx = sums[4] / w;
            const double ssx = sums[5] - mx * sums[4];
            const double spxy = sums[6] - my * sums[4];
            const bool spread = ssx > 0;
            const double slope = spread ? spxy / ssx : 0;
            out.word[3] = my;
            out.word[4] = ssy / (w - w / n);
            out.word[5] = mx;
            out.word[6] = ssx / (w - w / n);
            out.word[7] = slope;
            out.word[8] = my - slope * mx;
            out.word[9] = spread && ssy > 0 ? spxy / std::sqrt(ssx * ssy) : 0;
            out.word[10] = ssy - slope * spxy;
            return spread;
        }
        default: {
            // Category k moves from cell k+1 to word k+2. With three categories, cells 2-4 fill
            // words 3-5 and the likelihood quantity goes to word 6.
            for (int32_t k = 1; k <= s.ncat; ++k) out.word[size_t(k + 2)] = sums[size_t(k + 1)];
            out.word[size_t(s.ncat + 3)] = likelihood(w, sums.subspan(2, size_t(s.ncat)));
            return true;
        }
    }
}

GroupRecord first_group(const Run& s, const CodeBlocks& b) {
    std::vector<double> sums(size_t(b.cells));
    for (int32_t c = 1; c < b.cells; ++c) sums[size_t(c)] = b.at(0, c);
    SubgroupStats stats;
    group_statistics(s, b.count[0], sums, stats);
    GroupRecord g = as_group_record(s, stats);
    if (s.analysis == kChi) {
        // Group 1's likelihood quantity is summed in single precision.
        float sum = 0;
        for (int32_t k = 1; k <= s.ncat; ++k) {
            const float n = float(sums[size_t(k + 1)]);
            if (n != 0) sum += n * std::log(n);
        }
        const float w = float(sums[1]);
        // Replaces the value group_statistics worked out in double precision, so this word can
        // differ from that result in its last digits.
        g.word[size_t(s.ncat + 3)] = 2.0f * (w * std::log(w) - sum);
    }
    return g;
}

GroupRecord as_group_record(const Run& s, const SubgroupStats& stats) {
    GroupRecord g;
    g.count = stats.count;
    g.word.assign(size_t(s.nstat2), 0.0f);
    for (int32_t k = 2; k < s.nstat2; ++k) g.word[size_t(k)] = float(stats.word[size_t(k)]);
    // 0 leaves the group open to splitting; SRCTRE later stores the number of its split here, or
    // -1 when no split is found.
    g.status = 0;
    return g;
}

int32_t SRCEVL(Run& s, const CodeBlocks& blocks, bool incremental) {
    const int32_t cells = blocks.cells;
    const SplitRecord& r = s.split;
    const auto add = [&](int32_t code_index) {
        const int32_t b = block_of(s, code_index);
        s.running_count += blocks.count[size_t(b)];
        for (int32_t c = 1; c < cells; ++c) s.running[size_t(c)] += blocks.at(b, c);
    };
    // The running sums stay in Run between calls. A list with m = 1 starts them afresh even when
    // incremental is set; otherwise only the last code is added, so a caller must raise m one at a
    // time, without skipping or repeating a step.
    if (r.m == 1 || !incremental) {
        s.running_count = 0;
        s.running.assign(size_t(cells), 0.0);
        for (int32_t i = 0; i < r.m; ++i) add(r.codes[size_t(i)]);
    } else {
        add(r.codes[size_t(r.m - 1)]);
    }
    const int32_t nl = s.running_count;
    const int32_t nr = blocks.count[0] - nl;
    // The running sums are already up to date here, so a rejected partition does not disturb the
    // next incremental call. The gain, s.left and s.right keep their earlier values.
    if (nl < s.min_cases || nr < s.min_cases) return 1;
    std::vector<double> rest(static_cast<size_t>(cells));
    for (int32_t c = 1; c < cells; ++c) rest[size_t(c)] = blocks.at(0, c) - s.running[size_t(c)];
    if (!group_statistics(s, nl, s.running, s.left)) return 1;
    if (!group_statistics(s, nr, rest, s.right)) return 1;
    const int32_t v = s.variation_word();
    const double gain = s.parent.word[size_t(v)] - s.left.word[size_t(v)] - s.right.word[size_t(v)];
    // Rounding to 4 bytes comes before the threshold test, so the decision rests on the same value
    // that is recorded. Both subgroups are filled for result 2 as well, which SRCTRE needs when it
    // makes a prescribed split below the threshold.
    s.split.gain = float(gain);
    return double(s.split.gain) < s.explained ? 2 : 0;
}

}  // namespace korva::vizodu
