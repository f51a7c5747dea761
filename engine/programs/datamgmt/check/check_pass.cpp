// CHECK's case pass: the table put in order once (codes ascending, ranges checked, entries by
// variable), then every case read and each tested variable's value compared with its codes;
// a case with invalid values is reported with its identification. These lines are written
// straight to the results unit.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/format_text.h"
#include "engine/programs/common/output_fields.h"
#include "engine/programs/datamgmt/check/check_state.h"

namespace korva::check {

namespace {

using program::Printing;

struct PassCounts {
    int32_t read = 0;
    int32_t checked = 0;
    int32_t bad = 0;
};

// Writes message number with an optional leading integer and text as items of two
// characters (a text of odd length ends in a blank), continued on further lines as the
// message's format repeats its last group.
void write_in_pieces(int32_t number, const std::vector<FormatValue>& lead, std::string text) {
    if (text.size() % 2 != 0) text += kBlank;
    std::vector<FormatValue> items(lead);
    for (size_t p = 0; p < text.size(); p += 2)
        items.emplace_back(std::string_view(text).substr(p, 2));
    std::vector<std::string> records;
    format_write(message_format(number), items, records);
    for (const std::string& record : records) write_unit_record(kResultsUnit, record);
}

void swap_codes(CodeTable& t, const CodeEntry& e, int32_t i, int32_t j, int32_t w) {
    const TextRef codes = t.codes.ref();
    const std::string first(codes.sub(e.text_start + i * w, w).view().str());
    codes.sub(e.text_start + i * w, w).assign(codes.sub(e.text_start + j * w, w));
    codes.sub(e.text_start + j * w, w).assign(first);
    std::swap(t.flags[size_t(e.flag_start - 1 + i)], t.flags[size_t(e.flag_start - 1 + j)]);
}

// Selection sort of the entry's codes, each flag moving with its code.
void sort_codes(CodeTable& t, const CodeEntry& e, int32_t w, bool numeric) {
    const TextView codes = t.codes.view();
    for (int32_t i = 0; i + 1 < e.code_count; ++i) {
        int32_t smallest = i;
        for (int32_t j = i + 1; j < e.code_count; ++j) {
            if (compare_codes(codes, e.text_start + j * w, codes, e.text_start + smallest * w, w,
                              numeric) < 0)
                smallest = j;
        }
        if (smallest != i) swap_codes(t, e, i, smallest, w);
    }
}

// True when every low bound of the sorted codes is followed at once by its high bound.
bool ranges_apart(const CodeTable& t, const CodeEntry& e) {
    for (int32_t i = 0; i < e.code_count; ++i) {
        const int16_t flag = t.flags[size_t(e.flag_start - 1 + i)];
        if (flag != kValidLow && flag != kExcludedLow) continue;
        if (i + 1 >= e.code_count || t.flags[size_t(e.flag_start + i)] != flag + 1) return false;
        ++i;
    }
    return true;
}

// Whether value(1..w) passes the entry's codes.
bool is_valid(const CodeTable& t, const CodeEntry& e, TextView value, int32_t w, bool numeric) {
    for (int32_t i = 0; i < e.code_count; ++i) {
        const int16_t flag = t.flags[size_t(e.flag_start - 1 + i)];
        const int order = compare_codes(value, 1, t.codes, e.text_start + i * w, w, numeric);
        if (order < 0) return flag == kExcluded || flag == kValidHigh || flag == kExcludedLow;
        if (order == 0) return flag == kValid || flag == kValidLow || flag == kValidHigh;
        if (i + 1 == e.code_count) return flag == kExcluded || flag == kExcludedHigh;
    }
    return true;
}

// A number's text in the form of the codes, so that the two compare as numbers: blanks before
// the number and a sign become zeros, the sign going to the first column (` 5` is `05`). A text
// that is no such number stays as it is.
std::string code_form(TextView value) {
    std::string text(value.str());
    if (!program::normalise_number_field(text)) return std::string(value.str());
    if (!text.empty() && text[0] == '+') text[0] = '0';  // a plus sign is no part of a code
    return text;
}

std::string identification(const CheckState& s, Workspace& W, TextView record) {
    std::string text;
    for (int32_t i = 0; i < s.id_count; ++i) {
        const int32_t k = s.ids[size_t(i)];
        text += 'V' + std::to_string(s.dataset_variables[size_t(k - 1)]) + '=';
        text += record.sub(WRKLOC(s.dataset, W, k), WRKWID(s.dataset, W, k)).str();
        text += ',';
    }
    text.back() = '*';
    return text;
}

void open_report() {
    int32_t tag = 0;
    int32_t parent = 0;
    TAGNEW(3, tag, parent);
    SECOUT(tag, 3, parent, message_text(msg::kChkBadCasesSection), 0, 0);
    HBEGIN(2);
    program::show(Printing::Direct, msg::kChkBadCasesHeading);
    HEND();
}

// Tests one case; false when the bad cases now exceed MAXE (reported).
bool test_case(const CheckState& s, Workspace& W, TextView record, PassCounts& n) {
    ++n.checked;
    int32_t invalid = 0;
    const std::vector<CodeEntry>& entries = s.table.entries;
    for (size_t e = 0; e < entries.size(); ++e) {
        const int32_t k = entries[e].variable;
        // The last source given for a variable is the one that counts.
        if (e + 1 < entries.size() && entries[e + 1].variable == k) continue;
        const int32_t w = VARWID(s.dataset, W, k);
        const TextView value = record.sub(WRKLOC(s.dataset, W, k), w);
        const bool numeric = !is_alphabetic(s, W, k);
        const std::string text = numeric ? code_form(value) : std::string(value.str());
        if (is_valid(s.table, entries[e], TextView(text), w, numeric)) continue;
        if (invalid++ == 0) {
            if (n.bad++ == 0) open_report();
            write_in_pieces(msg::kChkIdentification, {}, identification(s, W, record));
        }
        write_in_pieces(msg::kChkInvalidValue, {int32_t(s.dataset_variables[size_t(k - 1)])},
                        std::string(value.str()));
        if (n.bad > s.max_errors) {
            EBEGIN(2);
            program::show(Printing::Direct, msg::kChkTooManyBad);
            EEND();
            return false;
        }
    }
    return true;
}

}  // namespace

int32_t CHKSRT(CheckState& s, Workspace& W) {
    int32_t faults = 0;
    CodeTable& t = s.table;
    for (const CodeEntry& e : t.entries) {
        const int32_t w = VARWID(s.dataset, W, e.variable);
        if (e.code_count >= 2) sort_codes(t, e, w, !is_alphabetic(s, W, e.variable));
        if (!ranges_apart(t, e)) {
            EBEGIN(1);
            program::show(Printing::Direct, msg::kChkOverlap,
                          {int32_t(s.dataset_variables[size_t(e.variable - 1)])});
            EEND();
            ++faults;
        }
    }
    // Entries of one variable keep their statement order.
    std::stable_sort(t.entries.begin(), t.entries.end(),
                     [](const CodeEntry& a, const CodeEntry& b) { return a.variable < b.variable; });
    return faults > 0 ? 1 : 0;
}

int32_t CHKCAS(CheckState& s, Workspace& W) {
    std::string record(size_t(std::max(s.record_length, 1)), kBlank);
    PassCounts n;
    // Cases before STAR are read and not tested; the one that brings the count to STAR is the
    // first tested.
    bool testing = false;
    while (true) {
        if (n.read == s.case_limit) {
            program::show(Printing::Direct, msg::kChkCaseLimit, {s.case_limit});
            return 0;
        }
        int32_t status = 0;
        RDCASE(s.dataset, record, status, W);
        if (status == 2) return 1;
        if (status == 1) {
            if (!testing) {
                program::show(Printing::Direct, msg::kChkStartNotReached, {s.start, n.checked});
                return 1;
            }
            program::show(Printing::Direct, msg::kChkEndOfData, {n.read});
            return 0;
        }
        ++n.read;
        testing = testing || n.read == s.start;
        if (testing && !test_case(s, W, record, n)) return 1;
    }
}

}  // namespace korva::check
