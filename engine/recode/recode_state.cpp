// The recode compiler's state record RCCOM and its reset.
#include "engine/recode/recode_state.h"

#include "engine/recode/recode_opcodes.h"

namespace korva {

RccomRecord RCCOM;

void reset_rccom() {
    RCCOM = RccomRecord{};
    RCCOM.text.fill(' ');
    RCCOM.label.fill(' ');
    RCCOM.pending.fill(' ');
    // Entry 1 jumps to entry 2 until the first emitted instruction replaces it; node 1 is the
    // header of the first condition.
    RCCOM.atab[1] = AtabEntry{0, 0, 0, op_byte(Opcode::Branch), kModeNext, 1};
    RCCOM.ltab[1] =
        LtabNode{0, 0, static_cast<uint8_t>(NodeOp::LVal), static_cast<uint8_t>(NodeMode::Header)};
}

}  // namespace korva
