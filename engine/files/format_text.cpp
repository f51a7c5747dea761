// The format-text engine: a parser that turns a format text into a flat list of nodes, a
// writer and a reader that walk the list with a stack of open groups. Malformed texts are
// refused as a whole, so no partial layout reaches a file.
#include "engine/files/format_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace korva {

namespace {

// Largest width, repeat count or column a format text may give; bounds the records built.
constexpr int kMaxFormatNumber = 9999;
// Most mantissa digits an E or G item writes (a double has 17 significant digits).
constexpr int kMaxMantissaDigits = 40;
// Deepest nesting of groups a format text may use.
constexpr int kMaxGroupDepth = 32;

enum class Op { Int, Fixed, Exp, General, Alpha, Skip, Tab, Slash, Literal, Scale, Open, Close };

struct Node {
    Op op;
    int repeat = 1;  // repeat count (for Skip and Tab unused)
    int width = 0;   // w, the X count, the T column or the P scale factor
    int digits = 0;  // d of F/E/D/G, m of Iw.m
    bool has_width = false;
    bool has_digits = false;
    char exponent_letter = 'E';  // Exp: 'E', or 'D' for a Dw.d item
    std::string literal;  // Literal: the characters to write
};

// A scale factor nP moves the point of E output and scales F output and unexponented input
// from where it stands until the next P; larger ones are refused.
constexpr int kMaxScale = 99;

bool is_data(Op op) {
    return op == Op::Int || op == Op::Fixed || op == Op::Exp || op == Op::General ||
           op == Op::Alpha;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    // The nodes of the whole format; nullopt when it does not follow the notation.
    std::optional<std::vector<Node>> parse() {
        skip_blanks();
        if (!eat('(')) return std::nullopt;
        if (!list(0)) return std::nullopt;
        return std::move(nodes_);
    }

private:
    void skip_blanks() {
        while (i_ < s_.size() && s_[i_] == ' ') ++i_;
    }
    bool eat(char c) {
        skip_blanks();
        if (i_ < s_.size() && upper(s_[i_]) == c) {
            ++i_;
            return true;
        }
        return false;
    }
    // An unsigned number of at most kMaxFormatNumber; -1 when absent or too large.
    int number() {
        skip_blanks();
        if (i_ >= s_.size() || s_[i_] < '0' || s_[i_] > '9') return -1;
        long value = 0;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
            value = value * 10 + (s_[i_++] - '0');
            if (value > kMaxFormatNumber) return -2;
        }
        return static_cast<int>(value);
    }

    // Items up to and including the closing parenthesis of the current level.
    bool list(int depth) {
        for (;;) {
            skip_blanks();
            if (i_ >= s_.size()) return false;
            char c = s_[i_];
            if (c == ',') {
                ++i_;
                continue;
            }
            if (c == ')') {
                ++i_;
                return true;
            }
            if (!item(depth)) return false;
        }
    }

    bool item(int depth) {
        skip_blanks();
        const bool negative = i_ < s_.size() && s_[i_] == '-';
        if (negative) ++i_;
        int repeat = number();
        if (negative) return repeat >= 0 && scale_factor(-repeat);
        if (repeat == -2) return false;
        if (repeat >= 0) {
            skip_blanks();
            if (i_ < s_.size() && upper(s_[i_]) == 'P') return scale_factor(repeat);
        }
        if (repeat == 0) return false;
        bool counted = repeat > 0;
        if (!counted) repeat = 1;
        skip_blanks();
        if (i_ >= s_.size()) return false;
        char c = upper(s_[i_++]);
        Node node{};
        node.repeat = repeat;
        switch (c) {
            case '\'':
                if (counted) return false;
                return quoted();
            case 'H': {
                if (!counted || i_ + static_cast<std::size_t>(repeat) > s_.size()) return false;
                node.op = Op::Literal;
                node.repeat = 1;
                node.literal = std::string(s_.substr(i_, static_cast<std::size_t>(repeat)));
                i_ += static_cast<std::size_t>(repeat);
                break;
            }
            case 'X':
                node.op = Op::Skip;
                node.width = repeat;
                node.repeat = 1;
                break;
            case 'T':
                if (counted) return false;
                node.op = Op::Tab;
                node.width = number();
                if (node.width < 1) return false;
                break;
            case '/':
                node.op = Op::Slash;
                break;
            case '(': {
                if (depth >= kMaxGroupDepth) return false;
                std::size_t open = nodes_.size();
                node.op = Op::Open;
                nodes_.push_back(node);
                if (!list(depth + 1)) return false;
                Node close{};
                close.op = Op::Close;
                close.width = static_cast<int>(open);  // index of the matching Open
                nodes_.push_back(close);
                return true;
            }
            case 'I':
                node.op = Op::Int;
                return edit(node, true, false);
            case 'F':
                node.op = Op::Fixed;
                return edit(node, true, false);
            case 'E':
                node.op = Op::Exp;
                return edit(node, true, true);
            case 'D':
                node.op = Op::Exp;
                node.exponent_letter = 'D';
                return edit(node, true, false);
            case 'G':
                node.op = Op::General;
                return edit(node, true, true);
            case 'A':
                node.op = Op::Alpha;
                return edit(node, false, false);
            default:
                return false;
        }
        nodes_.push_back(std::move(node));
        return true;
    }

