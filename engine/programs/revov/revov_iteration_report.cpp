// Reports of REVOV's reallocation passes.
#include "engine/programs/revov/revov_iteration_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/revov/revov_lines.h"

namespace korva::revov {

namespace {

// Together with the total in front, 13 columns fill the 14 numeric fields of the transition
// formats.
constexpr int32_t kSliceColumns = 13;
constexpr int32_t kRowsPerPage = 22;
constexpr int32_t kClasses = 15;

// Halves go upwards: 2.5 gives 3 and -2.5 gives -2.
int32_t nearest_whole(float x) { return int32_t(std::floor(double(x) + 0.5)); }
// Values too large for the integer, and NaN, give 0, because converting them would be undefined.
int32_t truncated(double x) { return std::fabs(x) < 2.0e9 ? int32_t(x) : 0; }

// Starts a page of the table for the group columns first to last, both counted from 1.
void transition_page(const Transitions& t, int32_t first, int32_t last) {
    program::show(program::Printing::Layout, msg::kRevTransitionHeading);
    program::show(program::Printing::Layout, msg::kRevTransitionPasses, {t.previous, t.current});
    std::vector<FormatValue> labels;
    for (int32_t b = first; b <= last; ++b) labels.emplace_back(t.labels[size_t(b - 1)]);
    program::show(program::Printing::Layout, msg::kRevTransitionLabels, labels);
    PRTLIN(std::string_view(" "));
}

// The 15 class limits k (2 s + m) / 15.
std::array<float, kClasses> class_limits(float m, float s) {
    std::array<float, kClasses> l{};
    // With mean 4 and deviation 1 the span is 6 and the limits are 0.4, 0.8, 1.2 and so on up to
    // 6.
    for (int32_t k = 1; k <= kClasses; ++k) l[size_t(k - 1)] = float(k) * (2 * s + m) / kClasses;
    return l;
}

std::array<std::string, kClasses> header_words() {
    std::string to = message_text(msg::kRevClassTo), above = message_text(msg::kRevClassAbove);
    // Both words are brought to exactly 4 characters, so the header line keeps its columns
    // whatever the length of the message texts.
    to.resize(4, ' ');
    above.resize(4, ' ');
    std::array<std::string, kClasses> words;
    words.fill(to);
    words[kClasses - 1] = above;
    return words;
}

void limits_lines(const std::array<float, kClasses>& l, const std::string& name,
                  const std::array<std::string, kClasses>& words) {
    // There are 15 lower limits, starting with 0, but only 14 upper ones: the last class is open
    // and takes every larger distance.
    std::vector<FormatValue> lower{0.0f}, upper;
    for (int32_t k = 0; k < kClasses - 1; ++k) {
        lower.emplace_back(l[size_t(k)]);
        upper.emplace_back(l[size_t(k)]);
    }
    print_layout("(12X,15(1X,F7.3))", lower);
    std::vector<FormatValue> header{std::string_view(name)};
    for (const std::string& w : words) header.emplace_back(std::string_view(w));
    program::show(program::Printing::Layout, msg::kRevHistogramClasses, header);
    print_layout("(12X,14(1X,F7.3))", upper);
}

void class_shares(std::span<const float> h, float weight) {
    std::vector<FormatValue> v;
    // Shares are in percent of the group's weight; a group without weight prints zeros instead of
    // dividing by it.
    for (int32_t k = 0; k < kClasses; ++k)
        v.emplace_back(weight > kEps ? 100.0f * h[size_t(k)] / weight : 0.0f);
    program::show(program::Printing::Layout, msg::kRevHistogramShares, v);
}

void stars() { print_layout("(4X,128('*'))"); }
void dashes() { print_layout("(4X,128('-'))"); }

std::string group_name(int32_t label) {
    char text[16];
    std::snprintf(text, sizeof text, "Group%3d", label);
    return text;
}

}  // namespace

std::string quality_bar(float quality) {
    static const std::string kBar = " *******************";
    // The bar is one blank and one star for each rounded tenth: quality 0.6 gives (0.65 * 10) + 1
    // = 7.5, cut to 7 characters, which is the blank and 6 stars. The clamp keeps the length
    // between nothing and the whole bar.
    const double n = std::floor((double(quality) + 0.05) * 10 + 1);
    return kBar.substr(0, size_t(std::clamp(n, 0.0, double(kBar.size()))));
}

int32_t distance_class(std::span<const float> limits, float d) {
    // Classes count from 1, and a distance equal to a limit belongs to the next class. With limits
    // 0.4, 0.8, 1.2 the distance 0.4 is in class 2 and 0.9 in class 3. The last limit is not
    // looked at, so anything beyond the 14th falls into class 15.
    int32_t c = 1;
    while (c < kClasses && d >= limits[size_t(c - 1)]) ++c;
    return c;
}

void print_transitions(const Transitions& t) {
    const int32_t ng = t.ng;
    // The weights lie row by row in one array, and a and b count from 1.
    const auto cell = [&](int32_t a, int32_t b) { return t.weights[size_t(a - 1) * size_t(ng) + size_t(b - 1)]; };
    // The totals are summed in REAL: truncating after every addition loses fractional weights.
    std::vector<double> rowt(size_t(ng), 0.0), colt(size_t(ng), 0.0);
    double tot = 0, diag = 0;
    for (int32_t a = 1; a <= ng; ++a)
        for (int32_t b = 1; b <= ng; ++b) {
            rowt[size_t(a - 1)] += cell(a, b);
            colt[size_t(b - 1)] += cell(a, b);
            tot += cell(a, b);
            // The diagonal holds the weight whose row and column group are the same; it gives the
            // stable share at the end.
            if (a == b) diag += cell(a, b);
        }
    // A wide table is printed in slices of columns, each with all its rows: 30 groups give columns
    // 1-13, 14-26 and 27-30.
    for (int32_t first = 1; first <= ng; first += kSliceColumns) {
        const int32_t last = std::min(ng, first + kSliceColumns - 1);
        // These are the totals of the whole table, not of the page, so they repeat unchanged at
        // the foot of each page of a slice.
        const auto totals = [&] {
            std::vector<FormatValue> v{truncated(tot)};
            for (int32_t b = first; b <= last; ++b) v.emplace_back(truncated(colt[size_t(b - 1)]));
            program::show(program::Printing::Layout, msg::kRevTransitionTotals, v);
        };
        for (int32_t a = 1; a <= ng; ++a) {
            // A new page starts every 22 rows: 25 groups give rows 1-22 and 23-25, each page with
            // its own heading and totals.
            if ((a - 1) % kRowsPerPage == 0) transition_page(t, first, last);
            std::vector<FormatValue> counts{t.labels[size_t(a - 1)], truncated(rowt[size_t(a - 1)])};
            // The first share is the row's part of the grand total, the others are parts of their
            // column: a cell of 30 in a column of 40 prints 75.00.
            std::vector<FormatValue> shares{tot > 0 ? float(100 * rowt[size_t(a - 1)] / tot) : 0.0f};
            for (int32_t b = first; b <= last; ++b) {
                counts.emplace_back(truncated(cell(a, b)));
                const double c = colt[size_t(b - 1)];
                shares.emplace_back(c != 0 ? float(100 * cell(a, b) / c) : 0.0f);
            }
            print_layout("(11X,I2,1X,14I8)", counts);
            print_layout("(11X,'o/o',14F8.2)", shares);
            if (a % kRowsPerPage == 0 || a == ng) totals();
        }
    }
    program::show(program::Printing::Layout, msg::kRevStableShare,
                  {tot >= 1 ? float(100 * diag / tot) : 0.0f});
}

void print_distance_reports(const FinishReport& f) {
    // All figures are worked out before anything is printed. The group arrays count from 0 here,
    // while the loops that print count from 1.
    const int32_t ng = f.ng;
    std::vector<float> m(size_t(ng), 0.0f), s(size_t(ng), 0.0f);
    std::vector<std::array<float, kClasses>> limits(static_cast<size_t>(ng));
    double w = 0, sum = 0, sum2 = 0;
    for (int32_t g = 0; g < ng; ++g) {
        const float gw = f.weights[size_t(g)];
        w += gw;
        sum += f.sums[size_t(g)];
        sum2 += f.squares[size_t(g)];
        // A group without weight has no distances: mean and spread 0.
        if (gw > kEps) {
            m[size_t(g)] = f.sums[size_t(g)] / gw;
            // The mean of the squares less the square of the mean; a value below zero from
            // rounding is taken as no spread.
            const float v = f.squares[size_t(g)] / gw - m[size_t(g)] * m[size_t(g)];
            s[size_t(g)] = v > 0 ? std::sqrt(v) : 0.0f;
        }
        // Distances without spread are printed with their deviation 0; their classes are
        // spread as by a deviation of 1.
        limits[size_t(g)] = class_limits(m[size_t(g)], s[size_t(g)] > 0 ? s[size_t(g)] : 1.0f);
    }
    float ma = 0, v = 0;
    if (w > kEps) {
        // The mean and deviation over all groups come from the added sums, so each group counts by
        // its weight.
        ma = float(sum / w);
        v = float(sum2 / w - double(ma) * ma);
    }
    // The size of the variance is used, so that a slightly negative result of rounding can't
    // produce a NaN.
    const float sa = std::fabs(v) > kEps ? std::sqrt(std::fabs(v)) : std::fabs(v);
    const std::array<float, kClasses> la = class_limits(ma, sa);

    // Two histograms per group: h uses the group's own limits, ha the common limits of all cases.
    // Both start at zero.
    std::vector<std::array<float, kClasses>> h(static_cast<size_t>(ng)), ha(static_cast<size_t>(ng));
    for (const CaseAssignment& r : f.records) {
        // Cases without a group appear in neither histogram.
        if (r.group == 0) continue;
        int32_t g = 0;
        // The record carries a label, but the costs are ordered by slot, so the slot holding that
        // label has to be found first.
        for (int32_t k = 1; k <= ng; ++k)
            if (f.labels[size_t(k - 1)] == r.group) g = k;
        // A label no longer in the table, or a record without a cost for its slot, is left out.
        if (g == 0 || size_t(g) > r.costs.size()) continue;
        const float d = r.costs[size_t(g - 1)];
        h[size_t(g - 1)][size_t(distance_class(limits[size_t(g - 1)], d) - 1)] += r.weight;
        ha[size_t(g - 1)][size_t(distance_class(la, d) - 1)] += r.weight;
    }

    open_named_section(msg::kRevDistanceReportSection);
    heading(msg::kRevDistanceReportHeading);
    program::show(program::Printing::Layout, msg::kRevQualityHistory);
    for (size_t it = 0; it < f.quality.size(); ++it)
        print_layout("('0',7X,I3,12X,F7.3,1X,A)",
                     {int32_t(it + 1), f.quality[it], std::string_view(quality_bar(f.quality[it]))});
    // The unclassified weight is what the groups don't account for: from a total of 200 with 180
    // in groups, 20 or 10 percent remain.
    if (f.classify_only) {
        const float u = f.totw0 - float(w);
        const float p = f.totw0 > kEps ? 100 * u / f.totw0 : 0.0f;
        program::show(program::Printing::Layout, msg::kRevClassifiedHeading);
        program::show(program::Printing::Layout, msg::kRevClassifiedColumns);
        program::show(program::Printing::Layout, msg::kRevClassifiedTotal,
                      {nearest_whole(f.totw0)});
        // These percentages refer to the total weight including unclassified cases, so together
        // with the unclassified line they make up 100.
        for (int32_t g = 1; g <= ng; ++g) {
            const float gw = f.weights[size_t(g - 1)];
            print_layout("(1X,I5,I9,F6.1)",
                         {g, nearest_whole(gw), f.totw0 > kEps ? 100 * gw / f.totw0 : 0.0f});
        }
        program::show(program::Printing::Layout, msg::kRevUnclassified, {nearest_whole(u), p});
    }
    program::show(program::Printing::Layout, msg::kRevDistanceSummary);
    program::show(program::Printing::Layout, msg::kRevDistanceColumns);
    for (int32_t g = 1; g <= ng; ++g)
        print_layout("(1X,5X,I5,I10,2F10.3)", {f.labels[size_t(g - 1)],
                                               nearest_whole(f.weights[size_t(g - 1)]),
                                               m[size_t(g - 1)], s[size_t(g - 1)]});
    print_layout("('0','    Total ',I10,2F10.3)", {nearest_whole(float(w)), ma, sa});
    // Without tables the report ends after the summary.
    if (!f.tables) return;

    const std::array<std::string, kClasses> words = header_words();
    open_named_section(msg::kRevHistogramSection);
    heading(msg::kRevHistogramHeading);
    for (int32_t g = 1; g <= ng; ++g) {
        stars();
        // Each group has its own limits, so they are printed again above every line of shares.
        limits_lines(limits[size_t(g - 1)], group_name(f.labels[size_t(g - 1)]), words);
        class_shares(h[size_t(g - 1)], f.weights[size_t(g - 1)]);
        PRTLIN(std::string_view(" "));
    }
    stars();
    heading(msg::kRevSampleHistogramHeading);
    // Here one set of limits serves all groups and is printed once, which makes the shares of
    // different groups directly comparable.
    limits_lines(la, "All", words);
    for (int32_t g = 1; g <= ng; ++g) {
        dashes();
        program::show(program::Printing::Layout, msg::kRevSampleGroup, {f.labels[size_t(g - 1)]});
        dashes();
        class_shares(ha[size_t(g - 1)], f.weights[size_t(g - 1)]);
    }
    stars();
}

}  // namespace korva::revov
