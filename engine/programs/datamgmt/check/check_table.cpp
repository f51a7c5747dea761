// The table of valid codes: how codes are ordered, how entries are added within the table's
// limits, and what the program asks of the dataset's variables.
#include "engine/core/message_numbers.h"
#include "engine/core/text_search.h"
#include "engine/data/dictionary_access.h"
#include "engine/programs/datamgmt/check/check_state.h"

namespace korva::check {

namespace {

constexpr int32_t kAlphabeticType = 1;
constexpr int32_t kIntegerType = 2;
constexpr int32_t kFloatingType = 3;

}  // namespace

int compare_codes(TextView a, int pa, TextView b, int pb, int w, bool numeric) {
    // A negative number is held with its sign first and zero-filled digits: its digits order
    // it the wrong way round unless the sign is taken into account.
    return numeric ? CMPSGN(a, pa, b, pb, w) : CMPTXT(a, pa, b, pb, w);
}

bool is_alphabetic(const CheckState& s, Workspace& W, int32_t k) {
    return VARTYP(s.dataset, W, k) == kAlphabeticType;
}

bool is_binary(const CheckState& s, Workspace& W, int32_t k) {
    const int32_t type = VARTYP(s.dataset, W, k);
    return type == kIntegerType || type == kFloatingType;
}

int32_t dataset_position(const CheckState& s, int32_t number) {
    if (number < -32768 || number > 32767) return 0;
    return FNDI2(s.dataset_variables, s.dataset_count, int16_t(number));
}

int32_t refuse(int32_t number, std::initializer_list<FormatValue> items) {
    program::fail(program::Printing::Paged, number, items);
    return 1;
}

bool codes_fit(const CodeTable& t, int32_t n, int32_t w) {
    return t.text_position - 1 + int64_t(n) * w <= kCodeArea &&
           t.flag_position - 1 + n <= kCodeArea;
}

bool add_entry(CodeTable& t, int32_t position, int32_t count, int32_t text_start,
               int32_t flag_start, int32_t which_message) {
    if (int32_t(t.entries.size()) >= kMaxEntries) {
        program::fail(program::Printing::Paged, which_message);
        return false;
    }
    t.entries.push_back(
        {int16_t(position), int16_t(count), int16_t(text_start), int16_t(flag_start)});
    return true;
}

}  // namespace korva::check
