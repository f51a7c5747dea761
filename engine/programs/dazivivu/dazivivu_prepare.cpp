// The preparation of raw data for the methods: CLMISS reports objects and variables without
// values, CLSTAN standardises the variables by their mean absolute deviation, CLDYST computes
// the dissimilarities between the objects with missing values left out and the sum scaled up
// by the share of the variables used.
#include <algorithm>
#include <span>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/text_edit.h"
#include "engine/files/format_text.h"
#include "engine/programs/common/matrix_printer.h"
#include "engine/programs/dazivivu/dazivivu_prepare.h"

namespace korva::dazivivu {

namespace {

// Standardised values are kept within this many spreads of the mean.
constexpr float kStandardLimit = 49.0f;
constexpr std::string_view kStandardisedOptions = "00000000110010000020000";

// Prints one message inside an error block of the given level. With skipping the line goes out
// through print_squeezed. Otherwise it is squeezed here and handed to PRTLIN directly.
void squeezed_in_block(int32_t level, int32_t number, std::initializer_list<FormatValue> items,
                       bool skipping) {
    EBEGIN(level);
    if (skipping) {
        print_squeezed(number, items);
    } else {
        std::string line = format_message(number, items);
        // SQZRUN gives the length left after runs of blanks are collapsed within the trimmed part.
        // The resize keeps one character at least, so a blank message still prints as a line.
        const int32_t length = SQZRUN(TextRef(line), TextView(line).trimmed_size(), ' ');
        line.resize(size_t(std::max(length, 1)));
        PRTLIN(line);
    }
    EEND();
}

void print_standardised(const ClusterRun& run) {
    open_section(msg::kDazStandardisedSection);
    MatrixPrintRequest r;
    r.reals = run.o.x;
    r.rows = run.s.n;
    r.columns = run.s.nv;
    r.leading = run.s.n;
    r.places = 8;
    r.decimals = 2;
    r.options = kStandardisedOptions;
    const std::string title = message_text(msg::kDazStandardisedTitle);
    r.title = title;
    r.row_names = TextView(run.o.labels);
    r.column_names = TextView(run.o.names);
    r.row_step = r.column_step = 1;
    MATPRT(r);
}

}  // namespace

// Checks the objects first, then the variables, and goes on after a failure so that one run lists
// everything that is wrong. A value is missing when it equals the marker exactly.
bool CLMISS(const ClusterRun& run) {
    const int32_t n = run.s.n, nv = run.s.nv;
    const ClusterObjects& o = run.o;
    const float marker = run.s.marker;
    bool failed = false;
    for (int32_t i = 1; i <= n; ++i) {
        bool all = true;
        // Stops at the first present value. With no variables at all the flag stays true and the
        // object is reported.
        for (int32_t j = 1; j <= nv && all; ++j) all = o.at(n, i, j) == marker;
        if (all) {
            squeezed_in_block(2, msg::kDazObjectMissing, {o.label(i)}, false);
            failed = true;
        }
    }
    int32_t total = 0;
    for (int32_t j = 1; j <= nv; ++j) {
        int32_t c = 0;
        for (int32_t i = 1; i <= n; ++i) c += o.at(n, i, j) == marker ? 1 : 0;
        total += c;
        // With 10 objects, 10 missing values are a failure, while 3 only give the warning that
        // carries the count 3.
        if (c >= n) {
            squeezed_in_block(1, msg::kDazVariableMissing, {o.name(j)}, false);
            failed = true;
        } else if (c > 0) {
            squeezed_in_block(1, msg::kDazSomeMissing, {o.name(j), c}, true);
        }
    }
    if (total > 0) print_skipping(format_message(msg::kDazTotalMissing, {total}));
    return failed;
}

// Works on one column of x at a time and overwrites it in place, so dissimilarities computed
// afterwards use the standardised values. Missing entries keep the marker and stay recognisable.
bool CLSTAN(ClusterRun& run) {
    const int32_t n = run.s.n, nv = run.s.nv;
    ClusterObjects& o = run.o;
    const float marker = run.s.marker;
    const bool print = run.s.print_standardised;
    if (print) show(msg::kDazStandardisationHeading);
    bool failed = false;
    for (int32_t j = 1; j <= nv; ++j) {
        double sum = 0;
        int32_t c = 0;
        for (int32_t i = 1; i <= n; ++i) {
            const float v = o.at(n, i, j);
            if (v == marker) continue;
            sum += v;
            ++c;
        }
        float mean = float(sum), spread = 0.0f;
        // With one present value or none the spread stays 0 and the variable is reported below.
        // This also keeps the division away from a zero count.
        if (c > 1) {
            mean = float(sum / c);
            for (int32_t i = 1; i <= n; ++i) {
                const float v = o.at(n, i, j);
                if (v != marker) spread += std::fabs(v - mean);
            }
            // Values 1, 3 and 8 have mean 4 and deviations 3, 1 and 4, so the spread is 8/3 and
            // they become -1.125, -0.375 and 1.5.
            spread /= float(c);
            if (spread > 0)
                for (int32_t i = 1; i <= n; ++i) {
                    float& v = o.at(n, i, j);
                    // The reference writes straight into x. The deviations sum to zero, so no
                    // value can lie more than c/2 spreads from the mean, and the limit can only
                    // bite with more than 98 present values.
                    if (v != marker) v = std::clamp((v - mean) / spread, -kStandardLimit, kStandardLimit);
                }
        }
        if (print) {
            std::vector<std::string> records;
            const FormatValue items[] = {o.name(j), mean, spread};
            format_write("(1X,A8,2F14.3)", items, records);
            PRTLIN(records.empty() ? std::string(" ") : records.front());
        }
        // A variable without spread keeps its raw values, because dividing by 0 is skipped above.
        // The loop goes on to the next variable.
        if (spread <= 0) {
            EBEGIN(2);
            PRTLIN(TextView(format_message(msg::kDazNoSpread, {o.name(j)})));
            EEND();
            failed = true;
        }
    }
    if (print) print_standardised(run);
    return failed;
}

float object_dissimilarity(const ClusterRun& run, int32_t a, int32_t b, bool& common) {
    const int32_t n = run.s.n, nv = run.s.nv;
    const ClusterObjects& o = run.o;
    const float marker = run.s.marker;
    double sum = 0;
    // Counts the variables present in both objects, the divisor of the scaling below.
    int32_t both = 0;
    for (int32_t j = 1; j <= nv; ++j) {
        const float x = o.at(n, a, j), y = o.at(n, b, j);
        if (x == marker || y == marker) continue;
        ++both;
        const float d = x - y;
        sum += double(run.s.distance == kEuclidean ? d * d : std::fabs(d));
    }
    common = both > 0;
    if (!common) return 0.0f;
    // The sum is scaled before the root is taken. With 3 of 4 variables in common and differences
    // 1, 2 and 2, the Euclidean sum 9 becomes 12 and the result is about 3.46; city block turns 5
    // into about 6.67.
    const double scaled = double(nv) / double(both) * sum;
    return float(run.s.distance == kEuclidean ? std::sqrt(scaled) : scaled);
}

// Entries of dys are addressed by position in objects, while the data are read by the object
// number found there.
bool dissimilarities_of(const ClusterRun& run, std::span<const int32_t> objects,
                        std::vector<float>& dys) {
    const int32_t nn = int32_t(objects.size());
    dys.assign(size_t(TRIIDX(nn, nn)), 0.0f);
    bool lacking = false;
    // Starts at the second row and stays below the diagonal, whose entries keep the 0 from the
    // assign.
    for (int32_t l = 2; l <= nn; ++l) {
        for (int32_t k = 1; k < l; ++k) {
            const int32_t a = objects[size_t(l - 1)], b = objects[size_t(k - 1)];
            bool common = false;
            dys[size_t(TRIIDX(l, k) - 1)] = object_dissimilarity(run, a, b, common);
            if (common) continue;
            // The pair keeps dissimilarity 0 and the loop continues, so every such pair is listed
            // before the caller learns of it.
            lacking = true;
            print_skipping(format_message(msg::kDazNoCommonVariable, {run.o.label(a), run.o.label(b)}));
        }
    }
    return lacking;
}

// Lists all objects in number order, so that positions in the packed triangle are the object
// numbers themselves.
bool CLDYST(ClusterRun& run) {
    std::vector<int32_t> everyone(size_t(run.s.n));
    for (int32_t i = 1; i <= run.s.n; ++i) everyone[size_t(i - 1)] = i;
    return dissimilarities_of(run, everyone, run.o.dys);
}

}  // namespace korva::dazivivu
