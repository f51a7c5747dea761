// The recode expression compiler: built-in function calls (RXFUNC and the routines of each
// call), the scanner RXSCNA/RXSCNL, RXSORT, the syntax check RXSYNT and the code generator
// RXGEN behind RXCODA (arithmetic) and RXCODL (conditions). Works on the statement buffer and
// the token table of RCCOM; every routine returns 0, or 1 with RCCOM.error set.
#pragma once

#include <cstdint>
#include <span>

namespace korva {

// Operator codes of the token table; comparison codes minus 100 are node operations.
inline constexpr int32_t kOpAdd = 0;
inline constexpr int32_t kOpSub = 1;
inline constexpr int32_t kOpMul = 2;
inline constexpr int32_t kOpDiv = 3;
inline constexpr int32_t kAssignOperator = 6;
inline constexpr int32_t kOpExp = 7;
inline constexpr int32_t kOpNeg = 8;
inline constexpr int32_t kOpEq = 101;
inline constexpr int32_t kOpNot = 107;
inline constexpr int32_t kOpInList = 108;
inline constexpr int32_t kOpOr = 109;
inline constexpr int32_t kOpAnd = 110;
inline constexpr int32_t kOpEof = 111;
inline constexpr int32_t kAssignPriority = 4;
inline constexpr int32_t kPriorityOpen = -1;   // "("
inline constexpr int32_t kPriorityClose = -2;  // ")"
inline constexpr int32_t kMaxDepth = 19;       // parenthesis levels

// Appends a token (error 9002 when the table is full).
int32_t add_token(int32_t position, int32_t value, int32_t priority);

int32_t RXFUNC(int32_t start, int32_t end);
int32_t RXSCNA(int32_t start, int32_t end);
int32_t RXSCNL(int32_t start, int32_t end);
int32_t RXSORT(int32_t first, int32_t last);
// kind 0 an arithmetic expression, 1 a condition.
int32_t RXSYNT(int32_t first, int32_t last, int32_t kind);
// word OUT: the operand word that holds the expression's value (or the assignment's target).
int32_t RXCODA(int32_t first, int32_t last, int32_t& word);
int32_t RXCODL(int32_t first, int32_t last);
int32_t RXGEN(int32_t first, int32_t last, int32_t& word);
// RXLIST: items OUT (operand words of variables and constants) of the list start..end.
int32_t RXLIST(int32_t start, int32_t end, std::span<int32_t> items, int32_t capacity,
               int32_t& count);
// RXMDCD: MD1(v) or MD2(v) at column; word OUT, next OUT the column after its ")".
int32_t RXMDCD(int32_t column, int32_t end, int32_t& word, int32_t& next);
// RXINLS: the value list open..close (its parentheses included); word OUT its list word.
int32_t RXINLS(int32_t open, int32_t close, int32_t& word);
// RXMDAT: MDATA(list) over open..close; word OUT the cell that holds 1 when a value is missing,
// constant OUT the word of the constant 1.
int32_t RXMDAT(int32_t open, int32_t close, int32_t& word, int32_t& constant);
// RXTABL: a TABLE call over open..close; word OUT its result cell.
int32_t RXTABL(int32_t open, int32_t close, int32_t& word);

}  // namespace korva
