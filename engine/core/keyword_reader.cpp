// Keyword parameter reader: defaults, look-up by four letters, the value readers of each entry
// kind and the store routines, and the parameter-error report with its statement window.
// Statements come from RDSTMT, tokens from GETTOK; messages are catalogue numbers 150-170, 473 and 474.
#include "engine/core/keyword_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/statement_reader.h"
#include "engine/core/syntax_message.h"
#include "engine/files/contract.h"
#include "engine/files/formatted_io.h"

namespace korva {

ParcomRecord PARCOM;
KeycomRecord KEYCOM;

namespace {

// Message numbers of the reader.
enum : int32_t {
    kMsgUnknownKey = 150,
    kMsgChoiceNotWord = 151,
    kMsgRealMissing = 152,
    kMsgSetMissing = 153,
    kMsgVRangeEnd = 154,
    kMsgRRangeEnd = 155,
    kMsgIntRangeEnd = 156,
    kMsgNotInteger = 157,
    kMsgLaterNotReal = 158,
    kMsgFirstNotReal = 159,
    kMsgLaterNotWord = 160,
    kMsgFirstNotWord = 161,
    kMsgTooMany = 167,
    kMsgBadRange = 168,
    kMsgWordNotAllowed = 169,
    kMsgTextTooLong = 170,
    kMsgIntegerTooLarge = 473,
    kMsgIntegerExponent = 474,
    kMsgDecimalComma = 477,
};

// Where the statement window of PARERR switches from the start of the text to the token.
constexpr int32_t kWindowLimit = 80;

int32_t word_at(KeywordTable table, int32_t pos) {
    if (pos < 1 || pos > int32_t(table.size()))
        contract_fault("keyword table shorter than its entries");
    return table[pos - 1];
}

// Length in table words of the entry starting at pos.
int32_t entry_length(KeywordTable table, int32_t pos) {
    switch (word_at(table, pos)) {
        case kKwText:
            return 3;
        case kKwBare:
            return 2 + 2 * word_at(table, pos + 1);
        case kKwChoice:
            return 3 + 2 * word_at(table, pos + 2);
        case kKwInts:
        case kKwReals:
            return 4;
        case kKwSet:
            return 3 + word_at(table, pos + 2);
        default:
            contract_fault("unknown keyword entry kind");
    }
}

// Number of value words of the entry starting at pos.
int32_t value_words(KeywordTable table, int32_t pos) {
    switch (word_at(table, pos)) {
        case kKwInts:
        case kKwReals:
        case kKwSet:
            return word_at(table, pos + 2);
        default:
            return 1;
    }
}

int32_t& value_at(WordArray values, int32_t pos) {
    if (pos < 1 || pos > int32_t(values.size()))
        contract_fault("value array shorter than its table");
    return values[pos - 1];
}

// Characters of a token text before its NUL.
std::string_view token_view(const TokenText& text) {
    const auto nul = std::find(text.begin(), text.end(), '\0');
    return std::string_view(text.data(), size_t(nul - text.begin()));
}

// The four characters of a name word, in memory order.
std::string word_text(int32_t word) {
    std::string t(4, ' ');
    for (int i = 0; i < 4; ++i) t[size_t(i)] = char((uint32_t(word) >> (8 * i)) & 0xffu);
    return t;
}

void next_token() { TOKCOM.code = GETTOK(); }

// A token skipped after an error; the end of statement is never skipped.
void skip_token() {
    if (TOKCOM.code != kTokEnd) next_token();
}

// Negation of a stored R number, which is never beyond the 32-bit range.
int32_t negate(int32_t v) { return static_cast<int32_t>(0u - static_cast<uint32_t>(v)); }

constexpr std::string_view kNul("\0", 1);

// A message with data: its format applied to the items in PRTBUF, the last item a NUL at
// which the printed line ends.
void report_format(int32_t number, std::initializer_list<FormatValue> items) {
    write_text(std::span<char>(PRTBUF.data(), PRTBUF.size()), message_format(number), items);
    PARMSG(PRTBUF);
}

// True when the current token is a word E... written right after the digits of a number, as
// in 1E-5: the scanner takes an exponent only after a decimal point, so the E is left over.
bool exponent_of_integer() {
    const std::string_view text = token_view(TOKCOM.text);
    if (TOKCOM.code != kTokWord || text.empty() || (text[0] != 'E' && text[0] != 'e'))
        return false;
    const int32_t before = STMCOM.column - int32_t(text.size()) - 1;  // 1-based, the character before
    return before >= 1 && before <= kStatementSize && STMCOM.text[size_t(before - 1)] >= '0' &&
           STMCOM.text[size_t(before - 1)] <= '9';
}

// Passes over the exponent of an integer: the word E and its sign and digits, or E5 alone.
void skip_exponent() {
    const bool bare = token_view(TOKCOM.text).size() == 1;
    next_token();
    if (!bare) return;
    if (TOKCOM.code == kTokMinus || TOKCOM.code == kTokPlus) next_token();
    if (TOKCOM.code == kTokInteger) next_token();
}

// True when the current token is digits written right after a comma that follows the number
// of a real keyword, as in CRIT=0,001: a decimal comma, which the statement reads as the end of
// the value (an integer list without parentheses, VARS=1,2, is not one).
bool digits_after_decimal_comma() {
    if (TOKCOM.code != kTokInteger || TOKCOM.entry_kind != kKwReals) return false;
    const int32_t digits = int32_t(token_view(TOKCOM.text).size());
    const int32_t comma = STMCOM.column - digits - 1;  // 1-based, the character before
    if (comma < 2 || comma > kStatementSize || STMCOM.text[size_t(comma - 1)] != ',') return false;
    // The digits before the comma are a number of their own (not the end of V1 in V1,5).
    int32_t at = comma - 1;
    while (at >= 1 && STMCOM.text[size_t(at - 1)] >= '0' && STMCOM.text[size_t(at - 1)] <= '9') --at;
    if (at == comma - 1) return false;
    return at < 1 || !std::isalpha(static_cast<unsigned char>(STMCOM.text[size_t(at - 1)]));
}

// Message 150, naming the token that is no keyword of the table; message 474 for the
// exponent of an integer and 477 for the digits after a decimal comma, which say what to write
// instead.
void report_unknown_key() {
    if (exponent_of_integer())
        report_parameter_message(kMsgIntegerExponent);
    else if (digits_after_decimal_comma())
        report_parameter_message(kMsgDecimalComma);
    else
        report_format(kMsgUnknownKey, {token_view(TOKCOM.text), kNul});
}

// A warning on the statement: the step goes on, its return code as it is.
void report_warning(int32_t number, std::initializer_list<FormatValue> items) {
    write_text(std::span<char>(PRTBUF.data(), PRTBUF.size()), message_format(number), items);
    EBEGIN(1);
    PRTLIN(PRTBUF);
    PARERR();
    EEND();
}

// A keyword that takes a value given again in one statement: the later value is written over
// the earlier one, which the user may not mean (MAXC=2 MAXC=5 reads 5 cases).
void report_repeated_key() {
    const std::string key = word_text(KEYCOM.key);
    report_warning(msg::kKeywordRepeated, {std::string_view(key), kNul});
}

// A word longer than four characters is read by its first four (TAUBB is TAUB): said, since
// the rest of what was written is not read.
void report_word_cut(const TokenText& word, int32_t w) {
    const std::string_view given = token_view(word);
    if (given.size() <= 4) return;
    const std::string key = word_text(KEYCOM.key), read = word_text(w);
    report_warning(msg::kWordReadByFour,
                   {std::string_view(key), given, std::string_view(read), kNul});
}

void report_key_count(int32_t number) {
    const std::string key = word_text(KEYCOM.key);
    report_format(number, {std::string_view(key), KEYCOM.n, kNul});
}

// Stores into the next value word of the current keyword unless its capacity is reached.
void put_next(int32_t v, WordArray slots, WordArray values) {
    if (KEYCOM.i > KEYCOM.n) {
        report_key_count(kMsgTooMany);
        return;
    }
    value_at(values, value_at(slots, KEYCOM.k) + KEYCOM.i - 1) = v;
    ++KEYCOM.i;
}

void range_loop(int32_t low, int32_t high, WordArray slots, WordArray values) {
    if (low > high) {
        report_format(kMsgBadRange, {kNul});
        return;
    }
    for (int64_t v = low; v <= high; ++v) {
        if (KEYCOM.i > KEYCOM.n) {
            report_key_count(kMsgTooMany);
            return;
        }
        put_next(KEYCOM.sign == 1 ? negate(int32_t(v)) : int32_t(v), slots, values);
    }
}

// Position (from 1) of word among count words of the table starting at first, each stride apart.
int32_t find_word(int32_t word, KeywordTable table, int32_t first, int32_t count, int32_t stride) {
    for (int32_t i = 0; i < count; ++i) {
        if (word_at(table, first + i * stride) == word) return i + 1;
    }
    return 0;
}

void report_word_not_allowed(int32_t w) {
    const std::string key = word_text(KEYCOM.key);
    const std::string word = word_text(w);
    report_format(kMsgWordNotAllowed, {std::string_view(key), std::string_view(word), kNul});
}

void put_text(TextView value, WordArray slots, WordArray values, std::span<char> strarea) {
    const std::string_view text = value.until_nul();
    int32_t len = int32_t(text.size());
    if (len > KEYCOM.n) {
        report_key_count(kMsgTextTooLong);
        len = KEYCOM.n;
    }
    if (KEYCOM.s < 1 || KEYCOM.s + KEYCOM.n - 1 > int32_t(strarea.size()))
        contract_fault("string area shorter than the table's texts");
    value_at(values, value_at(slots, KEYCOM.k)) = KEYCOM.s;
    std::fill_n(strarea.begin() + (KEYCOM.s - 1), KEYCOM.n, ' ');
    std::copy_n(text.begin(), len, strarea.begin() + (KEYCOM.s - 1));
}

bool is_number(int32_t code) {
    return code == kTokInteger || code == kTokVNumber || code == kTokRNumber || code == kTokReal;
}

// A "-" or "+" token is taken as the sign of what follows (-1 or 1), and skipped.
int32_t take_sign() {
    if (TOKCOM.code != kTokMinus && TOKCOM.code != kTokPlus) return 1;
    const int32_t sign = TOKCOM.code == kTokMinus ? -1 : 1;
    next_token();
    return sign;
}

// True when the current token is an integer; otherwise message is reported and the token
// skipped.
bool integer_or_report(int32_t message) {
    if (TOKCOM.code == kTokInteger) return true;
    if (message == kMsgNotInteger) {
        // A number with decimals is named: the value itself is what must change.
        const std::string named =
            TOKCOM.code == kTokReal ? ", not " + std::string(token_view(TOKCOM.text)) : "";
        report_format(message, {std::string_view(named), kNul});
    } else {
        report_parameter_message(message);
    }
    skip_token();
    return false;
}

// The digits of the current integer token as a number, held at one past the 32-bit range once
// it is beyond it (the token's value word has wrapped by then).
int64_t integer_magnitude() {
    constexpr int64_t kBeyond = int64_t(1) << 32;
    int64_t v = 0;
    for (char c : token_view(TOKCOM.text)) v = std::min(kBeyond, v * 10 + (c - '0'));
    return v;
}

// The current integer token with its sign, when the result fits a parameter's 32-bit word;
// otherwise message 473 is reported under the token and nothing is returned.
std::optional<int32_t> signed_integer(int32_t sign) {
    const int64_t v = sign < 0 ? -integer_magnitude() : integer_magnitude();
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
        return int32_t(v);
    report_parameter_message(kMsgIntegerTooLarge);
    return std::nullopt;
}

// The current number token as a real: integers (all their digits), V and R numbers are
// converted.
float number_value() {
    if (TOKCOM.code == kTokReal) return TOKCOM.real_value();
    if (TOKCOM.code == kTokInteger) return float(integer_magnitude());
    return float(TOKCOM.value);
}

// A raw text value: the token's text and the statement's characters up to the next ",",
// blank or end of statement; the column moves past them.
std::string raw_text_value() {
    std::string value(token_view(TOKCOM.text));
    int32_t& col = STMCOM.column;
    while (col <= kStatementSize) {
        const char c = STMCOM.text[col - 1];
        if (c == ',' || c == ' ' || c == '\n' || c == '\0') break;
        value.push_back(c);
        ++col;
    }
    return value;
}

void read_text_value(WordArray slots, WordArray values, std::span<char> strarea) {
    EXPECT(kTokEquals);
    if (TOKCOM.code == kTokQuoted) {
        PUTSTQ(token_view(TOKCOM.text), slots, values, strarea);
    } else if (TOKCOM.code == kTokEnd) {
        // "=" ends the statement: the keyword gets an empty text.
        PUTSTR(TextView(), slots, values, strarea);
        return;
    } else {
        PUTSTR(raw_text_value(), slots, values, strarea);
    }
    next_token();
}

void read_int_list(WordArray slots, WordArray values) {
    EXPECT(kTokEquals);
    if (TOKCOM.code != kTokLParen) {
        RDINUM(slots, values);
        return;
    }
    next_token();
    RDILST(slots, values);
    EXPECT(kTokRParen);
}

void read_real_value(WordArray slots, WordArray values) {
    EXPECT(kTokEquals);
    if (TOKCOM.code == kTokLParen) {
        next_token();
        RDREAL(slots, values);
        EXPECT(kTokRParen);
        return;
    }
    if (!is_number(TOKCOM.code) && TOKCOM.code != kTokMinus && TOKCOM.code != kTokPlus) {
        report_parameter_message(kMsgRealMissing);
        skip_token();
        return;
    }
    float factor = float(take_sign());
    if (!is_number(TOKCOM.code)) {
        // A sign without a number stores nothing; the token may be the next keyword.
        report_parameter_message(kMsgRealMissing);
        return;
    }
    if (TOKCOM.code == kTokRNumber) factor = -1.0f;
    PUTREA(factor * number_value(), slots, values);
    next_token();
}

void read_set_value(KeywordTable table, WordArray slots, WordArray values) {
    EXPECT(kTokEquals);
    if (TOKCOM.code == kTokLParen) {
        next_token();
        RDWORD(table, slots, values);
        EXPECT(kTokRParen);
    } else if (TOKCOM.code == kTokWord) {
        PUTSET(TOKCOM.text, table, slots, values);
        next_token();
    } else {
        report_parameter_message(kMsgSetMissing);
        skip_token();
    }
}

void read_choice_value(KeywordTable table, WordArray slots, WordArray values) {
    EXPECT(kTokEquals);
    if (TOKCOM.code == kTokWord) {
        PUTCHO(TOKCOM.text, table, slots, values);
        next_token();
    } else {
        report_parameter_message(kMsgChoiceNotWord);
        skip_token();
    }
}

}  // namespace

void PRMRST() { PARCOM = ParcomRecord{}; }

void PARUNT(int32_t unit, int32_t listing_unit) {
    PARCOM.statement_unit = unit;
    PARCOM.listing_unit = listing_unit;
}

void PARDEF(KeywordTable table, WordArray slots, int32_t n, WordArray values,
            std::span<char> strarea) {
    int32_t v = 1;
    int32_t p = 1;
    int32_t j = 1;
    for (int32_t k = 1; k <= n; ++k) {
        value_at(slots, k) = v;
        const int32_t words = value_words(table, j);
        switch (word_at(table, j)) {
            case kKwBare:
                value_at(values, v) = word_at(table, j + 3);
                break;
            case kKwChoice:
                value_at(values, v) = word_at(table, j + 4);
                break;
            case kKwInts:
            case kKwReals:
                for (int32_t w = 0; w < words; ++w) value_at(values, v + w) = word_at(table, j + 3);
                break;
            case kKwSet:
                for (int32_t w = 0; w < words; ++w) value_at(values, v + w) = 0;
                break;
            case kKwText: {
                const int32_t maxlen = word_at(table, j + 2);
                if (p + maxlen - 1 > int32_t(strarea.size()))
                    contract_fault("string area shorter than the table's texts");
                value_at(values, v) = 0;
                std::fill_n(strarea.begin() + (p - 1), maxlen, ' ');
                p += maxlen;
                break;
            }
        }
        v += words;
        j += entry_length(table, j);
    }
}

void KEYFND(const TokenText& text, int32_t& kind, bool& found, KeywordTable table, int32_t n) {
    KEYCOM.key = key_word(token_view(text).substr(0, 4));
    int32_t j = 1;
    KEYCOM.s = 1;
    KEYCOM.i = 1;
    KEYCOM.n = 1;
    found = false;
    for (int32_t k = 1; k <= n; ++k) {
        KEYCOM.start = j;
        KEYCOM.k = k;
        kind = word_at(table, j);
        if (kind == kKwBare) {
            const int32_t pos = find_word(KEYCOM.key, table, j + 2, word_at(table, j + 1), 2);
            if (pos > 0) {
                KEYCOM.j = j + 2 + 2 * (pos - 1);
                found = true;
                return;
            }
        } else if (word_at(table, j + 1) == KEYCOM.key) {
            KEYCOM.j = j;
            if (kind != kKwChoice) KEYCOM.n = word_at(table, j + 2);
            found = true;
            return;
        } else if (kind == kKwText) {
            KEYCOM.s += word_at(table, j + 2);
        }
        j += entry_length(table, j);
    }
}

void PUTBAR(KeywordTable table, WordArray slots, WordArray values) {
    value_at(values, value_at(slots, KEYCOM.k)) = word_at(table, KEYCOM.j + 1);
}

void PUTREA(float value, WordArray slots, WordArray values) {
    put_next(real_word(value), slots, values);
}

void PUTINT(int32_t value, WordArray slots, WordArray values) { put_next(value, slots, values); }
void PUTINV(int32_t value, WordArray slots, WordArray values) { put_next(value, slots, values); }
void PUTINR(int32_t value, WordArray slots, WordArray values) { put_next(value, slots, values); }

void PUTRNV(int32_t low, int32_t high, WordArray slots, WordArray values) {
    KEYCOM.sign = 0;
    range_loop(low, high, slots, values);
}

void PUTRNR(int32_t low, int32_t high, WordArray slots, WordArray values) {
    KEYCOM.sign = 1;
    range_loop(std::abs(low), std::abs(high), slots, values);
}

void PUTRNI(int32_t low, int32_t high, WordArray slots, WordArray values) {
    KEYCOM.sign = 0;
    range_loop(low, high, slots, values);
}

void PUTSET(const TokenText& word, KeywordTable table, WordArray slots, WordArray values) {
    const int32_t w = key_word(token_view(word).substr(0, 4));
    const int32_t pos = find_word(w, table, KEYCOM.start + 3, word_at(table, KEYCOM.start + 2), 1);
    if (pos == 0) {
        report_word_not_allowed(w);
        return;
    }
    if (KEYCOM.i > KEYCOM.n) {
        report_key_count(kMsgTooMany);
        return;
    }
    report_word_cut(word, w);
    value_at(values, value_at(slots, KEYCOM.k) + pos - 1) = 1;
    ++KEYCOM.i;
}

void PUTCHO(const TokenText& word, KeywordTable table, WordArray slots, WordArray values) {
    const int32_t w = key_word(token_view(word).substr(0, 4));
    const int32_t pos = find_word(w, table, KEYCOM.start + 3, word_at(table, KEYCOM.start + 2), 2);
    if (pos == 0) {
        report_word_not_allowed(w);
        return;
    }
    report_word_cut(word, w);
    value_at(values, value_at(slots, KEYCOM.k)) = word_at(table, KEYCOM.start + 3 + 2 * pos - 1);
}

void PUTSTQ(TextView text, WordArray slots, WordArray values, std::span<char> strarea) {
    put_text(text, slots, values, strarea);
}

void PUTSTR(TextView text, WordArray slots, WordArray values, std::span<char> strarea) {
    put_text(text, slots, values, strarea);
}

void RDINUM(WordArray slots, WordArray values) {
    const int32_t code = TOKCOM.code;
    if (code == kTokVNumber || code == kTokRNumber) {
        const bool is_r = code == kTokRNumber;
        const int32_t a = TOKCOM.value;
        next_token();
        if (TOKCOM.code != kTokMinus) {
            (is_r ? PUTINR : PUTINV)(is_r ? negate(a) : a, slots, values);
            return;
        }
        next_token();
        if (TOKCOM.code != code) {
            report_parameter_message(is_r ? kMsgRRangeEnd : kMsgVRangeEnd);
            skip_token();
            return;
        }
        const int32_t b = TOKCOM.value;
        next_token();
        (is_r ? PUTRNR : PUTRNV)(a, b, slots, values);
        return;
    }
    const int32_t s1 = take_sign();
    if (!integer_or_report(kMsgNotInteger)) return;
    // A bound that does not fit is reported and the item read to its end, storing nothing.
    const std::optional<int32_t> a = signed_integer(s1);
    next_token();
    int32_t s2 = 1;
    if (s1 == -1 && TOKCOM.code == kTokMinus) {
        s2 = -1;
        next_token();
    } else if (TOKCOM.code == kTokPlus) {
        next_token();
    }
    if (TOKCOM.code != kTokMinus) {
        if (a) PUTINT(*a, slots, values);
        return;
    }
    next_token();
    if (!integer_or_report(kMsgIntRangeEnd)) return;
    const std::optional<int32_t> b = signed_integer(s2);
    next_token();
    if (a && b) PUTRNI(*a, *b, slots, values);
}

void RDILST(WordArray slots, WordArray values) {
    RDINUM(slots, values);
    while (TOKCOM.code == kTokComma || TOKCOM.code == kTokColon) {
        next_token();
        RDINUM(slots, values);
    }
}

void RDREAL(WordArray slots, WordArray values) {
    for (bool first = true;; first = false) {
        float factor = float(take_sign());
        if (!is_number(TOKCOM.code)) {
            report_parameter_message(first ? kMsgFirstNotReal : kMsgLaterNotReal);
            return;
        }
        if (TOKCOM.code == kTokRNumber) factor = -1.0f;
        PUTREA(factor * number_value(), slots, values);
        next_token();
        if (TOKCOM.code != kTokComma && TOKCOM.code != kTokColon) return;
        next_token();
    }
}

void RDWORD(KeywordTable table, WordArray slots, WordArray values) {
    if (TOKCOM.code != kTokWord) {
        report_parameter_message(kMsgFirstNotWord);
        skip_token();
        return;
    }
    PUTSET(TOKCOM.text, table, slots, values);
    next_token();
    while (TOKCOM.code == kTokComma) {
        next_token();
        if (TOKCOM.code == kTokWord) {
            PUTSET(TOKCOM.text, table, slots, values);
            next_token();
        } else {
            report_parameter_message(kMsgLaterNotWord);
            skip_token();
        }
    }
}

int32_t RDPARM(KeywordTable table, WordArray slots, int32_t n, int32_t noecho, WordArray values,
               std::span<char> strarea) {
    TOKCOM.error_count = 0;
    if (PARCOM.defaults_state != 2) {
        PARDEF(table, slots, n, values, strarea);
        PARCOM.defaults_state = 2;
    }
    STMCOM.echo = noecho != 1 ? -1 : 0;
    int32_t length = 0;
    int32_t status = 0;
    if (!RDSTMT(PARCOM.statement_unit, length, status)) return status == 1 ? 1 : 2;
    STMCOM.column = 1;
    next_token();
    std::vector<int32_t> given;  // entries of the keywords with values met in the statement
    while (TOKCOM.code != kTokEnd) {
        if (TOKCOM.code == kTokComma) {
            next_token();
            continue;
        }
        int32_t kind = 0;
        bool found = false;
        KEYFND(TOKCOM.text, kind, found, table, n);
        if (!found) {
            report_unknown_key();
            while (!found && TOKCOM.code != kTokEnd) {
                next_token();
                KEYFND(TOKCOM.text, kind, found, table, n);
            }
            continue;
        }
        TOKCOM.entry_kind = kind;
        // Bare words and word sets add to what was given; the other kinds replace it.
        if (kind != kKwBare && kind != kKwSet) {
            if (std::find(given.begin(), given.end(), KEYCOM.k) != given.end()) {
                report_repeated_key();
            } else {
                given.push_back(KEYCOM.k);
            }
        }
        const int32_t before = STMCOM.column;
        EXPECT(kTokWord);
        switch (kind) {
            case kKwBare:
                PUTBAR(table, slots, values);
                break;
            case kKwText:
                read_text_value(slots, values, strarea);
                break;
            case kKwChoice:
                read_choice_value(table, slots, values);
                break;
            case kKwInts:
                read_int_list(slots, values);
                break;
            case kKwReals:
                read_real_value(slots, values);
                break;
            case kKwSet:
                read_set_value(table, slots, values);
                break;
        }
        // A keyword matched by a token that is no word (a blank name matched by '') and
        // consumed nothing would be looked up again for ever.
        if (STMCOM.column == before) skip_token();
    }
    return TOKCOM.error_count > 0 ? 1 : 0;
}

void EXPECT(int32_t code) {
    if (TOKCOM.code == code) {
        next_token();
    } else if (exponent_of_integer()) {
        // The exponent is passed over so that the statement reads on as if it were not there
        // and gives no second message.
        report_parameter_message(kMsgIntegerExponent);
        skip_exponent();
        if (TOKCOM.code == code) next_token();
    } else {
        SYNMSG(code);
    }
}

void PARMSG(TextView text) {
    ++TOKCOM.error_count;
    EBEGIN(2);
    PRTLIN(text);
    PARERR();
    EEND();
}

void report_parameter_message(int32_t number) {
    std::string text = message_text(number);
    text.push_back('\0');
    PARMSG(text);
}

void PARERR() {
    const StatementText& st = STMCOM.text;
    const int32_t c = std::clamp(STMCOM.column, 1, kStatementSize);
    const auto nul = std::find(st.begin(), st.end(), '\0');
    const int32_t e = int32_t(nul - st.begin()) + 1;  // a text without NUL ends past its last
    int32_t first = 1;
    int32_t last = e - 1;
    if (c < kWindowLimit) {
        if (e > kWindowLimit) last = kWindowLimit - 1;
    } else if (e < c + kWindowLimit - 1) {
        first = e - (kWindowLimit - 1);
        last = e;
    } else {
        first = c - 39;
        last = c + 40;
    }
    last = std::min(last, kStatementSize);
    std::string line(" ");
    for (int32_t p = first; p <= last; ++p) line.push_back(st[p - 1]);
    line.push_back('\0');
    PRTLIN(line);
    std::string marker(" ");
    if (STMCOM.column > 1) {
        // Character c - 1 is printed in column (c - 1) - first + 2 of the statement line.
        marker.append(size_t(std::max(c - 1 - first, 0)), ' ');
        marker.push_back('^');
    }
    write_listing_record(marker);
}

}  // namespace korva
