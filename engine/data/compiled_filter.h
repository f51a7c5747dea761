// FLTCOM, the compiled INCLUDE/EXCLUDE filter: a 609-byte image copied byte for byte between
// the workspace, programs' own slots and this record, with typed access to its fields. Written
// by the filter compiler, the dataset open (variable indexes) and the case reader (loads).
#pragma once

#include <array>
#include <cstdint>

#include "engine/files/little_endian.h"

namespace korva {

inline constexpr int kFilterBytes = 609;  // size of a compiled filter everywhere it is kept
inline constexpr int kFilterTerms = 15;   // terms of one filter statement
// Largest variable number a term holds (its 16-bit field).
inline constexpr int32_t kLargestFilterVariable = 32767;
inline constexpr int kFilterItems = 100;  // values of all terms together

struct FltcomRecord {
    // Byte offsets of the fields.
    static constexpr int kValues = 0;        // 100 x 4-byte real: item values (text: 4 chars)
    static constexpr int kTermCount = 400;   // 16-bit: 0-15, 0 = no filter
    static constexpr int kVarNumbers = 402;  // 15 x 16-bit: variable (R negated)
    static constexpr int kItemCounts = 432;  // 15 x 16-bit: items of the term
    static constexpr int kConnectors = 462;  // 15 chars: 'O' OR or end, 'A' AND
    static constexpr int kItemKinds = 477;   // 100 chars: '0' =, '1' range low, '2' <, '3' >
    static constexpr int kNumberTerms = 577;  // the gap byte: which terms have an item written as a number
    static constexpr int kVarIndexes = 578;  // 15 x 16-bit: the term's dataset entry
    static constexpr int kType = 608;        // 'I' INCLUDE, 'E' EXCLUDE

    std::array<unsigned char, kFilterBytes> bytes{};

    int16_t term_count() const { return load_i16(&bytes[kTermCount]); }
    void set_term_count(int16_t n) { store_i16(&bytes[kTermCount], n); }
    // Term t and item i count from 1.
    int16_t variable(int t) const { return load_i16(&bytes[kVarNumbers + 2 * (t - 1)]); }
    void set_variable(int t, int16_t v) { store_i16(&bytes[kVarNumbers + 2 * (t - 1)], v); }
    int16_t item_count(int t) const { return load_i16(&bytes[kItemCounts + 2 * (t - 1)]); }
    void set_item_count(int t, int16_t n) { store_i16(&bytes[kItemCounts + 2 * (t - 1)], n); }
    char connector(int t) const { return static_cast<char>(bytes[kConnectors + t - 1]); }
    void set_connector(int t, char c) {
        bytes[kConnectors + t - 1] = static_cast<unsigned char>(c);
    }
    char kind(int i) const { return static_cast<char>(bytes[kItemKinds + i - 1]); }
    void set_kind(int i, char c) { bytes[kItemKinds + i - 1] = static_cast<unsigned char>(c); }
    float value(int i) const { return load_f32(&bytes[kValues + 4 * (i - 1)]); }
    void set_value(int i, float v) { store_f32(&bytes[kValues + 4 * (i - 1)], v); }
    // The raw 4 bytes of item i (texts keep their characters there).
    unsigned char* value_bytes(int i) { return &bytes[kValues + 4 * (i - 1)]; }
    int16_t var_index(int t) const { return load_i16(&bytes[kVarIndexes + 2 * (t - 1)]); }
    void set_var_index(int t, int16_t k) { store_i16(&bytes[kVarIndexes + 2 * (t - 1)], k); }
    // The compiler notes that term t has an item written as a number (not a quoted text): bit
    // t-1 for terms 1 to 7, bit 7 for any term from 8 on.
    void note_number_item(int t) {
        bytes[kNumberTerms] = static_cast<unsigned char>(bytes[kNumberTerms] | number_bit(t));
    }
    // Whether term t has an item written as a number. From term 8 on, the gap byte is shared:
    // a term there compares with a number when one of its items' bytes no text holds.
    bool term_has_number(int t) const {
        if ((bytes[kNumberTerms] & number_bit(t)) == 0) return false;
        if (t < 8) return true;
        int first = 1;
        for (int u = 1; u < t; ++u) first += item_count(u);
        for (int i = first; i < first + item_count(t); ++i)
            for (int b = 0; b < 4; ++b) {
                const unsigned char c = bytes[size_t(kValues + 4 * (i - 1) + b)];
                if (c < ' ' || c > '~') return true;
            }
        return false;
    }
    void clear_number_items() { bytes[kNumberTerms] = 0; }
    char type() const { return static_cast<char>(bytes[kType]); }
    void set_type(char c) { bytes[kType] = static_cast<unsigned char>(c); }

private:
    static unsigned char number_bit(int t) { return static_cast<unsigned char>(1u << (t < 8 ? t - 1 : 7)); }
};
extern FltcomRecord FLTCOM;

}  // namespace korva
