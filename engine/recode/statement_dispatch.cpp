// compile_statement: the statement-type switch that the compiler driver and the IF parts share.
// The part's own rules (which types it may hold, the leading GOTO, the jump after a SELECT)
// sit here beside the switch so that both callers stay in step.
#include "engine/recode/statement_dispatch.h"

#include "engine/recode/operand_word.h"
#include "engine/recode/recode_compound.h"
#include "engine/recode/recode_opcodes.h"
#include "engine/recode/recode_statements.h"

namespace korva {

namespace {

constexpr int32_t kErrUnknown = 1225;
constexpr int32_t kErrIfStatement = 3302;

// The types an IF part may hold: the jumps, the one-instruction statements and assignments.
bool if_part_may_hold(StatementType type) {
    using T = StatementType;
    switch (type) {
        case T::Goto:
        case T::Branch:
        case T::Return:
        case T::Reject:
        case T::Release:
        case T::EndFile:
        case T::Error:
        case T::Select:
        case T::Assign:
        case T::RecodeAssign:
        case T::CombineAssign:
            return true;
        default:
            return false;
    }
}

}  // namespace

int32_t compile_statement(int32_t from, int32_t to, StatementPlace& place) {
    using T = StatementType;
    const bool part = place.in_if_part;
    int32_t type = 0;
    if (RCCLAS(from, to, type)) return part ? recode_fail(kErrIfStatement) : 1;
    const auto t = static_cast<T>(type);
    if (part && !if_part_may_hold(t)) return recode_fail(kErrIfStatement);
    place.jumps = false;
    place.has_target = false;
    switch (t) {
        case T::Mdcodes:
            return RCMDCS(from, to);
        case T::Name:
            return RCNAMS(from, to);
        case T::Begins_T:
            return recode_fail(kErrUnknown);
        case T::Goto: {
            place.jumps = true;
            // A nonzero target asks RCGOTO for the label's value instead of a jump.
            int32_t target = place.opens_part ? 1 : 0;
            if (RCGOTO(from, to, target)) return 1;
            if (place.opens_part) {
                place.has_target = true;
                place.target = target;
                RCCOM.define_labels = false;  // nothing emitted: the jump is the target
            }
            return 0;
        }
        case T::Branch:
            place.jumps = true;
            return RCBRAN(from, to);
        case T::Continue:
            return RCCONT(from, to);
        case T::Return:
        case T::Reject:
        case T::Release:
        case T::EndFile:
        case T::Error:
            return RCONEI(type);
        case T::If:
            return RCIF(from, to);
        case T::Dummy:
            return RCDUMY(from, to);
        case T::Carry:
            return RCCARY(from, to);
        case T::Select:
            if (RCSEL(from, to)) return 1;
            if (!part) return 0;
            place.jumps = true;
            // The end label of the SELECT would otherwise land on whatever follows the part
            // (the else part); one jump carries it to the end of the IF.
            RCCOM.define_labels = true;
            return EMITA(0, 0, 0, 0, 0, 0, op_byte(Opcode::Branch), label_kind(place.end_label),
                         OPINDX(place.end_label));
        case T::RecodeAssign:
            return RCRECD(from, to);
        case T::CombineAssign:
            return RCCOMB(from, to);
        case T::Assign:
            return RCASGN(from, to);
    }
    return recode_fail(kErrUnknown);  // a type outside the table (an IF part has refused it)
}

}  // namespace korva
