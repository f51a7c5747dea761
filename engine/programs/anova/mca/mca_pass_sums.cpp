// The sums of MCA's analysis pass without residuals, over threads when the processors allow:
// the program's thread reads the case file's blocks, each block is tested by one walker, and
// every walker adds its share of the sums over every block, each sum in case order, so that
// the sums are those of one thread bit for bit; see mca_pass_sums.h.
#include "engine/programs/anova/mca/mca_pass_sums.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/files/cache_lines_apart.h"
#include "engine/files/shared_blocks.h"
#include "engine/programs/anova/mca/mca_case_loop.h"
#include "engine/programs/anova/mca/mca_case_rules.h"
#include "engine/programs/anova/mca/mca_used_cases.h"
#include "engine/programs/common/fixed_count.h"

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace korva::mca {

namespace {

// The sums of a case used that a walker adds: the totals or not, the categories of some
// predictors, some pair blocks' cells.
struct SumShare {
    bool totals = false;
    std::vector<size_t> predictors;
    std::vector<PairBlock> pairs;
};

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
    // The lightest first: the share of the thread that also reads the file.
    const size_t least = size_t(std::min_element(work.begin(), work.end()) - work.begin());
    std::swap(split[0], split[least]);
    return split;
}

// A tested case's values, stored past the caches: the walkers that read a slot's cases last
// still hold its lines, and a plain store would wait to take each line from them. Then
// end_streamed before the block is handed on, as such stores are not ordered.
#if defined(__x86_64__)
inline void put_streamed(double* at, double v) {
    _mm_stream_si64(reinterpret_cast<long long*>(at), std::bit_cast<long long>(v));
}
inline void put_streamed(float* at, float v) {
    _mm_stream_si32(reinterpret_cast<int*>(at), std::bit_cast<int>(v));
}
inline void put_streamed(int32_t* at, int32_t v) { _mm_stream_si32(at, v); }
inline void end_streamed() { _mm_sfence(); }
#else
template <class T>
inline void put_streamed(T* at, T v) { *at = v; }
inline void end_streamed() {}
#endif

// One walker: it tests its blocks of the case file (block n when n mod testers is its number
// among the testers), writing what the sums need of their cases used and counting the others,
// and adds its share of the sums over the cases used of every block, in case order, into a
// category table and pair cells of its own.
template <size_t M>
struct ShareWalk {
    const CaseRules<M>* rules = nullptr;
    const SumShare* share = nullptr;
    SharedBlocks<UsedCases>* blocks = nullptr;
    size_t walkers = 1;
    size_t tester = 0, testers = 1;  // its number among the walkers that test (none when it is
                                     // testers or more), and theirs
    // The walker that reads the case file as well, a block more ahead than any test.
    WorkRecords* file = nullptr;
    size_t read = 0;  // the blocks it read
    bool read_end = false;
    PassTotals totals;  // the share's totals, and the counts of the blocks it tested
    ApartVector<Category> categories;
    ApartVector<double> cells;

    void walk(const AnalysisPass& p) {
        const CaseRules<M> r = *rules;
        const SumShare mine = *share;
        categories.assign(p.categories.begin(), p.categories.end());
        cells.assign(p.cells.size(), 0.0);
        PassTotals t;
        Category* const table = categories.data();
        double* const cell = cells.data();
        // Its blocks are tested a round ahead of the sums, so that no walker waits for them.
        size_t next_test = tester;
        bool end = tester >= testers;
        for (size_t n = 0;; ++n) {
            if (file != nullptr) read_to(n + walkers + 1);
            while (!end && next_test <= n + walkers) {
                end = !test(r, next_test, t);
                next_test += testers;
            }
            const UsedCases* const used = blocks->made_of(n);
            if (used == nullptr) break;
            const size_t count = used->count;
            const double* const d = used->d.data();
            const float* const w = used->w.data();
            const bool weighted = r.weighted();
            if (mine.totals)
                for (size_t j = 0; j < count; ++j) {
                    const double wj = weighted ? double(w[j]) : 1.0;
                    const double wd = wj * d[j];
                    t.sw += wj;
                    t.swy += wd;
                    t.swy2 += d[j] * wd;
                }
            for (const size_t i : mine.predictors) {
                Category* const first = table + r.first(i);
                const int32_t* const at = used->category.data() + i * used->room;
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
                const int32_t* const row = used->category.data() + q.i * used->room;
                const int32_t* const column = used->category.data() + q.l * used->room;
                double* const at = cell + q.block;
                for (size_t j = 0; j < count; ++j)
                    at[column[j] * q.n + row[j]] += weighted ? double(w[j]) : 1.0;
            }
            blocks->done(n);
        }
        totals = t;
    }

    // The reader's blocks read and handed to the walkers up to block last, or to the end.
    void read_to(size_t last) {
        while (!read_end && read <= last) {
            std::string* const room = blocks->room();
            if (room == nullptr) return;
            const std::span<const char> records = file->next_block(*room);
            blocks->hand(records);
            ++read;
            read_end = records.empty();
        }
    }

    // Block n tested: its cases used written in its slot, the others counted in t; false at
    // the end of the file.
    bool test(const CaseRules<M>& r, size_t n, PassTotals& t) const {
        const std::span<const char> records = blocks->records(n);
        if (records.empty()) return false;
        UsedCases& used = blocks->made_room(n);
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
        int32_t* const category = used.category.data();
        typename CaseRules<M>::Codes codes{};
        size_t k = 0;
        const char* const end = records.data() + records.size();
        for (const char* record = records.data(); record != end; record += bytes) {
            size_t coded = 0;
            double wk = 0, dk = 0;
            if (!r.test(record, t, codes, coded, wk, dk)) continue;
            put_streamed(d + k, dk);
            if (r.weighted()) put_streamed(w + k, float(wk));
            for (size_t i = 0; i < m; ++i) put_streamed(category + i * room + k, codes[i]);
            ++k;
        }
        end_streamed();
        used.count = k;
        t.n_used += int64_t(k);
        blocks->made(n);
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

// The sums over up to four walkers (this thread one of them and the reader of the case file, a
// few blocks ahead): each walker adds its share of the sums over every case. False for one
// thread, or when no thread could be had: nothing was read, and the caller adds the cases
// itself.
template <size_t M>
bool add_cases_shared(const McaRun& s, const CaseRules<M>& rules, AnalysisPass& p, int threads) {
    const size_t units = rules.predictors() + 1 + rules.pairs().size();
    const size_t shares = std::min<size_t>({size_t(std::max(threads, 1)), units, 4});
    if (shares < 2) return false;
    const std::vector<SumShare> split = split_sums(rules.pairs(), rules.predictors(), shares);
    SharedBlocks<UsedCases> blocks{int(shares), 2 * shares + 2};
    std::vector<ShareWalk<M>> walks(shares);
    for (size_t k = 0; k < shares; ++k) {
        walks[k].rules = &rules;
        walks[k].share = &split[k];
        walks[k].blocks = &blocks;
        walks[k].walkers = shares;
    }
    // This thread is the first walker, and reads; with three walkers or more it tests none.
    const size_t testers = shares >= 3 ? shares - 1 : shares;
    for (size_t k = 0; k < shares; ++k) {
        walks[k].tester = shares >= 3 ? (k == 0 ? shares : k - 1) : k;
        walks[k].testers = testers;
    }
    walks[0].file = s.case_file.get();
    {
        BlockWalkers<UsedCases> walkers(blocks, shares - 1);
        try {
            for (size_t k = 1; k < shares; ++k)
                walkers.start([&walk = walks[k], &p] { walk.walk(p); });
        } catch (const std::system_error&) {
            return false;
        }
        walks[0].walk(p);
        walkers.join();
    }
    for (const ShareWalk<M>& walk : walks) walk.store(p);
    return true;
}

}  // namespace

void add_pass_sums(const McaRun& s, const Analysis& a, AnalysisPass& p, int threads) {
    const auto no_call = [](const char*, bool, std::span<const int32_t>) {};
    // The common numbers of predictors with their loops unrolled.
    program::with_fixed_count<2>(p.m, [&](auto m) {
        const CaseRules<size_t(m.value)> rules(s, a, p);
        if (!add_cases_shared(s, rules, p, threads)) add_cases(s, rules, p, no_call);
    });
}

}  // namespace korva::mca
