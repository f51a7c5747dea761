// Parses a format text into its items (Iw, Iw.m, Fw.d, Ew.d, Gw.d, Aw, A, nX, Tn, /, quoted and
// nH literals, r(...) groups), expands the repeats and walks the records it would write.

#include "tools/msgdb/format_shape.h"

#include <cctype>
#include <optional>
#include <utility>

namespace korva::msgdb {

namespace {

// What one expanded item does to the record being written.
struct Step {
    // Repeats are already unrolled here: 3I5 becomes three kData steps, while 3X stays a single
    // kBlanks step with count 3.
    enum class Kind { kData, kLiteral, kBlanks, kTab, kRecordEnd } kind;
    ItemKind data = ItemKind::kInteger;  // kData
    std::string literal;                 // kLiteral
    int count = 0;                       // kBlanks: how many; kTab: the column
};

Step make_step(Step::Kind kind, ItemKind data = ItemKind::kInteger, std::string literal = {},
               int count = 0) {
    return Step{kind, data, std::move(literal), count};
}

// Bounds the expanded format, so a repeat count typo cannot exhaust memory.
constexpr std::size_t kMaxSteps = 100000;

// Recursive descent over one text: parse_list reads items up to its closing parenthesis,
// parse_item calls parse_list again for a group, and pos_ only moves forward. A false or nullopt
// result means a fault has been recorded, and each caller passes it straight up. The exception is
// number(), where nullopt by itself records nothing.
class FormatParser {
public:
    explicit FormatParser(std::string_view text) : text_(text) {}

    // The expanded steps of the whole format, or nullopt with fault() set.
    std::optional<std::vector<Step>> parse() {
        skip_blanks();
        if (!take('(')) return fail("a format begins with '('");
        std::vector<Step> steps;
        // parse_list takes the closing parenthesis itself, so only blanks may remain after it.
        if (!parse_list(steps)) return std::nullopt;
        skip_blanks();
        if (pos_ != text_.size()) return fail("text after the closing parenthesis");
        return steps;
    }

    const std::string& fault() const { return fault_; }

private:
    std::nullopt_t fail(std::string why) {
        // Only the first fault is kept. The position counts from 1 and is where reading stopped,
        // which may be past the culprit: in (0I5) the zero is already consumed, so the message
        // says character 3.
        if (fault_.empty()) fault_ = why + " (at character " + std::to_string(pos_ + 1) + ")";
        return std::nullopt;
    }
    bool error(std::string why) {
        fail(std::move(why));
        return false;
    }

    bool at_end() const { return pos_ >= text_.size(); }
    // The '\0' returned at the end matches no expected character, so take() and the scanning loops
    // stop there without a bounds check of their own.
    char peek() const { return at_end() ? '\0' : text_[pos_]; }
    bool take(char c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }
    void skip_blanks() {
        while (peek() == ' ') ++pos_;
    }

    std::optional<int> number() {
        // Without a leading digit nothing is consumed, which lets callers treat a count as
        // optional. The cast is needed because isdigit is undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(peek()))) return std::nullopt;
        long value = 0;
        while (std::isdigit(static_cast<unsigned char>(peek()))) {
            value = value * 10 + (text_[pos_++] - '0');
            if (value > 1000000) return std::nullopt;
        }
        return static_cast<int>(value);
    }

    bool append(std::vector<Step>& out, const std::vector<Step>& part, int repeat) {
        for (int r = 0; r < repeat; ++r) {
            // The size is tested before each copy, so nested groups cannot multiply past the
            // limit. In (1000(1000(I1))) the inner group grows to 1000 steps, and the outer repeat
            // fails on its 101st copy, when 100000 steps are already stored.
            if (out.size() + part.size() > kMaxSteps) return error("format too large");
            out.insert(out.end(), part.begin(), part.end());
        }
        return true;
    }

    // Items up to and including the closing parenthesis of the current list.
    bool parse_list(std::vector<Step>& out) {
        bool need_separator = false;
        for (;;) {
            skip_blanks();
            if (at_end()) return error("closing parenthesis missing");
            // Tested before the separator rule, so () and a list ending in a slash are accepted;
            // (I5,) is refused further down.
            if (take(')')) return true;
            // A slash separates items by itself, so no comma is needed on either side. A comma
            // directly after it is refused as an unknown item.
            if (take('/')) {
                out.push_back(make_step(Step::Kind::kRecordEnd));
                need_separator = false;
                continue;
            }
            if (need_separator) {
                if (!take(',')) return error("',' expected between items");
                skip_blanks();
                if (peek() == ')' || peek() == ',') return error("item expected after ','");
                // A comma before a slash is allowed; the next pass takes the slash.
                if (peek() == '/') continue;
            }
            if (!parse_item(out)) return false;
            need_separator = true;
        }
    }

