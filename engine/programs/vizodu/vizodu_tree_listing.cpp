// SRCDGM: the tree drawn on the listing, four levels a page in a page image of 128 columns:
// a box per group, a line down from each split box to a branch line carrying the predictor's
// name, and under it the codes each new group received. The first band starts at the root; a
// split group on a band's bottom level opens a page of its own in the next band.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/files/field_conversion.h"
#include "engine/files/little_endian.h"
#include "engine/programs/vizodu/vizodu_state.h"

namespace korva::vizodu {

namespace {

constexpr int kWidth = 128;       // columns of the page image
constexpr int kImageLines = 64;
constexpr int kHalf = 7;          // half width of a box
constexpr int kInside = 13;       // inside columns of a box
constexpr int kTopCentre = 65;    // centre of a page's top box
constexpr int kLevels = 4;        // tree levels of one page
constexpr int kValueWidth = 11;
constexpr int kValueDecimals = 5;
constexpr size_t kLabelCut = 12;  // the label texts kept
constexpr size_t kCountDigits = 7;
constexpr size_t kNumberDigits = 4;
constexpr size_t kCodeDigits = 3;

// Cuts text to its first n characters without trailing blanks.
std::string cut(std::string text, size_t n) {
    if (text.size() > n) text.resize(n);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// A number left-justified in up to digits characters, asterisks when it needs more.
std::string number_text(int64_t value, size_t digits) {
    std::string t = std::to_string(value);
    return t.size() > digits ? std::string(digits, '*') : t;
}

std::string trimmed_message(int32_t number) { return cut(message_text(number), kLabelCut); }

class PageImage {
public:
    PageImage() : lines_(size_t(kImageLines) + 1, std::string(size_t(kWidth), ' ')) {}

    void clear() {
        for (std::string& l : lines_) std::fill(l.begin(), l.end(), ' ');
    }
    // Column c (from 1) of line n (from 1); writes outside the image are dropped.
    void put(int n, int c, char ch) {
        if (n >= 1 && n <= kImageLines && c >= 1 && c <= kWidth) lines_[size_t(n)][size_t(c - 1)] = ch;
    }
    void put(int n, int c, std::string_view text) {
        for (size_t i = 0; i < text.size(); ++i) put(n, c + int(i), text[i]);
    }
    char at(int n, int c) const { return lines_[size_t(n)][size_t(c - 1)]; }
    // Span columns from first filled with fill, text centred in them.
    void centre_fill(int n, int first, int span, std::string_view text, char fill) {
        for (int c = first; c < first + span; ++c) put(n, c, fill);
        put(n, first + (span - int(text.size())) / 2, text);
    }
    // Text centred on column c: starting at c - length div 2.
    void centre(int n, int c, std::string_view text) { put(n, c - int(text.size()) / 2, text); }
    // Prints lines 1 .. last, leaving out the blank ones.
    void print(int last) const {
        for (int n = 1; n <= std::min(last, kImageLines); ++n) {
            const std::string& l = lines_[size_t(n)];
            if (l.find_first_not_of(' ') == std::string::npos) continue;
            skip_print(l);
        }
    }

private:
    std::vector<std::string> lines_;
};

// A group placed on a page: its depth below the page's top level and its slot.
struct Placed {
    int32_t group = 0;
    int depth = 0;
    int slot = 1;
};

int centre_of(int depth, int slot) { return kWidth * (2 * slot + 1) / (1 << (depth + 1)) - (kWidth - 1); }

class TreeListing {
public:
    explicit TreeListing(const Run& s)
        : s_(s),
          pitch_(s.analysis == kMean ? 14 : s.analysis == kRegr ? 16 : 13),
          group_label_(cut(trimmed_message(msg::kVizTreeGroup), 8)),
          split_label_(cut(trimmed_message(msg::kVizTreeSplit), 8)),
          variable_label_(cut(trimmed_message(msg::kVizTreeVariable), 6)) {}

    void run() {
        const int32_t bands = (s_.ngroup + 5) / 6;
        for (int32_t band = 0; band < bands; ++band) {
            const int32_t top = 1 + 3 * band;
            std::vector<int32_t> level;
            collect(1, 1, top, level);
            bool drawn = false;
            for (const int32_t g : level) {
                if (top > 1 && status(g) <= 0) continue;
                draw_page(g, top > 1);
                drawn = true;
            }
            if (!drawn) return;
        }
    }

private:
    int32_t status(int32_t g) const { return s_.groups[size_t(g)].status; }

    // The groups at level top, left to right; a final group ends a descent.
    void collect(int32_t g, int32_t level, int32_t top, std::vector<int32_t>& out) const {
        if (level == top) {
            out.push_back(g);
            return;
        }
        const int32_t t = status(g);
        if (t <= 0) return;
        collect(2 * t, level + 1, top, out);
        collect(2 * t + 1, level + 1, top, out);
    }

    void draw_page(int32_t root, bool continued) {
        image_.clear();
        if (continued) {
            PAGEJ();
            image_.put(1, kTopCentre, '|');
        }
        std::vector<Placed> level = {{root, 0, 1}};
        int last = kLevels * pitch_ - 3;
        for (int depth = 0; depth < kLevels; ++depth) {
            if (level.empty()) {
                last = pitch_ * (depth + 1) - 3;
                break;
            }
            std::vector<Placed> next;
            for (const Placed& p : level) {
                draw_box(p);
                const int32_t t = status(p.group);
                if (t > 0 && depth + 1 < kLevels) {
                    next.push_back({2 * t, depth + 1, 2 * p.slot});
                    next.push_back({2 * t + 1, depth + 1, 2 * p.slot + 1});
                }
            }
            level = std::move(next);
        }
        legend();
        image_.print(last);
    }

    void value_line(int n, int left, std::string_view name, float value) {
        image_.put(n, left, '|');
        image_.put(n, left + 1, name);
        image_.put(n, left + 2 * kHalf, '|');
        char source[4];
        store_f32(source, value);
        std::string field(size_t(kValueWidth), ' ');
        int32_t status = 0;
        CNVFLD(TextView(source, 4), 1, 4, 0, 'F', TextRef(field), 1, kValueWidth, kValueDecimals, 'D',
               TextView(), status);
        // A value too large for the field leaves it blank.
        if (status == 0) image_.put(n, left + 3, field);
    }

    void draw_box(const Placed& p) {
        const GroupRecord& r = s_.groups[size_t(p.group)];
        const int c = centre_of(p.depth, p.slot), left = c - kHalf, right = c + kHalf;
        int n = pitch_ * p.depth + 3;
        for (int col = left; col <= right; ++col) image_.put(n, col, '_');
        if (p.group != 1) image_.put(n, c, '|');
        auto edges = [&](int line) {
            image_.put(line, left, '|');
            image_.put(line, right, '|');
        };
        edges(++n);
        image_.centre(n, c, group_label_ + " " + number_text(p.group, kNumberDigits));
        edges(++n);
        image_.centre(n, c, "N=" + number_text(r.count, kCountDigits));
        if (s_.analysis == kMean) {
            value_line(++n, left, "Y=", r.word[3]);
        } else if (s_.analysis == kRegr) {
            value_line(++n, left, "Y=", r.word[3]);
            value_line(++n, left, "Z=", r.word[5]);
            value_line(++n, left, "S=", r.word[7]);
        }
        edges(++n);
        edges(n + 1);
        const int32_t t = r.status;
        if (t <= 0) {
            image_.centre(n, c, cut(trimmed_message(msg::kVizTreeFinal), size_t(kInside)));
        } else {
            const SplitRecord& split = s_.finals[size_t(t)];
            const Predictor& pr = s_.predictors[size_t(split.predictor - 1)];
            const int32_t variable = s_.vars[size_t(pr.position - 1)];
            image_.centre(n, c, split_label_ + " " + number_text(t, kNumberDigits));
            image_.centre(n + 1, c, variable_label_ + " " + cut(identifier(variable), 6));
        }
        n += 2;
        image_.put(n, left, '|');
        for (int col = left + 1; col < right; ++col) image_.put(n, col, '_');
        image_.put(n, right, '|');
        if (t <= 0) return;
        image_.put(n + 1, c, '|');
        image_.put(n + 2, c, '|');
        if (p.depth + 1 >= kLevels) return;
        const SplitRecord& split = s_.finals[size_t(t)];
        const int offset = kWidth >> (p.depth + 2);
        const int cl = c - offset, cr = c + offset;
        const Predictor& pr = s_.predictors[size_t(split.predictor - 1)];
        image_.centre_fill(n + 2, cl - kHalf, cr - cl + 2 * kHalf + 1,
                           cut(s_.names[size_t(pr.position - 1)], 24), '_');
        std::vector<int32_t> first(split.codes.begin(), split.codes.begin() + split.m);
        std::vector<int32_t> second(split.codes.begin() + split.m, split.codes.begin() + split.n);
        code_list(n + 3, cl, first);
        code_list(n + 3, cr, second);
    }

    // The codes of one new group on line n inside the child box centred on c.
    void code_list(int n, int c, const std::vector<int32_t>& indexes) {
        const int lc = c - kHalf, last_column = c + kHalf - 1;
        image_.put(n + 1, c, '|');
        image_.put(n, lc + 1, 'C');
        int line = n, column = lc + 3;  // where the next code starts
        bool omitted = false, continued = false;
        const size_t count = indexes.size();
        for (size_t i = 0; i < count; ++i) {
            const int32_t v = s_.codes[size_t(indexes[i])];
            if (i > 0 && i + 1 < count && v == s_.codes[size_t(indexes[i - 1])] + 1 &&
                v == s_.codes[size_t(indexes[i + 1])] - 1) {
                omitted = true;
                continue;
            }
            const std::string code = number_text(v, kCodeDigits);
            const char separator = i == 0 ? '=' : omitted ? '-' : ',';
            omitted = false;
            const int end = column + int(code.size()) - 1;
            const bool fits = end < last_column || (end == last_column && i + 1 == count);
            if (!fits) {
                if (continued) {
                    for (int col = column - 1; col <= last_column; ++col) image_.put(line, col, '.');
                    break;
                }
                image_.put(line, column - 1, separator);
                continued = true;
                ++line;
                column = lc + 2;
            } else {
                image_.put(line, column - 1, separator);
            }
            image_.put(line, column, code);
            column += int(code.size()) + 1;
        }
        std::string inside;
        for (int col = lc + 1; col <= lc + kInside; ++col) inside += image_.at(n, col);
        inside = cut(inside, size_t(kInside));
        for (int col = lc + 1; col <= lc + kInside; ++col) image_.put(n, col, ' ');
        image_.put(n, lc + 1 + (kInside - int(inside.size())) / 2, inside);
    }

    void legend() {
        int n = 4;
        image_.put(n++, 2, cut(message_text(msg::kVizTreeLegend), kWidth));
        if (s_.analysis != kChi)
            image_.put(n++, 2, cut(message_text(msg::kVizTreeLegendMean), kWidth) + " " + cut(s_.names[0], 24));
        if (s_.analysis == kRegr) {
            image_.put(n++, 2, cut(message_text(msg::kVizTreeLegendCovariate), kWidth));
            image_.put(n++, 2, cut(message_text(msg::kVizTreeLegendSlope), kWidth));
        }
        image_.put(n, 2, cut(message_text(msg::kVizTreeLegendSplit), kWidth));
    }

    const Run& s_;
    const int pitch_;
    const std::string group_label_, split_label_, variable_label_;
    PageImage image_;
};

}  // namespace

void SRCDGM(const Run& s) { TreeListing(s).run(); }

}  // namespace korva::vizodu
