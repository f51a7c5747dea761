// SRCBST: the best split of one group. For every predictor the usable codes, their order
// (type F by keys from the group's data), the candidate partitions of its type, the predictor's
// best gain and its share of the total variation; then the choice by rank and gain. With a
// trace, each step is listed.
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/record_sort.h"
#include "engine/files/little_endian.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/vizodu/vizodu_blocks.h"
#include "engine/programs/vizodu/vizodu_stats.h"
#include "engine/programs/vizodu/vizodu_tree.h"

namespace korva::vizodu {

namespace {

// Finds the split of one group that gains most, predictor by predictor. SRCBST loads the group's
// statistics into the parent, lists the codes that occur in the group, has them ordered when the
// type is free, and hands the list to the candidate search. That search works in the run's current
// split record, which SRCEVL evaluates in place, so the record is overwritten by each predictor
// and the winner is kept apart in the table of final splits. The code blocks must already hold the
// group named in the current split.
constexpr char kTypeLetters[] = {' ', 'M', 'F', 'S'};
// Lines a detail header needs left on the page.
constexpr int32_t kMeanDetailLines = 5;
constexpr int32_t kRegrDetailLines = 4;

// |sum over k of n_k(c) ln(n_k(c) W(o) / (n_k(o) W(c)))|, terms with a count 0 left out.
double category_distance(const Run& s, const CodeBlocks& b, int32_t c, std::span<const double> other,
                         double other_w) {
    // Cell 1 of a block is the code's total and cell k + 1 its amount in category k. With 30 and
    // 10 against 50 and 50, the sum is 30 ln 1.5 + 10 ln 0.5, about 5.2.
    const int32_t block = block_of(s, c);
    double sum = 0;
    for (int32_t k = 1; k <= s.ncat; ++k) {
        const double n = b.at(block, k + 1);
        const double o = other[size_t(k)];
        // A zero on either side would put 0 into the logarithm or the divisor.
        if (n == 0 || o == 0) continue;
        sum += n * std::log(n * other_w / (o * b.at(block, 1)));
    }
    return std::fabs(sum);
}

// Position (from 0) of the listed code farthest from the reference by distance; first on ties.
template <typename Distance>
size_t pivot(const std::vector<int32_t>& list, Distance distance) {
    size_t best = 0;
    // Starts below any distance, so that a list whose distances are all 0 still yields its first
    // code.
    double far = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        const double d = distance(list[i]);
        if (d > far) {
            far = d;
            best = i;
        }
    }
    return best;
}

// Keys of type F, then the list sorted by them.
void order_free(const Run& s, const CodeBlocks& b, std::vector<int32_t>& list) {
    // The order decides which partitions can be tried at all, because the search only cuts the
    // list in two at one place. Codes that behave alike must therefore get keys close together.
    std::vector<float> keys(list.size());
    switch (s.analysis) {
        case kMean:
            for (size_t i = 0; i < list.size(); ++i) keys[i] = float(b.at(block_of(s, list[i]), 4));
            break;
        case kRegr: {
            // Value at mx of the code's own straight line, with cell 10 as the constant and cell 9
            // as the slope.
            const auto line_at = [&](int32_t c, double mx) {
                const int32_t k = block_of(s, c);
                return b.at(k, 10) + b.at(k, 9) * mx;
            };
            const double my = s.parent.word[3], mx = s.parent.word[5];
            // The pivot is the code whose line, taken at the group's mx, lies farthest from the
            // group's my. The other codes are then keyed by how far their lines pass from the
            // pivot's own point, cells 7 and 8 of its block.
            const size_t p = pivot(list, [&](int32_t c) { return std::fabs(my - line_at(c, mx)); });
            const int32_t star = block_of(s, list[p]);
            for (size_t i = 0; i < list.size(); ++i)
                keys[i] = i == p ? 0.0f
                                 : float(std::fabs(b.at(star, 7) - line_at(list[i], b.at(star, 8))));
            break;
        }
        default: {
            std::vector<double> group(size_t(s.ncat) + 1);
            // The group's words sit one place higher than the cells of a code block: category k is
            // word k + 2 here and cell k + 1 there, and the total is word 2 against cell 1.
            for (int32_t k = 1; k <= s.ncat; ++k) group[size_t(k)] = s.parent.word[size_t(k + 2)];
            const size_t p = pivot(list, [&](int32_t c) {
                return category_distance(s, b, c, group, s.parent.word[2]);
            });
            const int32_t star = block_of(s, list[p]);
            std::vector<double> pivot_counts(size_t(s.ncat) + 1);
            for (int32_t k = 1; k <= s.ncat; ++k) pivot_counts[size_t(k)] = b.at(star, k + 1);
            // The pivot's key is set to 0 outright. The others are absolute values, so none can
            // fall below it.
            for (size_t i = 0; i < list.size(); ++i)
                keys[i] = i == p ? 0.0f
                                 : float(category_distance(s, b, list[i], pivot_counts, b.at(star, 1)));
        }
    }
    // The sort works on byte records, so the keys go in as 4-byte reals with the code indexes as
    // companion. Only the reordered indexes are read back.
    std::vector<std::byte> records(keys.size() * 4), companion(list.size() * 4);
    for (size_t i = 0; i < keys.size(); ++i) {
        store_f32(records.data() + 4 * i, keys[i]);
        store_i32(companion.data() + 4 * i, list[i]);
    }
    IDSORT(records, int(keys.size()), 4, 1, 4, kSortKeyReal, companion, 4);
    for (size_t i = 0; i < list.size(); ++i) list[i] = load_i32(companion.data() + 4 * i);
}

void trace_predictor(const Run& s, const Predictor& p, const std::vector<int32_t>& list) {
    const std::string id = identifier(s.vars[size_t(p.position - 1)]);
    program::show(program::Printing::Layout, msg::kVizSearchPredictor,
                  {std::string_view(id), std::string_view(s.names[size_t(p.position - 1)]), p.type,
                   std::string_view(&kTypeLetters[p.type], 1)});
    std::vector<int32_t> values;
    for (const int32_t c : list) values.push_back(s.codes[size_t(c)]);
    print_with_codes(message_text(msg::kVizSearchCodes), values);
}

class DetailTrace {
public:
    explicit DetailTrace(const Run& s) : s_(s) {}
    // Lists the candidate from the run's split, left and right records, so it must be called
    // straight after the evaluation that filled them.
    void candidate(float gain) {
        const bool mean = s_.analysis == kMean;
        if (!headed_ || PAGFIT(mean ? kMeanDetailLines : kRegrDetailLines)) {
            program::show(program::Printing::Layout,
                          mean ? msg::kVizDetailMean : msg::kVizDetailRegr);
            SPACE(1);
            headed_ = true;
        }
        const SplitRecord& r = s_.split;
        // The two codes on either side of the cut: the last of the first group and the first of
        // the second, or 0 if the second is empty.
        const int32_t first = s_.codes[size_t(r.codes[size_t(r.m - 1)])];
        const int32_t second = r.m < r.n ? s_.codes[size_t(r.codes[size_t(r.m)])] : 0;
        const auto& L = s_.left.word;
        const auto& R = s_.right.word;
        if (mean) {
            program::show(program::Printing::Layout, msg::kVizDetailMeanFirst,
                          {first, s_.left.count, L[2], L[3], L[4], gain});
            program::show(program::Printing::Layout, msg::kVizDetailMeanSecond,
                          {second, s_.right.count, R[2], R[3], R[4]});
        } else {
            program::show(program::Printing::Layout, msg::kVizDetailRegrFirst,
                          {first, s_.left.count, L[2], L[3], L[4], L[5], L[6], L[7]});
            program::show(program::Printing::Layout, msg::kVizDetailRegrSecond,
                          {second, s_.right.count, R[2], R[3], R[4], R[5], R[6], R[7], gain});
        }
    }

private:
    const Run& s_;
    bool headed_ = false;
};

// The predictor's best candidate: gain and its m (types M, F) or trial (type S); 0 when none.
struct Best {
    float gain = 0;
    int32_t choice = 0;
};

Best search_predictor(Run& s, const Predictor& p, std::vector<int32_t>& list) {
    Best best;
    DetailTrace detail(s);
    SplitRecord& r = s.split;
    const int32_t n = int32_t(list.size());
    r.n = n;
    // The split record has room for 32 codes, so the list must not be longer.
    for (int32_t i = 0; i < n; ++i) r.codes[size_t(i)] = list[size_t(i)];
    const auto consider = [&](int32_t result, int32_t choice) {
        // Result 1 rules the candidate out. Any other result competes on gain, but only result 0
        // is listed as well. The strict comparison keeps the earliest of equal gains and leaves
        // choice at 0 when no gain is positive.
        if (result == 1) return;
        if (r.gain > best.gain) best = {r.gain, choice};
        if (result == 0 && s.trace == 2 && s.analysis != kChi) detail.candidate(r.gain);
    };
    if (p.type != kSelect) {
        // Four codes give three cuts, after the first, second and third. The evaluation adds to
        // running sums from one cut to the next, so m has to rise by one with the codes unchanged.
        for (int32_t m = 1; m < n; ++m) {
            r.m = m;
            consider(SRCEVL(s, s.stat, true), m);
        }
        return best;
    }
    r.m = 1;
    for (int32_t trial = 1; trial <= n; ++trial) {
        consider(SRCEVL(s, s.stat, false), trial);
        // Puts each code in front once: a b c is tried as a b c, then b a c, then c a b. Trial t
        // thus sets code t of the list against all the others.
        if (trial < n) std::swap(r.codes[0], r.codes[size_t(trial)]);
    }
    // The swaps have left the record in another order, so it is rebuilt from the list: if b was
    // best, b a c.
    if (best.choice != 0) {
        // The best code first, the others in the order of the list before the trials.
        const int32_t first = list[size_t(best.choice - 1)];
        int32_t at = 0;
        r.codes[size_t(at++)] = first;
        for (const int32_t c : list)
            if (c != first) r.codes[size_t(at++)] = c;
    }
    return best;
}

}  // namespace

