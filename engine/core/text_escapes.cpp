// Backslash escapes of texts; see text_escapes.h.
#include "engine/core/text_escapes.h"

#include "engine/core/text_chars.h"
#include "engine/core/text_search.h"

namespace korva {

namespace {

constexpr int kEscapeCopy = 255;  // ESCCHR reads its text through a copy of this length

}  // namespace

char ESCCHR(TextView text, int& p) {
    const TextView t = text.sub(1, kEscapeCopy);
    const char c = t(p + 1);
    int used = 2;
    char out = c;
    switch (c) {
        case 'n':
            out = '\n';
            break;
        case 't':
            out = '\t';
            break;
        case 'b':
            out = ' ';
            break;
        case '0':
            out = '\0';
            break;
        case 'f':
            out = '\f';
            break;
        case 'd':
            if (ISDIG(t(p + 2)) && ISDIG(t(p + 3)) && ISDIG(t(p + 4))) {
                const int code = (t(p + 2) - '0') * 100 + (t(p + 3) - '0') * 10 + (t(p + 4) - '0');
                if (code <= 255) {
                    out = static_cast<char>(code);
                    used = 5;
                }
            }
            break;
        case 'h':
            if (ISHEX(t(p + 2)) && ISHEX(t(p + 3))) {
                out = static_cast<char>(HEXINT(t.sub(p + 2, 2)));
                used = 4;
            }
            break;
        default:
            break;  // '\\' and every other character stand for themselves
    }
    p += used;
    return out;
}

void ESCTXT(TextView text, TextRef result) {
    int i = 1;
    int o = 1;
    // Escapes only shrink the text, so o never passes i and result may be text itself.
    for (; o <= result.size() && i <= text.size(); ++o) {
        const char c = text(i);
        if (c == kNul) {
            result.set(o++, kNul);
            break;
        }
        if (c == '\\') {
            result.set(o, ESCCHR(text, i));
        } else {
            result.set(o, c);
            ++i;
        }
    }
    result.sub(o, result.size() - o + 1).fill(kBlank);
}

}  // namespace korva