    // The width and digits of an edit item.
    bool edit(Node node, bool width_needed, bool exponent_allowed) {
        int w = number();
        if (w == -2 || w == 0) return false;
        if (w < 0 && width_needed) return false;
        node.has_width = w > 0;
        node.width = std::max(w, 0);
        if (node.has_width && eat('.')) {
            int d = number();
            if (d < 0) return false;
            node.digits = d;
            node.has_digits = true;
            // The exponent width (Ew.dEe) is accepted; the layout uses what it needs.
            if (exponent_allowed && eat('E') && number() < 1) return false;
        }
        nodes_.push_back(std::move(node));
        return true;
    }

    // nP (i_ at the P, or at the digits after a minus sign): n from -kMaxScale to kMaxScale.
    bool scale_factor(int n) {
        if (n < -kMaxScale || n > kMaxScale) return false;
        skip_blanks();
        if (i_ >= s_.size() || upper(s_[i_]) != 'P') return false;
        ++i_;
        Node node{};
        node.op = Op::Scale;
        node.width = n;
        nodes_.push_back(node);
        return true;
    }

    bool quoted() {
        Node node{};
        node.op = Op::Literal;
        for (;;) {
            if (i_ >= s_.size()) return false;
            char c = s_[i_++];
            if (c == '\'') {
                if (i_ < s_.size() && s_[i_] == '\'') {
                    node.literal += '\'';
                    ++i_;
                    continue;
                }
                break;
            }
            node.literal += c;
        }
        nodes_.push_back(std::move(node));
        return true;
    }

    std::string_view s_;
    std::size_t i_ = 0;
    std::vector<Node> nodes_;
};

// Where processing resumes when values remain at the closing parenthesis: the last
// top-level group, or the first item.
std::size_t reversion_point(const std::vector<Node>& nodes) {
    std::size_t point = 0;
    int depth = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].op == Op::Open && depth++ == 0) point = i;
        if (nodes[i].op == Op::Close) --depth;
    }
    return point;
}

std::string stars(int w) { return std::string(static_cast<std::size_t>(w), '*'); }

int size_of(const std::string& s) { return static_cast<int>(s.size()); }

std::string justified(const std::string& s, int w) {
    return std::string(static_cast<std::size_t>(w - size_of(s)), ' ') + s;
}

// "0.5" is written ".5" when it is one column too long for w.
std::string without_leading_zero(std::string s, int w) {
    if (size_of(s) > w) {
        std::size_t zero = s[0] == '-' ? 1 : 0;
        if (s.compare(zero, 2, "0.") == 0) s.erase(zero, 1);
    }
    return s;
}

// A value too wide for its field is never lost to asterisks: it takes the first of its other
// forms (fewer decimals, then fewer digits) that fits the field, else the wide form in a field
// widened after one blank, so that it stays apart from the column before.
std::string fitted(const std::string& form, const std::vector<std::string>& others,
                   const std::string& wide, int w) {
    if (size_of(form) <= w) return justified(form, w);
    for (const std::string& other : others) {
        std::string s = without_leading_zero(other, w);
        if (size_of(s) <= w) return justified(s, w);
    }
    return " " + wide;
}

std::string edit_integer(std::int64_t v, const Node& n) {
    std::uint64_t magnitude =
        v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    std::string digits = std::to_string(magnitude);
    if (n.has_digits) {
        // Iw.0 writes a zero value as blanks only.
        if (n.digits == 0 && magnitude == 0) digits.clear();
        if (static_cast<int>(digits.size()) < n.digits)
            digits.insert(0, static_cast<std::size_t>(n.digits) - digits.size(), '0');
    }
    if (v < 0) digits.insert(0, 1, '-');
    return fitted(digits, {}, digits, n.width);
}

