// CORRECT's correction statements: the identifier at their head (CRRIDS), the comparison of
// identifiers (CRRCMP) and the action on the matching case (CRRAPL): list it, delete it, or
// replace the values of named variables, numbers normalised to the data's form.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/field_numbers.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/number_text.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/core/text_chars.h"
#include "engine/core/text_edit.h"
#include "engine/data/dictionary_access.h"
#include "engine/programs/datamgmt/correct/correct_state.h"

namespace korva::correct {

namespace {

constexpr char kQuote = '\'';
constexpr int32_t kLargestNumber = 32767;  // variable numbers are 16-bit
constexpr int32_t kRulerWidth = 100;
constexpr int32_t kIdTextWidth = 6;

// A reported fault of a statement: the message in an error block, a blank line, the flag.
void reject(CorrectState& s, int32_t number, std::initializer_list<FormatValue> items = {}) {
    EBEGIN(2);
    print_message(number, items);
    EEND();
    SPACE(1);
    s.error = true;
}

void reject_line(CorrectState& s, std::string_view lead, int32_t text) {
    EBEGIN(2);
    PRTLIN(std::string(lead) + message_text(text));
    EEND();
    SPACE(1);
    s.error = true;
}

// Inside quotes '_' stands for an apostrophe and '|' for a comma.
void unescape(TextRef field) {
    for (int p = 1; p <= field.size(); ++p) {
        if (field(p) == '_') field.set(p, kQuote);
        if (field(p) == '|') field.set(p, ',');
    }
}

bool holds_quote(TextView text) {
    for (int p = 1; p <= text.size(); ++p)
        if (text(p) == kQuote) return true;
    return false;
}

int find_comma(TextView text, int from) {
    int p = from;
    while (p <= text.size() && text(p) != ',') ++p;
    return p;
}

void show_case(const CorrectState& s, int32_t heading) {
    print_message(heading);
    PRTRUL(s.current.ref(), kRulerWidth, s.current.length);
    SPACE(1);
}

int32_t position_of(const CorrectState& s, int32_t number) {
    for (int32_t k = 1; k <= s.variable_count; ++k)
        if (s.variables[size_t(k - 1)] == number) return k;
    return 0;
}

// A variable's field in the case.
struct Target {
    int32_t number;
    int32_t type;
    int32_t location;
    int32_t width;
    int32_t decimals;
};

// The number value normalised into the field's width; false when it is no number that fits.
bool normalised_number(TextView value, const Target& v, TextRef field) {
    const int32_t n = value.size();
    const int16_t decimals = static_cast<int16_t>(v.decimals);
    if (n <= v.width) {
        std::string text(size_t(v.width - n), kBlank);
        text.append(value.str());
        if (CNVNUM(TextRef(text), 1, v.width, decimals) != 0) return false;
        field.assign(TextView(text.data(), v.width));
        return true;
    }
    // A longer value fits when only zeros are dropped in front of its last columns.
    std::string text(value.str());
    int32_t status = 0;
    if (CNVNUM(TextRef(text), 1, n, decimals) != 0) return false;
    const float whole = NUMSCN(TextView(text.data(), n), 1, n, status);
    if (status != 0) return false;
    if (text[0] == '-') text[size_t(n - v.width)] = '-';
    TextRef last(text.data() + (n - v.width), v.width);
    if (CNVNUM(last, 1, v.width, decimals) != 0) return false;
    const float kept = NUMSCN(last, 1, v.width, status);
    if (status != 0 || kept != whole) return false;
    field.assign(last);
    return true;
}

enum class Item { Next, EndItems, StopRun };

// One correction "V" digits "=" value, the item ending before column e.
Item correction(CorrectState& s, Workspace& W, TextView t, int q, int e) {
    if (t(q) != 'V') {
        reject(s, msg::kCrrNotVariable);
        return Item::Next;
    }
    int j = q + 1;
    int64_t number = 0;
    for (; j <= t.size() && ISDIG(t(j)); ++j) number = std::min<int64_t>(number * 10 + (t(j) - '0'), 99999);
    if (j > t.size()) {
        reject(s, msg::kCrrNoEquals);
        return Item::EndItems;
    }
    if (number == 0 || number > kLargestNumber) {
        reject(s, msg::kCrrBadNumber);
        return Item::Next;
    }
    if (t(j) != '=') {
        reject(s, msg::kCrrEqualsMissing);
        return Item::Next;
    }
    FixedText<kIdTextWidth> id;
    VARID(int32_t(number), id, kIdTextWidth, 3, 1);
    const std::string_view name = id.str();
    const int32_t k = position_of(s, int32_t(number));
    if (k == 0) {
        reject(s, msg::kCrrNoVariable, {name});
        return Item::Next;
    }
    const Target v{int32_t(number), VARTYP(s.dataset, W, k), VARLOC(s.dataset, W, k),
                   VARWID(s.dataset, W, k), VARDEC(s.dataset, W, k)};
    if (v.type > 1) {
        reject(s, msg::kCrrBinaryVariable, {name});
        return Item::Next;
    }
    if (int64_t(v.location) + v.width - 1 > s.current.length) {
        EBEGIN(2);
        print_message(msg::kCrrBeyondCase, {name});
        EEND();
        SPACE(1);
        s.error = true;
        return Item::StopRun;
    }
    TextRef field = s.current.ref().sub(v.location, v.width);
    const int from = j + 1;
    const TextView value = t.sub(from, e - from);
    if (value.size() > 0 && value(1) == kQuote) {
        const TextView inner = value.sub(2, value.size() - 2);
        if (e - from <= 2) {
            reject(s, msg::kCrrValueWidth, {name});
        } else if (value(value.size()) != kQuote) {
            reject(s, msg::kCrrValueQuote, {name});
        } else if (holds_quote(inner)) {
            reject(s, msg::kCrrValueApostrophe, {name});
        } else if (inner.size() != v.width) {
            reject(s, msg::kCrrValueWidth, {name});
        } else {
            field.assign(inner);
            unescape(field);
        }
    } else if (value.size() == 0) {
        reject(s, msg::kCrrEmptyValue, {name});
    } else if (v.type == 1) {
        if (holds_quote(value)) {
            reject(s, msg::kCrrValueApostrophe, {name});
        } else if (value.size() != v.width) {
            reject(s, msg::kCrrValueWidth, {name});
        } else {
            field.assign(value);
            unescape(field);
        }
    } else if (!normalised_number(value, v, field)) {
        reject(s, msg::kCrrValueNumber, {name});
    }
    return Item::Next;
}

// One identifier value copied into its field: 0, or the message that rejects it.
int32_t identifier_value(TextView value, int32_t width, TextRef field) {
    const bool quoted = value(1) == kQuote;
    if (quoted && (value.size() < 2 || value(value.size()) != kQuote)) return msg::kCrrIdQuote;
    const TextView inner = quoted ? value.sub(2, value.size() - 2) : value;
    if (holds_quote(inner)) return msg::kCrrIdApostrophe;
    if (inner.size() != width) return msg::kCrrIdWidth;
    field.assign(inner);
    if (quoted) unescape(field);
    return 0;
}

bool at(TextView t, int p, std::string_view word) {
    return t.sub(p, int(word.size())).str() == word;
}

}  // namespace

int32_t CRRCMP(const Options& o, const Identifier& a, const Identifier& b) {
    int32_t length = 0;
    for (int32_t i = 0; i < o.id_count; ++i) length += o.ids[size_t(i)].width;
    // The fields lie end to end in the same order, so the first differing byte decides.
    const int c = std::memcmp(a.data(), b.data(), size_t(length));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int32_t CRRIDS(CorrectState& s, std::string& text, int32_t& length, int32_t& position) {
    const int n = SQZBLQ(TextRef(text), 1, length);
    if (n < 0) {
        reject_line(s, "0***E* CRR108 --- ", msg::kCrrOpenQuote);
        return 1;
    }
    length = n;
    const TextView t(text.data(), length);
    if (length <= 3 || !at(t, 1, "ID=")) {
        reject(s, msg::kCrrNoId);
        return 1;
    }
    s.statement_id.ref().fill(kBlank);
    int p = 4;
    int at_field = 1;
    for (int32_t i = 0; i < s.options.id_count; ++i) {
        const int32_t w = s.options.ids[size_t(i)].width;
        const int comma = p >= length ? p : find_comma(t, p);
        if (p >= length || comma > length || comma == p) {
            reject(s, msg::kCrrIdMissing);
            return 1;
        }
        const int32_t fault = identifier_value(t.sub(p, comma - p), w,
                                               s.statement_id.ref().sub(at_field, w));
        if (fault != 0) {
            reject(s, fault);
            return 1;
        }
        at_field += w;
        p = comma + 1;
    }
    position = p;
    return 0;
}

int32_t CRRAPL(CorrectState& s, Workspace& W, const std::string& text, int32_t length,
               int32_t position) {
    const TextView t(text.data(), length);
    const int32_t n = length;
    const int p = position;
    const bool cases = s.options.max_cases != 0;
    if (p >= n) {
        reject(s, msg::kCrrNoAction);
        write_case(s);
        return 0;
    }
    if (at(t, p, "LIST")) {
        if (cases) show_case(s, msg::kCrrListed);
        if (p + 3 != n) reject(s, msg::kCrrAfterList);
        write_case(s);
        return 0;
    }
    if (at(t, p, "DELETE")) {
        if (cases && s.options.print_deleted) show_case(s, msg::kCrrDeleted);
        if (p + 5 != n) reject(s, msg::kCrrAfterDelete);
        return 0;
    }
    for (int q = p;;) {
        const int e = find_comma(t, q);
        const Item item = correction(s, W, t, q, e);
        if (item == Item::StopRun) return 1;
        if (item == Item::EndItems) break;
        if (e < n) {
            q = e + 1;
            continue;
        }
        if (e == n) {
            EBEGIN(1);
            print_message(msg::kCrrFinalComma);
            EEND();
            SPACE(1);
        }
        break;
    }
    if (cases && s.options.print_corrected) show_case(s, msg::kCrrCorrected);
    write_case(s);
    return 0;
}

void write_case(CorrectState& s) {
    if (s.options.max_cases == 0) return;
    // A case of several records is written as its records, as the copied dictionary has it.
    // Each is as long as its line was, or reaches as far as a correction wrote past the line's
    // end: the blanks a short line is padded with are no data, and a number the line's end cuts
    // stays cut, bad data for the next step rather than a number written in full.
    size_t r = 0;
    for (int32_t from = 0; from < s.current.length; from += s.record_length, ++r) {
        const TextView record(s.current.data + from, s.record_length);
        int32_t length = r < s.line_lengths.size() ? s.line_lengths[r] : s.record_length;
        length = std::max(length, record.trimmed_size());
        DDWRITE(s.output, record, length);
    }
    ++s.written;
}

}  // namespace korva::correct
