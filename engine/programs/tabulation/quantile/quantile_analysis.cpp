// QNTANA and QNTKS: each analysis record of the analysis unit in turn, its heading and case
// accounting, its values (and weights) loaded from ISR01 and sorted, the N-tiles or the Lorenz
// output, and the comparison with an earlier analysis, which repositions the analysis unit.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/field_numbers.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/threaded_sort.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/keyed_work_files.h"
#include "engine/files/little_endian.h"
#include "engine/files/scratch_units.h"
#include "engine/programs/tabulation/quantile/quantile_print.h"
#include "engine/programs/tabulation/quantile/quantile_records.h"
#include "engine/programs/tabulation/quantile/quantile_state.h"
#include "engine/programs/tabulation/quantile/quantile_stats.h"
#include "platform/large_pages.h"
#include "platform/read_threads.h"

namespace korva::quantile {

namespace {

constexpr int32_t kLeastParts = 2;
constexpr int32_t kMostParts = 100;
constexpr int32_t kReplacedParts = 20;
// Samples of equal size below this are compared by the count of cases apart.
constexpr int32_t kSmallSample = 40;

// Slot (from 1) of an analysis's values: its filtered copy, or its variable's own.
int32_t slot_of(const QuantileState& s, const Analysis& a) {
    return a.filter != 0 ? s.analysis_list + a.filtered_copy : s.position_of(a.variable_number);
}

// Every case's value of slot, block by block.
std::vector<float> load_slot(const QuantileState& s, int32_t slot) {
    std::vector<float> out;
    const auto n = std::size_t(s.cases_read);
    // Millions of values: on large pages, each written once as it is read.
    reserve_on_large_pages(out, n);
    std::array<char, kBlockCases * 4> bytes{};
    for (int32_t b = 1; b <= s.blocks; ++b) {
        int32_t key = (b - 1) * s.slots + slot;
        ISRRD(kValueFile, key, TextRef(bytes.data(), int(bytes.size())));
        const int32_t count = b == s.blocks ? s.last_block_cases : kBlockCases;
        for (int32_t c = 0; c < count; ++c) out.push_back(load_f32(bytes.data() + 4 * c));
    }
    return out;
}

// Ascending values, each case's weight moved with its value. Every statistic takes a run of
// tied values through its total weight, so the order within a run does not matter and an
// O(n log n) sort serves any number of cases. Values alone are sorted on the read threads.
void sort_values(std::vector<float>& x, std::vector<int32_t>* w) {
    if (!w) {
        sort_on_threads(x, read_threads());
        return;
    }
    std::vector<std::pair<float, int32_t>> cases(x.size());
    for (std::size_t c = 0; c < x.size(); ++c) cases[c] = {x[c], (*w)[c]};
    std::sort(cases.begin(), cases.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t c = 0; c < x.size(); ++c) std::tie(x[c], (*w)[c]) = cases[c];
}

void heading(const QuantileState& s, int32_t k, const AnalysisRecord& r) {
    int32_t tag = 0;
    int32_t parent = 0;
    TAGNEW(4, tag, parent);
    std::array<char, 8> ordinal{};
    std::snprintf(ordinal.data(), ordinal.size(), "%3d", int(k % 1000));
    SECOUT(tag, 4, parent, message_text(msg::kQntAnalysisSection) + " " + ordinal.data(), 0, 0);
    HBEGIN(2);
    if (r.name.str() == Name().str()) {
        write_message(kResultsUnit, msg::kQntAnalysis, {k, s.title.str()});
    } else {
        write_message(kResultsUnit, msg::kQntNamedAnalysis, {s.title.str(), k, r.name.str()});
    }
    HEND();
}

// Integer weights of the cases; false (after its message) when the analysis is dropped.
bool load_weights(const QuantileState& s, const Analysis& a, const std::vector<float>& x,
                  std::vector<int32_t>& w) {
    const std::vector<float> raw =
        load_slot(s, s.analysis_list + s.filtered_count + a.weight_ordinal);
    w.assign(raw.size(), 0);
    int32_t missing = 0;
    int32_t large = 0;
    for (std::size_t c = 0; c < raw.size(); ++c) {
        const int32_t weight = RDRFLD(raw[c]);
        if (x[c] > kMissingAbove) continue;
        if (raw[c] >= kMissingAbove) {
            ++missing;
        } else if (weight > kMaxWeight) {
            ++large;
        } else {
            w[c] = weight;
        }
    }
    const int32_t n = a.cases;
    if (large >= n && large > 0) {
        show_error(2, msg::kQntAllWeightsLarge, {large});
        return false;
    }
    if (large > 0) write_message(kResultsUnit, msg::kQntWeightsLarge, {large, n - large});
    if (missing >= n && missing > 0) {
        show_error(2, msg::kQntAllWeightsMissing, {missing});
        return false;
    }
    if (missing > 0) write_message(kResultsUnit, msg::kQntWeightsMissing, {missing, n - missing});
    return true;
}

// Reads the analysis unit from its start up to record k; its record OUT.
AnalysisRecord record_at(int32_t k) {
    unit_rewind(kAnalysisUnit);
    AnalysisRecord r;
    for (int32_t j = 1; j <= k; ++j) read_analysis(r);
    return r;
}

// The comparison of the current analysis with an earlier one.
void QNTKS(QuantileState& s, int32_t k, int32_t compared, std::span<const float> x, bool weighted) {
    if (weighted) show_error(1, msg::kQntComparisonUnweighted);
    const AnalysisRecord y_record = record_at(compared);
    record_at(k);
    const Analysis& y_analysis = s.analyses[std::size_t(compared)];
    if (y_record.name.str() == Name().str()) {
        write_message(kResultsUnit, msg::kQntComparedWith, {y_record.variable, compared});
    } else {
        write_message(kResultsUnit, msg::kQntComparedWithName,
                      {y_record.variable, compared, y_record.name.str()});
    }
    std::vector<float> y = load_slot(s, slot_of(s, y_analysis));
    sort_values(y, nullptr);
    const int32_t ny = std::clamp(y_analysis.cases, 0, int32_t(y.size()));
    const int32_t nx = int32_t(x.size());
    if (ny < 1 || nx < 1) return;
    const Smirnov d = smirnov(x, std::span<const float>(y.data(), std::size_t(ny)));
    if (nx == ny && nx < kSmallSample) {
        write_message(kResultsUnit, msg::kQntSmirnovSmall,
                      {d.value, d.fx, d.fy, int32_t(std::lround(nx * d.d))});
        return;
    }
    const double m = double(nx) * ny / (nx + ny);
    write_message(kResultsUnit, msg::kQntSmirnov,
                  {d.value, d.fx, d.fy, d.d, d.d * std::sqrt(m), 4 * d.dplus * d.dplus * m});
}

// One analysis; true when it gave every result it was asked for.
bool analyse(QuantileState& s, Workspace& W, int32_t k, AnalysisRecord r) {
    Analysis& a = s.analyses[std::size_t(k)];
    heading(s, k, r);
    const bool weighted = r.weight != 0;
    if (weighted) {
        FixedText<24> weight_name;
        VARNAM(s.dataset, W, s.position_of(r.weight), weight_name.ref());
        write_message(kResultsUnit, msg::kQntWeight, {r.weight, weight_name.str()});
    }
    const int32_t own = s.position_of(a.variable_number);
    int32_t n = s.cases_read - s.large_counts[std::size_t(own)];
    if (s.test_md1) {
        n -= s.md1_counts[std::size_t(own)];
        if (s.md1_counts[std::size_t(own)] > 0) write_message(kResultsUnit, msg::kQntAfterMd1, {n});
    }
    if (s.test_md2) {
        n -= s.md2_counts[std::size_t(own)];
        if (s.md2_counts[std::size_t(own)] > 0) write_message(kResultsUnit, msg::kQntAfterMd2, {n});
    }
    if (a.filter != 0) {
        n -= s.cases_read - a.cases;
        write_message(kResultsUnit, msg::kQntAfterFilter, {n});
    }
    a.cases = n;
    const bool replaced = r.parts < kLeastParts || r.parts > kMostParts;
    const int32_t parts = replaced ? kReplacedParts : r.parts;
    std::vector<float> x = load_slot(s, slot_of(s, a));
    std::vector<int32_t> w;
    // Weights that leave every case out say so before the count of cases is weighed.
    if (weighted && !load_weights(s, a, x, w)) return false;
    // Fewer cases than parts would put the points outside the values.
    if (n < r.parts || n < parts) {
        show_error(2, msg::kQntTooFewCases);
        return false;
    }
    FixedText<24> name;
    VARNAM(s.dataset, W, own, name.ref());
    sort_values(x, weighted ? &w : nullptr);
    const std::span<float> values(x.data(), std::size_t(n));
    if (replaced) show_error(1, msg::kQntPartsReplaced);
    Ntiles t;
    if (!weighted) {
        t = ntiles_unweighted(values, parts, read_threads());
    } else {
        const auto found =
            ntiles_weighted(values, std::span(w.data(), std::size_t(n)), parts, read_threads());
        if (!found) {
            show_error(2, msg::kQntTooFewCases);
            return false;
        }
        t = *found;
    }
    if (r.clor != 0) r.flor = 1;
    if (r.flor != 0) {
        const std::span<const int32_t> weights =
            weighted ? std::span<const int32_t>(w.data(), std::size_t(n))
                     : std::span<const int32_t>();
        const Lorenz l = lorenz(values, weights, parts);
        print_lorenz(t, l, parts, r.variable, name);
        if (r.clor != 0 && l.finite) print_curve(l, r.variable, name);
        return true;
    }
    print_ntiles(t, parts, r.parts, r.variable, name);
    if (r.compare != 0) QNTKS(s, k, r.compare, values, weighted);
    return true;
}

}  // namespace

int32_t QNTANA(QuantileState& s, Workspace& W) {
    bool left_out = false;
    AnalysisRecord r;
    for (int32_t k = 1; read_analysis(r); ++k)
        if (!analyse(s, W, k, r)) left_out = true;
    ISRDEL(kValueFile);
    return left_out ? 1 : 0;
}

}  // namespace korva::quantile