// Halves are rounded away from zero, as everywhere else in the engine; printf alone would
// round an exact half to even.
double nudge_half(double v, int decimals) {
    double scaled = std::abs(v) * std::pow(10.0, decimals);
    if (scaled < 1e15 && scaled - std::floor(scaled) == 0.5)
        return std::nextafter(v, v < 0 ? -HUGE_VAL : HUGE_VAL);
    return v;
}

std::string not_finite(double v, int w) {
    std::string s = std::isnan(v) ? "NaN" : v < 0 ? "-Inf" : "Inf";
    return fitted(s, {}, s, w);
}

// The fixed form with d decimals, unjustified: the point is always written, so d = 0 gives
// "12." for 12.3. A value that rounds to zero is written without its sign.
std::string fixed_form(double v, int d) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%#.*f", d, nudge_half(v, d));
    std::string s = buffer;
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

// The exponent form, unjustified, with scale factor k: k > 0 puts k digits before the point
// and d - k + 1 after it; k <= 0 writes "0.", -k zeros and d + k digits. The exponent keeps
// the value. Empty when k leaves no digit to write.
std::string exponent_form(double v, int d, int k = 0, char letter = 'E') {
    const int significant = k > 0 ? d + 1 : d + k;
    if ((k < 0 && k <= -d) || k >= d + 2) return {};
    std::string digits(static_cast<std::size_t>(significant), '0');
    int exponent = 0;
    if (v != 0 && significant > 0) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, std::abs(v));
        // buffer is "D.DDDDe+XX": the digits without the point, then the exponent.
        std::string text = buffer;
        std::size_t e = text.find('e');
        digits = text.substr(0, 1) + (significant > 1 ? text.substr(2, e - 2) : "");
        exponent = std::atoi(text.c_str() + e + 1) + 1 - k;
    }
    std::string mantissa =
        k > 0 ? digits.substr(0, static_cast<std::size_t>(k)) + "." +
                    digits.substr(static_cast<std::size_t>(k))
              : "0." + std::string(static_cast<std::size_t>(-k), '0') + digits;
    char tail[16];
    if (std::abs(exponent) <= 99)
        std::snprintf(tail, sizeof tail, "%c%c%02d", letter, exponent < 0 ? '-' : '+',
                      std::abs(exponent));
    else
        std::snprintf(tail, sizeof tail, "%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return (v < 0 ? "-" : "") + mantissa + tail;
}

// Significant digits of the exponent form of a value widened past its field.
constexpr int kWideDigits = 6;

// The exponent forms of fewer digits than d, most first, for a value too wide for its field.
void add_shorter_exponent_forms(std::vector<std::string>& forms, double v, int d, char letter) {
    for (int digits = std::min(d - 1, kMaxMantissaDigits); digits >= 1; --digits)
        forms.push_back(exponent_form(v, digits, 0, letter));
}

std::string edit_fixed(double v, int w, int d) {
    if (!std::isfinite(v)) return not_finite(v, w);
    std::string form = fixed_form(v, d);
    // Beyond a double's range of digits: only the exponent form is of use.
    if (form.size() > 350) form = exponent_form(v, kWideDigits);
    form = without_leading_zero(form, w);
    if (size_of(form) <= w) return justified(form, w);
    std::vector<std::string> others;
    // No form with more decimals than the field has columns can fit.
    for (int fewer = std::min(d - 1, w); fewer >= 0; --fewer) others.push_back(fixed_form(v, fewer));
    add_shorter_exponent_forms(others, v, w, 'E');
    const std::string plain = fixed_form(v, 0), short_exponent = exponent_form(v, kWideDigits);
    return fitted(form, others, plain.size() <= short_exponent.size() ? plain : short_exponent, w);
}

// E (or D) output; a field too narrow for its digits, or a scale factor they cannot take,
// gives the exponent form of fewer digits without the scale factor.
std::string edit_exponent(double v, int w, int d, int k = 0, char letter = 'E') {
    if (!std::isfinite(v)) return not_finite(v, w);
    std::vector<std::string> others;
    add_shorter_exponent_forms(others, v, d + 1, letter);
    std::string form = d <= kMaxMantissaDigits ? exponent_form(v, d, k, letter) : std::string();
    if (form.empty()) form = exponent_form(v, std::clamp(d, 1, kMaxMantissaDigits), 0, letter);
    form = without_leading_zero(form, w);
    const std::string wide = exponent_form(v, std::clamp(d, 1, kWideDigits), 0, letter);
    return fitted(form, others, wide, w);
}

