// SRCGTB: the tables of the chosen groups: per predictor one line per code that occurs in the
// group (count, weight and the dependent's statistics, or the category shares under CHI), then
// the share of the group's variation the predictor explains with each code a subgroup. The
// code blocks come from the group file the split application wrote last, newest group first.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/text_edit.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/vizodu/vizodu_blocks.h"
#include "engine/programs/vizodu/vizodu_group_file.h"
#include "engine/programs/vizodu/vizodu_state.h"

namespace korva::vizodu {

namespace {

constexpr std::string_view kMeanCodeLine = "(I4,A18,I8,3E15.8)";
constexpr std::string_view kRegrCodeLine = "(I3,A9,I8,4E15.8)";
// 12 + 23 columns equal the 3 + 9 + 8 + 15 before the mean of y in the first line, so the values
// of x stand under those of y and the correlation under the slope.
constexpr std::string_view kRegrSecondLine = "(A12,23X,3E15.8)";
constexpr std::string_view kChiCodeLine = "(I4,A18,I8,E15.8)";
// The scale factor 2P prints a share as a percentage: 0.25 appears as 25.00.
constexpr std::string_view kChiEntry = "(I5,':',2P,F6.2)";
constexpr size_t kLabelWidth = 16;
constexpr size_t kHalfLabel = 8;
// Columns count from 1 here; the fixed part of the line takes 4 + 18 + 8 + 15 = 45, which leaves
// column 46 blank.
constexpr size_t kEntriesFrom = 47;  // first column of the CHI entries
constexpr size_t kEntriesUpTo = 72;  // an entry starting here goes on a continuation line
constexpr size_t kEntryColumns = 15;
constexpr size_t kSqueezedColumns = 12;
constexpr int32_t kHeadingLines = 6;

// Choice 1 prints group 1, choice 2 the groups with status at or below 0, choice 3 both, and other
// values every group.
bool selected(const Run& s, int32_t g) {
    switch (s.tables) {
        case 1: return g == 1;
        case 2: return s.groups[size_t(g)].status <= 0;
        case 3: return g == 1 || s.groups[size_t(g)].status <= 0;
        default: return true;
    }
}

std::string first_line(std::string_view format, std::initializer_list<FormatValue> items) {
    std::vector<std::string> records;
    format_write(format, std::span<const FormatValue>(items.begin(), items.size()), records);
    return records.empty() ? std::string() : records.front();
}

std::string column(std::string line, size_t from) {
    if (line.size() < from) line.resize(from, ' ');
    return line;
}

// run reads one group's blocks at a time into blocks_, and the printing methods work on that group
// until the next read replaces it. Block 0 is the group's total, the others belong to the
// predictor codes.
class GroupTables {
public:
    explicit GroupTables(Run& s) : s_(s) { blocks_.reset(s.npcode + 1, s.nstat1); }

    int32_t run() {
        int32_t value = 0;
        if (!SRCWKO(s_.last_written, unit_, value, true)) return unreadable();
        // The case group numbers stand ahead of the code blocks only when they need more than one
        // block of idxblk. 130 cases at 60 a block give (130 + 59)/60 = 3 records to pass over; 10
        // cases give none.
        const int64_t skipped = s_.ncases > s_.idxblk ? (s_.ncases + s_.idxblk - 1) / s_.idxblk : 0;
        std::vector<int16_t> numbers(size_t(s_.idxblk));
        for (int64_t i = 0; i < skipped; ++i)
            if (read_group_block(unit_, numbers) != WorkRead::Record) return unreadable();
        for (int32_t r = 1; r <= s_.ngroup; ++r) {
            // The newest group comes first in the file, so with 3 groups the first record read is
            // group 3.
            const int32_t g = s_.ngroup + 1 - r;
            // A failed or short read is never taken for the group's record.
            if (read_blocks(unit_, s_, blocks_) != WorkRead::Record) return unreadable();
            // The test follows the read because the file is sequential: a group that isn't printed
            // must still be read to reach the next one.
            if (!selected(s_, g)) continue;
            if (r > 1) PAGEJ();
            program::show(program::Printing::Layout, msg::kVizGroupTable, {g});
            for (const Predictor& p : s_.predictors) predictor_table(g, p);
        }
        SRCWKC(unit_, false);
        return 0;
    }

private:
    int32_t unreadable() {
        SRCWKC(unit_, false);
        return program::fail_phase(program::Printing::Paged, msg::kVizWorkFileUnreadable, {unit_});
    }

