// QUANTILE's dataset and data pass: the value slots of the analyses, the opening of the input
// dataset with the analysis, weight and filter variables, and the one pass that applies the
// weights' validity, the missing-data codes and the local filters to every case and keeps the
// slots in blocks of 100 cases in work file ISR01.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/cases/case_runs.h"
#include "engine/cases/input_dataset.h"
#include "engine/files/cache_lines_apart.h"
#include "engine/core/field_numbers.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/dictionary_records.h"
#include "engine/data/filter_evaluation.h"
#include "engine/data/keyed_work_files.h"
#include "engine/files/little_endian.h"
#include "engine/programs/common/prepared_cases.h"
#include "engine/programs/tabulation/quantile/quantile_state.h"

namespace korva::quantile {

namespace {

constexpr int32_t kAlphabetic = 1;

float md_value(int32_t word) { return std::bit_cast<float>(word); }

// One block of values per slot, 100 cases each, and the working record of a case. The
// buffers written for every case are on cache lines of their own: the read threads work
// beside them.
struct PassBuffers {
    ApartVector<float> block;  // slot s, case c (from 0) at s * 100 + c
    std::vector<char> record;
    ApartVector<float> values;  // the list variables of the case, by list position
    ApartVector<float> slots;
    std::vector<float> md1, md2;  // the missing-data codes, by list position
};

void write_block(const QuantileState& s, const PassBuffers& b) {
    constexpr int32_t kBytes = kBlockCases * 4;
    std::array<char, kBytes> bytes{};
    for (int32_t slot = 0; slot < s.slots; ++slot) {
        const float* const values = b.block.data() + slot * kBlockCases;
        // The work file holds little-endian reals: on such a processor the block's own bytes.
        const char* record = reinterpret_cast<const char*>(values);
        if constexpr (std::endian::native != std::endian::little) {
            for (int32_t c = 0; c < kBlockCases; ++c) store_f32(bytes.data() + 4 * c, values[c]);
            record = bytes.data();
        }
        int32_t key = 0;
        ISRWRT(kValueFile, key, TextView(record, kBytes), kBytes);
    }
}

// Why a list value is missing in its slot: it is not; its first or second code; a value above
// the largest taken, the missing marker itself or another.
enum MissingWhy : unsigned char { kNotMissing, kFirstCode, kSecondCode, kMarker, kTooLarge };

// The rules that make a case's values its slots, settled at the open, and that work on any
// thread.
// The read threads read them on every case: apart from what the pass's thread writes.
struct alignas(kCacheLine) SlotRules {
    int32_t list = 0, filtered_count = 0, weight_count = 0, slots = 0;
    std::array<int32_t, kMaxListed + 1> weight_positions{};
    bool test_md1 = true, test_md2 = true;
    ApartVector<float> md1, md2;  // the missing-data codes, by list position
    ApartVector<int32_t> locations;  // of the list variables in the working record

    SlotRules(const QuantileState& s, const PassBuffers& b, const std::vector<int32_t>& where)
        : list(s.analysis_list), filtered_count(s.filtered_count), weight_count(s.weight_count),
          slots(s.slots), weight_positions(s.weight_positions), test_md1(s.test_md1),
          test_md2(s.test_md2), md1(b.md1.begin(), b.md1.end()), md2(b.md2.begin(), b.md2.end()),
          locations(where.begin(), where.end()) {}

    // The case's values after the weights and missing-data codes into slots (the filtered
    // copies left to the filters); missing(p, why) for each list value p taken as missing.
    template <class Missing>
    void fill(const float* values, float* slots, Missing missing) const {
        for (int32_t p = 1; p <= list; ++p) slots[p - 1] = values[p - 1];
        // Weights: tested on their own codes whatever MDVA says.
        for (int32_t w = 1; w <= weight_count; ++w) {
            const int32_t p = weight_positions[std::size_t(w)];
            const float v = values[p - 1];
            const float c1 = md1[std::size_t(p - 1)];
            const float c2 = md2[std::size_t(p - 1)];
            const bool weight_missing = v == c1 || RDRFLD(v) < 1 || (c2 >= 0 && v >= c2);
            slots[list + filtered_count + w - 1] = weight_missing ? kMissing : v;
        }
        for (int32_t p = 1; p <= list; ++p) {
            float& v = slots[p - 1];
            const MissingWhy why = why_missing(p, v);
            if (why == kNotMissing) continue;
            missing(p, why);
            v = kMissing;
        }
    }

