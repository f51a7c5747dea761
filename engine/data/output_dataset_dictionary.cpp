// APDICT: the output dictionary, record by record, from the input dataset's descriptions of the
// copied variables and APOUT's description of the new ones, then the data file opened for
// APCASE. Every failure closes the dictionary again, so that its unit is free for a later open.
#include <algorithm>
#include <bit>
#include <string>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/dictionary_listing.h"
#include "engine/data/output_dataset.h"
#include "engine/data/output_dataset_fields.h"
#include "engine/files/contract.h"
#include "engine/files/little_endian.h"
#include "platform/fileformat/numeric_field.h"

namespace korva {

namespace {

constexpr std::string_view kDictPrefix = "DICT";
constexpr std::string_view kDataPrefix = "DATA";
constexpr std::string_view kGeneratedName = "NEW VAR. #";  // then the number in 4 digits
constexpr int kGeneratedNumberPos = 17;                    // image bytes 17-20
constexpr int32_t kTypeText = 1;                           // type codes of VARTYP
constexpr int32_t kTypeBinaryInteger = 2;
constexpr int32_t kTypeBinaryReal = 3;
constexpr int32_t kTypeNumber = 0;
constexpr int32_t kNoRealCode = 1200000000;  // codes above this mean none
constexpr int kLabelNumberCols = 4;          // a code label's variable number, columns 2-5
constexpr int kLabelReferencePos = 6;        // and the reference copied to columns 6-9
constexpr int kReferencePos = 59;            // reference of a record and of the image
constexpr int kStudyPos = 73;                // study identifier, 3 characters
constexpr int kStudyWidth = 3;

// T-record image positions (1-based bytes).
constexpr int kImageNumber = 3, kImageType = 5, kImageName = 7, kImageLocation = 31,
              kImageWidth = 33, kImageDecimals = 35, kImageMd1 = 41, kImageMd2 = 48;
constexpr int kMdCols = 7;
constexpr double kLowestCode = -999999.5;  // codes in units of the last decimal that 7 columns
constexpr double kHighestCode = 9999999.5; // hold, once rounded
constexpr int kTextCodeCols = 4;  // a text variable's code stands in the last 4 of its 7

// One variable of the output dictionary as its record is written.
struct OutputVariable {
    int32_t number = 0;
    int32_t type = kTypeNumber;
    int32_t width = 0;
    int32_t decimals = 0;
};

// The name of a file of the dataset: prefix + suffix.
DdName dataset_name(std::string_view prefix, TextView suffix) {
    DdName name;
    name.ref().assign(prefix);
    name.ref().sub(static_cast<int>(prefix.size()) + 1, 4).assign(suffix.sub(1, 4));
    return name;
}

// Characters of the longest value of a binary integer field of `bytes` bytes (its most
// negative one), so that APCASE's digits of every value fit.
int32_t binary_integer_digits(int32_t bytes) {
    switch (bytes) {
        case 1:
            return 4;  // -128
        case 2:
            return 6;  // -32768
        case 3:
            return 8;  // -8388608
        default:
            return 11;  // -2147483648: wider fields are read as 32-bit integers
    }
}

// The copied variable's type, width and decimals as the output file holds them: reals and
// binary integers become character numbers (APCASE writes digits), text keeps 4 characters.
OutputVariable output_form(int32_t type, int32_t width, int32_t decimals, int32_t value_form) {
    switch (type) {
        case kTypeBinaryReal:
            return value_form > 0 ? OutputVariable{0, kTypeNumber, 9, 2}
                                  : OutputVariable{0, kTypeNumber, 7, 0};
        case kTypeBinaryInteger:
            return {0, kTypeNumber, binary_integer_digits(width), decimals};
        case kTypeText:
            return {0, kTypeText, std::min(width, kTextCodeCols), decimals};
        default:
            return {0, type, width, decimals};
    }
}

class DictionaryWriter {
public:
    DictionaryWriter(int32_t print, int32_t& result) : print_(print), result_(result) {}

    // The dictionary file "DICT" + suffix opened for writing into APOCOM's control record.
    void open(TextView suffix) {
        int32_t maximum = kDictRecordWidth, reclen = 0;
        DDOPEN(dataset_name(kDictPrefix, suffix), APOCOM.fcb, maximum, reclen, 1, 0);
        open_ = true;
    }

    // The failure of the whole call: reported, and the dictionary closed again.
    void fail(int32_t message, std::initializer_list<FormatValue> items = {}) {
        output_failure(message, items, result_);
        if (open_) DDCLOSE(APOCOM.fcb);
        open_ = false;
    }