    bool parse_item(std::vector<Step>& out) {
        // Quoted text is recognised only without a count, so repeating it needs a group, as in
        // 70('*').
        if (peek() == '\'') return parse_quoted(out);
        std::optional<int> count = number();
        if (count && *count < 1) return error("a count must be at least 1");
        char letter = peek();
        // For X and H the number belongs to the item and is not a repeat. A bare X falls through
        // to parse_edit, which refuses it.
        if (count && letter == 'X') {
            ++pos_;
            out.push_back({Step::Kind::kBlanks, ItemKind::kInteger, {}, *count});
            return true;
        }
        if (count && letter == 'H') {
            ++pos_;
            // Comparing with what is left avoids adding to pos_. In (5H0ab) only four characters
            // follow the H, counting the parenthesis, so it is refused.
            if (text_.size() - pos_ < static_cast<std::size_t>(*count))
                return error("nH runs past the end of the format");
            out.push_back(make_step(Step::Kind::kLiteral, ItemKind::kInteger,
                                    std::string(text_.substr(pos_, *count)), 0));
            pos_ += *count;
            return true;
        }
        // A scale factor produces no step, since it changes neither the items taken nor how a
        // record begins.
        if (count && letter == 'P') {
            ++pos_;
            skip_blanks();
            // A scale factor may stand before its edit item without a comma, as in 3PF5.0.
            if (peek() == ',' || peek() == ')' || peek() == '/') return true;
            return parse_item(out);
        }
        if (letter == 'T' && !count) {
            ++pos_;
            std::optional<int> column = number();
            if (!column || *column < 1) return error("Tn needs a column of at least 1");
            out.push_back({Step::Kind::kTab, ItemKind::kInteger, {}, *column});
            return true;
        }
        int repeat = count.value_or(1);
        if (take('(')) {
            // The group is collected separately so that it can be copied whole: 2(I5,1X) appends
            // I5, 1X, I5, 1X.
            std::vector<Step> group;
            return parse_list(group) && append(out, group, repeat);
        }
        std::optional<Step> edit = parse_edit();
        return edit && append(out, {*edit}, repeat);
    }

    std::optional<Step> parse_edit() {
        char letter = peek();
        if (letter != 'I' && letter != 'F' && letter != 'E' && letter != 'G' && letter != 'A') {
            if (at_end()) return fail("item expected");
            return fail(std::string("unknown item '") + letter + "'");
        }
        ++pos_;
        std::optional<int> width = number();
        // Only A may omit its width. Widths and decimals are checked and then dropped, because a
        // step keeps just the type of the data.
        if (letter == 'A') {
            if (width && *width < 1) return fail("Aw needs a width of at least 1");
            return make_step(Step::Kind::kData, ItemKind::kText);
        }
        if (!width || *width < 1) return fail(std::string(1, letter) + " needs a width");
        if (letter == 'I') {
            if (take('.')) {
                std::optional<int> digits = number();
                // Here m may equal w, so I5.5 passes and I5.6 does not.
                if (!digits || *digits > *width) return fail("Iw.m needs m between 0 and w");
            }
            return make_step(Step::Kind::kData, ItemKind::kInteger);
        }
        if (!take('.')) return fail(std::string(1, letter) + "w.d needs its decimals");
        std::optional<int> decimals = number();
        // Unlike Iw.m, d must stay strictly below w: F5.4 passes and F5.5 does not.
        if (!decimals || *decimals >= *width) return fail("w.d needs d below w");
        return make_step(Step::Kind::kData, ItemKind::kReal);
    }

    bool parse_quoted(std::vector<Step>& out) {
        ++pos_;
        std::string literal;
        for (;;) {
            if (at_end()) return error("quoted text not closed");
            char c = text_[pos_++];
            if (c == '\'') {
                // Two apostrophes in a row stand for one character of text, so '0it''s' yields
                // 0it's; a single one ends the literal.
                if (!take('\'')) break;
            }
            literal += c;
        }
        out.push_back(make_step(Step::Kind::kLiteral, ItemKind::kInteger, literal, 0));
        return true;
    }

    // A view, not a copy: the caller's text must outlive the parser.
    std::string_view text_;
    std::size_t pos_ = 0;
    std::string fault_;
};

// Walks the records: each must begin with a carriage-control character, which a literal, a
// blank (nX, or a tab past column 1) or a text item of the caller's may supply.
std::string first_carriage_fault(const std::vector<Step>& steps) {
    // True while nothing has yet settled column 1 of the current record. The continue statements
    // inside the switch go on to the next step with it still true.
    bool at_start = true;
    int record = 1;
    for (const Step& step : steps) {
        if (step.kind == Step::Kind::kRecordEnd) {
            if (at_start) return "record " + std::to_string(record) + " is empty";
            at_start = true;
            ++record;
            continue;
        }
        if (!at_start) continue;
        switch (step.kind) {
            case Step::Kind::kLiteral:
                // An empty literal writes nothing, so the next step decides.
                if (step.literal.empty()) continue;
                if (!is_carriage_control(step.literal[0]))
                    return "record " + std::to_string(record) + " begins with '" +
                           step.literal.substr(0, 1) + "', not carriage control";
                break;
            case Step::Kind::kTab:
                // T1 stays in column 1, so (T1,'x') is judged by the x.
                if (step.count == 1) continue;
                break;
            case Step::Kind::kData:
                // The caller's text is unknown here and is accepted; an integer or real item is
                // not.
                if (step.data != ItemKind::kText)
                    return "record " + std::to_string(record) + " begins with a number";
                break;
            default:
                break;
        }
        at_start = false;
    }
    // The end of the format also closes a record: ('0a'/) reports record 2 as empty, and ()
    // reports record 1.
    if (at_start) return "record " + std::to_string(record) + " is empty";
    return {};
}

}  // namespace

bool is_carriage_control(char c) {
    return c == ' ' || c == '0' || c == '-' || c == '1' || c == '+';
}

FormatShape analyse_format(std::string_view text) {
    FormatShape shape;
    FormatParser parser(text);
    std::optional<std::vector<Step>> steps = parser.parse();
    if (!steps) {
        // After a parse fault the item list stays empty and carriage_control stays false, so
        // callers should look at parsed first.
        shape.fault = parser.fault();
        return shape;
    }
    shape.parsed = true;
    for (const Step& step : *steps)
        if (step.kind == Step::Kind::kData) shape.data_items.push_back(step.data);
    // A carriage fault does not clear parsed; (I5) parses, lists its integer and still reports
    // one.
    shape.carriage_fault = first_carriage_fault(*steps);
    shape.carriage_control = shape.carriage_fault.empty();
    return shape;
}

}  // namespace korva::msgdb
