// FAEIGN: the eigenvalues and eigenvectors of the analysed matrix in decreasing order, the
// number of factors by the run's rule, the number to rotate, the eigenvector table and the
// eigenvalue table with its percentages, bars and marks.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/factor/factor_eigen_solver.h"
#include "engine/programs/factor/factor_state.h"

namespace korva::factor {

namespace {

// Solves the analysed matrix held in the run state, puts the eigenpairs in decreasing order and
// settles how many factors to keep and rotate. The sorted eigenvalues must stand before the count
// is chosen and the positive total summed, and the vectors are reordered before they print.
// Printing the eigenvalue table can also lower the factor count and set the number to rotate, so
// the cap on that number comes last.
constexpr int32_t kVectorColumns = 11;
// One character plus four groups of 15, as in A1,4('|',15A1); the first eigenvalue fills it,
// int(60 + 1.5) = 61.
constexpr int32_t kBarWidth = 61;

// Positive eigenvalues after the skipped ones.
double positive_total(const FactorRun& s) {
    double total = 0;
    for (int32_t p = s.skip + 1; p <= s.npv; ++p)
        if (s.eigval[size_t(p - 1)] > 0) total += s.eigval[size_t(p - 1)];
    return total;
}

// Whether the positive eigenvalues sum to more than the rounding of the analysed matrix: its
// diagonal is the mean squares for the raw and centred kinds, 1 (or below) for the others.
bool total_has_value(const FactorRun& s) {
    double scale = double(s.npv);
    if (s.kind == kSspr || s.kind == kCova) {
        scale = 0;
        for (int32_t p = 0; p < s.npv; ++p) scale += s.meansq[size_t(p)];
    }
    return s.total > 64 * std::numeric_limits<double>::epsilon() * scale;
}

int32_t choose_factor_count(FactorRun& s) {
    const auto lambda = [&](int32_t p) { return s.eigval[size_t(p - 1)]; };
    if (!s.kaiser) {
        const double total = positive_total(s);
        if (total <= 0)
            return program::fail_phase(program::Printing::Layout, msg::kFacNoPositiveEigen);
        double cumulative = 0;
        int32_t p = s.skip + 1;
        for (; p <= s.npv; ++p) {
            if (lambda(p) > 0) cumulative += 100 * lambda(p) / total;
            if (cumulative >= s.vmin) break;
        }
        // If rounding keeps the sum below vmin the loop ends at npv + 1, which the min brings back
        // to npv. With no skip, 2, 1, 1 and vmin 75 stop at two factors.
        s.nfac = std::max(std::min(p, s.npv) - s.skip, 1);
    } else {
        s.nfac = 0;
        // The decreasing order lets the count stop at the first value below 1; exactly 1 still
        // counts, so 2.1, 1.0, 0.6 gives two.
        for (int32_t p = s.skip + 1; p <= s.npv && lambda(p) >= 1.0; ++p) ++s.nfac;
    }
    if (s.nfac < 1) return program::fail_phase(program::Printing::Layout, msg::kFacNoFactor);
    return 0;
}

std::vector<FormatValue> bar(int32_t length, std::string_view mark) {
    std::vector<FormatValue> out;
    for (int32_t i = 0; i < std::min(length, kBarWidth); ++i) out.emplace_back(mark);
    return out;
}

// The blank and 45 dashes span the 46 columns that stand before the bar in an eigenvalue line.
void dashed_line(int32_t length) {
    print_layout("(' ',45('-'),A1,4('-',15A1))", bar(length, "-"));
}

void print_eigenvectors(const FactorRun& s) {
    // Skipped vectors are shown too: skip 1 and 3 factors give four columns.
    const int32_t c = std::min(s.skip + s.nfac, kVectorColumns);
    HBEGIN(2);
    program::show(program::Printing::Layout, msg::kFacEigenvectors);
    HEND();
    std::vector<FormatValue> rules(size_t(c), FormatValue("==========="));
    print_layout("(' =====',11A11)", rules);
    std::vector<FormatValue> numbers, values;
    for (int32_t q = 1; q <= c; ++q) {
        numbers.emplace_back(q);
        values.emplace_back(s.eigval[size_t(q - 1)]);
    }
    print_layout(message_format(msg::kFacEigenvectorNumbers), numbers);
    print_layout("('     |',11(F9.4,' |'))", values);
    std::vector<FormatValue> dashes(size_t(c), FormatValue("----------+"));
    print_layout("(' ----+',11A11)", dashes);
    for (int32_t i = 1; i <= s.npv; ++i) {
        std::vector<FormatValue> row{i};
        for (int32_t q = 1; q <= c; ++q) row.emplace_back(s.m[size_t(q - 1) * size_t(s.npv) + size_t(i - 1)]);
        print_layout("(I5,'|',11(F9.4,' |'))", row);
    }
}

void print_eigenvalues(FactorRun& s, const std::vector<int32_t>& sort_index,
                       const std::vector<int32_t>& iterations) {
    const auto lambda = [&](int32_t p) { return s.eigval[size_t(p - 1)]; };
    program::show(program::Printing::Layout, msg::kFacEigenTotal, {s.total});
    // Shares of a sum that is only rounding have no value: asterisks and no bars.
    const bool shares = total_has_value(s);
    const double first = lambda(s.skip + 1);
    double cumulative = 0;
    bool elbow_before = false;
    for (int32_t p = s.skip + 1; p <= s.npv; ++p) {
        const double l = lambda(p);
        // The total holds positive values only, so negative eigenvalues get negative shares: 2, 1,
        // -0.5 takes the cumulative figure to 100 and then down to 83.333.
        const double pct = shares ? 100 * l / s.total : 0;
        cumulative += pct;
        // Rounded and one longer: half the first eigenvalue gives 31 marks, and 0 still gives one.
        const int32_t length = shares && first > 0 ? int32_t(60 * l / first + 1.5) : 0;
        const bool after_large = p > s.skip + 1 && lambda(p - 1) >= 1;
        if (l < 1 && after_large && !elbow_before) dashed_line(length);
        // With rot 0 the number to rotate becomes the count of values of at least 1: for 2.1, 1.2,
        // 0.7 the third line sets 2.
        if (s.rot == 0 && l < 1 && after_large) s.nrotf = p - s.skip - 1;
        std::vector<FormatValue> line{p, iterations[size_t(sort_index[size_t(p - 1)] - 1)], l,
                                      shares ? FormatValue(pct) : FormatValue::undefined(),
                                      shares ? FormatValue(cumulative) : FormatValue::undefined()};
        for (const FormatValue& v : bar(length, "*")) line.push_back(v);
        print_layout("(2(' |',I3),' | ',F11.6,2(' | ',F7.3),' |',A1,4('|',15A1))", line);
        elbow_before = false;
        // A drop smaller than the next one puts a rule below the line: in 3.0, 2.9, 1.0 it follows
        // 2.9. The first and last lines lack a neighbour to compare.
        if (p != s.skip + 1 && p != s.npv && lambda(p - 1) - l < l - lambda(p + 1)) {
            dashed_line(length);
            elbow_before = true;
        }
        // Factors are kept for positive eigenvalues only.
        if (p - s.skip - 1 < s.nfac && l <= 0 && lambda(p - 1) > 0) s.nfac = p - s.skip - 1;
    }
}

}  // namespace

int32_t FAEIGN(FactorRun& s) {
    const int32_t n = s.npv;
    EigenResult r = solve_symmetric(n, s.m);
    if (!r.converged) return program::fail_phase(program::Printing::Layout, msg::kFacNoConvergence);
    std::vector<int32_t> sort_index(static_cast<size_t>(n));
    s.eigval.assign(size_t(n), 0);
    // Taken entries become -1e38 in this copy, which the strict comparison cannot pick again;
    // equal eigenvalues keep the solver's order.
    std::vector<double> d = r.values;
    for (int32_t p = 1; p <= n; ++p) {
        double best = -1e38;
        int32_t at = 1;
        for (int32_t j = 1; j <= n; ++j) {
            if (d[size_t(j - 1)] > best) {
                best = d[size_t(j - 1)];
                at = j;
            }
        }
        s.eigval[size_t(p - 1)] = best;
        sort_index[size_t(p - 1)] = at;
        d[size_t(at - 1)] = -1e38;
    }
    // A count already set in the state is kept; the run's rule applies only when it is below 1.
    if (s.nfac < 1 && choose_factor_count(s) != 0) return 1;
    s.total = positive_total(s);
    // Moving columns within s.m would overwrite some still to be read.
    std::vector<double> vectors(s.m.size());
    for (int32_t q = 1; q <= n; ++q)
        std::copy_n(s.m.begin() + ptrdiff_t(sort_index[size_t(q - 1)] - 1) * n, n,
                    vectors.begin() + ptrdiff_t(q - 1) * n);
    s.m = vectors;
    if (s.matr != 0) print_eigenvectors(s);
    s.nrotf = s.rot;
    print_eigenvalues(s, sort_index, r.iterations);
    s.nrotf = std::min(s.nfac, s.nrotf);
    return 0;
}

}  // namespace korva::factor
