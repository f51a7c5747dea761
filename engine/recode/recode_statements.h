// Recode statements: the classifier RCCLAS, the simple statement compilers (GOTO, BRANCH,
// CONTINUE, the one-instruction statements, the assignment, and MDCODES, NAME and CARRY, which
// only fill side tables), and the shared routines every statement and the expression compiler
// use: readers of variables, values, lists, parentheses and labels, the label table, the
// emitters EMITA/EMITL/EMITH and ADDCON. All work on RCCOM; each returns 0, or 1 with the
// error code set in RCCOM.error.
#pragma once

#include <cstdint>
#include <span>

#include "engine/recode/recode_state.h"

namespace korva {

// Statement types of the classifier.
enum class StatementType : int32_t {
    Mdcodes = 1,
    Name = 2,
    Begins_T = 3,
    Goto = 4,
    Branch = 5,
    Continue = 6,
    Return = 7,
    Reject = 8,
    Release = 9,
    EndFile = 10,
    Error = 11,
    If = 12,
    Dummy = 13,
    Carry = 14,
    Select = 15,
    RecodeAssign = 16,
    CombineAssign = 17,
    Assign = 18,
};

// Sets the error code and returns 1; fail_abort also sets the abort flag (table overflows),
// fail_at the position of the statement text the error is about (RCERR marks its column).
int32_t recode_fail(int32_t code);
int32_t recode_fail_at(int32_t code, int32_t position);
int32_t recode_fail_abort(int32_t code);

// Character at position p of the statement buffer (a blank outside it).
char rc_char(int32_t p);
// True when the statement buffer holds `word` at position p.
bool rc_has(int32_t p, std::string_view word);

// RCCLAS: the statement type (OUT) of the statement start..end.
int32_t RCCLAS(int32_t start, int32_t end, int32_t& type);

// Statement compilers of types 4, 5, 6, 7-11 and 18.
int32_t RCGOTO(int32_t start, int32_t end, int32_t& target);
int32_t RCBRAN(int32_t start, int32_t end);
int32_t RCCONT(int32_t start, int32_t end);
int32_t RCONEI(int32_t type);  // the one-instruction statements RETURN .. ERROR
int32_t RCASGN(int32_t start, int32_t end);

// Statement compilers of types 1, 2 and 14: MD codes into RCCOM.mdcodes, names into
// RCCOM.names, carried R variables into RCCOM.carried (and the defined R variables).
int32_t RCMDCS(int32_t start, int32_t end);
int32_t RCNAMS(int32_t start, int32_t end);
int32_t RCCARY(int32_t start, int32_t end);

// The first position of word in from..to outside apostrophe-quoted parts; 0 when absent.
int32_t rc_find(int32_t from, int32_t to, std::string_view word);
// Blanks positions from..to of the statement buffer.
void rc_blank(int32_t from, int32_t to);
// Removes the blanks outside apostrophe-quoted parts from from..to, blank-filling the freed
// tail; returns the new last position (from - 1 when nothing is left).
int32_t rc_squeeze(int32_t from, int32_t to);

// The FROM= and BY= parts of a SELECT within the parentheses open..close: each keyword's
// position and the last position of its part.
struct SelectParts {
    int32_t from = 0, from_end = 0;
    int32_t by = 0, by_end = 0;
};
// Finds them: 0, -1 when a keyword stands neither first nor after a comma, 1 when one is
// missing. Sets no error code (the callers' codes differ).
int32_t select_parts(int32_t open, int32_t close, SelectParts& parts);

// RCVREF: a variable reference at position: number OUT (n for V, -n for R), kind OUT (1 V,
// 2 R), end_position OUT its last character.
int32_t RCVREF(int32_t position, int32_t end, int32_t& end_position, int32_t& number,
               int32_t& kind);
// RCVALU: a value at start (a number, as a real when realflag is 1, or a quoted text of up to
// 4 characters); value OUT its 32-bit word, end_position OUT its last character.
int32_t RCVALU(int32_t start, int32_t end, int32_t& end_position, int32_t realflag,
               uint32_t& value);
// RCVLIS: a variable list start..end into items OUT (n for V, -n for R), at most capacity.
int32_t RCVLIS(int32_t start, int32_t end, std::span<int32_t> items, int32_t capacity,
               int32_t& count);
// RCPARN: the first "(" at or after position and its matching ")" (quoted parts skipped);
// inner OUT the closings met before the match.
int32_t RCPARN(int32_t position, int32_t end, int32_t& open, int32_t& close, int32_t& inner);

// RCLREF: the label start..end (its first 4 characters) OUT, and its value OUT (a new
// undefined entry when it is not in the label table).
int32_t RCLREF(int32_t start, int32_t end, std::array<char, kLabelWidth>& label, int32_t& value);
// RCLDEF: mode 0 defines the statement's and the pending label as target; mode 1 checks that
// no label is left undefined (error 968).
int32_t RCLDEF(int32_t target, int32_t mode);
// RCGLAB: a generated label OUT ("??" and the counter) entered undefined, and its value OUT.
int32_t RCGLAB(std::array<char, kLabelWidth>& label, int32_t& value);

// ADDCON: value into the constant table; cell OUT. shared > 0: the upper end, reusing a cell
// with the same bits; otherwise a new lower-end cell. Error 9000 (abort) when full.
int32_t ADDCON(uint32_t value, int32_t& cell, int32_t shared);
// A block of cells, contiguous in the upper end; first OUT its lowest cell (error 9000).
int32_t add_upper_block(std::span<const uint32_t> cells, int32_t& first);

// EMITA: appends an instruction; an operand whose area argument is positive is packed with
// OPWORD, one with area 0 is an operand word already.
int32_t EMITA(int32_t op1, int32_t area1, int32_t op2, int32_t area2, int32_t op3, int32_t area3,
              int32_t oper, int32_t mode, int32_t row);
// EMITL: appends a condition value node and links it to the instruction before the condition.
int32_t EMITL(int32_t op1, int32_t area1, int32_t op2, int32_t area2, int32_t op, int32_t mode);
// EMITH: closes the current condition with its true and false targets (label values) and
// opens the header of the next one.
int32_t EMITH(int32_t true_target, int32_t false_target);
// SETTGT: MODE and ROW of entry from a label value.
void SETTGT(int32_t value, int32_t entry);

// Adds minus R number `r` to the defined R variables when new (error 9001 beyond 200).
int32_t define_r(int32_t r);
// True when minus R number `r` is a defined R variable.
bool r_defined(int32_t r);

}  // namespace korva
