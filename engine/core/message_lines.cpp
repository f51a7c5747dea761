// Showing catalogue messages: formats applied to their items in PRTBUF, plain lines, lines with
// a file name, on the listing, the console or a unit, with or without the fatal stop.
#include "engine/core/message_lines.h"

#include <string>
#include <vector>

#include "engine/core/message_catalogue.h"
#include "engine/core/print_service.h"
#include "engine/files/fatal_stop.h"
#include "engine/files/formatted_io.h"
#include "platform/console.h"
#include "platform/platform.h"

namespace korva {

namespace {

// A write into PRTBUF fills it from column 1 with the format's first record, blank-padded.
void format_into_print_line(std::string_view format, std::initializer_list<FormatValue> items) {
    write_text(std::span<char>(PRTBUF.data(), PRTBUF.size()), format, items);
}

std::vector<std::string> format_records(std::string_view format,
                                        std::initializer_list<FormatValue> items) {
    std::vector<FormatValue> values(items);
    std::vector<std::string> records;
    format_write(format, values, records);
    return records;
}

std::string_view print_line_text() {
    TextView line = PRTBUF.view();
    return line.sub(1, line.trimmed_size()).str();
}

// Before the listing is open a printed line goes to the console itself.
bool listing_open() { return PLATFORM.units.connected(kResultsUnit); }

// The console copy of a line printed in the listing.
void console_copy(std::string_view line) {
    if (listing_open()) console_line(line);
}

void print_name_everywhere(int32_t number, TextView name) {
    std::string line = message_text(number);
    PRTLNG(line, name, -1);
    if (listing_open()) PRTLNG(line, name, 0);
}

}  // namespace

std::string message_format(int32_t number) {
    FixedText<kMsgBufSize> text;
    MSGFMT(text, number);
    return std::string(text.view().until_nul());
}

std::string message_text(int32_t number) {
    FixedText<kMsgBufSize> text;
    int32_t length = 0;
    MSGTXT(text, number, length, 0);
    return std::string(text.view().sub(1, length).str());
}

std::string format_message(int32_t number, std::initializer_list<FormatValue> items) {
    std::vector<std::string> records = format_records(message_format(number), items);
    return records.empty() ? std::string() : records[0];
}

void print_message(int32_t number, std::initializer_list<FormatValue> items) {
    format_into_print_line(message_format(number), items);
    PRTLIN(PRTBUF);
}

void report_message(int32_t number, std::initializer_list<FormatValue> items) {
    print_message(number, items);
    console_copy(print_line_text());
}

void stop_with_message(int32_t number, std::initializer_list<FormatValue> items) {
    report_message(number, items);
    ABEND();
}

void stop_with_format(std::string_view format) {
    format_into_print_line(format, {});
    PRTLIN(PRTBUF);
    console_copy(print_line_text());
    ABEND();
}

void print_message_line(int32_t number) { PRTLIN(message_text(number)); }

void stop_with_message_line(int32_t number) {
    std::string line = message_text(number);
    console_copy(line);
    PRTLIN(line);
    ABEND();
}

void stop_with_message_and_name(int32_t number, TextView name) {
    print_name_everywhere(number, name);
    ABEND();
}

void stop_with_file_message(int32_t first, int32_t second, TextView name,
                            std::initializer_list<FormatValue> items) {
    print_message(first, items);
    console_line("");
    print_name_everywhere(second, name);
    ABEND();
}

void write_message(int32_t unit, int32_t number, std::initializer_list<FormatValue> items) {
    for (const std::string& record : format_records(message_format(number), items)) {
        write_unit_record(unit, record);
    }
}

void write_message_line(int32_t unit, int32_t number) {
    write_unit_record(unit, message_text(number));
}

}  // namespace korva