    // Labels lie end to end, 16 characters each, and code index 1 is the first: index 2 takes
    // characters 16 to 31.
    std::string label(int32_t j) const {
        return s_.code_labels.substr(size_t(j - 1) * kLabelWidth, kLabelWidth);
    }

    void heading(const Predictor& p, bool first) {
        // Under CHI the room asked for grows by a line for each five categories begun: 7
        // categories need 2 + 5 = 7 lines.
        const int32_t lines = s_.analysis == kChi ? (s_.ncat + 4) / 5 + 5 : kHeadingLines;
        const bool page = PAGFIT(lines);
        // The heading is printed before the first code, and again whenever the table runs on to a
        // new page.
        if (!first && !page) return;
        std::string line = format_message(msg::kVizTablePredictor, {std::string_view(variable_text(s_, p.position))});
        // Carriage control 1 starts a new page.
        if (page && !line.empty()) line[0] = '1';
        skip_print(line);
        program::show(program::Printing::Layout, s_.analysis == kMean   ? msg::kVizTableColumnsMean
                                                 : s_.analysis == kRegr ? msg::kVizTableColumnsRegr
                                                                        : msg::kVizTableColumnsChi);
        SPACE(1);
    }

    // The measure is the sum over the codes less the same quantity for the whole group, which is
    // why it starts negative. Under MEAN, two codes of weight 2 with means 1 and 3 give 2·1 + 6·3
    // - 8·2 = 4; with a variation of 8 the predictor explains 50 percent.
    void predictor_table(int32_t g, const Predictor& p) {
        double measure = 0;
        const int32_t b0 = 0;
        if (s_.analysis == kMean) {
            measure = -(blocks_.at(b0, 2) * blocks_.at(b0, 4));
        } else if (s_.analysis == kRegr) {
            const double ybar = blocks_.at(b0, 7);
            measure = -((blocks_.at(b0, 6) - blocks_.at(b0, 4) * ybar) * blocks_.at(b0, 9) +
                        blocks_.at(b0, 2) * ybar);
        }
        int32_t occurring = 0;
        for (int32_t j = p.offset + 1; j <= p.offset + p.count; ++j) {
            const int32_t b = block_of(s_, j);
            // A code without weight is left out, as its means were never formed and its shares
            // would divide by zero.
            if (blocks_.at(b, 1) == 0) continue;
            heading(p, occurring == 0);
            ++occurring;
            measure += code_line(j, b);
        }
        // Twice the sum of n·ln(observed/expected) is the likelihood-ratio chi-square.
        if (s_.analysis == kChi) measure *= 2;
        const float variation = s_.variation(g);
        // A single code cannot divide the group, so it explains nothing. The negated test also
        // catches a variation that isn't a number.
        if (!(variation > 0) || measure < 0 || occurring <= 1) measure = 0;
        else measure = 100.0 * measure / double(variation);
        program::show(program::Printing::Layout, msg::kVizPredictorMeasure, {float(measure)});
    }

