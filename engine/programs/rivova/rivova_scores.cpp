// RIVOVA's comparison phase (PSCCMP): the output dictionary, the level order of every
// statement, the pair comparisons within each subgroup with the time estimate after the first
// block (and the question on the console when it reaches a minute), then the scores written
// case by case with the transfer values read again from the input dataset.
#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/cases/input_dataset.h"
#include "engine/core/host_hooks.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/dictionary_listing.h"
#include "engine/data/output_dataset.h"
#include "engine/files/format_text.h"
#include "engine/files/little_endian.h"
#include "engine/programs/rivova/rivova_compare.h"
#include "engine/programs/rivova/rivova_estimate.h"
#include "engine/programs/rivova/rivova_state.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace korva::rivova {

namespace {

// The host hook's code before the console question.
constexpr int32_t kHostBeforeQuestion = 12;
constexpr size_t kPromptField = 21, kUnitField = 11;

// One subgroup of one statement: its cases (record indexes, ascending) and their values.
struct Subgroup {
    std::vector<int32_t> records;
    ComparedCases cases;
    int32_t first_block = 0;  // how many of its cases lie in the first block
};

void write_dictionary(RivovaRun& s, Workspace& W) {
    std::string names;
    for (const VariableName& n : s.output_names) names += n.str();
    APOUT(s.dataset, W, s.score_slots(), s.field_width, 0,
          std::bit_cast<int32_t>(float(s.output_md1)), std::bit_cast<int32_t>(float(s.output_md2)),
          1, 0, TextView(names));
    std::vector<int16_t> transfer;
    std::vector<int32_t> md1, md2;
    for (int32_t p = s.transfer_all ? 1 : s.before_id + 1; p <= s.read_list_count(); ++p) {
        transfer.push_back(s.read_list[size_t(p - 1)]);
        md1.push_back(VARMD1(s.dataset, W, p));
        md2.push_back(VARMD2(s.dataset, W, p));
    }
    LSTRST();
    if (s.output_print != 0) program::open_section(msg::kPscOutputSection);
    int32_t result = 0;
    APDICT(s.dataset, W, result, transfer, int32_t(transfer.size()), s.read_list,
           s.read_list_count(), md1, md2, s.output_block, s.output_print, s.output_suffix);
    if (result != 0) end_step(fail(msg::kPscOutputFailed));
    s.output_open = true;
}

// The statement's variables (offsets from its first) by level ascending, VARS order within a
// level, and the number of variables of each level.
struct LevelOrder {
    std::vector<int32_t> offsets;
    std::vector<int32_t> sizes;
};

LevelOrder level_order(const Ordering& o) {
    LevelOrder order;
    for (size_t k = 0; k < o.variables.size(); ++k) order.offsets.push_back(int32_t(k));
    std::stable_sort(order.offsets.begin(), order.offsets.end(),
                     [&](int32_t a, int32_t b) { return o.levels[size_t(a)] < o.levels[size_t(b)]; });
    for (size_t k = 0; k < order.offsets.size(); ++k) {
        const int32_t level = o.levels[size_t(order.offsets[k])];
        if (k == 0 || level != o.levels[size_t(order.offsets[k - 1])]) order.sizes.push_back(0);
        ++order.sizes.back();
    }
    return order;
}

std::vector<Subgroup> subgroups(const RivovaRun& s, size_t statement, const LevelOrder& order,
                                int32_t first_block) {
    const Ordering& o = s.orderings[statement];
    std::vector<Subgroup> groups(o.filter == 0 ? 1 : size_t(kMaxSubgroups));
    for (size_t r = 0; r < s.cases.size(); ++r) {
        const int32_t g = s.cases[r].subgroup[statement];
        if (g == 0) continue;  // outside every condition: never compared
        Subgroup& group = groups[g < 0 ? 0 : size_t(g - 1)];
        group.records.push_back(int32_t(r));
        if (int32_t(r) < first_block) ++group.first_block;
    }
    const bool by_variable = s.handling == kByVariable;
    for (Subgroup& group : groups) {
        ComparedCases& c = group.cases;
        c.n = int32_t(group.records.size());
        c.level_sizes = order.sizes;
        c.values.resize(order.offsets.size() * size_t(c.n));
        c.valid.resize(c.values.size());
        for (size_t v = 0; v < order.offsets.size(); ++v) {
            const size_t slot = size_t(o.first - 1 + order.offsets[v]);
            for (size_t i = 0; i < size_t(c.n); ++i) {
                const CaseRecord& r = s.cases[size_t(group.records[i])];
                c.values[v * size_t(c.n) + i] = r.values[slot];
                c.valid[v * size_t(c.n) + i] = by_variable && r.missing[slot] != 0 ? 0 : -1;
            }
        }
    }
    return groups;
}

TimeOfDay time_of_day() {
    TimeOfDay t;
    TIMDAY(t.hour, t.minute, t.second, t.hundredths);
    return t;
}

std::string padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// Shows the estimate and asks whether to go on; true for an answer beginning Y or y. The
// answer is one line read once: end of input is no answer.
bool confirmed(double minutes) {
    HSTNOP(kHostBeforeQuestion, 0);
    const std::string before = padded(message_text(msg::kPscEstimateBefore), kPromptField);
    const std::string after = padded(message_text(msg::kPscEstimateAfter), kUnitField);
    const FormatValue items[] = {std::string_view(before), minutes, std::string_view(after)};
    std::vector<std::string> records;
    format_write("(A21,F9.2,A11)", items, records);
    for (const std::string& r : records) console_line(r);
    console_prompt(padded(message_text(msg::kPscGoOn), kPromptField));
    std::string answer;
    if (!console_read_line(answer)) return false;
    return !answer.empty() && (answer[0] == 'Y' || answer[0] == 'y');
}

// Compares the pairs of every statement's subgroups, the first block's first; after it the
// time estimate, and the question when it reaches a minute. False when the run is not to go on.
bool compare_all(RivovaRun& s, std::vector<std::vector<Subgroup>>& groups,
                 std::vector<PairCounts>& counts) {
    const TimeOfDay t0 = time_of_day();
    for (size_t k = 0; k < groups.size(); ++k)
        for (size_t g = 0; g < groups[k].size(); ++g)
            count_pairs(groups[k][g].cases, 0, groups[k][g].first_block, counts[k * kMaxSubgroups + g]);
    const TimeOfDay t1 = time_of_day();
    const double minutes =
        estimate_minutes(int32_t(s.cases.size()), s.records_per_block(), t0, t1);
    if (minutes >= kAskFromMinutes && !confirmed(minutes)) {
        fail(msg::kPscNotGoingOn);
        return false;
    }
    for (size_t k = 0; k < groups.size(); ++k)
        for (size_t g = 0; g < groups[k].size(); ++g)
            count_pairs(groups[k][g].cases, groups[k][g].first_block, groups[k][g].cases.n,
                        counts[k * kMaxSubgroups + g]);
    return true;
}

void store_counters(RivovaRun& s, const std::vector<std::vector<Subgroup>>& groups,
                    const std::vector<PairCounts>& counts) {
    size_t slot = 0;
    for (size_t k = 0; k < groups.size(); ++k) {
        const int32_t code = s.orderings[k].code;
        for (size_t g = 0; g < groups[k].size(); ++g) {
            const PairCounts& c = counts[k * kMaxSubgroups + g];
            for (size_t i = 0; i < groups[k][g].records.size(); ++i) {
                const std::array<int32_t, 2> sc =
                    score_counters(code, c.larger[i], c.smaller[i], c.tied[i]);
                CaseRecord& r = s.cases[size_t(groups[k][g].records[i])];
                r.counters[slot] = sc[0];
                if (score_count(code) == 2) r.counters[slot + 1] = sc[1];
            }
        }
        slot += size_t(score_count(code));
    }
}

// The score words of one case, statement by statement; scored counts, per statement, the
// cases that get a score rather than OMD1.
void append_scores(const RivovaRun& s, const CaseRecord& r, std::vector<int32_t>& words,
                   std::vector<int32_t>& scored) {
    const auto word = [](int32_t v) { return std::bit_cast<int32_t>(float(v)); };
    const int32_t n = int32_t(s.cases.size());
    size_t slot = 0;
    for (size_t k = 0; k < s.orderings.size(); ++k) {
        const Ordering& o = s.orderings[k];
        const int32_t g = r.subgroup[k];
        bool valid = s.handling != kByVariable;
        for (size_t v = 0; v < o.variables.size(); ++v)
            valid = valid || r.missing[size_t(o.first - 1) + v] == 0;
        const int32_t first = r.counters[slot], second = r.counters[slot + 1];
        if (o.code < kAscendingRatio) {
            const int32_t d = o.filter != 0 && g > 0 ? s.subgroup_sizes[k][size_t(g)] : n;
            const bool score = valid && !(o.filter != 0 && g == 0);
            words.push_back(word(score ? scaled_score(s.scale, first, d) : s.output_md1));
            if (score) ++scored[k];
        } else if (second <= 0) {
            words.push_back(word(s.output_md1));
            words.push_back(word(s.output_md1));
        } else {
            const int32_t s1 = scaled_score(s.scale, first, second);
            words.push_back(word(s1));
            words.push_back(word(s.scale - s1));
            ++scored[k];
        }
        slot += size_t(score_count(o.code));
    }
}

// The input read again: each kept case's transfer values and its scores.
void write_cases(RivovaRun& s, Workspace& W) {
    std::vector<char> record(size_t(std::max(s.record_length, 1)), ' ');
    const int32_t from = s.transfer_all ? 1 : s.before_id + 1;
    const int32_t to = s.read_list_count();
    std::vector<int32_t> words;
    std::vector<std::optional<double>> copied;
    std::vector<int32_t> scored(s.orderings.size(), 0);
    for (const CaseRecord& r : s.cases) {
        for (;;) {
            int32_t status = 0;
            RDCASE(s.dataset, TextRef(record.data(), int(record.size())), status, W);
            if (status != 0) end_step(fail(msg::kPscOutputFailed));
            if (!case_left_out(s, analysis_values(s, record, W), W)) break;
        }
        words.clear();
        copied.clear();
        for (int32_t p = from; p <= to; ++p) {
            words.push_back(load_i32(record.data() + WRKLOC(s.dataset, W, p) - 1));
            copied.push_back(copied_value(s.dataset, p, W));
        }
        append_scores(s, r, words, scored);
        int32_t result = 0;
        APCASE(words, copied, result);
        if (result != 0) end_step(fail(msg::kPscOutputFailed));
    }
    // An ordering that scores no case (every value of its variables missing, or no case in
    // its subgroups) is a result asked for and not given: its scores are all OMD1.
    bool unscored = false;
    for (size_t k = 0; k < scored.size(); ++k) {
        if (scored[k] != 0) continue;
        fail(msg::kPscNothingScored, {int32_t(k + 1), s.output_md1});
        unscored = true;
    }
    if (unscored) end_step();
}

}  // namespace

void PSCCMP(RivovaRun& s, Workspace& W) {
    write_dictionary(s, W);
    std::vector<LevelOrder> orders;
    for (const Ordering& o : s.orderings) {
        if (std::any_of(o.levels.begin(), o.levels.end(), [](int32_t l) { return l < 1; }))
            end_step(fail(msg::kPscBadLevel));
        orders.push_back(level_order(o));
    }
    const int32_t first_block = std::min(int32_t(s.cases.size()), s.records_per_block());
    std::vector<std::vector<Subgroup>> groups;
    std::vector<PairCounts> counts(s.orderings.size() * kMaxSubgroups);
    for (size_t k = 0; k < s.orderings.size(); ++k) {
        groups.push_back(subgroups(s, k, orders[k], first_block));
        for (size_t g = 0; g < groups[k].size(); ++g)
            counts[k * kMaxSubgroups + g] = PairCounts(groups[k][g].cases.n);
    }
    if (!s.cases.empty() && !compare_all(s, groups, counts)) end_step();
    store_counters(s, groups, counts);
    write_cases(s, W);
}

}  // namespace korva::rivova
