// BLDDIC: reads the raw dictionary record by record, checks it, lays the variables out packed
// in one output record per case, prepares the replacement values of blank numeric fields and
// writes the output dictionary. After the first fault nothing more is written, but the reading
// goes on so that every fault is reported.
#include <cstdint>
#include <span>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/number_text.h"
#include "engine/core/text_edit.h"
#include "engine/data/dictionary_listing.h"
#include "engine/files/little_endian.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/datamgmt/build/build_state.h"
#include "platform/platform.h"

namespace korva::build {

namespace {

using program::Printing;

constexpr int32_t kCodeWork = 10;   // a missing-data code is checked right-aligned in this
constexpr int32_t kCodeColumns = 7; // a missing-data code's columns in a dictionary record
using CodeText = FixedText<kCodeWork>;

// Replacement options of column 64. A blank column is no replacement and "0" asks for zeros,
// so the two are told apart before the digit is read.
constexpr int32_t kNoReplacement = -1, kByZeros = 0, kByMd1 = 1, kByMd2 = 2, kByNines = 9;

struct Dictionaries {
    DdfcbRecord in;
    DdfcbRecord out;
    bool out_open = false;
};

void fail(BuildState& s, int32_t number, std::initializer_list<FormatValue> items = {}) {
    program::fail(Printing::Paged, number, items);
    s.error = true;
}

void write_output(const BuildState& s, Dictionaries& f, TextView card, TextView scratch) {
    if (s.error || s.max_cases <= 0) return;
    DDWRITE(f.out, card, kDictRecordWidth);
    if (s.output_listing > 0) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(scratch.data());
        PLATFORM.units.write_unformatted(kScratchUnit, std::span(bytes, size_t(scratch.size())));
    }
}

// The missing-data codes of one numeric variable: each as read, normalised with the variable's
// decimals in 10 columns, or absent.
struct Codes {
    CodeText text[2];
    bool given[2] = {false, false};
};

// Normalises the code of columns pos..pos+6; false when it is not a number.
bool read_code(TextView record, int pos, int32_t decimals, CodeText& text, bool& given) {
    FixedText<kCodeColumns> squeezed(record.sub(pos, kCodeColumns));
    const int n = SQZBLK(squeezed, 1, kCodeColumns);
    given = n > 0;
    if (!given) return true;
    text.ref().fill(kBlank);
    text.ref().sub(kCodeWork - n + 1, n).assign(squeezed.view().sub(1, n));
    return field_status(text, 1, kCodeWork, decimals) == 0;
}

// The code right-aligned in width columns, '0' in front and a '-' kept first; false when
// significant digits would be lost.
bool fit_code(const CodeText& code, TextRef out) {
    return MOVFLD(code, 1, kCodeWork, out, 1, out.size(), '0', -1) == 0;
}

// Checks the codes and widens the field by one column when a code needs it; false after 626.
bool prepare_codes(BuildState& s, TextView record, int32_t number, int32_t decimals,
                   int32_t& width, Codes& codes) {
    bool ok = true;
    for (int i = 0; i < 2 && ok; ++i) {
        ok = read_code(record, 45 + kCodeColumns * i, decimals, codes.text[i], codes.given[i]);
        if (!ok || !codes.given[i]) continue;
        CaseText field;
        FixedText<kCodeColumns> seven;
        ok = fit_code(codes.text[i], seven);
        if (ok && !fit_code(codes.text[i], field.ref().sub(1, width))) {
            ++width;
            ok = fit_code(codes.text[i], field.ref().sub(1, width));
        }
    }
    if (!ok) fail(s, msg::kBldCodeDoesNotFit, {number});
    return ok;
}

// Reads the replacement option of column 64; false after its fault.
bool replacement_option(BuildState& s, TextView record, int32_t number, int32_t& option) {
    option = kNoReplacement;
    if (record(64) == kBlank) return true;
    int32_t status = 0;
    option = PRSINT(record, 64, 1, status);
    if (status != 0 || option < kByZeros || (option > kByMd2 && option < kByNines)) {
        fail(s, msg::kBldBadReplacement, {number});
        return false;
    }
    if (option == kByMd1 && record.sub(45, kCodeColumns).trimmed_size() == 0) {
        fail(s, msg::kBldNoMd1Replacement, {number});
        return false;
    }
    if (option == kByMd2 && record.sub(52, kCodeColumns).trimmed_size() == 0) {
        fail(s, msg::kBldNoMd2Replacement, {number});
        return false;
    }
    return true;
}

// The output variable record: the packed location, the output width and decimals, the codes
// zero-filled in 7 columns, a blank reference made the number.
void output_card(const VariableEntry& e, const Codes& codes, DictRecord& image, DictRecord& card) {
    store_i16(image.data() + 30, e.out_location);
    store_i16(image.data() + 32, e.out_width);
    image.set(35, static_cast<char>(e.decimals));
    if (e.type == 0) {
        for (int i = 0; i < 2; ++i) {
            TextRef md = image.ref().sub(41 + kCodeColumns * i, kCodeColumns);
            md.fill(kBlank);
            if (codes.given[i]) fit_code(codes.text[i], md);
        }
    }
    if (image.view().sub(59, 4).trimmed_size() == 0)
        image.ref().sub(59, 4).assign(I2CH4(e.number).view());
    TRCTXT(image, card);
}

// The value a blank field of the entry takes, at its output location in the template.
void store_replacement(BuildState& s, const VariableEntry& e, int32_t option,
                       const Codes& codes) {
    TextRef field = s.replacement.ref().sub(e.out_location, e.out_width);
    if (option == kByMd1 || option == kByMd2) {
        fit_code(codes.text[option - 1], field);
    } else {
        field.fill(option == kByNines ? '9' : '0');  // kByZeros
    }
}

enum class Next { Listing, Record, Stop };

// Steps b-h for a T record that passed its checks.
Next variable(BuildState& s, Dictionaries& f, TextView record, DictRecord& image,
              int32_t& position, int32_t& last_number) {
    const int32_t number = load_i16(image.data() + 2);
    int32_t option = kNoReplacement;
    if (!replacement_option(s, record, number, option)) return Next::Listing;
    const int32_t k = s.variables + 1;
    if (s.contiguous ? number != last_number + 1 : number < last_number + 1)
        fail(s, msg::kBldNumberOrder, {number});
    last_number = number;
    if (k > kMaxVariables) {
        fail(s, msg::kBldTooManyVariables);
        return Next::Listing;
    }
    VariableEntry e;
    e.in_location = load_i16(image.data() + 30);
    e.in_width = load_i16(image.data() + 32);
    e.type = static_cast<int16_t>(image.view().code(5));
    e.number = static_cast<int16_t>(number);
    e.decimals = e.type == 0 ? static_cast<int16_t>(image.view().code(35)) : int16_t(0);
    int32_t width = e.in_width;
    Codes codes;
    if (e.type == 0) prepare_codes(s, record, number, e.decimals, width, codes);
    if (int64_t(position) + width - 1 > kCaseMax) {
        fail(s, msg::kBldOutputTooLong);
        return Next::Stop;
    }
    e.out_location = static_cast<int16_t>(position);
    e.out_width = static_cast<int16_t>(width);
    if (e.type == 0 && option != kNoReplacement) {
        e.replaced = 1;
        store_replacement(s, e, option, codes);
    }
    DictRecord card;
    output_card(e, codes, image, card);
    write_output(s, f, card, image);
    s.table[size_t(k - 1)] = e;
    s.variables = k;
    position += width;
    return Next::Listing;
}

void list_record(const BuildState& s, const DictRecord& listing) {
    if (s.input_listing > 0) DICLS2(listing);
}

// Step 7 over the records after the descriptor; gives the output position after the last.
int32_t read_records(BuildState& s, Dictionaries& f) {
    RecordCheckState& check = s.check;
    check = RecordCheckState{s.descriptor.first - 1, 1, -1};
    int32_t last_number = s.descriptor.first - 1;
    int32_t position = 1;
    FixedText<kDictReadMax> buffer;
    for (int32_t recno = 2;; ++recno) {
        int32_t length = 0, end = 0;
        DDREAD(f.in, buffer, length, end);
        if (end != 0) break;
        const DictRecord record(buffer.view().sub(1, kDictRecordWidth));
        DictRecord image, listing;
        DICCOM.failed = DICCOM.failed2 = false;
        BLDVAR(record, image, listing, s.descriptor, recno, s.record_length, check);
        const bool kept = record(1) == 'T' || record(1) == 'C';
        if (DICCOM.failed) {
            s.error = true;
            DICCOM.failed = DICCOM.failed2 = false;
            if (kept) list_record(s, listing);
            continue;
        }
        if (record(1) == 'C') {
            if (record.view().sub(6, 4).trimmed_size() == 0) {
                image.ref().sub(6, 4).assign(I2CH4(check.last_number).view());
                listing = image;
            }
            write_output(s, f, image, image);
            if (s.input_listing == 2) list_record(s, listing);
            continue;
        }
        const Next next = variable(s, f, record, image, position, last_number);
        list_record(s, listing);
        if (next == Next::Stop) break;
    }
    return position;
}

// The case geometry the conversion can hold; false after its fault.
bool case_fits(BuildState& s) {
    const RawDescriptor& d = s.descriptor;
    if (d.records_per_case != 1 && d.format == 0 && s.record_length != kDictRecordWidth) {
        fail(s, msg::kBldRecordFormWidth);
    } else if (d.records_per_case > kMaxRecords) {
        fail(s, msg::kBldTooManyRecords);
    } else if (s.record_length < 1 || int64_t(d.records_per_case) * s.record_length > kCaseMax) {
        fail(s, msg::kBldCaseTooLong);
    }
    return !s.error;
}

void open_output_dictionary(const BuildState& s, Dictionaries& f) {
    int32_t maximum = kDictRecordWidth, reclen = 0;
    DDOPEN(program::dataset_ddname("DICT", s.out_suffix), f.out, maximum, reclen, 1, 0);
    f.out_open = true;
    unsigned char binary[12] = {};
    store_i32(binary + 4, s.descriptor.first);
    store_i32(binary + 8, s.descriptor.last);
    DictRecord descriptor;
    DRCBLD(TextView(reinterpret_cast<const char*>(binary), 12), descriptor);
    DDWRITE(f.out, descriptor, kDictRecordWidth);
}

}  // namespace