    // Steps the image to the next variable: number, form and location (which advances).
    void place(const OutputVariable& v) {
        char* image = APOCOM.image.data();
        store_i16(image + kImageNumber - 1, static_cast<int16_t>(v.number));
        image[kImageType - 1] = static_cast<char>(v.type);
        store_i16(image + kImageLocation - 1, static_cast<int16_t>(location_));
        store_i16(image + kImageWidth - 1, static_cast<int16_t>(v.width));
        image[kImageDecimals - 1] = static_cast<char>(v.decimals);
        location_ += v.width;
    }

    // A numeric code into its 7 image bytes; false (error 200 reported) when it does not fit.
    bool put_number_code(int32_t value, int pos) {
        if (put_output_number(value, APOCOM.image.ref(), pos, kMdCols)) return true;
        fail(msg::kOutputValueTooWide);
        return false;
    }

    // Whether a code given as a 4-byte real (value form 1) is a whole number of units of its
    // decimals that reads back as it; error 217 otherwise. A code beyond the 7 columns is left
    // to error 200.
    bool real_code_reads_back(int32_t word, int32_t decimals, int32_t number, int which) {
        const float real = std::bit_cast<float>(word);
        int32_t code = 0;
        if (decimals < 0 || decimals > fileformat::kMaxDecimals ||
            fileformat::code_of_value(real, decimals, code))
            return true;
        const double units = static_cast<double>(real) * fileformat::kPow10Real[decimals];
        if (!(units >= kLowestCode && units <= kHighestCode)) return true;
        fail(msg::kDicMdCodeNotExact, {number, which, static_cast<double>(real), decimals});
        return false;
    }

    // The image written as a variable record, and listed.
    void write_image() {
        TRCTXT(APOCOM.image, record_);
        DDWRITE(APOCOM.fcb, record_, kDictRecordWidth);
        if (print_ > 0) DICLST(APOCOM.image);
    }

    // The code-label records of entry j copied behind the variable record just written, under
    // its number and reference.
    void copy_labels(int32_t dataset, Workspace& W, int32_t j) {
        const int32_t n = VARNCL(dataset, W, j);
        const int32_t r = VARFCL(dataset, W, j);
        DictRecord label;
        for (int32_t i = 0; i < n; ++i) {
            if (GTCRDN(r + i, label) != 1) continue;
            label.ref().sub(2, kLabelNumberCols).assign(record_.view().sub(2, kLabelNumberCols));
            label.ref().sub(kLabelReferencePos, 4).assign(record_.view().sub(kReferencePos, 4));
            DDWRITE(APOCOM.fcb, label, kDictRecordWidth);
            if (print_ == 2) DICLST(label);
        }
    }

