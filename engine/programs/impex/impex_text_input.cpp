// The line source and the item readers of IMPEX's exchange files.
#include "engine/programs/impex/impex_text_input.h"

#include <algorithm>
#include <functional>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/files/field_conversion.h"
#include "engine/programs/impex/impex_state.h"
#include "platform/platform.h"
#include "platform/process_stop.h"

namespace korva {

namespace {

// Columns of a long input line shown per echo line.
constexpr size_t kEchoWidth = 80;
// Characters of a wrong item shown after its message.
constexpr size_t kShownItem = 10;

bool read_record(int32_t unit, std::string& record) {
    const IoResult got = PLATFORM.units.read_record(unit, record);
    if (got == IoResult::Error) io_failure(IoOperation::Read, unit, PLATFORM.last_error);
    return got == IoResult::Ok;
}

// Character at position p (from 1) of the current line; blanks past its end.
char at(int32_t p) {
    const std::string& line = IXINP.current;
    return p >= 1 && size_t(p) <= line.size() ? line[size_t(p - 1)] : ' ';
}

std::string item_text(int32_t from, int32_t end) {
    if (end <= from) return {};
    return IXINP.current.substr(size_t(from - 1), size_t(end - from));
}

// Next delimiter at or after position p, or line length + 1.
int32_t next_delimiter(int32_t p) {
    while (p <= IXINP.line_length && at(p) != IXPAR.delimiter) ++p;
    return std::min(p, IXINP.line_length + 1);
}

bool quoting() { return IXPAR.quote != impex::kNoQuote; }

// The error line of a number reader: message, a blank and the item, in its own error block.
void bad_item(int32_t number, const std::string& text) {
    EBEGIN(2);
    PRTLIN(TextView(message_text(number) + " " + text));
    EEND();
}

enum class Skip { Found, Ended, LineEnded };

bool past_line() { return IXINP.scan_column > IXINP.line_length; }

// Takes a new line when the scan column has passed the line; false at the end of the input.
bool ensure_line(int32_t unit, int32_t eofmsg, int32_t echo) {
    if (past_line() && IXLINE(unit, echo) != 0) {
        IXEOF(eofmsg);
        return false;
    }
    return true;
}

// Takes a new line when needed, then passes over separators (delimiters, and blanks when
// blank_separates). Across lines, a line that ends in separators, or holds nothing a blank
// could stand for, is passed over; within the line, reaching its end is LineEnded.
Skip start_item(int32_t unit, int32_t eofmsg, int32_t echo, bool blank_separates,
                bool across_lines = true) {
    for (;;) {
        if (!ensure_line(unit, eofmsg, echo)) return Skip::Ended;
        const int32_t from = IXINP.scan_column;
        auto separator = [&](char c) {
            return c == IXPAR.delimiter || (blank_separates && c == ' ');
        };
        while (!past_line() && separator(at(IXINP.scan_column))) ++IXINP.scan_column;
        const bool moved = IXINP.scan_column > from;
        if (past_line() && (moved || separator(' '))) {
            if (!across_lines) return Skip::LineEnded;
            IXINP.line_length = 0;
            continue;
        }
        return Skip::Found;
    }
}

// An empty item: a delimiter right at the scan column, which it consumes.
bool empty_item() {
    if (past_line() || at(IXINP.scan_column) != IXPAR.delimiter) return false;
    ++IXINP.scan_column;
    return true;
}

void store_text(std::string& element, const std::string& text, int32_t width) {
    element.assign(text.substr(0, size_t(width)));
    element.resize(size_t(width), ' ');
}

// The quoted item from the scan column: text OUT, end OUT (the position of the delimiter after
// it, or line length + 1); false after reporting it.
bool quoted_item(std::string& text, int32_t& end) {
    int32_t p = IXINP.scan_column;
    while (p <= IXINP.line_length && at(p) != IXPAR.quote) ++p;
    if (p > IXINP.line_length) {
        IXBAD(IXINP.line_length + 1);
        return false;
    }
    IXINP.scan_column = ++p;
    if (p > IXINP.line_length) {
        IXBAD(IXINP.line_length + 1);
        return false;
    }
    text.clear();
    for (;;) {
        if (p > IXINP.line_length) {
            IXBAD(IXINP.line_length + 1);
            return false;
        }
        if (at(p) == IXPAR.quote) {
            // A doubled quote inside the item stands for one.
            if (at(p + 1) == IXPAR.quote && p + 1 <= IXINP.line_length) {
                text += IXPAR.quote;
                p += 2;
                continue;
            }
            break;
        }
        text += at(p++);
    }
    end = next_delimiter(p + 1);
    return true;
}


// One text item at the scan column once the separators are passed; false after reporting it.
bool text_item(std::string& text) {
    int32_t end = 0;
    if (quoting()) {
        if (!quoted_item(text, end)) return false;
    } else {
        end = next_delimiter(IXINP.scan_column);
        text = item_text(IXINP.scan_column, end);
    }
    IXINP.scan_column = end + 1;
    return true;
}

// A number item converted by convert (true when it is one); its failure line by message.
template <class Convert>
int32_t number_items(int32_t n, int32_t message, const std::function<Skip()>& start,
                     const std::function<bool(int32_t k)>& empty, bool rest_of_line, Convert convert) {
    for (int32_t k = 0; k < n; ++k) {
        const Skip skip = start();
        if (skip == Skip::Ended) return kItemsEnded;
        if (skip == Skip::LineEnded) {
            bad_item(message, "");
            return kItemBad;
        }
        if (empty && empty(k)) continue;
        int32_t end = rest_of_line ? IXINP.line_length + 1 : next_delimiter(IXINP.scan_column);
        const std::string text = item_text(IXINP.scan_column, end);
        IXINP.scan_column = end + 1;
        if (!convert(k, text)) {
            bad_item(message, text);
            return kItemBad;
        }
    }
    return kItemsRead;
}

}  // namespace

void IXOPEN(int32_t unit) {
    IXINP = IxinpRecord{};
    IXINP.at_end = !read_record(unit, IXINP.look_ahead);
}

void IXNEXT(int32_t unit, std::string& line) {
    line = IXINP.look_ahead;
    IXINP.at_end = !read_record(unit, IXINP.look_ahead);
}

void IXEOFQ(bool& flag) { flag = IXINP.at_end; }

int32_t IXLINE(int32_t unit, int32_t echo) {
    if (IXINP.at_end) return 1;
    IXNEXT(unit, IXINP.current);
    const size_t last = IXINP.current.find_last_not_of(' ');
    IXINP.line_length = last == std::string::npos ? 0 : int32_t(last + 1);
    if (echo > 0) {
        if (IXPAR.object == impex::kData) {
            IXPAGE(3);
            print_message_line(msg::kImpInputLines);
            --IXPAR.line_counter;
        }
        for (size_t p = 0; p < size_t(IXINP.line_length); p += kEchoWidth) {
            const size_t n = std::min(kEchoWidth, size_t(IXINP.line_length) - p);
            std::string piece = " " + IXINP.current.substr(p, n);
            // A tab delimiter (any control byte) is shown as a blank: the listing holds text.
            std::replace_if(
                piece.begin(), piece.end(),
                [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
            PRTLIN(TextView(piece));
        }
    }
    IXINP.scan_column = 1;
    return 0;
}

void IXFRESH() {
    IXINP.scan_column = 1;
    IXINP.line_length = 0;
}

int32_t IXSTR(int32_t unit, int32_t eofmsg, std::span<std::string> dest, int32_t width, int32_t n,
              int32_t echo) {
    for (int32_t k = 0; k < n; ++k) {
        if (start_item(unit, eofmsg, echo, quoting()) == Skip::Ended) return kItemsEnded;
        std::string text;
        if (!text_item(text)) return kItemBad;
        store_text(dest[size_t(k)], text, width);
    }
    return kItemsRead;
}

int32_t IXSTRE(int32_t unit, int32_t eofmsg, std::span<std::string> dest, int32_t width,
               int32_t n, int32_t echo) {
    for (int32_t k = 0; k < n; ++k) {
        if (!ensure_line(unit, eofmsg, echo)) return kItemsEnded;
        std::string text;
        if (!empty_item()) {
            if (start_item(unit, eofmsg, echo, quoting()) == Skip::Ended) return kItemsEnded;
            if (!text_item(text)) return kItemBad;
        }
        store_text(dest[size_t(k)], text, width);
    }
    return kItemsRead;
}

int32_t IXSTRU(int32_t unit, int32_t eofmsg, std::span<std::string> dest, int32_t width,
               int32_t n, int32_t echo) {
    for (int32_t k = 0; k < n; ++k) {
        const Skip skip = start_item(unit, eofmsg, echo, quoting(), false);
        if (skip == Skip::Ended) return kItemsEnded;
        if (skip == Skip::LineEnded) {
            IXBAD(IXINP.scan_column);
            return kItemBad;
        }
        const int32_t end = next_delimiter(IXINP.scan_column);
        store_text(dest[size_t(k)], item_text(IXINP.scan_column, end), width);
        IXINP.scan_column = end + 1;
    }
    return kItemsRead;
}

int32_t IXINT(int32_t unit, int32_t eofmsg, std::span<int16_t> dest, int32_t n, int32_t echo) {
    return number_items(
        n, msg::kImpBadInteger, [&] { return start_item(unit, eofmsg, echo, true); }, {}, false,
        [&](int32_t k, const std::string& text) {
            int32_t status = -1;
            int32_t value = 0;
            if (!text.empty() && text.find(IXPAR.decimal_mark) == std::string::npos)
                value = CHRINT(TextView(text), int(text.size()), status);
            // A code the 16 bits cannot hold is refused, not clamped or wrapped.
            if (status != 0 || value < INT16_MIN || value > INT16_MAX) return false;
            dest[size_t(k)] = int16_t(value);
            return true;
        });
}

namespace {

// The real of a number item with the run's decimal mark.
bool real_of(const std::string& item, double& value) {
    std::string text = item;
    if (IXPAR.decimal_mark != '.') {
        if (const size_t mark = text.find(IXPAR.decimal_mark); mark != std::string::npos)
            text[mark] = '.';
    }
    if (text.empty()) return false;
    int32_t status = -1;
    const double v = TXTREA(TextView(text), int(text.size()), status);
    if (status != 0) return false;
    value = v;
    return true;
}

bool real_of(const std::string& item, float& value) {
    double v = 0;
    if (!real_of(item, v)) return false;
    value = float(v);
    return true;
}

}  // namespace

int32_t IXREAL(int32_t unit, int32_t eofmsg, std::span<float> dest, int32_t n, int32_t echo) {
    return number_items(
        n, msg::kImpBadReal, [&] { return start_item(unit, eofmsg, echo, true); }, {}, false,
        [&](int32_t k, const std::string& text) { return real_of(text, dest[size_t(k)]); });
}

int32_t IXREAE(int32_t unit, int32_t eofmsg, std::span<double> dest, int32_t n, double empty,
               int32_t echo) {
    // Blank lines are passed over; no separator is.
    auto start = [&] {
        while (past_line()) {
            if (IXLINE(unit, echo) != 0) {
                IXEOF(eofmsg);
                return Skip::Ended;
            }
        }
        return Skip::Found;
    };
    auto empty_value = [&](int32_t k) {
        if (!empty_item()) return false;
        // The caller's empty value is stored as it stands.
        dest[size_t(k)] = empty;
        return true;
    };
    return number_items(
        n, msg::kImpBadReal, start, empty_value, false,
        [&](int32_t k, const std::string& text) { return real_of(text, dest[size_t(k)]); });
}

int32_t IXRLIN(int32_t unit, int32_t eofmsg, std::span<double> dest, int32_t n, int32_t echo) {
    return number_items(
        n, msg::kImpBadReal, [&] { return start_item(unit, eofmsg, echo, true, false); }, {},
        true, [&](int32_t k, const std::string& text) { return real_of(text, dest[size_t(k)]); });
}

int32_t IXRTXT(int32_t unit, int32_t eofmsg, std::string& text, int32_t echo) {
    const Skip skip = start_item(unit, eofmsg, echo, true, false);
    if (skip == Skip::Ended) return kItemsEnded;
    if (skip == Skip::LineEnded) return kItemBad;
    text.assign(IXINP.current, size_t(IXINP.scan_column - 1),
                size_t(IXINP.line_length - IXINP.scan_column + 1));
    IXINP.scan_column = IXINP.line_length + 1;
    return kItemsRead;
}

bool IXRVAL(const std::string& item, double& value) {
    if (IXPAR.decimal_mark == ',' && item.find(',') == std::string::npos) {
        int32_t status = -1;
        value = TXTREA(TextView(item), int(item.size()), status);
        return status == 0 && !item.empty();
    }
    return real_of(item, value);
}

void IXEOF(int32_t flag) {
    if (flag <= 0) return;
    EBEGIN(2);
    print_message(msg::kImpInputEnded);
    EEND();
}

void IXBAD(int32_t end) {
    std::string text = item_text(IXINP.scan_column, end);
    if (text.size() > kShownItem) text = text.substr(0, kShownItem) + "...";
    bad_item(msg::kImpBadText, text);
}

}  // namespace korva
