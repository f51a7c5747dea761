// The listing helpers VIZODU's phases share: messages and fixed layouts printed record by
// record, error lines with their literal prefixes, predictor texts and code lists.
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/core/text_edit.h"
#include "engine/programs/vizodu/vizodu_state.h"

namespace korva::vizodu {

namespace {

// Width of the listing line a code list may fill before it continues on a second line.
constexpr size_t kCodeLineEnd = 80;
// Columns of the print line.
constexpr size_t kPrintLine = 160;

}  // namespace

void print_layout(std::string_view format, std::initializer_list<FormatValue> items) {
    std::vector<std::string> records;
    format_write(format, std::span<const FormatValue>(items.begin(), items.size()), records);
    for (const std::string& r : records) PRTLIN(r.empty() ? std::string(" ") : r);
}

void print_prefixed(std::string_view prefix, int32_t number) {
    PRTLIN(std::string(prefix) + message_text(number));
}

int32_t fail_prefixed(std::string_view prefix, int32_t number) {
    EBEGIN(2);
    print_prefixed(prefix, number);
    EEND();
    return 1;
}

std::string identifier(int32_t number) {
    FixedText<6> text;
    VARID(number, text.ref(), 6, 3, 1);
    return std::string(text.view().sub(1, text.view().trimmed_size()).str());
}

std::string variable_text(const Run& s, int32_t svars_position) {
    FixedText<32> text;
    VARID(s.vars[size_t(svars_position - 1)], text.ref(), 8, 3, 1);
    text.ref().sub(9, 24).assign(TextView(s.names[size_t(svars_position - 1)]));
    return std::string(text.str());
}

void skip_print(const std::string& line) {
    bool full = false;
    SKIPCC(TextView(line), std::max(TextView(line).trimmed_size(), 1), full);
}

void print_squeezed(std::string line) {
    const int n = SQZRUN(TextRef(line), TextView(line).trimmed_size(), ' ');
    line.resize(size_t(std::max(n, 1)));
    skip_print(line);
}

std::string message_line(int32_t number, std::initializer_list<FormatValue> items) {
    std::string line = format_message(number, items);
    if (line.size() < kPrintLine) line.resize(kPrintLine, ' ');
    return line;
}

void print_with_codes(std::string line, std::span<const int32_t> values) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    line += ' ';
    const size_t start = line.size();
    std::string codes;
    for (const int32_t v : values) codes += (codes.empty() ? "" : " ") + std::to_string(v);
    if (start + codes.size() <= kCodeLineEnd) {
        skip_print(line + codes);
        return;
    }
    // Break at the last blank that keeps the first line within its columns.
    size_t cut = kCodeLineEnd > start ? codes.rfind(' ', kCodeLineEnd - start) : std::string::npos;
    if (cut == std::string::npos || cut == 0) cut = std::min(codes.size(), kCodeLineEnd - std::min(start, kCodeLineEnd));
    skip_print(line + codes.substr(0, cut));
    const std::string rest = codes.substr(std::min(cut + 1, codes.size()));
    if (!rest.empty()) skip_print(std::string(start, ' ') + rest);
}

}  // namespace korva::vizodu
