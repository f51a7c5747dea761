// Dictionary records: builders, the T-record parser, the checking decoders of a load and the
// dictionary error reporter. The cards are read by the file format's rule (what each column
// means and what a blank gives); the checks here map its reasons to the dictionary errors.

#include "engine/data/dictionary_records.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_fields.h"
#include "engine/files/field_conversion.h"
#include "engine/files/format_text.h"
#include "engine/files/little_endian.h"
#include "platform/console.h"
#include "platform/fileformat/dictionary_cards.h"
#include "platform/fileformat/numeric_field.h"

namespace korva {

// Converts dictionary records between card text and binary images, and checks the cards of a load.
// DESCHK has to run before VARCHK, because the format and records per case it leaves in DICCOM
// decide how variable cards are read; VARCHK in turn hands the start record from one card to the
// next, so cards must come in dictionary order. The checking routines report through DICERR and
// carry on, leaving DICCOM.failed and failed2 set, whereas TRCBLD and TRCPRS hand failure back to
// the caller.
DiccomRecord DICCOM;

namespace {

// Error codes whose message carries no record number.
bool error_without_item(int32_t code) {
    // This list must agree with the message texts numbered 87 plus the code, since DICERR uses it
    // to decide whether to pass the record number.
    switch (code) {
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 33:
        case 34:
        case 41:
        case 42:
        case 43:
            return true;
        default:
            return false;
    }
}

// value right-justified with blanks in record(pos..pos+width-1); asterisks when too wide.
void put_right(TextRef record, int pos, int width, int64_t value) {
    std::string digits = std::to_string(value);
    TextRef field = record.sub(pos, width);
    // A minus sign counts as a digit here. In 4 columns 12 gives two blanks and 12, while 12345
    // and -1234 both give ****.
    if (static_cast<int>(digits.size()) > width) {
        field.fill('*');
        return;
    }
    field.fill(kBlank);
    field.sub(width - static_cast<int>(digits.size()) + 1, static_cast<int>(digits.size()))
        .assign(digits);
}

using fileformat::CardReason;

// A card as the file format's parser takes it.
std::string_view card_text(TextView record) {
    return std::string_view(record.data(), static_cast<std::size_t>(record.size()));
}

int32_t right_integer(TextView record, int pos, int width, int32_t& status) {
    int32_t value = 0;
    // Callers have to test status: after a failure the value is whatever the parser left in it.
    status = fileformat::read_right_integer(card_text(record), pos, width, value) ? 0 : -1;
    return value;
}

// The dictionary error code (DICERR) of each reason the card parser gives.
int32_t dictionary_error(CardReason r) {
    // Without a default label, a compiler that warns about unhandled enumerators can point out a
    // reason added later; the return of 1 after the switch, the general error, covers it until
    // then. Some reasons share a code, such as 15 and 37, so a code does not lead back to one
    // reason.
    switch (r) {
        case CardReason::kNone: return 0;
        case CardReason::kDictionaryType: return 16;
        case CardReason::kFirstLastUnreadable: return 15;
        case CardReason::kLastBeforeFirst: return 18;
        case CardReason::kRecordsPerCaseUnreadable: return 15;
        case CardReason::kRecordsPerCaseZero: return 19;
        case CardReason::kRecordsPerCaseNegative: return 34;
        case CardReason::kRecordsPerCaseTooMany: return 27;
        case CardReason::kFormatColumn: return 17;
        case CardReason::kNumberUnreadable: return 1;
        case CardReason::kStartRecordUnreadable: return 5;
        case CardReason::kStartRecordBelowOne: return 37;
        case CardReason::kStartRecordPastCase: return 22;
        case CardReason::kColumnUnreadable: return 6;
        case CardReason::kEndRecordUnreadable: return 7;
        case CardReason::kEndRecordPastCase: return 24;
        case CardReason::kEndRecordBelowOne: return 37;
        case CardReason::kEndColumnUnreadable: return 8;
        case CardReason::kColumnOutOfRange: return 23;
        case CardReason::kEndColumnOutOfRange: return 25;
        case CardReason::kWidthUnreadable: return 3;
        case CardReason::kLocationUnreadable: return 4;
        case CardReason::kDecimalsUnreadable: return 11;
        case CardReason::kTypeUnreadable: return 31;
        case CardReason::kTypeUnknown: return 32;
        case CardReason::kMd1Unreadable: return 12;
        case CardReason::kMd2Unreadable: return 13;
        case CardReason::kWidthBelowOne: return 10;
        case CardReason::kLocationBelowOne: return 9;
        case CardReason::kWidthBelowDecimals: return 26;
        case CardReason::kLabelNumberUnreadable: return 28;
        case CardReason::kLabelNumberMismatch: return 29;
        case CardReason::kLabelCodeUnreadable: return 30;
        case CardReason::kLabelBeforeVariable: return 33;
    }
    return 1;
}

// The checks a variable card ends with, after the codes: the recode overrides come before them.
bool final_check(CardReason r) {
    return r == CardReason::kWidthBelowOne || r == CardReason::kLocationBelowOne ||
           r == CardReason::kWidthBelowDecimals;
}

// Integer nearest to x, halves away from zero.
int64_t round_away(double x) { return static_cast<int64_t>(x < 0 ? x - 0.5 : x + 0.5); }

// Writes a numeric missing-data code into its 7 columns; false (message 204) when too wide.
bool put_md_code(TextRef record, int pos, int32_t number, int which, double value) {
    if (!fileformat::code_fits_columns(value)) {
        // The value is shown in the message as a 64-bit integer, and converting a double outside
        // that type's range is undefined. The bound 9.0e18 lies just below the largest such
        // integer, about 9.22e18.
        const double shown = std::fmax(std::fmin(value, 9.0e18), -9.0e18);
        EBEGIN(2);
        print_message(msg::kDicMdCodeTooWide, {number, which, static_cast<int64_t>(shown)});
        EEND();
        return false;
    }
    put_right(record, pos, 7, static_cast<int64_t>(value));
    return true;
}

}  // namespace

int32_t dict_integer(TextView record, int pos, int width, int32_t& status) {
    int32_t value = 0;
    // The field must lie wholly inside the record before the reader is called: with 80 columns and
    // width 4, pos 77 is the last one accepted. A field outside gives status -1 and value 0, just
    // as an unreadable one does.
    const bool ok = pos >= 1 && pos - 1 <= record.size() - width &&
                    fileformat::read_card_integer(card_text(record), pos, width, value);
    status = ok ? 0 : -1;
    return ok ? value : 0;
}

int32_t DRCSET(TextRef record, int32_t kind, int32_t first, int32_t last, int32_t per_case) {
    record.fill(kBlank);
    if (kind == 1) {
        // The binary form sets its first word byte by byte, with the 1 in the fourth byte, and
        // puts first and last at byte offsets 4 and 8, where DRCBLD reads them back. The value of
        // per_case has no place in this form.
        unsigned char word1[4] = {0, 0, 0, 1};
        std::memcpy(record.data(), word1, 4);
        store_i32(record.data() + 4, first);
        store_i32(record.data() + 8, last);
        return 0;
    }
    // The text form is five fields of 4 columns: the kind 3, first, last, records per case and the
    // format 1, which means location and width.
    record.sub(1, 4).assign(std::string_view("   3"));
    put_right(record, 5, 4, first);
    put_right(record, 9, 4, last);
    put_right(record, 13, 4, per_case);
    record.sub(17, 4).assign(std::string_view("   1"));
    return 0;
}

void DRCBLD(TextView binary, TextRef record) {
    // Both numbers are loaded before the record is blanked, so the result holds even if binary and
    // record share storage.
    const int32_t first = load_i32(binary.data() + 4);
    const int32_t last = load_i32(binary.data() + 8);
    record.fill(kBlank);
    record.set(4, '3');
    record.set(16, '1');
    record.set(20, '1');
    const struct {
        int32_t value;
        int pos;
        int32_t message;
    } numbers[] = {{first, 5, msg::kDicFirstTooWide}, {last, 9, msg::kDicLastTooWide}};
    for (const auto& n : numbers) {
        int32_t status = 0;
        I2FLD(n.value, record, n.pos, 4, status);
        // A number too wide for its 4 columns is reported on the console and the build goes on, so
        // the caller gets no sign of it.
        if (status != 0) console_line(format_message(n.message));
    }
}

int32_t TRCBLD(TextRef record, int16_t number, TextView name, int32_t type_code, int32_t& location,
               int32_t width, int32_t decimals, int32_t md1, int32_t md2, int32_t md_real,
               TextView reference, TextView study) {
    record.fill(kBlank);
    // The sign of the number moves into the card letter and the columns hold its absolute value;
    // TRCPRS puts the sign back when it meets 'R'.
    record.set(1, number >= 0 ? 'T' : 'R');
    put_right(record, 2, 4, std::abs(static_cast<int32_t>(number)));
    record.sub(7, kNameWidth).assign(name.sub(1, kNameWidth));
    put_right(record, 32, 4, location);
    put_right(record, 36, 4, width);
    // The caller's location moves on to the next field, so calls in variable order lay the fields
    // end to end. It has moved even when a missing-data code then makes the call return 1.
    location += width;
    put_right(record, 40, 1, decimals);
    if (type_code != 0) put_right(record, 41, 1, type_code);

    // Numeric codes fill 7 columns from numeric_pos; alphabetic ones stand in the last 4 of the
    // same 7, which is why alpha_pos is 3 higher.
    const struct {
        int32_t word;
        int32_t absent;
        float absent_real;
        int numeric_pos;
        int alpha_pos;
    } codes[] = {{md1, kMd1Absent, kMd1AbsentReal, 45, 48},
                 {md2, kMd2Absent, kMd2AbsentReal, 52, 55}};
    for (int which = 0; which < 2; ++which) {
        const auto& c = codes[which];
        // The same word holds either a real or an integer, as md_real says, so its bits are
        // reinterpreted and not converted.
        const float real = std::bit_cast<float>(c.word);
        if (type_code == 1) {
            // For text only the exact marker means absent. The >= test of the numeric branch would
            // order character bytes as if they were a number.
            const bool absent = md_real != 0 ? real == c.absent_real : c.word == c.absent;
            if (absent) continue;
            char chars[4];
            store_i32(chars, c.word);
            // A field narrower than 4 keeps its first width characters, set against the right
            // edge: with width 2, MD1 goes into columns 50-51. A negative width gives none.
            const int n = width < 4 ? std::max(width, 0) : 4;
            record.sub(c.alpha_pos + 4 - n, n).assign(TextView(chars, n));
            continue;
        }
        double value = 0;
        if (md_real != 0) {
            // A real at or above the marker counts as no code, and its columns stay blank.
            if (real >= c.absent_real) continue;
            // The card holds codes in units of the last decimal: 21.0 with 1 decimal becomes 210.
            value = static_cast<double>(
                round_away(static_cast<double>(real) * std::pow(10.0, decimals)));
            // A code is written only when it reads back as the value: rounded to units, 9.25
            // with 1 decimal would come back as 9.3, and values of 9.3 would be missing.
            int32_t code = 0;
            // A value too wide for the columns skips this test on purpose, since put_md_code below
            // reports it with its own message.
            if (fileformat::code_fits_columns(value) && !fileformat::code_of_value(real, decimals, code)) {
                EBEGIN(2);
                print_message(msg::kDicMdCodeNotExact,
                              {int32_t{number}, which + 1, static_cast<double>(real), decimals});
                EEND();
                return 1;
            }
        } else {
            // An integer word is already in units of the last decimal, so it is written without
            // scaling.
            if (c.word >= c.absent) continue;
            value = c.word;
        }
        // On this return the record is only partly built: the reference and study columns are
        // still blank.
        if (!put_md_code(record, c.numeric_pos, number, which + 1, value)) return 1;
    }
    record.sub(59, 4).assign(reference.sub(1, 4));
    record.sub(73, 3).assign(study.sub(1, 3));
    return 0;
}

// Undoes TRCPRS: the binary number, location, width, decimals and type of the image go back into
// card columns as digits.
void TRCTXT(TextView image, TextRef record) {
    record.fill(kBlank);
    record.set(1, 'T');
    int32_t status = 0;
    I2FLD(load_i16(image.data() + 2), record, 2, 4, status);
    record.sub(7, kNameWidth).assign(image.sub(7, kNameWidth));
    I2FLD(load_i16(image.data() + 30), record, 32, 4, status);
    I2FLD(load_i16(image.data() + 32), record, 36, 4, status);
    put_right(record, 40, 1, image.code(35));
    // Type 0 is written as a blank, which TRCPRS reads as 0 again.
    if (image.code(5) != 0) put_right(record, 41, 1, image.code(5));
    // The codes return to columns 45 and 52, four to the right of their place in the image.
    record.sub(45, 7).assign(image.sub(41, 7));
    record.sub(52, 7).assign(image.sub(48, 7));
    record.sub(59, 22).assign(image.sub(59, 22));
}

void TRCPRS(TextRef record, char format, char dict_type, int32_t& status) {
    status = 0;
    // Records of a type 1 dictionary are taken as they stand, with status 0.
    if (dict_type == '1') return;
    if ((format != '0' && format != '1') || dict_type != '3') {
        status = 99;
        return;
    }
    // All changes go into a copy that replaces the record in the last statement. A card that fails
    // keeps its text, which DICLSB needs to list it.
    DictRecord image(record.view());
    image.set(1, 'T');
    image.set(2, kBlank);
    // Reads one right-justified field; false (status := its first column) when unreadable.
    auto field = [&](int pos, int width, int32_t& value) {
        int32_t s = 0;
        value = right_integer(record, pos, width, s);
        // The status names the failing column: an unreadable type gives 41. The codes 34 and 38
        // below also cover a location or an end that can be read but makes no sense.
        if (s != 0) status = pos;
        return s == 0;
    };
    int32_t number = 0, type = 0, location = 0, width = 0, decimals = 0;
    if (!field(2, 4, number)) return;
    if (record(1) == 'R') number = -number;
    store_i16(image.data() + 2, static_cast<int16_t>(number));
    if (!field(41, 1, type)) return;
    // Type and decimals are kept as byte values, not as digit characters, and are read back with
    // code().
    image.set(5, static_cast<char>(type));
    image.set(6, '\0');
    // Columns 45-58 of the card, both missing-data codes, move to 41-54; the 4 columns this frees
    // are blanked.
    image.ref().sub(41, 14).assign(record.view().sub(45, 14));
    image.ref().sub(55, 4).fill(kBlank);
    // Recode variables carry a location and a width even in a dictionary whose format is '0'.
    if (format == '1' || number < 1) {
        if (!field(32, 4, location) || !field(36, 4, width)) return;
    } else {
        int32_t start = 0, column = 0, end_record = 0, end_column = 0, s = 0;
        if (!field(32, 2, start)) return;
        // A blank or zero start record means that of the card parsed before, so cards must be
        // parsed in order. The value is stored before the remaining checks, and a card that fails
        // later still sets it for the next one.
        if (start == 0) start = DICCOM.parse_start_record;
        DICCOM.parse_start_record = start;
        column = dict_integer(record, 34, 2, s);
        // The records of a case count as one run of columns: record 2 column 5 is location
        // kDictRecordWidth + 5.
        location = (start - 1) * kDictRecordWidth + column;
        if (s != 0 || location <= 0) {
            status = 34;
            return;
        }
        if (!field(36, 2, end_record)) return;
        if (end_record == 0) end_record = start;
        if (!field(38, 2, end_column)) return;
        // A blank end column makes a field of one column; a blank end record keeps the field in
        // its start record.
        if (end_column == 0) end_column = column;
        const int32_t end = (end_record - 1) * kDictRecordWidth + end_column;
        width = end - location + 1;
        // The end may not come before the start, and 9 is the greatest width: columns 1 to 12 of
        // one record give 12 and status 38.
        if (end < location || width > 9) {
            status = 38;
            return;
        }
    }
    store_i16(image.data() + 30, static_cast<int16_t>(location));
    store_i16(image.data() + 32, static_cast<int16_t>(width));
    if (!field(40, 1, decimals)) return;
    image.set(35, static_cast<char>(decimals));
    image.set(36, '\1');
    image.set(37, '\0');
    image.ref().sub(38, 3).fill(kBlank);
    record.assign(image.view());
}

// The recode overrides of a variable's missing-data codes, written into its record too. An
// alphabetic variable's codes are texts, which a value cannot give: the load fails.
void apply_md_overrides(TextRef record, DictVariable& out, const VariableOverrides& overrides,
                        int32_t recno, bool alphabetic) {
    for (size_t i = 0; i < overrides.md.size(); ++i) {
        const MdOverride& o = overrides.md[i];
        // Later entries overwrite earlier ones, so the last override for the same variable and
        // code wins.
        if (o.number != out.number) continue;
        // The list holds the MD1 overrides first, md1_count of them, followed by those for MD2.
        const bool first = static_cast<int32_t>(i) < overrides.md1_count;
        if (alphabetic) {
            EBEGIN(2);
            print_message(msg::kMdcodesOnText, {out.number});
            EEND();
            DICCOM.failed = DICCOM.failed2 = true;
            continue;
        }
        char real[4], integer[4];
        store_i32(real, std::bit_cast<int32_t>(o.code));
        int32_t s = 0;
        // The real becomes an integer in units of the last decimal, so out.decimals must be set by
        // now: 21.0 with 1 decimal gives 210.
        CNVFLD(TextView(real, 4), 1, 4, 0, 'F', TextRef(integer, 4), 1, 4, out.decimals, 'I',
               TextView(), s);
        // When the conversion fails, the code read from the card stays in force in both out and
        // the record.
        if (s != 0) {
            DICERR(13, recno);
            continue;
        }
        (first ? out.md1 : out.md2) = load_i32(integer);
        put_right(record, first ? 45 : 52, 7, load_i32(integer));
        // The statement gives a value, the dictionary's columns a code in units of the last
        // decimal: the listing shows both, so that 210 meant as the code of 21.0 is seen.
        print_message(msg::kMdcodesApplied,
                      {out.number, first ? 1 : 2, load_i32(integer), out.decimals, o.code});
    }
}

void VARCHK(TextRef record, DictVariable& out, const VariableOverrides& overrides) {
    const int32_t recno = DICCOM.record_number;
    // Any format other than '0' is read as location and width.
    const fileformat::VariableContext context{
        DICCOM.format == '0' ? fileformat::CardFormat::kRecordColumn
                             : fileformat::CardFormat::kLocationWidth,
        DICCOM.records_per_case, DICCOM.start_record};
    const fileformat::VariableCard card = fileformat::parse_variable(card_text(record.view()), context);
    out = DictVariable{};
    out.number = card.number;
    for (const NameOverride& o : overrides.names) {
        // The new name goes into the record first and out.name is then read from there, so the two
        // always agree.
        if (o.number == out.number) record.sub(7, kNameWidth).assign(o.name.view());
    }
    out.name = FixedText<kNameWidth>(record.view().sub(7, kNameWidth));
    // Kept for the next variable card, whose context is built from it.
    DICCOM.start_record = card.start_record;
    out.location = card.location;
    out.width = card.width;
    out.width_read_as_one = card.width_read_as_one;
    out.decimals = card.decimals;
    if (card.type_column != '1') {
        out.md1 = card.has_md1 ? card.md1 : kMd1Absent;
        out.md2 = card.has_md2 ? card.md2 : kMd2Absent;
    } else {
        // The codes of an alphabetic variable are 4 characters loaded as one word, with no absent
        // marker put in their place here.
        out.md1 = load_i32(card.md1_text.data());
        out.md2 = load_i32(card.md2_text.data());
    }
    // The flag makes the overrides run once: just before the first of the closing width and
    // location errors, or after the loop when there are none. Messages about overrides so stand
    // ahead of those errors.
    bool overridden = false;
    for (CardReason r : card.problems) {
        if (final_check(r) && !overridden) {
            apply_md_overrides(record, out, overrides, recno, card.type_column == '1');
            overridden = true;
        }
        DICERR(dictionary_error(r), recno);
    }
    if (!overridden) apply_md_overrides(record, out, overrides, recno, card.type_column == '1');
    // Taken from the record, which by now holds any overrides.
    out.reference = FixedText<4>(record.view().sub(59, 4));
    out.study = FixedText<4>(record.view().sub(73, 3));
    out.type = card.type;
}

void DESCHK(TextView record) {
    const fileformat::DescriptorCard card = fileformat::parse_descriptor(card_text(record));
    DICCOM.dict_type = '3';
    // The descriptor is reported as record 1. Its values are stored even when it has problems, so
    // callers must look at DICCOM.failed before relying on them.
    for (CardReason r : card.problems) DICERR(dictionary_error(r), 1);
    DICCOM.first = card.first;
    DICCOM.last = card.last;
    DICCOM.records_per_case = card.records_per_case;
    DICCOM.format = static_cast<char>(card.format);
}

void CCHK(TextView record, int32_t& number, int32_t& code) {
    const int32_t recno = DICCOM.record_number;
    const fileformat::CodeLabelCard card =
        fileformat::parse_code_label(card_text(record), number, recno);
    for (CardReason r : card.problems) DICERR(dictionary_error(r), recno);
    // The number passed in goes to the parser and is then replaced by the card's own, so a caller
    // that still needs the old one must keep a copy.
    number = card.number;
    code = card.code;
}

void DICERR(int32_t code, int32_t record_number) {
    const bool known = code >= 2 && code <= 43;
    // Codes outside 2 to 43, with 0 among them, are shown as the general error 1. Messages follow
    // the codes at a distance of 87: code 16 prints message 103.
    const int32_t shown = known ? code : 1;
    EBEGIN(shown == 19 ? 1 : 2);
    if (error_without_item(shown)) {
        print_message(87 + shown);
    } else {
        print_message(87 + shown, {record_number});
    }
    // A tab moves the columns after it: the likely cause of an error in the record just read,
    // said after its first error.
    if (DICCOM.record_tab && record_number == DICCOM.record_number) {
        print_message(msg::kLineHeldTab);
        DICCOM.record_tab = false;
    }
    EEND();
    // Code 19, a records-per-case of zero, is the one that does not make the load fail; it also
    // opens its message with level 1 in place of 2.
    if (shown != 19) {
        DICCOM.failed = true;
        DICCOM.failed2 = true;
    }
}

}  // namespace korva
