// The one path from a recode statement to its compiler: classification, then the compiler of
// its type. Statements that stand alone and the statements of an IF part share it; a part
// holds fewer types and takes a leading GOTO and a SELECT in its own way.
#pragma once

#include <cstdint>

namespace korva {

// Where a statement stands, and what its compiler tells the IF part that holds it.
struct StatementPlace {
    bool in_if_part = false;  // one statement of an IF part, not a whole statement
    bool opens_part = false;  // the first statement of its part: a GOTO there emits nothing
    int32_t end_label = 0;    // label value of the end of the IF that holds the part
    bool has_target = false;  // OUT: a GOTO opening the part gave its label's value in target
    int32_t target = 0;       // OUT: that label value
    bool jumps = false;       // OUT: control does not fall out of the statement
};

// Classifies the statement from..to and compiles it. Returns 0, or 1 with RCCOM.error set:
// in an IF part a statement that cannot be classified, or whose type a part may not hold, is
// error 3302; alone, a type without a compiler is error 1225.
int32_t compile_statement(int32_t from, int32_t to, StatementPlace& place);

}  // namespace korva