    // Why the value v of list position p is missing in its slot.
    MissingWhy why_missing(int32_t p, float v) const {
        const float c1 = md1[std::size_t(p - 1)];
        const float c2 = md2[std::size_t(p - 1)];
        // An absent code is a marker (1.5E9, 1.6E9): what it catches is missing for its size.
        if (test_md1 && v == c1 && c1 != kMd1AbsentReal) return kFirstCode;
        if (test_md2 && c2 != kMd2AbsentReal && ((c2 >= 0 && v >= c2) || (c2 < 0 && v <= c2)))
            return kSecondCode;
        // Missing whatever MDVA says, so that it sorts among the missing values.
        if (v > kMissingAbove) return v != kMissing ? kTooLarge : kMarker;
        return kNotMissing;
    }
};

// Counts list value p as missing for why.
void count_missing(QuantileState& s, int32_t p, MissingWhy why) {
    switch (why) {
        case kNotMissing:
            break;
        case kFirstCode:
            ++s.md1_counts[std::size_t(p)];
            break;
        case kSecondCode:
            ++s.md2_counts[std::size_t(p)];
            break;
        case kTooLarge:
            ++s.too_large_counts[std::size_t(p)];
            [[fallthrough]];
        case kMarker:
            ++s.large_counts[std::size_t(p)];
            break;
    }
}

// The filtered copies of the case's slots under the local filters.
void filter_slots(QuantileState& s, Workspace& W, PassBuffers& b) {
    const int32_t list = s.analysis_list;
    for (int32_t a = 1; a <= s.analysis_count; ++a) {
        Analysis& analysis = s.analyses[std::size_t(a)];
        if (analysis.filter == 0) continue;
        const float v = b.slots[std::size_t(analysis.variable - 1)];
        const bool pass = FLTAPP(s.filters[std::size_t(analysis.filter)].compiled, W, s.dataset,
                                 TextView(b.record.data(), int(b.record.size())));
        float& copy = b.slots[std::size_t(list + analysis.filtered_copy - 1)];
        if (pass || v > kMissingAbove) {
            copy = v;
        } else {
            copy = kMissing;
            ++analysis.rejected;
        }
    }
}

}  // namespace

void QNTOPN(QuantileState& s, Workspace& W) {
    for (int32_t a = 1; a <= s.analysis_count; ++a)
        if (s.analyses[std::size_t(a)].filter != 0)
            s.analyses[std::size_t(a)].filtered_copy = ++s.filtered_count;
    s.slots = s.analysis_list + s.filtered_count + s.weight_count;
    if (s.slots > kMaxSlots) program::fail_step(program::Printing::Direct, msg::kQntTooManySlots);
    if (s.filtered_count > 0)
        for (int32_t f = 1; f <= s.filter_count; ++f)
            VARLST(s.filters[std::size_t(f)].compiled, s.variables, s.variable_count);
    const int32_t dataset = program::open_real_input(
        s.suffix, s.dictionary_print, msg::kQntDictionarySection, s.variables, s.variable_count,
        s.bad_data, s.filter, s.record_length, W);
    if (dataset < 0) end_step();
    s.dataset = dataset;
    s.dataset_open = true;
    for (int32_t p = 1; p <= s.variable_count; ++p)
        if (VARTYP(s.dataset, W, p) == kAlphabetic)
            program::fail_step(program::Printing::Direct, msg::kQntAlphabetic);
    for (int32_t a = 1; a <= s.analysis_count; ++a) {
        Analysis& analysis = s.analyses[std::size_t(a)];
        if (analysis.filter != 0) analysis.variable = s.position_of(analysis.variable_number);
    }
}

int32_t QNTPAS(QuantileState& s, Workspace& W) {
    if (s.case_limit == 0) {
        write_message(kResultsUnit, msg::kQntParametersOnly);
        return 1;
    }
    PassBuffers b;
    b.block.assign(std::size_t(s.slots * kBlockCases), 0.0f);
    b.record.assign(std::size_t(std::max(s.record_length, 1)), ' ');
    b.values.assign(std::size_t(s.variable_count), 0.0f);
    b.slots.assign(std::size_t(s.slots), 0.0f);
    // The codes stay as the open set them for the whole pass.
    for (int32_t p = 1; p <= s.variable_count; ++p) {
        b.md1.push_back(md_value(VARMD1(s.dataset, W, p)));
        b.md2.push_back(md_value(VARMD2(s.dataset, W, p)));
    }
    std::vector<int32_t> locations(std::size_t(s.variable_count));
    for (int32_t p = 1; p <= s.variable_count; ++p)
        locations[std::size_t(p - 1)] = WRKLOC(s.dataset, W, p) - 1;
    auto rules = std::make_shared<const SlotRules>(s, b, locations);
    // Without local filters the read threads make each case of a whole line into its slots
    // and why its values are missing: the pass keeps them.
    const std::size_t slot_bytes = 4 * b.slots.size();
    const auto why_bytes = std::size_t(std::max(s.analysis_list, 1));
    bool worked = false;
    if (s.filtered_count == 0 && s.variable_count <= kMaxSlots &&
        program::cases_prepared_ahead(program::kLeastThreadsForLightPreparation)) {
        worked = open_worked_cases(
            s.dataset, int32_t(slot_bytes + why_bytes),
            [rules](const char* working, std::string_view, char* result) {
                std::array<float, kMaxSlots> values, slots;
                const ApartVector<int32_t>& where = rules->locations;
                for (std::size_t p = 0; p < where.size(); ++p) values[p] = load_f32(working + where[p]);
                const std::size_t slot_bytes = 4 * std::size_t(rules->slots);
                char* const reasons = result + slot_bytes;
                std::memset(reasons, kNotMissing, std::size_t(std::max(rules->list, 1)));
                rules->fill(values.data(), slots.data(),
                            [reasons](int32_t p, MissingWhy why) { reasons[p - 1] = char(why); });
                std::memcpy(result, slots.data(), slot_bytes);
                return true;
            },
            W);
    }
    int32_t in_block = 0;
    float* const block = b.block.data();
    // Without weights and local filters each slot is its list value or the missing marker.
    const bool plain_slots = s.weight_count == 0 && s.filtered_count == 0;
    const int32_t list = s.analysis_list;
    // One case's working record into the block.
    auto take_case = [&](const char* working) {
        ++s.cases_read;
        if (worked && working != b.record.data()) {
            for (int32_t slot = 0; slot < s.slots; ++slot)
                block[slot * kBlockCases + in_block] = load_f32(working + 4 * slot);
            const auto* reasons = reinterpret_cast<const unsigned char*>(working + slot_bytes);
            for (std::size_t p = 0; p < why_bytes; ++p)
                if (reasons[p] != kNotMissing) count_missing(s, int32_t(p) + 1, MissingWhy(reasons[p]));
        } else if (plain_slots) {
            for (int32_t p = 0; p < list; ++p) {
                const float v = load_f32(working + locations[std::size_t(p)]);
                const MissingWhy why = rules->why_missing(p + 1, v);
                if (why != kNotMissing) count_missing(s, p + 1, why);
                block[p * kBlockCases + in_block] = why == kNotMissing ? v : kMissing;
            }
        } else {
            for (int32_t p = 0; p < s.variable_count; ++p)
                b.values[std::size_t(p)] = load_f32(working + locations[std::size_t(p)]);
            rules->fill(b.values.data(), b.slots.data(),
                        [&s](int32_t p, MissingWhy why) { count_missing(s, p, why); });
            filter_slots(s, W, b);
            for (int32_t slot = 0; slot < s.slots; ++slot)
                block[slot * kBlockCases + in_block] = b.slots[std::size_t(slot)];
        }
        if (++in_block == kBlockCases) {
            write_block(s, b);
            ++s.blocks;
            in_block = 0;
        }
        return true;
    };
    // The local filters read the whole record.
    const CaseRecord needs = s.filtered_count > 0 ? CaseRecord::Whole : CaseRecord::Fields;
    const CasesEnd end = take_cases(s.dataset, TextRef(b.record.data(), int(b.record.size())),
                                    s.case_limit, needs, W, take_case);
    if (end == CasesEnd::Failed) {
        ISRDEL(kValueFile);
        end_step();
    }
    if (end == CasesEnd::EndOfData) {
        write_message(kResultsUnit, msg::kQntEndOfData, {s.cases_read});
    } else {
        write_message(kResultsUnit, msg::kQntCaseLimit, {s.case_limit});
    }
    if (const int32_t bad = DSNBAD(s.dataset, W); bad != 0)
        write_message(kResultsUnit, msg::kQntBadValues, {bad});
    // The last block is written even when it holds no case.
    write_block(s, b);
    ++s.blocks;
    s.last_block_cases = in_block;
    if (const int32_t bad_cases = CLSDS(s.dataset, 0, W); bad_cases != 0)
        write_message(kResultsUnit, msg::kQntBadDataCases, {bad_cases});
    for (int32_t p = 1; p <= s.analysis_list; ++p) {
        const int32_t too_large = s.too_large_counts[std::size_t(p)];
        if (too_large == 0) continue;
        const std::string id = program::variable_identifier(s.variables[std::size_t(p - 1)]);
        show_error(1, msg::kQntTooLargeValues, {too_large, std::string_view(id)});
    }
    if (s.cases_read == 0) {
        ISRDEL(kValueFile);
        program::fail_step(program::Printing::Direct, msg::kQntNoCases);
    }
    int32_t tag = 0;
    int32_t parent = 0;
    TAGNEW(3, tag, parent);
    SECOUT(tag, 3, parent, message_text(msg::kQntResultsSection), 0, 0);
    TAGLEV(4);
    for (int32_t a = 1; a <= s.analysis_count; ++a) {
        Analysis& analysis = s.analyses[std::size_t(a)];
        analysis.cases = s.cases_read - analysis.rejected;
    }
    return 0;
}

}  // namespace korva::quantile