// G output: the fixed form ignores the scale factor, the exponent form takes it.
std::string edit_general(double v, int w, int d, int k) {
    if (!std::isfinite(v)) return not_finite(v, w);
    double magnitude = std::abs(v);
    if (d > 0 && w > 4 &&
        (magnitude == 0 || (magnitude >= 0.1 - 0.5 * std::pow(10.0, -d - 1) &&
                            magnitude < std::pow(10.0, d) - 0.5))) {
        int digits = magnitude == 0 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
        digits = std::clamp(digits, 0, d);
        std::string fixed = edit_fixed(v, w - 4, d - digits);
        if (size_of(fixed) <= w - 4) return fixed + "    ";
    }
    return edit_exponent(v, w, d, k);
}

std::string bytes_of(const FormatValue& v) {
    std::string bytes(4, '\0');
    std::uint32_t word = 0;
    if (v.kind == FormatValue::Kind::Integer) {
        word = static_cast<std::uint32_t>(v.integer);
    } else {
        float f = static_cast<float>(v.real);
        std::memcpy(&word, &f, 4);
    }
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(word >> (8 * i));
    return bytes;
}

std::string edit_alpha(const FormatValue& v, const Node& n) {
    std::string text = v.kind == FormatValue::Kind::Text ? std::string(v.text) : bytes_of(v);
    if (!n.has_width) return text;
    std::size_t w = static_cast<std::size_t>(n.width);
    if (text.size() >= w) return text.substr(0, w);
    return std::string(w - text.size(), ' ') + text;
}

double real_of(const FormatValue& v) {
    return v.kind == FormatValue::Kind::Integer ? static_cast<double>(v.integer) : v.real;
}

// The value of a data item under scale factor k.
std::string edit_value(const Node& n, const FormatValue& v, int k) {
    if (v.kind == FormatValue::Kind::Undefined) return stars(n.width);
    if (n.op == Op::Alpha) return edit_alpha(v, n);
    if (v.kind == FormatValue::Kind::Text) return stars(n.width);
    switch (n.op) {
        case Op::Int:
            return edit_integer(
                v.kind == FormatValue::Kind::Integer
                    ? v.integer
                    : static_cast<std::int64_t>(std::trunc(std::clamp(v.real, -9.2e18, 9.2e18))),
                n);
        case Op::Fixed:
            return edit_fixed(real_of(v) * std::pow(10.0, k), n.width, n.digits);
        case Op::Exp:
            return edit_exponent(real_of(v), n.width, n.digits, k, n.exponent_letter);
        default:
            return edit_general(real_of(v), n.width, n.digits, k);
    }
}

// A group being repeated: its Open node and the passes still to make.
struct OpenGroup {
    std::size_t open;
    int remaining;
};

// Runs nodes from start to the end, repeating groups; every other node goes to visit, which
// returns false to stop the walk. The result: true when the end was reached.
template <typename Visit>
bool walk(const std::vector<Node>& nodes, std::size_t start, Visit visit) {
    std::vector<OpenGroup> groups;
    for (std::size_t i = start; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        if (n.op == Op::Open) {
            groups.push_back({i, n.repeat});
        } else if (n.op == Op::Close) {
            if (--groups.back().remaining > 0)
                i = groups.back().open;
            else
                groups.pop_back();
        } else if (!visit(n)) {
            return false;
        }
    }
    return true;
}

class Writer {
public:
    Writer(const std::vector<Node>& nodes, std::span<const FormatValue> values,
           std::vector<std::string>& records)
        : nodes_(nodes), values_(values), records_(records) {}

