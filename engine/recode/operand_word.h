// Operand words of the compiled recode program: a signed 16-bit index in the high half, a
// second byte that marks branch-target kinds, and an area in the low byte that says what the
// index addresses. OPWORD/OPWRD2/OPPACK build them, OPSPLT/OPINDX/OPAREA take them apart.
#pragma once

#include <cstdint>

namespace korva {

// Areas of an operand word (its low byte).
inline constexpr int32_t kAreaConstant = 0;  // constant cell; at compile time a lower-end cell
inline constexpr int32_t kAreaV = 1;         // value of a V variable
inline constexpr int32_t kAreaR = 2;         // value of an R variable
inline constexpr int32_t kAreaMd1Step = 4;   // added to a variable area for its MD1 code
inline constexpr int32_t kAreaMd2Step = 8;   // added to a variable area for its MD2 code
inline constexpr int32_t kAreaUpperConstant = 16;  // upper-end constant cell (compile time only)
inline constexpr int32_t kAreaScratch = 32;        // executor scratch cell

// Kinds of a label value or branch target (low half of a label value, second byte of a
// condition header target).
inline constexpr int32_t kTargetInstruction = 0;
inline constexpr int32_t kTargetCondition = 1;
inline constexpr int32_t kTargetUnresolved = 2;

// OPWORD: index x 65536 + area; the index keeps its low 16 bits, the area its low byte.
constexpr int32_t OPWORD(int32_t index, int32_t area) {
    return static_cast<int32_t>((static_cast<uint32_t>(index) << 16) |
                                (static_cast<uint32_t>(area) & 0xffu));
}

// OPWRD2: high x 65536 + (low modulo 65536).
constexpr int32_t OPWRD2(int32_t low, int32_t high) {
    return static_cast<int32_t>((static_cast<uint32_t>(high) << 16) |
                                (static_cast<uint32_t>(low) & 0xffffu));
}

// OPINDX: the signed index half of word.
constexpr int32_t OPINDX(int32_t word) {
    return static_cast<int16_t>(static_cast<uint32_t>(word) >> 16);
}

// OPAREA: the low byte of word.
constexpr int32_t OPAREA(int32_t word) { return static_cast<int32_t>(word & 0xff); }

// The second byte of word: the target kind of a condition header target.
constexpr int32_t OPKIND(int32_t word) { return static_cast<int32_t>((word >> 8) & 0xff); }

// The low 16 bits of a label value: its kind.
constexpr int32_t label_kind(int32_t value) { return static_cast<int32_t>(value & 0xffff); }

// OPSPLT: index OUT and area OUT of word.
inline void OPSPLT(int32_t word, int32_t& index, int32_t& area) {
    index = OPINDX(word);
    area = OPAREA(word);
}

// OPPACK: index (in/out) := index x 65536 + area.
inline void OPPACK(int32_t& index, int32_t area) { index = OPWORD(index, area); }

}  // namespace korva
