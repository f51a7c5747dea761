// TYINIT: the initial statistics of the profile columns, the first-pass and second-pass case
// files, and the initial configuration (random case numbers, key group sums, or the group
// means of a configuration file, printed); TYRAND, the program's random numbers; and TYCASE,
// which reads the next case of a pass from the stage's case files.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/revov/revov_lines.h"
#include "engine/programs/revov/revov_stage.h"

namespace korva::revov {

namespace {

// Must match the 12 numeric fields of the row format in print_configuration.
constexpr int32_t kConfigGroupsPerBlock = 12;
constexpr int32_t kConfigRowsPerBlock = 30;

// The drawn case numbers: NG different numbers among 1..SVAL, ascending.
std::vector<int32_t> draw_cases(int32_t ng, int32_t sval, int32_t seed) {
    // The list stays sorted, because TYINIT goes through the cases once and compares each case
    // number with the next drawn number only. The seed is a local copy, so the caller's value does
    // not move on.
    std::vector<int32_t> drawn;
    // Truncating (SVAL - 1) U + 1 reaches SVAL only when U rounds to 1, so a draw of every
    // case would not end: then the list is all of them.
    if (sval <= ng) {
        for (int32_t i = 1; i <= sval; ++i) drawn.push_back(i);
        return drawn;
    }
    while (int32_t(drawn.size()) < ng) {
        const float u = TYRAND(seed);
        // With sval = 100 and u = 0.5 this is 99 * 0.5 + 1 = 50.5, cut to case 50.
        const int32_t r = int32_t((float(sval) - 1.0f) * u + 1.0f);
        const auto at = std::lower_bound(drawn.begin(), drawn.end(), r);
        // A number already drawn is dropped and the loop draws again, so more than ng random
        // numbers may be used.
        if (at == drawn.end() || *at != r) drawn.insert(at, r);
    }
    return drawn;
}

void print_configuration(const Stage& s) {
    heading(msg::kRevConfigHeading);
    const int32_t ng = s.inig;
    const int32_t nr = s.c.nact;
    // Blocks run through all rows before going on to the next groups. With 14 groups and 40 rows
    // the order is groups 1-12 with rows 1-30, then 31-40, then groups 13-14 with the same two row
    // ranges.
    for (int32_t g0 = 1; g0 <= ng; g0 += kConfigGroupsPerBlock) {
        const int32_t g1 = std::min(ng, g0 + kConfigGroupsPerBlock - 1);
        for (int32_t r0 = 1; r0 <= nr; r0 += kConfigRowsPerBlock) {
            const int32_t r1 = std::min(nr, r0 + kConfigRowsPerBlock - 1);
            std::vector<FormatValue> numbers;
            for (int32_t g = g0; g <= g1; ++g) numbers.push_back(g);
            program::show(program::Printing::Layout, msg::kRevConfigGroups, numbers);
            for (int32_t r = r0; r <= r1; ++r) {
                std::vector<FormatValue> row{r};
                for (int32_t g = g0; g <= g1; ++g) row.push_back(s.groups.mean(g)[r - 1]);
                print_layout("('0',1X,I3,6X,12F10.3)", row);
            }
            // Written between blocks but not after the last one, so the four blocks of that
            // example are separated three times.
            if (g1 < ng || r1 < nr) print_layout("('1',' ')");
        }
    }
}

// Adds case values to the key group g's sums; result 1 when an index leaves the
// arrays.
int32_t add_to_key_group(Stage& s, std::span<const float> v, int32_t g, float w) {
    // During this step mean() holds a weighted sum like sum() does; keep_key_groups divides both
    // later. The values are raw, not yet standardised.
    GroupTable& t = s.groups;
    t.weight(g) += w;
    t.count(g) += 1;
    float* m = t.mean(g);
    double* q = t.ssq(g);
    double* sum = t.sum(g);
    for (int32_t j = 0; j < s.c.nqn; ++j) {
        m[j] += w * v[size_t(j)];
        sum[j] += double(w) * v[size_t(j)];
        q[j] += double(w) * v[size_t(j)] * v[size_t(j)];
    }
    for (int32_t k = 0; k < s.c.nql; ++k) {
        const int32_t index = s.c.nqn + 1 + k;
        if (index > t.nc) {
            program::show(program::Printing::Layout, msg::kRevValueIndex, {index, t.nc});
            return 1;
        }
        const int32_t c = s.c.category_column(k, v[size_t(s.c.nqn + k)]);
        // A value without a category column adds nothing for this variable, though the case still
        // counts in the group's weight.
        if (c < 0) continue;
        if (c + 1 > t.nc) {
            program::show(program::Printing::Layout, msg::kRevColumnIndex, {c + 1, t.nc});
            return 1;
        }
        // A category column is 1 for the case and 0 otherwise. As 1 squared is 1, the sum and the
        // squares grow by the same weight.
        m[c] += w;
        sum[c] += w;
        q[c] += w;
    }
    return 0;
}

void add_statistics(Stage& s, std::span<const float> v, float w, std::vector<double>& sum,
                    std::vector<double>& squares) {
    for (int32_t j = 0; j < s.c.nqn; ++j) {
        sum[size_t(j)] += double(w) * v[size_t(j)];
        squares[size_t(j)] += double(w) * v[size_t(j)] * v[size_t(j)];
    }
    for (int32_t k = 0; k < s.c.nql; ++k) {
        const int32_t c = s.c.category_column(k, v[size_t(s.c.nqn + k)]);
        if (c < 0) continue;
        sum[size_t(c)] += w;
        // For a 0/1 column the squares equal the sum. A category with weight 10 out of 40 has mean
        // 0.25 and variance 0.25 - 0.0625 = 0.1875.
        squares[size_t(c)] = sum[size_t(c)];
    }
    s.totw += w;
}

}  // namespace

// Each call replaces the caller's seed by the next one, so the same starting seed gives the same
// series. Unsigned arithmetic makes the overflow of the product well defined. Seed 1 leads to
// 65539 and a result of about 0.0000305.
float TYRAND(int32_t& seed) {
    // The product kept to 31 bits: the sign bit of the 32-bit product cleared.
    const uint32_t product = 65539u * uint32_t(seed);
    const int32_t next = int32_t(product & 0x7fffffffu);
    seed = next;
    return float(next) * 4.656613e-10f;
}

int32_t TYINIT(Stage& s, const PreparedCases& p) {
    const bool key = s.set.init == kKey;
    const int32_t ntot = s.c.ntot;
    // With INIT=KEY the key is the first value of each case. TYCLAS takes this extra place away
    // again when the sums have been made into groups.
    s.nval += key ? 1 : 0;
    std::vector<double> sum(size_t(ntot), 0.0), squares(size_t(ntot), 0.0);
    s.totw = 0;
    s.ncases = 0;
    s.first_pass_cases = 0;
    s.unit10.rewrite();
    s.unit12.rewrite();
    s.trail_in.rewrite();
    if (s.set.init == kRand) s.drawn = draw_cases(s.inig, s.set.sval, s.set.seed);
    if (s.set.init == kInco) {
        // The rows were read by read_configuration; row i of the file fills column i of every
        // group.
        for (int32_t i = 1; i <= int32_t(s.config_rows.size()); ++i)
            for (int32_t g = 1; g <= s.inig; ++g)
                s.groups.mean(g)[i - 1] = s.config_rows[size_t(i - 1)][size_t(g - 1)];
        print_configuration(s);
    }
    size_t next_drawn = 0;
    int32_t accepted = 0;
    for (const CaseRecord& r : p.cases) {
        // Counted before the weight test, so ncases is the position in the prepared cases, and the
        // drawn numbers and the trail refer to this position.
        ++s.ncases;
        const float w = r.weight;
        if (w == 0) continue;
        std::span<const float> values(r.values);
        if (key) {
            const float kv = values[0];
            values = values.subspan(1);
            // Converting a float beyond the integer range is undefined, so a huge key, or a NaN,
            // becomes 0 and is rejected below as out of range. A fraction is cut off: 2.9 is group
            // 2.
            const int32_t g = std::fabs(kv) < 1.0e9f ? int32_t(kv) : 0;
            if (g < 1 || g > kMaxGroups || g > s.groups.ng) {
                program::show(program::Printing::Layout, msg::kRevKeyOutOfRange, {g});
                return 1;
            }
            if (add_to_key_group(s, values, g, w) != 0) return 1;
            s.trail_in.write(trail_record(s.ncases, g));
        }
        if (s.set.init == kInco) s.trail_in.write(trail_record(s.ncases, 0));
        CaseRecord out{r.sequence, r.delivery, w, std::vector<float>(values.begin(), values.end())};
        bool first = false;
        // Decides which pass gets the case. The random start takes the drawn cases first, and sval
        // = 1 takes every case. A larger sval takes every sval-th weighted case, so 3 picks the
        // 3rd, 6th and 9th; with sval at 0 or below all go to the second pass.
        if (s.set.init == kRand) {
            if (next_drawn < s.drawn.size() && s.ncases == s.drawn[next_drawn]) {
                first = true;
                ++next_drawn;
            }
        } else if (s.set.sval == 1) {
            first = true;
        } else if (s.set.sval > 0) {
            ++accepted;
            first = accepted % s.set.sval == 0;
        }
        if (first) {
            ++s.first_pass_cases;
            // unit10 feeds the first pass and unit12 the second. Both keep the input order, which
            // the merge in write_output relies on.
            s.unit10.write(std::move(out));
        } else {
            s.unit12.write(std::move(out));
        }
        add_statistics(s, values, w, sum, squares);
    }
    s.c.cmean.assign(size_t(ntot), 0.0f);
    s.c.cscale.assign(size_t(ntot), 0.0f);
    for (int32_t j = 0; j < ntot; ++j) {
        // Without any weight the means stay 0, and the scales become 1 below.
        if (!(s.totw > 0)) break;
        const double mean = sum[size_t(j)] / s.totw;
        const double variance = squares[size_t(j)] / s.totw - mean * mean;
        s.c.cmean[size_t(j)] = float(mean);
        s.c.cscale[size_t(j)] = variance > 0 ? float(std::sqrt(variance)) : 0.0f;
    }
    // Copied before the zeros are replaced, so that the results show the true deviation 0 of a
    // constant column, while dividing by its scale leaves the values unchanged.
    s.initial_sds = s.c.cscale;
    for (float& v : s.c.cscale)
        if (v == 0) v = 1.0f;
    s.unit10.rewind();
    s.unit12.rewind();
    return 0;
}

void TYCASE(Stage& s, int32_t pass) {
    std::fill(s.casev.begin(), s.casev.end(), 0.0f);
    // While this holds, cases come from the file of the given pass and are copied to unit17.
    // Afterwards unit17 alone is read, whatever the pass number.
    const bool building =
        s.phase == 0 || s.counter == 0 || (s.counter == 2 && s.set.init == kKey);
    const CaseRecord* r = nullptr;
    if (building) {
        r = (pass == 2 ? s.unit12 : s.unit10).read();
        if (r != nullptr) s.unit17.write(*r);
    } else {
        r = s.unit17.read();
    }
    // At the end of data casev is already zero and the current case is unchanged; the caller must
    // test eof before using either.
    if (r == nullptr) {
        s.eof = true;
        return;
    }
    ++s.ncread;
    s.current = *r;
    // The raw values are copied first because case_vector builds the profile columns from rawv.
    std::copy(r->values.begin(), r->values.end(), s.rawv.begin());
    case_vector(s.c, s.rawv, s.casev);
}

}  // namespace korva::revov
