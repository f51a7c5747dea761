// CHECK's valid-code statements: V3,V7-V9=1,2,5-8 or V20<>0,99 or V4='AB','X Y'. Each names
// variables (single ones and ranges in dictionary order) and the codes valid or excluded for
// them; every variable gets a table entry sharing the statement's codes. A statement with an
// error adds nothing, and all statements are read before the run fails.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/core/statement_reader.h"
#include "engine/core/text_edit.h"
#include "engine/data/dictionary_access.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/datamgmt/check/check_state.h"

namespace korva::check {

namespace {

using program::Printing;

enum ItemKind : int32_t { kSingle = 1, kRangeStart = 3, kRangeEnd = 4 };
enum Relation : int16_t { kEquals = 1, kNotEquals = 2 };
// What a statement came to: its entries were added, it had an error (reported), or the table
// is full and the reading stops.
enum class Outcome { Added, Error, Full };

constexpr char kEnd = ' ';  // the blank that ends a squeezed statement
constexpr char kQuote = '\'';
// Largest variable number the 16-bit lists hold.
constexpr int64_t kLargestNumber = 32767;

struct Item {
    int32_t number = 0;
    int32_t kind = kSingle;
    int32_t position = 0;  // in the dataset variable list; 0 invalid
};

// Reads the variable list text (everything before the relation) into items. False after
// reporting its errors; every error of the list is reported, the scan resuming at the next V.
// full OUT: more than 1000 items.
bool read_variable_list(std::string_view list, std::vector<Item>& items, bool& full) {
    bool ok = true;
    size_t j = 0;
    bool after_dash = false;  // the item is the end of a range
    bool expecting = true;    // an item must follow: at the start and after a separator
    auto resume = [&](size_t from) {
        ok = false;
        after_dash = false;
        const size_t next = list.find('V', from);
        j = next == std::string_view::npos ? list.size() : next;
        expecting = next != std::string_view::npos;
    };
    while (j < list.size() || (expecting && ok)) {
        if (j >= list.size() || list[j] != 'V') {
            program::fail(Printing::Paged, j == 0 ? msg::kChkNoFirstV : msg::kChkSyntax);
            if (j >= list.size()) return false;
            resume(j + 1);
            continue;
        }
        ++j;
        int64_t number = 0;
        const size_t digits = j;
        while (j < list.size() && list[j] >= '0' && list[j] <= '9') {
            number = std::min<int64_t>(number * 10 + (list[j] - '0'), kLargestNumber + 1);
            ++j;
        }
        const bool separator = j == list.size() || list[j] == ',' || list[j] == '-';
        if (!separator || j == digits) {
            program::fail(Printing::Paged, msg::kChkBadDigit);
            resume(j);
            continue;
        }
        if (int32_t(items.size()) == kMaxVariables) {
            program::fail(Printing::Paged, msg::kChkStatementTableFull);
            full = true;
            return false;
        }
        const bool dash = j < list.size() && list[j] == '-';
        if (dash && after_dash) {
            // V1-V2-V3: a range cannot start at the end of another.
            program::fail(Printing::Paged, msg::kChkSyntax);
            resume(j);
            continue;
        }
        items.push_back({int32_t(number), dash ? kRangeStart : after_dash ? kRangeEnd : kSingle, 0});
        after_dash = dash;
        expecting = j < list.size();
        if (expecting) ++j;
    }
    return ok;
}

// Warns of ranges that run downwards and finds every variable in the dataset. False after
// reporting a variable that is not there.
bool resolve_items(const CheckState& s, std::vector<Item>& items) {
    bool ok = true;
    for (size_t i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        if (item.kind == kRangeEnd && item.number <= items[i - 1].number) {
            EBEGIN(1);
            program::show(Printing::Paged, msg::kChkRangeReversed,
                          {items[i - 1].number, item.number});
            EEND();
        }
        item.position = dataset_position(s, item.number);
        if (item.position == 0) {
            program::fail(Printing::Paged, msg::kChkUnknownVariable, {item.number});
            ok = false;
        }
    }
    return ok;
}

// The dataset positions the items stand for, ranges expanded in dictionary order.
std::vector<int32_t> expand(const std::vector<Item>& items) {
    std::vector<int32_t> positions;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind != kRangeStart) {
            positions.push_back(items[i].position);
            continue;
        }
        int32_t low = items[i].position;
        int32_t high = items[i + 1].position;
        if (high < low) std::swap(low, high);
        for (int32_t k = low; k <= high; ++k) positions.push_back(k);
        ++i;
    }
    return positions;
}

