// Byte images of instruction entries and condition nodes, and the records RCLCOM, RCEOF and
// RCINIT.
// Condition nodes are packed (10 bytes), so every field is copied byte by byte.
#include "engine/recode/compiled_program.h"

#include "engine/files/little_endian.h"

namespace korva {

RclcomRecord RCLCOM;
RceofRecord RCEOF;
RcinitRecord RCINIT;

void reset_rclcom() { RCLCOM = RclcomRecord{}; }

void put_atab(std::span<uint8_t, kAtabBytes> out, const AtabEntry& e) {
    store_i32(out.data(), e.op1);
    store_i32(out.data() + 4, e.op2);
    store_i32(out.data() + 8, e.op3);
    out[12] = e.oper;
    out[13] = e.mode;
    store_i16(out.data() + 14, e.row);
}

AtabEntry get_atab(std::span<const uint8_t, kAtabBytes> in) {
    AtabEntry e;
    e.op1 = load_i32(in.data());
    e.op2 = load_i32(in.data() + 4);
    e.op3 = load_i32(in.data() + 8);
    e.oper = in[12];
    e.mode = in[13];
    e.row = load_i16(in.data() + 14);
    return e;
}

void put_ltab(std::span<uint8_t, kLtabBytes> out, const LtabNode& n) {
    store_i32(out.data(), n.op1);
    store_i32(out.data() + 4, n.op2);
    out[8] = n.op;
    out[9] = n.mode;
}

LtabNode get_ltab(std::span<const uint8_t, kLtabBytes> in) {
    LtabNode n;
    n.op1 = load_i32(in.data());
    n.op2 = load_i32(in.data() + 4);
    n.op = in[8];
    n.mode = in[9];
    return n;
}

}  // namespace korva
