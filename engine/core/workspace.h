// The run's workspace: an array of 4-byte words, addressed from word 1, holding 32-bit integers,
// 4-byte reals, arrays of 16-bit integers and bytes, and texts. Every access is a little-endian
// byte copy, so integers and reals share words without aliasing questions. An index outside the
// array is a programming fault and stops the process at once rather than touching other memory.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/files/contract.h"
#include "engine/files/fixed_text.h"
#include "engine/files/little_endian.h"

namespace korva {

class Workspace {
public:
    static constexpr int32_t kRunWords = 20480;  // words the dispatcher gives each program run
    static constexpr int kWordBytes = 4;

    explicit Workspace(int32_t words = kRunWords);

    int32_t words() const { return words_; }

    // Word w (from 1) as an integer or a real.
    int32_t i32(int32_t w) const { return load_i32(bytes_.data() + offset(w, 1, 4)); }
    void set_i32(int32_t w, int32_t v) { store_i32(bytes_.data() + offset(w, 1, 4), v); }
    float f32(int32_t w) const;
    void set_f32(int32_t w, float v);

    // Element i (from 1) of the array of 16-bit integers or bytes that starts at word w.
    int16_t i16(int32_t w, int32_t i) const;
    void set_i16(int32_t w, int32_t i, int16_t v);
    unsigned char byte(int32_t w, int32_t i) const;
    void set_byte(int32_t w, int32_t i, unsigned char v);

    // The n characters that start at word w.
    TextRef text(int32_t w, int32_t n);
    TextView text(int32_t w, int32_t n) const;

    // The n bytes that start at word w, for loads and stores of other widths.
    unsigned char* bytes(int32_t w, int32_t n) {
        return reinterpret_cast<unsigned char*>(bytes_.data() + offset(w, 1, 1, n));
    }
    const unsigned char* bytes(int32_t w, int32_t n) const {
        return reinterpret_cast<const unsigned char*>(bytes_.data() + offset(w, 1, 1, n));
    }

private:
    // Byte offset of element i (size bytes each) of the array at word w, checked to fit.
    // Inline: the case reader makes several checked fetches per case.
    size_t offset(int32_t w, int64_t i, int size, int64_t count = 1) const {
        const int64_t start = (static_cast<int64_t>(w) - 1) * kWordBytes + (i - 1) * size;
        const int64_t end = start + count * size;
        if (w < 1 || i < 1 || count < 0 || start < 0 ||
            end > static_cast<int64_t>(bytes_.size())) {
            // A caller computed an index outside the workspace: no engine state can be trusted.
            contract_fault("workspace access outside its words");
        }
        return static_cast<size_t>(start);
    }

    int32_t words_;
    std::vector<char> bytes_;
};

}  // namespace korva