// Returns 0 with the chosen split in s.split, or 1 with its gain set to 0 when no predictor
// qualifies.
int32_t SRCBST(Run& s) {
    const int32_t t = s.nsplit;
    const int32_t g = s.split.group;
    const GroupRecord& rec = s.groups[size_t(g)];
    s.parent.count = rec.count;
    s.parent.word.assign(size_t(s.nstat2), 0.0);
    for (int32_t k = 2; k < s.nstat2; ++k) s.parent.word[size_t(k)] = rec.word[size_t(k)];
    SplitRecord& final = s.finals[size_t(t)];
    final.gain = 0;
    int32_t best_rank = kNoRank;
    // Shares are taken of the variation of the whole sample, group 1, not of the group being
    // split.
    const float total = s.variation(1);
    if (s.trace > 0)
        program::show(program::Printing::Layout, msg::kVizSearchGroup,
                      {g, float(s.parent.word[size_t(s.variation_word())])});

    for (int32_t k = 1; k <= s.npred(); ++k) {
        const Predictor& p = s.predictors[size_t(k - 1)];
        std::vector<int32_t> list;
        for (int32_t j = 1; j <= p.count; ++j) {
            const int32_t c = p.offset + j;
            // A code without weight in this group cannot form a side of a split and is left out.
            if (s.stat.at(block_of(s, c), 1) > 0) list.push_back(c);
        }
        if (list.size() >= 2 && p.type == kFree) order_free(s, s.stat, list);
        if (s.trace > 0) trace_predictor(s, p, list);
        if (list.size() < 2) {
            if (s.trace > 0)
                program::show(program::Printing::Layout, msg::kVizPredictorNotEligible);
            continue;
        }
        const Best best = search_predictor(s, p, list);
        if (best.choice == 0 || best.gain <= 0) {
            if (s.trace > 0)
                program::show(program::Printing::Layout, msg::kVizPredictorNotEligible);
            continue;
        }
        SplitRecord& r = s.split;
        r.m = p.type == kSelect ? 1 : best.choice;
        if (p.type != kSelect)
            for (size_t i = 0; i < list.size(); ++i) r.codes[i] = list[i];
        r.gain = best.gain;
        // Stored before the least-gain test, so a predictor too weak to split still shows its
        // share: a gain of 12 in a total of 480 gives 2.5.
        s.percent(g, k) = float(100.0 * double(best.gain) / double(total));
        if (double(best.gain) < s.explained) {
            if (s.trace > 0)
                program::show(program::Printing::Layout, msg::kVizPredictorNotEligible);
            continue;
        }
        if (s.trace > 0)
            program::show(program::Printing::Layout, msg::kVizPredictorBest,
                          {s.codes[size_t(r.codes[size_t(r.m - 1)])], best.gain});
        // Rank comes before gain, which relies on the predictors being sorted by rank: once one of
        // rank 1 is held, a rank 2 predictor with a higher gain cannot replace it. Rank 0 is
        // searched and listed but not chosen, and equal gains keep the earlier predictor.
        if (p.rank != 0 && p.rank <= best_rank && best.gain > final.gain) {
            r.predictor = k;
            final = r;
            best_rank = p.rank;
        }
    }
    if (final.gain == 0) {
        if (s.trace > 0) program::show(program::Printing::Layout, msg::kVizGroupNotSplit, {g});
        s.split.gain = 0;
        return 1;
    }
    // Predictors searched after the winner have overwritten the working record, so the winner is
    // copied back.
    s.split = final;
    if (s.trace > 0) {
        const Predictor& p = s.predictors[size_t(s.split.predictor - 1)];
        const std::string id = identifier(s.vars[size_t(p.position - 1)]);
        program::show(
            program::Printing::Layout, msg::kVizSplitChosen,
            {std::string_view(id), std::string_view(s.names[size_t(p.position - 1)]), p.rank});
        program::show(program::Printing::Layout, msg::kVizSplitGain, {s.split.gain});
    }
    return 0;
}

}  // namespace korva::vizodu
