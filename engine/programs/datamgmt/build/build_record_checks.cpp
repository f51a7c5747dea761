// The checks of the raw dictionary's records, field by field: the descriptor (BLDDSC) and each
// variable or code-label record (BLDVAR), which also builds the record's T-record image. Every
// fault goes through DICERR with the record's number, and the check goes on with the value
// named for it, so that one reading reports every fault of a record.
#include "engine/core/number_text.h"
#include "engine/files/little_endian.h"
#include "engine/programs/datamgmt/build/build_state.h"

namespace korva::build {

namespace {

// Dictionary error codes of these checks (message 87 + code).
enum Code : int32_t {
    // The value chooses the printed message, so renumbering an enumerator changes the text of the
    // fault: 1 gives message 88, 43 gives message 130.
    kNumber = 1,
    kWidth = 3,
    kLocation = 4,
    kStartRecord = 5,
    kStartColumn = 6,
    kEndRecord = 7,
    kEndColumn = 8,
    kLocationBelowOne = 9,
    kWidthBelowOne = 10,
    kDecimals = 11,
    kMd1 = 12,
    kMd2 = 13,
    kDescriptorField = 15,
    kDictionaryType = 16,
    kFormatColumn = 17,
    kLastBelowFirst = 18,
    kNoRecordsPerCase = 19,
    kNotAscending = 21,
    kStartRecordHigh = 22,
    kStartColumnRange = 23,
    kEndRecordHigh = 24,
    kEndColumnRange = 25,
    kDecimalsAboveWidth = 26,
    kLabelNumber = 28,
    kLabelOtherVariable = 29,
    kLabelCode = 30,
    kType = 31,
    kTypeRange = 32,
    kLabelFirst = 33,
    kBelowFirst = 34,
    kLocationBeyondCase = 35,
    kFieldBeyondCase = 36,
    kRecordBelowOne = 37,
    kEndRecordBelowStart = 38,
    kEndColumnBelowStart = 39,
    kRecordKind = 40,
    kFirstNotPositive = 41,
    kLastNotPositive = 42,
    kRecordsPerCaseNegative = 43,
};

constexpr int32_t kDescriptorRecord = 1;

bool blank(TextView record, int pos, int width) {
    return record.sub(pos, width).trimmed_size() == 0;
}

// A number field, read as 0 when blank if blank_is_zero, else refused when blank; false after
// reporting code.
bool read_number(TextView record, int pos, int width, int32_t& value, int32_t code, int32_t recno,
                 bool blank_is_zero) {
    int32_t status = 0;
    // The two readers differ in their treatment of a blank field; both report an unreadable one
    // through status.
    const int32_t read = blank_is_zero ? RDIFLD(record, pos, width, status)
                                       : PRSINT(record, pos, width, status);
    if (status != 0) {
        // On failure value keeps what the caller put there, so a caller either starts it at a
        // usable default or sets one when false comes back.
        DICERR(code, recno);
        return false;
    }
    value = read;
    return true;
}

bool required(TextView record, int pos, int width, int32_t& value, int32_t code, int32_t recno) {
    return read_number(record, pos, width, value, code, recno, false);
}

// A result of 0 can come from a blank field or a written zero; callers that need a positive number
// therefore test the value afterwards.
bool optional(TextView record, int pos, int width, int32_t& value, int32_t code, int32_t recno) {
    return read_number(record, pos, width, value, code, recno, true);
}

// A field of the record-and-column form that takes `otherwise` when blank.
bool defaulted(TextView record, int pos, int32_t& value, int32_t otherwise, int32_t code,
               int32_t recno) {
    // Only a wholly blank field takes the default; a field with anything in it must read as a
    // number. The default itself counts as success, so the caller's range tests run on it too.
    if (blank(record, pos, 2)) {
        value = otherwise;
        return true;
    }
    return required(record, pos, 2, value, code, recno);
}

// Location and width given as such; the field must lie in the case.
void location_and_width(TextView record, const RawDescriptor& d, int32_t recno,
                        int32_t record_length, int32_t& location, int32_t& width) {
    // A blank width reads as 0 and is reported as below one, not as unreadable. Only an unreadable
    // field is replaced by 1; a value of zero or less is reported and kept.
    if (!optional(record, 36, 4, width, kWidth, recno)) width = 1;
    else if (width <= 0) DICERR(kWidthBelowOne, recno);
    if (!required(record, 32, 4, location, kLocation, recno)) location = 1;
    else if (location <= 0) DICERR(kLocationBelowOne, recno);
    // The product and the sum below are formed in 64 bits so that they cannot wrap before the
    // comparison.
    const int64_t case_length = int64_t(d.records_per_case) * record_length;
    // Location is the first column of the field, so its last column is location + width - 1. With
    // two records of 80 columns the case has 160: location 158 with width 3 ends at 160 and fits,
    // width 4 ends at 161 and is reported. A location already past the case gets one fault, not
    // both.
    if (location > case_length) DICERR(kLocationBeyondCase, recno);
    else if (int64_t(location) + width - 1 > case_length) DICERR(kFieldBeyondCase, recno);
}

// Start and end record and column; location and width by the 80-column rule.
void records_and_columns(TextView record, const RawDescriptor& d, int32_t recno,
                         int32_t record_length, RecordCheckState& state, int32_t& location,
                         int32_t& width) {
    // This form splits the same columns 32-39 that the other form uses for location and width into
    // four fields of two: start record, start column, end record, end column.
    int32_t start = state.start_record;
    if (!defaulted(record, 32, start, state.start_record, kStartRecord, recno)) {
        start = state.start_record;
    } else if (start <= 0) {
        DICERR(kRecordBelowOne, recno);
    } else if (start > d.records_per_case) {
        DICERR(kStartRecordHigh, recno);
    }
    // Kept for the next T record, which continues in this record when its columns 32-33 are blank.
    // After an unreadable field the earlier start record stays in force.
    state.start_record = start;
    int32_t column = 1;
    // Columns are bounded by the record length of the raw data, while record numbers are bounded
    // by the descriptor's records per case.
    if (!required(record, 34, 2, column, kStartColumn, recno)) column = 1;
    else if (column <= 0 || column > record_length) DICERR(kStartColumnRange, recno);
    // A blank end record means the start record and a blank end column the start column, so a
    // field with only its start given is one column wide.
    int32_t end = start;
    if (!defaulted(record, 36, end, start, kEndRecord, recno)) end = start;
    else if (end > d.records_per_case) DICERR(kEndRecordHigh, recno);
    else if (end < start) DICERR(kEndRecordBelowStart, recno);
    int32_t end_column = column;
    // The end column may lie before the start column only when the field runs on into a later
    // record, hence the test for equal records.
    if (!defaulted(record, 38, end_column, column, kEndColumn, recno)) end_column = column;
    else if (end_column <= 0 || end_column > record_length) DICERR(kEndColumnRange, recno);
    else if (end == start && end_column < column) DICERR(kEndColumnBelowStart, recno);
    // Each earlier record counts for a full record width. With 80 columns, start record 2 column 5
    // and end record 2 column 8 give location 80 + 5 = 85 and width 80 + 8 - 85 + 1 = 4; an end in
    // record 3 column 8 gives width 160 + 8 - 85 + 1 = 84.
    location = (start - 1) * kDictRecordWidth + column;
    width = (end - 1) * kDictRecordWidth + end_column - location + 1;
}

// Relies on state left by the T records before it, so records must come in dictionary order. The
// image is filled even when faults were reported, using the fallback values.
void variable_record(TextView record, DictRecord& image, const RawDescriptor& d, int32_t recno,
                     int32_t record_length, RecordCheckState& state) {
    int32_t number = state.last_number;
    if (required(record, 2, 4, number, kNumber, recno)) {
        // A last type of -1 marks the first T record, which is held against the descriptor's first
        // number; later ones must exceed the number before them, so a duplicate is refused as
        // well. An unreadable number leaves last_number alone, and the next record is compared
        // with the last one that could be read.
        if (state.last_type == -1 && number < d.first) DICERR(kBelowFirst, recno);
        if (state.last_type != -1 && number <= state.last_number) DICERR(kNotAscending, recno);
        state.last_number = number;
    }
    int32_t location = 1;
    int32_t width = 1;
    if (d.format == 1) {
        location_and_width(record, d, recno, record_length, location, width);
    } else {
        records_and_columns(record, d, recno, record_length, state, location, width);
    }
    int32_t decimals = 0;
    if (!optional(record, 40, 1, decimals, kDecimals, recno)) decimals = 0;
    int32_t type = 0;
    if (!optional(record, 41, 1, type, kType, recno)) type = 0;
    // Set only after the number tests above, which still need the -1 of a first record. From here
    // on code labels are accepted, and they are checked according to this type.
    state.last_type = type;
    // The fields at columns 45-51 and 52-58 of an alphabetic variable may hold any text, so they
    // are tested as numbers for the other types only. The numbers read are dropped; the image
    // takes the characters themselves.
    if (type != 1) {
        int32_t status = 0;
        if (!blank(record, 45, 7) && (dict_integer(record, 45, 7, status), status != 0))
            DICERR(kMd1, recno);
        if (!blank(record, 52, 7) && (dict_integer(record, 52, 7, status), status != 0))
            DICERR(kMd2, recno);
    }
    if (decimals > width) DICERR(kDecimalsAboveWidth, recno);
    if (type < 0 || type > 3) DICERR(kTypeRange, recno);

    // Starts from a fresh record so that nothing of the previous variable remains. The set and sub
    // calls count columns from 1 but data() counts bytes from 0: data() + 2 is columns 3-4 and
    // data() + 30 is columns 31-32. Number, location, width, type and decimals are stored in
    // binary, not as digits.
    image = DictRecord();
    image.set(1, 'T');
    store_i16(image.data() + 2, static_cast<int16_t>(number));
    image.set(5, static_cast<char>(type));
    image.set(6, '\0');
    image.ref().sub(7, kNameWidth).assign(record.sub(7, kNameWidth));
    store_i16(image.data() + 30, static_cast<int16_t>(location));
    store_i16(image.data() + 32, static_cast<int16_t>(width));
    image.set(35, static_cast<char>(decimals));
    // Moves both seven-character fields in one piece, from columns 45-58 of the raw record to
    // 41-54 of the image.
    image.ref().sub(41, 14).assign(record.sub(45, 14));
    image.ref().sub(59, 4).assign(record.sub(59, 4));
    image.ref().sub(73, 3).assign(record.sub(73, 3));
}

void label_record(TextView record, const RecordCheckState& state, int32_t recno) {
    // Without a T record there is no variable to compare with, so the remaining tests are skipped.
    if (state.last_type == -1) {
        DICERR(kLabelFirst, recno);
        return;
    }
    int32_t number = 0;
    if (required(record, 2, 4, number, kLabelNumber, recno) && number != state.last_number)
        DICERR(kLabelOtherVariable, recno);
    if (state.last_type != 1) {
        // The code runs from column 15 to the last non-blank of columns 16-19.
        const int width = 1 + record.sub(16, 4).trimmed_size();
        // For code 12 in columns 15-16, columns 16-19 trim to one character and width is 2; with
        // those columns blank, only column 15 is read. The value is not kept, since only its form
        // is tested.
        int32_t code = 0;
        required(record, 15, width, code, kLabelCode, recno);
    }
}

}  // namespace

void BLDDSC(TextView record, RawDescriptor& out) {
    const int32_t recno = kDescriptorRecord;
    int32_t type = 0;
    // A blank type reads as 0 and is reported as a wrong type; an unreadable one gets the field
    // fault alone.
    if (optional(record, 1, 4, type, kDescriptorField, recno) && type != 3)
        DICERR(kDictionaryType, recno);
    if (!required(record, 5, 4, out.first, kDescriptorField, recno)) out.first = 1;
    else if (out.first <= 0) DICERR(kFirstNotPositive, recno);
    // An unreadable last number becomes the first number, a range of one variable that raises no
    // further fault.
    if (!required(record, 9, 4, out.last, kDescriptorField, recno)) out.last = out.first;
    else if (out.last <= 0) DICERR(kLastNotPositive, recno);
    else if (out.last < out.first) DICERR(kLastBelowFirst, recno);
    // Blank and zero are the same fault here, and both go on with 1. A negative count is reported
    // but kept.
    if (!optional(record, 13, 4, out.records_per_case, kDescriptorField, recno)) {
        out.records_per_case = 1;
    } else if (out.records_per_case == 0) {
        DICERR(kNoRecordsPerCase, recno);
        out.records_per_case = 1;
    } else if (out.records_per_case < 0) {
        DICERR(kRecordsPerCaseNegative, recno);
    }
    const char column = record(20);
    // Blank counts as 0, the record-and-column form. Any other character selects location and
    // width, including a wrong one, which is reported as well.
    out.format = column == '0' || column == kBlank ? 0 : 1;
    if (column != '0' && column != '1' && column != kBlank) DICERR(kFormatColumn, recno);
}

void BLDVAR(TextView record, DictRecord& image, DictRecord& listing, const RawDescriptor& d,
            int32_t record_number, int32_t record_length, RecordCheckState& state) {
    if (record(1) == 'T') {
        variable_record(record, image, d, record_number, record_length, state);
        // The replacement option in column 64 goes into the listing copy only; the image does not
        // carry it.
        listing = image;
        listing.set(64, record(64));
    } else if (record(1) == 'C') {
        label_record(record, state, record_number);
        // A code label passes through unchanged, whatever faults were reported for it.
        image = DictRecord(record);
        listing = image;
    } else {
        // Image and listing are left as the caller passed them.
        DICERR(kRecordKind, record_number);
    }
}

}  // namespace korva::build
