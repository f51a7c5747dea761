// COPY's two passes over the input: the listing, in pieces of 100 characters a line under an
// optional ruler and sequence numbers, and the copy to DATAOUT. Both read the input with the
// variable-length kind, so every record keeps its own length.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/dd_files.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/datamgmt/copy/copy_options.h"

namespace korva::copy {

namespace {

constexpr int32_t kRecordMax = 32767;
constexpr int32_t kVariableKind = 3;
constexpr int32_t kInput = 1;
constexpr int32_t kOutput = 0;
constexpr int32_t kPiece = 100;
constexpr int32_t kMaxPieces = 328;
constexpr int32_t kLineWidth = 133;
// The record's first column in the listing line; the sequence-number field before it.
constexpr int32_t kRecordColumn = 12;
constexpr int32_t kSequenceColumn = 2;
// Printed from column 1 with sequence numbers, from 11 (a blank carriage control) without.
constexpr int32_t kStartWithNumbers = 1;
constexpr int32_t kStartWithout = 11;
constexpr int32_t kPageLines = 50;
constexpr int32_t kTitleLine = 81;

using Line = FixedText<kLineWidth>;

// One open input and the record last read.
struct Input {
    DdfcbRecord fcb;
    std::vector<char> record = std::vector<char>(kRecordMax, kBlank);
    int32_t length = 0;
    int32_t reclen = 0;

    explicit Input(const DdName& name) {
        int32_t maximum = kRecordMax;
        DDOPEN(name, fcb, maximum, reclen, kVariableKind, kInput);
    }
    bool next() {
        int32_t end = 0;
        DDREAD(fcb, TextRef(record.data(), kRecordMax), length, end);
        return end == 0;
    }
    TextView text() const { return TextView(record.data(), length); }
};

bool within(const CopyOptions& o, int32_t count) {
    return o.max_records < 0 || count < o.max_records;
}

void print_from(const Line& line, int32_t start) {
    PRTLIN(line.view().sub(start, kLineWidth - start + 1));
}

void print_ruler(int32_t start) {
    Line tens;
    Line units;
    for (int32_t p = 1; p <= kPiece; ++p) {
        const char digit = char('0' + p % 10);
        units.set(kRecordColumn + p - 1, digit);
        if (p % 10 == 0) tens.set(kRecordColumn + p - 1, char('0' + (p / 10) % 10));
    }
    print_from(tens, start);
    print_from(units, start);
}

void start_page(const CopyOptions& o, const program::RunTitle& title, int32_t start) {
    PAGBRK();
    FixedText<kTitleLine> heading;
    heading.ref().sub(2, kTitleLine - 1).assign(title);
    HBEGIN(2);
    PRTLIN(heading);
    HEND();
    SPACE(1);
    if (o.ruler) {
        print_ruler(start);
        SPACE(1);
    }
}

}  // namespace

int32_t list_records(const CopyOptions& o, const program::RunTitle& title) {
    int32_t tag = 0;
    int32_t parent = 0;
    TAGNEW(3, tag, parent);
    SECOUT(tag, 3, parent, message_text(msg::kCopyListingSection), 0, 0);
    Input in(o.input);
    const int32_t start = o.sequence_numbers ? kStartWithNumbers : kStartWithout;
    int32_t count = 0;
    int32_t page_lines = kPageLines + 1;
    while (true) {
        if (page_lines >= kPageLines) {
            start_page(o, title, start);
            page_lines = 0;
        }
        if (!within(o, count) || !in.next()) break;
        ++count;
        const int32_t pieces = std::min(kMaxPieces, std::max(1, (in.length + kPiece - 1) / kPiece));
        for (int32_t k = 0; k < pieces; ++k) {
            Line line;
            if (k == 0 && o.sequence_numbers) {
                // Room for the widest count, so that only the columns taken below decide
                // what shows.
                char field[16] = {};
                std::snprintf(field, sizeof field, " %7d  ", int(count));
                line.ref()
                    .sub(kSequenceColumn, kRecordColumn - kSequenceColumn)
                    .assign(TextView(field, kRecordColumn - kSequenceColumn));
            }
            line.ref().sub(kRecordColumn, kPiece).assign(in.text().sub(k * kPiece + 1, kPiece));
            print_from(line, start);
            ++page_lines;
        }
        if (o.double_spacing) {
            SPACE(1);
            ++page_lines;
        }
    }
    SPACE(1);
    DDCLOSE(in.fcb);
    return count;
}

int32_t copy_records(const CopyOptions& o) {
    Input in(o.input);
    DdfcbRecord out;
    int32_t maximum = in.reclen;
    int32_t reclen = 0;
    DDOPEN(std::string_view("DATAOUT"), out, maximum, reclen, kVariableKind, kOutput);
    int32_t count = 0;
    while (within(o, count) && in.next()) {
        ++count;
        DDWRITE(out, in.text(), in.length);
    }
    DDCLOSE(out);
    DDCLOSE(in.fcb);
    return count;
}

}  // namespace korva::copy
