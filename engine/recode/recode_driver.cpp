// RECOMP, the recode compiler driver: the statement loop (echo, TEST and MAP options, labels,
// then compile_statement), and the end of compilation: the final RETURN, the label check, the
// reset list, the table sizes, RCFIX, compaction, relocation and the work file.
#include <algorithm>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/print_service.h"
#include "engine/core/statement_reader.h"
#include "engine/core/text_edit.h"
#include "engine/recode/compiled_program.h"
#include "engine/recode/operand_word.h"
#include "engine/recode/recode_compiler.h"
#include "engine/recode/recode_errors.h"
#include "engine/recode/recode_listing.h"
#include "engine/recode/recode_opcodes.h"
#include "engine/recode/recode_state.h"
#include "engine/recode/recode_statements.h"
#include "engine/recode/statement_dispatch.h"

namespace korva {

namespace {

// Turns the statements of one input unit into a finished program, in two phases that share RCCOM.
// RECOMP clears that record and runs the reading phase, in which a failed statement is reported
// and the loop goes on unless RCCOM.abort is set. Only when nothing failed does finish close the
// program. The constants and mdcodes then still fill their tables from both ends, so operands are
// renumbered first, the upper ends move down next, and relocation and writing come last.
constexpr int32_t kMsgTitle = 463;
constexpr int32_t kMsgHeading = 464;
constexpr int32_t kMsgSizes = 465;
constexpr int32_t kMsgEnd = 466;
constexpr int32_t kHeadingLevel = 3;
constexpr int32_t kCompiled = 0;
constexpr int32_t kFailed = 9;
constexpr int32_t kErrLabelOnly = 1000;
constexpr int32_t kErrNoStatement = 1002;
constexpr int32_t kErrApostrophe = 1003;

size_t at(int32_t i) { return static_cast<size_t>(i); }

// Renumbers an operand word as RCFIX does: temporaries above the condition stack, upper-end
// constants after the lower end.
int32_t fix_operand(int32_t word, bool node) {
    // A zero word means no operand and must stay zero, since the executor tests for it.
    if (word == 0) return 0;
    const int32_t index = OPINDX(word);
    switch (OPAREA(word)) {
        case kAreaScratch:
            // The condition stack takes cells 1 to deepest_level: with deepest_level 3, temporary
            // 2 becomes cell 5. A second pass would shift it again, so RCFIX may run only once per
            // program.
            return OPWORD(index + RCCOM.deepest_level, kAreaScratch);
        case kAreaConstant:
            // In a condition node this area code stands for a scratch cell, and the index stays
            // unshifted; in an instruction it is a real constant of the lower end.
            return node ? OPWORD(index, kAreaScratch) : word;
        case kAreaUpperConstant:
            // Agrees with the move finish makes after RCFIX, where cell top goes to lower + 1:
            // with lower 40 and top 990, index 992 becomes 43.
            return OPWORD(index >= RCCOM.top ? index - RCCOM.top + RCCOM.lower + 1 : index,
                          kAreaConstant);
        default:
            return word;
    }
}

int32_t label_value(int32_t entry) {
    return entry >= 1 && entry <= RCCOM.nlabels ? RCCOM.labels[at(entry)].value : 0;
}

// The column of the statement as read that each position of the squeezed text comes from, as
// SQZBLQ squeezes it (blanks dropped outside apostrophes).
void map_columns(const std::array<char, kRcStatementSize>& copy, int32_t length) {
    int32_t out = 0;
    bool quoted = false;
    for (int32_t column = 1; column <= std::min<int32_t>(length, kRcStatementSize); ++column) {
        const char c = copy[at(column - 1)];
        if (c == '\'') quoted = !quoted;
        if (c == ' ' && !quoted) continue;
        // For "  X = 1", positions 1, 2 and 3 get columns 3, 5 and 7, which RCERR needs to place
        // its marker.
        RCCOM.columns[at(++out)] = static_cast<int16_t>(column);
    }
}

// Steps 5-8 of the statement loop on the statement now in STMCOM (length characters).
void compile_text(int32_t length) {
    const TextView text(STMCOM.text.data(), length);
    std::array<char, kRcStatementSize> copy{};
    copy.fill(' ');
    std::copy_n(STMCOM.text.data(), std::min<int32_t>(length, kRcStatementSize), copy.data());
    // A nonblank column 1 starts a label, of which at most kLabelWidth characters are kept.
    if (text(1) != ' ') {
        int n = 0;
        while (n < kLabelWidth && text(n + 1) != ' ') ++n;
        RCCOM.label.fill(' ');
        std::copy_n(copy.data(), n, RCCOM.label.data());
        RCCOM.label_present = true;
        // The label is blanked, not removed, so the rest keeps its columns; STMCOM itself stays
        // unchanged.
        std::fill_n(copy.data(), std::min(n + 1, length), ' ');
    }
    RCCOM.text = copy;
    map_columns(copy, length);
    // Position 0 means no column, so an error in squeezing prints without the marker.
    RCCOM.error_position = 0;
    const int32_t kept = SQZBLQ(TextRef(RCCOM.text.data(), kRcStatementSize), 1, length);
    int32_t failed = 0;
    if (kept < 0) {
        failed = recode_fail(kErrApostrophe);
    } else if (kept == 0) {
        failed = recode_fail(kErrLabelOnly);
    } else {
        std::fill(RCCOM.text.begin() + kept, RCCOM.text.end(), ' ');
        RCCOM.length = kept;
        // Each statement numbers its temporaries afresh, so the program needs only the largest
        // count: statements using 2, 5 and 3 need 5 cells.
        RCCOM.temps = 0;
        StatementPlace alone;
        failed = compile_statement(1, kept, alone);
        RCCOM.most_temps = std::max(RCCOM.most_temps, RCCOM.temps);
    }
    if (failed) {
        RCERR(RCCOM.statement);
        RCCOM.error_seen = true;
    }
    if (RCCOM.test_listing) RCLIST(RCCOM.length);
}

// The statement loop; false when no statement was read at all.
void read_statements(int32_t& length, int32_t unit) {
    for (;;) {
        RCCOM.label_present = false;
        // Counted before the read, so the read that finds the end counts too: five statements
        // leave 6, and an empty input leaves 1, which RECOMP tests for.
        ++RCCOM.statement;
        int32_t status = 0;
        if (!RDSTMT(unit, length, status)) return;
        if (status != 0) continue;
        const TextView text(STMCOM.text.data(), length);
        if (text.trimmed_size() == 0) continue;
        RCECHO(0, RCCOM.statement, TextView(STMCOM.text.data(), kStatementSize));
        // Options are matched by these characters alone, whatever follows them, and are echoed but
        // not compiled. TEST affects the statements after it and the final RETURN.
        if (text.sub(2, 4).str() == "TEST") {
            RCCOM.test_listing = true;
            continue;
        }
        if (text.sub(2, 3).str() == "MAP") {
            RCCOM.map_listing = true;
            continue;
        }
        compile_text(length);
        if (RCCOM.abort != 0) return;
    }
}

// Steps 3-12 of the end of compilation; false when the program is not written.
bool finish() {
    RCCOM.label_present = false;
    RCCOM.define_labels = true;
    // Without this RETURN a case that runs off the last statement would fetch past the table,
    // which the executor treats as a fault. The label check runs only if the RETURN was stored.
    if (EMITA(0, 0, 0, 0, 0, 0, op_byte(Opcode::Return), kModeNext, 0) || RCLDEF(0, 1)) {
        RCERR(RCCOM.statement);
        return false;
    }
    if (RCCOM.test_listing) RCLIST(RCCOM.length);
    RCCOM.nreset = 0;
    // REXEC sets the reset variables to missing before each case, so carried ones are left out to
    // keep their values: defined 5, 7, 9 with 7 carried gives the list 5, 9.
    for (int32_t i = 1; i <= RCCOM.ndefined; ++i) {
        const int32_t r = RCCOM.defined[at(i)];
        bool carried = false;
        for (int32_t k = 1; k <= RCCOM.ncarried; ++k)
            carried = carried || RCCOM.carried[at(k)] == r;
        if (!carried) RCCOM.reset[at(++RCCOM.nreset)] = r;
    }
    // The executor has 100 scratch cells for the condition stack and the temporaries together:
    // a program that needs more cannot run.
    if (RCCOM.deepest_level + RCCOM.most_temps > kScratchCells) {
        recode_fail(kScratchOverflowCode);
        RCERR(RCCOM.statement);
        return false;
    }
    // A count of 1 is taken as no nodes at all, so the size shown is 0.
    const int32_t nodes = RCCOM.nltab > 1 ? RCCOM.nltab : 0;
    // Sizes in bytes. The first covers both ends of the constants: 40 lower and 10 upper cells
    // give 200.
    const int32_t sizes[] = {4 * RCCOM.lower + 4 * (kConstantCells - RCCOM.top) + 4,
                             16 * RCCOM.natab,
                             4 * (RCCOM.deepest_level + RCCOM.most_temps),
                             4 * RCCOM.ndefined + 8,
                             4 * RCCOM.nreset,
                             28 * RCCOM.nnames,
                             8 * (RCCOM.nmd1 + RCCOM.nmd2),
                             10 * nodes};
    RCEOF.run_at_end = RCCOM.eof_used ? 1 : 0;
    // Must come before the constants move, because RCFIX finds the group tables at their old
    // positions.
    RCFIX();
    const int32_t upper = kConstantCells + 1 - RCCOM.top;
    std::copy_n(RCCOM.cons.begin() + RCCOM.top, upper, RCCOM.cons.begin() + RCCOM.lower + 1);
    // The second codes were filled downward from kMaxMdCodes, so this also turns them round: with
    // nmd1 3, slot 4 takes the last cell and slot 5 the one before it.
    for (int32_t i = 0; i < RCCOM.nmd2; ++i)
        RCCOM.mdcodes[at(RCCOM.nmd1 + 1 + i)] = RCCOM.mdcodes[at(kMaxMdCodes - i)];
    if (RCCOM.map_listing)
        write_message(
            RCCOM.listing_unit, kMsgSizes,
            {sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], sizes[5], sizes[6], sizes[7]});
    if (!RCRELO()) return false;
    RCWRIT(RCCOM.lower, RCCOM.top);
    return true;
}

}  // namespace

