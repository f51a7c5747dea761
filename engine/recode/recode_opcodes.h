// The recode instruction set as one constant table: opcode numbers, names and what each of the
// three operand words holds, and the operations and modes of condition nodes. The compiler
// emits from it, the executor checks and dispatches on it, and the TEST dump prints its names.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace korva {

enum class Opcode : uint8_t {
    Add = 0,
    Sub = 1,
    Mul = 2,
    Div = 3,
    Log10 = 4,
    Sqrt = 5,
    Move = 6,
    Power = 7,
    Neg = 8,
    MdSkip = 9,
    Rand = 10,
    Branch = 11,
    Brac = 12,
    Table = 13,
    Count = 14,
    Recode = 15,
    Abs = 16,
    Trunc = 17,
    Return = 18,
    Reject = 19,
    Release = 20,
    EndFile = 21,
    Error = 22,
    NValid = 23,
    NMiss = 24,
    Min = 25,
    Max = 26,
    Sum = 27,
    Mean = 28,
    Var = 29,
    Std = 30,
};

// What an operand word of an instruction holds.
enum class OperandKind : uint8_t {
    None,       // not used (0)
    Value,      // a value loaded through the word
    Acc,        // loaded into the accumulator when not 0 (left operand)
    Dest,       // destination of the result
    Cells,      // constant-table cells the instruction reads (layout by opcode)
    Count,      // a constant holding an item count
    Statement,  // the statement number in the index half
    MdCodes,    // MD1 (OP2) or MD2 (OP3) word of the value in OP1
    Table,      // a table's first cell
};

// How execution leaves the instruction.
enum class OpcodeFlow : uint8_t {
    Next,       // continues on its own entry's MODE/ROW
    Companion,  // uses the following entry (TABLE) and continues on it
    Items,      // item entries follow (COUNT, RECODE, statistics)
    Jump,       // BRANCH
    Skip,       // MDSKIP: falls to the next entry when valid
    End,        // ends the run with a result
};

struct OpcodeInfo {
    Opcode code;
    std::string_view name;  // at most 7 characters
    OperandKind op1, op2, op3;
    OpcodeFlow flow;
};

namespace opcode_table {
using K = OperandKind;
using F = OpcodeFlow;

// Indexed by opcode number.
inline constexpr std::array<OpcodeInfo, 31> kOpcodes{{
    {Opcode::Add, "ADD", K::Value, K::Acc, K::Dest, F::Next},
    {Opcode::Sub, "SUB", K::Value, K::Acc, K::Dest, F::Next},
    {Opcode::Mul, "MUL", K::Value, K::Acc, K::Dest, F::Next},
    {Opcode::Div, "DIV", K::Value, K::Acc, K::Dest, F::Next},
    {Opcode::Log10, "LOG10", K::Value, K::Acc, K::Dest, F::Next},
    {Opcode::Sqrt, "SQRT", K::Value, K::Acc, K::Dest, F::Next},
    {Opcode::Move, "MOVE", K::None, K::Acc, K::Dest, F::Next},
    {Opcode::Power, "POWER", K::Value, K::Acc, K::Dest, F::Next},
    {Opcode::Neg, "NEG", K::None, K::Acc, K::Dest, F::Next},
    {Opcode::MdSkip, "MDSKIP", K::Value, K::MdCodes, K::MdCodes, F::Skip},
    {Opcode::Rand, "RAND", K::Cells, K::Acc, K::Dest, F::Next},
    {Opcode::Branch, "BRANCH", K::Statement, K::Acc, K::Count, F::Jump},
    {Opcode::Brac, "BRAC", K::Cells, K::Acc, K::Dest, F::Next},
    {Opcode::Table, "TABLE", K::Value, K::Acc, K::Table, F::Companion},
    {Opcode::Count, "COUNT", K::Count, K::Acc, K::Dest, F::Items},
    {Opcode::Recode, "RECODE", K::Table, K::Value, K::Dest, F::Items},
    {Opcode::Abs, "ABS", K::Value, K::Acc, K::Dest, F::Next},
    {Opcode::Trunc, "TRUNC", K::Value, K::Acc, K::Dest, F::Next},
    {Opcode::Return, "RETURN", K::Statement, K::None, K::None, F::End},
    {Opcode::Reject, "REJECT", K::Statement, K::None, K::None, F::End},
    {Opcode::Release, "RELEASE", K::Statement, K::None, K::None, F::End},
    {Opcode::EndFile, "ENDFILE", K::Statement, K::None, K::None, F::End},
    {Opcode::Error, "ERROR", K::Statement, K::None, K::None, F::End},
    {Opcode::NValid, "NVALID", K::Count, K::Acc, K::Dest, F::Items},
    {Opcode::NMiss, "NMISS", K::Count, K::Acc, K::Dest, F::Items},
    {Opcode::Min, "MIN", K::Count, K::Acc, K::Dest, F::Items},
    {Opcode::Max, "MAX", K::Count, K::Acc, K::Dest, F::Items},
    {Opcode::Sum, "SUM", K::Count, K::Acc, K::Dest, F::Items},
    {Opcode::Mean, "MEAN", K::Count, K::Acc, K::Dest, F::Items},
    {Opcode::Var, "VAR", K::Count, K::Acc, K::Dest, F::Items},
    {Opcode::Std, "STD", K::Count, K::Acc, K::Dest, F::Items},
}};
}  // namespace opcode_table

using opcode_table::kOpcodes;

// The highest opcode number.
inline constexpr int kMaxOpcode = static_cast<int>(kOpcodes.size()) - 1;

// The table entry of opcode number oper; null for a number outside the table.
constexpr const OpcodeInfo* opcode_info(int oper) {
    return oper >= 0 && oper <= kMaxOpcode ? &kOpcodes[static_cast<size_t>(oper)] : nullptr;
}

constexpr uint8_t op_byte(Opcode op) { return static_cast<uint8_t>(op); }

// MODE of an instruction.
inline constexpr uint8_t kModeNext = 0;       // continue with entry ROW + 1
inline constexpr uint8_t kModeCondition = 1;  // evaluate the condition headed by node ROW + 1
inline constexpr uint8_t kModeLabel = 2;      // ROW is an unresolved label (compile time)

// Condition-node operations.
enum class NodeOp : uint8_t {
    LVal = 0,
    Eq = 1,
    Ne = 2,
    Lt = 3,
    Le = 4,
    Gt = 5,
    Ge = 6,
    Not = 7,
    InList = 8,
    Eof = 9,
};

inline constexpr std::array<std::string_view, 10> kNodeOpNames{
    "LVAL", "EQ", "NE", "LT", "LE", "GT", "GE", "NOT", "INLIST", "EOF"};
inline constexpr int kMaxNodeOp = static_cast<int>(kNodeOpNames.size()) - 1;

// MODE of a condition node.
enum class NodeMode : uint8_t { Start = 0, Header = 1, Or = 2, And = 3 };
inline constexpr int kMaxNodeMode = 3;

}  // namespace korva
