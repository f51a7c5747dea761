// MCA's analysis pass: the definition of one analysis printed, its predictor categories
// coded, every case of the data pass tested against the analysis's rules and added to the
// category table and the pairwise cross-classifications, and the residual case records kept
// when residuals are asked for.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/step_failure.h"
#include "engine/programs/anova/mca/mca_case_rules.h"
#include "engine/programs/anova/mca/mca_shared_blocks.h"
#include "engine/programs/anova/mca/mca_state.h"
#include "engine/programs/anova/mca/mca_stats.h"
#include "platform/read_threads.h"

namespace korva::mca {

namespace {

// The test names by TEST code 1 to 4.
constexpr std::string_view kTestNames[] = {"  CUTOFF", " PCTMEAN", "PCTRATIO", "    NONE"};

FixedText<4> word(int32_t number) {
    FixedText<4> w;
    w.ref().assign(TextView(message_text(number)));
    return w;
}

void print_definition(const McaRun& s, const Analysis& a, Workspace& W) {
    const FixedText<4> no = word(msg::kMcaWordNo);
    const FixedText<4> yes = word(msg::kMcaWordYes);
    char number[4];
    std::snprintf(number, sizeof number, "%2d", a.number % 100);
    section(3, msg::kMcaAnalysisSection, number);
    TAGLEV(4);
    section(4, msg::kMcaDefinitionSection);
    HBEGIN(2);
    show(msg::kMcaAnalysisHeading, {a.number, s.title.str()});
    HEND();
    const bool md1 = a.missing == kMd1Only || a.missing == kBothCodes;
    const bool md2 = a.missing == kMd2Only || a.missing == kBothCodes;
    show(msg::kMcaDependentLine,
         {variable_name(s, W, a.dependent).str(), variable_number(s, a.dependent), a.maximum,
          (md1 ? no : yes).str(), (md2 ? no : yes).str(),
          (a.outlier_rule == kExclude ? no : yes).str(), a.mean - a.bound, a.bound + a.mean,
          (a.weight != 0 ? yes : no).str()});
    if (a.weight != 0) show(msg::kMcaWeightLine, {variable_number(s, a.weight)});
    const int32_t m = int32_t(a.predictors.size());
    if (m >= 2) {
        const bool tables = (a.print_code & kPrintTables) != 0;
        const bool history = (a.print_code & kPrintHistory) != 0;
        const int32_t test = a.test >= kCutoff && a.test <= kNoTest ? a.test : kNoTest;
        show(msg::kMcaIterationLine, {(tables ? yes : no).str(), a.iterations,
                                      kTestNames[test - 1], a.criterion,
                                      (history ? yes : no).str()});
    }
    show(msg::kMcaPredictorCount, {m});
    show(m >= 2 ? msg::kMcaPredictorColumns : msg::kMcaSinglePredictorColumns);
    for (int32_t i = 0; i < m; ++i) {
        const int32_t k = a.predictors[size_t(i)];
        show(msg::kMcaPredictor,
             {variable_number(s, k), variable_name(s, W, k).str(), a.categories[size_t(i)]});
    }
    if (m == 1) show(msg::kMcaOneWayNote);
}

// Category coding and table layout; false when the table is over its limit.
bool lay_out(const Analysis& a, AnalysisPass& p) {
    p.m = int32_t(a.predictors.size());
    p.n.clear();
    p.offset.clear();
    p.code_table.assign(size_t(p.m), {});
    int32_t total = 0;
    std::vector<int32_t> codes;
    for (int32_t i = 0; i < p.m; ++i) {
        p.offset.push_back(total);
        if (p.m == 1) {
            const int32_t n = a.categories[0] + 1;
            p.n.push_back(n);
            for (int32_t k = 0; k < n; ++k) codes.push_back(k);
        } else {
            int32_t n = 0;
            for (int32_t c = 0; c < kMaskCodes; ++c) {
                if ((a.masks[size_t(i)] >> c & 1u) == 0) continue;
                p.code_table[size_t(i)][size_t(c)] = int16_t(++n);
                codes.push_back(c);
            }
            p.n.push_back(n);
        }
        total += p.n.back();
    }
    int64_t squares = 0;
    for (int32_t n : p.n) squares += int64_t(n) * n;
    const int64_t pairs = (int64_t(total) * total - squares) / 2;
    const int64_t entries = (p.m == 1 ? 4 : 5) * int64_t(total) + pairs;
    if (entries > kTableLimit) return false;
    p.categories.assign(size_t(total), Category{});
    for (int32_t j = 0; j < total; ++j) p.categories[size_t(j)].code = codes[size_t(j)];
    p.block.assign(size_t(p.m) * size_t(p.m), 0);
    int32_t start = 0;
    for (int32_t i = 0; i < p.m; ++i)
        for (int32_t l = i + 1; l < p.m; ++l) {
            p.block[size_t(i * p.m + l)] = start;
            start += p.n[size_t(i)] * p.n[size_t(l)];
        }
    p.cells.assign(size_t(pairs), 0.0);
    return true;
}

// Every case record of the case file in turn, over whole blocks: tested by the analysis's
// rules, and each case used added to the category table, the pair blocks and the totals, in
// case order; then each(record, used, category), category being the case's category (from 0,
// within the predictor) of each predictor it coded before a bad code (all of them for a case
// used). The rules, places and totals are the loop's own, so that they stay in registers.
template <size_t M, class EachCase>
void add_cases(const McaRun& s, const CaseRules<M>& shared_rules, AnalysisPass& p,
               const EachCase& each) {
    const CaseRules<M> rules = shared_rules;
    const size_t m = rules.predictors();
    const size_t bytes = rules.record_bytes();
    constexpr size_t kRoom = CaseRules<M>::kRoom;
    std::array<int32_t, kRoom> first{};
    for (size_t i = 0; i < m; ++i) first[i] = rules.first(i);
    const std::vector<PairBlock> pairs = rules.pairs();
    PassTotals t;
    Category* const categories = p.categories.data();
    double* const cells = p.cells.data();
    typename CaseRules<M>::Codes category{};
    for (std::span<const char> block = s.case_file->next_records(); !block.empty();
         block = s.case_file->next_records()) {
        const char* const end = block.data() + block.size();
        for (const char* record = block.data(); record != end; record += bytes) {
            size_t coded = 0;
            double w = 0, d = 0;
            const bool used = rules.test(record, t, category, coded, w, d);
            if (used) {
                const double wd = w * d;
                ++t.n_used;
                t.sw += w;
                t.swy += wd;
                t.swy2 += d * wd;
                for (size_t i = 0; i < m; ++i) {
                    Category& c = categories[first[i] + category[i]];
                    ++c.count;
                    c.w += w;
                    c.s += wd;
                    c.q += d * wd;
                }
                for (const PairBlock& q : pairs) cells[q.cell(category.data())] += w;
            }
            each(record, used, std::span<const int32_t>(category.data(), coded));
        }
    }
    static_cast<PassTotals&>(p) = t;
}

// The sums of the analyses split into shares, one a walker: the totals, each predictor's
// categories and each pair block go whole to the share with the least work so far, the
// largest first (a case's categories of a predictor cost four sums, the totals three, a
// pair block's cell one).
std::vector<SumShare> split_sums(const std::vector<PairBlock>& pairs, size_t m, size_t shares) {
    std::vector<SumShare> split(shares);
    std::vector<size_t> work(shares, 0);
    const auto lightest = [&](size_t cost) {
        const size_t k = size_t(std::min_element(work.begin(), work.end()) - work.begin());
        work[k] += cost;
        return k;
    };
    for (size_t i = 0; i < m; ++i) split[lightest(4)].predictors.push_back(i);
    split[lightest(3)].totals = true;
    for (const PairBlock& q : pairs) split[lightest(1)].pairs.push_back(q);
    return split;
}

// One walker: it tests its blocks of the case file (block n when n mod walkers is its number),
// writing what the sums need of their cases used and counting the others, and adds its share
// of the sums over the cases used of every block, in case order, into a category table and
// pair cells of its own.
template <size_t M>
struct ShareWalk {
    const CaseRules<M>* rules = nullptr;
    const SumShare* share = nullptr;
    SharedBlocks* blocks = nullptr;
    size_t number = 0, walkers = 1;
    PassTotals totals;  // the share's totals, and the counts of the blocks it tested
    ApartVector<Category> categories;
    ApartVector<double> cells;