// Refuses binary variables and fields narrower or wider than the first. False after the
// messages.
bool check_variables(const CheckState& s, Workspace& W, const std::vector<int32_t>& positions,
                     int32_t w) {
    for (const int32_t k : positions) {
        if (is_binary(s, W, k)) {
            program::fail(Printing::Paged, msg::kChkBinaryVariable,
                          {int32_t(s.dataset_variables[size_t(k - 1)])});
            return false;
        }
    }
    for (const int32_t k : positions) {
        if (VARWID(s.dataset, W, k) != w) {
            program::fail(Printing::Paged, msg::kChkWidthsDiffer);
            return false;
        }
    }
    return true;
}

// Stores code into the next w characters: text left-justified and blank-filled, numbers
// right-justified and zero-filled with a minus sign in front.
void store_code(CodeTable& t, std::string_view code, int32_t w, bool alphabetic) {
    TextRef field = t.codes.ref().sub(t.text_position, w);
    if (alphabetic) {
        field.assign(code);
        return;
    }
    field.fill('0');
    const bool negative = !code.empty() && code[0] == '-';
    const std::string_view digits = negative ? code.substr(1) : code;
    field.sub(w - int32_t(digits.size()) + 1, int32_t(digits.size())).assign(digits);
    if (negative) field.set(1, '-');
}

// Reads the code list from text[k] to the end blank into the code area. Result Added, Error
// (reported) or Full.
Outcome read_codes(CodeTable& t, std::string_view text, size_t k, int16_t relation, int32_t w,
                   bool alphabetic, int32_t& count) {
    const size_t end = text.size() - 1;
    bool pending_low = false;
    int32_t low_position = 0;
    char previous = kEnd;  // the separator before the current code
    count = 0;
    if (k >= end) {
        program::fail(Printing::Paged, msg::kChkSyntax);
        return Outcome::Error;
    }
    while (true) {
        std::string_view code;
        bool quoted = false;
        if (text[k] == kQuote) {
            const size_t close = text.find(kQuote, k + 1);
            if (close == std::string_view::npos || close >= end) {
                program::fail(Printing::Paged, msg::kChkNoClosingQuote, {w});
                return Outcome::Error;
            }
            code = text.substr(k + 1, close - k - 1);
            quoted = true;
            k = close + 1;
        } else {
            size_t stop = k + (text[k] == '-' ? 1 : 0);
            while (stop < end && text[stop] != ',' && text[stop] != '-') ++stop;
            code = text.substr(k, stop - k);
            k = stop;
        }
        const char separator = k >= end ? kEnd : text[k];
        if (separator != kEnd && separator != ',' && separator != '-') {
            program::fail(Printing::Paged, msg::kChkSyntax);
            return Outcome::Error;
        }
        if (!quoted && code.empty()) {
            // Only a trailing comma may leave the last code empty.
            if (separator == kEnd && previous == ',' && count > 0) break;
            program::fail(Printing::Paged, msg::kChkSyntax);
            return Outcome::Error;
        }
        if (!quoted && code == "-") {
            program::fail(Printing::Paged, msg::kChkSyntax);
            return Outcome::Error;
        }
        if (int32_t(code.size()) > w) {
            program::fail(Printing::Paged, msg::kChkCodeTooLong, {w});
            return Outcome::Error;
        }
        if (pending_low && separator == '-') {
            program::fail(Printing::Paged, msg::kChkSyntax);  // 1-3-5: a range has two bounds
            return Outcome::Error;
        }
        if (!codes_fit(t, 1, w)) {
            program::fail(Printing::Paged, msg::kChkStatementTableFull);
            return Outcome::Full;
        }
        store_code(t, code, w, alphabetic);
        int16_t flag = relation;
        if (pending_low) {
            flag = int16_t(2 * relation + 2);
            pending_low = false;
        } else if (separator == '-') {
            flag = int16_t(2 * relation + 1);
            pending_low = true;
            low_position = t.text_position;
        }
        t.flags[size_t(t.flag_position - 1)] = flag;
        t.text_position += w;
        t.flag_position += 1;
        ++count;
        if (flag == 2 * relation + 2) CHKRNG(t, low_position, w, !alphabetic);
        if (separator == kEnd) break;
        previous = separator;
        ++k;
    }
    if (pending_low) {
        program::fail(Printing::Paged, msg::kChkSyntax);  // a range without its high code
        return Outcome::Error;
    }
    return Outcome::Added;
}

