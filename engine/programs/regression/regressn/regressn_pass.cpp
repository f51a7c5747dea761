// REGRESSN's data pass: the dataset read once into case records of value slots (dummies coded,
// the weight and identifier kept, a validity flag last) with the weight, missing-data and case
// limit rules, and the slot attributes the residual dataset is built from.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/cases/case_runs.h"
#include "engine/cases/input_dataset.h"
#include "engine/files/cache_lines_apart.h"
#include "engine/core/message_numbers.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/little_endian.h"
#include "engine/programs/common/missing_bounds.h"
#include "engine/programs/common/prepared_cases.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/regression/regressn/regressn_moments.h"

namespace korva::regressn {

namespace {

constexpr int32_t kAlphabetic = 1;

// Where each value slot comes from.
struct SlotSource {
    int32_t position = 0;  // 1-based in the read list
    int32_t location = 0;  // 0-based in the working record
};

std::vector<int16_t> read_list_of(const RegressnRun& s) {
    std::vector<int16_t> list(s.master.begin(), s.master.end());
    if (s.weight != 0) list.push_back(int16_t(s.weight));
    if (s.identifier != 0) list.push_back(int16_t(s.identifier));
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

// Variable numbers of the value slots before the flag.
std::vector<int16_t> slot_variables(const RegressnRun& s) {
    std::vector<int16_t> out(s.master.begin(), s.master.end());
    if (s.weight != 0) out.push_back(int16_t(s.weight));
    if (s.identifier != 0) out.push_back(int16_t(s.identifier));
    return out;
}

SlotAttributes attributes_of(int32_t dataset, Workspace& W, int32_t p) {
    SlotAttributes a;
    VARNAM(dataset, W, p, a.name.ref());
    FixedText<80> card;
    GTCARD(dataset, W, p, card.ref());
    const std::string_view text = card.str();
    for (size_t k = 0; k < 3; ++k) a.study[k] = text[72 + k];
    for (size_t k = 0; k < 4; ++k) a.reference[k] = text[58 + k];
    a.type = VARTYP(dataset, W, p);
    a.decimals = VARDEC(dataset, W, p);
    a.width = VARWID(dataset, W, p);
    a.md1 = std::bit_cast<float>(VARMD1(dataset, W, p));
    a.md2 = std::bit_cast<float>(VARMD2(dataset, W, p));
    return a;
}

bool weight_kept(float w, const SlotAttributes& a) {
    return w > 0 && w != a.md1 && !(a.md2 >= 0 && w >= a.md2);
}

// The missing-data test of a slot under the mode.
program::MissingBounds missing_test(const SlotAttributes& a, int32_t mode) {
    return program::missing_bounds(a.md1, a.md2, mode == kBoth || mode == kMd1Only,
                                   mode == kBoth || mode == kMd2Only);
}

// The most value slots of a case: the master list, the weight, the identifier and the flag.
constexpr int32_t kMostSlots = kMaxVariables + 3;

// What a case is to the moments.
enum class CaseUse : int32_t { Usable, Missing, BadWeight };

// What each case needs before its sums, settled once, and that work on any thread: where its
// slots lie, their missing-data tests (none for the identifier), the weight's slot and codes,
// and the category codes.
// The read threads read it on every case: apart from what the pass's thread writes.
struct alignas(kCacheLine) CasePreparation {
    ApartVector<int32_t> locations;
    ApartVector<program::MissingBounds> tests;
    ApartVector<float> category_codes;
    int32_t weight_slot = -1;
    SlotAttributes weight_codes;
    int32_t slot_count = 0;

    CasePreparation(const RegressnRun& s, const std::vector<SlotSource>& sources)
        : weight_slot(s.weight_slot), slot_count(s.slot_count) {
        const int32_t value_slots = int32_t(sources.size());
        for (int32_t k = 0; k < value_slots; ++k) {
            locations.push_back(sources[size_t(k)].location);
            tests.push_back(k == s.identifier_slot
                                ? missing_test(s.slot_attributes[size_t(k)], kNone)
                                : missing_test(s.slot_attributes[size_t(k)], s.missing));
        }
        for (const CategoryEntry& c : s.categories) category_codes.push_back(float(c.code));
        if (weight_slot >= 0) weight_codes = s.slot_attributes[size_t(weight_slot)];
    }
    // Bytes of a case prepared ahead: its slots, then its use.
    int32_t result_bytes() const { return 4 * slot_count + 4; }
    // The case's slots from its working record: the categories coded 1 or 0 and the flag
    // last (0 for a case with a missing value), unless its weight is not kept.
    CaseUse prepare(const char* working, float* slot) const {
        const int32_t value_slots = int32_t(locations.size());
        for (int32_t k = 0; k < value_slots; ++k) slot[k] = load_f32(working + locations[size_t(k)]);
        if (weight_slot >= 0 && !weight_kept(slot[weight_slot], weight_codes))
            return CaseUse::BadWeight;
        bool missing = false;
        for (int32_t k = 0; k < value_slots; ++k) missing |= tests[size_t(k)].missing(slot[k]);
        const int32_t categories = int32_t(category_codes.size());
        for (int32_t i = 0; i < categories; ++i)
            slot[i] = std::trunc(slot[i]) == category_codes[size_t(i)] ? 1.0f : 0.0f;
        slot[value_slots] = missing ? 0.0f : 1.0f;
        return missing ? CaseUse::Missing : CaseUse::Usable;
    }
};

[[noreturn]] void close_failed(RegressnRun& s, Workspace& W) {
    CLSDS(s.dataset, 1, W);
    s.dataset_open = false;
    end_step();
}

}  // namespace

int32_t REGRAW(RegressnRun& s, MomentSums& moments, Workspace& W) {
    std::vector<int16_t> list = read_list_of(s);
    const std::vector<int16_t> variables = slot_variables(s);
    const int32_t value_slots = int32_t(variables.size());
    s.slot_count = value_slots + 1;
    s.weight_slot = s.weight != 0 ? s.master_count() : -1;
    s.identifier_slot = s.identifier != 0 ? value_slots - 1 : -1;
    int32_t record_length = 0;
    const int32_t dataset =
        program::open_real_input(s.suffix, s.dictionary_print, msg::kRegDictionarySection, list,
                                 int32_t(list.size()), s.bad_data, s.filter, record_length, W);
    if (dataset < 0) end_step();
    s.dataset = dataset;
    s.dataset_open = true;
    if (s.case_limit == 0) {
        CLSDS(dataset, 1, W);
        s.dataset_open = false;
        return 1;
    }
    std::vector<SlotSource> sources(static_cast<size_t>(value_slots));
    s.slot_attributes.clear();
    for (int32_t k = 0; k < value_slots; ++k) {
        const int32_t p =
            int32_t(std::lower_bound(list.begin(), list.end(), variables[size_t(k)]) - list.begin()) + 1;
        sources[size_t(k)] = SlotSource{p, WRKLOC(dataset, W, p) - 1};
        s.slot_attributes.push_back(attributes_of(dataset, W, p));
        if (s.slot_attributes.back().type == kAlphabetic && k != s.identifier_slot) {
            program::fail(program::Printing::Direct, msg::kRegAlphabetic);
            close_failed(s, W);
        }
    }
    std::vector<char> record(size_t(std::max(record_length, 1)), ' ');
    // Written for every case while the read threads work: a line it shared with what they
    // read made both sides wait, on some heap layouts (the length of a file's name moved it).
    ApartVector<float> slots(size_t(s.slot_count), 0.0f);
    int32_t cases_read = 0, bad_weights = 0, with_missing = 0, usable = 0;
    double weight_sum = 0;
    s.cases.clear();
    s.identifier_texts.clear();
    const bool alphabetic_identifier =
        s.identifier_slot >= 0 && s.slot_attributes[size_t(s.identifier_slot)].type == kAlphabetic;
    // Only the residual pass reads the cases again.
    const bool keep_cases = std::any_of(s.regressions.begin(), s.regressions.end(),
                                        [](const Regression& r) { return r.residual_options != 0; });
    bool failed = false;
    auto prepare = std::make_shared<const CasePreparation>(s, sources);
    float* const slot = slots.data();
    const int32_t weight_slot = s.weight_slot;
    const auto result_bytes = size_t(prepare->result_bytes());
    bool worked = false;  // the cases come as the read threads prepared them
    // One case's working record into the moments; false when the step fails.
    auto take_case = [&](const char* working) {
        ++cases_read;
        CaseUse use = CaseUse::Usable;
        // The case's slots: as the read threads left them, copied only to be kept.
        const char* values = reinterpret_cast<const char*>(slot);
        if (worked && working != record.data()) {
            use = CaseUse(load_i32(working + result_bytes - 4));
            if (keep_cases) {
                std::memcpy(slot, working, result_bytes - 4);
            } else {
                values = working;
            }
        } else {
            use = prepare->prepare(working, slot);
        }
        if (use == CaseUse::BadWeight) {
            ++bad_weights;
            return true;
        }
        const bool missing = use == CaseUse::Missing;
        if (missing && ++with_missing > s.missing_tolerance) {
            program::show_error(2, msg::kRegTooManyMissing, {with_missing});
            failed = true;
            return false;
        }
        if (keep_cases) s.cases.insert(s.cases.end(), slots.begin(), slots.end());
        if (keep_cases && alphabetic_identifier) {
            const SlotSource& id = sources[size_t(s.identifier_slot)];
            std::string text(size_t(s.slot_attributes[size_t(s.identifier_slot)].width), ' ');
            // A recode result has no field: its 4 characters are all there is.
            if (!copied_text(dataset, id.position, W, TextRef(text.data(), int(text.size()))))
                text.assign(working + id.location, 4);
            s.identifier_texts.push_back(std::move(text));
        }
        if (!missing) {
            const double w = weight_slot >= 0 ? double(load_f32(values + 4 * weight_slot)) : 1.0;
            moments.add(values, w);
            weight_sum += w;
            ++usable;
        }
        return true;
    };
    // An alphabetic identifier's whole text comes from the case buffer, which holds the case
    // only when the cases are taken one by one.
    const CaseRecord needs =
        keep_cases && alphabetic_identifier ? CaseRecord::CaseBuffer : CaseRecord::Fields;
    // Else the read threads prepare each case of a whole line: the pass only adds.
    if (needs == CaseRecord::Fields && program::cases_prepared_ahead())
        worked = open_worked_cases(
            dataset, int32_t(result_bytes),
            // The read threads read the callable on every line: on cache lines of its own.
            ApartCallable{[prepare](const char* working, std::string_view, char* result) {
                std::array<float, kMostSlots> values;
                const CaseUse use = prepare->prepare(working, values.data());
                const auto bytes = 4 * size_t(prepare->slot_count);
                std::memcpy(result, values.data(), bytes);
                store_i32(result + bytes, int32_t(use));
                return true;
            }},
            W);
    const CasesEnd end = take_cases(dataset, TextRef(record.data(), int(record.size())),
                                    s.case_limit, needs, W, take_case);
    if (failed || end == CasesEnd::Failed) close_failed(s, W);
    const bool limit_reached = end == CasesEnd::Taken;
    if (limit_reached) {
        program::show(program::Printing::Direct, msg::kRegCaseLimit, {s.case_limit});
    } else {
        program::show(program::Printing::Direct, msg::kRegCasesRead, {cases_read});
    }
    if (bad_weights > 0)
        program::show(program::Printing::Direct, msg::kRegBadWeights, {bad_weights});
    if (const int32_t bad = DSNBAD(dataset, W); bad > 0)
        program::show(program::Printing::Direct, msg::kRegBadValues, {bad});
    const int32_t closed = CLSDS(dataset, 1, W);
    s.dataset_open = false;
    if (closed != 0) program::show(program::Printing::Direct, msg::kRegDatasetCases, {closed});
    s.n = double(usable);
    if (usable <= 1) program::fail_step(program::Printing::Direct, msg::kRegTooFewCases);
    s.weight_factor = s.weight_slot >= 0 ? s.n / weight_sum : 1.0;
    return 0;
}

}  // namespace korva::regressn
