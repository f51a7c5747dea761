// Typed little-endian access to the run's workspace words; see workspace.h.
#include "engine/core/workspace.h"

#include "engine/core/contract.h"
#include "engine/core/little_endian.h"

namespace korva {

Workspace::Workspace(int32_t words)
    : words_(words > 0 ? words : 0), bytes_(static_cast<size_t>(words_) * kWordBytes, 0) {}

size_t Workspace::offset(int32_t w, int64_t i, int size, int64_t count) const {
    const int64_t start = (static_cast<int64_t>(w) - 1) * kWordBytes + (i - 1) * size;
    const int64_t end = start + count * size;
    if (w < 1 || i < 1 || count < 0 || start < 0 || end > static_cast<int64_t>(bytes_.size())) {
        // A caller computed an index outside the workspace: no engine state can be trusted.
        contract_fault("workspace access outside its words");
    }
    return static_cast<size_t>(start);
}

int32_t Workspace::i32(int32_t w) const { return load_i32(bytes_.data() + offset(w, 1, 4)); }
void Workspace::set_i32(int32_t w, int32_t v) { store_i32(bytes_.data() + offset(w, 1, 4), v); }
float Workspace::f32(int32_t w) const { return load_f32(bytes_.data() + offset(w, 1, 4)); }
void Workspace::set_f32(int32_t w, float v) { store_f32(bytes_.data() + offset(w, 1, 4), v); }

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
    if (n <= 0) return TextRef();
    return TextRef(bytes_.data() + offset(w, 1, 1, n), n);
}
TextView Workspace::text(int32_t w, int32_t n) const {
    if (n <= 0) return TextView();
    return TextView(bytes_.data() + offset(w, 1, 1, n), n);
}

unsigned char* Workspace::bytes(int32_t w, int32_t n) {
    return reinterpret_cast<unsigned char*>(bytes_.data() + offset(w, 1, 1, n));
}
const unsigned char* Workspace::bytes(int32_t w, int32_t n) const {
    return reinterpret_cast<const unsigned char*>(bytes_.data() + offset(w, 1, 1, n));
}

}  // namespace korva
