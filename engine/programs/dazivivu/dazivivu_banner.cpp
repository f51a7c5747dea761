// The listings of the two hierarchies: the final order of the objects with the levels between
// neighbours, and the banners drawn with the objects' short labels, with the agglomerative or
// divisive coefficient.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/dazivivu/dazivivu_methods.h"
#include "engine/programs/dazivivu/dazivivu_print.h"
#include "engine/programs/dazivivu/dazivivu_stats.h"

namespace korva::dazivivu {

namespace {

constexpr int32_t kBannerWidth = 79;
constexpr std::string_view kAgnesScale =
    "00    .08   .16   .24   .32   .40   .48   .56   .64   .72   .80   .88   .96 1";
constexpr std::string_view kAgnesRuler =
    " +-----+-----+-----+-----+-----+-----+-----+-----+-----+-----+-----+-----+--+--";
constexpr std::string_view kDianaScale =
    "0  1    .92   .84   .76   .68   .60   .52   .44   .36   .28   .20   .12   .04 0";
constexpr std::string_view kDianaRuler =
    " --+-----+-----+-----+-----+-----+-----+-----+-----+-----+-----+-----+-----+--+";

// How the two listings differ.
struct HierarchyLayout {
    int32_t order_heading, objects, levels;
    int32_t objects_extra, levels_extra;  // the printed lengths beyond 12 per step
    bool overlapping;                     // a group starts with the last object of the one before
};
constexpr HierarchyLayout kAgnesLayout = {msg::kDazAgnesOrder, msg::kDazAgnesObjects,
                                          msg::kDazAgnesLevels, 24, 16, true};
constexpr HierarchyLayout kDianaLayout = {msg::kDazDianaOrder, msg::kDazDianaObjects,
                                          msg::kDazDianaLevels, 17, 11, false};

std::string record_of(int32_t number, const std::vector<FormatValue>& items, int32_t length) {
    std::vector<std::string> records;
    format_write(message_format(number), items, records);
    std::string line = records.empty() ? std::string() : records.front();
    line.resize(size_t(std::max(length, 1)), ' ');
    return line;
}

void print_final_order(const ClusterRun& run, const Hierarchy& h, const HierarchyLayout& layout) {
    const int32_t n = run.s.n;
    print_heading_text(layout.order_heading, 10);
    for (int32_t a = 1; a <= n;) {
        const int32_t b = std::min(a + 5, n);
        std::vector<FormatValue> labels, levels;
        for (int32_t p = a; p <= b; ++p) labels.emplace_back(run.o.label(h.order[size_t(p)]));
        for (int32_t p = a + 1; p <= b; ++p) levels.emplace_back(h.level[size_t(p)]);
        print_skipping(record_of(layout.objects, labels, 12 * (b - a) + layout.objects_extra));
        print_skipping(record_of(layout.levels, levels, 12 * (b - a) + layout.levels_extra));
        if (b >= n) break;
        a = layout.overlapping ? b : b + 1;
    }
}

// The level of the object at position i: the lower of its two neighbouring levels.
float object_level(const Hierarchy& h, int32_t n, int32_t i) {
    if (i == 1) return h.level[2];
    if (i == n) return h.level[size_t(n)];
    return std::min(h.level[size_t(i)], h.level[size_t(i + 1)]);
}

float largest_level(const Hierarchy& h) {
    float top = 0;
    for (size_t p = 2; p < h.level.size(); ++p) top = std::max(top, h.level[p]);
    return top;
}

// h / top, taken as 0 when every level is 0.
float share(float h, float top) { return top > 0 ? h / top : 0.0f; }

void print_coefficient(int32_t largest, int32_t coefficient, int32_t undefined, float top,
                       float sum, int32_t n) {
    print_squeezed(largest, {top});
    if (top > 0)
        print_squeezed(coefficient, {sum / float(n)});
    else
        print_squeezed(undefined);
}

void open_banner(int32_t heading, std::string_view scale, std::string_view ruler) {
    PAGEJ();
    HBEGIN(2);
    print_message_line(heading);
    HEND();
    PRTLIN(scale);
    PRTLIN(ruler);
}

void close_banner(std::string_view scale, std::string_view ruler) {
    PRTLIN(ruler);
    PRTLIN(" " + std::string(scale.substr(1)));
}

std::string pattern_of(const ClusterRun& run, int32_t object) { return CLLAB3(run.o.label(object)) + "-"; }

void CLBANA(const ClusterRun& run, const Hierarchy& h) {
    const int32_t n = run.s.n;
    open_banner(msg::kDazAgnesBanner, kAgnesScale, kAgnesRuler);
    const float top = largest_level(h);
    const auto column = [&](float level) { return int32_t(75.0f * share(level, top) + 0.01f); };
    float sum = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const float level = object_level(h, n, i);
        const int32_t l = column(level);
        std::string line(size_t(kBannerWidth), ' ');
        const std::string pattern = pattern_of(run, h.order[size_t(i)]);
        for (int32_t r = 0; r < (kBannerWidth - l) / 4; ++r)
            line.replace(size_t(l + 1 + 4 * r), 4, pattern);
        line.resize(size_t(kBannerWidth));
        PRTLIN(line);
        sum += 1.0f - share(level, top);
        if (i == n) break;
        std::string stars(size_t(kBannerWidth), ' ');
        const int32_t between = column(h.level[size_t(i + 1)]);
        std::fill(stars.begin() + between + 1, stars.end(), '*');
        PRTLIN(stars);
    }
    close_banner(kAgnesScale, kAgnesRuler);
    print_coefficient(msg::kDazAgnesLargest, msg::kDazAgnesCoefficient,
                      msg::kDazAgnesNoCoefficient, top, sum, n);
}

void CLBAND(const ClusterRun& run, const Hierarchy& h) {
    const int32_t n = run.s.n;
    open_banner(msg::kDazDianaBanner, kDianaScale, kDianaRuler);
    const float top = largest_level(h);
    const auto column = [&](float level) {
        return int32_t((1.0f - share(level, top)) * 75.0f + 4.01f);
    };
    float sum = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const float level = object_level(h, n, i);
        const std::string pattern = pattern_of(run, h.order[size_t(i)]);
        std::string line = " ";
        for (int32_t r = 0; r < 19; ++r) line += pattern;
        line += pattern.substr(0, 2);
        line.resize(size_t(column(level)));
        PRTLIN(line);
        sum += 1.0f - share(level, top);
        if (i == n) break;
        const int32_t between = column(h.level[size_t(i + 1)]);
        PRTLIN(" " + std::string(size_t(between - 1), '*'));
    }
    close_banner(kDianaScale, kDianaRuler);
    print_coefficient(msg::kDazDianaLargest, msg::kDazDianaCoefficient,
                      msg::kDazDianaNoCoefficient, top, sum, n);
}

}  // namespace

void run_agnes(const ClusterRun& run) {
    const Hierarchy h = CLAGNE(run.s.n, run.o.dys);
    print_final_order(run, h, kAgnesLayout);
    if (!run.s.print_graphics) return;
    open_section(msg::kDazAgnesBannerSection);
    CLBANA(run, h);
}

void run_diana(const ClusterRun& run) {
    const Hierarchy h = CLDIAN(run.s.n, run.o.dys);
    print_squeezed(msg::kDazFirstSplit, {run.s.n, h.first_split[0], h.first_split[1]});
    print_final_order(run, h, kDianaLayout);
    if (!run.s.print_graphics) return;
    open_section(msg::kDazDianaBannerSection);
    CLBAND(run, h);
}

}  // namespace korva::dazivivu
