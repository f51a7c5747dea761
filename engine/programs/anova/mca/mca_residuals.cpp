// MCA's residuals: each case's predicted value from the grand mean and the adjusted effects of
// its categories, the residual dataset (dictionary and data written record by record), the
// paged residual listing and the moments of the residuals (MCARSD, MCAMDF). The layout is
// checked whole before any file is opened, so a refused layout leaves no partial dataset.
#include <algorithm>
#include <bit>
#include <memory>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/dd_files.h"
#include "engine/core/field_numbers.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_fields.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/dictionary_listing.h"
#include "engine/data/dictionary_records.h"
#include "engine/files/field_conversion.h"
#include "engine/files/little_endian.h"
#include "engine/programs/anova/mca/mca_state.h"
#include "engine/programs/anova/mca/mca_stats.h"

namespace korva::mca {

namespace {

constexpr int32_t kAlphabetic = 1;
constexpr int32_t kFloating = 3;
constexpr int32_t kRecordBuffer = 80;     // the data record is built in 80 columns
constexpr int32_t kComputedWidth = 7;     // predicted value, residual, sequence number
constexpr float kBlankCodeAbove = 1.2e9f;  // codes above this are written as blank fields
constexpr int32_t kLinesPerPage = 60;
constexpr std::string_view kIdentifierName = "Identifying variable";
constexpr std::string_view kPredictedName = "Predicted value";
constexpr std::string_view kResidualName = "Residual";

// One variable of the residual dataset.
struct OutputVariable {
    int32_t source = 0;  // list position, 0 computed or the sequence number
    FixedText<24> name;
    int32_t location = 0, width = 0, decimals = 0;
    bool alphabetic = false;
    float md1 = kMd1AbsentReal, md2 = kMd2AbsentReal;
    FixedText<8> md1_field, md2_field;  // the code fields, columns 2-8
    DictRecord image;                   // its T-record image
};

// The records are written as text, so a floating-point variable gets the 7 columns of a computed
// field; the other types keep the width they have in the dictionary.
int32_t kept_width(const McaRun& s, int32_t k, Workspace& W) {
    return VARTYP(s.dataset, W, k) == kFloating ? kComputedWidth : VARWID(s.dataset, W, k);
}

OutputVariable from_source(const McaRun& s, int32_t k, Workspace& W) {
    OutputVariable v;
    v.source = k;
    v.name = variable_name(s, W, k);
    v.width = kept_width(s, k, W);
    v.decimals = VARDEC(s.dataset, W, k);
    // The dictionary routine hands over the missing-data code as the bits of a float, so the bits
    // are reinterpreted; an ordinary conversion would give a different number.
    v.md1 = std::bit_cast<float>(VARMD1(s.dataset, W, k));
    v.md2 = std::bit_cast<float>(VARMD2(s.dataset, W, k));
    return v;
}

// Lays out the residual record in a fixed order: 0 identifier, 1 dependent variable, 2 predicted
// value, 3 residual, and 4 the weight when there is one. MCARSD addresses the variables by these
// indexes, so a new variable must not be put between them.
std::vector<OutputVariable> output_variables(const McaRun& s, const Analysis& a, Workspace& W) {
    std::vector<OutputVariable> out;
    if (a.identifier != 0) {
        OutputVariable id = from_source(s, a.identifier, W);
        // The identifier is written as a whole number, whatever decimals its dictionary entry
        // gives.
        id.decimals = 0;
        if (VARTYP(s.dataset, W, a.identifier) == kAlphabetic) {
            // Its codes are characters, not numbers the code fields could carry.
            id.alphabetic = true;
            id.md1 = kMd1AbsentReal;
            id.md2 = kMd2AbsentReal;
        }
        out.push_back(id);
    } else {
        // Without an identifying variable the field holds the sequence number. Its source stays 0,
        // so describe looks up no dictionary card for it.
        OutputVariable id;
        id.name.ref().assign(TextView(kIdentifierName));
        id.width = kComputedWidth;
        out.push_back(id);
    }
    out.push_back(from_source(s, a.dependent, W));
    // The decimals of the predicted value and the residual follow from those of the dependent
    // variable and its width, so out[1] must be in place by now.
    const int32_t p = residual_decimals(out[1].decimals, out[1].width);
    for (std::string_view name : {kPredictedName, kResidualName}) {
        OutputVariable v;
        v.name.ref().assign(TextView(name));
        v.width = kComputedWidth;
        v.decimals = p;
        // The missing-data code is the largest number that 7 digits can show with p decimals. With
        // p = 2 it is 99999.99, which MCAMDF scales back to 9999999 and so fills the code field
        // exactly.
        v.md1 = v.md2 = float((1e7 - 1) / std::pow(10.0, p));
        out.push_back(v);
    }
    if (a.weight != 0) out.push_back(from_source(s, a.weight, W));
    int32_t location = 1;
    // Locations count from 1 and the fields follow one another without gaps: widths 7, 4, 7 and 7
    // give the locations 1, 8, 12 and 19.
    for (OutputVariable& v : out) {
        v.location = location;
        location += v.width;
    }
    return out;
}

}  // namespace

// Fills the two 8-character fields with blanks and writes each code not above 1.2e9, scaled
// by its decimals, into columns 2-8; 1 when a scaled code does not fit 7 columns, else 0.
int32_t MCAMDF(float md1, float md2, TextRef md1_field, TextRef md2_field, int32_t decimals) {
    md1_field.fill(' ');
    md2_field.fill(' ');
    const float scale = float(std::pow(10.0, decimals));
    const struct {
        float code;
        TextRef field;
    } codes[] = {{md1, md1_field}, {md2, md2_field}};
    // The codes are stored without a decimal point, so 9.5 with one decimal is written as 95. Both
    // fields were blanked first, so when the first code does not fit the second field is left
    // blank.
    for (const auto& c : codes) {
        if (c.code > kBlankCodeAbove) continue;
        int32_t status = 0;
        I2FLD(RDRFLD(c.code * scale), c.field, 2, 7, status);
        if (status != 0) return 1;
    }
    return 0;
}

namespace {

// The T-record image of a variable; false when its codes do not fit.
bool describe(const McaRun& s, OutputVariable& v, int32_t number, Workspace& W) {
    if (MCAMDF(v.md1, v.md2, v.md1_field.ref(), v.md2_field.ref(), v.decimals) != 0) return false;
    DictRecord& image = v.image;
    image.ref().fill(' ');
    image.set(1, 'T');
    // The text calls count columns from 1 but data() is a plain pointer, so data() + 2 is column
    // 3, and the locations stored at + 30 and + 32 begin in columns 31 and 33.
    store_i16(image.data() + 2, int16_t(number));
    image.set(5, char(v.alphabetic ? 1 : 0));
    image.set(6, '\0');
    image.ref().sub(7, kNameWidth).assign(v.name.view());
    store_i16(image.data() + 30, int16_t(v.location));
    store_i16(image.data() + 32, int16_t(v.width));
    image.set(35, char(v.decimals));
    // Column 1 of a code field is not carried over; columns 2-8 of the two fields land side by
    // side in columns 41-47 and 48-54.
    image.ref().sub(41, 7).assign(v.md1_field.view().sub(2, 7));
    image.ref().sub(48, 7).assign(v.md2_field.view().sub(2, 7));
    // Only a variable taken from the input dataset has a card to copy from. For a computed one, or
    // when GTCARD does not return 1, these columns stay blank.
    if (v.source != 0) {
        DictRecord card;
        if (GTCARD(s.dataset, W, v.source, card.ref()) == 1) {
            image.ref().sub(59, 4).assign(card.view().sub(59, 4));
            image.ref().sub(73, 3).assign(card.view().sub(73, 3));
        }
    }
    return true;
}

// The code text of a variable's MD1 field right-aligned over its width (at most 7 columns).
std::string missing_text(const OutputVariable& v) {
    std::string text(v.md1_field.view().sub(2, 7).str());
    const size_t n = std::min(size_t(v.width), text.size());
    // The result is exactly v.width long, which put_missing relies on to keep the record's length.
    // A width of 4 keeps the last 4 of the 7 code columns; a width of 9 puts two blanks before
    // them.
    return std::string(size_t(v.width) - n, ' ') + text.substr(text.size() - n);
}

// Packs the value as a 4-byte float field and has CNVFLD write it as characters straight into the
// variable's columns of the record. The missing-data text goes along as the fill, padded to 16
// characters.
void put_number(const OutputVariable& v, float value, std::string& record) {
    char source[4];
    store_f32(source, value);
    std::string fill = missing_text(v);
    fill.resize(16, ' ');
    int32_t status = 0;
    CNVFLD(TextView(source, 4), 1, 4, 0, 'F', TextRef(record.data(), int(record.size())),
           v.location, v.width, v.decimals, 'C', TextView(fill), status);
}

void put_identifier(const OutputVariable& v, const ResidualCase& r, std::string& record) {
    if (v.alphabetic) {
        // Cutting or padding the text to the field width first means the replacement cannot change
        // the record's length or move the fields after it.
        std::string text = r.identifier_text;
        text.resize(size_t(v.width), ' ');
        record.replace(size_t(v.location - 1), size_t(v.width), text);
        return;
    }
    put_number(v, r.identifier, record);
    const size_t from = size_t(v.location - 1);
    // Turns the leading blanks into zeros and moves a minus sign to the first column, stopping at
    // the first other character. In 7 columns, four blanks and -42 become -000042.
    for (size_t c = from; c < from + size_t(v.width); ++c) {
        if (record[c] == ' ') {
            record[c] = '0';
        } else if (record[c] == '-') {
            // The zero must be stored before the sign: when the minus already stands in the first
            // column both lines write the same place, and the sign has to win.
            record[c] = '0';
            record[from] = '-';
        } else {
            break;
        }
    }
}

void put_missing(const OutputVariable& v, std::string& record) {
    record.replace(size_t(v.location - 1), size_t(v.width), missing_text(v));
}

// The identifier as the listing shows it, right-aligned in 16 columns (a longer alphabetic one
// whole).
std::string identifier_text(const OutputVariable& v, const ResidualCase& r) {
    if (v.alphabetic) {
        const std::string& text = r.identifier_text;
        return text.size() < 16 ? std::string(16 - text.size(), ' ') + text : text;
    }
    const float value = r.identifier;
    std::vector<std::string> records;
    // The listing shows a numeric identifier as a whole number, its fraction dropped toward zero.
    const FormatValue item(int64_t(std::trunc(double(value))));
    format_write("(I16)", std::span<const FormatValue>(&item, 1), records);
    return records.empty() ? std::string(16, ' ') : records.front();
}

// Lists the dictionary and writes it in one loop: a head record first, then one record per
// variable from the image that describe built. Each image must therefore be complete before this
// is called.
void write_dictionary(const Analysis& a, const std::vector<OutputVariable>& vars) {
    LSTTTL(0, TextView(message_text(msg::kMcaResidualDictionaryTitle)));
    LSTRST();
    DdfcbRecord fcb;
    int32_t maximum = kDictRecordWidth, reclen = 0;
    DDOPEN(program::dataset_ddname("DICT", a.out_suffix.view()).view(), fcb, maximum, reclen, 1,
           0);
    char binary[12] = {};
    store_i32(binary + 4, 1);
    // The head record carries the number of variables, so it has to agree with the number of
    // records written by the loop below.
    store_i32(binary + 8, int32_t(vars.size()));
    DictRecord record;
    DRCBLD(TextView(binary, 12), record.ref());
    DDWRITE(fcb, record.view(), kDictRecordWidth);
    for (const OutputVariable& v : vars) {
        DICLST(v.image.view());
        TRCTXT(v.image.view(), record.ref());
        DDWRITE(fcb, record.view(), kDictRecordWidth);
    }
    DDCLOSE(fcb);
}

// The residual listing: its column heading on the first line of every page.
class ResidualListing {
public:
    explicit ResidualListing(bool weighted) : weighted_(weighted) {
        HBEGIN(2);
        show(msg::kMcaResidualHeading);
        HEND();
    }
    void line(std::string_view format, std::span<const FormatValue> items) {
        // The heading counts as 3 lines and a page is left once the count exceeds 60, so a page
        // holds 58 cases: after them the count is 61. Setting it to 0 makes the same call write
        // the heading on the new page; the first call of all finds 0 too and starts with the
        // heading.
        if (count_ > kLinesPerPage) {
            // A 1 in the first column is the printer control character for a new page.
            put("('1')");
            count_ = 0;
        }
        if (count_ == 0) {
            count_ = 3;
            show(weighted_ ? msg::kMcaResidualWeightColumns : msg::kMcaResidualColumns);
            put("(' ')");
        }
        put(format, items);
        ++count_;
    }

private:
    bool weighted_;
    int32_t count_ = 0;
};

}  // namespace

int32_t MCARSD(const McaRun& s, const AnalysisPass& p, Workspace& W) {
    const Analysis& a = *p.a;
    const bool writes = a.write_residuals == 1;
    const bool lists = a.no_residual_print == 0;
    const bool weighted = a.weight != 0;
    std::vector<OutputVariable> vars = output_variables(s, a, W);
    // Locations count from 1, so the last column of the last field is also the record length: a
    // field of 7 columns at location 19 gives 25.
    const int32_t length = vars.back().location + vars.back().width - 1;
    bool described = length <= kRecordBuffer;
    // Variables are numbered from 1 in layout order. The loop stops at the first one whose codes
    // do not fit, and nothing has been opened by then.
    for (size_t k = 0; described && k < vars.size(); ++k)
        described = describe(s, vars[k], int32_t(k + 1), W);
    if (!described) {
        program::show_error(2, msg::kMcaResidualFailed);
        return 1;
    }
    DdfcbRecord data;
    if (writes) {
        write_dictionary(a, vars);
        int32_t maximum = length, reclen = 0;
        DDOPEN(program::dataset_ddname("DATA", a.out_suffix.view()).view(), data, maximum, reclen,
               1, 0);
    }
    std::unique_ptr<ResidualListing> listing;
    if (lists) listing = std::make_unique<ResidualListing>(weighted);
    const double gm = p.grand_mean();
    // The code of the computed fields as the listing shows it, exact in its decimals.
    const double md3 = (1e7 - 1) / std::pow(10.0, vars[2].decimals);
    ResidualMoments moments;
    const ResidualLayout layout = p.residual_layout();
    ResidualCase r;
    p.residuals->rewind();
    while (const char* residual = p.residuals->next()) {
        layout.get(residual, r);
        std::string record(size_t(length), ' ');
        put_identifier(vars[0], r, record);
        // The dependent value and the weight are written for every case; only the predicted value
        // and the residual depend on the case's status.
        put_number(vars[1], r.y, record);
        if (weighted) put_number(vars[4], r.w, record);
        const std::string id = identifier_text(vars[0], r);
        if (r.status == 0) {
            // The prediction is the grand mean plus one effect per marked predictor. A mean of 50
            // with effects 3 and -1.5 predicts 51.5, so a value of 54 leaves a residual of 2.5.
            // Category numbers count from 1 within a predictor: with offset 5, category 2 is entry
            // 6 of the table.
            double predicted = gm;
            for (int32_t i = 0; i < p.m; ++i)
                if (a.marked[size_t(i)])
                    predicted += p.categories[size_t(p.offset[size_t(i)] +
                                                     r.categories[size_t(i)] - 1)]
                                     .effect;
            const double residual = double(r.y) - predicted;
            put_number(vars[2], float(predicted), record);
            put_number(vars[3], float(residual), record);
            // The moments take the residual in double, before it is rounded for the record;
            // without a weight variable each case counts as 1.
            moments.add(residual, weighted ? double(r.w) : 1.0);
            if (listing) {
                std::vector<FormatValue> items{std::string_view(id), double(r.y), predicted,
                                               residual};
                if (weighted) items.push_back(double(r.w));
                listing->line("(' ',A16,4X,4(3X,F20.3))", items);
            }
        } else {
            // Such a case still gets a record and a line, so the output keeps one record per case
            // read, but it does not enter the moments.
            put_missing(vars[2], record);
            put_missing(vars[3], record);
            if (listing) {
                std::vector<FormatValue> items{std::string_view(id), double(r.y), md3, md3};
                if (weighted) items.push_back(double(r.w));
                // F23.3 is as wide as the 3X,F20.3 of the other format, so these lines stay in the
                // same columns.
                listing->line(weighted ? "(' ',A16,4X,4F23.3)" : "(' ',A16,4X,3F23.3,23X)",
                              items);
            }
        }
        if (writes) DDWRITE(data, TextView(record), length);
    }
    if (writes) DDCLOSE(data);
    // The moments are printed even when the residuals are neither listed nor written.
    show(msg::kMcaResidualMoments,
         {moments.n, moments.sw, FormatValue::of_finite(moments.mean()), FormatValue::of_finite(moments.variance()),
          FormatValue::of_finite(moments.skewness()), FormatValue::of_finite(moments.kurtosis())});
    return 0;
}

}  // namespace korva::mca
