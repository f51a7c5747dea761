// Print and page service: page accounting (PAGCOM, PRTOPT), PRTLIN and its carriage control,
// spacing, page breaks and headers, centring, statement and identifier lists, long texts and
// ruled records. The overprint buffer lives in overprint_buffer.cpp.
#include "engine/core/print_service.h"

#include <algorithm>
#include <string>

#include "engine/core/print_fields.h"
#include "engine/files/service_seam.h"
#include "platform/console.h"
#include "platform/path_adapter.h"
#include "platform/platform.h"

namespace korva {

PrtoptRecord PRTOPT;
PagcomRecord PAGCOM;
FixedText<kPrintLineWidth> PRTBUF;

namespace {

// A printed statement piece: the two leading blanks take it to column 3 of the listing.
constexpr int32_t kStatementPiece = 130;
// Identifiers per PRTVLS row, their field width and the column of the first field.
constexpr int32_t kIdsPerRow = 20;
constexpr int32_t kIdWidth = 6;
constexpr int32_t kFirstIdColumn = 6;
// PRTVLS rows are printed from the first 130 columns of PRTBUF.
constexpr int32_t kIdRowWidth = 130;
// PRTLNG: characters of text2 per line, and the longest line it builds.
constexpr int32_t kLongPiece = 100;
constexpr int32_t kLongLineWidth = 133;
// PRTRUL: the widest ruled piece and the width of one ruler number.
constexpr int32_t kRulerMax = 120;
constexpr int32_t kRulerStep = 10;

size_t trimmed_size(std::string_view text) {
    size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return n;
}

// Everything PRTLIN writes goes through here as one formatted record of the results unit.
void write_record(std::string_view record) { write_listing_record(record); }

template <typename List>
void print_identifiers(List list, int32_t first, int32_t last) {
    if (first > last) return;
    first = std::max(first, int32_t{1});
    last = std::min(last, static_cast<int32_t>(list.size()));
    for (int32_t row = first; row <= last; row += kIdsPerRow) {
        PRTBUF.ref().fill(kBlank);
        int32_t end = std::min(last, row + kIdsPerRow - 1);
        for (int32_t i = row; i <= end; ++i) {
            int32_t column = kFirstIdColumn + (i - row) * kIdWidth;
            // The identifier form with its V/R letter, right-justified, from the 16-bit value.
            VARID(static_cast<int16_t>(list[i - 1]), PRTBUF, kIdWidth, 2, column);
        }
        SPACE(1);
        PRTLIN(PRTBUF.view().sub(1, kIdRowWidth));
    }
}

}  // namespace

void write_listing_record(TextView record) { write_unit_record(kResultsUnit, record); }

void write_unit_record(int32_t unit, TextView record) {
    std::string_view text = record.str();
    if (unit == kResultsUnit) {
        // A listing record ends as a printed line does: at a NUL, and without the line end of
        // a line copied from a work unit.
        text = text.substr(0, text.find('\0'));
        if (text.ends_with('\n')) text.remove_suffix(1);
        if (text.ends_with('\r')) text.remove_suffix(1);
    }
    if (unit == kResultsUnit && !PLATFORM.units.connected(unit)) {
        console_line(text);
    } else {
        PLATFORM.units.write_record(unit, text);
    }
}

void PAGINI() {
    PRTOPT = PrtoptRecord{};
    PAGCOM = PagcomRecord{};
    // From here on the file manager, the units and the fatal stop print through this service.
    SERVICES.print_line = [](std::string_view line) { PRTLIN(line); };
    SERVICES.print_long = [](std::string_view text1, std::string_view text2, int unit) {
        PRTLNG(text1, text2, unit);
    };
}

void PAGOPT(bool flag) { PRTOPT.auto_paging = flag; }
void SETLIN(int32_t n) { PAGCOM.line_counter = n; }
void PAGBRK() { PAGCOM.line_counter = 0; }
void PAGEJ() { PAGBRK(); }

int32_t LINLFT() {
    int32_t left = PAGCOM.page_length - PAGCOM.line_counter;
    return left >= 0 ? left : PAGCOM.page_length;
}

bool PAGFIT(int32_t n) { return PAGCOM.line_counter + n >= PAGCOM.page_length; }

void SETHDR(TextView field) {
    std::string_view text = field.str();
    size_t nul = text.find('\0');
    size_t n = nul == std::string_view::npos ? text.size() : nul + 1;
    n = std::min(n, PAGCOM.header_template.size());
    std::copy_n(text.begin(), n, PAGCOM.header_template.begin());
}

void HDRFMT(TextView field, int32_t page) {
    std::string_view header = field.str();
    std::string out;
    std::string number = std::to_string(page);
    for (char c : header) {
        if (c == '\0' || out.size() >= static_cast<size_t>(kHeaderWidth)) break;
        if (c == '%') {
            out += number;
        } else {
            out += c;
        }
    }
    // The page number may have run past the line's width.
    if (out.size() > static_cast<size_t>(kHeaderWidth)) out.resize(kHeaderWidth);
    write_record(out);
}

void NEWPAG() {
    write_record("1");
    PAGCOM.current_page = PAGCOM.next_page;
    ++PAGCOM.next_page;
    if (PAGCOM.header_line_count > 0) {
        SKPLIN(PAGCOM.header_line_count - 1);
        if (PAGCOM.header_template[0] != '\0') {
            HDRFMT(std::string_view(PAGCOM.header_template.data(), PAGCOM.header_template.size()),
                   PAGCOM.current_page);
        }
    }
    if (PAGCOM.lines_after_header > 0) SKPLIN(PAGCOM.lines_after_header);
    PAGCOM.line_counter = PAGCOM.lines_after_header + PAGCOM.header_line_count + 1;
}

void PRTLIN(TextView text) {
    std::string_view line = text.str();
    char control = line.empty() ? ' ' : line[0];
    if (PRTOPT.auto_paging && control != '1' &&
        (PAGCOM.line_counter == 0 || PAGCOM.line_counter > PAGCOM.page_length)) {
        NEWPAG();
    }
    std::array<char, kPrintLineWidth> out;
    out[0] = control;
    if (control == '-') {
        SPACE(2);
        out[0] = ' ';
    } else if (control == '0') {
        SPACE(1);
        out[0] = ' ';
    }
    int32_t text_column = 2;
    if (PRTOPT.next_indent > 0) {
        text_column = PRTOPT.next_indent + 2;
        PRTOPT.next_indent = PRTOPT.default_indent;
    }
    // A NUL ends the line exactly; otherwise trailing blanks go. A final line feed is dropped.
    size_t nul = line.find('\0');
    int32_t length = static_cast<int32_t>(nul != std::string_view::npos ? nul : trimmed_size(line));
    if (length > 0 && line[length - 1] == '\n') --length;

    if (length <= 0) {
        write_record("");
        write_record("");
    } else {
        int32_t end = std::min(length + text_column - 2, kPrintLineWidth);
        std::fill(out.begin() + 1, out.begin() + std::min(text_column - 1, kPrintLineWidth), ' ');
        for (int32_t col = text_column, i = 2; col <= end; ++col, ++i) out[col - 1] = line[i - 1];
        write_record(std::string_view(out.data(), end));
    }
    SKPLIN(std::min(PAGCOM.page_length - PAGCOM.line_counter, PRTOPT.line_spacing - 1));
    PAGCOM.line_counter = (control == '1' ? 0 : PAGCOM.line_counter) + PRTOPT.line_spacing;
}

void SPACE(int32_t n) {
    if (PAGCOM.line_counter > PAGCOM.page_length) return;
    if (PRTOPT.auto_paging && PAGCOM.line_counter == 0) NEWPAG();
    SKPLIN(std::min(PAGCOM.page_length - PAGCOM.line_counter + 1, n));
    PAGCOM.line_counter += n;
}

void SKPLIN(int32_t n) {
    for (int32_t i = 0; i < n; ++i) write_record(" ");
}

void SKIPCC(TextView text, int32_t length, bool& full) {
    std::string_view line = text.str();
    char control = line.empty() ? ' ' : line[0];
    int32_t needed = control == '-' ? 3 : control == '0' ? 2 : 1;
    if (PAGFIT(needed)) PAGBRK();
    size_t n = std::min(static_cast<size_t>(std::max(length, int32_t{0})), line.size());
    PRTLIN(line.substr(0, n));
    full = PAGFIT(0);
}

void CENTRE(TextView field) {
    std::string_view text = field.str();
    size_t nul = text.find('\0');
    int32_t length =
        static_cast<int32_t>(nul != std::string_view::npos && nul > 0 ? nul : text.size());
    // Division truncates towards zero, as the listing's centring always has.
    PRTOPT.next_indent = std::max((PRTOPT.next_indent + PRTOPT.page_width - length) / 2, 0);
    PRTLIN(text);
}

void print_statement_text(TextView statement) {
    std::string_view text = statement.str();
    size_t end = text.find(std::string_view("\n\0", 2));
    size_t p = 0;
    while (true) {
        size_t n = end == std::string_view::npos || end < p ? 0 : end - p;
        size_t piece = n;
        if (n > static_cast<size_t>(kStatementPiece)) {
            size_t blank = text.substr(p, kStatementPiece).rfind(' ');
            piece = blank == std::string_view::npos ? kStatementPiece : blank + 1;
        }
        std::string line = "  ";
        line.append(text.substr(p, piece));
        line += "\n";
        line += '\0';
        PRTLIN(line);
        if (n <= static_cast<size_t>(kStatementPiece)) return;
        p += piece;
    }
}

void PRTVLS(std::span<const int16_t> list, int32_t first, int32_t last) {
    print_identifiers(list, first, last);
}

void PRTVLL(std::span<const int32_t> list, int32_t first, int32_t last) {
    print_identifiers(list, first, last);
}

void PRTLNG(TextView field1, TextView field2, int32_t unit) {
    std::string_view text1 = field1.str();
    // text2 is a file name: shown as the host spells the file it opens.
    const std::string shown = host_spelling(field2.str(), *PLATFORM.files);
    std::string_view text2 = shown;
    size_t length2 = text2.size();
    // Behind a text1 longer than 33 characters, pieces of 100 would not fit the line: the
    // pieces get shorter so that the whole name is still shown, never cut out of the line.
    size_t piece = kLongPiece;
    if (text1.size() + piece > static_cast<size_t>(kLongLineWidth) &&
        text1.size() < static_cast<size_t>(kLongLineWidth)) {
        piece = kLongLineWidth - text1.size();
    }
    for (size_t from = 0; from < length2; from += piece) {
        std::string line = from == 0 ? std::string(text1) : std::string(text1.size(), ' ');
        line.append(text2.substr(from, std::min(piece, length2 - from)));
        if (line.size() > static_cast<size_t>(kLongLineWidth)) line.resize(kLongLineWidth);
        if (unit > 0) {
            write_unit_record(unit, line);
        } else if (unit == 0) {
            console_line(line);
        } else {
            PRTLIN(line);
        }
    }
}

void PRTRUL(TextView field, int32_t width, int32_t record_length) {
    std::string_view record = field.str();
    int32_t w = std::min({width, record_length, kRulerMax});
    std::string ruler = "0";
    for (int32_t k = 1; k <= w / kRulerStep; ++k) {
        std::string number = std::to_string(k);
        ruler.append(kRulerStep - number.size(), ' ');
        ruler += number;
    }
    write_record(ruler);
    if (w <= 0) return;
    size_t length = std::min(record.size(), static_cast<size_t>(std::max(record_length, 0)));
    for (size_t from = 0; from < length; from += w) {
        std::string piece = " ";
        piece.append(record.substr(from, std::min<size_t>(w, length - from)));
        write_record(piece);
    }
}

}  // namespace korva
