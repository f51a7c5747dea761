// REGRESSN's residual pass: each case's predicted value and residual from the final equation
// (double coefficients, so the printed digits are the equation's), the residual dataset
// written record by record, the residual listing with the Durbin-Watson ratio, and the cases in
// the order of their residuals.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/dd_files.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_fields.h"
#include "engine/core/text_edit.h"
#include "engine/data/dictionary_listing.h"
#include "engine/data/dictionary_records.h"
#include "engine/files/field_conversion.h"
#include "engine/files/little_endian.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/regression/regressn/regressn_equation.h"

namespace korva::regressn {

namespace {

// Replays the case records kept by the data pass against one fitted equation and sends each result
// to up to three outputs: a dataset, a listing in case order and a listing sorted by residual. The
// output fields are laid out first, then the dictionary is written, which also gives each field
// the missing-data text that the data records fall back on. REGRSD then walks the cases once,
// summing the Durbin-Watson terms on the way. The sorted listing has to wait until that walk is
// over. Failure to write the dictionary stops only the dataset, not the listings.
constexpr int32_t kAlphabetic = 1;
constexpr int32_t kFloating = 3;
constexpr int32_t kListingPage = 56;
constexpr int32_t kOrderedPage = 57;

// One variable of the residual dataset.
struct OutputVariable {
    VariableName name;
    // A computed variable has no source attributes: it keeps the name set at layout and the
    // default width of 7.
    int32_t slot = -1;  // source slot, -1 computed
    int32_t width = 7;
    int32_t decimals = 0;
    int32_t type = 0;
    int32_t location = 0;
    // Filled by write_dictionary and read by fill_missing, so the dictionary has to be written
    // before the data.
    std::string missing_text;  // columns 45-51 of its record
};

struct ResidualCase {
    std::string identifier;  // 20 columns
    double y = 0, e = 0;
};

// A floating source is written as characters, so its storage width gives way to a 7-column field.
int32_t kept_width(const SlotAttributes& a) { return a.type == kFloating ? 7 : a.width; }

// Fixes the field order that REGRSD relies on by index: identifier, dependent variable, predicted
// value, residual, then the weight if there is one. Both slots must be valid, since they are used
// as indexes without a test.
std::vector<OutputVariable> output_variables(const RegressnRun& s, int32_t dependent_slot) {
    std::vector<OutputVariable> out(s.weight_slot >= 0 ? 5 : 4);
    const SlotAttributes& id = s.slot_attributes[size_t(s.identifier_slot)];
    const SlotAttributes& y = s.slot_attributes[size_t(dependent_slot)];
    out[0].slot = s.identifier_slot;
    out[0].width = kept_width(id);
    out[0].type = id.type == kAlphabetic ? kAlphabetic : 0;
    out[1].slot = dependent_slot;
    out[1].width = kept_width(y);
    out[1].decimals = y.decimals;
    // Decimals for the 7-column computed fields, capped by the dependent variable's own unless
    // that is 0. Width 4 with 2 decimals gives 4, capped to 2; width 4 with none gives 2 and
    // stays; width 7 with none gives -1, raised to 0.
    int32_t d3 = y.decimals - out[1].width + 6;
    if (y.decimals != 0 && y.decimals < d3) d3 = y.decimals;
    d3 = std::max(d3, 0);
    out[2].name.ref().assign(TextView(std::string_view("Predicted value")));
    out[3].name.ref().assign(TextView(std::string_view("Residual")));
    out[2].decimals = out[3].decimals = d3;
    if (s.weight_slot >= 0) {
        const SlotAttributes& w = s.slot_attributes[size_t(s.weight_slot)];
        out[4].slot = s.weight_slot;
        out[4].width = kept_width(w);
        out[4].decimals = w.decimals;
    }
    int32_t location = 1;
    for (OutputVariable& v : out) {
        if (v.slot >= 0) v.name = s.slot_attributes[size_t(v.slot)].name;
        // Locations are 1-based and leave no gaps: widths 4, 3, 7, 7 start at 1, 5, 8 and 15.
        v.location = location;
        location += v.width;
    }
    return out;
}

DdName definition(std::string_view prefix, const FixedText<4>& suffix) {
    return program::dataset_ddname(prefix, suffix.view());
}

// Writes the dictionary; false after message 3911.
bool write_dictionary(const RegressnRun& s, const Regression& r, std::vector<OutputVariable>& vars) {
    LSTTTL(0, TextView(message_text(msg::kRegResidualDictionaryTitle)));
    LSTRST();
    DdfcbRecord fcb;
    int32_t maximum = kDictRecordWidth, reclen = 0;
    DDOPEN(definition("DICT", r.out_suffix).view(), fcb, maximum, reclen, 1, 0);
    DictRecord record;
    // The first record describes the whole dictionary; if it cannot be built, the loop below is
    // skipped, but the file is still closed and the message shown.
    bool built = DRCSET(record.ref(), 0, 1, int32_t(vars.size()), 1) == 0;
    if (built) DDWRITE(fcb, record.view(), kDictRecordWidth);
    int32_t location = 1;
    for (size_t k = 0; built && k < vars.size(); ++k) {
        OutputVariable& v = vars[k];
        SlotAttributes source;
        if (v.slot >= 0) source = s.slot_attributes[size_t(v.slot)];
        // Missing-data codes travel as the bit patterns of their floats; computed variables get
        // the absent values.
        const int32_t md1 = v.slot >= 0 ? std::bit_cast<int32_t>(source.md1) : std::bit_cast<int32_t>(kMd1AbsentReal);
        const int32_t md2 = v.slot >= 0 ? std::bit_cast<int32_t>(source.md2) : std::bit_cast<int32_t>(kMd2AbsentReal);
        built = TRCBLD(record.ref(), int16_t(k + 1), v.name.view(), v.type, location, v.width,
                       v.decimals, md1, md2, 1, TextView(source.reference.data(), 4),
                       TextView(source.study.data(), 4)) == 0;
        if (!built) break;
        // A computed variable's missing-data columns are blanked and the first seven set to nines.
        // This must come before the text is copied and the record written, so that the dictionary
        // agrees with the nines in the data records.
        if (v.slot < 0) {
            FILCHR(' ', record.ref(), 45, 58);
            FILCHR('9', record.ref(), 45, 51);
        }
        v.missing_text = std::string(record.str().substr(44, 7));
        DICLSB(record.view());
        DDWRITE(fcb, record.view(), kDictRecordWidth);
    }
    DDCLOSE(fcb);
    if (!built) program::show_error(2, msg::kRegResidualDictionaryFailed);
    return built;
}

// The missing-data text of a variable right-aligned over its field.
void fill_missing(const OutputVariable& v, std::string& record) {
    std::string text = v.missing_text;
    // The min covers an all-blank text, where the search finds nothing and the whole text is
    // erased.
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty()) text = std::string(size_t(v.width), '9');
    std::string field(size_t(v.width), ' ');
    // A text longer than the field keeps its last characters: 99999 in 4 columns becomes 9999,
    // while -9 becomes two blanks and -9. The replacement has the field's exact width, so the
    // record never changes length.
    const size_t n = std::min(text.size(), field.size());
    field.replace(field.size() - n, n, text.substr(text.size() - n));
    record.replace(size_t(v.location - 1), size_t(v.width), field);
}

// Converts the float's four bytes to characters in the variable's field. A failed conversion, or
// asterisks in the field, puts the missing-data text there instead.
void put_value(const OutputVariable& v, float value, std::string& record) {
    char source[4];
    store_f32(source, value);
    int32_t status = 0;
    CNVFLD(TextView(source, 4), 1, 4, 0, 'F', TextRef(record.data(), int(record.size())),
           v.location, v.width, v.decimals, 'C', TextView(), status);
    const std::string_view field = std::string_view(record).substr(size_t(v.location - 1), size_t(v.width));
    if (status != 0 || field.find('*') != std::string_view::npos) fill_missing(v, record);
}

// Field 1: false when the identifier does not fit. text: an alphabetic identifier's characters.
bool put_identifier(const OutputVariable& v, float slot, std::string_view text, std::string& record) {
    if (v.type == kAlphabetic) {
        MOVFLD(TextView(text), 1, int(text.size()), TextRef(record.data(), int(record.size())),
               v.location, v.width, ' ', 1);
        return true;
    }
    int32_t status = 0;
    // The cast drops any fraction, so 12.7 is written as 12.
    I2FLD(int32_t(slot), TextRef(record.data(), int(record.size())), v.location, v.width, status);
    return status == 0;
}

// An alphabetic identifier's characters of case record k, whole.
std::string alphabetic_identifier(const RegressnRun& s, size_t k) {
    // The data pass adds one text for each kept case, in the same order as the case records, so k
    // indexes both. Without a text, the slot's four bytes are themselves the characters.
    if (k < s.identifier_texts.size()) return s.identifier_texts[k];
    char chars[4];
    store_f32(chars, s.case_record(k)[size_t(s.identifier_slot)]);
    return std::string(chars, 4);
}

// The identifier as the listings show it, right-aligned in 20 columns (a longer alphabetic one
// whole).
std::string identifier_text(const RegressnRun& s, float slot, std::string_view alphabetic) {
    if (s.slot_attributes[size_t(s.identifier_slot)].type == kAlphabetic) {
        const std::string text(alphabetic);
        // The listing format takes the text with an A of no width, so a text over 20 characters
        // pushes the numbers after it to the right.
        return text.size() < 20 ? std::string(20 - text.size(), ' ') + text : text;
    }
    std::vector<std::string> records;
    const FormatValue value(int32_t(std::trunc(slot)));
    format_write("(I20)", std::span<const FormatValue>(&value, 1), records);
    return records.front();
}

// Lines of a listing in pages: the first page's heading, a page eject on later pages.
class PagedListing {
public:
    PagedListing(int32_t page, int32_t heading, int32_t columns)
        : page_(page), heading_(heading), columns_(columns) {}
    // The page test comes before the count, so headings appear only once there is a line to print.
    // With a page of 56, the lines numbered 1, 57 and 113 each open a page.
    void line(std::string_view format, std::initializer_list<FormatValue> values) {
        if (lines_ % page_ == 0) {
            if (lines_ == 0) {
                HBEGIN(2);
                program::show(program::Printing::Direct, heading_);
                HEND();
            } else {
                put("('1')");
            }
            program::show(program::Printing::Direct, columns_);
            put("(' ')");
        }
        ++lines_;
        put(format, values);
    }

private:
    int32_t page_, heading_, columns_;
    int32_t lines_ = 0;
};

}  // namespace

