// Character access, classes and upper-casing of fixed-length texts; see text_chars.h.
#include "engine/core/text_chars.h"

#include "engine/files/contract.h"

namespace korva {

int ICHARP(TextView text, int p) { return text.code(p); }

void PUTCHR(TextRef text, int p, char c) { text.set(p, c); }

bool ISDIG(char c) { return c >= '0' && c <= '9'; }

bool ISHEX(char c) { return ISDIG(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

char CHCLAS(char c) {
    if (ISDIG(c)) return '0';
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return 'A';
    return c;
}

void PUTBYT(TextRef area, int i, char c) { area.set(i, c); }

void PUTI2(std::span<int16_t> area, int i, int16_t v) {
    if (i < 1 || static_cast<size_t>(i) > area.size()) contract_fault("PUTI2 index");
    area[static_cast<size_t>(i) - 1] = v;
}

void UPCASE(TextView src, TextRef result) {
    const int n = std::min(src.size(), result.size());
    bool quoted = false;
    int p = 1;
    for (; p <= n; ++p) {
        char c = src(p);
        if (c == kNul) break;
        if (c == '\'') {
            quoted = !quoted;
        } else if (!quoted && c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        result.set(p, c);
    }
    // p is now the position of src's NUL, or one past the copied part: the end goes there.
    result.set(p, kNul);
    if (p < result.size()) result.sub(p + 1, result.size() - p).fill(kBlank);
}

}  // namespace korva
