// Token scanner: the constant automaton of TOKDFA, quoted-text decoding, GETTOK with its
// error recovery (messages 46 and 47 through PARMSG), and the fatal lexical report LEXERR.
// Number texts are converted by TXTINT and CHREAL of the conversion service.
#include "engine/core/token_scanner.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "engine/core/keyword_reader.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/number_text.h"
#include "engine/core/print_service.h"
#include "engine/core/text_chars.h"
#include "engine/files/formatted_io.h"
#include "platform/console.h"
#include "platform/process_stop.h"

namespace korva {

TokcomRecord TOKCOM;

float TokcomRecord::real_value() const { return std::bit_cast<float>(value); }

namespace {

constexpr int kDfaStates = 29;
constexpr char kLineFeed = '\n';

// Message numbers of the scanner.
constexpr int32_t kMsgUnclosedQuote = 46;
constexpr int32_t kMsgBadCharacter = 47;
constexpr int32_t kMsgLexOne = 212;
constexpr int32_t kMsgLexTwo = 213;
constexpr int32_t kMsgLexPair = 214;
constexpr int32_t kMsgLexEnd = 215;
// The stop text of a lexical failure; the fatal stop is not used.
constexpr std::string_view kLexStopText = "16";

struct Dfa {
    std::array<std::array<uint8_t, 256>, kDfaStates + 1> next{};  // 0 = no transition
    std::array<int8_t, kDfaStates + 1> accept{};                  // 0 = not accepting
};

constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }
constexpr bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The automaton as a dense table: state 1 starts; states 20, 21 and 27 take the transitions of
// state 18 for characters they have none of their own for.
constexpr Dfa build_dfa() {
    Dfa d;
    constexpr int8_t accepts[kDfaStates + 1] = {0,  0,  22, 20, 21, 11, 12, 16, 19, 13,
                                                10, 14, 17, 3,  15, 9,  7,  8,  5,  18,
                                                2,  1,  4,  6,  0,  0,  0,  5,  5,  4};
    for (int s = 0; s <= kDfaStates; ++s) d.accept[s] = accepts[s];
    auto& s1 = d.next[1];
    s1['\n'] = 2;
    s1['$'] = 3;
    s1['&'] = 4;
    s1['('] = 5;
    s1[')'] = 6;
    s1['*'] = 7;
    s1['+'] = 8;
    s1[','] = 9;
    s1['-'] = 10;
    s1['.'] = 11;
    s1['/'] = 12;
    s1[':'] = 14;
    s1['<'] = 15;
    s1['='] = 16;
    s1['>'] = 17;
    s1['\\'] = 19;
    s1['\''] = 24;
    for (int c = 0; c < 256; ++c) {
        if (is_digit(c)) {
            s1[c] = 13;
            d.next[11][c] = 22;
            d.next[13][c] = 13;
            d.next[18][c] = 18;
            d.next[20][c] = 20;
            d.next[21][c] = 21;
            d.next[22][c] = 22;
            d.next[25][c] = 29;
            d.next[26][c] = 29;
            d.next[27][c] = 21;
            d.next[28][c] = 20;
            d.next[29][c] = 29;
        }
        if (is_letter(c)) {
            s1[c] = 18;
            d.next[18][c] = 18;
            d.next[28][c] = 18;
        }
        if ((c >= 32 && c <= 38) || (c >= 40 && c <= 126) || (c >= 128 && c <= 253)) {
            d.next[24][c] = 24;
        }
    }
    s1['R'] = 27;
    s1['V'] = 28;
    d.next[13]['.'] = 22;
    d.next[18]['$'] = 18;
    d.next[18]['_'] = 18;
    d.next[22]['E'] = 25;
    d.next[22]['e'] = 25;
    d.next[23]['\''] = 24;
    d.next[24]['\''] = 23;
    d.next[25]['+'] = 26;
    d.next[25]['-'] = 26;
    d.next[28]['$'] = 18;
    d.next[28]['_'] = 18;
    for (int s : {20, 21, 27}) {
        for (int c = 0; c < 256; ++c) {
            if (d.next[s][c] == 0) d.next[s][c] = d.next[18][c];
        }
    }
    return d;
}

constexpr Dfa kDfa = build_dfa();

char at(const StatementText& st, int32_t column) {
    return column >= 1 && column <= kStatementSize ? st[column - 1] : '\0';
}

// Copies statement(first..last) into a token text, cut at 254 characters, then a NUL.
void copy_token(TokenText& text, const StatementText& st, int32_t first, int32_t last) {
    int32_t n = 0;
    for (int32_t p = first; p <= last && n < kTokenTextSize - 1; ++p) text[n++] = at(st, p);
    text[n] = '\0';
    for (int32_t p = n + 1; p < kTokenTextSize; ++p) text[p] = ' ';
}

void set_text(TokenText& text, std::string_view s) {
    text.fill(' ');
    size_t n = std::min(s.size(), size_t(kTokenTextSize - 1));
    s.copy(text.data(), n);
    text[n] = '\0';
}

// True once the scan has passed the statement's end: the LF was the last token returned, or
// the text holds no LF before its NUL. No character beyond that point is examined.
bool past_end(const StatementText& st, int32_t column) {
    if (column >= 2 && at(st, column - 1) == kLineFeed) return true;
    int32_t p = column;
    while (at(st, p) == ' ' || at(st, p) == '\t') ++p;
    return at(st, p) == '\0';
}

// The current token's text from offset skip up to its NUL, as a field for the conversions.
TextView token_field(int skip) {
    return TextView(TOKCOM.text.data(), kTokenTextSize).until_nul().substr(size_t(skip));
}

// The number of a V or R token. One past the 32-bit range is kept as the largest number rather
// than wrapped, so that the statement reports it as out of range instead of naming another
// variable (V4294967297 would otherwise be V1).
int32_t variable_number(TextView digits) {
    constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
    int64_t v = 0;
    for (int p = 1; p <= digits.size() && ISDIG(digits(p)); ++p)
        v = std::min(kLargest, v * 10 + (digits(p) - '0'));
    return static_cast<int32_t>(v);
}

int32_t end_token() {
    set_text(TOKCOM.text, "\n");
    TOKCOM.value = -1;
    return kTokEnd;
}

}  // namespace