void BLDDIC(BuildState& s) {
    s.replacement.ref().fill(kBlank);
    Dictionaries f;
    int32_t maximum = kDictReadMax, reclen = 0;
    DDOPEN(program::dataset_ddname("DICT", s.in_suffix), f.in, maximum, reclen, 1, 1);
    DICCOM.failed = DICCOM.failed2 = false;
    FixedText<kDictReadMax> buffer;
    int32_t length = 0, end = 0;
    DDREAD(f.in, buffer, length, end);
    if (end != 0) {
        fail(s, msg::kBldEmptyDictionary);
        DDCLOSE(f.in);
        return;
    }
    BLDDSC(buffer.view().sub(1, kDictRecordWidth), s.descriptor);
    if (DICCOM.failed || !case_fits(s)) {
        s.error = true;
        DICCOM.failed = DICCOM.failed2 = false;
        DDCLOSE(f.in);
        return;
    }
    if (s.max_cases > 0) open_output_dictionary(s, f);
    if (s.input_listing > 0) {
        program::open_section(msg::kBldInputSection);
        LSTTTL(0, message_text(msg::kBldInputTitle));
    }
    const int32_t position = read_records(s, f);
    DDCLOSE(f.in);
    if (s.descriptor.last != s.check.last_number) fail(s, msg::kBldLastNumber);
    if (f.out_open) DDCLOSE(f.out);
    if (s.error || s.max_cases <= 0) return;
    s.output_length = position - 1;
    int32_t data_maximum = s.output_length, data_reclen = 0;
    DDOPEN(program::dataset_ddname("DATA", s.out_suffix), s.data_out, data_maximum, data_reclen,
           1, 0);
    s.data_out_open = true;
    print_message(msg::kBldOutputLength, {s.output_length});
}

}  // namespace korva::build