    void run() {
        std::size_t start = 0;
        for (;;) {
            std::size_t pass_start = next_;
            if (!pass(start)) break;
            // At the closing parenthesis: go on only while values remain and the pass used
            // some, so a format without data items is not repeated for ever.
            if (next_ == values_.size() || next_ == pass_start) break;
            end_record();
            start = reversion_point(nodes_);
        }
        end_record();
    }

private:
    // Runs the nodes from start; false when the values ran out at a data item.
    bool pass(std::size_t start) {
        return walk(nodes_, start, [this](const Node& n) {
            switch (n.op) {
                case Op::Skip:
                    pos_ += static_cast<std::size_t>(n.width);
                    if (record_.size() < pos_) record_.resize(pos_, ' ');
                    return true;
                case Op::Tab:
                    pos_ = static_cast<std::size_t>(n.width - 1);
                    return true;
                case Op::Slash:
                    for (int k = 0; k < n.repeat; ++k) end_record();
                    return true;
                case Op::Literal:
                    put(n.literal);
                    return true;
                case Op::Scale:
                    scale_ = n.width;
                    return true;
                default:
                    for (int k = 0; k < n.repeat; ++k) {
                        if (next_ == values_.size()) return false;
                        put(edit_value(n, values_[next_++], scale_));
                    }
                    return true;
            }
        });
    }
    void put(const std::string& s) {
        if (record_.size() < pos_) record_.resize(pos_, ' ');
        record_.replace(pos_, std::min(s.size(), record_.size() - pos_), s);
        pos_ += s.size();
    }
    void end_record() {
        records_.push_back(std::move(record_));
        record_.clear();
        pos_ = 0;
    }

    const std::vector<Node>& nodes_;
    std::span<const FormatValue> values_;
    std::vector<std::string>& records_;
    std::size_t next_ = 0;  // next value
    std::string record_;    // the record being built
    std::size_t pos_ = 0;   // 0-based column of the next character
    int scale_ = 0;         // the scale factor in force
};

// The w columns of record from column pos (blanks past its end).
std::string field_at(const std::string& record, std::size_t pos, std::size_t w) {
    std::string field(w, ' ');
    if (pos < record.size()) {
        std::size_t n = std::min(w, record.size() - pos);
        field.replace(0, n, record, pos, n);
    }
    return field;
}

std::string without_blanks(const std::string& field) {
    std::string s;
    for (char c : field)
        if (c != ' ') s += c;
    return s;
}

std::optional<std::int64_t> read_integer(const std::string& field) {
    std::string s = without_blanks(field);
    if (s.empty()) return 0;
    std::size_t i = s[0] == '+' || s[0] == '-' ? 1 : 0;
    if (i == s.size() || s.size() - i > 18) return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t k = i; k < s.size(); ++k) {
        if (s[k] < '0' || s[k] > '9') return std::nullopt;
        value = value * 10 + (s[k] - '0');
    }
    return s[0] == '-' ? -value : value;
}

// A real with d implied decimals when the field holds no point; a field without an exponent
// is divided by 10 to the power of the scale factor k.
std::optional<double> read_real(const std::string& field, int d, int k) {
    std::string s = without_blanks(field);
    if (s.empty()) return 0.0;
    for (char& c : s)
        if (c == 'd' || c == 'D') c = 'E';
    std::size_t i = s[0] == '+' || s[0] == '-' ? 1 : 0;
    std::size_t mantissa_end = i;
    bool point = false, digit = false;
    for (; mantissa_end < s.size(); ++mantissa_end) {
        char c = s[mantissa_end];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digit) return std::nullopt;
    int exponent = 0;
    if (mantissa_end < s.size()) {
        std::size_t e = mantissa_end;
        if (upper(s[e]) == 'E') ++e;
        auto exp = read_integer(s.substr(e));
        if (e == s.size() || !exp || (s[e] != '+' && s[e] != '-' && e == mantissa_end) ||
            std::abs(*exp) > 400)
            return std::nullopt;
        exponent = static_cast<int>(*exp);
    } else {
        exponent -= k;
    }
    if (!point) exponent -= d;
    std::string text = s.substr(0, mantissa_end) + "e" + std::to_string(exponent);
    return std::strtod(text.c_str(), nullptr);
}

class Reader {
public:
    Reader(const std::vector<Node>& nodes, std::span<const FormatTarget> targets,
           const RecordSource& source)
        : nodes_(nodes), targets_(targets), source_(source) {}

