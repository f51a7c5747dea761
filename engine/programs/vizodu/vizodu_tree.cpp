// SRCTRE: grows the tree. Each step takes the group of the next split statement or the open
// group with the largest variation, has the previous split carried out, searches the group's
// best split (or takes the statement's, or the sibling's under SYMM), and records the split and
// its two new groups.
#include "engine/programs/vizodu/vizodu_tree.h"

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/vizodu/vizodu_split_file.h"
#include "engine/programs/vizodu/vizodu_stats.h"

namespace korva::vizodu {

namespace {

constexpr std::string_view kMeanGroupLine = "(' ',I5,I8,4E15.7)";
constexpr std::string_view kChiGroupLine = "(' ',I5,I8,2E15.7)";
constexpr std::string_view kRegrGroupLine = "(' ',I5,I8,5E15.7/' ',28X,2E15.7)";
constexpr int32_t kDescriptionLines = 5;

// Words 5-24 of a split record: predictor, partition and gain.
void copy_partition(const SplitRecord& from, SplitRecord& to) {
    to.predictor = from.predictor;
    to.m = from.m;
    to.n = from.n;
    to.codes = from.codes;
    to.gain = from.gain;
}

// The open group with at least twice MINC cases and the largest variation above 0, the lowest
// number on ties; 0 when none.
int32_t largest_open_group(const Run& s) {
    int32_t best = 0;
    for (int32_t g = 1; g <= s.ngroup; ++g) {
        const GroupRecord& r = s.groups[size_t(g)];
        if (r.status != 0 || r.count < s.min_cases2 || !(s.variation(g) > 0)) continue;
        if (best == 0 || s.variation(g) > s.variation(best)) best = g;
    }
    return best;
}

// One trace line of group g's statistics (two for REGR).
void trace_group(const Run& s, int32_t g) {
    const GroupRecord& r = s.groups[size_t(g)];
    if (PAGFIT(1)) PAGEJ();
    const auto& w = r.word;
    const float variation = w[size_t(s.variation_word())];
    if (s.analysis == kMean)
        print_layout(kMeanGroupLine, {g, r.count, w[2], w[3], w[4], variation});
    else if (s.analysis == kChi)
        print_layout(kChiGroupLine, {g, r.count, w[2], variation});
    else
        print_layout(kRegrGroupLine, {g, r.count, w[2], w[3], w[4], w[7], variation, w[5], w[6]});
}

void trace_step(const Run& s, int32_t t) {
    if (t > 1) PAGEJ();
    program::show(program::Printing::Layout, msg::kVizTraceStep, {t});
    program::show(program::Printing::Layout, s.analysis == kMean   ? msg::kVizTraceGroupsMean
                                             : s.analysis == kRegr ? msg::kVizTraceGroupsRegr
                                                                   : msg::kVizTraceGroupsChi);
    SPACE(1);
    for (int32_t g = 1; g <= s.ngroup; ++g)
        if (s.groups[size_t(g)].status == 0) trace_group(s, g);
}

// The sibling's partition replaces the best one when its gain here falls short of the best by
// no more than the share SYMMFR.
void apply_symmetry(Run& s, int32_t t, int32_t group) {
    const int32_t sibling = group % 2 == 0 ? group + 1 : group - 1;
    const int32_t split_of_sibling = s.groups[size_t(sibling)].status;
    if (split_of_sibling <= 0) return;
    SplitRecord& best = s.finals[size_t(t)];
    copy_partition(s.finals[size_t(split_of_sibling)], s.split);
    const int32_t q = SRCEVL(s, s.stat, false);
    const double gstar = best.gain;
    if (q == 0 && (gstar - double(s.split.gain)) / gstar <= s.symmetry)
        copy_partition(s.split, best);
    else
        copy_partition(best, s.split);
}

}  // namespace

int32_t SRCTRE(Run& s) {
    s.percents.assign(size_t(2 * s.max_splits + 1) * size_t(s.npred()), 0.0f);
    s.finals.assign(size_t(s.max_splits + 1), SplitRecord{});
    s.ngroup = 1;
    for (;;) {
        const int32_t t = ++s.nsplit;
        SplitRecord statement;
        int32_t group = 0;
        if (s.ngpre != 0) {
            const WorkRead got = read_split_statement(statement);
            if (got == WorkRead::Failed)
                return program::fail_phase(program::Printing::Paged, msg::kVizWorkFileUnreadable,
                                           {kSplitUnit});
            if (got == WorkRead::End) s.ngpre = 0;
            else group = statement.group;
        }
        if (s.ngpre == 0) group = largest_open_group(s);
        if (group == 0) {
            if (s.trace > 0) print_message_line(msg::kVizNoGroupLeft);
            s.nsplit = t - 1;
            break;
        }
        s.split.chosen = group;
        if (SRCAPL(s) != 0) return 1;
        if (s.trace > 0) trace_step(s, t);

        s.split.group = group;
        s.split.first = s.ngroup + 1;
        s.split.second = s.ngroup + 2;
        const int32_t r = SRCBST(s);
        if (s.ngpre != 0) {
            SplitRecord& final = s.finals[size_t(t)];
            if (r == 1) {
                final.group = s.split.group;
                final.first = s.split.first;
                final.second = s.split.second;
                final.chosen = s.split.chosen;
            }
            s.split = statement;
            if (SRCEVL(s, s.stat, false) == 1) {
                EBEGIN(2);
                print_message_line(msg::kVizSplitNotAdmissible);
                EEND();
                return 1;
            }
            // A prescribed split is made even below the threshold.
            copy_partition(s.split, final);
        } else if (r == 1) {
            s.nsplit = t - 1;
            s.groups[size_t(group)].status = -1;
            continue;
        } else if (s.symmetry != 0 && group != 1) {
            apply_symmetry(s, t, group);
        }

        s.ngroup = s.split.second;
        if (s.trace > 0) {
            if (PAGFIT(kDescriptionLines)) PAGEJ();
            SRCSPL(s, s.split, s.split.group);
        }
        SRCEVL(s, s.stat, false);
        s.groups[size_t(group)].status = t;
        s.groups[size_t(s.split.first)] = as_group_record(s, s.left);
        s.groups[size_t(s.split.second)] = as_group_record(s, s.right);
        if (s.trace > 0) {
            // The new groups, as the next step's table would show them.
            trace_group(s, s.split.first);
            trace_group(s, s.split.second);
        }
        s.split_pending = true;
        if (t >= s.max_splits) break;
    }
    s.split.chosen = 0;
    return SRCAPL(s);
}

}  // namespace korva::vizodu
