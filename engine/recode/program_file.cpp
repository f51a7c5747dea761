// RCRELO, RCWRIT, RCLOAD and RCLTAB: the variable list and the relocation of variable
// operands, and the compiled program's work file on unit 49 (unformatted records 1-8, each
// table only when its count is positive) with its loader into the run's workspace.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/workspace_allocator.h"
#include "engine/files/little_endian.h"
#include "engine/files/logical_units.h"
#include "engine/recode/compiled_program.h"
#include "engine/recode/operand_word.h"
#include "engine/recode/recode_opcodes.h"
#include "engine/recode/recode_state.h"
#include "platform/platform.h"

namespace korva {

namespace {

// Replaces the variable numbers in a compiled program by positions in one variable list, writes
// the program out and reads it back for the run. RCRELO comes first and runs once, because it
// rewrites the operand words in RCCOM in place and a second pass would take positions for variable
// numbers. RCWRIT then stores the tables. RCLOAD reads the counts into RCLCOM, allocates workspace
// and hands the locations to RCLTAB, which reads on from the same open unit and closes it. Record
// order and entry sizes must agree on both sides.
constexpr int32_t kOverflowReport = 1;
constexpr int32_t kAllocateOrStop = 1;  // WSGET mode: no room is fatal

size_t at(int32_t i) { return static_cast<size_t>(i); }

// The area is compared modulo 4, so an area 4 above V or R counts as a variable too; RCRELO puts
// the full area back when it rewrites the word.
bool is_variable_word(int32_t word) {
    const int32_t a = OPAREA(word) % 4;
    return a == kAreaV || a == kAreaR;
}

// Position (from 1) of variable number v in the list; 0 when absent.
int32_t list_position(int32_t v) {
    for (int32_t p = 1; p <= RCCOM.nvlist; ++p)
        if (RCCOM.vlist[at(p)] == v) return p;
    return 0;
}

// Every operand word of the compiled tables that may name a variable, in collection order.
template <class Visit>
void for_each_operand(Visit visit) {
    // Operands are visited by reference, so the same walk serves for collecting and for rewriting.
    // Instructions come before condition nodes, and this order decides the list positions.
    for (int32_t i = 1; i <= RCCOM.natab; ++i) {
        AtabEntry& e = RCCOM.atab[at(i)];
        visit(e.op1);
        visit(e.op2);
        visit(e.op3);
    }
    for (int32_t i = 1; i <= RCCOM.nltab; ++i) {
        LtabNode& n = RCCOM.ltab[at(i)];
        if (n.mode == static_cast<uint8_t>(NodeMode::Header)) continue;  // targets, not variables
        visit(n.op1);
        visit(n.op2);
    }
}

// Builds one record in memory, little-endian and without padding, and hands it to the unit in a
// single write.
class Record {
public:
    void i16(int16_t v) { put(v, 2); }
    void i32(int32_t v) { put(static_cast<uint32_t>(v), 4); }
    void write() { PLATFORM.units.write_unformatted(kProgramUnit, bytes_); }

private:
    // Only the low n bytes are kept, so the sign extension of a negative i16 does no harm: -1 is
    // stored as FF FF.
    void put(uint64_t v, int n) {
        bytes_.resize(bytes_.size() + static_cast<size_t>(n));
        store_le(bytes_.data() + bytes_.size() - static_cast<size_t>(n), v, n);
    }
    std::vector<uint8_t> bytes_;
};

// The number of table entries the loaded program writes: NLTAB is 0 without a condition.
int32_t written_nodes() { return RCCOM.nltab > 1 ? RCCOM.nltab : 0; }

// Reads the next record of unit 49 into n bytes at word w (n 0: the record is skipped).
void read_block(Workspace& W, int32_t w, int32_t n) {
    std::string record;
    PLATFORM.units.read_unformatted(kProgramUnit, record);
    // The record has been consumed by now, so even a block of no bytes moves the unit on to the
    // next record.
    if (n <= 0) return;
    // A longer record is cut to the block and a shorter one fills only its own length.
    const size_t m = std::min(record.size(), static_cast<size_t>(n));
    std::copy_n(record.data(), m, W.bytes(w, n));
}

// Requests below 4 bytes are raised to 4, so an empty table still gets a location.
int32_t allocate(int32_t bytes) {
    int32_t n = std::max(bytes, 4);
    return WSGET(n, kAllocateOrStop);
}

}  // namespace

// The first pass only collects numbers and the second replaces them; an overflow returns false in
// between, with operands and reset entries unchanged. With -1 and -2 defined, the operands V3, V1,
// V3 give the list -1, -2, 3, 1, and V1 becomes position 4.
bool RCRELO() {
    RCCOM.nvlist = 0;
    // Defined variables take positions 1 to ndefined, so their count alone marks them in the
    // loaded list.
    for (int32_t i = 1; i <= RCCOM.ndefined; ++i)
        RCCOM.vlist[at(++RCCOM.nvlist)] = static_cast<int16_t>(RCCOM.defined[at(i)]);
    bool fits = true;
    for_each_operand([&](int32_t& word) {
        // The walk cannot be stopped, so after an overflow the remaining operands are passed over
        // and one report is made.
        if (!fits || !is_variable_word(word)) return;
        const int32_t v = OPINDX(word);
        if (list_position(v) != 0) return;
        // The list holds 400 variables; the next one is reported and the program not written.
        if (RCCOM.nvlist >= kMaxProgramVariables) {
            RCOVFL(kOverflowReport, v);
            fits = false;
            return;
        }
        RCCOM.vlist[at(++RCCOM.nvlist)] = static_cast<int16_t>(v);
    });
    if (!fits) return false;
    // Reset entries turn from plain variable numbers into operand words, which needs the finished
    // list.
    for (int32_t i = 1; i <= RCCOM.nreset; ++i)
        RCCOM.reset[at(i)] = OPWORD(list_position(RCCOM.reset[at(i)]), kAreaR);
    for_each_operand([](int32_t& word) {
        if (is_variable_word(word)) word = OPWORD(list_position(OPINDX(word)), OPAREA(word));
    });
    return true;
}

void RCWRIT(int32_t lower, int32_t top) {
    UOPEN(kProgramUnit, 'W', 'U');
    // Counts cells 1 to lower plus cells top to kConstantCells: lower 3 and top kConstantCells - 1
    // give 3 + 2 = 5. Cells 1 to ncons are written below, so the upper group must already lie
    // directly behind the lower one.
    const int32_t ncons = lower - top + kConstantCells + 1;
    const int32_t nmd = RCCOM.nmd1 + RCCOM.nmd2;
    Record head;
    head.i16(static_cast<int16_t>(RCCOM.nvlist));
    // RCLOAD takes these counts by position, so its list must keep this order. The head is 2 + 8 *
    // 4 = 34 bytes long.
    for (int32_t v : {RCCOM.natab, written_nodes(), RCCOM.nnames, RCCOM.nmd1, RCCOM.nmd2,
                      RCCOM.nreset, RCCOM.ndefined, ncons})
        head.i32(v);
    head.write();
    // Written even when the list is empty, because RCLTAB reads this record without testing a
    // count.
    Record list;
    for (int32_t p = 1; p <= RCCOM.nvlist; ++p) list.i16(RCCOM.vlist[at(p)]);
    list.write();
    if (RCCOM.natab > 0) {
        Record r;
        for (int32_t i = 1; i <= RCCOM.natab; ++i) {
            const AtabEntry& e = RCCOM.atab[at(i)];
            r.i32(e.op1);
            r.i32(e.op2);
            r.i32(e.op3);
            // Packs three fields into one word: oper 2, mode 1 and row 3 give 0x00030102. The row
            // is cut to 16 unsigned bits first, so a negative one cannot spread beyond its half.
            r.i32(
                static_cast<int32_t>(e.oper | (e.mode << 8) |
                                     (static_cast<uint32_t>(static_cast<uint16_t>(e.row)) << 16)));
        }
        r.write();
    }
    if (written_nodes() > 0) {
        Record r;
        for (int32_t i = 1; i <= RCCOM.nltab; ++i) {
            const LtabNode& n = RCCOM.ltab[at(i)];
            // Low half before high half gives the same bytes as a 32-bit word; with the last
            // halfword a node takes 10 bytes.
            for (int32_t w : {n.op1, n.op2}) {
                r.i16(static_cast<int16_t>(w & 0xffff));
                r.i16(static_cast<int16_t>(static_cast<uint32_t>(w) >> 16));
            }
            r.i16(static_cast<int16_t>(n.op | (n.mode << 8)));
        }
        r.write();
    }
    if (RCCOM.nnames > 0) {
        Record r;
        for (int32_t i = 1; i <= RCCOM.nnames; ++i) {
            const RcName& n = RCCOM.names[at(i)];
            r.i32(n.variable);
            for (int k = 0; k < kNameWidth; k += 4)
                r.i32(static_cast<int32_t>(load_le(n.name.data() + k, 4)));
        }
        r.write();
    }
    // Both groups of codes share one record; their separate counts in the head show where the
    // second begins.
    if (nmd > 0) {
        Record r;
        for (int32_t i = 1; i <= nmd; ++i) {
            r.i32(RCCOM.mdcodes[at(i)].variable);
            r.i32(static_cast<int32_t>(RCCOM.mdcodes[at(i)].code));
        }
        r.write();
    }
    if (RCCOM.nreset > 0) {
        Record r;
        for (int32_t i = 1; i <= RCCOM.nreset; ++i) r.i32(RCCOM.reset[at(i)]);
        r.write();
    }
    if (ncons > 0) {
        Record r;
        for (int32_t c = 1; c <= ncons; ++c) r.i32(static_cast<int32_t>(RCCOM.cons[at(c)]));
        r.write();
    }
    UCLOSE(kProgramUnit, 'K');
}

void RCLOAD(Workspace& W) {
    UOPEN(kProgramUnit, 'R', 'U');
    std::string head;
    PLATFORM.units.read_unformatted(kProgramUnit, head);
    // A short head is padded with zero bytes, so a count it lacks reads as 0; negative counts are
    // raised to 0 below.
    head.resize(2 + 8 * 4, '\0');
    reset_rclcom();
    RCLCOM.NVAR = std::max<int16_t>(load_i16(head.data()), 0);
    int32_t* counts[] = {&RCLCOM.NATAB, &RCLCOM.NLTAB, &RCLCOM.NNAME, &RCLCOM.NMD1,
                         &RCLCOM.NMD2,  &RCLCOM.NRSET, &RCLCOM.NDEFR, &RCLCOM.NCONS};
    for (size_t i = 0; i < std::size(counts); ++i)
        *counts[i] = std::max(load_i32(head.data() + 2 + 4 * i), 0);
    // This table and the four arrays per variable get space even at count 0; the other tables are
    // allocated only when they have entries.
    RCLCOM.atable = allocate(RCLCOM.NATAB * kAtabBytes);
    if (RCLCOM.NLTAB > 0) RCLCOM.ltable = allocate(RCLCOM.NLTAB * kLtabBytes);
    if (RCLCOM.NNAME > 0) RCLCOM.names = allocate(RCLCOM.NNAME * kNameEntryBytes);
    if (RCLCOM.NMD1 + RCLCOM.NMD2 > 0)
        RCLCOM.mdcodes = allocate((RCLCOM.NMD1 + RCLCOM.NMD2) * kMdEntryBytes);
    if (RCLCOM.NRSET > 0) RCLCOM.reset = allocate(RCLCOM.NRSET * 4);
    if (RCLCOM.NCONS > 0) RCLCOM.constants = allocate(RCLCOM.NCONS * 4);
    RCLCOM.variables = allocate(RCLCOM.NVAR * 2);
    RCLCOM.slots_a = allocate(RCLCOM.NVAR * 2);
    RCLCOM.slots_b = allocate(RCLCOM.NVAR * 2);
    RCLCOM.values = allocate(RCLCOM.NVAR * 4);
    RCLTAB(W, RCLCOM.variables, RCLCOM.atable, RCLCOM.ltable, RCLCOM.names, RCLCOM.mdcodes,
           RCLCOM.reset, RCLCOM.constants, RCLCOM.values);
}

void RCLTAB(Workspace& W, int32_t variables, int32_t atable, int32_t ltable, int32_t names,
            int32_t mdcodes, int32_t reset, int32_t constants, int32_t values) {
    read_block(W, variables, RCLCOM.NVAR * 2);
    struct Block {
        int32_t count, word, bytes;
    };
    // Listed in the order RCWRIT writes them. A table of count 0 has no record, and reading one
    // for it would take the next table's data.
    const Block blocks[] = {{RCLCOM.NATAB, atable, kAtabBytes},
                            {RCLCOM.NLTAB, ltable, kLtabBytes},
                            {RCLCOM.NNAME, names, kNameEntryBytes},
                            {RCLCOM.NMD1 + RCLCOM.NMD2, mdcodes, kMdEntryBytes},
                            {RCLCOM.NRSET, reset, 4},
                            {RCLCOM.NCONS, constants, 4}};
    for (const Block& b : blocks)
        if (b.count > 0) read_block(W, b.word, b.count * b.bytes);
    // Kept for a later opening of the step (an output pass reads the cases again); the main
    // program deletes it when the step ends.
    UCLOSE(kProgramUnit, 'K');
    // Every load starts with all variable values at zero bytes.
    if (RCLCOM.NVAR > 0) std::fill_n(W.bytes(values, RCLCOM.NVAR * 4), RCLCOM.NVAR * 4, 0);
}

}  // namespace korva
