// SRCAPL: carries out a split decided by the tree growing. The cases of the split group are
// re-read from ISR01 and given their new group by their predictor code; the group numbers and
// every group's code blocks go to the other group file; the blocks of the group searched next
// are loaded into SSTAT. The outliers of the split group are listed on the way.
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
#include "engine/programs/vizodu/vizodu_tree.h"
#include "engine/programs/vizodu/vizodu_work_files.h"

namespace korva::vizodu {

namespace {

// Rewrites one group file into the other while the split group's cases move to two new groups, and
// leaves the chosen group's blocks in s.stat. SRCAPL runs Application for a pending split and
// otherwise only reloads blocks through load_group. Application expects s.stat to hold the split
// group on entry, because the outlier limits and the later subtraction both start from it. Only
// the first new group is summed from cases; the second is what remains. Both paths depend on the
// file order: case group records, if any, then blocks from the highest group down to group 1.
constexpr std::string_view kNumericOutlier = "(F20.3,F18.5,F14.5)";
constexpr std::string_view kAlphabeticOutlier = "(15X,A,1X,F18.5,F14.5)";
constexpr int32_t kOutlierHeadingLines = 3;
constexpr int32_t kAlphabeticType = 1;
constexpr int kSqueezeFrom = 5;

// The two names alternate from split to split, so the file being read is not the one being
// written.
std::string_view other_file(std::string_view name) {
    return name == kGroupsName ? kSecondGroupsName : kGroupsName;
}

int32_t unreadable(int32_t unit) {
    return program::fail_phase(program::Printing::Paged, msg::kVizWorkFileUnreadable, {unit});
}

// Group numbers that fit one block stay in memory and have no records, so 1000 cases with blocks
// of 1000 give 0, while 2500 cases give 3.
int64_t block_records(const Run& s) {
    return s.ncases > s.idxblk ? (s.ncases + s.idxblk - 1) / s.idxblk : 0;
}

// Loads the blocks of group c from the file written last (no split to apply).
int32_t load_group(Run& s, int32_t c) {
    int32_t unit = 0, length = 0;
    if (!SRCWKO(s.last_written, unit, length, true)) {
        SRCWKC(unit, false);
        return unreadable(unit);
    }
    // These records come before the group blocks and are read only to get past them; s.case_groups
    // is left alone.
    std::vector<int16_t> skipped(size_t(s.idxblk));
    for (int64_t i = 0; i < block_records(s); ++i) {
        if (read_group_block(unit, skipped) != WorkRead::Record) {
            SRCWKC(unit, false);
            return unreadable(unit);
        }
    }
    // Each read overwrites s.stat, so the last one leaves group c there: with 5 groups and c = 3
    // the reads are 5, 4, 3.
    for (int32_t g = s.ngroup; g >= c; --g) {
        if (read_blocks(unit, s, s.stat) != WorkRead::Record) {
            SRCWKC(unit, false);
            return unreadable(unit);
        }
    }
    SRCWKC(unit, false);
    return 0;
}

struct OutlierLimits {
    bool listed = false;
    double low = 0, high = 0;
};

OutlierLimits outlier_heading(const Run& s) {
    OutlierLimits o;
    if (s.outlier_distance == 0 || s.analysis == kChi) return o;
    const double w = s.stat.at(0, 1), swy = s.stat.at(0, 2), swy2 = s.stat.at(0, 3);
    const double n = s.stat.count[0];
    // Weighted variance with an unweighted case count in the divisor. Values 2, 4 and 6 of weight
    // 1 give (56 - 144 / 3) / (3 - 1) = 4, so sd is 2; with a distance of 2 the limits are 0 and
    // 8.
    const double sd = std::sqrt((swy2 - swy * swy / w) / (w - w / n));
    const double d = sd * s.outlier_distance;
    o.listed = true;
    o.high = swy / w + d;
    o.low = o.high - 2 * d;
    std::string line = format_message(msg::kVizOutlierLimits, {float(o.low), float(o.high)});
    if (PAGFIT(kOutlierHeadingLines) && !line.empty()) line[0] = '1';
    // Blanks are squeezed only from column 5 on, so the first four columns, with the page control
    // in the first, keep their places.
    if (int(line.size()) >= kSqueezeFrom) {
        TextRef tail(line.data() + kSqueezeFrom - 1, int(line.size()) - kSqueezeFrom + 1);
        const int n2 = SQZRUN(tail, tail.size(), ' ');
        line.resize(size_t(kSqueezeFrom - 1 + n2));
    }
    PRTLIN(line);
    SPACE(1);
    return o;
}

void outlier_line(const Run& s, const CaseRecord& r) {
    if (PAGFIT(1)) {
        PAGEJ();
        SPACE(1);
    }
    const float y = r.word(1), w = r.word(2);
    if (s.id_type == kAlphabeticType) {
        // The identification is one four-byte word counted from 1, so iidva 3 takes bytes 8 to 11;
        // characters past id_width are blanked.
        std::string id(reinterpret_cast<const char*>(r.bytes.data()) + 4 * size_t(s.iidva - 1), 4);
        for (int32_t i = std::max(s.id_width, 0); i < 4; ++i) id[size_t(i)] = ' ';
        print_layout(kAlphabeticOutlier, {std::string_view(id), y, w});
    } else {
        print_layout(kNumericOutlier, {r.word(s.iidva), y, w});
    }
}

// Blocks of the second new group: the split group's minus the first new group's.
void subtract(const Run& s, CodeBlocks& minuend, const CodeBlocks& first) {
    // Only sums can be subtracted; means and regression results are worked out again from the
    // differences. With weight 10 and sum 50 less weight 4 and sum 14, the rest has weight 6, sum
    // 36 and mean 6. A block left without weight is skipped, as its mean would divide by zero.
    const int32_t sums = s.analysis == kMean ? 3 : s.analysis == kRegr ? 6 : s.nstat1 - 1;
    for (int32_t j = 0; j < minuend.blocks(); ++j) {
        minuend.count[size_t(j)] -= first.count[size_t(j)];
        for (int32_t c = 1; c <= sums; ++c) minuend.at(j, c) -= first.at(j, c);
        if (minuend.at(j, 1) == 0) continue;
        if (s.analysis == kMean) minuend.at(j, 4) = minuend.at(j, 2) / minuend.at(j, 1);
        if (s.analysis == kRegr) complete_regression(minuend, j);
    }
}

class Application {
public:
    explicit Application(Run& s) : s_(s), r_(s.split) {}