    void walk(const AnalysisPass& p) {
        const CaseRules<M> r = *rules;
        const SumShare mine = *share;
        categories.assign(p.categories.begin(), p.categories.end());
        cells.assign(p.cells.size(), 0.0);
        PassTotals t;
        double sw = 0, swy = 0, swy2 = 0;
        Category* const table = categories.data();
        double* const cell = cells.data();
        // Its blocks are tested a round ahead of the sums, so that no walker waits for them.
        size_t next_test = number;
        bool end = false;
        for (size_t n = 0;; ++n) {
            while (!end && next_test <= n + walkers) {
                end = !test(r, next_test, t);
                next_test += walkers;
            }
            const UsedCases* const used = blocks->used(n);
            if (used == nullptr) break;
            const size_t count = used->count;
            const double* const d = used->d.data();
            const float* const w = used->w.data();
            const bool weighted = r.weighted();
            if (mine.totals)
                for (size_t j = 0; j < count; ++j) {
                    const double wj = weighted ? double(w[j]) : 1.0;
                    const double wd = wj * d[j];
                    sw += wj;
                    swy += wd;
                    swy2 += d[j] * wd;
                }
            for (const size_t i : mine.predictors) {
                Category* const first = table + r.first(i);
                const uint16_t* const at = used->category.data() + i * used->room;
                for (size_t j = 0; j < count; ++j) {
                    const double wj = weighted ? double(w[j]) : 1.0;
                    const double wd = wj * d[j];
                    Category& c = first[at[j]];
                    ++c.count;
                    c.w += wj;
                    c.s += wd;
                    c.q += d[j] * wd;
                }
            }
            for (const PairBlock& q : mine.pairs) {
                const uint16_t* const row = used->category.data() + q.i * used->room;
                const uint16_t* const column = used->category.data() + q.l * used->room;
                double* const at = cell + q.block;
                for (size_t j = 0; j < count; ++j)
                    at[column[j] * q.n + row[j]] += weighted ? double(w[j]) : 1.0;
            }
            blocks->done(n);
        }
        t.sw = sw;
        t.swy = swy;
        t.swy2 = swy2;
        totals = t;
    }