    int64_t record_length() const { return location_ - 1; }

private:
    int32_t print_;
    int32_t& result_;
    bool open_ = false;
    int64_t location_ = 1;  // wide, so that absurd widths reach error 203 rather than wrap
    DictRecord record_;
};

// The code of a copied variable as the integer its record holds, or false for none.
bool copied_code(int32_t word, int32_t decimals, int32_t value_form, int32_t& code) {
    if (word == kBlankWord) return false;
    if (value_form == 1) {
        if (std::bit_cast<float>(word) > static_cast<float>(kNoRealCode)) return false;
    } else if (value_form <= 0 && word > kNoRealCode) {
        return false;
    }
    code = output_integer(word, decimals, value_form == 1);
    return true;
}

// The copied code of a text variable: its first min(width, 4) characters right-aligned in the
// last 4 of the code's 7 image bytes.
void put_text_code(int32_t word, int32_t width, int pos) {
    if (word == kBlankWord) return;
    char chars[4];
    store_i32(chars, word);
    const int n = std::clamp(width, 0, kTextCodeCols);
    APOCOM.image.ref().sub(pos + kMdCols - n, n).assign(TextView(chars, n));
}

}  // namespace

void APDICT(int32_t dataset, Workspace& W, int32_t& result, std::span<const int16_t> transfer,
            int32_t nt, std::span<const int16_t> variables, int32_t nvariables,
            std::span<const int32_t> md1, std::span<const int32_t> md2, int32_t /*reclen*/,
            int32_t print, TextView suffix) {
    ApocomRecord& s = APOCOM;
    DictionaryWriter writer(print, result);
    result = 0;
    if (nt > kMaxCopiedVariables) {
        writer.fail(msg::kOutputTooManyCopied, {nt});
        return;
    }
    const auto too_short = [nt](auto list) { return list.size() < static_cast<size_t>(nt); };
    if (nt < 0 || too_short(transfer) || too_short(md1) || too_short(md2) || nvariables < 0 ||
        variables.size() < static_cast<size_t>(nvariables))
        contract_fault("APDICT: lists shorter than their counts");
    s.nt = nt;
    s.first = nt + 1;
    s.last = nt + s.nv;

    writer.open(suffix);
    DictRecord binary, descriptor;
    DRCSET(binary, 1, 1, s.last, 1);
    DRCBLD(binary, descriptor);
    DDWRITE(s.fcb, descriptor, kDictRecordWidth);
    if (print > 0) LSTTTL(0, message_text(msg::kOutputDictionaryTitle));

    TextRef image = s.image.ref();
    for (int32_t k = 1; k <= nt; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        const int16_t v = transfer[i];
        int32_t j = 0;
        for (int32_t p = 1; p <= nvariables && j == 0; ++p)
            if (variables[static_cast<size_t>(p - 1)] == v) j = p;
        if (j == 0) {
            writer.fail(msg::kOutputVariableUnknown, {int32_t{v}});
            return;
        }
        FixedText<kNameWidth> name;
        VARNAM(dataset, W, j, name);
        char reference[4];
        store_i32(reference, VARREF(dataset, W, j));
        // An entry without a variable record has no study identifier: blanks, never what
        // the record buffer held from the entry before.
        DictRecord card;
        const bool has_card = GTCARD(dataset, W, j, card) == 1;

        OutputVariable out = output_form(VARTYP(dataset, W, j), VARWID(dataset, W, j),
                                         VARDEC(dataset, W, j), s.value_form);
        out.number = k;
        s.copy_width[i] = out.width;
        s.copy_decimals[i] = out.decimals;
        s.copy_type[i] = out.type;

        image.sub(kImageName, kNameWidth).assign(name);
        image.sub(kStudyPos, kStudyWidth)
            .assign(has_card ? card.view().sub(kStudyPos, kStudyWidth) : TextView());
        image.sub(kReferencePos, 4).assign(TextView(reference, 4));
        writer.place(out);
        image.sub(kImageMd1, 2 * kMdCols).fill(kBlank);
        const int32_t words[2] = {md1[i], md2[i]};
        const int positions[2] = {kImageMd1, kImageMd2};
        for (int c = 0; c < 2; ++c) {
            int32_t code = 0;
            if (out.type == kTypeText) {
                put_text_code(words[c], out.width, positions[c]);
            } else if (copied_code(words[c], out.decimals, s.value_form, code) &&
                       ((s.value_form == 1 &&
                         !writer.real_code_reads_back(words[c], out.decimals, k, c + 1)) ||
                        !writer.put_number_code(code, positions[c]))) {
                return;
            }
        }
        writer.write_image();
        writer.copy_labels(dataset, W, j);
    }

    // New variables: one description, named from the list or numbered.
    image.sub(kStudyPos, kStudyWidth).fill(kBlank);
    image.sub(kReferencePos, 4).fill(kBlank);
    image.sub(kImageMd1, 2 * kMdCols).fill(kBlank);
    if (s.name_form == 1) image.sub(kImageName, kNameWidth).assign(kGeneratedName);
    const int32_t codes[2] = {s.md1, s.md2};
    const int positions[2] = {kImageMd1, kImageMd2};
    for (int c = 0; c < 2; ++c) {
        if (codes[c] != kBlankWord &&
            ((s.value_form == 1 &&
              !writer.real_code_reads_back(codes[c], s.decimals, s.nt + 1, c + 1)) ||
             !writer.put_number_code(output_integer(codes[c], s.decimals, s.value_form == 1),
                                     positions[c])))
            return;
    }
    for (int32_t i = 1; i <= s.nv; ++i) {
        if (s.name_form == 1) {
            put_output_number(i, image, kGeneratedNumberPos, 4);
        } else {
            image.sub(kImageName, kNameWidth).assign(s.names[static_cast<size_t>(i - 1)]);
        }
        writer.place({s.nt + i, kTypeNumber, s.width, s.decimals});
        writer.write_image();
    }

    const int64_t length = writer.record_length();
    const FixedText<4> suffix4(suffix);
    if (print >= 0) {
        write_message(kResultsUnit, msg::kOutputDictionaryFile,
                      {kDictPrefix, suffix4.str(), int32_t{kDictRecordWidth}});
        write_message(kResultsUnit, msg::kOutputDataFile, {kDataPrefix, suffix4.str(), length});
    }
    if (length > kMaxOutputRecord) {
        writer.fail(msg::kOutputRecordTooLong);
        return;
    }
    DDCLOSE(s.fcb);
    // A negative total (from negative widths) is refused by the open like a total of 0.
    int32_t maximum = static_cast<int32_t>(std::max<int64_t>(length, 0)), reclen = 0;
    DDOPEN(dataset_name(kDataPrefix, suffix), s.fcb, maximum, reclen, 1, 0);
}

}  // namespace korva