    int32_t run() {
        const OutlierLimits limits = outlier_heading(s_);
        const std::string_view old_name = s_.last_written;
        const std::string_view new_name = other_file(old_name);
        int32_t value = 0;
        const bool cases_ok = SRCWKO(kCasesName, cases_, value, true);
        const bool old_ok = SRCWKO(old_name, old_, value, true);
        value = int32_t(8 * s_.statsz);
        SRCWKO(new_name, new_, value, false);
        if (!cases_ok) return close_all(cases_);
        if (!old_ok) return close_all(old_);
        // The split group's blocks are saved before s_.stat is cleared to collect the first new
        // group; outlier_heading has already used them.
        s_.stat2 = s_.stat;
        s_.stat.clear();
        const bool blocked = s_.ncases > s_.idxblk;
        if (blocked && read_group_block(old_, s_.case_groups) != WorkRead::Record) return close_all(old_);
        if (move_cases(limits, blocked) != 0) return 1;
        SRCWKC(cases_, false);
        cases_ = 0;
        // move_cases writes a block only when a further case needs the next one, so the last block
        // is still in memory here.
        if (blocked) write_group_block(new_, s_.case_groups);
        SRCTOT(s_, s_.stat);
        subtract(s_, s_.stat2, s_.stat);
        // The second new group goes first and the first new group after it, ahead of the older
        // groups, which keeps the descending order that load_group counts through.
        write_blocks(new_, s_, s_.stat2);
        write_blocks(new_, s_, s_.stat);
        const int32_t chosen = r_.chosen;
        if (chosen == r_.second) s_.stat = s_.stat2;
        for (int32_t g = s_.ngroup - 2; g >= 1; --g) {
            // The older groups are copied unchanged, and stat2 can serve as the buffer because the
            // second group is already written and, if chosen, copied to s_.stat.
            if (read_blocks(old_, s_, s_.stat2) != WorkRead::Record) return close_all(old_);
            write_blocks(new_, s_, s_.stat2);
            if (g == chosen) s_.stat = s_.stat2;
        }
        SRCWKC(old_, false);
        SRCWKC(new_, false);
        // Switched only after the copy is complete, so a failed read leaves the old file as the
        // one written last.
        s_.last_written = new_name;
        return 0;
    }

private:
    int32_t move_cases(const OutlierLimits& limits, bool blocked) {
        CaseRecord record;
        record.bytes.assign(size_t(s_.reclen), 0);
        const Predictor& p = s_.predictors[size_t(r_.predictor - 1)];
        int64_t i = 0;
        for (;;) {
            const WorkRead got = SRCWKR(cases_, record.bytes, text_);
            if (got == WorkRead::End) return 0;
            if (got == WorkRead::Failed) return close_all(cases_);
            if (i == s_.idxblk) {
                // Without blocks in the file, a case beyond idxblk has no group number to go with
                // it, so the case file is reported as unreadable.
                if (!blocked) return close_all(cases_);
                write_group_block(new_, s_.case_groups);
                if (read_group_block(old_, s_.case_groups) != WorkRead::Record) return close_all(old_);
                i = 0;
            }
            // A reference into the block, so assigning a new group below changes the number that
            // is later written; cases of other groups keep theirs.
            int16_t& group = s_.case_groups[size_t(i++)];
            if (group != r_.group) continue;
            const float y = record.word(1);
            if (limits.listed && (y < limits.low || y > limits.high)) outlier_line(s_, record);
            const int32_t code = record.half(p.half);
            bool first = false;
            // Any code not among the first m listed sends the case to the second group.
            for (int32_t k = 0; k < r_.m && !first; ++k) first = r_.codes[size_t(k)] == code;
            if (first) {
                group = int16_t(r_.first);
                SRCACC(s_, record, s_.stat);
            } else {
                group = int16_t(r_.second);
            }
        }
    }

    // Closes the files still open after a failed read of unit; the failure result.
    int32_t close_all(int32_t unit) {
        // Unit 0 means not open. The failing unit arrives by value, so its number survives the
        // reset for the message.
        for (int32_t* u : {&cases_, &old_, &new_})
            if (*u != 0) SRCWKC(*u, false);
        cases_ = old_ = new_ = 0;
        return unreadable(unit);
    }

    Run& s_;
    const SplitRecord& r_;
    int32_t cases_ = 0, old_ = 0, new_ = 0;
    std::string text_;  // the record as read, reused for every case
};

}  // namespace

int32_t SRCAPL(Run& s) {
    if (s.ngroup == 1) return 0;
    if (!s.split_pending) return s.split.chosen == 0 ? 0 : load_group(s, s.split.chosen);
    // Cleared before the work starts, so a later call without a new split takes the load_group
    // path.
    s.split_pending = false;
    return Application(s).run();
}

}  // namespace korva::vizodu
