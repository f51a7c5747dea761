// LIST's format statement and heading statement: the format statement (variables, ranges and
// quoted texts, commas between items, slashes for new lines) compiled into the layout program,
// and the heading statement read after it. A statement that would pass a limit of the layout
// program is refused, so the program never holds a cut or partial layout.
#include <cstring>
#include <string_view>

#include "engine/core/keyword_reader.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/statement_reader.h"
#include "engine/core/token_scanner.h"
#include "engine/files/contract.h"
#include "engine/programs/datamgmt/list/list_state.h"

namespace korva::list {

namespace {

using program::Printing;

constexpr int32_t kStatementUnit = 1;
constexpr int32_t kEchoOn = -1;
// RDSTMT statuses: the input ended inside a continued statement; the statement was cut.
constexpr int32_t kEndedInside = 1;

void advance() { TOKCOM.code = GETTOK(); }

// Reports a limit of the layout program; the statement is then refused.
void over_limit(LayoutProgram& l, int32_t number, int32_t limit) {
    program::fail(Printing::Paged, number, {limit});
    l.over_limit = true;
}

// Appends operation op, keeping the place after the last item for the end; false when full.
bool append_operation(LayoutProgram& l, int16_t op) {
    if (l.operation_count >= kMaxOperations) {
        over_limit(l, msg::kLstTooManyOperations, kMaxOperations);
        return false;
    }
    l.operations[size_t(l.operation_count++)] = op;
    return true;
}

bool append_variable(ListState& s, int32_t number) {
    if (!fits_variable_list(number)) {
        s.layout.over_limit = true;
        return false;
    }
    if (s.variable_count >= kMaxVariables) {
        over_limit(s.layout, msg::kLstTooManyVariables, kMaxVariables);
        return false;
    }
    if (!append_operation(s.layout, kOpVariable)) return false;
    s.variables[size_t(s.variable_count++)] = int16_t(number);
    return true;
}

void append_text(LayoutProgram& l) {
    const int32_t length = int32_t(strnlen(TOKCOM.text.data(), TOKCOM.text.size()));
    if (l.text_position + length - 1 > kTextArea) {
        over_limit(l, msg::kLstTextsTooLong, kTextArea);
        return;
    }
    if (l.text_count >= kMaxTexts) {
        over_limit(l, msg::kLstTooManyTexts, kMaxTexts);
        return;
    }
    if (!append_operation(l, kOpText)) return;
    l.text_area.ref().sub(l.text_position, length).assign(TextView(TOKCOM.text.data(), length));
    l.text_start[size_t(l.text_count)] = int16_t(l.text_position);
    l.text_length[size_t(l.text_count)] = int16_t(length);
    ++l.text_count;
    l.text_position += length;
}

bool is_separator(int32_t code) { return code == kTokComma || code == kTokSlash; }

// Reads the next statement with echo; false after message missing (none, or the input ended
// inside it) or after the cut-statement message (cut at the reader's limit, it would not be
// what the user wrote). length OUT: its characters.
bool read_echoed(int32_t missing, int32_t& length) {
    STMCOM.echo = kEchoOn;
    int32_t status = 0;
    const bool read = RDSTMT(kStatementUnit, length, status);
    STMCOM.echo = 0;
    if (!read || status == kEndedInside) {
        program::fail(Printing::Paged, missing);
        return false;
    }
    if (status != 0) {
        program::fail(Printing::Paged, msg::kLstStatementCut);
        return false;
    }
    return true;
}

}  // namespace

void Elfmt(ListState& s, int32_t operation) {
    LayoutProgram& l = s.layout;
    switch (operation) {
        case kOpStart:
            l.text_count = 0;
            l.text_position = 1;
            l.line_breaks = 0;
            l.operation_count = 0;
            l.over_limit = false;
            s.variable_count = 0;
            break;
        case kOpNewLine:
            if (append_operation(l, kOpNewLine)) ++l.line_breaks;
            break;
        case kOpRange: {
            // R ranges count their numbers up and are stored negative; a range whose last
            // number is below its first adds nothing.
            const int32_t sign = l.item_first < 0 ? -1 : 1;
            for (int32_t n = sign * l.item_first; n <= sign * l.item_last; ++n) {
                if (!append_variable(s, sign * n)) break;
            }
            l.item_values = 0;
            break;
        }
        case kOpVariable:
            append_variable(s, l.item_first);
            l.item_values = 0;
            break;
        case kOpText:
            append_text(l);
            break;
        case kOpEnd:
            // The end has its own place after the last item.
            l.operations[size_t(l.operation_count)] = kOpEnd;
            break;
        default:
            contract_fault("unknown layout operation");
    }
}

void LFVAR(ListState& s) {
    LayoutProgram& l = s.layout;
    const int32_t code = TOKCOM.code;
    if (code != kTokVNumber && code != kTokRNumber) {
        report_parameter_message(msg::kLstBadItem);
        advance();
        return;
    }
    const int32_t sign = code == kTokRNumber ? -1 : 1;
    l.item_first = sign * TOKCOM.value;
    l.item_values = 1;
    advance();
    if (TOKCOM.code != kTokMinus) {
        Elfmt(s, kOpVariable);
        return;
    }
    advance();
    if (TOKCOM.code != code) {
        // The offending token stays current for the statement loop.
        report_parameter_message(code == kTokVNumber ? msg::kLstVRangeEnd : msg::kLstRRangeEnd);
        return;
    }
    l.item_last = sign * TOKCOM.value;
    l.item_values = 2;
    Elfmt(s, kOpRange);
    advance();
}

void LFITEM(ListState& s) {
    if (TOKCOM.code == kTokQuoted) {
        Elfmt(s, kOpText);
        advance();
    } else {
        LFVAR(s);
    }
}

bool RDLFMT(ListState& s) {
    TOKCOM.error_count = 0;
    program::show(Printing::Paged, msg::kLstFormatStatement);
    SPACE(1);
    int32_t length = 0;
    if (!read_echoed(msg::kLstNoFormatStatement, length)) return true;
    Elfmt(s, kOpStart);
    STMCOM.column = 1;
    advance();
    LFITEM(s);
    while (TOKCOM.code != kTokEnd) {
        if (!is_separator(TOKCOM.code)) {
            report_parameter_message(msg::kLstUnexpectedToken);
            advance();
            continue;
        }
        while (is_separator(TOKCOM.code)) {
            if (TOKCOM.code == kTokSlash) Elfmt(s, kOpNewLine);
            advance();
        }
        LFITEM(s);
    }
    Elfmt(s, kOpEnd);
    if (s.variable_count == 0) {
        report_parameter_message(msg::kLstNoVariable);
        return true;
    }
    return TOKCOM.error_count > 0 || s.layout.over_limit;
}

bool read_heading_statement(ListState& s) {
    program::show(Printing::Paged, msg::kLstHeadingStatement);
    int32_t length = 0;
    if (!read_echoed(msg::kLstNoHeadingStatement, length)) return true;
    // Kept as text: the statement record is the reader's, and the dataset is opened before
    // the heading is parsed.
    s.layout.heading_statement.assign(STMCOM.text.data(), size_t(length));
    return false;
}

}  // namespace korva::list