    // Prints the lines of code index j (block b); its share of the predictor's measure.
    double code_line(int32_t j, int32_t b) {
        const int32_t code = s_.codes[size_t(j)];
        const int32_t n = blocks_.count[size_t(b)];
        const double w = blocks_.at(b, 1);
        // The divisor of the variances is w(n - 1)/n, which is n - 1 for unit weights. Weight 5,
        // count 5, sum 10 and square sum 30 give (30 - 10·2)/4 = 2.5. It is zero for one case,
        // hence the tests of n below.
        const double spread = w - w / double(n);
        const std::string lab = label(j);
        if (s_.analysis == kMean) {
            const double swy = blocks_.at(b, 2), mean = blocks_.at(b, 4);
            const double variance = n == 1 ? 0.0 : (blocks_.at(b, 3) - swy * mean) / spread;
            skip_print(first_line(kMeanCodeLine, {code, std::string_view("  " + lab), n, w, mean, variance}));
            return swy * mean;
        }
        if (s_.analysis == kRegr) {
            const double ybar = blocks_.at(b, 7), xbar = blocks_.at(b, 8), slope = blocks_.at(b, 9);
            const double swy = blocks_.at(b, 2), swx = blocks_.at(b, 4);
            const double sxy = blocks_.at(b, 6) - swx * ybar;
            double vy = 0, vx = 0, r = 0;
            if (n != 1) {
                const double ssy = blocks_.at(b, 3) - ybar * swy, ssx = blocks_.at(b, 5) - xbar * swx;
                vy = ssy / spread;
                vx = ssx / spread;
                // Without spread in either variable the correlation is shown as 0 instead of
                // dividing by zero.
                r = ssy * ssx > 0 ? sxy / std::sqrt(ssy * ssx) : 0.0;
            }
            const std::string first8 = " " + lab.substr(0, kHalfLabel);
            const std::string last8 = "    " + lab.substr(kHalfLabel, kHalfLabel);
            skip_print(first_line(kRegrCodeLine, {code, std::string_view(first8), n, w, ybar, vy, slope}));
            skip_print(first_line(kRegrSecondLine, {std::string_view(last8), xbar, vx, r}));
            return sxy * slope + ybar * swy;
        }
        return chi_line(code, lab, n, b);
    }

    double chi_line(int32_t code, const std::string& lab, int32_t n, int32_t b) {
        const double wc = blocks_.at(b, 1), total = blocks_.at(0, 1);
        std::string line = column(first_line(kChiCodeLine, {code, std::string_view("  " + lab), n, wc}), kEntriesFrom);
        size_t p = kEntriesFrom;
        double measure = 0;
        for (int32_t k = 1; k <= s_.ncat; ++k) {
            const double nck = blocks_.at(b, 1 + k), nk = blocks_.at(0, 1 + k);
            // An empty category is not printed and adds nothing, and its logarithm is never taken.
            if (nck == 0) continue;
            // Compares the observed weight with the expected nk·wc/total: 4 observed where 5·5/10
            // = 2.5 is expected adds 4·ln(1.6), about 1.88.
            if (nk != 0) measure += nck * std::log(nck * total / (nk * wc));
            if (p >= kEntriesUpTo) {
                line.resize(p - 1);
                skip_print(line);
                // Blanks the code, label and counts so that continued entries stand under the
                // first ones. What follows column 46 needs no blanking, as the resize below cuts
                // it off.
                std::fill(line.begin(), line.begin() + std::ptrdiff_t(kEntriesFrom - 1), ' ');
                p = kEntriesFrom;
            }
            std::string entry = first_line(kChiEntry, {s_.codes[size_t(k)], nck / wc});
            // The padding gives the squeezed window, which starts at the second character, its
            // full 12 columns within the string.
            entry.resize(kEntryColumns, ' ');
            const int kept = SQZRUN(TextRef(entry.data() + 1, int(kSqueezedColumns)), int(kSqueezedColumns), '"');
            line.resize(p - 1);
            line += entry.substr(0, size_t(kept) + 1);
            // p moves by exactly the length appended, so p - 1 stays the length of the line.
            p += size_t(kept) + 1;
        }
        skip_print(line);
        return measure;
    }

    Run& s_;
    CodeBlocks blocks_;
    int32_t unit_ = 0;
};

}  // namespace

int32_t SRCGTB(Run& s) { return GroupTables(s).run(); }

}  // namespace korva::vizodu
