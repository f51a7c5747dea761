// Standard option lines. The run options are one table of nine possible lines, in the order in
// which they are printed; the listing and unit forms differ only in their message numbers and
// in that the unit form fetches every line as a format.
#include "engine/core/option_lines.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"

namespace korva {

namespace {

// First message of each family: bad-data lines (listing, unit), missing-data lines (listing,
// unit), run-option lines (listing, unit).
constexpr int32_t kBadDataPrinted = msg::kBadDataStopOption;
constexpr int32_t kBadDataWritten = msg::kBadDataStopOptionUnit;
constexpr int32_t kMissingPrinted = msg::kMissingBothOption;
constexpr int32_t kMissingWritten = msg::kMissingBothOptionUnit;
constexpr int32_t kRunPrinted = msg::kInputDictionaryLabels;
constexpr int32_t kRunWritten = msg::kInputDictionaryLabelsUnit;
// Choices the bad-data and missing-data options have.
constexpr int32_t kBadDataCodes = 4;
constexpr int32_t kMissingCodes = 4;

// Run-option lines in printing order; a line with a value writes its number with the format.
enum RunLine {
    kChoice1Is2,
    kChoice1Is1,
    kVariable,
    kLimitAbove,
    kLimitBelow,
    kLimitZero,
    kChoice2Is2,
    kChoice2Is1,
    kValue
};

struct OptionLine {
    int32_t index;    // RunLine: offset from the family's first message
    bool with_value;  // the line carries value
    FormatValue value;
};

// The lines in printing order; the second line's item (a variable number in the printed form,
// the input suffix in the unit form) comes as its item, none when absent.
std::vector<OptionLine> run_option_lines(int32_t choice1, std::optional<FormatValue> second,
                                         int32_t limit, int32_t value, int32_t choice2) {
    std::vector<OptionLine> lines;
    if (choice1 == 2) lines.push_back({kChoice1Is2, false, 0});
    if (choice1 == 1) lines.push_back({kChoice1Is1, false, 0});
    if (second) lines.push_back({kVariable, true, *second});
    if (limit > 0) lines.push_back({kLimitAbove, true, limit});
    if (limit < 0) lines.push_back({kLimitBelow, false, 0});
    if (limit == 0) lines.push_back({kLimitZero, false, 0});
    if (choice2 == 2) lines.push_back({kChoice2Is2, false, 0});
    if (choice2 == 1) lines.push_back({kChoice2Is1, false, 0});
    if (value != 0) lines.push_back({kValue, true, value});
    return lines;
}

std::optional<FormatValue> variable_item(int32_t variable) {
    if (variable == 0) return std::nullopt;
    return FormatValue(variable);
}

// Offset (0-3) of the missing-data choice whose digit equals code, or -1.
int32_t missing_choice(int32_t code, TextView codes) {
    for (int32_t i = 1; i <= kMissingCodes; ++i) {
        if (codes(i) >= '0' && codes(i) <= '9' && codes(i) - '0' == code) return i - 1;
    }
    return -1;
}

// A printed option line keeps its text as it stands: the LF and NUL stop PRTLIN's trimming.
void print_unchanged(int32_t number) {
    std::string line = message_text(number);
    line += "\n";
    line += kNul;
    PRTLIN(line);
}

}  // namespace

void OPTBAD(int32_t code) {
    if (code >= 1 && code <= kBadDataCodes) print_unchanged(kBadDataPrinted + code - 1);
}

void OPTBDU(int32_t unit, int32_t code) {
    if (code >= 1 && code <= kBadDataCodes) write_message_line(unit, kBadDataWritten + code - 1);
}

void OPTMDV(int32_t code, TextView codes) {
    int32_t choice = missing_choice(code, codes);
    if (choice >= 0) print_message_line(kMissingPrinted + choice);
}

void OPTMDU(int32_t unit, int32_t code, TextView codes) {
    int32_t choice = missing_choice(code, codes);
    if (choice >= 0) write_message_line(unit, kMissingWritten + choice);
}

void OPTRUN(int32_t choice1, int32_t variable, int32_t limit, int32_t value, int32_t choice2) {
    for (const OptionLine& line :
         run_option_lines(choice1, variable_item(variable), limit, value, choice2)) {
        if (line.with_value) {
            print_message(kRunPrinted + line.index, {line.value});
        } else {
            print_message_line(kRunPrinted + line.index);
        }
    }
}

void OPTRNU(int32_t unit, int32_t choice1, TextView input_suffix, int32_t limit, int32_t value,
            int32_t choice2) {
    // A blank suffix has no line, as a variable number 0 has none in the printed form.
    std::optional<FormatValue> suffix;
    if (input_suffix.trimmed_size() > 0)
        suffix = FormatValue(std::string_view(input_suffix.data(), size_t(input_suffix.size())));
    for (const OptionLine& line : run_option_lines(choice1, suffix, limit, value, choice2)) {
        if (line.with_value) {
            write_message(unit, kRunWritten + line.index, {line.value});
        } else {
            write_message(unit, kRunWritten + line.index);
        }
    }
}

}  // namespace korva
