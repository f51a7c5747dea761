// CLMONA: the checks of the two-valued data, the filling of missing values, the divisive
// clustering that splits each cluster by the variable most associated with the others inside
// it, and the table of the final order with the separation steps and variables.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/dazivivu/dazivivu_methods.h"
#include "engine/programs/dazivivu/dazivivu_mona.h"
#include "engine/programs/dazivivu/dazivivu_print.h"

namespace korva::dazivivu {

namespace {

// Consecutive blocks of print_table share one position, so a full block of 13 objects shows 12
// separations: 20 objects print as positions 1-13 and 13-20.
constexpr int32_t kTablePositions = 13;

// CLBINR's '9' is what fails this test in practice; after fill_missing every value passes it.
bool present(char c) { return c == '0' || c == '1'; }

// The counts of a 2 x 2 table of variables j and l over the objects listed: j '1' against not
// '1', l '0' and '1'; the association a·d - b·c.
int64_t association(const BinaryData& b, int32_t j, int32_t l, const std::vector<int32_t>& objects,
                    size_t first, size_t last) {
    // Objects whose l is neither '0' nor '1' drop out of the counts. With j = 1,1,0,0 and l =
    // 1,1,0,0 the counts are a = 2 and d = 2, giving 4; with l reversed they are bb = 2 and c = 2,
    // giving -4. The sign therefore tells whether the two variables agree or oppose each other.
    // The counts are 64-bit because a = d = 46341 already has a product beyond 32 bits.
    int64_t a = 0, bb = 0, c = 0, d = 0;
    for (size_t p = first; p <= last; ++p) {
        const int32_t i = objects[p];
        const bool one = b.at(i, j) == '1';
        const char other = b.at(i, l);
        if (other == '0') (one ? c : a) += 1;
        if (other == '1') (one ? d : bb) += 1;
    }
    return a * d - bb * c;
}

// Goes through all objects even after a failure, so that one run reports each object to be
// removed. It adds to total without resetting it, so the caller has to start it at 0. True means
// the data are refused.
bool check_objects(const ClusterRun& run, const BinaryData& b, int32_t& total) {
    bool failed = false;
    for (int32_t i = 1; i <= b.n; ++i) {
        int32_t missing = 0;
        for (int32_t j = 1; j <= b.nv; ++j) missing += present(b.at(i, j)) ? 0 : 1;
        total += missing;
        // A single known value is enough to keep an object; its gaps are filled later.
        if (missing < b.nv) continue;
        EBEGIN(2);
        print_skipping(format_message(msg::kDazMonaObjectMissing, {std::string_view(CLLAB3(run.o.label(i)))}));
        EEND();
        failed = true;
    }
    return failed;
}

// Leaves in missing, indexed from 1, the counts that check_complete and fill_missing rely on. One
// variable can draw both messages, and the loop goes on to the last variable before the data are
// refused.
bool check_variables(const ClusterRun& run, const BinaryData& b, std::vector<int32_t>& missing) {
    bool failed = false;
    missing.assign(size_t(b.nv) + 1, 0);
    for (int32_t j = 1; j <= b.nv; ++j) {
        int32_t zeros = 0, ones = 0;
        for (int32_t i = 1; i <= b.n; ++i) {
            zeros += b.at(i, j) == '0' ? 1 : 0;
            ones += b.at(i, j) == '1' ? 1 : 0;
        }
        missing[size_t(j)] = b.n - zeros - ones;
        const std::string name = CLLAB3(run.o.name(j));
        // The limit is half the objects rounded up: 4 missing values refuse a variable for n = 7
        // as well as for n = 8.
        if (missing[size_t(j)] >= (b.n + 1) / 2) {
            PRTLIN(squeezed_message(msg::kDazMonaVariableMissing, {std::string_view(name), missing[size_t(j)]}));
            print_message_line(msg::kDazMonaHalfMissing);
            failed = true;
        }
        // Once this has passed, both values occur in each variable, which lets the first split in
        // divide do without its own test for variation.
        if (zeros == 0 || ones == 0) {
            EBEGIN(2);
            PRTLIN(format_message(msg::kDazMonaOneValue, {std::string_view(name)}));
            EEND();
            failed = true;
        }
    }
    return failed;
}

// The variables without a missing value; refuses the data when there is none.
bool check_complete(const BinaryData& b, const std::vector<int32_t>& missing) {
    int32_t complete = 0;
    for (int32_t j = 1; j <= b.nv; ++j) complete += missing[size_t(j)] == 0 ? 1 : 0;
    // Without a complete variable fill_missing would have no source to copy from, and its chosen
    // variable would stay 0, which is no valid column.
    if (complete == 0) {
        prefixed_error("0***E* CLS117 --- ", msg::kDazMonaNoComplete);
        print_message_line(msg::kDazMonaNoCompleteFill);
        print_message_line(msg::kDazMonaNoCompleteEnd);
        return true;
    }
    if (complete < b.nv) {
        show(msg::kDazMonaIncomplete, {b.nv - complete});
        // A fifth of the variables, rounded up: with nv = 11 the limit is 3, so 2 complete
        // variables draw the extra lines. This is only a warning, and the analysis goes on.
        if (complete < (b.nv + 4) / 5) {
            print_message_line(msg::kDazMonaFewComplete);
            print_message_line(msg::kDazMonaFewCompleteEnd);
        }
    }
    return false;
}

// The variable of largest summed association with the others over the cluster at positions
// first..last (the first on ties); 0 when none varies there. Later clusters take only variables
// with both values in the cluster.
int32_t splitting_variable(const BinaryData& b, const std::vector<int32_t>& order, int32_t first,
                           int32_t last, bool later) {
    // Starting below 0 lets a variable whose associations are all 0 still be chosen. The result 0
    // is thus left for the case where each variable was skipped as constant, which divide takes as
    // the sign of a final cluster.
    int64_t best = -1;
    int32_t chosen = 0;
    for (int32_t j = 1; j <= b.nv; ++j) {
        if (later) {
            bool zero = false, one = false;
            for (int32_t p = first; p <= last; ++p) (b.at(order[size_t(p)], j) == '1' ? one : zero) = true;
            if (!zero || !one) continue;
        }
        int64_t sum = 0;
        // Variables that are constant within the cluster need no test here, since one row or
        // column of their table is empty and they add 0.
        for (int32_t k = 1; k <= b.nv; ++k)
            if (k != j) sum += std::llabs(association(b, j, k, order, size_t(first), size_t(last)));
        // The strict comparison keeps the lowest-numbered variable on ties, while fill_missing
        // keeps the last.
        if (sum > best) {
            best = sum;
            chosen = j;
        }
    }
    return chosen;
}

// Objects with the value of the first object's come first, both groups in their old order;
// gives the size of the first group.
int32_t split_cluster(const BinaryData& b, std::vector<int32_t>& order, int32_t first, int32_t last,
                      int32_t v) {
    // The value is taken before the reordering. The first object belongs to the first group by
    // definition, so it keeps its position. Objects 4, 2, 5, 1 with values 1, 0, 1, 0 become 4, 5,
    // 2, 1, and the result is 2. Both groups are non-empty only if v varies in the cluster.
    const char f = b.at(order[size_t(first)], v);
    std::stable_partition(order.begin() + first, order.begin() + last + 1,
                          [&](int32_t i) { return b.at(i, v) == f; });
    int32_t m = 0;
    for (int32_t p = first; p <= last; ++p) m += b.at(order[size_t(p)], v) == f ? 1 : 0;
    return m;
}

void print_table(const ClusterRun& run, const MonaResult& r) {
    const int32_t n = run.s.n;
    show(msg::kDazMonaTable);
    const std::string step_text = message_text(msg::kDazMonaStepRow);
    const std::string variable_text = message_text(msg::kDazMonaVariableRow);
    // A step belongs to the gap between two neighbours, so the last object of a block is repeated
    // at the start of the next; otherwise the separation between the blocks would be lost.
    for (int32_t first = 1;;) {
        const int32_t last = std::min(first + kTablePositions - 1, n);
        const int32_t count = last - first + 1;
        std::string labels = "0";
        for (int32_t p = first; p <= last; ++p) labels += "   " + CLLAB3(run.o.label(r.order[size_t(p)]));
        PRTLIN(labels);
        std::string steps = step_text;
        steps.resize(5, ' ');
        std::string variables = variable_text;
        for (int32_t p = first + 1; p <= last; ++p) {
            const int32_t s = r.step[size_t(p)];
            const std::string value = s == 0 ? std::string() : std::to_string(s);
            // Labels take six columns each, three blanks and three characters. The first width is
            // 4 because the row text already fills five columns; each number then ends in the
            // middle of the gap between two labels, at offsets 8, 14, 20 and so on.
            const size_t width = p == first + 1 ? 4 : 6;
            steps += std::string(width > value.size() ? width - value.size() : 0, ' ') + value;
            // Neighbours that were never separated leave both rows blank, but the step row has
            // already been padded, so later columns stay in line.
            if (r.variable[size_t(p)] == 0) continue;
            const size_t column = size_t(8 + 6 * (p - first - 1));
            variables.resize(std::max(variables.size(), column + 2), ' ');
            // The three characters are centred on the offset where the step number ends, for
            // example 7-9 under a step ending at 8.
            variables.replace(column - 1, 3, CLLAB3(run.o.name(r.variable[size_t(p)])));
        }
        steps.resize(size_t(std::max(6 * (count - 1) + 5, 5)), ' ');
        variables.resize(size_t(std::max(8 + 6 * (count - 1), 1)), ' ');
        PRTLIN(steps);
        PRTLIN(variables);
        if (last >= n) break;
        first = last;
    }
}

}  // namespace

// The values in o.x must lie by columns, n to a variable, as in BinaryData, because both are
// walked with the same index.
BinaryData CLBINR(const ClusterObjects& o, int32_t n, int32_t nv) {
    BinaryData b;
    b.n = n;
    b.nv = nv;
    b.values.resize(size_t(n) * size_t(nv));
    for (size_t k = 0; k < b.values.size(); ++k) {
        const float x = o.x[k];
        // A NaN fails both range tests and so becomes '9' like any other unusable value.
        b.values[k] = x >= -0.001f && x <= 0.001f ? '0' : x >= 0.999f && x <= 1.001f ? '1' : '9';
    }
    return b;
}

// The sources are only variables that were complete from the start, as missing is not updated
// here. The result therefore does not depend on the order in which variables are filled. At least
// one complete variable is required, which check_complete ensures.
void fill_missing(const ClusterRun& run, BinaryData& b, const std::vector<int32_t>& missing) {
    std::vector<int32_t> everyone(size_t(b.n) + 1);
    for (int32_t i = 1; i <= b.n; ++i) everyone[size_t(i)] = i;
    for (int32_t j = 1; j <= b.nv; ++j) {
        if (missing[size_t(j)] == 0) continue;
        print_squeezed(msg::kDazMonaFilling, {missing[size_t(j)], run.o.name(j)});
        int64_t strongest = -1, sign = 0;
        int32_t chosen = 0;
        for (int32_t l = 1; l <= b.nv; ++l) {
            if (missing[size_t(l)] != 0) continue;
            const int64_t a = association(b, j, l, everyone, 1, size_t(b.n));
            // The comparison with >= gives ties to the last complete variable, and the initial -1
            // makes even an association of 0 acceptable.
            if (std::llabs(a) >= strongest) {
                strongest = std::llabs(a);
                sign = a;
                chosen = l;
            }
        }
        for (int32_t i = 1; i <= b.n; ++i) {
            if (present(b.at(i, j))) continue;
            const char from = b.at(i, chosen);
            // A negative association means the two variables tend to differ, so the source value
            // is reversed; with 0 or more it is copied.
            b.at(i, j) = sign >= 0 ? from : (from == '0' ? '1' : '0');
        }
    }
}

// Each step passes once over the order and splits the clusters that existed when the step began.
// Later splits reorder objects only inside their own cluster, so a step and variable recorded at a
// boundary stay valid. The loop ends because each visit either splits a cluster into two non-empty
// parts or marks it final.
MonaResult divide(const ClusterRun& run, const BinaryData& b) {
    const int32_t n = b.n;
    const bool trace = run.s.trace;
    MonaResult r;
    r.order.resize(size_t(n) + 1);
    r.step.assign(size_t(n) + 1, 0);
    r.variable.assign(size_t(n) + 1, 0);
    // Only the first position of a cluster holds its size, the rest hold 0. Jumping by the
    // absolute size from position 1 therefore reaches each cluster in turn.
    std::vector<int32_t> size(size_t(n) + 1, 0);  // negative: final
    for (int32_t p = 1; p <= n; ++p) r.order[size_t(p)] = p;
    size[1] = n;
    int32_t clusters = 1;
    // Must be given the start of a cluster, or a position past n. Singles and final clusters are
    // jumped over, and a result above n means nothing is left to split.
    const auto next_splittable = [&](int32_t p) {
        while (p <= n && size[size_t(p)] < 2) p += std::max(std::abs(size[size_t(p)]), 1);
        return p;
    };
    for (int32_t step = 1, ka = next_splittable(1); ka <= n; ++step, ka = next_splittable(1)) {
        if (trace) {
            std::string line = format_message(msg::kDazMonaStep, {step});
            line.resize(size_t(std::max(1, TextView(line).trimmed_size())));
            PRTLIN(line);
            PRTLIN(" " + std::string(line.size() - 1, '*'));
        }
        while (ka <= n) {
            const int32_t kb = ka + size[size_t(ka)] - 1;
            // Only the undivided set goes without the test for variation; from the second cluster
            // on, variables that are constant inside the cluster have to be left out.
            const int32_t v = splitting_variable(b, r.order, ka, kb, clusters > 1);
            int32_t next = ka;
            if (v == 0) {
                if (trace) {
                    print_cluster_objects(run, message_text(msg::kDazMonaFinal), r.order, ka, kb);
                    print_message_line(msg::kDazMonaFinalEnd);
                }
                size[size_t(ka)] = -size[size_t(ka)];
            } else {
                const int32_t m = split_cluster(b, r.order, ka, kb, v);
                ++clusters;
                // The boundary is the first position of the second group. Splitting five objects
                // into 3 and 2 at step 1 sets step[4] = 1, size[1] = 3 and size[4] = 2.
                r.step[size_t(ka + m)] = step;
                r.variable[size_t(ka + m)] = v;
                size[size_t(ka)] = m;
                size[size_t(ka + m)] = kb - ka + 1 - m;
                next = ka + m;
                if (trace) {
                    print_cluster_objects(run, message_text(msg::kDazMonaSplit), r.order, ka, kb);
                    PRTLIN(squeezed_message(msg::kDazMonaSplitSizes,
                                            {m, kb - ka + 1 - m, std::string_view(CLLAB3(run.o.name(v)))}));
                }
            }
            if (kb >= n) break;
            // After a split next is the second group, otherwise the cluster just made final; both
            // lead to kb + 1. The new halves thus wait for the next step and do not get split
            // twice in this one.
            ka = next_splittable(next + std::abs(size[size_t(next)]));
        }
    }
    return r;
}

// The checks run in the order their results are needed: missing is counted before check_complete
// reads it, and filling comes last, so divide sees only '0' and '1'. Any refusal ends the analysis
// before a value is changed.
int32_t CLMONA(ClusterRun& run) {
    const ClusterSettings& s = run.s;
    if (s.nv < 3) {
        prefixed_error("0***E* CLS107 --- ", msg::kDazMonaFewVariables);
        print_message_line(msg::kDazMonaNeedsThree);
        return 1;
    }
    BinaryData b = CLBINR(run.o, s.n, s.nv);
    if (s.print_matrix) {
        print_underlined(msg::kDazMonaDataRead, PAGFIT(10));
        CLMODP(run, b);
    }
    int32_t total = 0;
    if (check_objects(run, b, total)) return 1;
    std::vector<int32_t> missing;
    if (check_variables(run, b, missing)) return 1;
    if (check_complete(b, missing)) return 1;
    fill_missing(run, b, missing);
    // The total was counted before the filling, which is why it still gives the number of values
    // replaced.
    if (total > 0) show(msg::kDazMonaFilled, {total});
    if (total > 0 && s.print_matrix) {
        print_underlined(msg::kDazMonaDataFilled, PAGFIT(10));
        CLMODP(run, b);
    }
    const MonaResult r = divide(run, b);
    print_table(run, r);
    if (s.print_graphics) CLMOBN(run, r);
    return 0;
}

}  // namespace korva::dazivivu