    // Block n tested: its cases used written in its slot, the others counted in t; false at
    // the end of the file.
    bool test(const CaseRules<M>& r, size_t n, PassTotals& t) const {
        const std::span<const char> records = blocks->records(n);
        if (records.empty()) return false;
        UsedCases& used = blocks->used_room(n);
        const size_t bytes = r.record_bytes();
        const size_t m = r.predictors();
        const size_t cases = records.size() / bytes;
        if (used.room < cases) {
            used.room = cases;
            used.d.resize(cases);
            if (r.weighted()) used.w.resize(cases);
            used.category.resize(cases * m);
        }
        const size_t room = used.room;
        double* const d = used.d.data();
        float* const w = used.w.data();
        uint16_t* const category = used.category.data();
        typename CaseRules<M>::Codes codes{};
        size_t k = 0;
        const char* const end = records.data() + records.size();
        for (const char* record = records.data(); record != end; record += bytes) {
            size_t coded = 0;
            double wk = 0;
            if (!r.test(record, t, codes, coded, wk, d[k])) continue;
            if (r.weighted()) w[k] = float(wk);
            for (size_t i = 0; i < m; ++i) category[i * room + k] = uint16_t(codes[i]);
            ++k;
        }
        used.count = k;
        t.n_used += int64_t(k);
        blocks->tested(n);
        return true;
    }

