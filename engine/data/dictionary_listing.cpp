// Dictionary listing. DICLST and DICLS2 print through the page service after a heading block;
// DICLSB writes straight to LSTCOM's unit, as the dataset open does for records that do not
// parse. Column positions are the listing's fixed layout.

#include "engine/data/dictionary_listing.h"

#include <cstdlib>
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/files/little_endian.h"

namespace korva {

// Lays dictionary records out as print lines and counts them against LSTCOM.lines_per_page,
// putting a title and heading before the record that finds the page full. DICLST and DICLS2 share
// print_record, which reads the binary fields of an image made by TRCPRS, while DICLSB takes the
// same items as text from a card that was not converted. LSTTTL and LSTRST force a new page by
// setting the counter to the limit, so a title must be set before the first record it is to stand
// over.
LstcomRecord LSTCOM;

namespace {

using PrintLine = FixedText<kPrintLineWidth>;

void put_number(PrintLine& line, int pos, int width, int32_t value) {
    // The value ends in column pos + width - 1: 12 at pos 45 with width 7 starts in column 50. A
    // minus sign takes a column too.
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) > width) digits.assign(static_cast<size_t>(width), '*');
    line.ref()
        .sub(pos + width - static_cast<int>(digits.size()), static_cast<int>(digits.size()))
        .assign(digits);
}

void copy(PrintLine& line, int pos, TextView record, int from, int n) {
    line.ref().sub(pos, n).assign(record.sub(from, n));
}

PrintLine code_label_line(TextView record) {
    PrintLine line;
    line.set(3, record(1));
    copy(line, 23, record, 15, 5);
    copy(line, 30, record, 22, 51);
    return line;
}

// The columns a variable line shares whether it comes from an image or from text.
void common_columns(PrintLine& line, TextView record, int md1_from, int md2_from) {
    line.set(1, '0');
    copy(line, 71, record, md1_from, 7);
    copy(line, 80, record, md2_from, 7);
    copy(line, 91, record, 59, 4);
    copy(line, 97, record, 73, 3);
}

void print_record(TextView record, bool extra_column) {
    if (LSTCOM.line_counter >= LSTCOM.lines_per_page) {
        HBEGIN(2);
        PAGBRK();
        PrintLine title;
        title.set(1, '0');
        title.ref().sub(2, 80).assign(LSTCOM.title.view());
        PRTLIN(title);
        print_message(extra_column ? msg::kDicListingHeading2 : msg::kDicListingHeading);
        HEND();
        // The count restarts at 5 for the title and heading. With 59 lines a page, 27 variable
        // lines bring it to 5 + 54 = 59, and the next record starts a page.
        LSTCOM.line_counter = 5;
    }
    if (record(1) != 'T') {
        PRTLIN(code_label_line(record));
        LSTCOM.line_counter = static_cast<int16_t>(LSTCOM.line_counter + 1);
        return;
    }
    PrintLine line;
    common_columns(line, record, 41, 48);
    const int32_t number = load_i16(record.data() + 2);
    // TRCPRS puts 'T' in column 1 of a recode variable's image as well, so the sign of the number
    // is what tells the two apart here.
    line.set(2, number < 1 ? 'R' : 'T');
    put_number(line, 3, 7, std::abs(number));
    copy(line, 21, record, 7, 24);
    // For a recode variable the type, location, width and decimals columns stay blank.
    if (number >= 1) {
        put_number(line, 10, 7, record.code(5));
        put_number(line, 45, 7, load_i16(record.data() + 30));
        put_number(line, 52, 7, load_i16(record.data() + 32));
        put_number(line, 59, 7, record.code(35));
    }
    if (extra_column) line.set(103, record(64));
    PRTLIN(line);
    LSTCOM.line_counter = static_cast<int16_t>(LSTCOM.line_counter + 2);
}

}  // namespace

void DICLST(TextView record) { print_record(record, false); }

void DICLS2(TextView record) { print_record(record, true); }

void DICLSB(TextView record) {
    const int32_t unit = LSTCOM.output_unit;
    if (LSTCOM.line_counter >= LSTCOM.lines_per_page) {
        LSTCOM.line_counter = 5;
        HBEGIN(2);
        write_message(unit, msg::kDicListingTitle, {LSTCOM.title.str()});
        HEND();
    }
    if (record(1) != 'T') {
        // Column 80 is the last one code_label_line fills (51 characters from column 30), so the
        // cut loses nothing.
        write_unit_record(unit, code_label_line(record).view().sub(1, 80));
        LSTCOM.line_counter = static_cast<int16_t>(LSTCOM.line_counter + 1);
        return;
    }
    PrintLine line;
    // A card has its missing-data codes in columns 45 and 52; TRCPRS moves them to 41 and 48 in an
    // image, where print_record looks for them.
    common_columns(line, record, 45, 52);
    line.set(2, 'T');
    copy(line, 6, record, 2, 5);
    line.set(16, record(41));
    copy(line, 21, record, 7, 24);
    copy(line, 48, record, 32, 4);
    copy(line, 55, record, 36, 4);
    line.set(65, record(40));
    // Column 99 is the last one used: the study characters stand in 97-99.
    write_unit_record(unit, line.view().sub(1, 99));
    LSTCOM.line_counter = static_cast<int16_t>(LSTCOM.line_counter + 2);
}

void LSTTTL(int32_t, TextView text) {
    LSTCOM.title = FixedText<80>();
    // The length is capped by the text's own size so that a title shorter than 60 characters is
    // not read past its end.
    LSTCOM.title.ref().sub(21, 60).assign(text.sub(1, std::min(text.size(), 60)));
    LSTCOM.line_counter = static_cast<int16_t>(LSTCOM.lines_per_page);
}

void LSTRST() { LSTCOM.line_counter = static_cast<int16_t>(LSTCOM.lines_per_page); }

void LSTADD(int32_t n) { LSTCOM.line_counter = static_cast<int16_t>(LSTCOM.line_counter + n); }

}  // namespace korva