void RCFIX() {
    for (int32_t i = 1; i <= RCCOM.natab; ++i) {
        AtabEntry& e = RCCOM.atab[at(i)];
        if (e.mode == kModeLabel) SETTGT(label_value(e.row), i);
        e.op1 = fix_operand(e.op1, false);
        e.op2 = fix_operand(e.op2, false);
        e.op3 = fix_operand(e.op3, false);
    }
    for (int32_t i = 1; i <= RCCOM.nltab; ++i) {
        LtabNode& n = RCCOM.ltab[at(i)];
        if (n.mode == static_cast<uint8_t>(NodeMode::Header)) {
            for (int32_t* t : {&n.op1, &n.op2}) {
                // A header holds the true and false targets, not operands, so it never goes
                // through fix_operand. Targets already resolved are left alone.
                if (OPKIND(*t) != kTargetUnresolved) continue;
                const int32_t v = label_value(OPINDX(*t));
                *t = OPWORD(OPINDX(v), 0) | (label_kind(v) << 8);
            }
            continue;
        }
        n.op1 = fix_operand(n.op1, true);
        n.op2 = fix_operand(n.op2, true);
    }
    for (int32_t g = 1; g <= RCCOM.ngroups; ++g) {
        const int32_t p = RCCOM.groups[at(g)];
        const auto groups = static_cast<int32_t>(RCCOM.cons[at(p)]);
        const auto m = static_cast<int32_t>(RCCOM.cons[at(p + 1)]);
        for (int32_t k = 0; k < groups; ++k)
            for (int32_t j = 0; j < m; ++j) {
                // Each group is m list words and a result, so groups lie m + 1 cells apart: with m
                // 3 the lists are at p + 2 to p + 4, and the result at p + 5 is skipped as it is a
                // value.
                uint32_t& cell = RCCOM.cons[at(p + 2 + k * (m + 1) + j)];
                const int32_t index = OPINDX(static_cast<int32_t>(cell));
                // The low 16 bits are kept because the executor reads bit 0 of a group's first
                // word as "every list must match".
                if (index >= RCCOM.top)
                    cell = static_cast<uint32_t>(OPWORD(index - RCCOM.top + RCCOM.lower + 1, 0) |
                                                 (static_cast<int32_t>(cell) & 0xffff));
            }
    }
}

void RECOMP(int32_t&, int32_t& length, int32_t& real_constants, int32_t& result, int32_t unit) {
    // Clears everything first, so the settings below must follow it.
    reset_rccom();
    RCINIT = RcinitRecord{};
    RCCOM.real_values = real_constants;
    RCCOM.listing_unit = kResultsUnit;
    result = kCompiled;
    STMCOM.echo = 0;
    NEWPAG();
    HBEGIN(kHeadingLevel);
    write_message(RCCOM.listing_unit, kMsgTitle);
    HEND();
    write_message(RCCOM.listing_unit, kMsgHeading);
    read_statements(length, unit);
    if (RCCOM.statement <= 1) {
        recode_fail(kErrNoStatement);
        RCERR(0);
        result = kFailed;
    } else if (RCCOM.abort != 0 || RCCOM.error_seen || !finish()) {
        // The tests stop at the first that holds, so finish never runs after an abort or an error.
        result = kFailed;
    }
    write_message(RCCOM.listing_unit, kMsgEnd);
}

}  // namespace korva