    FormatStatus run() {
        if (!source_(record_)) return FormatStatus::End;
        std::size_t start = 0;
        for (;;) {
            std::size_t pass_start = next_;
            FormatStatus status = FormatStatus::Ok;
            bool more = pass(start, status);
            if (status != FormatStatus::Ok || !more) return status;
            if (next_ == targets_.size() || next_ == pass_start) return FormatStatus::Ok;
            if (!next_record()) return FormatStatus::End;
            start = reversion_point(nodes_);
        }
    }

private:
    bool next_record() {
        pos_ = 0;
        return source_(record_);
    }
    bool pass(std::size_t start, FormatStatus& status) {
        return walk(nodes_, start, [this, &status](const Node& n) {
            switch (n.op) {
                case Op::Skip:
                    pos_ += static_cast<std::size_t>(n.width);
                    return true;
                case Op::Tab:
                    pos_ = static_cast<std::size_t>(n.width - 1);
                    return true;
                case Op::Slash:
                    for (int k = 0; k < n.repeat; ++k) {
                        if (!next_record()) {
                            status = FormatStatus::End;
                            return false;
                        }
                    }
                    return true;
                case Op::Literal:
                    pos_ += n.literal.size();
                    return true;
                case Op::Scale:
                    scale_ = n.width;
                    return true;
                default:
                    for (int k = 0; k < n.repeat; ++k) {
                        if (next_ == targets_.size()) return false;
                        if (!store(n, targets_[next_++])) {
                            status = FormatStatus::BadField;
                            return false;
                        }
                    }
                    return true;
            }
        });
    }

    bool store(const Node& n, const FormatTarget& t) {
        using K = FormatTarget::Kind;
        if (n.op == Op::Alpha) {
            if (t.kind != K::Text) return false;
            std::size_t length = t.text.size();
            std::size_t w = n.has_width ? static_cast<std::size_t>(n.width) : length;
            std::string field = field_at(record_, pos_, w);
            pos_ += w;
            std::fill(t.text.begin(), t.text.end(), ' ');
            // A field at least as wide as the item gives its last columns.
            std::size_t from = w >= length ? w - length : 0;
            std::copy_n(field.begin() + static_cast<std::ptrdiff_t>(from), std::min(length, w),
                        t.text.begin());
            return true;
        }
        std::string field = field_at(record_, pos_, static_cast<std::size_t>(n.width));
        pos_ += static_cast<std::size_t>(n.width);
        if (t.kind == K::Text) return false;
        if (n.op == Op::Int) {
            auto v = read_integer(field);
            if (!v) return false;
            switch (t.kind) {
                case K::Int16:
                    if (*v < INT16_MIN || *v > INT16_MAX) return false;
                    *static_cast<std::int16_t*>(t.where) = static_cast<std::int16_t>(*v);
                    return true;
                case K::Int32:
                    if (*v < INT32_MIN || *v > INT32_MAX) return false;
                    *static_cast<std::int32_t*>(t.where) = static_cast<std::int32_t>(*v);
                    return true;
                case K::Real32:
                    *static_cast<float*>(t.where) = static_cast<float>(*v);
                    return true;
                default:
                    *static_cast<double*>(t.where) = static_cast<double>(*v);
                    return true;
            }
        }
        auto v = read_real(field, n.digits, scale_);
        if (!v) return false;
        if (t.kind == K::Real32)
            *static_cast<float*>(t.where) = static_cast<float>(*v);
        else if (t.kind == K::Real64)
            *static_cast<double*>(t.where) = *v;
        else
            return false;
        return true;
    }

    const std::vector<Node>& nodes_;
    std::span<const FormatTarget> targets_;
    const RecordSource& source_;
    std::size_t next_ = 0;
    std::string record_;
    std::size_t pos_ = 0;
    int scale_ = 0;  // the scale factor in force
};

}  // namespace

int format_data_items(std::string_view format) {
    auto nodes = Parser(format).parse();
    if (!nodes) return -1;
    // Items inside groups count once per pass of their group.
    std::vector<std::int64_t> factors{1};
    std::int64_t count = 0;
    for (const Node& n : *nodes) {
        if (n.op == Op::Open)
            factors.push_back(std::min<std::int64_t>(factors.back() * n.repeat, INT32_MAX));
        else if (n.op == Op::Close)
            factors.pop_back();
        else if (is_data(n.op))
            count = std::min<std::int64_t>(count + n.repeat * factors.back(), INT32_MAX);
    }
    return static_cast<int>(count);
}

FormatStatus format_write(std::string_view format, std::span<const FormatValue> values,
                          std::vector<std::string>& records) {
    records.clear();
    auto nodes = Parser(format).parse();
    if (!nodes) return FormatStatus::BadFormat;
    Writer(*nodes, values, records).run();
    return FormatStatus::Ok;
}

FormatStatus format_read(std::string_view format, std::span<const FormatTarget> targets,
                         const RecordSource& next_record) {
    auto nodes = Parser(format).parse();
    if (!nodes) return FormatStatus::BadFormat;
    return Reader(*nodes, targets, next_record).run();
}

}  // namespace korva
