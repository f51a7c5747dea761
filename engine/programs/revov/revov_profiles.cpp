// TYPROF: the profile table of a printed level of REVOV's regrouping. The non-empty groups are
// laid side by side, 11 to a slice: per column its explained share with a bar, the overall mean
// and the group means (deviations below), category columns as percentages.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/revov/revov_lines.h"
#include "engine/programs/revov/revov_results.h"

namespace korva::revov {

namespace {

// Tied to the repeat count 11 in the print formats below; the two must change together.
constexpr int32_t kSliceGroups = 11;

// Rounds to the nearest thousandth: 0.2346 gives 235.
int32_t per_mille(float x) { return int32_t(1000 * double(x) + 0.5); }

// Decimals of a quantitative column by the size of its largest group mean.
int32_t column_decimals(Regrouping& r, int32_t j, const std::vector<int32_t>& groups) {
    // The largest mean is sought over all non-empty groups, not just one slice, so a column keeps
    // its decimals from slice to slice. A largest mean of 99 prints with 2 decimals, 250 with 1
    // and 1000 with none.
    float m = 0;
    for (int32_t g : groups) m = std::max(m, r.standardise ? r.mean(j, g) * r.scale(j) : r.mean(j, g));
    return m < 100 ? 2 : m < 1000 ? 1 : 0;
}

// The head must end in "F6.", which the number completes: with d = 2 the format ends in
// F6.2,1X,A24,1X,11F7.2 and a closing parenthesis.
std::string value_format(const char* head, int32_t d) {
    return std::string(head) + std::to_string(d) + ",1X,A24,1X,11F7." + std::to_string(d) + ")";
}

}  // namespace

std::string share_bar(float x) {
    // Rounded to tenths and clamped, so the bar is 10 characters wide whatever the share: 0.34
    // gives three stars and seven blanks.
    const int32_t n = std::clamp(int32_t(10 * double(x) + 0.5), 0, 10);
    return std::string(size_t(n), '*') + std::string(size_t(10 - n), ' ');
}

// Empty groups are left out first, so groups and iwl run in parallel over the others, and a
// position in them is not a group number. With no group left nothing is printed.
void TYPROF(Regrouping& r) {
    std::vector<int32_t> groups, iwl;
    for (int32_t g = 1; g <= r.ngc; ++g)
        if (r.gwt[size_t(g - 1)] != 0) {
            groups.push_back(g);
            iwl.push_back(int32_t(r.gwt[size_t(g - 1)]));
        }
    const int32_t nne = int32_t(groups.size());
    std::vector<int32_t> decimals(size_t(r.nqn));
    for (int32_t j = 1; j <= r.nqn; ++j) decimals[size_t(j - 1)] = column_decimals(r, j, groups);
    // 25 groups make slices of 11, 11 and 3; the last one is short.
    for (int32_t first = 0; first < nne; first += kSliceGroups) {
        const int32_t last = std::min(nne, first + kSliceGroups);
        const std::vector<int32_t> slice(groups.begin() + first, groups.begin() + last);
        open_section(0, message_text(msg::kRevProfileSection));
        heading(msg::kRevProfileHeading);
        // The first weight belongs to the column of overall means: group weights are in
        // thousandths of the total.
        std::vector<FormatValue> numbers, weights{1000};
        for (int32_t p = first; p < last; ++p) {
            numbers.emplace_back(r.gnum[size_t(groups[size_t(p)] - 1)]);
            weights.emplace_back(iwl[size_t(p)]);
        }
        program::show(program::Printing::Layout, msg::kRevProfileGroups, numbers);
        program::show(program::Printing::Layout, msg::kRevProfileWeights, weights);
        program::show(program::Printing::Layout, msg::kRevProfileColumns);
        for (int32_t c = 1; c <= r.nqn; ++c) {
            const int32_t d = decimals[size_t(c - 1)];
            // Standardised means are multiplied by the column's scale to print in the units of the
            // variable, here and for the categories below.
            const float f = r.standardise ? r.scale(c) : 1.0f;
            // Kept as a named string because the line holds only a view of it, which must stay
            // valid until print_layout has run.
            const std::string bar = share_bar(r.expl[size_t(c - 1)]);
            std::vector<FormatValue> line{c, per_mille(r.expl[size_t(c - 1)]), std::string_view(bar),
                                          r.rmean[size_t(c - 1)] * f, std::string_view(r.label(c))};
            std::vector<FormatValue> spread;
            for (int32_t g : slice) {
                line.emplace_back(r.mean(c, g) * f);
                spread.emplace_back(r.sdev(c, g));
            }
            print_layout(value_format("(1X,2I4,1X,A10,F6.", d), line);
            // The 52 blanks equal the width before the group means in the line above, 1 + 8 + 1 +
            // 10 + 6 + 1 + 24 + 1, so each deviation stands under its mean.
            print_layout("(52X,11F7." + std::to_string(d) + ")", spread);
        }
        for (int32_t v = r.nqn + 1; v <= r.nvar; ++v) {
            for (int32_t i = 1; i <= r.vcols[size_t(v - 1)]; ++i) {
                const int32_t c = r.vcoff[size_t(v - 1)] + i;
                const float f = r.standardise ? r.scale(c) : 1.0f;
                const float p0 = 100 * r.rmean[size_t(c - 1)] * f;
                const std::string bar = share_bar(r.expl[size_t(c - 1)]);
                std::vector<FormatValue> line{c, per_mille(r.expl[size_t(c - 1)]), std::string_view(bar),
                                              p0, std::string_view(r.label(c))};
                // Row percentages: how the category is spread over the groups. The total is 100,
                // or 0 for a category that does not occur.
                std::vector<FormatValue> rows{p0 != 0 ? 100.0f : 0.0f};
                for (int32_t p = first; p < last; ++p) {
                    const float gp = 100 * r.mean(c, groups[size_t(p)]) * f;
                    line.emplace_back(gp);
                    // With a weight of 250 thousandths, 40 percent in the group and 20 percent
                    // overall, the result is 250 * 40 / 200 = 50: half the category lies in this
                    // group. The test on p0 avoids a division by 0.
                    rows.emplace_back(p0 != 0 ? float(iwl[size_t(p)]) * gp / (10 * p0) : gp);
                }
                print_layout(value_format("(1X,2I4,1X,A10,F6.", 1), line);
                // 20X, F6.1 and 26X again add up to 52, which puts the total under the overall
                // mean and the percentages under the group means.
                if (r.rowp) print_layout("(20X,F6.1,26X,11F7.1)", rows);
            }
        }
        if (last == nne) PRTLIN(std::string_view("1"));
    }
}

}  // namespace korva::revov
