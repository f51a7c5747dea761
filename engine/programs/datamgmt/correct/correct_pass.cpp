// CORRECT's matching pass: the correction statements and the cases, both in identifier order,
// brought together; each statement applied to the case of its identifier, every other case
// copied unchanged to DATAOUT; and the end of the run with its counts and return code.
#include <string>

#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/statement_reader.h"
#include "engine/data/dictionary_access.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/datamgmt/correct/correct_state.h"

namespace korva::correct {

namespace {

enum class Supply { Need, InHand, End };

constexpr int32_t kStatementUnit = 1;
constexpr int32_t kReaderCase = 0;
// Blanks in front of the second line of the left-statement report.
constexpr std::string_view kIndent = "                  ";

struct Pass {
    Supply statement = Supply::Need;
    Supply data = Supply::Need;
    std::string text;         // the statement in hand, squeezed
    int32_t length = 0;
    int32_t position = 0;     // first character after its identifier
    Identifier previous_statement;
    bool has_previous_statement = false;
    Identifier case_id;
    Identifier previous_case;
    bool has_previous_case = false;
    int32_t read = 0;         // R: cases the reader delivered
    std::string end_line;     // 960 or 961, printed at the end
    bool limit_reached = false;
};

void error_block(CorrectState& s, int32_t number, std::initializer_list<FormatValue> items = {}) {
    EBEGIN(2);
    print_message(number, items);
    EEND();
    s.error = true;
}

// Step 1: the next statement whose identifier is accepted (and, with the order check, above
// the one before).
void next_statement(CorrectState& s, Pass& p) {
    STMCOM.echo = -1;
    for (;;) {
        int32_t length = 0, status = 0;
        const bool read = RDSTMT(kStatementUnit, length, status);
        if (status != 0) {
            s.error = true;
            if (read) continue;
        }
        if (!read) {
            p.statement = Supply::End;
            return;
        }
        p.text.assign(STMCOM.text.data(), size_t(length));
        p.length = length;
        if (CRRIDS(s, p.text, p.length, p.position) != 0) continue;
        if (s.options.check_order && p.has_previous_statement &&
            CRRCMP(s.options, s.statement_id, p.previous_statement) <= 0) {
            error_block(s, msg::kCrrStatementOrder);
            SPACE(1);
            continue;
        }
        if (s.options.check_order) {
            p.previous_statement = s.statement_id;
            p.has_previous_statement = true;
        }
        p.statement = Supply::InHand;
        return;
    }
}

// The output's records are as long as the lines they come from (write_case).
void open_output(CorrectState& s) {
    constexpr int32_t kVariableRecords = 3;
    int32_t maximum = s.record_length, reclen = 0;
    DDOPEN(program::dataset_ddname("DATA", s.options.out_suffix), s.output, maximum, reclen,
           kVariableRecords, 0);
    s.output_open = true;
}

void save_end_line(Pass& p, int32_t number) {
    SPACE(2);
    p.end_line = format_message(number, {p.read});
}

// Step 2: the next case, unless one is in hand. False when the pass stops (a case below the
// one before).
bool supply_case(CorrectState& s, Workspace& W, Pass& p) {
    if (s.options.max_cases == 0) {
        p.data = Supply::InHand;
        return true;
    }
    while (p.data == Supply::Need) {
        if (s.options.max_cases > 0 && p.read == s.options.max_cases) {
            save_end_line(p, msg::kCrrCaseLimit);
            p.data = Supply::End;
            p.limit_reached = true;
            return true;
        }
        const int32_t status = CRRCAS(s, W);
        // DATAOUT exists from the first read on, even when no case is ever written to it.
        if (!s.output_open) open_output(s);
        if (status != kReaderCase) {
            save_end_line(p, msg::kCrrEndOfData);
            p.data = Supply::End;
            return true;
        }
        ++p.read;
        CRRKEY(s, p.case_id);
        if (s.options.check_order && p.has_previous_case) {
            const int32_t c = CRRCMP(s.options, p.case_id, p.previous_case);
            if (c < 0) {
                error_block(s, msg::kCrrCaseOrder, {p.read});
                return false;
            }
            if (c == 0) {
                error_block(s, msg::kCrrCaseOrder, {p.read});
                write_case(s);
                continue;
            }
        }
        p.data = Supply::InHand;
        if (s.options.check_order) {
            p.previous_case = p.case_id;
            p.has_previous_case = true;
        }
    }
    return true;
}

void close_output(CorrectState& s) {
    if (s.options.max_cases == 0) return;
    if (s.output_open) DDCLOSE(s.output);
    s.output_open = false;
    if (s.written != 0) print_message(msg::kCrrCasesWritten, {s.written});
}

void print_end_line(const Pass& p) { PRTLIN(p.end_line); }

// Steps 5 to 9 after the pass ended without a stop; the step ends when it met an error.
void finish(CorrectState& s, Workspace& W) {
    if (const int32_t passed_over = DSNBAD(s.dataset, W); passed_over != 0)
        print_message(msg::kCrrFilterBad, {passed_over});
    CLSDS(s.dataset, 1, W);
    if (s.error) end_step();
}

}  // namespace

void run_pass(CorrectState& s, Workspace& W) {
    Pass p;
    if (s.options.max_cases == 0) {
        // No data: the statements are checked against an empty case as long as the dictionary.
        s.current = CaseText{s.empty_case.data(), int32_t(s.empty_case.size())};
    }
    for (;;) {
        if (p.statement == Supply::Need) next_statement(s, p);
        if (!supply_case(s, W, p)) {
            close_output(s);
            CLSDS(s.dataset, 1, W);
            end_step();
        }
        if (p.statement == Supply::InHand && p.data == Supply::InHand) {
            const int32_t c =
                s.options.max_cases == 0 ? 0 : CRRCMP(s.options, s.statement_id, p.case_id);
            if (c == 0) {
                if (CRRAPL(s, W, p.text, p.length, p.position) != 0) {
                    close_output(s);
                    CLSDS(s.dataset, 1, W);
                    end_step();
                }
                p.statement = Supply::Need;
                p.data = Supply::Need;
                continue;
            }
            if (c < 0 && s.options.check_order) {
                error_block(s, msg::kCrrNoSuchCase);
                SPACE(1);
                p.statement = Supply::Need;
                continue;
            }
        }
        if (p.statement == Supply::InHand && p.data == Supply::End) {
            // A correction asked for and not made fails the step, after MAXC as well: the
            // same cases without MAXC would leave it out alike.
            EBEGIN(2);
            print_message(msg::kCrrStatementLeft);
            PRTLIN(std::string(kIndent) + message_text(msg::kCrrStatementsNotApplied));
            EEND();
            s.error = true;
            SPACE(1);
            print_end_line(p);
            close_output(s);
            finish(s, W);
            return;
        }
        if (p.statement == Supply::End && p.data == Supply::End) {
            print_end_line(p);
            close_output(s);
            finish(s, W);
            return;
        }
        if (s.options.max_cases != 0) {
            write_case(s);
            p.data = Supply::Need;
            continue;
        }
        if (p.statement == Supply::End) {
            print_message(msg::kCrrCheckOnly);
            finish(s, W);
            return;
        }
        p.data = Supply::Need;
    }
}

}  // namespace korva::correct
