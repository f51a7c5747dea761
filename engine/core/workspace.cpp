// Typed little-endian access to the run's workspace words; see workspace.h.
#include "engine/core/workspace.h"

#include "engine/files/contract.h"
#include "engine/files/little_endian.h"

namespace korva {

// Sizes a zero-filled byte buffer, empty for a negative word count, and reaches it through offset,
// which turns a word and an element, both counted from 1, into a checked byte position.
Workspace::Workspace(int32_t words)
    : words_(words > 0 ? words : 0), bytes_(static_cast<size_t>(words_) * kWordBytes, 0) {}

float Workspace::f32(int32_t w) const { return load_f32(bytes_.data() + offset(w, 1, 4)); }
void Workspace::set_f32(int32_t w, float v) { store_f32(bytes_.data() + offset(w, 1, 4), v); }

// Elements run on past word w: i16(3, 4) starts at byte 8 + 6 = 14, the upper half of word 4.
int16_t Workspace::i16(int32_t w, int32_t i) const {
    return load_i16(bytes_.data() + offset(w, i, 2));
}
void Workspace::set_i16(int32_t w, int32_t i, int16_t v) {
    store_i16(bytes_.data() + offset(w, i, 2), v);
}
unsigned char Workspace::byte(int32_t w, int32_t i) const {
    return static_cast<unsigned char>(bytes_[offset(w, i, 1)]);
}
void Workspace::set_byte(int32_t w, int32_t i, unsigned char v) {
    bytes_[offset(w, i, 1)] = static_cast<char>(v);
}

TextRef Workspace::text(int32_t w, int32_t n) {
    // Returns before offset runs, so w goes unchecked when the length is zero or negative.
    if (n <= 0) return TextRef();
    return TextRef(bytes_.data() + offset(w, 1, 1, n), n);
}
TextView Workspace::text(int32_t w, int32_t n) const {
    if (n <= 0) return TextView();
    return TextView(bytes_.data() + offset(w, 1, 1, n), n);
}


}  // namespace korva