    // The share's sums put in the pass's.
    void store(AnalysisPass& p) const {
        if (share->totals) {
            p.sw = totals.sw;
            p.swy = totals.swy;
            p.swy2 = totals.swy2;
        }
        for (const size_t i : share->predictors)
            for (int32_t k = 0; k < p.n[i]; ++k) {
                const size_t j = size_t(p.offset[i] + k);
                p.categories[j] = categories[j];
            }
        for (const PairBlock& q : share->pairs) {
            const auto from = cells.begin() + q.block;
            std::copy(from, from + ptrdiff_t(p.n[q.i]) * p.n[q.l], p.cells.begin() + q.block);
        }
        // The counts of the blocks it tested.
        p.n_used += totals.n_used;
        p.excluded_dependent += totals.excluded_dependent;
        p.bad_weight += totals.bad_weight;
        p.bad_predictor += totals.bad_predictor;
        p.outliers += totals.outliers;
    }
};

// The walkers' threads, stopped and joined on every way out.
class Walkers {
public:
    explicit Walkers(SharedBlocks& blocks) : blocks_(blocks) {}
    Walkers(const Walkers&) = delete;
    Walkers& operator=(const Walkers&) = delete;
    ~Walkers() {
        if (!joined_) blocks_.stop();
        join();
    }
    template <class F>
    void start(F&& f) { threads_.emplace_back(std::forward<F>(f)); }
    void join() {
        for (std::thread& t : threads_)
            if (t.joinable()) t.join();
        joined_ = true;
    }

private:
    SharedBlocks& blocks_;
    std::vector<std::thread> threads_;
    bool joined_ = false;
};

// The sums over threads when the processors allow: this thread reads the case file a few
// blocks ahead, and each walker adds its share of the sums over every case. False when no
// thread could be had: nothing was read, and the caller adds the cases itself.
template <size_t M>
bool add_cases_shared(const McaRun& s, const CaseRules<M>& rules, AnalysisPass& p) {
    const size_t units = rules.predictors() + 1 + rules.pairs().size();
    const size_t shares = std::min<size_t>({size_t(std::max(read_threads() - 1, 0)), units, 3});
    if (shares == 0) return false;
    const std::vector<SumShare> split = split_sums(rules.pairs(), rules.predictors(), shares);
    SharedBlocks blocks{int(shares), 2 * shares + 2};
    std::vector<ShareWalk<M>> walks(shares);
    {
        Walkers walkers(blocks);
        try {
            for (size_t k = 0; k < shares; ++k) {
                walks[k].rules = &rules;
                walks[k].share = &split[k];
                walks[k].blocks = &blocks;
                walks[k].number = k;
                walks[k].walkers = shares;
                walkers.start([&walk = walks[k], &p] { walk.walk(p); });
            }
        } catch (const std::system_error&) {
            return false;
        }
        for (;;) {
            std::string& room = blocks.room();
            const std::span<const char> records = s.case_file->next_block(room);
            blocks.hand(records);
            if (records.empty()) break;
        }
        walkers.join();
    }
    for (const ShareWalk<M>& walk : walks) walk.store(p);
    return true;
}

// The sums of the cases without residuals: over threads when it can, else on this one.
template <size_t M, class EachCase>
void add_sums(const McaRun& s, const CaseRules<M>& rules, AnalysisPass& p, const EachCase& each) {
    if (!add_cases_shared(s, rules, p)) add_cases(s, rules, p, each);
}

// The pass's totals stored and its case counts shown; false when the analysis has no case
// used, or a constant dependent variable (reported).
bool conclude(AnalysisPass& p) {
    show(msg::kMcaCaseCounts,
         {p.excluded_dependent, p.bad_weight, p.bad_predictor, int32_t(p.n_used), p.outliers});
    if (p.n_used > 0 && clamped_variance(p.swy2, p.swy, p.sw) > 0) return true;
    if (p.n_used > 0) {
        program::show_error(2, msg::kMcaDependentConstant);
        return false;
    }
    EBEGIN(2);
    show(msg::kMcaNoCaseUsed);
    if (p.bad_predictor > 0) show(msg::kMcaPredictorCodeRange);
    EEND();
    return false;
}

}  // namespace

bool MCAPASS(const McaRun& s, const Analysis& a, AnalysisPass& p, Workspace& W) {
    p = AnalysisPass{};
    p.a = &a;
    print_definition(s, a, W);
    if (!lay_out(a, p)) {
        program::show_error(2, msg::kMcaTableTooLarge);
        return false;
    }
    p.shift = a.mean;
    s.case_file->rewind();
    const auto no_residuals = [](const char*, bool, std::span<const int32_t>) {};
    if (!(a.residuals() && p.m >= 2)) {
        // The common numbers of predictors with their loops unrolled.
        if (p.m == 1)
            add_sums(s, CaseRules<1>(s, a, p), p, no_residuals);
        else if (p.m == 2)
            add_sums(s, CaseRules<2>(s, a, p), p, no_residuals);
        else
            add_sums(s, CaseRules<0>(s, a, p), p, no_residuals);
        return conclude(p);
    }
    const size_t text_entry = a.identifier != 0 ? size_t(a.identifier - 1) : 0;
    const bool text = a.identifier != 0 && s.layout.text_room(text_entry) > 0;
    p.residual_text = text ? s.layout.text_room(text_entry) : 0;
    p.residuals = std::make_unique<WorkRecords>(kResidualUnit, p.residual_layout().bytes());
    const ResidualLayout residual_layout = p.residual_layout();
    ResidualCase r;
    r.categories.assign(size_t(p.m), 0);
    int32_t k = 0;
    const auto keep_residual = [&](const char* record, bool used,
                                   std::span<const int32_t> category) {
        r.status = used ? 0 : 1;
        r.identifier = a.identifier != 0 ? CaseLayout::value(record, text_entry) : float(k + 1);
        r.identifier_text.assign(text ? s.layout.text(record, text_entry) : std::string_view());
        r.y = CaseLayout::value(record, size_t(a.dependent - 1));
        r.w = a.weight != 0 ? CaseLayout::value(record, size_t(a.weight - 1)) : 1.0f;
        // A predictor not coded keeps the category of the last case that coded it.
        for (size_t i = 0; i < category.size(); ++i) r.categories[i] = int16_t(category[i] + 1);
        char* out = p.residuals->add_room();
        if (out == nullptr) end_step();
        residual_layout.put(r, out);
        ++k;
    };
    add_cases(s, CaseRules<0>(s, a, p), p, keep_residual);
    if (!p.residuals->rewind()) end_step();
    return conclude(p);
}

}  // namespace korva::mca