// Parses one squeezed statement ended by a blank and adds its entries.
Outcome parse_statement(CheckState& s, Workspace& W, std::string_view text) {
    // The variable list ends at the relation; the codes cannot hold one before it.
    const size_t relation_at = text.find_first_of("=<");
    const std::string_view list =
        text.substr(0, relation_at == std::string_view::npos ? text.size() - 1 : relation_at);
    std::vector<Item> items;
    bool full = false;
    if (!read_variable_list(list, items, full)) return full ? Outcome::Full : Outcome::Error;
    if (relation_at == std::string_view::npos ||
        (text[relation_at] == '<' && text.substr(relation_at, 2) != "<>")) {
        program::fail(Printing::Paged, msg::kChkSyntax);
        return Outcome::Error;
    }
    const int16_t relation = text[relation_at] == '=' ? kEquals : kNotEquals;
    if (!resolve_items(s, items)) return Outcome::Error;
    const std::vector<int32_t> positions = expand(items);
    const int32_t w = VARWID(s.dataset, W, positions.front());
    if (!check_variables(s, W, positions, w)) return Outcome::Error;

    CodeTable& t = s.table;
    const int32_t text_start = t.text_position;
    const int32_t flag_start = t.flag_position;
    int32_t count = 0;
    const size_t codes_at = relation_at + (relation == kEquals ? 1 : 2);
    const Outcome read = read_codes(t, text, codes_at, relation, w,
                                    is_alphabetic(s, W, positions.front()), count);
    if (read != Outcome::Added) {
        // The statement's codes are given back: nothing of it reaches the table.
        t.text_position = text_start;
        t.flag_position = flag_start;
        return read;
    }
    if (int32_t(t.entries.size() + positions.size()) > kMaxEntries) {
        program::fail(Printing::Paged, msg::kChkStatementTableFull);
        return Outcome::Full;
    }
    for (const int32_t k : positions)
        add_entry(t, k, count, text_start, flag_start, msg::kChkStatementTableFull);
    return Outcome::Added;
}

}  // namespace

void CHKRNG(CodeTable& t, int32_t lowpos, int32_t w, bool numeric) {
    const TextRef codes = t.codes.ref();
    if (compare_codes(codes, lowpos, codes, lowpos + w, w, numeric) <= 0) return;
    const std::string low(codes.sub(lowpos, w).view().str());
    codes.sub(lowpos, w).assign(codes.sub(lowpos + w, w));
    codes.sub(lowpos + w, w).assign(low);
}

int32_t CHKSTM(CheckState& s, Workspace& W) {
    bool error = false;
    while (true) {
        STMCOM.echo = -1;
        int32_t length = 0;
        int32_t status = 0;
        if (!RDSTMT(1, length, status)) break;
        if (status != 0) {
            error = true;
            continue;
        }
        std::string text(STMCOM.text.data(), size_t(length));
        const int kept = SQZBLQ(text, 1, length);
        if (kept < 0) {
            program::fail(Printing::Paged, msg::kChkSyntax);
            error = true;
            continue;
        }
        if (kept == 0) continue;
        text.resize(size_t(kept));
        text += kEnd;
        const Outcome outcome = parse_statement(s, W, text);
        if (outcome == Outcome::Full) {
            STMCOM.echo = 0;
            return 1;
        }
        error = error || outcome == Outcome::Error;
    }
    STMCOM.echo = 0;
    if (error) return refuse(msg::kChkStatementErrors);
    return 0;
}

}  // namespace korva::check
