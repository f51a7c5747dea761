// The data pass of PEARSON: one loop over the cases for both shapes, with the weight test on the
// weight's own codes and the MDVA codes applied to every read-list value.
#include "engine/programs/correlation/pearson/pearson_cases.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/cases/case_reader.h"
#include "engine/cases/case_runs.h"
#include "engine/cases/input_dataset.h"
#include "engine/files/cache_lines_apart.h"
#include "engine/core/message_numbers.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/dictionary_records.h"
#include "engine/files/little_endian.h"
#include "engine/programs/common/missing_bounds.h"
#include "engine/programs/common/prepared_cases.h"
#include "engine/programs/common/program_frame.h"

namespace korva::pearson {

namespace {

constexpr int32_t kAlphabetic = 1;

// The codes and working location of one read-list variable.
struct Column {
    int32_t location = 0;  // 0-based in the working record
    float md1 = 0;
    float md2 = 0;
    program::MissingBounds test;  // as MDVA says
};

std::vector<VariableName> names_of(int32_t dataset, Workspace& W,
                                   const std::vector<int32_t>& positions) {
    std::vector<VariableName> names(positions.size());
    for (size_t k = 0; k < positions.size(); ++k)
        VARNAM(dataset, W, positions[k], names[k].ref());
    return names;
}

bool weight_kept(float w, const Column& c) { return w > 0 && w != c.md1 && (c.md2 < 0 || w < c.md2); }

// The first n 4-byte values of a working record, as they stand: four at a time where the
// processor has SSE2 (the last four taken whole, some of them twice), not a library call for a
// few bytes.
void copy_values(const char* working, float* values, size_t n) {
#if defined(__SSE2__)
    if (n >= 4) {
        for (size_t p = 0; p < n; p += 4) {
            const size_t at = std::min(p, n - 4);
            _mm_storeu_ps(values + at, _mm_castsi128_ps(_mm_loadu_si128(
                                           reinterpret_cast<const __m128i*>(working + 4 * at))));
        }
        return;
    }
#endif
    std::memcpy(values, working, 4 * n);
}

// Whether MDVA's tests or the largest value catch no value of a case, four columns at a time:
// then the values stand as they are and the column-by-column tests are spared. A value caught
// sends the case to them.
class QuickTest {
public:
    QuickTest(const ApartVector<Column>& columns, float largest) : largest_(largest) {
        for (const Column& c : columns) {
            equal_.push_back(c.test.equal);
            from_.push_back(c.test.from);
            to_.push_back(c.test.to);
        }
    }
    bool passes(const float* values) const {
        const size_t n = equal_.size();
#if defined(__SSE2__)
        if (n >= 4) {
            const __m128 largest = _mm_set1_ps(largest_);
            __m128 caught = _mm_setzero_ps();
            // The last four columns taken whole, some of them twice.
            for (size_t p = 0; p < n; p += 4) {
                const size_t at = std::min(p, n - 4);
                const __m128 v = _mm_loadu_ps(values + at);
                caught = _mm_or_ps(caught, _mm_cmpeq_ps(v, _mm_loadu_ps(equal_.data() + at)));
                caught = _mm_or_ps(caught, _mm_cmpge_ps(v, _mm_loadu_ps(from_.data() + at)));
                caught = _mm_or_ps(caught, _mm_cmple_ps(v, _mm_loadu_ps(to_.data() + at)));
                caught = _mm_or_ps(caught, _mm_cmpgt_ps(v, largest));
            }
            return _mm_movemask_ps(caught) == 0;
        }
#endif
        for (size_t p = 0; p < n; ++p) {
            const float v = values[p];
            if (v == equal_[p] || v >= from_[p] || v <= to_[p] || v > largest_) return false;
        }
        return true;
    }

private:
    ApartVector<float> equal_, from_, to_;
    float largest_;
};

// A case's values as the sink takes them, from its working record: read on the read threads
// when they prepare the cases, so on cache lines of its own.
class alignas(kCacheLine) CasePreparation {
public:
    CasePreparation(ApartVector<Column> columns, int32_t weight_position, float largest)
        : columns_(std::move(columns)), quick_(columns_, largest),
          weight_position_(weight_position), largest_(largest) {
        // The read list in the working record's order from its start: its values in one copy.
        for (size_t p = 0; p < columns_.size(); ++p)
            in_order_ = in_order_ && columns_[p].location == int32_t(4 * p);
    }
    size_t count() const { return columns_.size(); }
    // The case's values into values, missing ones as kMissing; false when its weight drops
    // it. too_large(p) for each value past the largest that no code makes missing.
    template <class TooLarge>
    bool prepare(const char* working, float* values, TooLarge&& too_large) const {
        const size_t count = columns_.size();
        if (in_order_) {
            copy_values(working, values, count);
        } else {
            for (size_t p = 0; p < count; ++p) values[p] = load_f32(working + columns_[p].location);
        }
        if (weight_position_ > 0) {
            const auto w = size_t(weight_position_ - 1);
            if (!weight_kept(values[w], columns_[w])) return false;
        }
        if (quick_.passes(values)) return true;
        for (size_t p = 0; p < count; ++p) {
            float& v = values[p];
            const Column& c = columns_[p];
            const bool equal = v == c.test.equal, beyond = v >= c.test.from || v <= c.test.to;
            // An absent code is a marker (1.5E9, 1.6E9) that catches large values too.
            const bool by_code = (equal && c.md1 != kMd1AbsentReal) ||
                                 (beyond && c.md2 != kMd2AbsentReal);
            if (v > largest_ && v != kMissing && !by_code) too_large(p);
            if (equal || beyond) v = kMissing;
        }
        return true;
    }

private:
    ApartVector<Column> columns_;
    QuickTest quick_;
    int32_t weight_position_;
    float largest_;
    bool in_order_ = true;
};

// The most read-list variables whose cases the read threads prepare: after the values, one
// word tells a case dropped for its weight (bit 0) and each value too large (bit 1 + p).
constexpr size_t kMostPreparedAhead = 31;
constexpr uint32_t kDroppedCase = 1;

bool prepare_ahead(const CasePreparation& prepare, const char* working, char* result) {
    std::array<float, kMostPreparedAhead> values;
    uint32_t state = 0;
    if (prepare.prepare(working, values.data(), [&](size_t p) { state |= uint32_t{2} << p; })) {
        std::memcpy(result, values.data(), 4 * prepare.count());
    } else {
        state = kDroppedCase;
    }
    store_i32(result + 4 * prepare.count(), std::bit_cast<int32_t>(state));
    return true;
}

}  // namespace

PassResult read_cases(PearsonRun& s, Workspace& W, const PassMessages& m, const CaseSink& take) {
    const int32_t dataset = program::open_real_input(
        s.suffix, s.dictionary_print, m.section, s.read_list, int32_t(s.read_list.size()),
        s.bad_data, s.filter, s.record_length, W);
    if (dataset < 0) return PassResult::Failed;
    s.dataset = dataset;
    s.dataset_open = true;
    const int32_t count = int32_t(s.read_list.size());
    for (int32_t p = 1; p <= count; ++p) {
        if (VARTYP(dataset, W, p) == kAlphabetic) {
            const std::string id = program::variable_identifier(s.read_list[size_t(p - 1)]);
            program::fail(program::Printing::Direct, m.alphabetic, {std::string_view(id)});
            return PassResult::Failed;
        }
    }
    s.names = names_of(dataset, W, s.row_positions);
    s.column_names = names_of(dataset, W, s.column_positions);
    if (s.case_limit == 0) {
        program::show(program::Printing::Direct, m.parameters_only);
        return PassResult::NoCaseAsked;
    }
    ApartVector<Column> columns(static_cast<size_t>(count));
    for (int32_t p = 1; p <= count; ++p) {
        Column& c = columns[size_t(p - 1)];
        c.location = WRKLOC(dataset, W, p) - 1;
        c.md1 = std::bit_cast<float>(VARMD1(dataset, W, p));
        c.md2 = std::bit_cast<float>(VARMD2(dataset, W, p));
    }
    const bool test_md1 = s.missing == kBoth || s.missing == kMd1Only;
    const bool test_md2 = s.missing == kBoth || s.missing == kMd2Only;
    for (Column& c : columns) {
        c.test = program::missing_bounds(c.md1, c.md2, test_md1, test_md2);
    }
    std::vector<char> record(size_t(std::max(s.record_length, 1)), ' ');
    const auto prepare =
        std::make_shared<const CasePreparation>(std::move(columns), s.weight_position, m.largest);
    // Written for every case while the read threads work: on cache lines of its own (as
    // REGRESSN's slots and ONEWAY's values).
    ApartVector<float> values(size_t(count), 0.0f);
    int32_t cases_read = 0;
    int32_t dropped = 0;
    // Per read-list variable: values past the largest the shape takes, not the marker itself.
    std::vector<int32_t> too_large(size_t(count), 0);
    // With enough read threads, they prepare each case of a whole line: the pass copies and
    // adds.
    bool worked = false;
    if (size_t(count) <= kMostPreparedAhead && program::cases_prepared_ahead())
        worked = open_worked_cases(
            dataset, 4 * (count + 1),
            // The read threads read the callable on every line: on cache lines of its own.
            ApartCallable{[prepare](const char* working, std::string_view, char* result) {
                return prepare_ahead(*prepare, working, result);
            }},
            W);
    // One case's working record to the sink.
    const CasePreparation& preparation = *prepare;
    auto take_working = [&](const char* working) {
        ++cases_read;
        if (preparation.prepare(working, values.data(), [&](size_t p) { ++too_large[p]; })) {
            take(values);
        } else {
            ++dropped;
        }
        return true;
    };
    // A case the read threads prepared, or the working record of one they left.
    auto take_prepared = [&](const char* working) {
        if (working == record.data()) return take_working(working);
        ++cases_read;
        const auto state = std::bit_cast<uint32_t>(load_i32(working + 4 * count));
        if (state == kDroppedCase) {
            ++dropped;
            return true;
        }
        for (uint32_t large = state >> 1; large != 0; large &= large - 1)
            ++too_large[size_t(std::countr_zero(large))];
        copy_values(working, values.data(), size_t(count));
        take(values);
        return true;
    };
    const TextRef taken(record.data(), int(record.size()));
    // Apart, so that a pass of working records compiles as one loop of its own.
    const CasesEnd end =
        worked ? take_cases(dataset, taken, s.case_limit, CaseRecord::Fields, W, take_prepared)
               : take_cases(dataset, taken, s.case_limit, CaseRecord::Fields, W, take_working);
    if (end == CasesEnd::Failed) return PassResult::Failed;
    if (end == CasesEnd::EndOfData) {
        program::show(program::Printing::Direct, m.end_of_data, {cases_read});
    } else {
        program::show(program::Printing::Direct, m.case_limit, {s.case_limit});
    }
    if (const int32_t bad = DSNBAD(dataset, W); bad > 0)
        program::show(program::Printing::Direct, m.bad_values, {bad});
    const int32_t dataset_cases = DSNRD(dataset, W);
    CLSDS(dataset, 0, W);
    if (dropped > 0) program::show(program::Printing::Direct, m.weight_dropped, {dropped});
    if (dataset_cases > 0)
        program::show(program::Printing::Direct, m.dataset_cases, {dataset_cases});
    for (int32_t p = 0; p < count; ++p) {
        if (too_large[size_t(p)] == 0) continue;
        const std::string id = program::variable_identifier(s.read_list[size_t(p)]);
        program::show_in_block(1, program::Printing::Direct, msg::kPeaTooLargeValues,
                               {too_large[size_t(p)], std::string_view(id), m.bound});
    }
    return PassResult::Read;
}

}  // namespace korva::pearson
