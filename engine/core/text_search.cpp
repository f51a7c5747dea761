// Comparing and searching fixed-length texts; see text_search.h.
#include "engine/core/text_search.h"

#include <algorithm>

#include "engine/core/text_chars.h"

namespace korva {

// The 64-bit bound keeps a huge n from costing more than the longer remainder: sizes 3 and 5
// compared from 1 stop after max(2, 4) + 1 = 5 positions.
int CMPTXT(TextView a, int pa, TextView b, int pb, int n) {
    // Past the end of both texts every position reads as a blank, so nothing more can differ.
    const int64_t last =
        std::min<int64_t>(n, std::max<int64_t>(int64_t{a.size()} - pa, int64_t{b.size()} - pb) + 1);
    for (int i = 0; i < last; ++i) {
        const int ca = a.code(pa + i);
        const int cb = b.code(pb + i);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
}

int CMPSGN(TextView a, int pa, TextView b, int pb, int n) {
    const int r = CMPTXT(a, pa, b, pb, n);
    // Only the two first characters decide the turn. "-5" against "-3" gives 1 from the codes,
    // returned as -1.
    return (a(pa) == '-' && b(pb) == '-') ? -r : r;
}

int FNDSUB(TextView text, int start, int n, TextView sub, int sp, int sl) {
    if (start <= 0 || sp <= 0 || sl > n) return 0;
    // Answered before the text's size is looked at, so start may lie past its end here.
    if (sl <= 0) return start;
    // A match lies wholly inside the text as well as inside the range.
    const int64_t last = std::min<int64_t>(int64_t{start} + n - sl, int64_t{text.size()} - sl + 1);
    // With 6 characters, start 1, n 100 and sl 2, last is min(99, 5) = 5. A start at 6 would let
    // the blank read past the end complete a match.
    for (int p = start; p <= last; ++p) {
        if (CMPTXT(text, p, sub, sp, sl) == 0) return p;
    }
    return 0;
}

int FNDSET(TextView set, int k, TextView text, int from, int to, int& pos) {
    const TextView members = set.sub(1, k);
    if (from > to || from <= 0) return k + 1;
    // An apostrophe in the set has to be found itself, so it can't also switch quoting on and off.
    const bool skip_quotes = members.str().find('\'') == std::string_view::npos;
    // Quoting is counted from the range's start, not the text's: a range that begins inside a
    // quoted part takes the closing apostrophe for an opening one. An apostrophe without a partner
    // hides the rest of the range.
    bool quoted = false;
    for (int p = from; p <= std::min(to, text.size()); ++p) {
        const char c = text(p);
        if (skip_quotes && c == '\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        const size_t at = members.str().find(c);
        if (at != std::string_view::npos) {
            pos = p;
            return static_cast<int>(at) + 1;
        }
    }
    return k + 1;
}

int FNDI2(std::span<const int16_t> array, int n, int16_t v) {
    const int m = std::min<int>(n, static_cast<int>(array.size()));
    for (int i = 0; i < m; ++i) {
        if (array[static_cast<size_t>(i)] == v) return i + 1;
    }
    return 0;
}

int FNDNE(TextView text, int start, int n) {
    // The end is taken from start as given, before the loop lifts it to 1: start -1 with n 3 gives
    // last 1, so just position 1 is tested.
    const int64_t last = std::min<int64_t>(int64_t{start} + n - 1, text.size());
    for (int p = std::max(start, 1); p <= last; ++p) {
        if (text(p) != kBlank) return p;
    }
    return 0;
}

int FSTNB(TextView text, int from, int to) {
    if (to < from) return from;
    const int p = FNDNE(text, from, to - from + 1);
    return p == 0 ? to + 1 : p;
}

int LSTNB(TextView text, int n) {
    if (n <= 1) return n;
    // Position 1 needs no test, since a text with its last non-blank there and an all-blank one
    // both give 1.
    for (int p = std::min(n, text.size()); p >= 2; --p) {
        if (text(p) != kBlank) return p;
    }
    return 1;
}

int32_t HEXINT(TextView text) {
    int p = 1;
    while (p <= text.size() && text(p) == kBlank) ++p;
    // Unsigned, so that a ninth digit pushes the first out instead of overflowing: "123456789"
    // leaves 0x23456789.
    uint32_t value = 0;
    for (; p <= text.size() && ISHEX(text(p)); ++p) {
        const char c = text(p);
        // Setting bit 0x20 turns an upper case letter into lower case: 'F' becomes 'f', and 'f' -
        // 'a' + 10 is 15.
        const uint32_t digit = ISDIG(c) ? c - '0' : (c | 0x20) - 'a' + 10;
        value = value * 16u + digit;
    }
    return static_cast<int32_t>(value);
}

}  // namespace korva
