// The listings of the monothetic analysis: CLMODP's data matrix with the variable names written
// downwards, the objects of a cluster under trace, and CLMOBN's banner between two step scales
// (CLMOSC).
#include <algorithm>
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/dazivivu/dazivivu_methods.h"
#include "engine/programs/dazivivu/dazivivu_mona.h"

namespace korva::dazivivu {

namespace {

constexpr int32_t kBlockVariables = 30;
constexpr int32_t kBannerFirst = 7;
constexpr int32_t kBannerLast = 78;
constexpr int32_t kScaleSpan = 69;   // columns from the scale's 0 at column 9 to the last step
constexpr int32_t kScaleLimit = 69;  // steps from which no scale is drawn
constexpr int32_t kTracePerLine = 18;

// The listing line of the banners, columns from 1.
class BannerLine {
public:
    explicit BannerLine(char control = ' ') : text_(size_t(kLineWidth), ' ') { text_[0] = control; }
    void set(int32_t column, char c) { text_[size_t(column - 1)] = c; }
    void put(int32_t column, std::string_view s) { text_.replace(size_t(column - 1), s.size(), s); }
    void blank(int32_t from, int32_t to) { std::fill_n(text_.begin() + from - 1, to - from + 1, ' '); }
    void print(int32_t length) const { PRTLIN(text_.substr(0, size_t(length))); }

private:
    std::string text_;
};

int32_t step_column(int32_t step, int32_t m) { return 9 + (kScaleSpan * step) / m; }

// The scale of steps 1..m: the tens digits (from 10 steps), then the units; the first line
// printed takes the carriage control of line.
void CLMOSC(int32_t m, BannerLine& line) {
    if (m >= kScaleLimit) return;
    if (m >= 10) {
        for (int32_t k = 1; k <= m; ++k) line.set(step_column(k, m), char('0' + (k / 10) % 10));
        line.print(kBannerLast);
        line.set(1, ' ');
    }
    line.set(9, '0');
    for (int32_t k = 1; k <= m; ++k) line.set(step_column(k, m), char('0' + k % 10));
    line.print(kBannerLast);
}

// The level of the row at position p: the later of the separations that bound its group.
int32_t row_level(const MonaResult& r, int32_t n, int32_t p) {
    int32_t i1 = p == 1 ? 2 : p;
    while (i1 != 2 && r.step[size_t(i1)] == 0) --i1;
    int32_t i2 = p == n ? n : p + 1;
    while (i2 != n && r.step[size_t(i2)] == 0) ++i2;
    return std::max(r.step[size_t(i1)], r.step[size_t(i2)]);
}

}  // namespace

void CLMODP(const ClusterRun& run, const BinaryData& b) {
    for (int32_t first = 1; first <= b.nv; first += kBlockVariables) {
        const int32_t last = std::min(first + kBlockVariables - 1, b.nv);
        const int32_t count = last - first + 1;
        char control = '0';
        for (int32_t k = 0; k < 3; ++k) {
            std::string line(size_t(6 + 2 * count), ' ');
            line[0] = control;
            bool written = false;
            for (int32_t j = first; j <= last; ++j) {
                const char c = run.o.name(j)[size_t(k)];
                line[size_t(6 + 2 * (j - first) + 1)] = c;
                written = written || c != ' ';
            }
            if (written) PRTLIN(line);
            control = ' ';
        }
        PRTLIN(std::string(" "));
        for (int32_t i = 1; i <= b.n; ++i) {
            std::string line = " " + CLLAB3(run.o.label(i)) + "  ";
            for (int32_t j = first; j <= last; ++j) {
                line += ' ';
                line += b.at(i, j);
            }
            PRTLIN(line);
        }
    }
}

void print_cluster_objects(const ClusterRun& run, std::string text, const std::vector<int32_t>& order,
                           int32_t first, int32_t last) {
    text.resize(8, ' ');
    std::string line = text;
    int32_t on_line = 0;
    for (int32_t p = first; p <= last; ++p) {
        line += " " + CLLAB3(run.o.label(order[size_t(p)]));
        if (++on_line == kTracePerLine || p == last) {
            line.resize(size_t(15 + 4 * on_line), ' ');
            PRTLIN(line);
            line.assign(8, ' ');
            on_line = 0;
        }
    }
}

void CLMOBN(const ClusterRun& run, const MonaResult& r) {
    const int32_t n = run.s.n;
    open_section(msg::kDazMonaBannerSection);
    PAGEJ();
    HBEGIN(2);
    std::string heading = format_message(msg::kDazMonaBannerHeading);
    heading.resize(size_t(std::max(1, TextView(heading).trimmed_size())));
    PRTLIN(heading);
    HEND();
    int32_t m = 0;
    for (int32_t p = 2; p <= n; ++p) m = std::max(m, r.step[size_t(p)]);
    m = std::max(m, 1);
    BannerLine top('0');
    CLMOSC(m, top);
    BannerLine line;
    for (int32_t p = 1; p <= n; ++p) {
        const std::string pattern = CLLAB3(run.o.label(r.order[size_t(p)])) + "-";
        for (int32_t c = kBannerFirst; c <= kBannerLast; c += 4) line.put(c, pattern);
        line.print(step_column(row_level(r, n, p), m));
        if (p == n) break;
        line.blank(1, 6);
        const int32_t s = r.step[size_t(p + 1)];
        if (s == 0) continue;
        const int32_t length = step_column(s, m);
        line.blank(kBannerFirst, kBannerLast);
        for (int32_t c = kBannerFirst; c <= length; ++c) line.set(c, '*');
        line.put(3, CLLAB3(run.o.name(r.variable[size_t(p + 1)])));
        line.print(length);
        line.blank(1, 6);
    }
    BannerLine bottom;
    CLMOSC(m, bottom);
}

}  // namespace korva::dazivivu
