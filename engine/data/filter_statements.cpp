// Filter statements and their compiler. The compiler reads tokens left to right and always goes
// on to the end of the statement, so one statement may report several errors; its few items of
// state live in a struct passed down rather than in the record.

#include "engine/data/filter_statements.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/keyword_reader.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/statement_reader.h"
#include "engine/core/token_scanner.h"
#include "engine/core/workspace_allocator.h"
#include "engine/data/compiled_filter.h"
#include "engine/files/field_conversion.h"

namespace korva {

// Turns INCLUDE and EXCLUDE statements into the fixed-size filter record in FLTCOM. RDSTMT brings
// a statement into STMCOM, next_token steps TOKCOM through it, and FLTCMP works down through
// terms, items and values, writing each piece as it is recognised. RDFILT and RDMFLT copy the
// finished record to the workspace and FLTSTR copies it to the caller's bytes, while LOCFLT only
// isolates the text and compiles nothing. Since these records are global, a filter must be copied
// out before the next statement is compiled. TOKCOM.error_count decides the outcome, so callers
// zero it first and test it afterwards.
FltcomRecord FLTCOM;

namespace {

constexpr int32_t kStatementUnit = 1;
constexpr int32_t kTitleWidth = 80;

// Compiler state of one statement.
struct Compiler {
    int items = 0;           // items stored so far, all terms
    // '0' is a plain value or the upper end of a range, '1' the lower end, '2' a value after < and
    // '3' one after >. The items 1-5,9 are stored as 1, 0, 0.
    char relation = '0';     // kind of the items being read
    bool minus = false;      // a minus sign preceded the number
    // Also false when the variable is missing or its number does not fit; FLTCMP then leaves the
    // connector of the last stored term alone.
    bool term_kept = false;  // the current term is stored (not beyond the 15th)
    bool item_kept = false;  // the current item is stored (not beyond the 100th)
};

void next_token() { TOKCOM.code = GETTOK(); }

// A view into TOKCOM.text that copies nothing, so its characters must be used before the next
// token is read.
std::string_view token_text() {
    return std::string_view(TOKCOM.text.data(), strnlen(TOKCOM.text.data(), TOKCOM.text.size()));
}

// Both keywords have seven letters, which lets keyword_at hand over a fixed seven characters.
bool starts_with_keyword(std::string_view s) {
    return s.starts_with("INCLUDE") || s.starts_with("EXCLUDE");
}

bool at_keyword() { return TOKCOM.code == kTokWord && starts_with_keyword(token_text()); }

// Tests the start of the word only. XOR begins with neither, so FLTCMP reports it as a missing
// connector.
bool at_connector() {
    return TOKCOM.code == kTokWord &&
           (token_text().starts_with("OR") || token_text().starts_with("AND"));
}

// Leaves the counting to the callers, which raise TOKCOM.error_count themselves or set status to
// -1 directly.
void error_line(int32_t number) {
    EBEGIN(2);
    print_message_line(number);
    EEND();
}

// A new item of the remembered relation; beyond 100 it is read but not stored.
void new_item(Compiler& c) {
    c.minus = false;
    c.item_kept = false;
    // Values of a term that was refused are still parsed, but take no slot and raise no message
    // about the item limit.
    if (!c.term_kept) return;
    // The limit is on items of all terms together. Testing before the increment keeps c.items at
    // or below kFilterItems, so it remains a valid position.
    if (c.items >= kFilterItems) {
        report_parameter_message(msg::kFilterTooManyValues);
        return;
    }
    ++c.items;
    c.item_kept = true;
    FLTCOM.set_kind(c.items, c.relation);
}

// Called only after a value has been stored. A malformed value has taken a slot in new_item but is
// not counted here; its message already makes the statement fail.
void count_item() {
    const int t = FLTCOM.term_count();
    FLTCOM.set_item_count(t, static_cast<int16_t>(FLTCOM.item_count(t) + 1));
}

// One value: a signed number or a quoted text. Returns true for a text.
bool parse_value(Compiler& c) {
    new_item(c);
    if (TOKCOM.code == kTokMinus) c.minus = true;
    if (TOKCOM.code == kTokMinus || TOKCOM.code == kTokPlus) next_token();
    bool text = false;
    if (TOKCOM.code == kTokInteger || TOKCOM.code == kTokReal) {
        if (c.item_kept) {
            const std::string_view digits = token_text();
            int32_t status = 0;
            const double v = TXTREA(TextView(digits), static_cast<int>(digits.size()), status);
            // The sign is a token of its own, so -1.5 arrives as a minus and then 1.5, and is
            // negated here.
            FLTCOM.set_value(c.items, static_cast<float>(c.minus ? -v : v));
            // Numbers and texts share the same four bytes, so the term has to be marked for a
            // reader to tell them apart.
            FLTCOM.note_number_item(FLTCOM.term_count());
            count_item();
        }
    } else if (TOKCOM.code == kTokQuoted) {
        text = true;
        if (c.item_kept) {
            // A short text is padded with blanks to fill the four bytes: 'AB' becomes AB and two
            // blanks.
            FixedText<4> chars{TextView(token_text())};
            std::memcpy(FLTCOM.value_bytes(c.items), chars.data(), 4);
            count_item();
        }
    } else {
        report_parameter_message(msg::kFilterValueExpected);
    }
    // Steps on even after a bad token. In V1=,2 the comma is used up here as the bad value, and
    // the 2 left over is then reported by FLTCMP as a missing connector.
    next_token();
    return text;
}

void parse_value_or_range(Compiler& c) {
    // The minus is left unread, so 'A'-'B' gives a second message when FLTCMP finds no connector
    // there.
    if (parse_value(c) && TOKCOM.code == kTokMinus) {
        report_parameter_message(msg::kFilterTextRange);
        return;
    }
    if (TOKCOM.code != kTokMinus) return;
    // Saved because parsing the upper value resets item_kept.
    const bool low_kept = c.item_kept;
    // Must come before the upper value is parsed, while c.items still points at the lower one.
    if (low_kept) FLTCOM.set_kind(c.items, '1');
    next_token();
    if (parse_value(c)) report_parameter_message(msg::kFilterTextRange);
    // Both ends must be stored: if the lower one took the last slot, c.items still points at it
    // and there is no pair to compare. Equal ends pass; 3-1 is reported.
    if (low_kept && c.item_kept && FLTCOM.value(c.items - 1) > FLTCOM.value(c.items))
        report_parameter_message(msg::kFilterRangeReversed);
}

void parse_item(Compiler& c) {
    if (TOKCOM.code == kTokGreater || TOKCOM.code == kTokLess) {
        // The sign stands after the term's equals sign, so V7=>2 stores 2 with kind '3'. No range
        // is looked for after it.
        c.relation = TOKCOM.code == kTokGreater ? '3' : '2';
        next_token();
        parse_value(c);
        return;
    }
    c.relation = '0';
    parse_value_or_range(c);
}

void parse_term(Compiler& c) {
    if (TOKCOM.code != kTokVNumber && TOKCOM.code != kTokRNumber) {
        report_parameter_message(msg::kFilterVariableExpected);
        c.term_kept = false;
        return;
    }
    // Counts stored terms, not terms read, so the term after a refused one takes the position the
    // refused one would have had.
    const int t = FLTCOM.term_count() + 1;
    const int32_t number = TOKCOM.value;
    // The term keeps its variable in 16 bits: a larger number would name another variable.
    const bool number_fits = number >= 0 && number <= kLargestFilterVariable;
    c.term_kept = t <= kFilterTerms && number_fits;
    if (!number_fits) {
        report_parameter_message(msg::kFilterVariableNumberRange);
    } else if (!c.term_kept) {
        report_parameter_message(msg::kFilterTooManyTerms);
    } else {
        // Raised before the items are read, because count_item and the number mark work on the
        // term that term_count names.
        FLTCOM.set_term_count(static_cast<int16_t>(t));
        // A connector belongs to the term before it. 'O' stands for the last term and is
        // overwritten by FLTCMP when another connector follows.
        FLTCOM.set_connector(t, 'O');
        // The sign tells the two kinds of variable apart: R10 is held as -10, V3 as 3.
        FLTCOM.set_variable(t, static_cast<int16_t>(TOKCOM.code == kTokRNumber ? -number : number));
        FLTCOM.set_item_count(t, 0);
    }
    next_token();
    EXPECT(kTokEquals);
    parse_item(c);
    while (TOKCOM.code == kTokComma) {
        next_token();
        parse_item(c);
    }
}

// Position (from 1) of the first non-blank character of the statement, 0 when none.
int first_non_blank(int32_t length) {
    for (int p = 1; p <= length; ++p)
        if (STMCOM.text[static_cast<size_t>(p - 1)] != kBlank) return p;
    return 0;
}

// Position 0, which first_non_blank gives for a blank statement, is refused here, so RDFILT treats
// such a statement as the title.
bool keyword_at(int p, int32_t length) {
    if (p < 1 || p + 6 > length) return false;
    return starts_with_keyword(std::string_view(&STMCOM.text[static_cast<size_t>(p - 1)], 7));
}

// The statement echoed in the listing, as the statement printer shows it.
void echo_statement() {
    print_statement_text(TextView(STMCOM.text.data(), static_cast<int>(STMCOM.text.size())));
}

int32_t store_filter(Workspace& W) {
    int32_t nbytes = kFilterBytes;
    const int32_t index = WSGET(nbytes, 1);
    // Asks W for the full length, so a workspace that holds only the start of the block stops the
    // program before the copy.
    std::memcpy(W.bytes(index, kFilterBytes), FLTCOM.bytes.data(), kFilterBytes);
    return index;
}

// The statement text up to its line feed, at most n characters.
std::string_view statement_line(size_t n) {
    const char* text = STMCOM.text.data();
    const void* lf = std::memchr(text, '\n', STMCOM.text.size());
    // Without a line feed the result is empty, not the whole buffer.
    const size_t len = lf ? static_cast<size_t>(static_cast<const char*>(lf) - text) : 0;
    return std::string_view(text, std::min(len, n));
}

}  // namespace

void FLTCMP() {
    if (!at_keyword()) {
        report_parameter_message(msg::kFilterKeywordExpected);
        return;
    }
    FLTCOM.set_type(token_text()[0]);
    next_token();
    Compiler c;
    FLTCOM.set_term_count(0);
    // Marks are only ever added while terms are parsed, so those of the previous statement must go
    // first.
    FLTCOM.clear_number_items();
    parse_term(c);
    while (TOKCOM.code != kTokEnd) {
        if (at_connector()) {
            // If the term before was refused, term_count names an earlier one, whose connector
            // must not be overwritten.
            if (c.term_kept)
                FLTCOM.set_connector(FLTCOM.term_count(),
                                     token_text().starts_with("OR") ? 'O' : 'A');
            next_token();
            parse_term(c);
        } else {
            report_parameter_message(msg::kFilterConnectorExpected);
            // Always moves at least one token, since the offending token may itself be a word and
            // would otherwise be met again forever. After XOR in V1=1 XOR V2=2 no further word
            // follows, so the skip runs to the end and one message results.
            do {
                next_token();
            } while (TOKCOM.code != kTokWord && TOKCOM.code != kTokEnd);
        }
    }
}

void RDFILT(TextRef title, Workspace& W, int32_t& location, int32_t& status) {
    FLTCOM.set_term_count(0);
    location = 0;
    TOKCOM.error_count = 0;
    STMCOM.echo = 0;
    status = 0;
    SPACE(1);
    int32_t length = 0, st = 0;
    if (!RDSTMT(kStatementUnit, length, st)) {
        error_line(msg::kNoTitleStatement);
        status = -1;
        return;
    }
    if (!keyword_at(first_non_blank(length), length)) {
        print_message_line(msg::kNoFilter);
    } else {
        STMCOM.column = 1;
        next_token();
        print_message_line(msg::kFilterFound);
        SPACE(1);
        echo_statement();
        FLTCMP();
        // Stored even when the compiler found errors; status, settled at the end, tells the caller
        // whether the filter may be used.
        location = store_filter(W);
        if (!RDSTMT(kStatementUnit, length, st)) {
            error_line(msg::kFilterTitleMissing);
            status = -1;
            return;
        }
    }
    // R variables are held as negative numbers, so this refuses them, and V0 too, with one message
    // per statement. Without a filter the term count is still 0 and the loop does not run.
    for (int t = 1; t <= FLTCOM.term_count(); ++t) {
        if (FLTCOM.variable(t) <= 0) {
            ++TOKCOM.error_count;
            error_line(msg::kFilterRecodeVariable);
            break;
        }
    }
    title.fill(kBlank);
    STMCOM.column = 1;
    next_token();
    if (TOKCOM.code == kTokQuoted) {
        title.assign(TextView(token_text()).sub(1, kTitleWidth));
    } else {
        // An unquoted title is taken from the raw line, because a token would hold only its first
        // part.
        title.assign(TextView(statement_line(kTitleWidth)));
    }
    status = TOKCOM.error_count > 0 ? -1 : 0;
    if (status == 0) INFOUT(title);
}

void FLTSTR(std::span<unsigned char> compiled, int32_t length, int32_t& status) {
    if (length > kStatementMax || length < 0) {
        error_line(msg::kFilterTextTooLong);
        status = -1;
        return;
    }
    // Ends the text just past the caller's characters, so that leftovers of a longer earlier
    // statement are not taken as part of this one.
    STMCOM.text[static_cast<size_t>(length)] = '\n';
    STMCOM.text[static_cast<size_t>(length) + 1] = '\0';
    STMCOM.column = 1;
    FLTCOM.set_term_count(0);
    TOKCOM.error_count = 0;
    status = 0;
    next_token();
    FLTCMP();
    if (TOKCOM.error_count > 0) {
        status = -1;
        return;
    }
    std::memcpy(compiled.data(), FLTCOM.bytes.data(),
                std::min<size_t>(compiled.size(), kFilterBytes));
}

void RDMFLT(TextRef title, int32_t m, TextRef labels, std::span<int32_t> locations, int32_t& status,
            Workspace& W) {
    STMCOM.echo = 0;
    TOKCOM.error_count = 0;
    status = 0;
    const int32_t slots = std::min<int32_t>(m, static_cast<int32_t>(locations.size()));
    labels.sub(1, m).fill(kBlank);
    for (int32_t k = 0; k < slots; ++k) locations[static_cast<size_t>(k)] = 0;
    int32_t k = 0;
    while (true) {
        SPACE(1);
        int32_t length = 0, st = 0;
        if (!RDSTMT(kStatementUnit, length, st)) {
            // No title after the filters: reported and counted as an error.
            error_line(msg::kFilterTitleMissingEnd);
            status = -1;
            return;
        }
        bool labelled = false;
        // The keyword may stand at any column, since a label can precede it, but at least one
        // character must follow it. A statement without one is the title and ends the reading.
        for (int p = 1; p <= length - 7 && !labelled; ++p) labelled = keyword_at(p, length);
        if (!labelled) {
            title.fill(kBlank);
            const std::string_view text = statement_line(kStatementMax);
            std::string with_end(text);
            with_end += "\n";
            with_end.push_back('\0');
            title.assign(TextView(with_end));
            status = TOKCOM.error_count > 0 ? -1 : 0;
            return;
        }
        STMCOM.column = 1;
        next_token();
        // Counts refused filters as well, so labels and locations stay in step with the order of
        // the statements.
        ++k;
        // A statement that opens with INCLUDE or EXCLUDE has no label: its label is blank.
        // Otherwise the label's token is followed by a separator (A: INCLUDE), which may be
        // left out (A INCLUDE).
        char label = kBlank;
        if (!at_keyword()) {
            label = token_text().empty() ? kBlank : token_text()[0];
            next_token();
            if (!at_keyword()) next_token();
        }
        if (k > slots) {
            // More labelled filters than slots: reported and counted, never silently dropped.
            ++TOKCOM.error_count;
            error_line(msg::kFilterTooManyLabelled);
            // Reading goes on so that later statements are still checked and the title is still
            // reached.
            continue;
        }
        labels.set(k, label);
        if (!at_keyword()) {
            // A filter not read would leave its cases in: an error, never a skip in silence.
            ++TOKCOM.error_count;
            error_line(msg::kLabelledFilterSkipped);
            echo_statement();
            continue;
        }
        print_message_line(msg::kLabelledFilterFound);
        SPACE(1);
        echo_statement();
        FLTCOM.set_term_count(0);
        FLTCMP();
        locations[static_cast<size_t>(k - 1)] = store_filter(W);
    }
}

void LOCFLT(TextRef label, int32_t& print_flag, int32_t& length, int32_t& status) {
    STMCOM.echo = 0;
    int32_t len = 0, st = 0;
    if (!RDSTMT(kStatementUnit, len, st)) {
        status = 3;
        return;
    }
    // Seven letters of keyword and at least one character after them are the least a filter can
    // have.
    if (st != 0 || len < 8) {
        status = 2;
        return;
    }
    const auto at = [&](int p) { return STMCOM.text[static_cast<size_t>(p - 1)]; };
    int p = 1;
    while (p <= len - 7 && at(p) == kBlank) ++p;
    if (p > len - 7) {
        status = 2;
        return;
    }
    int label_start = 0, label_end = 0, keyword = 0;
    if (keyword_at(p, len)) {
        keyword = p;
    } else {
        label_start = p;
        while (p <= len - 7 && at(p) != kBlank) {
            const char ch = at(p);
            const bool alnum =
                (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
            // The first character may be anything but a blank, later ones must be letters or
            // digits: A-1 fails at its hyphen, ABCDEFGHIJ at its tenth character.
            if (p - label_start + 1 > 9 || (p > label_start && !alnum)) {
                status = 2;
                return;
            }
            ++p;
        }
        label_end = p - 1;
        while (p <= len - 7 && at(p) == kBlank) ++p;
        if (p > len - 7 || !keyword_at(p, len) || len - p + 1 < 8) {
            status = 2;
            return;
        }
        keyword = p;
    }
    if (print_flag == 0) {
        write_message(kResultsUnit, msg::kLocalFilterHeading);
        print_flag = -1;
    }
    if (print_flag <= 0) {
        // Goes out in pieces of 100 characters, so 250 make three. It runs before the text is
        // shifted, and so shows the label too.
        for (int from = 1; from <= len; from += 100) {
            write_unit_record(kResultsUnit, std::string_view());
            std::string piece(9, kBlank);
            piece.append(&STMCOM.text[static_cast<size_t>(from - 1)],
                         static_cast<size_t>(std::min(100, len - from + 1)));
            write_unit_record(kResultsUnit, piece);
        }
    }
    if (label_start == 0) {
        status = 1;
    } else {
        status = 0;
        label.fill(kBlank);
        // Must be taken before the move below, which overwrites the start of the text.
        label.assign(TextView(&STMCOM.text[static_cast<size_t>(label_start - 1)],
                              std::min(label_end - label_start + 1, 8)));
    }
    length = len - keyword + 1;
    // The two ranges can overlap, hence memmove. For A1 INCLUDE V2=1, 15 characters with the
    // keyword at 4, length becomes 12.
    std::memmove(STMCOM.text.data(), &STMCOM.text[static_cast<size_t>(keyword - 1)],
                 static_cast<size_t>(length));
    STMCOM.text[static_cast<size_t>(length)] = '\n';
    STMCOM.text[static_cast<size_t>(length) + 1] = '\0';
}

}  // namespace korva
