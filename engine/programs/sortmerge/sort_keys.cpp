// The key table and the comparison of records by it.
#include "engine/programs/sortmerge/sort_keys.h"

namespace korva {

// Records are ordered by the keys in SRTCOM, in two steps: key_prefix packs the leading key bytes
// into a number that sort_load compares first, and CMPREC walks the key bytes when prefixes tie
// and prefix_decides is false. Both fetch bytes through key_byte, so they agree as long as the
// keys stay unchanged during a sort.
SrtcomRecord SRTCOM;

namespace {

constexpr int32_t kPrefixBytes = 8;

// Code of byte i (0-based) of key k in a record, beyond its end 0.
inline unsigned key_byte(const char* text, int32_t length, int32_t k, int32_t i) {
    const int32_t at = SRTCOM.kpos[size_t(k)] - 1 + i;
    return at >= 0 && at < length ? static_cast<unsigned char>(text[at]) : 0u;
}

}  // namespace

int32_t CMPREC(const char* a, int32_t la, const char* b, int32_t lb) {
    for (int32_t k = 0; k < SRTCOM.nkeys; ++k) {
        const int32_t n = SRTCOM.klen[size_t(k)];
        for (int32_t i = 0; i < n; ++i) {
            const unsigned x = key_byte(a, la, k, i);
            const unsigned y = key_byte(b, lb, k, i);
            if (x != y) return x < y ? -SRTCOM.kord[size_t(k)] : SRTCOM.kord[size_t(k)];
        }
    }
    return 0;
}

uint64_t key_prefix(const char* text, int32_t length) {
    uint64_t prefix = 0;
    int32_t taken = 0;
    for (int32_t k = 0; k < SRTCOM.nkeys && taken < kPrefixBytes; ++k) {
        const int32_t n = SRTCOM.klen[size_t(k)];
        for (int32_t i = 0; i < n && taken < kPrefixBytes; ++i, ++taken) {
            unsigned c = key_byte(text, length, k, i);
            // Descending, 'A' (65) becomes 190 and 'B' (66) 189, so B has the smaller number and
            // comes first.
            if (SRTCOM.kord[size_t(k)] < 0) c = 255u - c;
            prefix = prefix << 8 | c;
        }
    }
    // Three key bytes are shifted up by 40 bits; with none taken the shift would be 64, undefined
    // for this type.
    return taken == 0 ? 0 : prefix << (8 * (kPrefixBytes - taken));
}

bool prefix_decides() {
    int32_t total = 0;
    for (int32_t k = 0; k < SRTCOM.nkeys; ++k) total += SRTCOM.klen[size_t(k)];
    return total <= kPrefixBytes;
}

}  // namespace korva
