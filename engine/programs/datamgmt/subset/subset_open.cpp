// SUBSET's opening of its input dataset: the output variables (all of the dictionary, or OUTV
// sorted and checked when the input numbers are kept), the key variables found among them or
// appended behind them, all in character working form.
#include "engine/cases/input_dataset.h"
#include "engine/core/message_numbers.h"
#include "engine/core/small_sorts.h"
#include "engine/core/text_search.h"
#include "engine/programs/datamgmt/subset/subset_state.h"

namespace korva::subset {

namespace {

using program::Printing;

// Keep names, copy the records built for recode variables to the dictionary work file (they
// are fetched for the output dictionary), list the dictionary under its own title.
constexpr std::string_view kOpenOptions = "101011";
constexpr int32_t kStopOnBadData = 1;

void open_dataset(SubsetState& s, Workspace& W, int32_t& count) {
    int32_t dataset = dataset_suffix(s.input_suffix);
    int32_t length = 0;
    int32_t recode = 0;
    int32_t bad_data = kStopOnBadData;
    OPNDIC(dataset, kOpenOptions, 0, length, count, s.variables, 'C', bad_data, 0, s.filter,
           recode, W);
    s.dataset = dataset;
    // Numbers are copied into the output as they stand: each is checked on the way.
    check_copied_numbers(dataset, W);
}

// Places every key variable among the first `among` variables read; false after reporting
// one that is not there.
bool place_keys(SubsetState& s, int32_t among) {
    for (int32_t k = 0; k < s.key_count; ++k) {
        const int at = FNDI2(s.variables, among, s.keys[size_t(k)]);
        if (at == 0) {
            program::fail(Printing::Paged, msg::kSubKeyMissing, {s.keys[size_t(k)]});
            return false;
        }
        s.key_positions[size_t(k)] = at;
    }
    return true;
}

// With the input numbers kept, the first number two output variables would share in the
// output dictionary (a recode variable is written under its number as a dictionary variable);
// 0 when none. The list is sorted.
int32_t number_given_twice(const SubsetState& s) {
    for (int32_t k = 0; k < s.output_count; ++k) {
        const int16_t v = s.variables[size_t(k)];
        if (k > 0 && v == s.variables[size_t(k - 1)]) return v;
        if (v < 0 && FNDI2(s.variables, s.output_count, int16_t(-v)) != 0) return -v;
    }
    return 0;
}

}  // namespace

int32_t open_subset_input(SubsetState& s, Workspace& W) {
    if (!s.given_output) {
        // A negative count asks for every variable of the dictionary, at most 1000.
        int32_t count = -kMaxOutput;
        open_dataset(s, W, count);
        if (s.dataset < 0) return 2;
        s.output_count = count;
        s.read_count = count;
        if (!place_keys(s, s.read_count)) return 1;
    } else {
        if (s.first_number == 0) {
            SHLSRT(s.variables, s.output_count);
            if (const int32_t twice = number_given_twice(s); twice != 0) {
                program::fail(Printing::Paged, msg::kSubOutputTwice, {twice});
                return 2;
            }
        }
        // A key variable that is not written is read behind the output variables.
        s.read_count = s.output_count;
        for (int32_t k = 0; k < s.key_count; ++k) {
            int at = FNDI2(s.variables, s.read_count, s.keys[size_t(k)]);
            if (at == 0) {
                s.variables[size_t(s.read_count)] = s.keys[size_t(k)];
                at = ++s.read_count;
            }
            s.key_positions[size_t(k)] = at;
        }
        int32_t count = s.read_count;
        open_dataset(s, W, count);
        if (s.dataset < 0) return 2;
    }
    SETDIC(s.dataset, s.record_length, W);
    return 0;
}

}  // namespace korva::subset
