// Filling, moving and squeezing fixed-length fields; see text_edit.h.
#include "engine/core/text_edit.h"

#include <algorithm>
#include <string>

namespace korva {

void FILCHR(char c, TextRef text, int from, int to) {
    if (to >= from) text.sub(from, to - from + 1).fill(c);
}

int MOVFLD(TextView src, int ps, int ls, TextRef dst, int pd, int ld, char fill, int mode) {
    // Checked before the lengths are cast to size_t, where -1 would turn into a huge string size.
    if (ls < 0 || ld < 0) return 2;
    // A copy of the source lets the fields overlap; characters outside src read as blanks.
    std::string from(static_cast<size_t>(ls), kBlank);
    for (int i = 0; i < ls; ++i) from[static_cast<size_t>(i)] = src(ps + i);
    const auto put = [&](int col, char c) { dst.set(pd + col, c); };  // col from 0
    // Only the first source character counts as a sign; a '-' behind leading blanks is moved like
    // any other character.
    const bool negative = ls > 0 && from[0] == '-';
    if (ld >= ls) {
        const int pad = ld - ls;
        for (int col = 0; col < pad; ++col) put(col, fill);
        // With "-12", width 5 and fill '0', pad is 2: the sign goes to column 0, the fill replaces
        // it at column 2, and the digits follow, giving "-0012". With pad 0 both columns coincide
        // and the fill would erase the sign, hence the pad > 0 test.
        if (mode < 0 && negative && pad > 0) {
            put(0, '-');
            put(pad, fill);
            for (int i = 1; i < ls; ++i) put(pad + i, from[static_cast<size_t>(i)]);
        } else {
            for (int i = 0; i < ls; ++i) put(pad + i, from[static_cast<size_t>(i)]);
        }
        return 0;
    }
    // Every dropped character is checked before the first put, so result 1 leaves dst untouched. A
    // kept sign moves the checked window one to the right: "-0512" into 3 columns checks '0' and
    // '5', and the '5' refuses the move.
    const int drop = ls - ld;
    const bool keep_sign = mode <= 0 && negative;
    const int first_dropped = keep_sign ? 1 : 0;
    for (int i = first_dropped; i < first_dropped + drop; ++i) {
        const char c = from[static_cast<size_t>(i)];
        if (c != '0' && c != kBlank) return 1;
    }
    if (keep_sign && ld > 0) {
        put(0, '-');
        for (int col = 1; col < ld; ++col) put(col, from[static_cast<size_t>(drop + col)]);
    } else {
        for (int col = 0; col < ld; ++col) put(col, from[static_cast<size_t>(drop + col)]);
    }
    return 0;
}

namespace {

// Squeeze of text(start..start+n-1) dropping blanks; apostrophe-quoted parts are kept whole
// when keep_quotes. Returns the characters kept, -1 for an unclosed quote.
int squeeze_blanks(TextRef text, int start, int n, bool keep_quotes) {
    if (n <= 0) return 0;
    const TextRef range = text.sub(start, n);
    // out is the next position to write and never passes p, so the squeeze can run in place
    // without losing unread characters. An unclosed quote is known only at the end, when the range
    // has already been rewritten.
    int out = 1;
    bool quoted = false;
    for (int p = 1; p <= range.size(); ++p) {
        const char c = range(p);
        if (keep_quotes && c == '\'') quoted = !quoted;
        if (c != kBlank || quoted) range.set(out++, c);
    }
    range.sub(out, range.size() - out + 1).fill(kBlank);
    return quoted ? -1 : out - 1;
}

}  // namespace

int SQZBLK(TextRef text, int start, int n) { return squeeze_blanks(text, start, n, false); }

int SQZBLQ(TextRef text, int start, int n) { return squeeze_blanks(text, start, n, true); }

int SQZRUN(TextRef text, int n, char c) {
    const TextRef range = text.sub(1, n);
    // Here out is the last kept position, so range(out) is the character a repeat is compared
    // with; zero means nothing has been kept yet.
    int out = 0;
    for (int p = 1; p <= range.size(); ++p) {
        const char ch = range(p);
        if (c == '"' ? ch == kBlank : (ch == c && out > 0 && range(out) == c)) continue;
        range.set(++out, ch);
    }
    return out;
}

void TRIMST(TextView text, TextRef result) {
    const int n = std::min(text.trimmed_size(), result.size());
    result.sub(1, n).assign(text.sub(1, n));
    // The blanks go in before the NUL, which would otherwise be overwritten.
    result.sub(n + 1, result.size() - n).fill(kBlank);
    result.set(n + 1, kNul);
}

void CENTXT(TextRef dst, int pos, int w, TextView src, int l) {
    if (w <= 0) return;
    // The field is blanked before src is read, so src must not overlap it.
    dst.sub(pos, w).fill(kBlank);
    const int len = std::clamp(l, 0, w);
    dst.sub(pos + (w - len) / 2, len).assign(src.sub(1, len));
}

}  // namespace korva
