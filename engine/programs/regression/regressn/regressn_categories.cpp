// Scanner of the category statement: the text between two delimiters is a number, each
// delimiter moves the scan on; a statement that ends inside a code list is refused, since its
// last code would be lost.
#include "engine/programs/regression/regressn/regressn_categories.h"

#include <charconv>
#include <optional>

namespace korva::regressn {

namespace {

bool is_delimiter(char c) {
    return c == ',' || c == '-' || c == '(' || c == ')' || c == 'R' || c == 'V' || c == 'r' ||
           c == 'v';
}

std::optional<int32_t> number_of(std::string_view digits) {
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (value > 32767) return std::nullopt;
    return value;
}

class Scanner {
public:
    explicit Scanner(std::vector<CategoryEntry>& entries) : entries_(entries) {}

    // One delimiter (0 for the end) with the text before it.
    CategoryError take(std::string_view before, char delimiter) {
        std::optional<int32_t> number;
        if (!before.empty()) {
            number = number_of(before);
            if (!number) return CategoryError::Syntax;
        }
        return inside_ ? take_inside(number, delimiter) : take_outside(number, delimiter);
    }

private:
    CategoryError take_outside(std::optional<int32_t> number, char d) {
        const bool after_close = just_closed_;
        just_closed_ = false;
        if (d == 'V' || d == 'v' || d == 'R' || d == 'r' || (d == '-' && !number)) {
            if (number || after_close || prefix_ != 0) return CategoryError::Syntax;
            prefix_ = (d == 'V' || d == 'v') ? 1 : -1;
            return CategoryError::None;
        }
        if (d == '(') {
            if (!number || after_close) return CategoryError::Syntax;
            variable_ = int16_t(prefix_ < 0 ? -*number : *number);
            prefix_ = 0;
            codes_ = 0;
            inside_ = true;
            return CategoryError::None;
        }
        if (d == ',') {
            if (number || !after_close || prefix_ != 0) return CategoryError::Syntax;
            separated_ = true;
            return CategoryError::None;
        }
        if (d == 0) {
            if (number || prefix_ != 0 || separated_ || entries_.empty()) return CategoryError::Syntax;
            return CategoryError::None;
        }
        return CategoryError::Syntax;
    }

    CategoryError take_inside(std::optional<int32_t> number, char d) {
        if (d == '-') {
            if (!number || has_low_) return CategoryError::Syntax;
            low_ = *number;
            has_low_ = true;
            return CategoryError::None;
        }
        if (d == ',' || d == ')') {
            if (!number) return CategoryError::Syntax;
            const int32_t low = has_low_ ? low_ : *number;
            has_low_ = false;
            if (*number < low) return CategoryError::Syntax;
            for (int32_t code = low; code <= *number; ++code) {
                if (++codes_ > kMaxCodesPerVariable) return CategoryError::TooManyCodes;
                if (int32_t(entries_.size()) == kMaxCategoryEntries)
                    return CategoryError::TooManyEntries;
                entries_.push_back(CategoryEntry{variable_, int16_t(code)});
            }
            if (d == ')') {
                inside_ = false;
                just_closed_ = true;
                separated_ = false;
            }
            return CategoryError::None;
        }
        return CategoryError::Syntax;  // '(', a variable, or the end inside a code list
    }

    std::vector<CategoryEntry>& entries_;
    bool inside_ = false;
    bool just_closed_ = false;
    bool separated_ = false;
    int32_t prefix_ = 0;  // 1 V, -1 R, 0 none
    int16_t variable_ = 0;
    int32_t codes_ = 0;
    // The first code of a range whose dash has been read (a plain pair: an optional here
    // draws a false uninitialised-use warning from the optimiser).
    bool has_low_ = false;
    int32_t low_ = 0;
};

}  // namespace

CategoryError read_categories(std::string_view text, std::vector<CategoryEntry>& entries) {
    entries.clear();
    Scanner scanner(entries);
    size_t start = 0;
    for (size_t k = 0; k <= text.size(); ++k) {
        const char c = k < text.size() ? text[k] : 0;
        if (c != 0 && !is_delimiter(c)) continue;
        if (CategoryError e = scanner.take(text.substr(start, k - start), c); e != CategoryError::None)
            return e;
        start = k + 1;
    }
    return CategoryError::None;
}

}  // namespace korva::regressn
