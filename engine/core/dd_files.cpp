// Files by definition name: DDOPEN decides the record length (the definition's, else the
// maximum, each line read as long as it is), DDREAD pads or cuts records to it, DDWRITE/DDWRIT2
// write them, DDCLOSE frees the unit.
// A definition record length longer than the caller's buffer is refused as an over-long first
// line is, so no record is ever stored past the buffer the caller sized.
#include "engine/core/dd_files.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/guarded_files.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/text_edit.h"
#include "engine/files/file_manager.h"
#include "platform/byte_scan.h"
#include "platform/fileformat/case_records.h"
#include "platform/fileformat/text_lines.h"
#include "platform/line_ends.h"

namespace korva {

namespace {

// Record lengths and maxima are 16-bit fields of the control record.
constexpr int32_t kLengthMax = 32767;
// Bytes the longest-line scan reads at a time.
constexpr int32_t kScanBlock = 65536;
// Highest byte code the scan must look at: TAB, LF, CR and character 26; every other byte
// counts one column.
constexpr unsigned char kLastControl = fileformat::kEndMark;

void write_record(DdfcbRecord& fcb, TextView buffer, int32_t length, bool line_end) {
    if (fcb.state != '1') stop_with_message(msg::kDdNotOpen, {int32_t{fcb.unit}});
    if (fcb.input == 1)
        stop_with_file_message(msg::kDdWriteToInput, msg::kDdWriteToInputName, fcb.file);
    int32_t n = fcb.record_length;
    if (fcb.variable == 1) {
        if (length < 0 || length > fcb.maximum) stop_with_message(msg::kDdLengthInvalid);
        n = length;
    }
    // The record and its line end are gathered in the slot (FWRITEB) from a buffer on the
    // stack: no heap allocation per record, and a system write only per block of records.
    std::array<char, kLengthMax + 2> record;
    // A fixed-length record is always record-length characters: a shorter buffer is padded
    // with blanks rather than read past.
    const int32_t given = std::clamp(buffer.size(), 0, n);
    if (given > 0) std::memcpy(record.data(), buffer.data(), static_cast<size_t>(given));
    std::memset(record.data() + given, kBlank, static_cast<size_t>(n - given));
    if (line_end) {
        record[static_cast<size_t>(n)] = '\r';
        record[static_cast<size_t>(n) + 1] = '\n';
        n += 2;
    }
    if (n > 0) FWRITEB(fcb.slot, record.data(), n);
}

// Length of the longest line of the open file on slot (tabs expanded, up to an end-of-file mark
// opening a line), -1 when every line is empty; leaves the file at its start.
int32_t longest_line(int32_t slot) {
    FREWIND(slot);
    std::vector<char> block(static_cast<size_t>(kScanBlock));
    LineEnds ends;
    int32_t longest = 0, count = 0;
    for (int32_t got; (got = FREAD(slot, block.data(), kScanBlock)) > 0;) {
        const char* const end = block.data() + got;
        const char* p = ends.begin(block.data(), end);
        while (p < end) {
            // Text up to the next control byte is counted as a run.
            const char* const text_end = find_code_at_most(p, end, kLastControl);
            count = static_cast<int32_t>(
                std::min<std::ptrdiff_t>(count + (text_end - p), kLengthMax));
            p = text_end;
            if (p == end) break;
            const char c = *p++;
            // Character 26 ends the file, as the line reader ends it there: opening a line, or
            // inside one, which it ends.
            if (c == kEndOfFileChar) {
                longest = std::max(longest, count);
                FREWIND(slot);
                return longest == 0 ? -1 : longest;
            }
            if (ends.ends_line(c)) {
                longest = std::max(longest, count);
                count = 0;
                p = ends.past(c, p, end);
                continue;
            }
            count = c == fileformat::kTab ? fileformat::tab_end_column(count + 1) : count + 1;
            // Past the 16-bit record length nothing is measured: DDREAD cuts such a line.
            count = std::min(count, kLengthMax);
        }
    }
    // A read error is the line reader's to report when it meets it.
    longest = std::max(longest, count);
    FREWIND(slot);
    return longest == 0 ? -1 : longest;
}

}  // namespace

void DDOPEN(TextView name, DdfcbRecord& fcb, int32_t& maximum, int32_t& reclen, int32_t kind,
            int32_t direction) {
    if (name.trimmed_size() == 0) stop_with_message(msg::kDdBlankName);
    fcb.ddname = DdName(name);
    if (direction == 1 || direction == 3) {
        fcb.input = 1;
    } else if (direction == 0 || direction == 2) {
        fcb.input = 0;
    } else {
        stop_with_message(msg::kDdDirection, {direction});
    }
    if (kind >= 0 && kind <= 2) {
        fcb.variable = 0;
    } else if (kind >= 3 && kind <= 7) {
        fcb.variable = 1;
    } else {
        stop_with_message(msg::kDdKind, {kind});
    }
    if (maximum <= 0 || maximum > kLengthMax) stop_with_message(msg::kDdMaximum, {maximum});
    fcb.maximum = static_cast<int16_t>(maximum);

    fcb.file = FileName();
    int32_t unit = 0;
    int32_t defined_length = 0;
    // What a step reads, no output of the step may replace.
    if (fcb.input == 1) guard_step_input(name);
    ALLUN(name, unit, fcb.file, defined_length, direction);
    if (unit <= 0) stop_with_message(msg::kDdNoUnit);
    fcb.unit = static_cast<int16_t>(unit);
    if (defined_length != 0) fcb.record_length = static_cast<int16_t>(defined_length);

    FileName os_name;
    TRIMST(fcb.file, os_name);
    if (fcb.input == 0) {
        guard_output_dataset_twin(name, fcb.file.view());
        fcb.record_length = static_cast<int16_t>(maximum);
        if (FOPEN(fcb.slot, os_name.str(), kAccessWrite) < 0) {
            stop_with_file_message(msg::kDdCannotCreate, msg::kDdCannotCreateName, fcb.file);
        }
    } else {
        if (FOPEN(fcb.slot, os_name.str(), kAccessRead) < 0) {
            stop_with_file_message(msg::kDdCannotOpen, msg::kDdCannotOpenName, fcb.file);
        }
        int32_t length = defined_length;
        fcb.measured = length == 0 && fcb.variable == 0;
        // A length left open is no line's: each line is read as long as it is, up to the
        // maximum, so a short first line cuts no line after it (an editor that trims
        // trailing blanks writes such files). Only the first line is measured: one over the
        // maximum is refused at once. A caller that lays several records out end to end fixes
        // the length to the longest line (fix_longest_line_length), or to its fields'
        // (fit_record_length).
        if (fcb.measured) {
            length = DDLRECL(fcb.slot);
            if (length <= maximum) length = maximum;
        }
        if (length > maximum) {
            stop_with_file_message(msg::kDdFirstLineTooLong, msg::kDdFirstLineTooLongName,
                                   fcb.file, {length, maximum});
        }
        // A file of empty lines or none, and variable-length files without a defined length,
        // take the caller's maximum.
        fcb.record_length = static_cast<int16_t>(length <= 0 ? maximum : length);
        fcb.maximum = fcb.record_length;
        maximum = fcb.record_length;
        reclen = fcb.record_length;
    }
    fcb.state = '1';
}

void DDREAD(DdfcbRecord& fcb, TextRef buffer, int32_t& length, int32_t& end) {
    std::array<char, kRecordLineBuffer> line;
    // A fixed-length record is read in place: every column after its text is blanked below,
    // so what the reader stores there does not show; the columns of a line past the record
    // length go to the line buffer. A variable-length record must leave the columns after it
    // as they were, so it is read whole into the line buffer and copied.
    const bool in_place = fcb.variable == 0;
    LineTarget target{line.data(), kRecordLineBuffer, line, kRecordLineBuffer};
    target.longest = kLongestRecord;
    if (in_place) {
        target.head = buffer.data();
        target.keep = std::min<int32_t>(buffer.size(), fcb.record_length);
        target.head_only = true;
    }
    LineRead got = read_line(fcb.slot, target);
    if (!got.read) {
        end = 1;
        length = 0;
        fcb.text_length = 0;
        return;
    }
    end = 0;
    // A byte no text holds (a NUL, another control byte) is said with its place: the file is
    // not text, or not the one meant.
    if (got.foreign_column > 0) {
        report_message(msg::kDdForeignByte,
                       {lines_read(fcb.slot), int32_t{got.foreign_byte}, got.foreign_column});
        stop_with_message_and_name(msg::kDdForeignByteName, fcb.file);
    }
    // The reader counts up to the line's first LF, and only in the line just read: a last line
    // without CR has no end.
    if (got.lf < 0) {
        report_message(msg::kDdLineWithoutEnd);
        report_message(msg::kLineEndMend);
        stop_with_message_and_name(msg::kLineWithoutEndName, fcb.file);
    }
    if (got.tab) fcb.tab_read = true;
    if (got.lf == 0) fcb.empty_read = true;
    int32_t n = got.lf;
    if (n > fcb.maximum) {
        // Blanks past the record hold nothing of it (a card padded past its 80 columns): only a
        // cut that loses other characters is said.
        const TextView cut(line.data() + fcb.maximum,
                           std::min<int32_t>(n, kRecordLineBuffer) - fcb.maximum);
        if (cut.trimmed_size() > 0) print_message(msg::kDdRecordCut, {lines_read(fcb.slot)});
        n = fcb.maximum;
    }
    if (!in_place) buffer.sub(1, n).assign(TextView(line.data(), n));
    // A fixed-length record fitted to fewer columns than the line keeps only those.
    if (fcb.variable == 0) n = std::min<int32_t>(n, fcb.record_length);
    fcb.text_length = static_cast<int16_t>(n);
    if (fcb.variable == 0 && n < fcb.record_length) {
        buffer.sub(n + 1, fcb.record_length - n).fill(kBlank);
        length = fcb.record_length;
    } else {
        length = n;
    }
}

void read_records_ahead(DdfcbRecord& fcb, int threads, int32_t result_bytes, LineWork work,
                        bool to_pass) {
    if (fcb.state != '1' || fcb.input != 1 || fcb.variable != 0) return;
    // A line DDREAD cuts, or one its line buffer cannot hold, is read by the byte rules.
    const int32_t longest = std::min<int32_t>(fcb.maximum, kRecordLineBuffer - 2);
    read_lines_ahead(fcb.slot, {threads, longest, result_bytes, std::move(work), to_pass});
}

void DDWRITE(DdfcbRecord& fcb, TextView buffer, int32_t length) {
    write_record(fcb, buffer, length, true);
}

void DDWRIT2(DdfcbRecord& fcb, TextView buffer, int32_t length) {
    write_record(fcb, buffer, length, false);
}

void DDCLOSE(DdfcbRecord& fcb) {
    FREUNT(fcb.unit);
    FDETACH(fcb.slot);
    fcb.state = '0';
}

int32_t DDLRECL(int32_t slot) {
    int32_t count = 0;
    while (true) {
        char c = 0;
        FGETC(slot, c);
        // FGETC gives CR LF and a lone LF as LF, and a lone CR as CR: each ends the line, as
        // the line reader ends it.
        if (c == '\n' || c == '\r' || c == kEndOfFileChar) break;
        count = c == fileformat::kTab ? fileformat::tab_end_column(count + 1) : count + 1;
    }
    FREWIND(slot);
    return count == 0 ? -1 : count;
}

int32_t fix_longest_line_length(DdfcbRecord& fcb, int32_t records_per_case) {
    if (!fcb.measured) return fcb.record_length;
    const int32_t longest = longest_line(fcb.slot);
    // A file of empty lines or none keeps the maximum.
    if (longest > 0) {
        const int32_t length = std::min(fileformat::open_record_length(longest, records_per_case), int32_t{fcb.maximum});
        fcb.record_length = fcb.maximum = static_cast<int16_t>(length);
    }
    return fcb.record_length;
}

void fit_record_length(DdfcbRecord& fcb, int32_t last_column) {
    if (!fcb.measured) return;
    fcb.record_length = static_cast<int16_t>(std::clamp<int32_t>(last_column, 1, fcb.maximum));
}

}  // namespace korva
