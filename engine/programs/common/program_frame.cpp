// Opening steps shared by the data-management programs.
#include "engine/programs/common/program_frame.h"

#include <string>
#include <vector>

#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/core/statement_reader.h"
#include "engine/files/formatted_io.h"

namespace korva::program {

// Both forms of show end in this switch, and so do fail, fail_phase and show_in_block, so a new
// Printing way needs its case here.
void show(Printing how, int32_t number, std::span<const FormatValue> items) {
    switch (how) {
        case Printing::Paged:
            // The text is built in PRTBUF, the shared print line, so a caller must not keep text
            // of its own there across a Paged message.
            write_text(std::span<char>(PRTBUF.data(), PRTBUF.size()), message_format(number),
                       items);
            PRTLIN(PRTBUF);
            break;
        case Printing::Direct:
            write_layout(message_format(number), items);
            break;
        case Printing::Layout:
            print_layout(message_format(number), items);
            break;
        case Printing::Line:
            // The items are dropped on this way, so a message with edit fields has to be shown by
            // one of the others.
            print_message_line(number);
            break;
    }
}

void show(Printing how, int32_t number, std::initializer_list<FormatValue> items) {
    // The span only borrows the list's array, which is gone once the caller's statement ends, so
    // nothing called from here may keep it.
    show(how, number, std::span<const FormatValue>(items.begin(), items.size()));
}

void open_program(Printing how, int32_t heading, int32_t banner) {
    HBEGIN(3);
    show(how, heading);
    HEND();
    // Shown after HEND, so the banner stands below the heading block and not in it.
    show(how, banner);
}

void open_centred_program(int32_t heading, int32_t banner, int32_t purpose) {
    // The page break comes before HBEGIN so that the heading block falls on the new page.
    PAGBRK();
    HBEGIN(3);
    CENTRE(format_message(heading));
    HEND();
    CENTRE(format_message(banner));
    CENTRE(format_message(purpose));
}

void open_section(int32_t name) {
    int32_t tag = 0;
    int32_t parent = 0;
    // TAGNEW has to run before SECOUT, which takes the tag and parent passed through it.
    TAGNEW(3, tag, parent);
    SECOUT(tag, 3, parent, message_text(name), 0, 0);
}

DdName dataset_ddname(std::string_view prefix, TextView suffix) {
    DdName name;
    name.ref().assign(prefix);
    // Positions count from 1: after the 4 characters of "DICT" the suffix fills 5 to 8, so suffix
    // "IN" gives DICTIN.
    name.ref().sub(int(prefix.size()) + 1, 4).assign(suffix.sub(1, 4));
    return name;
}

FixedText<4> suffix_parameter(std::span<const char> strings, int32_t given, size_t at,
                              std::string_view fallback) {
    FixedText<4> s;
    // A given of 0 or less takes the fallback; otherwise strings must reach to at + 4, as its
    // length is not looked at here.
    s.ref().assign(given > 0 ? TextView(strings.data() + at, 4) : TextView(fallback));
    return s;
}

bool read_title(RunTitle& title) {
    int32_t length = 0;
    int32_t status = 0;
    // On either refusal title keeps what it held before the call.
    if (!RDSTMT(1, length, status) || status != 0) return false;
    // The statement lies in the shared STMCOM, of which only the first length characters belong to
    // it.
    title.ref().assign(TextView(STMCOM.text.data(), length));
    return true;
}

std::string variable_identifier(int32_t number) {
    FixedText<5> text;
    VARID(number, text.ref(), 5, 2, 1);
    return std::string(text.str());
}

void print_layout(std::string_view format, std::span<const FormatValue> values) {
    std::vector<std::string> records;
    format_write(format, values, records);
    for (const std::string& r : records) PRTLIN(r.empty() ? std::string(" ") : r);
}

void write_layout(std::string_view format, std::span<const FormatValue> values) {
    std::vector<std::string> records;
    format_write(format, values, records);
    for (const std::string& r : records) write_unit_record(kResultsUnit, r);
}

int32_t fail(Printing how, int32_t number, std::initializer_list<FormatValue> items) {
    show_in_block(2, how, number, items);
    // Nothing is thrown here: the phase goes on unless its caller acts on the code.
    return kStepFailed;
}

void fail_step(Printing how, int32_t number, std::initializer_list<FormatValue> items) {
    // The message is printed while the argument is worked out, so it is in the listing before
    // end_step throws.
    end_step(fail(how, number, items));
}

// Only StepFailed is caught; any other exception passes through without close being run.
void run_then_close(const std::function<void()>& work, const std::function<void()>& close) {
    try {
        work();
    } catch (const StepFailed&) {
        close();
        // Rethrows the same failure, so a step ended with code 8 still leaves with 8 after its
        // close-down.
        throw;
    }
    // Outside the try, so a StepFailed thrown by close itself does not run close a second time.
    close();
}

int32_t fail_phase(Printing how, int32_t number, std::initializer_list<FormatValue> items) {
    show_in_block(2, how, number, items);
    return 1;
}

void show_in_block(int32_t level, Printing how, int32_t number,
                   std::initializer_list<FormatValue> items) {
    EBEGIN(level);
    show(how, number, items);
    EEND();
}

int32_t no_case(Printing how, int32_t read) {
    if (read == 0) return fail(how, msg::kNoCaseRead);
    // With 250 cases read and none kept, the message is given 250 as its item.
    return fail(how, msg::kNoCaseKept, {read});
}

void show_error(int32_t level, int32_t number, std::initializer_list<FormatValue> items) {
    show_in_block(level, Printing::Direct, number, items);
}

int32_t open_real_input(TextView suffix, int32_t print, int32_t section,
                        std::span<int16_t> variables, int32_t count, int32_t bad_data,
                        int32_t filter, int32_t& record_length, Workspace& W) {
    return open_input(suffix, print, section, variables, count, 'F', bad_data, filter,
                      record_length, W);
}

int32_t open_input(TextView suffix, int32_t print, int32_t section, std::span<int16_t> variables,
                   int32_t count, char conversion, int32_t bad_data, int32_t filter,
                   int32_t& record_length, Workspace& W) {
    // Keep names, list the dictionary under its own title.
    constexpr std::string_view kOpenOptions = "111011";
    // The section is opened before OPNDIC prints the dictionary, so that the listing falls under
    // it; without printing no empty section is left.
    if (print != 0) {
        int32_t tag = 0;
        int32_t parent = 0;
        TAGNEW(3, tag, parent);
        SECOUT(tag, 3, parent, message_text(section), 0, 0);
    }
    int32_t dataset = dataset_suffix(suffix);
    int32_t length = 0;
    int32_t recode = 0;
    // dataset goes in as the coded suffix and comes back as the identifier or a negative value.
    // length and recode are not used afterwards.
    OPNDIC(dataset, kOpenOptions, print, length, count, variables, conversion, bad_data, 0, filter,
           recode, W);
    // A failed open returns before SETDIC, so record_length is then left as the caller had it.
    if (dataset < 0) return dataset;
    SETDIC(dataset, record_length, W);
    return dataset;
}

int32_t read_parameters(KeywordTable table, std::span<int32_t> slots, std::span<int32_t> values,
                        std::span<char> strings) {
    // The unit and the reader's state are set before RDPARM reads, so this order must stay.
    PARUNT(1, kResultsUnit);
    PRMRST();
    return RDPARM(table, slots, int32_t(slots.size()), 0, values, strings);
}

bool read_parameter_statement(int32_t introduction, int32_t missing, KeywordTable table,
                              std::span<int32_t> slots, std::span<int32_t> values,
                              std::span<char> strings) {
    show(Printing::Paged, introduction);
    SPACE(1);
    const int32_t result = read_parameters(table, slots, values, strings);
    // Only a missing statement (2) is reported here; errors (1) just give false. The code from
    // fail is dropped, so the caller must end the step itself.
    if (result == 2) fail(Printing::Paged, missing);
    return result == 0;
}

}  // namespace korva::program