bool ISLET(char c) { return is_letter(static_cast<unsigned char>(c)); }

int32_t TOKDFA(TokenText& text, const StatementText& statement, int32_t& column) {
    while (at(statement, column) == ' ' || at(statement, column) == '\t') ++column;
    const int32_t start = column;
    int32_t state = 1;
    int32_t best = -1;
    int32_t last = start;
    while (column >= 1 && column <= kStatementSize) {
        const auto c = static_cast<unsigned char>(statement[column - 1]);
        const int next = kDfa.next[state][c];
        if (next == 0) break;
        state = next;
        if (kDfa.accept[state] != 0) {
            best = kDfa.accept[state];
            last = column;
        }
        ++column;
    }
    copy_token(text, statement, start, last);
    if (best == -1) column = start + 1;
    return best;
}

bool QSTRNG(TokenText& text, const StatementText& statement, int32_t& column) {
    int32_t p = column;
    while (at(statement, p) == ' ') ++p;
    if (at(statement, p) != '\'') {
        set_text(text, "");
        return false;
    }
    int32_t n = 0;
    for (++p; p <= kStatementSize && statement[p - 1] != '\0'; ++p) {
        char c = statement[p - 1];
        if (c == '\'') {
            if (at(statement, p + 1) != '\'') {
                text[std::min(n, kTokenTextSize - 1)] = '\0';
                column = p + 1;
                return true;
            }
            ++p;  // a doubled apostrophe stands for one
        }
        if (n < kTokenTextSize - 1) text[n++] = c;
    }
    set_text(text, "");
    return false;
}

int32_t GETTOK() {
    StatementText& st = STMCOM.text;
    int32_t& column = STMCOM.column;
    if (past_end(st, column)) return end_token();
    const int32_t start = column;
    int32_t code = TOKDFA(TOKCOM.text, st, column);
    if (code == -1) {
        int32_t first = start;
        while (at(st, first) == ' ' || at(st, first) == '\t') ++first;
        if (at(st, first) == '\'') {
            report_parameter_message(kMsgUnclosedQuote);
            column = first;
            while (at(st, column) != kLineFeed && at(st, column) != '\0') ++column;
            set_text(TOKCOM.text, "");
            TOKCOM.value = -1;
            return kTokQuoted;
        }
        report_parameter_message(kMsgBadCharacter);
        while (code == -1) {
            if (past_end(st, column)) return end_token();
            code = TOKDFA(TOKCOM.text, st, column);
        }
    }
    switch (code) {
        case kTokQuoted: {
            int32_t from = start;
            QSTRNG(TOKCOM.text, st, from);
            TOKCOM.value = -1;
            break;
        }
        case kTokInteger:
            TOKCOM.value = TXTINT(token_field(0));
            break;
        case kTokRNumber:
        case kTokVNumber:
            TOKCOM.value = variable_number(token_field(1));
            break;
        case kTokReal:
            TOKCOM.value = std::bit_cast<int32_t>(CHREAL(token_field(0)));
            break;
        default:
            TOKCOM.value = -1;
    }
    return code;
}

void LEXERR(int32_t kind, int32_t a, int32_t b) {
    switch (kind) {
        case 3:
            write_message(kResultsUnit, kMsgLexPair, {a, b});
            break;
        case 2:
            write_message(kResultsUnit, kMsgLexTwo, {b, a});
            break;
        case 4:
            break;
        default:
            write_message(kResultsUnit, kMsgLexOne, {a});
    }
    write_message(kResultsUnit, kMsgLexEnd, {});
    EEND();
    console_line(kLexStopText);
    process_stop(kExitFatal);
}

}  // namespace korva