// Returns false when a requested dataset could not be completed, true otherwise. Needs the case
// records, which the data pass keeps only if some regression has residual options, and an
// identifier slot even when nothing but a listing is asked for.
bool REGRSD(const RegressnRun& s, const Equation& e, Workspace&) {
    const Regression& r = *e.r;
    const int32_t dependent_slot = e.master_index(e.y);
    const bool weighted = s.weight_slot >= 0;
    const SlotAttributes& y_attributes = s.slot_attributes[size_t(dependent_slot)];
    const FitSummary& fit = e.fit;
    const bool writes = (r.residual_options & kWriteResiduals) != 0;
    const bool lists = (r.residual_options & kPrintResiduals) != 0;
    const bool orders = (r.residual_options & kPrintOrdered) != 0;
    std::vector<OutputVariable> vars = output_variables(s, dependent_slot);
    DdfcbRecord data;
    bool data_open = false;
    int32_t record_length = 0;
    for (const OutputVariable& v : vars) record_length += v.width;
    // The residual dataset asked for and not written ends the step with 16 (the caller's).
    bool written = !writes;
    // When the dictionary fails, data_open and written both stay false: the loop still feeds the
    // listings, and the false result is returned at the end.
    if (writes && write_dictionary(s, r, vars)) {
        int32_t maximum = record_length, reclen = 0;
        DDOPEN(definition("DATA", r.out_suffix).view(), data, maximum, reclen, 1, 0);
        data_open = written = true;
    }
    const int32_t weight_decimals =
        weighted ? s.slot_attributes[size_t(s.weight_slot)].decimals : 0;
    // Two decimals beyond the dependent variable's, or the weight's if more, and at most 9:
    // decimals of 1 and 4 give F20.4.
    const int32_t p = std::min(9, std::max(y_attributes.decimals + 2, weight_decimals));
    const std::string format = "(A,4F20." + std::to_string(p) + ")";
    PagedListing listing(kListingPage, msg::kRegResidualListing,
                         weighted ? msg::kRegResidualWeightColumns : msg::kRegResidualColumns);
    std::vector<ResidualCase> ordered;
    size_t usable = 0;
    double d = 0, q = 0, previous = 0;
    for (size_t k = 0; k < s.case_total(); ++k) {
        const std::span<const float> c = s.case_record(k);
        const float id_slot = c[size_t(s.identifier_slot)];
        const std::string characters = vars[0].type == kAlphabetic ? alphabetic_identifier(s, k) : "";
        const std::string id = identifier_text(s, id_slot, characters);
        const double y = c[size_t(dependent_slot)];
        const double w = weighted ? double(c[size_t(s.weight_slot)]) : 0.0;
        std::string record(size_t(record_length), ' ');
        // The identifier goes in before the missing-data test, so records of missing cases carry
        // it too.
        if (data_open && !put_identifier(vars[0], id_slot, characters, record)) {
            // The pass ends here; the records written so far stay.
            program::show_error(2, msg::kRegIdentifierTooWide);
            DDCLOSE(data);
            return false;
        }
        // The last slot is the validity flag. A missing case is listed by identifier alone and
        // still gets a data record, which keeps the dataset in step with the kept cases, but it
        // adds nothing to the sums.
        if (c.back() == 0.0f) {
            if (lists) listing.line(message_format(msg::kRegResidualMissing), {std::string_view(id)});
            if (data_open) {
                put_value(vars[1], float(y), record);
                record.replace(size_t(vars[2].location - 1), size_t(vars[2].width), size_t(vars[2].width), '9');
                record.replace(size_t(vars[3].location - 1), size_t(vars[3].width), size_t(vars[3].width), '9');
                if (weighted) put_value(vars[4], float(w), record);
                DDWRITE(data, TextView(record), record_length);
            }
            continue;
        }
        double predicted = fit.constant;
        // Dummy variables were already coded 1 or 0 in their slots, so they need no special
        // treatment here.
        for (const Coefficient& term : fit.coefficients)
            predicted += term.b * double(c[size_t(e.master_index(term.position))]);
        const double residual = y - predicted;
        // The first usable case has no predecessor. Missing cases leave previous alone, so the
        // difference spans them: residuals 1, missing, 3 give d = 4 and q = 10, a ratio of 0.4.
        // The weight plays no part.
        if (usable > 0) d += (residual - previous) * (residual - previous);
        q += residual * residual;
        previous = residual;
        ++usable;
        if (orders) ordered.push_back({id, y, residual});
        if (lists) {
            if (weighted) {
                listing.line(format, {std::string_view(id), y, predicted, residual, w});
            } else {
                listing.line(format, {std::string_view(id), y, predicted, residual});
            }
        }
        if (data_open) {
            put_value(vars[1], float(y), record);
            // Only the dataset narrows to float; the listings print the doubles.
            put_value(vars[2], float(predicted), record);
            put_value(vars[3], float(residual), record);
            if (weighted) put_value(vars[4], float(w), record);
            DDWRITE(data, TextView(record), record_length);
        }
    }
    if (data_open) DDCLOSE(data);
    if (lists)
        program::show(program::Printing::Direct, msg::kRegDurbinWatson,
                      {FormatValue::of_finite(d / q)});
    if (!orders) return written;
    // Ascending, so the most negative residual comes first; the stable sort leaves equal residuals
    // in case order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ResidualCase& a, const ResidualCase& b) { return a.e < b.e; });
    PagedListing sorted(kOrderedPage, msg::kRegOrderedListing, msg::kRegResidualColumns);
    // The predicted value was not stored and is recovered as y less the residual: 10 and 2.5 give
    // 7.5. The weight is left out even in a weighted run, which is why this listing uses the
    // unweighted column heading.
    for (const ResidualCase& c : ordered)
        sorted.line(format, {std::string_view(c.identifier), c.y, c.y - c.e, c.e});
    return written;
}

}  // namespace korva::regressn
