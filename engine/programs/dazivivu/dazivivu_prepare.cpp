// The preparation of raw data for the methods: CLMISS reports objects and variables without
// values, CLSTAN standardises the variables by their mean absolute deviation, CLDYST computes
// the dissimilarities between the objects with missing values left out and the sum scaled up
// by the share of the variables used.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/format_text.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/text_edit.h"
#include "engine/programs/common/matrix_printer.h"
#include "engine/programs/dazivivu/dazivivu_prepare.h"

namespace korva::dazivivu {

namespace {

// Standardised values are kept within this many spreads of the mean.
constexpr float kStandardLimit = 49.0f;
constexpr std::string_view kStandardisedOptions = "00000000110010000020000";

void squeezed_in_block(int32_t level, int32_t number, std::initializer_list<FormatValue> items,
                       bool skipping) {
    EBEGIN(level);
    if (skipping) {
        print_squeezed(number, items);
    } else {
        std::string line = format_message(number, items);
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

bool CLMISS(const ClusterRun& run) {
    const int32_t n = run.s.n, nv = run.s.nv;
    const ClusterObjects& o = run.o;
    const float marker = run.s.marker;
    bool failed = false;
    for (int32_t i = 1; i <= n; ++i) {
        bool all = true;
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
        if (c > 1) {
            mean = float(sum / c);
            for (int32_t i = 1; i <= n; ++i) {
                const float v = o.at(n, i, j);
                if (v != marker) spread += std::fabs(v - mean);
            }
            spread /= float(c);
            if (spread > 0)
                for (int32_t i = 1; i <= n; ++i) {
                    float& v = o.at(n, i, j);
                    if (v != marker) v = std::clamp((v - mean) / spread, -kStandardLimit, kStandardLimit);
                }
        }
        if (print) {
            std::vector<std::string> records;
            const FormatValue items[] = {o.name(j), mean, spread};
            format_write("(1X,A8,2F14.3)", items, records);
            PRTLIN(records.empty() ? std::string(" ") : records.front());
        }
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

bool CLDYST(ClusterRun& run) {
    const int32_t n = run.s.n, nv = run.s.nv;
    const ClusterObjects& o = run.o;
    const float marker = run.s.marker;
    std::vector<float>& dys = run.o.dys;
    dys.assign(size_t(TRIIDX(n, n)), 0.0f);
    bool lacking = false;
    for (int32_t l = 2; l <= n; ++l) {
        for (int32_t k = 1; k < l; ++k) {
            double sum = 0;
            int32_t both = 0;
            for (int32_t j = 1; j <= nv; ++j) {
                const float a = o.at(n, l, j), b = o.at(n, k, j);
                if (a == marker || b == marker) continue;
                ++both;
                const float d = a - b;
                sum += double(run.s.distance == kEuclidean ? d * d : std::fabs(d));
            }
            float& d = dys[size_t(TRIIDX(l, k) - 1)];
            if (both == 0) {
                lacking = true;
                print_skipping(format_message(msg::kDazNoCommonVariable, {o.label(l), o.label(k)}));
                d = 0.0f;
                continue;
            }
            const double scaled = double(nv) / double(both) * sum;
            d = float(run.s.distance == kEuclidean ? std::sqrt(scaled) : scaled);
        }
    }
    return lacking;
}

}  // namespace korva::dazivivu
