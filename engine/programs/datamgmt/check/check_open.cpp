// CHECK's opening of its input dataset (every variable of the dictionary, as characters) and
// the valid codes taken from the code labels of the VARS variables.
#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/dictionary_records.h"
#include "engine/programs/datamgmt/check/check_state.h"

namespace korva::check {

namespace {

using program::Printing;

// Keep names and code labels, list the dictionary under its own title.
constexpr std::string_view kOpenOptions = "101011";
// Columns of a code-label record that hold its code.
constexpr int32_t kCodeColumn = 15;
constexpr int32_t kCodeColumns = 5;

void open_section(int32_t name) {
    int32_t tag = 0;
    int32_t parent = 0;
    TAGNEW(3, tag, parent);
    SECOUT(tag, 3, parent, message_text(name), 0, 0);
}

// Stores the code of a code-label record into the next w characters of the code text.
// The dictionary takes the code left- or right-justified, so both ways are read. False when
// it is empty, a lone sign or wider than the field.
bool store_label_code(CodeTable& t, TextView card, int32_t w) {
    const TextView field = card.sub(kCodeColumn, kCodeColumns);
    int first = 1;
    while (first <= field.size() && field(first) == kBlank) ++first;
    const int last = field.trimmed_size();
    const int length = last - first + 1;
    if (length <= 0 || length > w) return false;
    const bool negative = field(first) == '-';
    if (negative && length == 1) return false;
    TextRef code = t.codes.ref().sub(t.text_position, w);
    code.fill('0');
    const int digits = negative ? length - 1 : length;
    code.sub(w - digits + 1, digits).assign(field.sub(last - digits + 1, digits));
    if (negative) code.set(1, '-');
    t.flags[size_t(t.flag_position - 1)] = kValid;
    t.text_position += w;
    t.flag_position += 1;
    return true;
}

// Result 0 the codes were added (or there are none); 1 failure.
int32_t add_label_codes(CheckState& s, Workspace& W, int32_t number, int32_t k) {
    CodeTable& t = s.table;
    const int32_t count = VARNCL(s.dataset, W, k);
    const int32_t first_card = VARFCL(s.dataset, W, k);
    const int32_t w = VARWID(s.dataset, W, k);
    if (count <= 0) {
        EBEGIN(1);
        program::show(Printing::Paged, msg::kChkNoCodeLabels, {number});
        EEND();
        return 0;
    }
    const int32_t text_start = t.text_position;
    const int32_t flag_start = t.flag_position;
    DictRecord card;
    for (int32_t n = first_card; n < first_card + count; ++n) {
        if (GTCRDN(n, card) == 0) return refuse(msg::kChkLabelUnreadable);
        if (!codes_fit(t, 1, w)) return refuse(msg::kChkTableFull);
        if (!store_label_code(t, card, w))
            return refuse(msg::kChkBadLabelCode, {number});
    }
    return add_entry(t, k, count, text_start, flag_start, msg::kChkTableFull) ? 0 : 1;
}

}  // namespace

int32_t CHKLAB(CheckState& s, Workspace& W) {
    if (s.label_count == 0) return refuse(msg::kChkNoLabelList);
    bool missing = false;
    for (int32_t i = 0; i < s.label_count; ++i) {
        const int32_t number = s.label_variables[size_t(i)];
        const int32_t k = dataset_position(s, number);
        if (k == 0) {
            program::fail(Printing::Paged, msg::kChkNotInDataset, {number});
            missing = true;
            continue;
        }
        if (is_binary(s, W, k)) {
            program::fail(Printing::Paged, msg::kChkBinaryVariable, {number});
            missing = true;
            continue;
        }
        if (add_label_codes(s, W, number, k) != 0) return 1;
    }
    return missing ? 1 : 0;
}

int32_t CHKOPN(CheckState& s, Workspace& W) {
    DICCOM.failed = DICCOM.failed2 = false;
    if (s.print_dictionary != 0) open_section(msg::kChkDictionarySection);
    int32_t dataset = dataset_suffix(s.suffix);
    int32_t length = 0;
    int32_t recode = 0;
    int32_t bad_data = 1;
    s.dataset_count = -kMaxVariables;
    OPNDIC(dataset, kOpenOptions, s.print_dictionary, length, s.dataset_count,
           s.dataset_variables, 'C', bad_data, 0, s.filter, recode, W);
    if (dataset <= 0) return 2;
    s.dataset = dataset;
    SETDIC(s.dataset, s.record_length, W);
    s.table = CodeTable{};
    if (s.mode == kWithLabels && CHKLAB(s, W) != 0) return 1;
    open_section(msg::kChkStatementSection);
    HBEGIN(2);
    program::show(Printing::Paged, msg::kChkStatementHeading);
    HEND();
    if (CHKSTM(s, W) != 0) return 1;
    if (s.table.entries.empty()) {
        program::fail(Printing::Paged,
                      s.mode == kWithLabels ? msg::kChkNoLabelCodes : msg::kChkNoCodes);
        return 1;
    }
    return 0;
}

}  // namespace korva::check
