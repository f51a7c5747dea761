// Formatted records onto units, the console and texts, through the platform's numbered units.
#include "engine/files/formatted_io.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/platform.h"
#include "platform/process_stop.h"

namespace korva {

namespace {

// Turns values into text records and sends them to a numbered unit, the console or a fixed-length
// text, and reads records of a unit back into targets. Writes format everything into a vector
// first through format_write, then emit the records in order; reads give format_read a callback
// that fetches one record at a time. The initializer_list overloads wrap their list in a span and
// forward to the span versions. The status returned is the formatter's own, and nothing a sink
// does changes it.
template <typename Sink>
FormatStatus write_records(std::string_view format, std::span<const FormatValue> values,
                           Sink sink) {
    std::vector<std::string> records;
    FormatStatus status = format_write(format, values, records);
    for (const std::string& record : records) sink(record);
    return status;
}

// The span borrows the list's array, which lives only as long as the caller's list, so it may be
// passed down a call but not stored.
std::span<const FormatValue> span_of(std::initializer_list<FormatValue> values) {
    return {values.begin(), values.size()};
}

}  // namespace

FormatStatus write_unit(int unit, std::string_view format, std::span<const FormatValue> values) {
    return write_records(format, values, [unit](const std::string& record) {
        PLATFORM.units.write_record(unit, record);
    });
}

FormatStatus write_unit(int unit, std::string_view format,
                        std::initializer_list<FormatValue> values) {
    return write_unit(unit, format, span_of(values));
}

FormatStatus write_console(std::string_view format, std::span<const FormatValue> values) {
    return write_records(format, values, [](const std::string& record) { console_line(record); });
}

FormatStatus write_console(std::string_view format, std::initializer_list<FormatValue> values) {
    return write_console(format, span_of(values));
}

FormatStatus write_text(std::span<char> text, std::string_view format,
                        std::span<const FormatValue> values) {
    std::vector<std::string> records;
    FormatStatus status = format_write(format, values, records);
    // Blanking comes after formatting, so a value that views this same text is still read intact.
    // With no records the text ends all blanks.
    std::fill(text.begin(), text.end(), ' ');
    if (!records.empty()) {
        const std::string& first = records.front();
        // Only the first record is used. For a text of 8, a record of 3 leaves 5 blanks and one of
        // 12 keeps its first 8 characters.
        std::copy_n(first.begin(), std::min(first.size(), text.size()), text.begin());
    }
    return status;
}

FormatStatus write_text(std::span<char> text, std::string_view format,
                        std::initializer_list<FormatValue> values) {
    return write_text(text, format, span_of(values));
}

void write_console_items(std::initializer_list<FormatValue> values) {
    std::string line;
    for (const FormatValue& v : values) {
        // The blank goes before each item, so 7 and "AB" give " 7 AB", and an empty list gives an
        // empty line.
        line += ' ';
        if (v.kind == FormatValue::Kind::Integer) {
            line += std::to_string(v.integer);
        } else if (v.kind == FormatValue::Kind::Real) {
            // A value that is a single-precision real is written with the digits of that
            // precision, so 0.1f reads "0.1" rather than its double expansion.
            char buffer[64];
            float narrow = static_cast<float>(v.real);
            auto end = static_cast<double>(narrow) == v.real
                           ? std::to_chars(buffer, buffer + sizeof buffer, narrow).ptr
                           : std::to_chars(buffer, buffer + sizeof buffer, v.real).ptr;
            // to_chars writes no terminating null, so the end pointer bounds the append.
            line.append(buffer, end);
        } else {
            line += v.text;
        }
    }
    console_line(line);
}

FormatStatus read_unit(int unit, std::string_view format, std::span<const FormatTarget> targets) {
    RecordSource source = [unit](std::string& record) {
        IoResult got = PLATFORM.units.read_record(unit, record);
        // Reported here because the bool returned below cannot tell a failed read from the end of
        // the file.
        if (got == IoResult::Error) io_failure(IoOperation::Read, unit, PLATFORM.last_error);
        return got == IoResult::Ok;
    };
    return format_read(format, targets, source);
}

FormatStatus read_unit(int unit, std::string_view format,
                       std::initializer_list<FormatTarget> targets) {
    return read_unit(unit, format, std::span<const FormatTarget>(targets.begin(), targets.size()));
}

}  // namespace korva
